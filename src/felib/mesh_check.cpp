// The end-of-mesh check of the plane meshers.
#include "felib/mesh_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory_resource>
#include <unordered_map>

namespace korvid::felib {

// The curve runs from point 0 at u = 0 to point 1 at u = 1, and with three points passes point 2
// at u = 1/2. For x = 0, 4 and middle 1 the linear term is 4 - 4 = 0 and the square term 2 * (4 -
// 2) = 4, so u = 1/2 gives 1. nearest and curve_x_dy build the same coefficients on their own and
// must change along with these two functions.
double RegionCurve::px(double u) const {
    return n == 2 ? x[0] + u * (x[1] - x[0])
                  : x[0] + (4 * x[2] - 3 * x[0] - x[1]) * u + 2 * (x[0] + x[1] - 2 * x[2]) * u * u;
}

double RegionCurve::py(double u) const {
    return n == 2 ? y[0] + u * (y[1] - y[0])
                  : y[0] + (4 * y[2] - 3 * y[0] - y[1]) * u + 2 * (y[0] + y[1] - 2 * y[2]) * u * u;
}

// Returns the parameter of the nearest point, not the distance; callers put it through px and py.
// The result stays within 0..1, so a point beyond an end of the curve gets that end.
double RegionCurve::nearest(double qx, double qy) const {
    if (n == 2) {
        const double dx = x[1] - x[0], dy = y[1] - y[0], l2 = dx * dx + dy * dy;
        // The projection onto the chord, clamped to its ends. A curve of no length has nothing to
        // divide by and gives u = 0.
        return l2 > 0 ? std::clamp(((qx - x[0]) * dx + (qy - y[0]) * dy) / l2, 0.0, 1.0) : 0.0;
    }
    // The distance to a parabola can have more than one local minimum, so 65 samples choose the
    // region in which Newton then works.
    double best = 0, d2 = std::numeric_limits<double>::infinity();
    for (int32_t k = 0; k <= 64; ++k) {
        const double u = k / 64.0, ex = px(u) - qx, ey = py(u) - qy;
        if (ex * ex + ey * ey < d2) d2 = ex * ex + ey * ey, best = u;
    }
    // Newton on the derivative of the squared distance, from the nearest sample.
    const double bx = 4 * x[2] - 3 * x[0] - x[1], ax = 2 * (x[0] + x[1] - 2 * x[2]);
    const double by = 4 * y[2] - 3 * y[0] - y[1], ay = 2 * (y[0] + y[1] - 2 * y[2]);
    for (int32_t it = 0; it < 12; ++it) {
        const double ex = px(best) - qx, ey = py(best) - qy;
        const double tx = bx + 2 * ax * best, ty = by + 2 * ay * best;
        // g is half the derivative of the squared distance and h the derivative of g; 2 * ax and 2
        // * ay are the constant second derivatives of the curve.
        const double g = ex * tx + ey * ty, h = tx * tx + ty * ty + ex * 2 * ax + ey * 2 * ay;
        // Without positive curvature the step would not lead towards a minimum, so the best
        // parameter so far stands. The negated test also stops on NaN.
        if (!(h > 0)) break;
        best = std::clamp(best - g / h, 0.0, 1.0);
    }
    return best;
}

namespace {

// Integral of x dy along curve c from u = a to u = b (exact: the integrand is cubic).
double curve_x_dy(const RegionCurve& c, double a, double b) {
    // Three-point Gauss rule, exact up to degree five. x is at most quadratic and dy/du at most
    // linear in u.
    static constexpr double g[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    static constexpr double w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    // dy/du is by + 2 * ay * u; a straight curve has only the constant part.
    const double by = c.n == 2 ? c.y[1] - c.y[0] : 4 * c.y[2] - 3 * c.y[0] - c.y[1];
    const double ay = c.n == 2 ? 0.0 : 2 * (c.y[0] + c.y[1] - 2 * c.y[2]);
    double s = 0;
    for (int32_t k = 0; k < 3; ++k) {
        // Maps the Gauss points from -1..1 to a..b. With b below a the factor b - a turns
        // negative, so running a curve backwards changes the sign of its integral; contour_area
        // relies on this.
        const double u = (a + b) / 2 + (b - a) / 2 * g[k];
        s += w[k] * c.px(u) * (by + 2 * ay * u);
    }
    return s * (b - a) / 2;
}

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The signed area of one contour, its curves chained end to end; NaN when they do not close.
double contour_area(const std::vector<RegionCurve>& cs, double tol) {
    if (cs.empty()) return 0;
    std::vector<char> used(cs.size(), 0);
    // The chain starts with the first curve in its own direction. That direction fixes the sign of
    // the result, which is why PlaneRegion::area takes the absolute value.
    double area = curve_x_dy(cs[0], 0, 1);
    used[0] = 1;
    const RegionCurve& first = cs[0];
    double ex = first.x[1], ey = first.y[1];
    for (size_t k = 1; k < cs.size(); ++k) {
        bool found = false;
        // The curves may be stored in any order and direction: each pass looks for an unused one
        // that touches the open end (ex, ey), and moves the open end to its far end.
        for (size_t j = 0; j < cs.size() && !found; ++j) {
            if (used[j]) continue;
            const RegionCurve& c = cs[j];
            if (dist(c.x[0], c.y[0], ex, ey) <= tol) {
                area += curve_x_dy(c, 0, 1), ex = c.x[1], ey = c.y[1];
            } else if (dist(c.x[1], c.y[1], ex, ey) <= tol) {
                // The curve touches with its end point, so it is run from u = 1 back to u = 0 and
                // the chain goes on from its start point.
                area += curve_x_dy(c, 1, 0), ex = c.x[0], ey = c.y[0];
            } else {
                continue;
            }
            used[j] = 1, found = true;
        }
        // NaN passes through PlaneRegion::area into check_plane_mesh, whose isfinite test then
        // leaves out the comparison of areas.
        if (!found) return std::numeric_limits<double>::quiet_NaN();
    }
    if (dist(ex, ey, first.x[0], first.y[0]) > tol) return std::numeric_limits<double>::quiet_NaN();
    return area;
}

// The scale of a region, from which the checks take what counts as the same place.
struct Frame {
    double tol = 0; // distance within which a node lies on a curve
    double extent = 0;
};

// Takes the box around the points that define the curves, not around the bulge between them. A
// region 10 wide at the origin gets tol = 2.0e-6 * 10 = 2e-5; one only 1 wide with coordinates
// near 1000 gets 8 * 1000 * 1.19e-7, about 9.5e-4.
Frame region_frame(const PlaneRegion& r) {
    double xmin = INFINITY, xmax = -INFINITY, ymin = INFINITY, ymax = -INFINITY, big = 0;
    for (const auto& c : r.contours)
        for (const RegionCurve& k : c)
            for (int32_t i = 0; i < k.n; ++i) {
                xmin = std::min(xmin, k.x[i]), xmax = std::max(xmax, k.x[i]);
                ymin = std::min(ymin, k.y[i]), ymax = std::max(ymax, k.y[i]);
                big = std::max({big, std::fabs(k.x[i]), std::fabs(k.y[i])});
            }
    Frame f;
    f.extent = std::max(xmax - xmin, ymax - ymin);
    // Without curves the box is inside out and the difference is minus infinity; the extent
    // becomes 0 then.
    if (!(f.extent > 0)) f.extent = 0;
    // Nodes are single-precision coordinates: a few units of their last place where the
    // region lies far from the origin, a few millionths of its extent elsewhere.
    f.tol = std::max(2.0e-6 * f.extent, 8.0 * big * std::numeric_limits<float>::epsilon());
    return f;
}

// Natural-coordinate derivatives of the element's shape functions at (r, s): triangles in
// area coordinates L2 = r, L3 = s; quadrilaterals with corners (-1,-1), (1,-1), (1,1), (-1,1).
int32_t derivatives(int32_t kind, double r, double s, double* dr, double* ds) {
    switch (kind) {
    case 3:
        dr[0] = -1, dr[1] = 1, dr[2] = 0, ds[0] = -1, ds[1] = 0, ds[2] = 1;
        return 3;
    case 6: {
        // l1 is the third area coordinate, 1 - r - s, so its derivative by r and by s is -1; the
        // signs of the terms of node 0 come from there. Nodes 3, 4 and 5 are the middles of sides
        // 0-1, 1-2 and 2-0.
        const double l1 = 1 - r - s;
        dr[0] = -(4 * l1 - 1), dr[1] = 4 * r - 1, dr[2] = 0;
        dr[3] = 4 * (l1 - r), dr[4] = 4 * s, dr[5] = -4 * s;
        ds[0] = -(4 * l1 - 1), ds[1] = 0, ds[2] = 4 * s - 1;
        ds[3] = -4 * r, ds[4] = 4 * r, ds[5] = 4 * (l1 - s);
        return 6;
    }
    default: {
        // The natural coordinates of the corners, counter-clockwise. Each corner function is a
        // product of factors such as 1 + r * cx, which are 2 at its own corner and 0 on the
        // opposite side.
        static constexpr double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
        if (kind == 4) {
            for (int32_t i = 0; i < 4; ++i)
                dr[i] = cx[i] * (1 + s * cy[i]) / 4, ds[i] = cy[i] * (1 + r * cx[i]) / 4;
            return 4;
        }
        // The corners of the eight-node element: the four-node function times (r * cx + s * cy -
        // 1), which makes it vanish at the side nodes too.
        for (int32_t i = 0; i < 4; ++i) {
            dr[i] = cx[i] * (1 + s * cy[i]) * (2 * r * cx[i] + s * cy[i]) / 4;
            ds[i] = cy[i] * (1 + r * cx[i]) * (r * cx[i] + 2 * s * cy[i]) / 4;
        }
        // Side nodes 4 to 7 lie on the sides that start at corners 0 to 3. A zero in mx marks a
        // side along r, where the function is quadratic in r and linear in s; on the other two it
        // is the reverse.
        static constexpr double mx[4] = {0, 1, 0, -1}, my[4] = {-1, 0, 1, 0};
        for (int32_t i = 0; i < 4; ++i) {
            if (mx[i] == 0)
                dr[4 + i] = -r * (1 + s * my[i]), ds[4 + i] = my[i] * (1 - r * r) / 2;
            else
                dr[4 + i] = mx[i] * (1 - s * s) / 2, ds[4 + i] = -s * (1 + r * mx[i]);
        }
        return 8;
    }
    }
}

// Both numbers are areas, so they can be compared directly: for a straight-sided triangle or a
// parallelogram they are equal, and the more an element is distorted the further min_jac falls
// below area.
struct ElementMeasure {
    double area = 0;    // the integral of the Jacobian
    double min_jac = 0; // its smallest sample times the reference area
};

// The shape functions' derivatives at the points where an element of a kind is measured: the
// samples of its smallest Jacobian, then its Gauss points. They are the same for every element.
struct MeasurePoints {
    // The quadrilaterals need the most: 9 samples and 9 Gauss points. Triangles take 7 and 3.
    static constexpr int32_t kMost = 18;
    int32_t nodes = 0, samples = 0, gauss = 0;
    // Indexed by point, then by node. The samples fill the first slots and the Gauss points
    // follow, so Gauss point g stands at samples + g.
    double dr[kMost][8], ds[kMost][8];
    // Filled for quadrilaterals only; the three triangle points share one weight, which measure_at
    // applies itself.
    double weight[kMost]; // of the Gauss points
};

MeasurePoints measure_points(int32_t kind) {
    MeasurePoints m;
    // Writes to the slot after the points counted so far and leaves the counting to the caller.
    // The samples must all be added before the first Gauss point, or the two ranges would mix.
    const auto add = [&](double r, double s) {
        m.nodes = derivatives(kind, r, s, m.dr[m.samples + m.gauss], m.ds[m.samples + m.gauss]);
    };
    if (kind == 3 || kind == 6) {
        static constexpr double sample[7][2] = {
            {0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {1.0 / 3, 1.0 / 3}};
        for (const auto& p : sample) add(p[0], p[1]), ++m.samples;
        // Three points are exact for quadratics, and the Jacobian of a six-node triangle, a
        // product of two linear derivatives, is one.
        static constexpr double q[3][2] = {
            {1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
        for (const auto& p : q) add(p[0], p[1]), ++m.gauss;
    } else {
        // The corners, the side middles and the centre of the reference square.
        for (double r : {-1.0, 0.0, 1.0})
            for (double s : {-1.0, 0.0, 1.0}) add(r, s), ++m.samples;
        static constexpr double g[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
        static constexpr double w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t j = 0; j < 3; ++j) {
                // The weight goes to the slot that add is about to fill, so it has to be stored
                // before gauss is counted up.
                m.weight[m.samples + m.gauss] = w[i] * w[j];
                add(g[i], g[j]), ++m.gauss;
            }
    }
    return m;
}

// The element's Jacobian at point k of p, over its N nodes.
template <int32_t N>
double jacobian(const MeasurePoints& p, int32_t k, const double* ex, const double* ey) {
    const double* dr = p.dr[k];
    const double* ds = p.ds[k];
    // The derivatives of x and y by r and s, summed over the nodes. The result is positive for
    // nodes running counter-clockwise: the triangle (0,0), (1,0), (0,1) has xr = 1, ys = 1, xs =
    // yr = 0 and gives 1, twice its area.
    double xr = 0, xs = 0, yr = 0, ys = 0;
    for (int32_t i = 0; i < N; ++i)
        xr += dr[i] * ex[i], xs += ds[i] * ex[i], yr += dr[i] * ey[i], ys += ds[i] * ey[i];
    return xr * ys - xs * yr;
}

// Combines the Jacobians at the prepared points into area and min_jac. N must be the node count
// for which p was built, because p holds derivatives for that many nodes only.
template <int32_t N>
ElementMeasure measure_at(const MeasurePoints& p, const double* ex, const double* ey) {
    ElementMeasure m;
    m.min_jac = INFINITY;
    // The reference triangle has area 1/2: a sample is halved to become an area, and each of the
    // three Gauss points weighs 1/3 of 1/2, that is 1/6.
    if (N == 3 || N == 6) {
        for (int32_t k = 0; k < p.samples; ++k)
            m.min_jac = std::min(m.min_jac, jacobian<N>(p, k, ex, ey) / 2);
        for (int32_t k = p.samples; k < p.samples + p.gauss; ++k)
            m.area += jacobian<N>(p, k, ex, ey) / 6;
    } else {
        // The reference square has area 4, hence the factor that turns a sample into an area.
        for (int32_t k = 0; k < p.samples; ++k)
            m.min_jac = std::min(m.min_jac, 4 * jacobian<N>(p, k, ex, ey));
        for (int32_t k = p.samples; k < p.samples + p.gauss; ++k) {
            const double jj = jacobian<N>(p, k, ex, ey);
            m.area += p.weight[k] * jj;
            // The Gauss points serve as further samples of the smallest Jacobian here, which the
            // triangle branch does not do.
            m.min_jac = std::min(m.min_jac, 4 * jj);
        }
    }
    return m;
}

// The points are prepared on the first call and shared by all later ones. Any kind other than 3, 4
// or 6 is measured with eight nodes, so the caller has to sort out other counts first and pass
// eight coordinates.
ElementMeasure measure(int32_t kind, const double* ex, const double* ey) {
    static const MeasurePoints points[4] = {measure_points(3), measure_points(4), measure_points(6),
                                            measure_points(8)};
    switch (kind) {
    case 3:
        return measure_at<3>(points[0], ex, ey);
    case 4:
        return measure_at<4>(points[1], ex, ey);
    case 6:
        return measure_at<6>(points[2], ex, ey);
    default:
        return measure_at<8>(points[3], ex, ey);
    }
}

// Every argument is passed on as a double, so a format may hold only floating-point conversions,
// five at most. That is why node and element numbers are printed with %.0f. Text beyond the buffer
// is cut off.
std::string format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0,
                   double e = 0) {
    char buf[400];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d, e);
    return buf;
}

// One element's view of one side. The order of a and b is kept because it tells on which hand of
// the side the element lies.
struct SideUse {
    int32_t element;   // index into the element list
    int32_t a, b, mid; // corners in the element's order, middle node (0 for a straight side)
};

// The elements on each side: the first two, and how many there are (a side of more than two is a
// fault whoever the others are). The map only numbers the sides, in one flat list; the checks
// walk it in its own order, which decides the fault named first.
struct Sides {
    // second is a copy of first until count reaches 2, and means nothing before that.
    struct Uses {
        SideUse first, second;
        int32_t count;
    };
    // The map's nodes come out of a few large blocks, given back with it at once.
    std::pmr::monotonic_buffer_resource room;
    // Declared after room, and so destroyed before it, as the map's memory comes from there.
    std::pmr::unordered_map<uint64_t, uint32_t> number{&room};
    std::vector<Uses> uses;

    void add(int32_t a, int32_t b, const SideUse& u) {
        // The smaller node number goes into the upper half, so both directions of a side find the
        // same entry: 7-3 and 3-7 both give 3 in the upper and 7 in the lower 32 bits.
        const uint64_t key = (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
        // The number offered is the index the entry will have in uses; it is stored only when the
        // side is new, and the push below makes it true.
        const auto [at, fresh] = number.try_emplace(key, uint32_t(uses.size()));
        if (fresh) {
            uses.push_back({u, u, 1});
            return;
        }
        Uses& s = uses[at->second];
        // Only the second use is stored. From the third on just the count grows, which is all the
        // test for overlapping elements needs.
        if (s.count++ == 1) s.second = u;
    }
};

} // namespace

// The first contour is the outer boundary and each later one a hole to be subtracted. Absolute
// values make the direction of the contours irrelevant: a 10 x 10 square with a 2 x 2 hole gives
// 100 - 4 = 96 either way. A contour that does not close makes the whole result NaN.
double PlaneRegion::area() const {
    const double tol = region_frame(*this).tol;
    double a = 0;
    for (size_t c = 0; c < contours.size(); ++c) {
        const double ca = std::fabs(contour_area(contours[c], tol));
        a += c == 0 ? ca : -ca;
    }
    return a;
}

// Returns the first fault found as a sentence, or an empty string. The order of the checks
// matters: node numbers are tested before coordinates are read through them, the Jacobian test
// establishes that the elements run counter-clockwise, on which the comparison of side directions
// rests, and the sides fill on_curve and chord_correction for the checks of coverage and area.
std::string check_plane_mesh(const float* x, const float* y, int32_t nodes,
                             const std::vector<CheckedElement>& elements,
                             const PlaneRegion& region) {
    if (elements.empty()) return "no element was made";
    const Frame f = region_frame(region);
    // Each row gives the positions in an element's node list of a side's two corners and its
    // middle node. The corners follow the element round, so two neighbours of equal orientation
    // run their common side in opposite directions.
    static constexpr int32_t kTriSides[3][3] = {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}};
    static constexpr int32_t kQuadSides[4][3] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};

    // Elements: node numbers, then their Jacobians against the mean.
    std::vector<ElementMeasure> ms(elements.size());
    double total = 0;
    for (size_t e = 0; e < elements.size(); ++e) {
        const CheckedElement& el = elements[e];
        // A nine-node element is measured by its first eight nodes; the ninth plays no part in the
        // checks.
        const int32_t kind = el.count == 9 ? 8 : el.count;
        if (kind != 3 && kind != 4 && kind != 6 && kind != 8)
            return format("element %.0f has %.0f nodes, which is no plane element", el.number,
                          el.count);
        double ex[8], ey[8];
        for (int32_t k = 0; k < kind; ++k) {
            const int32_t n = el.node[size_t(k)];
            if (n < 1 || n > nodes)
                return format("element %.0f names node %.0f, which the mesh does not have",
                              el.number, n);
            ex[k] = x[n - 1], ey[k] = y[n - 1];
        }
        ms[e] = measure(kind, ex, ey);
        // The areas are signed, so elements turned over reduce the total instead of adding to it.
        total += ms[e].area;
    }
    const double mean = total / double(elements.size());
    // An element fails when its smallest Jacobian is below a millionth of the mean area, or when
    // the mean itself is not positive, in which case the first element is named. The tests are
    // negated so that NaN fails too. What follows looks for a cause, from the most general to the
    // most special, to add to the message.
    for (size_t e = 0; e < elements.size(); ++e)
        if (!(ms[e].min_jac >= 1.0e-6 * std::fabs(mean)) || !(mean > 0)) {
            const std::string said =
                ms[e].area < 0 || ms[e].min_jac < 0
                    ? format("element %.0f is turned over (area %.4g)", elements[e].number,
                             ms[e].area)
                    : format("element %.0f is flat, or turned over in part (area %.4g against a "
                             "mean of %.4g)",
                             elements[e].number, ms[e].area, mean);
            // Elements a few hundred units of the coordinates' last place across cannot keep
            // their shape in single precision: finer is worse there.
            const CheckedElement& el = elements[e];
            // big is the largest coordinate and size the longest distance among the first three
            // nodes, which are corners in every kind.
            double big = 0, size = 0;
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t a = el.node[size_t(k)], b = el.node[size_t((k + 1) % 3)];
                big = std::max({big, std::fabs(double(x[a - 1])), std::fabs(double(y[a - 1]))});
                size = std::max(size, dist(x[a - 1], y[a - 1], x[b - 1], y[b - 1]));
            }
            // About one unit of the last place at this distance from the origin: at 1000 it is
            // about 1.2e-4, so there an element under about 0.12 across counts as too small for
            // single precision.
            const double ulp = big * std::numeric_limits<float>::epsilon();
            if (size < 1000 * ulp)
                return said + format(": it spans only %.0f units of the last place of its "
                                     "coordinates, single precision at %.6g from the origin; "
                                     "mesh coarser, or move the model nearer the origin",
                                     size / ulp, big);
            const int32_t kind = el.count == 9 ? 8 : el.count;
            // Corners on one line but for a few units of their last place (three nodes of a
            // convex hull nearly in line): the rounding of the side nodes turns the element.
            {
                const int32_t a = el.node[0] - 1, b = el.node[1] - 1, c = el.node[2] - 1;
                const double twice = std::fabs((double(x[b]) - x[a]) * (double(y[c]) - y[a]) -
                                               (double(x[c]) - x[a]) * (double(y[b]) - y[a]));
                // Twice the triangle's area over its longest side is its height, the measure of
                // how far the three corners are from one line. Coinciding corners give 0.
                const double height = size > 0 ? twice / size : 0;
                if ((kind == 6 || kind == 8) && height < 1000 * ulp)
                    return said + format(": its corners, nodes %.0f, %.0f and %.0f, lie on one "
                                         "line but for %.3g units of the last place of their "
                                         "coordinates, too thin for single precision to hold "
                                         "its side nodes",
                                         a + 1, b + 1, c + 1, height / ulp);
            }
            // A side node nearer an end of its side than a quarter of it folds a quadratic
            // element (a steep grading of few divisions puts it there).
            if (kind == 6 || kind == 8) {
                // The middle node of side k stands at position corners + k, the same layout as in
                // kTriSides and kQuadSides.
                const int32_t corners = kind == 6 ? 3 : 4;
                for (int32_t k = 0; k < corners; ++k) {
                    const int32_t a = el.node[size_t(k)] - 1,
                                  b = el.node[size_t((k + 1) % corners)] - 1,
                                  m = el.node[size_t(corners + k)] - 1;
                    const double ex = double(x[b]) - x[a], ey = double(y[b]) - y[a];
                    const double l2 = ex * ex + ey * ey;
                    // A side whose ends coincide has no direction along which to place its middle
                    // node.
                    if (!(l2 > 0)) continue;
                    // The middle node projected onto the straight side: 0 at node a, 1 at node b,
                    // and 0.5 when it halves the side.
                    const double t = ((x[m] - double(x[a])) * ex + (y[m] - double(y[a])) * ey) / l2;
                    // Along a side from 0 to 1 with its node at t the position has the slope 4 * t
                    // - 1 at the start. For t = 0.2 that is -0.2: the side first runs backwards.
                    // At the other end 0.75 is the limit for the same reason.
                    if (t < 0.25 || t > 0.75)
                        return said + format(": the node of its side from node %.0f to node %.0f "
                                             "lies %.2f of the way along it, and a quadratic "
                                             "element folds once its side nodes lie beyond the "
                                             "quarters of their sides (a steep grading over few "
                                             "divisions puts them there)",
                                             a + 1, b + 1, t);
                }
            }
            return said;
        }

