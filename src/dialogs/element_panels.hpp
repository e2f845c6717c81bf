// The element panels opened by the element-picking loop for one picked element: centrifugal and
// positive-displacement pumps (dialogs 146, 147) and pipes (dialog 156). Each takes the working
// copies of the element's values, shows them, and on OK reads the definition values back into
// the copies and returns status 0 (-1 otherwise); the caller then stores them in the model.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>

namespace korvid::dialogs {

inline constexpr int kPumpCentrifugalPanel = 146;
inline constexpr int kPumpDisplacementPanel = 147;
inline constexpr int kPipePanel = 156;

// Identification shared by the panels: element, its groups and its nodes.
struct PanelIds {
    int32_t element = 0, egroup = 0, rcgroup = 0, mpgroup = 0, node1 = 0, node2 = 0;
};

// Fluid properties of the element's MP group.
struct PanelFluid {
    float density = 0, viscosity = 0, heat_capacity = 0, heat_conductivity = 0;
};

// DIAPUMC: coefficients a..f, dpmin, dpmax are real constants 22 to 28 of the RC group; Q, p1,
// p2 (PRES at the nodes) and T (their mean TEMP) are results.
struct PumpCentrifugalValues : PanelIds, PanelFluid {
    float a = 0, b = 0, c = 0, e = 0, f = 0, dpmin = 0, dpmax = 0;
    float Q = 0, p1 = 0, p2 = 0, T = 0;
};
void DIAPUMC(int32_t& status, PumpCentrifugalValues& v);

// DIAPUMD: the characteristic is user function `function` (HYDR of the E-group).
struct PumpDisplacementValues : PanelIds, PanelFluid {
    int32_t function = 0;
    float diameter = 0, volume = 0;
    float Q = 0, p1 = 0, p2 = 0, T = 0;
};
void DIAPUMD(int32_t& status, PumpDisplacementValues& v);

// DIAPIPE: the 44 values of a PIPE2D or PIPE3D element (the fluid properties DENS, VISC, CP and
// KX in PanelFluid). rcgroup may be changed in the panel (taken when 1 to 15).
struct PipeValues : PanelIds, PanelFluid {
    int32_t heat = 0, parallel = 0;
    float DD = 0, EQ = 0, EQZ = 0, ALPHA = 0, ZETA = 0, pressure = 0, fluid_temperature = 0,
          wall_temperature = 0, TE = 0, EVX = 0, ERE = 0, ETAU = 0, EFOUL = 0, DUDY = 0, AREA = 0,
          PERIM = 0, HH = 0, RA = 0;
    float expansion = 0, EX = 0, MI = 0, PERM = 0, ENA = 0, ENB = 0, EMA = 0, EMB = 0,
          tangential_stress = 0, EMISE = 0, EPS = 0, Db = 0;
    int32_t kind = 0; // not used
};
void DIAPIPE(int32_t& status, PipeValues& v);

// Tangential stress of the pipe panel: p DD / (2 max(HH, 1E-6)).
float pipe_tangential_stress(float pressure, float DD, float HH);

void register_element_panels();

} // namespace korvid::dialogs
