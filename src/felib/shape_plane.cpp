// Shape functions, global derivatives and element measure of curves and plane elements.
#include "felib/shape_plane.hpp"

#include "core/messages.hpp"
#include "felib/shape_common.hpp"

#include <cmath>

namespace korvid::felib {

namespace {

// Local node positions of the quadrilateral: corners, edge midpoints, centre.
constexpr float kQuadR[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr float kQuadS[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

// Straight triangle of the first three nodes: twice its signed area and, unless that is 0,
// the gradients of the area coordinates.
template <typename T> T corner_gradients(const T* X, const T* Y, T* gx, T* gy) {
    const T A2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (A2 == T(0.0)) return A2;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (j + 1) % 3;
        gx[i] = (Y[j] - Y[k]) / A2;
        gy[i] = (X[k] - X[j]) / A2;
    }
    return A2;
}

// Centre bubble 27 L1 L2 L3 into entry [e].
template <typename T>
void bubble(const T* L, const T* gx, const T* gy, int e, T* SHF, T* DNX, T* DNY) {
    SHF[e] = T(27.0) * L[0] * L[1] * L[2];
    DNX[e] = T(27.0) * (L[0] * L[2] * gx[1] + L[1] * L[2] * gx[0] + L[0] * L[1] * gx[2]);
    DNY[e] = T(27.0) * (L[0] * L[2] * gy[1] + L[1] * L[2] * gy[0] + L[0] * L[1] * gy[2]);
}

// A function of the area coordinates with its first and second partial derivatives.
template <typename T> struct LFun {
    T v = 0, d[3] = {0, 0, 0}, h[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

// a += s * b, the value kept in the order (a + s*b).
template <typename T> void add_scaled(LFun<T>& a, T s, const LFun<T>& b) {
    a.v = a.v + s * b.v;
    for (int m = 0; m < 3; ++m) {
        a.d[m] += s * b.d[m];
        for (int n = 0; n < 3; ++n) a.h[m][n] += s * b.h[m][n];
    }
}

// L_i^2 L_j.
template <typename T> LFun<T> sq_times(const T* L, int i, int j) {
    LFun<T> f;
    f.v = L[i] * L[i] * L[j];
    f.d[i] = T(2.0) * L[i] * L[j];
    f.d[j] = L[i] * L[i];
    f.h[i][i] = T(2.0) * L[j];
    f.h[i][j] = f.h[j][i] = T(2.0) * L[i];
    return f;
}

} // namespace

template <typename T>
int32_t quad_values(int32_t N, int32_t capacity, T R, T S, T* SHF, T* DNR, T* DNS) {
    const int32_t n = N < 0 ? 0 : (N > capacity ? capacity : N);
    if (N == 4) {
        for (int i = 0; i < 4; ++i) {
            const T a = R * T(kQuadR[i]), b = S * T(kQuadS[i]);
            SHF[i] = (1 + a) * (1 + b) / 4;
            DNR[i] = T(kQuadR[i]) * (1 + b) / 4;
            DNS[i] = T(kQuadS[i]) * (1 + a) / 4;
        }
        return 4;
    }
    for (int i = 0; i < n; ++i) {
        const T Ri = T(kQuadR[i]), Si = T(kQuadS[i]);
        const T a = R * Ri, b = S * Si;
        if (i < 4) {
            SHF[i] = (1 + a) * (1 + b) * (a + b - 1) / 4;
            DNR[i] = Ri * (1 + b) * (2 * a + b) / 4;
            DNS[i] = Si * (1 + a) * (2 * b + a) / 4;
        } else if (i == 4 || i == 6) {
            SHF[i] = (1 + b) * (1 - R * R) / 2;
            DNR[i] = -(1 + b) * R;
            DNS[i] = Si * (1 - R * R) / 2;
        } else {
            SHF[i] = (1 + a) * (1 - S * S) / 2;
            DNR[i] = Ri * (1 - S * S) / 2;
            DNS[i] = -(1 + a) * S;
        }
    }
    return n;
}

template <typename T>
void fdcr_impl(int32_t N, const T* X, const T* Y, T R, T* SHF, T* DSHF, T* DNX, T* DNY, T& DET) {
    int n;
    if (N == 2) {
        n = 2;
        SHF[0] = (1 - R) / 2, SHF[1] = (1 + R) / 2;
        DSHF[0] = -T(0.5), DSHF[1] = T(0.5);
    } else {
        // Sums run over the three nodes of this form whatever N says, so that no entry past
        // the form is read.
        n = 3;
        SHF[0] = -R * (1 - R) / 2, SHF[1] = R * (1 + R) / 2, SHF[2] = 1 - R * R;
        DSHF[0] = R - T(0.5), DSHF[1] = R + T(0.5), DSHF[2] = -2 * R;
    }
    T xR = 0, yR = 0;
    for (int i = 0; i < n; ++i) {
        xR += X[i] * DSHF[i];
        yR += Y[i] * DSHF[i];
    }
    for (int i = 0; i < n; ++i) {
        DNX[i] = xR != T(0.0) ? DSHF[i] / xR : T(0.0);
        DNY[i] = yR != T(0.0) ? DSHF[i] / yR : T(0.0);
    }
    DET = std::sqrt(xR * xR + yR * yR);
}

template <typename T>
void fdft_impl(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {
    if (N != 3 && N != -3 && N != 4 && N != 6 && N != 7) return;
    const T L[3] = {R, S, 1 - R - S};
    T gx[3], gy[3];
    if (N != 6) {
        const T A2 = corner_gradients(X, Y, gx, gy);
        // A degenerate triangle has no area: a stale DET would integrate it as the caller's
        // previous element.
        if (A2 == T(0.0)) {
            DET = T(0.0);
            return;
        }
        if (N == 7) {
            bubble(L, gx, gy, 6, SHF, DNX, DNY);
        } else {
            DET = std::fabs(A2) / 2;
            for (int i = 0; i < 3; ++i) {
                if (N == -3) {
                    SHF[i] = 1 - 2 * L[i];
                    DNX[i] = -2 * gx[i];
                    DNY[i] = -2 * gy[i];
                } else {
                    SHF[i] = L[i];
                    DNX[i] = gx[i];
                    DNY[i] = gy[i];
                }
            }
            if (N == 4) bubble(L, gx, gy, 3, SHF, DNX, DNY);
            return;
        }
    }
    // Quadratic isoparametric triangle (N = 6, and functions 1-6 of N = 7).
    const T xR = (4 * L[0] - 1) * X[0] - (4 * L[2] - 1) * X[2] +
                 4 * (L[1] * X[3] - L[1] * X[4] + (L[2] - L[0]) * X[5]);
    const T xS = (4 * L[1] - 1) * X[1] - (4 * L[2] - 1) * X[2] +
                 4 * (L[0] * X[3] + (L[2] - L[1]) * X[4] - L[0] * X[5]);
    const T yR = (4 * L[0] - 1) * Y[0] - (4 * L[2] - 1) * Y[2] +
                 4 * (L[1] * Y[3] - L[1] * Y[4] + (L[2] - L[0]) * Y[5]);
    const T yS = (4 * L[1] - 1) * Y[1] - (4 * L[2] - 1) * Y[2] +
                 4 * (L[0] * Y[3] + (L[2] - L[1]) * Y[4] - L[0] * Y[5]);
    const T D = xR * yS - xS * yR;
    if (D == T(0.0)) {
        DET = T(0.0);
        return;
    }
    DET = std::fabs(D) / 2;
    gx[0] = yS / D, gx[1] = -yR / D, gx[2] = -(gx[0] + gx[1]);
    gy[0] = -xS / D, gy[1] = xR / D, gy[2] = -(gy[0] + gy[1]);
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        SHF[i] = (2 * L[i] - 1) * L[i];
        SHF[i + 3] = 4 * L[i] * L[j];
        DNX[i] = (4 * L[i] - 1) * gx[i];
        DNX[i + 3] = 4 * (L[i] * gx[j] + L[j] * gx[i]);
        DNY[i] = (4 * L[i] - 1) * gy[i];
        DNY[i + 3] = 4 * (L[i] * gy[j] + L[j] * gy[i]);
    }
}

template <typename T>
void fdf3_impl(const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T* DNXX, T* DNYY, T* DNXY,
               T& DET) {
    const T L[3] = {R, S, 1 - R - S};
    T gx[3], gy[3];
    const T A2 = corner_gradients(X, Y, gx, gy);
    LFun<T> P;
    P.v = L[0] * L[1] * L[2];
    for (int m = 0; m < 3; ++m) {
        const int j = (m + 1) % 3, k = (j + 1) % 3;
        P.d[m] = L[j] * L[k];
        P.h[j][k] = P.h[k][j] = L[m];
    }
    LFun<T> fn[9];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (j + 1) % 3;
        LFun<T>& v = fn[3 * i];
        v.v = L[i] * L[i] * (3 - 2 * L[i]);
        v.d[i] = 6 * L[i] * (1 - L[i]);
        v.h[i][i] = 6 - 12 * L[i];
        add_scaled(v, T(2.0), P);
        const LFun<T> qj = sq_times(L, i, j), qk = sq_times(L, i, k);
        for (int c = 0; c < 2; ++c) {
            const T* C = c == 0 ? X : Y;
            LFun<T>& f = fn[3 * i + 1 + c];
            LFun<T> tj = qj, tk = qk;
            add_scaled(tj, T(0.5), P);
            add_scaled(tk, T(0.5), P);
            add_scaled(f, C[j] - C[i], tj);
            add_scaled(f, C[k] - C[i], tk);
        }
    }
    for (int e = 0; e < 9; ++e) SHF[e] = fn[e].v;
    if (A2 == T(0.0)) {
        DET = T(0.0);
        return;
    }
    DET = std::fabs(A2) / 2;
    for (int e = 0; e < 9; ++e) {
        T dx = 0, dy = 0, dxx = 0, dyy = 0, dxy = 0;
        for (int m = 0; m < 3; ++m) {
            dx += fn[e].d[m] * gx[m];
            dy += fn[e].d[m] * gy[m];
            for (int n = 0; n < 3; ++n) {
                dxx += fn[e].h[m][n] * gx[m] * gx[n];
                dyy += fn[e].h[m][n] * gy[m] * gy[n];
                dxy += fn[e].h[m][n] * gx[m] * gy[n];
            }
        }
        DNX[e] = dx, DNY[e] = dy;
        DNXX[e] = dxx, DNYY[e] = dyy, DNXY[e] = dxy;
    }
}

template <typename T>
void fdft3_impl(const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {
    const T L[3] = {R, S, 1 - R - S};
    T gx[3], gy[3];
    const T A2 = corner_gradients(X, Y, gx, gy);
    for (int i = 0; i < 3; ++i) SHF[i] = 1 - L[i] / 2;
    if (A2 == T(0.0)) {
        DET = T(0.0);
        return;
    }
    DET = std::fabs(A2) / 2;
    for (int i = 0; i < 3; ++i) {
        DNX[i] = -T(0.5) * gx[i];
        DNY[i] = -T(0.5) * gy[i];
    }
}

template <typename T>
void fdfq_impl(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {
    T DNR[9], DNS[9];
    const int32_t n = quad_values(N, 9, R, S, SHF, DNR, DNS);
    if (N == 9) {
        const T oR = 1 - R * R, oS = 1 - S * S;
        const T B = oR * oS, BR = -2 * R * oS, BS = -2 * S * oR;
        for (int i = 0; i < 8; ++i) {
            const T f = i < 4 ? T(0.25) : -T(0.5);
            SHF[i] += f * B;
            DNR[i] += f * BR;
            DNS[i] += f * BS;
        }
        SHF[8] = B, DNR[8] = BR, DNS[8] = BS;
    }
    T xR = 0, xS = 0, yR = 0, yS = 0;
    for (int i = 0; i < n; ++i) {
        xR += X[i] * DNR[i];
        xS += X[i] * DNS[i];
        yR += Y[i] * DNR[i];
        yS += Y[i] * DNS[i];
    }
    DET = xR * yS - xS * yR;
    if (DET == T(0.0)) {
        core::message(core::kMsgError, " FDFQ zero determinant");
        DET = T(0.0);
        return;
    }
    for (int i = 0; i < n; ++i) {
        DNX[i] = (yS * DNR[i] - yR * DNS[i]) / DET;
        DNY[i] = (xR * DNS[i] - xS * DNR[i]) / DET;
    }
}

template <typename T> void fdq_impl(int32_t N, T R, T S, T* SHF, T* DNR, T* DNS) {
    quad_values(N, 8, R, S, SHF, DNR, DNS);
}

template <typename T>
void fdfqq_impl(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T& DET, T& XP, T& YP, T& XR,
                T& XS, T& YR, T& YS) {
    T DNR[8], DNS[8];
    const int32_t n = quad_values(N, 8, R, S, SHF, DNR, DNS);
    XP = YP = XR = XS = YR = YS = 0;
    for (int i = 0; i < n; ++i) {
        XP += SHF[i] * X[i];
        YP += SHF[i] * Y[i];
        XR += X[i] * DNR[i];
        XS += X[i] * DNS[i];
        YR += Y[i] * DNR[i];
        YS += Y[i] * DNS[i];
    }
    DET = XR * YS - XS * YR;
}

template int32_t quad_values<float>(int32_t, int32_t, float, float, float*, float*, float*);
template int32_t quad_values<double>(int32_t, int32_t, double, double, double*, double*, double*);

// The routines in single precision, as the Parts give them, and in double precision for the
// element equations of the solvers: the same formulas and order of operations.
#define KORVID_PLANE_SHAPES(T)                                                                     \
    void FDCR(int32_t N, const T* X, const T* Y, T R, T* SHF, T* DSHF, T* DNX, T* DNY, T& DET) {   \
        fdcr_impl(N, X, Y, R, SHF, DSHF, DNX, DNY, DET);                                           \
    }                                                                                              \
    void FDFT(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {       \
        fdft_impl(N, X, Y, R, S, SHF, DNX, DNY, DET);                                              \
    }                                                                                              \
    void FDF3(const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T* DNXX, T* DNYY, T* DNXY, \
              T& DET) {                                                                            \
        fdf3_impl(X, Y, R, S, SHF, DNX, DNY, DNXX, DNYY, DNXY, DET);                               \
    }                                                                                              \
    void FDFT3(const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {                 \
        fdft3_impl(X, Y, R, S, SHF, DNX, DNY, DET);                                                \
    }                                                                                              \
    void FDFQ(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T* DNX, T* DNY, T& DET) {       \
        fdfq_impl(N, X, Y, R, S, SHF, DNX, DNY, DET);                                              \
    }                                                                                              \
    void FDQ(int32_t N, T R, T S, T* SHF, T* DNR, T* DNS) { fdq_impl(N, R, S, SHF, DNR, DNS); }    \
    void FDFQQ(int32_t N, const T* X, const T* Y, T R, T S, T* SHF, T& DET, T& XP, T& YP, T& XR,   \
               T& XS, T& YR, T& YS) {                                                              \
        fdfqq_impl(N, X, Y, R, S, SHF, DET, XP, YP, XR, XS, YR, YS);                               \
    }
KORVID_PLANE_SHAPES(float)
KORVID_PLANE_SHAPES(double)
#undef KORVID_PLANE_SHAPES

} // namespace korvid::felib
