// The nonlinear regression program of one variable: linearised start, Levenberg-Marquardt
// iterations per model and start variant, and the report of the best fit.
#include "analysis-programs/zobrin/zobrin.hpp"

#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/regression/exchange_files.hpp"
#include "analysis-programs/regression/fit_models.hpp"
#include "analysis-programs/regression/least_squares.hpp"
#include "analysis-programs/zobrin/models.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace korvid::analysis {

namespace {

constexpr int kDebugUnit = 2;
constexpr const char* kDebugFile = "$ZOBRIN.DBG";
constexpr int32_t kNp = kZobrinParams; // leading dimension of the fit matrices

PointTable g_points;
int32_t g_ma = 0; // parameters of the model being fitted

float model_value(float x) {
    float y = 0.0f, dyda[kNp];
    FUN1(x, ModelBlock1.A, y, dyda, g_ma);
    return y;
}

bool write_placeholder() {
    if (!open_output(kExchangeUnit, kReportFile)) return false;
    (void)fio::write_line(kExchangeUnit, " ERROR IN ZOBRIN PROCESSING");
    return close_output(kExchangeUnit);
}

// The report of the accepted fit: statistics over the weighted points, then the records.
void report(int32_t model, float ymean, float chisq, float q, const float* covar) {
    const PointTable& t = g_points;
    float sse = 0.0f, sst = 0.0f, ymin = 1.0e10f, ymax = -1.0e10f;
    int32_t npos = 0;
    for (int32_t i = 0; i < t.n; ++i) {
        if (!(t.sig[i] > 0.0f)) continue;
        const float ym = model_value(t.x[i]);
        sse += (t.y[i] - ym) * (t.y[i] - ym);
        sst += (t.y[i] - ymean) * (t.y[i] - ymean);
        ymin = std::min(ymin, t.y[i]);
        ymax = std::max(ymax, t.y[i]);
        ++npos;
    }
    OneVariableReport r;
    r.record1 = fio::fmt("(I3,A)", model, model_title(model));
    r.count_text = " -parameters:";
    r.ma = g_ma;
    r.a = ModelBlock1.A;
    r.n = t.n;
    r.r = sst > 0.0f ? std::sqrt(std::max(0.0f, 1.0f - sse / sst)) : 0.0f;
    r.stdev = npos > g_ma ? std::sqrt(sse / float(npos - g_ma)) : 0.0f;
    r.chisq = chisq;
    r.q = q;
    r.covar = covar;
    r.ld = kNp;
    r.prediction_heading = " PREDICTION (X,Ydata,Ymodel)";
    r.ymin = ymin;
    r.ymax = ymax;
    r.model = model_value;
    (void)write_report(r, t);
}

void log_fit(int32_t model, float chisq) {
    const std::span<const float> a(ModelBlock1.A, size_t(g_ma));
    for (int u : {fio::kConsole, kDebugUnit}) {
        (void)fio::write_fmt(u, "(' MODEL',I3,' CHISQ=',E12.5)", model, chisq);
        (void)fio::write_fmt(u, "(' P:',8E11.3)", a);
    }
}

} // namespace

int ZOBRIN() {
    PointTable& t = g_points;
    std::string why;
    if (const int not_read = points_not_read(read_points(kDataFile, 1, t, why), why))
        return not_read;
    // Files it cannot write stop the run before any fit.
    if (!open_output(kDebugUnit, kDebugFile) || !write_placeholder()) return kRunGaveUp;
    // A run that reports no fit has failed: ZOBRIN.OUT holds the placeholder.
    auto gave_up = [](std::string_view reason) {
        (void)close_output(kDebugUnit);
        return failed_run(reason, kRunGaveUp);
    };
    const int32_t n = t.n;
    const float range = std::fabs(t.x[n - 1] - t.x[0]);
    if (range <= 1.0e-10f)
        return gave_up(" ERROR: the first and the last X of ZOBRIN.DAT are equal");
    if (t.head > kOneVariableModels) return gave_up(" ERROR: no model above 25 in ZOBRIN.DAT");

    DataSummary d;
    d.x = t.x;
    d.y = t.y;
    d.n = n;
    d.range = range;
    // Most start values are scales of the last X; a data set ending at X = 0 takes the range.
    d.xn = t.x[n - 1] != 0.0f ? t.x[n - 1] : range;
    float biggest = -1.0e10f, ysum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (std::fabs(t.y[i]) > biggest) {
            biggest = std::fabs(t.y[i]);
            d.xymax = t.x[i];
        }
        ysum += t.y[i];
    }
    const float ymean = ysum / float(n);

    const int32_t limit = t.head >= 1 ? 300 : 50;
    float best = 1.0e8f;
    float* A = ModelBlock1.A;
    int32_t lista[kNp];
    float covar[kNp * kNp], alpha[kNp * kNp];

    const int32_t too_few = fit_each_start<ModelStart>(
        ModelBlock1, t.head, kOneVariableModels, n,
        [&](int32_t m, float* a, ModelStart& s) { start_model(m, d, a, s); },
        [&](int32_t model, const ModelStart& s) {
            g_ma = s.ma;
            float chisq = 0.0f;
            if (s.nlin >= 1) {
                for (int32_t k = 0; k < s.nlin; ++k) lista[k] = k + 1;
                LFIT(t.x, t.y, t.sig, n, A, s.nlin, lista, s.nlin, covar, kNp, chisq, FUNLIN1);
                (void)fio::write_fmt(fio::kConsole,
                                     "(' Linearisation. Estimated parameters'/1X,5E10.3)",
                                     std::span<const float>(A, size_t(s.ma)));
            }
            for (int32_t k = 0; k < s.ma; ++k) lista[k] = k + 1;
            float alamda = -1.0f;
            int32_t ierr = 0;
            MRQMIN(t.x, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp, chisq, FUN1, alamda,
                   ierr);
            if (ierr != 0) {
                chisq = 1.0e10f;
                return; // never beats the best: the variant is not reported
            }
            for (int32_t iter = 1; iter <= limit; ++iter) {
                float aold[kNp];
                for (int32_t k = 0; k < kNp; ++k) aold[k] = A[k];
                MRQMIN(t.x, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp, chisq, FUN1,
                       alamda, ierr);
                if (ierr != 0) {
                    (void)fio::write_list(fio::kConsole, " Error in MRQMIN ", ierr);
                    for (int32_t k = 0; k < kNp; ++k) A[k] = aold[k];
                    chisq = 1.0e10f;
                    break;
                }
                (void)fio::write_fmt(fio::kConsole,
                                     "(' Model',I2,' Iter',I2,' chisq=',E12.5,' Lam=',E9.2)", model,
                                     iter, chisq, alamda);
                if (alamda > 1.0e5f) break;
            }
            alamda = 0.0f;
            MRQMIN(t.x, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp, chisq, FUN1, alamda,
                   ierr);
            const float q = rtd::GAMMQ(0.5f * float(n - s.ma), 0.5f * chisq);
            log_fit(model, chisq);
            if (chisq < best) {
                best = chisq;
                report(model, ymean, chisq, q, covar);
            }
        });
    (void)close_output(kDebugUnit);
    return best < 1.0e8f ? core::kExitWritten : no_fit(kDataFile, n, too_few);
}

} // namespace korvid::analysis
