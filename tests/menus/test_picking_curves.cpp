// Time-curve shifts, point editing, row ranges and the tail correction taken with the mouse,
// recorded as the lines a replay runs without it.
#include "test_picking_fixture.hpp"

#include "menus/menu_callbacks.hpp"
#include "rtd/mop.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;
using Lines = std::vector<std::string>;

// Runs the curve commands with scripted prompt answers and mouse picks and compares the lines
// recorded for replay. Answers are queued one set per command, while the picks form a single queue
// that successive commands consume, so both must stand in the order of the runs. Commands run
// inside in_model_window, either through run, which prompts, or through run_typed, which supplies
// the items beforehand. The outcome is read from executed(), calls().graphs and the console. A
// pick queue that runs out answers with a right click, so a missing pick looks like quitting.
class MouseCurves : public PickingTest {
  protected:
    void SetUp() override {
        PickingTest::SetUp();
        NTC = 250;
        // Time equals the row number, so a picked row is also its time. Column 2 decays smoothly
        // and stays positive: row 50 holds exp(-1), about 0.368.
        for (int32_t r = 1; r <= 250; ++r) {
            MOP(r, 1) = float(r);
            MOP(r, 2) = std::exp(-0.02f * float(r));
        }
    }
};

TEST_F(MouseCurves, TimeShiftTakesTheOriginFromTheClick) {
    // SHMOUSE's left click at time 12.5.
    mouse_services().shift_mouse = [](int32_t mode) {
        script().shift_modes.push_back(mode);
        // Sets the third item both as text and as number. The recorded line carries the text,
        // without its leading blank, in place of the 0 that was answered.
        ItemText.set(" -0.125E+02", 3);
        ItemReal(3) = -12.5f;
    };
    answer({"2", "3", "0"});
    in_model_window([&] { run("TCXSHF"); });
    EXPECT_EQ(calls().prompts.front(), (std::pair<std::string, int32_t>{"TCXSHF", -1}));
    EXPECT_EQ(script().shift_modes, (std::vector<int32_t>{2}));
    EXPECT_EQ(executed(), (Lines{"TCXSHF 2,3,-0.125E+02;"}));
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
}

TEST_F(MouseCurves, ShiftFamilyUsesTheMouseOnlyForValuesLeftOpen) {
    // An empty modes list means that the mouse was not asked, and empty lines mean that the
    // command was refused and recorded nothing.
    struct Case {
        const char* keyword;
        std::vector<std::string> items;
        std::vector<int32_t> modes;
        Lines lines;
        std::vector<std::pair<int32_t, int32_t>> graphs;
    };
    // Short keywords are recorded under the full name, so TS gives TCXSHF and both CS and SHIFT
    // give TCYSHF. Columns 12 and 0 are refused before the mouse is used. TCEND 0,100 is complete
    // as typed, while 0,0 leaves the end open and calls the mouse with mode 4.
    const Case cases[] = {
        // A right click in SHMOUSE leaves the increment 0, and the line is still recorded.
        {"TS", {"2", "3", "0"}, {2}, {"TCXSHF 2,3,0;"}, {{1, 3}}},
        {"TCXSHF", {"2", "12", "0"}, {}, {}, {}},
        {"OS", {"2", "4", "1.5", "0"}, {3}, {"TCOSHF 2,4,1.5,0;"}, {{1, 4}}},
        {"TCZ", {"3", "0"}, {5}, {"TCZERI 3,0;"}, {{1, 3}}},
        {"TCZERI", {"0", "4"}, {}, {}, {}},
        {"TCEND", {"0", "100"}, {}, {"TCEND 0,100;"}, {}},
        {"TCRANG", {"0", "0"}, {4}, {"TCEND 0,0;"}, {}},
        {"CS", {"2", "5", "0"}, {1}, {"TCYSHF 2,5,0;"}, {{1, 5}}},
        {"SHIFT", {"2", "5", "0.5"}, {}, {"TCYSHF 2,5,0.5;"}, {{1, 5}}},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so the records are emptied before each round.
        calls().executed.clear();
        calls().graphs.clear();
        script().shift_modes.clear();
        answer(c.items);
        in_model_window([&] { run(c.keyword); });
        EXPECT_EQ(script().shift_modes, c.modes) << c.keyword;
        EXPECT_EQ(executed(), c.lines) << c.keyword;
        EXPECT_EQ(calls().graphs, c.graphs) << c.keyword;
    }
}

TEST_F(MouseCurves, PointEditorRunsOnValidColumnsAndRecordsNothing) {
    // The first answer is valid, the second names column 11 and the third is cancelled with status
    // -1, so one call reaches the editor. It is stored with the mode first, hence {7, 3}.
    answer({"3", "7"});
    answer({"11", "0"});
    answer({"3", "0"}, -1);
    in_model_window([&] {
        for (int i = 0; i < 3; ++i) run("TCEDIT");
    });
    EXPECT_EQ(script().edits, (std::vector<std::pair<int32_t, int32_t>>{{7, 3}}));
    EXPECT_TRUE(executed().empty());
}

