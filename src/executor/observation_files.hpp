// Text files of the observation matrix: the whole matrix with its column kinds (.DAT), one
// column as a time curve (.TXT), and one column of a text table mapped onto the matrix's time
// grid.
#pragma once

#include <cstdint>

namespace korvid::executor {

// Writes the matrix (.DAT) on IU.
void WRDAT(int32_t IU);

// Reads a .DAT file from the start of IU (at most 8192 rows); with two rows or more and a
// rising time column it sets DT and STEP and refits the graph range. A bad file gets
// "Incompatible data for OBSERVATION MATRIX"; rows read before stay, NTC is not changed.
void REDAT(int32_t IU);

// Writes column K (1..10) against time as a time curve (.TXT) on IU.
void WRTC(int32_t IU, int32_t K);

// Column K (1..10) from numbers IX and IY of each line of a table on IU, data from line NSKIP
// on, onto the existing time grid C1: averaged per row when the table has more than twice as
// many lines as the matrix rows, else fitted by local parabolas.
void READTC(int32_t IU, int32_t IX, int32_t IY, int32_t K, int32_t NSKIP);

} // namespace korvid::executor
