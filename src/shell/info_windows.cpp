// The information window's title and status line, the menu layout, and the listing window.
#include "shell/info_windows.hpp"

#include "core/capacities.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_words_column_comparison.hpp"
#include "core/model_words_compartment.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_support.hpp"
#include "shell/shell_flags.hpp"
#include "shell/status_window.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace korvid::shell {

// Words of the compartment model that the status line shows.
namespace views {
using core::words::METH;
using core::words::NEQ;
using core::words::NINP;
using core::words::NOUT;
using core::words::NP;
using core::words::SCOMP;
// Line table of the model text store: the count of stored lines plus 1, then the position of
// the last character of each line (entry 1 is 0).
using core::words::LineCount;
using core::words::LineTable;
} // namespace views

namespace {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

constexpr size_t kSessionNameLength = 20;
constexpr size_t kListingLineLength = 200;

// Length of the stored compartment-model text, at most 8000.
int32_t model_text_length() {
    const int32_t count = views::LineCount;
    if (count < 1 || count > views::LineTable.size) return 0;
    return std::clamp(views::LineTable(count), 0, core::ModelText.len);
}

void retitle_info_window(InfoWindowState& state) {
    std::array<char, kSessionNameLength> name;
    fio::FINQUIRE(cmdline::kSessionUnit, name);
    const std::string session(name.data(), name.size());
    if (session == state.last_session_name) return;
    state.last_session_name = session;
    open_titled_window(kInfo, "Session file [" + session + "]");
    state.last_menu_mode = 0;
}

void follow_menu_mode(InfoWindowState& state) {
    int32_t mode = core::MenuMode;
    if (mode == state.last_menu_mode) return;
    ws::set_focus(kInfo);
    if (mode == 1) {
        ws::set_bk_color(3);
    } else if (mode == 2) {
        ws::set_bk_color(12);
    } else {
        ws::set_bk_color(1);
        core::MenuMode = mode = 3;
    }
    ws::clear_screen();
    if (state.menu_enabled && state.switch_menu) state.switch_menu(mode);
    const int32_t last = state.last_menu_mode;
    if ((last == 1 && mode >= 2) || (last >= 2 && mode == 1)) INFO21(state.listing_rows);
    state.last_menu_mode = mode;
}

void finite_element_line() {
    // Up to seven defined functions; more leave the highest-numbered one in the last entry.
    std::array<std::string, 7> entries;
    int32_t k = 0;
    for (int32_t f = core::capacity::kFunctionFirst; f <= core::capacity::kFunctionLast; ++f) {
        const int32_t map = core::IFUN(f);
        if (map == 0) continue;
        k = std::min(k + 1, 7);
        entries[size_t(k - 1)] = fio::fmt("(I3)", f) + (map > 0 ? "F" : "T");
    }
    // A count of 10,000 or more has five digits: the field widens for it rather than showing
    // asterisks.
    const auto count = [](int32_t n) {
        return n >= -999 && n <= 9999 ? fio::fmt("(I4)", n) : std::to_string(n);
    };
    std::string line =
        " NE=" + count(core::NE()) + " ND=" + count(core::ND()) +
        fio::fmt("(A,I2,A,I2,A,I2,A,E8.2,A)",
                 k > 3 ? " EG=" : " Active groups: EG=", core::CURGRP(1), " RC=", core::CURGRP(3),
                 " MP=", core::CURGRP(2), " time=", core::TIME(), " Funct:");
    for (int32_t i = 0; i < k; ++i) line += entries[size_t(i)];
    (void)fio::write_line(kInfo, line);
    const int32_t analysis = core::AnalysisKind;
    if (analysis <= 0) return;
    std::string kind(core::analysis_name(analysis));
    kind.resize(4, ' ');
    std::string dofs = " " + kind + ": ";
    const int32_t nj = std::clamp<int32_t>(core::NJ, 0, core::kMaxActiveDof);
    for (int32_t i = 1; i <= nj; ++i) {
        dofs += cmdline::trim_right(core::dof_name(core::JPU(i)));
        if (i < core::kMaxActiveDof) dofs += ',';
    }
    (void)fio::write_line(kInfo, dofs);
}

void rtd_line() {
    const int32_t n = model_text_length();
    if (n > 0) {
        (void)fio::write_fmt(
            kInfo, "(A,I3,A,I2,A,I4,A,E9.2,A,I2,A,I2,A,I2,A,E9.3)", " Neq=", views::NEQ(), " Meth[",
            views::METH(), "]  Step=", core::STEP(), " Dt=", core::DT(), " Ninp=", views::NINP(),
            " Nout=", views::NOUT(), " Np=", views::NP(), " Scompar=", views::SCOMP());
        std::string text(1, ' ');
        text += core::ModelText.view().substr(0, size_t(n));
        (void)fio::write_line(kInfo, text);
    } else {
        (void)fio::write_fmt(kInfo, "(A,I4,A,E10.3,A)", " No. of steps=", core::STEP(),
                             " Dt=", core::DT(), " [s]");
        (void)fio::write_line(kInfo, " model is not defined");
    }
}

// Lines of the listing file; a read error ends the count like its end.
int32_t count_listing_lines() {
    (void)fio::rewind(cmdline::kListingUnit);
    std::string line;
    int32_t count = 0;
    while (fio::read_line(cmdline::kListingUnit, line).ok()) ++count;
    return count;
}

// Leaves the listing file positioned after its last line, so that what is written next follows
// it, also when the file has grown since the lines were counted.
void listing_to_end() {
    std::string line;
    while (fio::read_line(cmdline::kListingUnit, line).ok()) {
    }
    (void)fio::backspace(cmdline::kListingUnit);
}

void draw_listing(InfoWindowState& state) {
    ws::set_focus(kListingWindow);
    ws::clear_screen();
    ws::set_font("t'Courier'h14f");
    if (state.listing_follows_end) {
        state.listing_count = count_listing_lines();
        state.listing_first = state.listing_count - (state.listing_rows + 1);
    }
    state.listing_follows_end = true;
    (void)fio::rewind(cmdline::kListingUnit);
    int32_t shown = 0;
    std::string line;
    for (int32_t i = 1; i <= state.listing_count; ++i) {
        if (fio::read_line(cmdline::kListingUnit, line).eof()) break;
        if (i < state.listing_first || shown > state.listing_rows + 1) continue;
        ++shown;
        const int y = 11 * shown;
        draw_text(0, y, 11, fio::fmt(i <= 999 ? "(I3)" : i <= 9999 ? "(I4)" : "(I5)", i));
        line.resize(kListingLineLength, ' ');
        draw_text(20, y, 15, line);
    }
    listing_to_end();
    draw_text(0, 0, 11,
              fio::fmt("(A,I4,A)", "There are ", state.listing_count, " lines in DBG file"));
}

} // namespace

void write_status_line() {
    switch (core::MenuMode) {
    case 3:
        (void)fio::write_fmt(kInfo, "(A,I4,A,E10.3,A)", " No. of steps=", core::STEP(),
                             "  Dt=", core::DT(), "[s]");
        (void)fio::write_fmt(kInfo, "(A,I4)", " MOP-number of rows (variable NT)=", core::NTC());
        SHOWTC(kInfo);
        break;
    case 2:
        rtd_line();
        break;
    case 1:
        finite_element_line();
        break;
    default:
        break;
    }
}

void refresh_info_windows(InfoWindowState& state) {
    retitle_info_window(state);
    follow_menu_mode(state);
    write_status_line();
    draw_listing(state);
    shell_flags().MenuInterrupt = false;
    if (core::PictureFocus == 0) {
        ws::set_focus(kStatusWindow);
    } else {
        ws::set_focus(kPictureWindow);
        core::PictureFocus = 0;
    }
}

void page_listing(InfoWindowState& state, int32_t lines) {
    state.listing_follows_end = false;
    state.listing_first = lines < 0 ? std::max(1, state.listing_first + lines)
                                    : std::min(state.listing_count, state.listing_first + lines);
}

} // namespace korvid::shell
