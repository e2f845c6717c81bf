// Picture switching of the MODEL window and the redraw of its content from the plot state.
#include "graphics/picture_switching.hpp"

#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/time_curve_graphs.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::graphics {

namespace ws = korvid::winshell;
using namespace korvid::core;

namespace {

// Marks points 1..n at their projected places: numbered markers of kind KIND while `small`
// (labelled when the switch is on), else markers of kind KIND_MANY without numbers, filled or
// outlined.
void mark_points(int32_t n, const float* X, const float* Y, const float* Z, bool small,
                 int32_t KIND, int32_t numbering, int32_t KIND_MANY, bool filled_when_many) {
    for (int32_t i = 1; i <= n; ++i) {
        float x = 0, y = 0, z = Z[i - 1];
        felib::ROT(X[i - 1], Y[i - 1], Z[i - 1], x, y, z);
        if (small)
            GMFMRKL(x, y, KIND, i, numbering);
        else if (filled_when_many)
            GMFMRKL(x, y, KIND_MANY, i, 0);
        else
            GMFMRKLS(x, y, KIND_MANY, i, 0);
    }
}

// The projected extent of the model's nodes and keypoints as far as fit_model_picture has
// looked, and the frame of set-up 1 it was last compared with.
struct ModelExtent {
    int32_t nodes = 0, points = 0;
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    bool grown = false;
    double frame[4] = {};
};
ModelExtent g_extent;

void take_projected(float X, float Y, float Z, ModelExtent& e) {
    float x = 0, y = 0, z = Z;
    felib::ROT(X, Y, Z, x, y, z);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (x < e.xmin || x > e.xmax || y < e.ymin || y > e.ymax) e.grown = true;
    e.xmin = std::min(e.xmin, x);
    e.xmax = std::max(e.xmax, x);
    e.ymin = std::min(e.ymin, y);
    e.ymax = std::max(e.ymax, y);
}

} // namespace

void GMFSWC(int32_t N, int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
    GRAGET_link(0, XMIN, XMAX, YMIN, YMAX);
    if (IVIEW == plot_view()) {
        GMFSW(N);
        return;
    }
    GRAGET_link(IVIEW, XMIN, XMAX, YMIN, YMAX);
    GMFSTW(N, 1, 20, 3, 16, "X", "Y", 0.0f, 1.0f, 0.0f, 1.0f, XMIN, XMAX, YMIN, YMAX);
    if (IVIEW == 1) one_scale(N); // the model's geometry: a circle stays a circle
    GMFAXE(N, 7, 15);
    plot_view() = IVIEW;
    PLOTAL();
    GMFSW(N);
}

void PLOTAL() {
    ws::set_active(20);
    const PlotStateLink& ps = plot_state_link();
    if (plot_view() == 1) {
        if (*ps.elements != 0) {
            const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
            for (int32_t ie = 1; ie <= ne; ++ie) call_PLOTEL(ie, *ps.number_elements, 0);
        }
        if (*ps.curves != 0) {
            const int32_t ncr = std::clamp<int32_t>(NCR, 0, kMaxCurves);
            for (int32_t i = 1; i <= ncr; ++i) call_PLOTCR(i, 2, *ps.number_curves);
        }
        if (*ps.nodes != 0) {
            const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
            mark_points(nd, &XND(1), &YND(1), &ZND(1), nd <= 100, 30, *ps.number_nodes, 40, false);
        }
        if (*ps.keypoints != 0) {
            const int32_t npt = std::clamp<int32_t>(NPT, 0, kMaxPoints);
            mark_points(npt, &XPT(1), &YPT(1), &ZPT(1), npt <= 20, 27, *ps.number_keypoints, 47,
                        true);
        }
        if (*ps.detector_colour != 0)
            for (int32_t id = 1; id <= 10; ++id) call_DETPLO(id, *ps.detector_colour);
        call_AXICON();
    } else if (*ps.time_graph != 0) {
        const int32_t ntc = std::clamp<int32_t>(NTC, 0, kMaxObsRows);
        int32_t drawn[9], n = 0;
        for (int32_t j = 2; j <= 10; ++j)
            if (plot_flag_tc(j) != 0) {
                GMFPL(ntc, &MOP(1, 1), &MOP(1, j), j);
                drawn[n++] = j;
            }
        time_curve_key(drawn, n);
    }
}

