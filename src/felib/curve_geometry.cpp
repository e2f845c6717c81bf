// Points against contours and curves: inside tests, crossings, curve intersections, distances
// and angles.
#include "felib/curve_geometry.hpp"

#include "felib/mesh_orientation.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::felib {

namespace {

// One contour curve in x-y: n = 2 or 3 points, [0] start, [1] end, [2] middle.
struct PlaneCurve {
    int32_t n;
    float x[3], y[3];
};

// The contour curves in order of contours and of curves within each.
struct ContourCurves {
    PlaneCurve c[kContourCurves * kContours];
    int32_t count = 0;

    ContourCurves(const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
                  const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT,
                  int32_t NCT) {
        for (int32_t t = 0; t < std::min(NCT, kContours); ++t)
            for (int32_t j = 0; j < std::clamp(NCRCT[t], 0, kContourCurves); ++j) {
                const int32_t cr = ICRCT[kContourCurves * t + j];
                if (cr < 1 || cr > NCR) continue;
                PlaneCurve pc{KCR[cr - 1], {}, {}};
                if (pc.n != 2 && pc.n != 3) continue;
                bool known = true;
                for (int32_t k = 0; k < pc.n && known; ++k) {
                    const int32_t p = IPCR[3 * (cr - 1) + k];
                    known = p >= 1 && p <= NPT;
                    if (known) pc.x[k] = XPT[p - 1], pc.y[k] = YPT[p - 1];
                }
                if (known) c[count++] = pc;
            }
    }
};

// Roots in s of x(s) = x3 + b s + a s^2 = xl with |s| <= 1 (PTCTIN and PTCTX form); s2 = 100
// when the curve is linear in s. Returns false when there is no real root.
template <typename R> bool parameter_roots(R x1, R x2, R x3, R xl, R& s1, R& s2) {
    const R B = (x2 - x1) / 2, A = (x1 + x2) / 2 - x3;
    const R DISC = B * B - 4 * A * (x3 - xl);
    if (!(DISC >= 0)) return false;
    const R Rt = std::sqrt(DISC);
    if (A != 0) {
        s1 = (Rt - B) / (2 * A);
        s2 = -(B + Rt) / (2 * A);
    } else {
        s1 = (xl - x3) / B;
        s2 = 100;
    }
    return true;
}

template <typename R> R quadratic_value(R y1, R y2, R y3, R s) {
    return ((y1 + y2) / 2 - y3) * s * s + (y2 - y1) / 2 * s + y3;
}

// Crossings of the line u = ul with the curves, as the other coordinate (PTCTX with u = x,
// PTCTY with u = y).
void line_crossings(const ContourCurves& cc, bool along_x, float ul, float* out, int32_t& N) {
    N = 0;
    for (int32_t i = 0; i < cc.count; ++i) {
        const PlaneCurve& c = cc.c[i];
        const float* u = along_x ? c.x : c.y;
        const float* v = along_x ? c.y : c.x;
        if (c.n == 2) {
            if (u[0] == u[1]) continue;
            const float t = (ul - u[0]) / (u[1] - u[0]);
            if (t >= 0 && t <= 1) out[N++] = v[0] + t * (v[1] - v[0]);
            continue;
        }
        if (u[0] == u[1] && u[1] == u[2]) continue;
        float s[2];
        if (!parameter_roots(u[0], u[1], u[2], ul, s[0], s[1])) continue;
        for (float sk : s)
            if (std::fabs(sk) <= 1) out[N++] = quadratic_value(v[0], v[1], v[2], sk);
    }
}

// The vertical line through the point is taken as moved an infinitesimal step to the right,
// so that it never passes through the end of a curve: a piece running from x = a to x = b
// counts when min(a, b) <= X < max(a, b). A joint of two curves on the line thus counts once
// when they leave it to opposite sides and not at all (or twice) when they stay on one side,
// and a vertical piece on the line counts through the pieces before and after it. Exact
// comparisons with the end points' own coordinates keep the rule alike for the two curves
// that share an end.
bool counts_crossing(double a, double b, double X) {
    return std::min(a, b) <= X && X < std::max(a, b);
}

// Appends the counted crossings of a three-point curve, split where x turns back into pieces
// along which x runs one way, each crossing at most once.
int32_t parabola_crossings(const PlaneCurve& c, double X, double Y, float* list, int32_t nl) {
    const double x1 = c.x[0], x2 = c.x[1], x3 = c.x[2];
    const double y1 = c.y[0], y2 = c.y[1], y3 = c.y[2];
    const double B = (x2 - x1) / 2, A = (x1 + x2) / 2 - x3;
    const auto xs = [&](double s) { return s == -1 ? x1 : s == 1 ? x2 : x3 + B * s + A * s * s; };
    double cut[3] = {-1, 1, 1};
    int32_t pieces = 1;
    if (A != 0) {
        const double turn = -B / (2 * A);
        if (turn > -1 && turn < 1) cut[1] = turn, pieces = 2;
    }
    double roots[2];
    int32_t nroots = 0;
    if (double r0 = 0, r1 = 0; parameter_roots(x1, x2, x3, X, r0, r1)) {
        roots[nroots++] = r0;
        if (A != 0) roots[nroots++] = r1;
    }
    for (int32_t p = 0; p < pieces; ++p) {
        const double sa = cut[p], sb = cut[p + 1];
        if (!counts_crossing(xs(sa), xs(sb), X)) continue;
        // The root in the piece; rounding may put it just outside, or leave none at a turn,
        // where the end nearer the line stands for it.
        double s = std::fabs(xs(sa) - X) <= std::fabs(xs(sb) - X) ? sa : sb;
        double gap = 1e300;
        for (int32_t k = 0; k < nroots; ++k) {
            const double in = std::clamp(roots[k], sa, sb);
            if (std::fabs(in - roots[k]) < gap) gap = std::fabs(in - roots[k]), s = in;
        }
        list[nl++] = float(quadratic_value(y1, y2, y3, s) - Y);
    }
    return nl;
}

// Point of a curve (start, end, middle; n = 2 or 3) at u in [0, 1].
void curve_point(const float* X, const float* Y, const float* Z, int32_t n, float u, float& x,
                 float& y, float& z) {
    const float* c[3] = {X, Y, Z};
    float* p[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k) {
        const float* q = c[k];
        if (n == 3)
            *p[k] = q[0] + (4 * q[2] - 3 * q[0] - q[1]) * u + 2 * (q[0] + q[1] - 2 * q[2]) * u * u;
        else
            *p[k] = q[0] + (q[1] - q[0]) * u;
    }
}

} // namespace

