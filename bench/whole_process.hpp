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

} // namespace korvid::bench
