// The contour meshes made to cover their region exactly: the polygon test of the boundary
// segments and the triangulation of the region that keeps the mesher's sound triangles.
#include "felib/mesh_constrained.hpp"
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/plane_mesh.hpp"

#include <array>
#include <vector>

namespace korvid::tools {

int32_t segment_code(const PlaneMesh& m, double x, double y) {
    int32_t crossings = 0;
    for (int32_t s = 0; s < m.nseg; ++s) {
        const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
        const double ax = m.px(a), ay = m.py(a), bx = m.px(b), by = m.py(b);
        if (felib::on_segment(ax, ay, bx, by, x, y)) return -1;
        // The ray from the point towards +x; a segment counts when it runs from one side of the
        // ray's line to the other (its lower end on or below it, its upper end above).
        if ((ay <= y) == (by <= y)) continue;
        const int o = felib::orientation(ax, ay, bx, by, x, y);
        if (ay < by ? o > 0 : o < 0) ++crossings;
    }
    return crossings % 2;
}

int32_t conform_to_boundary(PlaneMesh& m, const felib::PlaneRegion* region, const MeshGrid* grid) {
    std::vector<double> x(size_t(m.n)), y(size_t(m.n));
    for (int32_t p = 1; p <= m.n; ++p) x[size_t(p - 1)] = m.px(p), y[size_t(p - 1)] = m.py(p);
    std::vector<std::array<int32_t, 2>> boundary(size_t(m.nseg));
    for (int32_t s = 0; s < m.nseg; ++s)
        boundary[size_t(s)] = {m.seg[size_t(2 * s)] - 1, m.seg[size_t(2 * s + 1)] - 1};
    // The fans first: each stands for its corner whole, whatever the mesh held there.
    std::vector<std::array<int32_t, 3>> keep;
    keep.reserve(m.fans.size() + size_t(m.nt));
    for (const auto& f : m.fans) keep.push_back({f[0] - 1, f[1] - 1, f[2] - 1});
    for (int32_t t = 1; t <= m.nt; ++t)
        keep.push_back({m.corner(t, 1) - 1, m.corner(t, 2) - 1, m.corner(t, 3) - 1});

    const felib::RegionTriangulation r = felib::triangulate_region(x, y, boundary, keep);
    const float unit = mesh_unit();
    switch (r.fault) {
    case felib::RegionTriangulation::Fault::None:
        break;
    case felib::RegionTriangulation::Fault::Crossing: {
        const int32_t c1 = m.seg_contour[size_t(r.segment)];
        const int32_t c2 = r.other >= 0 ? m.seg_contour[size_t(r.other)] : c1;
        // Chords that cross where their curves do not: the region is narrower there than its
        // pieces can follow, and that is what is said.
        if (region && grid && r.other >= 0) {
            std::vector<const felib::RegionCurve*> cs;
            for (const auto& contour : region->contours)
                for (const felib::RegionCurve& c : contour) cs.push_back(&c);
            const int32_t k1 = m.seg_curve[size_t(r.segment)], k2 = m.seg_curve[size_t(r.other)];
            if (k1 >= 0 && k2 >= 0 && size_t(k1) < cs.size() && size_t(k2) < cs.size() &&
                !curves_cross(*cs[size_t(k1)], *cs[size_t(k2)])) {
                const double at[2] = {r.x * unit, r.y * unit};
                data_stop(fio::fmt("(' ERROR: nothing meshed: the boundary''s pieces of contours',"
                                   "I3,' and',I3,' cross near',2ES13.5)",
                                   c1, c2, float(at[0]), float(at[1])) +
                          grid_advice(*region, *grid, at));
            }
        }
        data_stop(fio::fmt("(' ERROR: contour',I3,' crosses contour',I3,' at',2ES13.5,"
                           "': the contours bound no region to mesh')",
                           c1, c2, float(r.x * unit), float(r.y * unit)));
    }
    case felib::RegionTriangulation::Fault::Open:
        data_stop(fio::fmt("(' ERROR: contour',I3,' is not closed at',2ES13.5,"
                           "': it bounds no region to mesh')",
                           m.seg_contour[size_t(r.segment)], float(r.x * unit), float(r.y * unit)));
    }

    if (int64_t(r.triangles.size()) > kMeshTriangles)
        capacity_stop("ELEMENTS", kMeshTriangles, "triangles", int64_t(r.triangles.size()));
    m.nt = 0;
    for (const auto& t : r.triangles) m.add_triangle(t[0] + 1, t[1] + 1, t[2] + 1);
    const int32_t made = m.nt - r.kept;
    (void)fio::write_fmt(kLogUnit, "(' Elements fitted to the boundary: kept',I6,', made',I6)",
                         r.kept, made);
    return made;
}

} // namespace korvid::tools
