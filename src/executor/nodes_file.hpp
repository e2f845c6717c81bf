// The nodes file .NOD: coordinates, DOF status codes and initial values of every node.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the nodes file on IU (open for writing; the caller closes it).
void WRNOD(int32_t IU);

// Reads a nodes file from the start of IU into nodes 1..count: the full layout WRNOD writes, or
// the simplified one (a node count, then x, y, z and one value per line). A format error is
// reported once ("Incompatible format for NODEs."); what was read before stays.
void RENOD(int32_t IU);

} // namespace korvid::executor
