// Graphs of the regression reports: the one-variable fit and the viewer of the two-variable fit.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Shows the fit of "ZOBRIN.OUT" in the MODEL window (measured points, model curve, the report's
// four heading lines) and copies the model values at the measured points into rows 1..N2 of
// observation-matrix column ICOL (1..10; any other value returns at once).
void GREGR(int32_t ICOL);

// Viewer of "ZOBRIN2.OUT": sections of the fitted surface at ten values of the second variable
// (keys 1..9, A) and a turnable oblique view (B, C, D, F, any other key), until Q. The sections
// copy the model values at the measured points into column ICOL.
void GREGR2(int32_t ICOL);
// The turn counter of the oblique view as the last GREGR2 left it.
int32_t GREGR2_turn();

} // namespace korvid::graphics
