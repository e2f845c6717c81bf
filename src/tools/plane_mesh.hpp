// Work data of the mesh programs: the plane point and triangle lists, the contour tests on the
// model's geometry, and the appending of new nodes and elements to the model.
#pragma once
#include "core/model_area.hpp"
#include "felib/mesh_check.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::tools {

// Capacities of the mesh programs' work lists: what the model can take, so that a mesh is
// refused for the model's room and never for a list of the program's own (a triangulation has
// fewer than twice as many triangles as points).
inline constexpr int32_t kMeshPoints = core::kMaxNodes;
inline constexpr int32_t kMeshTriangles = 2 * core::kMaxNodes;
inline constexpr int32_t kMeshSegments = 4000;
inline constexpr int32_t kCurveDivisions = 1000;

// Point marks of the contour mesher.
inline constexpr int32_t kBoundaryMark = -1, kGridMark = 0, kRefusedApex = 1;

// Points p = 1..n at index p - 1; triangle t's corner k (1..3) at tri[3(t - 1) + k - 1]. The
// vectors hold the full capacities so that the library routines can write into them.
struct PlaneMesh {
    std::vector<float> x = std::vector<float>(kMeshPoints);
    std::vector<float> y = std::vector<float>(kMeshPoints);
    std::vector<int32_t> mark = std::vector<int32_t>(kMeshPoints);
    int32_t n = 0;  // points
    int32_t nb = 0; // leading boundary points
    std::vector<int32_t> seg = std::vector<int32_t>(2 * kMeshSegments);
    std::vector<int32_t> seg_contour = std::vector<int32_t>(kMeshSegments); // its contour
    // The curve a segment follows (its index among the contours' curves in contour order, -1
    // when it is not known) and the curve's parameters (0..1) at its two ends.
    std::vector<int32_t> seg_curve = std::vector<int32_t>(kMeshSegments, -1);
    std::vector<float> seg_u = std::vector<float>(2 * kMeshSegments);
    int32_t nseg = 0;
    // Triangles that stand at the region's sharp corners, each the whole corner (its own fan):
    // kept as they are by every step that triangulates again, and never split.
    std::vector<std::array<int32_t, 3>> fans;
    std::vector<int32_t> tri = std::vector<int32_t>(3 * kMeshTriangles);
    int32_t nt = 0;

    int32_t& corner(int32_t t, int32_t k) { return tri[size_t(3 * (t - 1) + k - 1)]; }
    int32_t corner(int32_t t, int32_t k) const { return tri[size_t(3 * (t - 1) + k - 1)]; }
    float px(int32_t p) const { return x[size_t(p - 1)]; }
    float py(int32_t p) const { return y[size_t(p - 1)]; }
    // Appends a point; refuses past the capacity.
    int32_t add_point(float px, float py, int32_t mark);
    // Appends a triangle; refuses past the capacity.
    int32_t add_triangle(int32_t a, int32_t b, int32_t c);
    // Appends the boundary segment a-b of contour c (along curve `curve` from parameter u0 to
    // u1, when known); refuses past the capacity.
    void add_segment(int32_t a, int32_t b, int32_t c, int32_t curve = -1, float u0 = 0,
                     float u1 = 0);
    // Renumbers the points of the segments and the fans: point p becomes to[p] (to[0] unused).
    void renumber_boundary(const std::vector<int32_t>& to);
};

// Where a point lies against the polygon of the mesh's boundary segments, exactly: 1 inside
// (inside an odd number of its chains), 0 outside, -1 on a segment.
int32_t segment_code(const PlaneMesh& m, double x, double y);

// Makes the mesh's triangles cover the region bounded by its segments exactly: every segment a
// triangle side, every point a corner, no triangle outside or over another. The triangles that
// are sound stay as they are and in their order; the rest of the region is filled with
// triangles of the points as near to Delaunay as the kept ones allow. A boundary that bounds
// no region (contours that cross, a contour that does not close) is refused with the contour
// and the place. Returns the number of triangles it made.
// With a region (model units) and its grid, a boundary that does not close is the grid's
// nodes running together on closed contours: the refusal says so with the grid's advice.
struct MeshGrid;
int32_t conform_to_boundary(PlaneMesh& m, const felib::PlaneRegion* region = nullptr,
                            const MeshGrid* grid = nullptr);

// A capacity refusal: " MAX.<what>=" and the limit on the console and in the log, then a line
// that names the capacity, what the mesh would need (`need` when it is known, 0 when only
// that it passes the limit is) and what set it (the program's capacity source), then a fatal
// stop (the model is not written back). `noun` is what is counted ("points", "elements");
// `room` what holds them ("the 10000 the program holds" when empty).
[[noreturn]] void capacity_stop(std::string_view what, int32_t limit, std::string_view noun = {},
                                int64_t need = 0, std::string_view room = {});
// What the capacity refusals name as setting the mesh's size ("the grid 200 x 200 over
// contours 1..3"), and what they advise.
void set_capacity_source(std::string source, std::string advice);
// A data refusal: the line on the console and in the log, then a fatal stop.
[[noreturn]] void data_stop(std::string_view line);

