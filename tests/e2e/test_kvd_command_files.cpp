// kvd's command files on the roads a user takes: the session file of a batch run again (as a
// batch, with FILE, and by the replay at start-up), long lines, and what a command file is told
// when a line cannot run there.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace korvid::e2e;

// A batch that loops, branches, jumps, builds a model and stops at a "Q*" line, and the values
// it must give: N = 5 passes, S = 1 + 4 + 9 + 16 + 25 = 55, K = 2 (50 < S <= 100), five nodes.
const std::string kBatch = "C* loops, branches and a jump\n"
                           "N:=0\nS:=0\n"
                           "#LOOP SUM 5\nN:=N+1\nS:=S+N**2\nND N,S/10\n#LABEL SUM\n"
                           "#IF S>100\nK:=1\n#ELSEIF S>50\nK:=2\n#ELSE\nK:=3\n#ENDIF\n"
                           "#GOTO END\nK:=99\n#LABEL END\n"
                           "\n"
                           "DISP N,S,K,ND\n"
                           "Q* the rest is not read\nK:=77\n";

// The values that the listing shows, in the order they were written.
std::vector<std::string> shown(const Kvd& t, const std::string& listing) {
    std::vector<std::string> v;
    for (const std::string& l : t.lines_with(listing, " "))
        if (l.find(" = ") != std::string::npos) v.push_back(l);
    return v;
}
const std::vector<std::string> kValues = {" N =   5", " S =  55", " K =   2", " ND =   5"};

TEST_F(Kvd, SessionFileOfABatchRunsAgainToTheSameValues) {
    put("run.cmd", kBatch);
    ASSERT_EQ(kvd("P run.cmd"), 0) << text("kvd.log");
    ASSERT_EQ(shown(*this, "P.DBG"), kValues);
    // The session file holds what ran: each loop pass, only the branch taken; the control
    // lines, the "Q*" line and the lines after it as comments.
    const std::string pass = "N:=N+1\nS:=S+N**2\nND N,S/10\nC* #LABEL SUM\n";
    const std::string journal = "C* Opening P date:DD.MM.YY at hh:mm\n"
                                "C* loops, branches and a jump\nN:=0\nS:=0\nC* #LOOP SUM 5\n" +
                                pass + pass + pass + pass + pass +
                                "C* #IF S>100\nC* #ELSEIF S>50\nK:=2\nC* #ELSE\nC* #ENDIF\n"
                                "C* #GOTO END\n"
                                "C*\nDISP N,S,K,ND\nC* Q* the rest is not read\nC* K:=77\n";
    ASSERT_EQ(text("P.SES"), journal);

    // The session file as the batch of another problem.
    put("SESSION.CMD", text("P.SES"));
    ASSERT_EQ(kvd("R SESSION.CMD"), 0) << text("kvd.log");
    EXPECT_EQ(shown(*this, "R.DBG"), kValues);

    // The replay at start-up, then the session file run again with FILE while it grows (the
    // second run adds its five nodes to the first five).
    std::vector<std::string> twice = kValues;
    twice.insert(twice.end(), {" N =   5", " S =  55", " K =   2", " ND =  10"});
    ASSERT_EQ(kvd("P", "key ENTER\nkey y\nline FILE P.SES,0\n"), 0) << text("kvd.log");
    EXPECT_EQ(shown(*this, "P.DBG"), twice);
    // Replayed once more, the session file gives both runs again.
    ASSERT_EQ(kvd("P", "key ENTER\nkey y\n"), 0);
    EXPECT_EQ(shown(*this, "P.DBG"), twice);
}

