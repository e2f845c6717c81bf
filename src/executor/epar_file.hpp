// The element parameters file .EPA: the EPAR values of every element, as many as its kind has.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the element parameters file on IU (open for writing; the caller closes it).
void WREPAR(int32_t IU);

// Reads the file from the start of IU; the element count is taken from the file and each
// element's values are read by the kind of its current E-group. A format error is reported
// once ("Incompatible format for E-PARAMETERs"); what was read before stays. A count beyond
// 40,000 elements refuses the file.
void RELPAR(int32_t IU);

} // namespace korvid::executor
