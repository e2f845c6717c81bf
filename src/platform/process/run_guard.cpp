// The hold of a run on its folder's exchange files, and the signals that stop a program as Esc
// does.
#include "platform/process/run_guard.hpp"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace korvid::process {

namespace {

// ---- stop signals ----

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Atomic, not only sig_atomic_t: two stop signals sent at once may be handled on two threads at
// the same moment, and only one of them may be the first.
std::atomic<int> g_stop{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The values that mark a stop signal a starter passes on to the program it runs: the stop itself,
// or the end at once of a starter that got a second stop.
constexpr int kPassedOnMark = 0x4B56444F;
constexpr int kAtOnceMark = 0x4B56445F;
// 1: the program takes the stop signals; 2: only while a program it started runs; 0: not yet
// (its first look at its keys makes it take them); -1: never.
volatile sig_atomic_t g_takes_stops = 0;
volatile sig_atomic_t g_program_runs = 0;
// The program this one runs now (0: none), which an end at once takes with it.
std::atomic<pid_t> g_child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);
// The process that started this one, as it was at the start; and whether it is gone (its
// signal that it ended came: a program started here is told so by SIGHUP).
pid_t g_starter = 0;
volatile sig_atomic_t g_starter_gone = 0;
volatile sig_atomic_t g_told_of_starter = 0; // a program of this layer's start: it is told
volatile sig_atomic_t g_stopped_by_starters_end = 0;
// The stop signals our starter set aside (a job in the background ignores SIGINT, one under
// nohup SIGHUP): they start no stop, but one that comes while a stop is under way ends the
// program at once, as any second signal does.
volatile sig_atomic_t g_set_aside[NSIG] = {};
// What the program does, in the handler, before an end at once (only async-signal-safe calls).
std::atomic<AtOnceRoutine> g_at_once{nullptr};
static_assert(std::atomic<AtOnceRoutine>::is_always_lock_free);
// The starter's name, read at the start: a program whose starter ended names it.
char g_starter_name[32] = "";
// Where a stop is told besides standard error (a solver's log).
void (*g_stop_report)(std::string_view line) = nullptr;

// The same signal delivered again within this time of the first is the same stop: a wrapper that
// sends it to the program and to its process group (timeout, a scheduler) gives two at once.
// Another signal, or the same one later, is a second request: it ends the program at once.
constexpr int64_t kSameStopNs = 1'000'000'000;
std::atomic<int64_t> g_stop_at{0}; // when the first stop came (CLOCK_MONOTONIC, ns)
static_assert(std::atomic<int64_t>::is_always_lock_free);

int64_t monotonic_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Appends text to the line at `at` (async-signal-safe).
size_t put(char* line, size_t at, size_t room, const char* text) {
    while (*text && at + 1 < room) line[at++] = *text++;
    return at;
}

const char* short_signal_name(int sig) {
    return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP"
                                                                                 : "signal";
}

// The line a stop that ends the program at once leaves on standard error, after the program's
// own routine for it has run and said what it kept.
void say_ended_at_once(int sig, bool asked_by_starter, const char* kept) {
    char line[400];
    size_t n = put(line, 0, sizeof line, " ");
    n = put(line, n, sizeof line, program_invocation_short_name);
    n = put(line, n, sizeof line, asked_by_starter ? ": its starter's second " : ": a second ");
    n = put(line, n, sizeof line, short_signal_name(sig));
    n = put(line, n, sizeof line,
            " ends it at once; the files it writes whole keep what they held");
    n = put(line, n, sizeof line, kept);
    n = put(line, n, sizeof line, ".\n");
    (void)!::write(STDERR_FILENO, line, n);
}

// Only async-signal-safe calls: getppid, clock_gettime, write, sigaction, sigqueue, raise, the
// program's own routine for an end at once, and plain stores. The first signal of a program that
// looks at its keys is kept for its next look, and so is the same signal coming again at once;
// any other ends the program at once, unless it is its starter passing on a stop that reached
// this program already (a signal to the whole process group reaches both), or the starter's end
// (a program started here is told by SIGHUP): that is a stop when none came yet, and never a
// second one. An end at once takes the program this one runs with it, at once too.
void on_stop_signal(int sig, siginfo_t* info, void*) {
    const bool from_starter = info && g_starter > 1 && info->si_pid == g_starter;
    const bool queued = from_starter && info->si_code == SI_QUEUE;
    const bool passed_on = queued && info->si_value.sival_int == kPassedOnMark;
    const bool at_once = queued && info->si_value.sival_int == kAtOnceMark;
    // The system's word that the starter ended comes as a plain signal from its process; a
    // SIGHUP once it is gone is of its end too (the group it left, with this program held
    // still in it, is woken by one).
    const bool starter_ended =
        sig == SIGHUP && g_told_of_starter &&
        ((from_starter && info->si_code == SI_USER) || (g_starter > 1 && ::getppid() != g_starter));
    const bool takes = g_takes_stops == 1 || (g_takes_stops == 2 && g_program_runs != 0);
    if (starter_ended) {
        // Nobody reads what the program would go on to make: it ends its step, as on a stop,
        // whatever its starter set aside. One that takes no stops ends now.
        g_starter_gone = 1;
        if (g_stop != 0) return;
        if (takes) {
            int none = 0;
            if (g_stop.compare_exchange_strong(none, sig)) {
                g_stopped_by_starters_end = 1;
                g_stop_at = monotonic_ns();
            }
            return;
        }
        if (g_set_aside[sig]) return;
    } else if (!at_once) {
        if (passed_on && g_stop != 0) return;
        if (g_set_aside[sig] && g_stop == 0) return;
        if (takes) {
            int none = 0;
            if (g_stop.compare_exchange_strong(none, sig)) {
                g_stop_at = monotonic_ns();
                return;
            }
            // The first stop is being taken on another thread: its time is there in a moment.
            while (g_stop_at.load() == 0) {
            }
        }
        if (g_stop == sig && monotonic_ns() - g_stop_at.load() < kSameStopNs) return;
    }
    char kept[200] = "";
    if (const AtOnceRoutine routine = g_at_once.load()) {
        const size_t n = routine(kept, sizeof kept - 1);
        kept[n < sizeof kept ? n : sizeof kept - 1] = '\0';
    }
    if (g_stop != 0 || at_once) {
        say_ended_at_once(sig, at_once, kept);
        if (const pid_t child = g_child.load(); child > 0) {
            sigval mark{};
            mark.sival_int = kAtOnceMark;
            (void)::sigqueue(child, sig, mark);
        }
    }
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s : kStopSignals) ::sigaction(s, &dfl, nullptr);
    // Blocked while the handler runs: it ends the program as soon as the handler returns.
    ::raise(sig);
}

