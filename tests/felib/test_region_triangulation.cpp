// Exact orientation tests and the triangulation of a region bounded by segments.
#include "felib/mesh_constrained.hpp"
#include "felib/mesh_orientation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace korvid::felib;

namespace {

// The sign of the turn of three points with whole-number coordinates, in 128-bit integers.
int exact_turn(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const __int128 d = __int128(bx - ax) * (cy - ay) - __int128(by - ay) * (cx - ax);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

// Points on a line through whole-number points far from the origin, nudged by one unit or not,
// at exponents as far as products of coordinates stay normal numbers; and points a few units
// of the last digit from 0.5 against a line through (12, 12) and (24, 24), where a plain double
// determinant gets the sign wrong over and over. The sign is always that of integers.
TEST(Orientation, NearlyOnOneLineAtAnyExponent) {
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int64_t> big(-(int64_t(1) << 40), int64_t(1) << 40);
    std::uniform_int_distribution<int> nudge(-1, 1);
    for (int k = 0; k < 20000; ++k) {
        const int64_t ax = big(rng), ay = big(rng), dx = big(rng) >> 20, dy = big(rng) >> 20;
        const int64_t s = big(rng) >> 22, t = big(rng) >> 22;
        const int64_t bx = ax + s * dx, by = ay + s * dy;
        const int64_t cx = ax + t * dx + nudge(rng), cy = ay + t * dy + nudge(rng);
        const int want = exact_turn(ax, ay, bx, by, cx, cy);
        for (int e : {-400, -60, 0, 60, 400}) {
            const auto f = [e](int64_t v) { return std::ldexp(double(v), e); };
            EXPECT_EQ(orientation(f(ax), f(ay), f(bx), f(by), f(cx), f(cy)), want)
                << ax << " " << ay << " " << bx << " " << by << " " << cx << " " << cy << " 2^"
                << e;
        }
    }
    int naive_wrong = 0;
    for (int64_t i = 0; i < 64; ++i)
        for (int64_t j = 0; j < 64; ++j) {
            // In units of 2^-53: a = (0.5, 0.5) + (i, j) units, b = (12, 12), c = (24, 24).
            const int64_t u = int64_t(1) << 53;
            const int want = exact_turn(u / 2 + i, u / 2 + j, 12 * u, 12 * u, 24 * u, 24 * u);
            const double ax = 0.5 + std::ldexp(double(i), -53),
                         ay = 0.5 + std::ldexp(double(j), -53);
            EXPECT_EQ(orientation(ax, ay, 12, 12, 24, 24), want) << i << " " << j;
            const double naive = (ax - 24) * (12 - 24) - (ay - 24) * (12 - 24);
            naive_wrong += (naive > 0 ? 1 : naive < 0 ? -1 : 0) != want;
        }
    EXPECT_GT(naive_wrong, 100); // the cases are hard ones
}

// A triangulation of the region: every triangle counter-clockwise, every side inside shared
// by two triangles the opposite way round, the sides of one triangle exactly the boundary
// segments' pieces; its area in whole numbers.
struct Checked {
    bool ok = true;
    std::string why;
    __int128 twice_area = 0;
};

Checked check(const std::vector<int64_t>& X, const std::vector<int64_t>& Y,
              const std::vector<std::array<int32_t, 2>>& boundary, const RegionTriangulation& r) {
    Checked c;
    std::map<std::pair<int32_t, int32_t>, int> sides;
    for (const auto& t : r.triangles) {
        const int turn = exact_turn(X[size_t(t[0])], Y[size_t(t[0])], X[size_t(t[1])],
                                    Y[size_t(t[1])], X[size_t(t[2])], Y[size_t(t[2])]);
        if (turn == 0) c.ok = false, c.why = "a flat triangle";
        // Kept triangles keep their own order: count them the way they turn.
        const bool ccw = turn > 0;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = t[size_t(k)], b = t[size_t((k + 1) % 3)];
            ++sides[ccw ? std::pair{a, b} : std::pair{b, a}];
        }
        const __int128 twice =
            __int128(X[size_t(t[1])] - X[size_t(t[0])]) * (Y[size_t(t[2])] - Y[size_t(t[0])]) -
            __int128(Y[size_t(t[1])] - Y[size_t(t[0])]) * (X[size_t(t[2])] - X[size_t(t[0])]);
        c.twice_area += twice > 0 ? twice : -twice;
    }
    // Sides of one triangle must lie on boundary segments.
    for (const auto& [s, n] : sides) {
        if (n > 1) c.ok = false, c.why = "a side used twice one way";
        if (sides.count({s.second, s.first})) continue;
        bool on = false;
        for (const auto& b : boundary) {
            const int64_t ax = X[size_t(b[0])], ay = Y[size_t(b[0])], bx = X[size_t(b[1])],
                          by = Y[size_t(b[1])];
            const auto onb = [&](int32_t p) {
                const int64_t px = X[size_t(p)], py = Y[size_t(p)];
                return exact_turn(ax, ay, bx, by, px, py) == 0 && std::min(ax, bx) <= px &&
                       px <= std::max(ax, bx) && std::min(ay, by) <= py && py <= std::max(ay, by);
            };
            on = on || (onb(s.first) && onb(s.second));
        }
        if (!on) c.ok = false, c.why = "a side of one triangle off the boundary";
    }
    return c;
}

// Twice the area enclosed by closed chains of segments (outline counter-clockwise, holes
// clockwise), in whole numbers.
__int128 twice_area_of(const std::vector<int64_t>& X, const std::vector<int64_t>& Y,
                       const std::vector<std::array<int32_t, 2>>& boundary) {
    __int128 a = 0;
    for (const auto& b : boundary)
        a += __int128(X[size_t(b[0])]) * Y[size_t(b[1])] -
             __int128(X[size_t(b[1])]) * Y[size_t(b[0])];
    return a;
}

// A square outline with square holes and points inside, some on the boundary, some on one
// line; the triangles to keep are a jumble that overlaps, crosses the boundary and goes flat.
// Any coordinates far from the origin and of any size: the region is covered exactly, and the
// sound kept triangles survive as they are.
TEST(RegionTriangulation, CoversOutlineLessHolesWithAnyKeptJumble) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::vector<int64_t> X, Y;
        std::vector<std::array<int32_t, 2>> boundary;
        const int64_t off = int64_t(rng() % 1000000) - 500000, w = 64;
        const auto point = [&](int64_t x, int64_t y) {
            X.push_back(off + x), Y.push_back(off / 3 + y);
            return int32_t(X.size()) - 1;
        };
        const auto loop = [&](std::vector<std::pair<int64_t, int64_t>> c) {
            std::vector<int32_t> p;
            for (auto [x, y] : c) p.push_back(point(x, y));
            for (size_t i = 0; i < p.size(); ++i) boundary.push_back({p[i], p[(i + 1) % p.size()]});
        };
        // The outline with points along its sides, counter-clockwise.
        std::vector<std::pair<int64_t, int64_t>> outline;
        for (int64_t k = 0; k < 4; ++k) outline.push_back({k * w / 4, 0});
        for (int64_t k = 0; k < 4; ++k) outline.push_back({w, k * w / 4});
        for (int64_t k = 0; k < 4; ++k) outline.push_back({w - k * w / 4, w});
        for (int64_t k = 0; k < 4; ++k) outline.push_back({0, w - k * w / 4});
        loop(outline);
        const int holes = int(rng() % 3);
        for (int h = 0; h < holes; ++h) { // clockwise squares in the upper or lower half
            const int64_t x0 = 8 + int64_t(rng() % 40), y0 = h == 0 ? 6 : 38;
            loop({{x0, y0}, {x0, y0 + 12}, {x0 + 12, y0 + 12}, {x0 + 12, y0}});
        }
        std::set<std::pair<int64_t, int64_t>> taken;
        for (size_t p = 0; p < X.size(); ++p) taken.insert({X[p], Y[p]});
        const auto extra = [&](int64_t x, int64_t y) { // inside, in a hole, or on a side
            if (taken.insert({off + x, off / 3 + y}).second) (void)point(x, y);
        };
        for (int k = 0; k < 40; ++k) extra(int64_t(rng() % (w + 1)), int64_t(rng() % (w + 1)));
        for (int64_t k = 1; k < 6; ++k) extra(10 * k, 10 * k); // one line
        const int32_t n = int32_t(X.size());
        std::vector<std::array<int32_t, 3>> keep;
        for (int k = 0; k < 80; ++k)
            keep.push_back({int32_t(rng() % n), int32_t(rng() % n), int32_t(rng() % n)});
        for (int e : {-50, 0, 40}) {
            std::vector<double> x, y;
            for (int32_t p = 0; p < n; ++p)
                x.push_back(std::ldexp(double(X[size_t(p)]), e)),
                    y.push_back(std::ldexp(double(Y[size_t(p)]), e));
            const RegionTriangulation r = triangulate_region(x, y, boundary, keep);
            ASSERT_EQ(r.fault, RegionTriangulation::Fault::None) << round;
            const Checked c = check(X, Y, boundary, r);
            EXPECT_TRUE(c.ok) << "round " << round << " at 2^" << e << ": " << c.why;
            EXPECT_TRUE(c.twice_area == twice_area_of(X, Y, boundary)) << "round " << round;
            // What was kept is a triangle given, in its own order.
            for (int32_t k = 0; k < r.kept; ++k)
                EXPECT_TRUE(std::find(keep.begin(), keep.end(), r.triangles[size_t(k)]) !=
                            keep.end());
        }
    }
}

