// Integration points and weights for tetrahedra, hexahedra, triangles and quadrilaterals.
#include "felib/gauss.hpp"

#include <cmath>

namespace korvid::felib {

namespace {

// One-dimensional Gauss-Legendre rule on [-1,1]; returns the number of points it chose (the
// rule of one point when N is not among the supported ones).
template <typename Real> int32_t legendre(int32_t N, int32_t maxN, Real* x, Real* w) {
    // Points at -/+ 1/sqrt(3), about 0.5774. The quotient is formed in Real, so the double version
    // gets all its digits.
    if (N == 2) {
        const Real p = Real(1.0) / std::sqrt(Real(3.0));
        x[0] = -p, x[1] = p;
        w[0] = Real(1.0), w[1] = Real(1.0);
        return 2;
    }
    // Points at 0 and -/+ sqrt(3/5), about 0.7746; the weights 5/9 + 8/9 + 5/9 sum to 2, the
    // length of the interval.
    if (N == 3) {
        const Real p = std::sqrt(Real(3.0) / Real(5.0));
        x[0] = -p, x[1] = Real(0.0), x[2] = p;
        w[0] = Real(5.0) / Real(9.0), w[1] = Real(8.0) / Real(9.0), w[2] = Real(5.0) / Real(9.0);
        return 3;
    }
    // maxN keeps this rule from callers with room for fewer points: SGAUS passes 3, so its N = 4
    // falls through to the single point, where 4 * 4 * 4 = 64 points would overrun 27 entries.
    if (N == 4 && maxN >= 4) {
        x[0] = -Real(0.8611363), x[1] = -Real(0.3399810), x[2] = Real(0.3399810),
        x[3] = Real(0.8611363);
        w[0] = Real(0.3478548), w[1] = Real(0.6521452), w[2] = Real(0.6521452),
        w[3] = Real(0.3478548);
        return 4;
    }
    x[0] = Real(0.0);
    w[0] = Real(2.0);
    return 1;
}

// The third area coordinate is 1 - l1 - l2 and is not stored: the row (0.2, 0.2) of kTri4 stands
// for (0.2, 0.2, 0.6).
template <typename Real> struct TriPoint { Real l1, l2, w; };

// Symmetric triangle rules by point count; weights normalised to 1.
template <typename Real> constexpr Real k3 = Real(1.0) / Real(3.0);
// These are the mid-side points: (0.5, 0.5) leaves 0 for the third coordinate. The rule is exact
// to degree 2.
template <typename Real>
constexpr TriPoint<Real> kTri3[] = {{Real(0.5), Real(0.5), k3<Real>},
                                    {Real(0.0), Real(0.5), k3<Real>},
                                    {Real(0.5), Real(0.0), k3<Real>}};
// The centroid weight is negative: -27/48 + 3 * 25/48 = 1. Changing one weight alone breaks that
// sum. The rule is exact to degree 3.
template <typename Real>
constexpr TriPoint<Real> kTri4[] = {{k3<Real>, k3<Real>, -Real(27.0) / Real(48.0)},
                                    {Real(0.6), Real(0.2), Real(25.0) / Real(48.0)},
                                    {Real(0.2), Real(0.6), Real(25.0) / Real(48.0)},
                                    {Real(0.2), Real(0.2), Real(25.0) / Real(48.0)}};
// Two groups of three points, each made of the orderings of one coordinate triple under one
// weight. 3 * 0.1099517 + 3 * 0.2233816 gives 0.9999999, a rounding of the seven-decimal entries
// that stays in double precision.
template <typename Real>
constexpr TriPoint<Real> kTri6[] = {{Real(0.8168476), Real(0.0915762), Real(0.1099517)},
                                    {Real(0.0915762), Real(0.8168476), Real(0.1099517)},
                                    {Real(0.0915762), Real(0.0915762), Real(0.1099517)},
                                    {Real(0.1081030), Real(0.4459485), Real(0.2233816)},
                                    {Real(0.4459485), Real(0.1081030), Real(0.2233816)},
                                    {Real(0.4459485), Real(0.4459485), Real(0.2233816)}};
template <typename Real>
constexpr TriPoint<Real> kTri7[] = {{k3<Real>, k3<Real>, Real(0.225)},
                                    {Real(0.0597159), Real(0.4701421), Real(0.1323941)},
                                    {Real(0.4701421), Real(0.0597159), Real(0.1323941)},
                                    {Real(0.4701421), Real(0.4701421), Real(0.1323941)},
                                    {Real(0.7974270), Real(0.1012865), Real(0.1259392)},
                                    {Real(0.1012865), Real(0.7974270), Real(0.1259392)},
                                    {Real(0.1012865), Real(0.1012865), Real(0.1259392)}};
// Two groups of three, then the six orderings of (0.6365025, 0.3103525, 0.0531450), which add up
// to 1. A group must stay complete and equally weighted, or the rule loses its symmetry between
// the corners.
template <typename Real>
constexpr TriPoint<Real> kTri12[] = {{Real(0.8738220), Real(0.0630890), Real(0.0508449)},
                                     {Real(0.0630890), Real(0.8738220), Real(0.0508449)},
                                     {Real(0.0630890), Real(0.0630890), Real(0.0508449)},
                                     {Real(0.5014265), Real(0.2492867), Real(0.1167863)},
                                     {Real(0.2492867), Real(0.5014265), Real(0.1167863)},
                                     {Real(0.2492867), Real(0.2492867), Real(0.1167863)},
                                     {Real(0.6365025), Real(0.3103525), Real(0.0828511)},
                                     {Real(0.6365025), Real(0.0531450), Real(0.0828511)},
                                     {Real(0.3103525), Real(0.6365025), Real(0.0828511)},
                                     {Real(0.3103525), Real(0.0531450), Real(0.0828511)},
                                     {Real(0.0531450), Real(0.6365025), Real(0.0828511)},
                                     {Real(0.0531450), Real(0.3103525), Real(0.0828511)}};
// The centroid, three groups of three and one of six make 1 + 9 + 6 = 16 rows, the count that
// tgaus_impl loops over.
template <typename Real>
constexpr TriPoint<Real> kTri16[] = {{k3<Real>, k3<Real>, Real(0.1443156)},
                                     {Real(0.6588614), Real(0.1705693), Real(0.1032174)},
                                     {Real(0.1705693), Real(0.6588614), Real(0.1032174)},
                                     {Real(0.1705693), Real(0.1705693), Real(0.1032174)},
                                     {Real(0.8989055), Real(0.0505472), Real(0.0324585)},
                                     {Real(0.0505472), Real(0.8989055), Real(0.0324585)},
                                     {Real(0.0505472), Real(0.0505472), Real(0.0324585)},
                                     {Real(0.0814148), Real(0.4592926), Real(0.0950916)},
                                     {Real(0.4592926), Real(0.0814148), Real(0.0950916)},
                                     {Real(0.4592926), Real(0.4592926), Real(0.0950916)},
                                     {Real(0.0083948), Real(0.2631128), Real(0.0272303)},
                                     {Real(0.0083948), Real(0.7284924), Real(0.0272303)},
                                     {Real(0.2631128), Real(0.0083948), Real(0.0272303)},
                                     {Real(0.2631128), Real(0.7284924), Real(0.0272303)},
                                     {Real(0.7284924), Real(0.0083948), Real(0.0272303)},
                                     {Real(0.7284924), Real(0.2631128), Real(0.0272303)}};
template <typename Real> constexpr TriPoint<Real> kTri1[] = {{k3<Real>, k3<Real>, Real(1.0)}};

} // namespace

template <typename Real>
void vgaus_impl(int32_t N, int32_t& NOUT, Real* P1, Real* P2, Real* P3, Real* W) {
    NOUT = N;
    if (N == 1) {
        P1[0] = P2[0] = P3[0] = Real(0.25);
        W[0] = Real(1.0);
    } else if (N == 4) {
        // a + 3b = 1, so each point has one coordinate a and three b. The row (b, b, b) is the
        // point whose unstored fourth coordinate is a.
        const Real a = Real(0.5854102), b = Real(0.1381966);
        const Real pts[4][3] = {{a, b, b}, {b, a, b}, {b, b, a}, {b, b, b}};
        for (int i = 0; i < 4; ++i) {
            P1[i] = pts[i][0], P2[i] = pts[i][1], P3[i] = pts[i][2];
            W[i] = Real(0.25);
        }
    } else {
        // Any other N ends here, 0 and 5 alike, and five entries are written whatever was asked.
        NOUT = 5;
        const Real h = Real(0.5), s = Real(1.0) / Real(6.0);
        // The row (s, s, s) leaves 1 - 3/6 = 0.5 for the fourth coordinate, so the large
        // coordinate is in turn the first, second, fourth and third.
        const Real pts[5][3] = {
            {Real(0.25), Real(0.25), Real(0.25)}, {h, s, s}, {s, h, s}, {s, s, s}, {s, s, h}};
        for (int i = 0; i < 5; ++i) {
            P1[i] = pts[i][0], P2[i] = pts[i][1], P3[i] = pts[i][2];
            // The negative weight belongs to the centroid, which must therefore stay in row 0;
            // -4/5 + 4 * 9/20 = 1.
            W[i] = i == 0 ? -Real(4.0) / Real(5.0) : Real(9.0) / Real(20.0);
        }
    }
}

template <typename Real>
void sgaus_impl(int32_t& N, int32_t& NPTS, Real* R, Real* S, Real* T, Real* W, Real* XG, Real* WG) {
    // N becomes the count actually chosen before the loops use it, so the points agree with the
    // one-dimensional rule returned in XG and WG.
    N = legendre(N, 3, XG, WG);
    NPTS = 0;
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            for (int32_t k = 0; k < N; ++k) {
                // T varies fastest and R slowest: for N = 3, i = 2, j = 0 and k = 1 land at 2 * 9
                // + 0 * 3 + 1 = 19. Reordering the loops would renumber the points.
                R[NPTS] = XG[i], S[NPTS] = XG[j], T[NPTS] = XG[k];
                W[NPTS] = WG[i] * WG[j] * WG[k];
                ++NPTS;
            }
}

template <typename Real> void tgaus_impl(int32_t N, int32_t& NOUT, Real* L1, Real* L2, Real* W) {
    // The one-point rule is set in advance, so the default case has only NOUT to correct: N = 5
    // gives the centroid alone.
    const TriPoint<Real>* rule = kTri1<Real>;
    NOUT = N;
    switch (N) {
    case 3:
        rule = kTri3<Real>;
        break;
    case 4:
        rule = kTri4<Real>;
        break;
    case 6:
        rule = kTri6<Real>;
        break;
    case 7:
        rule = kTri7<Real>;
        break;
    case 12:
        rule = kTri12<Real>;
        break;
    case 16:
        rule = kTri16<Real>;
        break;
    default:
        NOUT = 1;
    }
    // Each case label equals the length of its table; a larger label would make this loop read
    // beyond the table.
    for (int32_t i = 0; i < NOUT; ++i) {
        L1[i] = rule[i].l1, L2[i] = rule[i].l2;
        W[i] = rule[i].w;
    }
}

template <typename Real> void qgaus_impl(int32_t& N, int32_t& NPTS, Real* R, Real* S, Real* W) {
    // Four entries match the limit of 4 passed to legendre; unlike in sgaus_impl, the
    // one-dimensional rule is not returned.
    Real x[4], w[4];
    N = legendre(N, 4, x, w);
    NPTS = 0;
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) {
            // S varies fastest: with N = 4, i = 1 and j = 2 land at 1 * 4 + 2 = 6.
            R[NPTS] = x[i], S[NPTS] = x[j];
            W[NPTS] = w[i] * w[j];
            ++NPTS;
        }
}

