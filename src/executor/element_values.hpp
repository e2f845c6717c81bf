// Nodal values seen per DOF kind or per element: the range of each kind and element means.
#pragma once

#include <cstdint>

namespace korvid::executor {

// RNG: minimum (RNGMIN) and maximum (RNGMAX) of every active DOF kind over the nodes in value
// set SET (0 the DOF codes, 1 V1, 2 V2, 3 V3, 4 the fourth set); kinds that are not active keep
// 1.0e10 and -1.0e10. Another SET changes nothing.
void RANGE(int32_t SET);

// EPAR column COL of every element := the mean of V2 of DOF kind J over its nodes. Nothing
// when J is not an active kind or COL lies outside the 15 columns; an element without nodes
// keeps its parameter.
void MOFE(int32_t J, int32_t COL);

} // namespace korvid::executor
