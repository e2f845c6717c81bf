// The element panels of the identification's modify mode: what each panel is handed and what
// is stored back into the model when it reports success.
#pragma once

#include "graphics/identification_data.hpp"

#include <cstdint>

namespace korvid::graphics {

// Each opens its panel for the picked element and, when the panel's status is 0, stores the
// edited values. STATUS is the identification's status word: a panel that cannot open leaves
// it as the previous pick left it.
void chevron_panel(const PickedElement& e, int32_t& STATUS);
void shell_tube_panel(const PickedElement& e, int32_t& STATUS);
void double_pipe_panel(const PickedElement& e, int32_t& STATUS);
void cstr_panel(const PickedElement& e, int32_t& STATUS);
void centrifugal_pump_panel(const PickedElement& e, int32_t& STATUS);
void displacement_pump_panel(const PickedElement& e, int32_t& STATUS);
void pipe_panel(const PickedElement& e, int32_t& STATUS);

} // namespace korvid::graphics
