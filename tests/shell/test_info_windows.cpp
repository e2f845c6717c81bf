// The status window, the column legend, the information window and the listing window.
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_words_column_comparison.hpp"
#include "core/model_words_compartment.hpp"
#include "shell/info_windows.hpp"
#include "shell/shell_flags.hpp"
#include "shell/status_window.hpp"
#include "shell_windows_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace korvid::shell;
using namespace korvid::shell::test;
namespace core = korvid::core;

namespace {

// A model fresh from a reset: zeros and the catalogue.
class ShellModel : public ::testing::Test {
  protected:
    // The order matters: clearing the area after SETCOM would wipe the catalogue it has just
    // filled in.
    void SetUp() override {
        core::clear_area();
        core::SETCOM();
    }
    void TearDown() override { core::clear_area(); }
};

// Text that starts at a column counted from 1, so at(2, " x") begins with two blanks. The column
// must be at least 1: 0 would turn into a huge size_t count.
std::string at(int col, std::string_view text) {
    return std::string(size_t(col - 1), ' ') + std::string(text);
}

// Only trailing blanks go; leading ones stay, because the column of a text matters here. A string
// of blanks, or an empty one, gives an empty string.
std::string trimmed(std::string_view s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// The counter outlives a test, so a test that uses it sets it to zero first.
int graph_calls = 0;
void count_graph(int32_t mode, int32_t column) {
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(column, 1);
    ++graph_calls;
}

} // namespace

TEST_F(ShellModel, StatusWindowOfFiniteElementWork) {
    core::MenuMode = 1;
    core::AnalysisKind = 2;
    // NJ says how many entries of JPU are in use; 9, 10 and 12 are the ones that appear as VX, VY
    // and PRES in the third row.
    core::NJ = 3;
    core::JPU(1) = 9;
    core::JPU(2) = 10;
    core::JPU(3) = 12;
    std::vector<std::string> rows;
    run_shell([&] {
        open_kvd_windows();
        INFO21(20);
        rows = ws::window_text(kStatusWindow);
        EXPECT_EQ(ws::focus(), kStatusWindow);
        save_picture(kStatusWindow, "status_fe");
    });
    // Stops the test before the checks below index up to row 11 of a shorter text.
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[0], at(2, " Max. Elem=   40000 Nodes=   40000 PTs=300"));
    EXPECT_EQ(rows[1], at(2, " UVP: Structure of DOF (2D, primitive variabs)"));
    EXPECT_EQ(rows[2], "VX       VY       PRES");
    EXPECT_EQ(rows[6], at(2, " Element PLANE2D  parameters:"));
    for (int i = 1; i <= 15; ++i) {
        // Parameters stand four to a row in fields of 12 columns, from row 7 on. For i = 6 the row
        // is 5 / 4 + 7 = 8 and the column 1 * 12 = 12; i = 15 falls in row 10, which leaves row 11
        // for the models.
        const std::string name = trimmed(core::epar_name(core::KEPN(12, i)));
        const std::string& row = rows[size_t((i - 1) / 4 + 7)];
        EXPECT_EQ(trimmed(row.substr(size_t(((i - 1) % 4) * 12), 8)), name) << i;
    }
    EXPECT_EQ(rows[11], at(2, "    0 RTD interpreted models available:"));
}

// A plane conduction model of analysis kind 1 is told by its own elements, not as a pipeline.
TEST_F(ShellModel, StatusWindowTellsTheModelsOwnElementKind) {
    core::MenuMode = 1;
    core::AnalysisKind = 1;
    core::NEG = 1;
    core::EGTAB(1, 1) = 12; // PLANE2D
    std::vector<std::string> rows;
    run_shell([&] {
        open_kvd_windows();
        INFO21(20);
        rows = ws::window_text(kStatusWindow);
    });
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(rows[1], at(2, " Structure of DOF (PLANE2D elements)"));
    EXPECT_EQ(rows[6], at(2, " Element PLANE2D  parameters:"));
    // Only this word changes between the two runs. The analysis kind is 1 in both, so the
    // different lines come from the element kind of the group.
    core::EGTAB(1, 1) = 1; // a pipe network: the analysis kind's own lines
    run_shell([&] {
        open_kvd_windows();
        INFO21(20);
        rows = ws::window_text(kStatusWindow);
    });
    EXPECT_EQ(rows[1], at(2, " PIPE: Structure of DOF (1D, pipelines)"));
    EXPECT_EQ(rows[6], at(2, " Element PIPE2D   parameters:"));
}

