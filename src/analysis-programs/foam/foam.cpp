// The lumped foam program: one temperature for a slab-shaped particle through four phases
// (heating, expansion by growing vapour bubbles, evaporation of the free water, desorption of
// the bound water), each with the time step 0.5 s.
#include "analysis-programs/foam/foam.hpp"

#include "analysis-programs/foam/foam_laws.hpp"
#include "analysis-programs/program_frame.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::analysis {

namespace {

using namespace foam_laws;

constexpr int kUnit = 1;

// The built-in case.
constexpr float m0 = 0.25f, w = 0.6f, s = 0.5f, rhop = 1648.0f, rhow = 1000.0f, d = 0.008f;
constexpr float T0 = 30.0f, Tinf = 180.0f, pinf = 1.0e5f, r0 = 2.0e-6f;
constexpr int32_t kBubbles = 670000;
constexpr float n = 0.4f, Rv = 461.9f, ps0 = 4.81e10f, km = 2.0e-10f, lamg = 0.02f, cv = 0.02f;
constexpr float dt = 0.5f, tend = 1400.0f, pi = 3.141f;

float saturation_pressure(float hv, float TK) { return ps0 * std::exp(-hv / (Rv * TK)); }

} // namespace

int FOAM() {
    if (!open_output(kUnit, "foam.out")) return kRunGaveUp;
    const float mp = (1.0f - w) * m0, mw = w * m0;
    const float mf0 = mw / (1.0f + s), mb0 = mw * s / (1.0f + s);
    const float Vp = mp / rhop, V0 = Vp + mw / rhow, Vmax = 2.0f * V0;
    const float S = 2.0f * V0 / d;
    const float conductance = 4.0f / (d * d);

    float t = 0.0f, T = T0, r = r0, V = V0, me = 0.0f, mf = mf0, mb = mb0;
    float Vb = 0.0f, mv = 0.0f, ps = 0.0f;
    auto mean_conductivity = [&](float temp) {
        return (mw * water_conductivity(temp) + mp * matrix_conductivity(temp)) / m0;
    };

    // Heating of the wet particle.
    while (T <= 100.0f) {
        t += dt;
        const float lam = mean_conductivity(T);
        const float cp = matrix_heat(T), cw = water_heat(T);
        const float c = (mw * cw + mp * cp) / m0, rho = (mw * rhow + mp * rhop) / m0;
        // The transient coefficient of a body heated from time 0, or the slab's steady one.
        const float alpha = std::max(std::sqrt(lam * rho * c / (pi * t)), 2.0f * lam / d);
        const float H = mp * cp + mw * cw;
        T = T + dt * alpha * S * (Tinf - T) / H;
        (void)fio::write_fmt(kUnit, "(2F10.0)", t, T);
    }

    // Expansion: vapour bubbles grow in the viscous matrix.
    while (V <= Vmax) {
        t += dt;
        const float TK = T + 273.15f;
        const float hv = latent_heat(T), lam = mean_conductivity(T);
        const float cp = matrix_heat(T), cw = water_heat(T);
        ps = saturation_pressure(hv, TK);
        const float mu = matrix_viscosity(TK);
        const float B = std::pow(n / (4.0f * mu * std::pow(3.464102f, n - 1.0f)), 1.0f / n);
        // Bubbles grow only while the vapour pressure exceeds the outside pressure.
        const float drive = ps > pinf ? std::pow(ps - pinf, 1.0f / n) : 0.0f;
        r = r * std::exp(dt * B * drive);
        Vb = float(kBubbles) * (4.0f / 3.0f) * pi * r * r * r;
        mv = Vb * ps / (Rv * TK);
        V = Vp + mw / rhow + (Rv * TK / ps - 1.0f / rhow) * mv;
        const float H = mv * cv + mp * cp + (mw - mv) * cw +
                        ((cv - cw) * T + hv) * (hv / (TK * TK * Rv) - 1.0f / TK) * mv;
        const float G = 3.0f * mv * B * ((cv - cw) * T + hv);
        const float K = conductance * (lamg * Vb + (V - Vp) * lam);
        T = (H * T / dt + K * Tinf - G * drive) / (H / dt + K);
        (void)fio::write_fmt(kUnit, "(2F10.0,F12.3)", t, T, ps / 1.0e5f);
    }

    // Evaporation of the free water at the reached volume.
    while (mf > 0.0f) {
        t += dt;
        const float TK = T + 273.15f;
        const float hv = latent_heat(T), lam = mean_conductivity(T);
        const float cp = matrix_heat(T), cw = water_heat(T);
        ps = saturation_pressure(hv, TK);
        mv = (Vmax - V0) * ps / (Rv * TK);
        const float e = (ps - pinf) * km;
        me = me + e * dt;
        mf = mf0 - me - mv;
        const float H = mv * cv + mp * cp + (mw - me - mv) * cw +
                        (hv - (cw - cv) * T) * mv * (hv / (TK * TK * Rv) - 1.0f / TK);
        const float K = conductance * (lamg * Vb + (Vmax - Vp) * lam);
        T = (H * T / dt + K * Tinf - e * hv) / (H / dt - (cw - cv) * e + K);
        (void)fio::write_fmt(kUnit, "(2F10.0,F12.3,E12.5)", t, T, ps / 1.0e5f, mf);
    }

    // Desorption of the bound water; the sorption heat law keeps its own constants 374 and 274.
    const float hs0 = 2.255e6f * (mb0 / mp + 0.005f) * std::pow((374.0f - T) / 274.0f, 0.38f);
    const float kd = (ps - pinf) * km / mb0;
    while (t < tend) {
        t += dt;
        const float TK = T + 273.15f;
        const float hv = latent_heat(T);
        const float hs = hs0 / (mb / mp + 0.005f);
        const float lam = mean_conductivity(T);
        const float cp = matrix_heat(T), cw = water_heat(T);
        const float e = kd * mb;
        me = me + e * dt;
        ps = e / km + pinf;
        mv = (Vmax - V0) * ps / (Rv * TK);
        mb = mw - me - mv;
        const float H = mp * cp + mb * cw +
                        ((hv / (TK * TK * Rv) - 1.0f / TK) * (hv - (cw - cv) * T) + cv) * mv;
        const float K = conductance * (lamg * Vb + (Vmax - Vp) * lam);
        T = (K * Tinf + H * T / dt - e * hs) / (H / dt - (cw - cv) * e + K);
        (void)fio::write_fmt(kUnit, "(2E12.5)", t, T);
    }
    return close_output(kUnit) ? core::kExitWritten : kRunGaveUp;
}

} // namespace korvid::analysis
