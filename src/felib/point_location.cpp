// Local position of a global point on a curve, a quadrilateral in space or in a tetrahedron.
#include "felib/point_location.hpp"

#include "felib/point_in_element.hpp"
#include "felib/shape_common.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace korvid::felib {

namespace {

constexpr double kTSlack = 0.00001;

using Vec = std::array<double, 3>;

double dot(const Vec& u, const Vec& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// Roots in [lo, hi] of c3 t^3 + c2 t^2 + c1 t + c0, in increasing order. The interval is cut
// where the cubic turns, and each piece that changes sign holds one root, found by bisection:
// no root is lost to a discriminant that rounding pushed below zero.
int cubic_roots_in(double c3, double c2, double c1, double c0, double lo, double hi,
                   double* roots) {
    const auto f = [&](double t) { return ((c3 * t + c2) * t + c1) * t + c0; };
    double cuts[4] = {lo, hi, hi, hi};
    int ncuts = 1;
    // Turning points: roots of 3 c3 t^2 + 2 c2 t + c1.
    const double qa = 3 * c3, qb = 2 * c2, qc = c1;
    double turn[2];
    int nturn = 0;
    if (qa != 0) {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc > 0) {
            const double r = std::sqrt(disc);
            const double q = -0.5 * (qb + std::copysign(r, qb));
            turn[nturn++] = q / qa;
            if (q != 0) turn[nturn++] = qc / q;
        }
    } else if (qb != 0) {
        turn[nturn++] = -qc / qb;
    }
    std::sort(turn, turn + nturn);
    for (int i = 0; i < nturn; ++i)
        if (turn[i] > lo && turn[i] < hi) cuts[ncuts++] = turn[i];
    cuts[ncuts++] = hi;
    int n = 0;
    for (int i = 0; i + 1 < ncuts; ++i) {
        double u = cuts[i], v = cuts[i + 1];
        double fu = f(u);
        const double fv = f(v);
        if (fu == 0) {
            if (n == 0 || roots[n - 1] != u) roots[n++] = u;
            continue;
        }
        if (fv == 0) {
            roots[n++] = v;
            continue;
        }
        if ((fu < 0) == (fv < 0)) continue;
        for (int k = 0; k < 200 && u < v; ++k) {
            const double m = u + (v - u) / 2;
            if (m <= u || m >= v) break;
            const double fm = f(m);
            if (fm == 0) {
                u = v = m;
                break;
            }
            if ((fm < 0) == (fu < 0))
                u = m, fu = fm;
            else
                v = m;
        }
        roots[n++] = u + (v - u) / 2;
    }
    return n;
}

} // namespace

// Four units: the stored point and the figure's points are each rounded once, and a mesher's
// arithmetic that put the point there rounds a few times more.
double single_precision_reach(const float* X, const float* Y, const float* Z, int32_t N) {
    double extent = 0;
    for (int32_t k = 0; k < N; ++k)
        extent = std::max(
            {extent, double(std::fabs(X[k])), double(std::fabs(Y[k])), double(std::fabs(Z[k]))});
    return 4 * double(std::numeric_limits<float>::epsilon()) * extent;
}

