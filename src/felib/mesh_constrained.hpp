// Triangulation of a plane region given by the segments of its boundary: every point is a
// corner, every segment a side, and the triangles cover the region exactly once. The mesh
// programs pass the triangles they made as well: those that are sound are kept as they are.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace korvid::felib {

struct RegionTriangulation {
    // Triangles of the region, by point index: first the kept triangles that survive, in the
    // order given and each with its corners in its own order, then the triangles made,
    // counter-clockwise.
    std::vector<std::array<int32_t, 3>> triangles;
    int32_t kept = 0;
    // A boundary that bounds no region: two of its segments cross (segment, other and the
    // crossing at x, y), or an odd number of segments end at a point (segment one of them,
    // point and x, y that point): the contour is open there.
    enum class Fault { None, Crossing, Open };
    Fault fault = Fault::None;
    int32_t segment = -1, other = -1, point = -1;
    double x = 0, y = 0;
};

// Points 0..n-1 at x, y; boundary segments by point index; the region is what lies inside an
// odd number of the closed chains the segments form (outer contours and holes alike, in either
// direction). Points at the same place count as one; a point on a segment, or nearer to it than
// two units of the last digit of single precision at the largest coordinate, splits it.
// `keep`: triangles by point index, kept wherever they are not flat (a least height below a
// millionth of the longest side counts as flat), cross no boundary segment and no earlier kept
// triangle, and hold no point; the rest of the region is filled so that
// the triangles are as near to Delaunay as the kept ones and the boundary allow.
RegionTriangulation triangulate_region(std::span<const double> x, std::span<const double> y,
                                       std::span<const std::array<int32_t, 2>> boundary,
                                       std::span<const std::array<int32_t, 3>> keep);

} // namespace korvid::felib
