// bench-capacity: the largest model of each analysis kind the program's capacity takes (40,000
// nodes, 40,000 elements, 160,000 element nodes), meshed and solved by SOLVE and DSOLVE through
// `kvd P FILE.CMD` as a user runs it, each against its exact answer: wall and CPU time, the peak
// memory of the largest process of the run, the error, and the largest front and store the
// listing gives; FreeFEM beside the heat square on the same 40,000 nodes, one thread. A brick of
// 30 x 30 x 30 cells is asked too: its 216,000 element nodes are past the capacity, and the line
// says how kvd refuses it. Each figure is the median of the rounds (one by default: a round is
// some minutes).
#include "../whole_process.hpp"
#include "capacity_models.hpp"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;
using namespace korvid::capacity;

namespace {

struct Run {
    double wall = 0, cpu = 0, peak_mb = 0;
    int status = -1;
};

// argv in folder, output to out.log; the rusage of the child and of the children it waited for
// (the peak is the largest of their resident sets: the solver's, for kvd's runs).
Run run_measured(const fs::path& folder, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run r;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::FILE* null = std::fopen("/dev/null", "r");
        std::FILE* log = std::fopen("out.log", "w");
        if (null) dup2(fileno(null), 0);
        if (log) {
            dup2(fileno(log), 1);
            dup2(fileno(log), 2);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0)
        if (errno != EINTR) return r;
    r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
            1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    r.peak_mb = double(ru.ru_maxrss) / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value DISP gave `name` in the listing, NaN when none.
double shown(const std::string& listing, const std::string& name) {
    double v = std::nan("");
    std::istringstream in(listing);
    const std::string head = " " + name + " =";
    for (std::string l; std::getline(in, l);)
        if (l.rfind(head, 0) == 0) v = std::strtod(l.c_str() + head.size(), nullptr);
    return v;
}

// The listing's line of the run's largest front and store, cut to its figures ("" when none).
std::string front_and_store(const std::string& listing) {
    const std::string head = " Largest front of the solutions:";
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(head, 0) == 0) {
            long front = 0, of = 0;
            long long store = 0;
            if (std::sscanf(l.c_str() + head.size(), " %ld equations of %ld; store %lld", &front,
                            &of, &store) == 3) {
                char text[96];
                std::snprintf(text, sizeof text, "%ld of %ld, %.1fM words", front, of,
                              double(store) * 1e-6);
                return text;
            }
        }
    return "";
}

// The first line of the listing or console that says why a run failed.
std::string why_failed(const std::string& listing, const std::string& console) {
    for (const std::string* t : {&listing, &console}) {
        std::istringstream in(*t);
        for (std::string l; std::getline(in, l);)
            if (l.find("ERROR") != std::string::npos || l.find("capacity") != std::string::npos ||
                l.find("refused") != std::string::npos)
                return l.substr(l.find_first_not_of(' '));
    }
    return "no reason given";
}

struct Case {
    Kind kind;
    int n;
};

std::string freefem_heat(int n) {
    return "int n = " + std::to_string(n) +
           ";\n"
           "mesh Th = square(n, n);\n"
           "fespace Vh(Th, P1);\n"
           "Vh u, v;\n"
           "solve heat(u, v) = int2d(Th)(dx(u) * dx(v) + dy(u) * dy(v))\n"
           "    + on(4, u = 0) + on(2, u = 100);\n"
           "real e = 0;\n"
           "Vh x0 = x;\n"
           "for (int i = 0; i < Vh.ndof; ++i) e = max(e, abs(u[][i] - 100 * x0[][i]));\n"
           "cout << \"E = \" << e << endl;\n";
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 1;
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("capacity", setup)) return 1;
    const fs::path root = setup.root;
    // The largest square or cube of each kind within 40,000 nodes and 160,000 element nodes.
    const std::vector<Case> cases = {{Kind::Heat4, 199},   {Kind::Heat8, 114}, {Kind::Flow6, 99},
                                     {Kind::Stress8, 114}, {Kind::Brick, 27},  {Kind::Brick, 30}};
    std::printf("capacity: the largest model of each kind through kvd, median of %d round%s\n",
                rounds, rounds > 1 ? "s" : "");
    std::printf("  %-28s %-7s %7s %8s %8s %9s %10s  %s\n", "model", "solve", "nodes", "wall s",
                "cpu s", "peak MB", "error", "largest front, store");
    bool all_right = true;
    for (const Case& c : cases)
        for (const std::string solve : {"SOLVE", "DSOLVE"}) {
            const std::string problem = problem_name(c.kind);
            const fs::path folder = root / (problem + std::to_string(c.n) + solve);
            fs::create_directories(folder);
            std::vector<double> wall, cpu, peak;
            Run last;
            std::string listing, console;
            for (int r = 0; r < rounds; ++r) {
                clear_except(folder, {});
                write_file(folder / "RUN.CMD", commands(c.kind, c.n, solve));
                last = run_measured(folder, {setup.kvd, problem, "RUN.CMD"});
                wall.push_back(last.wall);
                cpu.push_back(last.cpu);
                peak.push_back(last.peak_mb);
                listing = slurp(folder / (problem + ".DBG"));
                console = slurp(folder / "out.log");
            }
            const std::string cells = c.kind == Kind::Brick
                                          ? std::to_string(c.n) + "^3"
                                          : std::to_string(c.n) + "x" + std::to_string(c.n);
            const std::string label = std::string(kind_name(c.kind)) + " " + cells;
            const double e = shown(listing, "E") / field_scale(c.kind);
            const bool right = last.status == 0 && std::isfinite(e) && e < 1e-4;
            if (c.kind == Kind::Brick && c.n == 30) {
                std::printf("  %-28s %-7s %7ld  past the 160,000 element nodes: %s\n",
                            label.c_str(), solve.c_str(), nodes_of(c.kind, c.n),
                            last.status == 0 ? "solved" : why_failed(listing, console).c_str());
                continue;
            }
            all_right = all_right && right;
            std::printf("  %-28s %-7s %7ld %8.2f %8.2f %9.0f %10.2e  %s%s\n", label.c_str(),
                        solve.c_str(), nodes_of(c.kind, c.n), median(wall), median(cpu),
                        median(peak), e, front_and_store(listing).c_str(),
                        right ? "" : ("   FAILED: " + why_failed(listing, console)).c_str());
        }
    if (setup.freefem.empty()) {
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), its line is skipped\n");
    } else {
        const fs::path folder = root / "freefem";
        fs::create_directories(folder);
        write_file(folder / "heat.edp", freefem_heat(199));
        std::vector<double> wall, cpu, peak;
        Run last;
        for (int r = 0; r < rounds; ++r) {
            last = run_measured(folder, {setup.freefem, "-nw", "-ne", "-v", "0", "heat.edp"});
            wall.push_back(last.wall);
            cpu.push_back(last.cpu);
            peak.push_back(last.peak_mb);
        }
        const std::string out = slurp(folder / "out.log");
        const size_t at = out.find("E = ");
        const double e =
            at == std::string::npos ? std::nan("") : std::strtod(out.c_str() + at + 4, nullptr);
        std::printf("  %-28s %-7s %7d %8.2f %8.2f %9.0f %10.2e  %s\n", "FreeFEM heat P1 199x199",
                    "", 40000, median(wall), median(cpu), median(peak), e / 100.0,
                    last.status == 0 ? "one thread, same nodes" : "FAILED");
    }
    std::printf("  goal every model within the capacity solves, right to 1E-4, by SOLVE and "
                "DSOLVE: %s\n",
                all_right ? "met" : "NOT MET");
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
