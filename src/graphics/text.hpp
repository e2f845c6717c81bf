// Graphics fonts by kind and height, text at a world point, decade labels of logarithmic axes.
#pragma once

#include "graphics/fonts.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::graphics {

// Stores kind and height as set-up N's font (N 1..6); applied by the next GMFCOM(N).
void GMFSFONT(int32_t N, int32_t IFONT, int32_t IHEIGHT);
// The first max(N, 0) characters of TEXT in colour index ICOL, upper-left corner at (X, Y);
// the caller's colour is kept.
void GMFTEXT(float X, float Y, int32_t ICOL, int32_t N, std::string_view TEXT);
// Writes the label of 10^E, 7 characters, at the current graphics position.
void GMFTX_(double E);
std::string GMFTX_text(double E);

} // namespace korvid::graphics
