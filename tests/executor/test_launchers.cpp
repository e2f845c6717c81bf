// The launchers with fake console programs: the program chosen, the exchange file written and
// read back, the run status judged, failed starts; and the viewers with a fake editor.
#include "runs_fixture.hpp"

#include "core/command_faults.hpp"

#include <cstdlib>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using Lines = std::vector<std::string>;

namespace {

class Launchers : public korvid::test::RunsTest {
  protected:
    void TearDown() override {
        unsetenv("VISUAL");
        unsetenv("EDITOR");
        RunsTest::TearDown();
    }
};

TEST_F(Launchers, SolverProgramFollowsTheKeyword) {
    install_here();
    for (const char* p : {"KALVEN", "KALVEND", "KALVENP"}) fake_program(p);
    const struct {
        const char* keyword;
        const char* program;
        const char* running;
    } cases[] = {
        {"DSOLVE", "KALVEND", " Running KALVEND.EXE (double precision frontal solver)"},
        {"PSOLVE", "KALVENP",
         " Running KALVENP.EXE (single precision frontal solver with particles)"},
        {"SOLVE", "KALVEN", " Running KALVEN.EXE (single precision frontal solver)"},
        {"BOX", "KALVEN", " Running KALVEN.EXE (single precision frontal solver)"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("ran.txt");
        console->lines.clear();
        Keyword.set(c.keyword);
        cmdline::KALVEN();
        EXPECT_EQ(ran(), Lines{c.program}) << c.keyword;
        ASSERT_GE(console->lines.size(), 3u);
        EXPECT_EQ(console->lines[0], " Writing database to KALVEN.BIN");
        EXPECT_EQ(console->lines[1], c.running);
        EXPECT_EQ(console->lines[2], " Reading results from $KALVEN.BIN");
    }
    EXPECT_EQ(MenuMode(), 1);
}

TEST_F(Launchers, SolverRunStatusIsJudged) {
    install_here();
    fake_program("KALVEN");
    setr(290, 1.0f);
    setr(291, 2.5f);
    setr(292, -3.0f);
    const struct {
        int32_t status;
        const char* note;
    } cases[] = {{27, "Interrupted by Esc."},
                 {-1, "Error in reading data from $KALVEN.BIN."},
                 {5, "Error (see KALVEN.OUT) or interrupted by a key."},
                 {0, nullptr}};
    for (const auto& c : cases) {
        answer("KALVEN", c.status);
        messages().clear();
        plots().clear();
        console->lines.clear();
        Keyword.set("SOLVE");
        cmdline::KALVEN();
        EXPECT_EQ(ENDC(), c.status);
        if (c.note) {
            EXPECT_EQ(messages(), (std::vector<Message>{{kMsgInfo, c.note}}));
            EXPECT_FALSE(plotted("CHECKRES 0 0"));
        } else {
            EXPECT_TRUE(messages().empty());
            EXPECT_TRUE(plotted("CHECKRES 0 0"));
            EXPECT_EQ(console->lines.back(),
                      " Calculated POWERS(Elect,Flow,Therm)= 0.1000E+01 0.2500E+01-0.3000E+01");
        }
    }
    // The box grid of the model goes to the listing first.
    setr(BOXGRID.first, 0.5f);
    setr(BOXGRID.first + 2, 0.25f);
    seti(BOXGRID.first + 3, 12);
    seti(BOXGRID.first + 7, 3);
    listing->lines.clear();
    cmdline::KALVEN();
    EXPECT_EQ(listing->lines.at(0),
              " KALVEN: XBOX 0.500E+00 0.250E+00   12 YBOX 0.000E+00 0.000E+00    3");
}

TEST_F(Launchers, FailedStartPausesAndKeepsTheModel) {
    install_here(); // an empty folder: nothing to start
    NE = 7;
    const int32_t failed = cmdline::failed_runs();
    Keyword.set("DSOLVE");
    cmdline::KALVEN();
    EXPECT_TRUE(console->has(" KALVEN.EXE fails. PAUSE..."));
    EXPECT_TRUE(listing->has(" KALVEN.EXE fails. PAUSE..."));
    EXPECT_EQ(NE(), 7);
    EXPECT_EQ(ENDC(), 99999) << "the status word the model held";
    EXPECT_TRUE(exists("$KALVEN.BIN")) << "the exchange file stays";
    EXPECT_FALSE(plotted("CHECKRES 0 0")) << "no stale success";
    EXPECT_EQ(failed_runs(), failed + 1);
}

// A run counts only when the program ended normally and wrote this run's file back; otherwise
// the model stays as it was, the failure and the program's own last error line are reported,
// and the failure is counted (kvd's exit status).
TEST_F(Launchers, RunsThatFailKeepTheModelAndSayWhy) {
    install_here();
    const struct {
        const char* what;
        const char* body; // after the name is noted
        const char* report;
        const char* own; // the program's own line, "" for none
    } cases[] = {
        {"no write-back", "",
         " ERROR: KALVEN.EXE ended without writing $KALVEN.BIN back; the model is kept as it was.",
         ""},
        {"error exit", "echo ' ERROR: no stiffness in element 4' >&2\nexit 3",
         " ERROR: KALVEN.EXE stopped with exit code 3; the model is kept as it was before the run.",
         " ERROR: no stiffness in element 4"},
        {"killed", "kill -9 $$",
         " ERROR: KALVEN.EXE was ended by signal 9; the model is kept as it was before the run.",
         ""},
    };
    for (const auto& c : cases) {
        fake_program("KALVEN", c.body);
        NE = 7;
        ENDC = 0; // a stale success of an earlier run
        messages().clear();
        plots().clear();
        const int32_t failed = cmdline::failed_runs();
        Keyword.set("SOLVE");
        cmdline::KALVEN();
        EXPECT_EQ(NE(), 7) << c.what;
        EXPECT_EQ(ENDC(), 0) << c.what;
        EXPECT_FALSE(plotted("CHECKRES 0 0")) << c.what;
        EXPECT_EQ(failed_runs(), failed + 1) << c.what;
        ASSERT_FALSE(messages().empty()) << c.what;
        EXPECT_EQ(messages().front().text, c.report) << c.what;
        EXPECT_TRUE(listing->has(c.report)) << c.what;
        EXPECT_TRUE(console->has(c.report)) << c.what;
        if (*c.own) {
            EXPECT_EQ(messages().back().text, c.own) << c.what;
        }
    }
}

// A model file names an install path; the programs still come from kvd's own folder.
TEST_F(Launchers, ProgramsComeFromTheInstallFolderNeverFromTheModel) {
    put_program("elsewhere/KALVEN", "echo elsewhere > ran.txt");
    put_program("bin/KALVEN", "echo installed > ran.txt");
    install_here();
    InstallPath.set((dir_ / "elsewhere").string() + "/");
    Keyword.set("SOLVE");
    cmdline::KALVEN();
    EXPECT_EQ(ran(), Lines{"installed"});
    EXPECT_EQ(cmdline::start_installed("KALVEN.EXE"), 0);
    EXPECT_EQ(ran(), Lines{"installed"});
    EXPECT_EQ(cmdline::start_installed("MISSING"), -1);
}

TEST_F(Launchers, ToolRunStatusIsJudged) {
    install_here();
    fake_program("BRAXEL");
    fake_program("TELVAR");
    seti(213, 0); // FAST off: the runner is a program of its own
    const struct {
        int32_t status;
        const char* braxel;
        const char* telvar;
    } cases[] = {
        {27, "Interrupted by Esc.", "Interrupted by Esc."},
        {-1, "Error in reading data from $KALVEN.BIN.", "Error in reading data from $KALVEN.BIN"},
        {5, "Interrupted by a key. Continuing...", "Interrupted by a key. Continuing..."},
        {0, nullptr, nullptr}};
    for (const auto& c : cases) {
        answer("BRAXEL", c.status);
        answer("TELVAR", c.status);
        for (auto [launch, note] :
             {std::pair{&cmdline::BRAXEL, c.braxel}, std::pair{&cmdline::TELVAR, c.telvar}}) {
            messages().clear();
            launch();
            if (note)
                EXPECT_EQ(messages(), (std::vector<Message>{{kMsgError, note}})) << c.status;
            else
                EXPECT_TRUE(messages().empty());
        }
    }
    Keyword.set("INTEGR");
    console->lines.clear();
    cmdline::TELVAR();
    EXPECT_TRUE(console->has(" Running TELVAR.EXE with keyword INTEGR"));
}

TEST_F(Launchers, BoxFileIsOpenedEvenAfterAFailedRun) {
    install_here();
    put("$BRAXEL.BIN", std::string(3 * 16, '\0')); // three boxes of 16 bytes
    cmdline::BRAXEL();
    EXPECT_TRUE(console->has(" BRAXEL.EXE fails. PAUSE..."));
    EXPECT_TRUE(fio::is_open(6));
    int32_t box = -1;
    EXPECT_TRUE(fio::read_record(6, 3, std::span<int32_t>(&box, 1)).ok());
    EXPECT_EQ(box, 0);
}

TEST_F(Launchers, DetectorRowOptionChoosesTheProgram) {
    install_here();
    fake_program("DORVEX");
    fake_program("DORVEX1");
    const struct {
        int32_t option;
        const char* program;
    } cases[] = {{0, "DORVEX"}, {-4, "DORVEX"}, {1, "DORVEX1"}, {8192, "DORVEX1"}, {8193, ""}};
    for (const auto& c : cases) {
        std::filesystem::remove("ran.txt");
        console->lines.clear();
        ItemInt(5) = 3;
        ItemInt(12) = c.option;
        cmdline::DORVEX();
        EXPECT_EQ(ran(), *c.program ? Lines{c.program} : Lines{}) << c.option;
        EXPECT_EQ(console->has(" DORVEX.EXE fails. PAUSE..."), !*c.program) << c.option;
    }
}

TEST_F(Launchers, MeshProgramFollowsTheKeyword) {
    install_here();
    for (const char* p : {"GRELTAN", "ZENTIK", "VOSKAM"}) fake_program(p);
    for (auto [keyword, program] :
         {std::pair{"MCT", "GRELTAN"}, std::pair{"MND", "ZENTIK"}, std::pair{"MRG", "VOSKAM"}}) {
        std::filesystem::remove("ran.txt");
        Keyword.set(keyword);
        cmdline::MOBREX();
        EXPECT_EQ(ran(), Lines{program});
        EXPECT_TRUE(console->has(std::string(" Running ") + program + ".EXE"));
    }
    EXPECT_TRUE(console->has(" Reading results of meshing from $KALVEN.BIN"));
    Keyword.set("MPT");
    cmdline::MOBREX(); // PELDRIN is not part of the package
    EXPECT_TRUE(console->has(" MOBX....EXE fails. PAUSE..."));
}

TEST_F(Launchers, CompartmentModelRunsInProcessWhenFast) {
    static int runs = 0;
    runs = 0;
    cmdline::launcher_services().telvar_in_process = [] { ++runs; };
    seti(213, 1); // FAST
    console->lines.clear();
    cmdline::TELVAR();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(exists("$KALVEN.BIN"));
    EXPECT_TRUE(console->lines.empty());
}

TEST_F(Launchers, MatrixEditorsWriteAndReadTheMatrix) {
    // The editor keeps a copy of what it got and leaves only its first line, changed.
    put_program("edit.sh", "cp \"$1\" got.txt\nprintf '1 9 8 7 6 5 4 3 2 1 0\\n' > \"$1\"");
    setenv("VISUAL", "./edit.sh", 1);
    STEP = 2;
    for (int32_t c = 1; c <= 10; ++c) {
        MOP(1, c) = float(c);
        MOP(2, c) = -float(c);
    }
    cmdline::MOBXOPED(0);
    EXPECT_EQ(slurp("got.txt").substr(0, 29), "    1  0.1000E+01  0.2000E+01");
    EXPECT_EQ(MOP(1, 1), 9.0f);
    EXPECT_EQ(MOP(1, 10), 0.0f);
    EXPECT_EQ(MOP(2, 3), -3.0f) << "a row the editor dropped keeps its values";

    put_program("edit.sh", "cp \"$1\" got.txt\nprintf '5\\t6,7 8 9 10 11 12 13\\n14\\n' > \"$1\"");
    STEP = 0; // one row all the same
    cmdline::RUNEXCEL(0);
    EXPECT_EQ(slurp("got.txt").substr(0, 14), "\t  0.900E+01\t ");
    EXPECT_EQ(MOP(1, 1), 5.0f);
    EXPECT_EQ(MOP(1, 10), 14.0f) << "a short line continues on the next";
}

// A matrix file that cannot be written (read-only, for root too) holds another matrix than this
// one: the editor is not started on it and nothing of it is read back; the command is a fault.
TEST_F(Launchers, AMatrixFileThatCannotBeWrittenIsNeverReadBack) {
    put_program("edit.sh", "echo edited >> ran.txt");
    setenv("VISUAL", "./edit.sh", 1);
    STEP = 1;
    for (const auto& [file, editor] : {std::pair{"$MOPED.TXT", &cmdline::MOBXOPED},
                                       std::pair{"$EXCEL.TXT", &cmdline::RUNEXCEL}}) {
        put(file, "    1  0.9000E+01  0.9000E+01\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        MOP(1, 1) = 1.0f;
        listing->lines.clear();
        const int32_t faults = fault_count();
        editor(0);
        EXPECT_FALSE(exists("ran.txt")) << file;
        EXPECT_EQ(MOP(1, 1), 1.0f) << file;
        EXPECT_EQ(fault_count(), faults + 1) << file;
        EXPECT_TRUE(listing->has(std::string(" ERROR: cannot write ") + file +
                                 ": Permission denied (the file is read-only); the editor is not "
                                 "started."))
            << file;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
}

TEST_F(Launchers, EditorsKeepRowsWithinTheMatrix) {
    put_program("edit.sh", "wc -l < \"$1\" > count.txt");
    setenv("VISUAL", "./edit.sh", 1);
    STEP = 10000;
    cmdline::MOBXOPED(0);
    EXPECT_EQ(std::stoi(slurp("count.txt")), kMaxObsRows);
}

TEST_F(Launchers, ViewersShowTheirFiles) {
    put_program("view.sh", "echo \"$1\" >> viewed.txt");
    setenv("EDITOR", "./view.sh", 1);
    ProblemName.set("PIPE");
    cmdline::RUNOUT(0);
    cmdline::RUNTEP(0);
    cmdline::RUNJOU(0);
    cmdline::RUNREG(0);
    cmdline::RUNREG2(0);
    EXPECT_EQ(slurp("viewed.txt"), "PIPE.OUT\nPIPE.TEP\n$KALVEN.OUT\nZOBRIN.OUT\nZOBRIN2.OUT\n");
}

// A program of an extra command of the setup file, started as the setup file names it: the model
// comes back only from a run that ended well and wrote it back; a run that fails is said in the
// listing, on the console and in the message window with the program's own last line, and
// counted; one that ends well without writing the model back leaves it as it was, said but not
// counted (a site's program may only read the model). What a program that ended well says on
// its standard error (a warning) reaches the console and the listing.
TEST_F(Launchers, SetupProgramsAreJudgedAsTheToolPrograms) {
    const std::string copy_back = "if [ -f SITE.ans ]; then cp SITE.ans '$KALVEN.BIN'; fi\n";
    const struct {
        const char* what;
        const char* body;
        bool answers; // writes a model with NE 9 back
        bool back;
        const char* said; // in the listing ("" none)
        bool counted;
    } cases[] = {
        {"ends well", "echo ' WARNING: a long step' >&2", true, true, " WARNING: a long step",
         false},
        {"stops on an error", "echo ' ERROR: item 5 refused' >&2\nexit 2", true, false,
         " ERROR: SITE stopped with exit code 2; the model is kept as it was before the run.",
         true},
        {"writes nothing back", "", false, false,
         " SITE ended without writing $KALVEN.BIN back; the model is kept as it was.", false},
        {"cannot start", nullptr, false, false, " ERROR: SITE cannot be started.", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("SITE");
        std::filesystem::remove("SITE.ans");
        if (c.body) put_program("SITE", copy_back + c.body);
        NE = 9;
        if (c.answers) answer("SITE", 0);
        NE = 7;
        listing->lines.clear();
        const int32_t failed = cmdline::failed_runs();
        EXPECT_EQ(cmdline::run_setup_program("SITE"), c.back) << c.what;
        EXPECT_EQ(NE(), c.back ? 9 : 7) << c.what;
        EXPECT_TRUE(listing->has(c.said)) << c.what;
        EXPECT_EQ(failed_runs(), failed + (c.counted ? 1 : 0)) << c.what;
        if (std::string(c.what) == "stops on an error") {
            EXPECT_TRUE(listing->has(" ERROR: item 5 refused")) << "the program's own line";
        }
    }
}

} // namespace
