// Point, node, curve, contour, division, arc and circle commands. Each draws what it made:
// PLOTPT (point, marker kind), PLOTND (node, marker kind), PLOTCR (curve, colour) and PLOTCRN
// (curve, how many of its division nodes to mark).
#include "executor/point_curve_commands.hpp"

#include "core/capacities.hpp"
#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "executor/geometric_model.hpp"
#include "executor/keyword_table.hpp"
#include "executor/plot_requests.hpp"
#include "executor/renumbering.hpp"
#include "felib/curve_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace korvid::executor {

using namespace korvid::core;
using geometry::capacity_reached;
using geometry::item_int;
using geometry::item_real;
using geometry::named_point;
using geometry::names_one_of;

namespace {

constexpr int32_t kPointMarker = 27, kNewMarker = 37, kCurveColour = 2, kContourColour = 13;
using capacity::kContourCurves;

void plot_curve(int32_t c, int32_t colour) { request_plot("PLOTCR", c, colour); }

// Coordinates of the KCR points of curve c (start, end, middle); false when it is not a curve
// of defined points.
bool curve_coordinates(int32_t c, float* x, float* y, float* z, int32_t& n) {
    n = KCR(c);
    if (n != 2 && n != 3) return false;
    for (int32_t k = 1; k <= n; ++k) {
        const int32_t p = IPCR(k, c);
        if (p < 1 || p > std::min<int32_t>(NPT, kMaxPoints)) return false;
        x[k - 1] = XPT(p), y[k - 1] = YPT(p), z[k - 1] = ZPT(p);
    }
    return true;
}

// Curve number of item 1, or the next free one when the item is 0 or less (raising NCR); 0 when
// every curve is taken, so that the last curve is never overwritten.
int32_t curve_number() {
    int32_t c = item_int(1);
    if (c > 0) return c;
    if (NCR >= kMaxCurves) {
        capacity_reached("CURVE", kMaxCurves);
        return 0;
    }
    NCR = NCR + 1;
    return NCR;
}

void straight_curve(int32_t c, int32_t start, int32_t end) {
    NCR = std::max<int32_t>(NCR, c);
    IPCR(1, c) = start;
    IPCR(2, c) = end;
    IPCR(3, c) = 0; // so that duplicate detection sees equal straight curves as equal
    KCR(c) = 2;
    plot_curve(c, kCurveColour);
}

// Point at (x, y) in the X-Y plane: the highest-numbered one within TOL, else a new one.
int32_t point_at(float x, float y, float z) {
    const float tol2 = TOL * TOL;
    int32_t found = 0;
    for (int32_t i = 1; i <= NPT; ++i) {
        const float dx = XPT(i) - x, dy = YPT(i) - y;
        if (dx * dx + dy * dy <= tol2) found = i;
    }
    if (found != 0) return found;
    const int32_t p = NPT + 1;
    NPT = p;
    XPT(p) = x;
    YPT(p) = y;
    ZPT(p) = z;
    return p;
}

// Room for n arcs and their 2n points, and a centre and start that are distinct points.
bool arc_fits(int32_t pc, int32_t ps, int32_t n) {
    const int32_t points = std::min<int32_t>(NPT, kMaxPoints);
    const bool centre = names_one_of(2, pc, points, "point");
    const bool start = names_one_of(3, ps, points, "point");
    if (centre && start && ps == pc)
        core::report_fault(" " + Keyword.trimmed() +
                           ": the start point is the centre; nothing is made");
    return NCR <= kMaxCurves - n && NPT < kMaxPoints - 2 * n && ps != pc && centre && start;
}

// Distance of ps from pc in the X-Y plane; 0 after the message when there is none to speak of.
float arc_radius(int32_t pc, int32_t ps, std::string_view zero_message) {
    const float dx = XPT(ps) - XPT(pc), dy = YPT(ps) - YPT(pc);
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 1.0e-10f) return r;
    message(kMsgInfo, zero_message);
    return 0.0f;
}

