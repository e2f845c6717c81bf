// One collimated detector of the detector table drawn into the model picture.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Draws detector ID (1..10) in the current view into the current set-up: body cylinder, field
// cone to its depth, the collimator's geometric cone (colour 13) and the axis arrow; ICOL the
// colour of body, field cone and axis, stored as the plot state's detector colour. A detector
// without length or diameter draws nothing.
void DETPLO(int32_t ID, int32_t ICOL);

} // namespace korvid::graphics
