/*
 * Checks how a pump is picked from a text database and turned into the words of an E-group and an
 * RC group, and how those words become a chart. A test writes $PUMPS.TXT into a folder that is the
 * current directory while it runs, calls DEFPUM and reads the shared model area back through
 * EGTAB, RCTAB or geti. Messages, report lines and plot requests arrive through hooks that store
 * them in global vectors. pump_chart works from the words DEFPUM left, so the chart tests run
 * DEFPUM first. The last test repeats the selection on the delivered database.
 */
#include "core/element_groups.hpp"
#include "core/messages.hpp"
#include "core/pumps.hpp"
#include "core/command_faults.hpp"
#include "platform/fio/file_lookup.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::core;

namespace {

// Kept at namespace scope because the hooks are plain functions with no object to write into. The
// texts are stored as copies, so they outlast the views handed to the hooks.
std::vector<std::string> g_messages;
std::vector<std::pair<int, std::string>> g_lines;
std::vector<std::pair<int, int>> g_plots;
void capture_message(int, std::string_view text) { g_messages.emplace_back(text); }
void capture_line(int32_t unit, std::string_view line) { g_lines.emplace_back(unit, line); }
void capture_plot(int32_t r, int32_t g) { g_plots.emplace_back(r, g); }

// Records: category, picture, designation, stages, Ds, Dv, Qmin, Qmax, Q, Hmin, Hmax, H.
// Record 2 runs over three lines; records 2 and 3 differ only in their category.
const char* const kDatabase =
    "2 'P1.BMP' 'TEST PUMP ONE' 1 0.050 0.040 0.003 0.013 0.010 15.0 25.0 20.0\n"
    "3,'P2.BMP','TEST PUMP TWO, 3 STAGES',3,\n"
    "  0.065, 0.050, 0.006, 0.026,\n"
    "  0.020, 30.0, 50.0, 40.0\n"
    "2 P3.BMP \"TEST PUMP THREE\" 1 0.065 0.050 0.006 0.026 0.020 30.0 50.0 40.0\n"
    "3 'P4.BMP' 'TEST PUMP FOUR' 2 0.100 0.080 0.0002 0.0009 0.0006 8.0 16.0 12.0\n";

// The model area, the hooks and the current directory belong to the whole process, so SetUp puts
// them into a known state and TearDown releases them again. A test that runs several cases has to
// reset whatever it compares between them.
class Pumps : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        g_messages.clear();
        new_command_line();
        g_lines.clear();
        g_plots.clear();
        set_message_hook(capture_message);
        set_pump_line_hook(capture_line);
        set_pump_plot_hook(capture_plot);
        // Has to be read before the directory changes, since TearDown returns to it.
        home_ = fs::current_path();
        dir_ = korvid::test::make_own_folder("pumps");
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The process leaves the folder first, so that it does not remove its own current
        // directory.
        fs::current_path(home_);
        fs::remove_all(dir_);
        set_message_hook(nullptr);
        set_pump_line_hook(nullptr);
        set_pump_plot_hook(nullptr);
        clear_area();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before DEFPUM reads it. Opening it truncates, so a second call replaces the database.
    static void write_database(const std::string& text) { std::ofstream("$PUMPS.TXT") << text; }
    static bool said(const std::string& text) {
        for (const std::string& m : g_messages)
            if (m == text) return true;
        return false;
    }
    // Flow from the parabola whose coefficients lie in words 22 to 24 of RC group r. The argument
    // p is a pressure, that is a head in metres times 9810, and not the head itself.
    static float quadratic(int32_t r, float p) {
        return RCTAB(r, 22) + RCTAB(r, 23) * p + RCTAB(r, 24) * (p * p);
    }

    fs::path home_, dir_;
};

struct SelectCase {
    int32_t category;
    float d, q, h;
    // Expected position of the record in the database, counted from 1.
    int32_t catalogue;
};