void PTCTIN(float X, float Y, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
            const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT,
            int32_t NCT, int32_t& ISTAT) {
    const ContourCurves cc(XPT, YPT, NPT, IPCR, KCR, NCR, ICRCT, NCRCT, NCT);
    // Vertical distances of the crossings from the point, computed in double and held in
    // single precision.
    float list[kMaxContourCrossings];
    int32_t nl = 0;
    const double x = X, y = Y;
    for (int32_t i = 0; i < cc.count; ++i) {
        const PlaneCurve& c = cc.c[i];
        const double x1 = c.x[0], x2 = c.x[1], x3 = c.x[2];
        const double y1 = c.y[0], y2 = c.y[1], y3 = c.y[2];
        // On a straight piece, and whether a crossing lies above or below, are decided by the
        // exact sign of the point's turn against the piece: a point on a corner, on a side or
        // on a grid line through a corner is told right at any size and place, where a
        // crossing's height computed and compared with a fixed 1.0E-10 is not.
        const bool vertical = x1 == x2 && (c.n == 2 || x2 == x3);
        if (vertical) {
            if (x == x1 && y >= std::min(y1, y2) && y <= std::max(y1, y2)) {
                ISTAT = -1;
                return;
            }
            continue;
        }
        if (c.n == 2) {
            if (on_segment(x1, y1, x2, y2, x, y)) {
                ISTAT = -1;
                return;
            }
            if (!counts_crossing(x1, x2, x)) continue;
            const int turn = orientation(x1, y1, x2, y2, x, y);
            // Right of a piece running towards +x is below it: the crossing lies above.
            list[nl++] = (x1 < x2 ? turn < 0 : turn > 0) ? 1.0f : -1.0f;
            continue;
        }
        if ((x == x1 && y == y1) || (x == x2 && y == y2)) {
            ISTAT = -1;
            return;
        }
        // On a parabola within a ten-billionth of its size (the point's height is computed,
        // not exact): the same share of the curve at any unit of length.
        const double size = std::max({std::fabs(x1 - x2), std::fabs(x1 - x3), std::fabs(x2 - x3),
                                      std::fabs(y1 - y2), std::fabs(y1 - y3), std::fabs(y2 - y3)});
        double s[2];
        if (parameter_roots(x1, x2, x3, x, s[0], s[1]))
            for (double sk : s) {
                if (!(std::fabs(sk) <= 1)) continue;
                if (std::fabs(quadratic_value(y1, y2, y3, sk) - y) <= 1.0E-10 * size) {
                    ISTAT = -1;
                    return;
                }
            }
        nl = parabola_crossings(c, x, y, list, nl);
    }
    int32_t above = 0, below = 0;
    for (int32_t i = 0; i < nl; ++i) {
        if (list[i] > 0)
            ++above;
        else
            ++below;
    }
    if (above % 2 == 1)
        ISTAT = below % 2 == 1 ? 1 : -2;
    else
        ISTAT = 0;
}

