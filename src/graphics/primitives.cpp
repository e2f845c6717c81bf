// Drawing primitives in world coordinates of the current set-up: lines, areas, fills, arrows.
#include "graphics/primitives.hpp"

#include "graphics/number_text.hpp"
#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

int32_t g_picture_unit = 0;

// Draws in colour ICOL and gives the caller's colour back (the nearest palette index when the
// caller's colour was an RGB value).
template <class F> void in_colour(int32_t ICOL, F&& draw) {
    note_drawing();
    const int saved = ws::color();
    ws::set_color(ICOL);
    draw();
    ws::set_color(saved);
}

// Draws the points in colour ICOL, the caller's colour given back as in_colour does. The points
// of an element's outline go in a buffer on the stack.
void polyline(int32_t N, const float* X, const float* Y, bool closed, int32_t ICOL) {
    constexpr size_t kOnStack = 64;
    const size_t n = size_t(N) + (closed ? 1 : 0);
    union Stack { // left unset: only the points put in are read
        ws::PointD at[kOnStack];
        Stack() {}
    } stack;
    std::vector<ws::PointD> heap(n > kOnStack ? n : 0);
    ws::PointD* p = n > kOnStack ? heap.data() : stack.at;
    for (int32_t i = 0; i < N; ++i) p[size_t(i)] = {X[i], Y[i]};
    if (closed) p[size_t(N)] = p[0];
    g_picture_unit = ws::polyline_in_w(p, int(n), ICOL); // as note_drawing
}

// Solves a tridiagonal system by elimination without pivoting (sub-diagonal a, diagonal b,
// super-diagonal c, right-hand side r); n >= 1.
void tridiagonal(const std::vector<float>& a, const std::vector<float>& b,
                 const std::vector<float>& c, const std::vector<float>& r, std::vector<float>& u) {
    const size_t n = b.size();
    std::vector<float> gam(n);
    float bet = b[0];
    u[0] = r[0] / bet;
    for (size_t j = 1; j < n; ++j) {
        gam[j] = c[j - 1] / bet;
        bet = b[j] - a[j] * gam[j];
        u[j] = (r[j] - a[j] * u[j - 1]) / bet;
    }
    for (size_t j = n - 1; j-- > 0;) u[j] -= gam[j + 1] * u[j + 1];
}

} // namespace

int32_t picture_unit() { return g_picture_unit; }
void note_drawing() { g_picture_unit = ws::active(); }

void GMFPL(int32_t N, const float* X, const float* Y, int32_t ICOL) {
    if (N < 2) return;
    polyline(N, X, Y, false, ICOL);
}

void GMFPLC(int32_t N, const float* X, const float* Y, int32_t ICOL) {
    if (N < 2) return;
    polyline(N, X, Y, true, ICOL);
}

void GMFPLD(float X0, float DX, int32_t N, const float* Y, int32_t ICOL) {
    in_colour(ICOL, [&] {
        if (N < 1) return; // there is no first point to move to
        double x = X0;     // accumulated, not X0 + (i - 1) DX
        ws::move_to_w(x, Y[0]);
        for (int32_t i = 1; i < N; ++i) {
            x = x + DX;
            ws::line_to_w(x, Y[i]);
        }
    });
}

void GMFLINE(float X1, float Y1, float X2, float Y2, int32_t ICOL) {
    const float X[2] = {X1, X2}, Y[2] = {Y1, Y2};
    GMFPL(2, X, Y, ICOL);
}

void GMFLINEA(float X1, float Y1, float X2, float Y2, int32_t ICOL) {
    const float X[2] = {X1, X2}, Y[2] = {Y1, Y2};
    GMFARROW(-2, X, Y, 1.0f, ICOL);
}

void GMFLINEC(const float X[2], const float Y[2], const int32_t IC[2]) {
    const GraphicsState& g = gstate();
    auto col = [&](float x) {
        return trunc_int((x - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN) + g.IFX1);
    };
    auto row = [&](float y) {
        return trunc_int((y - g.FYMIN) * (g.IFY2 - g.IFY1) / (g.FYMAX - g.FYMIN) + g.IFY1);
    };
    const int64_t px1 = col(X[0]), px2 = col(X[1]), py1 = row(Y[0]), py2 = row(Y[1]);
    const int64_t c1 = IC[0], dc = int64_t(IC[1]) - IC[0];
    auto put = [&](int64_t px, int64_t py, int64_t c) {
        ws::set_pixel_rgb(int(px - g.IFX1), int(py - g.IFY2), ws::Rgb(GMFRGB(int32_t(c))));
    };
    // Only pixels of the plot area can show: the walk is limited to it, the values are not.
    if (std::llabs(px2 - px1) > std::llabs(py2 - py1)) {
        const int64_t lo = std::max(std::min(px1, px2), int64_t(g.IFX1));
        const int64_t hi = std::min(std::max(px1, px2), int64_t(g.IFX2));
        for (int64_t px = lo; px <= hi; ++px)
            put(px, py1 + (py2 - py1) * (px - px1) / (px2 - px1),
                c1 + dc * (px - px1) / (px2 - px1));
    } else if (py1 != py2) {
        const int64_t lo = std::max(std::min(py1, py2), int64_t(g.IFY2));
        const int64_t hi = std::min(std::max(py1, py2), int64_t(g.IFY1));
        for (int64_t py = lo; py <= hi; ++py)
            put(px1 + (px2 - px1) * (py - py1) / (py2 - py1), py,
                c1 + dc * (py - py1) / (py2 - py1));
    }
}