TEST_F(Pumps, SelectionByDeviationAndCategory) {
    write_database(kDatabase);
    const SelectCase cases[] = {
        {0, 0.065f, 0.020f, 40.0f, 3}, // records 2 and 3 tie: the later one
        {3, 0.065f, 0.020f, 40.0f, 2}, // only category 3
        {0, 0.050f, 0.010f, 20.0f, 1},
        {3, 0.050f, 0.010f, 20.0f, 2}, // record 1 fits better but is category 2
        {3, 0.100f, 0.0006f, 12.0f, 4},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.category << " " << c.q);
        // The cases reuse E-group 2 and RC group 5 without clearing the area, so each call has to
        // overwrite the result of the one before.
        DEFPUM(2, 5, c.category, c.d, c.q, c.h);
        EXPECT_EQ(EGTAB(2, kEgType), c.catalogue);
        // The word holds the category asked for, not the one of the chosen record: the first case
        // leaves 0 here although record 3 is of category 2.
        EXPECT_EQ(EGTAB(2, 4), c.category);
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Pumps, FitThroughTheRecordsPointsAndGroupWords) {
    write_database(kDatabase);
    // The counts grow only when the group lies beyond them: E-group 3 raises NEG from 1 to 3,
    // while RC group 4 leaves NRC at 7.
    NEG = 1;
    NRC = 7;
    // The request differs slightly from record 1 (0.011 against 0.010, 21 against 20), which shows
    // which words come from the record and which from the caller.
    DEFPUM(3, 4, 0, 0.05f, 0.011f, 21.0f);
    EXPECT_EQ(NEG(), 3);
    EXPECT_EQ(NRC(), 7);
    EXPECT_EQ(EGTAB(3, kEgEname), 8);
    EXPECT_EQ(EGTAB(3, kEgType), 1);
    EXPECT_EQ(RCTAB(4, kRcHH), 20.0f); // the record's head, not the requested one
    EXPECT_EQ(RCTAB(4, kRcDD), 0.05f);
    // The flow, unlike the head, is kept as requested.
    EXPECT_EQ(RCTAB(4, kRcPE), 0.011f);
    EXPECT_EQ(RCTAB(4, 29), 0.003f);
    EXPECT_EQ(RCTAB(4, 30), 0.013f);
    // Exact comparison works because the product is formed from the same single precision factors;
    // 15 m gives 147150.
    const float pmin = 9810.0f * 15.0f, pmax = 9810.0f * 25.0f, pd = 9810.0f * 20.0f;
    EXPECT_EQ(RCTAB(4, 27), pmin);
    EXPECT_EQ(RCTAB(4, 28), pmax);
    // Flow falls as pressure rises, so the highest pressure belongs to Qmin and the lowest to
    // Qmax.
    EXPECT_NEAR(quadratic(4, pmax), 0.003f, 1e-6);
    EXPECT_NEAR(quadratic(4, pmin), 0.013f, 1e-6);
    EXPECT_NEAR(quadratic(4, pd), 0.010f, 1e-6);
    // The straight line passes through the Hmin and design points only. Here it is about 0.022 -
    // 6.12e-8 * p, which at pmax would give 0.007 and not the record's 0.003.
    const float e0 = RCTAB(4, 25), e1 = RCTAB(4, 26);
    EXPECT_NEAR(e0 + e1 * pmin, 0.013f, 1e-6);
    EXPECT_NEAR(e0 + e1 * pd, 0.010f, 1e-6);
    EXPECT_EQ(PictureFocus(), 1);
    // The plot hook receives the RC group first and the E-group second.
    EXPECT_EQ(g_plots, (std::vector<std::pair<int, int>>{{4, 3}}));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Pumps, ReportLinesToListingAndConsole) {
    write_database(kDatabase);
    // Record 2 is the hard one to read: commas as separators, a comma inside the quoted
    // designation and numbers spread over three lines.
    DEFPUM(1, 1, 3, 0.065f, 0.020f, 40.0f);
    const std::vector<std::pair<int, std::string>> expected = {
        {9, ""},
        {9, " Selected pump SIGMA TEST PUMP TWO, 3 STAGES                 "},
        {9, " Purpose Feed pump    catalogue   2"},
        {9, " No of stages= 3"},
        {9, " Ds= 0.65E-01 Dv= 0.50E-01 [m]"},
        {9, " Qmin= 0.60E-02 Qmax= 0.26E-01 [m^3/s]"},
        {9, " Hmin= 0.30E+02 Hmax= 0.50E+02 [m] discharge"},
        {9, " Design point Q= 0.20E-01 H= 0.40E+02"},
        {10, " Qmin= 0.600E-02 Qmax= 0.260E-01 Qmean= 0.200E-01 [m^3/s]"},
    };
    EXPECT_EQ(g_lines, expected);
    // A number without a name of its own falls back to the word and the number, right-aligned in
    // four columns.
    EXPECT_EQ(pump_category_name(9), "Category   9");
}

