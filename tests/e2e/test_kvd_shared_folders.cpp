// Runs that share a folder take turns at its exchange files: batches started together in one
// folder each get their own answer, a run asked not to wait is refused by the name of the run
// that holds the folder, one that waits says so, and a model handed back for another problem
// is never read. Runs in folders of their own never wait for one another. The programs are
// started from the folder PATH.CFG names, and a run that cannot start makes nothing.
#include "kvd_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvid::e2e::KvdFolder;

constexpr const char* kEnv = "env -u DISPLAY -u WAYLAND_DISPLAY -u KORVID_NO_WAIT "
                             "QT_QPA_PLATFORM=offscreen HOME=home XDG_CONFIG_HOME=home/.config";

// A unit square of 4 x 4 heat elements held at 0 on x = 0 and at `held` on x = 1: the steady
// temperature is held * x, which the bilinear elements give exactly at their nodes; it is
// asked for at a node (x, 0.5) after a solve and a box run, the two programs that hand the
// model over.
std::string fin_batch(double held, double x) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                  "SF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,4,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
                  "NFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,%.4f,%.4f,%.4f\nSOLVE 0,1,0,0,0,0,1\n"
                  "BOX 0.3\nU:=DOF(1,3,%.4f,0.5,0)\nDISP U\n",
                  held, held, held, x);
    return text;
}

struct Case {
    std::string problem, folder;
    double held = 0, x = 0;
};

class SharedFolders : public KvdFolder {
  protected:
    // The cases started at once, each kvd in its case's folder (relative to ours), each with
    // its own logs and exit status beside its files.
    void run_at_once(const std::vector<Case>& cases) {
        std::string cmd = "cd '" + dir_.string() + "' && { ";
        for (const Case& c : cases) {
            const std::string at = c.folder.empty() ? "." : c.folder;
            fs::create_directories(dir_ / at / "home");
            put(at + "/" + c.problem + ".CMD", fin_batch(c.held, c.x));
            cmd += "( cd '" + at + "' && " + kEnv + " '" KVD_PROGRAM "' " + c.problem + " " +
                   c.problem + ".CMD > " + c.problem + ".log 2> " + c.problem +
                   ".err < /dev/null;" + " echo $? > " + c.problem + ".rc ) & ";
        }
        cmd += "wait; }";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // Each case ended well with its own answer, and its account says both programs ran.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string at = (c.folder.empty() ? "" : c.folder + "/") + c.problem;
            SCOPED_TRACE(at);
            EXPECT_EQ(text(at + ".rc"), "0\n") << text(at + ".err");
            const std::vector<std::string> shown = lines_with(at + ".DBG", " U =");
            ASSERT_EQ(shown.size(), 1u) << text(at + ".DBG");
            EXPECT_NEAR(std::stod(shown[0].substr(4)), c.held * c.x, 1e-4 * c.held)
                << "held " << c.held << " at x " << c.x;
            EXPECT_TRUE(holds(at + ".err", " End of " + c.problem +
                                               ".CMD: 15 lines run, 0 refused, 0 warnings, 2 "
                                               "programs started, 0 failed"))
                << text(at + ".err");
        }
    }

    static std::vector<Case> generated(std::mt19937& rng, bool own_folders) {
        std::uniform_real_distribution<double> held(10.0, 1000.0);
        std::uniform_int_distribution<int> node(1, 3);
        std::vector<Case> cases;
        for (int k = 0; k < 8; ++k) {
            Case c;
            c.problem = "F" + std::to_string(k);
            c.folder = own_folders ? "run" + std::to_string(k) : "";
            c.held = std::round(held(rng) * 100) / 100;
            c.x = 0.25 * node(rng);
            cases.push_back(c);
        }
        return cases;
    }

    // Takes the folder's lock as a run of problem `name` would, in this process.
    int take_lock(const std::string& name) const {
        const int fd = ::open((dir_ / "$KORVID.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const std::string holder =
            "problem " + name + " (process " + std::to_string(::getpid()) + ")\n";
        EXPECT_EQ(::ftruncate(fd, 0), 0);
        EXPECT_EQ(::pwrite(fd, holder.data(), holder.size(), 0), ssize_t(holder.size()));
        return fd;
    }

    int run(const std::string& args, const std::string& env_more = "") const {
        fs::create_directories(dir_ / "home");
        const std::string cmd = "cd '" + dir_.string() + "' && " + kEnv + " " + env_more + " '" +
                                KVD_PROGRAM "' " + args + " > out.log 2> err.log < /dev/null";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SharedFolders, EightBatchesStartedTogetherInOneFolderEachGetTheirOwnAnswer) {
    std::mt19937 rng(45);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<Case> cases = generated(rng, false);
        run_at_once(cases);
        check(cases);
        if (HasFailure()) return;
    }
}

TEST_F(SharedFolders, EightBatchesInFoldersOfTheirOwnNeverWait) {
    std::mt19937 rng(48);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<Case> cases = generated(rng, true);
        run_at_once(cases);
        check(cases);
        for (const Case& c : cases)
            EXPECT_FALSE(holds(c.folder + "/" + c.problem + ".log", "this run waits"))
                << text(c.folder + "/" + c.problem + ".log");
        if (HasFailure()) return;
    }
}

