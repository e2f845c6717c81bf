// A batch stopped by SIGINT, SIGTERM or SIGHUP keeps what it made: sent to kvd, to its process
// group or to the solver alone while a generated transient runs, the solver ends the step it is
// on and writes its histories whole with every step it made, says where it stopped on standard
// error and in the listing, and kvd writes its account, the stopped run counted failed, and ends
// with 128 + the signal (a batch whose solver alone was stopped goes on, and ends with 1). A
// second signal ends kvd at once, and its solver with it, their files still whole; kvd killed
// outright leaves its solver to end its step and put its files in place, the folder held by it
// until then.
#include "kvd_folder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvid::e2e::KvdFolder;

// Far more than a run gets through before the signal comes (about 3,000 steps a second on the
// largest mesh here), while the histories all these steps would take (under 1 GB) stay below
// what any disk the suite runs on has free: a run whose histories would not fit is refused
// before it starts.
constexpr int kSteps = 20000;

// A square of n x n transient heat elements held at 1 on one edge and 0 on the opposite one,
// asked for far more steps than it will run.
std::string transient(int n, double dt, const char* command = "SOLVE") {
    const std::string m = std::to_string(n);
    char solve[96];
    std::snprintf(solve, sizeof solve, "%s 0,%d,%.3f,0,0,0,1,0,0,0,0\n", command, kSteps, dt);
    return "ANALYS 1\nEGROUP 1,12,1,2,0,0,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
           "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1," +
           m + "," + m + ",1,1,4,0\nNFCR 1,1,-1,1,1,1\nNFCR 3,1,-1,0,0,0\n" + solve + "DISP TIME\n";
}
constexpr int kSolveLine = 12;

enum class Target { Kvd, Group, Solver };

// While it lives, the programs of a kvd that was killed become this process's: their process
// group keeps a parent in the session, so the system does not wake a solver held still (it does
// so, with SIGHUP, for a group left without one).
struct Orphans {
    Orphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Orphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

class Signals : public KvdFolder {
  protected:
    // kvd started on the batch in a process group of its own; its pid (and the group's).
    // Without a command file kvd takes the typed lines of `script` (KORVID_INPUT).
    pid_t start(const std::string& problem, const std::string& file,
                const std::string& script = "", int set_aside = 0) {
        if (!script.empty()) put("input.txt", script);
        fs::create_directories(dir_ / "home");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            // As a terminal's user starts it, whatever our own starter set aside (a job in the
            // background ignores SIGINT, one under nohup SIGHUP).
            for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
            if (set_aside != 0) std::signal(set_aside, SIG_IGN);
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            const int out = ::open("out.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open("err.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(out, 1), ::dup2(err, 2), ::dup2(in, 0);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("KORVID_NO_WAIT");
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("HOME", "home", 1);
            ::setenv("XDG_CONFIG_HOME", "home/.config", 1);
            if (!script.empty()) ::setenv("KORVID_INPUT", "input.txt", 1);
            if (file.empty())
                ::execl(KVD_PROGRAM, KVD_PROGRAM, problem.c_str(), nullptr);
            else
                ::execl(KVD_PROGRAM, KVD_PROGRAM, problem.c_str(), file.c_str(), nullptr);
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        return pid;
    }

    // Waits until the console shows the solver at the step (or the run ended); true when it did.
    bool reached(pid_t kvd, int step) {
        char begin[64];
        std::snprintf(begin, sizeof begin, " BEGIN TIME STEP=%4d", step);
        for (int look = 0; look < 12000; ++look) {
            if (text("out.log").find(begin) != std::string::npos) return true;
            if (::waitpid(kvd, &status_, WNOHANG) == kvd) {
                ended_ = true;
                return false;
            }
            ::usleep(10000);
        }
        return false;
    }

    // The program kvd runs (its only child).
    static pid_t child_of(pid_t pid) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& t : fs::directory_iterator(tasks)) {
            std::ifstream in(t.path() / "children");
            pid_t c = 0;
            if (in >> c) return c;
        }
        return 0;
    }