    // Sides: each shared by two elements in opposite directions, or on the boundary.
    Sides sides;
    // Four sides an element is the upper limit, so neither container has to grow while the sides
    // are entered. The number of buckets may also influence the order in which the map is walked,
    // and with it which fault is named first.
    sides.number.reserve(elements.size() * 4);
    sides.uses.reserve(elements.size() * 4);
    for (size_t e = 0; e < elements.size(); ++e) {
        const CheckedElement& el = elements[e];
        const bool tri = el.count == 3 || el.count == 6;
        const bool quadratic = el.count >= 6;
        const int32_t ns = tri ? 3 : 4;
        for (int32_t s = 0; s < ns; ++s) {
            const int32_t* sd = tri ? kTriSides[s] : kQuadSides[s];
            const int32_t a = el.node[size_t(sd[0])], b = el.node[size_t(sd[1])];
            // 0 stands for a straight side. Node numbers start at 1, so it cannot be mistaken for
            // a node.
            const int32_t mid = quadratic ? el.node[size_t(sd[2])] : 0;
            if (quadratic && (mid < 1 || mid > nodes))
                return format("element %.0f names node %.0f, which the mesh does not have",
                              el.number, mid);
            sides.add(a, b, {int32_t(e), a, b, mid});
        }
    }

    // One flat list of the curves of all contours; its index also selects the entry of on_curve.
    std::vector<const RegionCurve*> curves;
    for (const auto& c : region.contours)
        for (const RegionCurve& k : c) curves.push_back(&k);
    // The part of a curve that one boundary side covers, with u0 not above u1.
    struct Piece {
        double u0, u1;
        int32_t element;
    };
    std::vector<std::vector<Piece>> on_curve(curves.size());
    // The sum, over the sides on curved boundaries, of the difference between the side's area
    // integral and the curve's; it is added to the region's area before that is compared.
    double chord_correction = 0;
    for (const auto& [key, at] : sides.number) {
        const Sides::Uses& uses = sides.uses[at];
        const SideUse& s = uses.first;
        const int32_t en = elements[size_t(s.element)].number;
        if (uses.count > 2)
            return format("the side of nodes %.0f and %.0f is used by %.0f elements (element "
                          "%.0f among them): the elements overlap",
                          s.a, s.b, double(uses.count), en);
        if (uses.count == 2) {
            const SideUse& t = uses.second;
            // By now each element is known to run counter-clockwise, so neighbours on either side
            // of a side name its corners in opposite order. The same first corner means that both
            // lie on the same hand.
            if (t.a == s.a)
                return format("elements %.0f and %.0f lie on the same side of their side of "
                              "nodes %.0f and %.0f: they overlap",
                              en, elements[size_t(t.element)].number, s.a, s.b);
            // This also catches a straight side against a quadratic one, since the straight one
            // carries 0.
            if (t.mid != s.mid)
                return format("elements %.0f and %.0f do not share the middle node of their side "
                              "of nodes %.0f and %.0f",
                              en, elements[size_t(t.element)].number, s.a, s.b);
            continue;
        }
        // A side of one element: it lies on a curve of the boundary, nodes and all.
        const double ax = x[s.a - 1], ay = y[s.a - 1], bx = x[s.b - 1], by = y[s.b - 1];
        // A straight side has no middle node, so the middle of its chord stands in for it.
        const double mx = s.mid ? x[s.mid - 1] : (ax + bx) / 2;
        const double my = s.mid ? y[s.mid - 1] : (ay + by) / 2;
        // The index one past the last curve means that none has been found.
        size_t best = curves.size();
        double best_d = INFINITY, bu0 = 0, bu1 = 0;
        for (size_t c = 0; c < curves.size(); ++c) {
            const RegionCurve& k = *curves[c];
            // Both ends have to lie on the same curve. A side whose ends lie on two different
            // curves cuts across the region and is not a boundary side.
            const double u0 = k.nearest(ax, ay), u1 = k.nearest(bx, by);
            if (dist(k.px(u0), k.py(u0), ax, ay) > f.tol ||
                dist(k.px(u1), k.py(u1), bx, by) > f.tol)
                continue;
            // A curved side is judged by its middle node's distance from the curve, a straight
            // one by its chord's middle against the curve's middle between its ends.
            const double um = s.mid ? k.nearest(mx, my) : (u0 + u1) / 2;
            const double dm = dist(k.px(um), k.py(um), mx, my);
            // Two curves can share both ends, as the arc and the diameter of a half disc do when
            // one side spans them. The distance at the middle decides between them.
            if (dm < best_d) best_d = dm, best = c, bu0 = u0, bu1 = u1;
        }
        if (best == curves.size())
            return format("the side of nodes %.0f and %.0f of element %.0f has no element on its "
                          "other side and does not lie on the region's boundary (near %.6g, "
                          "%.6g): the mesh leaves part of the region out",
                          s.a, s.b, en, (ax + bx) / 2, (ay + by) / 2);
        // Only a real middle node has to lie on the curve. The middle of a chord may be far from
        // it, and the area it cuts off goes into chord_correction.
        if (s.mid && best_d > f.tol)
            return format("node %.0f, the middle node of a side of element %.0f along the "
                          "boundary, lies %.3g off the boundary curve",
                          s.mid, en, best_d);
        // The side may run against the direction of its curve, so the parameters are put in order.
        // bu0 and bu1 themselves stay in the side's direction for the integral below.
        on_curve[best].push_back({std::min(bu0, bu1), std::max(bu0, bu1), s.element});
        // What the side cuts off the curve or adds to the region: the side's own integral of
        // x dy against the curve's between its ends. A chord cuts off a segment; a side through
        // a middle node on the curve is the curve itself only when the node halves the curve's
        // parameter between the ends (a graded one bends it slightly off).
        if (curves[best]->n == 3) {
            // The integral of x dy along a straight line: the mean of the two x times the rise in
            // y.
            double side = (ax + bx) / 2 * (by - ay);
            if (s.mid) {
                // dy/du of the side's own parabola at its start, middle and end. Simpson's rule
                // over these three is exact, because x dy/du is a cubic.
                const double d0 = -3 * ay + 4 * my - by, dm = by - ay, d1 = ay - 4 * my + 3 * by;
                side = (ax * d0 + 4 * mx * dm + bx * d1) / 6;
            }
            // Both integrals run from a to b with the element on the left, so the sign is right
            // for outer contours and holes alike. A chord inside a bulging outer arc gives a
            // negative term, the segment that the mesh lacks.
            chord_correction += side - curve_x_dy(*curves[best], bu0, bu1);
        }
    }

