// Exact orientation tests: a floating filter with a proven error bound, and where it cannot
// decide, the determinant summed exactly as an expansion of non-overlapping doubles.
#include "felib/mesh_orientation.hpp"

#include <algorithm>
#include <cmath>

namespace korvid::felib {

namespace {

constexpr double kEps = 0x1p-53; // half an ulp of 1
// Bounds of the rounding error of the floating determinants, relative to the sums of the
// magnitudes of their terms.
constexpr double kOrientBound = (3.0 + 16.0 * kEps) * kEps;
constexpr double kCircleBound = (10.0 + 96.0 * kEps) * kEps;

// a + b = x + y exactly, x the rounded sum.
void two_sum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a, av = x - bv;
    y = (a - av) + (b - bv);
}

// a - b = x + y exactly.
void two_diff(double a, double b, double& x, double& y) {
    x = a - b;
    const double bv = a - x, av = x + bv;
    y = (a - av) + (bv - b);
}

// a * b = x + y exactly.
void two_product(double a, double b, double& x, double& y) {
    x = a * b;
    y = std::fma(a, b, -x);
}

// A sum held exactly as non-overlapping components of increasing magnitude.
class Expansion {
  public:
    void add(double b) {
        double q = b;
        int k = 0;
        for (int i = 0; i < n_; ++i) {
            double h;
            two_sum(q, e_[i], q, h);
            if (h != 0) e_[k++] = h;
        }
        e_[k++] = q;
        n_ = k;
    }
    // The sign of the sum: that of its largest non-zero component.
    int sign() const {
        for (int i = n_ - 1; i >= 0; --i)
            if (e_[i] != 0) return e_[i] > 0 ? 1 : -1;
        return 0;
    }

  private:
    double e_[64];
    int n_ = 0;
};

int exact_orientation(double ax, double ay, double bx, double by, double cx, double cy) {
    double acx, acxt, bcx, bcxt, acy, acyt, bcy, bcyt;
    two_diff(ax, cx, acx, acxt);
    two_diff(bx, cx, bcx, bcxt);
    two_diff(ay, cy, acy, acyt);
    two_diff(by, cy, bcy, bcyt);
    const double left[2] = {acx, acxt}, right_b[2] = {bcy, bcyt};
    const double up[2] = {acy, acyt}, across[2] = {bcx, bcxt};
    Expansion e;
    for (double l : left)
        for (double r : right_b) {
            double x, y;
            two_product(l, r, x, y);
            e.add(x), e.add(y);
        }
    for (double u : up)
        for (double a : across) {
            double x, y;
            two_product(-u, a, x, y);
            e.add(x), e.add(y);
        }
    return e.sign();
}

} // namespace

int orientation(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (ax - cx) * (by - cy), right = (ay - cy) * (bx - cx);
    const double det = left - right;
    double sum;
    if (left > 0) {
        if (right <= 0) return det > 0 ? 1 : det < 0 ? -1 : 0;
        sum = left + right;
    } else if (left < 0) {
        if (right >= 0) return det > 0 ? 1 : det < 0 ? -1 : 0;
        sum = -left - right;
    } else {
        return det > 0 ? 1 : det < 0 ? -1 : 0;
    }
    const double bound = kOrientBound * sum;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return exact_orientation(ax, ay, bx, by, cx, cy);
}

int incircle_sign(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                  double dy, double margin) {
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double bc = bdx * cdy - cdx * bdy, ca = cdx * ady - adx * cdy;
    const double ab = adx * bdy - bdx * ady;
    const double alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy,
                 clift = cdx * cdx + cdy * cdy;
    const double det = alift * bc + blift * ca + clift * ab;
    const double permanent = (std::fabs(bdx * cdy) + std::fabs(cdx * bdy)) * alift +
                             (std::fabs(cdx * ady) + std::fabs(adx * cdy)) * blift +
                             (std::fabs(adx * bdy) + std::fabs(bdx * ady)) * clift;
    const double bound = std::max(kCircleBound, margin) * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return 0;
}

bool on_segment(double ax, double ay, double bx, double by, double px, double py) {
    return px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) &&
           py <= std::max(ay, by) && orientation(ax, ay, bx, by, px, py) == 0;
}

bool segments_cross(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                    double dy) {
    const int c = orientation(ax, ay, bx, by, cx, cy), d = orientation(ax, ay, bx, by, dx, dy);
    if (c * d >= 0) return false;
    const int a = orientation(cx, cy, dx, dy, ax, ay), b = orientation(cx, cy, dx, dy, bx, by);
    return a * b < 0;
}

} // namespace korvid::felib