// A console that is gone (its reader ended) fails the writes to it, and the program goes on:
// a solver whose starter was killed still ends its step and puts its files in place.
void on_broken_pipe(int) {}

void install_stop_signals() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_starter = ::getppid();
        int told = 0;
        g_told_of_starter = ::prctl(PR_GET_PDEATHSIG, &told) == 0 && told == kStarterGoneSignal;
        if (std::FILE* comm =
                std::fopen(("/proc/" + std::to_string(g_starter) + "/comm").c_str(), "r")) {
            if (std::fgets(g_starter_name, sizeof g_starter_name, comm))
                g_starter_name[std::strcspn(g_starter_name, "\n")] = '\0';
            std::fclose(comm);
        }
        for (int s : kStopSignals) {
            struct sigaction old {};
            if (::sigaction(s, nullptr, &old) != 0) continue;
            g_set_aside[s] = old.sa_handler == SIG_IGN;
            struct sigaction act {};
            act.sa_sigaction = on_stop_signal;
            sigemptyset(&act.sa_mask);
            for (int t : kStopSignals) sigaddset(&act.sa_mask, t);
            act.sa_flags = SA_RESTART | SA_SIGINFO;
            ::sigaction(s, &act, nullptr);
        }
        struct sigaction pipe {};
        if (::sigaction(SIGPIPE, nullptr, &pipe) == 0 && pipe.sa_handler == SIG_DFL) {
            pipe.sa_handler = on_broken_pipe;
            sigemptyset(&pipe.sa_mask);
            pipe.sa_flags = SA_RESTART;
            ::sigaction(SIGPIPE, &pipe, nullptr);
        }
    });
}

