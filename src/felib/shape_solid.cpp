// Shape functions of quadrilateral surface elements in space and of volume elements.
#include "felib/shape_solid.hpp"

#include "core/messages.hpp"
#include "felib/shape_common.hpp"

#include <cmath>

namespace korvid::felib {

namespace {

// Local coordinates (R, S, T) of the hexahedron's nodes in node order: corners in entries 0 to 7,
// edge midpoints after them. A midpoint has its single 0 in the direction its edge runs, and
// fdfvl_impl picks the midpoint formula from that 0. Entry 8 is (0, -1, -1), halfway between
// entries 0 and 1. The three tables must stay in step with one another.
constexpr float kHexR[20] = {-1, 1, 1, -1, -1, 1, 1, -1, 0, 1, 0, -1, 0, 1, 0, -1, -1, 1, 1, -1};
constexpr float kHexS[20] = {-1, -1, 1, 1, -1, -1, 1, 1, -1, 0, 1, 0, -1, 0, 1, 0, -1, -1, 1, 1};
constexpr float kHexT[20] = {-1, -1, -1, -1, 1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1, 0, 0, 0, 0};

// A function of the four volume coordinates with its partial derivatives.
template <typename Real> struct TFun {
    // d[m] is the derivative by L[m] as if the four coordinates were independent; that they sum to
    // 1 enters later, through g[3] in tet_gradients. The zero defaults matter, because the
    // builders below set just the entries that can differ from 0.
    Real v = 0, d[4] = {0, 0, 0, 0};
};

template <typename Real> void add_scaled(TFun<Real>& a, Real s, const TFun<Real>& b) {
    // Value and derivatives take the same factor, so s must not depend on L; otherwise the
    // derivative would lack the term with ds/dL.
    a.v = a.v + s * b.v;
    for (int m = 0; m < 4; ++m) a.d[m] += s * b.d[m];
}

template <typename Real> TFun<Real> triple(const Real* L, int a, int b, int c) {
    TFun<Real> f;
    // a, b and c must differ. With a repeated index the later assignment to f.d would replace the
    // earlier one instead of adding to it; squares go through sq_times.
    f.v = L[a] * L[b] * L[c];
    f.d[a] = L[b] * L[c];
    f.d[b] = L[a] * L[c];
    f.d[c] = L[a] * L[b];
    return f;
}

// L_i^2 L_j.
template <typename Real> TFun<Real> sq_times(const Real* L, int i, int j) {
    TFun<Real> f;
    f.v = L[i] * L[i] * L[j];
    f.d[i] = 2 * L[i] * L[j];
    f.d[j] = L[i] * L[i];
    return f;
}

// L_i^2 (3 - 2 L_i).
template <typename Real> TFun<Real> corner_cubic(const Real* L, int i) {
    TFun<Real> f;
    f.v = L[i] * L[i] * (3 - 2 * L[i]);
    // The slope is 0 at L = 0 and at L = 1, so this function adds nothing to the derivatives at
    // the corners. At L = 0.5 the value is 0.25 * 2 = 0.5 and the slope 1.5.
    f.d[i] = 6 * L[i] * (1 - L[i]);
    return f;
}

// 27 times the product of the volume coordinates of face f (the face opposite corner f).
template <typename Real> TFun<Real> face_bubble(const Real* L, int f) {
    // c receives the three indices other than f, so f must lie in 0..3; outside that range a
    // fourth index would overrun the array.
    int c[3], n = 0;
    for (int m = 0; m < 4; ++m)
        if (m != f) c[n++] = m;
    TFun<Real> b = triple(L, c[0], c[1], c[2]);
    // At the face centroid the three coordinates are 1/3 and their product 1/27, so the factor 27
    // makes the bubble 1 there. On the other three faces one factor is 0, and the bubble with it.
    b.v = Real(27.0) * b.v;
    for (Real& d : b.d) d *= Real(27.0);
    return b;
}

// The 16 cubic functions with nodal derivatives: value, d/dx, d/dy, d/dz per corner.
template <typename Real>
void hermite16(const Real* L, const Real* X, const Real* Y, const Real* Z, TFun<Real>* fn) {
    const Real* C[3] = {X, Y, Z};
    for (int i = 0; i < 4; ++i) {
        int o[3], n = 0;
        for (int m = 0; m < 4; ++m)
            if (m != i) o[n++] = m;
        TFun<Real>& v = fn[4 * i];
        // The value function is L_i^2 (3 - 2 L_i) plus twice the three triple products that
        // contain L_i. With these products the four value functions sum to 1 at every point, so a
        // constant field is reproduced.
        v = corner_cubic(L, i);
        TFun<Real> p = triple(L, i, o[0], o[1]);
        add_scaled(p, Real(1.0), triple(L, i, o[0], o[2]));
        add_scaled(p, Real(1.0), triple(L, i, o[1], o[2]));
        add_scaled(v, Real(2.0), p);
        for (int c = 0; c < 3; ++c) {
            TFun<Real>& f = fn[4 * i + 1 + c];
            // The sum over the three neighbours must start from zero, whatever the caller's array
            // held.
            f = TFun<Real>();
            for (int jj = 0; jj < 3; ++jj) {
                // j runs over the other three corners, and k, l are the two that remain, found by
                // cyclic steps through o.
                const int j = o[jj], k = o[(jj + 1) % 3], l = o[(jj + 2) % 3];
                TFun<Real> t = sq_times(L, i, j);
                TFun<Real> pj = triple(L, i, j, k);
                add_scaled(pj, Real(1.0), triple(L, i, j, l));
                add_scaled(t, Real(0.5), pj);
                // Near corner i the term t changes like L_j. Weighted with the coordinate
                // differences, the three terms give slope 1 along axis c and slope 0 along the
                // other two axes at that corner, with value 0.
                add_scaled(f, C[c][j] - C[c][i], t);
            }
        }
    }
}

// Signed six-fold volume of the tetrahedron of the first four nodes and, unless it is 0, the
// gradients of the volume coordinates.
template <typename Real>
Real tet_gradients(const Real* X, const Real* Y, const Real* Z, Real (*g)[3]) {
    const Real a[3] = {X[0] - X[3], Y[0] - Y[3], Z[0] - Z[3]};
    const Real b[3] = {X[1] - X[3], Y[1] - Y[3], Z[1] - Z[3]};
    const Real c[3] = {X[2] - X[3], Y[2] - Y[3], Z[2] - Z[3]};
    const Real bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2],
                        b[0] * c[1] - b[1] * c[0]};
    // The sign follows the node order. With nodes 1 to 3 at unit distance on x, y, z and node 4 at
    // the origin, V6 is 1 and the volume 1/6; swapping two nodes gives -1.
    const Real V6 = a[0] * bc[0] + a[1] * bc[1] + a[2] * bc[2];
    // g stays unset here, so a caller must test the returned value before reading it, as
    // tet_output does.
    if (V6 == Real(0.0)) return V6;
    const Real ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2],
                        c[0] * a[1] - c[1] * a[0]};
    const Real ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]};
    for (int r = 0; r < 3; ++r) {
        // bc is perpendicular to b and c, so L1 does not change on the face opposite corner 1, and
        // a . bc / V6 = 1 makes it rise from 0 to 1 towards that corner. Dividing by the signed V6
        // keeps the gradients right for either node order.
        g[0][r] = bc[r] / V6;
        g[1][r] = ca[r] / V6;
        g[2][r] = ab[r] / V6;
        // The four coordinates sum to 1, so their gradients sum to 0.
        g[3][r] = -(g[0][r] + g[1][r] + g[2][r]);
    }
    return V6;
}

