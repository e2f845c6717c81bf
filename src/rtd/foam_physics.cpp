// Physics and result rows shared by the foam models.
#include "rtd/foam_physics.hpp"

#include "core/model_area.hpp"

#include <cmath>

namespace korvid::rtd::foam {

Batter split(float H, float M, float omega) {
    Batter b;
    b.md = (1.0f - omega) * M;
    b.mw = omega * M;
    b.mf = b.mw / (1.0f + kRb);
    b.mbw = b.mw * kRb / (1.0f + kRb);
    b.V0 = b.md / kRhoS + b.mw / kRhoW;
    // A layer of area V0/H heated through both faces over half its thickness.
    b.G = 4.0f * kLambda * b.V0 / (H * H);
    b.C0 = b.md * kCs + b.mw * kCw;
    b.Nb = std::trunc(kBubblesPerKg * M);
    return b;
}

float vapour_pressure(float T) { return kP0 * std::exp(-kLatent / (kRv * (T + kKelvin))); }

float saturation_temperature(float p) { return -kKelvin - kLatent / (kRv * std::log(p / kP0)); }

float heat_step(float T, float h, float Gx, float C, float mdot) {
    return (C * T + h * (Gx * kTw - kLatent * mdot)) / (h * Gx + C);
}

float growth_factor(float K0, float T) {
    const float K = K0 * std::exp(kEk / (T + kKelvin));
    const float sqrt12 = 3.4641016f;
    return std::pow(kFlowIndex / (std::pow(sqrt12, kFlowIndex - 1.0f) * 4.0f * K),
                    1.0f / kFlowIndex);
}

int32_t row_limit(float tmax) {
    const float dt = core::DT;
    if (!(dt > 0.0f) || !(tmax > 0.0f)) return -1;
    const float q = tmax / dt;
    return q < float(core::kMaxObsRows) ? int32_t(q) : core::kMaxObsRows;
}

ResultRows::ResultRows(int32_t colT, int32_t colP, int32_t colE, float T0)
    : colT_(colT), colP_(colP), colE_(colE) {
    core::MOP(1, 1) = 0.0f;
    put(1, T0, 1.0f, 0.0f);
    row_ = 1;
}

void ResultRows::add(float T, float pBar, float eps) {
    ++row_;
    core::MOP(row_, 1) = core::TIME;
    put(row_, T, pBar, eps);
}

void ResultRows::put(int32_t row, float T, float pBar, float eps) {
    auto set = [row](int32_t c, float v) {
        if (c >= 2 && c <= 10) core::MOP(row, c) = v;
    };
    set(colT_, T);
    set(colP_, pBar);
    set(colE_, eps);
}

} // namespace korvid::rtd::foam
