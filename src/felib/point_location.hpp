// Local position of a global point on a curve, a quadrilateral in space or in a tetrahedron.
#pragma once
#include <array>
#include <cstdint>

namespace korvid::felib {

// Curve through X, Y, Z: N = 2 the segment from point 1 to point 2, any other N the parabola
// through point 1 (t = 0), point 3 (t = 1/2) and point 2 (t = 1). T returns the parameter of
// the point's orthogonal projection on the curve, within [-0.00001, 1.00001], when the point
// lies within TOL times the chord length of the curve; else -1. Neither bound is narrower than
// the rounding of single precision at the curve's coordinates (single_precision_reach), so a
// point stored on the curve is always found. A curve whose end points coincide has no chord:
// T = -1.
void FTN3CR(const float* X, const float* Y, const float* Z, int32_t N, float XP, float YP, float ZP,
            float TOL, float& T);

// FTN3CR for many points on one curve: what depends on the curve alone is worked out once, and a
// point farther from the curve's box than the reach is turned away without the search.
class CurveSearch {
  public:
    CurveSearch(const float* X, const float* Y, const float* Z, int32_t N, float TOL);
    // The T of FTN3CR.
    float find(float XP, float YP, float ZP) const;

  private:
    using Vec = std::array<double, 3>;
    bool chord = false;
    Vec P1{}, a{}, b{};
    double reach = 0, slack = 0, margin = 0;
    Vec box_lo{}, box_hi{};
};

// The distance within which a point stored in single precision lies on a figure of the N points
// X, Y, Z: a few units of the last place of the figure's largest coordinate.
double single_precision_reach(const float* X, const float* Y, const float* Z, int32_t N);

// 4- or 8-node quadrilateral in space: INSIDE = 1 when the projection of the point lies in
// the element shrunk by TOL in its local coordinates (TOL < 0 widens it), else 0. The distance
// of the point from the surface is not tested.
void FXYZINSF(const float* X, const float* Y, const float* Z, int32_t N, float XP, float YP,
              float ZP, int32_t& INSIDE, float TOL);

// Unsigned volume coordinates L1, L2, L3 of the point in the tetrahedron of corners 1-4 and its
// volume VOL. A flat tetrahedron (VOL = 0) has no coordinates: L1 = L2 = L3 = -1.
void FXYZTETR(const float* X, const float* Y, const float* Z, float XP, float YP, float ZP,
              float& L1, float& L2, float& L3, float& VOL);

} // namespace korvid::felib
