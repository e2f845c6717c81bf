// The element panels opened by the element-picking loop for one picked element: pumps (dialogs
// 146, 147), pipes (156), heat exchangers (124, 119, 131) and stirred tanks (179). Each takes the
// working copies of the element's values, shows them, reads the definition values back into the
// copies and returns status 0 (the pump and pipe panels only on OK, -1 otherwise); the caller
// then stores them in the model. The values are the identification's own records
// (graphics/panel_arguments.hpp), which also say in which argument each is handed over.
#pragma once

#include "dialogs/panel_fields.hpp"
#include "graphics/panel_arguments.hpp"
#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>
#include <vector>

namespace korvid::dialogs {

using graphics::ChevronValues;
using graphics::DoublePipeValues;
using graphics::ExchangerIds;
using graphics::PanelFluid;
using graphics::PanelIds;
using graphics::PipeValues;
using graphics::PumpCentrifugalValues;
using graphics::PumpDisplacementValues;
using graphics::ShellTubeValues;
using graphics::StirredTankValues;

inline constexpr int kPumpCentrifugalPanel = 146;
inline constexpr int kPumpDisplacementPanel = 147;
inline constexpr int kPipePanel = 156;

// DIAPUMC: the centrifugal pump; Q, p1, p2 and T are composed into the results' lines.
void DIAPUMC(int32_t& status, PumpCentrifugalValues& v);

// DIAPUMD: the positive-displacement pump, its characteristic function described.
void DIAPUMD(int32_t& status, PumpDisplacementValues& v);

// DIAPIPE: a PIPE2D or PIPE3D element. rcgroup may be changed in the panel (taken when 1 to 15).
void DIAPIPE(int32_t& status, PipeValues& v);

// ---- heat exchangers and stirred tank: read back on every close, status 0 ------------------
inline constexpr int kChevronPanel = 124;
inline constexpr int kShellTubePanel = 119;
inline constexpr int kDoublePipePanel = 131;
inline constexpr int kStirredTankPanel = 179;

// DCHEV (HEXC, TYPE 11). gauss and axis (the streams' MP groups) are read back into the copies
// but not stored by the caller.
void DCHEV(int32_t& status, ChevronValues& v);

// DSTUB (HEXC, TYPE 12). RA shows in two fields (see ShellTubeValues); gauss and axis are
// shown, not read back.
void DSTUB(int32_t& status, ShellTubeValues& v);

// DEPIPE (HEXC, other TYPE): the exchanger and its two PIPE2D streams; the streams' MP groups
// are shown.
void DEPIPE(int32_t& status, DoublePipeValues& v);

// DIACSTR: rcgroup on return: the entry when it is 15 or less (0 or less, or no number, tells the
// caller to store nothing), the former group when the entry is above 15.
void DIACSTR(int32_t& status, StirredTankValues& v);

// Tangential stress of the pipe panel: p DD / (2 max(HH, 1E-6)).
float pipe_tangential_stress(float pressure, float DD, float HH);

void register_element_panels();   // 146, 147, 156
void register_exchanger_panels(); // 119, 124, 131, 179

// The panels' field tables: layout, what is filled and what is read back.
const std::vector<panel::Field<PumpCentrifugalValues>>& centrifugal_fields();
const std::vector<panel::Field<PumpDisplacementValues>>& displacement_fields();
const std::vector<panel::Field<PipeValues>>& pipe_fields();
const std::vector<panel::Field<ChevronValues>>& chevron_fields();
const std::vector<panel::Field<ShellTubeValues>>& shell_tube_fields();
const std::vector<panel::Field<DoublePipeValues>>& double_pipe_fields();
const std::vector<panel::Field<StirredTankValues>>& stirred_tank_fields();

} // namespace korvid::dialogs
