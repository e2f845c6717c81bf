// Keypoints, nodes, polylines and contours entered with the mouse, each recorded as the lines a
// replay runs without the mouse.
#include "test_picking_fixture.hpp"

#include "executor/geometric_model.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;
using Lines = std::vector<std::string>;

// Runs the commands that create model geometry against queued prompt answers and mouse input, then
// compares the command lines they hand over for execution. A test sets up the model tables, queues
// its input and calls run inside in_model_window; input must be queued first, because the command
// draws on it as it goes. Clicks or picks left in the queue show that a command stopped, or
// refused its settings, before reading them. The last test feeds pixel positions through a window
// shell instead.
class MouseGeometry : public PickingTest {
  protected:
    void SetUp() override {
        PickingTest::SetUp();
        // Clicks are given in model units, so view 1 needs a range, here 0..10 both ways, that
        // holds them.
        graphics::GRAPUT(1, 0, 10, 0, 10);
    }
};

TEST_F(MouseGeometry, KeypointsSnapToTheGridByTruncation) {
    HandlerState& h = handler_state();
    h.GridOn = true;
    h.GridDX = h.GridDY = 0.5f;
    answer({"1"});
    // The expected lines fit adding half a step and cutting the fraction: 1.3 / 0.5 + 0.5 = 3.1
    // gives 3 steps, or 1.5. For -0.7 the sum is -0.9, which cuts to 0; rounding down would give
    // -0.5.
    clicks({{1.3f, 0.8f, 1}, {0.25f, 0, 1}, {-0.7f, 0.3f, 1}, {0, 0, 2}});
    in_model_window([&] { run("PT"); });
    EXPECT_EQ(calls().prompts.front(), (std::pair<std::string, int32_t>{"PT", 1}));
    EXPECT_EQ(executed(), (Lines{"PT 1,0.150E+01,0.100E+01;", "PT 2,0.500E+00,0.000E+00;",
                                 "PT 3,0.000E+00,0.500E+00;"}));
    EXPECT_EQ(h.EntryIndex, 4);
    EXPECT_EQ(graphics::plot_state().keypoints, 1);
}

TEST_F(MouseGeometry, AClickNearAKeypointIsIgnored) {
    NPT = 1;
    XPT(1) = 5;
    YPT(1) = 5;
    executor::TOL() = 0.01f;
    answer({"2"});
    // The first click lies 0.05 from keypoint 1, five times TOL, and is still dropped, so nearness
    // reaches beyond TOL here. It uses up no number: the next click becomes keypoint 2.
    clicks({{5.05f, 5, 1}, {7, 7, 1}, {0, 0, 2}});
    in_model_window([&] { run("POINT"); });
    EXPECT_EQ(executed(), (Lines{"PT 2,0.700E+01,0.700E+01;"}));
}

TEST_F(MouseGeometry, KeypointEntryStopsAtTheCapacity) {
    NPT = 298;
    answer({"299"});
    clicks({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}});
    in_model_window([&] { run("P"); });
    EXPECT_EQ(calls().prompts.front().second, 299);
    EXPECT_EQ(executed(), (Lines{"PT 299,0.100E+01,0.100E+01;", "PT 300,0.200E+01,0.200E+01;"}));
    // Keypoint 300 fills the table, so the entry has to end by itself, without a right click and
    // before it takes the third click.
    EXPECT_EQ(script().clicks.size(), 1u);
}

TEST_F(MouseGeometry, TypedLinesAreRecordedWithoutTheMouse) {
    clicks({{1, 1, 1}});
    in_model_window([&] {
        run_typed("PT", {"5", "1", "2"});
        run_typed("ND", {"1.5", "2"});
        run_typed("CTR", {"2", "1", "7"});
    });
    EXPECT_EQ(executed(), (Lines{"PT 5,1,2;", "ND 1.5,2;", "CTR 2,1,7;"}));
    EXPECT_EQ(script().clicks.size(), 1u);
}

