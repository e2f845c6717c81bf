// Heat-transfer coefficients from engineering correlations, and the calculator's material table.
//
// SI units throughout, temperatures in degrees Celsius, all in single precision as the calculator
// computes them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvid::calculators {

// Properties of one material row: density kg/m^3, dynamic viscosity Pa.s, specific heat J/kg/K,
// thermal conductivity W/m/K, volumetric expansion coefficient 1/K.
struct HeatMaterial {
    float rho = 0, visc = 0, cp = 0, lam = 0, beta = 0;
};

// Latent heat of condensation, J/kg, the same for every row.
inline constexpr float kLatentHeat = 2.4e6f;

// The material list in the order the dialog shows it.
extern const std::array<std::string_view, 14> kHeatMaterialNames;

// The row whose text equals `text` exactly (letter case counts, trailing blanks do not); water
// for "WATER" and for any text of no row.
HeatMaterial heat_material(std::string_view text);

// The heat-transfer cases, numbered as the dialog's case buttons from top to bottom.
enum HeatCase : int32_t {
    kNoHeatCase = 0,
    kForcedCylinder = 1,  // cross flow around a cylinder: D, v
    kForcedAnnulus = 2,   // flow along an annulus: Dinner, Douter, v
    kNaturalWall = 3,     // vertical wall: H, Twall, Tfluid
    kNaturalCylinder = 4, // horizontal cylinder: D, Twall, Tfluid
    kCondensation = 5,    // film condensation on a vertical wall: H, Tsteam, Twall
    kInsulation = 6,      // conduction through a layer: thickness
    kRadiation = 7,       // black-body exchange between two surfaces: T1, T2
};

// One evaluation. A refused one (inputs that allow no coefficient) leaves alpha 0.
struct HeatTransfer {
    bool accepted = false;
    float alpha = 0;      // W/m^2/K
    float Re = 0, Pr = 0; // cases 1 and 2 (Pr also 3 and 4)
    float Ra = 0;         // cases 3 and 4
    float Nu = 0;         // cases 1 to 4
    float rho = 0;        // the density used: case 5 raises it to at least 900
};

// Evaluates case `hcase` with the parameters p1..p3 of the dialog's three fields.
HeatTransfer heat_transfer(int32_t hcase, const HeatMaterial& m, float p1, float p2, float p3);

// Dimensionless groups: Re = L v rho / eta, Pr = eta cp / lambda,
// Ra = g beta |dT| L^3 rho^2 cp / (lambda eta) with g = 9.81 m/s^2.
float reynolds(float L, float v, const HeatMaterial& m);
float prandtl(const HeatMaterial& m);
float rayleigh(float L, float dT, const HeatMaterial& m);

// Nusselt numbers of cases 1 to 4.
float nusselt_cross_flow(float Re, float Pr);
float nusselt_annulus(float Re, float Pr);
float nusselt_vertical_wall(float Ra, float Pr);
float nusselt_horizontal_cylinder(float Ra, float Pr);

// Film condensation on a vertical wall of height H with wall-to-steam difference dT (the density
// taken as given), and black-body exchange between surfaces at T1 and T2 degrees Celsius.
float alpha_condensation(float H, float dT, const HeatMaterial& m);
float alpha_radiation(float T1, float T2);

} // namespace korvid::calculators
