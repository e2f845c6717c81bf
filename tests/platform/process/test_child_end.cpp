// How a started program ended (exit code, signal, its own error lines), that it never outlives
// the program that started it, and its console lines handed to its starter as they come.
#include "../../address_sanitizer.hpp"
#include "platform/process/process.hpp"

#include "../fio/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace korvid;

namespace {

class ChildEnd : public TempFolder {
  protected:
    static void script(const std::string& name, const std::string& body) {
        std::ofstream(name) << "#!/bin/sh\n" << body << "\n";
        chmod(name.c_str(), 0755);
    }
};

// One of our descriptors bound to another file for the life of the object.
class Redirect {
  public:
    Redirect(int fd, int to) : fd_(fd), saved_(::dup(fd)) { ::dup2(to, fd); }
    ~Redirect() {
        ::dup2(saved_, fd_);
        ::close(saved_);
    }

  private:
    int fd_, saved_;
};

// True while the process exists and is not a zombie waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

} // namespace

TEST_F(ChildEnd, ExitSignalAndErrorLinesAreTold) {
    script("ok", "echo fine");
    script("stops", "echo ' a line on the console'\n"
                    "echo ' ERROR: element 4 has no stiffness' >&2\nexit 2");
    script("killed", "kill -9 $$");
    const struct {
        const char* program;
        bool started, exited;
        int code, signal;
        const char* errors;
    } cases[] = {
        {"./ok", true, true, 0, 0, ""},
        {"./stops", true, true, 2, 0, " ERROR: element 4 has no stiffness\n"},
        {"./killed", true, false, 128 + SIGKILL, SIGKILL, ""},
        {"./missing", false, false, -1, 0, ""},
    };
    for (const auto& c : cases) {
        const process::ChildEnd end = process::run_child(c.program, "");
        EXPECT_EQ(end.started, c.started) << c.program;
        EXPECT_EQ(end.exited, c.exited) << c.program;
        EXPECT_EQ(end.code, c.code) << c.program;
        EXPECT_EQ(end.signal, c.signal) << c.program;
        EXPECT_EQ(end.errors, c.errors) << c.program;
        EXPECT_EQ(end.ok(), c.code == 0) << c.program;
    }
}

// The starter is killed while its program runs: the program ends with it.
TEST_F(ChildEnd, ProgramDoesNotOutliveItsStarter) {
    script("long", "echo $$ > long.pid\nexec sleep 30");
    const pid_t starter = fork();
    if (starter == 0) _exit(process::run_program("./long", ""));
    pid_t program = 0;
    for (int i = 0; i < 500 && program == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in("long.pid");
        in >> program;
    }
    ASSERT_GT(program, 0) << "the program did not start";
    ASSERT_TRUE(running(program));
    kill(starter, SIGKILL);
    waitpid(starter, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = !running(program);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended) << "the program outlived its starter";
    if (!ended) kill(program, SIGKILL);
}

// The program waits until its starter has seen its first line, so the lines must come while it
// runs, not when it ends. Lines come whole and in order (a line written in two pieces is one,
// its carriage return dropped; a carriage return inside a line starts it again; the last line
// needs no line end); our standard output still gets every byte, the program's error lines are
// still kept, and a key on our standard input still reaches it.
TEST_F(ChildEnd, LinesComeWholeWhileTheProgramRuns) {
    script("talks", "echo ' first step'\n"
                    "i=0; while [ ! -e go ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n"
                    "[ -e go ] || echo ' nobody saw the first step'\n"
                    "printf ' part'; sleep 0.1; printf 'ed line\\r\\n'\n"
                    "read key; echo \" key $key\"\n"
                    "printf ' 10%%\\r 20%%\\r counted\\n'\n"
                    "echo ' ERROR: element 4 has no stiffness' >&2\n"
                    "printf ' last, unended'\nexit 3");
    put("keys", "x\n");
    std::vector<std::string> lines;
    int batches = 0;
    process::ChildEnd end;
    {
        const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("keys", O_RDONLY);
        Redirect to_file(STDOUT_FILENO, out), from_file(STDIN_FILENO, in);
        ::close(out);
        ::close(in);
        end = process::run_child("./talks", "", [&](const std::vector<std::string>& batch) {
            ++batches;
            lines.insert(lines.end(), batch.begin(), batch.end());
            if (batch.front() == " first step") put("go", "");
        });
    }
    EXPECT_EQ(lines, (std::vector<std::string>{" first step", " parted line", " key x", " counted",
                                               " last, unended"}));
    EXPECT_GE(batches, 2);
    EXPECT_EQ(slurp("stdout.txt"),
              " first step\n parted line\r\n key x\n 10%\r 20%\r counted\n last, unended");
    EXPECT_TRUE(end.started);
    EXPECT_EQ(end.code, 3);
    EXPECT_EQ(end.errors, " ERROR: element 4 has no stiffness\n");
}

