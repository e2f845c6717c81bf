// Class-coloured element and triangle pictures with their legend, and line elements as bars.
#include "graphics/class_contours.hpp"

#include "graphics/axes.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "graphics/text.hpp"
#include "platform/fio/format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace korvid::graphics {

namespace {

// Triangles of an element by its geometric node count (local node numbers), as the continuous
// contours decompose it. Other counts have none.
struct Triangles {
    int32_t NT = 0;
    int32_t IT[6][3] = {};
};
Triangles triangles_of(int32_t n) {
    Triangles t;
    DECOMP(n, t.NT, &t.IT[0][0]);
    return t;
}

// Node k of the mesh, false when the number lies outside the coordinate arrays.
bool node_xy(const ClassMesh& M, int32_t k, float& x, float& y) {
    if (k < 1 || size_t(k) > M.X.size() || size_t(k) > M.Y.size()) return false;
    x = M.X[size_t(k - 1)];
    y = M.Y[size_t(k - 1)];
    return true;
}

// Local node j (from 1) of element e, 0 when outside the node lists.
int32_t element_node(const ClassMesh& M, int32_t e, int32_t j) {
    const int64_t i = int64_t(M.LUE[size_t(e - 1)]) + j;
    if (i < 1 || i > int64_t(M.IUE.size())) return 0;
    return std::abs(M.IUE[size_t(i - 1)]);
}

int32_t element_count(const ClassMesh& M) {
    return int32_t(std::min<int64_t>(M.NE, int64_t(std::min(M.LUE.size(), M.MUE.size()))));
}

// Geometric node count: |MUE|, less one for the midpoint-triangle form (negative count).
int32_t node_count(const ClassMesh& M, int32_t e) {
    const int32_t m = M.MUE[size_t(e - 1)];
    return std::abs(m) - (m < 0 ? 1 : 0);
}

// Legend column right of the plot range and the title box above it. FIRST characters of each
// 12-character label go at the top of its row, the exponent below when the row is high enough.
void legend_and_title(std::string_view TITLE, int32_t NCH, float XMIN, float XMAX, float YMIN,
                      float YMAX, const ClassScale& S, int32_t ICOL, int32_t FIRST) {
    const GraphicsState& g = gstate();
    const float XL = XMAX, XR = float(g.FXMAX);
    const float XT = XL + 0.1f * (XR - XL), XM = (XL + XR) / 2;
    const float H = (YMAX - YMIN) / float(S.NCL);
    const int step = legend_label_step(H, S.NCL);
    float Y0 = YMIN;
    for (int32_t i = 1; i <= S.NCL; ++i) {
        GMFREC(XL, XR, Y0, Y0 + H, ICOL);
        const float tx[3] = {XR, XR, XM}, ty[3] = {Y0, Y0 + H, Y0 + H / 2};
        GMFPLC(3, tx, ty, ICOL);
        GMFILL((XR + XM) / 2, Y0 + H / 2, S.ICOLS[size_t(i - 1)], ICOL);
        const std::string label = fio::fmt("(E12.5)", S.CL[size_t(i - 1)]);
        if (legend_row_labelled(i - 1, S.NCL, step)) {
            GMFTEXT(XT, Y0 + H, ICOL, FIRST, label);
            if (H >= g.CHARH) GMFTEXT(XT, Y0 + H / 2, ICOL, 4, label.substr(8, 4));
        }
        Y0 += H;
    }
    if (NCH <= 0) return;
    const double HB = (g.FYMAX - g.FYMIN) / 11, HB5 = HB / 5;
    const float YT = float(g.FYMAX - HB5), YB = float(YT - HB);
    const float DX = (XMAX - XMIN) / 20;
    GMFREC(XMIN, XMAX, YB, YT, ICOL);
    GMFILL(XMIN + DX, float(YT - HB5), 14, ICOL);
    GMFILL(XMIN + DX, float(YB + HB5), 14, ICOL);
    GMFREC(XMIN, XMAX, YB, YT, ICOL);
    GMFTEXT(XMIN, YT, ICOL, std::min<int32_t>(NCH, int32_t(TITLE.size())), TITLE);
}

bool usable(const ClassScale& S) {
    return S.NCL >= 1 && size_t(S.NCL) <= S.CL.size() && size_t(S.NCL) <= S.ICOLS.size();
}

// Axes of set-up N and the outline of the plot range; the number of elements to draw, 0 when
// there is nothing (no elements, no usable classes).
int32_t begin_picture(int32_t N, const ClassMesh& M, float XMIN, float XMAX, float YMIN, float YMAX,
                      const ClassScale& S, int32_t ICOL) {
    if (M.NE < 1) return 0;
    GMFAXE(N, 7, 15);
    GMFREC(XMIN, XMAX, YMIN, YMAX, ICOL);
    return usable(S) ? element_count(M) : 0;
}

} // namespace

