// GRELTAN: triangular mesh of a contour region from a staggered grid clipped and fitted to the
// contours, for the MCT command.
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "felib/curve_geometry.hpp"
#include "felib/mesh_from_points.hpp"
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/grid_mesh.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <utility>

namespace korvid::tools {

using namespace core;

void staggered_grid(PlaneMesh& m, int32_t ngx, int32_t ngy, float x0, float y0, float dx,
                    float dy) {
    const int64_t nodes = int64_t(ngy / 2) * (ngx + 1) + int64_t(ngy - ngy / 2) * ngx;
    if (nodes > kMeshPoints) capacity_stop("POINTS", kMeshPoints, "points", nodes);
    if (int64_t(ngy - 1) * (2 * ngx - 1) > kMeshTriangles)
        capacity_stop("ELEMENTS", kMeshTriangles, "triangles", int64_t(ngy - 1) * (2 * ngx - 1));
    m.n = 0, m.nt = 0;
    for (int32_t r = 0; r < ngy; ++r) {
        const float y = y0 + float(r) * dy;
        if (r % 2 == 0)
            for (int32_t i = 0; i < ngx; ++i) m.add_point(x0 + float(i) * dx, y, 0);
        else
            for (int32_t k = 1; k <= ngx + 1; ++k) m.add_point(x0 + (float(k) - 1.5f) * dx, y, 0);
    }
    int32_t B = 0;
    for (int32_t r = 0; r + 1 < ngy; ++r) {
        if (r % 2 == 0) {
            for (int32_t i = 0; i < ngx; ++i) {
                const int32_t N = B + i + 1;
                m.add_triangle(N, B + ngx + i + 2, B + ngx + i + 1);
                if (i < ngx - 1) m.add_triangle(N, N + 1, B + ngx + i + 2);
            }
            B += ngx;
        } else {
            for (int32_t k = 1; k <= ngx + 1; ++k) {
                const int32_t N = B + k;
                if (k <= ngx) m.add_triangle(N, N + 1, B + ngx + 1 + k);
                if (k < ngx) m.add_triangle(N + 1, B + ngx + 2 + k, B + ngx + 1 + k);
            }
            B += ngx + 1;
        }
    }
}

void snap_key_points(PlaneMesh& m, int32_t nct) {
    for (int32_t c = 1; c <= nct; ++c)
        for (int32_t j = 1; j <= std::min(NCONTC(c), capacity::kContourCurves); ++j) {
            const int32_t r = ICRCT(j, c);
            if (r < 1 || r > kMaxCurves) continue;
            for (int32_t l = 1; l <= std::min(NCRP(r), 3); ++l) {
                const int32_t p = ICR(l, r);
                if (p < 1 || p > kMaxPoints) continue;
                float best = 1.0e10f;
                int32_t node = 0;
                for (int32_t q = 1; q <= m.n; ++q) {
                    const float dx = m.px(q) - key_x(p), dy = m.py(q) - key_y(p);
                    const float d = dx * dx + dy * dy;
                    if (d < best) best = d, node = q;
                }
                if (node > 0) m.x[size_t(node - 1)] = key_x(p), m.y[size_t(node - 1)] = key_y(p);
            }
        }
}

void NDPACK(PlaneMesh& m, std::vector<int32_t>& code) {
    std::vector<int32_t> renum(size_t(m.n) + 1, 0);
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) renum[size_t(m.corner(t, k))] = 1;
    int32_t count = 0;
    for (int32_t p = 1; p <= m.n; ++p) {
        if (renum[size_t(p)] == 0) continue;
        renum[size_t(p)] = ++count;
        m.x[size_t(count - 1)] = m.x[size_t(p - 1)];
        m.y[size_t(count - 1)] = m.y[size_t(p - 1)];
        code[size_t(count - 1)] = code[size_t(p - 1)];
    }
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) m.corner(t, k) = renum[size_t(m.corner(t, k))];
    // The boundary segments and fans, once the fit has made them, follow their points.
    m.renumber_boundary(renum);
    m.n = count;
}

void NEIGHO(const PlaneMesh& m, const std::vector<int32_t>& code,
            std::vector<std::vector<int32_t>>& rows) {
    rows.assign(size_t(m.n), {});
    // Nine neighbours a node: the room of a table of 90,000 entries over 10,000 nodes.
    const size_t room = 9;
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t i = m.corner(t, k);
            if (code[size_t(i - 1)] != 0) continue;
            auto& row = rows[size_t(i - 1)];
            for (int32_t other : {m.corner(t, k % 3 + 1), m.corner(t, (k + 1) % 3 + 1)})
                if (row.size() < room && std::find(row.begin(), row.end(), other) == row.end())
                    row.push_back(other);
        }
}

