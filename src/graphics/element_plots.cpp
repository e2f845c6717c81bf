// Element plots: outlines, network symbols, group fills and numbers, and the deformed mesh.
#include "graphics/element_plots.hpp"

#include "core/element_kinds.hpp"
#include "core/group_columns.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/network_plots.hpp"
#include "graphics/primitives.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::graphics {

namespace {

using namespace core::element_kinds;

// Node k of element ie as stored (absolute value); 0 when the entry lies outside the
// connectivity table.
int32_t element_node(int32_t ie, int32_t k) {
    // LUE is the offset just before the element's first entry: offset 20 and k 1 address entry 21.
    // The sum is formed in 64 bits so that a bad offset cannot overflow before the range test.
    const int64_t at = int64_t(core::LUE(ie)) + k;
    if (at < 1 || at > core::kMaxConnectivity) return 0;
    return std::abs(core::IUE(int32_t(at)));
}

// Tests against the size of the node table and not the current node count; PLOTEL applies the
// stricter limit ND itself.
bool node_stored(int32_t n) { return n >= 1 && n <= core::kMaxNodes; }

void project_node(int32_t n, float& x, float& y) {
    project(core::XND(n), core::YND(n), core::ZND(n), x, y);
}

// Forces a stored group number into 1..count so that it can index a table; an unset 0 becomes 1.
int32_t group(int32_t stored, int32_t count) { return std::clamp(stored, int32_t(1), count); }

// Wire-frame node sequences of solid elements by node count.
const std::vector<int32_t>& solid_sequence(int32_t n) {
    // Each sequence is one continuous stroke over the edges of the solid, so some nodes and edges
    // occur twice.
    static const std::vector<int32_t> s4{1, 2, 3, 4, 1, 3, 2, 4};
    static const std::vector<int32_t> s5{1, 2, 3, 4, 5, 1, 4, 3, 5, 2};
    static const std::vector<int32_t> s6{1, 2, 3, 6, 5, 4, 1, 3, 2, 5, 6, 4};
    static const std::vector<int32_t> s8{1, 2, 3, 4, 1, 5, 6, 7, 8, 5, 6, 2, 3, 7, 8, 4, 1, 5};
    // Any count other than 4, 5 or 6 takes the eight-node sequence.
    return n == 4 ? s4 : n == 5 ? s5 : n == 6 ? s6 : s8;
}

// Point a + f (b - a).
float along(float a, float b, float f) { return a + f * (b - a); }

// The area a group fill covers: the outline polygon, or for the wire frame of a solid the
// convex hull of its projected points (its silhouette). Empty when the points enclose no
// area, as for the line of a two-node element.
std::vector<winshell::PointD> fill_area(const ElementOutline& o, bool wire_frame) {
    std::vector<winshell::PointD> p;
    for (int32_t i = 0; i < o.ns; ++i) p.push_back({o.x[i], o.y[i]});
    if (wire_frame && p.size() >= 3) {
        // Monotone chain.
        std::sort(p.begin(), p.end(), [](const auto& a, const auto& b) {
            // The chain needs the points from left to right, with y deciding between equal x.
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        auto turn = [](const winshell::PointD& o, const winshell::PointD& a,
                       const winshell::PointD& b) {
            // Positive for a left turn: (0,0), (1,0), (1,1) gives 1. The loops below drop points
            // at 0 or less, which removes collinear points and the repeated nodes of the wire
            // frame.
            return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        };
        std::vector<winshell::PointD> h(2 * p.size());
        size_t k = 0;
        // Builds the lower chain from left to right.
        for (size_t i = 0; i < p.size(); ++i) {
            while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
            h[k++] = p[i];
        }
        // Builds the upper chain from right to left. The rightmost point is already on the hull,
        // so the first index used is size - 2, and t keeps this pass from removing points of the
        // lower chain.
        for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
            while (k >= t && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
            h[k++] = p[i];
        }
        // The upper chain ends on the starting point again; the duplicate is dropped.
        h.resize(k > 0 ? k - 1 : 0);
        p = h;
    }
    double twice_area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        // Shoelace sum with the last point joined to the first; a unit square gives 2 or -2
        // depending on direction, so only zero means no area.
        twice_area += a.x * b.y - b.x * a.y;
    }
    if (p.size() < 3 || twice_area == 0.0) p.clear();
    return p;
}

} // namespace

// Sets n to the number of geometric nodes and ns to the number of points to draw, which differ for
// solids and spheres. After a false return the outline may be partly filled and must not be used.
bool element_outline(int32_t IE, ElementOutline& out) {
    out = ElementOutline{};
    if (IE < 1 || IE > core::kMaxElements) return false;
    const int32_t g = group(core::IEGE(IE), core::kMaxEGroups);
    const int32_t r = group(core::IRCE(IE), core::kMaxRcGroups);
    const int32_t kind = core::EGTAB(g, core::kEgEname);
    const int32_t mue = core::MUE(IE);
    // Nodes counted by MUX do not belong to the geometry: MUE 10 and MUX 2 leave 8.
    int32_t n = std::abs(mue) - core::MUX(IE);
    if (mue < 0) {
        // Three side midpoints and the centroid: the corners are found from them.
        float mx[4], my[4];
        for (int32_t k = 1; k <= 4; ++k) {
            const int32_t nd = element_node(IE, k);
            if (!node_stored(nd)) return false;
            project_node(nd, mx[k - 1], my[k - 1]);
        }
        core::TEXP(mx, my, out.x, out.y);
        // Replaces the n computed above. The centre PLOTEL later takes from nodes 1 to 3 is still
        // right, because the mean of the side midpoints is the centroid of the triangle.
        out.n = out.ns = 3;
        return true;
    }
    out.n = n;
    if (kind == kSOLID || kind == kFLOW3D) {
        const std::vector<int32_t>& seq = solid_sequence(n);
        for (size_t i = 0; i < seq.size(); ++i) {
            const int32_t nd = element_node(IE, seq[i]);
            if (!node_stored(nd)) return false;
            project_node(nd, out.x[i], out.y[i]);
        }
        out.ns = int32_t(seq.size());
    } else if (kind == kSPHERE) {
        const int32_t nd = element_node(IE, 1);
        if (!node_stored(nd)) return false;
        // The sphere has one node, its centre, and half of DD as radius. The circle is built at
        // constant z in model coordinates and then projected, so it tilts with the view.
        const float rad = core::RCTAB(r, core::kRcDD) / 2.0f;
        float a = 0.0f;
        for (int i = 0; i < 20; ++i) {
            project(core::XND(nd) + rad * std::cos(a), core::YND(nd) + rad * std::sin(a),
                    core::ZND(nd), out.x[i], out.y[i]);
            a += 0.3141f;
        }
        out.ns = 20;
    } else {
        // Skips a missing node instead of failing as the solid branch does, and stops at 20
        // points.
        auto take = [&](int32_t k) {
            const int32_t nd = element_node(IE, k);
            if (!node_stored(nd) || out.ns >= 20) return;
            project_node(nd, out.x[out.ns], out.y[out.ns]);
            ++out.ns;
        };
        if (n < 5) {
            for (int32_t k = 1; k <= n; ++k) take(k);
        } else {
            // The first half of the nodes are corners and the second half the midside nodes, so
            // they are taken alternately: eight nodes give 1, 5, 2, 6, 3, 7, 4, 8.
            const int32_t m = std::min(n, core::kMaxNodesPerElement) / 2;
            for (int32_t k = 1; k <= m; ++k) {
                take(k);
                take(k + m);
            }
        }
    }
    return true;
}

// Smaller models get thicker pipes: 5 points and 8 elements give 2, 5 points and 50 elements give
// 1, and 40 points give 0.
int32_t pipe_symbol_size() {
    if (core::NPT < 10 && core::NE <= 10) return 2;
    if (core::NPT < 30 && core::NE <= 200) return 1;
    return 0;
}

// Draws in layers: outline, group fill, symbol, number. A later layer covers an earlier one, so
// the order matters.
void PLOTEL(int32_t IE, int32_t ICOL, int32_t MODE) {
    // Particle elements are numbered after the NE ordinary ones; the sum is widened so that it
    // cannot overflow.
    if (IE < 1 || int64_t(IE) > int64_t(core::NE) + core::NPARTE) return;
    ElementOutline o;
    if (!element_outline(IE, o)) return;
    const int32_t n = std::min(o.n, core::kMaxNodesPerElement);
    if (n < 1) return; // a particle element
    // Comes before the node check below, so an element with a node beyond ND still shows its
    // outline but gets no fill, symbol or number.
    GMFPLC(o.ns, o.x, o.y, ICOL);

    // Centre: the mean of the geometric nodes, which must all be nodes of the model. Only the
    // symbols and the numbers stand there: a plain element's outline needs no centre, unless
    // the eye's projection is in use, which can write to the listing for each node it projects.
    const int32_t g = group(core::IEGE(IE), core::kMaxEGroups);
    const int32_t r = group(core::IRCE(IE), core::kMaxRcGroups);
    const int32_t kind = core::EGTAB(g, core::kEgEname);
    const bool centred = core::VIEWMODE != 0 || core::CURGRP(5) != 0 || kind == kCSTR ||
                         kind == kPUMP || kind == kVALVE;
    float xc = 0, yc = 0;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t nd = element_node(IE, k);
        if (nd < 1 || nd > core::ND || nd > core::kMaxNodes) return;
        // The node test above applies to every element; only the projection is skipped, and xc and
        // yc then stay 0 and are not used.
        if (!centred) continue;
        float x, y;
        project_node(nd, x, y);
        xc += x;
        yc += y;
    }
    xc /= float(n);
    yc /= float(n);

