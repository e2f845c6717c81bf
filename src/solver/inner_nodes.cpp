// Inner nodes of the surface generators' elements get their element's interpolated value.
#include "solver/inner_nodes.hpp"

#include "core/model_area.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvid::solver {

using namespace core;

namespace {

// Shape functions of the element's boundary nodes and their derivatives at (r, s): triangles in
// area coordinates L2 = r, L3 = s; quadrilaterals with corners (-1,-1), (1,-1), (1,1), (-1,1).
void shape(int32_t nb, double r, double s, double* n, double* dr, double* ds) {
    if (nb == 3 || nb == 6) {
        const double l[3] = {1 - r - s, r, s};
        const double lr[3] = {-1, 1, 0}, ls[3] = {-1, 0, 1};
        for (int32_t k = 0; k < 3; ++k) {
            const double f = nb == 3 ? 1.0 : 4 * l[k] - 1;
            n[k] = nb == 3 ? l[k] : l[k] * (2 * l[k] - 1);
            dr[k] = f * lr[k], ds[k] = f * ls[k];
        }
        if (nb == 6)
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t a = k, b = (k + 1) % 3;
                n[3 + k] = 4 * l[a] * l[b];
                dr[3 + k] = 4 * (lr[a] * l[b] + l[a] * lr[b]);
                ds[3 + k] = 4 * (ls[a] * l[b] + l[a] * ls[b]);
            }
        return;
    }
    static constexpr double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
    for (int32_t k = 0; k < 4; ++k) {
        const double a = 1 + r * cx[k], b = 1 + s * cy[k];
        if (nb == 4) {
            n[k] = a * b / 4, dr[k] = cx[k] * b / 4, ds[k] = cy[k] * a / 4;
        } else {
            n[k] = a * b * (r * cx[k] + s * cy[k] - 1) / 4;
            dr[k] = cx[k] * b * (2 * r * cx[k] + s * cy[k]) / 4;
            ds[k] = cy[k] * a * (r * cx[k] + 2 * s * cy[k]) / 4;
        }
    }
    if (nb == 8) {
        static constexpr double mx[4] = {0, 1, 0, -1}, my[4] = {-1, 0, 1, 0};
        for (int32_t k = 0; k < 4; ++k)
            if (mx[k] == 0) {
                n[4 + k] = (1 - r * r) * (1 + s * my[k]) / 2;
                dr[4 + k] = -r * (1 + s * my[k]), ds[4 + k] = my[k] * (1 - r * r) / 2;
            } else {
                n[4 + k] = (1 + r * mx[k]) * (1 - s * s) / 2;
                dr[4 + k] = mx[k] * (1 - s * s) / 2, ds[4 + k] = -s * (1 + r * mx[k]);
            }
    }
}

// The shape functions at the place of point (px, py) in the element of boundary nodes xs, ys:
// Newton on the element's map from its centre.
void weights_at(int32_t nb, const double* xs, const double* ys, double px, double py, double* n) {
    double r = nb == 3 || nb == 6 ? 1.0 / 3 : 0.0, s = r;
    double dr[8], ds[8];
    for (int32_t it = 0; it < 20; ++it) {
        shape(nb, r, s, n, dr, ds);
        double x = 0, y = 0, xr = 0, xs_ = 0, yr = 0, ys_ = 0;
        for (int32_t k = 0; k < nb; ++k) {
            x += n[k] * xs[k], y += n[k] * ys[k];
            xr += dr[k] * xs[k], xs_ += ds[k] * xs[k], yr += dr[k] * ys[k], ys_ += ds[k] * ys[k];
        }
        const double det = xr * ys_ - xs_ * yr;
        if (!(std::fabs(det) > 0)) break;
        const double ex = px - x, ey = py - y;
        const double du = (ys_ * ex - xs_ * ey) / det, dv = (-yr * ex + xr * ey) / det;
        r += du, s += dv;
        if (std::fabs(du) + std::fabs(dv) < 1e-12) break;
    }
    shape(nb, r, s, n, dr, ds);
}

} // namespace

void fill_inner_nodes() {
    const int32_t ne = std::clamp<int32_t>(NE, 0, kMaxElements);
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t inner = MUX(e), count = std::abs(MUE(e)), nb = count - inner;
        // One inner node, as the surface generators make it (the tetrahedra's four are the
        // volume generator's own).
        if (inner != 1 || (nb != 3 && nb != 4 && nb != 6 && nb != 8)) continue;
        const int32_t at = LUE(e);
        // The front marks a node's last appearance by its sign.
        const auto entry = [at](int32_t k) { return std::abs(IUE(at + k)); };
        const int32_t node = entry(count);
        if (node < 1 || node > kMaxNodes) continue;
        bool known = true;
        for (int32_t k = 1; k <= count; ++k)
            known = known && entry(k) >= 1 && entry(k) <= kMaxNodes;
        for (int32_t k = 1; k <= count && known; ++k) known = ZND(entry(k)) == ZND(node);
        if (!known) continue; // not a plane element in x-y
        double xs[8], ys[8], w[8];
        for (int32_t k = 0; k < nb; ++k) xs[k] = XND(entry(k + 1)), ys[k] = YND(entry(k + 1));
        weights_at(nb, xs, ys, XND(node), YND(node), w);
        // LPU gives each DOF kind's place in the value set, negative for a kind not in it.
        for (int32_t j = 1; j <= LPU.size; ++j) {
            const int32_t base = LPU(j);
            if (base < 0 || base + kMaxNodes > V2.size) continue;
            double v = 0;
            for (int32_t k = 0; k < nb; ++k) v += w[k] * V2(base + entry(k + 1));
            V2(base + node) = float(v);
        }
    }
}

} // namespace korvid::solver