// The folder held by a run of problem HOLDER: a batch asked not to wait is refused by that name
// with exit status 1 before it writes anything; one that waits says so and runs when the folder
// is let go.
TEST_F(SharedFolders, ARunAskedNotToWaitIsRefusedByNameAndOneThatWaitsSaysSo) {
    const int lock = take_lock("HOLDER");
    put("FA.CMD", fin_batch(80, 0.25));
    EXPECT_EQ(run("FA FA.CMD", "KORVID_NO_WAIT=1"), 1) << text("err.log");
    const std::string refusal = " ERROR: the folder " + fs::canonical(dir_).string() +
                                " is in use by the run of problem HOLDER (process " +
                                std::to_string(::getpid()) +
                                "); this run does not wait for it (KORVID_NO_WAIT is set)";
    EXPECT_TRUE(holds("err.log", refusal)) << text("err.log");
    // Refused at its start: nothing of it is written in the folder, no line of it runs.
    for (const char* made : {"FA.DBG", "FA.SES", "$KALVEN.BIN"}) EXPECT_FALSE(exists(made)) << made;

    // The same batch without the variable waits for the folder.
    fs::remove(dir_ / "FA.DBG");
    const std::string cmd = "cd '" + dir_.string() + "' && " + kEnv +
                            " '" KVD_PROGRAM
                            "' FA FA.CMD > out.log 2> err.log < /dev/null; echo $? > FA.rc";
    FILE* waiting = ::popen(cmd.c_str(), "r");
    ASSERT_NE(waiting, nullptr);
    const std::string said = " The folder is in use by the run of problem HOLDER (process " +
                             std::to_string(::getpid()) +
                             "): this run waits for it to end (runs in one folder take turns)";
    // It says so before anything of the exchange is written; then the folder is let go.
    for (int look = 0; look < 6000 && !holds("out.log", said); ++look) ::usleep(20000);
    EXPECT_TRUE(holds("out.log", said)) << text("out.log");
    EXPECT_FALSE(exists("$KALVEN.BIN"));
    ::close(lock);
    ::pclose(waiting);
    EXPECT_EQ(text("FA.rc"), "0\n") << text("err.log");
    EXPECT_TRUE(holds("out.log", " The folder is this run's now: it goes on"));
    const std::vector<std::string> shown = lines_with("FA.DBG", " U =");
    ASSERT_EQ(shown.size(), 1u) << text("FA.DBG");
    EXPECT_NEAR(std::stod(shown[0].substr(4)), 20.0, 1e-3);
}

