// Paths of fluid particles through the computed 2D velocity field, traced and drawn.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Traces the path from (X0, Y0) by explicit Euler steps of DT through VX, VY of value set 3
// (interpolated through the boxing file) into the work arrays WPX, WPY, with the speed at each
// point in the fourth value set. NPATH in: the most points (1..40,000); out: the points traced.
// The path ends at the first point found outside the mesh, which stays its last point.
void STREAM(float X0, float Y0, int32_t& NPATH, float DT);

// Traces one path and draws it into window 20 in the current set-up, coloured by the speed on
// IC1..IC2 over VMIN..VMAX; IPRINT non-zero reports its length and mean velocity on the
// console window. Window 20 is left active with the focus.
void PSTREAM(float X0, float Y0, int32_t& NPATH, float DT, float VMIN, float VMAX, int32_t IC1,
             int32_t IC2, int32_t IPRINT);

} // namespace korvid::graphics
