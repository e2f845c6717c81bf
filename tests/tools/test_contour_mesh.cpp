// The contour mesher's steps on small regions: boundary and grid points, clipping, segment
// recovery, valence clean-up, order, refinement and mid-side points.
#include "tool_fixture.hpp"
#include "tools/console_frame.hpp"
#include "tools/contour_mesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace korvid::tools {
namespace {

using testing::Capture;
using testing::covered_area;
using testing::mesh_of;
using testing::signed_area;
using testing::unit_square;

// The point test's vertical line through a corner, along a side or touching a curve: a
// crossing counts only where the boundary passes from one side of the line to the other.
TEST(ContourCode, LinesThroughCornersAlongSidesAndTouchingCurves) {
    using Shape = std::vector<std::pair<float, float>>;
    const Shape L = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Shape T = {{1, 0}, {2, 0}, {2, 2}, {3, 2}, {3, 3}, {0, 3}, {0, 2}, {1, 2}};
    const Shape U = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Shape diamond = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const struct {
        const Shape* shape;
        float x, y;
        int32_t code;
    } cases[] = {
        {&L, 1, 0.5f, 1},       {&L, 1, 2.5f, 0},       {&L, 1, -0.5f, 0},
        {&L, 1, 1.5f, -1},      {&L, 2, 0.5f, -1},      {&L, 1.5f, 1.5f, 0},
        {&L, 0, 1, -1},         {&L, 1, 1, -1},         {&T, 1, 1, -1},
        {&T, 2, 1, -1},         {&T, 1, 2.5f, 1},       {&T, 2, 2.5f, 1},
        {&T, 1, 3.5f, 0},       {&T, 0, 2.5f, -1},      {&T, 3, 2.5f, -1},
        {&T, 0.5f, 1, 0},       {&U, 1, 0.5f, 1},       {&U, 2, 0.5f, 1},
        {&U, 1.5f, 2, 0},       {&U, 1, 3.5f, 0},       {&U, 1, -0.5f, 0},
        {&U, 2, 2, -1},         {&U, 3, 1.5f, -1},      {&U, 0.5f, 2.5f, 1},
        {&diamond, 1, 0.5f, 0}, {&diamond, 0, 0.5f, 1}, {&diamond, -1, -0.5f, 0},
    };
    for (const auto& c : cases) {
        testing::polygon_contour(*c.shape);
        EXPECT_EQ(contour_code(c.x, c.y, 1), c.code)
            << c.shape->size() << " corners, at " << c.x << "," << c.y;
    }
    // A D of a vertical side from (1, 2) to (1, 0) and a parabola back through (2, 1): the line
    // x = 2 touches the parabola at its apex, the line x = 1 runs along the side.
    testing::polygon_contour({{1, 2}, {1, 0}, {2, 1}});
    core::ICR(1, 2) = 2, core::ICR(2, 2) = 1, core::ICR(3, 2) = 3, core::NCRP(2) = 3;
    core::NCONTC(1) = 2;
    const struct {
        float x, y;
        int32_t code;
    } d[] = {{2, 0.5f, 0},  {2, 1.5f, 0}, {2, 1, -1},    {1.5f, 0.5f, 1},
             {1.99f, 1, 1}, {1, 1, -1},   {1, -0.5f, 0}, {0.5f, 1, 0}};
    for (const auto& c : d)
        EXPECT_EQ(contour_code(c.x, c.y, 1), c.code) << "D at " << c.x << "," << c.y;
}

TEST(BoundaryPoints, SquareSidesDividedByTheGridAndCornersMergedWithinTol) {
    struct Case {
        float tol;
        int32_t points;
    };
    // Five points per side (four grid spacings across the widened box of 1.25); the corners
    // are shared unless TOL is 0.
    for (Case c : {Case{0.001f, 16}, Case{0.0f, 20}}) {
        unit_square(c.tol);
        Capture cap;
        PlaneMesh m;
        const GridBox box = widened_key_box(5, 5);
        EXPECT_FLOAT_EQ(box.hx, 0.25f);
        EXPECT_FLOAT_EQ(box.xmin, -0.125f);
        boundary_points(m, 1, box, 5, 5);
        EXPECT_EQ(m.n, c.points);
        EXPECT_EQ(m.nb, c.points);
        EXPECT_EQ(m.nseg, 16);
        EXPECT_TRUE(cap.has(" Boundary points, total N="));
        EXPECT_TRUE(cap.has(" Boundary segment   Node 1     Node 2"));
        // Consecutive segments join: the end of one is the start of the next.
        if (c.tol > 0) {
            for (int32_t s = 0; s < 16; ++s)
                EXPECT_EQ(m.seg[size_t(2 * s + 1)], m.seg[size_t((2 * s + 2) % 32)]);
        }
    }
}

TEST(BoundaryPoints, CurveDivisionOwnCountAndParabolaThroughItsMiddle) {
    unit_square();
    core::NCRDIV(1) = 5; // 5 evenly spaced points along y = 0
    core::NPT = 5;
    core::XPT(5) = 0.5f, core::YPT(5) = 1.2f; // curve 3 (1,1)->(0,1) bends through it
    core::ICR(3, 3) = 5;
    core::NCRP(3) = 3;
    Capture cap;
    PlaneMesh m;
    const GridBox box = widened_key_box(3, 3);
    boundary_points(m, 1, box, 3, 3);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(m.px(i + 1), 0.25f * float(i), 1e-6f);
        EXPECT_FLOAT_EQ(m.py(i + 1), 0.0f);
    }
    bool middle = false;
    for (int32_t p = 1; p <= m.n; ++p)
        middle = middle || (std::fabs(m.px(p) - 0.5f) < 1e-6f && std::fabs(m.py(p) - 1.2f) < 1e-6f);
    EXPECT_TRUE(middle);
}

