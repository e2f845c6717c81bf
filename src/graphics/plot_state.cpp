// Memory of the MODEL window: content flags, picture ranges, the range of the whole model.
#include "graphics/plot_state.hpp"
#include "core/unit_numbers.hpp"

#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <string>

namespace korvid::graphics {

namespace {

// Keeps the single record of which picture is up, what was drawn in it and the ranges of views 1
// and 2, and works out a range from the model or the observation matrix. Storing and fetching
// share one lookup of the view's slot, so both treat view numbers alike. GRANGE only computes: its
// result must be passed to GRAPUT before GRAGET returns it, as ZOOMALL does.
PlotState g_plot;
using core::units::kListing;

// The range slot of a view number (0 or below: the current view); null for views without one.
PlotRange* range_of(int32_t IVIEW) {
    // At program load the view is 0, so a request for the current view finds no slot until a view
    // has been set.
    const int32_t v = IVIEW > 0 ? IVIEW : g_plot.view;
    return v == 1 || v == 2 ? &g_plot.range[v - 1] : nullptr;
}

// The running bound comes first in both calls on purpose: a NaN compares false, so min and max
// then return the bound and the NaN is skipped.
void take(float v, float& lo, float& hi) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

} // namespace

PlotState& plot_state() { return g_plot; }

void CLEARPLOT() {
    PlotState& p = g_plot;
    // Views 0 and 3 take the else branch as well. The ranges, the view number and userRange
    // survive a clear.
    if (p.view == 1) {
        p.nodes = p.elements = p.keypoints = p.curves = p.surfaces = 0;
        p.detectorColour = 0;
    } else {
        p.timeGraph = 0;
        std::fill(std::begin(p.timeCourse), std::end(p.timeCourse), 0);
    }
}

void GRAPUT(int32_t IVIEW, float XMIN, float XMAX, float YMIN, float YMAX) {
    if (PlotRange* r = range_of(IVIEW)) *r = {XMIN, XMAX, YMIN, YMAX};
}

void GRAGET(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
    if (const PlotRange* r = range_of(IVIEW)) {
        XMIN = r->XMIN;
        XMAX = r->XMAX;
        YMIN = r->YMIN;
        YMAX = r->YMAX;
    }
}

void GRANGE(int32_t IVIEW, int32_t MX, int32_t MY, float& XMIN, float& XMAX, float& YMIN,
            float& YMAX) {
    using namespace korvid::core;
    // The bounds start inverted so that the first value replaces both; with no data they stay
    // inverted and the tests below turn the axis into 0..1.
    XMIN = 1.0E10f;
    XMAX = -1.0E10f;
    YMIN = 1.0E10f;
    YMAX = -1.0E10f;
    // View 3 has no data of its own, so the time curves stand in for it. Any V other than 1 ends
    // in the observation-matrix branch.
    const int32_t V = IVIEW > 0 ? IVIEW : (g_plot.view == 3 ? 2 : g_plot.view);
    if (V == 1) {
        auto project = [&](float x, float y, float z) {
            float xr = 0, yr = 0, zr = 0;
            felib::ROT(x, y, z, xr, yr, zr);
            take(xr, XMIN, XMAX);
            take(yr, YMIN, YMAX);
        };
        const int32_t nd = std::min<int32_t>(ND, kMaxNodes);
        for (int32_t n = 1; n <= nd; ++n) project(XND(n), YND(n), ZND(n));
        const int32_t np = std::min<int32_t>(NPT, kMaxPoints);
        for (int32_t n = 1; n <= np; ++n) project(XPT(n), YPT(n), ZPT(n));
    } else {
        const int32_t rows = std::min<int32_t>(NTC, kMaxObsRows);
        for (int32_t i = 1; i <= rows; ++i) {
            take(MOP(i, 1), XMIN, XMAX);
            // All nine curve columns count, whether or not they are drawn, so the range does not
            // depend on the time-course flags.
            for (int32_t j = 2; j <= 10; ++j) take(MOP(i, j), YMIN, YMAX);
        }
    }
    // A degenerate axis (also one where nothing was found) becomes 0..1 wherever the data lie.
    if (!(XMIN < XMAX)) {
        XMIN = 0.0f;
        XMAX = 1.0f;
    }
    if (!(YMIN < YMAX)) {
        YMIN = 0.0f;
        YMAX = 1.0f;
    }
    // Margins are a share of the extent: with MX = MY = 10 in view 1, x 0..2 and y 0..1 give DX
    // 0.2 and DY 0.1, hence x -0.1..2.2 and y -0.05..1.1.
    float DX = (XMAX - XMIN) * 0.01f * float(MX);
    float DY = (YMAX - YMIN) * 0.01f * float(MY);
    if (V == 1) {
        // A model lying along one axis gets the same margin on both.
        if (DX <= 0.0001f * DY) DX = DY;
        // For example DX 100 and DY 0.005: 0.005 is below 0.01, so DY becomes 100.
        if (DY <= 0.0001f * DX) DY = DX;
    }
    XMAX = XMAX + DX;
    // Only the model picture gets room below, half the upper margin; the time graph keeps its
    // lower bounds at the smallest data values.
    if (V == 1) {
        XMIN = XMIN - DX / 2;
        YMIN = YMIN - DY / 2;
    }
    YMAX = YMAX + DY;
}

// Write results are discarded, so a listing that cannot be written does not stop the caller.
void WINSET(std::string_view TEXT) {
    const PlotState& p = g_plot;
    const GraphicsState& g = gstate();
    const PlotRange &fe = p.range[0], &tc = p.range[1];
    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, std::string(1, ' ').append(TEXT));
    (void)fio::write_fmt(kListing, "(' WINDOW MODEL STATUS=',I2,' (1-kvd,2-tc,3_alfa)')", p.view);
    (void)fio::write_fmt(kListing, "(' TC range:',4E10.3)", tc.XMIN, tc.XMAX, tc.YMIN, tc.YMAX);
    (void)fio::write_fmt(kListing, "(' FE range:',4E10.3)", fe.XMIN, fe.XMAX, fe.YMIN, fe.YMAX);
    (void)fio::write_fmt(kListing, "(' I -outer:',4I10)", int(g.IVX1), int(g.IVX2), int(g.IVY1),
                         int(g.IVY2));
    (void)fio::write_fmt(kListing, "(' J -inner:',4I10)", int(g.IFX1), int(g.IFX2), int(g.IFY1),
                         int(g.IFY2));
    (void)fio::write_fmt(kListing, "(' W -outer:',4E10.3)", g.VXMIN, g.VXMAX, g.VYMIN, g.VYMAX);
    (void)fio::write_fmt(kListing, "(' F -inner:',4E10.3)", g.FXMIN, g.FXMAX, g.FYMIN, g.FYMAX);
    (void)fio::write_fmt(kListing, "(' Q -round:',4E10.3)", g.SXMIN, g.SXMAX, g.SYMIN, g.SYMAX);
    (void)fio::write_fmt(kListing, "(' ND',I1,' EL',I1,' TC',I1,' PT',I1,' CR',I1,' SF',I1)",
                         p.nodes, p.elements, p.timeGraph, p.keypoints, p.curves, p.surfaces);
}

} // namespace korvid::graphics