namespace {

void code_nodes(const PlaneMesh& m, int32_t nct, std::vector<int32_t>& code) {
    for (int32_t p = 1; p <= m.n; ++p) code[size_t(p - 1)] = contour_code(m.px(p), m.py(p), nct);
}

int32_t centroid_code(const PlaneMesh& m, int32_t t, int32_t nct) {
    float cx = 0, cy = 0;
    for (int32_t k = 1; k <= 3; ++k) cx += m.px(m.corner(t, k)), cy += m.py(m.corner(t, k));
    return contour_code(cx / 3.0f, cy / 3.0f, nct);
}

// Deletes the triangles `doomed` picks (order kept); code sums of the rest into sums.
template <class Pick>
void delete_triangles(PlaneMesh& m, const std::vector<int32_t>& code, std::vector<int32_t>& sums,
                      Pick doomed) {
    int32_t kept = 0;
    for (int32_t t = 1; t <= m.nt; ++t) {
        if (doomed(t)) continue;
        ++kept;
        int32_t sum = 0;
        for (int32_t k = 1; k <= 3; ++k) {
            m.corner(kept, k) = m.corner(t, k);
            sum += code[size_t(m.corner(t, k) - 1)];
        }
        sums[size_t(kept - 1)] = sum;
    }
    m.nt = kept;
}

void clip_pass(PlaneMesh& m, int32_t nct, std::vector<int32_t>& code) {
    std::vector<int32_t> sums(size_t(m.nt) + 1);
    code_nodes(m, nct, code);
    delete_triangles(m, code, sums, [&](int32_t t) {
        int32_t zeros = 0, sum = 0;
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t c = code[size_t(m.corner(t, k) - 1)];
            zeros += c == 0, sum += c;
        }
        return (zeros == 3 || (zeros > 0 && sum < 0)) && centroid_code(m, t, nct) == 0;
    });
    console_and_log(fio::fmt(
        "(' Some elements outside the region were deleted. Remaining number of elements=',I6)",
        m.nt));
    NDPACK(m, code);
    // Fit the sides that cross the boundary: a crossing near one end pulls that end onto it.
    float cross[felib::kMaxContourCrossings];
    for (int32_t t = 1; t <= m.nt; ++t) {
        if (sums[size_t(t - 1)] >= 3) continue;
        for (int32_t i = 1; i <= 3; ++i) {
            const int32_t a = m.corner(t, i), b = m.corner(t, i % 3 + 1);
            if (code[size_t(a - 1)] == code[size_t(b - 1)]) continue;
            const float xa = m.px(a), ya = m.py(a), xb = m.px(b), yb = m.py(b);
            if (contour_crossings(xa, ya, xb, yb, nct, cross) < 1) continue;
            const float tc = cross[0];
            const float px = xa + tc * (xb - xa), py = ya + tc * (yb - ya);
            const int32_t moved = tc < 0.3f ? a : tc > 0.7f ? b : 0;
            if (moved > 0) m.x[size_t(moved - 1)] = px, m.y[size_t(moved - 1)] = py;
        }
    }
}

void pull_outside_nodes(PlaneMesh& m, int32_t nct, std::vector<int32_t>& code) {
    code_nodes(m, nct, code);
    std::vector<std::vector<int32_t>> rows;
    NEIGHO(m, code, rows);
    float cross[felib::kMaxContourCrossings];
    for (int32_t n = 1; n <= m.n; ++n) {
        if (code[size_t(n - 1)] != 0) continue;
        float best = 1.0e10f;
        int32_t to = 0;
        for (int32_t q : rows[size_t(n - 1)]) {
            if (code[size_t(q - 1)] != 1) continue;
            if (contour_crossings(m.px(n), m.py(n), m.px(q), m.py(q), nct, cross) < 1) continue;
            if (cross[0] < best) best = cross[0], to = q;
        }
        if (to == 0 || !(best < 0.95f)) continue;
        m.x[size_t(n - 1)] += best * (m.px(to) - m.px(n));
        m.y[size_t(n - 1)] += best * (m.py(to) - m.py(n));
    }
}

// The grid's nodes well inside the region become the mesh's inner points, and its triangles
// among them stay; the boundary is laid along the contours' curves at about the grid's step,
// each sharp corner one triangle of its own, and conform_to_boundary fills the band between the
// boundary and the grid, so that the mesh covers the region exactly whatever the contours do
// between the grid's nodes. A node nearer the boundary than `clear` drops: the fit and the pull
// left the nodes next to the contours a rounding or a sliver away from them.
void fit_to_contours(PlaneMesh& m, int32_t nct, const ContourCurves& cc, double step, double clear,
                     const MeshGrid& grid) {
    PlaneMesh b;
    contour_boundary(b, cc, step);
    split_crossing_chords(b, cc);
    make_corner_fans(b, cc, step);
    std::vector<int32_t> to(size_t(m.n) + 1, 0);
    for (int32_t p = 1; p <= m.n; ++p) {
        const double x = m.px(p), y = m.py(p);
        if (segment_code(b, x, y) != 1 || near_segment(b, x, y, clear) ||
            in_fan(b, x, y, 0.3 * step))
            continue;
        to[size_t(p)] = b.add_point(float(x), float(y), kGridMark);
    }
    for (int32_t t = 1; t <= m.nt; ++t) {
        const int32_t p = to[size_t(m.corner(t, 1))], q = to[size_t(m.corner(t, 2))],
                      r = to[size_t(m.corner(t, 3))];
        if (p > 0 && q > 0 && r > 0) b.add_triangle(p, q, r);
    }
    // Closed contours whose chords still cross where the region is narrower than the grid can
    // tell are the grid's fault, not the contours'.
    const felib::PlaneRegion region = contour_region(nct, false);
    const MeshGrid* fault_of = std::isfinite(region.area()) ? &grid : nullptr;
    (void)conform_to_boundary(b, fault_of ? &region : nullptr, fault_of);
    m = std::move(b);
}