// A kept triangulation that is already sound comes back whole, in its order.
TEST(RegionTriangulation, SoundTrianglesStayAsTheyAre) {
    const std::vector<double> x = {0, 2, 2, 0, 1}, y = {0, 0, 2, 2, 1};
    const std::vector<std::array<int32_t, 2>> boundary = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    // Clockwise, as the point-set triangulation makes them.
    const std::vector<std::array<int32_t, 3>> keep = {{4, 1, 0}, {4, 2, 1}, {4, 3, 2}, {4, 0, 3}};
    const RegionTriangulation r = triangulate_region(x, y, boundary, keep);
    EXPECT_EQ(r.kept, 4);
    EXPECT_EQ(r.triangles, keep);
}

// Boundaries that bound no region: segments that cross (named, with the crossing), and a
// chain that does not close (the point where it ends).
TEST(RegionTriangulation, CrossingAndOpenBoundariesAreFaults) {
    const std::vector<double> x = {0, 4, 4, 0, 2, 6, 6, 2}, y = {0, 0, 4, 4, 1, 1, 3, 3};
    std::vector<std::array<int32_t, 2>> boundary = {{0, 1}, {1, 2}, {2, 3}, {3, 0},
                                                    {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    RegionTriangulation r = triangulate_region(x, y, boundary, {});
    ASSERT_EQ(r.fault, RegionTriangulation::Fault::Crossing);
    // Segment 4 (2,1)-(6,1) or 6 (6,3)-(2,3) meets side 1 (4,0)-(4,4).
    EXPECT_TRUE((r.segment == 4 && r.other == 1) || (r.segment == 6 && r.other == 1) ||
                (r.segment == 1 && (r.other == 4 || r.other == 6)))
        << r.segment << " " << r.other;
    EXPECT_DOUBLE_EQ(r.x, 4);
    EXPECT_TRUE(r.y == 1 || r.y == 3);

    boundary.resize(7); // the second square without its last side
    boundary.erase(boundary.begin() + 1);
    r = triangulate_region(x, y, boundary, {});
    ASSERT_EQ(r.fault, RegionTriangulation::Fault::Open);
    EXPECT_TRUE(r.point == 1 || r.point == 2 || r.point == 4 || r.point == 7) << r.point;
}

} // namespace
