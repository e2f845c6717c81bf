// kvd's shell on the road: the windows keep what is written to them after a solve, the solver's
// console shows in kvd's console, a solver that cannot start does not stop a batch, a command
// file that is not there is said and never made, a shell escape runs as written, and kvd's own
// options and problem names are answered before a file is made.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;
namespace fs = std::filesystem;

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A unit square of 2 x 2 plane heat elements, transient, held at 1 on one edge and 0 on the
// opposite one, solved in two time steps of 0.1 s.
const std::string kSquareSolved = "ANALYS 1\nEGROUP 1,12,1,2,0,0,0\nMPROP 1,12,1,0,1,0,1,0\n"
                                  "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
                                  "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,1,1,1\nNFCR 3,1,-1,0,0,0\n"
                                  "SOLVE 0,2,0.1,0,0,0,1\n";

class KvdShell : public Kvd {
  protected:
    // Runs a shell command in the test's folder without a display; its exit status.
    int run(const std::string& command) const {
        const std::string cmd = "cd '" + dir_.string() +
                                "' && unset DISPLAY WAYLAND_DISPLAY && export "
                                "QT_QPA_PLATFORM=offscreen KORVID_SNAPSHOTS=snap && " +
                                command;
        return exit_status(std::system(cmd.c_str()));
    }
    // The lines of a file from the first that begins with `from` to the first after it that
    // begins with `to`, both included, trailing blanks cut; empty when either is missing.
    std::vector<std::string> block(const std::string& name, const std::string& from,
                                   const std::string& to) const {
        std::vector<std::string> out;
        for (std::string l : raw_lines(name)) {
            l.erase(l.find_last_not_of(" \r") + 1);
            if (out.empty() && l.rfind(from, 0) != 0) continue;
            out.push_back(l);
            if (out.size() > 1 && l.rfind(to, 0) == 0) return out;
        }
        return {};
    }
};

// The solver's console lines show in kvd's console window between kvd's own lines around the
// run, as the solver wrote them on its standard output, which still gets them too. After the
// solve, the progress lines of GTIME still reach kvd's default window (window 1), not kvd's
// standard output.
TEST_F(KvdShell, SolveShowsTheSolversConsoleAndKeepsTheDefaultWindow) {
    put("model.cmd", kSquareSolved);
    // Standard error apart: what the solver writes there too would interleave with its
    // standard output in one file at the whim of the scheduler.
    ASSERT_EQ(run("'" KVD_PROGRAM "' P model.cmd > kvd.log 2> kvd.err"), 0) << text("kvd.log");
    const std::vector<std::string> solver =
        block("kvd.log", " KALVEN read $KALVEN.BIN", " Exit from KALVEN, writing $KALVEN.BIN");
    ASSERT_GT(solver.size(), 10u) << text("kvd.log");
    EXPECT_TRUE(holds(solver, " BEGIN TIME STEP=   2 TIME CALCULATED= 0.200E+00"));
    std::vector<std::string> shown =
        block("snap/10.txt", " Running KALVEN.EXE", " Reading results");
    ASSERT_GE(shown.size(), 2u) << text("snap/10.txt");
    EXPECT_EQ(shown.front(), " Running KALVEN.EXE (single precision frontal solver)");
    EXPECT_EQ(shown.back(), " Reading results from $KALVEN.BIN");
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end() - 1), solver);

    // The session replayed (its SOLVE runs again), then GTIME of TEMP at the node picked in the
    // middle of the square, through the two steps of P.OUT.
    ASSERT_EQ(exit_status(kvd("P", "key ENTER\nkey Y\nline GTIME 1\nclick 20 300 300\n"
                                   "click 20 300 300 right\n")),
              0)
        << text("kvd.log");
    const std::vector<std::string> window = lines("snap/1.txt");
    EXPECT_TRUE(holds(window, " Selected nodes:     5")) << text("snap/1.txt");
    for (const char* time : {"0.000E+00", "0.100E+00", "0.200E+00"})
        EXPECT_TRUE(holds(window, std::string(" Reading data P.OUT time= ") + time)) << time;
    EXPECT_TRUE(holds(window, " Graph for time= 0.200E+00"));
    EXPECT_EQ(text("kvd.log").find("Reading data"), std::string::npos) << text("kvd.log");
}

// A key on kvd's standard input still reaches the solver while its console is read: Esc stops
// the run after its first step.
TEST_F(KvdShell, EscStillReachesTheSolver) {
    put("model.cmd", kSquareSolved);
    put("esc", "\x1b");
    EXPECT_EQ(exit_status(kvd("P model.cmd < esc")), 0) << text("kvd.log");
    const std::vector<std::string> console = lines("snap/10.txt");
    EXPECT_TRUE(holds(console, " BEGIN TIME STEP=   1 TIME CALCULATED= 0.100E+00"));
    EXPECT_FALSE(holds(console, " BEGIN TIME STEP=   2 TIME CALCULATED= 0.200E+00"));
    EXPECT_TRUE(holds(console, "Interrupted by Esc.")) << text("snap/10.txt");
}

