// Point and triangle lists of the mesh programs, contour tests and the model append rule.
#include "tools/plane_mesh.hpp"

#include "core/capacities.hpp"
#include "core/model_area.hpp"
#include "felib/curve_geometry.hpp"
#include "felib/mesh_from_points.hpp"
#include "felib/mesh_orientation.hpp"
#include "platform/fio/units.hpp"
#include "tools/console_frame.hpp"
#include "tools/model_words.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace korvid::tools {

using namespace core;

int32_t PlaneMesh::add_point(float px_, float py_, int32_t m) {
    if (n >= kMeshPoints) capacity_stop("POINTS", kMeshPoints);
    x[size_t(n)] = px_, y[size_t(n)] = py_, mark[size_t(n)] = m;
    return ++n;
}

int32_t PlaneMesh::add_triangle(int32_t a, int32_t b, int32_t c) {
    if (nt >= kMeshTriangles) capacity_stop("ELEMENTS", kMeshTriangles, "triangles");
    ++nt;
    corner(nt, 1) = a, corner(nt, 2) = b, corner(nt, 3) = c;
    return nt;
}

void PlaneMesh::add_segment(int32_t a, int32_t b, int32_t c, int32_t curve, float u0, float u1) {
    if (nseg >= kMeshSegments) capacity_stop("SEGMENTS", kMeshSegments);
    seg[size_t(2 * nseg)] = a, seg[size_t(2 * nseg + 1)] = b;
    seg_contour[size_t(nseg)] = c;
    seg_curve[size_t(nseg)] = curve;
    seg_u[size_t(2 * nseg)] = u0, seg_u[size_t(2 * nseg + 1)] = u1;
    ++nseg;
}

void PlaneMesh::renumber_boundary(const std::vector<int32_t>& to) {
    for (int32_t s = 0; s < 2 * nseg; ++s) seg[size_t(s)] = to[size_t(seg[size_t(s)])];
    for (auto& f : fans)
        for (int32_t& p : f) p = to[size_t(p)];
}

namespace {
std::string g_capacity_source, g_capacity_advice;
}

void set_capacity_source(std::string source, std::string advice) {
    g_capacity_source = std::move(source), g_capacity_advice = std::move(advice);
}

