// Point and node merging with their records, and the group-change commands.
#include "mesh_fixture.hpp"

using namespace korvid;
using namespace korvid::core;

namespace {

using Lines = std::vector<std::string>;

// Runs point and node merges and group changes on small hand-built models, then checks the model
// arrays and the lines written. The tests build points, nodes and elements with the fixture
// helpers, whose numbers follow the order of the calls, and then give command lines to run. What a
// command leaves in the model stays for the next one in the same test, so later expectations
// depend on earlier lines. The merge tests also compare the info and listing records, and the
// group tests read an element's three groups together.
class MergeCommands : public test::MeshTest {};

TEST_F(MergeCommands, PmergeFramesThePointMergeWithItsRecords) {
    // Points 1 and 2 are 0.0001 apart, inside the tolerance of 0.0002, so three points become two.
    // The comma operator runs the calls from left to right, which fixes the point numbers.
    point(0, 0), point(0.0001f, 0), point(1, 0);
    run("PMERGE");
    EXPECT_EQ(NPT(), 2);
    EXPECT_EQ(info->lines, Lines{" MERGING     3 POINTS USING TOLERANCE 0.20E-03 BEGINS"});
    EXPECT_EQ(listing->lines, (Lines{"", " PMERGE using tolerance 0.20E-03 NPT=     2"}));
}

TEST_F(MergeCommands, NmergeJoinsNodesDropsUnusedOnesAndRelinksThePoints) {
    point(0, 0), point(1, 0), point(0.5f, 0);
    // Nodes 2 and 3 coincide, and so do 1 and 5. Element 2 therefore goes from {3, 5} to {2, 1}
    // and keeps its node order, while node 4 at (2, 0) belongs to no element and goes.
    node(0, 0), node(1, 0), node(1, 0), node(2, 0), node(0, 0);
    element({1, 2});
    element({3, 5});
    run("NMERGE");
    ASSERT_EQ(ND(), 2) << "node 3 joined node 2, node 5 node 1; node 4 unused";
    EXPECT_EQ(nodes_of(2), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(NDPT(1), 1);
    EXPECT_EQ(NDPT(2), 2);
    EXPECT_EQ(NDPT(3), 1) << "of two equally near nodes the lower-numbered";
    EXPECT_EQ(info->lines,
              (Lines{" MERGING     5 NODES USING TOLERANCE 0.20E-03 BEGINS",
                     " COMPRESSING     5 NODES BEGINS", " ASSIGNMENT NODES TO   3 POINTS BEGINS"}));
    EXPECT_EQ(listing->lines,
              (Lines{"", " NMERGE using tolerance 0.20E-03 ND=     5", " NCOMPRES ND=     2",
                     " Point  1 Nearest node     1", " Point  2 Nearest node     2",
                     " Point  3 Nearest node     1"}));
}

TEST_F(MergeCommands, NmergeWithoutNodesAssignsNodeZero) {
    point(0, 0), point(1, 1);
    // Stale links are planted here so that the zeros expected below must have been written by the
    // command.
    NDPT(1) = 7, NDPT(2) = 9;
    run("NMERGE");
    EXPECT_EQ(NDPT(1), 0);
    EXPECT_EQ(NDPT(2), 0);
    EXPECT_EQ(listing->lines.back(), " Point  2 Nearest node     0");
}

TEST_F(MergeCommands, NmergsMergesInsideTheBoxOnly) {
    // Both pairs coincide, but the box takes x from 4 to 6 only: nodes 3 and 4 at x = 5 join,
    // nodes 1 and 2 at x = 0 stay apart. Element 2 thus ends as {2, 3}.
    node(0, 0), node(0, 0), node(5, 0), node(5, 0), node(9, 9);
    element({1, 3});
    element({2, 4});
    run("NMERGS 4,6,-1,1,-1,1");
    ASSERT_EQ(ND(), 3) << "3 and 4 joined in the box, 1 and 2 not; 5 unused";
    EXPECT_EQ(nodes_of(2), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(listing->lines.front(), "");
    EXPECT_EQ(listing->lines[1], " NMERGS using tolerance 0.20E-03 ND=     5");
    EXPECT_EQ(info->lines.front(), " MERGING NODES USING TOLERANCE 0.20E-03 BEGINS");
    // A box without nodes still drops the unused ones.
    node(7, 7);
    run("NMERGS 100,200,100,200,100,200");
    EXPECT_EQ(ND(), 3);
}

// Element 1 centred at (0.9, 0.9, 0.9), element 2 at (3, 0, 0).
class GroupChange : public test::MeshTest {
  protected:
    void SetUp() override {
        MeshTest::SetUp();
        point(0, 0, 0);
        element({node(0.8f, 0.8f, 0.8f), node(1, 1, 1)});
        element({node(3, 0, 0)});
    }
    // The order E-, RC-, MP-group is that of the command items, so ERMSF 1,2,3,4 reads back as {2,
    // 3, 4}.
    static std::vector<int32_t> groups(int32_t e) { return {IEGE(e), IRCE(e), IMPE(e)}; }
};

TEST_F(GroupChange, ErmodSelectsBySphereOrCube) {
    // Item 1 chooses the shape, 0 for a sphere and 1 for a cube. The centre is 0.9 from the point
    // along each axis, so radius 1 leaves it outside the sphere but inside the cube.
    run("ERMOD 0,1,1,3,4,5");
    EXPECT_EQ(groups(1), (std::vector<int32_t>{1, 1, 1})) << "1.56 from the point";
    EXPECT_EQ(listing->lines.back(), "       0-elem.modified to EG=    3 RC=    4 MP=    5");
    run("ERMOD 1,1,1,0,4,5");
    EXPECT_EQ(groups(1), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(groups(2), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(listing->lines.back(), "       1-elem.modified to EG=    0 RC=    4 MP=    5");
    EXPECT_EQ(test::plot_log(), (std::vector<test::PlotRequest>{{"PLOTEL", 1, 11}}));
    // No radius, or a point that is not there: nothing, and it is said.
    size_t records = listing->lines.size();
    run("ERMOD 1,1,0,3,3,3");
    EXPECT_EQ(listing->lines.size(), records + 1);
    EXPECT_EQ(listing->lines.back(),
              " ERMOD: item 3 (0) is out of range: radius above 0; no element is changed");
    records = listing->lines.size();
    run("ERMOD 1,2,5,3,3,3");
    EXPECT_EQ(listing->lines.size(), records + 1);
    EXPECT_EQ(listing->lines.back(), " ERMOD: item 2 (2) names no point; the model has point 1 "
                                     "only: no element is changed");
    EXPECT_EQ(groups(1), (std::vector<int32_t>{1, 4, 5}));
}

TEST_F(GroupChange, ErmelChangesOneElement) {
    run("ERMEL 2,3,-2,4");
    EXPECT_EQ(groups(2), (std::vector<int32_t>{3, 1, 4}));
    run("ERMEL 3,5,5,5");
    run("ERMEL 0,5,5,5");
    EXPECT_EQ(groups(1), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(listing->lines,
              (std::vector<std::string>{
                  // (a group below 1 is group 1, and said)
                  " ERMEL: item 3 (-2) names no RC-group; RC-groups are 1 to 15: RC-group 1 is "
                  "taken",
                  " ERMEL: item 1 (3) names no element; the model has elements 1 to 2",
                  " ERMEL: item 1 (0) names no element; the model has elements 1 to 2"}));
}

TEST_F(GroupChange, ErmsfTakesCentresProjectedInsideTheSurface) {
    surface({point(0, 0), point(2, 0), point(2, 2), point(0, 2)});
    element({node(1, 1, 5)}); // far above the plane, inside its outline
    run("ERMSF 1,2,3,4");
    EXPECT_EQ(groups(1), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(groups(2), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(groups(3), (std::vector<int32_t>{2, 3, 4}));
    // Surface 2 does not exist, so element 3 keeps the groups it got from the first command.
    run("ERMSF 2,5,5,5");
    EXPECT_EQ(groups(3), (std::vector<int32_t>{2, 3, 4}));
}

} // namespace
