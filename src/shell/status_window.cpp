// The status window and the column legend of the observation matrix.
#include "shell/status_window.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_support.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <string>

namespace korvid::shell {

namespace {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;
namespace core = korvid::core;

ColumnGraph g_graph = nullptr;

void status_at(int row, int col, std::string_view text) {
    ws::set_text_position(row, col);
    (void)fio::write_line(kStatusWindow, text);
}

// Brings the status window forward in teal, empty, without wrapping, aqua text.
void fresh_status_window() {
    ws::set_focus(kStatusWindow);
    ws::set_bk_color(3);
    ws::clear_screen();
    ws::set_wrap(false);
    ws::set_text_color(11);
}

struct Structure {
    std::string_view line;
    int32_t kind;
};

// The DOF structure line of an analysis kind and the element kind whose parameters follow it.
Structure structure_of(int32_t analysis) {
    switch (analysis) {
    case 1:
        return {" PIPE: Structure of DOF (1D, pipelines)", 1};
    case 2:
        return {" UVP: Structure of DOF (2D, primitive variabs)", 12};
    case 3:
        return {" PSI: Structure of DOF (2D, stream funct.)", 13};
    case 4:
        return {" FLUENT: only one DOF (CN-concentration)", 17};
    default:
        return {{}, 0};
    }
}

// The element kind the model works with: that of the active E-group, else of E-group 1, when
// it names one; 0 when the model has no E-group yet.
int32_t model_element_kind() {
    const int32_t groups = std::clamp<int32_t>(core::NEG, 0, core::kMaxEGroups);
    for (const int32_t g : {core::CURGRP(1), 1}) {
        if (g < 1 || g > groups) continue;
        const int32_t kind = core::EGTAB(g, core::kEgEname);
        if (kind >= 1 && kind <= core::kElementKinds) return kind;
    }
    return 0;
}

// The analysis kind's structure. Only a line analysis (kind 1) is told by the model's own
// elements (their kind's parameters, and the structure line too where they are field elements:
// a plane conduction model of analysis kind 1 is no pipeline). The field analyses name their
// own element kind whatever E-group is active: a fresh model's default group is a pipe group,
// which no plane, stream-function or concentration analysis uses.
Structure model_structure(std::string& line) {
    Structure s = structure_of(core::AnalysisKind);
    if (s.kind != 1) return s;
    const int32_t kind = model_element_kind();
    if (kind == 0 || kind == s.kind) return s;
    static constexpr int32_t kFieldKinds[] = {12, 13, 14, 17, 18, 19};
    const bool field =
        std::find(std::begin(kFieldKinds), std::end(kFieldKinds), kind) != std::end(kFieldKinds);
    s.kind = kind;
    if (!field) return s;
    // The analysis kind's own name (PIPE) would call the plane model a pipeline: the line
    // names only the elements the model is made of.
    std::string element(core::kind_name(kind));
    element.erase(element.find_last_not_of(' ') + 1);
    line = " Structure of DOF (" + element + " elements)";
    s.line = line;
    return s;
}

// Capacities, DOF names and element parameters of finite-element work.
void finite_element_status() {
    ws::set_text_position(1, 2);
    (void)fio::write_fmt(kStatusWindow, "(A,I8,A,I8,A,I3)", " Max. Elem=", core::kMaxElements,
                         " Nodes=", core::kMaxNodes, " PTs=", core::kMaxPoints);
    std::string own_line;
    const Structure s = model_structure(own_line);
    if (!s.line.empty()) status_at(2, 2, s.line);
    ws::set_text_color(15);
    const int32_t nj = std::clamp<int32_t>(core::NJ, 0, core::kMaxActiveDof);
    for (int32_t i = 1; i <= nj; ++i)
        status_at((i - 1) / 5 + 3, ((i - 1) % 5) * 9 + 1, core::dof_name(core::JPU(i)));
    if (s.kind == 0) return;
    ws::set_text_color(11);
    status_at(7, 2, " Element " + std::string(core::kind_name(s.kind)) + " parameters:");
    ws::set_text_color(15);
    const int32_t n = std::clamp<int32_t>(core::NEPK(s.kind), 0, core::kEparColumns);
    for (int32_t i = 1; i <= n; ++i)
        status_at((i - 1) / 4 + 8, ((i - 1) % 4) * 12 + 1, core::epar_name(core::KEPN(s.kind, i)));
}

} // namespace

void INFO21(int32_t ROWS) {
    fresh_status_window();
    int32_t r0 = 3;
    if (core::MenuMode == 1) {
        finite_element_status();
        r0 = 12;
    } else {
        ws::set_text_position(1, 2);
        (void)fio::write_fmt(kStatusWindow, "(A,I5)",
                             " Maximum rows of MOP (observation points)=", core::kMaxObsRows);
    }
    if (ROWS < r0 + 3) return;
    ws::set_text_color(11);
    status_at(r0, 2, fio::fmt("(I5)", core::NMOD()) + " RTD interpreted models available:");
    ws::set_text_color(15);
    const int32_t n =
        std::clamp(std::min(core::NMOD(), (ROWS - r0) * 8 + 16), 0, core::MODKEY.count);
    for (int32_t i = 1; i <= n; ++i) {
        ws::set_text_position((i - 1) / 8 + r0 + 1, ((i - 1) % 8) * 8 + 1);
        ws::out_text(core::MODKEY.view(i));
    }
}

void INFO21C() {
    fresh_status_window();
    (void)fio::write_line(kStatusWindow, "");
    (void)fio::write_line(kStatusWindow, "");
}

void SHOWTC(int32_t UNIT) {
    int32_t defined = 0;
    for (int32_t c = 2; c <= 10; ++c) defined += core::QTC(c) != 0;
    bool any = false;
    int32_t selected = 0;
    std::string empty;
    for (int32_t c = 2; c <= 10; ++c) {
        const int32_t q = core::QTC(c);
        const std::string kind(core::column_kind_name(std::min(19, q)).substr(0, 4));
        const std::string column = fio::fmt("(I2)", c) + "[" + kind;
        if (q == 3) {
            ++selected;
            const std::string header(cmdline::trim_right(core::ColumnHeader.view(c)));
            if (defined <= 2)
                (void)fio::write_text(UNIT, " " + column + "]:" + fio::fmt("(A12)", header));
            else if (defined > 4 && selected != 1)
                (void)fio::write_text(UNIT, column + "]:");
            else
                (void)fio::write_text(UNIT, column + "]:" + fio::fmt("(A8)", header));
            any = true;
        } else if (q > 0) {
            (void)fio::write_text(UNIT, " " + column + "]");
            any = true;
        } else {
            empty += fio::fmt("(I3)", c);
        }
    }
    if (!any) return;
    (void)fio::write_line(UNIT, " Empty:" + empty);
    if (UNIT != kInfo && g_graph) {
        g_graph(0, 1);
        graphics::GMFSW(1);
    }
}

void set_column_graph(ColumnGraph graph) { g_graph = graph; }

} // namespace korvid::shell
