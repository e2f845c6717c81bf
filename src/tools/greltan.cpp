// GRELTAN: triangular mesh of a contour region from a staggered grid clipped and fitted to the
// contours, for the MCT command.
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
        for (int32_t j = 1; j <= std::min(NCONTC(c), 50); ++j) {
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
    // The boundary segments, once the fit has made them, follow their points.
    for (int32_t s = 0; s < 2 * m.nseg; ++s) m.seg[size_t(s)] = renum[size_t(m.seg[size_t(s)])];
    m.n = count;
}

void NEIGHO(const PlaneMesh& m, const std::vector<int32_t>& code,
            std::vector<std::vector<int32_t>>& rows) {
    rows.assign(size_t(m.n), {});
    const size_t room = 90000 / kMeshPoints;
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

// The most a piece of an arc between two boundary nodes may turn, in radians (30 degrees).
constexpr double kArcPieceTurn = 0.5235987755982988;

// One curve of the contours, in mesh units, in the parameter form u = 0..1: the region's
// curve of the end-of-mesh check, so that a node put on a curve here lies on it there.
struct ContourCurve : felib::RegionCurve {
    int32_t contour = 0;
    int32_t key[3] = {0, 0, 0}; // key point numbers: start, end, middle
};

std::vector<ContourCurve> contour_curves(int32_t nct) {
    std::vector<ContourCurve> cs;
    for (int32_t c = 1; c <= nct; ++c)
        for (int32_t j = 1; j <= std::min(NCONTC(c), 50); ++j) {
            const int32_t r = ICRCT(j, c);
            if (r < 1 || r > kMaxCurves) continue;
            ContourCurve cc;
            cc.contour = c, cc.n = NCRP(r) == 2 ? 2 : 3;
            bool known = true;
            for (int32_t k = 0; k < cc.n && known; ++k) {
                cc.key[k] = ICR(k + 1, r);
                known = cc.key[k] >= 1 && cc.key[k] <= kMaxPoints;
                if (known) cc.x[k] = key_x(cc.key[k]), cc.y[k] = key_y(cc.key[k]);
            }
            if (known) cs.push_back(cc);
        }
    return cs;
}

// The grid's nodes on the contours become the region's boundary. The fit and the pull leave
// them on the curves only to the rounding of their crossings, and nodes the grid put on or
// next to a curve were never moved: every node within `near` (a tenth of a grid step) of a
// curve is put on it (on a curve along x or y to the last digit), the key points of the
// curves are made nodes, nodes that come within `near` of each other along a curve are one,
// and consecutive nodes along each curve give the boundary segments that conform_to_boundary
// then makes the mesh cover exactly. Nodes left outside drop.
void fit_to_contours(PlaneMesh& m, int32_t nct, std::vector<int32_t>& code, double near,
                     const MeshGrid& grid) {
    const std::vector<ContourCurve> cs = contour_curves(nct);
    const double kNear = near;
    // The node at each key point: one within kNear is moved onto it, else one is added.
    std::map<int32_t, int32_t> key_node;
    std::vector<char> taken(size_t(m.n) + 1, 0);
    for (const ContourCurve& c : cs)
        for (int32_t k = 0; k < c.n; ++k) {
            if (key_node.count(c.key[k])) continue;
            // Not a node that stands for another key point already: key points define the
            // region, however near each other they lie (a hole smaller than a grid step).
            int32_t best = 0;
            double d2 = kNear * kNear;
            for (int32_t p = 1; p <= m.n; ++p) {
                if (p < int32_t(taken.size()) && taken[size_t(p)]) continue;
                const double ex = m.px(p) - c.x[k], ey = m.py(p) - c.y[k];
                if (ex * ex + ey * ey <= d2) d2 = ex * ex + ey * ey, best = p;
            }
            if (best == 0) {
                best = m.add_point(float(c.x[k]), float(c.y[k]), 0);
            } else {
                m.x[size_t(best - 1)] = float(c.x[k]), m.y[size_t(best - 1)] = float(c.y[k]);
            }
            key_node[c.key[k]] = best;
            if (best >= int32_t(taken.size())) taken.resize(size_t(best) + 1, 0);
            taken[size_t(best)] = 1;
        }
    std::vector<char> is_key(size_t(m.n) + 1, 0);
    for (const auto& [k, p] : key_node) is_key[size_t(p)] = 1;
    // The other nodes near a curve, each on its nearest curve, with its parameter there.
    std::vector<std::vector<std::pair<double, int32_t>>> along(cs.size());
    for (int32_t p = 1; p <= m.n; ++p) {
        if (is_key[size_t(p)]) continue;
        size_t on = cs.size();
        double best_u = 0, d2 = kNear * kNear;
        for (size_t i = 0; i < cs.size(); ++i) {
            const double u = cs[i].nearest(m.px(p), m.py(p));
            const double ex = cs[i].px(u) - m.px(p), ey = cs[i].py(u) - m.py(p);
            if (ex * ex + ey * ey <= d2) d2 = ex * ex + ey * ey, on = i, best_u = u;
        }
        if (on == cs.size()) continue;
        m.x[size_t(p - 1)] = float(cs[on].px(best_u));
        m.y[size_t(p - 1)] = float(cs[on].py(best_u));
        along[on].push_back({best_u, p});
    }
    // Nodes that came to one place along a curve are one node, a key point's node first.
    std::vector<int32_t> same(size_t(m.n) + 1);
    std::iota(same.begin(), same.end(), 0);
    const auto root = [&](int32_t p) {
        while (same[size_t(p)] != p) p = same[size_t(p)];
        return p;
    };
    m.nseg = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        const ContourCurve& c = cs[i];
        std::vector<std::pair<double, int32_t>> chain = along[i];
        chain.push_back({0.0, key_node[c.key[0]]});
        chain.push_back({1.0, key_node[c.key[1]]});
        if (c.n == 3) chain.push_back({0.5, key_node[c.key[2]]});
        std::stable_sort(chain.begin(), chain.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The angle the curve turns by over its parameter: an arc's piece that would turn by
        // more than kArcPieceTurn gets points of the curve between its ends, or the mid-side
        // points on the arc would stand so far off the chord that the thin triangles next to
        // them turn over.
        const double ax = 4 * c.x[2] - 3 * c.x[0] - c.x[1], ay = 4 * c.y[2] - 3 * c.y[0] - c.y[1];
        const double bx = 3 * c.x[1] + c.x[0] - 4 * c.x[2], by = 3 * c.y[1] + c.y[0] - 4 * c.y[2];
        const double turn =
            c.n == 3 ? std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) : 0.0;
        int32_t prev = 0;
        double prev_u = 0;
        for (const auto& [u, q] : chain) {
            const int32_t p = root(q);
            if (prev != 0) {
                const double ex = double(m.px(p)) - m.px(prev), ey = double(m.py(p)) - m.py(prev);
                if (ex * ex + ey * ey <= kNear * kNear &&
                    !(is_key[size_t(p)] && is_key[size_t(prev)])) {
                    if (p != prev) {
                        const bool p_stays = is_key[size_t(p)] && !is_key[size_t(prev)];
                        same[size_t(p_stays ? prev : p)] = p_stays ? p : prev;
                        if (p_stays) prev_u = u;
                        prev = p_stays ? p : prev;
                    }
                    continue;
                }
                const int32_t pieces =
                    int32_t(std::ceil(turn * (u - prev_u) / kArcPieceTurn - 1e-9));
                int32_t from = prev;
                for (int32_t k = 1; k < pieces; ++k) {
                    const double uk = prev_u + (u - prev_u) * k / pieces;
                    const int32_t added = m.add_point(float(c.px(uk)), float(c.py(uk)), 0);
                    same.push_back(added), is_key.push_back(0);
                    m.add_segment(from, added, c.contour);
                    from = added;
                }
                m.add_segment(from, p, c.contour);
            }
            prev = p, prev_u = u;
        }
    }
    for (int32_t s = 0; s < 2 * m.nseg; ++s) m.seg[size_t(s)] = root(m.seg[size_t(s)]);
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) m.corner(t, k) = root(m.corner(t, k));
    // Closed contours whose nodes ran together where the region is narrower than the grid
    // leave a boundary that ends at a node: that is the grid's fault, not the contours'.
    const felib::PlaneRegion region = contour_region(nct, false);
    const MeshGrid* fault_of = std::isfinite(region.area()) ? &grid : nullptr;
    (void)conform_to_boundary(m, fault_of ? &region : nullptr, fault_of);
    NDPACK(m, code);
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
    fit_to_contours(m, nct, code, 0.1 * std::min(dx, dy), grid);
    improve_shape(m, contour_region(nct, true));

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
    check_new_elements(ne0, contour_region(nct, false), "", &grid);
    write_model_back();
}

} // namespace

int MAIN_GRELTAN() {
    return run_program(
        {" MOBREX read KALVEN.BIN successfully", " You can quit computation by Ctrl C...", ""},
        mesh_grid);
}

} // namespace korvid::tools