// n quadratic arcs about pc from ps, each half arc turning by half_step radians; the points
// take the centre's Z (the construction works in the X-Y plane). Returns the new curves.
std::vector<int32_t> build_arcs(int32_t pc, int32_t ps, float r, float half_step, int32_t n) {
    const float xc = XPT(pc), yc = YPT(pc), zc = ZPT(pc);
    float phi = std::acos(std::clamp((XPT(ps) - xc) / r, -1.0f, 1.0f));
    if (YPT(ps) < yc) phi = -phi;
    std::vector<int32_t> made;
    int32_t previous = ps, middle = 0;
    for (int32_t j = 1; j <= 2 * n; ++j) {
        phi = phi + half_step;
        const int32_t p = point_at(xc + r * std::cos(phi), yc + r * std::sin(phi), zc);
        request_plot("PLOTPT", p, kNewMarker);
        if (j % 2 == 1) {
            middle = p;
            continue;
        }
        const int32_t c = NCR + 1;
        NCR = c;
        KCR(c) = 3;
        IPCR(1, c) = previous;
        IPCR(2, c) = p;
        IPCR(3, c) = middle;
        plot_curve(c, kCurveColour);
        made.push_back(c);
        previous = p;
    }
    return made;
}

void zdef(std::string_view, int32_t) { ZPTDEF = item_real(1); }

void pt(std::string_view, int32_t) {
    const int32_t p = item_int(1);
    // The point need not exist yet.
    if (p > kMaxPoints) {
        capacity_reached("POINT", kMaxPoints);
        return;
    }
    if (!geometry::names_in_range(1, p, 1, kMaxPoints, "point", "nothing is made")) return;
    XPT(p) = item_real(2);
    YPT(p) = item_real(3);
    ZPT(p) = ItemCount >= 4 ? item_real(4) : ZPTDEF();
    NPT = std::max<int32_t>(NPT, p);
    request_plot("PLOTPT", p, kPointMarker);
}

void nd(std::string_view, int32_t) {
    if (ND >= kMaxNodes) {
        capacity_reached("NODE", kMaxNodes);
        return;
    }
    const int32_t n = std::max<int32_t>(ND, 0) + 1;
    ND = n;
    XND(n) = item_real(1);
    YND(n) = item_real(2);
    ZND(n) = ZPTDEF;
    request_plot("PLOTND", n, kNewMarker);
}

void ptcr2(std::string_view, int32_t) {
    const int32_t curves = std::min<int32_t>(NCR, kMaxCurves);
    names_one_of(1, item_int(1), curves, "curve");
    names_one_of(2, item_int(2), curves, "curve");
    int32_t n = 0;
    PTC2(item_int(1), item_int(2), n);
    for (int32_t j = 1; j <= n; ++j) request_plot("PLOTPT", NPT - j + 1, kNewMarker);
}

// A curve number above the capacity names no curve that could be made.
bool curve_slot_named(int32_t c) {
    return c < 1 || geometry::names_in_range(1, c, 1, kMaxCurves, "curve", "nothing is made");
}

void cr2pt(std::string_view, int32_t) {
    const int32_t c = curve_number();
    if (!curve_slot_named(c) || c < 1) return;
    const int32_t start = named_point(2), end = named_point(3);
    IPCR(1, c) = start;
    IPCR(2, c) = end;
    if (start == end) return;
    straight_curve(c, start, end);
}

void cr3pt(std::string_view, int32_t) {
    const int32_t c = curve_number();
    if (!curve_slot_named(c) || c < 1) return;
    NCR = std::max<int32_t>(NCR, c);
    for (int32_t k = 1; k <= 3; ++k) IPCR(k, c) = named_point(k + 1);
    KCR(c) = 3;
    plot_curve(c, kCurveColour);
}

void crnpt(std::string_view, int32_t) {
    int32_t c = curve_number();
    if (!curve_slot_named(c) || c < 1) return;
    const int32_t a = std::max(1, item_int(2)), b = std::min<int32_t>(NPT, item_int(3));
    // The chain is made from the points there are: the line acts, and is journalled.
    if (item_int(2) < 1)
        names_one_of(2, item_int(2), NPT, "point", "point 1 is taken as the chain's start");
    if (item_int(3) > NPT)
        names_one_of(3, item_int(3), NPT, "point",
                     "point " + std::to_string(std::max<int32_t>(NPT, 0)) +
                         " is taken as the chain's end");
    for (int32_t k = a; k < b; ++k, ++c)
        if (c <= kMaxCurves) straight_curve(c, k, k + 1);
}

