// Weighted linear fit of a series of basis functions and its one-variable report.
#include "analysis-programs/regression/series_fit.hpp"

#include "analysis-programs/program_frame.hpp"
#include "platform/fio/units.hpp"
#include "platform/fio/word_range.hpp"
#include "rtd/numerics/numerics.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::analysis {

namespace {

// The fitted series, for the report's model values.
float g_coef[kMaxFitParams];
int32_t g_m = 0;
Basis1 g_basis = nullptr;

float series_value(float x) {
    float p[kMaxFitParams + 1] = {}; // a basis may fill one entry more than it is asked for
    g_basis(x, p, g_m);
    float y = 0.0f;
    for (int32_t j = 0; j < g_m; ++j) y += g_coef[j] * p[j];
    return y;
}

} // namespace

int series_start(PointTable& t, int32_t capacity, std::string_view series, int32_t& m) {
    std::string why;
    if (const int not_read = points_not_read(read_points(kDataFile, 1, t, why), why))
        return not_read;
    const std::string kind(series);
    // The degree word is held to the degrees the series has before m is made of it.
    const fio::WordRange degrees{0, capacity - 1};
    if (t.head < degrees.lo)
        return failed_run(" ERROR: negative degree of the " + kind, kRunGaveUp);
    if (!degrees.holds(t.head))
        return failed_run(" ERROR: degree" + fio::whole_int(t.head, 6) + " of the " + kind +
                              " is above" + fio::whole_int(degrees.hi, 3),
                          kRunGaveUp);
    m = t.head + 1;
    if (t.n <= m)
        return failed_run(
            fio::fmt("(' ERROR:',I5,' points do not determine',I3,' coefficients')", t.n, m),
            kRunGaveUp);
    return 0;
}

int fit_series(const PointTable& t, float ysum, const SeriesRegression& s) {
    static float covar[kMaxFitParams * kMaxFitParams];
    int32_t lista[kMaxFitParams];
    const int32_t n = t.n, m = s.m;
    g_m = m;
    g_basis = s.basis;
    const float ymean = ysum / float(n);
    for (int32_t j = 0; j < m; ++j) lista[j] = j + 1, g_coef[j] = 0.0f;
    float chisq = 0.0f;
    LFIT(t.x, t.y, t.sig, n, g_coef, m, lista, m, covar, s.capacity, chisq, s.basis,
         SingularFit::GoOn);
    const float q = rtd::GAMMQ(0.5f * float(n - m), 0.5f * chisq);

    float s1 = 0.0f, s2 = 0.0f, ymin = 1.0e10f, ymax = -1.0e10f;
    for (int32_t i = 0; i < n; ++i) {
        const float ym = series_value(t.x[i]);
        s1 += (t.y[i] - ym) * (t.y[i] - ym);
        s2 += (t.y[i] - ymean) * (t.y[i] - ymean);
        ymin = std::min(ymin, t.y[i]);
        ymax = std::max(ymax, t.y[i]);
    }
    OneVariableReport r;
    r.record1 = s.record1;
    r.count_text = s.count_text;
    r.ma = m;
    r.a = g_coef;
    r.per_record = s.capacity;
    r.n = n;
    r.stdev = std::sqrt(s1 / float(n - m));
    r.r = s2 > 0.0f ? std::sqrt(std::max(0.0f, 1.0f - s1 / s2)) : 0.0f;
    r.chisq = chisq;
    r.q = q;
    r.covar = covar;
    r.ld = s.capacity;
    r.prediction_heading = " PREDICTION";
    r.ymin = ymin;
    r.ymax = ymax;
    r.model = series_value;
    return write_report(r, t) ? core::kExitWritten : kRunGaveUp;
}

} // namespace korvid::analysis