TEST_F(MouseGeometry, NodesOnePerClickAndNoneAtTheCapacity) {
    ND = 7;
    answer({});
    // Two clicks on one spot give two nodes: unlike keypoints, nodes are not checked for a near
    // neighbour.
    clicks({{1, 2, 1}, {1, 2, 1}, {0, 0, 2}});
    in_model_window([&] { run("NODE"); });
    EXPECT_EQ(executed(), (Lines{"ND 0.100E+01,0.200E+01;", "ND 0.100E+01,0.200E+01;"}));
    // Seven nodes present plus two entered make 10 the next number.
    EXPECT_EQ(handler_state().EntryIndex, 10);
    calls().executed.clear();
    // Cleared so that the last check proves the second run shows the nodes even though it can add
    // none.
    graphics::plot_state().nodes = 0;
    ND = 40000;
    answer({});
    clicks({{1, 2, 1}});
    in_model_window([&] { run("ND"); });
    EXPECT_TRUE(executed().empty());
    EXPECT_EQ(script().clicks.size(), 1u);
    EXPECT_EQ(graphics::plot_state().nodes, 1);
}

TEST_F(MouseGeometry, PolylineMakesStraightAndQuadraticCurvesAndItsContour) {
    for (const char* contour : {"0", "2"}) {
        calls().executed.clear();
        // Each pass raises NCR to 6, so it is set back for the second one.
        NCR = 4;
        answer({"10", "5", contour});
        // Button 5 marks the middle point of a quadratic curve, which has to wait for the next
        // click as its end. So CR3PT 6 follows keypoint 13 and lists the ends 11 and 13 before the
        // middle 12.
        clicks({{1, 1, 1}, {2, 1, 1}, {3, 2, 5}, {4, 1, 1}, {0, 0, 2}});
        in_model_window([&] { run("CRS"); });
        Lines expected = {
            "PT 10,0.100E+01,0.100E+01;", "PT 11,0.200E+01,0.100E+01;", "CR2PT 5,10,11;",
            "PT 12,0.300E+01,0.200E+01;", "PT 13,0.400E+01,0.100E+01;", "CR3PT 6,11,13,12;"};
        // Contour number 0 means no contour; otherwise the line gives the contour, the curve count
        // and the curves.
        if (std::string(contour) == "2") expected.push_back("CTR 2,2,5,6;");
        EXPECT_EQ(executed(), expected);
        EXPECT_EQ(NCR(), 6);
    }
}

TEST_F(MouseGeometry, PolylineClickMovesOntoANearKeypointWithThreeDigits) {
    NPT = 4;
    XPT(4) = 1.2345f;
    YPT(4) = 0;
    executor::TOL() = 0.05f;
    handler_state().GWIN = {0, 10, 0, 10};
    answer({"10", "1", "0"});
    // The click is within TOL of keypoint 4 in both directions and takes over its position, yet
    // still makes a new keypoint 10. Three digits turn 1.2345 into 0.123E+01.
    clicks({{1.25f, 0.01f, 1}, {0, 0, 2}});
    in_model_window([&] { run("POLYLI"); });
    EXPECT_EQ(executed(), (Lines{"PT 10,0.123E+01,0.000E+00;"}));
}

TEST_F(MouseGeometry, PolylineContourLineHoldsAtMostFortyFourCurves) {
    answer({"1", "1", "1"});
    // 46 clicks make 45 curves. Curve 45 is still created, as NCR shows, but the contour line has
    // room for 44 after its number and count.
    for (int32_t i = 0; i < 46; ++i) script().clicks.push_back({float(i) * 0.2f, 1, 1});
    in_model_window([&] { run("CRS"); });
    std::string expected = "CTR 1,44";
    for (int32_t c = 1; c <= 44; ++c) expected += "," + std::to_string(c);
    EXPECT_EQ(executed().back(), expected); // all 46 items: no ";"
    EXPECT_EQ(NCR(), 45);
}

TEST_F(MouseGeometry, PolylineRefusesABadFirstNumber) {
    // The first run is refused for curve number 0, the second for keypoint number 0, both before a
    // click is read.
    answer({"10", "0", "0"});
    answer({"0", "3", "0"});
    clicks({{1, 1, 1}});
    in_model_window([&] {
        run("CRS");
        run("CRS");
    });
    EXPECT_TRUE(executed().empty());
    EXPECT_EQ(script().clicks.size(), 1u);
}

class Contours : public MouseGeometry {
  protected:
    // Curve i from keypoint i to i + 1.
    static void chain(int32_t n) {
        NCR = n;
        for (int32_t i = 1; i <= n; ++i) {
            ICR(1, i) = i;
            ICR(2, i) = i + 1;
            NCRP(i) = 2;
        }
    }
};

