// The waffle-baking foam models that the FOAM, FOAMS, FOAMV and FOAMSE commands run. Arguments by
// reference; the time step is DT, the rows go to the observation matrix (NTC rows) and TIME ends
// at the time of the last row.
#pragma once
#include <cstdint>

namespace korvid::rtd {

// Bubble model: t_max, H, M (lowered in place), omega, T0, volume factor, crust coefficient,
// permeability, consistency factor, bubble radius, four heat-transfer corrections, the columns of
// temperature, pressure and void fraction.
void FOAMINT(const float& TMAX, const float& H, float& M, const float& OMEGA, const float& T0,
             const float& VX, const float& AC, const float& PSI, const float& K0, const float& R0,
             const float& ALFA1, const float& ALFAF, const float& ALFAW, const float& ALFAB,
             const int32_t& COLT, const int32_t& COLP, const int32_t& COLE);

// Empirical expansion law: as FOAMINT with the final void fraction, K factor and the exponents
// M and N of the expansion and outflow laws in the places of the bubble constants.
void FOAMIS(const float& TMAX, const float& H, float& M, const float& OMEGA, const float& T0,
            const float& EPSF, const float& KF, const float& PSI, const float& EM, const float& EN,
            const float& ALFA1, const float& ALFAF, const float& ALFAW, const float& ALFAB,
            const int32_t& COLT, const int32_t& COLP, const int32_t& COLE);

// Smooth transition of closed to open foam; fixed result columns (2 temperature, 3 pressure,
// 4 porosity, 10 fraction of opened cells) and a trace of every transition step in foamv.out.
void FOAMIIV(const float& TMAX, const float& H, const float& M, const float& OMEGA, const float& AO,
             const float& PSI, const float& K0, const float& R0, const float& RF, const float& PHIF,
             const float& TAU, const float& ALFAI, const float& ALFAII, const float& ALFAB);

// Constants of the expansion law from the evaporation plateau temperature and duration and the
// time to 100 C: K, PSI, A1 and A3.
void FOAMEST(const float& TE, const float& TEVAP, const float& T100, const float& H, const float& M,
             const float& OMEGA, const float& T0, const float& EPSF, const float& EM,
             const float& EN, float& K, float& PSI, float& A1, float& A3);

} // namespace korvid::rtd