// ---- the folder ----

constexpr std::string_view kHeldVariable = "KORVID_FOLDER_HELD";
constexpr std::string_view kLockVariable = "KORVID_FOLDER_LOCK_FD";
// How often a run that waits for the folder looks again.
constexpr int kWaitLookMs = 40;

struct Folder {
    std::mutex mu;
    std::atomic<bool> refused{false};
    int fd = -1;
    bool held = false;
    std::string path;   // the folder held (absolute)
    std::string holder; // this run's name, as a waiting run is shown it
    std::function<void(std::string_view)> notice;
};

Folder& folder() {
    static Folder f;
    return f;
}

std::string current_folder() {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::current_path(ec);
    return ec ? std::string() : p.string();
}

// The folder our starter holds and runs us under, when it is this one.
bool under_starters_hold(const std::string& here) {
    const char* v = std::getenv(std::string(kHeldVariable).c_str());
    return v && !here.empty() && here == v;
}

void say(Folder& f, std::string_view line) {
    if (f.notice) {
        f.notice(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    std::fflush(stderr);
}

// What the holder of the lock wrote into it: its name and process.
std::string holder_of(int fd) {
    char buf[256];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string who = n > 0 ? std::string(buf, size_t(n)) : std::string();
    while (!who.empty() && (who.back() == '\n' || who.back() == ' ')) who.pop_back();
    return who.empty() ? std::string("another run") : "the run of " + who;
}

bool no_wait() {
    const char* v = std::getenv(kNoWaitVariable);
    return v && *v && std::string_view(v) != "0";
}

} // namespace

std::string hold_folder() {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    const std::string here = current_folder();
    if (f.held && f.path == here) return {};
    if (under_starters_hold(here)) return {};
    if (f.fd >= 0) ::close(f.fd), f.fd = -1;
    f.held = false;
    bool waited = false;
    int fd = -1;
    for (;;) {
        fd = ::open(kFolderLock, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        // A lock file another user's run made is ours to read, not to write: a lock holds on a
        // descriptor open for reading all the same.
        if (fd < 0 && errno == EACCES)
            fd = ::open(kFolderLock, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            const int why = errno;
            struct stat st {};
            if (::lstat(kFolderLock, &st) == 0) {
                // There, and neither written nor read by this run: no turn can be taken with the
                // run that holds it.
                f.refused = true;
                return " ERROR: the lock file " + here + "/" + kFolderLock + " cannot be opened (" +
                       std::strerror(why) + "): this run cannot take its turn in the folder";
            }
            // No lock can be made where no exchange file can be written either: nothing to hold.
            f.held = true;
            f.path = here;
            return {};
        }
        bool locked = true;
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) { // a file system without locks: taken as it is
                locked = false;
                break;
            }
            const std::string who = holder_of(fd);
            if (no_wait()) {
                ::close(fd);
                f.refused = true;
                return " ERROR: the folder " + here + " is in use by " + who +
                       "; this run does not wait for it (" + kNoWaitVariable + " is set)";
            }
            if (const int sig = stop_signal(); sig != 0) {
                ::close(fd);
                f.refused = true;
                return " ERROR: " + signal_name(sig) + " came while this run waited for the " +
                       "folder " + here + ", in use by " + who;
            }
            if (!waited)
                say(f, " The folder is in use by " + who +
                           ": this run waits for it to end (runs in one folder take turns)");
            waited = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitLookMs));
        }
        // The run that let the folder go took its lock file away first: a lock got on that
        // file holds nothing, and the one in the folder now is taken instead.
        struct stat mine {
        }, there{};
        if (!locked || (::fstat(fd, &mine) == 0 && ::stat(kFolderLock, &there) == 0 &&
                        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino))
            break;
        ::close(fd);
    }
    const std::string name = (f.holder.empty() ? std::string("a run") : f.holder) + " (process " +
                             std::to_string(::getpid()) + ")\n";
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, name.data(), name.size(), 0);
    f.fd = fd;
    f.held = true;
    f.path = here;
    if (waited) say(f, " The folder is this run's now: it goes on");
    return {};
}