void GMFHV(int32_t IHV, float V, int32_t ICOL) {
    const GraphicsState& g = gstate();
    if (IHV == 1) {
        const float X[2] = {float(g.FXMIN), float(g.FXMAX)}, Y[2] = {V, V};
        GMFPL(2, X, Y, ICOL);
    } else {
        const float X[2] = {V, V}, Y[2] = {float(g.FYMIN), float(g.FYMAX)};
        GMFPL(2, X, Y, ICOL);
    }
}

void GMFDASH(int32_t N, const float* X, const float* Y, int32_t ICOL, float SX, float SY,
             int32_t NDASH) {
    if (SY <= 0 || SX <= 0 || N <= 1 || NDASH <= 0) return;
    std::vector<float> len(size_t(N - 1));
    float L = 0;
    for (int32_t i = 0; i + 1 < N; ++i) {
        const float dy = (Y[i + 1] - Y[i]) / SY, dx = (X[i + 1] - X[i]) / SX;
        len[size_t(i)] = std::sqrt(dy * dy + dx * dx);
        L += len[size_t(i)];
    }
    const float P = L / float(NDASH), D = 0.7f * P;
    float s = 0;
    for (int32_t i = 0; i + 1 < N; ++i) {
        const float l = len[size_t(i)];
        if (!(l > 0)) continue;
        const float DXW = X[i + 1] - X[i], DYW = Y[i + 1] - Y[i];
        auto piece = [&](float t1, float t2) {
            const float PX[2] = {X[i] + t1 * DXW, X[i] + t2 * DXW};
            const float PY[2] = {Y[i] + t1 * DYW, Y[i] + t2 * DYW};
            GMFPL(2, PX, PY, ICOL);
        };
        if (D > P - s) piece(0.0f, std::min((D - P + s) / l, 1.0f)); // the dash from before goes on
        for (; s < l; s += P) piece(s / l, std::min((s + D) / l, 1.0f));
        s -= l;
    }
}

void GMFREC(float X1, float X2, float Y1, float Y2, int32_t ICOL) {
    const int prev = ws::set_color(ICOL);
    ws::rectangle_w(false, X1, Y1, X2, Y2);
    if (prev >= 0) ws::set_color(prev);
}

void GMFRECT(float X1, float X2, float Y1, float Y2, int32_t ICOL) {
    const int prev = ws::set_color(ICOL);
    GMFLINE(X1, Y1, X2, Y1, ICOL);
    GMFLINE(X1, Y2, X2, Y2, ICOL);
    GMFLINE(X1, Y1, X1, Y2, ICOL);
    GMFLINE(X2, Y1, X2, Y2, ICOL);
    if (prev >= 0) ws::set_color(prev);
}

void GMFILL(float X, float Y, int32_t ICOL, int32_t IBOUND) {
    in_colour(ICOL, [&] { ws::flood_fill_w(X, Y, IBOUND); });
}

void GMFMRGB(float X, float Y, float XA, float XB, float YA, float YB, float F, int32_t IV) {
    const float RX = (XB - XA) * 0.25f * F, RY = (YB - YA) * 0.5f * F;
    ws::PointD p[33];
    float a = 0;
    const float da = 2.0f * 3.14159265f / 32.0f;
    for (int k = 0; k < 32; ++k) {
        p[k] = {double(X + RX * std::cos(a)), double(Y + RY * std::sin(a))};
        a += da;
    }
    p[32] = p[0];
    ws::set_color_rgb(ws::Rgb(GMFRGB(IV)));
    ws::polygon_w(true, p, 33);
}

