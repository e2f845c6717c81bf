// Pieces the FLOW2D formulations in velocities alone share: the placement of their velocity
// blocks and the centre-point post-processing.
#pragma once

#include "solver/field_support.hpp"

namespace korvid::solver::fields {

// Blocks A11, A12, A21, A22 and mass MM over n nodes (leading dimension 9) into the rows 2i-1
// (VX) and 2i (VY): transient, ESTIF = MM + DT A on the diagonal blocks and DT A off them,
// ERHS = DT F + MM times the old velocities; otherwise ESTIF = A and ERHS = F.
struct VelocityBlocks {
    double A11[81] = {}, A12[81] = {}, A21[81] = {}, A22[81] = {}, MM[81] = {};
    double FX[9] = {}, FY[9] = {};
};
void place_velocity_blocks(int32_t n, const VelocityBlocks& b, bool transient, const double* uo,
                           const double* vo, const ElementSystem& sys);

// nv nodes of element e (3 or 6: a triangle at area coordinates 0.33333; 4, 8 or 9: a
// quadrilateral at its centre, whose area is taken as 4 DETJ); velocities from value set vel.
// Writes EII, EDISS and EPOWER and adds the power to POWERF.
void centre_flow_post(const Element& e, int32_t nv, int32_t vel);

} // namespace korvid::solver::fields