    // Every curve covered once by the sides along it.
    for (size_t c = 0; c < curves.size(); ++c) {
        const RegionCurve& k = *curves[c];
        double length = 0;
        // Sixteen chords are accurate enough here, as the length only scales a tolerance.
        for (int32_t i = 0; i < 16; ++i)
            length +=
                dist(k.px(i / 16.0), k.py(i / 16.0), k.px((i + 1) / 16.0), k.py((i + 1) / 16.0));
        // A curve no longer than the tolerance cannot be told from a point, so no side is asked to
        // cover it.
        if (!(length > f.tol)) continue;
        // The distance tolerance turned into a parameter tolerance. With tol = 2e-5 and a length
        // of 10, tu is 8e-6; the lower limit keeps it above rounding on long curves.
        const double tu = std::max(1.0e-9, 4 * f.tol / length);
        auto& ps = on_curve[c];
        // In order of their start, each piece has to begin where the one before it ended.
        std::sort(ps.begin(), ps.end(), [](const Piece& a, const Piece& b) { return a.u0 < b.u0; });
        double reach = 0;
        for (const Piece& p : ps) {
            // Pieces 0..0.5 and 0.6..1 leave a gap, as 0.6 lies above reach = 0.5. With 0.4..1 as
            // the second piece the stretch from 0.4 to 0.5 is covered twice.
            if (p.u0 > reach + tu || p.u0 < reach - tu) {
                const double u = p.u0 > reach ? reach : p.u0;
                // Two calls, because the whole sentence needs six numbers and format takes five.
                return format("the boundary curve from (%.6g, %.6g) to (%.6g, %.6g) is ", k.x[0],
                              k.y[0], k.x[1], k.y[1]) +
                       format(p.u0 > reach ? "not covered by elements near (%.6g, %.6g): the "
                                             "mesh leaves part of the region out"
                                           : "covered twice near (%.6g, %.6g): the elements "
                                             "overlap",
                              k.px(u), k.py(u));
            }
            reach = p.u1;
        }
        // Catches an open end of the curve. A curve with no sides at all still has reach = 0 and
        // is reported from its start.
        if (reach < 1 - tu)
            return format("the boundary curve from (%.6g, %.6g) to (%.6g, %.6g) is ", k.x[0],
                          k.y[0], k.x[1], k.y[1]) +
                   format("not covered by elements near (%.6g, %.6g): the mesh leaves part of "
                          "the region out",
                          k.px(reach), k.py(reach));
    }