    // kvd's end; one that has not ended long after the signal is ended, and the test fails.
    int wait_end(pid_t pid) {
        for (int look = 0; !ended_ && look < 30000; ++look) {
            if (::waitpid(pid, &status_, WNOHANG) == pid)
                ended_ = true;
            else
                ::usleep(10000);
        }
        if (!ended_) {
            ADD_FAILURE() << "kvd did not end after the signal";
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status_, 0);
            ended_ = true;
        }
        return status_;
    }

    // Lines of a file that end whole: a file cut in a line does not end with its newline.
    bool whole_lines(const std::string& name) const {
        const std::string t = text(name);
        return t.empty() || t.back() == '\n';
    }

    // The blocks of a history file, one per time written, and the time of the last.
    int blocks(const std::string& name, double* last_time = nullptr) const {
        int n = 0;
        for (const std::string& l : lines(name))
            if (l.find("(time") != std::string::npos) {
                ++n;
                if (last_time) *last_time = std::strtod(l.c_str(), nullptr);
            }
        return n;
    }

    // Holds a process still (SIGSTOP) until it is seen stopped: what happens meanwhile around it
    // happens while it is in the middle of its step.
    static bool freeze(pid_t pid) {
        ::kill(pid, SIGSTOP);
        for (int look = 0; look < 3000; ++look) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(in, line);
            const size_t close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T')
                return true;
            ::usleep(1000);
        }
        return false;
    }

    // Waits for a process that was kvd's to end (ours to reap, see Orphans).
    static bool gone(pid_t pid) {
        for (int look = 0; look < 30000; ++look) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid || ::kill(pid, 0) != 0) return true;
            ::usleep(1000);
        }
        return false;
    }

    // A second run in the folder that does not wait for it: its exit status.
    int second_run() {
        put("second.cmd", "DISP 1\n");
        return WEXITSTATUS(kvd_no_wait("Q second.cmd"));
    }
    int kvd_no_wait(const std::string& args) {
        const std::string cmd = "cd '" + dir_.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
                                "HOME=home KORVID_NO_WAIT=1 '" KVD_PROGRAM "' " +
                                args + " > second.log 2>&1";
        return std::system(cmd.c_str());
    }

    // The histories hold `made` steps, each whole, of a mesh of n x n elements.
    void holds_steps(int made, int n) const {
        EXPECT_EQ(blocks("P.OUT"), made + 1);
        EXPECT_EQ(blocks("P.TEP"), made);
        EXPECT_EQ(lines("P.TEP").size(), size_t(1 + made * (2 + n * n)));
        for (const char* f : {"P.OUT", "P.TEP"}) EXPECT_TRUE(whole_lines(f)) << f;
    }

    int status_ = 0;
    bool ended_ = false;
};

