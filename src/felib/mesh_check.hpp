// The one check every plane mesher ends its mesh with: the elements tile the region and hold
// to its curves.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace korvid::felib {

// A curve of a region's boundary: straight (n = 2, start and end) or the parabola through
// start (u = 0), middle (u = 1/2) and end (u = 1), the form of the model's 3-point curves.
struct RegionCurve {
    int32_t n = 2;
    double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
    double px(double u) const;
    double py(double u) const;
    // The parameter of the curve's point nearest to (qx, qy).
    double nearest(double qx, double qy) const;
};

// A plane region: closed contours of curves, the first the outer boundary, the others holes.
// The curves of a contour may come in any order and direction.
struct PlaneRegion {
    std::vector<std::vector<RegionCurve>> contours;
    // Its area: the outer contour's less the holes'.
    double area() const;
};

// One element as the model holds it: node count 3, 6 (triangles, corners first), 4, 8 or 9
// (quadrilaterals, corners first, then the side nodes, then an inner node, which is not
// checked), model node numbers from 1.
struct CheckedElement {
    int32_t number = 0; // the model's element number, for the message
    int32_t count = 0;
    std::array<int32_t, 9> node{};
};

// Empty when the elements tile the region: every element circles counter-clockwise with no
// Jacobian below 1E-6 of the elements' mean anywhere in it; every side is shared by two
// elements, or lies on a curve of the region's boundary with all its nodes on that curve;
// the sides on each curve cover it once; and the elements' area is the region's (less, for
// sides along curves, what they cut off or add between their nodes). Otherwise the first fault
// found, as a sentence naming the element, side or curve. x and y hold node n at index n - 1.
std::string check_plane_mesh(const float* x, const float* y, int32_t nodes,
                             const std::vector<CheckedElement>& elements,
                             const PlaneRegion& region);

// The shape of a plane mesh: its elements' smallest and largest corner angle, in degrees, and
// the elements that have them (model numbers). A 6-node triangle is measured at its corners,
// a quadrilateral at its four corners.
struct MeshAngles {
    double smallest = 180, largest = 0;
    int32_t smallest_element = 0, largest_element = 0;
};
MeshAngles plane_mesh_angles(const float* x, const float* y, int32_t nodes,
                             const std::vector<CheckedElement>& elements);

// The shape the automatic plane meshers hold their triangles to: no corner angle below
// kLeastAngle degrees and none above kMostAngle. A flatter triangle is valid but ruins the
// gradients (fluxes, stresses) of its neighbourhood.
inline constexpr double kLeastAngle = 4.0, kMostAngle = 150.0;
// Empty when the elements keep those bounds; otherwise a sentence naming the element and its
// angle.
std::string check_plane_mesh_quality(const float* x, const float* y, int32_t nodes,
                                     const std::vector<CheckedElement>& elements);

// The narrowest part of a plane region: the least distance between two of its curves that do
// not meet at an end (the two sides of a fin or a slot, a hole and the outline, two holes), or
// a hole's width across (then contour1 = contour2 = the hole), and where it lies. width is
// infinite for a region without such a part.
struct NarrowPart {
    double width = INFINITY, x = 0, y = 0;
    int32_t contour1 = 0, contour2 = 0; // from 1
};
NarrowPart narrowest_part(const PlaneRegion& region);
// The narrowest part within `radius` of (x, y): the pieces of the curves there alone (a hole
// counts when its middle lies there).
NarrowPart narrowest_part_near(const PlaneRegion& region, double x, double y, double radius);

// A curve in space: straight (n = 2, start and end) or the parabola through start, middle and
// end at u = 0, 1/2, 1.
struct SpaceCurve {
    int32_t n = 2;
    double x[3] = {0, 0, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    void at(double u, double& px, double& py, double& pz) const;
    // The distance from (qx, qy, qz) to the curve's nearest point.
    double distance(double qx, double qy, double qz) const;
};

// The check of a curve's line elements (2 nodes, or 3 with the middle last): empty when every
// element has a length and all its nodes lie on the curve; otherwise the first fault, naming
// the element. Node n at index n - 1.
std::string check_curve_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                             const std::vector<CheckedElement>& elements, const SpaceCurve& curve);

// The check of a surface that does not lie in a plane: empty when no element has zero area, no
// side is used by more than two elements and every side of one element lies, nodes and all, on
// one of the surface's side curves; otherwise the first fault, naming the element or side.
std::string check_space_surface_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                                     const std::vector<CheckedElement>& elements,
                                     const std::vector<SpaceCurve>& sides);

// The check of a volume's solid elements (bricks: 8 corners first, bottom then top, each
// counter-clockwise; tetrahedra: 4 corners first): empty when no element is flat and all turn
// alike (a volume given the other way round turns all its elements over); otherwise the first
// fault, naming the element.
std::string check_volume_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                              const std::vector<CheckedElement>& elements, bool tetrahedra);

} // namespace korvid::felib
