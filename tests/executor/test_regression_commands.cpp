// LINREG, NELREG, LAGREG, TCREG and NLR2: the exchange files as the regression programs read
// them, the program started, and the report plotted into the prediction column.
#include "runs_fixture.hpp"

#include "core/command_faults.hpp"

using namespace korvid;
using namespace korvid::core;
using Lines = std::vector<std::string>;

namespace {

class Regressions : public korvid::test::RunsTest {
  protected:
    void SetUp() override {
        RunsTest::SetUp();
        install_here();
        // Each writes its report, as the real programs do.
        for (const char* p : {"SOLVIK", "MIRTEX", "ZOBRIN"})
            fake_program(p, "echo fit > ZOBRIN.OUT");
        fake_program("ZOBRIN2", "echo fit > ZOBRIN2.OUT");
        exec("T 25,0.5");
        for (int32_t i = 1; i <= 25; ++i) {
            MOP(i, 2) = float(i);
            MOP(i, 3) = 2.0f * float(i);
            MOP(i, 4) = 0.5f;
        }
    }
    static Lines lines(const std::string& file) {
        Lines out;
        std::istringstream in(slurp(file));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(Regressions, ProgramsAndExchangeFiles) {
    const struct {
        const char* line;
        const char* program;
        const char* row3; // the third data record
    } cases[] = {
        {"LINREG 2,1,2,5,4", "SOLVIK", "     3  0.100E+01  0.300E+01  0.500E+00"},
        {"LAGREG 3,2,3,5,4", "MIRTEX", "     3  0.300E+01  0.600E+01  0.500E+00"},
        {"NELREG 1,1,3,5,4", "ZOBRIN", "     3  0.100E+01  0.600E+01  0.500E+00"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("ran.txt");
        exec(c.line);
        EXPECT_EQ(ran(), Lines{c.program}) << c.line;
        const Lines dat = lines("ZOBRIN.DAT");
        ASSERT_EQ(dat.size(), 26u) << "every row of the matrix";
        EXPECT_EQ(dat[0].substr(10), "        25");
        EXPECT_EQ(dat[3], c.row3) << c.line;
        EXPECT_TRUE(plotted("GREGR 5 0"));
    }
    EXPECT_EQ(lines("ZOBRIN.DAT")[0], "         1        25");
    EXPECT_FALSE(exists("ZOBRIN2.DAT"));
}

TEST_F(Regressions, TimeCurveFitWeighsItsRows) {
    exec("TCREG 3,6,2,5,20");
    EXPECT_EQ(ran(), Lines{"ZOBRIN"});
    const Lines dat = lines("ZOBRIN.DAT");
    ASSERT_EQ(dat.size(), 26u);
    EXPECT_EQ(dat[0], "         2        25");
    EXPECT_EQ(dat[4], "     4  0.150E+01  0.800E+01  0.000E+00") << "x is the time column";
    EXPECT_EQ(dat[5], "     5  0.200E+01  0.100E+02  0.100E+01");
    EXPECT_EQ(dat[20], "    20  0.950E+01  0.400E+02  0.100E+01");
    EXPECT_EQ(dat[21].substr(30), "0.000E+00");
    EXPECT_TRUE(plotted("GREGR 6 0"));
}

TEST_F(Regressions, TwoVariablesGoToTheirOwnFile) {
    exec("NLR2 0,1,2,3,6,4");
    EXPECT_EQ(ran(), Lines{"ZOBRIN2"});
    const Lines dat = lines("ZOBRIN2.DAT");
    ASSERT_EQ(dat.size(), 26u);
    EXPECT_EQ(dat[0], "         0        25");
    EXPECT_EQ(dat[1], "     1  0.000E+00  0.100E+01  0.200E+01  0.500E+00");
    EXPECT_FALSE(exists("ZOBRIN.DAT"));
    EXPECT_TRUE(plotted("GREGR2 6 0"));
}

// A column outside the matrix, 0 included, or a matrix without rows refuses the line by name
// (the window's note stays first), before any file is written or program started.
TEST_F(Regressions, RefusedBeforeAnythingIsWrittenOrStarted) {
    struct Case {
        const char* line;
        int32_t item;
    };
    for (const Case c :
         {Case{"TCREG 0,6,2,5,20", 1}, Case{"LINREG 2,1,2,5,0", 5}, Case{"NLR2 0,1,2,3,6,0", 6},
          Case{"NELREG 1,1,11,5,4", 3}, Case{"LAGREG 3,2,3,-5,4", 4}, Case{"LINREG 1,1,99,4,0", 3},
          Case{"NLR2 1,0,2,3,6,4", 2}}) {
        messages().clear();
        exec(c.line);
        ASSERT_EQ(messages().size(), 2u) << c.line;
        EXPECT_EQ(messages()[0], (Message{kMsgNote, "Wrong column specification"})) << c.line;
        const std::string keyword = std::string(c.line).substr(0, std::string(c.line).find(' '));
        EXPECT_EQ(
            messages()[1].text.rfind(" " + keyword + ": item " + std::to_string(c.item) + " (", 0),
            0u)
            << messages()[1].text;
    }
    exec("T 1,1");
    messages().clear();
    exec("LINREG 2,1,2,5,4");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], (Message{kMsgInfo, "Read observation matrix ROM, READ"}));
    EXPECT_EQ(messages()[1].text.rfind(" LINREG: the observation matrix has 1 rows", 0), 0u);
    EXPECT_FALSE(exists("ZOBRIN.DAT"));
    EXPECT_FALSE(exists("ZOBRIN2.DAT"));
    EXPECT_FALSE(exists("ran.txt"));
}

// The report of a program that did not run is not this run's: nothing of it reaches a column.
TEST_F(Regressions, AProgramThatDoesNotStartHasNoReportRead) {
    std::filesystem::remove("bin/SOLVIK");
    exec("LINREG 2,1,2,5,4");
    EXPECT_TRUE(exists("ZOBRIN.DAT"));
    EXPECT_FALSE(plotted("GREGR 5 0"));
}

// A regression program that cannot start, stops with an exit code or is killed is a failed run:
// reported on the console and in the listing with the program's own last line, and counted for
// the batch's exit status; one that ends well is not.
TEST_F(Regressions, AFailedProgramIsReportedAndCounted) {
    const struct {
        const char* end; // the fake program's last shell line; nullptr: no program
        const char* report;
    } cases[] = {
        {nullptr, " ERROR: SOLVIK.EXE cannot be started."},
        {"echo 'SOLVIK: table full' >&2; exit 3", " ERROR: SOLVIK.EXE stopped with exit code 3."},
        {"kill -9 $$", " ERROR: SOLVIK.EXE was ended by signal 9."},
        {"echo fit > ZOBRIN.OUT; exit 0", ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("bin/SOLVIK");
        if (c.end) fake_program("SOLVIK", c.end);
        listing->lines.clear();
        console->lines.clear();
        const int32_t failed = cmdline::failed_runs();
        exec("LINREG 2,1,2,5,4");
        const std::string what = c.end ? c.end : "no program";
        EXPECT_EQ(cmdline::failed_runs(), failed + (*c.report ? 1 : 0)) << what;
        if (!*c.report) {
            EXPECT_TRUE(listing->lines.empty()) << what << ": " << listing->lines.front();
            continue;
        }
        EXPECT_TRUE(listing->has(c.report)) << what;
        EXPECT_TRUE(console->has(c.report)) << what;
        if (c.end && std::string(c.end).find("table full") != std::string::npos) {
            EXPECT_TRUE(listing->has("SOLVIK: table full")) << what;
        }
    }
}

// A program that ends well without making or replacing its report leaves a report that is not this
// run's (an earlier fit's, which a report the program could not write would be): it is never
// plotted, and the run is a failed one. A report replaced whole, or written in place, is this
// run's.
TEST_F(Regressions, AReportThisRunDidNotWriteIsNeverRead) {
    const std::string stale = " ERROR: SOLVIK.EXE ended without writing ZOBRIN.OUT; what the "
                              "folder holds of it is not this run's and is not read.";
    const struct {
        const char* end;
        bool earlier; // a report of an earlier run is there
        bool read;
    } cases[] = {
        {"exit 0", true, false},
        {"exit 0", false, false},
        {"echo fit > new.out; mv new.out ZOBRIN.OUT", true, true},
        {"echo more >> ZOBRIN.OUT", true, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("ZOBRIN.OUT");
        if (c.earlier) put("ZOBRIN.OUT", "an earlier fit\n");
        fake_program("SOLVIK", c.end);
        plots().clear();
        listing->lines.clear();
        const int32_t failed = cmdline::failed_runs();
        exec("LINREG 2,1,2,5,4");
        const std::string what = std::string(c.end) + (c.earlier ? " over an earlier report" : "");
        EXPECT_EQ(plotted("GREGR 5 0"), c.read) << what;
        EXPECT_EQ(cmdline::failed_runs(), failed + (c.read ? 0 : 1)) << what;
        EXPECT_EQ(listing->has(stale), !c.read) << what;
    }
}

// The exchange file is written whole: one that cannot be written (read-only, as it is for root
// too) keeps what it held, the program is not started on it, and the line is a fault of the
// batch.
TEST_F(Regressions, AnExchangeFileThatCannotBeWrittenStartsNothing) {
    put("ZOBRIN.DAT", "an earlier exchange\n");
    std::filesystem::permissions("ZOBRIN.DAT", std::filesystem::perms::owner_read);
    const int32_t faults = core::fault_count();
    exec("LINREG 2,1,2,5,4");
    EXPECT_FALSE(exists("ran.txt"));
    EXPECT_FALSE(plotted("GREGR 5 0"));
    EXPECT_EQ(core::fault_count(), faults + 1);
    EXPECT_TRUE(listing->has(" ERROR: cannot write ZOBRIN.DAT: Permission denied (the file is "
                             "read-only); SOLVIK.EXE is not started."));
    std::filesystem::permissions("ZOBRIN.DAT", std::filesystem::perms::owner_all);
    EXPECT_EQ(slurp("ZOBRIN.DAT"), "an earlier exchange\n");
}

} // namespace