TEST(BoundaryPoints, OrderlyRefusals) {
    unit_square();
    Capture cap;
    EXPECT_THROW(widened_key_box(1, 5), FatalStop);
    core::XPT(2) = 0, core::XPT(3) = 0; // all key points on x = 0
    EXPECT_THROW(widened_key_box(5, 5), FatalStop);
    unit_square();
    core::ICRCT(2, 1) = 301;
    PlaneMesh m;
    EXPECT_THROW(boundary_points(m, 1, widened_key_box(5, 5), 5, 5), FatalStop);
}

TEST(GridPoints, StaggeredPointsLieInsideAfterTheBoundaryPoints) {
    unit_square();
    Capture cap;
    PlaneMesh m;
    const GridBox box = widened_key_box(6, 6);
    boundary_points(m, 1, box, 6, 6);
    grid_points(m, 1, box, 6, 6);
    EXPECT_GT(m.n, m.nb);
    for (int32_t p = m.nb + 1; p <= m.n; ++p) {
        EXPECT_EQ(m.mark[size_t(p - 1)], kGridMark);
        EXPECT_EQ(contour_code(m.px(p), m.py(p), 1), 1);
    }
}

TEST(Segments, SegintCountsSharedEnds) {
    const int32_t tri[3] = {4, 7, 9};
    struct Case {
        int32_t a, b, count;
    };
    for (Case c : {Case{4, 7, 2}, Case{9, 4, 2}, Case{4, 5, 1}, Case{1, 2, 0}}) {
        const int32_t ends[2] = {c.a, c.b};
        EXPECT_EQ(SEGINT(tri, ends), c.count) << c.a << "-" << c.b;
    }
}

