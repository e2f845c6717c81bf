// Prediction and sensitivity plot of a compartment model (or a session-file model) over a
// series of values of one parameter-table entry.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Evaluates the model of kind KIND (as the optimisers do) for NC = min(10, N) values
// P1 + (k - 1) (P2 - P1) / NC of entry IPAR, draws column ICOL of the observation matrix
// against time after each run in colour ICOLOR on the MODEL window (its current set-up), and
// lists the values and the relative sensitivities between neighbouring curves on the console
// and the listing file. The entry's bound word gets its old contents back; the matrix keeps the
// last run. The previous curve is held in the graph work array WPX.
void GMODPLOT(int32_t KIND, int32_t IPAR, float P1, float P2, int32_t N, int32_t ICOL,
              int32_t ICOLOR);

} // namespace korvid::graphics
