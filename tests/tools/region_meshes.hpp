// Plane regions made at random for the mesh programs, put into the model as key points, curves
// and contours, and the check that the elements a program appended cover their region exactly.
// The property test of the mesh programs and their fuzz target share them.
//
// A region: orthogonal polygons of 6 to 20 corners (the outline of cells of a grid of uneven
// columns and rows), convex polygons whose sides may be parabolic arcs, and either with one to
// three holes; each turned, shifted and scaled. The check needs nothing of the programs: the
// elements' corners must turn counter-clockwise, every side be shared by at most two elements
// (in opposite directions), the sides of one element must lie on the contours and run along
// every curve once from end to end, the area must be the region's (less the slivers between
// chords and arcs), and a linear field held on the boundary must come back exactly from the
// Laplace equation solved on the elements (conjugate gradients in double).
#pragma once
#include "core/model_area.hpp"
#include "felib/mesh_orientation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvid::tools::regions {

// splitmix64: the same cases on every machine.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return double(next() >> 11) * 0x1p-53; }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int32_t range(int32_t lo, int32_t hi) { return lo + int32_t(next() % uint64_t(hi - lo + 1)); }
    bool chance(double p) { return uniform() < p; }
};

using Pt = std::array<double, 2>;

// A curve from a to b; an arc is the parabola through m at its middle parameter (where its
// tangent runs along the chord).
struct Curve {
    Pt a, b, m;
    bool arc = false;
    Pt at(double u) const { // u = 0 at a, 1 at b
        if (!arc) return {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])};
        Pt p;
        for (int k = 0; k < 2; ++k)
            p[size_t(k)] = a[size_t(k)] + (4 * m[size_t(k)] - 3 * a[size_t(k)] - b[size_t(k)]) * u +
                           2 * (a[size_t(k)] + b[size_t(k)] - 2 * m[size_t(k)]) * u * u;
        return p;
    }
};
using Contour = std::vector<Curve>; // closed: each curve starts where the one before ends

struct Region {
    std::string kind;
    std::vector<Contour> contours; // the first is the outline, the others holes
};

inline Contour polygon(const std::vector<Pt>& corners) {
    Contour c;
    for (size_t i = 0; i < corners.size(); ++i)
        c.push_back({corners[i], corners[(i + 1) % corners.size()], {}, false});
    return c;
}

// ---- generation -----------------------------------------------------------------------------

// The outline of a set of cells of a grid whose columns and rows have uneven widths (multiples
// of 1/8, so that every corner is exact): a simple polygon of min..max corners, counter-
// clockwise. `cells` gets the cells' boxes (x0, y0, x1, y1).
inline std::vector<Pt> orthogonal_outline(Rng& rng, int min_corners, int max_corners,
                                          std::vector<std::array<double, 4>>* cells = nullptr) {
    constexpr int W = 7;
    for (;;) {
        double xs[W + 1] = {0}, ys[W + 1] = {0};
        for (int i = 1; i <= W; ++i)
            xs[i] = xs[i - 1] + rng.range(4, 12) / 8.0, ys[i] = ys[i - 1] + rng.range(4, 12) / 8.0;
        std::set<std::pair<int, int>> in{{rng.range(2, 4), rng.range(2, 4)}};
        const int target = rng.range(3, 16);
        // The outline's corners, counter-clockwise in grid indices, or empty when the cells'
        // outline is not one simple loop (a hole, or cells touching at a corner only).
        auto outline = [&]() -> std::vector<std::pair<int, int>> {
            std::map<std::pair<int, int>, std::pair<int, int>> next;
            size_t edges = 0;
            auto add = [&](std::pair<int, int> a, std::pair<int, int> b) {
                ++edges;
                return next.emplace(a, b).second;
            };
            for (auto [i, j] : in) {
                bool ok = true;
                if (!in.count({i, j - 1})) ok = ok && add({i, j}, {i + 1, j});
                if (!in.count({i + 1, j})) ok = ok && add({i + 1, j}, {i + 1, j + 1});
                if (!in.count({i, j + 1})) ok = ok && add({i + 1, j + 1}, {i, j + 1});
                if (!in.count({i - 1, j})) ok = ok && add({i, j + 1}, {i, j});
                if (!ok) return {};
            }
            std::vector<std::pair<int, int>> loop;
            std::pair<int, int> v = next.begin()->first;
            do {
                loop.push_back(v);
                v = next[v];
            } while (v != loop.front() && loop.size() <= edges);
            if (loop.size() != edges) return {};
            std::vector<std::pair<int, int>> corners;
            const size_t n = loop.size();
            for (size_t k = 0; k < n; ++k) {
                const auto p = loop[(k + n - 1) % n], q = loop[k], r = loop[(k + 1) % n];
                const bool straight = (p.first == q.first && q.first == r.first) ||
                                      (p.second == q.second && q.second == r.second);
                if (!straight) corners.push_back(q);
            }
            return corners;
        };
        for (int tries = 0; int(in.size()) < target && tries < 200; ++tries) {
            std::vector<std::pair<int, int>> around;
            for (auto [i, j] : in)
                for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const std::pair<int, int> c{i + di, j + dj};
                    if (c.first >= 0 && c.first < W && c.second >= 0 && c.second < W &&
                        !in.count(c))
                        around.push_back(c);
                }
            if (around.empty()) break;
            const auto c = around[size_t(rng.range(0, int(around.size()) - 1))];
            in.insert(c);
            if (outline().empty()) in.erase(c);
        }
        const auto corners = outline();
        if (int(corners.size()) < min_corners || int(corners.size()) > max_corners) continue;
        std::vector<Pt> pts;
        for (auto [i, j] : corners) pts.push_back({xs[i], ys[j]});
        if (cells) {
            cells->clear();
            for (auto [i, j] : in) cells->push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
        }
        return pts;
    }
}