TEST_F(Signals, ARunStoppedByASignalKeepsEveryStepItMade) {
    std::mt19937 rng(2026);
    const int kinds[] = {SIGINT, SIGTERM, SIGHUP};
    const Target targets[] = {Target::Kvd, Target::Group, Target::Solver};
    for (int trial = 0; trial < 9; ++trial) {
        const int sig = kinds[trial % 3];
        const Target target = targets[(trial / 3 + trial) % 3];
        const int n = std::uniform_int_distribution<int>(2, 10)(rng);
        const int at = std::uniform_int_distribution<int>(1, 40)(rng);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": signal " + std::to_string(sig) + " to " +
                     (target == Target::Kvd     ? "kvd"
                      : target == Target::Group ? "the group"
                                                : "the solver") +
                     " at step " + std::to_string(at) + ", mesh " + std::to_string(n));
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        ended_ = false;
        // Every other trial runs the double-precision solver, whose step loop is its own.
        const bool dsolve = trial % 2 == 1;
        put("run.cmd", transient(n, 0.01, dsolve ? "DSOLVE" : "SOLVE"));
        const pid_t kvd = start("P", "run.cmd");
        ASSERT_TRUE(reached(kvd, at)) << text("out.log") << text("err.log");
        const pid_t solver = child_of(kvd);
        ASSERT_GT(solver, 0);
        ::kill(target == Target::Kvd ? kvd : target == Target::Group ? -kvd : solver, sig);
        const int status = wait_end(kvd);
        ASSERT_TRUE(WIFEXITED(status)) << "kvd was ended by signal " << WTERMSIG(status);

        // Where the solver stopped, said on standard error and in the listing.
        const std::regex said(std::string(dsolve ? " KALVEND" : " KALVEN") +
                              " stopped by (SIG[A-Z]+) after time step (\\d+) of " +
                              std::to_string(kSteps) + ": its histories hold (\\d+) steps\\.");
        std::smatch m;
        const std::string err = text("err.log"), listing = text("P.DBG");
        ASSERT_TRUE(std::regex_search(err, m, said)) << err;
        const int made = std::stoi(m[2]);
        EXPECT_GE(made, at);
        EXPECT_TRUE(std::regex_search(listing, said)) << listing;
        // kvd names the signal that stopped the solver, which counts as failed.
        EXPECT_TRUE(holds("P.DBG", "Interrupted by " + std::string(m[1]) + ".")) << listing;
        EXPECT_TRUE(holds("err.log", std::string(dsolve ? " ERROR: KALVEND.EXE" : " ERROR: KALVEN.EXE") +
                                         " was stopped by " + std::string(m[1]) +
                                         " before its run ended; the model and the histories "
                                         "hold the steps it made. (line 12 of run.cmd)"))
            << err;
        // Every step made is in both histories, whole: the nodal values of the start and of
        // each step, the element values of each step, each block with all its rows.
        double last_out = 0, last_tep = 0;
        EXPECT_EQ(blocks("P.OUT", &last_out), made + 1);
        EXPECT_EQ(blocks("P.TEP", &last_tep), made);
        EXPECT_NEAR(last_out, made * 0.01, 1e-4 * made);
        EXPECT_NEAR(last_tep, made * 0.01, 1e-4 * made);
        EXPECT_EQ(lines("P.TEP").size(), size_t(1 + made * (2 + n * n)));
        EXPECT_EQ((lines("P.OUT").size() - 1) % size_t(made + 1), 0u);
        for (const char* f : {"P.OUT", "P.TEP", "P.DBG", "P.SES"}) EXPECT_TRUE(whole_lines(f)) << f;
        if (target == Target::Solver) {
            // kvd was not stopped: the batch went on to its end, its run failed.
            EXPECT_EQ(WEXITSTATUS(status), 1) << err;
            EXPECT_TRUE(holds("P.DBG", " TIME = ")) << listing;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << err;
            const std::string stop = " STOPPED: kvd was stopped by " + std::string(m[1]) +
                                     "; run.cmd stops after its line " +
                                     std::to_string(kSolveLine) + ".";
            EXPECT_TRUE(holds("err.log", stop)) << err;
            EXPECT_TRUE(holds("P.DBG", stop)) << listing;
            EXPECT_FALSE(holds("P.DBG", " TIME = ")) << "the line after the stop ran";
        }
        EXPECT_TRUE(holds("err.log", " End of run.cmd: " +
                                         std::to_string(kSolveLine + (target == Target::Solver)) +
                                         " lines run, 0 refused, 0 warnings, 1 program started, "
                                         "1 failed"))
            << err;
        if (HasFailure()) return;
    }
}

// Two signals: the second, another one, ends kvd at once (and with it the solver), saying so;
// what kvd and the solver had written stays whole.
TEST_F(Signals, ASecondSignalEndsKvdAtOnceItsFilesWhole) {
    put("run.cmd", transient(6, 0.01));
    const pid_t kvd = start("P", "run.cmd");
    ASSERT_TRUE(reached(kvd, 3)) << text("out.log") << text("err.log");
    ::kill(kvd, SIGTERM);
    ::kill(kvd, SIGINT);
    const int status = wait_end(kvd);
    ASSERT_TRUE(WIFSIGNALED(status)) << text("err.log");
    EXPECT_TRUE(WTERMSIG(status) == SIGTERM || WTERMSIG(status) == SIGINT);
    // Even ended at once, it says so.
    EXPECT_TRUE(holds("err.log", "ends it at once; the files it writes whole keep what they held."))
        << text("err.log");
    for (const char* f : {"P.DBG", "P.SES"}) EXPECT_TRUE(whole_lines(f)) << f;
    for (const char* f : {"P.OUT", "P.TEP"}) EXPECT_TRUE(!exists(f) || whole_lines(f)) << f;
}

