// Mouse editing of one time curve of the observation matrix, and the observation matrix shown
// as a table of text in the MODEL window.
#pragma once

#include <cstdint>
#include <string>

namespace korvid::graphics {

// Moves points of column ICOL (1..10) of the observation matrix with the mouse until a right
// click. MODE 0..3 two clicks per edit, above 3 one; 0, 1, 4, 5 nearest in the plane, else
// nearest in time; even modes move time and value, odd ones the value only.
void UEDIT(int32_t MODE, int32_t ICOL);
// Shows the observation matrix from row IROW0 with the cell (IRSEL, ICSEL) highlighted, in the
// listing format abs(IFMT) (1 or 2); a negative IFMT writes over the window without clearing.
void WOBSER(int32_t IROW0, int32_t IRSEL, int32_t ICSEL, int32_t IFMT);
// The 14- or 10-character text of one value of the table in listing format K.
std::string observation_cell(float V, int32_t K);

} // namespace korvid::graphics
