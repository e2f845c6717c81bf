// FOAM: the waffle as a fixed number of vapour bubbles growing in a power-law batter until the
// volume reaches a multiple of the initial one; water leaves through a crust term while the foam
// grows and by permeation through the open foam afterwards.
#include "rtd/foam_models.hpp"
#include "rtd/foam_physics.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::rtd {

using namespace foam;

void FOAMINT(const float& TMAX, const float& H, float& M, const float& OMEGA, const float& T0,
             const float& VX, const float& AC, const float& PSI, const float& K0, const float& R0,
             const float& ALFA1, const float& ALFAF, const float& ALFAW, const float& ALFAB,
             const int32_t& COLT, const int32_t& COLP, const int32_t& COLE) {
    constexpr float sigma = 0.01f; // surface tension, N/m
    const int32_t nrows = row_limit(TMAX);
    if (nrows < 0) return;
    const Batter b = split(H, M, OMEGA);
    const float Vmax = b.V0 * VX;
    float V = b.V0, T = T0, R = R0, psix = PSI;

    ResultRows out(COLT, COLP, COLE, T0);
    core::TIME = 0.0f;
    const float h = core::DT / 10.0f;
    auto more = [&] { return out.rows() < nrows; };
    auto vapour_mass = [&](float volume, float p) { return volume * p / (kRv * (T + kKelvin)); };

    while (T <= 100.0f && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            T = heat_step(T, h, b.G * ALFA1, b.C0, 0.0f);
        }
        out.add(T, 1.0f, 0.0f);
    }

    float p = 0.0f, phi = 0.0f, mdot = 0.0f, k = 0.0f;
    while (V <= Vmax && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            p = vapour_pressure(T);
            const float B = growth_factor(K0, T);
            const float D = std::pow(std::max(0.0f, p - kPa - 2.0f * sigma / R), 1.0f / kFlowIndex);
            R = R * std::exp(h * B * D);
            const float Vb = b.Nb * (4.0f / 3.0f) * kPi * (R * R * R);
            V = b.V0 + Vb;
            const float mv = vapour_mass(Vb, p);
            phi = Vb / V;
            const float C = b.md * kCs + (M - b.md - mv) * kCw + mv * kCv;
            const float mc = (M - b.md) * (1.0f - phi) * phi * AC;
            // Vapour filling the growing bubbles plus the crust term, both at the relative
            // growth rate of the bubble volume; only the crust part leaves the batter.
            mdot = (mv + mc) * 3.0f * B * D;
            M = M - mc * 3.0f * B * D * h;
            T = heat_step(T, h, b.G * ALFAF, C, mdot);
        }
        out.add(T, p / kPa, phi);
        // The permeability that carries the current evaporation through the open foam.
        if (PSI == 0.0f) psix = mdot / ((p - kPa) * phi * H);
    }

    while (M > b.md + b.mbw && more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            p = vapour_pressure(T);
            const float mv = vapour_mass(Vmax - b.V0, p);
            mdot = (p - kPa) * psix * phi * H;
            M = M - mdot * h;
            const float C = b.md * kCs + (M - b.md - mv) * kCw + mv * kCv;
            T = heat_step(T, h, b.G * ALFAW, C, mdot);
        }
        out.add(T, p / kPa, phi);
        k = mdot / b.mbw;
    }

    while (more()) {
        for (int s = 0; s < 10; ++s) {
            core::TIME() += h;
            const float mr = M - b.md;
            mdot = k * mr;
            M = M - h * mdot;
            // The pressure that drives this outflow through the foam.
            p = mdot / (psix * phi * H) + kPa;
            const float mv = vapour_mass(Vmax - b.V0, p);
            const float C = b.md * kCs + mr * kCw + mv * kCv;
            T = heat_step(T, h, b.G * ALFAB, C, mdot);
        }
        out.add(T, p / kPa, phi);
    }
    core::NTC = out.rows();
}

} // namespace korvid::rtd
