// Boundary points along the contour curves and the staggered grid points inside the region.
#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "felib/graded_division.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"
#include "tools/model_words.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::tools {

using namespace core;

GridBox widened_key_box(int32_t ngx, int32_t ngy) {
    // The spacing divides by NGX - 1 and NGY - 1, and the default curve division by the box.
    if (ngx < 2 || ngy < 2)
        data_stop(fio::listed(" ERROR: grid of", ngx, " x", ngy, " points, at least 2 x 2 needed"));
    // Every grid point is tested against the contours; a hundred times the point list's room is
    // more than any region can use.
    if (int64_t(ngx) * ngy > int64_t(100) * kMeshPoints)
        data_stop(
            fio::listed(" ERROR: grid of", ngx, " x", ngy, " points, at most", 100 * kMeshPoints));
    const KeyPointBox k = key_point_box();
    if (!(k.xmax > k.xmin) || !(k.ymax > k.ymin))
        data_stop(" ERROR: key points span no area, nothing to mesh");
    GridBox b;
    b.hx = (k.xmax - k.xmin) / float(ngx - 1);
    b.hy = (k.ymax - k.ymin) / float(ngy - 1);
    b.xmin = k.xmin - b.hx / 2, b.xmax = k.xmax + b.hx / 2;
    b.ymin = k.ymin - b.hy / 2, b.ymax = k.ymax + b.hy / 2;
    b.key_w = k.xmax - k.xmin, b.key_h = k.ymax - k.ymin;
    return b;
}

namespace {

bool valid_point(int32_t p) { return p >= 1 && p <= kMaxPoints; }

// Key points of curve r, checked: 2 for a straight curve, 3 (ends, middle) otherwise.
int32_t curve_points(int32_t c, int32_t r, int32_t pts[3]) {
    if (r < 1 || r > kMaxCurves)
        data_stop(fio::listed(" ERROR: contour", c, " holds curve", r, " outside 1..300"));
    const int32_t n = NCRP(r) == 2 ? 2 : 3;
    for (int32_t k = 0; k < n; ++k) {
        pts[k] = ICR(k + 1, r);
        if (!valid_point(pts[k]))
            data_stop(fio::listed(" ERROR: curve", r, " has key point", pts[k], " outside 1..300"));
    }
    return n;
}

// The most an arc's piece may turn, in radians (30 degrees).
constexpr double kArcPieceTurn = 0.5235987755982988;

// The angle the tangent of the parabola through key points start, end, middle turns by from
// start to end, in radians.
double arc_turn(const int32_t* pts) {
    const double x0 = key_x(pts[0]), y0 = key_y(pts[0]), x1 = key_x(pts[1]), y1 = key_y(pts[1]);
    const double xm = key_x(pts[2]), ym = key_y(pts[2]);
    // Tangents at the ends: 4m - 3a - b and 3b + a - 4m (times the parameter's step).
    const double ax = 4 * xm - 3 * x0 - x1, ay = 4 * ym - 3 * y0 - y1;
    const double bx = 3 * x1 + x0 - 4 * xm, by = 3 * y1 + y0 - 4 * ym;
    return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
}

// Division count of curve r: its own, else one more than the grid spacings it spans.
int32_t division_count(int32_t r, const int32_t* pts, const GridBox& box, int32_t ngx,
                       int32_t ngy) {
    int32_t n = NCRDIV(r);
    if (n <= 2) {
        // The whole grid steps in the curve's extents: the widened box is NGX steps wide, so
        // NGX times the share of it is the extent over a step, here formed from the key
        // points' own extent in double. A curve that spans whole steps exactly (a side of
        // the box itself) then counts them whatever the unit of length; its rounded share
        // could fall a hair short of the whole number and lose a division at one size only.
        const double ax = std::fabs(double(key_x(pts[0])) - key_x(pts[1])) * (ngx - 1) / box.key_w;
        const double ay = std::fabs(double(key_y(pts[0])) - key_y(pts[1])) * (ngy - 1) / box.key_h;
        const double steps = std::max(ax, ay) * (1 + 1.0 / 16384);
        n = steps < kCurveDivisions ? int32_t(steps) + 1 : kCurveDivisions + 1;
        if (n < 2) n = 2;
    }
    // A parabola divided once would stand as the chord of its ends: the two arcs of a round
    // hole smaller than a grid step would become one line there and the hole would be meshed
    // over. It is divided at least once (at its middle point when it is not graded).
    if (NCRP(r) != 2 && n < 3) n = 3;
    // A default division of an arc gives each piece at most kArcPieceTurn of its turn: on a
    // coarser piece the mid-side point on the arc stands so far off the chord that the thin
    // triangle next to it turns over (a small hole of two arcs would be a square).
    if (NCRP(r) != 2 && NCRDIV(r) <= 2) {
        // An even count keeps a point on the arc's middle key point.
        const double pieces = 2 * std::ceil(arc_turn(pts) / (2 * kArcPieceTurn) - 1e-9);
        if (pieces + 1 > n && pieces < kCurveDivisions) n = int32_t(pieces) + 1;
    }
    if (n > kCurveDivisions) capacity_stop("DIVISIONS", kCurveDivisions);
    return n;
}

// The last of the points `ends` within tol of (x, y) in both coordinates, 0 when none.
int32_t merge_partner(const PlaneMesh& m, const std::vector<int32_t>& ends, float x, float y,
                      float tol) {
    for (auto j = ends.rbegin(); j != ends.rend(); ++j)
        if (std::fabs(x - m.px(*j)) < tol && std::fabs(y - m.py(*j)) < tol) return *j;
    return 0;
}

} // namespace

