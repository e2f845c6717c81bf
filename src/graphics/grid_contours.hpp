// Colour contours of a field on a regular rectangular grid, and its class-coloured variant.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// V(NX, NY), x index fastest, over XMIN..XMAX x YMIN..YMAX: axes of set-up N, a legend column
// right of XMAX, a title box of NCH characters, the cells painted as two triangles each, ten
// iso-lines in ICOL and the rectangle outlined in black.
void GMFRCTR(int32_t N, std::string_view TITLE, int32_t NCH, const float* V, int32_t NX, int32_t NY,
             float XMIN, float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1,
             int32_t IC2, int32_t ICOL);

// The same grid in NCL classes: iso-lines at the class limits CL (ascending) in ICOL, and the
// regions between them flood-filled from the grid nodes in the class colours ICOLS.
void GMFRCTS(int32_t N, std::string_view TITLE, int32_t NCH, const float* V, int32_t NX, int32_t NY,
             float XMIN, float XMAX, float YMIN, float YMAX, const float* CL, const int32_t* ICOLS,
             int32_t NCL, int32_t ICOL);

} // namespace korvid::graphics
