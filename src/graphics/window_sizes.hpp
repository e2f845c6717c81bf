// The drawing-surface sizes of the windows: WOPENH records them, the set-ups are placed in
// them (setups.cpp keeps them; apart from setups.hpp so that the windows need not include it).
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Drawing-surface size of window unit n (1..40) as last configured by WOPENH; 0 until then.
int16_t& WINXPIX(int n);
int16_t& WINYPIX(int n);

} // namespace korvid::graphics
