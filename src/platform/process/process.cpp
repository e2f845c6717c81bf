#include "platform/process/process.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "platform/memory/memory_room.hpp"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace korvid::process {

namespace {

std::vector<std::string> g_args;
void (*g_start_check)() = nullptr;
void (*g_last_words)() = nullptr;

bool executable(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// The entries of a folder named like one of `leaves` without regard to case: for each, the
// first in the folder's own order, as a case-insensitive look-up of that name alone finds it.
// One pass over the folder for all of them: a program is looked for in every folder of PATH,
// which holds thousands of entries, and the same folder was read once for each form of a name.
std::vector<std::string> first_matches(const std::filesystem::path& folder,
                                       const std::vector<std::string>& leaves) {
    std::vector<std::string> found(leaves.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return found;
    size_t open = leaves.size();
    while (open > 0) {
        const dirent* e = ::readdir(dir);
        if (!e) break;
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        for (size_t k = 0; k < leaves.size(); ++k)
            if (found[k].empty() && fio::iequal_names(name, leaves[k])) {
                found[k] = std::string(name);
                --open;
            }
    }
    ::closedir(dir);
    return found;
}

// The file of a program name: as given, matched without regard to case, with or without a
// trailing ".EXE". A form whose name exists exactly is that file or none; otherwise the first
// entry of its folder matching it without regard to case. The folders of the name are matched
// the same way, their exact names first.
std::string locate_in(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    std::string base = folder.empty() ? name : folder + name;
    std::vector<std::string> forms{base};
    if (base.size() > 4 &&
        fio::iequal_names(std::string_view(base).substr(base.size() - 4), ".EXE"))
        forms.push_back(base.substr(0, base.size() - 4));
    const fs::path whole(base);
    // The folder as the case-insensitive look-up leaves it ("." parts dropped); a folder not
    // there under its exact name takes the look-up of each form whole.
    fs::path cur = whole.is_absolute() ? whole.root_path() : fs::path();
    bool exact_folder = true;
    std::error_code ec;
    for (const fs::path& part : whole.relative_path().parent_path()) {
        const std::string p = part.string();
        if (p.empty() || p == ".") continue;
        if (p == ".." || fs::exists(cur / part, ec)) {
            cur /= part;
            continue;
        }
        exact_folder = false;
        break;
    }
    if (!exact_folder) {
        for (const std::string& f : forms) {
            if (executable(f)) return f;
            if (auto found = fio::find_in_current(f); found && executable(*found)) return *found;
        }
        return {};
    }
    std::vector<std::string> leaves;
    for (const std::string& f : forms) leaves.push_back(fs::path(f).filename().string());
    std::vector<std::string> matches;
    for (size_t k = 0; k < forms.size(); ++k) {
        if (executable(forms[k])) return forms[k];
        if (leaves[k].empty() || leaves[k] == "." || leaves[k] == "..") continue;
        if (fs::exists(cur / leaves[k], ec)) continue; // there exactly, but no program
        if (matches.empty()) matches = first_matches(cur, leaves);
        if (matches[k].empty()) continue;
        const std::string f = (cur / matches[k]).string();
        if (executable(f)) return f;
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

// The variable that names, in a started program's environment, the descriptor of the keys its
// starter passes on.
constexpr std::string_view kKeyVariable = "KORVID_KEY_FD";
// How often the starter looks for keys and a stop signal to pass on while a program runs.
constexpr std::chrono::milliseconds kKeyLook{20};

constexpr size_t kErrorTail = 4096;
constexpr int kEscKey = 27;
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

// Reads both outputs of a child until both end: each is passed through to ours as it comes, the
// end of the standard error is kept and the standard output is cut into whole lines for the
// starter. On a thread of its own the child never waits for the starter's use of its lines;
// where no thread can be had, the starter reads them itself between its looks for keys.
class OutputReader {
  public:
    OutputReader(int out_fd, int err_fd, std::string& err_tail, LineQueue& queue)
        : fds_{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}},
          open_(int(out_fd >= 0) + int(err_fd >= 0)), err_tail_(err_tail), queue_(queue),
          buf_(1 << 16) {}

    // Waits up to timeout_ms (-1: until something comes) and takes what came; false once both
    // outputs have ended (the queue is then told so).
    bool step(int timeout_ms) {
        if (open_ <= 0) return false;
        // A negative descriptor (an output that is not ours to read) is left out by poll.
        const int ready = ::poll(fds_, 2, timeout_ms);
        if (ready < 0 && errno != EINTR) open_ = 0;
        for (int i = 0; ready > 0 && i < 2; ++i) {
            if (fds_[i].fd < 0 || fds_[i].revents == 0) continue;
            const ssize_t n = ::read(fds_[i].fd, buf_.data(), buf_.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) {
                fds_[i].fd = -1;
                --open_;
                continue;
            }
            if (i == 1) {
                (void)pass_on(STDERR_FILENO, buf_.data(), size_t(n));
                keep_tail(err_tail_, buf_.data(), size_t(n));
                continue;
            }
            take_output(size_t(n));
        }
        if (open_ > 0) return true;
        cut_tail(err_tail_);
        std::lock_guard lock(queue_.mu);
        if (!partial_.empty()) queue_.lines.push_back(std::move(partial_)); // the last, unended
        queue_.ended = true;
        queue_.ready.notify_one();
        return false;
    }

  private:
    void take_output(size_t n) {
        passing_ = passing_ && pass_on(STDOUT_FILENO, buf_.data(), n);
        std::vector<std::string> whole;
        for (size_t k = 0; k < n; ++k) {
            const char c = buf_[k];
            // A carriage return that does not end the line starts it again, as on a terminal
            // (a progress count written over itself).
            if (carriage_return_ && c != '\n') partial_.clear();
            carriage_return_ = c == '\r';
            if (carriage_return_) continue;
            if (c == '\n' || partial_.size() >= kLongestLine) {
                whole.push_back(std::move(partial_));
                partial_.clear();
            }
            if (c != '\n') partial_ += c;
        }
        if (whole.empty()) return;
        std::lock_guard lock(queue_.mu);
        for (std::string& l : whole) queue_.lines.push_back(std::move(l));
        queue_.ready.notify_one();
    }

    pollfd fds_[2];
    int open_;
    std::string& err_tail_;
    LineQueue& queue_;
    std::vector<char> buf_;
    std::string partial_;
    bool passing_ = true, carriage_return_ = false;
};

void read_outputs(int out_fd, int err_fd, std::string& err_tail, LineQueue& queue) {
    // Our standard output may be a pipe whose reader has gone: the write then fails on this
    // thread alone instead of ending the starter, and the program's lines still come.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    OutputReader reader(out_fd, err_fd, err_tail, queue);
    while (reader.step(-1)) {
    }
}

// The keys passed on to a started program: a pipe whose read end the program inherits (named
// in its environment) and whose write end we fill from the feed while it runs. We keep the read
// end too: a write never meets a closed pipe, and what the program left unread is taken back.
class KeyPipe {
  public:
    explicit KeyPipe(const KeyFeed& feed) : feed_(feed) {
        if (!feed_.take) return;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        read_end_ = fds[0];
        write_end_ = fds[1];
        // Above the standard descriptors, which the program's own outputs replace.
        if (read_end_ < 3) {
            const int moved = ::fcntl(read_end_, F_DUPFD_CLOEXEC, 3);
            ::close(read_end_);
            read_end_ = moved;
        }
        // A program that does not read its keys never blocks us: what does not fit waits here.
        ::fcntl(write_end_, F_SETFL, ::fcntl(write_end_, F_GETFL) | O_NONBLOCK);
        if (read_end_ < 0) close_ends();
    }
    ~KeyPipe() { close_ends(); }
    KeyPipe(const KeyPipe&) = delete;
    KeyPipe& operator=(const KeyPipe&) = delete;

    bool active() const { return write_end_ >= 0; }
    int read_end() const { return read_end_; }

    // Writes what came from the feed since the last look, as far as the pipe takes it.
    void pass() {
        if (!active()) return;
        pending_ += feed_.take();

        while (!pending_.empty()) {
            const ssize_t w = ::write(write_end_, pending_.data(), pending_.size());
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            pending_.erase(0, size_t(w));
        }
    }

    // After the program's end: what it did not read goes back to the feed, in order.
    void give_back() {
        if (!active()) return;
        std::string unread;
        ::fcntl(read_end_, F_SETFL, ::fcntl(read_end_, F_GETFL) | O_NONBLOCK);
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(read_end_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            unread.append(buf, size_t(n));
        }
        unread += pending_;
        pending_.clear();
        close_ends();
        if (feed_.untaken) feed_.untaken(unread);
    }

  private:
    void close_ends() {
        for (int* fd : {&read_end_, &write_end_})
            if (*fd >= 0) ::close(*fd), *fd = -1;
    }

    const KeyFeed& feed_;
    int read_end_ = -1, write_end_ = -1;
    std::string pending_; // taken from the feed, not yet in the pipe (it was full)
};

// The environment of a started program: ours, with the descriptor of its own keys when it has
// one; a descriptor named by our own starter is ours alone and is not passed further.
// The hold of the folder is passed on the same way: a program started under it works under it.
std::vector<std::string> child_environment(int key_fd, int hold_fd) {
    const std::string prefix = std::string(kKeyVariable) + "=";
    const std::string held = std::string(held_folder_variable()) + "=";
    const std::string lock = std::string(held_lock_variable()) + "=";
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view v(*e);
        if (v.rfind(prefix, 0) != 0 && v.rfind(held, 0) != 0 && v.rfind(lock, 0) != 0)
            env.emplace_back(*e);
    }
    if (key_fd >= 0) env.push_back(prefix + std::to_string(key_fd));
    if (std::string entry = held_folder_entry(); !entry.empty()) env.push_back(std::move(entry));
    if (hold_fd >= 0) env.push_back(lock + std::to_string(hold_fd));
    return env;
}

// Hands the queued lines to `shown` as they come, until the child's outputs have ended, and
// passes the keys on meanwhile, and a stop signal that came to us. With `reader`, no thread reads
// the outputs: each look reads them first.
void show_lines(LineQueue& queue, const OutputLines& shown, KeyPipe& keys, pid_t child,
                OutputReader* reader = nullptr) {
    bool stop_passed = false;
    for (;;) {
        if (reader) (void)reader->step(int(kKeyLook.count()));
        std::vector<std::string> batch;
        bool ended;
        {
            std::unique_lock lock(queue.mu);
            const auto ready = [&] { return !queue.lines.empty() || queue.ended; };
            if (!reader) queue.ready.wait_for(lock, kKeyLook, ready);
            batch.swap(queue.lines);
            ended = queue.ended;
        }
        if (!batch.empty() && shown) shown(batch);
        keys.pass();
        if (!stop_passed && stop_signal() != 0) {
            pass_stop_on(child);
            stop_passed = true;
        }
        if (ended) return;
    }
}

// What the child needs until its exec, read by it on its own stack.
struct ChildStart {
    const char* file;
    char* const* argv;
    char* const* envp;
    int errors, output, keys, exec_status; // write ends and the key pipe's read end, or -1
    int hold;            // the folder's lock, kept open in the program (-1: not passed)
    int starter_gone;    // the signal the program gets when its starter ends
    pid_t parent;
};

// The child's side of start_child: only async-signal-safe calls until exec.
int child_main(void* arg) {
    const ChildStart& c = *static_cast<const ChildStart*>(arg);
    ::prctl(PR_SET_PDEATHSIG, c.starter_gone);
    if (::getppid() != c.parent) ::_exit(127); // the starter is already gone
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction sa {};
        if (::sigaction(sig, nullptr, &sa) != 0 || sa.sa_handler == SIG_DFL ||
            sa.sa_handler == SIG_IGN)
            continue;
        // A stop signal our own starter set aside stays set aside for the program too.
        sa.sa_handler = set_aside(sig) ? SIG_IGN : SIG_DFL;
        sa.sa_flags = 0;
        (void)::sigaction(sig, &sa, nullptr);
    }
    if (c.hold >= 0) ::fcntl(c.hold, F_SETFD, 0); // the folder stays held while it runs
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (c.errors >= 0) ::dup2(c.errors, STDERR_FILENO); // the copy is kept over exec
    if (c.output >= 0) ::dup2(c.output, STDOUT_FILENO);
    if (c.keys >= 0) ::fcntl(c.keys, F_SETFD, 0); // the program's keys stay open over exec
    ::execve(c.file, c.argv, c.envp);
    const int e = errno;
    (void)!::write(c.exec_status, &e, sizeof e);
    ::_exit(127);
}

// Starts the child, which writes its exec's errno to exec_status when the exec fails; its pid,
// or -1. The child shares kvd's memory until its exec, on a stack of its own: a copy of tens of
// megabytes would cost more than the program's start, and every page kvd writes afterwards a
// fault. No handler of kvd may run in it: every signal is held until the child has put each
// caught one back to its default (its handlers are its own), and it then starts the program
// with none held.
pid_t start_child(const ChildStart& c) {
    constexpr size_t kStack = size_t(1) << 16;
    const std::unique_ptr<char[]> stack(new char[kStack]);
    sigset_t all, held;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &held);
    const pid_t pid = ::clone(child_main, stack.get() + kStack, CLONE_VM | CLONE_VFORK | SIGCHLD,
                              const_cast<ChildStart*>(&c));
    ::pthread_sigmask(SIG_SETMASK, &held, nullptr);
    return pid;
}

// Starts file with args and waits. The child is bound to this process: when the starting
// process dies (even by SIGKILL) the kernel kills the child, so no program outlives kvd.
// A program of the run (pass_hold) works under the run's hold of the folder, which it keeps
// until it ends, and ends its step when its starter ends; any other ends with its starter.
ChildEnd spawn_and_wait(const std::string& file, std::vector<std::string> args, bool keep_errors,
                        const OutputLines& shown = nullptr, const KeyFeed& feed = {},
                        bool pass_hold = false) {
    ChildEnd end;
    // Every program started here works under the run's hold of the folder.
    if (end.refused = hold_folder(); !end.refused.empty()) return end;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    fio::flush_all();
    KeyPipe keys(feed);
    // Whatever way the start ends, keys the program did not read go back.
    struct GiveBack {
        KeyPipe& k;
        ~GiveBack() { k.give_back(); }
    } give_back{keys};
    // Keys that wait already are in the pipe before the program can first look.
    keys.pass();
    const int key_fd = keys.read_end();
    const int hold = pass_hold ? held_lock() : -1;
    std::vector<std::string> env = child_environment(keys.active() ? key_fd : -1, hold);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The loop also passes a stop signal on: every program started with its lines shown or its
    // keys fed.
    const bool waiting_loop = shown || keys.active();
    keep_errors = keep_errors || waiting_loop;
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
    program_runs(true);
    // However the wait ends, the program is no longer ours to stop.
    struct Ran {
        ~Ran() { program_runs(false); }
    } ran;
    const ChildStart start{.file = file.c_str(),
                           .argv = argv.data(),
                           .envp = envp.data(),
                           .errors = errors[1],
                           .output = output[1],
                           .keys = key_fd,
                           .exec_status = exec_status[1],
                           .hold = hold,
                           .starter_gone = pass_hold ? kStarterGoneSignal : SIGKILL,
                           .parent = parent};
    const pid_t pid = start_child(start);
    if (pid > 0) running_child(pid);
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
    if (waiting_loop) {
        LineQueue queue;
        std::thread reader;
        try {
            reader = std::thread(read_outputs, output[0], errors[0], std::ref(end.errors),
                                 std::ref(queue));
        } catch (const std::system_error&) {
            // No thread can be had (a limit of memory or of processes): the program runs all
            // the same, its outputs read here between the looks for keys.
        }
        // The reader is joined however the hand-over ends.
        struct Join {
            std::thread& t;
            ~Join() {
                if (t.joinable()) t.join();
            }
        } join{reader};
        if (reader.joinable()) {
            show_lines(queue, shown, keys, pid);
        } else {
            OutputReader here(output[0], errors[0], end.errors, queue);
            show_lines(queue, shown, keys, pid, &here);
        }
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
                       const OutputLines& shown = nullptr, const KeyFeed& keys = {}) {
    std::string file = locate(path);
    if (file.empty()) return {};
    std::vector<std::string> args{file};
    for (auto& a : split_arguments(command_line)) args.push_back(a);
    // The programs run_child starts (those that keep their errors) are the run's own.
    return spawn_and_wait(file, std::move(args), keep_errors, shown, keys, keep_errors);
}

// The descriptor of the keys our starter passes on to us (run_child), or -1: only a pipe is
// taken, whatever the variable names.
int passed_keys() {
    static const int fd = [] {
        const char* v = std::getenv(std::string(kKeyVariable).c_str());
        if (!v) return -1;
        const std::string_view text(v);
        int n = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        struct stat st {};
        if (ec != std::errc() || end != text.data() + text.size() || n < 3 ||
            ::fstat(n, &st) != 0 || !S_ISFIFO(st.st_mode))
            return -1;
        ::fcntl(n, F_SETFD, FD_CLOEXEC); // not for the programs we start in turn
        return n;
    }();
    return fd;
}

// One byte waiting on a descriptor, taken; -1 at once when none is (or at its end).
int waiting_byte(int fd) {
    unsigned char c = 0;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && ::read(fd, &c, 1) == 1 ? c : -1;
}

} // namespace

ChildEnd run_child(const std::string& path, const std::string& command_line,
                   const OutputLines& shown, const KeyFeed& keys) {
    return start_located(path, command_line, true, shown, keys);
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
    // A program that looks at its keys stops at its next look when a stop signal comes.
    take_stop_signals_at_key_test();
    if (stop_signal() != 0) return kEscKey;
    if (const int fd = passed_keys(); fd >= 0)
        if (const int key = waiting_byte(fd); key >= 0) return key;
    termios saved{};
    bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) { // one key, no echo, no Enter, no wait: only for the moment of the test
        termios raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    const int key = waiting_byte(STDIN_FILENO);
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
}

void beep(int frequency, int duration_ms) {
    (void)frequency;
    (void)duration_ms;
}

namespace {

// A program whose memory runs out where nothing of its own catches it (a failed new, a thread
// that cannot be had) ends by name with what there was, exit 1, instead of an abort: the files
// it writes whole were not put in place, so they keep what they held.
[[noreturn]] void on_terminate() {
    memory::give_back_room();
    bool memory_short = false, no_thread = false;
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            memory_short = true;
        } catch (const std::system_error& err) {
            no_thread = err.code() == std::errc::resource_unavailable_try_again;
        } catch (...) {
        }
    }
    if (!memory_short && !no_thread) std::abort();
    // The line with what there is needs memory itself: where none is left, a plain one.
    std::string line;
    try {
        line = no_thread ? " ERROR: " + program_name() + " cannot start a thread; " +
                               memory::megabytes(memory::memory_room().bytes) + " to be had (" +
                               memory::memory_room().bound + ")"
                         : memory::out_of_memory_line(program_name());
        line += "\n";
    } catch (...) {
        line.clear();
    }
    if (line.empty()) {
        // Where not even the line can be had, it is made without memory.
        memory::say_no_room(program_invocation_short_name, nullptr, 0);
    } else {
        (void)pass_on(STDERR_FILENO, line.data(), line.size());
    }
    // What the units hold behind (a session file, a listing) goes out at its last whole line.
    try {
        fio::flush_all();
        if (g_last_words) g_last_words();
    } catch (...) {
    }
    std::_Exit(1);
}

} // namespace

std::string program_name() {
    return g_args.empty() ? std::string("the program")
                          : std::filesystem::path(g_args.front()).filename().string();
}

void set_start_check(void (*check)()) { g_start_check = check; }

void set_last_words(void (*words)()) { g_last_words = words; }

void set_arguments(int argc, char** argv) {
    if (g_start_check) g_start_check();
    g_args.assign(argv, argv + argc);
    std::set_terminate(on_terminate);
    memory::fit_to_limits();
    memory::set_aside_room();
    install_stops();
    keep_starters_lock();
}

int argument_count() { return g_args.empty() ? 0 : static_cast<int>(g_args.size()) - 1; }

std::string argument(int i) {
    return i >= 1 && i < static_cast<int>(g_args.size()) ? g_args[static_cast<size_t>(i)]
                                                         : std::string();
}

} // namespace korvid::process
