// Response graphs, typed input, definition by an expression and the matrix table.
#include "list_fixture.hpp"

#include "core/command_faults.hpp"
#include "graphics/plot_state.hpp"

namespace korvid::menus::test {
namespace {

using namespace korvid::core;

// Exercises the commands that fill, list and plot the response matrix MOP, whose first column
// holds the times and whose row count is NTC. Table displays and console reads are replaced by
// recorders and a queue of typed lines, so the order of displays and the ends of input can be
// checked. Commands that change the matrix leave a session line; listing and plotting do not. The
// plot state is global and is therefore reset both before and after each test.
class ResponseCommands : public ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        graphics::plot_state() = graphics::PlotState{};
        list_services().matrix_table = [this](int32_t f, int32_t r, int32_t c, int32_t m) {
            tables.push_back({f, r, c, m});
        };
        // Hands out the typed lines one by one. An exhausted queue returns -1, which ends the
        // input like Esc.
        list_services().read_console_line = [this](std::span<char> line, int32_t& status) {
            if (typed.empty()) {
                status = -1;
                return;
            }
            const std::string t = typed.front();
            typed.erase(typed.begin());
            // Copies no more than the buffer holds and leaves the rest of it as it was. An empty
            // line copies nothing but still returns status 0, which sets it apart from Esc.
            std::copy_n(t.begin(), std::min(t.size(), line.size()), line.begin());
            status = 0;
        };
        IALG(16) = 21; // GraphUnit as the model's initialisation leaves it
        NTC = 5;
        // The times are 0, 1, 2, 3 and 4.
        for (int32_t i = 1; i <= 5; ++i) MOP(i, 1) = float(i - 1);
    }
    void TearDown() override {
        graphics::plot_state() = graphics::PlotState{};
        ListTest::TearDown();
    }
    std::vector<std::vector<int32_t>> tables;
    std::vector<std::string> typed;
};

TEST_F(ResponseCommands, TypedValuesAreRecordedRowByRowAndDrawn) {
    typed = {"1.5", "2.5"};
    // Column 3 from row 4 on: with NTC = 5 that leaves two rows, matching the two typed values.
    answer({"3", "4"});
    in_window_shell([&] { run("TCINP"); });
    // Each value gets its own line with its row number, so replaying the session needs no further
    // typing.
    EXPECT_EQ(session->lines, (std::vector<std::string>{"TCINP 3,4,1.5;", "TCINP 3,5,2.5;"}));
    EXPECT_FLOAT_EQ(MOP(4, 3), 1.5f);
    EXPECT_FLOAT_EQ(MOP(5, 3), 2.5f);
    // One table is shown before each row and one at the end with row and column 0. The last number
    // is the format, which turns negative after the first row.
    EXPECT_EQ(tables,
              (std::vector<std::vector<int32_t>>{{1, 4, 3, 1}, {1, 5, 3, -1}, {1, 0, 0, 1}}));
    EXPECT_TRUE(console->has(" Point   4 in column  3"));
}

TEST_F(ResponseCommands, InputEndsAtEscAndTakesEmptyLinesAsZero) {
    MOP(4, 2) = 9.0f;
    // The single empty line answers row 4 and overwrites the 9 with 0; row 5 then finds the queue
    // empty.
    typed = {""};
    answer({"2", "4"});
    run("TCI");
    // Without a typed value the recorded line ends after the row number.
    EXPECT_EQ(session->lines, std::vector<std::string>{"TCINP 2,4;"});
    EXPECT_FLOAT_EQ(MOP(4, 2), 0.0f);
    EXPECT_EQ(tables.size(), 2u); // the second row's table, then Esc: no final table

    // A column outside the matrix: said as the item it is, before any table or row; nothing
    // recorded.
    tables.clear();
    answer({"11", "1"});
    // The fault count is a running total, so the check is made against its value just before the
    // command.
    const int32_t faults = core::fault_count();
    run("INTC");
    EXPECT_TRUE(tables.empty());
    EXPECT_EQ(core::fault_count(), faults + 1);
    EXPECT_EQ(session->lines.size(), 1u);
}

TEST_F(ResponseCommands, ListingFormatStaysForLaterTables) {
    // Row 3 is the start and 2 the format. The same 2 must turn up again in both tables of the
    // later TCINP.
    answer({"3", "2"});
    run("TCLIST");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"TCLIST", -1}));
    typed = {"7"};
    answer({"2", "5"});
    in_window_shell([&] { run("TCINP"); });
    EXPECT_EQ(tables,
              (std::vector<std::vector<int32_t>>{{3, 0, 0, 2}, {1, 5, 2, 2}, {1, 0, 0, 2}}));
    EXPECT_EQ(session->lines.size(), 1u);
}

