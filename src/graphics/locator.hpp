// Mouse locator of the graphics windows: a click as a world point, the cross-hair locator with
// its coordinate readout and rubber band, a rectangle by two corners, and a one-line text editor.
#pragma once

#include <cstdint>
#include <span>

namespace korvid::graphics {

// What GMFLCP draws and where it last ended; all zero at program start.
struct LocatorState {
    int32_t LCMODE = 0; // 0 rubber band, 1 vertical hair, 2 horizontal hair, 3 both, else none
    int16_t LCX = 0, LCY = 0; // anchor: plot-area pixel where the last GMFLCP ended
    int16_t LCCOL = 0;        // colour index of the locator's lines and readout
};
LocatorState& locator_state();

// Waits for a left or right button press in the active window: its world point and key state
// (1 left, 2 right, +4 Shift, +8 Ctrl, +16 middle).
void GMFLCC(float& X, float& Y, int32_t& KEYSTATE);
// Follows the pointer from (X0, Y0) with the marks of LCMODE and a coordinate readout until an
// event whose key state is exactly 1, 2, 4 or 8; leaves the screen as it found it.
void GMFLCP(float X0, float Y0, float& X, float& Y, int32_t& KEYSTATE);
// GMFLCP with LCMODE = MODE for this one call.
void GMFLCQ(int32_t MODE, float X0, float Y0, float& X, float& Y, int32_t& KEYSTATE);
// A rectangle by two left clicks; any other answer leaves XMIN..YMAX unchanged.
void GMFLCW(float X0, float Y0, float& XMIN, float& XMAX, float& YMIN, float& YMAX,
            int32_t& KEYSTATE);
// Edits LINE in the text window of unit IUNIT at its text position. ISTAT 0 Enter, -1 Esc,
// else the code of the key that ended the input.
void GMFEDL(int32_t IUNIT, std::span<char> LINE, int32_t& ISTAT);

} // namespace korvid::graphics