    // The area: the region's, less what the straight sides along its curves cut off.
    const double want = region.area() + chord_correction;
    // Measured along the straight lines between curve ends. It allows for boundary nodes that lie
    // off their curves by up to the tolerance.
    double perimeter = 0;
    for (const RegionCurve* k : curves) perimeter += dist(k->x[0], k->y[0], k->x[1], k->y[1]);
    // A region of area 100 with perimeter 40 and tol = 2e-5 may be off by 1e-3 + 3.2e-3. want is
    // NaN when a contour does not close, and then there is nothing to compare with.
    if (std::isfinite(want) &&
        std::fabs(total - want) > 1.0e-5 * std::fabs(want) + 4 * perimeter * f.tol)
        return format("the elements' area %.7g is not the region's %.7g", total, want);
    return {};
}

// The same parametrisation as RegionCurve, applied to three coordinates: ends at u = 0 and 1, the
// third point at u = 1/2.
void SpaceCurve::at(double u, double& px, double& py, double& pz) const {
    const auto f = [&](const double* v) {
        return n == 2
                   ? v[0] + u * (v[1] - v[0])
                   : v[0] + (4 * v[2] - 3 * v[0] - v[1]) * u + 2 * (v[0] + v[1] - 2 * v[2]) * u * u;
    };
    px = f(x), py = f(y), pz = f(z);
}

// Searches in two stages, 65 samples and then a narrowing interval round the best one. It needs no
// derivatives and treats straight and curved alike.
double SpaceCurve::distance(double qx, double qy, double qz) const {
    const auto d = [&](double u) {
        double px, py, pz;
        at(u, px, py, pz);
        return std::sqrt((px - qx) * (px - qx) + (py - qy) * (py - qy) + (pz - qz) * (pz - qz));
    };
    double best = 0, bd = INFINITY;
    for (int32_t k = 0; k <= 64; ++k)
        if (d(k / 64.0) < bd) bd = d(k / 64.0), best = k / 64.0;
    // The squared distance of a parabola has one minimum within a sample step of the best.
    double lo = std::max(0.0, best - 1.0 / 64), hi = std::min(1.0, best + 1.0 / 64);
    // Golden-section search: each step keeps about 0.618 of the interval, on the side of the
    // smaller value. Sixty steps shrink the starting width of at most 1/32 to about 1e-14.
    for (int32_t it = 0; it < 60; ++it) {
        const double a = lo + (hi - lo) * 0.381966, b = hi - (hi - lo) * 0.381966;
        if (d(a) < d(b))
            hi = b;
        else
            lo = a;
    }
    // The best sample is kept in the comparison, so the refinement cannot make the result worse;
    // this matters at u = 0 and u = 1, which the interval only approaches.
    return std::min(bd, d((lo + hi) / 2));
}

namespace {

// Within what distance a node lies on the curves: a hundred-thousandth of their extent (the
// generators map in single precision, some tens of units of the last place), or a few units of
// the last place of single-precision coordinates far from the origin.
double space_tolerance(const std::vector<SpaceCurve>& cs) {
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    double big = 0;
    for (const SpaceCurve& c : cs)
        for (int32_t i = 0; i < c.n; ++i) {
            const double v[3] = {c.x[i], c.y[i], c.z[i]};
            for (int32_t k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
                big = std::max(big, std::fabs(v[k]));
            }
        }
    // The 0.0 keeps the extent from being minus infinity when there are no curves.
    const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 0.0});
    return std::max(1.0e-5 * extent, 8.0 * big * std::numeric_limits<float>::epsilon());
}

} // namespace