// kvd taking typed lines: a signal while the solver it started runs ends the solver's step, the
// model comes back, and kvd ends before the next typed line, saying so.
TEST_F(Signals, TypedSessionEndsAfterTheProgramItRanStops) {
    std::string model = transient(4, 0.01);
    const size_t solve = model.find("SOLVE");
    const std::string solve_line = model.substr(solve, model.find('\n', solve) - solve);
    model.erase(solve);
    put("model.cmd", model);
    const pid_t kvd = start(
        "P", "", "key ENTER\nline FILE model.cmd,0\nline " + solve_line + "\nline DISP TIME\n");
    ASSERT_TRUE(reached(kvd, 5)) << text("out.log") << text("err.log");
    ::kill(kvd, SIGTERM);
    const int status = wait_end(kvd);
    ASSERT_TRUE(WIFEXITED(status)) << "kvd was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << text("err.log");
    EXPECT_TRUE(holds("err.log", " STOPPED: kvd was stopped by SIGTERM.")) << text("err.log");
    const std::regex said(" KALVEN stopped by SIGTERM after time step (\\d+) of " +
                          std::to_string(kSteps) + ": its histories hold (\\d+) steps\\.");
    std::smatch m;
    const std::string listing = text("P.DBG");
    ASSERT_TRUE(std::regex_search(listing, m, said)) << listing;
    EXPECT_EQ(blocks("P.OUT"), std::stoi(m[1]) + 1);
    EXPECT_TRUE(holds("P.DBG", "Interrupted by SIGTERM.")) << listing;
    EXPECT_FALSE(holds("P.DBG", " TIME = ")) << "a typed line ran after the stop";
}

// kvd killed outright in the middle of a step (after a SIGTERM, as a scheduler's stop does, or
// without one): its solver ends the step, puts its histories in place with every step it made,
// says so in its log, and holds the folder until then, so that the next run cannot meet it in
// the exchange files. The solver is held still while kvd dies, so that its step is surely not
// over before kvd is gone.
TEST_F(Signals, KvdKilledLeavesItsSolverToEndItsStepAndHoldTheFolderUntilThen) {
    constexpr int n = 4;
    const Orphans orphans;
    for (const bool asked_first : {true, false}) {
        SCOPED_TRACE(asked_first ? "SIGTERM, then SIGKILL" : "SIGKILL alone");
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        ended_ = false;
        // The double-precision solver, whose histories are its own, in the second round.
        put("run.cmd", transient(n, 0.01, asked_first ? "SOLVE" : "DSOLVE"));
        const pid_t kvd = start("P", "run.cmd");
        ASSERT_TRUE(reached(kvd, 3)) << text("out.log") << text("err.log");
        const pid_t solver = child_of(kvd);
        ASSERT_GT(solver, 0);
        ASSERT_TRUE(freeze(solver));
        if (asked_first) {
            ::kill(kvd, SIGTERM);
            ::usleep(200000);
        }
        ::kill(kvd, SIGKILL);
        const int status = wait_end(kvd);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(second_run(), 1) << text("second.log");
        EXPECT_TRUE(holds("second.log", " is in use by the run of problem P")) << text("second.log");
        ::kill(solver, SIGCONT);
        ASSERT_TRUE(gone(solver));
        // (A SIGTERM passed on and the word of kvd's end wait together while the solver is held:
        // either may come first.)
        const std::regex said(std::string(asked_first ? " KALVEN" : " KALVEND") +
                              " stopped (by SIGTERM )?after time step (\\d+) of " +
                              std::to_string(kSteps) +
                              "[:;] kvd \\(process \\d+\\), which started it, has ended: its "
                              "histories hold (\\d+) steps\\.");
        std::smatch m;
        const std::string log = text("$KALVEN.OUT");
        ASSERT_TRUE(std::regex_search(log, m, said)) << log;
        const int made = std::stoi(m[2]);
        EXPECT_GE(made, 3);
        holds_steps(made, n);
        EXPECT_EQ(second_run(), 0) << text("second.log");
        if (HasFailure()) return;
    }
}

