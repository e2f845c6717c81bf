// Plots of curves, surfaces and volumes, and the geometry previews of the parameter prompter.
#include "graphics/geometry_plots.hpp"

#include "felib/transforms.hpp"
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"

#include <algorithm>
#include <string>

namespace korvid::graphics {

namespace {

// Projects the keypoints of curves, surfaces and volumes into the current 3D view and draws them
// as polylines. An entity's points and their mean are gathered in a Projected; the PLOT routines
// test that mean against the frame of the current set-up and put the number there, while sides
// with a mid-side point are rounded through CRPTS. The previews first fit set-up 3 to the extent
// of the points, then draw, and end with set-up 1 current. The links in g_links are the state kept
// here between calls, and an empty one falls back to a default.
ModelPlotLinks g_links;

// Keypoint number of a table entry: below 1 counts as keypoint 1; above the capacity as the
// last one, so that a damaged table cannot read outside the coordinates.
int32_t keypoint(int32_t k) { return std::clamp(k, int32_t(1), core::kMaxPoints); }

// Table entries go through keypoint() first, so an entry of 0 is drawn at keypoint 1 instead of
// reading before the coordinates.
void project_keypoint(int32_t k, float& x, float& y) {
    const int32_t p = keypoint(k);
    project(core::XPT(p), core::YPT(p), core::ZPT(p), x, y);
}

// The projected points of an entity and their centroid.
struct Projected {
    // Room for the largest entity drawn, a volume of 20 points; the callers of project_points
    // limit n accordingly.
    int32_t n = 0;
    float x[20] = {}, y[20] = {};
    float xc = 0, yc = 0;
};

// slot takes point numbers from 1, as the model tables do, while x and y are filled from 0. The
// centroid is the plain mean of the points, mid-side points included, not an area or length
// centroid.
template <class Slot> void project_points(int32_t n, Slot slot, Projected& p) {
    p.n = n;
    float sx = 0, sy = 0;
    for (int32_t j = 0; j < n; ++j) {
        project_keypoint(slot(j + 1), p.x[j], p.y[j]);
        sx += p.x[j];
        sy += p.y[j];
    }
    // Without points the division is skipped and the centroid stays where p had it, so callers
    // have to check n before relying on it.
    if (n > 0) {
        p.xc = sx / float(n);
        p.yc = sy / float(n);
    }
}

void curve_points(int32_t icr, Projected& p) {
    // A point count other than 3 is taken as a straight curve between the first two entries. With
    // 3, the third entry is the mid-point, not the end.
    const int32_t n = core::NCRP(icr) == 3 ? 3 : 2;
    project_points(
        n, [icr](int32_t j) { return core::ICR(j, icr); }, p);
}

void surface_points(int32_t isf, Projected& p) {
    // The clamp keeps a damaged count from running past the eight points a surface can have; a
    // negative count becomes an empty surface.
    const int32_t n = std::clamp(core::NSFP(isf), int32_t(0), int32_t(8));
    project_points(
        n, [isf](int32_t j) { return core::ISF(j, isf); }, p);
}

bool in_frame_y(float yc) {
    const GraphicsState& g = gstate();
    return g.FYMIN <= yc && yc <= g.FYMAX;
}

// Side j (1..M) of a surface of 6 or 8 points: corner j, mid-side point j + M, next corner.
void surface_side(const Projected& p, int32_t j, float* xo, float* yo) {
    // Corners fill the first half of the points and mid-side points the second. For n = 8, m is 4
    // and side 4 takes a = 3, b = 4 % 4 = 0, c = 7: the remainder closes the outline back to the
    // first corner.
    const int32_t m = p.n / 2;
    const int32_t a = j - 1, b = j % m, c = j - 1 + m;
    CRPTS(p.x[a], p.x[b], p.x[c], p.y[a], p.y[b], p.y[c], xo, yo);
}

// Set-up 3 on window 21 over the extent of the points with margins MX, MY, axes drawn and the
// font of the point labels selected.
void preview_setup(int32_t height, float xmin, float xmax, float ymin, float ymax, float mx,
                   float my, int32_t font, int32_t font_height) {
    GMFSTW(3, 1, 21, 5, height, "X", "Y", 0.0f, 1.0f, 0.0f, 1.0f, xmin - mx, xmax + mx, ymin - my,
           ymax + my);
    GMFAXE(3, 7, 15);
    GMFFONT(font, font_height);
}

void extent(const Projected& p, float& xmin, float& xmax, float& ymin, float& ymax) {
    // The range starts inverted so that the first point sets all four limits. With no points it
    // would stay inverted; curves have at least two and PLDSF returns early on an empty surface.
    xmin = ymin = 1.0e10f;
    xmax = ymax = -1.0e10f;
    for (int32_t j = 0; j < p.n; ++j) {
        xmin = std::min(xmin, p.x[j]);
        xmax = std::max(xmax, p.x[j]);
        ymin = std::min(ymin, p.y[j]);
        ymax = std::max(ymax, p.y[j]);
    }
}

// The centred number, then a marker of kind 40 and "P1", "P2", ... at every point.
void numbered_points(const Projected& p, int32_t number) {
    GMFTXC(p.xc, p.yc, 1, number);
    for (int32_t j = 0; j < p.n; ++j) {
        GMFMRK(p.x[j], p.y[j], 40);
        const std::string t = "P" + std::to_string(j + 1);
        GMFTEXT(p.x[j], p.y[j], 0, int32_t(t.size()), t);
    }
}

} // namespace

ModelPlotLinks& model_plot_links() { return g_links; }

// Does nothing when no link is set, so the plots work without a plot state behind them.
void mark_plot(PlotContent kind) {
    if (g_links.mark) g_links.mark(kind);
}

void plot_range(int32_t view, float& xmin, float& xmax, float& ymin, float& ymax) {
    if (g_links.range) {
        g_links.range(view, xmin, xmax, ymin, ymax);
        return;
    }
    xmin = ymin = -0.05f;
    xmax = ymax = 1.05f;
}

// Without its own link this still asks plot_range for the limits, so a range link that is set is
// honoured, and only then applies set-up n.
void switch_picture(int32_t n, int32_t iview, float& xmin, float& xmax, float& ymin, float& ymax) {
    if (g_links.switch_picture) {
        g_links.switch_picture(n, iview, xmin, xmax, ymin, ymax);
        return;
    }
    plot_range(iview, xmin, xmax, ymin, ymax);
    GMFSW(n);
}

void project(float x, float y, float z, float& xr, float& yr) {
    float zr = 0.0f;
    felib::ROT(x, y, z, xr, yr, zr);
}

// The second argument of each triple is the far end and the third the mid-point, the order in
// which the model tables list a curve's points.
void CRPTS(float X1, float X2, float X3, float Y1, float Y2, float Y3, float* XO, float* YO) {
    for (int k = 0; k < 11; ++k) {
        const float t = -1.0f + 0.2f * float(k);
        // The quadratic shape functions of the two ends and the mid-point; they add up to 1. For k
        // = 1, t = -0.8 gives a = -0.08, b = 0.72 and c = 0.36, so the point lies close to the
        // first end.
        const float a = t * (t + 1.0f) / 2.0f, b = t * (t - 1.0f) / 2.0f, c = 1.0f - t * t;
        XO[k] = X2 * a + X1 * b + X3 * c;
        YO[k] = Y2 * a + Y1 * b + Y3 * c;
    }
}

void PLOTCR(int32_t ICR, int32_t ICOL, int32_t LABEL) {
    // The number is checked against both the model's count and the table capacity, because a count
    // beyond the capacity would let the table be read outside its bounds.
    if (ICR < 1 || ICR > core::NCR || ICR > core::kMaxCurves) return;
    Projected p;
    curve_points(ICR, p);
    const GraphicsState& g = gstate();
    // Only the centroid decides: a curve reaching into the frame from a centroid outside is left
    // out, and one with its centroid inside is drawn whole. The negated test also rejects a
    // centroid that is not a number.
    if (!(g.FXMIN <= p.xc && p.xc <= g.FXMAX) || !in_frame_y(p.yc)) return;
    float xm, ym;
    if (p.n == 3) {
        float XO[11], YO[11];
        CRPTS(p.x[0], p.x[1], p.x[2], p.y[0], p.y[1], p.y[2], XO, YO);
        GMFPL(11, XO, YO, ICOL);
        // The second of the eleven points lies a tenth of the parameter range from the start,
        // matching the factor 0.1 of the straight case. Being off-centre, the marker shows at
        // which end the curve begins.
        xm = XO[1];
        ym = YO[1];
    } else {
        GMFPL(2, p.x, p.y, ICOL);
        xm = p.x[0] + 0.1f * (p.x[1] - p.x[0]);
        ym = p.y[0] + 0.1f * (p.y[1] - p.y[0]);
    }
    if (LABEL != 0) {
        GMFTXC(p.xc, p.yc, ICOL, ICR);
        GMFMRK(xm, ym, 35);
    }
    mark_plot(PlotContent::Curves);
}

void PLOTSF(int32_t ISF, int32_t ICOL, int32_t LABEL) {
    if (ISF < 1 || ISF > core::NSF || ISF > core::kMaxSurfaces) return;
    Projected p;
    surface_points(ISF, p);
    if (p.n < 1) return; // no points, no centroid
    const GraphicsState& g = gstate();
    if (!(g.FXMIN < p.xc && p.xc <= g.FXMAX) || !in_frame_y(p.yc)) return;
    if (LABEL != 0) GMFTXC(p.xc, p.yc, ICOL, ISF);
    // Six or eight points mean three or four sides with mid-side points, each drawn as its own
    // parabola; other counts go to GMFPLC as they are.
    if (p.n == 6 || p.n == 8) {
        for (int32_t j = 1; j <= p.n / 2; ++j) {
            float XO[11], YO[11];
            surface_side(p, j, XO, YO);
            GMFPL(11, XO, YO, ICOL);
        }
    } else {
        GMFPLC(p.n, p.x, p.y, ICOL);
    }
    mark_plot(PlotContent::Surfaces);
}

void PLOTVL(int32_t IVL, int32_t ICOL, int32_t LABEL) {
    // Each path runs through all edges of its solid in one polyline, going over some twice where a
    // single stroke cannot avoid it: k8 draws 15 segments for 12 edges. k20 passes through the
    // mid-side points with straight segments, and k4 covers the six edges of a tetrahedron.
    static constexpr int32_t k8[] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 6, 2, 3, 7, 8, 4};
    static constexpr int32_t k20[] = {1, 9,  2, 10, 3, 11, 4, 12, 1, 17, 5, 13, 6, 14, 7, 15,
                                      8, 16, 5, 13, 6, 18, 2, 10, 3, 19, 7, 15, 8, 20, 4};
    static constexpr int32_t k4[] = {1, 2, 3, 4, 1, 3, 2, 4};
    if (IVL < 1 || IVL > core::NVL || IVL > core::kMaxVolumes) return;
    const int32_t n = std::clamp(core::NVLP(IVL), int32_t(0), int32_t(20));
    if (n < 1) return;
    Projected p;
    project_points(
        n, [IVL](int32_t j) { return core::IVL(j, IVL); }, p);
    const GraphicsState& g = gstate();
    if (!(g.FXMIN < p.xc && p.xc <= g.FXMAX) || !in_frame_y(p.yc)) return;
    if (LABEL != 0) GMFTXC(p.xc, p.yc, ICOL, IVL);
    const int32_t* path = n == 8 ? k8 : n == 20 ? k20 : n == 4 ? k4 : nullptr;
    const int32_t len = n == 8 ? 16 : n == 20 ? 31 : 8;
    // The number has been written by now, so a volume with another point count shows its label
    // alone.
    if (path == nullptr) return; // no path is defined for other point counts
    float X[31], Y[31];
    for (int32_t i = 0; i < len; ++i) {
        X[i] = p.x[path[i] - 1];
        Y[i] = p.y[path[i] - 1];
    }
    GMFPL(len, X, Y, ICOL);
}