// kvd alone in a folder, no solver beside it, its standard input open and silent: the SOLVE
// says that KALVEN fails, its pause takes what the batch can give (nothing) instead of reading
// standard input, and the batch goes on to its end and fails.
TEST_F(KvdShell, BatchGoesOnPastASolverThatCannotStart) {
    fs::create_directories(dir_ / "alone");
    fs::copy_file(KVD_PROGRAM, dir_ / "alone" / "kvd");
    fs::permissions(dir_ / "alone" / "kvd", fs::perms::owner_all, fs::perm_options::add);
    put("run.cmd", kSquareSolved + "A:=1\nDISP A\n");
    // The guard only ends a kvd that waits for ever (status 124).
    const int status = run("mkfifo keys && exec 3<>keys && timeout 120 ./alone/kvd P run.cmd "
                           "< keys > kvd.log 2>&1");
    EXPECT_EQ(status, 1) << text("kvd.log");
    EXPECT_TRUE(holds(lines("snap/10.txt"), " KALVEN.EXE fails. PAUSE...")) << text("snap/10.txt");
    EXPECT_TRUE(holds(lines("P.DBG"), " KALVEN.EXE fails. PAUSE..."));
    EXPECT_TRUE(holds(lines("P.DBG"), " A =   1")) << text("P.DBG");
}

// A command file to run that is not there is said on the console and in the listing (with its
// line in a batch), never made, and fails the run; the rest runs. One that is there still runs.
TEST_F(KvdShell, MissingCommandFilesAreSaidAndNeverMade) {
    put("run.cmd", "M NOFILE2.CMD\nMACRO NOFILE4.CMD\nFILE NOFILE3.CMD\nF NOFILE.CMD\n"
                   "A:=1\nDISP A\n");
    EXPECT_EQ(exit_status(kvd("P run.cmd")), 1) << text("kvd.log");
    const std::vector<std::string> listing = lines("P.DBG");
    const char* said[] = {"NOFILE2.CMD", "NOFILE4.CMD", "NOFILE3.CMD"};
    for (int i = 0; i < 3; ++i) {
        const std::string line = std::string(" ERROR: ") + said[i] +
                                 " is not read: there is no such file (line " +
                                 std::to_string(i + 1) + " of run.cmd)";
        EXPECT_TRUE(holds(listing, line)) << line << "\n" << text("P.DBG");
        EXPECT_TRUE(holds(lines("snap/10.txt"), line)) << line;
    }
    // F of a command file is NF there: its item is no node number, and the line does not run.
    EXPECT_TRUE(holds(listing, " ERROR: NOFILE is not defined (item 1 of F: NOFILE.CMD); the "
                               "line is not executed (line 4 of run.cmd)"))
        << text("P.DBG");
    EXPECT_TRUE(holds(listing, " A =   1"));

    put("GOOD.CMD", "B:=2\nDISP B\n");
    put("GOOD.MAC", "DISP B+1\n");
    EXPECT_EQ(exit_status(kvd("T", "key ENTER\nline FILE NOFILE3.CMD\nline 0\n"
                                   "line MACRO NOFILE4.CMD\nline FILE GOOD.CMD\nline 0\n"
                                   "line MACRO GOOD.MAC\n")),
              0)
        << text("kvd.log");
    const std::vector<std::string> typed = lines("T.DBG");
    for (const std::string name : {"NOFILE3.CMD", "NOFILE4.CMD"}) {
        // Said with the files looked for after it.
        const std::string line = " ERROR: " + name + " is not read: there is no such file";
        EXPECT_TRUE(std::any_of(typed.begin(), typed.end(),
                                [&](const std::string& l) {
                                    return l.rfind(line + "; looked for ", 0) == 0;
                                }))
            << line << "\n" << text("T.DBG");
        EXPECT_NE(text("snap/10.txt").find(line), std::string::npos) << line;
    }
    EXPECT_TRUE(holds(typed, " B =   2")) << text("T.DBG");
    EXPECT_TRUE(holds(typed, " B+1 =   3")) << text("T.DBG");
    for (const char* name : {"NOFILE.CMD", "NOFILE2.CMD", "NOFILE3.CMD", "NOFILE4.CMD"})
        EXPECT_FALSE(exists(name)) << name;
}

// A batch whose command file cannot be opened says so on standard error too.
TEST_F(KvdShell, UnopenedBatchIsSaidOnStandardError) {
    EXPECT_EQ(run("'" KVD_PROGRAM "' T NOSUCH.CMD > out.txt 2> err.txt"), 1);
    EXPECT_TRUE(holds(lines("err.txt"),
                      " ERROR: the command file NOSUCH.CMD cannot be opened; nothing of it ran."))
        << text("err.txt");
    EXPECT_FALSE(exists("NOSUCH.CMD"));
}

