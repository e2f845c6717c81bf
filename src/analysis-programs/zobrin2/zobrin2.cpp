// The nonlinear regression program of two variables: start values, linear start fit,
// Levenberg-Marquardt iterations per model and start variant, and the report of the best fit.
#include "analysis-programs/zobrin2/zobrin2.hpp"

#include "analysis-programs/program_frame.hpp"
#include "analysis-programs/regression/exchange_files.hpp"
#include "analysis-programs/regression/fit_models.hpp"
#include "analysis-programs/regression/least_squares.hpp"
#include "analysis-programs/zobrin2/models2.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace korvid::analysis {

namespace {

constexpr int32_t kNp = kZobrin2Params; // leading dimension of the fit matrices

PointTable g_points;

struct Fit {
    int32_t model = 0, ma = 0;
    float chisq = 0.0f, q = 0.0f;
    const float* covar = nullptr;
};

float model_value(float x1, float x2, int32_t ma) {
    float y = 0.0f, dyda[kNp];
    FUN2(x1, x2, ModelBlock2.A, y, dyda, ma);
    return y;
}

void report(const Fit& f, const Summary2& d, float ymean) {
    const PointTable& t = g_points;
    const int u = kExchangeUnit;
    if (!open_output(u, kReportFile2)) return;
    const float* A = ModelBlock2.A;
    (void)fio::write_line(u, model2_label(f.model));
    (void)fio::write_fmt(u, "(I3,' -parameters:')", f.ma);
    (void)fio::write_fmt(u, "(10E12.4)", std::span<const float>(A, size_t(f.ma)));
    float s1 = 0.0f, s2 = 0.0f, ymin = 1.0e10f, ymax = -1.0e10f;
    for (int32_t i = 0; i < t.n; ++i) {
        const float ym = model_value(t.x[i], t.x2[i], f.ma);
        s1 += (t.y[i] - ym) * (t.y[i] - ym);
        s2 += (t.y[i] - ymean) * (t.y[i] - ymean);
        ymin = std::min(ymin, t.y[i]);
        ymax = std::max(ymax, t.y[i]);
    }
    const float r = s2 > 0.0f ? std::sqrt(std::max(0.0f, 1.0f - s1 / s2)) : 0.0f;
    const float stdev = std::sqrt(s1 / float(t.n - f.ma));
    (void)fio::write_fmt(u,
                         "(I5,' points Stdev=',E10.4,' R=',F6.4,' CHISQ=',E10.4,"
                         "' Probability=',E9.3)",
                         t.n, stdev, r, f.chisq, f.q);
    (void)fio::write_line(u, " Covariance matrix");
    for (int32_t i = 0; i < f.ma; ++i) {
        float row[kNp];
        for (int32_t j = 0; j < f.ma; ++j) row[j] = f.covar[i + j * kNp];
        (void)fio::write_fmt(u, "(10E11.3)", std::span<const float>(row, size_t(f.ma)));
    }
    (void)fio::write_line(u, " PREDICTION (X1,X2,Ydata,Ymodel)");
    for (int32_t i = 0; i < t.n; ++i)
        (void)fio::write_fmt(u, "(4E12.4)", t.x[i], t.x2[i], t.y[i],
                             model_value(t.x[i], t.x2[i], f.ma));
    (void)fio::write_line(u, " Range X1MIN,X1MAX, X2MIN,X2MAX, YMIN,YMAX");
    (void)fio::write_fmt(u, "(6E11.3)", d.x1min, d.x1max, d.x2min, d.x2max, ymin, ymax);
    for (int32_t j2 = 1; j2 <= 10; ++j2) {
        const float x2 = d.x2min + float(j2 - 1) * (d.x2max - d.x2min) / 9.0f;
        for (int32_t j1 = 1; j1 <= 100; ++j1) {
            const float x1 = d.x1min + float(j1 - 1) * (d.x1max - d.x1min) / 99.0f;
            (void)fio::write_fmt(u, "(3E12.4)", x1, x2, model_value(x1, x2, f.ma));
        }
    }
    (void)close_output(u);
}

} // namespace

