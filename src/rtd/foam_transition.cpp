// FOAMV: the waffle with closed bubbles that grow and open one after another, so that the foam
// passes smoothly from closed to open while the vapour escapes through the opened cells. Every
// step of that combined phase is traced in foamv.out.
#include "rtd/foam_models.hpp"
#include "rtd/foam_physics.hpp"

#include "core/model_area.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::rtd {

using namespace foam;

namespace {

constexpr int kTraceUnit = 55;

// Opens foamv.out from its beginning; false when it cannot be written (the run goes on untraced).
bool open_trace() {
    (void)fio::close_unit(kTraceUnit);
    return fio::open_text(kTraceUnit, "foamv.out", fio::Status::Replace).ok();
}

} // namespace

void FOAMIIV(const float& TMAX, const float& H, const float& M, const float& OMEGA, const float& AO,
             const float& PSI, const float& K0, const float& R0, const float& RF, const float& PHIF,
             const float& TAU, const float& ALFAI, const float& ALFAII, const float& ALFAB) {
    constexpr float Tstart = 30.0f, sigma = 1.0e-6f, dmin = 1.0e-10f, v1 = 4.188791f;
    const int32_t nrows = row_limit(TMAX);
    if (nrows < 0) return;
    const bool traced = open_trace();
    const Batter b = split(H, M, OMEGA);
    // Bubbles of the final radius that give the final porosity.
    const float N = (b.md * PHIF) / (RF * RF * RF * (1.0f - PHIF) * kRhoS * 4.0f * kPi / 3.0f);
    const float md1 = b.md / N, mw1 = b.mw / N;
    const float Rcap = 10.0f * RF;
    const float dt = core::DT;
    float T = Tstart, R = R0, No = 0.0f, mw = b.mw;
    int32_t row = 0;
    core::TIME = 0.0f;

    while (T <= 100.0f && row < nrows) {
        ++row;
        core::MOP(row, 1) = core::TIME;
        core::TIME() += dt;
        T = heat_step(T, dt, b.G * ALFAI, b.C0, 0.0f);
        core::MOP(row, 2) = T;
        core::MOP(row, 3) = 1.0f;
    }

    float phi = 0.0f, k = 0.0f;
    while (mw > b.mbw && row < nrows) {
        ++row;
        core::MOP(row, 1) = core::TIME;
        core::TIME() += dt;
        const float Told = T, Rold = R, Nold = No, mold = mw;
        float p = 0.0f, mdot = 0.0f, hexp = 0.0f, hdmw = 0.0f, hdnc = 0.0f;
        for (int32_t j = 1; j <= 3; ++j) {
            p = vapour_pressure(T);
            const float dp = std::max(dmin, p - kPa);
            const float B = growth_factor(K0, T);
            const float Dn = std::pow(dp, 1.0f / kFlowIndex);
            const float drive =
                std::pow(std::max(0.0f, dp - 2.0f * sigma / Rold), 1.0f / kFlowIndex);
            R = std::min(Rcap, Rold * std::exp(dt * B * drive));
            const float Vb1 = v1 * R * R * R;
            phi = Vb1 / (Vb1 + md1 / kRhoS + mw1 / kRhoW);
            const float ro = std::max(0.0f, (R * TAU / RF - 1.0f) * AO); // cells per second
            No = std::min(N, Nold + ro * dt);
            mdot = -(No * PSI / N) * dp; // negative: water leaves through the opened cells
            mw = mold + mdot * dt;
            const float mv1 = Vb1 * p / (kRv * (T + kKelvin));
            const float C = b.md * kCs + mw * kCw;
            hexp = (N - No) * kLatent * mv1 * B * Dn;
            hdmw = -kLatent * mdot;
            hdnc = kLatent * ro * Vb1 * p / (kRv * (T + kKelvin));
            core::MOP(row, 10) = No / N;
            const float Gx = b.G * ALFAII;
            T = (C * Told / dt + Gx * kTw - hexp + hdmw + hdnc) / (C / dt + Gx);
            if (traced)
                (void)fio::write_fmt(kTraceUnit, "(I3,'p=',E12.4,' T=',F7.2,' Rb=',F10.7)", j, p, T,
                                     R);
            T = std::min(300.0f, std::max(100.0f, T));
        }
        if (traced) {
            (void)fio::write_fmt(kTraceUnit,
                                 "(I6,' hexp=',E10.3,' hdmw=',E10.3,' hdnc=',E10.3,' Nc/N=',F6.4)",
                                 row, hexp, hdmw, hdnc, No / N);
        }
        core::MOP(row, 2) = T;
        core::MOP(row, 3) = p / kPa;
        core::MOP(row, 4) = ((N - No) * phi + No * PHIF) / N; // closed and opened cells
        k = -mdot / mw;
    }

    // Bound water: decays at the last rate of the transition, driven out through the foam.
    while (row < nrows) {
        ++row;
        core::MOP(row, 1) = core::TIME;
        core::TIME() += dt;
        const float mdot = k * mw;
        mw = mw - mdot * dt;
        const float p = mdot / PSI + kPa;
        const float C = b.md * kCs + mw * kCw;
        T = heat_step(T, dt, b.G * ALFAB, C, mdot);
        core::MOP(row, 2) = T;
        core::MOP(row, 3) = p / kPa;
        core::MOP(row, 4) = phi;
    }
    core::NTC = row;
    if (traced) fio::flush(kTraceUnit);
}

} // namespace korvid::rtd