struct GuardCase {
    const char* what;
    int32_t g, r;
    float d, q, h;
    const char* text;
};

// A pump chosen for E-group g and RC group r writes the words of those two groups, the group
// counts and the picture focus, and no other word of the model: the real constants of the other
// groups keep what they held (a new model's groups 1 to 3 hold a diameter DD of 0.05 m of their
// own, which a pump of another group leaves alone).
TEST_F(Pumps, APumpWritesItsOwnGroupsOnly) {
    write_database(kDatabase);
    Word* area = area_words();
    // Both ends of the accepted ranges are included, 1 and 8 for E-groups and 1 and 15 for RC
    // groups.
    for (int32_t g : {1, 2, 5, 8})
        for (int32_t r : {1, 3, 4, 12, 15}) {
            SCOPED_TRACE(::testing::Message() << "E-group " << g << ", RC group " << r);
            clear_area();
            // Every word of the model holds a value of its own, so a write shows.
            for (int32_t w = 1; w <= kAreaWords; ++w) area[w].i = w % 9973 + 1;
            // NEG and NRC are themselves words of the area, so they must be set after the fill and
            // before the copy is taken.
            NEG = 8;
            NRC = 15;
            const std::vector<Word> before(area, area + kAreaWords + 1);
            DEFPUM(g, r, 0, 0.05f, 0.011f, 21.0f);
            EXPECT_EQ(RCTAB(r, kRcDD), 0.05f);
            // Ownership is decided by address, so the test needs no knowledge of where a group's
            // words lie: 30 real words for the RC group and 20 integer words for the E-group.
            const auto owned = [&](int32_t w) {
                for (int32_t j = 1; j <= 30; ++j)
                    if (&RCTAB(r, j) == &area[w].r) return true;
                for (int32_t j = 1; j <= 20; ++j)
                    if (&EGTAB(g, j) == &area[w].i) return true;
                return w == 10 || w == 302 || w == 303; // PictureFocus, NEG, NRC
            };
            int32_t strays = 0;
            // Words are compared as integers, that is by bit pattern, whatever type they hold. The
            // counter is raised last in the condition, so it counts every stray write while only
            // the first five are printed.
            for (int32_t w = 1; w <= kAreaWords; ++w)
                if (area[w].i != before[size_t(w)].i && !owned(w) && ++strays <= 5)
                    ADD_FAILURE() << "word " << w << " written";
            EXPECT_EQ(strays, 0);
        }
}

