// The shape of the contour meshes: inner points that came too near the boundary moved onto it
// or dropped, diagonals swapped toward the Delaunay choice, and the advice for a region whose
// narrowest part the grid does not resolve.
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/plane_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvid::tools {

namespace {

uint64_t side_key(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// Points on one circle but for the rounding of single precision are joined as they are, so that
// the same points at another unit of length are joined alike.
constexpr double kCircleMargin = 1.0e-6;

// An inner point whose height over a boundary side of its triangle is below this share of the
// side makes a triangle too flat to keep.
constexpr double kNearShare = 0.2;
// Its foot within this share of the side's middle: it goes onto the curve; nearer an end it is
// dropped (on the curve it would make a short side next to that end).
constexpr double kFootShare = 0.25;

void make_counter_clockwise(PlaneMesh& m) {
    for (int32_t t = 1; t <= m.nt; ++t) {
        const int32_t a = m.corner(t, 1), b = m.corner(t, 2), c = m.corner(t, 3);
        if (felib::orientation(m.px(a), m.py(a), m.px(b), m.py(b), m.px(c), m.py(c)) < 0)
            std::swap(m.corner(t, 2), m.corner(t, 3));
    }
}

// Points a and b are both corners of one fan.
bool fan_pair(const PlaneMesh& m, int32_t a, int32_t b) {
    for (const auto& f : m.fans)
        if (std::count(f.begin(), f.end(), a) && std::count(f.begin(), f.end(), b)) return true;
    return false;
}

} // namespace

int32_t swap_toward_delaunay(PlaneMesh& m) {
    make_counter_clockwise(m);
    std::unordered_map<uint64_t, char> fixed;
    for (int32_t s = 0; s < m.nseg; ++s)
        fixed[side_key(m.seg[size_t(2 * s)], m.seg[size_t(2 * s + 1)])] = 1;
    for (const auto& f : m.fans)
        for (int32_t k = 0; k < 3; ++k) fixed[side_key(f[size_t(k)], f[size_t((k + 1) % 3)])] = 1;
    int32_t swaps = 0;
    // Each sweep swaps sides of triangles it has not touched yet; the next sweep sees the new
    // sides. A swap raises the least angle of its pair, so the sweeps end.
    for (int32_t sweep = 0; sweep < 100; ++sweep) {
        std::unordered_map<uint64_t, int32_t> first; // side -> 3 (t - 1) + k of its first use
        std::vector<char> touched(size_t(m.nt) + 1, 0);
        int32_t made = 0;
        for (int32_t t = 1; t <= m.nt; ++t)
            for (int32_t k = 0; k < 3; ++k) {
                if (touched[size_t(t)]) break;
                const int32_t a = m.corner(t, k + 1), b = m.corner(t, (k + 1) % 3 + 1);
                const uint64_t key = side_key(a, b);
                if (fixed.count(key)) continue;
                // Inside a fan (its triangles once refined) the sides stay as they are.
                if (!m.fans.empty() && in_fan(m, m.px(a), m.py(a), 0) &&
                    in_fan(m, m.px(b), m.py(b), 0))
                    continue;
                const auto [it, fresh] = first.emplace(key, 3 * (t - 1) + k);
                if (fresh) continue;
                const int32_t u = it->second / 3 + 1, j = it->second % 3;
                if (touched[size_t(u)] || u == t) continue;
                // t: (a, b, c); u: (b, a, d).
                const int32_t c = m.corner(t, (k + 2) % 3 + 1), d = m.corner(u, (j + 2) % 3 + 1);
                if (m.corner(u, j + 1) != b) continue; // sides of opposite turns: not a pair
                const double ax = m.px(a), ay = m.py(a), bx = m.px(b), by = m.py(b);
                const double cx = m.px(c), cy = m.py(c), dx = m.px(d), dy = m.py(d);
                if (felib::incircle_sign(ax, ay, bx, by, cx, cy, dx, dy, kCircleMargin) <= 0)
                    continue;
                if (felib::orientation(cx, cy, ax, ay, dx, dy) <= 0 ||
                    felib::orientation(dx, dy, bx, by, cx, cy) <= 0)
                    continue;
                m.corner(t, 1) = c, m.corner(t, 2) = a, m.corner(t, 3) = d;
                m.corner(u, 1) = d, m.corner(u, 2) = b, m.corner(u, 3) = c;
                touched[size_t(t)] = touched[size_t(u)] = 1;
                first.erase(key);
                ++made;
            }
        swaps += made;
        if (made == 0) break;
    }
    return swaps;
}

int32_t clear_boundary(PlaneMesh& m, const felib::PlaneRegion& region) {
    int32_t changed = 0;
    for (int32_t pass = 0; pass < 4; ++pass) {
        std::unordered_map<uint64_t, int32_t> segment;
        std::vector<char> end(size_t(m.n) + 1, 0);
        for (int32_t s = 0; s < m.nseg; ++s) {
            const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
            segment[side_key(a, b)] = s;
            end[size_t(a)] = end[size_t(b)] = 1;
        }
        std::vector<char> tri_flag(size_t(m.nt) + 1, 0), point_flag(size_t(m.n) + 1, 0),
            handled(size_t(m.n) + 1, 0);
        std::vector<std::vector<int32_t>> at(size_t(m.n) + 1);
        for (int32_t t = 1; t <= m.nt; ++t)
            for (int32_t k = 1; k <= 3; ++k) at[size_t(m.corner(t, k))].push_back(t);
        int32_t moved = 0, dropped = 0;
        const int32_t nt0 = m.nt;
        for (int32_t t = 1; t <= nt0; ++t)
            for (int32_t k = 0; k < 3; ++k) {
                if (tri_flag[size_t(t)]) break;
                const int32_t a = m.corner(t, k + 1), b = m.corner(t, (k + 1) % 3 + 1);
                const int32_t c = m.corner(t, (k + 2) % 3 + 1);
                const auto s = segment.find(side_key(a, b));
                if (s == segment.end() || end[size_t(c)] || handled[size_t(c)] || fan_pair(m, a, b))
                    continue;
                const double ax = m.px(a), ay = m.py(a), bx = m.px(b), by = m.py(b);
                const double ex = bx - ax, ey = by - ay, l2 = ex * ex + ey * ey;
                if (!(l2 > 0)) continue;
                const double cx = m.px(c), cy = m.py(c);
                const double foot = ((cx - ax) * ex + (cy - ay) * ey) / l2;
                const double height = std::fabs((cx - ax) * ey - (cy - ay) * ex) / std::sqrt(l2);
                if (!(height < kNearShare * std::sqrt(l2)) || foot <= 0 || foot >= 1) continue;
                handled[size_t(c)] = 1;
                // The curve the side follows, and the point of it nearest to c between a and b.
                bool onto = std::fabs(foot - 0.5) <= kFootShare;
                double nx = 0, ny = 0, nu = 0;
                if (onto) {
                    onto = false;
                    for (const auto& contour : region.contours)
                        for (const felib::RegionCurve& r : contour) {
                            double ua, ub;
                            if (!ends_on_curve(r, ax, ay, bx, by, ua, ub)) continue;
                            const double u = r.nearest(cx, cy);
                            const double lo = std::min(ua, ub), hi = std::max(ua, ub);
                            if (!(u > lo + kFootShare * (hi - lo) &&
                                  u < hi - kFootShare * (hi - lo)))
                                continue;
                            nx = r.px(u), ny = r.py(u), nu = u, onto = true;
                        }
                }
                if (onto) {
                    m.x[size_t(c - 1)] = float(nx), m.y[size_t(c - 1)] = float(ny);
                    m.mark[size_t(c - 1)] = kBoundaryMark;
                    const int32_t k = s->second;
                    const float u1 = m.seg_u[size_t(2 * k + 1)];
                    m.seg[size_t(2 * k + 1)] = c, m.seg_u[size_t(2 * k + 1)] = float(nu);
                    // The segment's own direction kept: a to b, or b to a.
                    m.add_segment(c, m.seg[size_t(2 * k)] == b ? a : b, m.seg_contour[size_t(k)],
                                  m.seg_curve[size_t(k)], float(nu), u1);
                    segment.erase(s);
                    end[size_t(c)] = 1;
                    tri_flag[size_t(t)] = 1;
                    ++moved;
                } else {
                    point_flag[size_t(c)] = 1;
                    for (int32_t u : at[size_t(c)]) tri_flag[size_t(u)] = 1;
                    ++dropped;
                }
                break;
            }
        if (moved + dropped == 0) break;
        changed += moved + dropped;
        // Segment ends keep their points when points before them go.
        std::vector<int32_t> to(size_t(m.n) + 1, 0);
        for (int32_t p = 1, removed = 0; p <= m.n; ++p) {
            removed += point_flag[size_t(p)];
            to[size_t(p)] = p - removed;
        }
        DELEN(m, tri_flag, point_flag);
        m.renumber_boundary(to);
        // A point moved onto an arc can bring its chords across those of a curve a gap away.
        if (moved > 0) split_crossing_chords(m, curves_of(region));
        (void)fio::write_fmt(kLogUnit,
                             "(' Points near the boundary: moved onto it',I6,', dropped',I6)",
                             moved, dropped);
        conform_to_boundary(m);
    }
    return changed;
}

void improve_shape(PlaneMesh& m, const felib::PlaneRegion& region) {
    make_counter_clockwise(m);
    (void)clear_boundary(m, region);
    const int32_t swaps = swap_toward_delaunay(m);
    (void)fio::write_fmt(kLogUnit, "(' Diagonals swapped toward Delaunay:',I6)", swaps);
}

std::string grid_advice(const felib::PlaneRegion& region, const MeshGrid& grid,
                        const double* near) {
    const double step = grid.step;
    const float key_w = grid.key_w, key_h = grid.key_h;
    const int32_t ngx = grid.ngx, ngy = grid.ngy;
    felib::NarrowPart n;
    if (near) n = felib::narrowest_part_near(region, near[0], near[1], 2 * step);
    if (!std::isfinite(n.width)) n = felib::narrowest_part(region);
    const auto trim = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", v);
        return std::string(b);
    };
    if (!std::isfinite(n.width) || !(n.width > 0))
        return "; the grid's step is " + trim(step) + ": change the grid (" + std::to_string(ngx) +
               " x " + std::to_string(ngy) + ") or the contours";
    const std::string place = " near (" + trim(n.x) + ", " + trim(n.y) + "),";
    const std::string where =
        n.contour1 == n.contour2 && n.contour1 > 1
            ? "the region's narrowest part, the hole of contour " + std::to_string(n.contour1) +
                  ", " + trim(n.width) + " across" + place
            : "the region's narrowest part, " + trim(n.width) + " wide between contour " +
                  std::to_string(n.contour1) +
                  (n.contour2 == n.contour1 ? std::string(" and itself")
                                            : " and contour " + std::to_string(n.contour2)) +
                  place;
    if (n.width >= step)
        return "; " + where + " is wider than the grid's step " + trim(step) +
               ": mesh it with another grid than " + std::to_string(ngx) + " x " +
               std::to_string(ngy);
    // A grid whose step is the part's width puts a point across it.
    const int64_t gx = int64_t(std::ceil(double(key_w) / n.width)) + 1;
    const int64_t gy = int64_t(std::ceil(double(key_h) / n.width)) + 1;
    std::string a = "; " + where + " is narrower than the grid's step " + trim(step) +
                    ": mesh it with a grid of at least " + std::to_string(gx) + " x " +
                    std::to_string(gy) + ", or widen that part";
    if (gx * gy > int64_t(kMeshPoints))
        a += " (that grid passes the program's " + std::to_string(kMeshPoints) +
             " points: mesh the narrow part as a region of its own)";
    return a;
}

} // namespace korvid::tools
