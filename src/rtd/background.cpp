// Correction of a background that rises with the tracer that has passed the detector.
#include "core/unit_numbers.hpp"
#include "platform/fio/units.hpp"
#include "rtd/responses.hpp"

#include <cmath>

namespace korvid::rtd {

namespace {
using core::units::kListing;
} // namespace

void TCBGR(int32_t n, const float* t, const float* y, float* r) {
    // With fewer than two points or no positive time span, r is left untouched.
    if (n <= 1 || !(t[n - 1] > t[0])) return;
    // The levels are means over about the first 0.5 % and the last 1 % of the points: 6 and 11 of
    // 1000.
    const int32_t nb = n / 200 + 1, ne = n / 100 + 1;
    float yb = 0.0f, ye = 0.0f;
    for (int32_t i = 1; i <= nb; ++i) yb += y[i - 1];
    yb = yb / float(nb);
    for (int32_t i = n - ne + 1; i <= n; ++i) ye += y[i - 1];
    ye = ye / float(ne);
    (void)fio::write_fmt(kListing, "(/' Background correction C:',1P2E10.3)", yb, ye);
    const float span = t[n - 1] - t[0];
    // A straight baseline gives the first estimate, which is also the result when the level has
    // not risen.
    for (int32_t i = 0; i < n; ++i) r[i] = (y[i] - yb) - (ye - yb) * (t[i] - t[0]) / span;
    if (ye <= yb) return;
    const float w = 0.5f;
    float k = 0.0f;
    for (int32_t it = 1; it <= 10; ++it) {
        float s = 0.0f;
        for (int32_t i = 1; i <= n - 1; ++i)
            s += std::fabs(r[i] + r[i - 1]) * 0.5f * (t[i] - t[i - 1]);
        // A zero area would be the divisor below.
        if (s == 0.0f) break;
        // Averages the new rate with the previous one to damp the iteration.
        k = w * (ye - yb) / s + (1.0f - w) * k;
        if (k < 0.0f) k = 0.0f;
        r[0] = y[0] - yb;
        for (int32_t i = 2; i <= n; ++i) {
            const float ti = t[i - 1];
            float f = 0.0f;
            // Trapezoidal integral of the earlier signal, decaying at rate k; it starts from y, so
            // passes do not accumulate corrections.
            for (int32_t j = 1; j <= i - 1; ++j)
                f += (t[j] - t[j - 1]) * ((y[j] - yb) * std::exp(-k * (ti - t[j])) +
                                          (y[j - 1] - yb) * std::exp(-k * (ti - t[j - 1])));
            r[i - 1] = (y[i - 1] - yb) - k * f / 2.0f;
        }
        (void)fio::write_fmt(kListing, "(' iter=',I2,' rk=',1PE10.3)", it, k);
    }
}

} // namespace korvid::rtd