void PTCTXY(float X1, float Y1, float X2, float Y2, const float* XPT, const float* YPT, int32_t NPT,
            const int32_t* IPCR, const int32_t* KCR, int32_t NCR, const int32_t* ICRCT,
            const int32_t* NCRCT, int32_t NCT, float* T, int32_t& N) {
    const ContourCurves cc(XPT, YPT, NPT, IPCR, KCR, NCR, ICRCT, NCRCT, NCT);
    const float DX = X2 - X1, DY = Y2 - Y1;
    N = 0;
    for (int32_t i = 0; i < cc.count; ++i) {
        const PlaneCurve& c = cc.c[i];
        const float XX1 = c.x[0], XX2 = c.x[1], XX3 = c.x[2];
        const float YY1 = c.y[0], YY2 = c.y[1], YY3 = c.y[2];
        if (c.n == 2) {
            // Whether the two meet is decided by exact turns, so that a grid side through a
            // corner or ending on a contour finds its crossing at any size; only the parameter
            // itself is computed. Parallel pieces give no crossing.
            const double ex = double(XX2) - XX1, ey = double(YY2) - YY1;
            const double sx = double(X2) - X1, sy = double(Y2) - Y1;
            if (orientation(0, 0, sx, sy, ex, ey) == 0) continue;
            const int a = orientation(X1, Y1, X2, Y2, XX1, YY1);
            const int b = orientation(X1, Y1, X2, Y2, XX2, YY2);
            const int p = orientation(XX1, YY1, XX2, YY2, X1, Y1);
            const int q = orientation(XX1, YY1, XX2, YY2, X2, Y2);
            if (a * b > 0 || p * q > 0) continue;
            const double det = sx * ey - sy * ex;
            if (det == 0) continue;
            const double t = ((double(YY1) - Y1) * ex - (double(XX1) - X1) * ey) / -det;
            T[N++] = float(std::clamp(t, 0.0, 1.0));
            continue;
        }
        const float BX = 4 * XX3 - 3 * XX1 - XX2, AX = 2 * (XX1 + XX2 - 2 * XX3);
        const float BY = 4 * YY3 - 3 * YY1 - YY2, AY = 2 * (YY1 + YY2 - 2 * YY3);
        const float QA = AX * DY - AY * DX, QB = BX * DY - BY * DX;
        const float QC = (XX1 - X1) * DY - (YY1 - Y1) * DX;
        const float QD = QB * QB - 4 * QA * QC;
        // A tangent touch (QD = 0) is no crossing.
        if (!(QD > 0)) continue;
        const float R = std::sqrt(QD);
        float u[2] = {100, 100};
        if (QA != 0) {
            u[0] = (R - QB) / (2 * QA);
            u[1] = -(QB + R) / (2 * QA);
        } else if (QB != 0) {
            u[0] = -QC / QB;
        }
        for (float uk : u) {
            if (!(uk >= 0 && uk <= 1)) continue;
            float t;
            if (DX != 0)
                t = (AX * uk * uk + BX * uk + XX1 - X1) / DX;
            else if (DY != 0)
                t = (AY * uk * uk + BY * uk + YY1 - Y1) / DY;
            else
                continue;
            if (t >= 0 && t <= 1) T[N++] = t;
        }
    }
}

void PTCTX(float X, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
           const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT, int32_t NCT,
           float* YL, int32_t& N) {
    const ContourCurves cc(XPT, YPT, NPT, IPCR, KCR, NCR, ICRCT, NCRCT, NCT);
    line_crossings(cc, true, X, YL, N);
}

void PTCTY(float Y, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
           const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT, int32_t NCT,
           float* XL, int32_t& N) {
    const ContourCurves cc(XPT, YPT, NPT, IPCR, KCR, NCR, ICRCT, NCRCT, NCT);
    line_crossings(cc, false, Y, XL, N);
}