// A convex polygon of 3 to 8 corners on an ellipse, counter-clockwise, no angle below 45
// degrees; arcs: some sides bulge out (up to a quarter of the side) or in (up to a twelfth).
inline Contour convex_outline(Rng& rng, bool arcs) {
    for (;;) {
        const int k = rng.range(3, 8);
        const double ry = rng.uniform(0.6, 1.0);
        std::vector<double> ang;
        for (int i = 0; i < k; ++i)
            ang.push_back(6.283185307179586 * (i + rng.uniform(-0.3, 0.3)) / k);
        std::sort(ang.begin(), ang.end());
        std::vector<Pt> pts;
        for (double a : ang) pts.push_back({std::cos(a), ry * std::sin(a)});
        bool ok = true;
        for (int i = 0; i < k && ok; ++i) {
            const Pt p = pts[size_t((i + k - 1) % k)], q = pts[size_t(i)],
                     r = pts[size_t((i + 1) % k)];
            const double ux = p[0] - q[0], uy = p[1] - q[1], vx = r[0] - q[0], vy = r[1] - q[1];
            const double c = (ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy);
            ok = c < std::cos(0.7854) && (vx * uy - vy * ux) > 0;
        }
        if (!ok) continue;
        Contour c = polygon(pts);
        if (arcs)
            for (Curve& cv : c) {
                if (!rng.chance(0.6)) continue;
                const double dx = cv.b[0] - cv.a[0], dy = cv.b[1] - cv.a[1];
                const double f =
                    rng.chance(0.7) ? rng.uniform(0.05, 0.25) : -rng.uniform(0.03, 0.08);
                cv.arc = true;
                cv.m = {(cv.a[0] + cv.b[0]) / 2 + f * dy, (cv.a[1] + cv.b[1]) / 2 - f * dx};
            }
        return c;
    }
}

// A hole of size about s around (cx, cy): a box, a diamond, a triangle or a disc of arcs.
inline Contour hole_shape(Rng& rng, double cx, double cy, double s) {
    const int kind = rng.range(0, 3);
    if (kind == 0) {
        const double w = s * rng.uniform(0.5, 1), h = s * rng.uniform(0.5, 1);
        return polygon({{cx - w / 2, cy - h / 2},
                        {cx + w / 2, cy - h / 2},
                        {cx + w / 2, cy + h / 2},
                        {cx - w / 2, cy + h / 2}});
    }
    if (kind == 1)
        return polygon({{cx, cy - s / 2}, {cx + s / 2, cy}, {cx, cy + s / 2}, {cx - s / 2, cy}});
    if (kind == 2)
        return polygon({{cx - s / 2, cy - s / 3}, {cx + s / 2, cy - s / 3}, {cx, cy + s / 2}});
    const int n = rng.range(2, 4);
    Contour c;
    const double r = s / 2, a0 = rng.uniform(0, 1);
    for (int i = 0; i < n; ++i) {
        const double a = a0 + 6.283185307179586 * i / n, b = a0 + 6.283185307179586 * (i + 1) / n;
        const double mid = (a + b) / 2;
        c.push_back({{cx + r * std::cos(a), cy + r * std::sin(a)},
                     {cx + r * std::cos(b), cy + r * std::sin(b)},
                     {cx + r * std::cos(mid), cy + r * std::sin(mid)},
                     true});
    }
    return c;
}

inline Region orthogonal_region(Rng& rng) {
    return {"orthogonal", {polygon(orthogonal_outline(rng, 6, 20))}};
}

inline Region arc_region(Rng& rng) { return {"arcs", {convex_outline(rng, true)}}; }

