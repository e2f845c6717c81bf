// The routine names of the executor's picture requests and the drawing each stands for.
#include "shell/plot_answers.hpp"

#include "cmdline/command_items.hpp"
#include "core/dof_kinds.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "executor/geometric_model.hpp"
#include "executor/plot_requests.hpp"
#include "executor/runs_bodies.hpp"
#include "felib/transforms.hpp"
#include "graphics/axes.hpp"
#include "graphics/detector_plot.hpp"
#include "graphics/element_plots.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/network_check.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/regression_graphs.hpp"
#include "graphics/setups.hpp"
#include "graphics/time_curve_graphs.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_lists.hpp"
#include "shell/help_windows.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <vector>

namespace korvid::shell {

namespace g = korvid::graphics;
namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

// Marker of a curve's node positions (CRN) and the colour of the deformed truss (TRUSS).
constexpr int32_t kCurveNodeMarker = 57, kDeformedColour = 11;
// The share of the mesh's extent that a unit velocity spans in an inlet arrow (VX, VY).
constexpr float kArrowShare = 0.07f;

// The commands draw into the model graphics window, refitted first when the model has grown
// beyond the range kvd chose for it.
void model_window() {
    ws::set_active(kModelWindow);
    g::fit_model_picture();
}

void project(float x, float y, float z, float& xs, float& ys) {
    float zs = z;
    felib::ROT(x, y, z, xs, ys, zs);
}

// Node n's marker: the node projected by the current 3D view.
template <void (*Marker)(float, float, int32_t)> void node_marker(int32_t n, int32_t kind) {
    if (n < 1 || n > std::min<int32_t>(ND, kMaxNodes)) return;
    model_window();
    float x = 0, y = 0;
    project(XND(n), YND(n), ZND(n), x, y);
    Marker(x, y, kind);
}

// A point or node with its number.
void numbered_marker(float X, float Y, float Z, int32_t kind, int32_t number) {
    model_window();
    float x = 0, y = 0;
    project(X, Y, Z, x, y);
    g::GMFMRKL(x, y, kind, number, 1);
}

// A point or node drawn into the model picture is part of it: a redraw (a zoom, a refit)
// shows the points and nodes again.
void plotpt(int32_t p, int32_t kind) {
    if (p < 1 || p > std::min<int32_t>(NPT, kMaxPoints)) return;
    numbered_marker(XPT(p), YPT(p), ZPT(p), kind, p);
    if (g::plot_state().view == 1) g::plot_state().keypoints = 1;
}

void plotnd(int32_t n, int32_t kind) {
    if (n < 1 || n > std::min<int32_t>(ND, kMaxNodes)) return;
    numbered_marker(XND(n), YND(n), ZND(n), kind, n);
    if (g::plot_state().view == 1) g::plot_state().nodes = 1;
}

// The first `count` node positions of curve c as it will be meshed. A curve not defined yet has
// no points to place them on, so it shows nothing until it is.
void plotcrn(int32_t c, int32_t count) {
    if (c < 1 || c > std::min<int32_t>(NCR, kMaxCurves)) return;
    model_window();
    const int32_t n = std::min(count, executor::curve_node_count(c));
    for (int32_t j = 1; j <= n; ++j) {
        float X = 0, Y = 0, Z = 0, x = 0, y = 0;
        executor::FNCR(c, j, X, Y, Z);
        project(X, Y, Z, x, y);
        g::GMFMRK(x, y, kCurveNodeMarker);
    }
}

// The velocity just set at inlet node n as an arrow from the node; a unit velocity spans 7 % of
// the mesh's extent in each direction.
void inlet_arrow(int32_t n, int32_t) {
    const int32_t nodes = std::min<int32_t>(ND, kMaxNodes);
    if (n < 1 || n > nodes) return;
    float xmin = XND(1), xmax = XND(1), ymin = YND(1), ymax = YND(1);
    for (int32_t i = 2; i <= nodes; ++i) {
        xmin = std::min(xmin, XND(i));
        xmax = std::max(xmax, XND(i));
        ymin = std::min(ymin, YND(i));
        ymax = std::max(ymax, YND(i));
    }
    const int32_t ix = dof_index(kVX, n), iy = dof_index(kVY, n);
    const float vx = ix ? V1(ix) : 0.0f, vy = iy ? V1(iy) : 0.0f;
    const float X2 = XND(n) + vx * kArrowShare * (xmax - xmin);
    const float Y2 = YND(n) + vy * kArrowShare * (ymax - ymin);
    model_window();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    project(XND(n), YND(n), ZND(n), x1, y1);
    project(X2, Y2, ZND(n), x2, y2);
    g::GMFLINEA(x1, y1, x2, y2, 0);
}

// SCALE's graph set-ups: set-up 2 on the status window, set-up 1 on the graphics window, over the
// curve range with its labels, fonts as the problem opening gives those set-ups.
void scale_setup(int32_t n, int32_t unit) {
    const executor::CurveRange& r = executor::curve_range();
    if (n == 2)
        g::GMFSTW(2, 0, unit, 5, 8, r.xlabel, r.ylabel, 0, 1, 0, 1, r.xmin, r.xmax, r.ymin, r.ymax);
    else
        g::GMFSTW(n, 1, unit, 1, 16, r.xlabel, r.ylabel, 0, 1, 0, 1, r.xmin, r.xmax, r.ymin,
                  r.ymax);
}

void switch_view(int32_t n, int32_t view) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    g::GMFSWC(n, view, xmin, xmax, ymin, ymax);
}