CurveSearch::CurveSearch(const float* X, const float* Y, const float* Z, int32_t N, float TOL) {
    P1 = {X[0], Y[0], Z[0]};
    const Vec P2{X[1], Y[1], Z[1]};
    const Vec d{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
    const double C = dot(d, d);
    // Both the parameter and the tolerance are measured on the chord.
    if (C == 0.0) return;
    chord = true;
    const bool three = N != 2;
    a = d;
    if (three)
        for (int c = 0; c < 3; ++c) {
            const double p3 = c == 0 ? X[2] : c == 1 ? Y[2] : Z[2];
            a[c] = 4 * p3 - 3 * P1[c] - P2[c];
            b[c] = 2 * (P1[c] + P2[c]) - 4 * p3;
        }
    const double length = std::sqrt(C);
    const double rounding = single_precision_reach(X, Y, Z, three ? 3 : 2);
    reach = std::max(double(TOL) * length, rounding);
    slack = std::max(kTSlack, rounding / length);
    // The box the curve spans over its parameter window, widened by the reach and by far more
    // than the rounding of the distances measured to it.
    const double lo = -slack, hi = 1 + slack;
    double extent = 0;
    for (int c = 0; c < 3; ++c) {
        const auto x = [&](double t) { return P1[c] + (a[c] + b[c] * t) * t; };
        double l = std::min(x(lo), x(hi)), h = std::max(x(lo), x(hi));
        if (b[c] != 0) {
            const double turn = -a[c] / (2 * b[c]);
            if (turn > lo && turn < hi) l = std::min(l, x(turn)), h = std::max(h, x(turn));
        }
        box_lo[c] = l, box_hi[c] = h;
        extent = std::max({extent, std::fabs(l), std::fabs(h)});
    }
    margin = reach * (1 + 1e-6) + 1e-9 * extent;
}

// The parameter is found as the orthogonal projection of the point on the curve, in double
// precision: the stationary points of the squared distance within the parameter window are
// the candidates, and the nearest is taken. Solving x(t) = P in one coordinate instead loses
// the ends of arcs whose tangent runs across that coordinate (a quarter circle's end at the
// axis), where a rounding of the last place moves the root by far more than the window.
float CurveSearch::find(float XP, float YP, float ZP) const {
    if (!chord) return -1.0f;
    const Vec P{XP, YP, ZP};
    // A point outside the widened box lies farther than the reach from every point of the
    // curve: none of the candidates below could be taken.
    const double m = margin + 1e-9 * std::max({std::fabs(P[0]), std::fabs(P[1]), std::fabs(P[2])});
    for (int c = 0; c < 3; ++c)
        if (P[c] < box_lo[c] - m || P[c] > box_hi[c] + m) return -1.0f;
    const Vec q{P1[0] - P[0], P1[1] - P[1], P1[2] - P[2]};
    const auto dist2 = [&](double t) {
        double s = 0;
        for (int c = 0; c < 3; ++c) {
            const double e = q[c] + (a[c] + b[c] * t) * t;
            s += e * e;
        }
        return s;
    };
    // Half the derivative of the squared distance.
    double roots[3];
    const int n = cubic_roots_in(2 * dot(b, b), 3 * dot(a, b), dot(a, a) + 2 * dot(q, b), dot(q, a),
                                 -slack, 1 + slack, roots);
    // The nearest candidate, the first on a tie.
    int best = -1;
    double nearest = 0;
    for (int i = 0; i < n; ++i)
        if (const double e = dist2(roots[i]); best < 0 || e < nearest) best = i, nearest = e;
    return best >= 0 && nearest <= reach * reach ? float(roots[best]) : -1.0f;
}

void FTN3CR(const float* X, const float* Y, const float* Z, int32_t N, float XP, float YP, float ZP,
            float TOL, float& T) {
    T = CurveSearch(X, Y, Z, N, TOL).find(XP, YP, ZP);
}

void FXYZINSF(const float* X, const float* Y, const float* Z, int32_t N, float XP, float YP,
              float ZP, int32_t& INSIDE, float TOL) {
    float R = 0, S = 0;
    INSIDE = 0;
    for (int it = 0; it < 10; ++it) {
        float SHF[8], DNR[8], DNS[8];
        const int32_t n = quad_values(N, 8, R, S, SHF, DNR, DNS); // the values of FDQ
        float x[3] = {0, 0, 0}, tR[3] = {0, 0, 0}, tS[3] = {0, 0, 0};
        const float* C[3] = {X, Y, Z};
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) {
                x[c] += SHF[i] * C[c][i];
                tR[c] += DNR[i] * C[c][i];
                tS[c] += DNS[i] * C[c][i];
            }
        const float P[3] = {XP, YP, ZP};
        float a11 = 0, a12 = 0, a22 = 0, r1 = 0, r2 = 0;
        for (int c = 0; c < 3; ++c) {
            a11 += tR[c] * tR[c];
            a12 += tR[c] * tS[c];
            a22 += tS[c] * tS[c];
            r1 += (P[c] - x[c]) * tR[c];
            r2 += (P[c] - x[c]) * tS[c];
        }
        const float D = a11 * a22 - a12 * a12;
        // A collapsed element has no local position to find.
        if (D == 0.0f) return;
        const float dR = (r1 * a22 - r2 * a12) / D, dS = (r2 * a11 - r1 * a12) / D;
        R += dR;
        S += dS;
        if (std::fabs(dR) < 0.00001f && std::fabs(dS) < 0.00001f) {
            const float lim = 1 - TOL;
            if (-lim < R && R < lim && -lim < S && S < lim) INSIDE = 1;
            return;
        }
    }
}

void FXYZTETR(const float* X, const float* Y, const float* Z, float XP, float YP, float ZP,
              float& L1, float& L2, float& L3, float& VOL) {
    float x[4], y[4], z[4];
    std::copy(X, X + 4, x);
    std::copy(Y, Y + 4, y);
    std::copy(Z, Z + 4, z);
    TETVOL(x, y, z, VOL);
    if (VOL == 0.0f) {
        L1 = L2 = L3 = -1.0f;
        return;
    }
    float* L[3] = {&L1, &L2, &L3};
    for (int i = 0; i < 3; ++i) {
        x[i] = XP, y[i] = YP, z[i] = ZP;
        float Vi;
        TETVOL(x, y, z, Vi);
        *L[i] = Vi / VOL;
        x[i] = X[i], y[i] = Y[i], z[i] = Z[i];
    }
}

} // namespace korvid::felib