// Every point of the holes' curves lies inside the outline, at least `margin` from it.
inline bool holes_inside(const Region& r, double margin) {
    std::vector<Pt> outline;
    for (const Curve& c : r.contours[0])
        for (int k = 0; k < 64; ++k) outline.push_back(c.at(k / 64.0));
    const size_t n = outline.size();
    for (size_t h = 1; h < r.contours.size(); ++h)
        for (const Curve& c : r.contours[h])
            for (int k = 0; k < 64; ++k) {
                const Pt p = c.at(k / 64.0);
                bool in = false;
                for (size_t i = 0; i < n; ++i) {
                    const Pt a = outline[i], b = outline[(i + 1) % n];
                    if ((a[1] > p[1]) != (b[1] > p[1]) &&
                        p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
                        in = !in;
                    const double ex = b[0] - a[0], ey = b[1] - a[1];
                    const double t = std::clamp(
                        ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                    if (std::hypot(a[0] + t * ex - p[0], a[1] + t * ey - p[1]) < margin)
                        return false;
                }
                if (!in) return false;
            }
    return true;
}

// An outline with one to three holes: each hole in a cell of its own (an orthogonal outline)
// or about the centre (a convex one).
inline Region holed_region(Rng& rng) {
    const int holes = rng.range(1, 3);
    if (rng.chance(0.7)) {
        std::vector<std::array<double, 4>> cells;
        for (;;) {
            const auto outline = orthogonal_outline(rng, 4, 20, &cells);
            if (int(cells.size()) < holes) continue;
            Region r{"holes", {polygon(outline)}};
            for (int h = 0; h < holes; ++h) {
                const size_t at = size_t(rng.range(0, int(cells.size()) - 1));
                const auto b = cells[at];
                cells.erase(cells.begin() + long(at));
                const double s = std::min(b[2] - b[0], b[3] - b[1]) * rng.uniform(0.3, 0.6);
                r.contours.push_back(hole_shape(rng, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2, s));
            }
            return r;
        }
    }
    // Holes along a line through the middle, apart from each other; the outline is drawn
    // again until they lie inside it with room to spare.
    for (;;) {
        Region r{"holes", {convex_outline(rng, rng.chance(0.5))}};
        const double s = 0.5 / holes;
        for (int h = 0; h < holes; ++h)
            r.contours.push_back(
                hole_shape(rng, (h - (holes - 1) / 2.0) * 0.6 / holes, 0, s * 0.8));
        if (holes_inside(r, 0.05)) return r;
    }
}

// ---- regions of equipment ------------------------------------------------------------------
//
// Sections an engineer draws, of extent about 2 about the origin, with holes, fins, slots and
// gaps sized from `step` (the grid's step the region is meant for): a perforated plate, a
// flange, a finned tube, a heat sink, a baffled tank, a nozzle, an annular gap, an impeller.

constexpr double kTwoPi = 6.283185307179586;

// A disc of n arcs, counter-clockwise from angle a0.
inline Contour disc(double cx, double cy, double r, int n, double a0 = 0) {
    Contour c;
    for (int i = 0; i < n; ++i) {
        const double a = a0 + kTwoPi * i / n, b = a0 + kTwoPi * (i + 1) / n, m = (a + b) / 2;
        c.push_back({{cx + r * std::cos(a), cy + r * std::sin(a)},
                     {cx + r * std::cos(b), cy + r * std::sin(b)},
                     {cx + r * std::cos(m), cy + r * std::sin(m)},
                     true});
    }
    return c;
}

// Corners at the given radii and angles about the origin, counter-clockwise.
inline std::vector<Pt> polar(const std::vector<std::array<double, 2>>& ra) {
    std::vector<Pt> p;
    for (const auto& q : ra) p.push_back({q[0] * std::cos(q[1]), q[0] * std::sin(q[1])});
    return p;
}

// An outline with n radial fins of width w from radius r0 out to r1 (straight sides).
inline std::vector<Pt> finned_outline(int n, double r0, double r1, double w) {
    std::vector<std::array<double, 2>> ra;
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n, h0 = std::asin(w / 2 / r0), h1 = std::asin(w / 2 / r1);
        ra.push_back({r0, a - h0}), ra.push_back({r1, a - h1});
        ra.push_back({r1, a + h1}), ra.push_back({r0, a + h0});
    }
    return polar(ra);
}

inline Region equipment_region(Rng& rng, double step, std::string& kind) {
    const double w = step * rng.uniform(0.7, 3.0); // the width of the region's thin parts
    switch (rng.range(0, 7)) {
    case 0: { // a perforated plate: a disc with holes on a square pitch
        kind = "perforated plate";
        Region r{kind, {disc(0, 0, 1, 4, rng.uniform(0, 1))}};
        const double hole = rng.uniform(0.05, 0.15), pitch = 2 * hole + w;
        for (int i = -3; i <= 3 && r.contours.size() < 10; ++i)
            for (int j = -3; j <= 3 && r.contours.size() < 10; ++j)
                if (std::hypot(i * pitch, j * pitch) + hole + w < 1)
                    r.contours.push_back(disc(i * pitch, j * pitch, hole, rng.range(2, 4)));
        return r;
    }
    case 1: { // a flange: an annulus with bolt holes between its rims
        kind = "flange";
        const double bore = rng.uniform(0.3, 0.5), hole = std::min(0.12, (1 - bore - 2 * w) / 2);
        Region r{kind, {disc(0, 0, 1, 4), disc(0, 0, bore, rng.range(2, 4))}};
        const double pc = (1 + bore) / 2;
        const int n = std::min(8, int((kTwoPi * pc) / (2 * hole + w)));
        for (int i = 0; i < n && hole > 0.02; ++i)
            r.contours.push_back(
                disc(pc * std::cos(kTwoPi * i / n), pc * std::sin(kTwoPi * i / n), hole, 2));
        return r;
    }
    case 2: { // a finned tube: fins out from the wall, the bore a hole
        kind = "finned tube";
        const int n = rng.range(6, 12);
        Region r{kind, {polygon(finned_outline(n, 0.5, 1, std::min(w, 1.5 / n)))}};
        r.contours.push_back(disc(0, 0, 0.5 - rng.uniform(0.1, 0.2), rng.range(2, 4)));
        return r;
    }
    case 3: { // a heat sink: a base with thin fins on it
        kind = "heat sink";
        const double fin = std::min(std::max(0.5 * w, step * 0.7), 0.3);
        const double gap = std::min(w * rng.uniform(1, 2), 0.5);
        const int n = std::max(2, std::min(11, int(2 / (fin + gap))));
        const double width = n * fin + (n - 1) * gap, base = rng.uniform(0.2, 0.5);
        std::vector<Pt> o = {{-width / 2, -1}, {width / 2, -1}};
        for (int i = n - 1; i >= 0; --i) {
            const double x0 = -width / 2 + i * (fin + gap);
            if (i < n - 1) o.push_back({x0 + fin, -1 + base});
            o.push_back({x0 + fin, 1}), o.push_back({x0, 1});
            if (i > 0) o.push_back({x0, -1 + base});
        }
        return {kind, {polygon(o)}};
    }
    case 4: { // a baffled tank: baffles from the walls into the fluid, as slots of width w
        kind = "baffled tank";
        const int n = rng.range(1, 4);
        const double slot = std::min(w, 1.0 / (n + 1));
        std::vector<Pt> o = {{-1, -1}, {1, -1}};
        // Baffles from the right wall, then from the left, alternating heights.
        std::vector<double> ys;
        for (int i = 0; i < n; ++i) ys.push_back(-1 + 2.0 * (i + 1) / (n + 1));
        for (int i = 0; i < n; i += 2) {
            o.push_back({1, ys[size_t(i)] - slot / 2}),
                o.push_back({-0.3, ys[size_t(i)] - slot / 2});
            o.push_back({-0.3, ys[size_t(i)] + slot / 2}),
                o.push_back({1, ys[size_t(i)] + slot / 2});
        }
        o.push_back({1, 1}), o.push_back({-1, 1});
        for (int i = n - 1; i >= 0; --i)
            if (i % 2 == 1) {
                o.push_back({-1, ys[size_t(i)] + slot / 2}),
                    o.push_back({0.3, ys[size_t(i)] + slot / 2});
                o.push_back({0.3, ys[size_t(i)] - slot / 2}),
                    o.push_back({-1, ys[size_t(i)] - slot / 2});
            }
        return {kind, {polygon(o)}};
    }
    case 5: { // a nozzle: inlet, converging arc, throat of height about w, diverging cone
        kind = "nozzle";
        const double throat = std::max(w, 2 * step) / 2, in = 0.5, out = rng.uniform(0.25, 0.45);
        Contour c;
        const Pt a{-1, -in}, b{0, -throat}, d{1, -out}, e{1, out}, f{0, throat}, g{-1, in};
        c.push_back({a, b, {-0.5, -(in + throat) / 2 + 0.05}, true});
        c.push_back({b, d, {}, false});
        c.push_back({d, e, {}, false});
        c.push_back({e, f, {}, false});
        c.push_back({f, g, {-0.5, (in + throat) / 2 - 0.05}, true});
        c.push_back({g, a, {}, false});
        return {kind, {c}};
    }
    case 6: { // an annular gap, perhaps off centre
        kind = "annular gap";
        const double gap = std::max(w, 1.2 * step), off = rng.chance(0.5) ? 0 : gap * 0.3;
        return {kind, {disc(0, 0, 1, 4), disc(off, 0, 1 - gap - off, rng.range(3, 4), 0.3)}};
    }
    default: { // an impeller: a star of blades about a hub, the shaft a hole
        kind = "impeller";
        const int n = rng.range(3, 8);
        std::vector<std::array<double, 2>> ra;
        const double blade = std::min(std::max(w, step), 0.4 * std::sin(3.14159 / n));
        for (int i = 0; i < n; ++i) {
            const double a = kTwoPi * i / n, h = std::asin(std::min(0.9, blade / 2 / 0.35));
            ra.push_back({0.35, a - h}), ra.push_back({1, a - blade / 2}),
                ra.push_back({1, a + blade / 2}), ra.push_back({0.35, a + h});
        }
        return {kind, {polygon(polar(ra)), disc(0, 0, 0.15, 3)}};
    }
    }
}

// The narrowest part of a region, found apart from the programs: the least distance between
// points of two curves that share no end (sampled finely).
inline double narrowest(const Region& r) {
    std::vector<const Curve*> cs;
    for (const Contour& c : r.contours)
        for (const Curve& k : c) cs.push_back(&k);
    const auto same = [](const Pt& a, const Pt& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]) <=
               1e-9 * (1 + std::fabs(a[0]) + std::fabs(a[1]));
    };
    double best = INFINITY;
    for (size_t i = 0; i < cs.size(); ++i)
        for (size_t j = i + 1; j < cs.size(); ++j) {
            const Curve &a = *cs[i], &b = *cs[j];
            if (same(a.a, b.a) || same(a.a, b.b) || same(a.b, b.a) || same(a.b, b.b)) continue;
            for (int k = 0; k <= 64; ++k) {
                const Pt p = a.at(k / 64.0);
                for (int l = 0; l <= 64; ++l) {
                    const Pt q = b.at(l / 64.0);
                    best = std::min(best, std::hypot(p[0] - q[0], p[1] - q[1]));
                }
            }
        }
    // A hole is as narrow as its box's smaller side.
    for (size_t h = 1; h < r.contours.size(); ++h) {
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Curve& c : r.contours[h])
            for (int k = 0; k <= 64; ++k) {
                const Pt p = c.at(k / 64.0);
                x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
                y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
            }
        best = std::min({best, x1 - x0, y1 - y0});
    }
    return best;
}

