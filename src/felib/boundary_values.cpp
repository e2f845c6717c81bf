// Boundary values at the nodes that lie on a curve or a surface of the geometric model.
#include "felib/boundary_values.hpp"

#include "core/model_area.hpp"
#include "felib/point_location.hpp"
#include "felib/shape_plane.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::felib {

DofTables model_dof_tables() {
    using namespace core;
    DofTables d;
    d.LPU = &LPU(1), d.IPU = &IPU(1), d.V1 = &V1(1), d.capacity = kValueSetWords;
    return d;
}

namespace {

// Triangle surface functions in (R, S) = (L2, L3), L1 = 1 - R - S.
void triangle_values(int32_t N, float R, float S, float* N_, float* DR, float* DS) {
    const float L1 = 1 - R - S, L2 = R, L3 = S;
    if (N == 3) {
        N_[0] = L1, N_[1] = L2, N_[2] = L3;
        DR[0] = -1, DR[1] = 1, DR[2] = 0;
        DS[0] = -1, DS[1] = 0, DS[2] = 1;
        return;
    }
    N_[0] = L1 * (2 * L1 - 1), DR[0] = -(4 * L1 - 1), DS[0] = -(4 * L1 - 1);
    N_[1] = L2 * (2 * L2 - 1), DR[1] = 4 * L2 - 1, DS[1] = 0;
    N_[2] = L3 * (2 * L3 - 1), DR[2] = 0, DS[2] = 4 * L3 - 1;
    N_[3] = 4 * L1 * L2, DR[3] = 4 * (L1 - L2), DS[3] = -4 * L2;
    N_[4] = 4 * L2 * L3, DR[4] = 4 * L3, DS[4] = 4 * L2;
    N_[5] = 4 * L1 * L3, DR[5] = -4 * L3, DS[5] = 4 * (L1 - L3);
}

bool is_triangle(int32_t NPS) { return NPS == 3 || NPS == 6; }

} // namespace

float curve_value(const float* P, int32_t NPC, float T) {
    if (NPC == 2) return (1 - T) * P[0] + T * P[1];
    return (2 * P[1] - 4 * P[2] + 2 * P[0]) * T * T + (4 * P[2] - 3 * P[0] - P[1]) * T + P[0];
}

// The sums run in double about the surface's first point: far from the origin, shape values
// times coordinates would otherwise lose the digits that the distance and the steps are made of.
SurfaceProjection project_on_surface(const float* X, const float* Y, const float* Z, int32_t NPS,
                                     float XP, float YP, float ZP) {
    SurfaceProjection p;
    const bool tri = is_triangle(NPS);
    const float* c[3] = {X, Y, Z};
    const double origin[3] = {X[0], Y[0], Z[0]};
    const double target[3] = {XP - origin[0], YP - origin[1], ZP - origin[2]};
    // A triangle starts at its centroid, a quadrilateral at its centre.
    double R = tri ? 1.0 / 3 : 0.0, S = R;
    bool converged = false;
    for (int step = 0;; ++step) {
        float dr[8], ds[8];
        if (tri)
            triangle_values(NPS, float(R), float(S), p.SHF, dr, ds);
        else
            FDQ(NPS, float(R), float(S), p.SHF, dr, ds);
        double q[3] = {0, 0, 0}, a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        for (int k = 0; k < NPS; ++k)
            for (int d = 0; d < 3; ++d) {
                const double x = double(c[d][k]) - origin[d];
                q[d] += p.SHF[k] * x;
                a[d] += dr[k] * x;
                b[d] += ds[k] * x;
            }
        const double e[3] = {target[0] - q[0], target[1] - q[1], target[2] - q[2]};
        p.DIST2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        // The shape values and the distance belong to the point the iteration ends at.
        if (converged || step == 10) break;
        const double a11 = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
        const double a12 = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        const double a22 = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
        const double r1 = e[0] * a[0] + e[1] * a[1] + e[2] * a[2];
        const double r2 = e[0] * b[0] + e[1] * b[1] + e[2] * b[2];
        const double D = a11 * a22 - a12 * a12;
        if (D == 0) return p; // not valid
        const double dR = (r1 * a22 - r2 * a12) / D, dS = (r2 * a11 - r1 * a12) / D;
        R += dR, S += dS;
        converged = std::fabs(dR) < 0.00001 && std::fabs(dS) < 0.00001;
    }
    p.R = float(R), p.S = float(S);
    p.valid = std::isfinite(R) && std::isfinite(S);
    return p;
}

void FMND3CR(const float* X, const float* Y, const float* Z, const float* P, int32_t NPC, int32_t K,
             int32_t STATUS, const float* XN, const float* YN, const float* ZN, int32_t ND,
             const DofTables& dofs, float TOL) {
    if (K < 1 || K > 30 || dofs.LPU[K - 1] < 0) return;
    const int32_t base = dofs.LPU[K - 1];
    const CurveSearch curve(X, Y, Z, NPC, TOL);
    for (int32_t n = 1; n <= ND; ++n) {
        const int64_t i = int64_t(base) + n;
        if (i > dofs.capacity) break;
        const float T = curve.find(XN[n - 1], YN[n - 1], ZN[n - 1]);
        if (T <= -0.1f) continue;
        dofs.IPU[i - 1] = STATUS;
        dofs.V1[i - 1] = curve_value(P, NPC, T);
    }
}

void FMND3SF(const float* X, const float* Y, const float* Z, const float* P, int32_t NPS, int32_t K,
             int32_t STATUS, const float* XN, const float* YN, const float* ZN, int32_t ND,
             const DofTables& dofs, float TOL) {
    if (K < 1 || K > 30 || dofs.LPU[K - 1] < 0 || NPS < 3 || NPS > 8) return;
    const bool tri = is_triangle(NPS);
    if (NPS < 4 && !tri) return;
    const int32_t base = dofs.LPU[K - 1];
    // TOL is a length here; a node stored on a large surface lies on it only to the rounding
    // of its coordinates, which can be more.
    const double reach = std::max(double(TOL), single_precision_reach(X, Y, Z, NPS));
    for (int32_t n = 1; n <= ND; ++n) {
        const int64_t i = int64_t(base) + n;
        if (i > dofs.capacity) break;
        const SurfaceProjection p =
            project_on_surface(X, Y, Z, NPS, XN[n - 1], YN[n - 1], ZN[n - 1]);
        if (!p.valid || p.DIST2 > reach * reach) continue;
        const bool on = tri ? p.R >= -0.005f && p.S >= -0.005f && p.R + p.S <= 1.005f
                            : p.R >= -1.005f && p.R <= 1.005f && p.S > -1.005f && p.S <= 1.005f;
        if (!on) continue;
        float value = 0;
        for (int k = 0; k < NPS; ++k) value += p.SHF[k] * P[k];
        dofs.IPU[i - 1] = STATUS;
        dofs.V1[i - 1] = value;
    }
}

} // namespace korvid::felib
