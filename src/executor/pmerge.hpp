// Merging of coincident keypoints. Implemented by the geometry command family (deletion and
// renumbering of entities); declared here for the PMERGE command.
#pragma once

namespace korvid::executor {

// Merges points closer than TOL in every coordinate and renumbers every reference, then
// removes duplicate curves and surfaces.
void PMERGE(float TOL);

} // namespace korvid::executor
