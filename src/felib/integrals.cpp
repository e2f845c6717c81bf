// Lengths and integrals of user functions over geometry curves, surfaces and element ranges,
// and the exact linear interpolant of a triangle.
#include "felib/integrals.hpp"

#include "core/element_groups.hpp"
#include "core/element_kinds.hpp"
#include "core/messages.hpp"
#include "core/user_functions.hpp"
#include "felib/gauss.hpp"
#include "felib/shape_plane.hpp"
#include "felib/shape_solid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace korvid::felib {

using namespace core;

namespace {

// Coordinates of point p, its number clamped into the defined points.
void point_xyz(int32_t p, float& x, float& y, float& z) {
    // The upper bound is itself held between 1 and kMaxPoints, so the clamp of p has a valid range
    // even when no point is defined; point 1 is read then.
    const int32_t last = std::clamp(NPT(), 1, kMaxPoints);
    p = std::clamp(p, 1, last);
    x = XPT(p), y = YPT(p), z = ZPT(p);
}

// Evaluates user function f at (x, y, z), leaving the point in XX, YY, ZZ.
float function_at(int32_t f, float x, float y, float z) {
    // CURFUN gets only the function number, so the point has to be in place before the call.
    XX = x;
    YY = y;
    ZZ = z;
    return CURFUN(f);
}

// n := NINTG; false, with a message, when the rule needs more points.
bool points_per_direction(const char* routine, int32_t minimum, int32_t& n) {
    n = NINTG;
    if (n >= minimum) return true;
    message(kMsgError, std::string(" ") + routine + " ERROR - NINTG must be at least " +
                           std::to_string(minimum));
    return false;
}

// The outer nodes of an element: coordinates and the initial value of one DOF kind.
struct ElementNodes {
    int32_t n = 0;
    float x[kMaxNodesPerElement], y[kMaxNodesPerElement], z[kMaxNodesPerElement];
    float v[kMaxNodesPerElement];

    ElementNodes(int32_t ie, int32_t kind) {
        // The sign of MUE is dropped and MUX taken off. The clamp keeps the count within the
        // arrays, and a negative difference becomes 0, which leaves the loops over the nodes
        // empty.
        n = std::clamp(std::abs(MUE(ie)) - MUX(ie), 0, kMaxNodesPerElement);
        for (int32_t j = 0; j < n; ++j) {
            const int32_t node = std::abs(iue_at(std::abs(LUE(ie)) + j + 1));
            // A node number outside 1..kMaxNodes keeps its place with zero coordinates and value,
            // so that shape value j still belongs to node j. A node without a DOF of this kind
            // also counts with value 0.
            const bool known = node >= 1 && node <= kMaxNodes;
            x[j] = known ? XND(node) : 0.0f;
            y[j] = known ? YND(node) : 0.0f;
            z[j] = known ? ZND(node) : 0.0f;
            const int32_t i = known ? dof_index(kind, node) : 0;
            v[j] = i > 0 ? V3(i) : 0.0f;
        }
    }

