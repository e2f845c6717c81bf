// Colour maps of the auxiliary-grid result files "$T0000.OUT": one step, or an animation.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// TGRID: the map of the grid file of one prompted step (default IKEY) on its own value range.
void TGRID(int32_t IKEY);
// AGRID: the maps of the steps FIRST..LAST one after another on the prompted value range.
void AGRID(int32_t IKEY);

// Grid size of a grid file's first line (the first two whole numbers; 0 when absent), limited
// so that K1 x K2 never exceeds capacity: a larger grid keeps its first index and as many whole
// columns of the second as fit.
void grid_counts(std::string_view line, int32_t capacity, int32_t& K1, int32_t& K2);

} // namespace korvid::graphics
