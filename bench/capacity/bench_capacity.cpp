// bench-capacity: the largest model of each analysis kind the program's capacity takes (40,000
// nodes, 40,000 elements, 160,000 element nodes), meshed and solved by SOLVE and DSOLVE through
// `kvd P FILE.CMD` as a user runs it, each against its exact answer: wall and CPU time, the peak
// memory of the largest process of the run, the error, and the largest front and store the
// listing gives; FreeFEM beside each kind on about the same nodes (one thread), and each kind
// again on a quarter of the nodes, for how the CPU time grows with the unknowns. A brick of
// 30 x 30 x 30 cells is asked too: its 216,000 element nodes are past the capacity, and the line
// says how kvd refuses it. Each figure is the median of the rounds (one by default: a round is
// some minutes). `--keep DIR` runs in DIR and leaves every run's folder there (to compare two
// builds' files byte for byte); `--only WORD` runs the models whose problem name holds WORD.
#include "../whole_process.hpp"
#include "capacity_models.hpp"

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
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

// The peer of each kind in FreeFEM on about the nodes of kvd's n cells a side, the same problem
// and exact answer: P1 triangles for the 4-node square, P2 triangles for the quadratic kinds
// (Taylor-Hood P2/P1 for the flow), P1 tetrahedra for the brick. Its cells a side, and the script,
// which shows E, the largest difference from the exact answer, and N, its unknowns.
int peer_cells(Kind k, int n) {
    if (k == Kind::Heat8 || k == Kind::Stress8)
        return int(std::lround((std::sqrt(double(nodes_of(k, n))) - 1) / 2));
    return n;
}

std::string freefem_script(Kind k, int n) {
    const std::string m = std::to_string(peer_cells(k, n));
    const std::string show = "cout << \"E = \" << e << \" N = \" << ";
    const std::string heat_error =
        "real e = 0;\nVh x0 = x;\n"
        "for (int i = 0; i < Vh.ndof; ++i) e = max(e, abs(u[][i] - 100 * x0[][i]));\n" +
        show + "Vh.ndof << endl;\n";
    switch (k) {
    case Kind::Heat4:
    case Kind::Heat8:
        return "mesh Th = square(" + m + ", " + m + ");\nfespace Vh(Th, " +
               (k == Kind::Heat4 ? "P1" : "P2") +
               ");\n"
               "Vh u, v;\n"
               "solve heat(u, v) = int2d(Th)(dx(u) * dx(v) + dy(u) * dy(v))\n"
               "    + on(4, u = 0) + on(2, u = 100);\n" +
               heat_error;
    case Kind::Flow6: // the pressure's small penalty fixes its constant, as the held node does
        return "mesh Th = square(" + m + ", " + m +
               ");\nfespace Uh(Th, P2);\nfespace Ph(Th, P1);\n"
               "Uh u1, u2, v1, v2;\nPh p, q;\n"
               "solve stokes([u1, u2, p], [v1, v2, q])\n"
               "    = int2d(Th)(dx(u1) * dx(v1) + dy(u1) * dy(v1) + dx(u2) * dx(v2)\n"
               "                + dy(u2) * dy(v2) - p * (dx(v1) + dy(v2)) - q * (dx(u1) + dy(u2))\n"
               "                - 1e-10 * p * q)\n"
               "    + on(1, 2, 3, 4, u1 = y, u2 = 0);\n"
               "Uh y0 = y;\nreal e = 0;\n"
               "for (int i = 0; i < Uh.ndof; ++i) e = max(e, abs(u1[][i] - y0[][i]));\n" +
               show + "2 * Uh.ndof + Ph.ndof << endl;\n";
    case Kind::Stress8: // held sideways along y = 0, which the exact answer satisfies
        return "mesh Th = square(" + m + ", " + m +
               ");\nfespace Vh(Th, P2);\n"
               "Vh ux, uy, vx, vy;\n"
               "real E = 2e5, nu = 0.25;\n"
               "real mu = E / (2 * (1 + nu)), lambda = E * nu / (1 - nu * nu);\n"
               "solve stretch([ux, uy], [vx, vy])\n"
               "    = int2d(Th)(lambda * (dx(ux) + dy(uy)) * (dx(vx) + dy(vy))\n"
               "                + 2 * mu * (dx(ux) * dx(vx) + dy(uy) * dy(vy))\n"
               "                + mu * (dy(ux) + dx(uy)) * (dy(vx) + dx(vy)))\n"
               "    + on(4, ux = 0) + on(2, ux = 0.001) + on(1, uy = 0);\n"
               "Vh x0 = x, y0 = y;\nreal e = 0;\n"
               "for (int i = 0; i < Vh.ndof; ++i)\n"
               "    e = max(e, max(abs(ux[][i] - 0.001 * x0[][i]), abs(uy[][i] + 0.00025 * "
               "y0[][i])));\n" +
               show + "2 * Vh.ndof << endl;\n";
    case Kind::Brick:
        return "load \"msh3\"\nmesh3 Th = cube(" + m + ", " + m + ", " + m +
               ");\nfespace Vh(Th, P1);\n"
               "Vh u, v;\n"
               "solve heat(u, v) = int3d(Th)(dx(u) * dx(v) + dy(u) * dy(v) + dz(u) * dz(v))\n"
               "    + on(4, u = 0) + on(2, u = 100);\n" +
               heat_error;
    }
    return "";
}

