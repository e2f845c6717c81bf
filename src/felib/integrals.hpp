// Lengths and integrals of user functions over geometry curves, surfaces and element ranges,
// and the exact linear interpolant of a triangle.
#pragma once
#include "core/model_area.hpp"

#include <cstdint>

namespace korvid::felib {

// XLEN := straight distance between the end points of curve ICR (the chord of a three-point
// curve); 0 for a curve outside 1..NCR.
void CURLEN(int32_t ICR, float& XLEN);

// RES := integral of user function IFUN along curve ICR by the trapezoidal rule on NINTG
// points of the curve parameter. A curve outside 1..NCR or NINTG below 2 gives RES = 0 (the
// latter with a message).
void INTGCR(int32_t ICR, int32_t IFUN, float& RES);

// RES := integral of user function IFUN over surface ISF by the midpoint rule on NINTG x NINTG
// points of its parameter square. Three- and six-point surfaces are taken as quadrilaterals
// with their third corner doubled. A surface outside 1..NSF or NINTG below 1 gives RES = 0
// (the latter with a message).
void INTGSF(int32_t ISF, int32_t IFUN, float& RES);

// RES := sum over elements IE1, IE1 + ISTEP, ... up to IE2 of the integral of user function
// IFUN times the initial value (third value set) of DOF kind IDK. Plane elements by a 7-point
// triangle or 3 x 3 quadrilateral rule, 8- and 20-node volumes by 3 x 3 x 3 points, all other
// kinds at their middle as a curve of 2 or 3 nodes (length measured in space). Elements outside
// these forms add nothing. A wrong element range or ISTEP below 1 gives a message and RES = 0.
void INTGEL(int32_t IDK, int32_t IFUN, int32_t IE1, int32_t IE2, int32_t ISTEP, float& RES);

// Linear interpolation in the triangle of corners X, Y with corner values V: VP at (XP, YP)
// and the constant derivatives VX, VY. A triangle of no area gives the mean of the values and
// zero derivatives.
void FTLINT(const float* X, const float* Y, const float* V, float XP, float YP, float& VP,
            float& VX, float& VY);

} // namespace korvid::felib
