// Picture switching of the MODEL window and the redraw of its content from the plot state.
#include "graphics/picture_switching.hpp"

#include "core/model_area.hpp"
#include "felib/transforms.hpp"
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>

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

} // namespace

void GMFSWC(int32_t N, int32_t IVIEW, float& XMIN, float& XMAX, float& YMIN, float& YMAX) {
    GRAGET_link(0, XMIN, XMAX, YMIN, YMAX);
    if (IVIEW == plot_view()) {
        GMFSW(N);
        return;
    }
    GRAGET_link(IVIEW, XMIN, XMAX, YMIN, YMAX);
    GMFSTW(N, 1, 20, 3, 16, "X", "Y", 0.0f, 1.0f, 0.0f, 1.0f, XMIN, XMAX, YMIN, YMAX);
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
        for (int32_t j = 2; j <= 10; ++j)
            if (plot_flag_tc(j) != 0) GMFPL(ntc, &MOP(1, 1), &MOP(1, j), j);
    }
}

} // namespace korvid::graphics