// Turned by `angle`, scaled by `scale` and shifted by (sx, sy) times the scale; contours
// reversed at random, so that both directions occur.
inline void place(Region& r, Rng& rng, double angle, double scale, double sx, double sy) {
    const double c = std::cos(angle), s = std::sin(angle);
    const auto move = [&](Pt& p) {
        p = {scale * (c * p[0] - s * p[1] + sx), scale * (s * p[0] + c * p[1] + sy)};
    };
    for (Contour& ct : r.contours) {
        for (Curve& cv : ct) move(cv.a), move(cv.b), move(cv.m);
        if (rng.chance(0.5)) {
            std::reverse(ct.begin(), ct.end());
            for (Curve& cv : ct) std::swap(cv.a, cv.b);
        }
    }
}

// A random placement: no turn, a quarter turn or any angle; a scale from 1E-3 to 1E6; a shift
// of up to four extents.
inline void place_at_random(Region& r, Rng& rng) {
    const double turn = rng.chance(0.3)   ? 0.0
                        : rng.chance(0.3) ? 1.5707963267948966 * rng.range(1, 3)
                                          : rng.uniform(0, 6.283185307179586);
    const double scale = std::pow(10.0, rng.uniform(-3, 6));
    place(r, rng, turn, scale, rng.uniform(-4, 4), rng.uniform(-4, 4));
}

// ---- the meshers' runs ----------------------------------------------------------------------

// The command's items as kvd stores them: the REAL value and its INTEGER form.
inline void command(const char* keyword, std::initializer_list<double> items) {
    core::Keyword.set(keyword);
    int32_t k = 0;
    for (double v : items) {
        ++k;
        core::ItemReal(k) = float(v);
        core::ItemInt(k) = std::fabs(v) > 1.0e6 ? 0 : int32_t(std::floor(float(v) + 0.5f));
    }
    core::ItemCount = k;
}

