// The Laguerre-function regression program: the time scale from the curve's mean abscissa,
// the coefficients B0..Bn by weighted linear least squares.
#include "analysis-programs/mirtex/mirtex.hpp"

#include "analysis-programs/regression/series_fit.hpp"
#include "platform/fio/units.hpp"
#include "rtd/responses.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::analysis {

namespace {
float g_scale = 8.0f;
} // namespace

void set_laguerre_scale(float a) { g_scale = a; }

void LAGBAS(float x, float* p, int32_t np) {
    const float z = g_scale * x;
    // The library's three-term recurrence on the scaled values; the second function is
    // always formed.
    rtd::LGRR(z, std::sqrt(g_scale) * std::exp(-z / 2.0f), std::max(np, 2), p);
}

int MIRTEX() {
    static PointTable t;
    int32_t m = 0;
    if (const int refused = series_start(t, 20, "Laguerre series", m)) return refused;
    float ysum = 0.0f, xysum = 0.0f;
    for (int32_t i = 0; i < t.n; ++i) {
        ysum += t.y[i];
        xysum += t.x[i] * t.y[i];
    }
    // Eight over the curve's mean abscissa; the fixed scale 8 where that mean is not defined
    // or not positive (the functions need a positive scale).
    float a = ysum != 0.0f && xysum != 0.0f ? 8.0f * ysum / xysum : 8.0f;
    if (!(a > 0.0f) || !std::isfinite(a)) a = 8.0f;
    set_laguerre_scale(a);
    SeriesRegression s;
    s.m = m;
    s.capacity = 20;
    s.basis = LAGBAS;
    s.record1 = fio::fmt("(' LAGUERRE REGRESSION using TIME SCALE A=',ES10.3)", a);
    s.count_text = " coeficients B0.L0(A,X)+B1.L1(A,X)+B2.L2(A,X)+...";
    return fit_series(t, ysum, s);
}

} // namespace korvid::analysis
