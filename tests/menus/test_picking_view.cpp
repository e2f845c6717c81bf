// Projection, zoom, magnification and grid of the MODEL window; streamlines from clicks and
// from node ranges.
#include "test_picking_fixture.hpp"

#include "cmdline/model_reset.hpp"

#include <cmath>
#include <vector>

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

class ViewCommands : public PickingTest {
  protected:
    static std::array<float, 4> stored(int32_t view) {
        std::array<float, 4> r{};
        graphics::GRAGET(view, r[0], r[1], r[2], r[3]);
        return r;
    }
};

TEST_F(ViewCommands, ProjectionKindChangesOnlyItsOwnWords) {
    VIEWANG(1) = 10;
    VIEWANG(2) = 20;
    VIEWANG(3) = 30;
    answer({"1", "0", "50", "0"});
    in_model_window([&] { run("VIEW"); });
    EXPECT_EQ(VIEWMODE(), 1);
    EXPECT_EQ(XEYE(), 0.0f);
    EXPECT_EQ(YEYE(), 50.0f);
    EXPECT_EQ(ZEYE(), 1000.0f); // set before the projection is used
    EXPECT_EQ(VIEWANG(2), 20.0f);
    answer({"0", "5", "6", "7"});
    answer({"1", "9", "9", "9"}, -1);
    in_model_window([&] {
        run("V3D");
        run("POHLED");
    });
    EXPECT_EQ(VIEWMODE(), 0);
    EXPECT_EQ(VIEWANG(1), 5.0f);
    EXPECT_EQ(VIEWANG(3), 7.0f);
    EXPECT_EQ(YEYE(), 50.0f);
}

TEST_F(ViewCommands, MagnifyScalesAboutTheCentreAndMoves) {
    handler_state().GWIN = {0, 10, 0, 10};
    answer({"2", "0.25", "0"});
    answer({"0.02", "0", "0"}); // too small a scale: nothing
    in_model_window([&] {
        run("MAGNIF");
        run("MA");
    });
    const std::array<float, 4> expected = {-7.5f, 12.5f, -5.0f, 15.0f};
    EXPECT_EQ(handler_state().GWIN, expected);
    EXPECT_EQ(stored(1), expected);
}

TEST_F(ViewCommands, ZoomTakesTwoCornersAndARightClickKeepsTheRange) {
    graphics::GRAPUT(1, 0, 10, 0, 10);
    clicks({{8, 9, 1}, {2, 1, 1}, {1, 1, 1}, {5, 5, 2}});
    in_model_window([&] {
        run("ZOOMI");
        run("ZI");
    });
    EXPECT_EQ(stored(1), (std::array<float, 4>{2, 8, 1, 9}));
    EXPECT_TRUE(console->has(" Use mouse to select ZOOM (Left click for lower left and upper "
                             "right corner)."));
}

TEST_F(ViewCommands, ZoomOutShowsTheWholeModel) {
    NPT = 2;
    XPT(1) = 0;
    YPT(1) = 0;
    XPT(2) = 4;
    YPT(2) = 2;
    in_model_window([&] {
        cmdline::SET3D(); // the plain front view
        graphics::GRAPUT(1, 1, 2, 1, 2);
        run("ZO");
    });
    const auto& w = handler_state().GWIN;
    EXPECT_EQ(stored(1), (std::array<float, 4>{w[0], w[1], w[2], w[3]}));
    EXPECT_LT(w[0], 0.0f);
    EXPECT_GT(w[1], 4.0f);
    EXPECT_GT(w[3], 2.0f);
}

TEST_F(ViewCommands, GridIsActivatedAndSwitchedOff) {
    graphics::GRAPUT(1, 0, 10, 0, 10);
    answer({"0", "20", "0.5", "0.5"}); // origin above the window: no lines, grid active
    in_model_window([&] { run("GRIDON"); });
    EXPECT_TRUE(handler_state().GridOn);
    EXPECT_EQ(handler_state().GridY0, 20.0f);
    EXPECT_EQ(handler_state().GridDX, 0.5f);
    run("GOF");
    EXPECT_FALSE(handler_state().GridOn);
    EXPECT_EQ(console->lines.back(), " Grid remains on screen, but is inactive");
    answer({"0", "0", "0", "1"});
    in_model_window([&] { run("GRID"); });
    EXPECT_FALSE(handler_state().GridOn);
    EXPECT_EQ(handler_state().GridY0, 20.0f);
}

