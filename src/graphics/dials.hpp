// Analog dial indicators drawn at a world point of the current set-up.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// One dial centred at (X0, Y0): the needle turned clockwise from twelve o'clock by the fraction
// F of a full turn, the swept sector coloured; radius (ISIZE + 1) per cent of the window.
void GFND(float X0, float Y0, float F, int32_t ISIZE);

// The 67 dial points in world coordinates: rim 1..58, 59 closing the rim, 60 the centre, 61 the
// needle tip, 62 the seed of the sector fill, 63..67 the arrowhead (index i - 1 for point i).
void dial_points(float X0, float Y0, float F, int32_t ISIZE, float* X, float* Y);

} // namespace korvid::graphics
