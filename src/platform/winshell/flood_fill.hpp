// The region fill of the window shell, shared by the fills in pixels and in world coordinates.
#pragma once

#include "platform/winshell/shell_state.hpp"

namespace korvid::winshell::detail {

// Paints, in the window's colour, the 4-connected region of pixels other than the boundary
// colour that holds viewport pixel (vx, vy), within the viewport (state().mu held). False, with
// nothing painted, when the pixel lies outside the viewport or has the boundary colour.
bool fill_region(Window& w, int vx, int vy, QRgb boundary);

} // namespace korvid::winshell::detail