const char* peer_name(Kind k) {
    switch (k) {
    case Kind::Heat4:
        return "P1";
    case Kind::Flow6:
        return "P2/P1";
    case Kind::Brick:
        return "P1 tetrahedra";
    default:
        return "P2";
    }
}

// The unknowns the listing says the largest solve eliminated (0 when it says none).
long unknowns_of(const std::string& listing) {
    const std::string head = " Largest front of the solutions:";
    const size_t at = listing.find(head);
    long front = 0, of = 0;
    if (at == std::string::npos ||
        std::sscanf(listing.c_str() + at + head.size(), " %ld equations of %ld", &front, &of) != 2)
        return 0;
    return of;
}

// What one run of a kind measured, as the goal lines need it.
struct Figures {
    double cpu = 0, peak = 0;
    long unknowns = 0;
    bool right = false;
};

// The exponent p of cpu ~ N^p between a run and the run on a quarter of the nodes.
double growth(const Figures& small, const Figures& big) {
    if (small.cpu <= 0 || big.cpu <= 0 || small.unknowns <= 0 || big.unknowns <= small.unknowns)
        return std::nan("");
    return std::log(big.cpu / small.cpu) / std::log(double(big.unknowns) / double(small.unknowns));
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 1;
    std::string keep, only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            rounds = std::atoi(argv[i]);
    }
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("capacity", setup)) return 1;
    if (!keep.empty()) {
        std::error_code ec;
        fs::remove_all(setup.root, ec);
        fs::create_directories(keep);
        setup.root = fs::absolute(keep);
        setenv("XDG_RUNTIME_DIR", setup.root.c_str(), 1);
    }
    const fs::path root = setup.root;
    // The largest square or cube of each kind within 40,000 nodes and 160,000 element nodes, and
    // each again on half the cells a side.
    const std::vector<Case> largest = {{Kind::Heat4, 199},
                                       {Kind::Heat8, 114},
                                       {Kind::Flow6, 99},
                                       {Kind::Stress8, 114},
                                       {Kind::Brick, 27}};
    std::vector<Case> cases = largest;
    cases.push_back({Kind::Brick, 30});
    for (const Case& c : largest) cases.push_back({c.kind, (c.n + 1) / 2});
    if (!only.empty())
        std::erase_if(cases, [&](const Case& c) {
            return std::string(problem_name(c.kind)).find(only) == std::string::npos;
        });
    std::printf("capacity: the largest model of each kind through kvd, median of %d round%s\n",
                rounds, rounds > 1 ? "s" : "");
    std::printf("  %-28s %-7s %7s %8s %8s %9s %10s  %s\n", "model", "solve", "nodes", "wall s",
                "cpu s", "peak MB", "error", "largest front, store");
    bool all_right = true;
    // By kind, size and solve (0 SOLVE, 1 DSOLVE, 2 FreeFEM).
    std::map<std::tuple<int, int, int>, Figures> got;
    const auto measure = [&](const fs::path& folder, const std::vector<std::string>& argv,
                             const std::string& script_name, const std::string& script, Run& last) {
        std::vector<double> wall, cpu, peak;
        for (int r = 0; r < rounds; ++r) {
            clear_except(folder, {});
            write_file(folder / script_name, script);
            last = run_measured(folder, argv);
            wall.push_back(last.wall);
            cpu.push_back(last.cpu);
            peak.push_back(last.peak_mb);
        }
        return std::array<double, 3>{median(wall), median(cpu), median(peak)};
    };
    for (const Case& c : cases)
        for (const std::string solve : {"SOLVE", "DSOLVE"}) {
            const std::string problem = problem_name(c.kind);
            const fs::path folder = root / (problem + std::to_string(c.n) + solve);
            fs::create_directories(folder);
            Run last;
            const auto [wall, cpu, peak] = measure(folder, {setup.kvd, problem, "RUN.CMD"},
                                                   "RUN.CMD", commands(c.kind, c.n, solve), last);
            const std::string listing = slurp(folder / (problem + ".DBG"));
            const std::string console = slurp(folder / "out.log");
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
            got[{int(c.kind), c.n, solve == "SOLVE" ? 0 : 1}] = {cpu, peak, unknowns_of(listing),
                                                                 right};
            std::printf("  %-28s %-7s %7ld %8.2f %8.2f %9.0f %10.2e  %s%s\n", label.c_str(),
                        solve.c_str(), nodes_of(c.kind, c.n), wall, cpu, peak, e,
                        front_and_store(listing).c_str(),
                        right ? "" : ("   FAILED: " + why_failed(listing, console)).c_str());
        }
    if (setup.freefem.empty()) {
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), its lines are skipped\n");
    } else {
        // Debian's FreeFEM keeps its plug-ins (the brick's 3-D meshes) where its own search does
        // not look.
        if (!std::getenv("FF_LOADPATH") && fs::exists("/usr/lib/freefem++/msh3.so"))
            setenv("FF_LOADPATH", "/usr/lib/freefem++", 1);
        for (const Case& c : cases) {
            if (c.kind == Kind::Brick && c.n == 30) continue;
            const fs::path folder =
                root / ("freefem" + std::to_string(int(c.kind)) + "_" + std::to_string(c.n));
            fs::create_directories(folder);
            Run last;
            const auto [wall, cpu, peak] =
                measure(folder, {setup.freefem, "-nw", "-ne", "-v", "0", "peer.edp"}, "peer.edp",
                        freefem_script(c.kind, c.n), last);
            const std::string out = slurp(folder / "out.log");
            const size_t at = out.find("E = "), nat = out.find(" N = ");
            const double e = at == std::string::npos
                                 ? std::nan("")
                                 : std::strtod(out.c_str() + at + 4, nullptr) / field_scale(c.kind);
            const long unknowns =
                nat == std::string::npos ? 0 : std::strtol(out.c_str() + nat + 5, nullptr, 10);
            const int m = peer_cells(c.kind, c.n);
            const std::string label = std::string("FreeFEM ") + peer_name(c.kind) + " " +
                                      std::to_string(m) +
                                      (c.kind == Kind::Brick ? "^3" : "x" + std::to_string(m));
            got[{int(c.kind), c.n, 2}] = {cpu, peak, unknowns, last.status == 0};
            std::printf("  %-28s %-7s %7ld %8.2f %8.2f %9.0f %10.2e  %s\n", label.c_str(), "",
                        unknowns, wall, cpu, peak, e,
                        last.status == 0 ? "one thread, its unknowns" : "FAILED");
        }
    }
    std::printf("  goal every model within the capacity solves, right to 1E-4, by SOLVE and "
                "DSOLVE: %s\n",
                all_right ? "met" : "NOT MET");
    // Beside FreeFEM: the CPU time and the peak memory of each kind's largest model, and how
    // the CPU time grows from a quarter of the unknowns (the front's own bound is N^1.5 in 2-D).
    for (const Case& c : largest) {
        const auto at = [&](int n, int way) -> const Figures* {
            const auto it = got.find({int(c.kind), n, way});
            return it == got.end() ? nullptr : &it->second;
        };
        const Figures *s = at(c.n, 0), *d = at(c.n, 1), *f = at(c.n, 2);
        const Figures *s0 = at((c.n + 1) / 2, 0), *d0 = at((c.n + 1) / 2, 1),
                      *f0 = at((c.n + 1) / 2, 2);
        const char* kind = kind_name(c.kind);
        if (s && d && f && f->right && f->cpu > 0 && f->peak > 0) {
            const double rs = s->cpu / f->cpu, rd = d->cpu / f->cpu;
            const double ms = s->peak / f->peak, md = d->peak / f->peak;
            std::printf("  goal %s CPU within 1.0x FreeFEM's: %s (SOLVE %.2fx, DSOLVE %.2fx; "
                        "%.2f, %.2f against %.2f s)\n",
                        kind, std::max(rs, rd) <= 1.0 ? "met" : "NOT met", rs, rd, s->cpu, d->cpu,
                        f->cpu);
            std::printf("  goal %s peak memory within 1.5x FreeFEM's: %s (SOLVE %.2fx, DSOLVE "
                        "%.2fx; %.0f, %.0f against %.0f MB)\n",
                        kind, std::max(ms, md) <= 1.5 ? "met" : "NOT met", ms, md, s->peak, d->peak,
                        f->peak);
        }
        if (s && d && s0 && d0) {
            const double gs = growth(*s0, *s), gd = growth(*d0, *d);
            const double gf = f && f0 ? growth(*f0, *f) : std::nan("");
            if (c.kind == Kind::Brick) // a 3-D front grows faster: said, with no goal
                std::printf("  growth of %s CPU with the unknowns: SOLVE N^%.2f, DSOLVE N^%.2f "
                            "(FreeFEM N^%.2f)\n",
                            kind, gs, gd, gf);
            else
                std::printf("  goal %s CPU grows with the unknowns within N^1.5: %s (SOLVE "
                            "N^%.2f, DSOLVE N^%.2f; FreeFEM N^%.2f)\n",
                            kind, std::max(gs, gd) <= 1.5 ? "met" : "NOT met", gs, gd, gf);
        }
    }
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    return 0;
}
