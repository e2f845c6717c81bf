// The element dispatcher: the frontal solver's call-back for one element matrix, which picks the
// element routine by phase, element kind, pipe method, phase-change switch and flow formulation.
#pragma once

#include <cstdint>

namespace korvid::solver {

// How a routine is called (see element_registry.hpp).
enum class CallForm { None, Plain, Concentration, User };

struct RoutineChoice {
    CallForm form = CallForm::None;
    const char* name = nullptr; // the registered name; nullptr when the pair has no routine
};

// The routine of an element of kind `kind` in phase `phase`; `type` is the flow formulation of
// its E-group (FLOW2D in phase 2). Reads HEPI and PHASE.
RoutineChoice element_routine(int32_t phase, int32_t kind, int32_t type);

// The element whose routine runs now (0 between elements), for what a failure within it names.
// Each dispatcher holds an ElementInWork while it calls the element's routine.
int32_t element_in_work();
class ElementInWork {
  public:
    explicit ElementInWork(int32_t ie);
    ~ElementInWork();
    ElementInWork(const ElementInWork&) = delete;
    ElementInWork& operator=(const ElementInWork&) = delete;

  private:
    int32_t outer_;
};

// Called by FMFRON once per element active in phase A. A pair without a routine contributes a
// zero matrix and right-hand side in mode 0; a routine named by the table but not linked into
// the program stops the run with a message naming it.
void ELMAT(int32_t MODE, int32_t IE, int32_t A, int32_t NEQE, int32_t NNE, double* ESTIF,
           double* ERHS);

// The USER element: in mode 0 it gathers the inputs of a user formulation (coordinates, V3
// values of the phase's DOF kind, group parameters) and contributes zeros; modes 1 and 2 do
// nothing. A routine registered as "USEREL" in the user table replaces it.
void USEREL(int32_t MODE, int32_t A, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF,
            double* ERHS);

} // namespace korvid::solver
