// Help pictures: bitmaps of the FILES folder shown in the picture window.
#pragma once

#include <string_view>

namespace korvid::graphics {

// Clears the picture window (unit 22) in white and draws the bitmap FILES/<NAME> (trailing
// blanks dropped) unscaled at pixel (50, 10); a missing or unreadable bitmap leaves it white.
// Set-up 1 is current again afterwards.
void DIAGRA(std::string_view NAME);

} // namespace korvid::graphics
