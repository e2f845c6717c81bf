// Model plots, WINDOW and CLS: which entities each plot draws with which markers and colours,
// the plot-state flags it leaves, and one picture drawn for real in the window shell.
#include "plot_fixture.hpp"

#include "graphics/child_windows.hpp"
#include "graphics/plot_links.hpp"

#include <set>

namespace korvid::menus::test {
namespace {

// Plot commands run through the keyword dispatch and are judged by what they leave behind: the
// trace of drawing calls, the recorded prompts, the console notes and the plot-state flags. Two
// tests install the real drawing routines instead and look at pixels or flags after a run in the
// window shell.
class ModelPlots : public PlotTest {
  protected:
    // The base set-up runs first, so the values written here are laid over the state it leaves.
    void SetUp() override {
        PlotTest::SetUp();
        for (int32_t i = 1; i <= 3; ++i) VIEWCS(i) = 1; // the plain view: ROT is the identity
        // Giving a slot its own index makes the last number of a traced call readable: 4 for
        // nodes, 6 for keypoints, 7 for curves, 8 for surfaces and 9 for volumes.
        for (int32_t i = 4; i <= 9; ++i) CURGRP(i) = i;
    }
    // Keypoint i lies at (i, 2i), so keypoint 3 is at (3, 6) and a traced position shows which
    // keypoint was drawn. Entries above n keep their old coordinates; only NPT says how many
    // count.
    static void keypoints(int32_t n) {
        for (int32_t i = 1; i <= n; ++i) XPT(i) = float(i), YPT(i) = float(2 * i);
        NPT = n;
    }
    // The real drawing routines, and the unit square as triangles 1-2-3 and 1-3-4.
    static void real_drawing_on_a_square() {
        // The reset comes before the installation, so that the graphics links have the last word
        // on which routines the handlers call.
        reset_plot_routines();
        graphics::install_plot_links();
        // The corners run counter-clockwise from the origin. Both triangles list their nodes in
        // that same sense and share the diagonal 1-3.
        node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1);
        element(1, 1, {1, 2, 3});
        element(2, 1, {1, 3, 4});
    }
    // The MODEL window and the graph window, 600 x 400 pixels each.
    static void open_windows() {
        // The unit numbers matter: the model plots activate 20 and the graph variants such as PTPG
        // activate 21. A test that draws for real has to open both before it runs a command.
        graphics::WOPENH(20, "MODEL", 0, 0, 600, 400, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255, 255,
                         255, 0);
        graphics::WOPENH(21, "Graphs", 0, 0, 600, 400, 30, 80, 2, 12, 0, "   ", 0, 0, 0, 255, 255,
                         255, 0);
    }
    // Queues one prompt answer and then runs the keyword, so the handler finds the items when it
    // asks. A status of -1 stands for Esc; the items are queued with it, which lets a test see
    // what a cancelled prompt still leaves behind.
    void run_with(std::string_view keyword, std::vector<std::string> items, int32_t status = 0) {
        answer(std::move(items), status);
        run(keyword);
    }
};

// 25 keypoints are drawn with marker 37 and 19 with marker 27, so the change lies somewhere
// between these counts. The trace holds n + 2 entries: window activation, colour set-up, then one
// mark for a keypoint.
TEST_F(ModelPlots, KeypointMarkersShrinkWithTheirNumber) {
    for (const auto& [n, marker] : {std::pair{25, 37}, std::pair{19, 27}}) {
        keypoints(n);
        // The checks below use fixed positions in the trace, so the calls of the earlier pass have
        // to go.
        trace.clear();
        run_with("PTPLOT", {"1", std::to_string(n), "1"});
        EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"FLI", n}));
        ASSERT_EQ(trace.size(), size_t(n) + 2);
        EXPECT_EQ(trace[0], "activate 20");
        EXPECT_EQ(trace[1], "GMFSWC 1 1");
        EXPECT_EQ(trace[2], call_text("GMFMRKL", 1.0, 2.0, marker, 1, 6));
    }
    EXPECT_EQ(console->lines.back(), " Plot keypoints");
    EXPECT_EQ(graphics::plot_state().keypoints, 1);
    // On the graph set-up of the status window.
    trace.clear();
    // NPT is still 19 from the last pass, hence marker 27 again although only two keypoints are
    // drawn.
    run_with("PTPG", {"2", "3", "1"});
    EXPECT_EQ(trace, (std::vector<std::string>{"activate 21", "GMFSW 2",
                                               call_text("GMFMRKL", 2.0, 4.0, 27, 2, 6),
                                               call_text("GMFMRKL", 3.0, 6.0, 27, 3, 6)}));
}

