// The steps of the contour mesher VOSKAM: boundary and grid points, clipping and segment
// recovery, valence clean-up and smoothing, order, refinement, and the mid-side nodes that
// VOSKAM and GRELTAN share.
#pragma once
#include "tools/plane_mesh.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace korvid::tools {

// The key-point box widened by half a grid spacing on every side, and the spacings.
struct GridBox {
    float xmin, xmax, ymin, ymax, hx, hy;
    float key_w, key_h; // the key points' extents, before the widening
};
// Refuses NGX or NGY below 2 and key points without extent in x or y.
GridBox widened_key_box(int32_t ngx, int32_t ngy);

// Boundary points along the curves of contours 1..nct (merged within TOL, at most a hundredth
// of a grid spacing), their segments, and the log's segment table; m.nb becomes the point
// count.
void boundary_points(PlaneMesh& m, int32_t nct, const GridBox& box, int32_t ngx, int32_t ngy);
// Staggered grid points inside the region, pushed away from nearby boundary segments.
void grid_points(PlaneMesh& m, int32_t nct, const GridBox& box, int32_t ngx, int32_t ngy);

// Number of (segment end, triangle corner) pairs with the same point: 2 when the segment is a
// side of the triangle.
int32_t SEGINT(const int32_t* corners, const int32_t* ends);
// Removes the triangles whose centroid lies outside the region.
void clip_outside(PlaneMesh& m, int32_t nct);
// Makes every boundary segment a triangle side where a grid point can be its apex.
void recover_segments(PlaneMesh& m);

// Neighbour rows (distinct points sharing a triangle, in the order met) and the first four
// triangles of every point (0 where there are fewer).
struct Adjacency {
    std::vector<std::vector<int32_t>> rows;
    std::vector<std::array<int32_t, 4>> elements;
    const std::vector<int32_t>& row(int32_t p) const { return rows[size_t(p - 1)]; }
};
void NEIGHB(const PlaneMesh& m, Adjacency& a);
// Removes the flagged triangles, then the flagged points (lowering later corner numbers), both
// order-keeping; flags are indexed from 1 (entry 0 unused).
void DELEN(PlaneMesh& m, std::vector<char>& tri_flag, std::vector<char>& point_flag);
// Removes interior points with three, then four neighbours, then relaxes the interior points
// toward their neighbours' weighted mean in `sweeps` sweeps. False after the zero-index error
// (the mesh is then purged of the completed removals and the sweeps are left out).
bool CTMESM(PlaneMesh& m, float wbnd, int32_t sweeps);

// Orders the triangles by the sum of their corners' x and y (equal keys keep their order).
void CTSORT(PlaneMesh& m);
// Neighbour rows of at most 90,000 / n entries each (further neighbours dropped).
void NEIGHU(const PlaneMesh& m, std::vector<std::vector<int32_t>>& rows);
// Relaxes points fixed + 1..n with more than five neighbours toward their weighted mean.
void CTSMOOT(PlaneMesh& m, int32_t fixed, float wbnd, int32_t sweeps);
// One refinement pass: mid-side points, then every triangle split into four in its place.
// The points on sides along the region's curves are put on the curves and marked as boundary
// points, which smoothing never moves.
void refine(PlaneMesh& m, const felib::PlaneRegion* region = nullptr);

// Mid-side points of triangles 1..nt: mid[3(t - 1) + k - 1] is the point on side k (corner k
// to corner k mod 3 + 1); new points follow the n at entry and are shared by sides whose
// midpoints lie within 0.001. Past nmax points: " Number of nodes exeeds" in the log and a
// fatal stop. x and y hold nmax values.
void MIDNOD(const int32_t* tri, int32_t* mid, int32_t nt, float* x, float* y, int32_t& n,
            int32_t nmax);

} // namespace korvid::tools