// Values into SHF and, when the tetrahedron has volume, derivatives by the chain rule.
template <typename Real>
void tet_output(int n, const TFun<Real>* fn, Real V6, const Real (*g)[3], Real* SHF, Real* DNX,
                Real* DNY, Real* DNZ) {
    // Values need no geometry beyond what fn already contains, so they are written before the
    // volume test.
    for (int e = 0; e < n; ++e) SHF[e] = fn[e].v;
    if (V6 == Real(0.0)) return;
    Real* D[3] = {DNX, DNY, DNZ};
    for (int e = 0; e < n; ++e)
        for (int r = 0; r < 3; ++r) {
            Real s = 0;
            for (int m = 0; m < 4; ++m) s += fn[e].d[m] * g[m][r];
            D[r][e] = s;
        }
}

template <typename Real> void linear_tet(const Real* L, TFun<Real>* fn) {
    for (int i = 0; i < 4; ++i) {
        // Clearing first leaves d[i] as the one derivative that is not 0.
        fn[i] = TFun<Real>();
        fn[i].v = L[i];
        fn[i].d[i] = Real(1.0);
    }
}

} // namespace

template <typename Real>
void fdfq3_impl(int32_t N, const Real* X, const Real* Y, const Real* Z, Real R, Real S, Real& XP,
                Real& YP, Real& ZP, Real* SHF, Real* DNX, Real* DNY, Real* DNZ, Real& DA) {
    Real DNR[8], DNS[8];
    // n bounds the loops below and must not exceed the eight entries of DNR and DNS.
    const int32_t n = quad_values(N, 8, R, S, SHF, DNR, DNS);
    XP = YP = ZP = 0;
    Real xR = 0, xS = 0, yR = 0, yS = 0, zR = 0, zS = 0;
    for (int i = 0; i < n; ++i) {
        XP += SHF[i] * X[i];
        YP += SHF[i] * Y[i];
        ZP += SHF[i] * Z[i];
        xR += X[i] * DNR[i];
        xS += X[i] * DNS[i];
        yR += Y[i] * DNR[i];
        yS += Y[i] * DNS[i];
        zR += Z[i] * DNR[i];
        zS += Z[i] * DNS[i];
    }
    // Cross product of the tangents along R and S; its length is the area per unit dR dS and does
    // not depend on the node order. For x = 2R, y = 3S, z = 0 it is (0, 0, 6), so DA = 6.
    const Real nx = yR * zS - zR * yS, ny = zR * xS - xR * zS, nz = xR * yS - xS * yR;
    DA = std::sqrt(nx * nx + ny * ny + nz * nz);
    // A projection of zero area divides by a huge number: its derivatives come out near 0.
    Real Dxy = xR * yS - xS * yR, Dyx = yR * xS - yS * xR, Dzx = zR * xS - zS * xR;
    // The determinants are replaced one by one, so an element upright over the x-y plane can still
    // take DNZ from its x-z projection. DA is already computed and keeps the true area.
    if (Dxy == Real(0.0)) Dxy = Real(1.0E10);
    if (Dyx == Real(0.0)) Dyx = Real(1.0E10);
    if (Dzx == Real(0.0)) Dzx = Real(1.0E10);
    for (int i = 0; i < n; ++i) {
        DNX[i] = (yS * DNR[i] - yR * DNS[i]) / Dxy;
        // Numerator and Dyx both have the opposite sign to the usual inverse, which cancels in the
        // quotient. DNZ works the same way with Dzx.
        DNY[i] = (xS * DNR[i] - xR * DNS[i]) / Dyx;
        DNZ[i] = (xS * DNR[i] - xR * DNS[i]) / Dzx;
    }
}