// The field analyses show their own element kind's parameters, whatever the active E-group
// (a fresh model's default group is a pipe group).
TEST_F(ShellModel, StatusWindowOfAFieldAnalysisNamesItsOwnElementKind) {
    core::MenuMode = 1;
    core::NEG = 1;
    // The group stays a pipe group through all the cases, so a window that took its kind from the
    // group would show PIPE2D and fail.
    core::EGTAB(1, 1) = 1; // PIPE2D
    const struct {
        int32_t analysis, kind;
        const char* line;
    } cases[] = {{2, 12, " UVP: Structure of DOF (2D, primitive variabs)"},
                 {3, 13, " PSI: Structure of DOF (2D, stream funct.)"},
                 {4, 17, " FLUENT: only one DOF (CN-concentration)"}};
    for (const auto& c : cases) {
        core::AnalysisKind = c.analysis;
        std::vector<std::string> rows;
        run_shell([&] {
            open_kvd_windows();
            INFO21(20);
            rows = ws::window_text(kStatusWindow);
        });
        ASSERT_GE(rows.size(), 8u);
        EXPECT_EQ(rows[1], at(2, c.line));
        // The kind's name goes in untrimmed: it is padded to 8 columns, which is why PIPE2D is
        // followed by three blanks and PLANE2D by two in the tests above.
        EXPECT_EQ(rows[6],
                  at(2, " Element " + std::string(core::kind_name(c.kind)) + " parameters:"));
        EXPECT_EQ(trimmed(rows[7].substr(0, 8)), trimmed(core::epar_name(core::KEPN(c.kind, 1))));
    }
}

TEST_F(ShellModel, StatusWindowOfRtdWorkAndTheModelList) {
    core::MenuMode = 2;
    core::NMOD = 30;
    for (int i = 1; i <= 30; ++i) core::MODKEY.set(std::string(1, 'M') += std::to_string(i), i);
    std::vector<std::string> five, six;
    run_shell([&] {
        open_kvd_windows();
        INFO21(5);
        // Copied before the next call writes to the same window; the two arguments give different
        // contents, the capacity line alone for 5 and the model list as well for 6.
        five = ws::window_text(kStatusWindow);
        INFO21(6);
        six = ws::window_text(kStatusWindow);
        save_picture(kStatusWindow, "status_rtd");
    });
    const std::string capacity = at(2, " Maximum rows of MOP (observation points)= 8192");
    ASSERT_FALSE(five.empty());
    EXPECT_EQ(five[0], capacity);
    for (size_t i = 1; i < five.size(); ++i) EXPECT_EQ(five[i], "") << i;
    ASSERT_GE(six.size(), 7u);
    EXPECT_EQ(six[0], capacity);
    EXPECT_EQ(six[2], at(2, "   30 RTD interpreted models available:"));
    // Eight names to a row, each in 8 columns: 30 models take rows 3 to 6, and the last row holds
    // the six from M25 on.
    EXPECT_EQ(six[3], "M1      M2      M3      M4      M5      M6      M7      M8");
    EXPECT_EQ(six[6], "M25     M26     M27     M28     M29     M30");
}

