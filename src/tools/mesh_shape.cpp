// The boundary of the contour meshes from their curves, the triangles of their sharp corners,
// and the points added where a triangle is too flat or too blunt.
#include "core/model_area.hpp"
#include "felib/mesh_check.hpp"
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/model_words.hpp"
#include "tools/plane_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace korvid::tools {

using namespace core;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The most an arc's piece may turn, in radians (30 degrees).
constexpr double kArcPieceTurn = kPi / 6;
// What the added points aim at: a margin inside the meshers' bounds, which the mid-side points
// on curves and the smoothing may take a little of.
constexpr double kAimLeast = 15.0, kAimMost = 135.0;
// Boundary segments are not split below this share of the grid's step.
constexpr double kShortestSplit = 1.0 / 16;

uint64_t side_key(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

double dist(double ax, double ay, double bx, double by) { return std::hypot(bx - ax, by - ay); }

// The length of a curve between parameters u0 and u1, from 32 chords.
double curve_length(const felib::RegionCurve& c, double u0, double u1) {
    double l = 0, x = c.px(u0), y = c.py(u0);
    for (int32_t k = 1; k <= 32; ++k) {
        const double u = u0 + (u1 - u0) * k / 32, nx = c.px(u), ny = c.py(u);
        l += dist(x, y, nx, ny), x = nx, y = ny;
    }
    return l;
}

// The angle the tangent of a 3-point curve turns by from its start to its end, in radians.
double curve_turn(const felib::RegionCurve& c) {
    if (c.n != 3) return 0;
    const double ax = 4 * c.x[2] - 3 * c.x[0] - c.x[1], ay = 4 * c.y[2] - 3 * c.y[0] - c.y[1];
    const double bx = 3 * c.x[1] + c.x[0] - 4 * c.x[2], by = 3 * c.y[1] + c.y[0] - 4 * c.y[2];
    return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
}

// The unit tangent of the curve at u, pointing toward increasing u.
void tangent(const felib::RegionCurve& c, double u, double& tx, double& ty) {
    if (c.n == 2) {
        tx = c.x[1] - c.x[0], ty = c.y[1] - c.y[0];
    } else {
        // d/du of a + (4m - 3a - b) u + 2 (a + b - 2m) u^2
        tx = (4 * c.x[2] - 3 * c.x[0] - c.x[1]) + 4 * (c.x[0] + c.x[1] - 2 * c.x[2]) * u;
        ty = (4 * c.y[2] - 3 * c.y[0] - c.y[1]) + 4 * (c.y[0] + c.y[1] - 2 * c.y[2]) * u;
    }
    const double l = std::hypot(tx, ty);
    if (l > 0) tx /= l, ty /= l;
}

// The corner angles of triangle (a, b, c), in degrees: at a, at b, at c.
void angles(const PlaneMesh& m, int32_t a, int32_t b, int32_t c, double* deg) {
    const int32_t v[3] = {a, b, c};
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t p = v[k], q = v[(k + 1) % 3], r = v[(k + 2) % 3];
        const double ux = double(m.px(q)) - m.px(p), uy = double(m.py(q)) - m.py(p);
        const double wx = double(m.px(r)) - m.px(p), wy = double(m.py(r)) - m.py(p);
        deg[k] = std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy) * (180 / kPi);
    }
}

