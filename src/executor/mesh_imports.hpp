// Meshes of other programs as the model's nodes and elements: COSMOS keyword files and the
// node and element packets of PATRAN neutral files. Each import starts a new mesh.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Node lines " N," and element lines " E," of a keyword file on IU, elements taking the
// current E-, MP- and RC-group that GROUP, MAT and REAL lines set (kept from one import to the
// next, 0 at first).
void READCOSM(int32_t IU);

// Node (1) and element (2) packets after the summary packet (26) of a PATRAN neutral file on
// IU; element group 1 becomes of kind SOLID.
void READPATR(int32_t IU);

// Both refuse, leaving the mesh as it was, elements out of order, more than 20 nodes in an
// element, a connectivity beyond 160,000 entries, node numbers beyond 40,000 and a file with
// nothing to import.

} // namespace korvid::executor