void ctr(std::string_view, int32_t) {
    const int32_t t = item_int(1);
    if (!geometry::names_in_range(1, t, 1, kMaxContours, "contour", "nothing is defined")) return;
    NCT = std::max<int32_t>(NCT, t);
    const int32_t n = item_int(2);
    if (n < 1 || n > kContourCurves) return;
    NCRCT(t) = n;
    for (int32_t j = 1; j <= n; ++j) {
        // Kept as given; a boundary condition along the contour passes over it.
        names_one_of(j + 2, item_int(j + 2), std::min<int32_t>(NCR, kMaxCurves), "curve");
        ICRCT(j, t) = item_int(j + 2);
        plot_curve(ICRCT(j, t), kContourColour);
    }
}

void crn(std::string_view, int32_t) {
    const int32_t c = item_int(1);
    // The curve need not exist yet.
    if (!geometry::names_in_range(1, c, 1, kMaxCurves, "curve", "nothing is set")) return;
    NDIVCR(c) = item_int(2);
    GRADCR(c) = item_real(3);
    if (item_int(2) >= 1) request_plot("PLOTCRN", c, item_int(2));
}

void arc(std::string_view, int32_t) {
    const int32_t pc = item_int(2), ps = item_int(3), n = std::max(1, item_int(5));
    if (!arc_fits(pc, ps, n)) return;
    const float r = arc_radius(pc, ps, "Zero radius of arc");
    if (r == 0.0f) return;
    const float half_step = item_real(4) * std::numbers::pi_v<float> / (360.0f * float(n));
    build_arcs(pc, ps, r, half_step, n);
    CRCOMP();
}

void circle(std::string_view, int32_t) {
    const int32_t pc = item_int(2), ps = item_int(3), n = std::max(4, item_int(4));
    const int32_t t = item_int(5);
    if (!arc_fits(pc, ps, n)) return;
    const float r = arc_radius(pc, ps, "Zero radius od circle");
    if (r == 0.0f) return;
    const std::vector<int32_t> made =
        build_arcs(pc, ps, r, std::numbers::pi_v<float> / float(n), n);
    // A contour holds at most 50 curves of 10 contours: a circle beyond that gets none.
    if (t > 0 && t <= kMaxContours && n <= kContourCurves) {
        NCT = std::max<int32_t>(NCT, t);
        NCRCT(t) = n;
        for (int32_t m = 1; m <= n; ++m) ICRCT(m, t) = made[size_t(m - 1)];
    }
    CRCOMP();
}

} // namespace

void PTC2(int32_t C1, int32_t C2, int32_t& N) {
    N = 0;
    const int32_t ncr = std::min<int32_t>(NCR, kMaxCurves);
    if (C1 < 1 || C1 > ncr || C2 < 1 || C2 > ncr) return;
    float xa[3], ya[3], za[3], xb[3], yb[3], zb[3];
    int32_t na = 0, nb = 0;
    if (!curve_coordinates(C1, xa, ya, za, na) || !curve_coordinates(C2, xb, yb, zb, nb)) return;
    int32_t found = 0;
    float x[2], y[2], z[2];
    felib::PTCR2(xa, ya, za, na, xb, yb, zb, nb, found, x[0], y[0], z[0], x[1], y[1], z[1], TOL);
    for (int32_t k = 0; k < found; ++k) {
        if (NPT >= kMaxPoints) {
            capacity_reached("POINT", kMaxPoints);
            return;
        }
        const int32_t p = NPT + 1;
        XPT(p) = x[k], YPT(p) = y[k], ZPT(p) = z[k];
        NPT = p;
        ++N;
    }
}

void register_point_curve_bodies() {
    set_body(Body::ZDEF, zdef);
    set_body(Body::PT, pt);
    set_body(Body::PTCR2, ptcr2);
    set_body(Body::ND, nd);
    set_body(Body::CR2PT, cr2pt);
    set_body(Body::CR3PT, cr3pt);
    set_body(Body::CRNPT, crnpt);
    set_body(Body::CTR, ctr);
    set_body(Body::CRN, crn);
    set_body(Body::CIRCLE, circle);
    set_body(Body::ARC, arc);
}

} // namespace korvid::executor