void PTCR2(const float* XA, const float* YA, const float* ZA, int32_t NA, const float* XB,
           const float* YB, const float* ZB, int32_t NB, int32_t& NINT, float& X1, float& Y1,
           float& Z1, float& X2, float& Y2, float& Z2, float TOL) {
    constexpr int32_t kChords = 40;
    NINT = 0;
    for (int32_t i = 1; i <= kChords; ++i) {
        float xa, ya, za, xa1, ya1, za1;
        curve_point(XA, YA, ZA, NA, float(i - 1) / kChords, xa, ya, za);
        curve_point(XA, YA, ZA, NA, float(i) / kChords, xa1, ya1, za1);
        const float dxa = xa1 - xa, dya = ya1 - ya, dza = za1 - za;
        for (int32_t j = 1; j <= kChords; ++j) {
            float xb, yb, zb, xb1, yb1, zb1;
            curve_point(XB, YB, ZB, NB, float(j - 1) / kChords, xb, yb, zb);
            curve_point(XB, YB, ZB, NB, float(j) / kChords, xb1, yb1, zb1);
            const float dxb = xb1 - xb, dyb = yb1 - yb, dzb = zb1 - zb;
            const float DET = dya * dxb - dxa * dyb;
            if (DET == 0.0f) continue;
            const float s = (dxb * (yb - ya) - dyb * (xb - xa)) / DET;
            const float t = (dxa * (yb - ya) - dya * (xb - xa)) / DET;
            if (!(t >= 0 && t <= 1 && s >= 0 && s <= 1) || NINT == 2) continue;
            float& px = NINT == 0 ? X1 : X2;
            float& py = NINT == 0 ? Y1 : Y2;
            float& pz = NINT == 0 ? Z1 : Z2;
            px = xa + dxa * s;
            py = ya + dya * s;
            pz = za + dza * s;
            if (std::fabs(zb + dzb * t - pz) <= TOL) ++NINT;
        }
    }
}

void PTCRDIST(const float* XA, const float* YA, const float* ZA, int32_t N, float X, float Y,
              float Z, float& D) {
    constexpr int32_t kSteps = 50;
    float dmin = 1.0E10f;
    for (int32_t i = 0; i <= kSteps; ++i) {
        float x, y, z;
        curve_point(XA, YA, ZA, N, float(i) / kSteps, x, y, z);
        const float d2 = (x - X) * (x - X) + (y - Y) * (y - Y) + (z - Z) * (z - Z);
        dmin = std::min(dmin, d2);
    }
    D = std::sqrt(dmin);
}

void PTCIN(float X, float Y, const float* XN, const float* YN, int32_t& K, const int32_t* NEXT,
           const int32_t* NODE, int32_t& COUNT, int32_t& ISTAT) {
    constexpr int32_t kMaxEdges = 1001;
    int32_t above = 0, below = 0;
    const int32_t start = K;
    COUNT = 0;
    while (COUNT < kMaxEdges && K >= 1) {
        const int32_t k2 = NEXT[K - 1];
        if (k2 < 1) break;
        const int32_t n1 = NODE[K - 1], n2 = NODE[k2 - 1];
        if (n1 < 1 || n2 < 1) break;
        ++COUNT;
        double x1 = XN[n1 - 1];
        const double y1 = YN[n1 - 1], x2 = XN[n2 - 1], y2 = YN[n2 - 1];
        // A vertical line through a node would meet both of its edges: nudge the first end.
        x1 = x1 == 0 ? 1.0E-8 : x1 * 1.00000001;
        if (x2 != x1) {
            const double t = (X - x1) / (x2 - x1);
            if (t >= 0 && t <= 1) {
                const float yc = float(y1 + t * (y2 - y1));
                if (yc >= Y)
                    ++above;
                else
                    ++below;
            }
        }
        K = k2;
        if (K == start) break;
    }
    if (above % 2 == 1)
        ISTAT = below % 2 == 1 ? 1 : -1;
    else
        ISTAT = 0;
}

float PTANGLE(float X, float Y, float XC, float YC, float XV, float YV, int32_t& IERR) {
    const float d1 = std::sqrt((X - XC) * (X - XC) + (Y - YC) * (Y - YC));
    const float d2 = std::sqrt((XV - XC) * (XV - XC) + (YV - YC) * (YV - YC));
    if (d1 <= 1.0E-8f || d2 <= 1.0E-8f) {
        IERR = -1;
        return 0.0f;
    }
    IERR = 0;
    const float ux = (X - XC) / d1, uy = (Y - YC) / d1;
    const float vx = (XV - XC) / d2, vy = (YV - YC) / d2;
    const float c = ux * vx + uy * vy, s = vx * uy - vy * ux;
    const float ac = std::fmin(std::fabs(c), 1.0f), as = std::fmin(std::fabs(s), 1.0f);
    if (c >= 0 && s > 0) return std::asin(as);
    if (c <= 0 && s >= 0) return 3.1415925f - std::asin(as);
    if (c <= 0 && s <= 0) return std::asin(as) + 3.1415925f;
    return std::asin(ac) + 4.712389f;
}

} // namespace korvid::felib
