// Shape functions, global derivatives and element measure of curves and plane elements.
#pragma once
#include <cstdint>

namespace korvid::felib {

// Common conventions of the shape-function family (also shape_solid.hpp):
// - node arrays X, Y (Z) hold the element's nodes in its node order, node 1 at entry [0];
//   SHF, DNX, DNY (DNZ) get one entry per function, the caller supplies them;
// - local coordinates: curve R in [-1,1]; quadrilateral (R,S) in [-1,1]^2 with corners
//   counter-clockwise, then the edge midpoints 1-2, 2-3, 3-4, 4-1, then the centre; triangle
//   area coordinates L1 = R, L2 = S, L3 = 1-R-S (corners, midpoints 1-2, 2-3, 3-1, centre);
// - N selects the form; an output a failure branch does not write keeps the caller's value;
// - the integral of f over an element is the sum over rule points of weight * f * DET;
// - each routine comes in single precision and, for the solvers' element equations, in double
//   precision: the same formulas in the same order of operations.

// Curve of 2 nodes, or of 3 (ends, then middle) for any other N. DSHF = dSHF/dR; DNX, DNY are
// the rates along the curve per unit of x and of y, each 0 where that coordinate does not
// change; DET = length element.
void FDCR(int32_t N, const float* X, const float* Y, float R, float* SHF, float* DSHF, float* DNX,
          float* DNY, float& DET);
void FDCR(int32_t N, const double* X, const double* Y, double R, double* SHF, double* DSHF,
          double* DNX, double* DNY, double& DET);

// Triangle: N = 3 linear, -3 mid-edge (function i at the midpoint opposite corner i), 4 linear
// plus centre bubble, 6 quadratic isoparametric, 7 quadratic plus centre bubble; the bubble is
// an added function, the others keep their own values. DET = area measure (half the absolute
// Jacobian); 0 when the triangle is degenerate, derivatives then left as they were.
// Any other N writes nothing.
void FDFT(int32_t N, const float* X, const float* Y, float R, float S, float* SHF, float* DNX,
          float* DNY, float& DET);
void FDFT(int32_t N, const double* X, const double* Y, double R, double S, double* SHF, double* DNX,
          double* DNY, double& DET);

// Cubic triangle with 9 functions (value, d/dx, d/dy per corner) on the straight triangle of
// X[0..2], Y[0..2]; DNXX, DNYY, DNXY second derivatives; DET the area. A triangle of zero area
// gives the values, DET = 0 and leaves the derivatives as they were.
void FDF3(const float* X, const float* Y, float R, float S, float* SHF, float* DNX, float* DNY,
          float* DNXX, float* DNYY, float* DNXY, float& DET);
void FDF3(const double* X, const double* Y, double R, double S, double* SHF, double* DNX,
          double* DNY, double* DNXX, double* DNYY, double* DNXY, double& DET);

// Three functions 1 - L_i/2 on the straight triangle; zero area as for FDF3.
void FDFT3(const float* X, const float* Y, float R, float S, float* SHF, float* DNX, float* DNY,
           float& DET);
void FDFT3(const double* X, const double* Y, double R, double S, double* SHF, double* DNX,
           double* DNY, double& DET);

// Quadrilateral of 4, 8 (serendipity) or 9 (Lagrange) nodes; DET the signed Jacobian
// determinant. DET exactly 0: " FDFQ zero determinant", DNX, DNY left as they were.
void FDFQ(int32_t N, const float* X, const float* Y, float R, float S, float* SHF, float* DNX,
          float* DNY, float& DET);
void FDFQ(int32_t N, const double* X, const double* Y, double R, double S, double* SHF, double* DNX,
          double* DNY, double& DET);

// Quadrilateral of 4 or 8 nodes: values and local derivatives DNR, DNS only.
void FDQ(int32_t N, float R, float S, float* SHF, float* DNR, float* DNS);
void FDQ(int32_t N, double R, double S, double* SHF, double* DNR, double* DNS);

// Quadrilateral of 4 or 8 nodes: values, mapped point (XP, YP), Jacobian entries XR = dx/dR,
// XS = dx/dS, YR, YS and DET = XR*YS - XS*YR.
void FDFQQ(int32_t N, const float* X, const float* Y, float R, float S, float* SHF, float& DET,
           float& XP, float& YP, float& XR, float& XS, float& YR, float& YS);
void FDFQQ(int32_t N, const double* X, const double* Y, double R, double S, double* SHF,
           double& DET, double& XP, double& YP, double& XR, double& XS, double& YR, double& YS);

} // namespace korvid::felib
