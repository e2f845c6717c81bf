#include "platform/process/process.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korvid::process {

namespace {

std::vector<std::string> g_args;

bool executable(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// The file of a program name: as given, matched without regard to case, with or without a
// trailing ".EXE".
std::string locate_in(const std::string& folder, const std::string& name) {
    std::string base = folder.empty() ? name : folder + name;
    std::vector<std::string> forms{base};
    if (base.size() > 4 &&
        fio::iequal_names(std::string_view(base).substr(base.size() - 4), ".EXE"))
        forms.push_back(base.substr(0, base.size() - 4));
    for (const std::string& f : forms) {
        if (executable(f)) return f;
        if (auto found = fio::find_in_current(f); found && executable(*found)) return *found;
    }
    return {};
}

std::string locate(const std::string& path) {
    std::string p = fio::native_path(path);
    if (p.empty()) return {};
    if (p.find('/') != std::string::npos) return locate_in("", p);
    for (const std::string& folder : {std::string("./"), fio::program_folder()}) {
        std::string f = locate_in(folder, p);
        if (!f.empty()) return f;
    }
    const char* env = std::getenv("PATH");
    std::string dirs = env ? env : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string f = locate_in(dir + "/", p);
            if (!f.empty()) return f;
        }
        start = end + 1;
    }
    return {};
}

// Arguments of a command line: blank-separated, double quotes group blanks into one argument.
std::vector<std::string> split_arguments(const std::string& line) {
    std::vector<std::string> args;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) args.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) args.push_back(cur);
    return args;
}

constexpr size_t kErrorTail = 4096;
// A line longer than this is handed over in pieces of this length.
constexpr size_t kLongestLine = 4096;

// Writes a run of bytes whole to one of our own descriptors; false when it cannot.
bool pass_on(int fd, const char* buf, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = ::write(fd, buf + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += size_t(w);
    }
    return true;
}

void keep_tail(std::string& tail, const char* buf, size_t n) {
    tail.append(buf, n);
    if (tail.size() > 2 * kErrorTail) tail.erase(0, tail.size() - kErrorTail);
}

void cut_tail(std::string& tail) {
    if (tail.size() > kErrorTail) tail.erase(0, tail.size() - kErrorTail);
}

// Passes the child's standard error through to ours and keeps its end.
void drain_errors(int fd, std::string& tail) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        (void)pass_on(STDERR_FILENO, buf, size_t(n));
        keep_tail(tail, buf, size_t(n));
    }
    cut_tail(tail);
}

// The whole lines of a child's standard output, from the thread that reads it to the thread
// that started the child.
struct LineQueue {
    std::mutex mu;
    std::condition_variable ready;
    std::vector<std::string> lines;
    bool ended = false; // both of the child's outputs are closed
};

// Reads both outputs of a child until both end, on a thread of its own: each is passed through
// to ours as it comes, the end of the standard error is kept and the standard output is cut
// into whole lines for the starter. The child never waits for the starter's use of its lines.
void read_outputs(int out_fd, int err_fd, std::string& err_tail, LineQueue& queue) {
    // Our standard output may be a pipe whose reader has gone: the write then fails on this
    // thread alone instead of ending the starter, and the program's lines still come.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    bool passing = true, carriage_return = false;
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    int open = 2;
    std::string partial;
    std::vector<char> buf(1 << 16);
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buf.data(), buf.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) { // a negative descriptor is left out by poll
                fds[i].fd = -1;
                --open;
                continue;
            }
            if (i == 1) {
                (void)pass_on(STDERR_FILENO, buf.data(), size_t(n));
                keep_tail(err_tail, buf.data(), size_t(n));
                continue;
            }
            passing = passing && pass_on(STDOUT_FILENO, buf.data(), size_t(n));
            std::vector<std::string> whole;
            for (ssize_t k = 0; k < n; ++k) {
                const char c = buf[size_t(k)];
                // A carriage return that does not end the line starts it again, as on a
                // terminal (a progress count written over itself).
                if (carriage_return && c != '\n') partial.clear();
                carriage_return = c == '\r';
                if (carriage_return) continue;
                if (c == '\n' || partial.size() >= kLongestLine) {
                    whole.push_back(std::move(partial));
                    partial.clear();
                }
                if (c != '\n') partial += c;
            }
            if (whole.empty()) continue;
            std::lock_guard lock(queue.mu);
            for (std::string& l : whole) queue.lines.push_back(std::move(l));
            queue.ready.notify_one();
        }
    }
    cut_tail(err_tail);
    std::lock_guard lock(queue.mu);
    if (!partial.empty()) queue.lines.push_back(std::move(partial)); // the last, unended line
    queue.ended = true;
    queue.ready.notify_one();
}

