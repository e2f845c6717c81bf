// Element dispatchers of the double-precision solver (ELMATD) and of the particle solver
// (ELMATP): the element routine by phase, element kind, pipe method and flow formulation.
#pragma once

#include "solver/dispatcher.hpp"

#include <cstdint>

namespace korvid::solver_variants {

// The routine of an element of kind `kind` in phase `phase` (`type` the flow formulation of its
// E-group). The double-precision solver has no routine for FLOW3D and none in the stress phase
// for PIPE3D, BEAM3D, CSTR, PUMP and VALVE; the particle solver sends FLOW3D to FL3D.
solver::RoutineChoice routine_d(int32_t phase, int32_t kind, int32_t type);
solver::RoutineChoice routine_p(int32_t phase, int32_t kind, int32_t type);

// The call-backs handed to the frontal solver, once per element active in phase K.
void ELMATD(int32_t MODE, int32_t IE, int32_t K, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);
void ELMATP(int32_t MODE, int32_t IE, int32_t K, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);

// Calls the chosen routine in its call form. A pair without a routine contributes a zero matrix
// and right-hand side in mode 0; a routine that is not linked into the program stops the run.
void call_routine(const solver::RoutineChoice& r, int32_t MODE, int32_t IE, int32_t K, int32_t NEQE,
                  int32_t NNE, double* ESTIF, double* ERHS);

} // namespace korvid::solver_variants