// A loop's count is a whole number an item holds, up to a million passes: a count beyond it,
// typed or the value of an expression, is refused by its line, whose loop body then runs as
// the lines it is, once; a million passes run.
TEST_F(Kvd, ALoopCountBeyondWhatAnItemHoldsIsRefusedByItsLine) {
    put("loops.cmd", "I:=0\nN:=1.5E6\n#LOOP L N\nI:=I+1\n#LABEL L\nJ:=0\n#LOOP M 1000000\n"
                     "J:=J+1\n#LABEL M\nK:=0\n#LOOP Q 1000001\nK:=K+1\n#LABEL Q\nDISP I,J,K\n");
    const int status = kvd("P loops.cmd");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text("kvd.log");
    for (const char* said :
         {" #LOOP: item 2 (N = 1500000) is beyond the whole numbers an item holds (-1000000 to "
          "1000000), as number of passes; nothing is done (line 3 of loops.cmd)",
          " #LOOP: item 2 (1000001) is beyond the whole numbers an item holds (-1000000 to "
          "1000000), as number of passes; nothing is done (line 11 of loops.cmd)",
          " End of loops.cmd: 2000012 lines run, 2 refused"})
        EXPECT_NE(text("kvd.log").find(said), std::string::npos) << said << "\n" << text("kvd.log");
    const std::vector<std::string> listing = lines("P.DBG");
    for (const char* shown : {" I =   1", " J = 1000000", " K =   1"})
        EXPECT_NE(std::find(listing.begin(), listing.end(), shown), listing.end()) << shown;
}

// A command file that cannot be opened (missing, or a folder of that name, said as one) runs
// nothing and makes nothing: standard error says so, no listing, session or exchange file is
// made, and kvd ends with exit status 1 so that a script running many cases can tell.
TEST_F(Kvd, CommandFileThatCannotBeOpenedEndsWithExitStatusOne) {
    fs::create_directory(dir_ / "FOLDER.CMD");
    for (const std::string name : {"NOPE.CMD", "FOLDER.CMD"}) {
        const int status = kvd("P " + name);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << name << " " << status << "\n"
                                                                   << text("kvd.log");
        const std::vector<std::string> said = lines("kvd.log");
        const std::string why = name == "FOLDER.CMD" ? ": it is a folder, not a file" : "";
        EXPECT_NE(std::find(said.begin(), said.end(),
                            " ERROR: the command file " + name + " cannot be opened" + why +
                                "; nothing of it ran."),
                  said.end())
            << name << "\n"
            << text("kvd.log");
        for (const char* made : {"P.DBG", "P.SES", "$KALVEN.BIN", "snap"})
            EXPECT_FALSE(exists(made)) << name << ": " << made;
    }
    EXPECT_FALSE(exists("NOPE.CMD"));
    EXPECT_TRUE(fs::is_directory(dir_ / "FOLDER.CMD"));
}

// Lines longer than the 80 characters of an item, whose ends decide the values: the sum is
// 1 + 1.06E-7, 1.000000 in single precision (without its "+1": 1.06E-7); the loop sums
// I = 1..10 into S (55) and, at its end, Y (55).
const std::string kLongSum = "E:=0.000000001+0.000000001+0.000000001+0.000000001+0.000000001+"
                             "0.000000001+0.0000001+1";
const std::string kLongFor = "FOR I=1,10 DO BEGIN S:=S+I T:=T+2*I U:=U+3*I V:=V+4*I W:=W+5*I "
                             "X:=X+6*I Y:=Y+I END";

