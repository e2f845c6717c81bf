// The time-curve editor and the observation-matrix window.
#include "graphics/curve_editing.hpp"
#include "core/unit_numbers.hpp"

#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "graphics/locator.hpp"
#include "graphics/markers.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "platform/fio/format.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::graphics {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

using core::units::kConsole;
using core::units::kModelWindow;

// Edits one time curve of the observation matrix with the mouse, and prints the same matrix as a
// text table in the model window. Both paths share MOP and the row count from obs_rows. UEDIT
// loops over clicks: it finds the nearest row and writes the click back into MOP. WOBSER formats
// the values with observation_cell and sets plot_view to 3, which makes a later UEDIT call GMFSWC
// before it draws markers. After a console prompt the focus has to go back to the window before
// the next click is awaited.
void focus_model_window() {
    ws::set_active(kModelWindow);
    ws::set_focus(kModelWindow);
}

// Keeps the row loops inside the table whatever NTC holds; a negative count gives 0 and no row is
// visited.
int32_t obs_rows() { return std::clamp<int32_t>(NTC, 0, kMaxObsRows); }

// The split has to match UEDIT: modes above 3 edit with the picking click itself, so their prompt
// already names the edit.
const char* first_prompt(int32_t MODE) {
    if (MODE > 3)
        return MODE % 2 == 0
                   ? " Shift a point to a new position (L-click confirms, R-click quit)"
                   : " Change C-value of a selected point (L-click confirms, R-click quit)";
    return MODE == 0 || MODE == 1 ? " Pick a point and L-click (R-click quit)"
                                  : " Pick a point having nearest time and L-click (R-click quit)";
}

} // namespace

void UEDIT(int32_t MODE, int32_t ICOL) {
    if (ICOL < 1 || ICOL > 10) return;
    focus_model_window();
    if (plot_view() > 2) {
        float a = 0, b = 0, c = 0, d = 0;
        GMFSWC(1, 2, a, b, c, d);
    }
    for (int32_t i = 1; i <= obs_rows(); ++i) GMFMRKS(MOP(i, 1), MOP(i, ICOL), 50);
    const bool in_plane = MODE == 0 || MODE == 1 || MODE == 4 || MODE == 5;
    const bool even = MODE % 2 == 0;
    for (;;) {
        fio::write_line(kConsole, first_prompt(MODE));
        focus_model_window();
        float X = 0, Y = 0;
        int32_t key = 0;
        GMFLCC(X, Y, key);
        if (key == 2) break;
        float dmin = 1.0E10f;
        int32_t IB = 1;
        for (int32_t i = 1; i <= obs_rows(); ++i) {
            const float dt = MOP(i, 1) - X, dv = MOP(i, ICOL) - Y;
            // The squared distance is enough for a comparison, and both axes count alike: dt 3 and
            // dv 4 give 25, while a time-only mode gives 3.
            const float d = in_plane ? dv * dv + dt * dt : std::abs(dt);
            // The strict comparison lets the lowest row number win among equally near points.
            if (d < dmin) {
                dmin = d;
                IB = i;
            }
        }
        GMFMRK(MOP(IB, 1), MOP(IB, ICOL), 37);
        if (MODE <= 3) {
            if (even)
                fio::write_fmt(kConsole, "(A,I5,A)", " New TC position of selected point", IB,
                               " (L-click confirm, R-click quit)");
            else
                fio::write_fmt(kConsole, "(A,E10.3,A)", " New C value. Time ", MOP(IB, 1),
                               " will not be changed. (L-click confirm, R-click quit)");
            focus_model_window();
            // The second click replaces X, Y and key, so the edit below uses its position; above
            // mode 3 the picking click serves for both.
            GMFLCC(X, Y, key);
        }
        if (key == 1) {
            // Needs the old coordinates, so it has to come before MOP changes.
            GMFMRK(MOP(IB, 1), MOP(IB, ICOL), -37);
            MOP(IB, ICOL) = Y;
            if (even) MOP(IB, 1) = X;
            GMFMRK(MOP(IB, 1), MOP(IB, ICOL), 50);
        }
        if (key == 2) break;
    }
}

std::string observation_cell(float V, int32_t K) {
    if (V == 0.0f) return "    0           ";
    const float a = std::abs(V);
    if (K == 2) return fio::fmt("(G10.2)", V);
    // WOBSER takes the empty text as nothing to write.
    if (K != 1) return "";
    // The bands leave gaps: 250 prints with one decimal and 0.25 with four, but 99.5 fits no band
    // and falls through to G10.2.
    if (a >= 100 && a <= 99999) return fio::fmt("(F9.1,5X)", V);
    if (a >= 100000 && a <= 999999) return fio::fmt("(F9.0,5X)", V);
    if (a >= 0.005f && a <= 99) return fio::fmt("(F9.4,5X)", V);
    return fio::fmt("(G10.2,4X)", V);
}

void WOBSER(int32_t IROW0, int32_t IRSEL, int32_t ICSEL, int32_t IFMT) {
    const int32_t K = std::abs(IFMT);
    ws::set_focus(kModelWindow);
    ws::WindowConfig cfg;
    ws::get_window_config(kModelWindow, cfg);
    const int32_t NR = cfg.text_rows - 6;
    ws::set_bk_color(15);
    if (IFMT >= 0) ws::clear_screen();
    ws::set_text_color(3);
    ws::set_wrap(false); // a table wider than the window is cut, not folded
    const auto put = [](int row, int col, const std::string& text) {
        ws::set_text_position(row, col);
        ws::out_text(text);
    };
    for (int32_t J = 1; J <= 10; ++J) {
        put(1, 12 * J - 8, fio::fmt("(I11)", J));
        put(2, 12 * J - 6, fio::fmt("(3X,A8)", ColumnHeader.view(J).substr(0, 8)));
        put(3, 12 * J - 6, fio::fmt("(3X,A8)", column_kind_name(QTC(J)).substr(0, 8)));
    }
    // The first row is the caller's number, so the sum is formed wide.
    const int64_t last = std::min<int64_t>(int64_t(IROW0) + NR, obs_rows());
    for (int64_t I = std::max<int64_t>(IROW0, 1); I <= last; ++I) {
        const int row = int(I - IROW0 + 4);
        ws::set_text_color(3);
        ws::set_bk_color(15);
        put(row, 1, fio::fmt("(I4)", int32_t(I)));
        for (int32_t J = 1; J <= 10; ++J) {
            const bool hl = I == IRSEL && J == ICSEL;
            ws::set_text_color(hl ? 14 : 0);
            ws::set_bk_color(hl ? 0 : 15);
            const std::string cell = observation_cell(MOP(int32_t(I), J), K);
            if (!cell.empty()) put(row, 12 * J - 6, cell);
        }
    }
    ws::set_text_color(3);
    ws::set_bk_color(15);
    put(std::max(NR + 5, 1), 1,
        fio::fmt("(A,I6,A)", "_____________observation matrix", int32_t(NTC), "-rows"));
    ws::set_wrap(true);
    plot_view() = 3;
}

} // namespace korvid::graphics
