// The flow scheme of a compartment model with its parameter list, drawn in the status window.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Draws in window 21 (graphics set-up 2) the scheme of main pattern IPATT (0..9) with outlet or
// recycle add-on IADD (0..9), N1 and N2 tanks or stages in the two branches and ratio X3, the
// title and the parameter list of the active compartment model; a negative ICODE shows the
// model's picture file instead of a scheme. Leaves set-up 1 current. Its arguments are those
// of the RTD library's scheme hook.
void PLOTMOD(int32_t ICODE, int32_t IPATT, int32_t IADD, int32_t N1, int32_t N2, float X3);

} // namespace korvid::graphics