template <typename Real>
void fdfvl_impl(int32_t N, const Real* X, const Real* Y, const Real* Z, Real R, Real S, Real T,
                Real* SHF, Real* DNX, Real* DNY, Real* DNZ, Real& DET) {
    DET = 0;
    if (N != 8 && N != 20) return;
    Real dR[20], dS[20], dT[20];
    for (int i = 0; i < N; ++i) {
        // The table entries are -1, 0 or 1, exact in float, so the double version loses nothing by
        // sharing them.
        const Real Ri = Real(kHexR[i]), Si = Real(kHexS[i]), Ti = Real(kHexT[i]);
        const Real a = R * Ri, b = S * Si, c = T * Ti;
        if (N == 8) {
            // a, b and c are 1 at the function's own node, giving 2 * 2 * 2 / 8 = 1; at another
            // corner at least one factor is 0.
            SHF[i] = (1 + a) * (1 + b) * (1 + c) / 8;
            dR[i] = Ri * (1 + b) * (1 + c) / 8;
            dS[i] = Si * (1 + a) * (1 + c) / 8;
            dT[i] = Ti * (1 + a) * (1 + b) / 8;
        } else if (i < 8) {
            // The last factor is 3 - 2 = 1 at the own corner and 0 at the three adjacent edge
            // midpoints, where one of a, b, c is 0 and the others 1.
            SHF[i] = (1 + a) * (1 + b) * (1 + c) * (a + b + c - 2) / 8;
            // Product rule on (1 + a)(a + b + c - 2): the two terms add up to 2a + b + c - 1.
            dR[i] = Ri * (1 + b) * (1 + c) * (2 * a + b + c - 1) / 8;
            dS[i] = Si * (1 + a) * (1 + c) * (2 * b + a + c - 1) / 8;
            dT[i] = Ti * (1 + a) * (1 + b) * (2 * c + a + b - 1) / 8;
        } else if (Ri == 0) {
            // Midpoint of an edge along R: 1 - R^2 removes the function at both ends of the edge,
            // and at the midpoint 2 * 2 / 4 = 1. The next two branches do the same for edges along
            // S and T.
            SHF[i] = (1 - R * R) * (1 + b) * (1 + c) / 4;
            dR[i] = -R * (1 + b) * (1 + c) / 2;
            dS[i] = Si * (1 - R * R) * (1 + c) / 4;
            dT[i] = Ti * (1 - R * R) * (1 + b) / 4;
        } else if (Si == 0) {
            SHF[i] = (1 - S * S) * (1 + a) * (1 + c) / 4;
            dR[i] = Ri * (1 - S * S) * (1 + c) / 4;
            dS[i] = -S * (1 + a) * (1 + c) / 2;
            dT[i] = Ti * (1 - S * S) * (1 + a) / 4;
        } else {
            SHF[i] = (1 - T * T) * (1 + a) * (1 + b) / 4;
            dR[i] = Ri * (1 - T * T) * (1 + b) / 4;
            dS[i] = Si * (1 - T * T) * (1 + a) / 4;
            dT[i] = -T * (1 + a) * (1 + b) / 2;
        }
    }
    // J: rows x, y, z; columns R, S, T.
    Real J[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    const Real* C[3] = {X, Y, Z};
    for (int i = 0; i < N; ++i)
        for (int r = 0; r < 3; ++r) {
            J[r][0] += C[r][i] * dR[i];
            J[r][1] += C[r][i] * dS[i];
            J[r][2] += C[r][i] * dT[i];
        }
    // Cofactors of the first row come first because the determinant needs no others; the remaining
    // six wait until it is known not to be 0.
    const Real c00 = J[1][1] * J[2][2] - J[1][2] * J[2][1];
    const Real c01 = -(J[1][0] * J[2][2] - J[1][2] * J[2][0]);
    const Real c02 = J[1][0] * J[2][1] - J[1][1] * J[2][0];
    DET = J[0][0] * c00 + J[0][1] * c01 + J[0][2] * c02;
    if (DET == Real(0.0)) {
        core::message(core::kMsgError, " FDFVL zero determinant");
        // A negative zero also passes the test above; this turns it into plain 0. SHF has been
        // written by now.
        DET = Real(0.0);
        return;
    }
    const Real c10 = -(J[0][1] * J[2][2] - J[0][2] * J[2][1]);
    const Real c11 = J[0][0] * J[2][2] - J[0][2] * J[2][0];
    const Real c12 = -(J[0][0] * J[2][1] - J[0][1] * J[2][0]);
    const Real c20 = J[0][1] * J[1][2] - J[0][2] * J[1][1];
    const Real c21 = -(J[0][0] * J[1][2] - J[0][2] * J[1][0]);
    const Real c22 = J[0][0] * J[1][1] - J[0][1] * J[1][0];
    for (int i = 0; i < N; ++i) {
        // The inverse of J is its transposed cofactors over DET, so row r of the cofactors serves
        // global axis r. A brick x = 2R, y = 3S, z = 4T has c00 = 12 and DET = 24, hence DNX = dR
        // / 2. The signed DET keeps this right for mirrored node orders.
        DNX[i] = (c00 * dR[i] + c01 * dS[i] + c02 * dT[i]) / DET;
        DNY[i] = (c10 * dR[i] + c11 * dS[i] + c12 * dT[i]) / DET;
        DNZ[i] = (c20 * dR[i] + c21 * dS[i] + c22 * dT[i]) / DET;
    }
}

namespace {

// The functions of form N of one tetrahedral family; false when the family has no such form.
template <typename Real>
using TetForms = bool (*)(int32_t N, const Real* L, const Real* X, const Real* Y, const Real* Z,
                          TFun<Real>* fn);

template <typename Real>
bool fdtetra_forms(int32_t N, const Real* L, const Real* X, const Real* Y, const Real* Z,
                   TFun<Real>* fn) {
    if (N == 4) {
        linear_tet(L, fn);
        return true;
    }
    // Returning false makes tet_family leave SHF and the derivatives untouched.
    if (N != 16 && N != 20) return false;
    hermite16(L, X, Y, Z, fn);
    if (N == 20) {
        // Make the 16 functions vanish at the face centroids; the face bubbles take over the
        // values there.
        TFun<Real> corr[16];
        for (int f = 0; f < 4; ++f) {
            // Centroid of face f: its own coordinate is 0 and the other three are 1/3, so the sum
            // stays 1.
            Real Lc[4] = {Real(1.0) / 3, Real(1.0) / 3, Real(1.0) / 3, Real(1.0) / 3};
            Lc[f] = Real(0.0);
            TFun<Real> at[16];
            hermite16(Lc, X, Y, Z, at);
            fn[16 + f] = face_bubble(L, f);
            // at[e].v is a plain number, so scaling the bubble with it scales value and
            // derivatives alike. A corner's value function is 7/27 + 2/27 = 1/3 at the centroid of
            // an adjoining face, and 1/3 of the bubble cancels it there. The other bubbles are 0
            // at that point, so the four corrections do not disturb one another.
            for (int e = 0; e < 16; ++e) add_scaled(corr[e], at[e].v, fn[16 + f]);
        }
        for (int e = 0; e < 16; ++e) add_scaled(fn[e], -Real(1.0), corr[e]);
    }
    return true;
}

template <typename Real>
bool fdfp_forms(int32_t N, const Real* L, const Real*, const Real*, const Real*, TFun<Real>* fn) {
    if (N == 4) {
        linear_tet(L, fn);
        return true;
    }
    if (N != 8) return false;
    for (int i = 0; i < 4; ++i) {
        fn[i] = corner_cubic(L, i);
        // The corner functions are not corrected for the bubbles in this family: at a face
        // centroid each of the face's three corners still gives (1/9)(3 - 2/3) = 7/27.
        fn[4 + i] = face_bubble(L, i);
    }
    return true;
}

// The volume first, for any N; then the functions of the form, if the family has it.
template <typename Real>
void tet_family(TetForms<Real> forms, int32_t N, const Real* X, const Real* Y, const Real* Z,
                Real R, Real S, Real T, Real* SHF, Real* DNX, Real* DNY, Real* DNZ, Real& DET) {
    Real g[4][3];
    const Real V6 = tet_gradients(X, Y, Z, g);
    // DET loses the sign, while V6 keeps it and goes on to tet_output for the zero test.
    DET = std::fabs(V6) / 6;
    const Real L[4] = {R, S, T, 1 - R - S - T};
    // Room for the largest form; a family that accepts a larger N needs a larger array here.
    TFun<Real> fn[20];
    if (forms(N, L, X, Y, Z, fn)) tet_output(N, fn, V6, g, SHF, DNX, DNY, DNZ);
}

} // namespace

template <typename Real>
void fdtetra_impl(int32_t N, const Real* X, const Real* Y, const Real* Z, Real R, Real S, Real T,
                  Real* SHF, Real* DNX, Real* DNY, Real* DNZ, Real& DET) {
    tet_family(fdtetra_forms<Real>, N, X, Y, Z, R, S, T, SHF, DNX, DNY, DNZ, DET);
}

template <typename Real>
void fdfp_impl(int32_t N, const Real* X, const Real* Y, const Real* Z, Real R, Real S, Real T,
               Real* SHF, Real* DNX, Real* DNY, Real* DNZ, Real& DET) {
    tet_family(fdfp_forms<Real>, N, X, Y, Z, R, S, T, SHF, DNX, DNY, DNZ, DET);
}

// The routines in single precision, as the Parts give them, and in double precision for the
// element equations of the solvers: the same formulas and order of operations.
#define KORVID_SOLID_SHAPES(F)                                                                     \
    void FDFQ3(int32_t N, const F* X, const F* Y, const F* Z, F R, F S, F& XP, F& YP, F& ZP,       \
               F* SHF, F* DNX, F* DNY, F* DNZ, F& DA) {                                            \
        fdfq3_impl(N, X, Y, Z, R, S, XP, YP, ZP, SHF, DNX, DNY, DNZ, DA);                          \
    }                                                                                              \
    void FDFVL(int32_t N, const F* X, const F* Y, const F* Z, F R, F S, F T, F* SHF, F* DNX,       \
               F* DNY, F* DNZ, F& DET) {                                                           \
        fdfvl_impl(N, X, Y, Z, R, S, T, SHF, DNX, DNY, DNZ, DET);                                  \
    }                                                                                              \
    void FDTETRA(int32_t N, const F* X, const F* Y, const F* Z, F R, F S, F T, F* SHF, F* DNX,     \
                 F* DNY, F* DNZ, F& DET) {                                                         \
        fdtetra_impl(N, X, Y, Z, R, S, T, SHF, DNX, DNY, DNZ, DET);                                \
    }                                                                                              \
    void FDFP(int32_t N, const F* X, const F* Y, const F* Z, F R, F S, F T, F* SHF, F* DNX,        \
              F* DNY, F* DNZ, F& DET) {                                                            \
        fdfp_impl(N, X, Y, Z, R, S, T, SHF, DNX, DNY, DNZ, DET);                                   \
    }
// Each use defines the four public routines for one type and instantiates their templates; the
// signatures must match the overloads declared in the header.
KORVID_SOLID_SHAPES(float)
KORVID_SOLID_SHAPES(double)
#undef KORVID_SOLID_SHAPES

} // namespace korvid::felib