    // The group fill covers the area the outline encloses, drawn as a polygon and outlined
    // again, before the symbol so that the symbol stays on top. A flood fill from the centre
    // would run over the whole picture where no outline encloses the centre (the line of a
    // two-node tank, pump or valve) or where the outline is cut by the viewport's edge.
    const int32_t fill = MODE == 1   ? core::IEGE(IE)
                         : MODE == 2 ? core::IRCE(IE)
                         : MODE == 3 ? core::IMPE(IE)
                                     : 0;
    if (fill > 0) {
        // Only a solid's outline is a wire frame that needs the hull. A negative MUE marks the
        // midpoint triangle, whose three corners already form a polygon.
        const std::vector<winshell::PointD> area =
            fill_area(o, core::MUE(IE) >= 0 && (kind == kSOLID || kind == kFLOW3D));
        if (!area.empty()) {
            const int saved = winshell::color();
            // The group number itself serves as the colour, and the previous colour is restored
            // after the polygon.
            winshell::set_color(fill);
            winshell::polygon_w(true, area.data(), int(area.size()));
            winshell::set_color(saved);
            GMFPLC(o.ns, o.x, o.y, ICOL);
        }
    }

    const float* X = o.x;
    const float* Y = o.y;
    // Points P1..P4 of the symbols; an outline shorter than that repeats its last point.
    float px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        // A two-node element yields points 1, 2, 2, 2, so the symbols can read four points without
        // a check.
        const int j = std::max(0, std::min(i, o.ns - 1));
        px[i] = X[j];
        py[i] = Y[j];
    }
    if (kind >= 1 && kind <= kBEAM3D) {
        const int32_t axis = core::EGTAB(g, core::kEgAxis);
        // Decides between the pipe drawings: axis 0 uses GPIPE in the unrotated view only, a
        // positive axis uses GPIPE3 in any view, and axis 0 in a turned view keeps just the
        // outline.
        const bool front = core::VIEWMODE == 0 && core::VIEWANG(1) == 0.0f &&
                           core::VIEWANG(2) == 0.0f && core::VIEWANG(3) == 0.0f;
        if (front && axis == 0)
            GPIPE(IE, pipe_symbol_size(), 0, 12, 2, 0.0f, 0.0f, 0, 500);
        else if (axis > 0)
            GPIPE3(IE, axis, 0, 0);
    } else if (kind == kCSTR || kind == kPUMP || kind == kVALVE) {
        float xmin, xmax, ymin, ymax;
        // The symbol sizes are fractions of the plotted range, so they keep their size on the
        // picture at any zoom: a range 600 wide makes the pump's half width 10.
        plot_range(1, xmin, xmax, ymin, ymax);
        if (kind == kCSTR) {
            // Scales the tank with the distance between its first two points. This can be negative
            // or tiny, and the minimum taken from the plot range then applies.
            const float w0 = 0.35f * std::max(px[1] - px[0], py[1] - py[0]);
            PLOTMIX(xc, yc, std::max(w0, (xmax - xmin) / 40.0f),
                    std::max(w0, (ymax - ymin) / 30.0f));
        } else if (kind == kPUMP) {
            PLOTPUMP(xc, yc, (xmax - xmin) / 60.0f, (ymax - ymin) / 45.0f);
        } else {
            PLOTVALVE(xc, yc, (xmax - xmin) / 90.0f, (ymax - ymin) / 60.0f);
        }
    } else if (kind == kSHELLAX) {
        GMFMRKS(px[0], py[0], 40);
        GMFMRKS(px[1], py[1], 40);
        GMFARROW(1, px, py, core::RCTAB(r, core::kRcPE), 0);
    } else if (kind == kHEXC) {
        const int32_t type = core::EGTAB(g, core::kEgType);
        // With HEPI 0 the exchanger is drawn as two strokes, points 1-2-3 and 2-3-4, whatever its
        // type.
        if (plotwords::HEPI == 0) {
            GMFPLC(3, px, py, 0);
            GMFPLC(3, px + 1, py + 1, 0);
        } else if (type == 11) {
            PLOTCHEV(px, py, core::EGTAB(g, core::kEgHydr));
        } else if (type == 12) {
            GMFPLC(o.ns, X, Y, 15);
            PLOTSTUB(px, py);
        } else {
            GMFPLC(3, px, py, 0);
        }
    }

    if (core::CURGRP(5) != 0) // the element numbering switch
        GMFTXC(xc, yc, 3, IE);
    mark_plot(PlotContent::Elements);
}

