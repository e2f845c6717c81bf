// Boundary points along the contour curves and the staggered grid points inside the region.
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
    const KeyPointBox k = key_point_box();
    if (!(k.xmax > k.xmin) || !(k.ymax > k.ymin))
        data_stop(" ERROR: key points span no area, nothing to mesh");
    GridBox b;
    b.hx = (k.xmax - k.xmin) / float(ngx - 1);
    b.hy = (k.ymax - k.ymin) / float(ngy - 1);
    b.xmin = k.xmin - b.hx / 2, b.xmax = k.xmax + b.hx / 2;
    b.ymin = k.ymin - b.hy / 2, b.ymax = k.ymax + b.hy / 2;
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

// Division count of curve r: its own, else one more than the grid spacings it spans.
int32_t division_count(int32_t r, const int32_t* pts, const GridBox& box, int32_t ngx,
                       int32_t ngy) {
    int32_t n = NCRDIV(r);
    if (n <= 2) {
        const float ax =
            float(ngx) * std::fabs(key_x(pts[0]) - key_x(pts[1])) / (box.xmax - box.xmin);
        const float ay =
            float(ngy) * std::fabs(key_y(pts[0]) - key_y(pts[1])) / (box.ymax - box.ymin);
        n = std::max(int32_t(std::trunc(ax)), int32_t(std::trunc(ay))) + 1;
        if (n < 2) n = 2;
    }
    if (n > kCurveDivisions) capacity_stop("DIVISIONS", kCurveDivisions);
    return n;
}

// The distance below which two boundary points are one: TOL, held between a millionth of the
// model's extent and a hundredth of a grid spacing. TOL is a length of the model (2E-4 unless
// the user sets it): on a small model it would join neighbouring points of one curve and leave
// sides of no length; on a large one it is finer than single precision can tell, and the ends
// of two curves that meet, computed apart, would not be joined. TOL = 0 joins nothing.
float merge_distance(const GridBox& box) {
    const float tol = TOL / mesh_unit();
    if (!(tol > 0.0f)) return 0.0f;
    return std::min(std::max(tol, 1.0e-6f), 0.01f * std::min(box.hx, box.hy));
}

// The point list's last point within tol of (x, y) in both coordinates, 0 when none.
int32_t merge_partner(const PlaneMesh& m, float x, float y, float tol) {
    for (int32_t j = m.n; j >= 1; --j)
        if (std::fabs(x - m.px(j)) < tol && std::fabs(y - m.py(j)) < tol) return j;
    return 0;
}

} // namespace

void boundary_points(PlaneMesh& m, int32_t nct, const GridBox& box, int32_t ngx, int32_t ngy) {
    std::vector<float> s(kCurveDivisions);
    std::vector<int32_t> used(kCurveDivisions);
    const float tol = merge_distance(box);
    for (int32_t c = 1; c <= nct; ++c) {
        const int32_t ncurves = NCONTC(c);
        if (ncurves > 50) capacity_stop("CURVES OF A CONTOUR", 50);
        for (int32_t j = 1; j <= ncurves; ++j) {
            const int32_t r = ICONT(j, c);
            int32_t pts[3];
            const int32_t np = curve_points(c, r, pts);
            const int32_t n = division_count(r, pts, box, ngx, ngy);
            const float q = CRGRAD(r) == 0.0f ? 1.0f : CRGRAD(r);
            felib::KVDDIV(-1.0f, 1.0f, s.data(), n - 1, q);
            for (int32_t i = 0; i < n; ++i) {
                const float si = s[size_t(i)];
                float x = 0, y = 0;
                if (np == 2) {
                    const float n1 = (1 + si * -1.0f) / 2, n2 = (1 + si) / 2;
                    x = n1 * key_x(pts[0]) + n2 * key_x(pts[1]);
                    y = n1 * key_y(pts[0]) + n2 * key_y(pts[1]);
                } else {
                    const float t1 = si * -1.0f, t2 = si;
                    const float n1 = t1 * (1 + t1) / 2, n2 = t2 * (1 + t2) / 2, n3 = 1 - si * si;
                    x = n1 * key_x(pts[0]) + n2 * key_x(pts[1]) + n3 * key_x(pts[2]);
                    y = n1 * key_y(pts[0]) + n2 * key_y(pts[1]) + n3 * key_y(pts[2]);
                }
                const int32_t j0 = merge_partner(m, x, y, tol);
                used[size_t(i)] = j0 > 0 ? j0 : m.add_point(x, y, kBoundaryMark);
            }
            for (int32_t i = 0; i + 1 < n; ++i) {
                if (m.nseg >= kMeshSegments) capacity_stop("SEGMENTS", kMeshSegments);
                m.seg[size_t(2 * m.nseg)] = used[size_t(i)];
                m.seg[size_t(2 * m.nseg + 1)] = used[size_t(i + 1)];
                ++m.nseg;
            }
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
                    if (code == 1 && d > best) best = d, x = tx, y = ty, keep = true;
                }
                // An outside downward trial drops the candidate whatever the others gave.
                if (code == 0) keep = false;
            }
            if (keep) (void)m.add_point(x, y, kGridMark);
        }
    }
}

} // namespace korvid::tools
