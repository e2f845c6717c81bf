// Levenberg-Marquardt iteration: one damped Gauss-Newton step per call, the fit's state kept
// between the calls. The arithmetic is the shared core of fit_kernels.hpp; what is the
// library's own is the plain 1/sigma^2 weight and the messages with the pause.
#include "rtd/numerics/fit_kernels.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/numerics/support.hpp"

namespace korvid::rtd {

void MRQCOF(const float* x, const float* y, const float* s, int32_t N, const float* a, int32_t M,
            const int32_t* lista, int32_t F, float* alpha, float* beta, int32_t L, float& chisq,
            ModelFunction model) {
    marquardt_curvature(
        y, N, a, lista, F, alpha, beta, L, chisq, false,
        [&](int32_t i, const float* p, float& ymod, float* dyda) { model(x[i], p, ymod, dyda, M); },
        [s](int32_t i) { return 1.0f / (s[i] * s[i]); });
}

namespace {
// The fit in progress.
MarquardtState g_mrq;
} // namespace

void MRQMIN(const float* x, const float* y, const float* s, int32_t N, float* a, int32_t M,
            int32_t* lista, int32_t F, float* covar, float* alpha, int32_t L, float& chisq,
            ModelFunction model, float& alamda) {
    if (M > kMrqCapacity) {
        library_pause(" More than 20 parameters");
        return;
    }
    if (alamda < 0.0f && !complete_lista(lista, M, F)) return;
    (void)marquardt_step(
        g_mrq, a, M, lista, F, covar, alpha, L, chisq, alamda,
        [&](const float* p, float* al, float* be, float& ch) {
            MRQCOF(x, y, s, N, p, M, lista, F, al, be, L, ch, model);
        },
        [](float* c, int32_t n, int32_t np, float* d) { return GAUSSJ(c, n, np, d, 1, 1); });
}

} // namespace korvid::rtd