// The mesh programs' unit of length: the power of two next above the extent of what is
// meshed. They read the geometry (key points, nodes) divided by it and write their nodes
// multiplied by it, so that their tolerances and start values, sized for shapes of extent 1,
// hold at any size: the same shape meshes alike at a millimetre and at a thousand kilometres.
// A power of two changes no coordinate but its exponent, so the nodes keep every digit there
// and back, and a triangle turns the same way in the model as where it was made. It is 1 until
// a program sets it.
float mesh_unit();
// Sets the unit for an extent in model units (1 for an extent that is 0 or not finite).
void set_mesh_unit_for(float extent);
// Key point p in mesh units.
float key_x(int32_t p);
float key_y(int32_t p);
// The unit for the key points of the model: their extent over x and y (the key points are
// checked as key_point_box checks them).
void frame_key_points();

// Code of the point against contours 1..nct of the model: 1 inside, 0 outside, -1 on a
// contour curve, -2 undecided. Points and crossings are in mesh units.
int32_t contour_code(float x, float y, int32_t nct);
// Parameters of the crossings of the segment (x1, y1)-(x2, y2) with the curves of contours
// 1..nct, in the order found; t must hold felib::kMaxContourCrossings values.
int32_t contour_crossings(float x1, float y1, float x2, float y2, int32_t nct, float* t);

// The smallest and largest key-point coordinates over points 1..NPT, in mesh units (1e10 and
// -1e10 when the model has none). A key point whose x or y is not a number or not below
// kKeyPointRange in magnitude is refused with a fatal stop before anything is meshed.
inline constexpr float kKeyPointRange = 1.0e10f;
struct KeyPointBox {
    float xmin = 1.0e10f, xmax = -1.0e10f, ymin = 1.0e10f, ymax = -1.0e10f;
};
KeyPointBox key_point_box();

// Raises IEGACT, IRCACT and IMPACT to 1 where they are below 1.
void raise_active_groups();
// Refuses (fatal stop) unless the model has room for the new nodes and for the new elements
// of nne connectivity entries each; also refuses an nne beyond the 20 nodes of an element.
void ensure_model_room(int32_t new_nodes, int32_t new_elements, int32_t nne);
// Appends element NE + 1 with the active groups, MUE = nne, MUI = nin and the first `count`
// of its nne connectivity entries from nodes; the entries after them are cleared.
void append_element(int32_t nne, int32_t nin, const int32_t* nodes, int32_t count);
// Elements per triangle of the form NNE - NIN: 6 one 6-node element, 3 four 3-node elements,
// any other form none.
int32_t elements_per_triangle(int32_t nne, int32_t nin);
// Refuses (data stop) a form that makes no elements: the nodes alone would be no mesh.
void require_element_form(int32_t nne, int32_t nin);
// The elements of one triangle with corners and mid-side nodes (model node numbers whose
// coordinates are stored, side k joining corners k and k mod 3 + 1), in the form of
// elements_per_triangle, circling counter-clockwise whatever the triangle's own order.
void append_triangle_elements(int32_t nne, int32_t nin, const int32_t* corners,
                              const int32_t* mids);
// KVDPT over the mesh's points with its start and end lines on the console and in the log
// (the end line left to the caller when say_end is false); the triangles replace the mesh's
// list (refused beyond its capacity).
void triangulate_points(PlaneMesh& m, float control, bool say_end = true);
// The end line of the triangulation: " KVDPT ends giving" the triangle count " triangles.".
void say_triangles(int32_t nt);
// Node ND + i := (x(i), y(i), 0) for i = 1..count, x and y in mesh units.
void store_nodes(int32_t first_new, const float* x, const float* y, int32_t count);

// Refuses (data stop) a contour among 1..nct that has no curves: the region would be meshed
// without it.
void require_contours(int32_t nct);
// The curves of contours 1..nct, in mesh units or in the model's (curves outside the tables
// are left out: the programs refuse them before they mesh).
felib::PlaneRegion contour_region(int32_t nct, bool mesh_units);
// Whether the points a and b (mesh units) both lie on curve c, to the rounding of single
// precision at an extent near 1; their parameters there in ua and ub.
bool ends_on_curve(const felib::RegionCurve& c, double ax, double ay, double bx, double by,
                   double& ua, double& ub);
// Puts the mid-side point mid[3(t - 1) + k - 1] of every side that lies along a curve of the
// region (a side of one triangle only, both corners on the curve) on that curve, at the middle
// of its corners' parameters, instead of on the chord. When `along` is given, along[p - 1] is
// set for every point so placed (it must hold n values).
void side_points_on_curves(const int32_t* tri, const int32_t* mid, int32_t nt, float* x, float* y,
                           const felib::PlaneRegion& region, std::vector<char>* along = nullptr);
