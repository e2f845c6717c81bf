// Lookups of the geometric model and the point, node, curve, contour, arc and circle commands.
#include "geometry_fixture.hpp"

#include "executor/point_curve_commands.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::executor;

namespace {

class CurveLookups : public test::GeometryTest {};
class PointCurveCommands : public test::GeometryTest {};

TEST_F(CurveLookups, NodesAlongACurve) {
    points({{0, 0}, {2, 0}, {1, 1}});
    straight({{1, 2}});
    float x, y, z;
    for (int32_t div : {0, 2}) {
        NDIVCR(1) = div;
        EXPECT_EQ(curve_node_count(1), 3);
        FNCR(1, 2, x, y, z);
        EXPECT_FLOAT_EQ(x, 1.0f) << "a curve always carries 3 nodes";
    }
    // A quadratic curve through its middle point.
    KCR(1) = 3, IPCR(3, 1) = 3, NDIVCR(1) = 3;
    const float expect[3][2] = {{0, 0}, {1, 1}, {2, 0}};
    for (int32_t j = 1; j <= 3; ++j) {
        FNCR(1, j, x, y, z);
        EXPECT_NEAR(x, expect[j - 1][0], 1e-6f);
        EXPECT_NEAR(y, expect[j - 1][1], 1e-6f);
    }
    // Graded: the last interval is GRADCR times the first.
    KCR(1) = 2, NDIVCR(1) = 5, GRADCR(1) = 4.0f;
    float x1, x2, x4, x5;
    FNCR(1, 1, x1, y, z), FNCR(1, 2, x2, y, z), FNCR(1, 4, x4, y, z), FNCR(1, 5, x5, y, z);
    EXPECT_NEAR(x1, 0.0f, 1e-6f);
    EXPECT_NEAR(x5, 2.0f, 1e-5f);
    EXPECT_NEAR((x5 - x4) / (x2 - x1), 4.0f, 1e-4f);
}

TEST_F(CurveLookups, CurvesBetweenPointsAndSurfaceEdges) {
    points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    straight({{3, 4}, {2, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 1}});
    int32_t c = 0;
    P2ONCS(1, 2, c);
    EXPECT_EQ(c, -2) << "the lowest curve, negative as it starts at the second point";
    P2ONCS(2, 1, c);
    EXPECT_EQ(c, 2);
    P2ONCS(2, 4, c);
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(P2ONC(4, 3, 1));
    EXPECT_FALSE(P2ONC(1, 3, 1));

    NSF = 2;
    KSF(1) = 3, IPSF(1, 1) = 1, IPSF(2, 1) = 2, IPSF(3, 1) = 3;
    KSF(2) = 4, IPSF(1, 2) = 1, IPSF(2, 2) = 2, IPSF(3, 2) = 3, IPSF(4, 2) = 4;
    int32_t c1, c2, c3, c4;
    SFCRID(1, c1, c2, c3, c4);
    EXPECT_EQ((Ints{c1, c2, c3, c4}), (Ints{-2, 4, 5, 0}));
    SFCRID(2, c1, c2, c3, c4);
    EXPECT_EQ((Ints{c1, c2, c3, c4}), (Ints{-2, 4, 1, 6}));
    SFCRID(3, c1, c2, c3, c4);
    EXPECT_EQ((Ints{c1, c2, c3, c4}), (Ints{0, 0, 0, 0}));

    // Shared ends: tried start-start, start-end, end-start, end-end.
    int32_t p = 0, p1 = 0, p2 = 0;
    INTC2(3, 2, p, p1, p2);
    EXPECT_EQ((Ints{p, p1, p2}), (Ints{1, 2, 2})) << "both ends shared: the start of C1";
    INTC2(1, 4, p, p1, p2);
    EXPECT_EQ((Ints{p, p1, p2}), (Ints{3, 4, 2}));
    p1 = p2 = 9;
    INTC2(1, 3, p, p1, p2);
    EXPECT_EQ((Ints{p, p1, p2}), (Ints{0, 9, 9}));
}

TEST_F(PointCurveCommands, PointsAndNodes) {
    run({"ZDEF 2.5", "PT 3,1,2", "ZDEF 7", "PT 2,4,5,6"});
    EXPECT_EQ(NPT(), 3) << "a point beyond the count raises it";
    EXPECT_EQ((std::vector<float>{XPT(3), YPT(3), ZPT(3)}), (std::vector<float>{1, 2, 2.5f}));
    EXPECT_EQ(ZPT(2), 6.0f);
    run({"PT 0,9,9", "PT -1,9,9"});
    EXPECT_EQ(NPT(), 3);
    EXPECT_TRUE(console->has(" PT: item 1 (-1) names no point; points are 1 to 300: nothing is "
                             "made"));
    run({"PT 301,1,1"});
    EXPECT_EQ(NPT(), 3);
    EXPECT_TRUE(console->has("MAX.POINT=")) << "a point beyond the table is refused";
    run({"ND 1,2", "ND 3,4"});
    EXPECT_EQ(ND(), 2);
    EXPECT_EQ((std::vector<float>{XND(2), YND(2), ZND(2)}), (std::vector<float>{3, 4, 7}));
    EXPECT_EQ(plots(), (Lines{"PLOTPT(3,27)", "PLOTPT(2,27)", "PLOTND(1,37)", "PLOTND(2,37)"}));
    // The last node is not overwritten at the capacity.
    ND = kMaxNodes;
    XND(kMaxNodes) = 11.0f;
    run({"ND 5,5"});
    EXPECT_EQ(ND(), kMaxNodes);
    EXPECT_EQ(XND(kMaxNodes), 11.0f);
    EXPECT_TRUE(console->has("MAX.NODE="));
}

TEST_F(PointCurveCommands, StraightAndQuadraticCurves) {
    points({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    run({"CR2PT 0,1,2", "C2P 4,2,9", "CR3PT 0,1,3,2"});
    EXPECT_EQ(NCR(), 5);
    EXPECT_EQ(curve(1), (Ints{2, 1, 2, 0}));
    EXPECT_EQ(curve(4), (Ints{2, 2, 5, 0})) << "points clamped to the points defined";
    EXPECT_EQ(curve(5), (Ints{3, 1, 3, 2}));
    // Equal ends: the points stay stored, the count taken stays raised, no curve kind.
    run({"CR2PT 0,3,3"});
    EXPECT_EQ(NCR(), 6);
    EXPECT_EQ(curve(6), (Ints{0, 3, 3, 0}));
    // A chain through consecutive points ends at the last point defined.
    NCR = 2;
    run({"CRNPT 0,3,7"});
    EXPECT_EQ(NCR(), 4);
    EXPECT_EQ(curve(3), (Ints{2, 3, 4, 0}));
    EXPECT_EQ(curve(4), (Ints{2, 4, 5, 0}));
    EXPECT_EQ(plots().back(), "PLOTCR(4,2)");
    // With every curve taken, "next free" overwrites nothing.
    NCR = kMaxCurves;
    IPCR(1, kMaxCurves) = 4;
    run({"CR2PT 0,1,2", "CR3PT 0,1,2,3", "CRNPT 0,1,3"});
    EXPECT_EQ(IPCR(1, kMaxCurves), 4);
    EXPECT_TRUE(console->has("MAX.CURVE="));
}

TEST_F(PointCurveCommands, ContoursAndDivisions) {
    NCR = 50;
    run({"CTR 2,3,5,6,7"});
    EXPECT_EQ(NCT(), 2);
    EXPECT_EQ(NCRCT(2), 3);
    EXPECT_EQ((Ints{ICRCT(1, 2), ICRCT(2, 2), ICRCT(3, 2)}), (Ints{5, 6, 7}));
    EXPECT_EQ(plots().size(), 3u);
    EXPECT_EQ(plots()[0], "PLOTCR(5,13)");
    // A line holds 44 curves; a count beyond them, beyond 50, below 1, a contour beyond 10 or a
    // curve the model does not have defines nothing.
    std::string full = "CTR 1,44", over = "CTR 1,50";
    for (int i = 1; i <= 44; ++i) full += text(",", i), over += text(",", i);
    run({full});
    EXPECT_EQ(NCRCT(1), 44);
    EXPECT_EQ(ICRCT(44, 1), 44);
    run({over, "CTR 11,1,1", "CTR 3,51,1", "CTR 3,0", "CTR 3,2,1,51"});
    EXPECT_EQ(NCRCT(1), 44);
    EXPECT_EQ(NCT(), 2) << "a line refused raises no contour count";
    EXPECT_EQ(NCRCT(3), 0);
    // Division data for a curve that does not exist yet.
    NCR = 5;
    plots().clear();
    run({"CRN 7,11,-2", "CRN 301,5,1"});
    EXPECT_EQ(NDIVCR(7), 11);
    EXPECT_EQ(GRADCR(7), -2.0f);
    EXPECT_EQ(plots(), Lines{"PLOTCRN(7,11)"});
}

TEST_F(PointCurveCommands, ArcsAndCircles) {
    points({{0, 0}, {1, 0}});
    run({"ARC 0,1,2,90,2"});
    ASSERT_EQ(NPT(), 6);
    for (int32_t k = 1; k <= 4; ++k) {
        const double a = k * 22.5 * M_PI / 180.0;
        EXPECT_NEAR(XPT(k + 2), std::cos(a), 1e-5) << k;
        EXPECT_NEAR(YPT(k + 2), std::sin(a), 1e-5) << k;
    }
    EXPECT_EQ(NCR(), 2);
    EXPECT_EQ(curve(1), (Ints{3, 2, 4, 3}));
    EXPECT_EQ(curve(2), (Ints{3, 4, 6, 5}));
    // An end within TOL of an existing point ends there.
    points({{0, 0}, {1, 0}, {0, 1.0001f}});
    NCR = 0;
    run({"ARC 0,1,2,90,1"});
    EXPECT_EQ(NPT(), 4);
    EXPECT_EQ(curve(1), (Ints{3, 2, 3, 4}));
    run({"ARC 0,1,1,90,1", "ARC 0,1,9,90,1"});
    EXPECT_EQ(NCR(), 1);
    EXPECT_EQ(messages(),
              (Lines{"6: ARC: the start point is the centre; nothing is made",
                     "6: ARC: item 3 (9) names no point; the model has points 1 to 4"}));
    messages().clear();
    // Zero radius.
    points({{0, 0}, {0, 0}});
    run({"ARC 0,1,2,90,1", "CIRCLE 0,1,2,4"});
    EXPECT_EQ(messages(), (Lines{"4:Zero radius of arc", "4:Zero radius od circle"}));
    EXPECT_EQ(NPT(), 2);
}

TEST_F(PointCurveCommands, CircleClosesOnItsStartAndMayFormAContour) {
    points({{1, 1}, {3, 1}});
    ZPT(1) = 5.0f;
    run({"CIRCLE 0,1,2,2,3"});
    EXPECT_EQ(NCR(), 4) << "at least 4 arcs";
    EXPECT_EQ(NPT(), 9) << "7 new points: the last arc ends at the start point";
    EXPECT_EQ(IPCR(2, 4), 2);
    EXPECT_EQ(ZPT(9), 5.0f) << "the points take the centre's Z";
    EXPECT_EQ(NCT(), 3);
    EXPECT_EQ((Ints{NCRCT(3), ICRCT(1, 3), ICRCT(2, 3), ICRCT(3, 3), ICRCT(4, 3)}),
              (Ints{4, 1, 2, 3, 4}));
    // The same circle again finds every point and makes no second set of curves.
    run({"CIRCLE 0,1,2,4,1"});
    EXPECT_EQ(NPT(), 9);
    EXPECT_EQ(NCR(), 4);
    EXPECT_EQ((Ints{NCRCT(1), ICRCT(1, 1), ICRCT(4, 1)}), (Ints{4, 1, 4}))
        << "the contour names the earlier identical curves";
    // A contour number beyond the table names none: nothing is made, and it is said.
    run({"CIRCLE 0,2,1,4,11"});
    EXPECT_EQ(NCR(), 4);
    EXPECT_EQ(NCT(), 3);
    EXPECT_TRUE(console->has(" CIRCLE: item 5 (11) names no contour; contours are 0 to 10: "
                             "nothing is done"));
}

TEST_F(PointCurveCommands, IntersectionPointsOfTwoCurves) {
    points({{0, 0}, {1, 1}, {0.31f, 1}, {0.31f, 0}, {5, 5}, {6, 6}});
    straight({{1, 2}, {3, 4}, {5, 6}});
    run({"PTCR2 1,2"});
    ASSERT_EQ(NPT(), 7);
    EXPECT_NEAR(XPT(7), 0.31f, 1e-5f);
    EXPECT_NEAR(YPT(7), 0.31f, 1e-5f);
    EXPECT_EQ(plots().back(), "PLOTPT(7,37)");
    run({"PTCR2 1,3", "PTCR2 1,4"});
    EXPECT_EQ(NPT(), 7);
    // No point is written beyond the table.
    NPT = kMaxPoints;
    XPT(3) = 0.31f, YPT(3) = 1.0f, XPT(4) = 0.31f, YPT(4) = 0.0f;
    int32_t n = -1;
    PTC2(1, 2, n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(NPT(), kMaxPoints);
}

} // namespace
