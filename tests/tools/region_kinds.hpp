// Plane regions of the kinds users draw and the meshers were never tuned to: tube bundles,
// spiral channels, keyholes, plates with holes, stars, weld beads, venturis, corners of 1, 179
// and 359 degrees, annuli of small gaps and discs of arcs. Each is about 2 across about the
// origin; `w` is the width of its thin parts (ligaments, channels, throats, gaps).
#pragma once
#include "region_meshes.hpp"

#include <string>

namespace korvid::tools::regions {

// An arc from a to b through m: the parabola the model's 3-point curve is.
inline Curve arc(const Pt& a, const Pt& b, const Pt& m) { return {a, b, m, true}; }

// The piece of the circle about (cx, cy) of radius r from angle a to angle b (either way) as
// n arcs.
inline Contour circle_arcs(double cx, double cy, double r, double a, double b, int n) {
    Contour c;
    const auto at = [&](double t) { return Pt{cx + r * std::cos(t), cy + r * std::sin(t)}; };
    for (int i = 0; i < n; ++i) {
        const double t0 = a + (b - a) * i / n, t1 = a + (b - a) * (i + 1) / n;
        c.push_back(arc(at(t0), at(t1), at((t0 + t1) / 2)));
    }
    return c;
}

// Joins pieces into one contour: each piece starts where the one before ends.
inline Contour joined(std::initializer_list<Contour> pieces) {
    Contour c;
    for (const Contour& p : pieces) c.insert(c.end(), p.begin(), p.end());
    return c;
}

inline Contour line(const Pt& a, const Pt& b) { return {{a, b, {}, false}}; }

// The kinds by name; `make` draws one of the kind with the width w of its thin parts.
inline const std::vector<std::string>& region_kinds() {
    static const std::vector<std::string> k = {
        "tube bundle", "spiral",      "keyhole",  "hole plate", "star",
        "weld bead",   "venturi",     "corner 1", "corner 179", "corner 359",
        "narrow gap",  "disc of arcs"};
    return k;
}

inline Region kind_region(const std::string& kind, Rng& rng, double w) {
    Region r{kind, {}};
    if (kind == "tube bundle") {
        // Tubes on a triangular pitch in a shell; the ligament between tubes is w.
        const double tube = rng.uniform(0.12, 0.2), pitch = 2 * tube + w;
        r.contours.push_back(rng.chance(0.5) ? disc(0, 0, 1, 4, rng.uniform(0, 1))
                                             : polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
        const double h = pitch * 0.8660254037844386;
        for (int j = -2; j <= 2; ++j)
            for (int i = -2; i <= 2; ++i) {
                const double cx = (i + (j % 2 != 0 ? 0.5 : 0)) * pitch, cy = j * h;
                if (std::hypot(cx, cy) + tube + w > 0.98 || r.contours.size() >= 10) continue;
                r.contours.push_back(disc(cx, cy, tube, rng.range(2, 4), rng.uniform(0, 1)));
            }
        if (r.contours.size() == 1) r.contours.push_back(disc(0, 0, tube, 3));
        return r;
    }
    if (kind == "spiral") {
        // A channel of width w along an Archimedean spiral of one and a half turns, its walls
        // arcs through points of the spiral, closed by straight ends.
        const double turns = rng.uniform(1.0, 1.6), r0 = rng.uniform(0.15, 0.3);
        const int n = std::min(23, int(8 * turns) + 2);
        const double pitch = (1 - r0) / turns;
        const double ww = std::min(w, 0.45 * pitch);
        const auto at = [&](double t, double off) {
            const double rr = r0 + pitch * t / kTwoPi + off;
            return Pt{rr * std::cos(t), rr * std::sin(t)};
        };
        const double t1 = kTwoPi * turns;
        Contour c;
        for (int i = 0; i < n; ++i) { // the outer wall outwards
            const double a = t1 * i / n, b = t1 * (i + 1) / n;
            c.push_back(arc(at(a, ww / 2), at(b, ww / 2), at((a + b) / 2, ww / 2)));
        }
        c.push_back({at(t1, ww / 2), at(t1, -ww / 2), {}, false});
        for (int i = n; i > 0; --i) { // the inner wall back in
            const double a = t1 * i / n, b = t1 * (i - 1) / n;
            c.push_back(arc(at(a, -ww / 2), at(b, -ww / 2), at((a + b) / 2, -ww / 2)));
        }
        c.push_back({at(0, -ww / 2), at(0, ww / 2), {}, false});
        r.contours.push_back(c);
        return r;
    }
    if (kind == "keyhole") {
        // A round hole with a slot of width w out to the plate's edge, in a square plate: the
        // region is the plate less the keyhole, so the slot's walls run from the edge inwards.
        const double hole = rng.uniform(0.25, 0.5), half = std::min(w, hole) / 2;
        const double a = std::asin(half / hole);
        // Counter-clockwise round the plate, in along the slot's lower wall, round the hole
        // clockwise, and out along the upper wall.
        const Pt in_lo{1, -half}, in_hi{1, half};
        const Pt h_lo{hole * std::cos(a), -half}, h_hi{hole * std::cos(a), half};
        r.contours.push_back(
            joined({line(in_hi, {1, 1}), line({1, 1}, {-1, 1}), line({-1, 1}, {-1, -1}),
                    line({-1, -1}, {1, -1}), line({1, -1}, in_lo), line(in_lo, h_lo),
                    circle_arcs(0, 0, hole, -a, -(kTwoPi - a), 4), line(h_hi, in_hi)}));
        return r;
    }
    if (kind == "hole plate") {
        // A rectangular plate with a row or a grid of holes, round or square, w apart.
        const double aspect = rng.uniform(0.5, 1);
        r.contours.push_back(polygon({{-1, -aspect}, {1, -aspect}, {1, aspect}, {-1, aspect}}));
        const int nx = rng.range(1, 3), ny = rng.range(1, 3);
        const double s = std::min((2 - (nx + 1) * w) / nx, (2 * aspect - (ny + 1) * w) / ny);
        if (!(s > 0.05)) {
            r.contours.push_back(disc(0, 0, 0.3, 3));
            return r;
        }
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                const double cx = -1 + w + s / 2 + i * (s + w),
                             cy = -aspect + w + s / 2 + j * (s + w);
                if (rng.chance(0.5))
                    r.contours.push_back(disc(cx, cy, s / 2, rng.range(2, 4)));
                else
                    r.contours.push_back(polygon({{cx - s / 2, cy - s / 2},
                                                  {cx + s / 2, cy - s / 2},
                                                  {cx + s / 2, cy + s / 2},
                                                  {cx - s / 2, cy + s / 2}}));
            }
        return r;
    }
    if (kind == "star") {
        // A star of 4 to 9 points: tips from about 15 to 70 degrees.
        const int n = rng.range(4, 9);
        const double inner = rng.uniform(0.35, 0.7);
        std::vector<std::array<double, 2>> ra;
        for (int i = 0; i < n; ++i)
            ra.push_back({1, kTwoPi * i / n}), ra.push_back({inner, kTwoPi * (i + 0.5) / n});
        r.contours.push_back(polygon(polar(ra)));
        return r;
    }
    if (kind == "weld bead") {
        // A butt weld: a plate of thickness t, the bead a shallow arc over the joint and the
        // root a smaller one under it, each meeting the plate's faces almost straight on.
        const double t = rng.uniform(0.3, 0.6), bead = rng.uniform(0.03, 0.15),
                     gap = rng.uniform(0.2, 0.5);
        const double root = rng.uniform(0.01, 0.05);
        r.contours.push_back(joined({line({-1, -t / 2}, {-gap / 2, -t / 2}),
                                     {arc({-gap / 2, -t / 2}, {gap / 2, -t / 2},
                                          {0, -t / 2 - root})},
                                     line({gap / 2, -t / 2}, {1, -t / 2}), line({1, -t / 2}, {1, t / 2}),
                                     line({1, t / 2}, {gap, t / 2}),
                                     {arc({gap, t / 2}, {-gap, t / 2}, {0, t / 2 + bead})},
                                     line({-gap, t / 2}, {-1, t / 2}),
                                     line({-1, t / 2}, {-1, -t / 2})}));
        return r;
    }
    if (kind == "venturi") {
        // A converging arc, a throat of height w, a long diverging cone.
        const double in = rng.uniform(0.3, 0.5), out = rng.uniform(0.25, 0.45), th = w / 2;
        const double xt = rng.uniform(-0.6, -0.2);
        r.contours.push_back(joined({{arc({-1, -in}, {xt, -th}, {(xt - 1) / 2, -(in + th) / 2 + 0.04})},
                                     line({xt, -th}, {1, -out}), line({1, -out}, {1, out}),
                                     line({1, out}, {xt, th}),
                                     {arc({xt, th}, {-1, in}, {(xt - 1) / 2, (in + th) / 2 - 0.04})},
                                     line({-1, in}, {-1, -in})}));
        return r;
    }
    if (kind == "corner 1" || kind == "corner 179" || kind == "corner 359") {
        const double deg = kind == "corner 1" ? 1 : kind == "corner 179" ? 179 : 359;
        const double a = deg * kTwoPi / 360;
        if (deg < 90) {
            // A plate ending in a blade whose tip is the sharp corner: the blade's sides meet at
            // the tip at the angle and run out to the plate.
            const double len = rng.uniform(0.8, 1.2), h = len * std::tan(a / 2);
            r.contours.push_back(
                polygon({{-1, -1}, {0, -1}, {0, -h}, {len, 0}, {0, h}, {0, 1}, {-1, 1}}));
        } else if (deg < 180) {
            // A square one side of which bends by a degree at its middle.
            const double k = std::tan((kTwoPi / 2 - a) / 2);
            r.contours.push_back(polygon({{-1, -1}, {1, -1}, {1, 1}, {0, 1 + k}, {-1, 1}}));
        } else {
            // A square with a slit into it from one side, the slit's sides a degree apart at
            // its end: the region turns by 359 degrees round it.
            const double len = rng.uniform(0.8, 1.4), h = len * std::tan((kTwoPi - a) / 2);
            r.contours.push_back(
                polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, h}, {-1 + len, 0}, {-1, -h}}));
        }
        return r;
    }
    if (kind == "narrow gap") {
        // An annulus whose gap is a thousandth of its radius.
        r.contours.push_back(disc(0, 0, 1, 4));
        r.contours.push_back(disc(0, 0, 0.999, 4));
        return r;
    }
    // A disc of four arcs.
    r.contours.push_back(disc(0, 0, 1, 4));
    return r;
}

} // namespace korvid::tools::regions
