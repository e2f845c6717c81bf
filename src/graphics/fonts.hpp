// Graphics fonts by kind and height: what the set-ups select and the text routines draw in
// (text.cpp defines them; apart from text.hpp so that the set-ups need not include the text).
#pragma once

#include <cstdint>
#include <string>

namespace korvid::graphics {

// Selects font kind 1..5 (Courier New, Arial, Times New Roman, MS Sans Serif, Small Fonts) at a
// height in pixels; any other kind changes nothing.
void GMFFONT(int32_t IFONT, int32_t IHEIGHT);
// The font descriptor GMFFONT gives the window shell ("T'ARIAL'H9B"); empty for other kinds.
std::string GMFFONT_descriptor(int32_t IFONT, int32_t IHEIGHT);

} // namespace korvid::graphics
