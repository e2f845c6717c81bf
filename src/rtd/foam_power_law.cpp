// FOAMS: the waffle with an empirical expansion law (void fraction a power of the overpressure,
// outflow through every bubble another power of it), and FOAMSE, the estimate of its constants.
#include "rtd/foam_models.hpp"
#include "rtd/foam_physics.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::rtd {

using namespace foam;

void FOAMEST(const float& TE, const float& TEVAP, const float& T100, const float& H, const float& M,
             const float& OMEGA, const float& T0, const float& EPSF, const float& EM,
             const float& EN, float& K, float& PSI, float& A1, float& A3) {
    const Batter b = split(H, M, OMEGA);
    const float dpe = std::max(0.0f, vapour_pressure(TE) - kPa);
    K = EPSF / std::pow(dpe, EM);
    // The outflow through N_b bubbles carries away the heat conducted at the plateau.
    PSI = (kTw - TE) * b.G / (b.Nb * std::pow(dpe, EN) * kLatent);
    A1 = ((100.0f - T0) * b.C0 / T100) / ((kTw - (T0 + 100.0f) / 2.0f) * b.G);
    A3 = (b.mf * kLatent / TEVAP) / ((kTw - TE) * b.G);
}

void FOAMIS(const float& TMAX, const float& H, float& M, const float& OMEGA, const float& T0,
            const float& EPSF, const float& KF, const float& PSI, const float& EM, const float& EN,
            const float& ALFA1, const float& ALFAF, const float& ALFAW, const float& ALFAB,
            const int32_t& COLT, const int32_t& COLP, const int32_t& COLE) {
    const int32_t nrows = row_limit(TMAX);
    if (nrows < 0) return;
    const Batter b = split(H, M, OMEGA);
    const float rhom = kRhoW * OMEGA + kRhoS * (1.0f - OMEGA);
    float T = T0, eps = 0.0f;

    // Steady evaporation temperature: where the outflow carries away the conducted heat.
    float Tx = 110.0f, px = 0.0f;
    for (int it = 0; it < 6; ++it) {
        px = vapour_pressure(Tx);
        const float pnew =
            std::pow((kTw - Tx) * b.G * ALFAW / (b.Nb * PSI * kLatent), 1.0f / EN) + kPa;
        Tx = 0.4f * saturation_temperature(pnew) + 0.6f * Tx;
    }
    const float dpx = std::max(0.0f, px - kPa);
    const float Kx = (EPSF / std::pow(dpx, EM)) * KF;

    ResultRows out(COLT, COLP, COLE, T0);
    core::TIME = 0.0f;
    const float h = core::DT / 10.0f;
    auto more = [&] { return out.rows() < nrows; };

    // Heating: the conductance follows the penetration depth into the layer.
    while (T <= 100.0f && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            const float delta = std::sqrt(kLambda * kPi * core::TIME / (rhom * kCw));
            const float d = std::min(H / 2.0f, std::max(H / 100.0f, delta));
            const float G1 = ALFA1 * 2.0f * kLambda * b.V0 / (d * H);
            T = heat_step(T, h, G1, b.C0, 0.0f);
        }
        out.add(T, 1.0f, 0.0f);
    }

    float p = 0.0f, Vg = 0.0f, mdot = 0.0f, k = 0.0f;
    while (eps <= EPSF && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            p = vapour_pressure(T);
            const float dp = std::max(0.0f, p - kPa);
            eps = Kx * std::pow(dp, EM);
            Vg = b.V0 * eps / (1.0f - eps);
            const float mv = Vg * p / (kRv * (T + kKelvin));
            const float C = b.md * kCs + (M - b.md - mv) * kCw + mv * kCv;
            mdot = b.Nb * PSI * std::pow(dp, EN);
            M = M - mdot * h;
            T = heat_step(T, h, b.G * ALFAF, C, mdot);
        }
        out.add(T, p / kPa, eps);
    }

    while (M > b.md + b.mbw && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            p = vapour_pressure(T);
            const float dp = std::max(0.0f, p - kPa);
            const float mv = Vg * p / (kRv * (T + kKelvin));
            mdot = b.Nb * PSI * std::pow(dp, EN);
            M = M - mdot * h;
            const float C = b.md * kCs + (M - b.md - mv) * kCw + mv * kCv;
            T = heat_step(T, h, b.G * ALFAW, C, mdot);
        }
        out.add(T, p / kPa, eps);
        k = mdot / b.mbw;
    }

    // The bound water decays at the rate reached at the end of the free water.
    float mbw = b.mbw;
    while (more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            mbw = mbw - h * mdot;
            mdot = k * mbw;
            M = M - h * mdot;
            p = std::pow(mdot / (b.Nb * PSI), 1.0f / EN) + kPa;
            const float mv = Vg * p / (kRv * (T + kKelvin));
            const float C = b.md * kCs + mbw * kCw + mv * kCv;
            T = heat_step(T, h, b.G * ALFAB, C, mdot);
        }
        out.add(T, p / kPa, eps);
    }
    core::NTC = out.rows();
}

} // namespace korvid::rtd