bool same_triangle(std::array<int32_t, 3> a, std::array<int32_t, 3> b) {
    std::sort(a.begin(), a.end()), std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

ContourCurves contour_curve_list(int32_t nct) { return curves_of(contour_region(nct, true)); }

ContourCurves curves_of(const felib::PlaneRegion& r) {
    ContourCurves cc;
    for (size_t c = 0; c < r.contours.size(); ++c)
        for (const felib::RegionCurve& k : r.contours[c])
            cc.curve.push_back(k), cc.contour.push_back(int32_t(c + 1));
    return cc;
}



int32_t split_segment(PlaneMesh& m, int32_t s, const ContourCurves& cc, double u) {
    const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
    const int32_t k = m.seg_curve[size_t(s)];
    const bool known = k >= 0 && size_t(k) < cc.size();
    const double x = known ? cc.curve[size_t(k)].px(u) : (double(m.px(a)) + m.px(b)) / 2;
    const double y = known ? cc.curve[size_t(k)].py(u) : (double(m.py(a)) + m.py(b)) / 2;
    const int32_t p = m.add_point(float(x), float(y), kBoundaryMark);
    const float u1 = m.seg_u[size_t(2 * s + 1)];
    m.seg[size_t(2 * s + 1)] = p, m.seg_u[size_t(2 * s + 1)] = float(u);
    m.add_segment(p, b, m.seg_contour[size_t(s)], k, float(u), u1);
    return p;
}

void contour_boundary(PlaneMesh& m, const ContourCurves& cc, double step) {
    const float same = same_place_distance();
    std::vector<int32_t> ends; // the points at curves' ends so far
    const auto end_point = [&](double x, double y) {
        for (int32_t p : ends)
            if (std::fabs(x - m.px(p)) < same && std::fabs(y - m.py(p)) < same) return p;
        const int32_t p = m.add_point(float(x), float(y), kBoundaryMark);
        ends.push_back(p);
        return p;
    };
    for (size_t i = 0; i < cc.size(); ++i) {
        // Ends join within a contour only.
        if (i > 0 && cc.contour[i] != cc.contour[i - 1]) ends.clear();
        const felib::RegionCurve& c = cc.curve[i];
        const double len = curve_length(c, 0, 1);
        int32_t n = std::max<int32_t>(1, int32_t(std::lround(len / step)));
        if (c.n == 3) n = std::max({n, 2, int32_t(std::ceil(curve_turn(c) / kArcPieceTurn - 1e-9))});
        n = std::min(n, kCurveDivisions);
        // Points equally far apart along the curve: its parameter at each share of its length.
        std::vector<double> at(33), u(size_t(n) + 1);
        at[0] = 0;
        for (int32_t k = 1; k <= 32; ++k)
            at[size_t(k)] = at[size_t(k - 1)] + curve_length(c, (k - 1) / 32.0, k / 32.0);
        for (int32_t j = 0; j <= n; ++j) {
            const double want = at[32] * j / n;
            int32_t k = 1;
            while (k < 32 && at[size_t(k)] < want) ++k;
            const double span = at[size_t(k)] - at[size_t(k - 1)];
            u[size_t(j)] = (k - 1 + (span > 0 ? (want - at[size_t(k - 1)]) / span : 0)) / 32.0;
        }
        u[0] = 0, u[size_t(n)] = 1;
        int32_t prev = end_point(c.x[0], c.y[0]);
        for (int32_t j = 1; j <= n; ++j) {
            const int32_t p = j == n ? end_point(c.x[1], c.y[1])
                                     : m.add_point(float(c.px(u[size_t(j)])),
                                                   float(c.py(u[size_t(j)])), kBoundaryMark);
            if (p != prev)
                m.add_segment(prev, p, cc.contour[i], int32_t(i), float(u[size_t(j - 1)]),
                              float(u[size_t(j)]));
            prev = p;
        }
    }
    m.nb = m.n;
}

namespace {

// Whether the pieces a0..a1 of curve ci and b0..b1 of cj cross or touch: their fine chords
// do, elsewhere than at an end the two curves share.
bool pieces_cross(const felib::RegionCurve& ci, double a0, double a1, const felib::RegionCurve& cj,
                  double b0, double b1) {
    constexpr int32_t kPieces = 24;
    const double size = std::max({std::fabs(ci.x[1] - ci.x[0]), std::fabs(ci.y[1] - ci.y[0]),
                                  std::fabs(cj.x[1] - cj.x[0]), std::fabs(cj.y[1] - cj.y[0])});
    const auto shared_end = [&](double x, double y) {
        bool on_i = false, on_j = false;
        for (int32_t e = 0; e < 2; ++e) {
            on_i = on_i || dist(x, y, ci.x[e], ci.y[e]) <= 1e-6 * size;
            on_j = on_j || dist(x, y, cj.x[e], cj.y[e]) <= 1e-6 * size;
        }
        return on_i && on_j;
    };
    for (int32_t k = 0; k < kPieces; ++k) {
        const double p0 = a0 + (a1 - a0) * k / kPieces, p1 = a0 + (a1 - a0) * (k + 1) / kPieces;
        const double px0 = ci.px(p0), py0 = ci.py(p0), px1 = ci.px(p1), py1 = ci.py(p1);
        for (int32_t l = 0; l < kPieces; ++l) {
            const double q0 = b0 + (b1 - b0) * l / kPieces, q1 = b0 + (b1 - b0) * (l + 1) / kPieces;
            const double qx0 = cj.px(q0), qy0 = cj.py(q0), qx1 = cj.px(q1), qy1 = cj.py(q1);
            if (felib::segments_cross(px0, py0, px1, py1, qx0, qy0, qx1, qy1)) return true;
            const double touch[4][2] = {{px0, py0}, {px1, py1}, {qx0, qy0}, {qx1, qy1}};
            for (int32_t e = 0; e < 4; ++e) {
                const bool on = e < 2 ? felib::on_segment(qx0, qy0, qx1, qy1, touch[e][0], touch[e][1])
                                      : felib::on_segment(px0, py0, px1, py1, touch[e][0], touch[e][1]);
                if (on && !shared_end(touch[e][0], touch[e][1])) return true;
            }
        }
    }
    return false;
}

} // namespace

bool curves_cross(const felib::RegionCurve& a, const felib::RegionCurve& b) {
    return pieces_cross(a, 0, 1, b, 0, 1);
}

void split_crossing_chords(PlaneMesh& m, const ContourCurves& cc) {
    int32_t total = 0;
    const auto curves_meet = [&](int32_t i, double a0, double a1, int32_t j, double b0,
                                 double b1) {
        return pieces_cross(cc.curve[size_t(i)], a0, a1, cc.curve[size_t(j)], b0, b1);
    };
    for (int32_t round = 0; round < 12; ++round) {
        std::vector<char> split(size_t(m.nseg), 0);
        int32_t made = 0;
        for (int32_t s = 0; s < m.nseg; ++s)
            for (int32_t t = s + 1; t < m.nseg; ++t) {
                const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
                const int32_t c = m.seg[size_t(2 * t)], d = m.seg[size_t(2 * t + 1)];
                if (a == c || a == d || b == c || b == d) continue;
                if (!felib::segments_cross(m.px(a), m.py(a), m.px(b), m.py(b), m.px(c), m.py(c),
                                           m.px(d), m.py(d)))
                    continue;
                const int32_t i = m.seg_curve[size_t(s)], j = m.seg_curve[size_t(t)];
                if (i < 0 || j < 0 || i == j) continue;
                if (curves_meet(i, m.seg_u[size_t(2 * s)], m.seg_u[size_t(2 * s + 1)], j,
                                m.seg_u[size_t(2 * t)], m.seg_u[size_t(2 * t + 1)]))
                    continue;
                split[size_t(s)] = split[size_t(t)] = 1;
            }
        for (int32_t s = 0, n = m.nseg; s < n; ++s) {
            if (!split[size_t(s)]) continue;
            const double u0 = m.seg_u[size_t(2 * s)], u1 = m.seg_u[size_t(2 * s + 1)];
            // A chord a millionth of its curve long is as fine as single precision holds.
            if (std::fabs(u1 - u0) < 1e-6 || m.nseg >= kMeshSegments || m.n >= kMeshPoints)
                continue;
            (void)split_segment(m, s, cc, (u0 + u1) / 2);
            ++made;
        }
        total += made;
        if (made == 0) break;
    }
    if (total > 0)
        (void)fio::write_fmt(kLogUnit, "(' Chords split where they crossed across a gap:',I6)",
                             total);
}

namespace {

// The segments at each point, by index.
std::vector<std::vector<int32_t>> segments_at(const PlaneMesh& m) {
    std::vector<std::vector<int32_t>> at(size_t(m.n) + 1);
    for (int32_t s = 0; s < m.nseg; ++s)
        for (int32_t e = 0; e < 2; ++e) at[size_t(m.seg[size_t(2 * s + e)])].push_back(s);
    return at;
}

// The parameter of curve c at which it is r from (vx, vy), between u_from (at the point) and
// u_to, where the distance grows: by halving.
double parameter_at_distance(const felib::RegionCurve& c, double u_from, double u_to, double vx,
                             double vy, double r) {
    double lo = u_from, hi = u_to;
    for (int32_t k = 0; k < 60; ++k) {
        const double mid = (lo + hi) / 2;
        (dist(vx, vy, c.px(mid), c.py(mid)) < r ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

} // namespace

void make_corner_fans(PlaneMesh& m, const ContourCurves& cc, double step) {
    const std::vector<std::vector<int32_t>> at = segments_at(m);
    std::vector<char> taken(size_t(m.n) + 1, 0), dead_seg(size_t(m.nseg), 0),
        dead_point(size_t(m.n) + 1, 0);
    struct NewSegment {
        int32_t a, b, contour, curve;
        float u0, u1;
    };
    std::vector<NewSegment> added;
    const double unit = mesh_unit();
    const int32_t n0 = m.n;
    for (int32_t v = 1; v <= n0; ++v) {
        if (at[size_t(v)].size() != 2 || taken[size_t(v)]) continue;
        const int32_t s1 = at[size_t(v)][0], s2 = at[size_t(v)][1];
        const int32_t k1 = m.seg_curve[size_t(s1)], k2 = m.seg_curve[size_t(s2)];
        if (k1 < 0 || k2 < 0 || k1 == k2) continue;
        // Each leg: its curve, the parameter at v and at the curve's far end.
        struct Leg {
            int32_t s, k;
            double uv, uf;
        } leg[2];
        for (int32_t e = 0; e < 2; ++e) {
            const int32_t s = e == 0 ? s1 : s2;
            const bool starts = m.seg[size_t(2 * s)] == v;
            const double uv = m.seg_u[size_t(2 * s + (starts ? 0 : 1))];
            const double uo = m.seg_u[size_t(2 * s + (starts ? 1 : 0))];
            leg[e] = {s, m.seg_curve[size_t(s)], uv, uo > uv ? 1.0 : 0.0};
        }
        const double vx = m.px(v), vy = m.py(v);
        // The angle between the curves' tangents away from v, then which side is the region's.
        double t[2][2];
        for (int32_t e = 0; e < 2; ++e) {
            tangent(cc.curve[size_t(leg[e].k)], leg[e].uv, t[e][0], t[e][1]);
            if (leg[e].uf < leg[e].uv) t[e][0] = -t[e][0], t[e][1] = -t[e][1];
        }
        const double theta =
            std::atan2(std::fabs(t[0][0] * t[1][1] - t[0][1] * t[1][0]),
                       t[0][0] * t[1][0] + t[0][1] * t[1][1]);
        const double bx = t[0][0] + t[1][0], by = t[0][1] + t[1][1], bl = std::hypot(bx, by);
        if (!(bl > 1e-9) || theta * 180 / kPi >= kFanAngle) continue;
        const int32_t p1 = m.seg[size_t(2 * s1)] == v ? m.seg[size_t(2 * s1 + 1)] : m.seg[size_t(2 * s1)];
        const int32_t p2 = m.seg[size_t(2 * s2)] == v ? m.seg[size_t(2 * s2 + 1)] : m.seg[size_t(2 * s2)];
        const double eps = 1e-3 * std::min(dist(vx, vy, m.px(p1), m.py(p1)),
                                           dist(vx, vy, m.px(p2), m.py(p2)));
        if (segment_code(m, vx + eps * bx / bl, vy + eps * by / bl) != 1) continue;
        const double alpha = theta;
        // The fan reaches out to where the corner is half a step wide, a step at least, and no
        // farther than the nearer far end of its two curves.
        double r = step * std::max(1.0, 0.5 / (2 * std::sin(alpha / 2)));
        double far[2];
        for (int32_t e = 0; e < 2; ++e) {
            const felib::RegionCurve& c = cc.curve[size_t(leg[e].k)];
            far[e] = dist(vx, vy, c.px(leg[e].uf), c.py(leg[e].uf));
        }
        r = std::min({r, far[0], far[1]});
        // Walk each leg from v along its curve; the points nearer than r go.
        int32_t ends[2] = {0, 0};
        std::vector<int32_t> gone_points, gone_segs;
        NewSegment out[2];
        bool ok = true;
        for (int32_t e = 0; e < 2 && ok; ++e) {
            const felib::RegionCurve& c = cc.curve[size_t(leg[e].k)];
            int32_t s = leg[e].s, from = v;
            for (;;) {
                gone_segs.push_back(s);
                const bool fwd = m.seg[size_t(2 * s)] == from;
                const int32_t to = m.seg[size_t(2 * s + (fwd ? 1 : 0))];
                const double uto = m.seg_u[size_t(2 * s + (fwd ? 1 : 0))];
                const double d = dist(vx, vy, m.px(to), m.py(to));
                // A point within a tenth of r of the fan's reach is its end as it stands.
                if (d >= 0.9 * r || at[size_t(to)].size() != 2) {
                    if (d > 1.1 * r && at[size_t(to)].size() == 2) {
                        const double u = parameter_at_distance(c, leg[e].uv, uto, vx, vy, r);
                        ends[e] = -1; // a new point at u
                        out[e] = {0, to, m.seg_contour[size_t(s)], leg[e].k, float(u),
                                  float(uto)};
                    } else if (d > 1.1 * r) {
                        ok = false; // the leg's next point is a corner of its own: no room
                    } else {
                        ends[e] = to;
                        out[e] = {0, 0, m.seg_contour[size_t(s)], leg[e].k, float(uto), 0};
                    }
                    break;
                }
                if (taken[size_t(to)]) {
                    ok = false;
                    break;
                }
                gone_points.push_back(to);
                const auto& next = at[size_t(to)];
                s = next[0] == s ? next[1] : next[0];
                if (m.seg_curve[size_t(s)] != leg[e].k) {
                    ok = false; // the leg's curve ended before r: r is its far end
                    break;
                }
                from = to;
            }
        }
        if (!ok) continue;
        for (int32_t s : gone_segs) dead_seg[size_t(s)] = 1;
        for (int32_t p : gone_points) dead_point[size_t(p)] = 1, taken[size_t(p)] = 1;
        int32_t corner[2];
        for (int32_t e = 0; e < 2; ++e) {
            const felib::RegionCurve& c = cc.curve[size_t(leg[e].k)];
            if (ends[e] == -1) {
                const double u = out[e].u0;
                corner[e] = m.add_point(float(c.px(u)), float(c.py(u)), kBoundaryMark);
                taken.push_back(1), dead_point.push_back(0);
                added.push_back({corner[e], out[e].b, out[e].contour, out[e].curve, out[e].u0,
                                 out[e].u1});
                added.push_back({v, corner[e], out[e].contour, out[e].curve, float(leg[e].uv),
                                 out[e].u0});
            } else {
                corner[e] = ends[e];
                added.push_back({v, corner[e], out[e].contour, out[e].curve, float(leg[e].uv),
                                 out[e].u0});
            }
            taken[size_t(corner[e])] = 1;
        }
        taken[size_t(v)] = 1;
        m.fans.push_back({v, corner[0], corner[1]});
        const double deg = alpha * 180 / kPi;
        if (deg < felib::kLeastAngle) {
            char line[200];
            std::snprintf(line, sizeof line,
                          " WARNING: the corner of contour %d at (%.5g, %.5g) is %.3g degrees: "
                          "its element there has that angle",
                          int(cc.contour[size_t(leg[0].k)]), vx * unit, vy * unit, deg);
            console_and_log(line);
        }
    }
    if (m.fans.empty()) return;
    // The segments again without the legs' pieces, then the points without those they held.
    std::vector<NewSegment> keep;
    for (int32_t s = 0; s < m.nseg; ++s)
        if (!dead_seg[size_t(s)])
            keep.push_back({m.seg[size_t(2 * s)], m.seg[size_t(2 * s + 1)], m.seg_contour[size_t(s)],
                            m.seg_curve[size_t(s)], m.seg_u[size_t(2 * s)],
                            m.seg_u[size_t(2 * s + 1)]});
    keep.insert(keep.end(), added.begin(), added.end());
    m.nseg = 0;
    for (const NewSegment& s : keep) m.add_segment(s.a, s.b, s.contour, s.curve, s.u0, s.u1);
    std::vector<int32_t> to(size_t(m.n) + 1, 0);
    int32_t left = 0;
    for (int32_t p = 1; p <= m.n; ++p) {
        if (dead_point[size_t(p)]) continue;
        to[size_t(p)] = ++left;
        m.x[size_t(left - 1)] = m.x[size_t(p - 1)], m.y[size_t(left - 1)] = m.y[size_t(p - 1)];
        m.mark[size_t(left - 1)] = m.mark[size_t(p - 1)];
    }
    m.n = left;
    m.renumber_boundary(to);
    m.nb = m.n;
}

bool in_fan(const PlaneMesh& m, double x, double y, double margin) {
    for (const auto& f : m.fans) {
        const double ax = m.px(f[0]), ay = m.py(f[0]), bx = m.px(f[1]), by = m.py(f[1]);
        const double cx = m.px(f[2]), cy = m.py(f[2]);
        const int o = felib::orientation(ax, ay, bx, by, cx, cy);
        if (o != 0 && felib::orientation(ax, ay, bx, by, x, y) * o >= 0 &&
            felib::orientation(bx, by, cx, cy, x, y) * o >= 0 &&
            felib::orientation(cx, cy, ax, ay, x, y) * o >= 0)
            return true;
        // Beyond its far side b-c, within the margin.
        const double ex = cx - bx, ey = cy - by, l2 = ex * ex + ey * ey;
        const double t = l2 > 0 ? std::clamp(((x - bx) * ex + (y - by) * ey) / l2, 0.0, 1.0) : 0.0;
        if (dist(bx + t * ex, by + t * ey, x, y) < margin) return true;
    }
    return false;
}

int32_t refine_shape(PlaneMesh& m, const ContourCurves& cc, double step, int32_t room) {
    int32_t added = 0;
    const double shortest = kShortestSplit * step;
    // Points added where the mesh is too coarse for its boundary feed on themselves next to a
    // feature the grid does not resolve: they stop at as many again as the mesh had.
    const int32_t limit = std::max(64, m.n);
    for (int32_t round = 0; round < 16 && added < limit; ++round) {
        (void)swap_toward_delaunay(m);
        // The points in cells of a step, for the room a new point wants.
        std::unordered_map<uint64_t, std::vector<int32_t>> cells;
        const auto cell_of = [&](double x, double y) {
            return (uint64_t(uint32_t(int32_t(std::floor(x / step)))) << 32) |
                   uint32_t(int32_t(std::floor(y / step)));
        };
        for (int32_t p = 1; p <= m.n; ++p) cells[cell_of(m.px(p), m.py(p))].push_back(p);
        const auto near_point = [&](double x, double y, double r) {
            const int32_t reach = int32_t(std::ceil(r / step));
            const int32_t cx = int32_t(std::floor(x / step)), cy = int32_t(std::floor(y / step));
            for (int32_t i = cx - reach; i <= cx + reach; ++i)
                for (int32_t j = cy - reach; j <= cy + reach; ++j) {
                    const auto it = cells.find((uint64_t(uint32_t(i)) << 32) | uint32_t(j));
                    if (it == cells.end()) continue;
                    for (int32_t p : it->second)
                        if (dist(m.px(p), m.py(p), x, y) < r) return true;
                }
            return false;
        };
        std::unordered_map<uint64_t, int32_t> segment;
        for (int32_t s = 0; s < m.nseg; ++s)
            segment[side_key(m.seg[size_t(2 * s)], m.seg[size_t(2 * s + 1)])] = s;
        std::vector<char> split(size_t(m.nseg), 0);
        std::vector<std::array<double, 2>> points; // interior points to add
        std::vector<double> spacing;               // and the room each wants about it
        // The segment whose diametral circle holds (x, y), the nearest such; -1 when none.
        const auto encroached = [&](double x, double y) {
            int32_t best = -1;
            double d = INFINITY;
            for (int32_t s = 0; s < m.nseg; ++s) {
                const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
                const double mx = (double(m.px(a)) + m.px(b)) / 2,
                             my = (double(m.py(a)) + m.py(b)) / 2;
                const double r = dist(m.px(a), m.py(a), m.px(b), m.py(b)) / 2;
                const double e = dist(mx, my, x, y);
                if (e < r && e - r < d) d = e - r, best = s;
            }
            return best;
        };
        const auto split_it = [&](int32_t s) {
            const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
            if (dist(m.px(a), m.py(a), m.px(b), m.py(b)) < 2 * shortest) return false;
            for (const auto& f : m.fans)
                if ((a == f[0] || b == f[0]) && (a == f[1] || b == f[1] || a == f[2] || b == f[2]))
                    return false;
            split[size_t(s)] = 1;
            return true;
        };
        int32_t bad = 0;
        for (int32_t t = 1; t <= m.nt; ++t) {
            const int32_t v[3] = {m.corner(t, 1), m.corner(t, 2), m.corner(t, 3)};
            bool fan = false;
            for (const auto& f : m.fans) fan = fan || same_triangle(f, {v[0], v[1], v[2]});
            if (fan) continue;
            double deg[3];
            angles(m, v[0], v[1], v[2], deg);
            const int32_t most = int32_t(std::max_element(deg, deg + 3) - deg);
            const int32_t least = int32_t(std::min_element(deg, deg + 3) - deg);
            const bool blunt = deg[most] > kAimMost, flat = deg[least] < kAimLeast;
            if (!blunt && !flat) continue;
            ++bad;
            double x, y;
            if (blunt) {
                // The middle of the side across the blunt corner.
                const int32_t a = v[(most + 1) % 3], b = v[(most + 2) % 3];
                const auto s = segment.find(side_key(a, b));
                if (s != segment.end()) {
                    (void)split_it(s->second);
                    continue;
                }
                x = (double(m.px(a)) + m.px(b)) / 2, y = (double(m.py(a)) + m.py(b)) / 2;
            } else {
                // The circumcentre.
                const double ax = m.px(v[0]), ay = m.py(v[0]);
                const double bx = m.px(v[1]) - ax, by = m.py(v[1]) - ay;
                const double cx = m.px(v[2]) - ax, cy = m.py(v[2]) - ay;
                const double d = 2 * (bx * cy - by * cx);
                if (!(std::fabs(d) > 0)) continue;
                const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
                x = ax + (cy * b2 - by * c2) / d, y = ay + (bx * c2 - cx * b2) / d;
            }
            const int32_t s = encroached(x, y);
            if (s >= 0) {
                (void)split_it(s);
                continue;
            }
            if (segment_code(m, x, y) != 1 || in_fan(m, x, y, 0)) continue;
            // The room the point wants: a third of the shortest side of its triangle.
            double room = INFINITY;
            for (int32_t k = 0; k < 3; ++k)
                room = std::min(room, dist(m.px(v[k]), m.py(v[k]), m.px(v[(k + 1) % 3]),
                                           m.py(v[(k + 1) % 3])) /
                                          3);
            bool crowded = near_point(x, y, room);
            for (size_t i = 0; i < points.size() && !crowded; ++i)
                crowded = dist(points[i][0], points[i][1], x, y) < std::max(room, spacing[i]);
            if (!crowded) points.push_back({x, y}), spacing.push_back(room);
        }
        if (bad == 0) break;
        int32_t made = 0;
        for (int32_t s = 0, n = m.nseg; s < n; ++s) {
            if (!split[size_t(s)] || m.nseg >= kMeshSegments || m.n >= room) continue;
            (void)split_segment(m, s, cc,
                                (double(m.seg_u[size_t(2 * s)]) + m.seg_u[size_t(2 * s + 1)]) / 2);
            ++made;
        }
        for (const auto& p : points) {
            if (m.n >= room) break;
            (void)m.add_point(float(p[0]), float(p[1]), kGridMark);
            ++made;
        }
        if (made == 0) break;
        added += made;
        // A point put on an arc can bring its chords across those of a curve a gap away.
        split_crossing_chords(m, cc);
        conform_to_boundary(m);
    }
    (void)swap_toward_delaunay(m);
    (void)fio::write_fmt(kLogUnit, "(' Points added for the shape of the triangles:',I6)", added);
    return added;
}

} // namespace korvid::tools
