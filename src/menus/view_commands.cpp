// Projection, range and grid of the MODEL window, streamlines of the plane flow and the time
// courses and grid maps handed to the graphics layer. Nothing here is recorded.
#include "cmdline/command_items.hpp"
#include "cmdline/model_reset.hpp"
#include "core/capacities.hpp"
#include "core/dof_kinds.hpp"
#include "core/model_area.hpp"
#include "graphics/axes.hpp"
#include "graphics/grid_maps.hpp"
#include "graphics/markers.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/time_courses.hpp"
#include "menus/handler_state.hpp"
#include "menus/picking_commands.hpp"
#include "menus/picking_commands_support.hpp"
#include "shell/loop_services.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::mouse;

std::vector<double> grid_lines(float origin, float step, float lo, float hi, int most,
                               bool& too_dense) {
    too_dense = false;
    std::vector<double> at;
    if (!(step > 0) || !(lo <= hi)) return at;
    // Step numbers k of the lines inside (line at origin + k * step, k >= 0: the grid runs from
    // its origin up and to the right), in double so that no far origin or tiny step overflows.
    const double first = std::max(0.0, std::ceil((double(lo) - origin) / step));
    const double last = std::floor((double(hi) - origin) / step);
    if (!std::isfinite(first) || !std::isfinite(last) || first > last) return at;
    // The density from the window's width in steps: first and last lose their difference when
    // the origin lies very many steps away, and a count from them would say one line.
    const double span = (double(hi) - lo) / step;
    if (!(std::floor(span) <= most) || last - first >= most) {
        too_dense = true;
        return at;
    }
    // Counted, not stepped: k + 1 is k itself beyond 2^53.
    const int count = int(last - first) + 1;
    for (int i = 0; i < count; ++i) {
        // An origin far away in steps places a line only as closely as its own last digit:
        // one the rounding puts outside the window is not drawn.
        const double line = double(origin) + (first + i) * double(step);
        if (line < lo || line > hi) continue;
        if (at.empty() || line != at.back()) at.push_back(line);
    }
    return at;
}

namespace {

int32_t g_view_status = 0, g_magnif_status = 0, g_grid_status = 0, g_stream_status = 0,
        g_streamn_status = 0;

// A range the user chose: stored for the view shown and kept as drawing goes on.
void show_user_range(float xmin, float xmax, float ymin, float ymax) {
    graphics::PlotState& ps = graphics::plot_state();
    graphics::GRAPUT(ps.view, xmin, xmax, ymin, ymax);
    if (ps.view == 1) ps.userRange = true;
    graphics::show_model_range(xmin, xmax, ymin, ymax);
}

// Speed range of the velocity field (VX and VY of value set 3) over all nodes; false when the
// kinds are not stored.
bool speed_range(float& vmin, float& vmax) {
    vmin = 1e10f;
    vmax = -1e10f;
    const int32_t lx = LPU(kVX), ly = LPU(kVY);
    const int32_t nodes = std::clamp(ND(), 0, capacity::kNodes);
    if (lx < 0 || ly < 0 || lx + nodes > capacity::kSetWords || ly + nodes > capacity::kSetWords)
        return false;
    for (int32_t n = 1; n <= nodes; ++n) {
        const float vx = V3(lx + n), vy = V3(ly + n);
        const float s = vx * vx + vy * vy;
        vmin = std::min(vmin, s);
        vmax = std::max(vmax, s);
    }
    if (nodes < 1) return false;
    vmin = std::sqrt(vmin);
    vmax = std::sqrt(vmax);
    return true;
}

// The refusals shared by STREAM and GSN; false when nothing is to be drawn.
bool stream_settings(int32_t status, float& step, float& vmin, float& vmax) {
    if (ItemReal(1) <= 0 || status != 0 || ItemInt(2) <= 1) return false;
    step = ItemReal(1);
    if (!speed_range(vmin, vmax) || vmax <= vmin) {
        console(" All velocities are zero");
        focus_console();
        return false;
    }
    return true;
}

int32_t stream_points() { return std::min(ItemInt(2), capacity::kStreamPoints); }

// The dashed grid lines inside the MODEL picture's range w. A grid so dense that its lines
// would lie closer than two pixels shows as no lines (the snapping works all the same): drawing
// millions of them would hold kvd for minutes and show one grey area.
void draw_grid(float x0, float y0, float dx, float dy, const std::array<float, 4>& w) {
    const graphics::GraphicsSetup& s = graphics::setup(1);
    const int width = std::max(1, std::abs(s.IFX2 - s.IFX1));
    const int height = std::max(1, std::abs(s.IFY1 - s.IFY2));
    bool dense_x = false, dense_y = false;
    const std::vector<double> xs = grid_lines(x0, dx, w[0], w[1], width / 2, dense_x);
    const std::vector<double> ys = grid_lines(y0, dy, w[2], w[3], height / 2, dense_y);
    if (dense_x || dense_y) {
        console(" Grid too dense to show (lines closer than 2 pixels); snapping is on");
        return;
    }
    // A line starts at the origin, or at the window's edge when the origin lies beyond it.
    const float ybottom = std::max(y0, w[2]), xleft = std::max(x0, w[0]);
    if (ybottom <= w[3])
        for (const double x : xs) {
            const float px[2] = {float(x), float(x)}, py[2] = {ybottom, w[3]};
            graphics::GMFDASH(2, px, py, 7, w[1], w[3], 40);
        }
    if (xleft <= w[1])
        for (const double y : ys) {
            const float px[2] = {xleft, w[1]}, py[2] = {float(y), float(y)};
            graphics::GMFDASH(2, px, py, 7, w[1], w[3], 50);
        }
}

} // namespace