// The three items are first, last and increment, and the number of marks follows the trip count of
// a Fortran DO loop, (last - first + increment) / increment. For 1,5,10 that is 14 / 10 = 1, and
// for 5,1,-2 it is -6 / -2 = 3.
TEST_F(ModelPlots, RangesAndTheirRefusals) {
    keypoints(19);
    struct Case {
        std::vector<std::string> items;
        int32_t status;
        size_t marks;
    };
    // NPT is 19 here. It limits the first number and the increment but not the last one: 18 to 400
    // goes on past NPT and ends at 300, which gives 300 - 18 + 1 = 283 marks.
    const Case cases[] = {
        {{"1", "5", "10"}, 0, 1},     // an increment beyond the range: one entity
        {{"1", "5", "2"}, 0, 3},      // 1, 3, 5
        {{"5", "1", "-2"}, 0, 3},     // 5, 3, 1
        {{"1", "5", "0"}, 0, 0},      // no trip count
        {{"1", "5", "20"}, 0, 0},     // increment above NPT
        {{"20", "25", "1"}, 0, 0},    // first above NPT
        {{"0", "5", "1"}, 0, 0},      // first not positive
        {{"1", "5", "1"}, -1, 0},     // Esc
        {{"18", "400", "1"}, 0, 283}, // up to the keypoint table, not beyond it
    };
    for (const Case& c : cases) {
        trace.clear();
        run_with("PTP", c.items, c.status);
        EXPECT_EQ(count("GMFMRKL"), c.marks)
            << c.items[0] << "," << c.items[1] << "," << c.items[2];
    }
}

// The choice of marker routine depends on the size of the range. From 1 to 101 the ends are 100
// apart and GMFMRKL is used; from 1 to 102 they are 101 apart and the marks go through GMFMRKLS
// instead.
TEST_F(ModelPlots, NodeMarkersAreLabelledUpToAHundredApart) {
    // One node more than the first range needs, so that both ranges stay within the existing
    // nodes.
    for (int32_t i = 1; i <= 102; ++i) node(i, float(i), 0);
    run_with("NDPLOT", {"1", "101", "1"});
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"FLI", 102}));
    EXPECT_EQ(count("GMFMRKL"), 101u);
    EXPECT_EQ(named("GMFMRKL")[0], call_text("GMFMRKL", 1.0, 0.0, 30, 1, 4));
    trace.clear();
    run_with("NDP", {"1", "102", "1"});
    EXPECT_EQ(count("GMFMRKL"), 0u);
    EXPECT_EQ(count("GMFMRKLS"), 102u);
    EXPECT_EQ(graphics::plot_state().nodes, 1);
}

TEST_F(ModelPlots, EntityRowsDrawWithTheirColourAndNumberingSwitch) {
    // Two of each entity make the proposed number 2 for the FLI prompts, which tells them from
    // DETPLO with its 1.
    NSF = 2, NVL = 2, NCR = 2;
    struct Row {
        std::string keyword, prompt, note, window, drawn;
        int32_t ikey;
    };
    // The rows differ in prompt, note and window set-up. CRPG is CRPLOT aimed at the graph set-up:
    // it draws the same curve, but after GMFSW 2 instead of GMFSWC 1 1.
    const Row rows[] = {
        {"SFPLOT", "FLI", " Plot surfaces", "GMFSWC 1 1", "PLOTSF 2 1 8", 2},
        {"VLP", "FLI", " Plot volumes", "GMFSWC 1 1", "PLOTVL 2 1 9", 2},
        {"CRPLOT", "FLI", " Plot curves", "GMFSWC 1 1", "PLOTCR 2 2 7", 2},
        {"CRPG", "FLI", " Plot curves", "GMFSW 2", "PLOTCR 2 2 7", 2},
        {"DETPLO", "DETPLO", "", "GMFSWC 1 1", "DETPLO 2 2", 1},
    };
    for (const Row& r : rows) {
        trace.clear();
        // DETPLO writes no note, which shows only if the note of the row before is gone.
        console->lines.clear();
        run_with(r.keyword, {"2", "2", "1"});
        EXPECT_EQ(calls().prompts.back(), (std::pair{r.prompt, r.ikey})) << r.keyword;
        // Entry 0 is the window activation, so the set-up is entry 1 and the drawing call entry 2.
        // Using at() turns a trace that is too short into a failure instead of a read past its
        // end.
        EXPECT_EQ(trace.at(1), r.window) << r.keyword;
        EXPECT_EQ(trace.at(2), r.drawn) << r.keyword;
        EXPECT_EQ(console->lines,
                  r.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.note});
    }
}