void GMFECR(const float X2[2], const float Y2[2], float W1, float W2, float W3, int32_t ICE,
            int32_t ICB, int32_t ICF, float& XC, float& YC) {
    GraphicsState& g = gstate();
    const float WX = float(g.VXMAX - g.VXMIN), WY = float(g.VYMAX - g.VYMIN);
    const float dx = (X2[1] - X2[0]) / WX, dy = (Y2[1] - Y2[0]) / WY;
    g.XSTEP = dx; // working storage, as the arrow heads use it
    g.YSTEP = dy;
    const float l = std::sqrt(dx * dx + dy * dy);
    // An element of zero length has no side: band and body collapse onto its point.
    const float sx = l > 0 ? dy / l * WX : 0.0f, sy = l > 0 ? -dx / l * WY : 0.0f;
    const float bx[5] = {X2[0], X2[1], X2[1] + W2 * sx, X2[0] + W1 * sx, X2[0]};
    const float by[5] = {Y2[0], Y2[1], Y2[1] + W2 * sy, Y2[0] + W1 * sy, Y2[0]};
    GMFPL(5, bx, by, ICB);
    XC = (bx[0] + bx[1] + bx[2] + bx[3]) / 4;
    YC = (by[0] + by[1] + by[2] + by[3]) / 4;
    if (W1 * W2 > 0.0001f) GMFILL(XC, YC, ICF, ICB);
    const float ex[5] = {X2[0] + W3 * sx, X2[1] + W3 * sx, X2[1] - W3 * sx, X2[0] - W3 * sx,
                         X2[0] + W3 * sx};
    const float ey[5] = {Y2[0] + W3 * sy, Y2[1] + W3 * sy, Y2[1] - W3 * sy, Y2[0] - W3 * sy,
                         Y2[0] + W3 * sy};
    GMFPL(5, ex, ey, ICE);
}

void GMFECTE(int32_t N, std::string_view TITLE, int32_t NCH, const ClassMesh& M,
             std::span<const float> VE, float XMIN, float XMAX, float YMIN, float YMAX,
             const ClassScale& S, int32_t ICOL) {
    const int32_t ne = begin_picture(N, M, XMIN, XMAX, YMIN, YMAX, S, ICOL);
    for (int32_t e = 1; e <= ne; ++e) {
        int32_t n = node_count(M, e);
        if (M.MUE[size_t(e - 1)] == 6) n = 3;
        n = std::min(n, 4);
        if (n < 3) {
            GMFTEXT(XMIN, YMAX, ICOL, 25, "Line elements not allowed");
            return;
        }
        float px[4] = {}, py[4] = {}, cx = 0, cy = 0;
        for (int32_t j = 0; j < n; ++j) {
            node_xy(M, element_node(M, e, j + 1), px[j], py[j]);
            cx += px[j];
            cy += py[j];
        }
        cx /= float(n);
        cy /= float(n);
        const float v = size_t(e) <= VE.size() ? VE[size_t(e - 1)] : 0.0f;
        int32_t k = 1;
        for (int32_t i = 1; i <= S.NCL; ++i)
            if (v >= S.CL[size_t(i - 1)]) k = i;
        const int32_t colour = S.ICOLS[size_t(k - 1)];
        GMFPLC(n, px, py, ICOL);
        GMFILL(cx, cy, colour, ICOL);
        GMFPLC(n, px, py, colour);
    }
    if (ne > 0) legend_and_title(TITLE, NCH, XMIN, XMAX, YMIN, YMAX, S, ICOL, 8);
}