bool near_segment(const PlaneMesh& m, double x, double y, double d) {
    for (int32_t s = 0; s < m.nseg; ++s) {
        const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
        const double ax = m.px(a), ay = m.py(a), bx = m.px(b), by = m.py(b);
        const double ex = bx - ax, ey = by - ay, l2 = ex * ex + ey * ey;
        const double t = l2 > 0 ? std::clamp(((x - ax) * ex + (y - ay) * ey) / l2, 0.0, 1.0) : 0.0;
        if (std::hypot(ax + t * ex - x, ay + t * ey - y) < d) return true;
    }
    return false;
}

void boundary_points(PlaneMesh& m, int32_t nct, const GridBox& box, int32_t ngx, int32_t ngy) {
    std::vector<float> s(kCurveDivisions);
    std::vector<int32_t> used(kCurveDivisions);
    const float tol = same_place_distance();
    // The segments the contours need, so that a refusal can say how many.
    int64_t segments = 0;
    for (int32_t c = 1; c <= nct; ++c)
        for (int32_t j = 1; j <= std::min(NCONTC(c), capacity::kContourCurves); ++j) {
            int32_t pts[3];
            (void)curve_points(c, ICRCT(j, c), pts);
            segments += division_count(ICRCT(j, c), pts, box, ngx, ngy) - 1;
        }
    if (segments > kMeshSegments)
        capacity_stop("SEGMENTS", kMeshSegments, "boundary segments", segments);
    // The contours are closed where their curves end: the ends of a contour's curves at one
    // place are one point, whatever their key points' numbers. Points between a curve's ends are
    // its own, even where another curve passes nearer than TOL (across a gap narrower than TOL).
    std::vector<int32_t> ends;
    int32_t curve = -1;
    // The curves as the region has them, their ends at one place made one (in mesh units).
    const ContourCurves snapped = contour_curve_list(nct);
    for (int32_t c = 1; c <= nct; ++c) {
        const int32_t ncurves = NCONTC(c);
        ends.clear(); // ends join within a contour only
        for (int32_t j = 1; j <= ncurves; ++j) {
            const int32_t r = ICRCT(j, c);
            int32_t pts[3];
            const int32_t np = curve_points(c, r, pts);
            ++curve;
            const felib::RegionCurve& cv = snapped.curve[size_t(curve)];
            const int32_t n = division_count(r, pts, box, ngx, ngy);
            const float q = CRGRAD(r) == 0.0f ? 1.0f : CRGRAD(r);
            felib::KVDDIV(-1.0f, 1.0f, s.data(), n - 1, q);
            // The division's sums end near 1, not always on it: a curve's ends are its key
            // points, shared with the curves before and after it to the last digit.
            s[0] = -1.0f, s[size_t(n - 1)] = 1.0f;
            for (int32_t i = 0; i < n; ++i) {
                const double si = s[size_t(i)];
                double x = 0, y = 0;
                // In double, rounded once: a straight curve as its start plus a share of its
                // run, which is the sum of the two shape functions' terms rearranged so that a
                // curve along x or y keeps its other coordinate to the last digit.
                if (np == 2) {
                    const double u = (1 + si) / 2;
                    x = cv.x[0] + u * (cv.x[1] - cv.x[0]);
                    y = cv.y[0] + u * (cv.y[1] - cv.y[0]);
                } else {
                    const double t1 = -si, t2 = si;
                    const double n1 = t1 * (1 + t1) / 2, n2 = t2 * (1 + t2) / 2, n3 = 1 - si * si;
                    x = n1 * cv.x[0] + n2 * cv.x[1] + n3 * cv.x[2];
                    y = n1 * cv.y[0] + n2 * cv.y[1] + n3 * cv.y[2];
                }
                const bool end = i == 0 || i == n - 1;
                const int32_t j0 = end ? merge_partner(m, ends, float(x), float(y), tol) : 0;
                used[size_t(i)] = j0 > 0 ? j0 : m.add_point(float(x), float(y), kBoundaryMark);
                if (end && j0 == 0) ends.push_back(used[size_t(i)]);
            }
            for (int32_t i = 0; i + 1 < n; ++i)
                m.add_segment(used[size_t(i)], used[size_t(i + 1)], c, curve,
                              (s[size_t(i)] + 1) / 2, (s[size_t(i + 1)] + 1) / 2);
        }
    }
    m.nb = m.n;
    (void)fio::write_list(fio::kConsole, " Boundary points, total N=", m.n);
    (void)fio::write_list(kLogUnit, " Boundary segment   Node 1     Node 2");
    for (int32_t k = 1; k <= m.nseg; ++k)
        (void)fio::write_fmt(kLogUnit, "(10X,3I8)", k, m.seg[size_t(2 * k - 2)],
                             m.seg[size_t(2 * k - 1)]);
}

