// Identification in the MODEL window: keypoints, curves, distances, time-curve samples, nodes,
// elements and the inside test; nothing of it is recorded.
#include "test_picking_fixture.hpp"

#include "rtd/mop.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Drives the commands that report on what the mouse points at, and checks the text they write, the
// arguments they pass to the locator and the plot flags they set. Tests fill the model tables
// directly, queue picks, clicks or prompt answers, and run the command inside in_model_window.
// Most loops end on a right click, button 2, but commands differ in whether that last click is
// still evaluated.
class Identification : public PickingTest {};

TEST_F(Identification, PointsAreListedUpToTheRightClickThatEndsTheLoop) {
    NPT = 7;
    XPT(7) = 1.0f;
    YPT(7) = -2.5f;
    ZPT(7) = 0.0f;
    NDPT(7) = 12;
    XPT(5) = 3.0f;
    // The right click on point 5 is listed before it ends the loop, which gives two lines for each
    // of the two points.
    picks({{7, 1}, {5, 2}});
    in_model_window([&] { run("PIDENT"); });
    ASSERT_EQ(output->lines.size(), 4u);
    EXPECT_EQ(output->lines[0], " Point 007 X= 1.000E+00 Y=-2.500E+00 Z= 0.000E+00");
    EXPECT_EQ(output->lines[1], " nearest Node=    12");
    EXPECT_EQ(output->lines[2].substr(0, 10), " Point 005");
    // The previous pick is what a Ctrl click passes over.
    EXPECT_EQ(script().passed_in, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(graphics::plot_state().keypoints, 1);
    // The message text is cut to 127 characters; the other two are the prefix, as in "4:".
    EXPECT_EQ(calls().messages.front().size(), 2u + 127u);
    EXPECT_TRUE(console->has(" Identify PT by mouse (R-click terminates)"));
    EXPECT_TRUE(executed().empty());
}

TEST_F(Identification, CurvesShowDivisionsRatioAndDefiningPoints) {
    NCR = 3;
    NCRDIV(3) = 8;
    CRGRAD(3) = 2.0f;
    NCRP(3) = 3;
    ICR(1, 3) = 1;
    ICR(2, 3) = 2;
    ICR(3, 3) = 14;
    picks({{3, 2}});
    in_model_window([&] { run("CID"); });
    ASSERT_EQ(output->lines.size(), 2u);
    EXPECT_EQ(output->lines[0], " Curve 03 N_mesh=  8 Last/First= 0.200E+01");
    EXPECT_EQ(output->lines[1], " Points:    01    02    14");
    EXPECT_EQ(graphics::plot_state().curves, 1);
}

TEST_F(Identification, DistancesRunFromClickToClick) {
    struct Case {
        std::vector<Click> clicks;
        std::vector<std::string> lines;
    };
    // Every click becomes the start of the next distance: from (3,4) to (3,0) is 4, where
    // measuring from the first click would give 3. The click that ends the loop yields no
    // distance.
    const Case cases[] = {
        {{{0, 0, 1}, {3, 4, 2}}, {}},
        {{{0, 0, 2}, {3, 4, 1}}, {}},
        {{{0, 0, 1}, {3, 4, 1}, {3, 0, 1}, {1, 1, 2}},
         {" Distance=  5.0000E+00", " Distance=  4.0000E+00"}},
        // A Shift click ends DIST like the right one.
        {{{0, 0, 1}, {3, 4, 5}}, {}},
    };
    for (const Case& c : cases) {
        output->lines.clear();
        // Assigning drops clicks that an early end left behind, which would otherwise leak into
        // the next case.
        script().clicks.assign(c.clicks.begin(), c.clicks.end());
        in_model_window([&] { run("DIST"); });
        EXPECT_EQ(output->lines, c.lines);
    }
}

TEST_F(Identification, SampleOfATimeCurveWithItsMoments) {
    NTC = 3;
    for (int32_t r = 1; r <= 3; ++r) {
        // Column 1 holds the times 0, 1, 2 and column 3 the values 0, 1, 0. Joined by straight
        // lines they form a triangle of area 1 with mean 1 and variance 1/6, the 0.167 expected;
        // summing at the samples alone would give 0.
        MOP(r, 1) = float(r - 1);
        MOP(r, 3) = r == 2 ? 1.0f : 0.0f;
    }
    picks({{2, 2, 3}});
    in_model_window([&] { run("TIDENT"); });
    ASSERT_EQ(output->lines.size(), 2u);
    EXPECT_EQ(output->lines[0],
              " Curve  3: points=   3 t-mean= 0.100E+01 var.= 0.167E+00 3M= 0.117E+01");
    EXPECT_EQ(output->lines[1], " Point   2: time= 0.100E+01 value= 0.100E+01");
    EXPECT_EQ(graphics::plot_state().timeGraph, 1);
}

TEST_F(Identification, NodeAndElementPromptsKeepTheirAnswersAsNextDefaults) {
    answer({"2", "9"});
    answer({"3", "9"}, -1); // Esc: nothing runs, the zone is still remembered
    answer({"4", "31"});    // DOF kind out of range
    answer({"5", "1"});     // zone out of range
    in_model_window([&] {
        for (int i = 0; i < 4; ++i) run("NID");
    });
    // Of the four answers just the first reaches the locator, while the prompts after it offer 2
    // and then 3, the zone of the cancelled one.
    EXPECT_EQ(script().nodes, (std::vector<std::pair<int32_t, int32_t>>{{2, 9}}));
    ASSERT_EQ(calls().prompts.size(), 4u);
    EXPECT_EQ(calls().prompts[1].second, 2);
    EXPECT_EQ(calls().prompts[2].second, 3);

    answer({"0"});
    answer({"7"});
    // Cancelled, so element 6 is not looked up here, but it becomes the default that the last
    // prompt offers.
    answer({"6"}, -1);
    in_model_window([&] {
        for (int i = 0; i < 3; ++i) run("EIDENT");
        answer({"6"});
        run("EID");
    });
    EXPECT_EQ(script().elements, (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"EID", 6}));
}