// The box is first drawn in colour 1, the limit named by the fill, and then again in 0. The
// stirrer is one stroke: down the shaft, round the left blade, round the right blade and back to
// the centre.
void PLOTMIX(float XC, float YC, float W, float H) {
    const float X[4] = {XC - W, XC + W, XC + W, XC - W}, Y[4] = {YC - H, YC - H, YC + H, YC + H};
    GMFPLC(4, X, Y, 1);
    GMFILL(XC, YC, 11, 1);
    GMFPLC(4, X, Y, 0);
    const float SX[7] = {XC, XC, XC - 0.7f * W, XC - 0.7f * W, XC + 0.7f * W, XC + 0.7f * W, XC};
    const float SY[7] = {YC + 1.2f * H, YC, YC + 0.3f * H, YC - 0.3f * H, YC + 0.3f * H,
                         YC - 0.3f * H, YC};
    GMFPL(7, SX, SY, 0);
    // The seeds lie 0.4 W to each side, inside the blades, which reach from the centre to 0.7 W.
    GMFILL(XC + 0.4f * W, YC, 15, 0);
    GMFILL(XC - 0.4f * W, YC, 15, 0);
}

// Thirty-eight points of 0.16534685 radians make a full turn, starting at the bottom; point 39
// closes the circle.
void PLOTPUMP(float XC, float YC, float W, float H) {
    float X[39], Y[39];
    float a = -1.570795f;
    for (int i = 0; i < 38; ++i) {
        X[i] = XC + W * std::cos(a);
        Y[i] = YC + H * std::sin(a);
        a -= 0.16534685f;
    }
    X[38] = X[0];
    Y[38] = Y[0];
    GMFPL(39, X, Y, 1);
    GMFILL(XC, YC, 11, 1);
    // Drawn after the fill because this stroke runs through the centre, where the fill starts. It
    // goes from bottom to top, then to the left, back to the top and to the right, which forms an
    // arrowhead.
    const float RX[5] = {XC, XC, XC - W, XC, XC + W}, RY[5] = {YC - H, YC + H, YC, YC + H, YC};
    GMFPL(5, RX, RY, 1);
}

