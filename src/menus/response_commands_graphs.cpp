// Response graphs of the observation matrix: one column against another (TCPXY, TCPXYM), a
// column added to the time-curve graph (TCPLOT), the integral distribution F(t) and the
// intensity function Lambda(t) (GTF, GTL), and the log or semi-log graph dialog (GTD).
#include "core/model_area.hpp"
#include "core/model_words_ialg.hpp"
#include "core/unit_numbers.hpp"
#include "graphics/axes.hpp"
#include "graphics/markers.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "menus/handler_state.hpp"
#include "menus/list_commands.hpp"
#include "menus/list_commands_support.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::menus {

using namespace korvid::core;
using namespace lists;
using core::words::GraphUnit;

namespace {

using core::units::kModelWindow;

int32_t g_xy_status = 0, g_tcp_status = 0, g_gtf_status = 0, g_gtl_status = 0;

// GraphUnit: the child window of the graph set-up (model word 217).
int32_t graph_unit() { return GraphUnit; }

// Set-up 1 current for the time-curve graph view in the MODEL window.
void time_graph_view() {
    winshell::set_active(kModelWindow);
    auto& w = handler_state().GWIN;
    graphics::GMFSWC(1, 2, w[0], w[1], w[2], w[3]);
}

void mark_shown(int32_t column) {
    graphics::PlotState& p = graphics::plot_state();
    p.timeCourse[column - 1] = 1;
    p.timeGraph = 1;
}

void column_range(int32_t c, int32_t rows, float& lo, float& hi) {
    lo = 1e10f;
    hi = -1e10f;
    for (int32_t i = 1; i <= rows; ++i) {
        lo = std::min(lo, MOP(i, c));
        hi = std::max(hi, MOP(i, c));
    }
}

} // namespace

bool& xy_frame_due() {
    static bool due = true;
    return due;
}

void RTCPXY(bool& flag) {
    const bool marks_column = flag;
    prompt(2, marks_column ? "TCPXYM" : "TCPXY", g_xy_status);
    const int32_t ix = ItemInt(1), iy = ItemInt(2), im = ItemInt(3);
    if (!rtd::valid_column(ix) || !rtd::valid_column(iy) || g_xy_status != 0) return;
    const int32_t rows = rtd::mop_rows();
    float xmin, xmax, ymin, ymax;
    column_range(ix, rows, xmin, xmax);
    column_range(iy, rows, ymin, ymax);
    time_graph_view();
    // An empty matrix has no range of its own: the frame is left for the next graph with data.
    if (xy_frame_due() && rows > 0) {
        graphics::GRAPUT(2, xmin, xmax, ymin, ymax);
        graphics::GMFSTW(1, 1, kModelWindow, 3, 16, "X", "Y", 0, 1, 0, 1, xmin, xmax, ymin, ymax);
        graphics::GMFAXE(1, 7, 15);
        xy_frame_due() = false;
    }
    if (im == 0 || im > 10)
        for (int32_t i = 1; i < rows; ++i) {
            const float x[2] = {MOP(i, ix), MOP(i + 1, ix)}, y[2] = {MOP(i, iy), MOP(i + 1, iy)};
            // A backward jump of more than 30 % of the abscissa range starts a new sweep.
            if (x[0] <= x[1] || std::fabs(x[0] - x[1]) <= 0.3f * (xmax - xmin))
                graphics::GMFPL(2, x, y, iy);
        }
    if (!marks_column && im > 0) {
        for (int32_t i = 1; i <= rows; ++i) graphics::GMFMRKS(MOP(i, ix), MOP(i, iy), im + 30);
    } else if (marks_column && im >= 1 && im <= 10) {
        // The mark code of each row stays in a variable of its own; MRKDOF is left alone.
        for (int32_t i = 1; i <= rows; ++i) {
            const int32_t code = std::max(1, rtd::truncate_int(MOP(i, im)));
            graphics::GMFMRKS(MOP(i, ix), MOP(i, iy), code);
        }
    }
    mark_shown(iy);
}

void RTCPLOT(bool&) {
    prompt(2, "TCP", g_tcp_status);
    const int32_t ic = ItemInt(1), im = ItemInt(2), colour = ItemInt(3);
    if (!rtd::valid_column(ic) || g_tcp_status != 0) return;
    const int32_t rows = rtd::mop_rows();
    time_graph_view();
    if (im == 0 || im > 10) graphics::GMFPL(rows, rtd::mop_column(1), rtd::mop_column(ic), colour);
    if (im > 0)
        for (int32_t i = 1; i <= rows; ++i) graphics::GMFMRKS(MOP(i, 1), MOP(i, ic), im + 30);
    mark_shown(ic);
}

void RGTF(bool&) {
    prompt(-1, "TCF", g_gtf_status);
    RGTFL(g_gtf_status, 0);
}

void RGTL(bool&) {
    prompt(-1, "TCL", g_gtl_status);
    RGTFL(g_gtl_status, 1);
}

void RGTFL(int32_t& status, int32_t mode) {
    const int32_t ic = ItemInt(1);
    const int32_t rows = rtd::mop_rows();
    if (!rtd::valid_column(ic) || status != 0 || rows < 1) return;
    float* t = rtd::mop_column(1);
    const float* c = rtd::mop_column(ic);
    float* w = &WPY(1); // the running integral, then the intensity values
    float s = 0.0f;
    w[0] = 0.0f;
    for (int32_t i = 0; i + 1 < rows; ++i) {
        s += (t[i + 1] - t[i]) * (c[i] + c[i + 1]) * 0.5f;
        w[i + 1] = s;
    }
    // A response without positive area has no distribution to scale and no intensity: an axis of
    // no height, or the few rows a negative area lets through, would be drawn from nothing.
    if (!(s > 0.0f)) {
        (void)fio::write_line(kConsoleUnit, " Zero area of TC");
        return;
    }
    winshell::set_active(kModelWindow);
    if (mode == 0) {
        const std::string label = "F" + fio::fmt("(I2)", ic);
        graphics::GMFSTW(2, 1, graph_unit(), 0, 0, "t", label, 0, 1, 0, 1, t[0], t[rows - 1], 0, s);
        graphics::GMFAXE(2, 7, 15);
        graphics::GMFPL(rows, t, w, 12);
    } else {
        float lo = 1e10f, hi = -1e10f;
        int32_t last = 0;
        for (int32_t i = 0; i < rows; ++i)
            if (w[i] < 0.999f * s) {
                w[i] = c[i] / (s - w[i]);
                lo = std::min(lo, w[i]);
                hi = std::max(hi, w[i]);
                last = i + 1;
            }
        if (last == 0) return; // not reached: row 1's integral is 0, below 0.999 of a positive area
        const std::string label = "Lambda" + fio::fmt("(I2)", ic);
        graphics::GMFSTW(2, 1, graph_unit(), 0, 0, "t", label, 0, 1, 0, 1, t[0], t[rows - 1], lo,
                         hi);
        graphics::GMFAXE(2, 7, 15);
        graphics::GMFPL(last, t, w, 13);
    }
    graphics::GMFSW(1);
}

void RDAXIS(bool&) { list_services().graph_dialog(); }

void reset_response_graphs() {
    g_xy_status = g_tcp_status = g_gtf_status = g_gtl_status = 0;
    xy_frame_due() = true;
}

} // namespace korvid::menus