TEST_F(Pumps, BadRequestsChangeNothing) {
    write_database(kDatabase);
    // Each case spoils one argument and keeps the others valid, so the message can come from that
    // argument alone. Groups 9 and 16 are the first ones past the accepted ranges.
    const GuardCase cases[] = {
        {"diameter", 1, 1, 0.0f, 0.02f, 40.0f,
         "Nozzle diameter<=0 of pump. Repeat pump specification RCP."},
        {"flow", 1, 1, 0.065f, -1.0f, 40.0f, "Flowrate<=0 specified for a pump. Repeat RCP."},
        {"head", 1, 1, 0.065f, 0.02f, 0.0f, "Head<=0 specified for a pump. Repeat RCP."},
        {"E-group", 9, 1, 0.065f, 0.02f, 40.0f,
         "E-group or RC-group of a pump out of range. Repeat pump specification RCP."},
        {"RC group", 1, 16, 0.065f, 0.02f, 40.0f,
         "E-group or RC-group of a pump out of range. Repeat pump specification RCP."},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        clear_area();
        g_messages.clear();
        new_command_line();
        g_lines.clear();
        DEFPUM(c.g, c.r, 0, c.d, c.q, c.h);
        EXPECT_EQ(g_messages, std::vector<std::string>{c.text});
        EXPECT_TRUE(g_lines.empty());
        // Not cleared between cases, so a plot requested by an earlier case would show here too.
        EXPECT_TRUE(g_plots.empty());
        for (int32_t w = 1; w <= 2675; ++w) ASSERT_EQ(geti(w), 0) << w;
    }
}

TEST_F(Pumps, DesignHeadAtHminIsReportedNotDividedBy) {
    // H = Hmin: the linear characteristic has no slope and the parabola no determinant.
    write_database("1 'X.BMP' 'FLAT' 1 0.05 0.04 0.003 0.013 0.010 20.0 25.0 20.0\n");
    // A value that is neither zero nor a plausible result, so that clearing the words would be
    // noticed as well as filling them.
    for (int32_t j = 22; j <= 28; ++j) RCTAB(2, j) = -1.0f;
    DEFPUM(1, 2, 0, 0.05f, 0.01f, 20.0f);
    EXPECT_EQ(g_messages, std::vector<std::string>{
                              "Error in $PUMPS.TXT: design head H=Hmin of the selected pump. "
                              "Repeat RCP."});
    for (int32_t j = 22; j <= 28; ++j) EXPECT_EQ(RCTAB(2, j), -1.0f) << j;
    EXPECT_EQ(EGTAB(1, kEgType), 0); // refused: the groups are as they were
    EXPECT_TRUE(g_plots.empty());
}