// A stop signal kvd's starter set aside (SIGINT of a job started in the background) starts no
// stop, but ends the run at once when it comes while a stop is under way, and says so: kvd ends,
// and its solver with it, the histories in place with the steps it had made whole.
TEST_F(Signals, ASetAsideSignalEndsAStoppingRunAtOnce) {
    constexpr int n = 4;
    const Orphans orphans;
    put("run.cmd", transient(n, 0.01));
    const pid_t kvd = start("P", "run.cmd", "", SIGINT);
    ASSERT_TRUE(reached(kvd, 3)) << text("out.log") << text("err.log");
    const pid_t solver = child_of(kvd);
    ASSERT_GT(solver, 0);
    // Alone, it is as its starter wants: nothing happens.
    ::kill(kvd, SIGINT);
    ::usleep(100000);
    ASSERT_EQ(::waitpid(kvd, &status_, WNOHANG), 0) << text("err.log");
    ASSERT_TRUE(freeze(solver));
    ::kill(kvd, SIGTERM);
    ::usleep(100000);
    ::kill(kvd, SIGINT);
    const int status = wait_end(kvd);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << text("err.log");
    EXPECT_TRUE(holds("err.log", " kvd: a second SIGINT ends it at once; the files it writes "
                                 "whole keep what they held."))
        << text("err.log");
    ::kill(solver, SIGCONT);
    ASSERT_TRUE(gone(solver));
    // Ended at once: no line of its end in its log, the histories as its last whole step left
    // them.
    EXPECT_FALSE(holds("$KALVEN.OUT", "KALVEN ends")) << text("$KALVEN.OUT");
    const int made = blocks("P.TEP");
    EXPECT_GE(made, 2);
    holds_steps(made, n);
    for (const char* f : {"P.DBG", "P.SES"}) EXPECT_TRUE(whole_lines(f)) << f;
}

// One SIGTERM ends every loop a batch can run, however many passes it has left: a FOR or WHILE
// of a line, a loop of the command file, a FOR in an RTD model's equations (run for every
// step of its integration). The line is said stopped and the batch ends as stopped.
TEST_F(Signals, OneSignalEndsEveryLoopOfABatch) {
    put("FILES/LOOP.MDT",
        "$TANKS.BMP  One tank whose equations loop\n\\\\INI\nREAL K,GAIN,X\nINTEGER J\n"
        "CM(1):=1\n\\\\MOD\nFOR J=1,2000000000 DO X:=X+1\nDCM(1):=(XV(1)-CM(1))/K\n"
        "YV(1):=GAIN*CM(1)\n\\\\PAR\nIDENUM=101 METHOD=4 NEQ=1 NPAR=2 INP=1 OUT=1\nX1=2 Y1=3\n"
        "Time constant:K DEFAULT=2 MIN=0.1 MAX=10 RELFAKT=1 REGRES=2\n"
        "Gain:GAIN DEFAULT=1 MIN=0 MAX=10 RELFAKT=1 REGRES=2\n");
    put("$KORVID.CMD", "\\\\MODEL\nLOOP LOOP.MDT\n");
    const struct {
        const char* name;
        const char* lines; // after a line that says the batch has begun
        const char* said;
    } cases[] = {
        {"FOR", "X:=0\nI:=0\nFOR I=1,2000000000 DO X:=X+1\n", " TINQ: stopped by SIGTERM in a loop"},
        {"WHILE", "X:=0\nWHILE 1 DO X:=X+1\n", " TINQ: stopped by SIGTERM in a loop"},
        {"#LOOP", "X:=0\n#LOOP A 999999\n#LOOP B 999999\nX:=X+1\n#LABEL B\n#LABEL A\n",
         " STOPPED: kvd was stopped"},
        {"RTD model", "RM LOOP\nIMPULS 4,50,200,0.02\n",
         " ERROR: the model was stopped by SIGTERM at time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"P.DBG", "P.SES", "P.SES.BAK", "out.log", "err.log"})
            fs::remove(dir_ / f);
        ended_ = false;
        fs::remove(dir_ / "STARTED.BIN");
        put("run.cmd", std::string("WRITEB STARTED,0\n") + c.lines + "DISP X\n");
        const pid_t kvd = start("P", "run.cmd");
        // Whatever fails, no kvd is left looping.
        struct Reap {
            pid_t pid;
            ~Reap() {
                if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                    ::kill(-pid, SIGKILL);
                    ::waitpid(pid, nullptr, 0);
                }
            }
        } reap{kvd};
        bool started = false;
        for (int look = 0; look < 3000 && !started; ++look) {
            started = exists("STARTED.BIN");
            ::usleep(10000);
        }
        ASSERT_TRUE(started) << text("out.log") << text("err.log");
        ::usleep(300000); // well inside the loop: it has billions of passes left
        ::kill(kvd, SIGTERM);
        const int status = wait_end(kvd);
        ASSERT_TRUE(WIFEXITED(status)) << "kvd was ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << text("err.log");
        EXPECT_TRUE(holds("err.log", c.said)) << text("err.log");
        EXPECT_FALSE(holds("P.DBG", " X =")) << "the line after the stop ran";
    }
}

} // namespace
