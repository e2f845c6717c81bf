// Runs that meet limits, as a user's runs do: a limit of memory (ulimit -v, -d) at seeded sizes
// over models that need more and less ends in a solve or in a refusal whose figures are true,
// never in an abort or a hang; the same stop signal delivered twice at once (a wrapper sending
// it to kvd and to its group, as `timeout` does) is one orderly stop; two runs of one problem
// name started together in one folder take turns, each run's files whole and its own; a
// compartment model whose loop runs past its equations is refused at once.
#include "../address_sanitizer.hpp"
#include "kvd_folder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using korvid::e2e::KvdFolder;

// A square of n x n heat elements held at 1 on one edge and 0 on the opposite one.
std::string square(int n, const std::string& solve) {
    const std::string m = std::to_string(n);
    return "ANALYS 1\nEGROUP 1,12,1,2,0,0,0\nMPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0\n"
           "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1," +
           m + "," + m + ",1,1,4,0\nNFCR 1,1,-1,1,1,1\nNFCR 3,1,-1,0,0,0\n" + solve +
           "\nDISP TIME\n";
}
constexpr int kSolveLine = 12;

class Limits : public KvdFolder {
  protected:
    // kvd started on the batch through /bin/sh after `setup` (ulimit) and under `wrapper`
    // (timeout), in a process group of its own; the shell's pid, which execs the wrapper or kvd.
    pid_t start(const std::string& problem, const std::string& file, const std::string& setup,
                const std::string& log = "", const std::string& wrapper = "") {
        fs::create_directories(dir_ / "home");
        const std::string out = log.empty() ? "out.log" : log + ".out";
        const std::string err = log.empty() ? "err.log" : log + ".err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
            if (::chdir(dir_.c_str()) != 0) ::_exit(126);
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = ::open("/dev/null", O_RDONLY);
            ::dup2(o, 1), ::dup2(e, 2), ::dup2(in, 0);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("KORVID_NO_WAIT");
            ::unsetenv("KORVID_FRONT_STORE_WORDS");
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("HOME", "home", 1);
            ::setenv("XDG_CONFIG_HOME", "home/.config", 1);
            const std::string line =
                setup + " exec " + wrapper + " '" KVD_PROGRAM "' " + problem + " " + file;
            ::execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        return pid;
    }

    // The end of the process, which must come: one that has not ended long after is killed
    // with its group, and the test fails (a hang).
    int wait_end(pid_t pid) {
        int status = 0;
        for (int look = 0; look < 30000; ++look) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return status;
            ::usleep(10000);
        }
        ADD_FAILURE() << "the run did not end";
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return status;
    }

    // Waits until the console shows the solver at the step; false when the run ended first.
    bool reached(pid_t pid, int step, int* status) {
        char begin[64];
        std::snprintf(begin, sizeof begin, " BEGIN TIME STEP=%4d", step);
        for (int look = 0; look < 12000; ++look) {
            if (text("out.log").find(begin) != std::string::npos) return true;
            if (::waitpid(pid, status, WNOHANG) == pid) return false;
            ::usleep(10000);
        }
        return false;
    }

    void clear() {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    }

    bool whole_lines(const std::string& name) const {
        const std::string t = text(name);
        return t.empty() || t.back() == '\n';
    }

    int blocks(const std::string& name) const {
        int n = 0;
        for (const std::string& l : lines(name)) n += l.find("(time") != std::string::npos;
        return n;
    }
};

// A figure in megabytes as the refusals write it ("1,234 MB").
double mb_at(const std::string& text, size_t at) {
    std::string digits;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',');
         ++at)
        if (text[at] != ',') digits += text[at];
    return digits.empty() ? -1 : std::stod(digits);
}