TEST_F(Pumps, DegenerateParabolaKeepsTheOldCoefficients) {
    // H = Hmax: det = 0, the line is still defined.
    write_database("1 'X.BMP' 'STEEP' 1 0.05 0.04 0.003 0.013 0.010 15.0 20.0 20.0\n");
    // Different values in the three words also reveal an exchange between them. With H = Hmax = 20
    // the flows 0.003 and 0.010 fall on one pressure, which no parabola can pass through, while
    // the line still has the points at 15 and 20 m.
    for (int32_t j = 22; j <= 24; ++j) RCTAB(2, j) = float(j);
    DEFPUM(1, 2, 0, 0.05f, 0.01f, 20.0f);
    for (int32_t j = 22; j <= 24; ++j) EXPECT_EQ(RCTAB(2, j), float(j)) << j;
    EXPECT_NE(RCTAB(2, 26), 0.0f);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(Pumps, EmptyOrUnreadableDatabase) {
    struct {
        const char* what;
        const char* text;
        int32_t catalogue;
        const char* why; // what the fault adds after the message's own text
    } cases[] = {
        {"empty", "", 0, "; no pump could be read from "},
        {"category not present", kDatabase, 0, " has no pump of category 7"},
        // A read error ends the scan: record 1 stays selected though record 3 fits exactly.
        {"read error",
         "2 'A' 'ONE' 1 0.05 0.04 0.003 0.013 0.010 15 25 20\n"
         "2 'B' 'TWO' x 0.065 0.05 0.006 0.026 0.020 30 50 40\n"
         "2 'C' 'THREE' 1 0.065 0.05 0.006 0.026 0.020 30 50 40\n",
         1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_area();
        g_messages.clear();
        new_command_line();
        g_lines.clear();
        write_database(c.text);
        // Gives 7, a category absent from kDatabase, for the second case only; the empty text and
        // the read error use 0, which accepts any category.
        const int32_t category = c.catalogue == 0 && c.text[0] ? 7 : 0;
        // The count is compared with its value before the call, since it is not assumed to start
        // at zero for each case.
        const int32_t faults = fault_count();
        DEFPUM(1, 1, category, 0.065f, 0.02f, 40.0f);
        EXPECT_EQ(EGTAB(1, kEgType), c.catalogue);
        if (c.catalogue == 0) {
            // Refused, said with why, and no report of an empty selection: nothing written.
            EXPECT_EQ(fault_count(), faults + 1);
            ASSERT_EQ(g_messages.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this checks the
            // prefix; the reason is looked for separately.
            EXPECT_EQ(g_messages[0].rfind("Error in $PUMPS.TXT (damaged or empty file)", 0), 0u);
            EXPECT_NE(g_messages[0].find(c.why), std::string::npos) << g_messages[0];
            EXPECT_TRUE(g_lines.empty());
            for (int32_t w = 1; w <= 2675; ++w) ASSERT_EQ(geti(w), 0) << w;
        } else {
            // A scan cut short after a usable record still makes a selection and does not count as
            // a fault.
            EXPECT_EQ(fault_count(), faults);
        }
    }
}

TEST_F(Pumps, ChartOfAPumpGroup) {
    write_database(kDatabase);
    DEFPUM(1, 1, 0, 0.05f, 0.01f, 20.0f);
    // Drops what the selection produced, so that the comparison below sees the chart's own message
    // alone.
    g_messages.clear();
    new_command_line();
    PumpChart c;
    ASSERT_TRUE(pump_chart(1, 1, c));
    EXPECT_EQ(g_messages, std::vector<std::string>{"Pump selected from database $PUMPS.TXT in "
                                                   "the current directory"});
    EXPECT_EQ(c.pump.designation.substr(0, 13), "TEST PUMP ONE");
    EXPECT_EQ(c.picture, "P1.BMP");
    EXPECT_EQ(c.lo, 15.0f);
    EXPECT_EQ(c.hi, 25.0f);
    EXPECT_EQ(c.head[0], 15.0f);
    EXPECT_EQ(c.head[50], 25.0f);
    // The curve converts head with 9800, whereas the design flow further down uses 9810, and the
    // exact comparison keeps the two apart. The result is about 0.01301, just above Qmax.
    EXPECT_EQ(c.flow[0], RCTAB(1, 25) + RCTAB(1, 26) * (9800.0f * 15.0f)); // h <= Hmin: line
    EXPECT_NEAR(c.design_flow, 0.010f, 1e-6);
    EXPECT_EQ(c.qmax, 0.013f);
    EXPECT_EQ(c.text[0], c.pump.designation);
    // Flow is shown in litres per second: 0.010 m^3/s becomes 10.0, and the text fills exactly 13
    // characters.
    EXPECT_EQ(c.text[1], "Q= 10.0 [l/s]");
    EXPECT_EQ(c.text[2], "H=( 15., 25.) [m]");
    EXPECT_EQ(c.text[3], "No.of stages=  1");
    EXPECT_EQ(c.text[4], "Ds= 50. Dv= 40.");

    // The user's design head moves the design point and widens the head range.
    RCTAB(1, kRcHH) = 10.0f;
    ASSERT_TRUE(pump_chart(1, 1, c));
    EXPECT_EQ(c.lo, 10.0f);
    EXPECT_EQ(c.design_head, 10.0f);
    // A head of 10 m lies below Hmin, so the flow is taken from the line extended past its end:
    // about 0.022 - 0.006 = 0.016, more than the record's Qmax.
    EXPECT_FLOAT_EQ(c.design_flow, RCTAB(1, 25) + RCTAB(1, 26) * (9810.0f * 10.0f));
}

TEST_F(Pumps, ChartTextOfASmallFlowAndMissingCharacteristic) {
    write_database(kDatabase);
    DEFPUM(1, 1, 3, 0.1f, 0.0006f, 12.0f);
    PumpChart c;
    ASSERT_TRUE(pump_chart(1, 1, c));
    EXPECT_EQ(c.text[1], "Q= 0.6000 [l/"); // F7.4, 13 characters drawn
    EXPECT_EQ(c.text[3], "No.of stages=  2");

    g_messages.clear();
    new_command_line();
    // Two faults are set at once. The zero index is reported first but does not end the call, as
    // the two further messages show.
    RCTAB(1, 24) = 0.0f;
    EGTAB(1, kEgType) = 0;
    EXPECT_FALSE(pump_chart(1, 1, c));
    EXPECT_EQ(g_messages,
              (std::vector<std::string>{
                  "Zero index of PUMP. Repeat RCP.",
                  "Pump selected from database $PUMPS.TXT in the current directory",
                  "Error in pump characteristics selected from database. Use RCP to select the "
                  "pump correctly."}));
}

TEST_F(Pumps, DeliveredDatabaseSelectsEachOfItsPumps) {
    // The database shipped beside the programs: every record is readable, physically ordered,
    // and its own design point selects it with a falling characteristic.
    fs::current_path(home_);
    // The path is used after the directory has changed back, so it must not depend on home_ being
    // current.
    const std::string path = korvid::fio::program_folder() + "FILES/$PUMPS.TXT";
    fs::current_path(dir_);
    const std::vector<PumpRecord> recs = read_pump_records(path);
    ASSERT_GE(recs.size(), 24u);
    std::ifstream in(path);
    std::string line;
    // Counts the lines that hold something other than spaces, independently of the reader, so that
    // a record skipped by read_pump_records shows up as a difference.
    size_t lines = 0;
    while (std::getline(in, line)) lines += line.find_first_not_of(' ') != std::string::npos;
    EXPECT_EQ(recs.size() * 2, lines); // two lines per record, none lost
    bool seen[8] = {};
    // DEFPUM looks in the current directory, so it needs a copy there under the same name.
    fs::copy_file(path, dir_ / "$PUMPS.TXT");
    for (size_t k = 0; k < recs.size(); ++k) {
        const PumpRecord& p = recs[k];
        SCOPED_TRACE(p.designation);
        // Must come before the next line, which uses the category as an index; element 0 of seen
        // stays unused.
        ASSERT_TRUE(p.category >= 1 && p.category <= 7);
        seen[p.category] = true;
        EXPECT_NE(p.designation.find_first_not_of(' '), std::string::npos);
        EXPECT_NE(p.picture.find_first_not_of(' '), std::string::npos);
        EXPECT_GE(p.stages, 1);
        EXPECT_TRUE(p.ds >= p.dv && p.dv > 0.0f); // in-line pumps have equal nozzles
        EXPECT_TRUE(p.qmin < p.q && p.q < p.qmax);
        EXPECT_TRUE(p.hmin < p.h && p.h < p.hmax);
        g_messages.clear();
        new_command_line();
        DEFPUM(1, 1, p.category, p.ds, p.q, p.h);
        // Since the later of two equal records wins, this also fails if a pump is repeated further
        // down within its category.
        EXPECT_EQ(EGTAB(1, kEgType), int32_t(k + 1));
        EXPECT_TRUE(g_messages.empty());
        // Lets the first flow pass the comparison, as there is no earlier one to fall below.
        float last = INFINITY;
        for (int i = 0; i <= 20; ++i) {
            // Takes 21 evenly spaced pressures from the one of Hmin to the one of Hmax, both
            // included; a range of 15 to 25 m would be sampled every 0.5 m. Checking the end
            // points alone would miss a parabola that turns upward between them.
            const float pr = RCTAB(1, 27) + float(i) * (RCTAB(1, 28) - RCTAB(1, 27)) / 20.0f;
            const float q = quadratic(1, pr);
            EXPECT_LT(q, last);
            EXPECT_GT(q, 0.0f);
            last = q;
        }
    }
    for (int c = 1; c <= 7; ++c) EXPECT_TRUE(seen[c]) << c;
}

} // namespace
