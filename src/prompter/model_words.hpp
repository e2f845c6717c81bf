// Model words that the prompt sets offer as defaults and that have no view in the model area's
// own header: the stream function at walls and the box size of the cartesian boxing.
#pragma once

#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"

namespace korvid::prompter {

using core::words::BOXRATIO; // box size as a fraction of the smallest element extent
using core::words::PSWALL;   // stream function at walls

// Extent of the boxing grid: minimum and maximum along x (axis 1) and y (axis 2).
inline float box_grid_min(int32_t axis) { return core::getr(core::BOXGRID.word(4 * axis - 3)); }
inline float box_grid_max(int32_t axis) { return core::getr(core::BOXGRID.word(4 * axis - 2)); }

} // namespace korvid::prompter