// The grid a contour mesher laid, in model units, for the advice on a region it does not mesh
// well.
struct MeshGrid {
    double step = 0;            // the larger of its spacings
    float key_w = 0, key_h = 0; // the key points' extents
    int32_t ngx = 0, ngy = 0;
};
// The end-of-mesh check over the model's elements ne0 + 1..NE against the region (in model
// units): a mesh that does not tile it is a data stop naming the fault and then `advice`, so
// the model is left as it was given. With a grid, the elements must also keep the meshers'
// shape (felib::check_plane_mesh_quality), and the advice is the grid's (grid_advice).
// The fans of the mesh's sharp corners in model units (apex first) with their apex angles:
// their elements keep the corner's angle, which no grid can widen.
struct CornerFan {
    double x[3], y[3], angle;
};
std::vector<CornerFan> corner_fans(const PlaneMesh& m);
void check_new_elements(int32_t ne0, const felib::PlaneRegion& region, std::string_view advice,
                        const MeshGrid* grid = nullptr,
                        const std::vector<CornerFan>* fans = nullptr);

// Inner points (no segment's end) whose height over a boundary segment of one of their
// triangles is below a fifth of the segment: onto the segment's curve, splitting the segment,
// where their foot lies near its middle; dropped nearer its ends. The region (in mesh units) is
// then covered again. Returns the number of points moved or dropped.
int32_t clear_boundary(PlaneMesh& m, const felib::PlaneRegion& region);
// Diagonal swaps toward the Delaunay choice: a side of two triangles that is no boundary
// segment becomes the other diagonal of their quadrilateral where that is convex and the
// fourth point lies inside the circle of the other three. Triangles keep their places in the
// list and all circle counter-clockwise afterwards. Returns the number of swaps.
int32_t swap_toward_delaunay(PlaneMesh& m);
// clear_boundary, then swap_toward_delaunay, with a line in the log.
void improve_shape(PlaneMesh& m, const felib::PlaneRegion& region);
// Advice for a region the grid does not mesh well: the region's narrowest part (model units)
// against the grid's step, and the grid that puts a point across it. With a place (model
// units), the narrowest part within two of the grid's steps of it, where there is one.
std::string grid_advice(const felib::PlaneRegion& region, const MeshGrid& grid,
                        const double* near = nullptr);

// ---- the boundary and the shape of the contour meshes (mesh_shape.cpp) ----------------------

// The curves of contours 1..nct in mesh units, in contour order (the index a segment's curve
// is known by), with the contour of each.
struct ContourCurves {
    std::vector<felib::RegionCurve> curve;
    std::vector<int32_t> contour;
    size_t size() const { return curve.size(); }
};
ContourCurves contour_curve_list(int32_t nct);
// The curves of a region, flattened in its contours' order.
ContourCurves curves_of(const felib::PlaneRegion& r);
// The distance below which two ends of curves are one place, in mesh units: the model's TOL
// (2E-4 unless the user sets it), held between a millionth and a ten-thousandth of the extent
// of 1,
// so that it scales with the region: TOL as a length would join the points of a small region
// and be finer than single precision on a large one. 0 when TOL is 0: only ends at one place
// to the last digit are one then.
float same_place_distance();
// Splits segment s at its curve's parameter u (the chord's middle when its curve is not known)
// with a new boundary point there; returns the point.
int32_t split_segment(PlaneMesh& m, int32_t s, const ContourCurves& cc, double u);
// The boundary of contours 1..nct as points along their curves about `step` apart (arcs in
// pieces that turn by 30 degrees at most), the ends of curves at one place one point: the
// points and segments of an empty mesh.
void contour_boundary(PlaneMesh& m, const ContourCurves& cc, double step);
// Chords of curves that do not meet and yet cross (the arcs of a gap narrower than their
// sagitta) are split at their curves' middles until none crosses; chords of curves that cross
// each other are left to the refusal of the boundary.
void split_crossing_chords(PlaneMesh& m, const ContourCurves& cc);
// Every corner of the boundary sharper than kFanAngle becomes the corner of one triangle whose
// two other corners lie on its sides at one distance from it (at least `step`, and out to where
// the corner is half a step wide): the triangle (in m.fans) meshes the corner whole. A corner
// sharper than the meshers' least angle is said with a warning.
inline constexpr double kFanAngle = 40.0;
void make_corner_fans(PlaneMesh& m, const ContourCurves& cc, double step);
// Whether (x, y) lies in a fan or within `margin` beyond its far side: no other point may.
bool in_fan(const PlaneMesh& m, double x, double y, double margin);
// Points added where triangles are too flat or too blunt (circumcentres, and the middles of
// the sides and segments they would crowd), the region covered again after each round, until
// every triangle but the fans keeps the meshers' angles or no point can be added; boundary
// segments are not split below a sixteenth of `step`, and no point is added once the mesh has
// `room` points. Returns the points added.
int32_t refine_shape(PlaneMesh& m, const ContourCurves& cc, double step, int32_t room);
// Whether two curves cross or touch anywhere but at an end they share.
bool curves_cross(const felib::RegionCurve& a, const felib::RegionCurve& b);
// A boundary segment of the mesh passes within d of (x, y).
bool near_segment(const PlaneMesh& m, double x, double y, double d);

} // namespace korvid::tools