TEST_F(Contours, PickedCurvesAreReversedOrRefusedToKeepTheChain) {
    chain(3);
    ICR(1, 2) = 3; // curve 2 runs from 3 back to 2
    ICR(2, 2) = 2;
    // Its other end is keypoint 4, so turning it round would not join it to keypoint 3 either.
    ICR(1, 3) = 7; // curve 3 starts nowhere near
    answer({"1"});
    picks({{1, 1}, {2, 1}, {3, 1}, {0, 2}});
    in_model_window([&] { run("CTR"); });
    EXPECT_EQ(executed(), (Lines{"CTR 1,2,1,2;"}));
    // The reversal is written into the curve table itself, not just into the order of the contour.
    EXPECT_EQ(ICR(1, 2), 2);
    EXPECT_EQ(ICR(2, 2), 3);
    EXPECT_TRUE(console->has(" Orientation of curve  2 had to be changed"));
    EXPECT_TRUE(console->has(" Continuation dissrupted."));
    EXPECT_TRUE(console->has("    Previous curve  2 (end point  3)"));
    EXPECT_TRUE(console->has("    New curve  3 (starting point  7)"));
    EXPECT_TRUE(console->has(" Curve  1 included."));
}

TEST_F(Contours, AtMostTwentyOneCurvesAndAHintWithoutCurves) {
    answer({"1"});
    in_model_window([&] { run("CT"); });
    EXPECT_EQ(calls().messages, (Lines{"4:Define curves using C2P or C3P"}));
    EXPECT_EQ(executed(), (Lines{"CTR 1,0;"}));
    calls().executed.clear();
    // More curves than the 22 picks, so the limit of 21 comes from the contour line and not from
    // the model.
    chain(25);
    NCONT = 3;
    answer({"4"});
    for (int32_t i = 1; i <= 22; ++i) script().picks.push_back({i, 1});
    in_model_window([&] { run("CTR"); });
    EXPECT_EQ(calls().prompts.back().second, 4);
    ASSERT_EQ(executed().size(), 1u);
    EXPECT_EQ(executed()[0].substr(0, 12), "CTR 4,21,1,2");
    EXPECT_EQ(executed()[0].substr(executed()[0].size() - 4), ",21;");
    EXPECT_EQ(script().picks.size(), 1u);
}

} // namespace
} // namespace korvid::menus::test

namespace korvid::menus::test {
namespace {

// The real locator on scripted clicks of the MODEL window: the picked positions, snapped to the
// grid, reach the session as PT lines.
TEST_F(MouseGeometry, ScriptedClicksOfTheWindowBecomePointLines) {
    reset_mouse_services();
    std::vector<winshell::Point> px;
    in_model_window([&] {
        for (auto [x, y] : {std::pair{2.1f, 2.9f}, std::pair{5.0f, 5.2f}}) {
            // Positions are turned into pixels under the view set-up of in_model_window, then
            // shifted by the picture's offset inside the window. The window opened below has to
            // map them back the same way.
            const winshell::Point p = winshell::view_coord_w(x, y);
            const graphics::GraphicsState& g = graphics::gstate();
            px.push_back({p.x + g.IFX1, p.y + g.IFY2});
        }
    });
    std::string input;
    for (const winshell::Point& p : px)
        input += "click 20 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    input += "click 20 5 5 right\n";
    HandlerState& h = handler_state();
    // Snapping absorbs the rounding to whole pixels: 2.1 and 2.9 go to 2 and 3, and 5.2 goes to 5,
    // each with room to spare.
    h.GridOn = true;
    h.GridDX = h.GridDY = 0.5f;
    answer({"1"});
    in_window_shell(
        [&] {
            graphics::WOPENH(20, "MODEL", 0, 0, 600, 500, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255,
                             255, 255, 0);
            graphics::GMFSTW(1, 1, 20, 3, 16, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 10);
            graphics::GMFSW(1);
            run("PT");
        },
        input);
    EXPECT_EQ(executed(), (Lines{"PT 1,0.200E+01,0.300E+01;", "PT 2,0.500E+01,0.500E+01;"}));
}

} // namespace
} // namespace korvid::menus::test