void RVIEW(bool&) {
    shell::loop_services().DIAP(0, "VIEW", g_view_status);
    if (g_view_status != 0) return;
    VIEWMODE() = ItemInt(1);
    for (int32_t k = 1; k <= 3; ++k) {
        if (VIEWMODE() == 0)
            VIEWANG(k) = ItemReal(k + 1);
        else
            VIEWEYE(k) = ItemReal(k + 1);
    }
    graphics::GMFSW(1);
    cmdline::SET3D();
}

void RZOOMI(bool&) {
    console(" Use mouse to select ZOOM (Left click for lower left and upper right corner).");
    activate_model();
    focus_model();
    graphics::GMFSW(1);
    if (graphics::plot_state().view > 2) switch_view(2);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t key = 0;
    mouse_services().click(x1, y1, key);
    graphics::GMFMRK(x1, y1, 20);
    float r[4] = {};
    graphics::GRAGET(1, r[0], r[1], r[2], r[3]);
    graphics::GMFLINE(x1, y1, x1 + (r[1] - r[0]) / 10, y1, 13);
    graphics::GMFLINE(x1, y1, x1, y1 + (r[3] - r[2]) / 10, 13);
    mouse_services().click(x2, y2, key);
    graphics::GMFMRK(x2, y2, 20);
    if (key != 1) return;
    // Corners clicked in another order than lower left, upper right still give that range.
    const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    show_user_range(xmin, xmax, ymin, ymax);
}

void RZOOMOUT(bool&) {
    activate_model();
    auto& w = handler_state().GWIN;
    graphics::ZOOMALL(graphics::plot_state().view, w[0], w[1], w[2], w[3]);
}

void RMAGNIF(bool&) {
    shell::loop_services().DIAP(0, "MAGNIF", g_magnif_status);
    const float s = ItemReal(1), mx = ItemReal(2), my = ItemReal(3);
    const float h = s * 0.5f;
    if (g_magnif_status != 0 || h <= 0.01f) return;
    activate_model();
    auto& w = handler_state().GWIN;
    if (w[0] >= w[1] || w[2] >= w[3])
        graphics::GRANGE(graphics::plot_state().view, 10, 10, w[0], w[1], w[2], w[3]);
    const float dx = w[1] - w[0], dy = w[3] - w[2];
    const float xc = (w[0] + w[1]) / 2 - dx * mx;
    const float yc = (w[2] + w[3]) / 2 - dy * my;
    w = {xc - dx * h, xc + dx * h, yc - dy * h, yc + dy * h};
    show_user_range(w[0], w[1], w[2], w[3]);
}

void RGRIDON(bool&) {
    shell::loop_services().DIAP(0, "GRIDON", g_grid_status);
    if (g_grid_status != 0) return;
    const float x0 = ItemReal(1), y0 = ItemReal(2), dx = ItemReal(3), dy = ItemReal(4);
    if (!(dx > 0) || !(dy > 0)) {
        // A step of zero or less gives no grid to snap to; the grid stays as it was.
        console(" Grid increments must be positive");
        return;
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(dx) || !std::isfinite(dy)) {
        console(" Grid origin and increments must be finite numbers");
        return;
    }
    activate_model();
    switch_view(1);
    HandlerState& h = handler_state();
    h.GridOn = true;
    h.GridX0 = x0;
    h.GridY0 = y0;
    h.GridDX = dx;
    h.GridDY = dy;
    draw_grid(x0, y0, dx, dy, h.GWIN);
}

void RGRIDOF(bool&) {
    handler_state().GridOn = false;
    console(" Grid remains on screen, but is inactive");
}

void RWINSET(bool&) { graphics::WINSET("Actual setting of window 20"); }

void RSTREAM(bool&) {
    shell::loop_services().DIAP(0, "STREAM", g_stream_status);
    float step = 0, vmin = 0, vmax = 0;
    if (!stream_settings(g_stream_status, step, vmin, vmax)) return;
    int32_t key = 1;
    activate_model();
    while (key == 1) {
        focus_model();
        float x = 0, y = 0;
        mouse_services().click(x, y, key);
        int32_t n = stream_points();
        mouse_services().streamline(x, y, n, step, vmin, vmax, 1, 450, 1);
    }
}

void RSTREAMN(bool&) {
    shell::loop_services().DIAP(0, "STREAMN", g_streamn_status);
    float step = 0, vmin = 0, vmax = 0;
    if (!stream_settings(g_streamn_status, step, vmin, vmax)) return;
    const int32_t first = ItemInt(3), last = ItemInt(4), inc = ItemInt(5);
    // An increment of 0 would never reach the last node.
    if (inc == 0) return;
    activate_model();
    const int32_t trips = std::max(0, (last - first + inc) / inc);
    int32_t node = first;
    for (int32_t k = 0; k < trips; ++k, node += inc) {
        if (node < 1 || node > std::min(ND(), capacity::kNodes)) continue;
        int32_t n = stream_points();
        mouse_services().streamline(XND(node), YND(node), n, step, vmin, vmax, 1, 450, 0);
    }
}

void RGRATE(bool&) { graphics::GRATE(handler_state().HKEY); }
void RGRATN(bool&) { graphics::GRATN(handler_state().HKEY); }
void RTGRID(bool&) { graphics::TGRID(handler_state().HKEY); }
void RAGRID(bool&) { graphics::AGRID(handler_state().HKEY); }

} // namespace korvid::menus