// NCONTC(c) is the number of curves in contour c and ICRCT(k, c) its k-th curve. The second number
// of the PLOTCR calls is 11 plus the contour number: 12 for curves 4 and 5 of contour 1, 13 for
// curve 7 of contour 2.
TEST_F(ModelPlots, ContoursAreDrawnCurveByCurveInTheirOwnColour) {
    NCONT = 2;
    NCONTC(1) = 2, ICRCT(1, 1) = 4, ICRCT(2, 1) = 5;
    NCONTC(2) = 1, ICRCT(1, 2) = 7;
    run_with("CTPLOT", {"1", "2", "1"});
    EXPECT_EQ(named("PLOTCR"),
              (std::vector<std::string>{"PLOTCR 4 12 7", "PLOTCR 5 12 7", "PLOTCR 7 13 7"}));
    trace.clear();
    // A last contour of 11 refuses the whole command before the window is activated. This differs
    // from the keypoint range, where a last number that is too high is cut off and the rest drawn.
    run_with("CTP", {"1", "11", "1"});
    EXPECT_TRUE(trace.empty());
}

// Items 4 and 5 follow the usual range. A nonzero item 5 picks the elements whose IRCE equals it,
// so 3 leaves elements 2 and 3. With item 5 at 0 the four elements are drawn and item 4 is passed
// on as the last number of PLOTEL.
TEST_F(ModelPlots, ElementsFilledByGroupOrOnlyThoseOfOneGroup) {
    const int32_t rc[] = {1, 3, 3, 2};
    for (int32_t e = 1; e <= 4; ++e) IRCE(e) = rc[e - 1];
    NE = 4;
    run_with("EPLOT", {"1", "4", "1", "2", "3"});
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"EPLOT", 4}));
    EXPECT_EQ(named("PLOTEL"), (std::vector<std::string>{"PLOTEL 2 0 0", "PLOTEL 3 0 0"}));
    trace.clear();
    run_with("EP", {"1", "4", "1", "2", "0"});
    EXPECT_EQ(named("PLOTEL"), (std::vector<std::string>{"PLOTEL 1 0 2", "PLOTEL 2 0 2",
                                                         "PLOTEL 3 0 2", "PLOTEL 4 0 2"}));
    trace.clear();
    // Element 1 does have IRCE 1, yet nothing is drawn with item 4 at 4. The colour set-up still
    // happens, so the refusal comes later than for a bad range.
    run_with("EPLOT", {"1", "4", "1", "4", "1"});
    EXPECT_EQ(count("PLOTEL"), 0u);
    EXPECT_EQ(count("GMFSWC"), 1u);
    trace.clear();
    run("DEFPLO");
    EXPECT_EQ(trace, (std::vector<std::string>{"activate 20", "GMFSWC 1 1", "DEFPLOT 2 3 12"}));
}

