// Columns of a text table (measurements, spreadsheet exports) into the observation matrix, row
// by row, with kinds named after the words of a header line.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Table columns IA..IA+NC-1 into matrix columns IB..IB+NC-1 (only 1..10 are filled); header
// line IH (0 or less: none), first data line IF. NTC grows to the rows read, never shrinks.
void READCO(int32_t IU, int32_t IA, int32_t IB, int32_t NC, int32_t IH, int32_t IF);

// Table columns LF(1..N) into matrix columns LM(1..N) (N at most 10); tabs and semicolons
// separate numbers too. NTC becomes the rows read, and DT follows column 1.
void REOMAT(int32_t IU, const int32_t* LF, const int32_t* LM, int32_t N, int32_t IH, int32_t IF);

} // namespace korvid::executor