// Seeded limits of address space and of data, from one that leaves kvd no room for its model
// to more than the largest model needs, over meshes up to 199 x 199 solved by SOLVE and DSOLVE:
// every run ends (no hang) by exit, with 0 and its answer, or with 1 and a line that names the
// limit, whose figure of what there is stays within it (and below what is needed); never by a
// signal. Every batch writes its account line, however early the limit stopped it, and a
// picture that could not have its raster says so once.
TEST_F(Limits, EveryMemoryLimitEndsInASolveOrATrueRefusal) {
    if (korvid::test::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room under an address-space limit";
    std::mt19937 rng(6201);
    int solved = 0, refused = 0;
    for (int trial = 0; trial < 8; ++trial) {
        const bool data = trial % 4 == 3;
        const int n = trial % 2 == 0 ? 199 : std::uniform_int_distribution<int>(20, 199)(rng);
        // From below what kvd's model takes, by way of what the largest model needs, to well
        // above it.
        const long kb = trial < 2   ? std::uniform_int_distribution<long>(90'000, 125'000)(rng)
                        : trial < 4 ? std::uniform_int_distribution<long>(125'000, 170'000)(rng)
                                    : std::uniform_int_distribution<long>(170'000, 400'000)(rng);
        const bool dsolve = trial % 4 < 2;
        const std::string limit = std::string(data ? "ulimit -d " : "ulimit -v ") +
                                  std::to_string(kb);
        SCOPED_TRACE(limit + ", mesh " + std::to_string(n) + (dsolve ? ", DSOLVE" : ", SOLVE"));
        clear();
        put("run.cmd", square(n, std::string(dsolve ? "DSOLVE" : "SOLVE") + " 0,1,0,0,0,0,1"));
        const pid_t pid = start("P", "run.cmd", limit + " &&");
        const int status = wait_end(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                       << text("err.log");
        const std::string err = text("err.log"), said = err + text("P.DBG");
        EXPECT_EQ(err.find("terminate called"), std::string::npos) << err;
        // A picture without its raster is said once, not by every painter on it.
        size_t painters = 0;
        for (size_t at = err.find("QPainter"); at != std::string::npos; at = err.find("QPainter", at + 1))
            ++painters;
        EXPECT_LE(painters, 1u) << err;
        if (WEXITSTATUS(status) == 0) {
            ++solved;
            EXPECT_TRUE(holds("P.DBG", " TIME = ")) << text("P.DBG");
            EXPECT_TRUE(holds("err.log", " End of run.cmd: 13 lines run, 0 refused")) << err;
            continue;
        }
        ++refused;
        ASSERT_EQ(WEXITSTATUS(status), 1) << err;
        // The refusal names the limit and says what there is within it.
        EXPECT_NE(said.find("(" + limit + ")"), std::string::npos) << said;
        const std::regex store(R"(about \d+ words \(([\d,]+) MB\) needed, memory holds \d+ \(([\d,]+) MB\))");
        const std::regex room(R"(([\d,]+) MB to be had)");
        std::smatch m;
        if (std::regex_search(said, m, store)) {
            EXPECT_GT(mb_at(m[1].str(), 0), mb_at(m[2].str(), 0)) << said;
            EXPECT_LE(mb_at(m[2].str(), 0), kb / 1024.0) << said;
        } else {
            ASSERT_TRUE(std::regex_search(said, m, room)) << said;
            EXPECT_LE(mb_at(m[1].str(), 0), kb / 1024.0) << said;
        }
        // However early the limit stops it, the batch ends with its account; a line that could
        // not have its memory is counted refused, and none after it ran.
        EXPECT_TRUE(holds("err.log", " End of run.cmd: ")) << err;
        const std::regex stopped(R"( The run stops here\. \(line (\d+) of run\.cmd\))");
        if (std::regex_search(err, m, stopped)) {
            const int line = std::stoi(m[1].str());
            const std::regex account(" End of run\\.cmd: " + m[1].str() +
                                     " lines? run, (\\d+) refused");
            EXPECT_TRUE(std::regex_search(err, m, account) && std::stoi(m[1].str()) >= 1) << err;
            if (line < kSolveLine) EXPECT_FALSE(holds("P.DBG", " TIME = ")) << text("P.DBG");
        }
        for (const char* f : {"P.DBG", "P.SES"}) EXPECT_TRUE(whole_lines(f)) << f;
    }
    std::printf("memory limits: %d solved, %d refused\n", solved, refused);
}

// A limit of data that leaves no room for the model: every program (kvd and the console programs
// it starts) ends as it starts, by its own line that names it, what it needed and what the limit
// leaves, exit status 1; kvd's batch still writes its account. No program is killed by the
// loader before it could say so.
TEST_F(Limits, EveryProgramSaysItsOwnRefusalWhereItsModelHasNoRoom) {
    if (korvid::test::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room under a limit of data";
    const std::string bin = fs::path(KVD_PROGRAM).parent_path().string();
    put("run.cmd", "DISP 1\n");
    for (const char* program : {"kvd", "KALVEN", "KALVEND", "VOSKAM", "TELVAR", "ZOBRIN", "pulse"}) {
        SCOPED_TRACE(program);
        const std::string line = "cd '" + dir_.string() + "' && ulimit -d 16000 && QT_QPA_PLATFORM=" +
                                 "offscreen '" + bin + "/" + program +
                                 "' P run.cmd < /dev/null > out.log 2> err.log";
        const int status = std::system(line.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 1) << text("err.log");
        const std::regex said(" ERROR: " + std::string(program) +
                              " cannot have the memory it needs for its model: about 19 MB "
                              "needed, (\\d+) MB to be had \\(the process's limit of data, 16 MB "
                              "\\(ulimit -d 16000\\), \\d+ MB of it in use\\)\\.");
        std::smatch m;
        const std::string err = text("err.log");
        ASSERT_TRUE(std::regex_search(err, m, said)) << err;
        EXPECT_LT(std::stoi(m[1]), 16);
        if (std::string_view(program) == "kvd")
            EXPECT_TRUE(holds("err.log", " End of run.cmd: 0 lines run, 0 refused, 0 warnings, 0 "
                                         "programs started, 0 failed"))
                << err;
        EXPECT_FALSE(exists("P.DBG")) << "kvd made its listing";
    }
}

// The same signal to kvd and to its group at once, or to `timeout`, which passes it to kvd and
// then to the group: one orderly stop. The solver ends its step, its histories hold every step
// made, the stop is said, the listing names the signal, and kvd ends with 128 + the signal.
TEST_F(Limits, TheSameStopDeliveredTwiceIsOneStop) {
    std::mt19937 rng(6202);
    for (int trial = 0; trial < 4; ++trial) {
        const bool through_timeout = trial % 2 == 0;
        const bool dsolve = trial / 2 == 1;
        const int n = std::uniform_int_distribution<int>(2, 8)(rng);
        const int at = std::uniform_int_distribution<int>(1, 30)(rng);
        SCOPED_TRACE(std::string(through_timeout ? "through timeout" : "to kvd and its group") +
                     (dsolve ? ", DSOLVE" : ", SOLVE") + ", mesh " + std::to_string(n) +
                     ", at step " + std::to_string(at));
        clear();
        put("run.cmd", square(n, std::string(dsolve ? "DSOLVE" : "SOLVE") +
                                     " 0,20000,0.010,0,0,0,1,0,0,0,0"));
        const pid_t pid = start("P", "run.cmd", "", "", through_timeout ? "timeout 600" : "");
        int status = 0;
        ASSERT_TRUE(reached(pid, at, &status)) << text("out.log") << text("err.log");
        if (through_timeout) {
            ::kill(pid, SIGTERM); // timeout passes it to kvd, then to the whole group
        } else {
            ::kill(pid, SIGTERM);
            ::kill(-pid, SIGTERM);
        }
        status = wait_end(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                       << text("err.log");
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << text("err.log");
        const std::regex said(std::string(dsolve ? " KALVEND" : " KALVEN") +
                              " stopped by SIGTERM after time step (\\d+) of 20000: its "
                              "histories hold (\\d+) steps\\.");
        std::smatch m;
        const std::string err = text("err.log");
        ASSERT_TRUE(std::regex_search(err, m, said)) << err;
        const int made = std::stoi(m[1]);
        EXPECT_GE(made, at);
        EXPECT_EQ(blocks("P.OUT"), made + 1);
        EXPECT_EQ(blocks("P.TEP"), made);
        EXPECT_EQ(lines("P.TEP").size(), size_t(1 + made * (2 + n * n)));
        EXPECT_TRUE(holds("P.DBG", "Interrupted by SIGTERM.")) << text("P.DBG");
        EXPECT_TRUE(holds("err.log", " STOPPED: kvd was stopped by SIGTERM; run.cmd stops after "
                                     "its line " +
                                         std::to_string(kSolveLine) + "."))
            << err;
        EXPECT_TRUE(holds("err.log", " End of run.cmd: ")) << err;
        EXPECT_EQ(err.find("ends it at once"), std::string::npos) << err;
        for (const char* f : {"P.OUT", "P.TEP", "P.DBG", "P.SES"}) EXPECT_TRUE(whole_lines(f)) << f;
        if (HasFailure()) return;
    }
}

// Two runs of one problem name started together in one folder, at seeded offsets: they take
// turns from their start. Each ends well; the session file is one run's whole (the other's in
// its backup, whole), the listing and the histories are the same run's.
TEST_F(Limits, TwoRunsOfOneProblemInOneFolderTakeTurns) {
    std::mt19937 rng(6203);
    // Two meshes, told apart by their node count in the histories.
    const std::string a = square(3, "SOLVE 0,3,0.01,0,0,0,1"), b = square(5, "SOLVE 0,3,0.01,0,0,0,1");
    const auto journal = [](const std::string& file) {
        std::vector<std::string> v;
        std::istringstream in(file);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    };
    const std::vector<std::string> lines_a = journal(a), lines_b = journal(b);
    for (int trial = 0; trial < 4; ++trial) {
        const int offset_ms = std::uniform_int_distribution<int>(0, 400)(rng);
        SCOPED_TRACE("the second run " + std::to_string(offset_ms) + " ms after the first");
        clear();
        put("a.cmd", a);
        put("b.cmd", b);
        const pid_t first = start("P", "a.cmd", "", "a");
        ::usleep(useconds_t(offset_ms) * 1000);
        const pid_t second = start("P", "b.cmd", "", "b");
        const int sa = wait_end(first), sb = wait_end(second);
        ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0) << text("a.err");
        ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0) << text("b.err");
        // The session file without its opening comment: one run's lines, whole.
        std::vector<std::string> ses, bak;
        for (const std::string& l : lines("P.SES"))
            if (l.rfind("C* ", 0) != 0) ses.push_back(l);
        for (const std::string& l : lines("P.SES.BAK"))
            if (l.rfind("C* ", 0) != 0) bak.push_back(l);
        const bool b_last = ses == lines_b;
        ASSERT_TRUE(b_last || ses == lines_a) << text("P.SES");
        EXPECT_EQ(bak, b_last ? lines_a : lines_b) << text("P.SES.BAK");
        const std::string last = b_last ? "b.cmd" : "a.cmd", other = b_last ? "a.cmd" : "b.cmd";
        EXPECT_TRUE(holds("P.DBG", " End of " + last + ": 13 lines run")) << text("P.DBG");
        EXPECT_FALSE(holds("P.DBG", " End of " + other)) << text("P.DBG");
        EXPECT_TRUE(holds("P.OUT", b_last ? " ND=    36" : " ND=    16")) << lines("P.OUT")[0];
        EXPECT_EQ(blocks("P.OUT"), 4);
        for (const char* f : {"P.OUT", "P.TEP", "P.DBG", "P.SES", "P.SES.BAK"})
            EXPECT_TRUE(whole_lines(f)) << f;
        if (HasFailure()) return;
    }
}

// A compartment model whose loop runs past the equations it declares (NEQ=50, a loop to 1000)
// is refused by name at once, and one to the largest integer, which could never end, before its
// first pass: one line says so, the batch fails, and the run writes no more than a few lines.
TEST_F(Limits, AModelLoopPastItsEquationsIsRefusedAtOnce) {
    std::ifstream shipped(KORVID_SOURCE_DIR "/data/FILES/TANKS.MDT", std::ios::binary);
    const std::string tanks((std::istreambuf_iterator<char>(shipped)),
                            std::istreambuf_iterator<char>());
    ASSERT_FALSE(tanks.empty());
    for (const char* bound : {"1000", "2147483647"}) {
        SCOPED_TRACE(std::string("FOR ITANK=2,") + bound);
        clear();
        std::string model = tanks;
        const size_t at = model.find("FOR ITANK=2,NTANK");
        ASSERT_NE(at, std::string::npos);
        model.replace(at, std::string("FOR ITANK=2,NTANK").size(), std::string("FOR ITANK=2,") + bound);
        put("FILES/LOOP.MDT", model);
        put("$KORVID.CMD", "\\\\MODEL\nLOOP LOOP.MDT\n");
        put("run.cmd", "RM LOOP\nIMPULS 4,50,200,0.02\nDISP C3(25)\n");
        const pid_t pid = start("T", "run.cmd", "");
        const int status = wait_end(pid);
        ASSERT_TRUE(WIFEXITED(status)) << text("err.log");
        EXPECT_EQ(WEXITSTATUS(status), 1) << text("err.log");
        const std::string err = text("err.log");
        EXPECT_NE(err.find(std::string(bound) == "1000"
                               ? "it declares NEQ=  50: the run stops."
                               : " TINQ: FOR from 2 to  2.147484E+09: an INTEGER counter cannot "
                                 "pass 2147483647, the loop would never end"),
                  std::string::npos)
            << err;
        EXPECT_LT(lines("out.log").size(), 400u) << "the run wrote on";
        EXPECT_LT(lines("T.DBG").size(), 400u) << "the listing grew on";
    }
}

} // namespace

namespace {

// A transient whose histories will take hundreds of megabytes says their size before its first
// step (or, on a disk without that room, is refused with it); the run is stopped as soon as it
// has said it.
TEST_F(Limits, ALongTransientSaysTheSizeOfItsHistoriesFirst) {
    put("run.cmd", square(3, "SOLVE 0,1000000,0.001,0,0,0,1,0,0,0,0"));
    const pid_t pid = start("P", "run.cmd", "");
    const std::string will = " The histories of 1000000 steps will take";
    const std::string would = " ERROR: the histories of 1000000 steps would take";
    int status = 0;
    bool ended = false;
    for (int look = 0; look < 12000 && !holds("err.log", will) && !holds("err.log", would);
         ++look) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        ::usleep(10000);
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        status = wait_end(pid);
    }
    const std::string err = text("err.log");
    ASSERT_TRUE(holds("err.log", will) || holds("err.log", would)) << err;
    const std::regex size(R"(steps w(?:ill|ould) take +([\d.]+) MB \(P\.OUT +([\d.]+) MB, P\.TEP +([\d.]+) MB\))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, size)) << err;
    // The parts add up to the whole, and the whole is what a million steps of this mesh take:
    // at least its 16 node records and 9 element records of 18 characters each a step.
    EXPECT_NEAR(std::stod(m[2]) + std::stod(m[3]), std::stod(m[1]), 0.2);
    EXPECT_GT(std::stod(m[1]), 1e6 * (16 + 9) * 18 / 1e6);
    EXPECT_TRUE(holds("P.DBG", will) || holds("P.DBG", would)) << text("P.DBG");
    EXPECT_TRUE(WIFEXITED(status)) << err;
}

} // namespace
