// Gauss-Jordan elimination with full pivoting, in single and double precision.
#include "rtd/numerics/fit_kernels.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/numerics/support.hpp"

#include <cmath>
#include <utility>

namespace korvid::rtd {

template <class T> int32_t gauss_jordan(T* a, int32_t n, int32_t np, T* b, int32_t m) {
    if (n > kGaussCapacity) return 3;
    int32_t ipiv[kGaussCapacity + 1], indxr[kGaussCapacity + 1], indxc[kGaussCapacity + 1];
    for (int32_t j = 1; j <= n; ++j) ipiv[j] = 0;
    for (int32_t i = 1; i <= n; ++i) {
        T big = 0;
        int32_t irow = 0, icol = 0;
        for (int32_t j = 1; j <= n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int32_t k = 1; k <= n; ++k) {
                if (ipiv[k] == 0) {
                    if (std::abs(at(a, np, j, k)) >= big) {
                        big = std::abs(at(a, np, j, k));
                        irow = j;
                        icol = k;
                    }
                } else if (ipiv[k] > 1) {
                    return 1;
                }
            }
        }
        if (irow == 0) return 1;
        ++ipiv[icol];
        if (irow != icol) {
            for (int32_t l = 1; l <= n; ++l) std::swap(at(a, np, irow, l), at(a, np, icol, l));
            for (int32_t l = 1; l <= m; ++l) std::swap(at(b, np, irow, l), at(b, np, icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (at(a, np, icol, icol) == T(0)) return 2;
        const T pivinv = T(1) / at(a, np, icol, icol);
        at(a, np, icol, icol) = T(1);
        for (int32_t l = 1; l <= n; ++l) at(a, np, icol, l) = at(a, np, icol, l) * pivinv;
        for (int32_t l = 1; l <= m; ++l) at(b, np, icol, l) = at(b, np, icol, l) * pivinv;
        for (int32_t ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const T dum = at(a, np, ll, icol);
            at(a, np, ll, icol) = T(0);
            for (int32_t l = 1; l <= n; ++l)
                at(a, np, ll, l) = at(a, np, ll, l) - at(a, np, icol, l) * dum;
            for (int32_t l = 1; l <= m; ++l)
                at(b, np, ll, l) = at(b, np, ll, l) - at(b, np, icol, l) * dum;
        }
    }
    for (int32_t l = n; l >= 1; --l) {
        if (indxr[l] == indxc[l]) continue;
        for (int32_t k = 1; k <= n; ++k) std::swap(at(a, np, k, indxr[l]), at(a, np, k, indxc[l]));
    }
    return 0;
}

template int32_t gauss_jordan<float>(float*, int32_t, int32_t, float*, int32_t);
template int32_t gauss_jordan<double>(double*, int32_t, int32_t, double*, int32_t);

namespace {

int32_t report(int32_t status) {
    if (status == 1) library_pause("Singular matrix");
    if (status == 2) library_pause("Singular");
    if (status == 3) library_pause("Matrix order above 100");
    return status;
}

} // namespace

int32_t GAUSSJ(float* a, int32_t n, int32_t np, float* b, int32_t m, int32_t) {
    return report(gauss_jordan(a, n, np, b, m));
}

int32_t DGAUSSJ(double* a, int32_t n, int32_t np, double* b, int32_t m, int32_t) {
    return report(gauss_jordan(a, n, np, b, m));
}

void DGAUSS(double* a, int32_t n, int32_t lda, double* b, int32_t m, int32_t, int32_t& status) {
    status = gauss_jordan(a, n, lda, b, m);
    if (status == 3) status = 1;
}

} // namespace korvid::rtd