// A contour mesher's run: VOSKAM (the MRG command) or GRELTAN (MCT), with its items.
struct Run {
    const char* program;
    int32_t ngx, ngy, nne, nsmo = 0, nref = 0;
    double wbnd = 1, control = 0.5;
    bool voskam() const { return std::string(program) == "VOSKAM"; }
    std::string describe() const {
        std::string d = std::string(program) + " " + std::to_string(ngx) + "x" +
                        std::to_string(ngy) + " " + std::to_string(nne) + "-node";
        if (voskam())
            d += " NSMO " + std::to_string(nsmo) + " NREF " + std::to_string(nref) + " WBND " +
                 std::to_string(wbnd) + " CONTROL " + std::to_string(control);
        return d;
    }
};

// Grids from 5 to max_grid, 3- or 6-node elements, VOSKAM's smoothing, one refinement on the
// smaller grids, weights and controls.
inline Run random_run(Rng& rng, const char* program, int32_t max_grid = 30) {
    Run r{program, rng.range(5, max_grid), rng.range(5, max_grid), rng.chance(0.5) ? 3 : 6};
    if (r.voskam()) {
        r.nsmo = rng.range(-2, 3);
        r.nref = std::max(r.ngx, r.ngy) <= 14 && rng.chance(0.3) ? 1 : 0;
        r.wbnd = rng.chance(0.5) ? 1.0 : rng.uniform(0.5, 2);
        r.control = rng.range(0, 4) * 0.5;
    }
    return r;
}

// The run's command for contours 1..nct.
inline void put_command(const Run& r, int32_t nct) {
    if (r.voskam())
        command("MRG", {double(nct), double(r.ngx), double(r.ngy), double(r.nne), 0, double(r.nsmo),
                        double(r.nref), r.wbnd, r.control});
    else
        command("MCT", {double(nct), double(r.ngx), double(r.ngy), double(r.nne), 0});
}

// Key points, curves and contours 1..n of the region, in single precision as the model holds
// them; a curve's end is the key point the next curve starts from. TOL as a new model has it.
// With `shared` false every curve has end points of its own, at the places of the ends of the
// curves it meets: the contour is closed by where its curves end, not by point numbers.
inline void put_into_model(const Region& r, bool shared = true) {
    core::NPT = 0, core::NCR = 0, core::NCONT = 0;
    const auto point = [](const Pt& p) {
        const int32_t k = core::NPT + 1;
        core::NPT = k;
        core::XPT(k) = float(p[0]), core::YPT(k) = float(p[1]);
        return k;
    };
    for (const Contour& ct : r.contours) {
        const int32_t c = core::NCONT + 1;
        core::NCONT = c;
        core::NCONTC(c) = int32_t(ct.size());
        const int32_t first = point(ct.front().a);
        int32_t start = first;
        for (size_t j = 0; j < ct.size(); ++j) {
            if (!shared && j > 0) start = point(ct[j].a);
            const int32_t end = j + 1 == ct.size() && shared ? first : point(ct[j].b);
            const int32_t cr = core::NCR + 1;
            core::NCR = cr;
            core::ICR(1, cr) = start, core::ICR(2, cr) = end;
            core::NCRP(cr) = ct[j].arc ? 3 : 2;
            if (ct[j].arc) core::ICR(3, cr) = point(ct[j].m);
            core::ICRCT(int32_t(j) + 1, c) = cr;
            start = end;
        }
    }
    core::setr(261, 2.0e-4f); // TOL
}

// The region as the model holds it: contours 1..nct, coordinates as stored.
inline Region region_in_model(int32_t nct) {
    Region r{"model", {}};
    const auto at = [](int32_t p) { return Pt{double(core::XPT(p)), double(core::YPT(p))}; };
    for (int32_t c = 1; c <= nct; ++c) {
        Contour ct;
        for (int32_t j = 1; j <= core::NCONTC(c); ++j) {
            const int32_t cr = core::ICRCT(j, c);
            Curve cv{at(core::ICR(1, cr)), at(core::ICR(2, cr)), {}, core::NCRP(cr) == 3};
            if (cv.arc) cv.m = at(core::ICR(3, cr));
            ct.push_back(cv);
        }
        r.contours.push_back(ct);
    }
    return r;
}

// ---- the check ------------------------------------------------------------------------------

// Signed area between a curve's piece u0..u1 and its chord, positive when the piece bulges to
// the right of the chord run from u0 to u1 (the tangent at the middle parameter is parallel
// to the chord, so the sliver is 4/3 of the triangle on it).
inline double sliver(const Curve& c, double u0, double u1) {
    if (!c.arc) return 0;
    const Pt p = c.at(u0), q = c.at(u1), m = c.at((u0 + u1) / 2);
    return -(4.0 / 3.0) * ((q[0] - p[0]) * (m[1] - p[1]) - (q[1] - p[1]) * (m[0] - p[0])) / 2;
}

inline double curve_length(const Curve& c) {
    if (!c.arc) return std::hypot(c.b[0] - c.a[0], c.b[1] - c.a[1]);
    // Gauss-Legendre, 5 points on each of 16 pieces.
    const double g[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                         0.9061798459386640};
    const double w[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                         0.4786286704993665, 0.2369268850561891};
    double len = 0;
    for (int p = 0; p < 16; ++p)
        for (int k = 0; k < 5; ++k) {
            const double u = (p + (g[k] + 1) / 2) / 16;
            double d[2];
            for (int j = 0; j < 2; ++j)
                d[j] = (4 * c.m[size_t(j)] - 3 * c.a[size_t(j)] - c.b[size_t(j)]) +
                       4 * (c.a[size_t(j)] + c.b[size_t(j)] - 2 * c.m[size_t(j)]) * u;
            len += w[k] / 32 * std::hypot(d[0], d[1]);
        }
    return len;
}

// Area enclosed by a contour (chords and the slivers of its arcs), positive counter-clockwise.
inline double contour_area(const Contour& ct) {
    double a = 0;
    for (const Curve& c : ct) a += (c.a[0] * c.b[1] - c.b[0] * c.a[1]) / 2 + sliver(c, 0, 1);
    return a;
}