// The rules in single precision, as the Parts give them, and in double precision for the
// element equations of the solvers: the same points, their closed forms (1/sqrt(3), 5/9, ...)
// evaluated in double precision and their tabulated decimals taken as they stand.
#define KORVID_GAUSS_RULES(F)                                                                      \
    void VGAUS(int32_t N, int32_t& NOUT, F* P1, F* P2, F* P3, F* W) {                              \
        vgaus_impl(N, NOUT, P1, P2, P3, W);                                                        \
    }                                                                                              \
    void SGAUS(int32_t& N, int32_t& NPTS, F* R, F* S, F* T, F* W, F* XG, F* WG) {                  \
        sgaus_impl(N, NPTS, R, S, T, W, XG, WG);                                                   \
    }                                                                                              \
    void TGAUS(int32_t N, int32_t& NOUT, F* L1, F* L2, F* W) { tgaus_impl(N, NOUT, L1, L2, W); }   \
    void QGAUS(int32_t& N, int32_t& NPTS, F* R, F* S, F* W) { qgaus_impl(N, NPTS, R, S, W); }
// Real is deduced from the pointer arguments, so each overload computes in its own precision and
// fills the caller's arrays without conversion.
KORVID_GAUSS_RULES(float)
KORVID_GAUSS_RULES(double)
#undef KORVID_GAUSS_RULES

} // namespace korvid::felib
