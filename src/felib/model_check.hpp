// Check of the finite-element model before a solution, with its report.
#pragma once
#include <cstdint>
#include <string>

namespace korvid::felib {

// Element errors, analysis switches, element statistics by kind, fixed and loaded DOFs and the
// use of the real-constant groups. The report goes to unit IUREP, the element error messages
// to unit IUERR. IERR := 0, or the code of the first failing element: 1 bad group index,
// 20-23 wrong node count (pipe-like, HEXC, truss/beam/shell, plane/flow), 24 a given Gauss
// order too coarse for a field element, 25 a PLANE2D form the stress phase does not take (6-
// and 9-node elements), 26 a time step of 0 for a FLOW2D TYPE 3 6-node element (whose
// continuity it scales), 27-28 a PLANE2D AXIS or STRESS form the stress phase does not have,
// 30-31 bad real constants (HEXC area or alpha, pipe diameter), 34 a function of the element's
// material group or E-group that names no defined function, 110-114 a material property
// missing for an enabled phase; else 6 when a solve's start time or time
// step is not a number, 40 when plane
// fields would be solved with a PHASE other than 0 and 1, 2 when the model has no elements,
// 4 when a SOLVE or DSOLVE asks for no phase, 3 when phases are asked for and no element takes
// part in any of them, 5 when the steady equations of a part of the model in an enabled phase
// have no fixed or transfer DOF and nothing else that holds them, 33 when a status of a phase to
// solve names a function that is not defined, 32 when an end of an enthalpy-balanced network
// (HEPI=1) has a free status, where no outflow is booked, 35 when plane convection by
// characteristics (HEPI>1) has no box grid, 36 when a solve with a time step has steady and
// transient elements in one phase. IPIC := the picture
// of the problem type (1-3 pipe networks, 4 plane, 5-6 2D flow); unchanged when the model has
// none of these kinds. Only reads the model, apart from the names of the flow formulations,
// which it writes at every call.
void CHECK(int32_t& IERR, int32_t IUREP, int32_t IUERR, int32_t& IPIC);

// What of element ie's groups names function f, as the check names it ("HYDR of E-group 2",
// "KX of MPROP group 1"); empty when none of them does.
std::string function_use(int32_t ie, int32_t f);

} // namespace korvid::felib