TEST(Clipping, OutsideCentroidsGoAndBoundaryCentroidsStay) {
    unit_square();
    Capture cap;
    // Triangle 1 inside, 2 outside, 3 with its centroid on the side x = 1.
    PlaneMesh m = mesh_of({{0.1f, 0.1f},
                           {0.5f, 0.1f},
                           {0.1f, 0.5f},
                           {2, 2},
                           {3, 2},
                           {2, 3},
                           {0.75f, 0.25f},
                           {1.25f, 0.5f},
                           {1.0f, 0.75f}},
                          {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}}, 0);
    clip_outside(m, 1);
    ASSERT_EQ(m.nt, 2);
    EXPECT_EQ(m.corner(2, 1), 7);
    EXPECT_TRUE(cap.has("Remaing number of elements=     2"));
}

TEST(Recovery, MissingSegmentGetsTheNearestGridPointAsApexOnlyWithoutOverlap) {
    unit_square();
    Capture cap;
    // Segment 1-2 along the bottom is no side; point 3 is the nearer grid point but its
    // triangle would cross triangle 1, so it is refused and 4 becomes the apex.
    PlaneMesh m = mesh_of(
        {{0, 0}, {1, 0}, {0.5f, 0.3f}, {0.5f, 0.9f}, {0.3f, 0.2f}, {0.7f, 0.2f}, {0.5f, 0.45f}},
        {{{5, 6, 7}}}, 2);
    m.mark[4] = m.mark[5] = m.mark[6] = kBoundaryMark; // 5, 6 and 7 are no candidates
    m.nseg = 1;
    m.seg[0] = 1, m.seg[1] = 2;
    recover_segments(m);
    ASSERT_EQ(m.nt, 2);
    EXPECT_EQ(m.mark[2], kRefusedApex);
    EXPECT_EQ(m.corner(2, 1), 1);
    EXPECT_EQ(m.corner(2, 2), 2);
    EXPECT_EQ(m.corner(2, 3), 4);
    EXPECT_TRUE(cap.has(" SEGMENT"));
}

TEST(Cleanup, ThreeNeighbourPointReplacedByOneTriangle) {
    Capture cap;
    PlaneMesh m = mesh_of({{0, 0}, {2, 0}, {1, 2}, {1, 0.6f}, {3, 3}},
                          {{{4, 1, 2}}, {{4, 2, 3}}, {{4, 3, 1}}}, 3);
    // Point 5 lies in no triangle: it stays, renumbered to 4.
    ASSERT_TRUE(CTMESM(m, 1.0f, 0));
    ASSERT_EQ(m.nt, 1);
    EXPECT_EQ(m.n, 4);
    EXPECT_FLOAT_EQ(m.px(4), 3.0f);
    std::set<int32_t> c{m.corner(1, 1), m.corner(1, 2), m.corner(1, 3)};
    EXPECT_EQ(c, (std::set<int32_t>{1, 2, 3}));
    EXPECT_TRUE(cap.has(" CTMESM-3Loop 1"));
    EXPECT_TRUE(cap.has(" CTMESM-4Loop 1"));
}

TEST(Cleanup, FourNeighbourPointSplitByTheDiagonalAwayFromTheBusiestNeighbour) {
    Capture cap;
    PlaneMesh m = mesh_of({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}},
                          {{{5, 1, 2}}, {{5, 2, 3}}, {{5, 3, 4}}, {{5, 4, 1}}}, 4);
    ASSERT_TRUE(CTMESM(m, 1.0f, 0));
    ASSERT_EQ(m.nt, 2);
    // Row of 5 is 1, 2, 3, 4; all have three neighbours, so h = 1: (1, 2, 4) and (2, 3, 4).
    EXPECT_EQ((std::array<int32_t, 3>{m.corner(1, 1), m.corner(1, 2), m.corner(1, 3)}),
              (std::array<int32_t, 3>{1, 2, 4}));
    EXPECT_EQ((std::array<int32_t, 3>{m.corner(2, 1), m.corner(2, 2), m.corner(2, 3)}),
              (std::array<int32_t, 3>{2, 3, 4}));
}

