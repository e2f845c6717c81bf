// Time courses at picked elements and nodes, read from the solver's result histories into the
// observation matrix and drawn in the graph window.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// GTE: the history of one element parameter (prompted, default IKEY; the choice comes back in
// IKEY) in up to nine picked elements, from <job>.TEP.
void GRATE(int32_t& IKEY);

// GRATIM: the history of one DOF kind (prompted, default IKEY) in up to nine picked nodes, from
// <job>.OUT, with snapshots of the field over the model while the file is read.
void GRATN(int32_t& IKEY);

// Snapshot interval of GRATN: the run's step count by the DOF structure (1 pipelines).
int32_t snapshot_interval(int32_t dof_structure, int32_t steps);

} // namespace korvid::graphics