void GMFPLF(int32_t N, const float* X, const float* Y, int32_t ICOL, int32_t IFILL) {
    if (N > 100 || N < 1) return;
    const size_t n = size_t(N);
    // Tangents with zero ends: rows 2..N-1 are (1, 4, 1) = 3 (P(i+1) - P(i-1)).
    std::vector<float> a(n, 1.0f), b(n, 4.0f), c(n, 1.0f), rx(n, 0.0f), ry(n, 0.0f), dx(n), dy(n);
    a[0] = c[0] = a[n - 1] = c[n - 1] = 0.0f;
    b[0] = b[n - 1] = 1.0f;
    for (size_t i = 1; i + 1 < n; ++i) {
        rx[i] = 3.0f * (X[i + 1] - X[i - 1]);
        ry[i] = 3.0f * (Y[i + 1] - Y[i - 1]);
    }
    tridiagonal(a, b, c, rx, dx);
    tridiagonal(a, b, c, ry, dy);
    std::vector<ws::PointD> outline;
    std::vector<float> sx(9), sy(9);
    for (size_t i = 0; i + 1 < n; ++i) {
        for (int k = 0; k <= 8; ++k) {
            const float t = k * 0.125f;
            auto herm = [t](float p0, float p1, float d0, float d1) {
                return p0 + d0 * t + (3 * (p1 - p0) - 2 * d0 - d1) * t * t +
                       (2 * (p0 - p1) + d0 + d1) * t * t * t;
            };
            sx[size_t(k)] = k == 0   ? X[i]
                            : k == 8 ? X[i + 1]
                                     : herm(X[i], X[i + 1], dx[i], dx[i + 1]);
            sy[size_t(k)] = k == 0   ? Y[i]
                            : k == 8 ? Y[i + 1]
                                     : herm(Y[i], Y[i + 1], dy[i], dy[i + 1]);
            outline.push_back({sx[size_t(k)], sy[size_t(k)]});
        }
        GMFPL(9, sx.data(), sy.data(), ICOL);
    }
    GMFLINE(X[n - 1], Y[n - 1], X[0], Y[0], ICOL);
    if (outline.size() < 3) return;
    // The known outline is filled as a polygon and drawn again: a flood fill from the mean of
    // the points would run out of a shape that does not hold its mean point.
    in_colour(IFILL, [&] { ws::polygon_w(true, outline.data(), int(outline.size())); });
    in_colour(ICOL, [&] {
        outline.push_back(outline.front());
        ws::polyline_w(outline.data(), int(outline.size()));
    });
}

void GMFARROW(int32_t MODE, const float X[2], const float Y[2], float F, int32_t ICOL) {
    GraphicsState& g = gstate();
    const float DXV = float(g.VXMAX - g.VXMIN), DYV = float(g.VYMAX - g.VYMIN);
    const float U = (X[1] - X[0]) / DXV, V = (Y[1] - Y[0]) / DYV;
    g.XSTEP = U; // working storage, as the set-up's copy is untouched
    g.YSTEP = V;
    const float L = std::sqrt(U * U + V * V);
    if (!(L >= 1.0e-10f)) return;
    const int32_t IB = ICOL + 1;
    const int32_t fill = IB < 11 ? (MODE == 0 ? 11 : 12) : (MODE == 0 ? 1 : 2);
    const float MX = (X[0] + X[1]) / 2, MY = (Y[0] + Y[1]) / 2;
    float PX[5], PY[5], TX, TY;
    int n;
    if (MODE == 1) {
        const float s = F > 0 ? 0.02f : F < 0 ? -0.02f : 0.0f;
        const float HX = s * V / L * DXV * 0.7f, HY = s * U / L * DYV;
        TX = MX + HX;
        TY = MY - HY;
        n = 4;
        PX[0] = MX, PY[0] = MY;
        PX[1] = 0.3f * X[1] + 0.7f * TX, PY[1] = 0.3f * Y[1] + 0.7f * TY;
        PX[2] = 0.3f * X[0] + 0.7f * TX, PY[2] = 0.3f * Y[0] + 0.7f * TY;
        PX[3] = MX, PY[3] = MY;
    } else {
        float HX = V * 0.01f / L * DXV, HY = U * 0.015f / L * DYV;
        if (MODE <= -2) {
            HX /= float(-int64_t(MODE));
            HY /= float(-int64_t(MODE));
        }
        TX = MX - (MX - X[0]) * F;
        TY = MY - (MY - Y[0]) * F;
        n = 5;
        PX[0] = MX, PY[0] = MY;
        PX[1] = MX - HX, PY[1] = MY + HY;
        PX[2] = MX + (X[1] - MX) * F, PY[2] = MY + (Y[1] - MY) * F;
        PX[3] = MX + HX, PY[3] = MY - HY;
        PX[4] = MX, PY[4] = MY;
    }
    GMFPLC(n, PX, PY, IB);
    // The head is filled as the polygon it is, not flood-filled from its mean point: an arrow
    // reaching over the viewport edge would otherwise flood the plot.
    ws::PointD head[5];
    for (int i = 0; i < n - 1; ++i) head[i] = {PX[i], PY[i]};
    in_colour(fill, [&] { ws::polygon_w(true, head, n - 1); });
    GMFPLC(n, PX, PY, ICOL);
    const float SXS[2] = {TX, PX[0]}, SYS[2] = {TY, PY[0]};
    GMFPLC(2, SXS, SYS, ICOL);
}

} // namespace korvid::graphics
