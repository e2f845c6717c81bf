// Points against contours, segment and line crossings, curve intersections, distances, chains
// of mesh edges and angles.
#include "felib/curve_geometry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace korvid::felib;

namespace {

// A small geometric model in the argument form of the contour routines.
struct Contours {
    std::vector<float> x, y;
    std::vector<int32_t> ipcr, kcr, icrct = std::vector<int32_t>(kContourCurves * kContours);
    std::vector<int32_t> ncrct = std::vector<int32_t>(kContours);
    int32_t nct = 0;

    int32_t point(float px, float py) {
        x.push_back(px), y.push_back(py);
        return int32_t(x.size());
    }
    // Curve from p1 to p2 (through middle pm when given), appended to the current contour.
    void curve(int32_t p1, int32_t p2, int32_t pm = 0) {
        ipcr.insert(ipcr.end(), {p1, p2, pm});
        kcr.push_back(pm ? 3 : 2);
        const int32_t c = int32_t(kcr.size()), t = nct - 1;
        icrct[size_t(kContourCurves * t + ncrct[size_t(t)]++)] = c;
    }
    // A closed polygon as a new contour of straight curves.
    void polygon(std::initializer_list<std::array<float, 2>> corners) {
        ++nct;
        std::vector<int32_t> p;
        for (auto [cx, cy] : corners) p.push_back(point(cx, cy));
        for (size_t i = 0; i < p.size(); ++i) curve(p[i], p[(i + 1) % p.size()]);
    }
    int32_t inside(float px, float py) const {
        int32_t st = 99;
        PTCTIN(px, py, x.data(), y.data(), int32_t(x.size()), ipcr.data(), kcr.data(),
               int32_t(kcr.size()), icrct.data(), ncrct.data(), nct, st);
        return st;
    }
    std::vector<float> segment(float x1, float y1, float x2, float y2) const {
        std::vector<float> t(kMaxContourCrossings);
        int32_t n = -1;
        PTCTXY(x1, y1, x2, y2, x.data(), y.data(), int32_t(x.size()), ipcr.data(), kcr.data(),
               int32_t(kcr.size()), icrct.data(), ncrct.data(), nct, t.data(), n);
        t.resize(size_t(n));
        return t;
    }
    std::vector<float> line(bool vertical, float at) const {
        std::vector<float> v(kMaxContourCrossings);
        int32_t n = -1;
        (vertical ? PTCTX : PTCTY)(at, x.data(), y.data(), int32_t(x.size()), ipcr.data(),
                                   kcr.data(), int32_t(kcr.size()), icrct.data(), ncrct.data(), nct,
                                   v.data(), n);
        v.resize(size_t(n));
        return v;
    }
};

} // namespace