// One stroke gives the two triangles and the handle. The triangles meet only at the centre, so
// each needs its own fill, seeded 0.3 W to its side.
void PLOTVALVE(float XC, float YC, float W, float H) {
    const float X[8] = {XC + W, XC - W, XC - W, XC + W, XC + W, XC, XC, XC - 0.5f * W};
    const float Y[8] = {YC + H, YC - H, YC + H, YC - H, YC + H, YC, YC + 1.3f * H, YC + 1.3f * H};
    GMFPL(8, X, Y, 1);
    GMFILL(XC - 0.3f * W, YC, 11, 1);
    GMFILL(XC + 0.3f * W, YC, 11, 1);
}

void PLOTCHEV(const float* X, const float* Y, int32_t NP) {
    // The quadrilateral enlarged by a tenth along each side, corners cut.
    const int c[8][2] = {{0, 1}, {0, 2}, {1, 3}, {1, 0}, {3, 2}, {3, 1}, {2, 0}, {2, 3}};
    float QX[9], QY[9];
    for (int i = 0; i < 8; ++i) {
        // Each pair in c is a corner and a neighbour, and the point moves away from the neighbour:
        // a corner at 0 with its neighbour at 10 gives -1.
        QX[i] = X[c[i][0]] - 0.1f * (X[c[i][1]] - X[c[i][0]]);
        QY[i] = Y[c[i][0]] - 0.1f * (Y[c[i][1]] - Y[c[i][0]]);
    }
    QX[8] = QX[0];
    QY[8] = QY[0];
    // The number of plates, always odd: NP 3 gives 7. Widened before doubling to avoid overflow.
    const int64_t npl = 2 * int64_t(NP) + 1;
    // With this step the whole stack shifts by less than a fifth of the plate's width, however
    // many plates there are.
    const float dx = std::abs(QX[3] - QX[0]) / float(5 * npl);
    const float dy = std::abs(QY[1] - QY[6]) / float(5 * npl);
    // Runs from the rearmost plate to the front one, which has no offset, so that nearer plates
    // cover those behind. Only the front plate gets fill colour 11.
    for (int64_t k = 1; k <= npl; ++k) {
        float SX[9], SY[9], mx = 0, my = 0;
        for (int i = 0; i < 9; ++i) {
            SX[i] = QX[i] + float(npl - k) * dx;
            SY[i] = QY[i] + float(npl - k) * dy;
            mx += SX[i];
            my += SY[i];
        }
        GMFPL(9, SX, SY, 1);
        GMFILL(mx / 9.0f, my / 9.0f, k == npl ? 11 : 15, 1);
        GMFPL(9, SX, SY, 0);
    }
    for (int k = 1; k <= 6; ++k) {
        const float f = float(k) / 7.0f, h = float(k + 1) / 14.0f;
        const float CX[3] = {X[0] + f * (X[1] - X[0]),
                             (X[0] + X[2]) / 2.0f + h * (X[1] + X[3] - X[0] - X[2]),
                             X[2] + f * (X[3] - X[2])};
        const float CY[3] = {Y[0] + f * (Y[1] - Y[0]),
                             (Y[0] + Y[2]) / 2.0f + h * (Y[1] + Y[3] - Y[0] - Y[2]),
                             Y[2] + f * (Y[3] - Y[2])};
        GMFPL(3, CX, CY, 0);
    }
    for (int i = 0; i < 4; ++i) GMFMRK(X[i], Y[i], 27);
}