// Only node 2 has a negative IPU entry, so it alone gets a mark; MRKDOF(1) at 3 appears as marker
// 23.
TEST_F(ModelPlots, FixedDofMarksAndDials) {
    node(1, 1, 1), node(2, 2, 2);
    store_kind(1, 1);
    IPU(2) = -1;
    MRKDOF(1) = 3;
    run_with("NFPLOT", {"1", "2", "1", "1"});
    EXPECT_EQ(console->lines.back(), " Plot nodes with fixed/loaded DOFs.");
    EXPECT_EQ(named("GMFMRK"), (std::vector<std::string>{call_text("GMFMRK", 2.0, 2.0, 23)}));
    trace.clear();
    run_with("NFP", {"1", "2", "1", "2"});  // a kind the model does not store
    run_with("NFP", {"1", "2", "1", "31"}); // beyond the DOF table
    EXPECT_TRUE(trace.empty());

    // Dials at the nodes attached to keypoints 1 and 4; 2 has none, 3 one beyond ND.
    keypoints(4);
    // The dials come in keypoint order, not node order: keypoint 1 gives node 2, then keypoint 4
    // gives node 1. The value passed is the node's place between the smallest and largest result,
    // so 5 becomes (5 - 1) / (5 - 1) = 1 and 1 becomes 0.
    NDPT(1) = 2, NDPT(2) = 0, NDPT(3) = 5, NDPT(4) = 1;
    V2(1) = 1, V2(2) = 5;
    trace.clear();
    run_with("PFPLOT", {"2", "1", "3"});
    EXPECT_EQ(named("GFND"), (std::vector<std::string>{call_text("GFND", 2.0, 2.0, 1.0, 3),
                                                       call_text("GFND", 1.0, 1.0, 0.0, 3)}));
    EXPECT_EQ(handler_state().EntryIndex, 5);
    // The zone is remembered even after Esc; a zone above 4 or no spread draws nothing.
    trace.clear();
    run_with("DIAL", {"3", "1", "0"}, -1);
    run_with("METER", {"5", "1", "0"});
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"PFPLOT", 3}));
    run_with("PFP", {"1", "1", "0"});  // the boundary values are all 0
    run_with("PFP", {"2", "31", "0"}); // beyond the range table
    EXPECT_TRUE(trace.empty());
}

TEST_F(ModelPlots, WindowTakesOnlyTheGraphUnits) {
    struct Case {
        const char* unit;
        int32_t status, expected;
    };
    // The cases build on each other, because a refused or cancelled unit leaves the one before it
    // in force. 30 and 0 are refused, 40 and 20 are taken, and 20 with Esc leaves 40.
    for (const Case c : {Case{"30", 0, 21}, Case{"40", 0, 40}, Case{"20", -1, 40},
                         Case{"20", 0, 20}, Case{"0", 0, 20}}) {
        run_with("WINDOW", {c.unit}, c.status);
        EXPECT_EQ(GraphUnit(), c.expected) << c.unit;
    }
    // The last prompt was given while unit 20 was current, so the proposed 21 is not the current
    // unit.
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"WINDOW", 21}));
    EXPECT_TRUE(trace.empty());
}

TEST_F(ModelPlots, ClsClearsTheModelWindowAndItsFlags) {
    // The exact trace fixes the order: window 20 and its set-up 1 are selected before the axes
    // call and CLEARPLOT, so these do not act on whichever window was active before.
    run("MAZ");
    EXPECT_EQ(trace, (std::vector<std::string>{"activate 20", "GMFSW 1", "GMFAXE 1 7 15",
                                               "CLEARPLOT", "xy_frame_due"}));
}