TEST_F(MouseCurves, RangesAreRecordedInThePickedOrder) {
    answer({"2", "3", "5"});
    answer({"2", "3", "5"});
    answer({"2", "1"});
    answer({"2", "3", "4"});
    // Each of the four commands takes two picks. The second pair runs from 40 to 10 and is
    // recorded that way round, not sorted.
    picks({{10, 1}, {40, 1}, {40, 1}, {10, 1}, {5, 1}, {9, 1}, {30, 1}, {33, 1}});
    in_model_window([&] {
        run("SMOOTH");
        run("SM");
        run("WMODIF");
        run("TCJOIN");
    });
    EXPECT_EQ(executed(), (Lines{"SMOOTH 2,3,5,10,40;", "SMOOTH 2,3,5,40,10;", "WMODIF 2,1,5,9;",
                                 "TCJOIN 2,3,4,30,33;"}));
    // Four commands give three redraws, all of column 3, which WMODIF was not given.
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 3}, {1, 3}}));
    EXPECT_TRUE(console->has(" Identify FIRST point by mouse (L-click confirms, R-click quit)"));
}

TEST_F(MouseCurves, QuitPicksRecordNothingButRedraw) {
    answer({"2", "3", "5"});
    answer({"2", "3", "1"});
    answer({"12", "3", "1"});
    // SMOOTH confirms row 10 and quits on its second pick; TCREG quits on its first.
    picks({{10, 1}, {20, 2}, {10, 2}});
    in_model_window([&] {
        run("SMOOTH");
        run("TCREG");
        run("TCR"); // source column out of range: no redraw either
    });
    EXPECT_TRUE(executed().empty());
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 3}}));
}

TEST_F(MouseCurves, RegressionRangeIsReportedAndRecorded) {
    answer({"2", "3", "1"});
    picks({{100, 1}, {149, 1}});
    in_model_window([&] { run("TCREG"); });
    EXPECT_EQ(executed(), (Lines{"TCREG 2,3,1,100,149;"}));
    // Both ends count: 149 - 100 + 1 = 50.
    EXPECT_TRUE(console->has(" Selected    50-points for regression analysis."));
}

TEST_F(MouseCurves, TypedRangesSkipThePicks) {
    picks({{1, 1}});
    in_model_window([&] {
        run_typed("SMOOTH", {"2", "3", "5", "10", "40"});
        run_typed("WMOD", {"2", "1", "5", "9"});
    });
    EXPECT_EQ(executed(), (Lines{"SMOOTH 2,3,5,10,40;", "WMODIF 2,1,5,9;"}));
    // The queued pick is still there, which proves that the typed rows kept the commands from
    // asking the mouse.
    EXPECT_EQ(script().picks.size(), 1u);
}

TEST_F(MouseCurves, DeviationIsRecordedAndReported) {
    rtd::KCOMP() = 1;
    rtd::IROW1() = 1;
    rtd::IROW2() = 4;
    rtd::SCOMP() = 0.5f;
    ItemText.set("7", 1); // a menu pick clears what the last line left
    in_window_shell([] {
        bool flag = false;
        menu_command("RTCDEV", flag);
    });
    EXPECT_EQ(executed(), (Lines{"TCDEV ;"}));
    ASSERT_GE(console->lines.size(), 2u);
    // Keeps the last two lines, the report itself. The size check before it matters, since end() -
    // 2 would lie before begin() in a shorter list.
    console->lines.erase(console->lines.begin(), console->lines.end() - 2);
    EXPECT_EQ(console->lines,
              (Lines{" Deviation of columns of MOP selected by COMPARaccording to norm CRITER[ 1]",
                     " Calculated deviation Rows(    1    4)= 0.50000E+00"}));
}

TEST_F(MouseCurves, TailRecordsOneLinePerTailStart) {
    answer({"2", "3", "1"});
    // Rows 120 and 200 bound the regression, 200 - 120 + 1 = 81 points, and 150 starts the tail.
    // The pick with key 9 repeats the choice of the start at 170 and gives a second line, with 0
    // where the first has 120. The right click at 90 ends the command.
    picks({{120, 1}, {200, 1}, {150, 1}, {170, 9}, {90, 2}});
    in_model_window([&] { run("TAIL"); });
    EXPECT_EQ(executed(), (Lines{"TAIL 2,3,1,120,200,150;", "TAIL 2,3,1,0,200,170;"}));
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    EXPECT_TRUE(console->has(" Selected    81-points for regression analysis."));
    EXPECT_TRUE(
        console->has(" Ctr+L click to repeat selection of start point of tail, R-click quit"));
}

TEST_F(MouseCurves, TailRefusesTheTimeColumnAndTakesTypedLines) {
    answer({"2", "1", "1"});
    answer({"11", "3", "1"});
    // Neither refused command nor the typed line may take this pick, so it must still be queued at
    // the end.
    picks({{1, 1}});
    in_model_window([&] {
        run("TAIL");
        run("CHVOST");
        run_typed("TAIL", {"2", "3", "1", "120", "200", "150"});
    });
    EXPECT_EQ(executed(), (Lines{"TAIL 2,3,1,120,200,150;"}));
    EXPECT_EQ(calls().graphs, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    EXPECT_EQ(script().picks.size(), 1u);
}

} // namespace
} // namespace korvid::menus::test