TEST_F(ResponseCommands, DefinitionByExpressionShowsTheTableBeforeAndAfter) {
    NTC = 10;
    answer({"5", "9", "C2=1"});
    run("TCFR");
    EXPECT_EQ(session->lines, std::vector<std::string>{"TCFR 5,9,C2=1;"});
    // The table starts at the first row of the definition, 5, and is shown once before the change
    // and once after it.
    EXPECT_EQ(tables, (std::vector<std::vector<int32_t>>{{5, 0, 0, 1}, {5, 0, 0, 1}}));
    answer({"C3=C2*2"});
    run("FUNTC");
    EXPECT_EQ(session->lines.back(), "TCFUN C3=C2*2;");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"TCFUN", -1}));
    // After Esc the expression is neither applied to the session file nor counted there: its two
    // lines remain.
    answer({"C3=1"}, -1);
    run("TCFUN");
    EXPECT_EQ(session->lines.size(), 2u);
}

TEST_F(ResponseCommands, XyGraphSetsItsFrameOnceUntilCls) {
    for (int32_t i = 1; i <= 5; ++i) MOP(i, 2) = float(10 * i);
    for (int32_t i = 1; i <= 5; ++i) MOP(i, 4) = float(-i);
    // Column 2 spans 10 to 50 and column 4 spans -1 to -5, so a frame recomputed for the second
    // curve would show in the limits below.
    answer({"1", "2", "12"});
    answer({"1", "4", "0"});
    // Column 11 lies outside the matrix and must mark no curve.
    answer({"1", "11", "0"});
    in_window_shell([&] {
        run("TCPXY");
        run("XY");
        run("XY");
    });
    EXPECT_FALSE(xy_frame_due());
    float x0, x1, y0, y1;
    graphics::GRAGET(2, x0, x1, y0, y1);
    // The frame still fits the first curve: times 0 to 4 and values 10 to 50.
    EXPECT_EQ((std::vector<float>{x0, x1, y0, y1}), (std::vector<float>{0, 4, 10, 50}));
    const graphics::PlotState& p = graphics::plot_state();
    // The flags count from 0, so column 2 is timeCourse[1] and column 4 is timeCourse[3].
    EXPECT_EQ(p.timeCourse[1], 1);
    EXPECT_EQ(p.timeCourse[3], 1);
    EXPECT_EQ(p.timeGraph, 1);
    EXPECT_EQ(std::count(std::begin(p.timeCourse), std::end(p.timeCourse), 1), 2);
    EXPECT_TRUE(session->lines.empty());
}

TEST_F(ResponseCommands, MarksFromAColumnAndAddedTimeCurve) {
    MOP(1, 3) = 0.4f, MOP(2, 3) = 27.9f;
    answer({"1", "2", "3"});
    answer({"5", "0", "4"});
    // The third plot is ended by Esc and adds nothing to the curves expected below.
    answer({"5", "0", "4"}, -1);
    in_window_shell([&] {
        bool marks = true;
        RTCPXY(marks);
        run("TCP");
        run("TCPLOT");
    });
    // With marks requested, the prompt has a key of its own.
    EXPECT_EQ(calls().prompts[0].first, "TCPXYM");
    EXPECT_EQ(calls().prompts[1], (std::pair<std::string, int32_t>{"TCP", 2}));
    EXPECT_EQ(graphics::plot_state().timeCourse[1], 1);
    EXPECT_EQ(graphics::plot_state().timeCourse[4], 1);
}

TEST_F(ResponseCommands, IntegralAndIntensityOfAResponse) {
    NTC = 3;
    // A triangle over the times 0, 1 and 2. By trapezoids each half has the area 1, so the running
    // integral is 0, 1, 2.
    MOP(1, 2) = 0, MOP(2, 2) = 2, MOP(3, 2) = 0;
    answer({"2"});
    answer({"2"});
    in_window_shell([&] { run("GTF"); });
    EXPECT_EQ(calls().prompts[0], (std::pair<std::string, int32_t>{"TCF", -1}));
    EXPECT_EQ((std::vector<float>{WPY(1), WPY(2), WPY(3)}), (std::vector<float>{0, 1, 2}));
    in_window_shell([&] { run("GTL"); });
    // At time 1 the response 2 is divided by the remaining area 2 - 1, which gives 2. At time 2 no
    // area remains, and the expected value is again 2, not a quotient with zero.
    EXPECT_EQ((std::vector<float>{WPY(1), WPY(2), WPY(3)}), (std::vector<float>{0, 2, 2}));
    // No area, or a negative one (a column of -1): nothing to scale or draw, for either graph.
    for (const float v : {0.0f, -1.0f})
        for (const char* graph : {"GTL", "GTF"}) {
            SCOPED_TRACE(std::string(graph) + " of a column of " + std::to_string(v));
            console->lines.clear();
            // A constant -1 over the times 0 to 2 has the area -2, which is reported in the same
            // way as zero.
            MOP(1, 2) = MOP(2, 2) = MOP(3, 2) = v;
            answer({"2"});
            in_window_shell([&] { run(graph); });
            EXPECT_TRUE(console->has(" Zero area of TC"));
        }
}

} // namespace
} // namespace korvid::menus::test