// Rows first..last of column c (as the curve command left them) against time, in colour c.
void curve_polyline(int32_t c, int32_t last) {
    if (c < 1 || c > MOP.cols) return;
    const int32_t first = std::max(1, executor::last_curve_plot().first);
    last = std::min<int32_t>(last, MOP.rows);
    if (last < first) return;
    std::vector<float> x, y;
    for (int32_t i = first; i <= last; ++i) {
        x.push_back(MOP(i, 1));
        y.push_back(MOP(i, c));
    }
    g::GMFPL(int32_t(x.size()), x.data(), y.data(), c);
}

// SCALE's range: the model picture's range is then the user's, kept as drawing goes on.
void graput(int32_t view, int32_t) {
    const executor::CurveRange& r = executor::curve_range();
    g::GRAPUT(view, r.xmin, r.xmax, r.ymin, r.ymax);
    if (view == 1 || (view <= 0 && g::plot_state().view == 1)) g::plot_state().userRange = true;
}

// The automatic range of a view, without margins, becomes its stored range.
void grange(int32_t view, int32_t) {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    g::GRANGE(view, 0, 0, xmin, xmax, ymin, ymax);
    g::GRAPUT(view, xmin, xmax, ymin, ymax);
}

struct Answer {
    std::string_view name;
    void (*draw)(int32_t a, int32_t b);
};

// Each name with the arguments its call sites pass: a, b as named in the comment.
const Answer kAnswers[] = {
    {"PLOTPT", plotpt}, // point, marker kind
    {"PLOTND", plotnd}, // node, marker kind
    {"PLOTCR",
     [](int32_t c, int32_t colour) {
         model_window();
         g::PLOTCR(c, colour, CURGRP(7));
     }},
    {"PLOTCRN", plotcrn}, // curve, node count
    {"PLOTSF",
     [](int32_t s, int32_t colour) {
         model_window();
         g::PLOTSF(s, colour, CURGRP(8));
     }},
    {"PLOTVL",
     [](int32_t v, int32_t colour) {
         model_window();
         g::PLOTVL(v, colour, CURGRP(9));
     }},
    {"PLOTEL",
     [](int32_t e, int32_t colour) {
         model_window();
         g::PLOTEL(e, colour, 0);
     }},
    {"PLOTAL", [](int32_t, int32_t) { g::PLOTAL(); }},
    {"DEFPLOT",
     [](int32_t kx, int32_t ky) {
         model_window();
         g::DEFPLOT(kx, ky, kDeformedColour);
     }},
    {"GMFSTW", scale_setup},              // set-up, window unit
    {"GMFSWC", switch_view},              // set-up, view
    {"GMFPL", curve_polyline},            // column, last row
    {"GMFMRK", node_marker<g::GMFMRK>},   // node, marker kind
    {"GMFMRKS", node_marker<g::GMFMRKS>}, // node, marker kind
    {"GMFAXE", [](int32_t n, int32_t) { g::GMFAXE(n, 7, 15); }},
    {"GMFARROW", inlet_arrow}, // node
    {"GRAPUT", graput},        // view
    {"GRANGE", grange},        // view
    // The graph goes to the status window's set-up 2; set-up 1 is made current again so that
    // the model plots of the commands that follow land in the model window, as after the legend.
    {"GRAFTC",
     [](int32_t mode, int32_t kind) {
         g::GRAFTC(mode, kind);
         g::GMFSW(1);
     }},
    {"GREGR", [](int32_t column, int32_t) { g::GREGR(column); }},
    {"GREGR2", [](int32_t column, int32_t) { g::GREGR2(column); }},
    {"DETPLO",
     [](int32_t d, int32_t colour) {
         model_window();
         g::DETPLO(d, colour);
     }},
    {"CHECKRES", [](int32_t, int32_t) { g::CHECKRES(); }},
    {"SHOWBEG", [](int32_t unit, int32_t) { SHOWBEG(unit); }},
    {"SHOWUNIT", [](int32_t unit, int32_t) { SHOWUNIT(unit); }},
    {"OBR", [](int32_t picture, int32_t) { OBR(picture); }},
};

const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> v = [] {
        std::vector<std::string_view> n;
        for (const Answer& a : kAnswers) n.push_back(a.name);
        return n;
    }();
    return v;
}

} // namespace

std::span<const std::string_view> answered_plot_routines() { return names(); }

std::vector<std::string>& unanswered_plot_requests() {
    static std::vector<std::string> v;
    return v;
}

void answer_plot(std::string_view routine, int32_t a, int32_t b) {
    for (const Answer& answer : kAnswers)
        if (answer.name == routine) return answer.draw(a, b);
    unanswered_plot_requests().emplace_back(routine);
    fio::write_line(cmdline::kConsoleUnit, " No picture for " + std::string(routine));
}

void install_plot_answers() {
    executor::set_plot_request_hook(answer_plot);
    executor::set_range_service(g::GRANGE);
}

} // namespace korvid::shell