void capacity_stop(std::string_view what, int32_t limit, std::string_view noun, int64_t need,
                   std::string_view room) {
    console_and_log(fio::listed(" MAX." + std::string(what) + "=", limit));
    std::string n(noun);
    if (n.empty()) {
        n = what;
        for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string within =
        room.empty() ? "the " + std::to_string(limit) + " the program holds" : std::string(room);
    std::string line = " ERROR: nothing meshed: the mesh";
    if (!g_capacity_source.empty()) line += " of " + g_capacity_source;
    line += need > 0 ? " needs " + std::to_string(need) + " " + n + ", more than " + within
                     : " needs more " + n + " than " + within;
    if (!g_capacity_advice.empty()) line += "; " + g_capacity_advice;
    console_and_log(line);
    fatal_stop();
}

void data_stop(std::string_view line) {
    console_and_log(line);
    fatal_stop();
}

namespace {

// Counts held within the model's tables, so that a stray count reads nothing beyond them.
int32_t key_points() { return std::clamp(NPT(), 0, kMaxPoints); }
int32_t curves() { return std::clamp(NCR(), 0, kMaxCurves); }

// The unit and, when it is not 1, the key points in mesh units for the contour routines.
struct MeshFrame {
    float unit = 1.0f;
    std::vector<float> x, y;
    const float* xs() const { return unit == 1.0f ? &XPT(1) : x.data(); }
    const float* ys() const { return unit == 1.0f ? &YPT(1) : y.data(); }
};
MeshFrame g_frame;

} // namespace

float mesh_unit() { return g_frame.unit; }

void set_mesh_unit_for(float extent) {
    g_frame = MeshFrame{};
    if (!(extent > 0.0f) || !std::isfinite(extent)) return;
    int exponent = 0;
    (void)std::frexp(extent, &exponent);
    g_frame.unit = std::ldexp(1.0f, exponent);
    if (g_frame.unit == 1.0f) return;
    g_frame.x.resize(size_t(kMaxPoints)), g_frame.y.resize(size_t(kMaxPoints));
    for (int32_t p = 1; p <= kMaxPoints; ++p)
        g_frame.x[size_t(p - 1)] = key_x(p), g_frame.y[size_t(p - 1)] = key_y(p);
}

float key_x(int32_t p) { return g_frame.unit == 1.0f ? XPT(p) : XPT(p) / g_frame.unit; }
float key_y(int32_t p) { return g_frame.unit == 1.0f ? YPT(p) : YPT(p) / g_frame.unit; }

void frame_key_points() {
    set_mesh_unit_for(1.0f);
    const KeyPointBox k = key_point_box();
    set_mesh_unit_for(std::max(k.xmax - k.xmin, k.ymax - k.ymin));
}

int32_t contour_code(float x, float y, int32_t nct) {
    int32_t code = -2;
    felib::PTCTIN(x, y, g_frame.xs(), g_frame.ys(), key_points(), &ICR(1, 1), &NCRP(1), curves(),
                  &ICRCT(1, 1), &NCONTC(1), std::clamp(nct, 0, kMaxContours), code);
    return code;
}

int32_t contour_crossings(float x1, float y1, float x2, float y2, int32_t nct, float* t) {
    int32_t n = 0;
    felib::PTCTXY(x1, y1, x2, y2, g_frame.xs(), g_frame.ys(), key_points(), &ICR(1, 1), &NCRP(1),
                  curves(), &ICRCT(1, 1), &NCONTC(1), std::clamp(nct, 0, kMaxContours), t, n);
    return n;
}

KeyPointBox key_point_box() {
    KeyPointBox b;
    for (int32_t p = 1; p <= key_points(); ++p) {
        // The box starts from +-1e10, and grid spacings, distances and the nearest-point
        // searches are sized by it: a point outside that range, or not a number, would put the
        // grid anywhere and leave the searches without a candidate.
        const float x = XPT(p), y = YPT(p);
        if (!(std::fabs(x) < kKeyPointRange) || !(std::fabs(y) < kKeyPointRange))
            data_stop(fio::fmt("(' ERROR: key point',I4,' at',2ES12.4,"
                               "' is not a finite coordinate within 1.0E10')",
                               p, x, y));
        b.xmin = std::min(b.xmin, key_x(p)), b.xmax = std::max(b.xmax, key_x(p));
        b.ymin = std::min(b.ymin, key_y(p)), b.ymax = std::max(b.ymax, key_y(p));
    }
    return b;
}

void raise_active_groups() {
    if (IEGACT < 1) IEGACT = 1;
    if (IRCACT < 1) IRCACT = 1;
    if (IMPACT < 1) IMPACT = 1;
}

void ensure_model_room(int32_t new_nodes, int32_t new_elements, int32_t nne) {
    if (new_elements > 0 && nne > kMaxNodesPerElement)
        capacity_stop("NODES PER ELEMENT", kMaxNodesPerElement, "nodes per element", nne,
                      "the " + std::to_string(kMaxNodesPerElement) + " an element holds");
    const int64_t nd = ND(), ne = NE();
    const auto room = [](int64_t taken, int64_t limit) {
        return "the " + std::to_string(std::max<int64_t>(limit - taken, 0)) +
               " the model has room for (" + std::to_string(taken) + " of its " +
               std::to_string(limit) + " are taken)";
    };
    if (nd < 0 || nd + new_nodes > kMaxNodes)
        capacity_stop("NODE", kMaxNodes, "nodes", new_nodes, room(nd, kMaxNodes));
    if (ne < 0 || ne + new_elements > kMaxElements)
        capacity_stop("ELEMENTS", kMaxElements, "elements", new_elements, room(ne, kMaxElements));
    const int64_t used = LUE(int32_t(ne) + 1);
    if (used < 0 || used + int64_t(new_elements) * nne > kMaxConnectivity)
        capacity_stop("CONNECTIVITY", kMaxConnectivity, "element nodes",
                      int64_t(new_elements) * nne, room(used, kMaxConnectivity));
}

void append_element(int32_t nne, int32_t nin, const int32_t* nodes, int32_t count) {
    const int32_t e = NE + 1;
    const int32_t p = LUE(e);
    for (int32_t k = 1; k <= nne; ++k) IUE(p + k) = k <= count ? nodes[k - 1] : 0;
    LUE(e + 1) = p + nne;
    MUE(e) = nne;
    MUX(e) = nin;
    IEGE(e) = IEGACT;
    IRCE(e) = IRCACT;
    IMPE(e) = IMPACT;
    NE = e;
}

int32_t elements_per_triangle(int32_t nne, int32_t nin) {
    return nne - nin == 6 ? 1 : nne - nin == 3 ? 4 : 0;
}

void require_element_form(int32_t nne, int32_t nin) {
    if (elements_per_triangle(nne, nin) > 0) return;
    data_stop(" ERROR: nothing meshed: " + std::to_string(nne) + " nodes per element with " +
              std::to_string(nin) + " internal make no element (the corner and side nodes, " +
              std::to_string(nne - nin) + ", must be 3 or 6)");
}

void append_triangle_elements(int32_t nne, int32_t nin, const int32_t* corners,
                              const int32_t* mids) {
    const int32_t per = elements_per_triangle(nne, nin);
    // The triangulation and the triangles added along the boundary come in either circulation;
    // the plane elements of one model must all circle counter-clockwise, or the solvers mix
    // positive and negative areas. A clockwise triangle is written as P1, P3, P2.
    const auto at = [](int32_t n, int32_t k) {
        return n >= 1 && n <= kMaxNodes ? (k == 0 ? XND(n) : YND(n)) : 0.0f;
    };
    const double twice_area = (double(at(corners[1], 0)) - at(corners[0], 0)) *
                                  (double(at(corners[2], 1)) - at(corners[0], 1)) -
                              (double(at(corners[2], 0)) - at(corners[0], 0)) *
                                  (double(at(corners[1], 1)) - at(corners[0], 1));
    const bool turn = twice_area < 0.0;
    const int32_t c[3] = {corners[0], turn ? corners[2] : corners[1],
                          turn ? corners[1] : corners[2]};
    const int32_t mid[3] = {turn ? mids[2] : mids[0], mids[1], turn ? mids[0] : mids[2]};
    if (per == 1) {
        const int32_t l[6] = {c[0], c[1], c[2], mid[0], mid[1], mid[2]};
        append_element(nne, nin, l, 6);
    } else if (per == 4) {
        const int32_t l[4][3] = {{c[0], mid[0], mid[2]},
                                 {c[1], mid[1], mid[0]},
                                 {c[2], mid[2], mid[1]},
                                 {mid[0], mid[1], mid[2]}};
        for (const auto& e : l) append_element(nne, nin, e, 3);
    }
}

void say_triangles(int32_t nt) {
    console_and_log(fio::fmt("(' KVDPT ends giving',I6,' triangles.')", nt));
}

void triangulate_points(PlaneMesh& m, float control, bool say_end) {
    console_and_log(fio::fmt("(' KVDPT starts with',I6,' points. CONTROL=',F5.2)", m.n, control));
    // KVDPT may make up to 2N triangles; the mesh's list keeps its own capacity afterwards.
    const int32_t room = 2 * m.n + 3;
    std::vector<int32_t> tri(static_cast<size_t>(3 * room)), front(static_cast<size_t>(m.n) + 1),
        next(static_cast<size_t>(room));
    int32_t nt = 0, nfront = 0;
    felib::KVDPT(m.x.data(), m.y.data(), m.n, control, tri.data(), nt, front.data(), nfront,
                 next.data(), room);
    if (say_end) say_triangles(nt);
    if (nt > kMeshTriangles) capacity_stop("ELEMENTS", kMeshTriangles, "triangles", nt);
    std::copy(tri.begin(), tri.begin() + 3 * nt, m.tri.begin());
    m.nt = nt;
}

void store_nodes(int32_t first_new, const float* x, const float* y, int32_t count) {
    for (int32_t i = 1; i <= count; ++i) {
        XND(first_new + i - 1) = x[i - 1] * g_frame.unit;
        YND(first_new + i - 1) = y[i - 1] * g_frame.unit;
        ZND(first_new + i - 1) = 0.0f;
    }
}

void require_contours(int32_t nct) {
    for (int32_t c = 1; c <= std::clamp(nct, 0, kMaxContours); ++c) {
        // A contour holds 50 curves: the rest would be left out and the contour left open.
        if (NCONTC(c) > capacity::kContourCurves) {
            console_and_log(fio::listed(" MAX.CURVES OF A CONTOUR=", capacity::kContourCurves));
            data_stop(" ERROR: nothing meshed: contour " + std::to_string(c) + " has " +
                      std::to_string(NCONTC(c)) + " curves, more than the 50 a contour holds");
        }
        if (NCONTC(c) < 1)
            data_stop(" ERROR: contour " + std::to_string(c) +
                      " does not exist: define it, or mesh " + std::to_string(c - 1) +
                      (c == 2 ? " contour" : " contours"));
    }
}

float same_place_distance() {
    const float tol = TOL / mesh_unit();
    if (!(tol > 0.0f)) return 0.0f;
    return std::min(std::max(tol, 1.0e-6f), 1.0e-4f);
}

felib::PlaneRegion contour_region(int32_t nct, bool mesh_units) {
    felib::PlaneRegion r;
    // The ends of a contour's curves at one place are that place: the first of them, in contour
    // order, as the boundary points take it. Contours never share a place: a hole a gap narrower
    // than the tolerance inside the outline is a region too narrow to mesh, not one contour.
    const double same = double(same_place_distance()) * (mesh_units ? 1.0 : mesh_unit());
    std::vector<std::array<double, 2>> ends;
    const auto snap = [&](double& x, double& y) {
        for (const auto& e : ends)
            if (std::fabs(x - e[0]) < same && std::fabs(y - e[1]) < same) {
                x = e[0], y = e[1];
                return;
            }
        ends.push_back({x, y});
    };
    for (int32_t c = 1; c <= std::clamp(nct, 0, kMaxContours); ++c) {
        std::vector<felib::RegionCurve> cs;
        ends.clear();
        for (int32_t j = 1; j <= std::clamp(NCONTC(c), 0, capacity::kContourCurves); ++j) {
            const int32_t k = ICRCT(j, c);
            if (k < 1 || k > kMaxCurves) continue;
            felib::RegionCurve rc;
            rc.n = NCRP(k) == 2 ? 2 : 3;
            bool known = true;
            for (int32_t i = 0; i < rc.n && known; ++i) {
                const int32_t p = ICR(i + 1, k);
                known = p >= 1 && p <= kMaxPoints;
                if (known) {
                    rc.x[i] = mesh_units ? key_x(p) : XPT(p);
                    rc.y[i] = mesh_units ? key_y(p) : YPT(p);
                }
            }
            if (!known) continue;
            if (same > 0) snap(rc.x[0], rc.y[0]), snap(rc.x[1], rc.y[1]);
            cs.push_back(rc);
        }
        r.contours.push_back(std::move(cs));
    }
    return r;
}

namespace {

// Whether triangle t (from 0) with its mid-side points, taken as a 6-node element, keeps the
// turn of its corners everywhere, and so do the four triangles of its corners and mid-side
// points (the 3-node elements made of it).
bool keeps_turn(const int32_t* tri, const int32_t* mid, int32_t t, const float* x, const float* y) {
    double px[6], py[6];
    for (int32_t k = 0; k < 3; ++k) {
        px[k] = x[tri[3 * t + k] - 1], py[k] = y[tri[3 * t + k] - 1];
        px[3 + k] = x[mid[3 * t + k] - 1], py[3 + k] = y[mid[3 * t + k] - 1];
    }
    const auto twice = [&](int a, int b, int c) {
        return (px[b] - px[a]) * (py[c] - py[a]) - (px[c] - px[a]) * (py[b] - py[a]);
    };
    const double turn = twice(0, 1, 2) > 0 ? 1.0 : -1.0;
    const double floor = 1.0e-6 * std::fabs(twice(0, 1, 2));
    if (!(turn * twice(0, 3, 5) > floor && turn * twice(1, 4, 3) > floor &&
          turn * twice(2, 5, 4) > floor && turn * twice(3, 4, 5) > floor))
        return false;
    static constexpr double at[7][2] = {
        {0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {1.0 / 3, 1.0 / 3}};
    for (const auto& q : at) {
        const double r = q[0], s = q[1], l1 = 1 - r - s;
        const double dr[6] = {-(4 * l1 - 1), 4 * r - 1, 0, 4 * (l1 - r), 4 * s, -4 * s};
        const double ds[6] = {-(4 * l1 - 1), 0, 4 * s - 1, -4 * r, 4 * r, 4 * (l1 - s)};
        double xr = 0, xs = 0, yr = 0, ys = 0;
        for (int32_t i = 0; i < 6; ++i)
            xr += dr[i] * px[i], xs += ds[i] * px[i], yr += dr[i] * py[i], ys += ds[i] * py[i];
        if (!(turn * (xr * ys - xs * yr) > floor)) return false;
    }
    return true;
}

// A point on a curve bends its triangle's side by the curve's sagitta; where the triangle is
// too thin for that (its opposite corner nearer the side than about twice the sagitta) it
// would turn over. The opposite corner, when it lies inside the region, is then moved by the
// same offset, with the mid-side points of its inner sides kept at their middles, so that the
// triangle keeps its shape; the move is kept only when every triangle at that corner keeps
// its turn.
void make_room_for_curved_sides(const int32_t* tri, const int32_t* mid, int32_t nt, float* x,
                                float* y, const std::vector<int32_t>& curved,
                                std::unordered_map<uint64_t, int32_t>& uses) {
    const auto key = [](int32_t a, int32_t b) {
        return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
    };
    const auto next = [](int32_t i) { return i - i % 3 + (i % 3 + 1) % 3; };
    int32_t n = 0;
    for (int32_t i = 0; i < 3 * nt; ++i) n = std::max({n, tri[i], mid[i]});
    std::vector<char> on_boundary(size_t(n) + 1, 0);
    std::vector<std::vector<int32_t>> at(size_t(n) + 1);
    for (int32_t i = 0; i < 3 * nt; ++i) {
        at[size_t(tri[i])].push_back(i / 3);
        if (uses[key(tri[i], tri[next(i)])] == 1)
            on_boundary[size_t(tri[i])] = on_boundary[size_t(tri[next(i)])] = 1;
    }
    for (int32_t side : curved) {
        const int32_t t = side / 3;
        if (keeps_turn(tri, mid, t, x, y)) continue;
        const int32_t a = tri[side], b = tri[next(side)], c = tri[next(next(side))];
        if (on_boundary[size_t(c)]) continue;
        const int32_t m = mid[side];
        const float dx = x[m - 1] - (x[a - 1] + x[b - 1]) / 2;
        const float dy = y[m - 1] - (y[a - 1] + y[b - 1]) / 2;
        // What the move changes, to be put back when it does not help.
        std::vector<std::pair<int32_t, std::array<float, 2>>> kept = {{c, {x[c - 1], y[c - 1]}}};
        for (int32_t s : at[size_t(c)])
            for (int32_t k = 0; k < 3; ++k)
                kept.push_back({mid[3 * s + k], {x[mid[3 * s + k] - 1], y[mid[3 * s + k] - 1]}});
        // The move must not turn a triangle at c over as a whole either (its corners' turn
        // taken alone would still look sound).
        const auto turn_of = [&](int32_t s) {
            const int32_t p = tri[3 * s], q = tri[3 * s + 1], r = tri[3 * s + 2];
            return felib::orientation(x[p - 1], y[p - 1], x[q - 1], y[q - 1], x[r - 1], y[r - 1]);
        };
        std::vector<int> turns;
        for (int32_t s : at[size_t(c)]) turns.push_back(turn_of(s));
        x[c - 1] += dx, y[c - 1] += dy;
        for (int32_t s : at[size_t(c)])
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t i = 3 * s + k, p = tri[i], q = tri[next(i)];
                if ((p != c && q != c) || uses[key(p, q)] == 1) continue;
                x[mid[i] - 1] = (x[p - 1] + x[q - 1]) / 2,
                           y[mid[i] - 1] = (y[p - 1] + y[q - 1]) / 2;
            }
        bool sound = true;
        for (size_t i = 0; i < at[size_t(c)].size(); ++i) {
            const int32_t s = at[size_t(c)][i];
            sound = sound && turn_of(s) == turns[i] && keeps_turn(tri, mid, s, x, y);
        }
        if (sound) continue;
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            x[it->first - 1] = it->second[0], y[it->first - 1] = it->second[1];
    }
}

} // namespace

bool ends_on_curve(const felib::RegionCurve& c, double ax, double ay, double bx, double by,
                   double& ua, double& ub) {
    // Points of the mesh lie on their curves to the rounding of single precision (mesh units
    // have an extent near 1).
    const double tol = 1.0e-5;
    ua = c.nearest(ax, ay), ub = c.nearest(bx, by);
    return std::hypot(c.px(ua) - ax, c.py(ua) - ay) <= tol &&
           std::hypot(c.px(ub) - bx, c.py(ub) - by) <= tol;
}

void side_points_on_curves(const int32_t* tri, const int32_t* mid, int32_t nt, float* x, float* y,
                           const felib::PlaneRegion& region, std::vector<char>* along) {
    std::unordered_map<uint64_t, int32_t> uses;
    const auto key = [](int32_t a, int32_t b) {
        return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b));
    };
    for (int32_t t = 0; t < 3 * nt; ++t) ++uses[key(tri[t], tri[t - t % 3 + (t % 3 + 1) % 3])];
    std::vector<int32_t> curved; // sides whose point went onto a curve: 3 (t - 1) + k - 1
    for (int32_t t = 0; t < 3 * nt; ++t) {
        const int32_t a = tri[t], b = tri[t - t % 3 + (t % 3 + 1) % 3];
        if (uses[key(a, b)] != 1) continue;
        const double ax = x[a - 1], ay = y[a - 1], bx = x[b - 1], by = y[b - 1];
        double best = INFINITY, bu = 0;
        const felib::RegionCurve* on = nullptr;
        for (const auto& contour : region.contours)
            for (const felib::RegionCurve& c : contour) {
                double u0, u1;
                if (!ends_on_curve(c, ax, ay, bx, by, u0, u1)) continue;
                const double um = (u0 + u1) / 2;
                const double d = std::hypot(c.px(um) - (ax + bx) / 2, c.py(um) - (ay + by) / 2);
                if (d < best) best = d, bu = um, on = &c;
            }
        if (on == nullptr) continue;
        const int32_t p = mid[t];
        x[p - 1] = float(on->px(bu)), y[p - 1] = float(on->py(bu));
        if (along) (*along)[size_t(p - 1)] = 1;
        curved.push_back(t);
    }
    if (!curved.empty()) make_room_for_curved_sides(tri, mid, nt, x, y, curved, uses);
}