// Lines are read whole up to 200 characters and a longer one is refused; a command that only
// the prompt knows and a statement the translator cannot read are told apart, with where. The
// refused lines fail the batch; a command of the prompt is a warning, and the file goes on.
TEST_F(Kvd, CommandFileLinesAreReadWholeAndWhatCannotRunSaysWhy) {
    ASSERT_EQ(kLongSum.size(), 86u);
    ASSERT_EQ(kLongFor.size(), 82u);
    std::string too_long = "F:=1";
    while (too_long.size() < 201) too_long += "+1";
    put("run.cmd", kLongSum + "\nS:=0\nY:=0\n" + kLongFor + "\n" + too_long +
                       "\nREM first note\nNDLIST\n"
                       "FOR I=1,3 DO IF I>1 THEN X:=X+I\nG:=(1\nDISP E,S,Y,F\n");
    ASSERT_EQ(kvd("P run.cmd"), 256) << text("kvd.log");
    EXPECT_EQ(shown(*this, "P.DBG"),
              (std::vector<std::string>{" E =    1.000000", " S =  55", " Y =  55", " F =   0"}));

    const std::vector<std::string> console = lines("snap/10.txt");
    auto has = [&](const std::string& l) {
        return std::find(console.begin(), console.end(), l) != console.end();
    };
    EXPECT_TRUE(has(" ERROR: the line is longer than 200 characters; it is not executed (line 5 "
                    "of run.cmd)"));
    EXPECT_TRUE(has(" REM works at the prompt, not in a command file (line 6 of run.cmd)"));
    EXPECT_TRUE(has(" NDLIST works at the prompt, not in a command file; nothing is done (line 7 "
                    "of run.cmd)"));
    EXPECT_TRUE(has(" FOR    not defined"));
    // A long message folds at a blank: its rows are joined with one.
    std::string messages;
    for (std::string l : console) {
        l.erase(l.find_last_not_of(' ') + 1);
        messages += l + " ";
    }
    EXPECT_NE(messages.find(" ERROR: FOR I=1,3 DO IF I>1 THEN X:=X+I does not read as a "
                            "statement: at column 14 [IF I>1 THEN ] the translator expected a "
                            "statement"),
              std::string::npos)
        << messages;
    // Whole in the listing, where no window wraps them.
    const std::vector<std::string> listing = lines("P.DBG");
    EXPECT_NE(std::find(listing.begin(), listing.end(),
                        " ERROR: G:=(1 does not read as a statement: at the end of the line the "
                        "translator expected a ) for every ( (line 9 of run.cmd)"),
              listing.end())
        << text("P.DBG");
    EXPECT_EQ(lines_with("P.DBG", " End of run.cmd: "),
              std::vector<std::string>{" End of run.cmd: 10 lines run, 4 refused, 1 warning, 0 "
                                       "programs started, 0 failed"});
    // The refused line is not in the session file either.
    EXPECT_EQ(text("P.SES").find("F:=1+1"), std::string::npos);
}

// The optimisers, GMOD and MOR run only when typed, picked or in a macro: a command file says so
// for each, by its keyword as written and with its line, runs none of them (no report file) and
// goes on with the next line.
TEST_F(Kvd, OptimiserCommandsInACommandFileSayTheyWorkAtThePromptAndTheFileGoesOn) {
    const struct {
        const char* line;
        const char* keyword;
        const char* report; // the file the command writes when it runs, if any
    } cases[] = {
        {"OPTIMA", "OPTIMA", "$OPTIMA.OUT"},
        {"MINSSQ 0,3", "MINSSQ", "$OPTIMA.OUT"},
        {"NELDER 0,3", "NELDER", "$NELDER.OUT"},
        {"SIMPLE", "SIMPLE", "$NELDER.OUT"},
        {"SOMA", "SOMA", "$SOMA.OUT"},
        {"GENETI", "GENETI", "$SOMA.OUT"},
        {"RANDOM 0,3", "RANDOM", "$RANDOM.OUT"},
        {"GMOD", "GMOD", nullptr},
        {"MOR", "MOR", nullptr},
        {"MORUN", "MORUN", nullptr},
    };
    std::string file = "N:=0\n";
    for (const auto& c : cases) file += std::string(c.line) + "\nN:=N+1\n";
    file += "DISP N\n";
    put("run.cmd", file);
    // They did nothing: each is a fault of its line, and the file goes on.
    ASSERT_EQ(kvd("P run.cmd"), 256) << text("kvd.log");

    const std::vector<std::string> console = lines("snap/10.txt");
    int line = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string said = " " + std::string(c.keyword) +
                                 " works at the prompt, not in a command file; nothing is done (line " +
                                 std::to_string(line) + " of run.cmd)";
        EXPECT_NE(std::find(console.begin(), console.end(), said), console.end());
        if (c.report) {
            EXPECT_FALSE(exists(c.report));
        }
        line += 2;
    }
    const std::string all = text("snap/10.txt");
    for (const char* never : {"not defined", "GMOD-incorrect parameter", "Running session file"})
        EXPECT_EQ(all.find(never), std::string::npos) << never;
    EXPECT_EQ(shown(*this, "P.DBG"), std::vector<std::string>{" N =  10"});
    // The session file keeps what ran and none of what was refused.
    const std::string session = text("P.SES");
    for (const auto& c : cases) EXPECT_EQ(session.find(c.line), std::string::npos) << c.line;
    size_t steps = 0;
    for (size_t at = session.find("N:=N+1\n"); at != std::string::npos;
         at = session.find("N:=N+1\n", at + 1))
        ++steps;
    EXPECT_EQ(steps, std::size(cases));
}

