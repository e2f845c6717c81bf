// How far the velocities of the penalty formulation may be from the incompressible flow on the
// same mesh, judged from the solution itself once the flow phase has its answer.
#pragma once

#include <cstdint>

namespace korvid::solver {

// The figure for the elements of a penalty formulation (FLOW2D TYPE 4, plane; FLOW3D
// tetrahedra and bricks): the root mean square, over the flow's area or volume, of how far their
// velocities may be from the incompressible flow, as the sum of
//   - C_P |grad u - G(grad u)| / sqrt(area): the part of the velocity gradient that the
//     gradient averaged at the nodes does not hold (where oscillating or locked velocities
//     show), carried to the velocities by the Poincare constant C_P of the bounding box;
//   - D |div u| at the points of each element's own rule, root mean square: the compression the
//     penalty leaves, carried across the flow by its extent D (the bounding box's diagonal).
// `scale` is the largest prescribed speed (the largest speed when none is prescribed).
// Against the Taylor-Hood solution of the Stokes equations on the same cells, over creeping
// flows on 3-, 4-, 6- and 8-node meshes (lid, channel and inflow-outflow cases, LAMBDA 1E2 to
// 1E9), the real root-mean-square error stayed below 0.6 of this figure. It bounds no single
// node's error: near a corner where the prescribed speed jumps, a node may be off by more.
struct PenaltyFigure {
    int32_t elements = 0;
    double figure = 0, scale = 0;
    double roughness = 0, compression = 0; // the figure's two parts, as above
    // For a model all of bricks the flow is solved once more with the penalty at each brick's
    // centre alone, where it cannot lock; the figure's first part is then how far the run's
    // velocities are from that flow (root mean square), in place of the roughness.
    bool compared = false;
    double departure = 0;
};
PenaltyFigure penalty_figure();

// Whether the elements are being formed for that second solve (their penalty at the centre).
bool penalty_at_centre();
// Called by the brick as it forms element `ie` for the flow: a transient step's second solve
// starts from the old velocities the first assembly of the step found.
void penalty_assembled(int32_t ie);

// Called by the penalty element after its post-processing of element `ie`: when that is the
// last element of the formulation, the figure is taken, and a figure above a tenth of the scale
// is a warning (console, solver log, standard error, which kvd copies into its listing), once a
// run.
void penalty_post_done(int32_t ie);

} // namespace korvid::solver
