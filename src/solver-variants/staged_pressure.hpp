// The staged-pressure element: a thin layer between two plates whose stage (heating, conversion
// of the free mass, release of the bound mass) decides the source of its pressure equation.
#pragma once

#include <cstdint>

namespace korvid::solver_variants {

// The element that writes its trace records into the solver log.
inline constexpr int32_t kTraceElement = 46;

// Stage of an element from its temperature and free mass: 1 below 100 degrees, 2 at 100 or
// above while free mass is left, 3 once it is gone.
int32_t layer_stage(float T, float MF);

// The staged-pressure element. MODE 0: element matrix and right-hand side of the thin-gap
// pressure equation with the clamped gap; MODE above 0: the element velocity -(h^2/(12 VISC))
// grad P spread to the corners' accumulators VX, VY, RZ of V3; MODE below 0: nothing.
void PRESSURE(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Element call-back of the frontal solver (A, always 2, is not used).
void ELMATW(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);
// Element-to-DOF call-back: the pressure of each equation node.
void EDOFW(int32_t IE, int32_t A, int32_t& NNE, int32_t* NODES, int32_t& IACT, int32_t* NDOFN,
           int32_t* IDOF);

} // namespace korvid::solver_variants