// The command file is the one argument 2 names, whatever the length of its path: a path cut
// at 20 characters opened another file or none. Paths from 8 to 70 characters, relative and
// through sub-folders, each run and are named whole in the batch's account.
TEST_F(KvdShell, ACommandFileIsFoundByItsWholePath) {
    std::string folder;
    for (int depth = 0; depth < 6; ++depth) {
        const std::string path = folder + "RUN" + std::to_string(depth) + ".CMD";
        put(path, "Q:=" + std::to_string(depth + 10) + "\nDISP Q\n");
        // A file under the cut name, which must not be the one that runs.
        if (path.size() > 20) put(path.substr(0, 20), "Q:=999\nDISP Q\n");
        SCOPED_TRACE(path);
        EXPECT_EQ(run("'" KVD_PROGRAM "' T " + path + " > out.txt 2> err.txt"), 0) << text("err.txt");
        const std::vector<std::string> listing = lines("T.DBG");
        EXPECT_TRUE(holds(listing, " Q =  " + std::to_string(depth + 10))) << text("T.DBG");
        EXPECT_TRUE(std::any_of(listing.begin(), listing.end(), [&](const std::string& l) {
            return l.rfind(" End of " + path + ": ", 0) == 0;
        })) << text("T.DBG");
        folder += "sub-folder-" + std::to_string(depth) + "/";
    }
}

// A shell escape typed at the prompt runs as it was typed: the command and its file names keep
// their case.
TEST_F(KvdShell, ShellEscapeKeepsItsCase) {
    const struct {
        const char* prefix;
        const char* file;
    } cases[] = {{"\\", "Mixed.txt"}, {":", "Other.txt"}};
    std::string typed = "key ENTER\n";
    for (const auto& c : cases)
        typed += std::string("line ") + c.prefix + "printf '%s' 'Mixed Case' > " + c.file + "\n";
    EXPECT_EQ(exit_status(kvd("T", typed)), 0) << text("kvd.log");
    for (const auto& c : cases) EXPECT_EQ(text(c.file), "Mixed Case") << c.prefix;
    EXPECT_TRUE(holds(lines("snap/10.txt"),
                      " Trying to execute DOS command\\printf '%s' 'Mixed Case' > Mixed.txt"));
}

// kvd's options are answered before anything is made; a problem name with a folder in it is
// refused, given on the command line, typed at the start or given to NEW, and no file is made
// outside the current folder.
TEST_F(KvdShell, OptionsAndProblemNamesAreAnsweredBeforeAFileIsMade) {
    fs::create_directories(dir_ / "work");
    const struct {
        const char* args;
        int status;
        const char* out; // the first line on standard output
        const char* err; // the first line on standard error
    } cases[] = {
        {"--help", 0, "usage: kvd [problem [command-file]]", nullptr},
        {"-h", 0, "usage: kvd [problem [command-file]]", nullptr},
        {"--version", 0, "kvd (KORVID) 1.0", nullptr},
        {"-x", 2, nullptr, " ERROR: unknown option -x"},
        {"../X", 2, nullptr,
         " ERROR: ../X is not a plain problem name: a problem's files stay in the current folder"},
        {"SUB/Y RUN.CMD", 2, nullptr,
         " ERROR: SUB/Y is not a plain problem name: a problem's files stay in the current "
         "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(
            run("cd work && '" KVD_PROGRAM "' " + std::string(c.args) + " > out.txt 2> err.txt"),
            c.status);
        const std::vector<std::string> out = lines("work/out.txt"), err = lines("work/err.txt");
        if (c.out) {
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out.front(), c.out);
            EXPECT_TRUE(err.empty()) << text("work/err.txt");
        }
        if (c.err) {
            EXPECT_TRUE(out.empty()) << text("work/out.txt");
            ASSERT_EQ(err.size(), 2u) << text("work/err.txt");
            EXPECT_EQ(err[0], c.err);
            EXPECT_EQ(err[1], "usage: kvd [problem [command-file]]");
        }
    }
    std::vector<std::string> made;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) made.push_back(e.path().string());
    EXPECT_EQ(made.size(), 3u) << "made: " << ::testing::PrintToString(made);

    // Typed: the name is asked again; NEW keeps the problem that is open, and says so; a typed
    // mistake leaves the session's status 0.
    EXPECT_EQ(exit_status(kvd("", "key ENTER\nline ../X\nline Y2\nline NEW ../Z\nline A:=1\n")), 0)
        << text("kvd.log");
    const std::vector<std::string> console = lines("snap/10.txt");
    for (const char* name : {"../X", "../Z"})
        EXPECT_TRUE(holds(console, std::string(" ERROR: ") + name +
                                       " is not a plain problem name: a problem's files stay in "
                                       "the current folder"))
            << name << "\n"
            << text("snap/10.txt");
    EXPECT_TRUE(holds(lines("Y2.SES"), "A:=1")) << text("Y2.SES");
    EXPECT_FALSE(exists("../X.DBG") || exists("../Z.DBG") || exists("../X.SES"));
}

} // namespace