// A program that cannot start hands over nothing.
TEST_F(ChildEnd, NothingFromAProgramThatCannotStart) {
    int calls = 0;
    const process::ChildEnd end =
        process::run_child("./missing", "", [&](const std::vector<std::string>&) { ++calls; });
    EXPECT_FALSE(end.started);
    EXPECT_EQ(end.code, -1);
    EXPECT_EQ(calls, 0);
}

// Our standard output is a pipe nobody reads any more: the starter lives on, and the program's
// lines still come.
TEST_F(ChildEnd, LinesComeWhenOurStandardOutputIsGone) {
    script("talks", "echo ' one'\necho ' two'");
    int gone[2];
    ASSERT_EQ(::pipe(gone), 0);
    ::close(gone[0]);
    std::vector<std::string> lines;
    process::ChildEnd end;
    {
        Redirect to_nobody(STDOUT_FILENO, gone[1]);
        ::close(gone[1]);
        end = process::run_child("./talks", "", [&](const std::vector<std::string>& batch) {
            lines.insert(lines.end(), batch.begin(), batch.end());
        });
    }
    EXPECT_EQ(lines, (std::vector<std::string>{" one", " two"}));
    EXPECT_TRUE(end.ok());
}

// Keys of the starter's feed reach the program: those waiting at its start before it can look,
// later ones while it runs (here the second key is given only once the program has said that it
// waits for it). What it did not read goes back to the feed, and a program started with keys of
// its own starter does not pass them on to its own programs.
TEST_F(ChildEnd, KeysOfTheFeedReachTheProgramAndWhatItLeftComesBack) {
    const std::string one_key = "timeout 60 dd bs=1 count=1 2>/dev/null <&\"$KORVID_KEY_FD\"";
    script("keys", one_key + " > first\necho ' ready'\n" + one_key + " > second");
    // The feed is asked again every little while, so under load it may be asked several times
    // before the program is ready: each key is given once, whenever it is first asked for.
    bool ready = false, first_given = false, second_given = false;
    std::string back = "(none)";
    const process::KeyFeed feed{[&]() -> std::string {
                                    if (!ready)
                                        return std::exchange(first_given, true) ? "" : "\x1b";
                                    return std::exchange(second_given, true) ? "" : "qz";
                                },
                                [&](const std::string& unread) { back = unread; }};
    const process::ChildEnd end = process::run_child(
        "./keys", "",
        [&](const std::vector<std::string>& batch) {
            for (const std::string& l : batch) ready = ready || l == " ready";
        },
        feed);
    EXPECT_TRUE(end.ok());
    EXPECT_EQ(slurp("first"), "\x1b");
    EXPECT_EQ(slurp("second"), "q");
    EXPECT_EQ(back, "z");

    // A program that reads no key gives every key back; one started without a feed has no key
    // descriptor, whatever ours is.
    script("deaf", "echo \"${KORVID_KEY_FD:-none}\" > descriptor");
    bool given = false;
    const process::KeyFeed two_keys{[&] { return std::exchange(given, true) ? "" : "ab"; },
                                    [&](const std::string& unread) { back = unread; }};
    EXPECT_TRUE(process::run_child("./deaf", "", nullptr, two_keys).ok());
    EXPECT_NE(slurp("descriptor"), "none\n");
    EXPECT_EQ(back, "ab");
    ::setenv("KORVID_KEY_FD", "5", 1);
    EXPECT_EQ(process::run_program("./deaf", ""), 0);
    ::unsetenv("KORVID_KEY_FD");
    EXPECT_EQ(slurp("descriptor"), "none\n");
}