int ZOBRIN2() {
    PointTable& t = g_points;
    std::string why;
    if (const int not_read = points_not_read(read_points(kDataFile2, 2, t, why), why))
        return not_read;
    const int32_t n = t.n;
    if (std::fabs(t.x[n - 1] - t.x[0]) <= 1.0e-10f)
        return failed_run(" ERROR: the first and the last X1 of ZOBRIN2.DAT are equal", kRunGaveUp);
    if (t.head > kTwoVariableModels)
        return failed_run(" ERROR: no model above 12 in ZOBRIN2.DAT", kRunGaveUp);

    Summary2 d;
    d.x1 = t.x, d.x2 = t.x2, d.y = t.y, d.n = n;
    d.x1min = d.x2min = 1.0e10f;
    d.x1max = d.x2max = -1.0e10f;
    float ysum = 0.0f, biggest = -1.0e10f;
    for (int32_t i = 0; i < n; ++i) {
        d.x1min = std::min(d.x1min, t.x[i]);
        d.x1max = std::max(d.x1max, t.x[i]);
        d.x2min = std::min(d.x2min, t.x2[i]);
        d.x2max = std::max(d.x2max, t.x2[i]);
        ysum += t.y[i];
        if (std::fabs(t.y[i]) > biggest) {
            biggest = std::fabs(t.y[i]);
            d.x1at = t.x[i], d.x2at = t.x2[i];
        }
    }
    const float ymean = ysum / float(n);

    float best = 1.0e8f;
    float* A = ModelBlock2.A;
    int32_t lista[kNp];
    float covar[kNp * kNp], alpha[kNp * kNp];

    const int32_t too_few = fit_each_start<ModelStart2>(
        ModelBlock2, t.head, kTwoVariableModels, n,
        [&](int32_t m, float* a, ModelStart2& s) { start_model2(m, d, a, s); },
        [&](int32_t model, const ModelStart2& s) {
            float chisq = 1.0e10f, q = 0.0f;
            auto fitted = [&] {
                for (int32_t k = 0; k < s.nlin; ++k) lista[k] = k + 1;
                int32_t ierr = 0;
                LFIT2(t.x, t.x2, t.y, t.sig, n, A, s.nlin, lista, s.nlin, covar, kNp, chisq,
                      FUNLIN2, ierr);
                if (ierr < 0) {
                    (void)fio::write_list(fio::kConsole, " LINEARISATION FAILED IN MODEL", model);
                    return false;
                }
                (void)fio::write_fmt(fio::kConsole,
                                     "(' Linearisation. Estimated parameters'/1X,7E10.3)",
                                     std::span<const float>(A, size_t(s.ma)));
                for (int32_t k = 0; k < s.ma; ++k) lista[k] = k + 1;
                float alamda = -1.0f;
                MRQMIN2(t.x, t.x2, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp, chisq,
                        FUN2, alamda, ierr);
                (void)fio::write_list(fio::kConsole, " MRQMIN (-1) IER=", ierr);
                if (ierr != 0) return false;
                for (int32_t iter = 1; iter <= 50; ++iter) {
                    MRQMIN2(t.x, t.x2, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp,
                            chisq, FUN2, alamda, ierr);
                    if (ierr != 0) return false;
                    (void)fio::write_fmt(fio::kConsole,
                                         "(' Model',I2,' Iter',I2,' chisq=',E12.5,' Lam=',E9.2)",
                                         model, iter, chisq, alamda);
                    if (alamda > 1.0e5f) break;
                }
                (void)fio::write_fmt(fio::kConsole,
                                     "(' MODEL',I3,' Final values of parameters'/(1X,7E12.4))",
                                     model, std::span<const float>(A, size_t(s.ma)));
                alamda = 0.0f;
                MRQMIN2(t.x, t.x2, t.y, t.sig, n, A, s.ma, lista, s.ma, covar, alpha, kNp, chisq,
                        FUN2, alamda, ierr);
                q = rtd::GAMMQ(0.5f * float(n - s.ma), 0.5f * chisq);
                return true;
            };
            if (!fitted()) chisq = 1.0e10f; // a failed variant is never reported
            if (chisq < best) {
                best = chisq;
                report({model, s.ma, chisq, q, covar}, d, ymean);
            }
        });
    // A run that reports no fit has failed: ZOBRIN2.OUT keeps what it held.
    return best < 1.0e8f ? core::kExitWritten : no_fit(kDataFile2, n, too_few);
}

} // namespace korvid::analysis