std::vector<CornerFan> corner_fans(const PlaneMesh& m) {
    std::vector<CornerFan> out;
    const double u = mesh_unit();
    for (const auto& f : m.fans) {
        CornerFan c;
        for (int32_t k = 0; k < 3; ++k)
            c.x[k] = m.px(f[size_t(k)]) * u, c.y[k] = m.py(f[size_t(k)]) * u;
        const double ax = c.x[1] - c.x[0], ay = c.y[1] - c.y[0], bx = c.x[2] - c.x[0],
                     by = c.y[2] - c.y[0];
        c.angle = std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by) *
                  (180.0 / 3.14159265358979323846);
        out.push_back(c);
    }
    return out;
}

namespace {

// The fan that element c lies in (its corners within the fan's triangle, to a millionth of
// the triangle's size), or nullptr.
const CornerFan* fan_of(const felib::CheckedElement& c, const std::vector<CornerFan>& fans) {
    for (const CornerFan& f : fans) {
        const double size = std::max(std::hypot(f.x[1] - f.x[0], f.y[1] - f.y[0]),
                                     std::hypot(f.x[2] - f.x[0], f.y[2] - f.y[0]));
        const double twice =
            (f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (f.y[1] - f.y[0]);
        const double turn = twice > 0 ? 1 : -1;
        bool inside = c.count >= 3;
        for (int32_t k = 0; k < 3 && inside; ++k) {
            const int32_t n = c.node[size_t(k)];
            if (n < 1 || n > kMaxNodes) return nullptr;
            const double px = XND(n), py = YND(n);
            for (int32_t e = 0; e < 3 && inside; ++e) {
                const int32_t a = e, b = (e + 1) % 3;
                const double ex = f.x[b] - f.x[a], ey = f.y[b] - f.y[a];
                const double cross = turn * (ex * (py - f.y[a]) - ey * (px - f.x[a]));
                inside = cross >= -1e-6 * size * std::hypot(ex, ey);
            }
        }
        if (inside) return &f;
    }
    return nullptr;
}

// The centre of element number e's corners, model units.
void element_centre(int32_t e, double* at) {
    at[0] = at[1] = 0;
    for (int32_t k = 1; k <= 3; ++k)
        at[0] += XND(IUE(LUE(e) + k)) / 3.0, at[1] += YND(IUE(LUE(e) + k)) / 3.0;
}

} // namespace

void check_new_elements(int32_t ne0, const felib::PlaneRegion& region, std::string_view advice,
                        const MeshGrid* grid, const std::vector<CornerFan>* fans) {
    std::vector<felib::CheckedElement> els, in_fans;
    std::vector<const CornerFan*> fan_at;
    for (int32_t e = ne0 + 1; e <= NE(); ++e) {
        felib::CheckedElement c;
        c.number = e;
        // The mesh programs write their corner and side nodes first; inner nodes are not
        // theirs to place.
        c.count = std::clamp(MUE(e) - MUX(e), 0, 9);
        for (int32_t k = 0; k < c.count; ++k) c.node[size_t(k)] = IUE(LUE(e) + k + 1);
        els.push_back(c);
    }
    const int32_t nodes = std::clamp(ND(), 0, kMaxNodes);
    // Nodes without an element are no mesh, whatever took the elements away.
    std::string fault = els.empty() ? std::string("no element was made")
                                    : felib::check_plane_mesh(&XND(1), &YND(1), nodes, els, region);
    double at[2] = {0, 0};
    bool located = false;
    if (fault.empty() && grid) {
        // The elements of a sharp corner's fan have the corner's angle; the others hold the
        // meshers' bounds.
        std::vector<felib::CheckedElement> rest;
        for (const felib::CheckedElement& c : els) {
            const CornerFan* f = fans ? fan_of(c, *fans) : nullptr;
            if (f) {
                const felib::MeshAngles a = felib::plane_mesh_angles(&XND(1), &YND(1), nodes, {c});
                if (a.smallest < 0.5 * std::min(f->angle, felib::kLeastAngle) ||
                    a.largest > felib::kMostAngle) {
                    fault = felib::check_plane_mesh_quality(&XND(1), &YND(1), nodes, {c});
                    if (fault.empty())
                        fault = "element " + std::to_string(c.number) +
                                " at a sharp corner is flatter than the corner";
                    element_centre(c.number, at), located = true;
                    break;
                }
            } else {
                rest.push_back(c);
            }
        }
        if (fault.empty()) {
            fault = felib::check_plane_mesh_quality(&XND(1), &YND(1), nodes, rest);
            if (!fault.empty()) {
                const felib::MeshAngles a = felib::plane_mesh_angles(&XND(1), &YND(1), nodes, rest);
                element_centre(
                    a.smallest < felib::kLeastAngle ? a.smallest_element : a.largest_element, at);
                located = true;
            }
        }
    }
    if (fault.empty()) return;
    // A fault that says what to do itself (single precision at the model's place) takes no
    // other advice.
    const bool own_advice = fault.find("; mesh coarser") != std::string::npos;
    data_stop(" ERROR: nothing meshed: " + fault +
              (own_advice ? std::string()
               : grid     ? grid_advice(region, *grid, located ? at : nullptr)
                          : std::string(advice)));
}

} // namespace korvid::tools
