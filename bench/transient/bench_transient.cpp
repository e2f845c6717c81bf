// bench-transient: what a run of many steps costs KALVEN as a whole process, result histories
// included, side by side with FreeFEM doing the same steps with its factorisation kept.
//
// Cases, each model built by kvd (a copy of kvd without the solvers beside it writes the model
// file and starts nothing) and then solved by KALVEN alone from that file, round after round:
//   heat, four-node: transient conduction on the unit square, 100 x 100 PLANE2D elements, a
//     uniform source 1, the edges held at 0, 200 implicit steps of 0.01; FreeFEM: P1 on the
//     (n+1) x (n+1) nodes of its square mesh, the same steps, writing the nodal values and the
//     element fluxes after every step; and once more writing nothing, FreeFEM's solving alone,
//     which is how its figure is usually quoted.
//   heat, eight-node: the same on 50 x 50 eight-node elements; FreeFEM: P2 on the 50 x 50 mesh.
//   flow: the channel of the flow example on 48 x 24 six-node FLOW2D elements, 20 iterations;
//     FreeFEM: Taylor-Hood P2-P1 with 20 Picard iterations of the same Navier-Stokes problem.
// KALVEN writes its histories <problem>.OUT and .TEP; FreeFEM writes its own result files. The
// figure is CPU time (user + system of the process and all its threads), each the median of
// the rounds, and the ratio the median of the ratios round by round; the programs take turns,
// so that a change in the machine's load falls on both alike.
#include "../whole_process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;

