// Covariance spreading, general linear least squares and the tridiagonal solver.
#include "rtd/numerics/fit_kernels.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/numerics/support.hpp"

#include <utility>

namespace korvid::rtd {

void COVSRT(float* c, int32_t L, int32_t M, const int32_t* lista, int32_t F) {
    for (int32_t j = 1; j <= M - 1; ++j)
        for (int32_t i = j + 1; i <= M; ++i) at(c, L, i, j) = 0.0f;
    for (int32_t i = 1; i <= F - 1; ++i) {
        for (int32_t j = i + 1; j <= F; ++j) {
            const int32_t li = lista[i - 1], lj = lista[j - 1];
            if (lj > li)
                at(c, L, lj, li) = at(c, L, i, j);
            else
                at(c, L, li, lj) = at(c, L, i, j);
        }
    }
    const float swap = at(c, L, 1, 1);
    for (int32_t j = 1; j <= M; ++j) {
        at(c, L, 1, j) = at(c, L, j, j);
        at(c, L, j, j) = 0.0f;
    }
    at(c, L, lista[0], lista[0]) = swap;
    for (int32_t j = 2; j <= F; ++j) at(c, L, lista[j - 1], lista[j - 1]) = at(c, L, 1, j);
    for (int32_t j = 2; j <= M; ++j)
        for (int32_t i = 1; i <= j - 1; ++i) at(c, L, i, j) = at(c, L, j, i);
}

void LFIT(const float* x, const float* y, const float* s, int32_t N, float* a, int32_t M,
          int32_t* lista, int32_t F, float* c, int32_t L, float& chisq, BasisFunction basis) {
    if (M > kLfitCapacity) {
        library_pause(" More than 50 parameters");
        return;
    }
    if (!complete_lista(lista, M, F)) return;
    float afunc[kLfitCapacity + 1], beta[kLfitCapacity + 1];
    linear_normal_equations(
        y, N, a, M, lista, F, c, L, beta, afunc,
        [&](int32_t i, float* values) { basis(x[i], values, M); },
        [s](int32_t i) { return 1.0f / (s[i] * s[i]); });
    if (GAUSSJ(c, F, L, beta + 1, 1, 1) != 0) return;
    for (int32_t j = 1; j <= F; ++j) a[lista[j - 1] - 1] = beta[j];
    chisq = 0.0f;
    for (int32_t i = 1; i <= N; ++i) {
        basis(x[i - 1], afunc + 1, M);
        float sum = 0.0f;
        for (int32_t j = 1; j <= M; ++j) sum += a[j - 1] * afunc[j];
        const float r = (y[i - 1] - sum) / s[i - 1];
        chisq += r * r;
    }
    COVSRT(c, L, M, lista, F);
}

void TRIDAG(const float* a, const float* b, const float* c, const float* r, float* u, int32_t n) {
    if (n > kTridagCapacity) {
        library_pause(" Tridiagonal system above order 100");
        return;
    }
    float gam[kTridagCapacity + 1];
    tridiagonal(a, b, c, r, u, n, gam);
}

void tridiagonal(const float* a, const float* b, const float* c, const float* r, float* u,
                 int32_t n, float* gam) {
    float bet = b[0];
    u[0] = r[0] / bet;
    for (int32_t j = 2; j <= n; ++j) {
        gam[j] = c[j - 2] / bet;
        bet = b[j - 1] - a[j - 1] * gam[j];
        u[j - 1] = (r[j - 1] - a[j - 1] * u[j - 2]) / bet;
    }
    for (int32_t j = n - 1; j >= 1; --j) u[j - 1] = u[j - 1] - gam[j + 1] * u[j];
}

} // namespace korvid::rtd
