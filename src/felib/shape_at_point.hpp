// The shape functions of an element at a global point, its map inverted.
#pragma once
#include <cstdint>

namespace korvid::felib {

// The element's own shape functions SHF[0..NG-1] at the point (XP, YP, ZP), the local point
// found by Newton's method on the element's map from its centre. NG is the count of geometric
// nodes, in the node order of the shape routines: in the x-y plane triangles of 3 and 6 nodes and
// quadrilaterals of 4, 8 and 9 (Z not read); in space (`solid`) tetrahedra of 4 nodes and bricks
// of 8 and 20. A field the element holds exactly (linear on a triangle, bilinear on a
// quadrilateral, ...) is read exactly anywhere in the element, and a point a little outside it
// gets the field's continuation. False, SHF as it was, for another form, a map that degenerates
// on the way, or a point the map does not reach within half the element's size. `outside`, when
// given, gets how far the point lies outside the element in its local coordinates (0 inside).
bool shape_at_point(bool solid, int32_t NG, const double* X, const double* Y, const double* Z,
                    double XP, double YP, double ZP, double* SHF, double* outside = nullptr);

} // namespace korvid::felib