// Hands the queued lines to `shown` as they come, until the child's outputs have ended.
void show_lines(LineQueue& queue, const OutputLines& shown) {
    for (;;) {
        std::vector<std::string> batch;
        bool ended;
        {
            std::unique_lock lock(queue.mu);
            queue.ready.wait(lock, [&] { return !queue.lines.empty() || queue.ended; });
            batch.swap(queue.lines);
            ended = queue.ended;
        }
        if (!batch.empty()) shown(batch);
        if (ended) return;
    }
}

// Starts file with args and waits. The child is bound to this process: when the starting
// process dies (even by SIGKILL) the kernel kills the child, so no program outlives kvd.
ChildEnd spawn_and_wait(const std::string& file, std::vector<std::string> args, bool keep_errors,
                        const OutputLines& shown = nullptr) {
    ChildEnd end;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fio::flush_all();
    keep_errors = keep_errors || shown;
    int errors[2] = {-1, -1}, output[2] = {-1, -1}, exec_status[2];
    const auto close_pipe = [](int(&p)[2]) {
        for (int& fd : p)
            if (fd >= 0) ::close(fd), fd = -1;
    };
    if (keep_errors && ::pipe2(errors, O_CLOEXEC) != 0) return end;
    if (shown && ::pipe2(output, O_CLOEXEC) != 0) {
        close_pipe(errors);
        return end;
    }
    if (::pipe2(exec_status, O_CLOEXEC) != 0) {
        close_pipe(errors);
        close_pipe(output);
        return end;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) { // only async-signal-safe calls until exec
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127); // the starter is already gone
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (errors[1] >= 0) ::dup2(errors[1], STDERR_FILENO); // the copy is kept over exec
        if (output[1] >= 0) ::dup2(output[1], STDOUT_FILENO);
        ::execve(file.c_str(), argv.data(), environ);
        const int e = errno;
        (void)!::write(exec_status[1], &e, sizeof e);
        ::_exit(127);
    }
    for (int* write_end : {&errors[1], &output[1]}) // the child's ends: ours must not keep them
        if (*write_end >= 0) ::close(*write_end), *write_end = -1;
    ::close(exec_status[1]);
    if (pid < 0) {
        close_pipe(errors);
        close_pipe(output);
        ::close(exec_status[0]);
        return end;
    }
    int exec_errno = 0;
    ssize_t got;
    while ((got = ::read(exec_status[0], &exec_errno, sizeof exec_errno)) < 0 && errno == EINTR) {
    }
    ::close(exec_status[0]);
    end.started = got == 0; // the pipe closed on a successful exec, unwritten
    if (shown) {
        LineQueue queue;
        std::thread reader(read_outputs, output[0], errors[0], std::ref(end.errors),
                           std::ref(queue));
        // The reader is joined however the hand-over ends.
        struct Join {
            std::thread& t;
            ~Join() { t.join(); }
        } join{reader};
        show_lines(queue, shown);
    } else if (keep_errors) {
        drain_errors(errors[0], end.errors);
    }
    close_pipe(errors);
    close_pipe(output);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return end;
    if (!end.started) return end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        end.code = 128 + end.signal;
    }
    return end;
}

} // namespace

namespace {

ChildEnd start_located(const std::string& path, const std::string& command_line, bool keep_errors,
                       const OutputLines& shown = nullptr) {
    std::string file = locate(path);
    if (file.empty()) return {};
    std::vector<std::string> args{file};
    for (auto& a : split_arguments(command_line)) args.push_back(a);
    return spawn_and_wait(file, std::move(args), keep_errors, shown);
}

} // namespace

ChildEnd run_child(const std::string& path, const std::string& command_line,
                   const OutputLines& shown) {
    return start_located(path, command_line, true, shown);
}

int run_program(const std::string& path, const std::string& command_line) {
    return start_located(path, command_line, false).code;
}

int run_command(const std::string& line) {
    return spawn_and_wait("/bin/sh", {"/bin/sh", "-c", line}, false).code;
}

void pause_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool console_pause() {
    std::string line;
    return fio::read_line(fio::kConsole, line).ok();
}

int poll_key() {
    termios saved{};
    bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) { // one key, no echo, no Enter, no wait: only for the moment of the test
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char c = 0;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    bool got = poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(STDIN_FILENO, &c, 1) == 1;
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got ? c : -1;
}

void beep(int frequency, int duration_ms) {
    (void)frequency;
    (void)duration_ms;
}

void set_arguments(int argc, char** argv) { g_args.assign(argv, argv + argc); }

int argument_count() { return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1; }

std::string argument(int i) {
    return i >= 1 && i < static_cast<int>(g_args.size()) ? g_args[static_cast<size_t>(i)]
                                                         : std::string();
}

} // namespace korvid::process