// kvd started in the test's folder with its output in kvd.log, its files held to a size limit
// (none when 0) as a full disk would hold them; the process id.
// log: where kvd's standard output and error go (under the file-size limit too when a file).
pid_t start_kvd(const fs::path& dir, const std::vector<std::string>& args, rlim_t limit,
                const char* log_name = "kvd.log") {
    std::vector<std::string> argv{KVD_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (std::FILE* log = std::fopen(log_name, "w")) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("KORVID_SNAPSHOTS", "snap", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("KORVID_INPUT");
        std::signal(SIGXFSZ, SIG_DFL);
        if (limit > 0) {
            const rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        std::vector<char*> a;
        for (std::string& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        execv(a[0], a.data());
        _exit(127);
    }
    return pid;
}

int wait_status(pid_t pid) {
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

bool ends_at_a_whole_line(const std::string& text) { return !text.empty() && text.back() == '\n'; }

// A full disk (a file-size limit in its place) stops a command file at the line during which
// the session file or the listing could not be written: the console and the listing (or, when
// the listing is what failed, the session file's ERROR on the console) say so, kvd exits 1, and
// the file that failed ends at its last whole line, every line as it ran, none missing before.
TEST_F(Kvd, AFullDiskEndsTheBatchWithExitStatusOneAndItsFilesAtAWholeLine) {
    constexpr rlim_t kLimit = 32768;
    const std::string comment = "C* " + std::string(150, 'c');
    const struct {
        const char* name;
        std::string line;     // repeated 3000 times
        const char* failing;  // the file that fills first
        std::string per_line; // what that file gets for each line
    } cases[] = {
        {"journal first", comment, "P.SES", comment + "\n"},
        {"listing first", "DISP A,B,C,D,E,F,G,H,I,J", "P.DBG",
         " A =   0\n B =   0\n C =   0\n D =   0\n E =   0\n F =   0\n G =   0\n"
         " H =   0\n I =   0\n J =   0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"P.SES", "P.DBG"}) fs::remove(dir_ / f);
        std::string file;
        for (int i = 0; i < 3000; ++i) file += c.line + "\n";
        put("RUN.CMD", file);
        // The console echoes each line whole, longer than the journal's line: kvd's own
        // standard output would fill first, so it goes where no limit holds.
        const int status = wait_status(start_kvd(dir_, {"P", "RUN.CMD"}, kLimit, "/dev/null"));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;

        const std::string failed = text(c.failing);
        EXPECT_LE(failed.size(), size_t(kLimit));
        EXPECT_TRUE(ends_at_a_whole_line(failed));
        EXPECT_TRUE(
            ends_at_a_whole_line(text(c.failing == std::string("P.SES") ? "P.DBG" : "P.SES")));
        // The opening line, then whole lines as they ran, close to the limit.
        const size_t head = failed.find('\n') + 1;
        std::string ran;
        while (ran.size() < failed.size() - head) ran += c.per_line;
        EXPECT_EQ(failed.substr(head), ran.substr(0, failed.size() - head));
        EXPECT_GT(failed.size(), size_t(kLimit) - 4096 - c.per_line.size());

        const std::string path = fs::canonical(dir_ / c.failing).string();
        // The console's snapshot is a file under the same limit, which the whole echoes of
        // long lines fill first; when the journal fails the listing holds the same lines.
        const std::vector<std::string> console =
            lines(c.failing == std::string("P.SES") ? "P.DBG" : "snap/10.txt");
        auto said = [&](const std::string& l) {
            return std::find(console.begin(), console.end(), l) != console.end();
        };
        EXPECT_TRUE(said(" ERROR: cannot write " + path + ": File too large"));
        std::string stop;
        for (const std::string& l : console)
            if (l.rfind(" ERROR: a file could not be written; RUN.CMD stops after its line ", 0) ==
                0)
                stop = l;
        ASSERT_FALSE(stop.empty());
        EXPECT_LT(std::stoi(stop.substr(stop.rfind(' ') + 1)), 3000);
        if (c.failing == std::string("P.SES")) {
            EXPECT_NE(text("P.DBG").find(" ERROR: cannot write " + path), std::string::npos);
            EXPECT_NE(text("P.DBG").find(stop), std::string::npos);
        }
    }
}

// A model file larger than the file-size limit: the write fails and is reported as any failed
// write of $KALVEN.BIN, the solver is not started and kvd ends with exit status 1 (not by the
// signal of the limit, without a word).
TEST_F(Kvd, AModelFileBeyondTheFileSizeLimitIsReportedAndKvdExitsOne) {
    put("RUN.CMD", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                   "SF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,4,0\nNFCR 4,1,-1,0,0,0\n"
                   "NFCR 2,1,-1,100,100,100\nSOLVE 0,1,0,0,0,0,1\nDISP ND\n");
    const int status = wait_status(start_kvd(dir_, {"P", "RUN.CMD"}, 65536));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << text("kvd.log");
    for (const char* file : {"P.DBG", "snap/10.txt"}) {
        SCOPED_TRACE(file);
        const std::string t = text(file);
        EXPECT_NE(t.find(" ERROR: cannot write $KALVEN.BIN: File too large"), std::string::npos);
        EXPECT_NE(t.find(" KALVEN.EXE is not started; the model is kept as it was."),
                  std::string::npos);
    }
    EXPECT_FALSE(exists("$KALVEN.BIN"));
    EXPECT_EQ(lines_with("P.DBG", " ND ="), std::vector<std::string>{" ND =  25"});
}

// kvd killed while a program it started runs: the session file already holds every line that
// ran, the one that started the program last, and the listing every value shown.
TEST_F(Kvd, TheJournalIsWholeOnDiskWhileAStartedProgramRunsAlsoWhenKvdIsKilled) {
    put("$KORVID.CMD", "\\\\EXTER\nHOLD WAITER\n");
    put("WAITER", "#!/bin/sh\ntouch STARTED\nexec sleep 60\n");
    fs::permissions(dir_ / "WAITER", fs::perms::owner_all);
    std::string file, journal = "C* Opening P date:DD.MM.YY at hh:mm\n", shown;
    for (int i = 1; i <= 500; ++i) {
        const std::string l = "A:=" + std::to_string(i) + "\nDISP A\n";
        file += l;
        journal += l;
    }
    put("RUN.CMD", file + "HOLD\nB:=1\n");
    const pid_t pid = start_kvd(dir_, {"P", "RUN.CMD"}, 0);
    for (int i = 0; i < 600 && !exists("STARTED"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(exists("STARTED")) << text("kvd.log");
    kill(pid, SIGKILL);
    wait_status(pid);
    EXPECT_EQ(text("P.SES"), journal + "HOLD\n");
    const std::vector<std::string> values = lines_with("P.DBG", " A =");
    ASSERT_EQ(values.size(), 500u);
    EXPECT_EQ(values.back(), " A = 500");
}

} // namespace
