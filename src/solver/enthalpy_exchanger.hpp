// The four-node heat exchanger of the enthalpy-balancing method (effectiveness-NTU).
#pragma once
#include <cstdint>

namespace korvid::solver {

// Thermal effectiveness P of stream 1 at NTU = U A / |W1| and R = |W1 / W2|: one pass (and the
// chevron plate exchanger, passes = 1) counter-current or co-current by `counter`; one shell
// pass with 2, 3 or 4 tube passes. Any other number of passes stops the run.
double exchanger_effectiveness(int32_t passes, double ntu, double r, bool counter);

// HHEXC of a four-node element: stream data from the exchanger's correlation (TYPE 11 chevron,
// 12 segmental, 13 helical shell-and-tube; 0..2 two pipes named by the element), the results
// W1, W2, P and the power in EPAR, and the coupling of inlet and outlet nodes.
void hhexc_exchanger(int32_t MODE, int32_t IE, int32_t NEQE, double* ESTIF, double* ERHS);

} // namespace korvid::solver
