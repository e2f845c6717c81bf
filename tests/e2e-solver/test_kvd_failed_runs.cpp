// Runs that fail say so, on the user's road: a program's own error reaches kvd's listing and
// console and the batch's exit status; a killed solver leaves kvd's model and the result
// histories as they were; a solver ends with kvd; an exchange file that cannot be written
// refuses the run; files written on a full disk keep their old content; programs come from
// kvd's installation whatever a model file names.
#include "kvd_road.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <cstdio>
#include <sys/stat.h>

namespace korvid::e2e {
namespace {

using FailedRuns = KvdRoad;

// Steps enough to keep KALVEN busy until the test ends it (about 20 s), and histories (about
// 1 GB if every step ran) that any disk the suite runs on holds: a run whose histories would
// not fit is refused before it starts.
const std::string kLongSolve = "SOLVE 0,200000,1,1,0,0,1\n";

// A program that stops on an error: its own message reaches the listing and the console, the
// model stays as it was, and the batch ends with a non-zero exit status. A good run ends 0.
TEST_F(FailedRuns, ProgramErrorsReachListingConsoleAndExitStatus) {
    const struct {
        const char* what;
        std::string commands;
        int status;
        const char* report;      // kvd's line about the run ("" for none)
        const char* own_message; // the program's own line
    } cases[] = {
        {"tool stopped on a data error", "ND 0,0\nND 1,0\nND 1,1\nMND 1,3,0,3,0,0.5\nDISP NE\n", 1,
         " ERROR: ZENTIK.EXE stopped with exit code 2; the model is kept as it was before the run.",
         " ERROR: node step 0"},
        {"solver stopped on a data error",
         "ANALYS 1\nEGROUP 1,1\nRCONST 1,1\nDD(1):=0.1\nND 0,0\nND 0,0\nE 2,1,2\n"
         "NF 1,12,-1,0\nSOLVE 0,1,1,0,0,1,1\nDISP NE\n",
         1,
         " ERROR: KALVEN.EXE stopped with exit code 1; the model is kept as it was before the run.",
         "PIPE2: Zero length of pipe"},
        {"good run", plate() + "SOLVE 0,1,0,0,0,0,1\nDISP NE\n", 0, "", ""},
    };
    for (const auto& c : cases) {
        fs::remove_all(path("snap"));
        fs::remove(path("CASE.DBG"));
        EXPECT_EQ(kvd("CASE", c.commands), c.status) << c.what << "\n" << text("kvd.log");
        if (*c.report) {
            EXPECT_TRUE(has_line("CASE.DBG", c.report)) << c.what << "\n" << text("CASE.DBG");
            EXPECT_TRUE(has_line("snap/10.txt", c.report)) << c.what;
            EXPECT_TRUE(contains("CASE.DBG", c.own_message)) << c.what;
            EXPECT_TRUE(contains("snap/10.txt", c.own_message)) << c.what;
            EXPECT_FALSE(contains("snap/10.txt", "Interrupted by a key")) << c.what;
            EXPECT_FALSE(contains("snap/10.txt", " Calculated POWERS")) << c.what;
        } else {
            EXPECT_FALSE(contains("CASE.DBG", " ERROR")) << c.what;
        }
    }
}

// A model too big for a store of eliminated equations of 10,000,000 words (the store the
// solvers once had, here set by KORVID_FRONT_STORE_WORDS as on a machine with that little
// memory): a plate of 100 x 100 eight-node elements has 30,401 equations, each stored with its
// front of more than 200 equations, so it needs over 12 million words. Both solvers stop on the
// full store; their own message (status 6) and kvd's report reach the listing and the console,
// the model stays as it was, and the batch ends with a non-zero exit status. With the store as
// large as memory allows, the same model solves.
TEST_F(FailedRuns, FullFrontStoreReachesListingConsoleAndExitStatus) {
    const struct {
        const char *solve, *program, *routine;
    } cases[] = {{"SOLVE", "KALVEN.EXE", "FMFRON"}, {"DSOLVE", "KALVEND.EXE", "FDFRON"}};
    struct Bound {
        Bound() { setenv("KORVID_FRONT_STORE_WORDS", "10000000", 1); }
        ~Bound() { unsetenv("KORVID_FRONT_STORE_WORDS"); }
    };
    for (const auto& c : cases) {
        fs::remove_all(path("snap"));
        fs::remove(path("BIG.DBG"));
        const Bound bound;
        EXPECT_EQ(kvd("BIG", plate("MSF 1,100,100,1,1,8,0") + "DISP ND\n" + c.solve +
                                 " 0,1,0,0,0,0,1\nDISP NE\n"),
                  1)
            << c.solve << "\n"
            << text("kvd.log");
        const std::string report = std::string(" ERROR: ") + c.program +
                                   " stopped with exit code 1; the model is kept as it was before "
                                   "the run.";
        const std::string own = std::string("    THER ERROR: ") + c.routine +
                                "(0) found no solution (status 6), the run stops.";
        for (const char* where : {"BIG.DBG", "snap/10.txt"}) {
            EXPECT_TRUE(has_line(where, report)) << c.solve << " " << where << "\n" << text(where);
            EXPECT_TRUE(has_line(where, own)) << c.solve << " " << where;
        }
        EXPECT_EQ(shown("BIG.DBG", "ND"), 30401.0) << c.solve;
        EXPECT_EQ(shown("BIG.DBG", "NE"), 10000.0) << c.solve;
        EXPECT_TRUE(hidden_files().empty()) << c.solve;
    }
    for (const auto& c : cases)
        EXPECT_EQ(kvd("BIG", plate("MSF 1,100,100,1,1,8,0") + c.solve + " 0,1,0,0,0,0,1\n"), 0)
            << c.solve << "\n"
            << text("kvd.log");
}

// KALVEN killed in the middle of a run: kvd reports it, keeps the model it had (the time stays
// 0), and the history of the earlier good run is exactly as it was.
TEST_F(FailedRuns, KilledSolverKeepsTheModelAndTheHistories) {
    ASSERT_EQ(kvd("PLATE", plate() + "SOLVE 0,1,0,0,0,0,1\n"), 0) << text("kvd.log");
    const std::string history = text("PLATE.OUT");
    ASSERT_FALSE(history.empty());
    const pid_t kvd_pid = start_kvd("PLATE", plate() + kLongSolve + "DISP TIME\n");
    const pid_t kalven = child_named(kvd_pid, "KALVEN", 30);
    ASSERT_GT(kalven, 0) << text("kvd.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // in the middle of its steps
    kill(kalven, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(kvd_pid, &status, 0), kvd_pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string report =
        " ERROR: KALVEN.EXE was ended by signal 9; the model is kept as it was before the run.";
    EXPECT_TRUE(has_line("PLATE.DBG", report)) << text("PLATE.DBG");
    EXPECT_TRUE(has_line("snap/10.txt", report));
    EXPECT_EQ(shown("PLATE.DBG", "TIME"), 0.0);
    EXPECT_TRUE(text("PLATE.OUT") == history) << "the history of the earlier run is untouched";
    EXPECT_TRUE(hidden_files().empty());
}

// kvd killed while KALVEN runs: KALVEN ends with it instead of writing files later.
TEST_F(FailedRuns, SolverEndsWithKvd) {
    const pid_t kvd_pid = start_kvd("PLATE", plate() + kLongSolve);
    const pid_t kalven = child_named(kvd_pid, "KALVEN", 30);
    ASSERT_GT(kalven, 0) << text("kvd.log");
    kill(kvd_pid, SIGKILL);
    waitpid(kvd_pid, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 250 && !ended; ++i) {
        ended = !running(kalven);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended) << "KALVEN outlived kvd";
    if (!ended) kill(kalven, SIGKILL);
}

// $KALVEN.BIN cannot be written: the run is refused with a message and nothing is started, so
// no stale model can come back. A folder in its way; a disk too full for it, over the model
// file another problem left.
TEST_F(FailedRuns, ExchangeFileThatCannotBeWrittenRefusesTheRun) {
    // The model another problem left: a valid file of an empty model named OTHER.
    core::clear_area();
    core::ProblemName.set("OTHER");
    std::FILE* f = std::fopen(path("stale.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    core::WRITEBIN(f, 0);
    std::fclose(f);
    const std::string stale = text("stale.bin");
    ASSERT_LT(stale.size(), 100u * 1024) << "the limit below must let it stand";

    const struct {
        const char* what;
        bool folder;
        int limit_kb;
    } cases[] = {{"a folder in the way", true, 0}, {"a disk too full", false, 100}};
    for (const auto& c : cases) {
        fs::remove_all(path("snap"));
        fs::remove_all(path("$KALVEN.BIN"));
        fs::remove(path("PLATE.DBG"));
        fs::remove(path("$KALVEN.OUT"));
        if (c.folder)
            fs::create_directory(path("$KALVEN.BIN"));
        else
            fs::copy_file(path("stale.bin"), path("$KALVEN.BIN"));
        EXPECT_EQ(kvd("PLATE", plate() + "SOLVE 0,1,0,0,0,0,1\nDISP ND\n", c.limit_kb), 1)
            << c.what << "\n"
            << text("kvd.log");
        EXPECT_TRUE(
            has_line("PLATE.DBG", " KALVEN.EXE is not started; the model is kept as it was."))
            << c.what << "\n"
            << text("PLATE.DBG");
        EXPECT_TRUE(contains("PLATE.DBG", " ERROR: cannot write ")) << c.what;
        EXPECT_FALSE(fs::exists(path("$KALVEN.OUT"))) << c.what << ": KALVEN ran";
        EXPECT_EQ(shown("PLATE.DBG", "ND"), 15.0) << c.what << ": the model came back changed";
        if (!c.folder) {
            EXPECT_TRUE(text("$KALVEN.BIN") == stale) << c.what;
        }
        EXPECT_TRUE(hidden_files().empty()) << c.what;
    }
}

// A disk too full for a file written whole: the old file stays and the user is told. WRITEB
// of a model over an older, smaller snapshot; the result history of a long run over the
// history of a short one (KALVEN stops, kvd reports it).
TEST_F(FailedRuns, FullDiskKeepsOldFiles) {
    ASSERT_EQ(kvd("PLATE", plate("MSF 1,8,4,1,1,3,0") + "SOLVE 0,1,0,0,0,0,1\n"), 0);
    const std::string history = text("PLATE.OUT");
    core::clear_area();
    std::FILE* f = std::fopen(path("SNAP.BIN").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    core::WRITEBIN(f, 0);
    std::fclose(f);
    const std::string snapshot = text("SNAP.BIN");
    ASSERT_LT(snapshot.size(), 100u * 1024);

    fs::remove_all(path("snap"));
    // The write that failed fails the batch, and the listing says so too.
    EXPECT_EQ(kvd("PLATE", plate("MSF 1,8,4,1,1,3,0") + "WRITEB SNAP,0\n", 100), 1);
    EXPECT_TRUE(text("SNAP.BIN") == snapshot) << "the old snapshot is cut or changed";
    EXPECT_TRUE(contains("snap/10.txt", "File too large; the file keeps what it held."))
        << text("snap/10.txt");
    EXPECT_TRUE(contains("PLATE.DBG", "File too large; the file keeps what it held."))
        << text("PLATE.DBG");

    // 40 steps of 45 nodes and 64 elements pass 200 KB; the model file stays below it.
    fs::remove_all(path("snap"));
    EXPECT_EQ(kvd("PLATE", plate("MSF 1,8,4,1,1,3,0") + "SOLVE 0,40,0,0,0,0,1\n", 200), 1)
        << text("kvd.log");
    EXPECT_TRUE(text("PLATE.OUT") == history) << "the old history is cut or changed";
    EXPECT_TRUE(contains("PLATE.DBG", " ERROR: KALVEN.EXE stopped with exit code 2"))
        << text("PLATE.DBG");
    EXPECT_TRUE(contains("PLATE.DBG", "; it keeps what it held")) << text("PLATE.DBG");
    EXPECT_TRUE(hidden_files().empty());
}

// A model file names another install folder holding a program of the same name: SOLVE still
// runs kvd's own KALVEN.
TEST_F(FailedRuns, ProgramsComeFromKvdsInstallationNotFromTheModel) {
    ASSERT_EQ(kvd("PLATE", plate() + "WRITEB PLATE,0\n"), 0);
    fs::create_directory(path("other"));
    put("other/KALVEN", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/../intruder.txt\"\n");
    chmod(path("other/KALVEN").c_str(), 0755);
    const std::string model = found("PLATE.BIN");
    ASSERT_FALSE(model.empty());
    std::FILE* f = std::fopen(path(model).c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    int32_t error = 0;
    core::READBIN(f, error);
    ASSERT_EQ(error, 0);
    core::InstallPath.set(path("other").string() + "/");
    std::rewind(f);
    core::WRITEBIN(f, 0);
    std::fclose(f);

    fs::remove_all(path("snap"));
    EXPECT_EQ(kvd("PLATE", "READB PLATE\nSOLVE 0,1,0,0,0,0,1\nA:=V3(LPU(1)+2)\nDISP A\n"), 0)
        << text("kvd.log");
    EXPECT_FALSE(fs::exists(path("intruder.txt")));
    EXPECT_NEAR(shown("PLATE.DBG", "A"), 50.0, 1e-3) << "node 2 at x = 0.5 after the solve";
}

} // namespace
} // namespace korvid::e2e
