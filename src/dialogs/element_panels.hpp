// The element panels opened by the element-picking loop for one picked element: pumps (dialogs
// 146, 147), pipes (156), heat exchangers (124, 119, 131) and stirred tanks (179). Each takes the
// working copies of the element's values, shows them, reads the definition values back into the
// copies and returns status 0 (the pump and pipe panels only on OK, -1 otherwise); the caller
// then stores them in the model.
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

// ---- heat exchangers and stirred tank: read back on every close, status 0 ------------------
inline constexpr int kChevronPanel = 124;
inline constexpr int kShellTubePanel = 119;
inline constexpr int kDoublePipePanel = 131;
inline constexpr int kStirredTankPanel = 179;

// A heat exchanger's identification: stream 1 runs from node 1 to 2, stream 2 from 3 to 4.
struct ExchangerIds {
    int32_t element = 0, egroup = 0, rcgroup = 0, node1 = 0, node2 = 0, node3 = 0, node4 = 0;
};

// DCHEV (HEXC, TYPE 11). gauss and axis (the streams' MP groups) are read back into the copies
// but not stored by the caller. ep9..ep12 are element parameters; dp1 = |p1-p2|, dp2 = |p3-p4|.
struct ChevronValues : ExchangerIds {
    int32_t gauss = 0, axis = 0, HYDR = 0;
    float PE = 0, AREA = 0, ALPHA = 0, DD = 0, PERIM = 0, VOL = 0, HH = 0;
    float ep11 = 0, ep12 = 0, ep9 = 0, ep10 = 0, dp1 = 0, dp2 = 0;
};
void DCHEV(int32_t& status, ChevronValues& v);

// DSTUB (HEXC, TYPE 12). The one constant RA shows in two fields: RA_spacing ("tube spacing=")
// and RA_roughness ("Wall roughess [m]="); the caller stores the roughness first and the
// spacing last, so the spacing is what RA keeps. gauss and axis are shown, not read back.
struct ShellTubeValues : ExchangerIds {
    int32_t gauss = 0, axis = 0, STRESS = 0, HYDR = 0, TRANS = 0;
    float DUDY = 0, HH = 0, ZETA = 0, JZ = 0, PERIM = 0, DD = 0, AREA = 0, PERM = 0, CEN = 0,
          KN = 0, RA_spacing = 0, PE = 0, RA_roughness = 0, ALPHA = 0;
    float ep11 = 0, EPOWER = 0, ep9 = 0, ep10 = 0, dp1 = 0, dp2 = 0;
};
void DSTUB(int32_t& status, ShellTubeValues& v);

// DEPIPE (HEXC, other TYPE): the exchanger's AREA and ALPHA, and per stream k = 1, 2 its PIPE2D
// element, that element's MP group (shown) and groups' values and results; power1, power2 are
// element parameters 1 and 2 of the exchanger.
struct DoublePipeValues : ExchangerIds {
    int32_t m1 = 0, m2 = 0, pipe1 = 0, pipe2 = 0, HEAT1 = 0, HEAT2 = 0;
    float AREA = 0, ALPHA = 0;
    float DENS1 = 0, DENS2 = 0, VISC1 = 0, VISC2 = 0, CP1 = 0, CP2 = 0, KX1 = 0, KX2 = 0;
    float DD1 = 0, DD2 = 0, AREA1 = 0, AREA2 = 0, PERIM1 = 0, PERIM2 = 0, ALPHA1 = 0, ALPHA2 = 0;
    float DUDY1 = 0, DUDY2 = 0, ETAU1 = 0, ETAU2 = 0, EFOUL1 = 0, EFOUL2 = 0, EQZ1 = 0, EQZ2 = 0;
    float power1 = 0, power2 = 0, EQ1 = 0, EQ2 = 0;
};
void DEPIPE(int32_t& status, DoublePipeValues& v);

// DIACSTR: dp = p1 - p2 with its sign; CN and T at node 1 (node 2 when EQ < 0). rcgroup on
// return: the entry when it is 15 or less (0 or less, or no number, tells the caller to store
// nothing), the former group when the entry is above 15.
struct StirredTankValues : PanelIds, PanelFluid {
    float DD = 0, AREA = 0, VOL = 0, EQ = 0, dp = 0, CN = 0, T = 0;
};
void DIACSTR(int32_t& status, StirredTankValues& v);

// Tangential stress of the pipe panel: p DD / (2 max(HH, 1E-6)).
float pipe_tangential_stress(float pressure, float DD, float HH);

void register_element_panels();   // 146, 147, 156
void register_exchanger_panels(); // 119, 124, 131, 179

} // namespace korvid::dialogs
