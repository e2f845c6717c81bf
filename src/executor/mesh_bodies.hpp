// The keyword bodies of the mesh family: elements and meshes, heat exchangers between curves,
// particles, node merging and group changes, boundary and initial conditions, result loading.
#pragma once

namespace korvid::executor {

// Registers E, MCR, MSF, MVL, MCR2, MCR4, MCT (MPT, MND, MRG), PPT, PARDEL, ATTACH, PMERGE,
// NMERGE, NMERGS, ERMOD, ERMEL, ERMSF, NFCR, NFCT, NFSF, NF, NFPT, INITIA, INIKVD, MOFE, LTN,
// CTN, LTE and CTE with the keyword table.
void install_mesh_bodies();

// The registrations of each command file.
void install_mesh_command_bodies();
void install_merge_command_bodies();
void install_condition_command_bodies();
void install_result_loading_bodies();

} // namespace korvid::executor