// Judges each element by itself: its node count and numbers, the distance of every node from the
// curve, and the length between its two ends. An empty string means that no fault was found.
std::string check_curve_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                             const std::vector<CheckedElement>& elements, const SpaceCurve& curve) {
    if (elements.empty()) return "no element was made";
    const double tol = space_tolerance({curve});
    for (const CheckedElement& el : elements) {
        if (el.count != 2 && el.count != 3)
            return format("element %.0f has %.0f nodes, which is no line element", el.number,
                          el.count);
        for (int32_t k = 0; k < el.count; ++k) {
            const int32_t n = el.node[size_t(k)];
            if (n < 1 || n > nodes)
                return format("element %.0f names node %.0f, which the mesh does not have",
                              el.number, n);
            const double off = curve.distance(x[n - 1], y[n - 1], z[n - 1]);
            // Negated so that a NaN distance is reported as well.
            if (!(off <= tol))
                return format("node %.0f of element %.0f lies %.3g off its curve", n, el.number,
                              off);
        }
        const int32_t a = el.node[0] - 1, b = el.node[1] - 1;
        const double length =
            std::sqrt(double(x[a] - x[b]) * (x[a] - x[b]) + double(y[a] - y[b]) * (y[a] - y[b]) +
                      double(z[a] - z[b]) * (z[a] - z[b]));
        // Ends closer together than the tolerance count as one place, since nodes may be off by
        // that much anyway.
        if (!(length > tol))
            return format("element %.0f has no length (its ends %.0f and %.0f coincide)", el.number,
                          a + 1, b + 1);
    }
    return {};
}