    // Point and value interpolated with the shape values.
    void at(const float* shf, float& xp, float& yp, float& zp, float& vd) const {
        xp = yp = zp = vd = 0.0f;
        for (int32_t j = 0; j < n; ++j) {
            xp += shf[j] * x[j];
            yp += shf[j] * y[j];
            zp += shf[j] * z[j];
            vd += shf[j] * v[j];
        }
    }
};

// One element's contribution: sum over the rule of f(point) * (DET * weight * value).
float element_integral(const ElementNodes& e, int32_t kind, int32_t ifun) {
    float shf[kMaxNodesPerElement], dnx[kMaxNodesPerElement], dny[kMaxNodesPerElement];
    float dnz[kMaxNodesPerElement];
    // Room for the largest rule used here, 3 x 3 x 3 points.
    float r[27], s[27], t[27], w[27];
    int32_t npts = 0;
    // form and npts are set together: an element that fits no branch keeps npts at 0, skips the
    // loop and yields 0.
    enum { None, Triangle, Quad, Hexa, Curve } form = None;
    if (kind == kPLANE2D || kind == kFLOW2D) {
        if (e.n == 3 || e.n == 6) {
            TGAUS(7, npts, r, s, w);
            form = Triangle;
        } else if (e.n == 4 || e.n == 8 || e.n == 9) {
            int32_t order = 3;
            QGAUS(order, npts, r, s, w);
            form = Quad;
        }
    } else if (kind == kFLOW3D || kind == kSOLID) {
        if (e.n == 8 || e.n == 20) {
            int32_t order = 3;
            float xg[4], wg[4];
            SGAUS(order, npts, r, s, t, w, xg, wg);
            form = Hexa;
        }
    } else if (kind >= 1 && kind <= kElementKinds && (e.n == 2 || e.n == 3)) {
        // One point in the middle, with weight 2 for the length of the natural interval -1..1. A
        // straight element of length 5 has DET 2.5, and 2.5 * 2 gives the 5 back.
        npts = 1;
        r[0] = 0.0f;
        w[0] = 2.0f;
        form = Curve;
    }
    float sum = 0.0f;
    for (int32_t p = 0; p < npts; ++p) {
        float det = 0.0f;
        switch (form) {
        case Triangle:
            FDFT(e.n, e.x, e.y, r[p], s[p], shf, dnx, dny, det);
            break;
        case Quad:
            FDFQ(e.n, e.x, e.y, r[p], s[p], shf, dnx, dny, det);
            break;
        case Hexa:
            FDFVL(e.n, e.x, e.y, e.z, r[p], s[p], t[p], shf, dnx, dny, dnz, det);
            break;
        case Curve: {
            // The curve routine measures in the x-y plane; a pipe in space needs its z too.
            float dshf[3];
            FDCR(e.n, e.x, e.y, r[p], shf, dshf, dnx, dny, det);
            // The length of the tangent in space replaces the det that FDCR returned; its shape
            // values and derivatives are kept.
            float xr = 0, yr = 0, zr = 0;
            for (int32_t j = 0; j < e.n; ++j) {
                xr += e.x[j] * dshf[j];
                yr += e.y[j] * dshf[j];
                zr += e.z[j] * dshf[j];
            }
            det = std::sqrt(xr * xr + yr * yr + zr * zr);
            break;
        }
        case None:
            break;
        }
        float xp, yp, zp, vd;
        e.at(shf, xp, yp, zp, vd);
        sum = sum + function_at(ifun, xp, yp, zp) * (det * w[p] * vd);
    }
    return sum;
}

} // namespace

