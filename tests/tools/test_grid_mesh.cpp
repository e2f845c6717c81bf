// The grid-and-clip mesher's grid, node packing and neighbour rows.
#include "tool_fixture.hpp"
#include "tools/console_frame.hpp"
#include "tools/grid_mesh.hpp"

#include <gtest/gtest.h>

namespace korvid::tools {
namespace {

using testing::signed_area;

TEST(StaggeredGrid, RowsOfThreeFourThreeGiveTenCounterClockwiseTriangles) {
    PlaneMesh m;
    staggered_grid(m, 3, 3, 0, 0, 1, 1);
    ASSERT_EQ(m.n, 10);
    ASSERT_EQ(m.nt, 10);
    EXPECT_FLOAT_EQ(m.px(4), -0.5f); // first node of the odd row
    EXPECT_FLOAT_EQ(m.px(7), 2.5f);
    double area = 0;
    for (int32_t t = 1; t <= m.nt; ++t) {
        EXPECT_GT(signed_area(m, t), 0.0f) << "triangle " << t;
        area += signed_area(m, t);
    }
    EXPECT_DOUBLE_EQ(area, 5.0); // two rows of 2.5 unit widths
}

TEST(StaggeredGrid, CapacitiesAreRefused) {
    testing::Capture cap;
    PlaneMesh m;
    EXPECT_THROW(staggered_grid(m, 201, 201, 0, 0, 1, 1), FatalStop);
    EXPECT_TRUE(cap.has(" MAX.POINTS=       40000"));
}

TEST(NodePacking, UnusedNodesDropAndCodesMoveAlong) {
    PlaneMesh m = testing::mesh_of({{0, 0}, {9, 9}, {1, 0}, {0, 1}, {8, 8}}, {{{1, 3, 4}}}, 0);
    std::vector<int32_t> code{1, 0, -1, 1, 0};
    NDPACK(m, code);
    ASSERT_EQ(m.n, 3);
    EXPECT_EQ(m.corner(1, 2), 2);
    EXPECT_EQ(m.corner(1, 3), 3);
    EXPECT_FLOAT_EQ(m.px(2), 1.0f);
    EXPECT_EQ(code[1], -1);
}

TEST(NodePacking, NeighoListsOnlyOutsideNodes) {
    PlaneMesh m;
    staggered_grid(m, 3, 3, 0, 0, 1, 1);
    std::vector<int32_t> code(10, 1);
    code[4] = 0; // node 5, an inner node of the odd row
    std::vector<std::vector<int32_t>> rows;
    NEIGHO(m, code, rows);
    EXPECT_EQ(rows[4].size(), 6u);
    EXPECT_TRUE(rows[0].empty());
}

} // namespace
} // namespace korvid::tools