// Grid lines over origins near and far, steps tiny and huge, and windows of every kind: the
// computation ends, gives at most the lines asked for, each inside the window and on the grid,
// and agrees with the count worked out in long double wherever that count is small enough to
// draw. (An origin 1e68 steps away once made the loop's k + 1 equal k: it never ended.)
TEST(GridLines, EveryOriginStepAndWindowGivesBoundedLinesOnTheGrid) {
    const float origins[] = {0.0f, -5.0f, 0.3f, 44.0f, -1e12f, 1e12f, -3e38f, 3e38f, 1e20f, -1e-30f};
    const float steps[] = {1e-38f, 1e-30f, 1e-6f, 0.1f, 0.25f, 1.0f, 44.0f, 1e12f, 1e38f};
    const float windows[][2] = {{0.0f, 1.0f}, {-0.1f, 1.1f}, {-3e38f, 3e38f}, {-1e30f, 1e30f},
                                {1e12f, 1e12f + 1e6f}, {5.0f, 5.0f}, {-1e-30f, 1e-30f}};
    const int most = 300;
    for (const float o : origins)
        for (const float st : steps)
            for (const auto& w : windows) {
                bool dense = false;
                const std::vector<double> at = grid_lines(o, st, w[0], w[1], most, dense);
                SCOPED_TRACE(testing::Message() << "origin " << o << " step " << st << " window "
                                                << w[0] << ".." << w[1]);
                ASSERT_LE(at.size(), size_t(most));
                if (dense) {
                    EXPECT_TRUE(at.empty());
                    continue;
                }
                for (const double x : at) {
                    EXPECT_GE(x, double(w[0]));
                    EXPECT_LE(x, double(w[1]));
                    EXPECT_GE(x, double(o)); // k >= 0
                }
                const long double k1 = std::max<long double>(
                    0, std::ceil((static_cast<long double>(w[0]) - o) / st));
                const long double k2 = std::floor((static_cast<long double>(w[1]) - o) / st);
                const long double lines = k2 >= k1 ? k2 - k1 + 1 : 0;
                // Exact counts where double numbers hold the origin and every line apart.
                if (std::abs(k2) < 1e15L && std::abs(o) < 1e6f * st)
                    EXPECT_EQ(static_cast<long double>(at.size()), lines);
            }
}

class Streamlines : public PickingTest {
  protected:
    // Five nodes on the x axis with the velocity (n, 0) at node n.
    void SetUp() override {
        PickingTest::SetUp();
        ND = 5;
        LPU(9) = 0;
        LPU(10) = 40000;
        for (int32_t n = 1; n <= 5; ++n) {
            XND(n) = float(n);
            V3(n) = float(n);
        }
    }
};

TEST_F(Streamlines, EveryClickStartsALineTheLastOneToo) {
    answer({"0.01", "2"});
    clicks({{1, 1, 1}, {2, 2, 2}});
    in_model_window([&] { run("STREAM"); });
    ASSERT_EQ(script().streams.size(), 2u);
    EXPECT_EQ(script().streams[1], (std::array<float, 3>{2, 2, 0.01f}));
    EXPECT_EQ(script().stream_points, (std::vector<int32_t>{2, 2}));
}

TEST_F(Streamlines, RefusedSettingsDrawNothing) {
    answer({"0", "10"});
    answer({"0.1", "1"});
    answer({"0.1", "10"}, -1);
    clicks({{1, 1, 1}});
    in_model_window([&] {
        for (int i = 0; i < 3; ++i) run("GS");
    });
    EXPECT_TRUE(script().streams.empty());
    EXPECT_EQ(script().clicks.size(), 1u);
    // A flow of one speed everywhere.
    for (int32_t n = 1; n <= 5; ++n) V3(n) = 1.0f;
    answer({"0.1", "10"});
    in_model_window([&] { run("STREAM"); });
    EXPECT_TRUE(script().streams.empty());
    EXPECT_EQ(console->lines.back(), " All velocities are zero");
}

TEST_F(Streamlines, NodeRangeRunsDownwardsAndAZeroStepDrawsNothing) {
    answer({"0.1", "50000", "5", "1", "-2"});
    answer({"0.1", "5", "1", "5", "0"});
    in_model_window([&] {
        run("GSN");
        run("GSN");
    });
    ASSERT_EQ(script().streams.size(), 3u);
    EXPECT_EQ(script().streams[0][0], 5.0f);
    EXPECT_EQ(script().streams[1][0], 3.0f);
    EXPECT_EQ(script().streams[2][0], 1.0f);
    EXPECT_EQ(script().stream_points[0], 40000); // the store's capacity
}

} // namespace
} // namespace korvid::menus::test
