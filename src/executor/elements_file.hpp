// The elements file .ELE: groups and node list of every element.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the elements file on IU (open for writing; the caller closes it).
void WRELE(int32_t IU);

// Reads an elements file from the start of IU into elements 1..count and rebuilds the
// connectivity pointers. A format error is reported once ("Incompatible format for ELEMENTs");
// the elements read completely before it stay and become the element count. A file beyond the
// capacities (elements, nodes of an element, connectivity, node numbers) is refused whole.
void RELE(int32_t IU);

} // namespace korvid::executor