// The counterpart of check_plane_mesh for elements in space. There is no plane to give areas a
// sign, so elements are tested for being flat but not for being turned over, and the sides are
// compared without regard to direction.
std::string check_space_surface_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                                     const std::vector<CheckedElement>& elements,
                                     const std::vector<SpaceCurve>& curves) {
    if (elements.empty()) return "no element was made";
    const double tol = space_tolerance(curves);
    static constexpr int32_t kTriSides[3][3] = {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}};
    static constexpr int32_t kQuadSides[4][3] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};
    // The area of an element's corner polygon: the length of its vector area.
    std::vector<double> areas;
    double total = 0;
    for (const CheckedElement& el : elements) {
        const int32_t kind = el.count == 9 ? 8 : el.count;
        if (kind != 3 && kind != 4 && kind != 6 && kind != 8)
            return format("element %.0f has %.0f nodes, which is no surface element", el.number,
                          el.count);
        for (int32_t k = 0; k < kind; ++k)
            if (el.node[size_t(k)] < 1 || el.node[size_t(k)] > nodes)
                return format("element %.0f names node %.0f, which the mesh does not have",
                              el.number, el.node[size_t(k)]);
        const int32_t corners = kind == 3 || kind == 6 ? 3 : 4;
        // The sum of the cross products of successive corners, twice the vector area. For a closed
        // polygon it does not depend on where the origin lies, and for a warped quadrilateral it
        // still gives one vector.
        double v[3] = {0, 0, 0};
        for (int32_t k = 0; k < corners; ++k) {
            const int32_t a = el.node[size_t(k)] - 1, b = el.node[size_t((k + 1) % corners)] - 1;
            v[0] += double(y[a]) * z[b] - double(z[a]) * y[b];
            v[1] += double(z[a]) * x[b] - double(x[a]) * z[b];
            v[2] += double(x[a]) * y[b] - double(y[a]) * x[b];
        }
        areas.push_back(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2);
        total += areas.back();
    }
    const double mean = total / double(elements.size());
    // When every area is 0 the mean is 0 too, and the strict comparison then reports the first
    // element.
    for (size_t e = 0; e < elements.size(); ++e)
        if (!(areas[e] > 1.0e-6 * mean))
            return format("element %.0f is flat (area %.4g against a mean of %.4g)",
                          elements[e].number, areas[e], mean);
    Sides sides;
    sides.uses.reserve(elements.size() * 4);
    for (size_t e = 0; e < elements.size(); ++e) {
        const CheckedElement& el = elements[e];
        const bool tri = el.count == 3 || el.count == 6;
        for (int32_t s = 0; s < (tri ? 3 : 4); ++s) {
            const int32_t* sd = tri ? kTriSides[s] : kQuadSides[s];
            const int32_t a = el.node[size_t(sd[0])], b = el.node[size_t(sd[1])];
            const int32_t mid = el.count >= 6 ? el.node[size_t(sd[2])] : 0;
            sides.add(a, b, {int32_t(e), a, b, mid});
        }
    }
    for (const auto& [key, at] : sides.number) {
        const Sides::Uses& uses = sides.uses[at];
        const SideUse& s = uses.first;
        const int32_t en = elements[size_t(s.element)].number;
        if (uses.count > 2)
            return format("the side of nodes %.0f and %.0f is used by %.0f elements (element "
                          "%.0f among them): the elements overlap",
                          s.a, s.b, double(uses.count), en);
        // Which way the two elements run their common side is not compared, as neighbours may be
        // oriented differently here.
        if (uses.count == 2) continue;
        bool on = false;
        for (const SpaceCurve& c : curves) {
            bool all = true;
            // Every node of the side has to lie on the same curve. A straight side has mid = 0,
            // which the test n > 0 passes over.
            for (int32_t n : {s.a, s.b, s.mid})
                if (n > 0 && !(c.distance(x[n - 1], y[n - 1], z[n - 1]) <= tol)) all = false;
            if (all) {
                on = true;
                break;
            }
        }
        if (!on)
            return format("the side of nodes %.0f and %.0f of element %.0f has no element on its "
                          "other side and does not lie on an edge of the surface (near %.6g, "
                          "%.6g)",
                          s.a, s.b, en, (double(x[s.a - 1]) + x[s.b - 1]) / 2,
                          (double(y[s.a - 1]) + y[s.b - 1]) / 2);
    }
    return {};
}

