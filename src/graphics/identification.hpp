// Identification of elements and nodes picked one after the other in the model picture, with
// their reports, until a right click.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// IMODE 0 kind summary with help picture, 1 E-group, 2 real constants, 3 material properties,
// 4 element parameters, 5 node distance, 6 the element's panel (edits the model).
void EIDINF(int32_t IMODE);
// Boundary-condition status, coordinates and values of value set ISET (1..4) per picked node;
// IKIND (1..30) heads the node line.
void NIDINF(int32_t ISET, int32_t IKIND);

} // namespace korvid::graphics
