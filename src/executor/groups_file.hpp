// The groups file .GRP: E-group parameters, real constants, material properties with their
// function numbers, and a listing of the user functions.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the groups file on IU (open for writing; the caller closes it).
void WREGROUP(int32_t IU);

// Reads the three group tables from the start of IU (the function listing is not read back).
// A format error is reported once ("Incompatible format for GROUPs"); what was read before
// stays. Counts beyond 8 E-groups, 15 RC-groups or 5 MP-groups refuse the file.
void REGROUP(int32_t IU);

} // namespace korvid::executor
