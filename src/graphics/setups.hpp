// The six graphics set-ups, the current graphics state, scale rounding and the colour ramps.
#pragma once

#include "graphics/window_sizes.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// One numbered set-up: a child window, its viewport and frame in pixels, the world range on
// the frame, rounded scales, captions and font. Pixel rows count downwards, world y upwards.
struct GraphicsSetup {
    int16_t IVX1 = 0, IVX2 = 0, IVY1 = 0, IVY2 = 0; // viewport: left, right, bottom, top
    int16_t IFX1 = 0, IFX2 = 0, IFY1 = 0, IFY2 = 0; // frame (plot area), same order
    double VXMIN = 0, VXMAX = 0, VYMIN = 0, VYMAX = 0;
    double FXMIN = 0, FXMAX = 0, FYMIN = 0, FYMAX = 0;
    float SXMIN = 0, SXMAX = 0, SYMIN = 0, SYMAX = 0;
    int32_t NXSTEP = 0, NYSTEP = 0;
    float XPOW = 0, YPOW = 0;
    float XSTEP = 0, YSTEP = 0;
    int32_t IUNIT = 0;
    int32_t IFONT = 0, IHEIGHT = 0;
    char XCAP[16] = {}, YCAP[16] = {}; // blank-padded
    int32_t LXCAP = 0, LYCAP = 0;
    double LABW = 0, CHARH = 0;
};

// The current set-up as every drawing routine reads it.
struct GraphicsState {
    int16_t IVX1 = 0, IVX2 = 0, IVY1 = 0, IVY2 = 0;
    int16_t IFX1 = 0, IFX2 = 0, IFY1 = 0, IFY2 = 0;
    double VXMIN = 0, VXMAX = 0, VYMIN = 0, VYMAX = 0;
    double FXMIN = 0, FXMAX = 0, FYMIN = 0, FYMAX = 0;
    float SXMIN = 0, SXMAX = 0, SYMIN = 0, SYMAX = 0;
    int32_t NXSTEP = 0, NYSTEP = 0;
    float XPOW = 0, YPOW = 0;
    float XSTEP = 0, YSTEP = 0;
    int16_t NXPIX = 0, NYPIX = 0; // largest pixel column and row of the active window
    int32_t IFONT = 0, IHEIGHT = 0;
    char XCAP[16] = {}, YCAP[16] = {};
    int32_t LXCAP = 0, LYCAP = 0;
    double LABW = 0, CHARH = 0;
};

// Set-up n (1..6); the numbers are the callers' and are never out of range.
GraphicsSetup& setup(int n);
GraphicsState& gstate();
// World units per pixel of the current set-up's frame, across and up (0 for an empty frame).
double world_per_pixel_x();
double world_per_pixel_y();

// Rounds A..B to scale steps of 1 or 5 times a power of ten.
void GSCL(float A, float B, float& SMIN, float& SMAX, int32_t& NSTEP, float& POW, float& STEP);

// Defines set-up N on window IUNIT: viewport fractions XF1..XF2 x YF1..YF2 (y from the bottom),
// data ranges, captions, font. MODE 0 margins, 2 exponent labels, else four-digit labels.
void GMFSTW(int32_t N, int32_t MODE, int32_t IUNIT, int32_t IFONT, int32_t IHEIGHT,
            std::string_view XCAP, std::string_view YCAP, float XF1, float XF2, float YF1,
            float YF2, float XMIN, float XMAX, float YMIN, float YMAX);
// Set-up N, laid out by GMFSTW with MODE 0 for the data range XMIN..YMAX, made to draw x and y
// at one scale (a square as a square, a hole as a circle): the plotted range is widened on the
// axis that has room to spare, the data range centred, with RIGHT pixels kept free right of XMAX
// (a colour key) and the top band of MODE 0 above YMAX (a title). Nothing changes for an empty
// data range or a frame too small for the key.
void equal_scale(int32_t N, float XMIN, float XMAX, float YMIN, float YMAX, int32_t RIGHT);
// Set-up N, laid out by GMFSTW for a rounded range, made to draw x and y at one scale: the
// plotted range is widened about its middle on the axis that has room to spare, and that axis
// gets as many more scale steps as the wider range holds. Nothing changes for an empty range.
void one_scale(int32_t N);
void GMFCOM(int32_t N); // makes set-up N current: activates its window, loads the state
void GMFSW(int32_t N);  // GMFCOM, then the frame as viewport with the world range, y up
void GMFSTE(int32_t N, float XF1, float XF2, float YF1, float YF2, float XMIN, float XMAX,
            float YMIN, float YMAX);
void GMFEND(); // waits for a key and clears the active window

// RGB value (red + 256 green + 65536 blue) of a colour code on the eleven 256-step ramps.
void GMFRGB(int32_t ICODE, int32_t& IRGB);
int32_t GMFRGB(int32_t ICODE);

} // namespace korvid::graphics
