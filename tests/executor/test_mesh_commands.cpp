// Element and mesh commands: E, MCR, MSF, MVL, particles, ATTACH and the registered bodies.
#include "mesh_fixture.hpp"

#include "core/particles.hpp"

#include <algorithm>
#include <cmath>

using namespace korvid;
using namespace korvid::core;
using executor::Body;

namespace {

// Drives the element and mesh commands on small geometries and checks the counts, connectivity,
// groups and plot requests they leave. The tests build curves, surfaces, volumes or nodes, run
// command lines, and read the results from the shared model arrays. Generated nodes and elements
// are appended to those already there, so a test either adds up the totals or sets ND and NE back
// to 0 before the next command. Groups a command does not name come from the active groups set
// before each test. The last test checks that the bodies are registered.
class MeshCommands : public test::MeshTest {
  protected:
    void SetUp() override {
        MeshTest::SetUp();
        // Three different values show up a mix-up of the groups. The order here is E, MP, RC,
        // while the tests list E, RC, MP, so the active groups read back as {2, 4, 3}.
        CURGRP(1) = 2, CURGRP(2) = 3, CURGRP(3) = 4; // active E-, MP-, RC-group
    }
    // Curves 1..n, curve c from (c, 0) to (c, 1).
    static void vertical_curves(int32_t n) {
        // The language leaves open which of the two point calls runs first, so a curve's direction
        // is fixed but the numbers of its end points are not.
        for (int32_t c = 1; c <= n; ++c) curve(point(float(c), 0), point(float(c), 1));
    }
    // A unit cube volume of 8 points at x offset x0.
    static void cube(float x0) {
        const int32_t v = NVL + 1;
        NVL = v;
        NVLP(v) = 8;
        const float cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
        // Points 1 to 4 are the bottom face and 5 to 8 the top one, each circling the same way.
        // The division k / 4 is done in integers before the cast: k = 5 gives corner 1 at z = 1,
        // the point (x0 + 1, 0, 1).
        for (int32_t k = 0; k < 8; ++k)
            IVL(k + 1, v) = point(x0 + cx[k % 4], cy[k % 4], float(k / 4));
    }
};

TEST_F(MeshCommands, EAppendsOneElementAsListed) {
    NE = 7;
    // LUE(e) is the number of connectivity entries before element e. Element 8 starts after 20
    // entries and has 3 nodes, so LUE(9) must become 23.
    LUE(8) = 20;
    // A node the model does not have makes no element.
    ND = 11;
    // Item 1 is the node count and the nodes follow. Node 12 is one beyond ND, so the line is
    // refused whole; with ND raised to 12 the same line is taken.
    run("E 3,10,11,12");
    EXPECT_EQ(NE(), 7);
    ND = 12;
    run("E 3,10,11,12");
    ASSERT_EQ(NE(), 8);
    EXPECT_EQ(LUE(9), 23);
    EXPECT_EQ(nodes_of(8), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ((std::vector<int32_t>{MUE(8), IEGE(8), IRCE(8), IMPE(8)}),
              (std::vector<int32_t>{3, 2, 4, 3}));
    EXPECT_EQ(test::plot_log(), (std::vector<test::PlotRequest>{{"PLOTEL", 8, 0}}));
    // Counts a line cannot carry, and a full element table, add nothing.
    run("E -1,4");
    run("E 46,1");
    NE = kMaxElements;
    run("E 2,1,2");
    EXPECT_EQ(NE(), kMaxElements);
    EXPECT_TRUE(console->has(" MAX.ELEMENTS="));
    NE = 8;
    // One connectivity entry is left and the element needs two, so it is refused although the
    // element table has room.
    LUE(9) = kMaxConnectivity - 1;
    run("E 2,1,2");
    EXPECT_EQ(NE(), 8);
    EXPECT_TRUE(console->has(" MAX.CONNECTIVITY="));
}

TEST_F(MeshCommands, McrMeshesTheRangeUntilACurveIsMissing) {
    // Five curves at x = 1 to 5 let the range run off the end: from curve 4 to last curve 9,
    // curves 4 and 5 are meshed and the missing 6 stops it.
    vertical_curves(5);
    const struct {
        const char* line;
        int32_t elements; // 2 per meshed curve
        std::vector<int32_t> first_nodes;
    } cases[] = {
        {"MCR 5,2,1,2,0,3,1", 2, {1}},       // last below first: curve 5 alone
        {"MCR 0,2,1,2,0,3,1", 0, {}},        // first curve 0
        {"MCR 1,2,1,2,0,5,2", 6, {1, 4, 7}}, // curves 1, 3, 5
        {"MCR 4,2,1,2,0,9,1", 4, {1, 4}},    // 4, 5, then 6 ends the command
        {"MCR 1,0,1,2,0,1,1", 0, {}},        // refused by the generator
    };
    for (const auto& c : cases) {
        // Setting the counts back lets every case number its nodes and elements from 1.
        ND = 0, NE = 0;
        run(c.line);
        EXPECT_EQ(NE(), c.elements) << c.line;
        // Two elements of two nodes in a row take three nodes, and separate curves share none: 6
        // elements on three curves give 9 nodes.
        EXPECT_EQ(ND(), 3 * c.elements / 2) << c.line;
        // With two elements per curve, the i-th meshed curve, counted from 0, starts with element
        // 2i + 1. Curves 1, 3 and 5 start with elements 1, 3 and 5, whose first nodes are 1, 4 and
        // 7.
        for (size_t i = 0; i < c.first_nodes.size(); ++i)
            EXPECT_EQ(executor::node_of(int32_t(2 * i + 1), 1), c.first_nodes[i]) << c.line;
    }
    ND = 0, NE = 0;
    run("MCR 5,2,1,2,0,3,1");
    // Curve 5 lies at x = 5, so this shows that the curve named was meshed and not one of the
    // range 1 to 3.
    EXPECT_EQ(XND(1), 5.0f);
    EXPECT_EQ(NCRDIV(5), 0) << "MCR records no division";
}

TEST_F(MeshCommands, McrQuadraticElementsAndTheirGroups) {
    vertical_curves(1);
    // Four elements of three nodes share their end nodes, which gives 4 * 2 + 1 = 9 nodes.
    // RC-group 16 is beyond the 15 there are, and the elements get the active group 4; the later
    // line with 7 gets 7.
    run("MCR 1,4,1,3,16");
    ASSERT_EQ(ND(), 9);
    ASSERT_EQ(NE(), 4);
    for (int32_t e = 1; e <= 4; ++e) {
        const std::vector<int32_t> n = nodes_of(e);
        ASSERT_EQ(n.size(), 3u);
        EXPECT_EQ(YND(n[2]), (YND(n[0]) + YND(n[1])) / 2) << "the middle node is the third";
        EXPECT_EQ(MUX(e), 1);
        EXPECT_EQ((std::vector<int32_t>{IEGE(e), IRCE(e), IMPE(e)}),
                  (std::vector<int32_t>{2, 4, 3}));
    }
    EXPECT_EQ(test::plot_log().front(), (test::PlotRequest{"PLOTCR", 1, 2}));
    EXPECT_EQ(plots("PLOTEL"), 4u);
    run("MCR 1,2,1,2,7");
    EXPECT_EQ(IRCE(5), 7);
    EXPECT_EQ(IRCE(6), 7);
}

TEST_F(MeshCommands, MsfRecordsDivisionsAndGradingsOnTheSideCurves) {
    const int32_t p1 = point(0, 0), p2 = point(4, 0), p3 = point(4, 3), p4 = point(0, 3);
    curve(p2, p1); // side 1 (p1 to p2) runs against the curve: -1, its ratio inverted
    curve(p2, p3);
    curve(p4, p3); // side 3 (p3 to p4): -3, which sides 3 and 4 keep as it is
    surface({p1, p2, p3, p4});
    // The divisions are 4 along side 1 and 3 along side 2, so 4 * 3 = 12 elements on 5 * 4 = 20
    // nodes. Side 1 runs against its curve, so its ratio 2 is recorded as 1 / 2 = 0.5. Side 4 has
    // no curve.
    run("MSF 1,4,3,2,0.5,4,0");
    EXPECT_EQ(NE(), 12);
    EXPECT_EQ(ND(), 20);
    EXPECT_EQ(std::make_pair(NCRDIV(1), CRGRAD(1)), std::make_pair(4, 0.5f));
    EXPECT_EQ(std::make_pair(NCRDIV(2), CRGRAD(2)), std::make_pair(3, 0.5f));
    EXPECT_EQ(std::make_pair(NCRDIV(3), CRGRAD(3)), std::make_pair(4, 2.0f));
    EXPECT_EQ(IEGE(12), 2);
    run("MSF 1,4,3,-2,1,4,0");
    EXPECT_EQ(CRGRAD(1), -2.0f) << "a parabolic grading is recorded as it is";
    EXPECT_EQ(NE(), 24);
    // A refused generation still records the divisions; a missing surface does nothing.
    run("MSF 1,0,3,1,1,4,0");
    EXPECT_EQ(NE(), 24);
    EXPECT_EQ(NCRDIV(1), 0);
    run("MSF 2,4,3,1,1,4,0");
    EXPECT_EQ(NCRDIV(1), 0);
}

TEST_F(MeshCommands, MsfOnATriangle) {
    const int32_t p1 = point(0, 0), p2 = point(2, 0), p3 = point(0, 2);
    curve(p2, p1);
    curve(p2, p3);
    surface({p1, p2, p3});
    // Graded, the triangle's lattice leaves its third side uncovered: refused, nothing recorded.
    run("MSF 1,2,3,3,0");
    EXPECT_EQ(NE(), 0);
    EXPECT_EQ(NCRDIV(1), 0);
    // A triangle takes one division and one grading for its sides. Two divisions without grading
    // give 2 * 2 = 4 triangles, and both curves record 2 and 1.0.
    run("MSF 1,2,1,3,0");
    EXPECT_EQ(NE(), 4);
    EXPECT_EQ(std::make_pair(NCRDIV(1), CRGRAD(1)), std::make_pair(2, 1.0f));
    EXPECT_EQ(std::make_pair(NCRDIV(2), CRGRAD(2)), std::make_pair(2, 1.0f));
}

// A plane surface whose points circle clockwise gets the same nodes as the same surface given
// counter-clockwise (divisions and gradings keep their sides and directions), and elements
// that all circle counter-clockwise.
TEST_F(MeshCommands, MsfElementsCircleCounterClockwiseWhateverTheSurface) {
    const struct {
        const char* what;
        std::vector<std::pair<float, float>> ccw; // the surface's points counter-clockwise
        // Midside points follow the corners and must be turned with them: after corners 0, 3, 2, 1
        // comes index 7, the point between corners 0 and 3.
        std::vector<int> cw;                      // the same points in clockwise order
        const char* items;                        // for the counter-clockwise surface
        // Turned round, side 1 runs from corner 0 to corner 3, along the direction of the old side
        // 2. The two divisions and the two gradings therefore swap places, and no ratio is
        // inverted.
        const char* cw_items; // the same divisions and gradings on the same sides
    } cases[] = {
        {"quadrilateral",
         {{0, 0}, {4, 0}, {4, 3}, {0, 3}},
         {0, 3, 2, 1},
         "3,2,2,0.5,4,0",
         "2,3,0.5,2,4,0"},
        {"quadratic quadrilateral",
         {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {2, -0.3f}, {4.2f, 1.5f}, {2, 3}, {0, 1.5f}},
         {0, 3, 2, 1, 7, 6, 5, 4},
         "2,3,1.5,0.5,8,0",
         "3,2,0.5,1.5,8,0"},
        {"triangles of a quadrilateral",
         {{0, 0}, {4, 0}, {4, 3}, {0, 3}},
         {0, 3, 2, 1},
         "3,2,2,1,3,0",
         "2,3,1,2,3,0"},
        {"triangle", {{0, 0}, {2, 0}, {0, 2}}, {0, 2, 1}, "3,1,3,0", "3,1,3,0"},
        {"quadratic triangle",
         {{0, 0}, {2, 0}, {0, 2}, {1, -0.2f}, {1.1f, 1.1f}, {-0.2f, 1}},
         {0, 2, 1, 5, 4, 3},
         "2,1,6,0",
         "2,1,6,0"},
    };
    // Node coordinates, sorted; and the signed corner areas of the elements.
    const auto mesh = [](int32_t first_node) {
        std::vector<std::pair<long, long>> nodes;
        // Coordinates are rounded to whole steps of 0.0001 and sorted, because the two surfaces
        // may number the same nodes differently and differ in the last bits.
        for (int32_t n = first_node; n <= ND; ++n)
            nodes.emplace_back(std::lround(XND(n) * 1e4f), std::lround(YND(n) * 1e4f));
        std::sort(nodes.begin(), nodes.end());
        std::vector<double> areas;
        for (int32_t e = 1; e <= NE; ++e) {
            const std::vector<int32_t> v = nodes_of(e);
            // Elements of 4 or 8 nodes have four corners, those of 3 or 6 have three. Midside
            // nodes come after the corners and would spoil the area sum.
            const size_t corners = v.size() == 4 || v.size() == 8 ? 4 : 3;
            double a = 0;
            for (size_t k = 0; k < corners; ++k) {
                const int32_t p = v[k], q = v[(k + 1) % corners];
                // Half the cross product of each edge's ends adds up to the signed area, positive
                // when the corners circle counter-clockwise. The unit square from (0, 0) gives 0 +
                // 0.5 + 0.5 + 0 = 1.
                a += (double(XND(p)) * YND(q) - double(XND(q)) * YND(p)) / 2;
            }
            areas.push_back(a);
        }
        return std::make_pair(nodes, areas);
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::pair<long, long>>> nodes;
        for (bool clockwise : {false, true}) {
            // The call mesh(1) reads from node 1 and element 1 to the end, so the mesh of the
            // previous run must be gone first.
            clear_area();
            std::vector<int32_t> pts;
            for (size_t k = 0; k < c.ccw.size(); ++k) {
                const auto& q = c.ccw[clockwise ? size_t(c.cw[k]) : k];
                pts.push_back(point(q.first, q.second));
            }
            NSF = 1;
            NSFP(1) = int32_t(pts.size());
            for (size_t k = 0; k < pts.size(); ++k) ISF(int32_t(k) + 1, 1) = pts[k];
            run(std::string("MSF 1,") + (clockwise ? c.cw_items : c.items));
            ASSERT_GT(NE(), 0) << c.what;
            const auto [n, areas] = mesh(1);
            for (double a : areas) EXPECT_GT(a, 0.0) << c.what << (clockwise ? ", clockwise" : "");
            nodes.push_back(n);
        }
        EXPECT_EQ(nodes[0], nodes[1]) << c.what;
    }
}

TEST_F(MeshCommands, MvlMeshesTheRangeAndSkipsMissingVolumes) {
    cube(0), cube(2), cube(4);
    // Volume 1 is taken with step 2 up to 5, and volume 5 is missing. Two divisions each way give
    // 8 elements per volume, so volumes 1 and 3 make 16.
    run("MVL 1,2,2,2,1,1,1,8,5,2");
    ASSERT_EQ(NE(), 16) << "volumes 1 and 3, none beyond the count";
    EXPECT_GE(XND(executor::node_of(16, 1)), 4.0f);
    for (int32_t e = 1; e <= 16; ++e) EXPECT_EQ(MUE(e), 8);
    EXPECT_EQ(plots("PLOTVL"), 2u);
    ND = 0, NE = 0;
    run("MVL 2,1,1,1,1,1,1,8,0,0,4");
    EXPECT_EQ(NE(), 6) << "six tetrahedra with face nodes in one cell";
    EXPECT_EQ(MUX(1), 4);
    ND = 0, NE = 0;
    run("MVL 2,1,1,1,1,1,1,4");
    EXPECT_EQ(NE(), 0) << "the tetrahedral generator takes 8 nodes per element only";
    EXPECT_EQ(ND(), 0);
}

TEST_F(MeshCommands, ParticlesAtPointsAndTheirDeletion) {
    for (int32_t p = 1; p <= 10; ++p) point(float(p), 0);
    run("PPT 1,10,1");
    ASSERT_EQ(NPARTE(), 10);
    run("PARDEL 5,8");
    ASSERT_EQ(NPARTE(), 6);
    std::vector<float> left;
    // Particles are kept behind the NE ordinary elements, so particle k is element NE + k. After 5
    // to 8 are deleted, the old 9 and 10 move up to places 5 and 6.
    for (int32_t k = 1; k <= NPARTE; ++k) left.push_back(XND(executor::node_of(NE + k, 1)));
    EXPECT_EQ(left, (std::vector<float>{1, 2, 3, 4, 9, 10}));
    // A range that runs backwards, and one that starts beyond the six particles left, delete
    // nothing.
    run("PARDEL 3,2");
    run("PARDEL 7,9");
    EXPECT_EQ(NPARTE(), 6);
}

TEST_F(MeshCommands, AttachMovesNearNodesOntoTheCurve) {
    curve(point(0, 0), point(1, 0));
    node(0.5f, 0.05f);
    node(0.5f, 0.5f);
    // The distance is 0.1: node 1 is 0.05 from the curve and is moved to it, node 2 is 0.5 away
    // and stays.
    run("ATTACH 1,0.1");
    EXPECT_EQ(YND(1), 0.0f);
    EXPECT_EQ(YND(2), 0.5f);
}

TEST_F(MeshCommands, EveryBodyOfTheFamilyIsRegistered) {
    for (Body b : {Body::E,      Body::MVL,   Body::MSF,   Body::MCT,    Body::PPT,    Body::PARDEL,
                   Body::MCR,    Body::MCR2,  Body::MCR4,  Body::ATTACH, Body::PMERGE, Body::NMERGE,
                   Body::NMERGS, Body::ERMOD, Body::ERMEL, Body::ERMSF,  Body::NFCR,   Body::NFCT,
                   Body::NFSF,   Body::NF,    Body::NFPT,  Body::INITIA, Body::INIKVD, Body::MOFE,
                   Body::LTN,    Body::CTN,   Body::LTE,   Body::CTE})
        EXPECT_TRUE(executor::has_body(b)) << executor::body_name(b);
    // These go through the keyword table instead of naming a body, so the link from keyword to
    // body is checked too.
    for (const char* k : {"MPT", "MND", "MRG", "MCRC", "FCR", "FCT", "FSF", "F", "FND", "FPT",
                          "INI", "LOADTN", "LOADT", "LT", "LOADTE"})
        EXPECT_TRUE(executor::has_body(executor::find_keyword(k)->body)) << k;
}

} // namespace