void mesh_grid() {
    open_log(kLogUnit, "$MOBREX.OUT");
    const int32_t nct = item_int(1), ngx = item_int(2), ngy = item_int(3);
    const int32_t nne = std::abs(item_int(4)), nin = std::abs(item_int(5));
    const int32_t ncorn = nne - nin;
    const int32_t written = ncorn == 6 ? 6 : 3;
    raise_active_groups();
    if (nct < 1 || nct > kMaxContours)
        data_stop(fio::listed(" ERROR: number of contours", nct, " outside 1..10"));
    if (ngx < 2 || ngy < 2)
        data_stop(fio::listed(" ERROR: grid of", ngx, " x", ngy, " points, at least 2 x 2 needed"));
    // Fewer entries than the corners written would let an element overwrite the next one.
    if (nne < written)
        data_stop(fio::listed(" ERROR: element node count", nne, " below the", written,
                              " nodes written"));
    require_contours(nct);
    set_capacity_source("the grid " + std::to_string(ngx) + " x " + std::to_string(ngy) +
                            " over contours 1.." + std::to_string(nct),
                        "use a coarser grid, or mesh the region in parts");
    frame_key_points();
    const KeyPointBox k = key_point_box();
    if (!(k.xmax > k.xmin) || !(k.ymax > k.ymin))
        data_stop(" ERROR: key points span no area, nothing to mesh");

    const float dx = (k.xmax - k.xmin) / float(ngx - 1) * 1.005f;
    const float dy = (k.ymax - k.ymin) / float(ngy - 1) * 1.005f;
    PlaneMesh m;
    staggered_grid(m, ngx, ngy, k.xmin - 0.001f * dx, k.ymin - 0.001f * dy, dx, dy);
    snap_key_points(m, nct);
    std::vector<int32_t> code(kMeshPoints);
    clip_pass(m, nct, code);
    clip_pass(m, nct, code);
    pull_outside_nodes(m, nct, code);
    std::vector<int32_t> sums(size_t(m.nt) + 1);
    delete_triangles(m, code, sums, [&](int32_t t) { return centroid_code(m, t, nct) == 0; });
    NDPACK(m, code);
    const MeshGrid grid{double(std::max(dx, dy)) * mesh_unit(), (k.xmax - k.xmin) * mesh_unit(),
                        (k.ymax - k.ymin) * mesh_unit(), ngx, ngy};
    // The boundary's pieces as long as the grid triangles' sides on the mean.
    const double step = (dx + 2 * std::hypot(dx / 2, dy)) / 3;
    const ContourCurves curves = contour_curve_list(nct);
    fit_to_contours(m, nct, curves, step, 0.4 * step, grid);
    improve_shape(m, contour_region(nct, true));
    (void)refine_shape(m, curves, step, ncorn == 6 ? kMeshPoints / 4 : kMeshPoints);

    std::vector<int32_t> mid(size_t(3 * m.nt));
    int32_t ntotal = m.n;
    if (ncorn == 6) {
        MIDNOD(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), ntotal, kMeshPoints);
        side_points_on_curves(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(),
                              contour_region(nct, true));
    }
    ensure_model_room(ntotal, m.nt, nne);
    const int32_t nd0 = ND, ne0 = NE;
    store_nodes(nd0 + 1, m.x.data(), m.y.data(), ntotal);
    for (int32_t t = 1; t <= m.nt; ++t) {
        int32_t l[6];
        for (int32_t i = 0; i < 3; ++i) l[i] = nd0 + m.corner(t, i + 1);
        for (int32_t i = 0; i < 3; ++i) l[3 + i] = nd0 + mid[size_t(3 * (t - 1) + i)];
        // The grid's triangles circle counter-clockwise; one that the moves onto the contours
        // turned over is written the other way round, as every element of a model must circle.
        const int32_t a = m.corner(t, 1), b = m.corner(t, 2), c = m.corner(t, 3);
        if (felib::orientation(m.px(a), m.py(a), m.px(b), m.py(b), m.px(c), m.py(c)) < 0) {
            std::swap(l[1], l[2]);
            std::swap(l[3], l[5]);
        }
        append_element(nne, nin, l, written);
    }
    ND = nd0 + ntotal;
    const std::vector<CornerFan> fans = corner_fans(m);
    check_new_elements(ne0, contour_region(nct, false), "", &grid, &fans);
    write_model_back();
}

} // namespace

int MAIN_GRELTAN() {
    return run_program(
        {" MOBREX read KALVEN.BIN successfully", " You can quit computation by Ctrl C...", ""},
        mesh_grid);
}

} // namespace korvid::tools