TEST(Cleanup, AdjacentFourNeighbourPointsLeaveAMeshThatStillTilesTheRegion) {
    Capture cap;
    // Boundary A C E F, interior P and Q with four neighbours each, P next to Q. Handling Q on
    // the rows from before P's removal would rewrite triangles P's removal already changed.
    PlaneMesh m =
        mesh_of({{0, 0}, {3, 1}, {0, 2}, {-1, 1}, {0.5f, 1}, {1.5f, 1}},
                {{{4, 1, 5}}, {{1, 6, 5}}, {{5, 6, 3}}, {{3, 4, 5}}, {{1, 2, 6}}, {{2, 3, 6}}}, 4);
    ASSERT_DOUBLE_EQ(covered_area(m), 4.0);
    ASSERT_TRUE(CTMESM(m, 1.0f, 0));
    EXPECT_EQ(m.n, 4);
    EXPECT_EQ(m.nt, 2);
    EXPECT_NEAR(covered_area(m), 4.0, 1e-5);
    for (int32_t t = 1; t <= m.nt; ++t) EXPECT_GT(std::fabs(signed_area(m, t)), 0.1f);
}

TEST(Cleanup, ZeroIndexStopsBeforeTheSweeps) {
    Capture cap;
    // Point 4 has three neighbours but lies in only two triangles.
    PlaneMesh m = mesh_of({{0, 0}, {2, 0}, {1, 2}, {1, 0.6f}}, {{{4, 1, 2}}, {{4, 2, 3}}}, 3);
    EXPECT_FALSE(CTMESM(m, 1.0f, 3));
    EXPECT_TRUE(cap.has(" ERROR zero index of neighbour el."));
    EXPECT_EQ(m.nt, 2);
    EXPECT_FLOAT_EQ(m.py(4), 0.6f);
}

