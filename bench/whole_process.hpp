// What the benchmarks that run whole programs share: a program run in a folder and timed from
// outside, the median of the rounds, and the peers found on PATH.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvid::bench {

namespace fs = std::filesystem;

struct Timing {
    double wall = 0, cpu = 0;
    long faults = 0; // page faults of the program and of the programs it started and waited for
    int status = -1;
};

// Runs argv in folder with its output thrown away and no input, and times it from outside.
inline Timing run_in(const fs::path& folder, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Timing t;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::FILE* null = std::fopen("/dev/null", "r+");
        if (null) {
            dup2(fileno(null), 0);
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return t;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0)
        if (errno != EINTR) return t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    t.faults = ru.ru_minflt + ru.ru_majflt;
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return t;
}

// The middle of the figures (the mean of the two in the middle for an even count).
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

inline void write_file(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// The first of the names found as a program on PATH; "" when none is.
inline std::string find_on_path(const std::vector<std::string>& names) {
    const char* env = std::getenv("PATH");
    std::string dirs = env ? env : "";
    for (const std::string& name : names)
        for (size_t b = 0; b <= dirs.size();) {
            size_t e = dirs.find(':', b);
            if (e == std::string::npos) e = dirs.size();
            const fs::path p = fs::path(dirs.substr(b, e - b)) / name;
            if (e > b && access(p.c_str(), X_OK) == 0) return p.string();
            b = e + 1;
        }
    return {};
}

// The instructions a program and every program it starts execute, counted by callgrind (its
// figures do not move with the machine's load as times do). 0 when valgrind is absent or the run
// fails. Each process writes its own count file; the counts are summed.
inline unsigned long long count_instructions(const fs::path& folder,
                                             const std::vector<std::string>& argv) {
    static const std::string valgrind = find_on_path({"valgrind"});
    if (valgrind.empty()) return 0;
    const fs::path counts = folder / ".callgrind";
    fs::remove_all(counts);
    fs::create_directories(counts);
    std::vector<std::string> args = {valgrind, "--tool=callgrind", "--trace-children=yes",
                                     "--callgrind-out-file=" + (counts / "out.%p").string()};
    args.insert(args.end(), argv.begin(), argv.end());
    const Timing t = run_in(folder, args);
    unsigned long long total = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(counts)) {
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
                total += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
                break;
            }
    }
    fs::remove_all(counts);
    return t.status == 0 ? total : 0;
}

// Everything in folder except the files to keep goes, so that every run starts alike.
inline void clear_except(const fs::path& folder, const std::vector<std::string>& keep) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (std::find(keep.begin(), keep.end(), e.path().filename().string()) == keep.end())
            fs::remove_all(e.path());
}

// One contender: how to prepare a run (untimed) and what to run, and its figures round by round.
struct Contender {
    std::string label;
    fs::path folder;
    std::vector<std::string> argv;
    std::vector<std::string> keep;  // files that stay between runs
    std::string copy_from, copy_to; // copied afresh before each run
    std::string output;             // a file the run must leave
    std::vector<double> wall, cpu, faults;
    int failures = 0;
};

// One run; a run that fails or leaves no output is counted as failed.
inline void run_once(Contender& c, bool counted) {
    clear_except(c.folder, c.keep);
    if (!c.copy_from.empty())
        fs::copy_file(c.folder / c.copy_from, c.folder / c.copy_to,
                      fs::copy_options::overwrite_existing);
    const Timing t = run_in(c.folder, c.argv);
    const bool ok = t.status == 0 && (c.output.empty() || fs::exists(c.folder / c.output));
    if (!ok) ++c.failures;
    if (counted) {
        c.wall.push_back(t.wall);
        c.cpu.push_back(t.cpu);
        c.faults.push_back(double(t.faults));
    }
}

// The median of the ratios of a's figures to b's, round by round.
inline double median_ratio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i]);
    return median(r);
}

// Where a benchmark of whole programs starts from: kvd and KALVEN beside the benchmark, FreeFEM
// on PATH ("" when it is absent) and a new temporary folder; kvd runs headless and the peers on
// one thread. False, with a line said, when something is missing.
struct Setup {
    fs::path bin, root;
    std::string kvd, kalven, freefem;
};
inline bool set_up(const char* name, Setup& s) {
    s.bin = fs::canonical("/proc/self/exe").parent_path();
    s.kvd = (s.bin / "kvd").string();
    s.kalven = (s.bin / "KALVEN").string();
    if (access(s.kvd.c_str(), X_OK) != 0 || access(s.kalven.c_str(), X_OK) != 0) {
        std::printf("%s: kvd or KALVEN not found beside %s\n", name, s.bin.c_str());
        return false;
    }
    s.freefem = find_on_path({"FreeFem++-nw", "FreeFem++"});
    std::string tmpl =
        (fs::temp_directory_path() / ("korvid-" + std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        std::printf("%s: no temporary folder\n", name);
        return false;
    }
    s.root = tmpl;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", s.root.c_str(), 1);
    unsetenv("KORVID_INPUT");
    unsetenv("KORVID_SNAPSHOTS");
    setenv("OMP_NUM_THREADS", "1", 1);
    setenv("OPENBLAS_NUM_THREADS", "1", 1);
    return true;
}

// A copy of kvd in `folder` (made when missing): kvd starts its programs from its own folder,
// so this one writes the model file of a SOLVE and starts no solver. The program to run.
inline std::string kvd_without_solvers(const Setup& s, const fs::path& folder) {
    fs::create_directories(folder);
    std::error_code ec;
    if (!fs::exists(folder / "kvd")) {
        fs::create_hard_link(s.kvd, folder / "kvd", ec);
        if (ec) fs::copy_file(s.kvd, folder / "kvd", ec);
        fs::create_directory_symlink(s.bin / "FILES", folder / "FILES", ec);
    }
    return (folder / "kvd").string();
}

} // namespace korvid::bench
