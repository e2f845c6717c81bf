// Model plots into the MODEL window: keypoints, nodes, curves, contours, surfaces, volumes,
// detectors, elements, the deformed structure, fixed-DOF marks and dials; the graph window
// (WINDOW) and clearing the MODEL window (CLS).
#include "core/capacities.hpp"
#include "core/unit_numbers.hpp"
#include "menus/plot_commands.hpp"

#include "cmdline/command_items.hpp"
#include "executor/element_values.hpp"
#include "felib/transforms.hpp"
#include "graphics/plot_state.hpp"
#include "menus/handler_state.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>

namespace korvid::menus {

using namespace korvid::core;
using namespace korvid::menus::plotwords;

namespace {

using core::units::kModelWindow;
using core::units::kStatusWindow;

int32_t g_pfplot_zone = 0;

// FIRST, LAST and INC of a range prompt.
struct Range {
    int32_t first = 0, last = 0, inc = 0;
};

Range range_items() { return {ItemInt(1), ItemInt(2), ItemInt(3)}; }

// Entity I = FIRST, FIRST + INC, ... as often as MAX(0, (LAST - FIRST + INC) / INC) says; numbers
// outside 1..capacity of the entity's table are not drawn. An increment of 0 draws nothing.
template <typename Draw> void for_range(const Range& r, int32_t capacity, Draw draw) {
    if (r.inc == 0) return;
    const int64_t trips =
        std::max<int64_t>(0, (int64_t(r.last) - r.first + r.inc) / int64_t(r.inc));
    for (int64_t k = 0; k < trips; ++k) {
        const int64_t i = r.first + k * int64_t(r.inc);
        if ((r.inc > 0 && i > capacity) || (r.inc < 0 && i < 1)) break;
        if (i >= 1 && i <= capacity) draw(static_cast<int32_t>(i));
    }
}

// The MODEL window's set-up 1 for the model view, redrawn when another view was up.
void model_picture() {
    PlotRoutines& r = plot_routines();
    r.activate(kModelWindow);
    auto& w = handler_state().GWIN;
    r.GMFSWC(1, 1, w[0], w[1], w[2], w[3]);
}

// The graph set-up 2 on the status window, without a view check.
void graph_picture() {
    plot_routines().activate(kStatusWindow);
    plot_routines().GMFSW(2);
}

// The console line, the prompt and the first refusals of a range plot; false when nothing is
// to be drawn.
bool range_prompt(std::string_view note, int32_t ikey, std::string_view command, Range& r) {
    if (!note.empty()) fio::write_line(cmdline::kConsoleUnit, note);
    const int32_t status = plot_prompt(ikey, command);
    r = range_items();
    return status == 0 && r.first > 0;
}

void project(float x, float y, float z, float& xp, float& yp) {
    float zp = z;
    xp = x, yp = y;
    felib::ROT(x, y, z, xp, yp, zp);
}

void plot_keypoints(bool graph) {
    Range rg;
    if (!range_prompt(" Plot keypoints", NPT, "FLI", rg) || rg.inc > NPT || rg.first > NPT) return;
    graph ? graph_picture() : model_picture();
    // Smaller markers in a crowded model: the tens digit is the size class.
    const int32_t marker = (NPT / 20) * 10 + 27;
    for_range(rg, kMaxPoints, [&](int32_t i) {
        float x, y;
        project(XPT(i), YPT(i), ZPT(i), x, y);
        plot_routines().GMFMRKL(x, y, marker, i, CURGRP(6));
    });
    graphics::plot_state().keypoints = 1;
}

void plot_curves(bool graph) {
    Range rg;
    if (!range_prompt(" Plot curves", NCR, "FLI", rg)) return;
    graph ? graph_picture() : model_picture();
    for_range(rg, kMaxCurves, [](int32_t i) { plot_routines().PLOTCR(i, 2, CURGRP(7)); });
}

} // namespace

void reset_model_plot_memory() { g_pfplot_zone = 0; }

void RPTPLOT(bool&) { plot_keypoints(false); }
void RPTPG(bool&) { plot_keypoints(true); }
void RCRPLOT(bool&) { plot_curves(false); }
void RCRPG(bool&) { plot_curves(true); }

void RNDPLOT(bool&) {
    Range rg;
    if (!range_prompt(" Plot nodes", ND, "FLI", rg)) return;
    model_picture();
    const bool labelled = int64_t(rg.last) - rg.first <= 100;
    for_range(rg, kMaxNodes, [&](int32_t i) {
        float x, y;
        project(XND(i), YND(i), ZND(i), x, y);
        PlotRoutines& r = plot_routines();
        (labelled ? r.GMFMRKL : r.GMFMRKLS)(x, y, 30, i, CURGRP(4));
    });
    graphics::plot_state().nodes = 1;
}

void RSFPLOT(bool&) {
    Range rg;
    if (!range_prompt(" Plot surfaces", NSF, "FLI", rg)) return;
    model_picture();
    for_range(rg, kMaxSurfaces, [](int32_t i) { plot_routines().PLOTSF(i, 1, CURGRP(8)); });
}

void RVLPLOT(bool&) {
    Range rg;
    if (!range_prompt(" Plot volumes", NVL, "FLI", rg)) return;
    model_picture();
    for_range(rg, kMaxVolumes, [](int32_t i) { plot_routines().PLOTVL(i, 1, CURGRP(9)); });
}

void RCTPLOT(bool&) {
    Range rg;
    if (!range_prompt(" Plot contours", NCONT, "FLI", rg) || rg.last > kMaxContours) return;
    model_picture();
    for_range(rg, kMaxContours, [](int32_t i) {
        const int32_t n = std::clamp<int32_t>(NCONTC(i), 0, capacity::kContourCurves);
        for (int32_t j = 1; j <= n; ++j) plot_routines().PLOTCR(ICRCT(j, i), i + 11, CURGRP(7));
    });
}

void RDETPLOT(bool&) {
    Range rg;
    if (!range_prompt("", 1, "DETPLO", rg)) return;
    model_picture();
    for_range(rg, 10, [](int32_t i) { plot_routines().DETPLO(i, 2); });
}

void REPLOT(bool&) {
    Range rg;
    if (!range_prompt("", NE, "EPLOT", rg)) return;
    model_picture();
    executor::RANGE(2);
    const int32_t kind = ItemInt(4), group = ItemInt(5);
    for_range(rg, kMaxElements, [&](int32_t i) {
        if (group == 0 || kind == 0) {
            plot_routines().PLOTEL(i, 0, kind);
            return;
        }
        int32_t own = 0;
        if (kind == 1) own = IEGE(i);
        if (kind == 2) own = IRCE(i);
        if (kind == 3) own = IMPE(i);
        if (own == group) plot_routines().PLOTEL(i, 0, 0);
    });
}

void RDEFPLOT(bool&) {
    model_picture();
    plot_routines().DEFPLOT(2, 3, 12);
}

void RNFPLOT(bool&) {
    fio::write_line(cmdline::kConsoleUnit, " Plot nodes with fixed/loaded DOFs.");
    const int32_t status = plot_prompt(ND, "NFPLOT");
    const Range rg = range_items();
    const int32_t k = ItemInt(4);
    if (rg.first <= 0 || status != 0 || k <= 0) return;
    // A kind the model does not store has no status words to read.
    if (k > kDofSlots || LPU(k) < 0) return;
    model_picture();
    for_range(rg, kMaxNodes, [&](int32_t i) {
        const int64_t at = int64_t(LPU(k)) + i;
        if (at > kValueSetWords || IPU(static_cast<int32_t>(at)) == 0) return;
        float x, y;
        project(XND(i), YND(i), ZND(i), x, y);
        plot_routines().GMFMRK(x, y, MRKDOF(k) + 20);
    });
}

void RPFPLOT(bool&) {
    const int32_t status = plot_prompt(g_pfplot_zone, "PFPLOT");
    const int32_t zone = g_pfplot_zone = ItemInt(1);
    const int32_t k = ItemInt(2);
    if (zone > 4 || zone <= 0 || status != 0 || k <= 0) return;
    executor::RANGE(zone);
    // Kinds beyond the range table have no spread to show.
    if (k > kDofSlots || RNGMAX(k) <= RNGMIN(k)) return;
    model_picture();
    HandlerState& h = handler_state();
    const int32_t points = std::clamp<int32_t>(NPT, 0, kMaxPoints);
    for (h.EntryIndex = 1; h.EntryIndex <= points; ++h.EntryIndex) {
        const int32_t n = NDPT(h.EntryIndex);
        if (n <= 0 || n > ND || n > kMaxNodes) continue;
        const float f = (plot_nodal_value(zone, k, n) - RNGMIN(k)) / (RNGMAX(k) - RNGMIN(k));
        float x, y;
        project(XND(n), YND(n), ZND(n), x, y);
        plot_routines().GFND(x, y, f, ItemInt(3));
    }
}

void RWINDOW(bool&) {
    const int32_t status = plot_prompt(21, "WINDOW");
    const int32_t w = ItemInt(1);
    if (status == 0 && (w == 20 || w == 21 || w == 40)) GraphUnit = w;
}

void RCLS(bool&) {
    PlotRoutines& r = plot_routines();
    r.activate(kModelWindow);
    r.GMFSW(1);
    r.GMFAXE(1, 7, 15);
    r.CLEARPLOT();
    r.xy_frame_due();
}

} // namespace korvid::menus