void GMFECTS(int32_t N, std::string_view TITLE, int32_t NCH, const ClassMesh& M,
             std::span<const float> V, float XMIN, float XMAX, float YMIN, float YMAX,
             const ClassScale& S, int32_t ICOL) {
    const int32_t ne = begin_picture(N, M, XMIN, XMAX, YMIN, YMAX, S, ICOL);
    for (int32_t e = 1; e <= ne; ++e) {
        const Triangles t = triangles_of(node_count(M, e));
        for (int32_t i = 0; i < t.NT; ++i) {
            float v3[3] = {}, x3[3] = {}, y3[3] = {};
            for (int32_t j = 0; j < 3; ++j) {
                const int32_t k = element_node(M, e, t.IT[i][j]);
                node_xy(M, k, x3[j], y3[j]);
                if (k >= 1 && size_t(k) <= V.size()) v3[j] = V[size_t(k - 1)];
            }
            GMFCTS(v3, x3, y3, S, ICOL);
        }
    }
    // The labels show the first six characters of the mantissa and the exponent.
    if (ne > 0) legend_and_title(TITLE, NCH, XMIN, XMAX, YMIN, YMAX, S, ICOL, 6);
}

void GMFCTS(const float V3[3], const float X3[3], const float Y3[3], const ClassScale& S,
            int32_t ICOL) {
    if (!usable(S)) {
        GMFPLC(3, X3, Y3, ICOL);
        return;
    }
    float u[3] = {V3[0], V3[1], V3[2]}, x[3] = {X3[0], X3[1], X3[2]}, y[3] = {Y3[0], Y3[1], Y3[2]};
    sort3(u, x, y);
    // Boundaries of the bands: corner 1, the crossings, corner 3 (at most 12 in all).
    float bnd[12][4];
    int32_t cls[12] = {};
    int32_t nb = 1;
    bnd[0][0] = bnd[0][2] = x[0];
    bnd[0][1] = bnd[0][3] = y[0];
    int32_t k0 = 0;
    for (int32_t l = 1; l <= S.NCL; ++l) {
        const float c = S.CL[size_t(l - 1)];
        if (c <= u[0]) k0 = l;
        if (c < u[0] || c > u[2]) continue;
        float P[2], Q[2];
        iso_segment(u, x, y, c, P, Q);
        const float sx[2] = {P[0], Q[0]}, sy[2] = {P[1], Q[1]};
        GMFPL(2, sx, sy, ICOL);
        if (nb == 11) --nb; // the last crossing slot is overwritten
        cls[nb - 1] = l;    // class of the band below this crossing
        bnd[nb][0] = P[0];
        bnd[nb][1] = P[1];
        bnd[nb][2] = Q[0];
        bnd[nb][3] = Q[1];
        ++nb;
    }
    if (nb == 1) {
        const int32_t k = std::min(k0 + 1, S.NCL);
        const float cx = (x[0] + x[1] + x[2]) * 0.3333f, cy = (y[0] + y[1] + y[2]) * 0.3333f;
        GMFPLC(3, X3, Y3, ICOL);
        const int32_t colour = S.ICOLS[size_t(k - 1)];
        if (colour != ICOL) GMFILL(cx, cy, colour, ICOL);
        return;
    }
    bnd[nb][0] = bnd[nb][2] = x[2];
    bnd[nb][1] = bnd[nb][3] = y[2];
    cls[nb - 1] = std::min(cls[nb - 2] + 1, S.NCL);
    ++nb;
    GMFPLC(3, X3, Y3, ICOL);
    for (int32_t b = 0; b + 1 < nb; ++b) {
        const int32_t colour = S.ICOLS[size_t(cls[b] - 1)];
        if (colour == ICOL) continue;
        const float fx = (bnd[b][0] + bnd[b][2] + bnd[b + 1][0] + bnd[b + 1][2]) / 4;
        const float fy = (bnd[b][1] + bnd[b][3] + bnd[b + 1][1] + bnd[b + 1][3]) / 4;
        GMFILL(fx, fy, colour, ICOL);
    }
}

} // namespace korvid::graphics
