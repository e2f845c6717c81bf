// GRELTAN: triangular mesh of a contour region from a staggered grid clipped and fitted to the
// contours, for the MCT command.
#include "core/model_area.hpp"
#include "felib/curve_geometry.hpp"
#include "felib/mesh_from_points.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/grid_mesh.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace korvid::tools {

using namespace core;

void staggered_grid(PlaneMesh& m, int32_t ngx, int32_t ngy, float x0, float y0, float dx,
                    float dy) {
    const int64_t nodes = int64_t(ngy / 2) * (ngx + 1) + int64_t(ngy - ngy / 2) * ngx;
    if (nodes > kMeshPoints) capacity_stop("POINTS", kMeshPoints);
    if (int64_t(ngy - 1) * (2 * ngx - 1) > kMeshTriangles)
        capacity_stop("ELEMENTS", kMeshTriangles);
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
            const int32_t r = ICONT(j, c);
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

// The final clip deletes a triangle that straddles a re-entrant corner of the region (its
// centroid lies outside, its corners on the contour and inside), and leaves a notch between
// the mesh and the contour: two sides of one triangle each, from an inside node v to two
// contour nodes a and b, with a-b along the contour. The triangle (a, v, b) fills it when it
// lies inside and crosses no triangle of the mesh. Returns the triangles added.
int32_t fill_corner_notches(PlaneMesh& m, int32_t nct) {
    std::vector<int32_t> code(size_t(m.n));
    code_nodes(m, nct, code);
    std::map<std::pair<int32_t, int32_t>, int32_t> uses;
    const auto side = [](int32_t p, int32_t q) {
        return std::make_pair(std::min(p, q), std::max(p, q));
    };
    for (int32_t t = 1; t <= m.nt; ++t)
        for (int32_t k = 1; k <= 3; ++k) ++uses[side(m.corner(t, k), m.corner(t, k % 3 + 1))];
    // The free sides from each inside node to contour nodes.
    std::map<int32_t, std::vector<int32_t>> free_to_contour;
    for (const auto& [s, n] : uses) {
        if (n != 1) continue;
        for (const auto& [v, a] : {s, std::make_pair(s.second, s.first)})
            if (code[size_t(v - 1)] == 1 && code[size_t(a - 1)] == -1)
                free_to_contour[v].push_back(a);
    }
    int32_t added = 0;
    for (const auto& [v, ends] : free_to_contour)
        for (size_t i = 0; i < ends.size(); ++i)
            for (size_t j = i + 1; j < ends.size(); ++j) {
                int32_t a = ends[i], b = ends[j];
                if (uses.count(side(a, b))) continue;
                // a-b runs along the contour, not across the outside.
                bool along = true;
                for (float f : {0.25f, 0.5f, 0.75f})
                    along = along && contour_code(m.px(a) + f * (m.px(b) - m.px(a)),
                                                  m.py(a) + f * (m.py(b) - m.py(a)), nct) != 0;
                if (!along) continue;
                const double twice = (double(m.px(v)) - m.px(a)) * (double(m.py(b)) - m.py(a)) -
                                     (double(m.px(b)) - m.px(a)) * (double(m.py(v)) - m.py(a));
                // A sliver (v next to the contour) leaves no notch worth a triangle.
                const double ab2 = double(m.px(b) - m.px(a)) * (m.px(b) - m.px(a)) +
                                   double(m.py(b) - m.py(a)) * (m.py(b) - m.py(a));
                if (!(std::fabs(twice) > 1.0e-3 * ab2)) continue;
                if (twice < 0) std::swap(a, b); // counter-clockwise, as the grid's triangles
                const int32_t t = m.add_triangle(a, v, b);
                int32_t cross = centroid_code(m, t, nct) == 0 ? 1 : 0;
                for (int32_t u = 1; u < t && cross == 0; ++u)
                    felib::MCTRIN(t, u, m.tri.data(), m.nt, m.x.data(), m.y.data(), m.n, cross);
                if (cross != 0) {
                    --m.nt;
                    continue;
                }
                ++added;
                for (const auto& sd : {side(a, v), side(v, b), side(a, b)}) ++uses[sd];
            }
    return added;
}

void mesh_grid() {
    (void)fio::open_text(kLogUnit, "$MOBREX.OUT", fio::Status::Replace);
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
    if (const int32_t filled = fill_corner_notches(m, nct); filled > 0)
        (void)fio::write_fmt(kLogUnit, "(' Notches at contour corners filled with',I6,' elements')",
                             filled);

    std::vector<int32_t> mid(size_t(3 * m.nt));
    int32_t ntotal = m.n;
    if (ncorn == 6)
        MIDNOD(m.tri.data(), mid.data(), m.nt, m.x.data(), m.y.data(), ntotal, kMeshPoints);
    ensure_model_room(ntotal, m.nt, nne);
    const int32_t nd0 = ND;
    store_nodes(nd0 + 1, m.x.data(), m.y.data(), ntotal);
    for (int32_t t = 1; t <= m.nt; ++t) {
        int32_t l[6];
        for (int32_t i = 0; i < 3; ++i) l[i] = nd0 + m.corner(t, i + 1);
        for (int32_t i = 0; i < 3; ++i) l[3 + i] = nd0 + mid[size_t(3 * (t - 1) + i)];
        append_element(nne, nin, l, written);
    }
    ND = nd0 + ntotal;
    write_model_back();
}

} // namespace

int MAIN_GRELTAN() {
    return run_program(
        {" MOBREX read KALVEN.BIN successfully", " You can quit computation by Ctrl C...", ""},
        mesh_grid);
}

} // namespace korvid::tools
