// ZENTIK: triangular mesh connecting a range of existing nodes, for the MND command.
#include "core/model_area.hpp"
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvid::tools {

using namespace core;

namespace {

// The corners of the convex hull of the points 1..n of the mesh, counter-clockwise, without
// the points on its sides: the region a triangulation of them covers. Fewer than three when
// the points lie on one line.
std::vector<int32_t> hull_corners(const PlaneMesh& m) {
    std::vector<int32_t> p(size_t(m.n));
    for (int32_t i = 0; i < m.n; ++i) p[size_t(i)] = i + 1;
    const auto less = [&](int32_t a, int32_t b) {
        return m.px(a) < m.px(b) || (m.px(a) == m.px(b) && m.py(a) < m.py(b));
    };
    const auto same = [&](int32_t a, int32_t b) {
        return m.px(a) == m.px(b) && m.py(a) == m.py(b);
    };
    std::stable_sort(p.begin(), p.end(), less);
    p.erase(std::unique(p.begin(), p.end(), same), p.end());
    if (p.size() < 3) return {};
    std::vector<int32_t> h(2 * p.size());
    size_t k = 0;
    const auto turn = [&](int32_t a, int32_t b, int32_t c) {
        return felib::orientation(m.px(a), m.py(a), m.px(b), m.py(b), m.px(c), m.py(c));
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h.size() < 3 ? std::vector<int32_t>{} : h;
}

// The hull as a region of straight curves, in model units.
felib::PlaneRegion hull_region(const PlaneMesh& m, const std::vector<int32_t>& h) {
    felib::PlaneRegion r;
    if (h.size() < 3) return r;
    std::vector<felib::RegionCurve> cs;
    const double u = mesh_unit();
    for (size_t i = 0; i < h.size(); ++i) {
        felib::RegionCurve c;
        const int32_t a = h[i], b = h[(i + 1) % h.size()];
        c.x[0] = m.px(a) * u, c.y[0] = m.py(a) * u;
        c.x[1] = m.px(b) * u, c.y[1] = m.py(b) * u;
        cs.push_back(c);
    }
    r.contours.push_back(std::move(cs));
    return r;
}

void mesh_node_range() {
    open_log(kLogUnit, "$ZENTIK.OUT");
    const int32_t first = item_int(1), last = item_int(2), step = item_int(3);
    const int32_t nne = std::abs(item_int(4)), nin = std::abs(item_int(5));
    const float control = item_real(6);
    raise_active_groups();
    if (step == 0) data_stop(" ERROR: node step 0");
    require_element_form(nne, nin);
    const int32_t k = (last - first + step) / step;
    const int32_t count = k > 0 ? k : 0;
    set_capacity_source("nodes " + std::to_string(first) + " to " + std::to_string(last) +
                            " in steps of " + std::to_string(step),
                        "connect the nodes in parts");
    if (count > kMeshPoints) capacity_stop("POINTS", kMeshPoints, "points", count);
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t n = first + (i - 1) * step;
        if (n < 1 || n > ND()) data_stop(fio::listed(" ERROR: node", n, " outside 1..", ND()));
    }

    PlaneMesh m;
    std::vector<int32_t> node(kMeshPoints);
    float lo[2] = {1.0e10f, 1.0e10f}, hi[2] = {-1.0e10f, -1.0e10f};
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t n = first + (i - 1) * step;
        const float c[2] = {XND(n), YND(n)};
        // As for key points: the triangulation's searches and tolerances need finite
        // coordinates of one sound range.
        if (!(std::fabs(c[0]) < kKeyPointRange) || !(std::fabs(c[1]) < kKeyPointRange))
            data_stop(fio::fmt("(' ERROR: node',I6,' at',2ES12.4,"
                               "' is not a finite coordinate within 1.0E10')",
                               n, c[0], c[1]));
        for (int32_t a = 0; a < 2; ++a)
            lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
    }
    set_mesh_unit_for(std::max(hi[0] - lo[0], hi[1] - lo[1]));
    for (int32_t i = 1; i <= count; ++i) {
        node[size_t(i - 1)] = first + (i - 1) * step;
        m.add_point(XND(node[size_t(i - 1)]) / mesh_unit(), YND(node[size_t(i - 1)]) / mesh_unit(),
                    kGridMark);
    }
    const std::vector<int32_t> corners = hull_corners(m);
    // Nodes that bound no area would make flat triangles or none; an empty choice (last below
    // first) is refused once both lines of the triangulation are written.
    if (count > 0 && corners.empty())
        data_stop(" ERROR: nodes " + std::to_string(first) + " to " + std::to_string(last) +
                  " lie on one line (or in fewer than three places): no triangle can be made of "
                  "them; add nodes off the line");
    const felib::PlaneRegion hull = hull_region(m, corners);
    // The end line gives the triangles that become the elements, once the hull is covered.
    triangulate_points(m, control, false);
    if (!corners.empty()) {
        // The front leaves gaps and overlaps where nodes lie on the hull's sides or the set is
        // slender: the hull is covered exactly, keeping the front's sound triangles, and the
        // diagonals swapped toward the Delaunay choice.
        for (size_t i = 0; i < corners.size(); ++i)
            m.add_segment(corners[i], corners[(i + 1) % corners.size()], 1);
        conform_to_boundary(m);
        (void)swap_toward_delaunay(m);
    }
    say_triangles(m.nt);
    if (count == 0)
        data_stop(" ERROR: nothing meshed: nodes " + std::to_string(first) + " to " +
                  std::to_string(last) + " in steps of " + std::to_string(step) +
                  " choose no node");

    std::vector<int32_t> mid(size_t(3 * m.nt));
    if (m.nt >= 1) MIDNOD(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), m.n, kMeshPoints);
    ensure_model_room(m.n - count, elements_per_triangle(nne, nin) * m.nt, nne);
    const int32_t nd0 = ND, ne0 = NE;
    for (int32_t p = count + 1; p <= m.n; ++p) node[size_t(p - 1)] = nd0 + (p - count);
    store_nodes(nd0 + 1, m.x.data() + count, m.y.data() + count, m.n - count);
    for (int32_t t = 1; t <= m.nt; ++t) {
        int32_t c[3], md[3];
        for (int32_t j = 0; j < 3; ++j) {
            c[j] = node[size_t(m.corner(t, j + 1) - 1)];
            md[j] = node[size_t(mid[size_t(3 * (t - 1) + j)] - 1)];
        }
        append_triangle_elements(nne, nin, c, md);
    }
    ND = nd0 + (m.n - count);
    check_new_elements(ne0, hull, "");
    write_model_back();
}

} // namespace

int MAIN_ZENTIK() {
    return run_program(
        {" ZENTIK read KALVEN.BIN successfully", " You can quit computation by Ctrl C...", ""},
        mesh_node_range);
}

} // namespace korvid::tools