TEST_F(ShellModel, ColumnLegend) {
    graph_calls = 0;
    // The hook is global. It is taken out again after the run, so that a later test doesn't call
    // count_graph.
    set_column_graph(count_graph);
    std::vector<std::string> none, legend, info;
    run_shell([&] {
        open_kvd_windows();
        SHOWTC(kConsole); // no column defined: nothing at all
        none = lines_of(kConsole);
        EXPECT_EQ(graph_calls, 0);

        // The values 1 and 3 appear as [Time] and [Expe]. Columns 4 to 10 are still zero and are
        // listed as empty.
        core::QTC(2) = 1;
        core::QTC(3) = 3;
        core::ColumnHeader.set("ABCDE", 3);
        SHOWTC(kConsole);
        legend = lines_of(kConsole);
        EXPECT_EQ(graph_calls, 1);
        SHOWTC(kInfo); // never a graph for the information window
        EXPECT_EQ(graph_calls, 1);

        // More than four defined: only the first experimental column shows its header.
        for (int c : {4, 5, 6}) core::QTC(c) = 3;
        // Column 4 gets a header too, so its absence from the expected line shows that only column
        // 3, the first experimental one, prints its own.
        core::ColumnHeader.set("SECOND", 4);
        sinks()[kInfo]->forget();
        SHOWTC(kInfo);
        info = lines_of(kInfo);
    });
    set_column_graph(nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(legend, std::vector<std::string>{"  2[Time]  3[Expe]:       ABCDE Empty:  4  5  6  "
                                               "7  8  9 10"});
    EXPECT_EQ(info, std::vector<std::string>{"  2[Time] 3[Expe]:   ABCDE 4[Expe]: 5[Expe]: "
                                             "6[Expe]: Empty:  7  8  9 10"});
}

// Each case sets its words on a fresh model through a function, and the loop compares what
// write_status_line puts in the information window. The expected lines fix the column widths as
// well as the values.
TEST_F(ShellModel, StatusLineOfEachMenuMode) {
    core::STEP = 10;
    core::DT = 0.5f;
    core::NTC = 25;
    const struct Case {
        const char* name;
        std::function<void()> model;
        std::vector<std::string> lines;
    } cases[] = {
        {"initial",
         [] { core::MenuMode = 3; },
         {" No. of steps=  10  Dt= 0.500E+00[s]", " MOP-number of rows (variable NT)=  25"}},
        {"rtd without model",
         [] { core::MenuMode = 2; },
         {" No. of steps=  10 Dt= 0.500E+00 [s]", " model is not defined"}},
        {"rtd",
         [] {
             core::MenuMode = 2;
             namespace w = core::words;
             w::LineCount = 3; // three line-table entries: two stored lines
             // The table holds the position in ModelText where each stored line ends. "DCM(1):=-K;
             // " is 12 characters and "YV(1):=CM(1);" brings it to 25, so the text after position
             // 25 is not shown.
             w::LineTable(2) = 12;
             w::LineTable(3) = 25;
             core::ModelText.set("DCM(1):=-K; YV(1):=CM(1); TAIL IGNORED");
             w::METH = 1;
             w::NEQ = 2;
             w::NINP = 1;
             w::NOUT = 1;
             w::NP = 3;
             w::SCOMP = 0.25f;
         },
         {" Neq=  2 Meth[ 1]  Step=  10 Dt= 0.50E+00 Ninp= 1 Nout= 1 Np= 3 Scompar=0.250E+00",
          " DCM(1):=-K; YV(1):=CM(1);"}},
        {"fe two functions",
         [] {
             core::MenuMode = 1;
             core::AnalysisKind = 0;
             // The index, not the value, is what is printed: a negative index gets a T and a
             // positive one an F, lowest first, hence "-2T  1F".
             core::IFUN(1) = 1;
             core::IFUN(-2) = -1;
             core::CURGRP(1) = 2;
             // The second word is printed as MP and the third as RC, while the line shows them in
             // the order EG, RC, MP. That is why 2, 3, 4 reads as 2, 4, 3.
             core::CURGRP(2) = 3;
             core::CURGRP(3) = 4;
             core::NE = 12;
             core::ND = 30;
         },
         {" NE=  12 ND=  30 Active groups: EG= 2 RC= 4 MP= 3 time=0.00E+00 Funct: -2T  1F"}},
        {"fe counts of five digits",
         [] {
             core::MenuMode = 1;
             // Counts take four columns, as in "NE=  12", and a fifth digit widens the field
             // instead of being cut off.
             core::NE = 12345;
             core::ND = 40000;
         },
         {" NE=12345 ND=40000 Active groups: EG= 0 RC= 0 MP= 0 time=0.00E+00 Funct:"}},
        {"fe eight functions",
         [] {
             core::MenuMode = 1;
             core::AnalysisKind = 4;
             core::NJ = 1;
             core::JPU(1) = 21;
             // A long list makes the line drop the words "Active groups:". The expected line has
             // no 7F although function 7 is set like the others.
             for (int f = 1; f <= 8; ++f) core::IFUN(f) = f;
             core::TIME = 1.5f;
         },
         {" NE=   0 ND=   0 EG= 0 RC= 0 MP= 0 time=0.15E+01 Funct:  1F  2F  3F  4F  5F  6F  8F",
          " FLUE: CN,"}},
    };
    for (const Case& c : cases) {
        core::MenuMode = 0;
        core::AnalysisKind = 0;
        c.model();
        std::vector<std::string> lines;
        run_shell([&] {
            open_kvd_windows();
            write_status_line();
            lines = lines_of(kInfo);
        });
        EXPECT_EQ(lines, c.lines) << c.name;
        // Puts the words back as they were before the first case, including the three set at the
        // top of the test, so that no case depends on the one before it.
        core::clear_area();
        core::SETCOM();
        core::STEP = 10;
        core::DT = 0.5f;
        core::NTC = 25;
    }
}

TEST_F(ShellModel, MenuModeColoursTheInformationWindowAndSwitchesTheMenu) {
    // Static, so that the lambda below can reach it without a capture. It outlives the test, hence
    // the clear before use.
    static std::vector<int32_t> switched;
    switched.clear();
    ScratchFolder folder("menumode");
    run_shell([&] {
        open_kvd_windows();
        ASSERT_TRUE(
            fio::open_text(korvid::cmdline::kSessionUnit, "TEST.SES", fio::Status::Replace).ok());
        InfoWindowState state;
        state.listing_rows = 12;
        state.switch_menu = [](int32_t mode) { switched.push_back(mode); };
        std::atomic<bool>& interrupted = shell_flags().MenuInterrupt;
        // Set beforehand, so the check after the first refresh proves that a refresh clears it.
        interrupted = true;
        // Reading the colour makes the information window the active one, as a side effect.
        const auto info_bk = [] {
            ws::set_active(kInfo);
            return ws::bk_color();
        };

        core::MenuMode = 3;
        refresh_info_windows(state);
        // The state starts without a session name, and the refresh stores the name of the file on
        // the session unit, padded to 20 columns.
        EXPECT_EQ(state.last_session_name, "TEST.SES            ");
        EXPECT_EQ(info_bk(), 1);
        EXPECT_FALSE(interrupted);
        EXPECT_EQ(ws::focus(), kStatusWindow);
        EXPECT_TRUE(ws::window_text(kStatusWindow).empty()); // no refresh coming from mode 0
        save_picture(kInfo, "info_initial");

        core::MenuMode = 1;
        core::AnalysisKind = 1;
        refresh_info_windows(state);
        EXPECT_EQ(info_bk(), 3);
        EXPECT_NE(ws::window_text(kStatusWindow)[1].find("PIPE: Structure"), std::string::npos);
        save_picture(kInfo, "info_fe");

        core::MenuMode = 2;
        // A request for one refresh: it moves the focus to the picture window instead of the
        // status window, and the refresh sets the word back to 0.
        core::PictureFocus = 1;
        refresh_info_windows(state);
        EXPECT_EQ(info_bk(), 12);
        EXPECT_NE(ws::window_text(kStatusWindow)[0].find("Maximum rows of MOP"), std::string::npos);
        EXPECT_EQ(ws::focus(), kPictureWindow);
        EXPECT_EQ(core::PictureFocus(), 0);
        save_picture(kInfo, "info_rtd");

        core::MenuMode = 7; // any other mode is the initial one
        refresh_info_windows(state);
        EXPECT_EQ(info_bk(), 1);
        // The refresh corrects the shared word itself. The next call therefore finds mode 3
        // unchanged and does nothing to the menu.
        EXPECT_EQ(core::MenuMode(), 3);

        refresh_info_windows(state); // unchanged: no new colour, no menu switch
        // A new session file retitles and recolours the window in the same mode.
        ASSERT_TRUE(
            fio::open_text(korvid::cmdline::kSessionUnit, "OTHER.SES", fio::Status::Replace).ok());
        refresh_info_windows(state);
        EXPECT_EQ(state.last_session_name, "OTHER.SES           ");
        (void)fio::close_unit(korvid::cmdline::kSessionUnit);
    });
    // Six refreshes, five switches: modes 3, 1 and 2, then 3 for the unknown mode 7, none for the
    // unchanged call, and 3 again for the new session file.
    EXPECT_EQ(switched, (std::vector<int32_t>{3, 1, 2, 3, 3}));
}

namespace {

// A file that can't be opened gives an empty list, so callers check the size before they index it.
std::vector<std::string> file_lines(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Both ends are included. A failed write leaves this helper only, not the test that called it; the
// test still counts as failed.
void listing_lines(int from, int to) {
    for (int i = from; i <= to; ++i)
        ASSERT_TRUE(
            fio::write_line(korvid::cmdline::kListingUnit, " listing line " + std::to_string(i))
                .ok());
}

} // namespace

TEST_F(ShellModel, ListingWindowFollowsTheEndOfTheListingFile) {
    ScratchFolder folder("listing");
    run_shell([&] {
        open_kvd_windows();
        ASSERT_TRUE(
            fio::open_text(korvid::cmdline::kListingUnit, "TEST.DBG", fio::Status::Replace).ok());
        InfoWindowState state;
        state.listing_rows = 12;
        core::MenuMode = 3;
        listing_lines(1, 5);
        refresh_info_windows(state);
        EXPECT_EQ(state.listing_count, 5);
        // At the end of the file the first line is 13 before the last. It goes negative, here to
        // -8, while the file is shorter than the window, and the lines are still drawn from the
        // top.
        EXPECT_EQ(state.listing_first, 5 - 13);
        ws::set_active(kListingWindow);
        // Five numbered lines from y 11, nothing under them.
        int aqua = 0, below = 0;
        // Five rows of 11 pixels run from y 11 to 65. The first 20 columns hold the line numbers,
        // the part drawn in aqua.
        for (int y = 11; y < 66; ++y)
            for (int x = 0; x < 20; ++x) aqua += ws::get_pixel_rgb(x, y) == ws::palette_rgb(11);
        // Here a pixel of another colour than black counts, so stray text or numbers would both
        // show up.
        for (int y = 70; y < 286; ++y)
            for (int x = 0; x < 436; ++x) below += ws::get_pixel_rgb(x, y) != 0;
        EXPECT_GT(aqua, 50);
        EXPECT_EQ(below, 0);
        save_picture(kListingWindow, "listing_short");

        // What is written after a refresh follows the last line.
        listing_lines(6, 36);
        refresh_info_windows(state);
        EXPECT_EQ(state.listing_count, 36);
        EXPECT_EQ(state.listing_first, 23);

        // A paging command: one pass from its line, with the count of the last refresh, then
        // back to the end. Lines written meanwhile stay in the file.
        listing_lines(37, 39);
        page_listing(state, -15);
        // The move shows in the state at once, before a refresh draws it: 23 - 15 = 8.
        EXPECT_EQ(state.listing_first, 8);
        refresh_info_windows(state);
        EXPECT_EQ(state.listing_count, 36);
        EXPECT_EQ(state.listing_first, 8);
        EXPECT_TRUE(state.listing_follows_end);
        save_picture(kListingWindow, "listing_paged");
        listing_lines(40, 40);
        refresh_info_windows(state);
        EXPECT_EQ(state.listing_count, 40);
        // The refresh has put the first line at 40 - 13 = 27, so a move by 100 either way would
        // leave the file; it is held between 1 and the count.
        page_listing(state, 100); // down stops at the last line
        EXPECT_EQ(state.listing_first, 40);
        page_listing(state, -100); // up stops at the first
        EXPECT_EQ(state.listing_first, 1);
        refresh_info_windows(state);
        save_picture(kListingWindow, "listing_top");

        listing_lines(41, 1005);
        refresh_info_windows(state);
        EXPECT_EQ(state.listing_first, 1005 - 13);
        save_picture(kListingWindow, "listing_long");
        // The file is read below through a separate stream while the unit is still open, so lines
        // held in a buffer would be missing from it.
        fio::flush(korvid::cmdline::kListingUnit);
        const auto lines = file_lines("TEST.DBG");
        ASSERT_EQ(lines.size(), 1005u);
        // Apart from the first and last, these lines sit where one batch of writes ended and the
        // next began. They show that reading the file for the window neither overwrote lines nor
        // left gaps.
        for (int i : {1, 36, 37, 39, 40, 1005})
            EXPECT_EQ(lines[size_t(i - 1)], " listing line " + std::to_string(i));
        (void)fio::close_unit(korvid::cmdline::kListingUnit);
    });
}