// Measures solids by the volumes at their corners, reading only the first 4 or 8 nodes. Either
// orientation is accepted as long as the whole mesh has the same one.
std::string check_volume_mesh(const float* x, const float* y, const float* z, int32_t nodes,
                              const std::vector<CheckedElement>& elements, bool tetrahedra) {
    if (elements.empty()) return "no element was made";
    // Six times the volume of the corner at a of the edges to b, c and d.
    const auto det = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        const double u[3] = {double(x[b]) - x[a], double(y[b]) - y[a], double(z[b]) - z[a]};
        const double v[3] = {double(x[c]) - x[a], double(y[c]) - y[a], double(z[c]) - z[a]};
        const double w[3] = {double(x[d]) - x[a], double(y[d]) - y[a], double(z[d]) - z[a]};
        // The triple product u . (v x w), positive when u, v and w form a right-handed system.
        return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
               u[2] * (v[0] * w[1] - v[1] * w[0]);
    };
    const int32_t corners = tetrahedra ? 4 : 8;
    // The smallest and largest corner volume of each element.
    std::vector<std::array<double, 2>> range;
    double total = 0;
    for (const CheckedElement& el : elements) {
        // More nodes than corners are allowed; the additional ones are not looked at.
        if (el.count < corners)
            return format("element %.0f has %.0f nodes, which is no solid element", el.number,
                          el.count);
        int32_t n[8];
        for (int32_t k = 0; k < corners; ++k) {
            // Held from 0 for indexing, so the message adds 1 again.
            n[k] = el.node[size_t(k)] - 1;
            if (n[k] < 0 || n[k] >= nodes)
                return format("element %.0f names node %.0f, which the mesh does not have",
                              el.number, n[k] + 1);
        }
        double lo = INFINITY, hi = -INFINITY;
        if (tetrahedra) {
            // A straight tetrahedron has the same value at each corner, so one is enough.
            lo = hi = det(n[0], n[1], n[2], n[3]);
        } else {
            // Nodes 0 to 3 go round one face, and node k + 4 lies opposite node k. At the second
            // face the two neighbours are swapped because the third edge points back, so both
            // values have the same sign: in a unit cube all eight are 1.
            for (int32_t k = 0; k < 4; ++k) {
                const double b = det(n[k], n[(k + 1) % 4], n[(k + 3) % 4], n[k + 4]);
                const double t = det(n[k + 4], n[4 + (k + 3) % 4], n[4 + (k + 1) % 4], n[k]);
                lo = std::min({lo, b, t}), hi = std::max({hi, b, t});
            }
        }
        range.push_back({lo, hi});
        total += lo + hi;
    }
    // The sign of the total decides which orientation is the normal one, and the elements that
    // differ from it are the ones reported.
    const double sign = total < 0 ? -1 : 1;
    // Each element added two values to the total, its smallest and its largest, hence the 2.
    const double mean = std::fabs(total) / double(2 * elements.size());
    for (size_t e = 0; e < elements.size(); ++e) {
        // With a negative sign the largest value becomes the smallest, so both ends of the range
        // are tried.
        const double least = std::min(sign * range[e][0], sign * range[e][1]);
        // The division by 6 in the message turns the determinants into volumes of corner
        // tetrahedra; the comparison itself needs no such scaling.
        if (!(least >= 1.0e-6 * mean) || !(mean > 0))
            return least < 0
                       ? format("element %.0f is turned over, in part or whole", elements[e].number)
                       : format("element %.0f has no volume at a corner (%.4g against a "
                                "mean of %.4g)",
                                elements[e].number, least / 6, mean / 6);
    }
    return {};
}

