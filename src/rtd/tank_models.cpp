// Impulse responses of a tank series (gamma density) and of two parallel tank series.
#include "core/builtin_functions.hpp"
#include "core/messages.hpp"
#include "rtd/responses.hpp"

#include <cmath>

namespace korvid::rtd {

void RCMIDM(float* t, float* e, int32_t n, float dts, float xn, float tm) {
    if (!(tm > 0.0f)) {
        core::message(core::kMsgNote, "Zero mean time");
        return;
    }
    if (!(xn > 0.0f)) { // the density needs a positive tank count
        core::message(core::kMsgNote, "Zero number of mixers");
        return;
    }
    t[0] = 0.0f;
    e[0] = xn == 1.0f ? 1.0f / tm : 0.0f;
    // The constant exceeds the single-precision range from about 87 tanks on, where the power
    // and the exponential underflow it, so the product is formed in double precision.
    const double c = std::exp(double(xn * std::log(xn) - std::log(tm) - core::GAMMLN(xn)));
    for (int32_t i = 2; i <= n; ++i) {
        t[i - 1] = t[i - 2] + dts;
        const float theta = t[i - 1] / tm;
        e[i - 1] = static_cast<float>(c * std::pow(double(theta), double(xn) - 1.0) *
                                      std::exp(-double(xn) * theta));
    }
}

void RCMPAS(float* t, float* e, int32_t n, float dts, float n1, float n2, float f, float alfa,
            float tm) {
    if (!(n2 > 0.0f) || !(n1 > 0.0f) || !(alfa > 0.0f) || !(tm > 0.0f)) {
        core::message(core::kMsgNote, "Zero mean time or model parameters N1,N2");
        return;
    }
    t[0] = 0.0f;
    e[0] = 0.0f;
    const float s = (1.0f - f) * alfa + f;
    const float r = s / alfa;
    // Double precision for large tank counts, as in the single series.
    const double c1 = (f / tm) * std::exp(double(n1 * std::log(s * n1) - core::GAMMLN(n1)));
    const double c2 =
        ((1.0f - f) / tm) * std::exp(double(n2 * std::log(r * n2) - core::GAMMLN(n2)));
    // Each power and its exponential are one exponential of a sum, the logarithm of theta shared
    // by both series: a fit runs this model at every trial, and the powers were most of it. The
    // double result differs from the product of the power and the exponential by a few of its
    // last bits, far below the single precision it is stored in. Theta 0 keeps the power (a
    // power 0 of 0 is 1).
    const double a1 = double(n1) - 1.0, b1 = -double(s * n1);
    const double a2 = double(n2) - 1.0, b2 = -double(r * n2);
    for (int32_t i = 2; i <= n; ++i) {
        t[i - 1] = t[i - 2] + dts;
        const float theta = t[i - 1] / tm;
        const double th = theta;
        if (th > 0.0) {
            const double lth = std::log(th);
            e[i - 1] = static_cast<float>(c1 * std::exp(a1 * lth + b1 * th) +
                                          c2 * std::exp(a2 * lth + b2 * th));
        } else {
            e[i - 1] = static_cast<float>(c1 * std::pow(th, a1) * std::exp(b1 * th) +
                                          c2 * std::pow(th, a2) * std::exp(b2 * th));
        }
    }
}

} // namespace korvid::rtd
