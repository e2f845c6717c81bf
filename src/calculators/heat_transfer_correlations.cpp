// Heat-transfer coefficients from engineering correlations, and the calculator's material table.
#include "calculators/heat_transfer_correlations.hpp"
#include "core/text_utils.hpp"

#include <cmath>

namespace korvid::calculators {

using core::trim_right;

namespace {

constexpr float kGravity = 9.81f;

struct MaterialRow {
    std::string_view name;
    HeatMaterial props;
};

// The solid rows carry a viscosity of 1000 Pa.s and an expansion coefficient, so that every case
// can be evaluated for every row.
constexpr MaterialRow kRows[] = {
    {"AIR", {1.1f, 1.9e-5f, 1006, 0.027f, 0.003f}},
    {"FLUE GAS", {0.75f, 4e-5f, 1100, 0.05f, 0.003f}},
    {"STEAM", {1.0f, 1.6e-5f, 1960, 0.033f, 0.003f}},
    {"Crude OIL", {900, 0.128f, 2000, 0.13f, 0.00065f}},
    {"PETROL", {800, 0.128f, 2000, 0.144f, 0.00084f}},
    {"ETHYLGLYCOL", {1117, 1.0f, 2400, 0.25f, 0.00065f}},
    {"GLASS", {2710, 1000, 840, 0.76f, 0.00065f}},
    {"WOOL GLASS", {200, 1000, 670, 0.04f, 0.00065f}},
    {"ASBEST", {576, 1000, 840, 0.15f, 0.00065f}},
    {"CARBON STEEL", {7790, 1000, 470, 43, 0.00065f}},
    {"STAINLESS STEEL", {7820, 1000, 460, 15, 0.00065f}},
    {"COPPER", {8930, 1000, 386, 398, 0.00065f}},
    {"ALUMINIUM", {2710, 1000, 902, 236, 0.00065f}},
};
constexpr HeatMaterial kWater{1000, 0.001f, 4200, 0.69f, 0.0005f};

} // namespace

const std::array<std::string_view, 14> kHeatMaterialNames = {
    "AIR",   "FLUE GAS",   "STEAM",  "WATER",        "Crude OIL",       "PETROL", "ETHYLGLYCOL",
    "GLASS", "WOOL GLASS", "ASBEST", "CARBON STEEL", "STAINLESS STEEL", "COPPER", "ALUMINIUM"};

HeatMaterial heat_material(std::string_view text) {
    const std::string_view t = trim_right(text);
    for (const MaterialRow& r : kRows)
        if (r.name == t) return r.props;
    return kWater;
}

float reynolds(float L, float v, const HeatMaterial& m) { return L * v * m.rho / m.visc; }

float prandtl(const HeatMaterial& m) { return m.visc * m.cp / m.lam; }

float rayleigh(float L, float dT, const HeatMaterial& m) {
    const float l3 = L * L * L;
    const float rho2 = m.rho * m.rho;
    return kGravity * m.beta * std::fabs(dT) * l3 * rho2 * m.cp / (m.lam * m.visc);
}

// The exponents are the single-precision values of the numbers as written (0.66666 is not 2/3).
float nusselt_cross_flow(float Re, float Pr) {
    return (0.06f * std::pow(Re, 0.66666f) + 0.4f * std::sqrt(Re)) * std::pow(Pr, 0.4f);
}

float nusselt_annulus(float Re, float Pr) {
    return 0.023f * std::pow(Re, 0.8f) * std::pow(Pr, 0.4f);
}

// Laminar form up to Ra = 1e4, then 0.59 Ra^1/4, turbulent 0.1 Ra^1/3 above 1e9; each bound
// belongs to the branch below it.
float nusselt_vertical_wall(float Ra, float Pr) {
    if (Ra <= 1e4f)
        return 0.68f + 0.67f * std::pow(Ra, 0.25f) /
                           std::pow(1.0f + std::pow(0.492f / Pr, 0.5625f), 4.0f / 9.0f);
    if (Ra <= 1e9f) return 0.59f * std::pow(Ra, 0.25f);
    return 0.1f * std::pow(Ra, 0.33333f);
}

float nusselt_horizontal_cylinder(float Ra, float Pr) {
    const float f = std::pow(1.0f + std::pow(0.56f / Pr, 0.5625f), 16.0f / 9.0f);
    const float s = 0.6f + 0.387f * std::pow(Ra / f, 1.0f / 6.0f);
    return s * s;
}

float alpha_condensation(float H, float dT, const HeatMaterial& m) {
    const float rho2 = m.rho * m.rho;
    const float lam3 = m.lam * m.lam * m.lam;
    return 1.13f *
           std::pow(kGravity * rho2 * lam3 * kLatentHeat / (H * m.visc * std::fabs(dT)), 0.25f);
}

// Absolute temperatures with 273, not 273.15; no emissivity enters.
float alpha_radiation(float T1, float T2) {
    const float a1 = T1 + 273.0f, a2 = T2 + 273.0f;
    return 5.67e-8f * (a1 + a2) * (a1 * a1 + a2 * a2);
}

HeatTransfer heat_transfer(int32_t hcase, const HeatMaterial& m, float p1, float p2, float p3) {
    HeatTransfer h;
    h.rho = m.rho;
    switch (hcase) {
    case kForcedCylinder:
        if (!(p1 > 0 && p2 > 0)) return h;
        h.Re = reynolds(p1, p2, m);
        h.Pr = prandtl(m);
        h.Nu = nusselt_cross_flow(h.Re, h.Pr);
        h.alpha = h.Nu * m.lam / p1;
        break;
    case kForcedAnnulus: {
        if (!(p3 > 0 && p1 > 0 && p2 > 0)) return h;
        // Swapped diameters give the same gap; equal ones leave no gap and no coefficient.
        const float dh = std::fabs(p2 - p1);
        if (dh == 0) return h;
        h.Re = reynolds(dh, p3, m);
        h.Pr = prandtl(m);
        h.Nu = nusselt_annulus(h.Re, h.Pr);
        h.alpha = h.Nu * m.lam / dh;
        break;
    }
    case kNaturalWall:
    case kNaturalCylinder:
        if (!(p1 > 0 && p2 != p3)) return h;
        h.Ra = rayleigh(p1, p3 - p2, m);
        h.Pr = prandtl(m);
        h.Nu = hcase == kNaturalWall ? nusselt_vertical_wall(h.Ra, h.Pr)
                                     : nusselt_horizontal_cylinder(h.Ra, h.Pr);
        h.alpha = h.Nu * m.lam / p1;
        break;
    case kCondensation: {
        if (!(p1 > 0 && p2 != p3)) return h;
        // The condensate is a liquid whatever row was picked: its density is at least 900.
        HeatMaterial liquid = m;
        if (liquid.rho < 900) liquid.rho = 900;
        h.rho = liquid.rho;
        h.alpha = alpha_condensation(p1, p2 - p3, liquid);
        break;
    }
    case kInsulation:
        if (!(p1 > 0)) return h;
        h.alpha = m.lam / p1;
        break;
    case kRadiation:
        if (!(p1 != p2)) return h;
        h.alpha = alpha_radiation(p1, p2);
        break;
    default:
        return h;
    }
    // Inputs at the edge of the single-precision range can overflow a power or a product; such
    // a coefficient is not handed on.
    h.accepted = std::isfinite(h.alpha);
    if (!h.accepted) h.alpha = 0;
    return h;
}

} // namespace korvid::calculators