TEST_F(ModelPlots, ContourPictureDrawnInTheWindowShell) {
    real_drawing_on_a_square();
    store_kind(1, 1);
    for (int32_t i = 1; i <= 4; ++i) V2(i) = float(i);
    keypoints(3);
    // The counts live outside the lambda because pixels are read while the shell runs, and the
    // checks follow after it has returned.
    size_t colours = 0, keypoint_pixels = 0;
    in_window_shell([&] {
        open_windows();
        // The ranges 0 to 4 and 0 to 7 hold the three keypoints (1, 2), (2, 4) and (3, 6), so
        // their markers fall inside the picture.
        graphics::GRAPUT(1, 0, 4, 0, 7);
        answer({"1", "2", "0", "0", "0", "0", "1", "0", "0", "0", "X", "Y"});
        run("GRAPH");
        winshell::set_active(21);
        std::set<winshell::Rgb> seen;
        // A step of 3 samples 200 x 134 points, enough to count the colours without reading all
        // 240,000 pixels.
        for (int y = 0; y < 400; y += 3)
            for (int x = 0; x < 600; x += 3) seen.insert(winshell::get_pixel_rgb(x, y));
        colours = seen.size();
        auto dark_pixels = [] {
            winshell::set_active(20);
            size_t n = 0;
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 600; ++x) n += winshell::get_pixel_rgb(x, y) == 0;
            return n;
        };
        run("CLS");
        // The axes are black too. Counting after CLS and subtracting leaves the pixels that the
        // keypoint markers added.
        const size_t axes = dark_pixels();
        run_with("PTPLOT", {"1", "3", "1"});
        keypoint_pixels = dark_pixels() - axes;
    });
    EXPECT_GT(colours, 20u); // a colour ramp, not a blank window
    EXPECT_GT(keypoint_pixels, 0u);
    EXPECT_EQ(graphics::plot_state().keypoints, 1);
}

// Every handler once through the real drawing routines, on a small plane model with results.
TEST_F(ModelPlots, EveryHandlerDrawsThroughTheGraphicsLayer) {
    real_drawing_on_a_square();
    element(3, 1, {1, 2});
    EGTAB(1, 1) = 12;
    // Kinds 1, 9 and 10 go to result columns 1, 2 and 3, and a column takes kMaxNodes entries of
    // V2. Node 3 therefore has 3 in column 1, 0.75 in column 2 and 0.25 in column 3.
    store_kind(1, 1), store_kind(9, 2), store_kind(10, 3);
    for (int32_t i = 1; i <= 4; ++i) {
        V2(i) = float(i);
        V2(kMaxNodes + i) = float(i) / 4;
        V2(2 * kMaxNodes + i) = 1 - float(i) / 4;
        // There are three elements but four passes, so the last pass writes element 3 again,
        // leaving it 4 instead of reaching a fourth element.
        EPAR(std::min(i, 3), 1) = float(i);
    }
    keypoints(4);
    XPT(4) = 0, YPT(4) = 1;
    ICR(1, 1) = 1, ICR(2, 1) = 2, NCRP(1) = 2, NCR = 1;
    for (int32_t k = 1; k <= 4; ++k) ISF(k, 1) = k;
    NSFP(1) = 4, NSF = 1;
    NTC = 3;
    // Three rows of a time matrix: column 1 holds 1, 2, 3 and column 2 their squares 1, 4, 9, for
    // GTC to draw.
    for (int32_t i = 1; i <= 3; ++i) MOP(i, 1) = float(i), MOP(i, 2) = float(i * i);
    RCTAB(1, 1) = 1;
    in_window_shell([&] {
        open_windows();
        graphics::GRAPUT(1, -0.5f, 1.5f, -0.5f, 1.5f);
        // CLS has to stay last and after GTC, because the check on the time graph flag below means
        // something only if a graph was drawn and then cleared. The pictures themselves are not
        // compared.
        const std::pair<const char*, std::vector<std::string>> commands[] = {
            {"GD1", {"1", "2", "2", "0"}},
            {"GE2", {"1"}},
            {"GE1", {"1"}},
            {"GVEL", {"2", "0", "0", "0", "0", "1", "2"}},
            {"GRAFUN", {"1", "0", "1", "0"}},
            {"GFCR", {"1", "1", "0"}},
            {"GCR", {"1", "1", "2", "0"}},
            {"EPLOT", {"1", "3", "1", "1", "0"}},
            {"NDPLOT", {"1", "4", "1"}},
            {"CRPLOT", {"1", "1", "1"}},
            {"SFPLOT", {"1", "1", "1"}},
            {"GFSF", {"1", "1", "0", "2"}},
            {"PFPLOT", {"2", "1", "1"}},
            {"GTC", {"1", "2"}},
            {"CLS", {}},
        };
        for (const auto& [keyword, items] : commands) run_with(keyword, items);
    });
    EXPECT_EQ(graphics::plot_state().view, 2);
    EXPECT_EQ(graphics::plot_state().timeGraph, 0); // CLS cleared the time graph
}

} // namespace
} // namespace korvid::menus::test