// The parameter of the point of curve c nearest to p, and its distance.
inline double nearest_on(const Curve& c, const Pt& p, double& dist) {
    double best = 0, d2 = 1e300;
    const int steps = c.arc ? 256 : 1;
    if (!c.arc) {
        const double dx = c.b[0] - c.a[0], dy = c.b[1] - c.a[1], l2 = dx * dx + dy * dy;
        best =
            l2 > 0 ? std::clamp(((p[0] - c.a[0]) * dx + (p[1] - c.a[1]) * dy) / l2, 0.0, 1.0) : 0.0;
    } else {
        for (int k = 0; k <= steps; ++k) {
            const Pt q = c.at(double(k) / steps);
            const double e = (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]);
            if (e < d2) d2 = e, best = double(k) / steps;
        }
        // Golden section on the bracket around the best sample.
        double lo = std::max(0.0, best - 1.0 / steps), hi = std::min(1.0, best + 1.0 / steps);
        for (int it = 0; it < 80; ++it) {
            const double m1 = lo + (hi - lo) * 0.381966, m2 = hi - (hi - lo) * 0.381966;
            const Pt q1 = c.at(m1), q2 = c.at(m2);
            const double e1 = std::hypot(q1[0] - p[0], q1[1] - p[1]);
            const double e2 = std::hypot(q2[0] - p[0], q2[1] - p[1]);
            if (e1 < e2)
                hi = m2;
            else
                lo = m1;
        }
        best = (lo + hi) / 2;
    }
    const Pt q = c.at(best);
    dist = std::hypot(q[0] - p[0], q[1] - p[1]);
    return best;
}

struct MeshReport {
    bool ok = true;
    std::string why;           // the first fault found
    int32_t elements = 0;      // corner triangles checked
    double area = 0;           // of the elements
    double expected = 0;       // of the region less the slivers of its arcs
    double region_area = 0;    // of the region
    double bound = 0;          // what the single-precision node coordinates allow
    double free_length = 0;    // of the element sides on the boundary
    double contour_length = 0; // of the contours' curves
    double linear_error = 0;   // largest difference of the solved field, relative to its range
    int32_t interior = 0;      // nodes solved for
    double smallest = 180, largest = 0; // corner angles of the elements, in degrees
    bool refused = false;               // the program stopped (why holds what it said)
    void fail(const std::string& w) {
        if (ok) why = w;
        ok = false;
    }
};

// Nodes the elements first..NE use, at model coordinates.
inline Pt node_at(int32_t n) { return {double(core::XND(n)), double(core::YND(n))}; }

// Solves the Laplace equation with linear elements on the triangles (by node number) with the
// field a x + b y + c held at the `fixed` nodes, and returns the largest difference from that
// field at the other nodes over the field's range. Conjugate gradients in double.
inline double linear_field_error(const std::vector<std::array<int32_t, 3>>& tris,
                                 const std::vector<char>& fixed, int32_t& interior) {
    const int32_t n = int32_t(fixed.size());
    // Field and centre from the nodes' spread, so that the numbers stay of one size.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const auto& t : tris)
        for (int32_t v : t) {
            const Pt p = node_at(v);
            x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]),
            y1 = std::max(y1, p[1]);
        }
    const double sx = std::max(x1 - x0, 1e-300), sy = std::max(y1 - y0, 1e-300);
    const auto field = [&](int32_t v) {
        const Pt p = node_at(v);
        return 0.3 + 1.7 * (p[0] - x0) / sx - 0.9 * (p[1] - y0) / sy;
    };
    // Rows of the stiffness matrix: (column, value) pairs, a handful per node.
    struct Row : std::vector<std::pair<int32_t, double>> {
        double& operator[](int32_t c) {
            for (auto& e : *this)
                if (e.first == c) return e.second;
            return emplace_back(c, 0.0).second;
        }
    };
    std::vector<Row> K(static_cast<size_t>(n));
    for (const auto& t : tris) {
        Pt p[3];
        for (int k = 0; k < 3; ++k) p[k] = node_at(t[size_t(k)]);
        double b[3], c[3];
        for (int k = 0; k < 3; ++k) {
            b[k] = p[(k + 1) % 3][1] - p[(k + 2) % 3][1];
            c[k] = p[(k + 2) % 3][0] - p[(k + 1) % 3][0];
        }
        const double twice =
            (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                K[size_t(t[size_t(i)])][t[size_t(j)]] += (b[i] * b[j] + c[i] * c[j]) / (2 * twice);
    }
    std::vector<double> u(size_t(n), 0), r(size_t(n), 0), d, q(size_t(n), 0);
    std::vector<char> used(size_t(n), 0);
    for (const auto& t : tris)
        for (int32_t v : t) used[size_t(v)] = 1;
    for (int32_t v = 0; v < n; ++v)
        if (used[size_t(v)] && fixed[size_t(v)]) u[size_t(v)] = field(v);
    const auto free_node = [&](int32_t v) { return used[size_t(v)] && !fixed[size_t(v)]; };
    interior = 0;
    for (int32_t v = 0; v < n; ++v) {
        if (!free_node(v)) continue;
        ++interior;
        double s = 0;
        for (auto [w, k] : K[size_t(v)]) s += k * u[size_t(w)];
        r[size_t(v)] = -s;
    }
    d = r;
    double rr = 0, r0 = 0;
    for (double e : r) rr += e * e;
    r0 = rr;
    for (int it = 0; it < 20 * n + 100 && rr > 1e-30 * std::max(r0, 1e-300); ++it) {
        double dq = 0;
        for (int32_t v = 0; v < n; ++v) {
            if (!free_node(v)) continue;
            double s = 0;
            for (auto [w, k] : K[size_t(v)])
                if (free_node(w)) s += k * d[size_t(w)];
            q[size_t(v)] = s, dq += d[size_t(v)] * s;
        }
        if (!(dq > 0)) break;
        const double alpha = rr / dq;
        double rn = 0;
        for (int32_t v = 0; v < n; ++v) {
            if (!free_node(v)) continue;
            u[size_t(v)] += alpha * d[size_t(v)];
            r[size_t(v)] -= alpha * q[size_t(v)];
            rn += r[size_t(v)] * r[size_t(v)];
        }
        for (int32_t v = 0; v < n; ++v) d[size_t(v)] = r[size_t(v)] + rn / rr * d[size_t(v)];
        rr = rn;
    }
    double err = 0;
    for (int32_t v = 0; v < n; ++v)
        if (free_node(v)) err = std::max(err, std::fabs(u[size_t(v)] - field(v)));
    return err / 2.6; // the field's range over the nodes' box
}