void PLOTSTUB(const float* X, const float* Y) {
    struct P {
        float x, y;
    };
    // A fraction above 1 extends past the second point, which the 1.6 below uses.
    auto mix = [](P u, P v, float f) { return P{along(u.x, v.x, f), along(u.y, v.y, f)}; };
    const P p1{X[0], Y[0]}, p2{X[1], Y[1]}, p3{X[2], Y[2]}, p4{X[3], Y[3]};
    const P a{0.6f * p1.x + 0.4f * p3.x, 0.6f * p1.y + 0.4f * p3.y};
    const P b{0.6f * p2.x + 0.4f * p4.x, 0.6f * p2.y + 0.4f * p4.y};
    // c and d lie 0.6 beyond p3 and p4, and a and b 0.6 before them, so the shell is symmetric
    // about the line p3-p4.
    const P c = mix(p1, p3, 1.6f), d = mix(p2, p4, 1.6f);
    const P shell[12] = {p3,
                         mix(p3, p4, 0.1f),
                         mix(a, b, 0.1f),
                         mix(a, b, 0.2f),
                         mix(a, b, 0.8f),
                         mix(a, b, 0.9f),
                         mix(p3, p4, 0.9f),
                         mix(c, d, 0.9f),
                         mix(c, d, 0.8f),
                         mix(c, d, 0.2f),
                         mix(c, d, 0.1f),
                         mix(p3, p4, 0.1f)};
    float SX[12], SY[12];
    for (int i = 0; i < 12; ++i) {
        SX[i] = shell[i].x;
        SY[i] = shell[i].y;
    }
    GMFPLC(12, SX, SY, 1);
    // Filled before the inner lines are drawn, since these would divide the interior and stop the
    // fill.
    GMFILL((p3.x + p4.x) / 2.0f, (p3.y + p4.y) / 2.0f, 15, 1);
    GMFPLC(12, SX, SY, 0);
    auto line = [](P u, P v, int32_t col) { GMFLINE(u.x, u.y, v.x, v.y, col); };
    line(mix(a, b, 0.2f), mix(c, d, 0.2f), 0);
    line(mix(a, b, 0.8f), mix(c, d, 0.8f), 0);
    line(mix(p3, p4, 0.9f), p4, 0);
    const P s1[3] = {p1, mix(p1, p2, 0.3f), mix(a, b, 0.3f)};
    const P s2[3] = {p2, mix(p2, p1, 0.3f), mix(a, b, 0.7f)};
    for (const P* s : {s1, s2}) {
        const float LX[3] = {s[0].x, s[1].x, s[2].x}, LY[3] = {s[0].y, s[1].y, s[2].y};
        GMFPL(3, LX, LY, 0);
    }
    for (int k = 1; k <= 7; ++k) {
        // Seven tubes at fractions 0.5 to 1.5, inside the shell, which spans 0.4 to 1.6.
        const float f = float(k + 2) / 6.0f;
        const P e = mix(p1, p3, f), fk = mix(p2, p4, f);
        line(mix(e, fk, 0.2f), mix(e, fk, 0.8f), 11);
    }
}

