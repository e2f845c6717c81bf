// Coordinate transforms of the 3D view, segment and axis frames, and small geometric routines.
#pragma once
#include "core/model_area.hpp"

#include <cstdint>

namespace korvid::felib {

// The current 3D view (written by the VIEW command and SET3D, read by ROT on every call).
static_assert(core::VIEWPR.last == core::kViewLast);

// Drawing-plane coordinates of a model point in the current view. Parallel mode writes XS, YS
// and the depth ZS; perspective mode XS, YS only (" Wrong eye coordinates" to the listing file
// when the point lies in the eye's plane parallel to the picture); any other mode nothing.
void ROT(float X, float Y, float Z, float& XS, float& YS, float& ZS);

// Model point of local coordinates A (along the segment P1-P2 of XA, YA, ZA), B and C (across
// it; C towards the reference axis: K = 4 x, K = 3 y, else z). A segment of zero length gives P1.
void TKEZXYZ(int32_t K, const float* XA, const float* YA, const float* ZA, float A, float B,
             float C, float& X, float& Y, float& Z);

// Model point of cylindrical coordinates R, H, PHI (radians) about the axis through P1, P2;
// H runs from P1 away from P2, or towards +y when the axis is parallel to y. Coincident axis
// points give P1.
void TRZFXYZ(const float* XA, const float* YA, const float* ZA, float R, float H, float PHI,
             float& X, float& Y, float& Z);

// R: distance of the point from the line P1-P2; Z0: distance from P1 to the foot (unsigned).
// Coincident P1, P2: the foot is P1.
void TXYZRZ(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X, float Y, float Z,
            float& R, float& Z0);

// Distance of the point from the infinite line through P1, P2 (from P1 when they coincide).
void DIST(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float X, float Y, float Z,
          float& D);

// Signed area: positive left of the directed line 1 -> 2, negative right, 0 on it.
void SIDESIGN(float X1, float Y1, float X2, float Y2, float X, float Y, float& S);

// Sides of the rectangle of hydraulic diameter DH and area |AREA|: A the shorter one for
// AREA > 0, the longer for AREA <= 0. When no such rectangle exists a message goes to the
// listing file and A, B keep their values.
void RECTAB(float DH, float AREA, float& A, float& B);

// Radius of an element of kind KIND and length LEN from real-constant group IRC: pipes,
// trusses and beams half their DD, stirred tanks and pumps the cylinder of their VOL; 0 for
// other kinds or a group outside 1..15.
float RADEL(int32_t KIND, float LEN, int32_t IRC);

} // namespace korvid::felib
