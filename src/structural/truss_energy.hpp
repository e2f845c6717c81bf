// Total potential energy of a plane pin-jointed truss for the displacements held in V2: the
// elastic energy of the bars at their exact deformed lengths less the work of the nodal loads.
#pragma once
#include "core/model_area.hpp"
#include "core/model_words_mptab.hpp"
#include "core/model_words_rctab.hpp"

namespace korvid::structural {

// Young's modulus of each material-property group and the area of each real-constant group.
using core::words::AREA;
using core::words::EX;

// Every element counts as a bar between its first two nodes, with EX and AREA of its groups;
// loaded UX and UY slots (IPU > 0) do the work V1 * V2. Reads the model, changes nothing.
void TRUSEN(float& ENERGY);

} // namespace korvid::structural