void show_model_range(float XMIN, float XMAX, float YMIN, float YMAX, std::string_view XCAP,
                      std::string_view YCAP) {
    GMFSTW(1, 1, 20, 1, 16, XCAP, YCAP, 0, 1, 0, 1, XMIN, XMAX, YMIN, YMAX);
    if (plot_view() == 1) one_scale(1); // the model's geometry: a circle stays a circle
    GMFAXE(1, 7, 15);
    PLOTAL();
}

void ZOOMALL(int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX,
             std::string_view XCAP, std::string_view YCAP) {
    ws::set_active(20);
    GRANGE(IVIEW, 10, 10, XMIN, XMAX, YMIN, YMAX);
    GRAPUT(IVIEW, XMIN, XMAX, YMIN, YMAX);
    if (IVIEW == 1 || (IVIEW <= 0 && plot_state().view == 1)) plot_state().userRange = false;
    // The projection may have changed: the extent is looked at afresh next time.
    g_extent = ModelExtent{};
    show_model_range(XMIN, XMAX, YMIN, YMAX, XCAP, YCAP);
}

void fit_model_picture() {
    PlotState& ps = plot_state();
    // The model is drawn into the model picture: a graph up in the window (or the picture of the
    // start, which shows no view yet) gives way to it first.
    if (ps.view != 1) {
        float w[4];
        GMFSWC(1, 1, w[0], w[1], w[2], w[3]);
    }
    if (ps.userRange) return;
    const int32_t nd = std::clamp<int32_t>(ND, 0, kMaxNodes);
    const int32_t np = std::clamp<int32_t>(NPT, 0, kMaxPoints);
    ModelExtent& e = g_extent;
    if (nd < e.nodes || np < e.points) e = ModelExtent{}; // entities were deleted: look afresh
    for (int32_t n = e.nodes + 1; n <= nd; ++n) take_projected(XND(n), YND(n), ZND(n), e);
    for (int32_t p = e.points + 1; p <= np; ++p) take_projected(XPT(p), YPT(p), ZPT(p), e);
    e.nodes = nd;
    e.points = np;
    const GraphicsSetup& s = setup(1);
    const double frame[4] = {s.FXMIN, s.FXMAX, s.FYMIN, s.FYMAX};
    const bool same_frame = std::equal(frame, frame + 4, e.frame);
    if (!e.grown && same_frame) return;
    e.grown = false;
    std::copy(frame, frame + 4, e.frame);
    if (e.xmin > e.xmax || s.IUNIT != 20) return; // nothing to show, or no model picture yet
    // A model is fitted when it lies inside the range the picture was laid out for (the frame
    // holds more where x and y are kept at one scale) and fills half of the frame along one
    // axis at least; a small model in a large range (the range of the start, 0..1, for a plate
    // of 0.15 m) is shown fitted instead.
    float r[4] = {};
    GRAGET(1, r[0], r[1], r[2], r[3]);
    const bool inside = e.xmin >= r[0] && e.xmax <= r[1] && e.ymin >= r[2] && e.ymax <= r[3];
    const bool fills = 2 * (double(e.xmax) - e.xmin) >= s.FXMAX - s.FXMIN ||
                       2 * (double(e.ymax) - e.ymin) >= s.FYMAX - s.FYMIN;
    if (inside && fills) return;
    // The extent stays known, compared with the new frame: a model the zoom-all still cannot
    // hold (one on a line away from the origin, whose flat axis it makes 0..1) is not drawn
    // again for every entity.
    const ModelExtent known = e;
    float w[4];
    ZOOMALL(1, w[0], w[1], w[2], w[3]);
    g_extent = known;
    const GraphicsSetup& now = setup(1);
    g_extent.frame[0] = now.FXMIN;
    g_extent.frame[1] = now.FXMAX;
    g_extent.frame[2] = now.FYMIN;
    g_extent.frame[3] = now.FYMAX;
}

} // namespace korvid::graphics