void DRAWE(int32_t MODE) {
    const int32_t npt = std::min(int32_t(core::NPT), core::kMaxPoints);
    // A single keypoint spans no range to scale the window to.
    if (npt <= 1) return;
    float xmin = 1.0e10f, xmax = -1.0e10f, ymin = 1.0e10f, ymax = -1.0e10f;
    for (int32_t i = 1; i <= npt; ++i) {
        float x, y;
        project_keypoint(i, x, y);
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
    const float dx = 0.05f * (xmax - xmin), dy = 0.05f * (ymax - ymin);
    // The set-up has to be in place before the loops, since PLOTCR and PLOTSF test centroids
    // against the current frame.
    preview_setup(10, xmin, xmax, ymin, ymax, dx, dy, 5, 12);
    if (MODE == 1) {
        for (int32_t i = 1; i <= npt; ++i) {
            float x, y;
            project_keypoint(i, x, y);
            GMFMRKL(x, y, 37, i, 2);
        }
        // Curves stay unnumbered here because the keypoints already carry numbers. The loop may
        // run to NCR as it stands, as PLOTCR turns away numbers above the capacity.
        for (int32_t i = 1; i <= core::NCR; ++i) PLOTCR(i, 2, 0);
    } else if (MODE == 2) {
        for (int32_t i = 1; i <= core::NCR; ++i) PLOTCR(i, 2, 1);
    } else if (MODE == 3) {
        for (int32_t i = 1; i <= core::NSF; ++i) PLOTSF(i, 2, 1);
    }
    GMFSW(1);
}

void PLDCR(int32_t ICR) {
    if (ICR < 1 || ICR > core::NCR || ICR > core::kMaxCurves) return;
    Projected p;
    curve_points(ICR, p);
    float xmin, xmax, ymin, ymax;
    extent(p, xmin, xmax, ymin, ymax);
    // The lower limit keeps the window from collapsing for a curve parallel to an axis: with ymax
    // equal to ymin, my is 0.01 and the height 0.02.
    const float mx = std::max(0.1f * (xmax - xmin), 0.01f);
    const float my = std::max(0.1f * (ymax - ymin), 0.01f);
    preview_setup(12, xmin, xmax, ymin, ymax, mx, my, 1, 16);
    numbered_points(p, ICR);
    if (p.n == 3) {
        float XO[11], YO[11];
        CRPTS(p.x[0], p.x[1], p.x[2], p.y[0], p.y[1], p.y[2], XO, YO);
        GMFPL(11, XO, YO, 0);
        // The third point, t = -0.6, is a fifth of the way along, like the factor 0.2 for a
        // straight curve; it marks the direction from P1.
        GMFMRK(XO[2], YO[2], 25);
    } else {
        GMFPL(2, p.x, p.y, 0);
        GMFMRK(p.x[0] + 0.2f * (p.x[1] - p.x[0]), p.y[0] + 0.2f * (p.y[1] - p.y[0]), 25);
    }
    GMFSW(1);
}

void PLDSF(int32_t ISF) {
    if (ISF < 1 || ISF > core::NSF || ISF > core::kMaxSurfaces) return;
    Projected p;
    surface_points(ISF, p);
    if (p.n < 1) return;
    float xmin, xmax, ymin, ymax;
    extent(p, xmin, xmax, ymin, ymax);
    preview_setup(12, xmin, xmax, ymin, ymax, 0.1f * (xmax - xmin), 0.1f * (ymax - ymin), 1, 16);
    numbered_points(p, ISF);
    static constexpr const char* kSide[2] = {"Nx", "Ny"};
    if (p.n == 6 || p.n == 8) {
        for (int32_t j = 1; j <= p.n / 2; ++j) {
            float XO[11], YO[11];
            surface_side(p, j, XO, YO);
            GMFPL(11, XO, YO, j);
            // The first two sides give the surface its two directions, so only they get a name and
            // a marker near their starting corner.
            if (j <= 2) {
                GMFMRK(XO[2], YO[2], 25);
                GMFTEXT(XO[2], YO[2], j, 2, kSide[j - 1]);
            }
        }
    } else {
        GMFPLC(p.n, p.x, p.y, 0);
        // The outline is already drawn; its first two sides are drawn over it in colours 1 and 2.
        // The test k < p.n keeps the end point p.x[k] within the points, so a one-point surface
        // gets no side.
        for (int32_t k = 1; k <= 2 && k < p.n; ++k) {
            const float x1 = p.x[k - 1], y1 = p.y[k - 1], x2 = p.x[k], y2 = p.y[k];
            GMFLINE(x1, y1, x2, y2, k);
            GMFTEXT((x1 + x2) / 2.0f, (y1 + y2) / 2.0f, k, 2, kSide[k - 1]);
            GMFMRK(x1 + 0.2f * (x2 - x1), y1 + 0.2f * (y2 - y1), 25);
        }
    }
    GMFSW(1);
}

} // namespace korvid::graphics
