// Nodal values written by an outside CFD program, one file per time step: one file into a
// value set of the model, or a series of them composed into a result history.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::executor {

// Nodal values of DOF kind K from the file open on IU into value set Z (1..4). The file's node
// count must be the model's, K an active kind; each refusal is a warning on the console.
void READCONC(int32_t IU, int32_t K, int32_t Z);

// The step files PATTERN numbered 1..N (missing ones skipped) composed into NAME.OUT in the
// solver's result-history layout, step I at time I*DT, every active DOF kind holding the value.
void UNIFIL(std::string_view NAME, std::string_view PATTERN, int32_t N, float DT);

} // namespace korvid::executor