// A program that hands back the model of another problem (a run that did not take the folder,
// or one started by hand) is not read back: the model stays, and the run fails by name.
TEST_F(SharedFolders, AModelOfAnotherProblemIsNotReadBack) {
    put("FB.CMD", fin_batch(80, 0.5));
    ASSERT_EQ(run("FB FB.CMD"), 0) << text("err.log");
    fs::copy_file(dir_ / "$KALVEN.BIN", dir_ / "FB.BIN");
    // Its stand-in of the solver hands back FB's solved model whatever it is given.
    put("progs/KALVEN", "#!/bin/sh\ncp FB.BIN '$KALVEN.BIN'\n");
    fs::permissions(dir_ / "progs/KALVEN", fs::perms::owner_all);
    put("PATH.CFG", (dir_ / "progs").string() + "\n");
    put("FA.CMD", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                  "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
                  "NFCR 4,1,-1,0,0,0\nNFCR 2,1,-1,20,20,20\nSOLVE 0,1,0,0,0,0,1\nDISP NE\n");
    EXPECT_EQ(run("FA FA.CMD"), 1) << text("err.log");
    const std::string refused = " ERROR: KALVEN.EXE handed back the model of problem FB, not of "
                                "FA; the model is kept as it was before the run.";
    for (const char* where : {"err.log", "FA.DBG"})
        EXPECT_TRUE(holds(where, refused)) << where << "\n" << text(where);
    // FA's own model stayed: its 4 elements, not FB's.
    EXPECT_TRUE(holds("FA.DBG", " NE =   4")) << text("FA.DBG");
}

// kvd copied alone into a folder of its own starts the programs from the folder PATH.CFG names
// (with or without its last separator, a backslash for one); a PATH.CFG naming a folder that
// is not there is said, and the programs are not looked for elsewhere.
TEST_F(SharedFolders, ProgramsAreStartedFromTheFolderPathCfgNames) {
    fs::create_directories(dir_ / "alone");
    fs::copy_file(KVD_PROGRAM, dir_ / "alone/kvd");
    fs::permissions(dir_ / "alone/kvd", fs::perms::owner_all);
    const std::string programs = fs::path(KVD_PROGRAM).parent_path().string();
    for (const std::string& line : {programs, programs + "/", programs + "\\"}) {
        SCOPED_TRACE(line);
        put("PATH.CFG", line + "\n");
        put("FA.CMD", fin_batch(40, 0.75));
        fs::create_directories(dir_ / "home");
        const std::string cmd = "cd '" + dir_.string() + "' && " + kEnv +
                                " alone/kvd FA FA.CMD > out.log 2> err.log < /dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << text("err.log");
        const std::vector<std::string> shown = lines_with("FA.DBG", " U =");
        ASSERT_EQ(shown.size(), 1u) << text("FA.DBG");
        EXPECT_NEAR(std::stod(shown[0].substr(4)), 30.0, 1e-3);
    }
    put("PATH.CFG", (dir_ / "nowhere").string() + "/\n");
    const std::string cmd = "cd '" + dir_.string() + "' && " + kEnv +
                            " alone/kvd FA FA.CMD > out.log 2> err.log < /dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << text("err.log");
    EXPECT_TRUE(holds("err.log", " ERROR: PATH.CFG names the folder " +
                                     (dir_ / "nowhere").string() +
                                     "/, which is not there: the programs cannot be started "
                                     "from it"))
        << text("err.log");
    EXPECT_TRUE(holds("FA.DBG", " KALVEN.EXE fails. PAUSE...")) << text("FA.DBG");
}

// A run that cannot start makes nothing in its folder: no listing, no session file, no
// exchange file, no lock.
TEST_F(SharedFolders, ARunThatCannotStartMakesNothing) {
    const struct {
        const char* args;
        int status;
    } cases[] = {{"T NOSUCH.CMD", 1},
                 {"T sub/NOSUCH.CMD", 1},
                 {"--bogus", 2},
                 {"A/B run.cmd", 2},
                 {"T run.cmd more", 2}};
    fs::create_directories(dir_ / "empty");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string cmd = "cd '" + (dir_ / "empty").string() + "' && " +
                                "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                KVD_PROGRAM "' " + c.args +
                                " > ../out.log 2> ../err.log < /dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << text("err.log");
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(dir_ / "empty"))
            made.push_back(e.path().filename().string());
        EXPECT_TRUE(made.empty()) << made.front();
    }
    EXPECT_TRUE(holds("err.log", " ERROR: kvd takes a problem and a command file; more is one "
                                 "argument too many"));
}

} // namespace
