// Graphs of the RTD side: time curves of the observation matrix with their areas and mean times,
// and the convergence history of an optimisation run.
#pragma once

#include <cstdint>
#include <string>

namespace korvid::graphics {

// Draws columns 2..10 of the observation matrix against time in the graph window (set-up 2 on
// unit 21) with a legend of area and mean time per curve: IFLAG 0 all, 1 column KIND, 2 the
// columns whose kind code is KIND, any other value none.
void GRAFTC(int32_t IFLAG, int32_t KIND);

// Redraws the convergence of an optimisation after iteration N (1..200) of NMAX: the sum of
// squares V1 and the method's second quantity V2, both as normalised logarithms (set-up 3 on
// unit 21). IMODE 0 captions V2 "Lambda (gradient/Gauss)", otherwise "1/Leader Index".
void GRESID(int32_t N, int32_t NMAX, float V1, float V2, int32_t IMODE);

// The key of the time-curve graph in the MODEL window: for each column (2..10, each once, in the
// order given) a stretch of line in its colour and its name (column_key_text), in a box at the
// frame's upper right corner of the current set-up.
void time_curve_key(const int32_t* columns, int32_t n);
// Name of column j in the key: "C" and its number, its header or else its kind's name, and
// "(data)" or "(model)" when the comparison table compares it as such.
std::string column_key_text(int32_t j);

// What the last GRAFTC evaluation left: area and mean time per column (index 2..10).
float GRAFTC_area(int32_t column);
float GRAFTC_mean_time(int32_t column);

} // namespace korvid::graphics
