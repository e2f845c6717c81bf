// The geometry file .PCS: points, curves, surfaces and volumes of the geometric model.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the geometry file on IU (open for writing; the caller closes it).
void WPCS(int32_t IU);

// Reads the geometry file from the start of IU, echoing points and curves to the listing. A
// file not in the standard layout gets "Incompatible format for Point_Curve_Surfaces" and the
// choice of a free-form list of points or of straight lines (one key). Counts beyond the
// capacities refuse the file and leave the geometry as it was. The file is left rewound.
void RPCS(int32_t IU);

} // namespace korvid::executor
