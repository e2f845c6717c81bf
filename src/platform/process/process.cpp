#include "platform/process/process.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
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

// Passes the child's standard error through to ours and keeps its end.
void drain_errors(int fd, std::string& tail) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(STDERR_FILENO, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += w;
        }
        tail.append(buf, size_t(n));
        if (tail.size() > 2 * kErrorTail) tail.erase(0, tail.size() - kErrorTail);
    }
    if (tail.size() > kErrorTail) tail.erase(0, tail.size() - kErrorTail);
}

// Starts file with args and waits. The child is bound to this process: when the starting
// process dies (even by SIGKILL) the kernel kills the child, so no program outlives kvd.
ChildEnd spawn_and_wait(const std::string& file, std::vector<std::string> args, bool keep_errors) {
    ChildEnd end;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fio::flush_all();
    int errors[2] = {-1, -1}, exec_status[2];
    if (keep_errors && ::pipe2(errors, O_CLOEXEC) != 0) return end;
    if (::pipe2(exec_status, O_CLOEXEC) != 0) {
        if (keep_errors) ::close(errors[0]), ::close(errors[1]);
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
        ::execve(file.c_str(), argv.data(), environ);
        const int e = errno;
        (void)!::write(exec_status[1], &e, sizeof e);
        ::_exit(127);
    }
    if (keep_errors) ::close(errors[1]);
    ::close(exec_status[1]);
    if (pid < 0) {
        if (keep_errors) ::close(errors[0]);
        ::close(exec_status[0]);
        return end;
    }
    int exec_errno = 0;
    ssize_t got;
    while ((got = ::read(exec_status[0], &exec_errno, sizeof exec_errno)) < 0 && errno == EINTR) {
    }
    ::close(exec_status[0]);
    end.started = got == 0; // the pipe closed on a successful exec, unwritten
    if (keep_errors) {
        drain_errors(errors[0], end.errors);
        ::close(errors[0]);
    }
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

ChildEnd start_located(const std::string& path, const std::string& command_line, bool keep_errors) {
    std::string file = locate(path);
    if (file.empty()) return {};
    std::vector<std::string> args{file};
    for (auto& a : split_arguments(command_line)) args.push_back(a);
    return spawn_and_wait(file, std::move(args), keep_errors);
}

} // namespace

ChildEnd run_child(const std::string& path, const std::string& command_line) {
    return start_located(path, command_line, true);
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