float deformation_scale(int32_t IDX, int32_t IDY) {
    // A scale that is already set wins and returns before any of the range checks below.
    if (plotwords::SCL != 0.0f) return plotwords::SCL;
    const int32_t nd = std::clamp(int32_t(core::ND), int32_t(0), core::kMaxNodes);
    if (nd < 1 || IDX < 1 || IDY < 1 || IDX > core::kDofSlots || IDY > core::kDofSlots) return 0;
    const int32_t lx = core::LPU(IDX), ly = core::LPU(IDY);
    if (lx < 0 || ly < 0 || lx + nd > core::kValueSetWords || ly + nd > core::kValueSetWords)
        return 0;
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    float umin = 1e30f, umax = -1e30f, vmin = 1e30f, vmax = -1e30f;
    for (int32_t i = 1; i <= nd; ++i) {
        xmin = std::min(xmin, float(core::XND(i)));
        xmax = std::max(xmax, float(core::XND(i)));
        ymin = std::min(ymin, float(core::YND(i)));
        ymax = std::max(ymax, float(core::YND(i)));
        const float u = core::V2(lx + i), v = core::V2(ly + i);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    const float du = umax - umin, dv = vmax - vmin;
    // Makes the spread of displacements 3 per cent of the model's extent: a width of 10 and a
    // spread of 0.002 give 150. A uniform shift has no spread and gives 0 instead of a division by
    // zero.
    const float sx = du > 0 ? 0.03f * (xmax - xmin) / du : 0.0f;
    const float sy = dv > 0 ? 0.03f * (ymax - ymin) / dv : 0.0f;
    return std::max(sx, sy);
}

void DEFPLOT(int32_t IDX, int32_t IDY, int32_t ICOL) {
    if (IDX < 1 || IDY < 1 || IDX > core::kDofSlots || IDY > core::kDofSlots) return;
    // Has to be computed before the nodes move, because it measures the model from the same
    // coordinates.
    const float s = deformation_scale(IDX, IDY);
    const int32_t nd = std::clamp(int32_t(core::ND), int32_t(0), core::kMaxNodes);
    const int32_t lx = core::LPU(IDX), ly = core::LPU(IDY);
    // Repeats the bounds check because deformation_scale skips its own when SCL is set. If it
    // fails, the mesh is drawn undeformed.
    const bool movable =
        lx >= 0 && ly >= 0 && lx + nd <= core::kValueSetWords && ly + nd <= core::kValueSetWords;
    // The elements are drawn from the node coordinates; they are moved for the drawing and put
    // back exactly as they were.
    std::vector<float> x0(static_cast<size_t>(nd)), y0(static_cast<size_t>(nd));
    for (int32_t i = 1; i <= nd; ++i) {
        // Saved even when nothing moves, since the restoring loop below runs in either case.
        x0[size_t(i - 1)] = core::XND(i);
        y0[size_t(i - 1)] = core::YND(i);
        if (movable) {
            core::XND(i) = core::XND(i) + s * core::V2(lx + i);
            core::YND(i) = core::YND(i) + s * core::V2(ly + i);
        }
    }
    // PLOTEL reads XND and YND directly, so nothing may return between the move and the restoring
    // loop, or the model would stay deformed.
    for (int32_t ie = 1; ie <= core::NE; ++ie) PLOTEL(ie, ICOL, 0);
    for (int32_t i = 1; i <= nd; ++i) {
        core::XND(i) = x0[size_t(i - 1)];
        core::YND(i) = y0[size_t(i - 1)];
    }
}

} // namespace korvid::graphics
