// The cores of the fitting routines, shared by the library and the regression programs. Each
// caller keeps its own way of reporting a failure (a message and the pause, a silent code, a
// console line) and its own weighting of the points; the arithmetic, and the order in which it
// is done, is written only here.
//
// Arrays are pointers to element 1; matrices are stored by columns with the leading dimension
// given (see numerics.hpp).
#pragma once
#include "rtd/numerics/numerics.hpp"
#include "rtd/numerics/support.hpp"

#include <cmath>
#include <cstdint>

namespace korvid::rtd {

// Gauss-Jordan elimination with full pivoting: a (n x n, leading dimension np) becomes its
// inverse, b (m right-hand sides, leading dimension np) the solutions. Status 0 success, 1 a
// column met again after its pivot (or no candidate at all, which only values that are not
// numbers cause), 2 a zero pivot, 3 an order above kGaussCapacity. The elimination stops at the
// first failure, leaving a and b partly reduced. Instantiated for float and double.
template <class T> int32_t gauss_jordan(T* a, int32_t n, int32_t np, T* b, int32_t m);

// Tridiagonal elimination without pivoting (the arguments as for TRIDAG); gam is work space of
// n + 1 entries. No check of n: that is the caller's.
void tridiagonal(const float* a, const float* b, const float* c, const float* r, float* u,
                 int32_t n, float* gam);

// The normal equations of a linear fit: c (leading dimension ld) and beta(1..mfit) from the
// points, the parameters not fitted (lista(mfit+1..ma)) taken off y at their values in a.
// basis(i, values) gives the basis functions values(1..ma) at point i (0-based), written into
// afunc + 1; weight(i) gives the point's 1/sigma^2.
template <class Basis, class Weight>
void linear_normal_equations(const float* y, int32_t ndata, const float* a, int32_t ma,
                             const int32_t* lista, int32_t mfit, float* c, int32_t ld, float* beta,
                             float* afunc, Basis basis, Weight weight) {
    for (int32_t j = 1; j <= mfit; ++j) {
        for (int32_t k = 1; k <= mfit; ++k) at(c, ld, j, k) = 0.0f;
        beta[j] = 0.0f;
    }
    for (int32_t i = 0; i < ndata; ++i) {
        basis(i, afunc + 1);
        float ym = y[i];
        for (int32_t j = mfit + 1; j <= ma; ++j)
            ym = ym - a[lista[j - 1] - 1] * afunc[lista[j - 1]];
        const float w = weight(i);
        for (int32_t j = 1; j <= mfit; ++j) {
            const float wt = afunc[lista[j - 1]] * w;
            for (int32_t k = 1; k <= j; ++k) at(c, ld, j, k) += wt * afunc[lista[k - 1]];
            beta[j] += ym * wt;
        }
    }
    for (int32_t j = 2; j <= mfit; ++j)
        for (int32_t k = 1; k <= j - 1; ++k) at(c, ld, k, j) = at(c, ld, j, k);
}

// The state of a Levenberg-Marquardt fit between its calls. Each caller owns one, so the
// library's fit and a program's own fit never share theirs.
struct MarquardtState {
    float beta[kMrqCapacity] = {};
    float atry[kMrqCapacity] = {};
    float da[kMrqCapacity] = {};
    float ochisq = 0.0f;
};

// Curvature matrix alpha (leading dimension nalp), gradient beta and chi-square of the mfit
// fitted parameters at a. eval(i, a, ymod, dyda) gives the model value and its derivatives
// dyda(1..ma) at point i (0-based); weight(i) gives the point's 1/sigma^2. With the residual
// guard a residual above 1e10 in magnitude makes chi-square 1e20 and ends the sum.
template <class Params, class Eval, class Weight>
void marquardt_curvature(const float* y, int32_t ndata, Params* a, const int32_t* lista,
                         int32_t mfit, float* alpha, float* beta, int32_t nalp, float& chisq,
                         bool residual_guard, Eval eval, Weight weight) {
    float dyda[kMrqCapacity + 1] = {};
    for (int32_t j = 1; j <= mfit; ++j) {
        for (int32_t k = 1; k <= j; ++k) at(alpha, nalp, j, k) = 0.0f;
        beta[j - 1] = 0.0f;
    }
    chisq = 0.0f;
    for (int32_t i = 0; i < ndata; ++i) {
        float ymod = 0.0f;
        eval(i, a, ymod, dyda + 1);
        const float w = weight(i);
        const float dy = y[i] - ymod;
        if (residual_guard && std::fabs(dy) > 1.0e10f) {
            chisq = 1.0e20f;
            return;
        }
        for (int32_t j = 1; j <= mfit; ++j) {
            const float wt = dyda[lista[j - 1]] * w;
            for (int32_t k = 1; k <= j; ++k) at(alpha, nalp, j, k) += wt * dyda[lista[k - 1]];
            beta[j - 1] += dy * wt;
        }
        chisq += dy * dy * w;
    }
    for (int32_t j = 2; j <= mfit; ++j)
        for (int32_t k = 1; k <= j - 1; ++k) at(alpha, nalp, k, j) = at(alpha, nalp, j, k);
}

// One Levenberg-Marquardt call after the caller has checked lista (when alamda < 0): alamda < 0
// starts a fit, > 0 takes a step, 0 leaves the covariance matrix of all ma parameters in
// covar. curvature(p, alpha, beta, chisq) evaluates the fit at p; solve(covar, mfit, nca, da)
// solves the damped system and returns 0 or its failure, which ends the call and is returned.
template <class Curvature, class Solve>
int32_t marquardt_step(MarquardtState& st, float* a, int32_t ma, const int32_t* lista, int32_t mfit,
                       float* covar, float* alpha, int32_t nca, float& chisq, float& alamda,
                       Curvature curvature, Solve solve) {
    if (alamda < 0.0f) {
        alamda = 0.001f;
        curvature(a, alpha, st.beta, chisq);
        st.ochisq = chisq;
        for (int32_t j = 0; j < ma; ++j) st.atry[j] = a[j];
    }
    for (int32_t j = 1; j <= mfit; ++j) {
        for (int32_t k = 1; k <= mfit; ++k) at(covar, nca, j, k) = at(alpha, nca, j, k);
        at(covar, nca, j, j) = at(alpha, nca, j, j) * (1.0f + alamda);
        st.da[j - 1] = st.beta[j - 1];
    }
    if (const int32_t failed = solve(covar, mfit, nca, st.da); failed != 0) return failed;
    if (alamda == 0.0f) {
        COVSRT(covar, nca, ma, lista, mfit);
        return 0;
    }
    for (int32_t j = 1; j <= mfit; ++j) {
        const int32_t l = lista[j - 1] - 1;
        st.atry[l] = a[l] + st.da[j - 1];
    }
    curvature(st.atry, covar, st.da, chisq);
    if (chisq < st.ochisq) {
        alamda = 0.1f * alamda;
        st.ochisq = chisq;
        for (int32_t j = 1; j <= mfit; ++j) {
            for (int32_t k = 1; k <= mfit; ++k) at(alpha, nca, j, k) = at(covar, nca, j, k);
            st.beta[j - 1] = st.da[j - 1];
            const int32_t l = lista[j - 1] - 1;
            a[l] = st.atry[l];
        }
    } else {
        alamda = 10.0f * alamda;
        chisq = st.ochisq;
    }
    return 0;
}

} // namespace korvid::rtd
