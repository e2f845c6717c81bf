// Picking nodes, keypoints, curves, elements and time-curve points with scripted clicks.
#include "core/model_area.hpp"
#include "graphics/picking.hpp"
#include "graphics/picking_links.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;
using namespace korvid::core;

namespace {

// Something drawn near the pixel (a marker's outline, its label).
bool marked(ws::Point p) {
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (window_pixel(p.x + dx, p.y + dy) != ws::rgb(255, 255, 255)) return true;
    return false;
}

} // namespace

TEST(Picking, NearestNodeCtrlSkipsTheLastShiftAsksForTheNumber) {
    empty_model();
    add_node(1, 5, 5);
    add_node(2, 5, 5); // same place as node 1
    add_node(3, 2, 8);
    const auto px = pixels_of({{5.2f, 4.9f}, {1.0f, 9.5f}, {5, 5}});
    ws::testing::set_script(click(px[0]) + click(px[0], "ctrl") + click(px[1], "right") +
                            click(px[0], "right shift") + "line 2\n" + click(px[0], "shift") +
                            "line none\n" + click(px[0], "shift") + "line 77\n");
    auto console = capture_unit(10);
    run_program([&] {
        open_unit(10, 500, 200);
        model_window();
        int32_t N = 0, K = 0;
        NIDENT(N, K);
        EXPECT_EQ(N, 1);
        EXPECT_EQ(K, 1);
        EXPECT_TRUE(marked(px[2]));
        GMFSW(1);
        NIDENT(N, K); // Ctrl with node 1 passed in finds the hidden node 2
        EXPECT_EQ(N, 2);
        EXPECT_EQ(K, 1);
        NIDENT(N, K); // a right click far away still finds the nearest
        EXPECT_EQ(N, 3);
        EXPECT_EQ(K, 2);
        NIDENT(N, K); // Shift right click: the typed number, key state 1
        EXPECT_EQ(N, 2);
        EXPECT_EQ(K, 1);
        EXPECT_EQ(ws::focus(), 20);
        NIDENT(N, K); // no number on the line: N stays
        EXPECT_EQ(N, 2);
        NIDENT(N, K); // a number beyond ND is returned as typed
        EXPECT_EQ(N, 77);
    });
    fio::bind(10, nullptr);
    ASSERT_GE(console->lines.size(), 2u);
    EXPECT_EQ(console->lines[0], " Specify INDEX of node from keyboard");
    EXPECT_EQ(console->lines[1], " Continue by mouse (R-click ends, Ctrl+L-click hidden node)");
}

TEST(Picking, NoEntitiesGiveOneAndMarkNothing) {
    empty_model();
    const auto px = pixels_of({{5, 5}});
    ws::testing::set_script(click(px[0]) + click(px[0]) + click(px[0]));
    run_program([&] {
        model_window();
        int32_t N = 9, K = 0;
        NIDENT(N, K);
        EXPECT_EQ(N, 1);
        PIDENT(N, K);
        EXPECT_EQ(N, 1);
        EIDENT(N, K);
        EXPECT_EQ(N, 1);
        EXPECT_FALSE(marked(px[0]));
    });
}

TEST(Picking, CurveDistanceFollowsTheParabolaNotTheChord) {
    empty_model();
    const float pts[][2] = {{1, 1}, {9, 1}, {1, 2}, {9, 2}, {5, 9}, {4.5f, 6}, {5.5f, 6}};
    NPT = 7;
    for (int i = 0; i < 7; ++i) {
        XPT(i + 1) = pts[i][0];
        YPT(i + 1) = pts[i][1];
        ZPT(i + 1) = 0;
    }
    NCR = 3;
    const int curves[3][3] = {{1, 2, 0}, {3, 4, 5}, {6, 7, 0}};
    for (int c = 0; c < 3; ++c) {
        NCRP(c + 1) = curves[c][2] ? 3 : 2;
        for (int k = 0; k < 3; ++k) ICR(k + 1, c + 1) = curves[c][k];
    }
    std::vector<std::tuple<int, int, int>> drawn;
    picture_links().PLOTCR = [&](int32_t n, int32_t c, int32_t l) { drawn.emplace_back(n, c, l); };
    const auto px = pixels_of({{5, 8.5f}});
    ws::testing::set_script(click(px[0]) + click(px[0], "ctrl"));
    run_program([&] {
        model_window();
        int32_t N = 0, K = 0;
        CIDENT(N, K); // 0.5 below the parabola's top, 6.5 above its chord, 2.5 above curve 3
        EXPECT_EQ(N, 2);
        CIDENT(N, K); // Ctrl skips curve 2 even when it is nearest
        EXPECT_EQ(N, 3);
        EXPECT_EQ(K, 1);
    });
    picture_links().PLOTCR = nullptr;
    const std::vector<std::tuple<int, int, int>> want = {{2, 11, 1}, {3, 11, 1}};
    EXPECT_EQ(drawn, want);
}