TEST(Contours, PointsInsideOutsideAndOnTheBoundary) {
    Contours frame; // square 0..4 with a square hole 1..3
    frame.polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    frame.polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    Contours diamond; // its vertical line through the corners meets two curves at each
    diamond.polygon({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
    Contours dome; // a straight base and a parabolic roof through (0, 1)
    ++dome.nct;
    const int32_t a = dome.point(-1, 0), b = dome.point(1, 0), top = dome.point(0, 1);
    dome.curve(a, b);
    dome.curve(b, a, top);
    struct Case {
        const Contours* c;
        float x, y;
        int32_t status;
    };
    const Case cases[] = {
        {&frame, 0.5f, 2, 1},       {&frame, 2, 2, 0},        {&frame, 5, 2, 0},
        {&frame, 2, 0, -1},         {&frame, 0, 2.5f, -1},    {&frame, 3, 1.5f, -1},
        {&frame, 2, 4, -1},         {&diamond, 0, 0.5f, 1},   {&diamond, 0, 1.5f, 0},
        {&diamond, 0.5f, 0.5f, -1}, {&dome, 0, 0.5f, 1},      {&dome, 0, 1.5f, 0},
        {&dome, 0, 1, -1},          {&dome, 0.5f, 0.75f, -1}, {&dome, 0.9f, 0.1f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.c->inside(c.x, c.y), c.status) << c.x << "," << c.y;

    // Only a crossing below the point, an open contour: inconsistent.
    Contours open;
    ++open.nct;
    open.curve(open.point(-1, 0), open.point(1, 0));
    EXPECT_EQ(open.inside(0, 1), 0);
    EXPECT_EQ(open.inside(0, -1), -2);
    // A contour curve with a point outside the model is skipped.
    open.ipcr[1] = 7;
    EXPECT_EQ(open.inside(0, -1), 0);
}

// Parallelograms turned along whole-number directions, at sizes from 2^-40 to 2^20 and away
// from the origin: corners, points on the sides and points one step off them, all exact in
// single precision. A point on a side is on the boundary, one step inside is inside and one
// outside is outside, whatever the size: no fixed distance decides.
TEST(Contours, PointsOnTurnedSidesAtAnySize) {
    const int32_t dirs[][2] = {{3, 4}, {5, 12}, {8, 15}, {7, 24}, {20, 21}, {1, 0}, {4, -3}};
    for (const auto& d : dirs)
        for (int e : {-40, -10, 0, 20})
            for (int n : {2, 5}) {
                const float s = std::ldexp(1.0f, e);
                const float ox = 37 * s, oy = -11 * s;
                const float ux = d[0] * s, uy = d[1] * s, vx = -d[1] * s, vy = d[0] * s;
                Contours c;
                c.polygon({{ox, oy},
                           {ox + n * ux, oy + n * uy},
                           {ox + n * ux + 2 * vx, oy + n * uy + 2 * vy},
                           {ox + 2 * vx, oy + 2 * vy}});
                const std::string what = std::to_string(d[0]) + "," + std::to_string(d[1]) +
                                         " at 2^" + std::to_string(e);
                // One step across the first side: the whole-number unit normal to it inward.
                const float ix = (d[0] > 0 ? 0.0f : d[1] < 0 ? -1.0f : 1.0f) * s;
                const float iy = (d[0] > 0 ? 1.0f : 0.0f) * s;
                for (int k = 0; k <= n; ++k) {
                    const float px = ox + k * ux, py = oy + k * uy;
                    EXPECT_EQ(c.inside(px, py), -1) << what << " on side 1, step " << k;
                    if (k == 0 || k == n) continue;
                    EXPECT_EQ(c.inside(px + ix, py + iy), 1) << what << " inside, step " << k;
                    EXPECT_EQ(c.inside(px - ix, py - iy), 0) << what << " outside, step " << k;
                    // Along the far side, and through the middle.
                    EXPECT_EQ(c.inside(px + 2 * vx, py + 2 * vy), -1) << what << " far side " << k;
                    EXPECT_EQ(c.inside(px + vx, py + vy), 1) << what << " middle " << k;
                }
            }
}

TEST(Contours, SegmentAndLineCrossings) {
    Contours square;
    square.polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(square.segment(1, 1, 3, 1), std::vector<float>{0.5f});
    // Through the corner (2, 0): found on both curves that meet there, in contour order.
    EXPECT_EQ(square.segment(1, -1, 3, 1), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(square.segment(-1, 1, 3, 1), (std::vector<float>{0.75f, 0.25f}));
    EXPECT_TRUE(square.segment(0.5f, 0.5f, 1.5f, 1.5f).empty());
    EXPECT_EQ(square.line(true, 1), (std::vector<float>{0, 2}));
    EXPECT_EQ(square.line(false, 0.5f), (std::vector<float>{2, 0}));

    Contours dome;
    ++dome.nct;
    const int32_t a = dome.point(-1, 0), b = dome.point(1, 0), top = dome.point(0, 1);
    dome.curve(a, b, top); // y = 1 - x^2
    const std::vector<float> t = dome.segment(-2, 0.75f, 2, 0.75f);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(std::min(t[0], t[1]), 0.375f, 1e-6f);
    EXPECT_NEAR(std::max(t[0], t[1]), 0.625f, 1e-6f);
    EXPECT_TRUE(dome.segment(-2, 1, 2, 1).empty()); // a tangent touch is no crossing
    EXPECT_EQ(dome.line(true, 0.5f), std::vector<float>{0.75f});
    const std::vector<float> xs = dome.line(false, 0.75f);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(std::fabs(xs[0]), 0.5f, 1e-6f);
    EXPECT_NEAR(xs[0] + xs[1], 0.0f, 1e-6f);

    Contours flat; // a three-point curve along y = 1 lies on the scan line
    ++flat.nct;
    flat.curve(flat.point(0, 1), flat.point(2, 1), flat.point(1, 1));
    EXPECT_TRUE(flat.line(false, 1).empty());
    EXPECT_EQ(flat.line(true, 0.5f), std::vector<float>{1});
}

TEST(Curves, IntersectionsInSpace) {
    struct Curve {
        std::array<float, 3> x, y, z;
        int32_t n;
    };
    struct Case {
        Curve a, b;
        float tol;
        int32_t nint;
        std::array<float, 3> p1;
    };
    const Curve diag{{0, 2, 0}, {0, 1, 0}, {0, 0, 0}, 2};
    const Case cases[] = {
        {diag, {{0.33f, 0.33f, 0}, {-1, 2, 0}, {0, 0, 0}, 2}, 1e-3f, 1, {0.33f, 0.165f, 0}},
        {diag, {{0.33f, 0.33f, 0}, {-1, 2, 0}, {1, 1, 0}, 2}, 0.1f, 0, {}}, // 1 apart in z
        // a parabola y = 1 - x^2 against the line y = 0.5: two points
        {{{-1, 1, 0}, {0, 0, 1}, {0, 0, 0}, 3},
         {{-2, 2, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, 2},
         1e-3f,
         2,
         {-0.7071f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        int32_t nint = -1;
        float p[6] = {};
        PTCR2(c.a.x.data(), c.a.y.data(), c.a.z.data(), c.a.n, c.b.x.data(), c.b.y.data(),
              c.b.z.data(), c.b.n, nint, p[0], p[1], p[2], p[3], p[4], p[5], c.tol);
        EXPECT_EQ(nint, c.nint);
        for (int k = 0; k < 3 && nint > 0; ++k) EXPECT_NEAR(p[k], c.p1[k], 2e-3f) << k;
    }
    // Crossing exactly where two chords meet (half way along both): reported twice.
    const Curve cross{{0, 2, 0}, {1, 0, 0}, {0, 0, 0}, 2};
    int32_t nint;
    float p[6];
    PTCR2(diag.x.data(), diag.y.data(), diag.z.data(), 2, cross.x.data(), cross.y.data(),
          cross.z.data(), 2, nint, p[0], p[1], p[2], p[3], p[4], p[5], 1e-3f);
    EXPECT_EQ(nint, 2);
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[3], 1.0f);
}

TEST(Curves, DistanceOfAPoint) {
    const float x[3] = {0, 4, 0}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
    float d;
    PTCRDIST(x, y, z, 2, 2, 3, 4, d);
    EXPECT_FLOAT_EQ(d, 5.0f);
    PTCRDIST(x, y, z, 2, 7, 4, 0, d); // beyond the end: from the end point
    EXPECT_FLOAT_EQ(d, 5.0f);
    const float ax[3] = {-1, 1, 0}, ay[3] = {0, 0, 1};
    PTCRDIST(ax, ay, z, 3, 0, 3, 0, d); // above the top of the parabola
    EXPECT_FLOAT_EQ(d, 2.0f);
    PTCRDIST(x, y, z, 2, 0, 2.0e5f, 0, d);
    EXPECT_FLOAT_EQ(d, 1.0e5f);
}

TEST(Curves, ChainOfMeshEdges) {
    // Square of nodes 1-4 as entries 1-4 linked in a ring.
    const float xn[4] = {0, 2, 2, 0}, yn[4] = {0, 0, 2, 2};
    const int32_t next[4] = {2, 3, 4, 1}, node[4] = {1, 2, 3, 4};
    struct Case {
        float x, y;
        int32_t status;
    };
    for (const Case& c : {Case{1, 1, 1}, {3, 1, 0}, {1, 3, 0}, {1, -1, 0}}) {
        int32_t k = 2, count = 0, status = 9;
        PTCIN(c.x, c.y, xn, yn, k, next, node, count, status);
        EXPECT_EQ(status, c.status) << c.x << "," << c.y;
        EXPECT_EQ(count, 4);
        EXPECT_EQ(k, 2);
    }
    // A chain that never returns to its start stops after 1001 edges: the bottom edge once,
    // then 333 times the right edge, the top (above) and the diagonal 4-2 (below).
    const int32_t loop[4] = {2, 3, 4, 2};
    int32_t k = 1, count = 0, status = 9;
    PTCIN(1, 1.5f, xn, yn, k, loop, node, count, status);
    EXPECT_EQ(count, 1001);
    EXPECT_EQ(status, -1);
}

TEST(Curves, AngleAboutACentre) {
    struct Case {
        float x, y, angle;
        int32_t ierr;
    };
    // Reference direction +x from the centre (1, 1).
    const Case cases[] = {
        {2, 1, 6.2831855f, 0}, {1, 2, 1.5707964f, 0}, {0, 1, 3.1415925f, 0}, {1, 0, 4.712389f, 0},
        {2, 2, 0.7853982f, 0}, {2, 0, 5.497787f, 0},  {0, 0, 3.926991f, 0},  {1, 1, 0.0f, -1},
    };
    for (const Case& c : cases) {
        int32_t ierr = 9;
        EXPECT_NEAR(PTANGLE(c.x, c.y, 1, 1, 5, 1, ierr), c.angle, 2e-6f) << c.x << "," << c.y;
        EXPECT_EQ(ierr, c.ierr);
    }
    int32_t ierr;
    EXPECT_EQ(PTANGLE(2, 2, 1, 1, 1, 1, ierr), 0.0f);
    EXPECT_EQ(ierr, -1);
}
