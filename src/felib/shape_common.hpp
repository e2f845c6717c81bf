// Pieces shared inside the shape-function family.
#pragma once
#include <cstdint>

namespace korvid::felib {

// Quadrilateral values and local derivatives of the 4-node form (N = 4) or the serendipity
// form over nodes 1..N, never more than `capacity` nodes; returns the node count filled.
// T is float or double.
template <typename T>
int32_t quad_values(int32_t N, int32_t capacity, T R, T S, T* SHF, T* DNR, T* DNS);

} // namespace korvid::felib
