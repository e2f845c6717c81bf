// Response of a collimated gamma detector to a unit point source, and detector distances.
#pragma once
#include "core/model_area.hpp"

#include <cstdint>

namespace korvid::felib {

// Detector table: DETTAB(i, j) is column j of detector i (1..10): 1-3 front point, 4-6 back
// point (m), 7 aperture (m), 8 view angle (degree), 9 range (m), 10 wall attenuation (1/m).
static_assert(core::DETTAB.first == core::kDetectorFirst &&
              core::DETTAB.last == core::kDetectorLast);

inline constexpr int32_t kDetectors = 10;
// Diameter of the detector face every caller passes to COLUNI (m).
inline constexpr float kDetectorFace = 0.1f;

// Response of detector I of the table to a unit source at (X, Y, Z) by method M (1..7) with
// the medium's attenuation MU; 0 for a detector outside 1..10.
void DETCOL(int32_t I, int32_t M, float MU, float X, float Y, float Z, float& RESP);

// The response in the detector's cylindrical frame: Z0 axial distance from the front point,
// R0 distance from the axis, D aperture, L collimator length, MU medium and MUC wall
// attenuation, F face diameter. Methods: 1 view factor, 2 with near-point correction,
// 3 single ray, 4 with correction, 5 triple ray, 6 with correction, 7 open detector; any other
// method gives 0.
float COLUNI(int32_t M, float Z0, float R0, float D, float L, float MU, float MUC, float F);

// Distance from the front point of detector I to (X, Y, Z); 0 for a detector outside 1..10.
void ATRLEN(int32_t I, float X, float Y, float Z, float& DIST);

// DET(i, m, mu, x, y, z) of the expression language: the method arrives as a real and is
// rounded to the nearest whole number.
void DETCOL_function(int32_t I, float M, float MU, float X, float Y, float Z, float& RESP);

} // namespace korvid::felib