// The elements first..NE against the region bounded by contours 1..nct of the model: 3-node
// elements as they are, 6-node elements through the four triangles of their corners and
// mid-side nodes. `halved`: the mid-side nodes must halve the sides they stand on (the
// surface generator's stand where its map puts them).
inline MeshReport check_region_mesh(int32_t first, int32_t nct, bool halved = true) {
    MeshReport rep;
    const Region reg = region_in_model(nct);
    double extent = 0;
    for (const Contour& ct : reg.contours)
        for (const Curve& c : ct)
            for (const Pt& p : {c.a, c.b})
                extent = std::max({extent, std::fabs(p[0]), std::fabs(p[1])});
    // A node computed on a curve is off it by the rounding of its two coordinates to single
    // precision (and the key points' own digits are what the curves are).
    const double delta = 4 * 0x1p-23 * extent;
    for (size_t k = 0; k < reg.contours.size(); ++k) {
        const double a = contour_area(reg.contours[k]);
        rep.region_area += k == 0 ? std::fabs(a) : -std::fabs(a);
        for (const Curve& c : reg.contours[k]) rep.contour_length += curve_length(c);
    }

    std::vector<std::array<int32_t, 3>> corners, solve;
    for (int32_t e = first; e <= core::NE; ++e) {
        const int32_t at = core::LUE(e), count = std::abs(core::MUE(e)) - std::abs(core::MUX(e));
        int32_t v[6];
        for (int32_t k = 0; k < std::min(count, 6); ++k) v[k] = core::IUE(at + k + 1);
        for (int32_t k = 0; k < std::min(count, 6); ++k)
            if (v[k] < 1 || v[k] > core::ND) {
                rep.fail("element " + std::to_string(e) + " names node " + std::to_string(v[k]));
                return rep;
            }
        corners.push_back({v[0], v[1], v[2]});
        if (count == 6) {
            // A side along a curve of the region has its mid-side node on the curve.
            const auto on_a_curve = [&](const Pt& a, const Pt& b, const Pt& m) {
                for (const Contour& ct : reg.contours)
                    for (const Curve& c : ct) {
                        double da, db, dm;
                        (void)nearest_on(c, a, da), (void)nearest_on(c, b, db),
                            (void)nearest_on(c, m, dm);
                        if (std::max({da, db, dm}) <= 4 * delta) return true;
                    }
                return false;
            };
            for (int k = 0; k < 3 && halved; ++k) {
                const Pt a = node_at(v[k]), b = node_at(v[(k + 1) % 3]), m = node_at(v[3 + k]);
                if ((std::fabs(m[0] - (a[0] + b[0]) / 2) > delta ||
                     std::fabs(m[1] - (a[1] + b[1]) / 2) > delta) &&
                    !on_a_curve(a, b, m))
                    rep.fail("element " + std::to_string(e) + ": a mid-side node off its side");
            }
            solve.push_back({v[0], v[3], v[5]}), solve.push_back({v[1], v[4], v[3]});
            solve.push_back({v[2], v[5], v[4]}), solve.push_back({v[3], v[4], v[5]});
        } else {
            solve.push_back({v[0], v[1], v[2]});
        }
    }
    rep.elements = int32_t(corners.size());
    // The elements' angles from their sides (law of cosines, in double).
    for (const auto& t : corners)
        for (int k = 0; k < 3; ++k) {
            const Pt p = node_at(t[size_t(k)]), q = node_at(t[size_t((k + 1) % 3)]),
                     o = node_at(t[size_t((k + 2) % 3)]);
            const double a = std::hypot(q[0] - p[0], q[1] - p[1]),
                         b = std::hypot(o[0] - p[0], o[1] - p[1]),
                         c = std::hypot(q[0] - o[0], q[1] - o[1]);
            const double deg =
                std::acos(std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0, 1.0)) *
                57.29577951308232;
            rep.smallest = std::min(rep.smallest, deg), rep.largest = std::max(rep.largest, deg);
        }
    if (corners.empty()) {
        rep.fail("no elements");
        return rep;
    }
    // Turning, and the sides.
    std::map<std::pair<int32_t, int32_t>, int32_t> sides; // directed side -> uses
    for (const auto& t : solve) {
        const Pt p = node_at(t[0]), q = node_at(t[1]), r = node_at(t[2]);
        if (felib::orientation(p[0], p[1], q[0], q[1], r[0], r[1]) <= 0) {
            char at[160];
            std::snprintf(at, sizeof at, " at (%.9g, %.9g) (%.9g, %.9g) (%.9g, %.9g)", p[0], p[1],
                          q[0], q[1], r[0], r[1]);
            rep.fail("a triangle (" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " +
                     std::to_string(t[2]) + ") that is flat or turns clockwise" + at);
        }
        for (int k = 0; k < 3; ++k) ++sides[{t[size_t(k)], t[size_t((k + 1) % 3)]}];
    }
    for (const auto& t : solve) {
        const Pt p = node_at(t[0]), q = node_at(t[1]), r = node_at(t[2]);
        rep.area += ((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2;
    }
    std::vector<char> fixed(size_t(core::ND) + 1, 0);
    // Sides of one element, by curve: (u0, u1, from, to) in the direction of the curve.
    std::vector<std::vector<std::array<double, 4>>> on_curve;
    std::vector<const Curve*> curves;
    for (const Contour& ct : reg.contours)
        for (const Curve& c : ct) curves.push_back(&c);
    on_curve.resize(curves.size());
    // The boundary: sides of one element, from node to node with the element on the left.
    std::map<int32_t, int32_t> next, prev;
    for (const auto& [s, uses] : sides) {
        if (uses > 1) {
            rep.fail("side " + std::to_string(s.first) + "-" + std::to_string(s.second) +
                     " used twice in one direction");
            continue;
        }
        if (sides.count({s.second, s.first})) continue;
        if (next.count(s.first) || prev.count(s.second)) {
            rep.fail("the boundary passes node " +
                     std::to_string(next.count(s.first) ? s.first : s.second) + " twice");
            continue;
        }
        const Pt p = node_at(s.first), q = node_at(s.second);
        fixed[size_t(s.first)] = fixed[size_t(s.second)] = 1;
        rep.free_length += std::hypot(q[0] - p[0], q[1] - p[1]);
        next[s.first] = s.second, prev[s.second] = s.first;
    }
    const auto off_curves = [&](const Pt& p) {
        double best = 1e300, d;
        for (const Curve* c : curves) (void)nearest_on(*c, p, d), best = std::min(best, d);
        return best;
    };
    double off_boundary = 0; // area the rounding of boundary nodes may move
    // A node off the curves on the boundary must lie on the chord between its neighbours there
    // (mid-side nodes, and the points refinement adds, on an element side along an arc): the
    // chord stands for the sides either side of it.
    for (bool again = true; again;) {
        again = false;
        for (auto it = next.begin(); it != next.end();) {
            const int32_t n = it->first;
            const Pt p = node_at(n);
            if (!prev.count(n) || off_curves(p) <= delta) {
                ++it;
                continue;
            }
            const int32_t a = prev[n], b = it->second;
            const Pt pa = node_at(a), pb = node_at(b);
            const double len = std::hypot(pb[0] - pa[0], pb[1] - pa[1]);
            const double across = len > 0 ? std::fabs((pb[0] - pa[0]) * (p[1] - pa[1]) -
                                                      (pb[1] - pa[1]) * (p[0] - pa[0])) /
                                                len
                                          : 1e300;
            const double along =
                len > 0
                    ? ((pb[0] - pa[0]) * (p[0] - pa[0]) + (pb[1] - pa[1]) * (p[1] - pa[1])) / len
                    : -1;
            if (a == b || across > delta || along <= 0 || along >= len) {
                ++it;
                continue; // reported below as a side off the contours
            }
            next[a] = b, prev[b] = a;
            prev.erase(n);
            it = next.erase(it);
            again = true;
            off_boundary += across * len / 2;
        }
    }
    for (const auto& [from, to] : next) {
        const Pt p = node_at(from), q = node_at(to);
        size_t best = curves.size();
        double bu0 = 0, bu1 = 0, worst = 1e300;
        for (size_t i = 0; i < curves.size(); ++i) {
            double d0, d1;
            const double u0 = nearest_on(*curves[i], p, d0), u1 = nearest_on(*curves[i], q, d1);
            if (std::max(d0, d1) < worst) worst = std::max(d0, d1), best = i, bu0 = u0, bu1 = u1;
        }
        if (best == curves.size() || worst > delta) {
            rep.fail("a side of one element off the contours, from (" + std::to_string(p[0]) +
                     ", " + std::to_string(p[1]) + ") to (" + std::to_string(q[0]) + ", " +
                     std::to_string(q[1]) + "), " + std::to_string(worst / extent) +
                     " of the extent away");
            continue;
        }
        off_boundary += std::hypot(q[0] - p[0], q[1] - p[1]) * worst;
        on_curve[best].push_back({bu0, bu1, double(from), double(to)});
    }
    // Along every curve the sides run once from end to end.
    double slivers = 0;
    for (size_t i = 0; i < curves.size(); ++i) {
        auto v = on_curve[i];
        for (auto& e : v) {
            slivers += sliver(*curves[i], e[0], e[1]);
            if (e[0] > e[1]) std::swap(e[0], e[1]), std::swap(e[2], e[3]);
        }
        std::sort(v.begin(), v.end());
        const Curve& c = *curves[i];
        const auto at_point = [&](double node, const Pt& p) {
            const Pt q = node_at(int32_t(node));
            return std::hypot(q[0] - p[0], q[1] - p[1]) <= delta;
        };
        bool whole = !v.empty() && at_point(v.front()[2], c.a) && at_point(v.back()[3], c.b);
        for (size_t k = 1; k < v.size() && whole; ++k) whole = v[k][2] == v[k - 1][3];
        if (!whole) {
            rep.fail("the sides along the curve from (" + std::to_string(c.a[0]) + ", " +
                     std::to_string(c.a[1]) + ") to (" + std::to_string(c.b[0]) + ", " +
                     std::to_string(c.b[1]) + ") do not run once from end to end");
        }
    }
    rep.expected = rep.region_area - slivers;
    rep.bound = 1e-9 * rep.region_area + off_boundary + 64 * 0x1p-52 * extent * extent;
    if (!(std::fabs(rep.area - rep.expected) <= rep.bound))
        rep.fail("area " + std::to_string(rep.area) + " where the region has " +
                 std::to_string(rep.expected) + " (within " + std::to_string(rep.bound) +
                 "; region " + std::to_string(rep.region_area) + ", slivers " +
                 std::to_string(slivers) + ")");
    if (rep.ok) rep.linear_error = linear_field_error(solve, fixed, rep.interior);
    if (!(rep.linear_error < 1e-9))
        rep.fail("the linear field off by " + std::to_string(rep.linear_error));
    return rep;
}

} // namespace korvid::tools::regions