void let_folder_go() {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    if (f.fd < 0) return;
    // Taken away while still held, so that no run takes a lock on a file that is gone.
    (void)::unlink((f.path + "/" + kFolderLock).c_str());
    ::close(f.fd);
    f.fd = -1;
    f.held = false;
}

bool folder_held() {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    const std::string here = current_folder();
    return (f.held && f.path == here) || under_starters_hold(here);
}

bool folder_refused() { return folder().refused; }

void set_folder_holder(std::string name) {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    f.holder = std::move(name);
}

void set_folder_notice(std::function<void(std::string_view)> notice) {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    f.notice = std::move(notice);
}

std::string held_folder_entry() {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    const std::string here = current_folder();
    if ((f.held && f.path == here) || under_starters_hold(here))
        return std::string(kHeldVariable) + "=" + here;
    return {};
}

std::string_view held_folder_variable() { return kHeldVariable; }

int held_lock() {
    Folder& f = folder();
    std::lock_guard lock(f.mu);
    return f.held && f.path == current_folder() ? f.fd : -1;
}

std::string_view held_lock_variable() { return kLockVariable; }

void keep_starters_lock() {
    const char* v = std::getenv(std::string(kLockVariable).c_str());
    if (!v || !*v) return;
    char* end = nullptr;
    const long fd = std::strtol(v, &end, 10);
    struct stat st {};
    if (!end || *end != '\0' || fd < 3 || fd > INT32_MAX || ::fstat(int(fd), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return;
    ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}

void take_stop_signals(bool take) { g_takes_stops = take ? 1 : -1; }

void take_stop_signals_while_programs_run() { g_takes_stops = 2; }

void program_runs(bool runs) {
    g_program_runs = runs ? 1 : 0;
    if (!runs) g_child = 0;
}

void running_child(pid_t child) { g_child = child; }

bool set_aside(int signal) { return signal > 0 && signal < NSIG && g_set_aside[signal] != 0; }

bool starter_gone() { return g_starter_gone != 0; }

void set_at_once_routine(AtOnceRoutine routine) { g_at_once = routine; }

void set_stop_report(void (*report)(std::string_view line)) { g_stop_report = report; }

void take_stop_signals_at_key_test() {
    if (g_takes_stops == 0) g_takes_stops = 1;
}

int stop_signal() { return g_stop; }

std::string signal_name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

void install_stops() { install_stop_signals(); }

void hold_stop_signals(bool hold) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : kStopSignals) sigaddset(&stops, s);
    (void)::pthread_sigmask(hold ? SIG_BLOCK : SIG_UNBLOCK, &stops, nullptr);
}

void pass_stop_on(pid_t child) {
    if (g_stop == 0) return;
    sigval mark{};
    mark.sival_int = kPassedOnMark;
    (void)::sigqueue(child, g_stop, mark);
}

void report_stop(std::string_view program, int32_t step, int32_t steps) {
    const int sig = g_stop;
    if (sig == 0) return;
    std::string line = " " + std::string(program);
    const std::string starter = std::string(g_starter_name[0] ? g_starter_name : "the program") +
                                " (process " + std::to_string(g_starter) +
                                "), which started it, has ended";
    const std::string after =
        " after time step " + std::to_string(step) + " of " + std::to_string(steps);
    if (g_stopped_by_starters_end != 0)
        line += " stopped" + after + ": " + starter;
    else if (g_starter_gone != 0)
        line += " stopped by " + signal_name(sig) + after + "; " + starter;
    else
        line += " stopped by " + signal_name(sig) + after;
    line += ": its histories hold " + std::to_string(step) + " steps.";
    // Standard error may be a pipe to a starter that is gone: the program's own log has it too.
    if (g_stop_report) g_stop_report(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace korvid::process
