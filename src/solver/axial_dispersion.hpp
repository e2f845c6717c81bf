// Effective axial dispersion coefficient of a tube flow (Taylor-Aris, turbulent and modified
// regimes), used by every one-dimensional thermal and concentration network element.
#pragma once
#include <cstdint>

namespace korvid::solver {

// D molecular or thermal diffusivity, d tube diameter, Re Reynolds number (its magnitude), u
// mean speed, TAUD the run's characteristic time; De the effective coefficient and IREG the
// regime (0 none, 1 laminar, 2 modified, 3 turbulent). Keeps the run's De/D range.
void AXDISP(float D, float d, float Re, float u, float TAUD, float& De, int32_t& IREG);
// The same for the element routines, whose equations are formed in double precision: the
// correlation itself stays that of the model's REAL data.
inline void AXDISP(double D, double d, double Re, double u, double TAUD, double& De,
                   int32_t& IREG) {
    float de = 0; // De is only given back
    AXDISP(float(D), float(d), float(Re), float(u), float(TAUD), de, IREG);
    De = de;
}

} // namespace korvid::solver