// Finds the smallest and the largest corner angle of the mesh and the elements they belong to.
// Only corners are used, so the sides of quadratic elements count as straight.
MeshAngles plane_mesh_angles(const float* x, const float* y, int32_t nodes,
                             const std::vector<CheckedElement>& elements) {
    MeshAngles a;
    for (const CheckedElement& e : elements) {
        const int32_t corners = e.count == 3 || e.count == 6 ? 3 : e.count >= 4 ? 4 : 0;
        bool known = corners > 0;
        for (int32_t k = 0; k < corners && known; ++k)
            known = e.node[size_t(k)] >= 1 && e.node[size_t(k)] <= nodes;
        // An element with a node number out of range, or too few nodes, is passed over without a
        // message; reporting it is left to check_plane_mesh.
        if (!known) continue;
        for (int32_t k = 0; k < corners; ++k) {
            // p and q are the corners before and after c. Adding corners - 1 instead of
            // subtracting 1 keeps the index from turning negative at k = 0.
            const int32_t p = e.node[size_t((k + corners - 1) % corners)] - 1;
            const int32_t c = e.node[size_t(k)] - 1, q = e.node[size_t((k + 1) % corners)] - 1;
            const double ux = double(x[p]) - x[c], uy = double(y[p]) - y[c];
            const double vx = double(x[q]) - x[c], vy = double(y[q]) - y[c];
            // The angle from both products, exact to the rounding of each even where it is tiny.
            const double deg = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) *
                               (180.0 / 3.14159265358979323846);
            // The strict comparisons keep the first element among equal angles.
            if (deg < a.smallest) a.smallest = deg, a.smallest_element = e.number;
            if (deg > a.largest) a.largest = deg, a.largest_element = e.number;
        }
    }
    return a;
}

// Tests the shape of the elements, not whether the mesh is valid. When both limits are broken, the
// small angle is the one reported.
std::string check_plane_mesh_quality(const float* x, const float* y, int32_t nodes,
                                     const std::vector<CheckedElement>& elements) {
    const MeshAngles a = plane_mesh_angles(x, y, nodes, elements);
    if (a.smallest < kLeastAngle)
        return format("element %.0f has an angle of %.3g degrees (at least %.0f wanted)",
                      a.smallest_element, a.smallest, kLeastAngle);
    if (a.largest > kMostAngle)
        return format("element %.0f has an angle of %.4g degrees (at most %.0f wanted)",
                      a.largest_element, a.largest, kMostAngle);
    return {};
}

namespace {

// The narrowest part, of the sample points within `radius` of (cx, cy) when radius is finite.
NarrowPart narrowest_part_within(const PlaneRegion& region, double cx, double cy, double radius) {
    // An infinite radius lets every point pass, so the search over the whole region needs no
    // centre.
    const auto near = [&](double px, double py) {
        return !std::isfinite(radius) || dist(px, py, cx, cy) <= radius;
    };
    struct Piece {
        const RegionCurve* c;
        // Counted from 1, the outer boundary being contour 1.
        int32_t contour;
    };
    std::vector<Piece> ps;
    for (size_t c = 0; c < region.contours.size(); ++c)
        for (const RegionCurve& k : region.contours[c]) ps.push_back({&k, int32_t(c + 1)});
    const double tol = region_frame(region).tol;
    const auto end = [](const RegionCurve& c, int32_t i, double& ex, double& ey) {
        ex = c.x[i], ey = c.y[i];
    };
    NarrowPart best;
    constexpr int32_t kSamples = 16;
    // Every pair of curves once, also across contours, so that the gap between a hole and the
    // outer boundary is found as well as a neck between two sides.
    for (size_t i = 0; i < ps.size(); ++i)
        for (size_t j = i + 1; j < ps.size(); ++j) {
            const RegionCurve &a = *ps[i].c, &b = *ps[j].c;
            bool meet = false;
            for (int32_t ia = 0; ia < 2 && !meet; ++ia)
                for (int32_t ib = 0; ib < 2 && !meet; ++ib) {
                    double ax, ay, bx, by;
                    end(a, ia, ax, ay), end(b, ib, bx, by);
                    meet = dist(ax, ay, bx, by) <= tol;
                }
            // Curves that meet at an end have distance 0 there, which would hide every real narrow
            // place.
            if (meet) continue;
            // Sampled from both sides: the 17 points of one curve can all miss the spot that an
            // end of the other faces.
            for (int32_t side = 0; side < 2; ++side) {
                const RegionCurve &from = side == 0 ? a : b, &to = side == 0 ? b : a;
                for (int32_t k = 0; k <= kSamples; ++k) {
                    const double fx = from.px(double(k) / kSamples),
                                 fy = from.py(double(k) / kSamples);
                    // The radius applies to the sample point itself; its partner on the other
                    // curve may lie outside.
                    if (!near(fx, fy)) continue;
                    const double u = to.nearest(fx, fy);
                    const double d = dist(fx, fy, to.px(u), to.py(u));
                    // The place reported is the middle between the two points, inside the gap. The
                    // strict comparison keeps the first of equal widths.
                    if (d < best.width)
                        best = {d, (fx + to.px(u)) / 2, (fy + to.py(u)) / 2, ps[i].contour,
                                ps[j].contour};
                }
            }
        }
    // A hole is as narrow as it is across (the smaller side of its box): its own curves all
    // meet at ends when it is a disc of two or three arcs.
    for (size_t c = 1; c < region.contours.size(); ++c) {
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const RegionCurve& k : region.contours[c])
            for (int32_t i = 0; i <= kSamples; ++i) {
                const double px = k.px(double(i) / kSamples), py = k.py(double(i) / kSamples);
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py),
                y1 = std::max(y1, py);
            }
        // A round hole of radius 1 gives a box of about 2 x 2 and so a width of 2. The centre of
        // the box is the place that the radius is tested against.
        const double across = std::min(x1 - x0, y1 - y0);
        if (across < best.width && near((x0 + x1) / 2, (y0 + y1) / 2))
            best = {across, (x0 + x1) / 2, (y0 + y1) / 2, int32_t(c + 1), int32_t(c + 1)};
    }
    return best;
}

} // namespace

NarrowPart narrowest_part(const PlaneRegion& region) {
    // With an infinite radius the centre (0, 0) has no effect.
    return narrowest_part_within(region, 0, 0, INFINITY);
}

NarrowPart narrowest_part_near(const PlaneRegion& region, double x, double y, double radius) {
    return narrowest_part_within(region, x, y, radius);
}

} // namespace korvid::felib
