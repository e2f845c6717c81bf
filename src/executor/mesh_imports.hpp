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
// element, a connectivity beyond 160,000 entries, node numbers beyond 40,000, a node given twice
// or left out below the highest, an element naming a node the file does not give, an element
// without its groups, and a file with nothing to import. A PATRAN section that ends before the
// file's packets of its kind (as the format lets it) is read up to there, and what was left out
// is said as a warning.

namespace testing {
// The current groups of the keyword files, as a run's earlier imports would have left them.
void set_cosmos_groups(int32_t eg, int32_t mp, int32_t rc);
} // namespace testing

} // namespace korvid::executor