void CURLEN(int32_t ICR, float& XLEN) {
    if (ICR < 1 || ICR > NCR() || ICR > kMaxCurves) {
        XLEN = 0.0f;
        return;
    }
    float x1, y1, z1, x2, y2, z2;
    // The parameter ICR hides the table accessor of the same name, hence the core:: prefix.
    point_xyz(core::ICR(1, ICR), x1, y1, z1);
    point_xyz(core::ICR(2, ICR), x2, y2, z2);
    XLEN = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

void INTGCR(int32_t ICR, int32_t IFUN, float& RES) {
    RES = 0.0f;
    if (ICR < 1 || ICR > NCR() || ICR > kMaxCurves) return;
    int32_t n;
    // At least two points, because the step below is 1 / (n - 1).
    if (!points_per_direction("INTGCR", 2, n)) return;
    // Start, end and middle point; t^2, t and constant coefficients per coordinate.
    float p[3][3];
    // All three points are read whatever NCRP says; point_xyz clamps the third number into range,
    // and only the NCRP == 3 branch uses that point.
    for (int32_t k = 0; k < 3; ++k) point_xyz(core::ICR(k + 1, ICR), p[k][0], p[k][1], p[k][2]);
    float a[3], b[3], c[3];
    for (int32_t d = 0; d < 3; ++d) {
        if (NCRP(ICR) == 3) {
            // The parabola passes the start at t = 0, the middle point at t = 1/2 and the end at t
            // = 1. With start 0, end 4 and middle 1, a = 8 - 4 = 4 and b = 4 - 4 = 0, so t = 1/2
            // gives 1 and t = 1 gives 4.
            a[d] = 2 * (p[0][d] + p[1][d]) - 4 * p[2][d];
            b[d] = 4 * p[2][d] - 3 * p[0][d] - p[1][d];
        } else {
            a[d] = 0.0f;
            b[d] = p[1][d] - p[0][d];
        }
        c[d] = p[0][d];
    }
    const float h = 1.0f / float(n - 1);
    float sum = 0.0f;
    for (int32_t i = 1; i <= n; ++i) {
        const float t = float(i - 1) * h;
        float q[3], speed2 = 0.0f;
        for (int32_t d = 0; d < 3; ++d) {
            q[d] = a[d] * t * t + b[d] * t + c[d];
            // The derivative by t; its length over the three coordinates turns a step in t into a
            // step of arc length.
            const float v = 2 * a[d] * t + b[d];
            speed2 += v * v;
        }
        float weight = std::sqrt(speed2);
        // The end points count half: for n = 3 the weights are 1/2, 1, 1/2, and h = 0.5 is
        // multiplied in after the loop.
        if (i == 1 || i == n) weight = weight / 2;
        sum = sum + function_at(IFUN, q[0], q[1], q[2]) * weight;
    }
    RES = sum * h;
}

void INTGSF(int32_t ISF, int32_t IFUN, float& RES) {
    RES = 0.0f;
    if (ISF < 1 || ISF > NSF() || ISF > kMaxSurfaces) return;
    int32_t n;
    if (!points_per_direction("INTGSF", 1, n)) return;
    const int32_t ksf = NSFP(ISF);
    // Point positions of the quadrilateral form; a triangle's third corner stands twice.
    static constexpr int32_t kAs4[4] = {1, 2, 3, 3}, kAs8[8] = {1, 2, 3, 3, 4, 5, 3, 6};
    const int32_t* order;
    int32_t nq;
    if (ksf == 4 || ksf == 8) {
        static constexpr int32_t kSame[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        order = kSame, nq = ksf;
    } else if (ksf == 3) {
        order = kAs4, nq = 4;
    } else if (ksf == 6) {
        // The side between the two copies of point 3 has no length, so its middle position takes
        // point 3 as well.
        order = kAs8, nq = 8;
    } else {
        // Any other number of points gives RES = 0 without a message.
        return;
    }
    float x[8], y[8], z[8];
    for (int32_t k = 0; k < nq; ++k) point_xyz(core::ISF(order[k], ISF), x[k], y[k], z[k]);
    // The width of one cell of the square -1..1: n = 2 gives h = 1 and samples at -0.5 and 0.5.
    // The samples stay off the edges, and so off the one that a doubled corner shrinks to a point.
    const float h = 2.0f / float(n);
    float sum = 0.0f;
    for (int32_t i = 1; i <= n; ++i) {
        const float r = -1 + (float(i) - 0.5f) * h;
        for (int32_t j = 1; j <= n; ++j) {
            const float s = -1 + (float(j) - 0.5f) * h;
            float xp, yp, zp, da, shf[8], dnx[8], dny[8], dnz[8];
            FDFQ3(nq, x, y, z, r, s, xp, yp, zp, shf, dnx, dny, dnz, da);
            sum = sum + da * function_at(IFUN, xp, yp, zp);
        }
    }
    RES = sum * h * h;
}

void INTGEL(int32_t IDK, int32_t IFUN, int32_t IE1, int32_t IE2, int32_t ISTEP, float& RES) {
    RES = 0.0f;
    if (IE2 > NE() || IE1 < 1 || IE2 < IE1 || IE2 > kMaxElements) {
        message(kMsgError, " INTGEL ERROR - WRONG INDEX OF ELEMENT");
        return;
    }
    // A step below 1 would keep the loop from ever passing IE2.
    if (ISTEP < 1) {
        message(kMsgError, " INTGEL ERROR - WRONG STEP OF ELEMENT");
        return;
    }
    for (int32_t ie = IE1; ie <= IE2; ie += ISTEP) {
        // The kind is looked up for each element, as the range may run through several groups.
        const int32_t kind = EGTAB(egroup_of(ie), kEgEname);
        const ElementNodes nodes(ie, IDK);
        RES = RES + element_integral(nodes, kind, IFUN);
        if (ISTEP > IE2 - ie) break; // the next element lies beyond IE2 (and beyond INT_MAX)
    }
}

void FTLINT(const float* X, const float* Y, const float* V, float XP, float YP, float& VP,
            float& VX, float& VY) {
    // Minus twice the signed area: corners (0,0), (1,0), (0,1) give -1. a, b and c are all divided
    // by D, so the orientation of the triangle cancels out.
    const float D = (X[0] - X[1]) * Y[2] + (X[1] - X[2]) * Y[0] + (X[2] - X[0]) * Y[1];
    VP = VX = VY = 0.0f;
    if (D == 0.0f) {
        VP = (V[0] + V[1] + V[2]) / 3;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // j and k are the two corners after i in cyclic order. b * x + a * y + c is then 1 at
        // corner i and 0 at the others: for (0,0), (1,0), (0,1) and i = 1 it is x itself.
        const int j = (i + 1) % 3, k = (j + 1) % 3;
        const float a = (X[j] - X[k]) / D;
        const float b = (Y[k] - Y[j]) / D;
        const float c = (X[k] * Y[j] - X[j] * Y[k]) / D;
        VP += (b * XP + a * YP + c) * V[i];
        VX += b * V[i];
        VY += a * V[i];
    }
}

} // namespace korvid::felib
