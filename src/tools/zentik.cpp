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

// The convex hull of the nodes, counter-clockwise, without the nodes on its sides: the region
// a triangulation of the nodes covers. Empty when the nodes lie on one line.
felib::PlaneRegion hull_region(const std::vector<int32_t>& nodes) {
    std::vector<std::pair<double, double>> p;
    for (int32_t n : nodes) p.push_back({XND(n), YND(n)});
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    felib::PlaneRegion r;
    if (p.size() < 3) return r;
    std::vector<std::pair<double, double>> h(2 * p.size());
    size_t k = 0;
    const auto turn = [&](const auto& a, const auto& b, const auto& c) {
        return felib::orientation(a.first, a.second, b.first, b.second, c.first, c.second);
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
    if (h.size() < 3) return r;
    std::vector<felib::RegionCurve> cs;
    for (size_t i = 0; i < h.size(); ++i) {
        felib::RegionCurve c;
        c.x[0] = h[i].first, c.y[0] = h[i].second;
        c.x[1] = h[(i + 1) % h.size()].first, c.y[1] = h[(i + 1) % h.size()].second;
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
    const int32_t k = (last - first + step) / step;
    const int32_t count = k > 0 ? k : 0;
    if (count > kMeshPoints) capacity_stop("POINTS", kMeshPoints);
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
    std::vector<int32_t> listed_nodes(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) listed_nodes[size_t(i - 1)] = first + (i - 1) * step;
    const felib::PlaneRegion hull = hull_region(listed_nodes);
    // An empty choice (last below first) makes nothing, as before; nodes that bound no area
    // would make flat triangles or none.
    if (count > 0 && hull.contours.empty())
        data_stop(" ERROR: nodes " + std::to_string(first) + " to " + std::to_string(last) +
                  " lie on one line (or in fewer than three places): no triangle can be made of "
                  "them; add nodes off the line");
    set_mesh_unit_for(std::max(hi[0] - lo[0], hi[1] - lo[1]));
    for (int32_t i = 1; i <= count; ++i) {
        node[size_t(i - 1)] = first + (i - 1) * step;
        m.add_point(XND(node[size_t(i - 1)]) / mesh_unit(), YND(node[size_t(i - 1)]) / mesh_unit(),
                    kGridMark);
    }
    triangulate_points(m, control);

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