namespace {

// ---- the models ----------------------------------------------------------------------------

// Transient conduction with a uniform source on the unit square, n x n elements of `nodes`
// nodes, the four edges held at 0.
std::string heat_commands(int n, int nodes, int steps) {
    const std::string m = std::to_string(n);
    return "ANALYS 1\n"
           "EGROUP 1,12,1,2,0,0,1\n"
           "MPROP 1,12,1,0,1,0,1,0\n"
           "FUNDEF 1,1\n"
           "OHMI:=1\n"
           "PT 1,0,0\n"
           "PT 2,1,0\n"
           "PT 3,1,1\n"
           "PT 4,0,1\n"
           "SF4PT 1,1,2,3,4\n"
           "MSF 1," +
           m + "," + m + ",1,1," + std::to_string(nodes) +
           ",0\n"
           "NFCR 1,1,-1,0,0,0\n"
           "NFCR 2,1,-1,0,0,0\n"
           "NFCR 3,1,-1,0,0,0\n"
           "NFCR 4,1,-1,0,0,0\n"
           "SOLVE 0," +
           std::to_string(steps) + ",0.01,0,0,0,1\n";
}

std::string heat_freefem(int n, const char* element, int steps, bool write = true) {
    return "int n = " + std::to_string(n) + ", steps = " + std::to_string(steps) +
           ";\n"
           "real dt = 0.01;\n"
           "mesh Th = square(n, n);\n"
           "fespace Vh(Th, " +
           element +
           ");\n"
           "fespace Wh(Th, P0);\n"
           "Vh u = 0, v, uold;\n"
           "Wh qx, qy;\n"
           "int k = 0;\n"
           "problem heat(u, v, init = k) = int2d(Th)(u * v / dt + dx(u) * dx(v) + dy(u) * dy(v))\n"
           "    - int2d(Th)(uold * v / dt + v) + on(1, 2, 3, 4, u = 0);\n" +
           std::string(write ? "ofstream fu(\"HEAT.OUT\"), fq(\"HEAT.TEP\");\n" : "") +
           "for (k = 0; k < steps; ++k) {\n"
           "    uold = u;\n"
           "    heat;\n"
           "    qx = -dx(u);\n"
           "    qy = -dy(u);\n" +
           (write ? "    fu << (k + 1) * dt << endl << u[];\n"
                    "    fq << (k + 1) * dt << endl << qx[] << qy[];\n"
                  : "") +
           "}\n";
}

// The channel of the flow example: 4 x 1, viscosity and density 1, a uniform inlet of 1 at
// x = 0, walls at y = 0 and 1, the outlet free.
std::string flow_commands(int nx, int ny, int iterations) {
    return "ANALYS 2\n"
           "EGROUP 1,13,0,0,0,1\n"
           "VISC(1):=1\n"
           "DENS(1):=1\n"
           "PT 1,0,0\n"
           "PT 2,4,0\n"
           "PT 3,4,1\n"
           "PT 4,0,1\n"
           "SF4PT 1,1,2,3,4\n"
           "MSF 1," +
           std::to_string(nx) + "," + std::to_string(ny) +
           ",1,1,6,0\n"
           "NFCR 1,9,-1,0,0,0\n"
           "NFCR 1,10,-1,0,0,0\n"
           "NFCR 3,9,-1,0,0,0\n"
           "NFCR 3,10,-1,0,0,0\n"
           "NFCR 4,9,-1,1,1,1\n"
           "NFCR 4,10,-1,0,0,0\n"
           "SOLVE 0,1,0,0,0," +
           std::to_string(iterations) + ",0\n";
}

std::string flow_freefem(int nx, int ny, int iterations) {
    return "int nx = " + std::to_string(nx) + ", ny = " + std::to_string(ny) +
           ", iterations = " + std::to_string(iterations) +
           ";\n"
           "mesh Th = square(nx, ny, [4 * x, y]);\n"
           "fespace Xh(Th, P2);\n"
           "fespace Mh(Th, P1);\n"
           "Xh u1 = 0, u2 = 0, v1, v2, w1, w2;\n"
           "Mh p, q;\n"
           "real nu = 1, eps = 1e-8;\n"
           "for (int k = 0; k < iterations; ++k) {\n"
           "    w1 = u1;\n"
           "    w2 = u2;\n"
           "    solve ns([u1, u2, p], [v1, v2, q])\n"
           "        = int2d(Th)(nu * (dx(u1) * dx(v1) + dy(u1) * dy(v1) + dx(u2) * dx(v2)\n"
           "                          + dy(u2) * dy(v2))\n"
           "                    + (w1 * dx(u1) + w2 * dy(u1)) * v1 + (w1 * dx(u2) + w2 * dy(u2)) * "
           "v2\n"
           "                    - p * (dx(v1) + dy(v2)) - q * (dx(u1) + dy(u2)) - eps * p * q)\n"
           "        + on(1, 3, u1 = 0, u2 = 0) + on(4, u1 = 1, u2 = 0);\n"
           "}\n"
           "ofstream f(\"FLOW.OUT\");\n"
           "f << u1[] << u2[] << p[];\n";
}

constexpr int kHeatSteps = 200;

struct Case {
    std::string title;
    std::string commands, problem, freefem;
    bool goal = false;
    std::string freefem_quiet; // the same steps writing nothing ("" where it writes once)
    size_t kalven = size_t(-1), peer = size_t(-1), quiet = size_t(-1);
};

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("transient", setup)) return 1;
    const std::string& freefem = setup.freefem;
    const fs::path root = setup.root;
    const std::string prep_kvd = kvd_without_solvers(setup, root / "prepare-bin");
    std::error_code ec;

    std::vector<Case> cases = {
        {"transient heat, 100x100 four-node, 200 steps", heat_commands(100, 4, kHeatSteps), "HEAT",
         heat_freefem(100, "P1", kHeatSteps), true, heat_freefem(100, "P1", kHeatSteps, false)},
        {"transient heat, 50x50 eight-node, 200 steps", heat_commands(50, 8, kHeatSteps), "HEAT",
         heat_freefem(50, "P2", kHeatSteps), false, heat_freefem(50, "P2", kHeatSteps, false)},
        {"flow, channel 48x24 six-node, 20 iterations", flow_commands(48, 24, 20), "FLOW",
         flow_freefem(48, 24, 20), false, ""},
    };
    std::vector<Contender> runs;
    for (size_t k = 0; k < cases.size(); ++k) {
        Case& c = cases[k];
        const fs::path prep = root / ("prepare" + std::to_string(k));
        fs::create_directories(prep);
        write_file(prep / "RUN.CMD", c.commands);
        run_in(prep, {prep_kvd, c.problem, "RUN.CMD"});
        Contender a;
        a.label = "KALVEN";
        a.folder = root / ("kalven" + std::to_string(k));
        a.argv = {setup.kalven};
        a.keep = {"MODEL.BIN"};
        a.copy_from = "MODEL.BIN";
        a.copy_to = "$KALVEN.BIN";
        fs::create_directories(a.folder);
        fs::copy_file(prep / "$KALVEN.BIN", a.folder / "MODEL.BIN", ec);
        if (ec) {
            std::printf("bench-transient: %s: kvd wrote no model file\n", c.title.c_str());
            continue;
        }
        c.kalven = runs.size();
        runs.push_back(a);
        if (!freefem.empty()) {
            Contender f;
            f.label = "FreeFEM";
            f.folder = root / ("freefem" + std::to_string(k));
            f.argv = {freefem, "-nw", "-ne", "-v", "0", "case.edp"};
            f.keep = {"case.edp"};
            fs::create_directories(f.folder);
            write_file(f.folder / "case.edp", c.freefem);
            c.peer = runs.size();
            runs.push_back(f);
            if (!c.freefem_quiet.empty()) {
                f.label = "FreeFEM, no files";
                f.folder = root / ("freefem-quiet" + std::to_string(k));
                fs::create_directories(f.folder);
                write_file(f.folder / "case.edp", c.freefem_quiet);
                c.quiet = runs.size();
                runs.push_back(f);
            }
        }
    }
    for (int r = 0; r <= rounds; ++r)
        for (Contender& c : runs) run_once(c, r > 0);

    std::printf("transient runs, whole processes: median of %d rounds after one warm-up%s\n",
                rounds, freefem.empty() ? "" : ", FreeFEM on one thread");
    std::printf("  %-48s %-17s %9s %9s\n", "", "", "wall s", "cpu s");
    for (const Case& c : cases)
        for (size_t at : {c.kalven, c.peer, c.quiet}) {
            if (at == size_t(-1)) continue;
            const Contender& r = runs[at];
            std::printf("  %-48s %-17s %9.3f %9.3f", c.title.c_str(), r.label.c_str(),
                        median(r.wall), median(r.cpu));
            if (r.failures) std::printf("   (%d runs failed)", r.failures);
            std::printf("\n");
        }
    if (freefem.empty())
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), no ratios\n");
    // Every ratio is said beside the goal, those of the other cases for comparison with it. The
    // goal is set against FreeFEM solving the same steps without writing them, as it was measured.
    std::printf("ratios and goals (cpu, KALVEN / FreeFEM)\n");
    for (const Case& c : cases)
        for (size_t peer : {c.peer, c.quiet}) {
            if (c.kalven == size_t(-1) || peer == size_t(-1)) continue;
            const bool quiet = peer == c.quiet;
            const std::string title = c.title + (quiet ? ", FreeFEM no files" : "");
            const bool judged = c.goal && (quiet || c.quiet == size_t(-1));
            const char* goal = judged ? "   (goal: at or below 1)" : "   (goal: reported)";
            if (runs[c.kalven].failures || runs[peer].failures)
                std::printf("  %-66s  (runs failed, no ratio)%s\n", title.c_str(), goal);
            else
                std::printf("  %-66s %6.2f%s\n", title.c_str(),
                            median_ratio(runs[c.kalven].cpu, runs[peer].cpu), goal);
        }
    // The goal judged on instructions, which the machine's load does not move: what a step
    // costs once the run is going, the count of a run of kLongRun steps less that of a run of
    // kShortRun, over the steps between, for KALVEN (its histories written) and for FreeFEM
    // solving the same steps writing nothing.
    constexpr int kShortRun = 10, kLongRun = 30;
    const auto per_step = [&](const unsigned long long count[2]) {
        return count[0] && count[1] > count[0]
                   ? double(count[1] - count[0]) / (kLongRun - kShortRun)
                   : 0.0;
    };
    for (const Case& c : cases) {
        if (!c.goal || c.kalven == size_t(-1)) continue;
        // KALVEN's models of the two runs, built by kvd as the others are.
        unsigned long long count[2] = {0, 0};
        for (int r = 0; r < 2; ++r) {
            const fs::path prep = root / ("prepare-steps" + std::to_string(r));
            const fs::path run = root / ("kalven-steps" + std::to_string(r));
            fs::create_directories(prep);
            fs::create_directories(run);
            write_file(prep / "RUN.CMD", heat_commands(100, 4, r ? kLongRun : kShortRun));
            run_in(prep, {prep_kvd, c.problem, "RUN.CMD"});
            fs::copy_file(prep / "$KALVEN.BIN", run / "$KALVEN.BIN",
                          fs::copy_options::overwrite_existing, ec);
            if (!ec) count[r] = count_instructions(run, {setup.kalven});
        }
        const double ours = per_step(count);
        double peer = 0;
        if (c.quiet != size_t(-1)) {
            unsigned long long fcount[2] = {0, 0};
            for (int r = 0; r < 2; ++r) {
                const fs::path at = root / ("freefem-steps" + std::to_string(r));
                fs::create_directories(at);
                write_file(at / "case.edp",
                           heat_freefem(100, "P1", r ? kLongRun : kShortRun, false));
                fcount[r] = count_instructions(at, runs[c.quiet].argv);
            }
            peer = per_step(fcount);
        }
        if (ours <= 0) {
            std::printf("  goal %s: KALVEN's instructions not counted (valgrind absent or the run "
                        "failed)\n",
                        c.title.c_str());
        } else if (peer <= 0) {
            std::printf("  goal %s: KALVEN %.1fM Ir a step; FreeFEM not measured, not judged "
                        "(goal: at or below FreeFEM's writing nothing)\n",
                        c.title.c_str(), ours / 1e6);
        } else {
            std::printf("  goal %s: KALVEN %.1fM Ir a step, FreeFEM writing nothing %.1fM, ratio "
                        "%.2f: %s\n",
                        c.title.c_str(), ours / 1e6, peer / 1e6, ours / peer,
                        ours <= peer ? "met" : "not met");
        }
    }
    fs::remove_all(root, ec);
    return 0;
}
