// The heated sample's pressure field: the lubrication-type pressure element with its evaporation
// source, the call-backs of the frontal solver, the edge pressures and the node motion.
#pragma once

#include <cstdint>

namespace korvid::solver_variants {

// The pressure element of the sample. MODE 0: element matrix and right-hand side of
// div(H^3/(12 VISC) grad P) + S = 0; MODE above 0: the layer velocity -(H^2/(12 VISC)) grad P
// spread to the corners' accumulators VX, VY, RZ of V3; MODE below 0: nothing.
void PRESEL(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Element call-back of the frontal solver (A, always 2, is not used).
void ELMATI(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);
// Element-to-DOF call-back: the pressure of each equation node.
void EDOFI(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
           int32_t* IDOF);

// After LOADIN: clears the accumulators and sets the input pressure of the fixed-pressure nodes
// near the plate sides (0.2 at a side).
void PEDGEI();

// End of a step: every node moves by DT times its angle-weighted velocity, held on the plate. A
// node that is the corner of no element (no weight) stays where it is.
void MOVNODI();

} // namespace korvid::solver_variants