TEST(Cleanup, DelenRemovesFlaggedEntriesAndLowersLaterPointNumbers) {
    PlaneMesh m = mesh_of({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {{{1, 2, 4}}, {{2, 3, 5}}}, 0);
    std::vector<char> tf(3, 0), pf(6, 0);
    tf[1] = 1, pf[1] = 1, pf[4] = 1;
    DELEN(m, tf, pf);
    ASSERT_EQ(m.nt, 1);
    ASSERT_EQ(m.n, 3);
    // Old 2, 3, 5 become 1, 2, 3.
    EXPECT_EQ((std::array<int32_t, 3>{m.corner(1, 1), m.corner(1, 2), m.corner(1, 3)}),
              (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(m.px(3), 1.0f);
}

// A centre point 1 with a ring of k neighbours (2..k+1), triangles as a fan.
PlaneMesh fan(int32_t k, float cx) {
    std::vector<std::pair<float, float>> pts;
    std::vector<std::array<int32_t, 3>> tris;
    for (int32_t i = 0; i < k; ++i) {
        const float a = 6.2831853f * float(i) / float(k);
        pts.push_back({std::cos(a), std::sin(a)});
        tris.push_back({k + 1, i + 1, (i + 1) % k + 1});
    }
    pts.push_back({cx, 0.2f});
    return mesh_of(pts, tris, k);
}

TEST(Smoothing, CtsmootMovesOnlyPointsWithMoreThanFiveNeighbours) {
    PlaneMesh five = fan(5, 0.3f), six = fan(6, 0.3f);
    CTSMOOT(five, 5, 1.0f, 1);
    CTSMOOT(six, 6, 1.0f, 1);
    EXPECT_FLOAT_EQ(five.px(6), 0.3f);
    EXPECT_NEAR(six.px(7), 0.4f * 0.3f, 1e-6f); // the ring's mean is the origin
    EXPECT_NEAR(six.py(7), 0.4f * 0.2f, 1e-6f);
    for (int32_t p = 1; p <= 6; ++p) EXPECT_FLOAT_EQ(six.px(p), std::cos(6.2831853f * (p - 1) / 6));
}

TEST(Smoothing, NeighuKeepsNinetyThousandOverNEntriesPerRow) {
    PlaneMesh m = fan(12, 0.0f);
    m.n = 10000; // row room 9
    std::vector<std::vector<int32_t>> rows;
    NEIGHU(m, rows);
    EXPECT_EQ(rows[12].size(), 9u);
    m.n = 13;
    NEIGHU(m, rows);
    EXPECT_EQ(rows[12].size(), 12u);
}

TEST(Order, CtsortIsStableOnEqualKeys) {
    PlaneMesh m = mesh_of({{2, 2}, {3, 2}, {2, 3}, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
                          {{{1, 2, 3}}, {{4, 5, 7}}, {{4, 7, 6}}, {{4, 5, 6}}}, 0);
    CTSORT(m);
    // Keys 14, 3, 3, 2: triangle 4 first, then 2 and 3 in their order, then 1.
    EXPECT_EQ(m.corner(1, 3), 6);
    EXPECT_EQ(m.corner(2, 2), 5);
    EXPECT_EQ(m.corner(3, 2), 7);
    EXPECT_EQ(m.corner(4, 1), 1);
}

TEST(Refinement, TwoPassesGiveSixteenChildrenInTheParentsPlace) {
    Capture cap;
    PlaneMesh m = mesh_of({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{1, 2, 3}}, {{1, 3, 4}}}, 4);
    refine(m);
    refine(m);
    ASSERT_EQ(m.nt, 32);
    EXPECT_EQ(m.n, 4 + 5 + 16); // 5 mid-side points, then 16 more on the 8 triangles' 24 sides
    for (int32_t t = 1; t <= 16; ++t)
        for (int32_t k = 1; k <= 3; ++k) {
            const int32_t p = m.corner(t, k);
            EXPECT_GE(m.px(p) - m.py(p), -1e-6f) << "triangle " << t; // inside the first parent
        }
    EXPECT_NEAR(covered_area(m), 1.0, 1e-6);
}

TEST(Refinement, PassBeyondTheTriangleCapacityIsRefused) {
    Capture cap;
    PlaneMesh m = mesh_of({{0, 0}, {1, 0}, {0, 1}}, {}, 3);
    for (int32_t t = 0; t < kMeshTriangles / 4 + 1; ++t) m.add_triangle(1, 2, 3);
    EXPECT_THROW(refine(m), FatalStop);
    EXPECT_TRUE(cap.has(" MAX.ELEMENTS="));
}

TEST(MidSide, SharedSideOnePointAndPreexistingPointsNeverReused) {
    Capture cap;
    float x[20] = {0, 1, 1, 0, 0.5f}, y[20] = {0, 0, 1, 1, 0.5f};
    const int32_t tri[6] = {1, 2, 3, 1, 3, 4};
    int32_t mid[6], n = 5;
    MIDNOD(tri, mid, 2, x, y, n, 20);
    EXPECT_EQ(n, 10); // five sides, the diagonal shared; point 5 on it is not taken
    EXPECT_EQ(mid[2], mid[3]);
    EXPECT_EQ(mid[2], 8);
    EXPECT_FLOAT_EQ(x[7], 0.5f);
}

TEST(MidSide, CapacityStopsTheProgram) {
    Capture cap;
    float x[10] = {0, 1, 0}, y[10] = {0, 0, 1};
    const int32_t tri[3] = {1, 2, 3};
    int32_t mid[3], n = 3;
    EXPECT_THROW(MIDNOD(tri, mid, 1, x, y, n, 5), FatalStop);
    EXPECT_TRUE(cap.has(" Number of nodes exeeds"));
    n = 3;
    EXPECT_NO_THROW(MIDNOD(tri, mid, 1, x, y, n, 6));
}

} // namespace
} // namespace korvid::tools