TEST(Picking, ElementCentroidsAndTheirNearest) {
    empty_model();
    add_node(1, 0, 0);
    add_node(2, 2, 0);
    add_node(3, 2, 2);
    add_node(4, 8, 8);
    add_node(5, 6, 8);
    NE = 3;
    const int lists[] = {1, 2, 3, 4, 5, -4};
    for (int i = 0; i < 6; ++i) IUE(i + 1) = lists[i];
    LUE(1) = 0, MUE(1) = 3;
    LUE(2) = 3, MUE(2) = -2; // node counts are read by absolute value
    LUE(3) = 5, MUE(3) = 0;  // no nodes: its first connectivity entry, counted once
    float x = 0, y = 0, z = 0;
    GRAVEL(1, x, y, z);
    EXPECT_FLOAT_EQ(x, 4.0f / 3);
    EXPECT_FLOAT_EQ(y, 2.0f / 3);
    GRAVEL(3, x, y, z);
    EXPECT_FLOAT_EQ(x, 8);
    EXPECT_FLOAT_EQ(y, 8);
    const auto px = pixels_of({{7.2f, 7.9f}});
    ws::testing::set_script(click(px[0], "right"));
    run_program([&] {
        model_window();
        int32_t N = 0, K = 0;
        EIDENT(N, K); // element 2's centroid (7, 8) is nearer than element 3's (8, 8)
        EXPECT_EQ(N, 2);
        EXPECT_EQ(K, 2);
    });
}

TEST(Picking, TimeCurvePointsInFractionsOfTheGraphRange) {
    empty_model();
    NTC = 3;
    const float rows[3][3] = {{5.0f, 50, 60}, {5.5f, 0, 50}, {9, 0, 900}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) MOP(i + 1, j + 1) = rows[i][j];
    for (int j = 1; j <= 10; ++j) plot_flag_tc(j) = 0;
    plot_flag_tc(3) = 1;
    fallback_graput(2, 0, 10, 0, 1000);
    const auto px = pixels_of({{5, 50}}, 0, 10, 0, 1000);
    ws::testing::set_script(click(px[0]) + click(px[0]) + click(px[0]));
    run_program([&] {
        model_window(0, 10, 0, 1000);
        int32_t row = 0, col = 0, K = 0;
        // Column 2 holds the click's own point but is not plotted; in column 3 row 1 lies 10
        // away in value (1 % of the range) and row 2 half a unit in time (5 %).
        TIDENT(row, col, K);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 3);
        UIDENT(row, 2, K);
        EXPECT_EQ(row, 1);
        plot_flag_tc(3) = 0; // nothing plotted: row 1, column 2
        row = col = 0;
        TIDENT(row, col, K);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 2);
    });
    fallback_graput(2, 0, 0, 0, 0); // degenerate range: divides by 1e-5, no failure
    plot_flag_tc(3) = 1;
    ws::testing::set_script(click(px[0]));
    run_program([&] {
        model_window(0, 10, 0, 1000);
        int32_t row = 0, col = 0, K = 0;
        TIDENT(row, col, K);
        EXPECT_EQ(col, 3);
    });
}

TEST(Picking, MouseShiftsFillTheCommandItems) {
    empty_model();
    const auto px = pixels_of({{2, 3}, {6, 1}});
    ws::testing::set_script(click(px[0]) + click(px[0], "shift") + click(px[0]) +
                            click(px[1], "right") + click(px[0], "right"));
    auto listing = capture_unit(9);
    run_program([&] {
        model_window();
        for (int k = 1; k <= 4; ++k) ItemReal(k) = 0.5f;
        SHMOUSE(1);
        EXPECT_NEAR(ItemReal(3), -3.0f, 0.05f);
        EXPECT_EQ(ItemText.trimmed(3).substr(0, 6), "-0.300");
        ItemReal(3) = 0.5f;
        SHMOUSE(1); // Shift click: nothing changes
        EXPECT_EQ(ItemReal(3), 0.5f);
        SHMOUSE(4); // the second click counts whatever its button
        EXPECT_NEAR(ItemReal(1), 2.0f, 0.05f);
        EXPECT_NEAR(ItemReal(2), 6.0f, 0.05f);
        const float before = ItemReal(2);
        SHMOUSE(5); // a right click: nothing
        EXPECT_EQ(ItemReal(2), before);
    });
    fio::bind(9, nullptr);
    ASSERT_EQ(listing->lines.size(), 2u);
    EXPECT_EQ(listing->lines[0].substr(0, 21), " Y-shift using mouse=");
    EXPECT_EQ(listing->lines[1].substr(0, 22), " New INITIAL/END time=");
}
