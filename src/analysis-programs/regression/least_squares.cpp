// Silent Gauss-Jordan elimination, Levenberg-Marquardt steps and linear least squares of the
// regression programs, written once for one and for two independent variables. The elimination
// and the Marquardt arithmetic are the library's (fit_kernels.hpp); what is the programs' own is
// the weight 0 of a point without a sigma, the residual guard and the way failures are reported.
#include "analysis-programs/regression/least_squares.hpp"

#include "platform/fio/units.hpp"
#include "rtd/numerics/fit_kernels.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/numerics/support.hpp"

namespace korvid::analysis {

namespace {

using rtd::at;

constexpr int32_t kWork = kMaxFitParams + 1; // work vectors indexed from 1

// The abscissae of the points and the routines that evaluate a model and a basis at point i
// (0-based).
struct OneVariable {
    const float* x;
    static constexpr bool kResidualGuard = true;
    void model(Model1 f, int32_t i, float* a, float& y, float* dyda, int32_t na) const {
        f(x[i], a, y, dyda, na);
    }
    void basis(Basis1 f, int32_t i, float* afunc, int32_t ma) const { f(x[i], afunc, ma); }
};
struct TwoVariables {
    const float* x1;
    const float* x2;
    static constexpr bool kResidualGuard = false;
    void model(Model2 f, int32_t i, float* a, float& y, float* dyda, int32_t na) const {
        f(x1[i], x2[i], a, y, dyda, na);
    }
    void basis(Basis2 f, int32_t i, float* afunc, int32_t ma) const { f(x1[i], x2[i], afunc, ma); }
};

float weight(float sig) { return sig > 0.0f ? 1.0f / (sig * sig) : 0.0f; }

// How a routine reacts to an improper parameter list.
enum class ListCheck { Pause, ConsoleLine };

// Completes lista(mfit+1..ma) with the parameters it does not name, in ascending order. 0 for
// a proper list; -1 a parameter named twice; -2 a list that does not name each parameter once.
// An improper list is never used: the fit would index outside its vectors.
int32_t complete_list(int32_t* lista, int32_t ma, int32_t mfit, ListCheck check) {
    auto complain = [check](const char* text) {
        if (check == ListCheck::Pause)
            rtd::library_pause(text);
        else
            (void)fio::write_line(fio::kConsole, text);
    };
    if (ma > kMaxFitParams) {
        complain(" Improper set in LISTA");
        return -2;
    }
    return rtd::check_lista(lista, ma, mfit, check == ListCheck::ConsoleLine, complain);
}

template <class Points, class Model>
void curvature(const Points& p, const float* y, const float* sig, int32_t ndata, float* a,
               int32_t ma, const int32_t* lista, int32_t mfit, float* alpha, float* beta,
               int32_t nalp, float& chisq, Model funcs) {
    rtd::marquardt_curvature(
        y, ndata, a, lista, mfit, alpha, beta, nalp, chisq, Points::kResidualGuard,
        [&](int32_t i, float* q, float& ymod, float* dyda) {
            p.model(funcs, i, q, ymod, dyda, ma);
        },
        [sig](int32_t i) { return weight(sig[i]); });
}

// The fit in progress, from its start call to the next start call.
rtd::MarquardtState g_fit;

template <class Points, class Model>
void marquardt(const Points& p, const float* y, const float* sig, int32_t ndata, float* a,
               int32_t ma, int32_t* lista, int32_t mfit, float* covar, float* alpha, int32_t nca,
               float& chisq, Model funcs, float& alamda, int32_t& ierr) {
    ierr = 0;
    if (alamda < 0.0f && complete_list(lista, ma, mfit, ListCheck::Pause) != 0) {
        ierr = 1;
        return;
    }
    ierr = rtd::marquardt_step(
        g_fit, a, ma, lista, mfit, covar, alpha, nca, chisq, alamda,
        [&](float* q, float* al, float* be, float& ch) {
            curvature(p, y, sig, ndata, q, ma, lista, mfit, al, be, nca, ch, funcs);
        },
        [](float* c, int32_t n, int32_t np, float* d) {
            int32_t status = 0;
            GAUSSJ(c, n, np, d, 1, 1, status);
            return status;
        });
}

// The failures of the linear fit: 0, or the codes of the two-variable form.
enum class LinearForm { One, Two };

template <class Points, class Basis>
int32_t linear(const Points& p, const float* y, const float* sig, int32_t ndata, float* a,
               int32_t ma, int32_t* lista, int32_t mfit, float* covar, int32_t ncvm, float& chisq,
               Basis funcs, LinearForm form, SingularFit singular) {
    // Kept between the points without clearing: a basis need not set every entry.
    static float afunc[kWork] = {};
    const int32_t list = complete_list(
        lista, ma, mfit, form == LinearForm::One ? ListCheck::Pause : ListCheck::ConsoleLine);
    if (list != 0) return list;
    float beta[kWork] = {};
    rtd::linear_normal_equations(
        y, ndata, a, ma, lista, mfit, covar, ncvm, beta, afunc,
        [&](int32_t i, float* values) { p.basis(funcs, i, values, ma); },
        [sig](int32_t i) { return weight(sig[i]); });
    if (singular == SingularFit::GoOn) {
        (void)rtd::GAUSSJ(covar, mfit, ncvm, beta + 1, 1, 1);
    } else {
        int32_t ierr = 0;
        GAUSSJ(covar, mfit, ncvm, beta + 1, 1, 1, ierr);
        if (ierr != 0) {
            if (form == LinearForm::Two) {
                (void)fio::write_line(fio::kConsole, "SINGULAR");
                return -3;
            }
            rtd::library_pause("SINGULAR");
            return 0;
        }
    }
    for (int32_t j = 1; j <= mfit; ++j) a[lista[j - 1] - 1] = beta[j];
    chisq = 0.0f;
    for (int32_t i = 0; i < ndata; ++i) {
        p.basis(funcs, i, afunc + 1, ma);
        if (!(sig[i] > 0.0f)) continue;
        float sum = 0.0f;
        for (int32_t k = 1; k <= ma; ++k) sum += a[k - 1] * afunc[k];
        const float r = (y[i] - sum) / sig[i];
        chisq += r * r;
    }
    rtd::COVSRT(covar, ncvm, ma, lista, mfit);
    return 0;
}

} // namespace

void GAUSSJ(float* a, int32_t n, int32_t np, float* b, int32_t m, int32_t, int32_t& ierr) {
    ierr = rtd::gauss_jordan(a, n, np, b, m);
    if (ierr == 3) ierr = 1;
}

void MRQCOF(const float* x, const float* y, const float* sig, int32_t ndata, float* a, int32_t ma,
            const int32_t* lista, int32_t mfit, float* alpha, float* beta, int32_t nalp,
            float& chisq, Model1 funcs) {
    curvature(OneVariable{x}, y, sig, ndata, a, ma, lista, mfit, alpha, beta, nalp, chisq, funcs);
}

void MRQMIN(const float* x, const float* y, const float* sig, int32_t ndata, float* a, int32_t ma,
            int32_t* lista, int32_t mfit, float* covar, float* alpha, int32_t nca, float& chisq,
            Model1 funcs, float& alamda, int32_t& ierr) {
    marquardt(OneVariable{x}, y, sig, ndata, a, ma, lista, mfit, covar, alpha, nca, chisq, funcs,
              alamda, ierr);
}

void LFIT(const float* x, const float* y, const float* sig, int32_t ndata, float* a, int32_t ma,
          int32_t* lista, int32_t mfit, float* covar, int32_t ncvm, float& chisq, Basis1 funcs,
          SingularFit singular) {
    (void)linear(OneVariable{x}, y, sig, ndata, a, ma, lista, mfit, covar, ncvm, chisq, funcs,
                 LinearForm::One, singular);
}

void MRQCOF2(const float* x1, const float* x2, const float* y, const float* sig, int32_t ndata,
             float* a, int32_t ma, const int32_t* lista, int32_t mfit, float* alpha, float* beta,
             int32_t nalp, float& chisq, Model2 funcs) {
    curvature(TwoVariables{x1, x2}, y, sig, ndata, a, ma, lista, mfit, alpha, beta, nalp, chisq,
              funcs);
}

void MRQMIN2(const float* x1, const float* x2, const float* y, const float* sig, int32_t ndata,
             float* a, int32_t ma, int32_t* lista, int32_t mfit, float* covar, float* alpha,
             int32_t nca, float& chisq, Model2 funcs, float& alamda, int32_t& ierr) {
    marquardt(TwoVariables{x1, x2}, y, sig, ndata, a, ma, lista, mfit, covar, alpha, nca, chisq,
              funcs, alamda, ierr);
}

void LFIT2(const float* x1, const float* x2, const float* y, const float* sig, int32_t ndata,
           float* a, int32_t ma, int32_t* lista, int32_t mfit, float* covar, int32_t ncvm,
           float& chisq, Basis2 funcs, int32_t& ierr) {
    ierr = linear(TwoVariables{x1, x2}, y, sig, ndata, a, ma, lista, mfit, covar, ncvm, chisq,
                  funcs, LinearForm::Two, SingularFit::Keep);
}

} // namespace korvid::analysis