void grid_points(PlaneMesh& m, int32_t nct, const GridBox& box, int32_t ngx, int32_t ngy) {
    const float hx = box.hx, hy = box.hy;
    const float dx[4] = {0.26f * hx, -0.26f * hx, 0, 0}, dy[4] = {0, 0, 0.26f * hy, -0.26f * hy};
    for (int32_t I = 1; I <= ngx; ++I) {
        const float xi = box.xmin + float(I - 1) * hx;
        float sigma = 1.0f;
        for (int32_t J = 1; J <= ngy; ++J) {
            sigma = -sigma;
            float x = xi + sigma * 0.26f * hx, y = box.ymin + float(J - 1) * hy;
            if (contour_code(x, y, nct) != 1) continue;
            bool keep = true;
            for (int32_t s = 0; s < m.nseg; ++s) {
                const int32_t a = m.seg[size_t(2 * s)], b = m.seg[size_t(2 * s + 1)];
                const float mx = (m.px(a) + m.px(b)) / 2, my = (m.py(a) + m.py(b)) / 2;
                if (!(std::fabs(x - mx) <= hx / 2 && std::fabs(y - my) <= hy / 2)) continue;
                auto spread = [&](float px, float py) {
                    const float bx = px - m.px(b), by = py - m.py(b);
                    const float ax = px - m.px(a), ay = py - m.py(a);
                    return std::sqrt(bx * bx + by * by) + std::sqrt(ax * ax + ay * ay);
                };
                float best = spread(x, y);
                const float x0 = x, y0 = y;
                keep = false;
                int32_t code = 0;
                for (int32_t t = 0; t < 4; ++t) {
                    const float tx = x0 + dx[t], ty = y0 + dy[t];
                    code = contour_code(tx, ty, nct);
                    const float d = spread(tx, ty);
                    // Better by more than the rounding of the coordinates: trials equally far
                    // (a symmetric place) keep the first, at any unit of length alike.
                    if (code == 1 && d > best * (1 + 1.0f / 16384))
                        best = d, x = tx, y = ty, keep = true;
                }
                // An outside downward trial drops the candidate whatever the others gave.
                if (code == 0) keep = false;
            }
            // Inside the polygon of the boundary segments too: along a parabola the segments
            // are chords, and a point between chord and curve lies outside what is meshed.
            // And not next to a segment: a point that the pushes above left a sliver's height
            // from the boundary (a segment whose midpoint lies outside the nearness window)
            // gives triangles too flat to split into four without turning over.
            // Nor in the triangle of a sharp corner, which meshes the corner whole.
            if (keep && segment_code(m, x, y) == 1 &&
                !near_segment(m, x, y, 0.15f * std::min(hx, hy)) &&
                !in_fan(m, x, y, 0.3 * std::max(hx, hy)))
                (void)m.add_point(x, y, kGridMark);
        }
    }
}

} // namespace korvid::tools
