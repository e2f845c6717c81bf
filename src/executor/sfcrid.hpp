// Side curves of a surface. Implemented with the geometric model's lookups by the geometry
// command family; declared here for the surface mesh command.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Signed numbers of the curves along the edges of surface S (+c when the curve starts at the
// edge's first corner, -c when it runs the other way, 0 when no curve joins the corners); C4 is
// 0 for a triangle; all 0 when S is not 1..NSF.
void SFCRID(int32_t S, int32_t& C1, int32_t& C2, int32_t& C3, int32_t& C4);

} // namespace korvid::executor