// A program starts with no signal held whatever its starter holds, and the starter's held
// signals and its handlers are as they were after the start.
TEST_F(ChildEnd, AProgramStartsWithNoSignalHeldAndItsStarterKeepsItsOwn) {
    script("mask", "exec grep -E '^SigBlk' /proc/self/status > mask.txt");
    static volatile sig_atomic_t caught = 0;
    struct sigaction ours {
    }, before{};
    ours.sa_handler = [](int) { caught = 1; };
    sigemptyset(&ours.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR2, &ours, &before), 0);
    sigset_t hold, was;
    sigemptyset(&hold);
    sigaddset(&hold, SIGUSR1);
    sigaddset(&hold, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &hold, &was), 0);

    const process::ChildEnd end = process::run_child("./mask", "");
    EXPECT_TRUE(end.ok());
    std::ifstream in("mask.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "SigBlk:\t0000000000000000");

    sigset_t now;
    pthread_sigmask(SIG_SETMASK, &was, &now);
    EXPECT_TRUE(sigismember(&now, SIGUSR1) && sigismember(&now, SIGTERM));
    EXPECT_FALSE(sigismember(&now, SIGUSR2));
    struct sigaction after {};
    sigaction(SIGUSR2, nullptr, &after);
    EXPECT_EQ(after.sa_handler, ours.sa_handler);
    if (after.sa_handler == ours.sa_handler) raise(SIGUSR2);
    EXPECT_EQ(caught, 1);
    sigaction(SIGUSR2, &before, nullptr);
}

// Where no thread can be had to read a program's lines (a limit of address space that leaves no
// room for a thread's stack), the program runs all the same: its lines come whole and in order,
// its error lines are kept, and its end is told.
TEST_F(ChildEnd, LinesComeWhereNoThreadCanBeHad) {
    if (korvid::test::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer's shadow memory leaves no room under an address-space limit";
    script("talks", "i=1\nwhile [ $i -le 300 ]; do echo \" line $i\"; i=$((i+1)); done\n"
                    "echo ' said on error' >&2\nexit 3");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
        // Room for a few small maps beyond what is mapped now, none for a thread's stack.
        std::ifstream status("/proc/self/status");
        std::string key;
        long kb = 0;
        while (status >> key && key != "VmSize:") status.ignore(4096, '\n');
        status >> kb;
        std::vector<std::string> got;
        got.reserve(400);
        bool thread_refused = false;
        {
            rlimit r{rlim_t(kb + 1024) * 1024, RLIM_INFINITY};
            ::setrlimit(RLIMIT_AS, &r);
            try {
                std::thread t([] {});
                t.join();
            } catch (const std::system_error&) {
                thread_refused = true;
            }
        }
        const process::ChildEnd end =
            process::run_child("./talks", "", [&](const std::vector<std::string>& lines) {
                for (const std::string& l : lines) got.push_back(l);
            });
        bool in_order = got.size() == 300;
        for (size_t i = 0; in_order && i < got.size(); ++i)
            in_order = got[i] == " line " + std::to_string(i + 1);
        const char verdict[] = {thread_refused ? 'T' : 't', in_order ? 'L' : 'l',
                                end.exited && end.code == 3 ? 'E' : 'e',
                                end.errors.find("said on error") != std::string::npos ? 'S' : 's'};
        (void)!::write(p[1], verdict, sizeof verdict);
        ::_exit(0);
    }
    ::close(p[1]);
    char v[4] = {};
    EXPECT_EQ(::read(p[0], v, 4), 4);
    ::close(p[0]);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(std::string(v, 4), "TLES") << "T: no thread could be had; L: the lines whole and in "
                                            "order; E: its end; S: its error line";
}