TEST_F(Identification, InsideTestGoesOnUntilTheRightClickAndReportsIt) {
    // The square 0..10 as one contour of four curves.
    const float xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    NPT = 4;
    NCR = 4;
    NCONT = 1;
    NCONTC(1) = 4;
    for (int32_t i = 1; i <= 4; ++i) {
        XPT(i) = xs[i - 1];
        YPT(i) = ys[i - 1];
        ICR(1, i) = i;
        // The remainder closes the square: curve 4 runs from keypoint 4 back to 1.
        ICR(2, i) = i % 4 + 1;
        NCRP(i) = 2;
        ICRCT(i, 1) = i;
    }
    // Button 9 does not end the loop. The right click at (20,20) does, but its point is tested
    // first, so three clicks give three results.
    clicks({{5, 5, 9}, {20, 5, 1}, {20, 20, 2}});
    in_model_window([&] { run("PTIN"); });
    const std::vector<std::string> expected = {
        " Region defined by 1 contours. Specify POINT X,Y by mouse (R-click quit).",
        " POINT is   1 [1=INSIDE,0=OUTSIDE,-1=BOUNDARY] R-click quit.",
        " POINT is   0 [1=INSIDE,0=OUTSIDE,-1=BOUNDARY] R-click quit.",
        " POINT is   0 [1=INSIDE,0=OUTSIDE,-1=BOUNDARY] R-click quit."};
    EXPECT_EQ(console->lines, expected);
}

TEST_F(Identification, LabelIsPlacedOnlyByALeftClick) {
    answer({std::string(70, 'A')});
    answer({"TEXT"}, -1);
    clicks({{1, 1, 1}});
    in_model_window([&] {
        run("LA");
        run("LA"); // Esc: no click is taken
    });
    // The one click went to the first label; placing it records no command.
    EXPECT_TRUE(script().clicks.empty());
    EXPECT_TRUE(executed().empty());
}

} // namespace
} // namespace korvid::menus::test
