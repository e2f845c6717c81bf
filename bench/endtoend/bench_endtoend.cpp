// bench-endtoend: what a user's run costs as a whole process, side by side with FreeFEM on the
// same nodes. Steady heat conduction on the unit square (0 degrees at x = 0, 100 at x = 1) on
// n x n four-node elements, meshed, solved and written by `kvd P FILE.CMD`; the same problem in
// FreeFEM on the (n+1) x (n+1) nodes of its square mesh, one thread, writing its solution and
// fluxes; the trivial batch `X:=1`; command files at speed (a counted loop of 10,000 passes of
// two assignments, and the worked examples' node search over the 10,201 nodes of a 100 x 100
// mesh), with the session file and the console as a user has them; and KALVEN alone on the
// 140 x 140 model file, above which the 140 x 140 run is kvd's own share. The programs take
// turns round after round, so that a change in the machine's load falls on all alike; each
// figure is the median of the rounds (the page faults too, a run's own and those of the programs
// it starts), each ratio the median of the ratios round by round, and the lines a second of a
// command file are counted above the start-up (the trivial batch) of the same round. The heat runs
// at 140 x 140 and KALVEN alone are also counted once under callgrind (every process a run starts
// included): instructions do not move with the machine's load as times do.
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

std::string heat_commands(int n) {
    const std::string m = std::to_string(n);
    return "ANALYS 1\n"
           "EGROUP 1,12\n"
           "PT 1,0,0\n"
           "PT 2,1,0\n"
           "PT 3,1,1\n"
           "PT 4,0,1\n"
           "SF4PT 1,1,2,3,4\n"
           "MSF 1," +
           m + "," + m +
           ",1,1,4,0\n"
           "NFCR 4,1,-1,0,0,0\n"
           "NFCR 2,1,-1,100,100,100\n"
           "SOLVE 0,1,0,0,0,0,1\n";
}

std::string heat_freefem(int n) {
    return "int n = " + std::to_string(n) +
           ";\n"
           "mesh Th = square(n, n);\n"
           "fespace Vh(Th, P1);\n"
           "fespace Wh(Th, P0);\n"
           "Vh u, v;\n"
           "solve heat(u, v) = int2d(Th)(dx(u) * dx(v) + dy(u) * dy(v))\n"
           "    + on(4, u = 0) + on(2, u = 100);\n"
           "Wh qx = -dx(u), qy = -dy(u);\n"
           "{\n"
           "    ofstream f(\"HEAT.TXT\");\n"
           "    f << u[];\n"
           "    f << qx[];\n"
           "    f << qy[];\n"
           "}\n";
}

// The loop of 10,000 passes: 30,002 lines run (the #LOOP line, three lines a pass, DISP).
constexpr int kLoopPasses = 10000, kLoopLines = 3 * kLoopPasses + 2;
std::string loop_commands() {
    return "#LOOP L " + std::to_string(kLoopPasses) + "\nI:=I+1\nX:=X+I\n#LABEL L\nDISP I,X\n";
}

// The node search of the worked examples on a 100 x 100 mesh: the line of a node found by its
// coordinates among all of them.
std::string node_search_commands() {
    return "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
           "MSF 1,100,100,1,1,4,0\nT:=0\nI:=0\n#LOOP NOD ND\nI:=I+1\n"
           "#IF ABS(XND(I)-0.5)+ABS(YND(I)-0.5)<1E-4\nT:=I\n#ENDIF\n#LABEL NOD\nDISP ND,T\n";
}

// Round by round, the figures of a above those of b (the start-up, or the program a starts),
// their median: of the seconds by default.
double median_above(const Contender& a, const Contender& b,
                    std::vector<double> Contender::*figure = &Contender::wall) {
    std::vector<double> d;
    for (size_t i = 0; i < (a.*figure).size() && i < (b.*figure).size(); ++i)
        d.push_back((a.*figure)[i] - (b.*figure)[i]);
    return median(d);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("endtoend", setup)) return 1;
    const std::string &kvd = setup.kvd, &kalven = setup.kalven, &freefem = setup.freefem;
    const fs::path root = setup.root;

    std::vector<Contender> cases;
    auto add = [&](Contender c) {
        fs::create_directories(c.folder);
        cases.push_back(std::move(c));
        return cases.size() - 1;
    };
    size_t kvd_at[2] = {}, ff_at[2] = {};
    const int sizes[2] = {40, 140};
    for (int k = 0; k < 2; ++k) {
        const int n = sizes[k];
        const std::string tag = std::to_string(n) + "x" + std::to_string(n);
        Contender c;
        c.label = "kvd P HEAT.CMD, " + tag;
        c.folder = root / ("kvd" + std::to_string(n));
        c.argv = {kvd, "HEAT", "HEAT.CMD"};
        c.keep = {"HEAT.CMD"};
        c.output = "HEAT.OUT";
        fs::create_directories(c.folder);
        write_file(c.folder / "HEAT.CMD", heat_commands(n));
        kvd_at[k] = add(c);
        if (!freefem.empty()) {
            Contender f;
            f.label = "FreeFEM, " + tag + " (same nodes)";
            f.folder = root / ("freefem" + std::to_string(n));
            f.argv = {freefem, "-nw", "-ne", "-v", "0", "heat.edp"};
            f.keep = {"heat.edp"};
            f.output = "HEAT.TXT";
            fs::create_directories(f.folder);
            write_file(f.folder / "heat.edp", heat_freefem(n));
            ff_at[k] = add(f);
        }
    }
    // A batch of kvd on problem P in a folder of its own; it leaves the session file.
    auto batch = [&](const std::string& label, const std::string& folder, const std::string& file,
                     const std::string& commands) {
        Contender c;
        c.label = label;
        c.folder = root / folder;
        c.argv = {kvd, "P", file};
        c.keep = {file};
        c.output = "P.SES";
        fs::create_directories(c.folder);
        write_file(c.folder / file, commands);
        return add(c);
    };
    const size_t trivial_at = batch("kvd P X.CMD (X:=1)", "trivial", "X.CMD", "X:=1\n");
    const size_t loop_at =
        batch("kvd P LOOP.CMD (10,000 passes)", "loop", "LOOP.CMD", loop_commands());
    const size_t nodes_at =
        batch("kvd P NODES.CMD (10,201 nodes)", "nodes", "NODES.CMD", node_search_commands());

    // The 140 x 140 model file as kvd hands it to KALVEN: kvd starts its programs from its own
    // folder, so a copy of kvd in a folder without them writes the file and no solver starts.
    const fs::path prep = root / "prepare";
    const std::string prep_kvd = kvd_without_solvers(setup, prep / "bin");
    write_file(prep / "HEAT.CMD", heat_commands(140));
    run_in(prep, {prep_kvd, "HEAT", "HEAT.CMD"});
    std::error_code ec;
    Contender alone;
    alone.label = "KALVEN alone, 140x140 model";
    alone.folder = root / "kalven";
    alone.argv = {kalven};
    alone.keep = {"MODEL.BIN"};
    alone.copy_from = "MODEL.BIN";
    alone.copy_to = "$KALVEN.BIN";
    alone.output = "HEAT.TEP";
    fs::create_directories(alone.folder);
    fs::copy_file(prep / "$KALVEN.BIN", alone.folder / "MODEL.BIN", ec);
    const size_t alone_at = ec ? size_t(-1) : add(alone);

    for (int r = 0; r <= rounds; ++r)
        for (Contender& c : cases) run_once(c, r > 0);

    std::printf("end to end, whole processes: median of %d rounds after one warm-up%s\n", rounds,
                freefem.empty() ? "" : ", FreeFEM on one thread");
    std::printf("  %-36s %9s %9s %12s\n", "", "wall s", "cpu s", "page faults");
    for (const Contender& c : cases) {
        std::printf("  %-36s %9.3f %9.3f %12.0f", c.label.c_str(), median(c.wall), median(c.cpu),
                    median(c.faults));
        if (c.failures) std::printf("   (%d runs failed)", c.failures);
        std::printf("\n");
    }
    if (freefem.empty())
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), its column is skipped\n");
    if (ec) std::printf("  KALVEN alone: the model file could not be prepared, skipped\n");
    // One run of each counted: the files as a timed run starts from them.
    const auto counted = [&](size_t at) -> unsigned long long {
        if (at == size_t(-1)) return 0;
        Contender& c = cases[at];
        clear_except(c.folder, c.keep);
        if (!c.copy_from.empty())
            fs::copy_file(c.folder / c.copy_from, c.folder / c.copy_to,
                          fs::copy_options::overwrite_existing);
        return count_instructions(c.folder, c.argv);
    };
    const unsigned long long kvd_ir = counted(kvd_at[1]);
    const unsigned long long ff_ir = freefem.empty() ? 0 : counted(ff_at[1]);
    const unsigned long long alone_ir = counted(alone_at);
    const auto mega = [](unsigned long long ir) { return double(ir) * 1e-6; };
    std::printf("instructions (callgrind, one run): kvd 140x140 %.0fM, FreeFEM 140x140 %.0fM, "
                "KALVEN alone %.0fM%s\n",
                mega(kvd_ir), mega(ff_ir), mega(alone_ir),
                kvd_ir == 0 ? " (valgrind absent or a run failed: 0)" : "");
    std::printf("ratios and goals (wall)\n");
    for (int k = 0; k < 2; ++k) {
        if (freefem.empty()) break;
        const std::string tag = std::to_string(sizes[k]) + "x" + std::to_string(sizes[k]) + ":";
        std::printf("  kvd / FreeFEM at %-8s %6.2f wall, %6.2f cpu\n", tag.c_str(),
                    median_ratio(cases[kvd_at[k]].wall, cases[ff_at[k]].wall),
                    median_ratio(cases[kvd_at[k]].cpu, cases[ff_at[k]].cpu));
    }
    if (!freefem.empty()) {
        const double cpu = median_ratio(cases[kvd_at[1]].cpu, cases[ff_at[1]].cpu);
        const double ir = ff_ir > 0 && kvd_ir > 0 ? double(kvd_ir) / double(ff_ir) : 0;
        std::printf("  goal heat 4-node 140x140 through kvd <= 1.0x FreeFEM in Ir and CPU: %s "
                    "(kvd %.0fM Ir, FreeFEM %.0fM Ir, ratio %.2f in Ir, %.2f in CPU)\n",
                    ir > 0 && ir <= 1.0 && cpu <= 1.0 ? "met" : "NOT MET", mega(kvd_ir),
                    mega(ff_ir), ir, cpu);
        // The four figures of one run side by side: where the time goes that instructions do not
        // show (pages first touched, files written) is in the faults and the system's share.
        const Contender &k = cases[kvd_at[1]], &f = cases[ff_at[1]];
        const double wall = median_ratio(k.wall, f.wall);
        std::printf("  goal heat 4-node 140x140 through kvd <= 1.0x FreeFEM in wall time: %s "
                    "(wall %.3f s / %.3f s = %.2f; cpu %.3f s / %.3f s = %.2f; Ir %.0fM / %.0fM "
                    "= %.2f; page faults %.0f / %.0f = %.2f)\n",
                    wall > 0 && wall <= 1.0 ? "met" : "NOT MET", median(k.wall), median(f.wall),
                    wall, median(k.cpu), median(f.cpu), cpu, mega(kvd_ir), mega(ff_ir), ir,
                    median(k.faults), median(f.faults), median_ratio(k.faults, f.faults));
    }
    std::printf("  trivial batch:            %6.3f s (goal: below 0.2 s)\n",
                median(cases[trivial_at].wall));
    const double loop_above = median_above(cases[loop_at], cases[trivial_at]);
    std::printf("  command file, 10,000-pass loop above start-up: %6.3f s (goal: at or below "
                "0.1 s)\n",
                loop_above);
    std::printf("  command file lines a second: %9.0f (goal: at least 200000)\n",
                loop_above > 0 ? kLoopLines / loop_above : 0.0);
    std::printf("  node search over 10,201 nodes above start-up: %6.3f s\n",
                median_above(cases[nodes_at], cases[trivial_at]));
    if (alone_at != size_t(-1)) {
        // kvd's own share of its run: the run above KALVEN alone on the model kvd hands it.
        const Contender &run = cases[kvd_at[1]], &solver = cases[alone_at];
        std::printf("  kvd's own at 140x140 (the run above KALVEN alone): %.3f s wall, %.3f s cpu, "
                    "%.0f page faults, %.0fM Ir\n",
                    median_above(run, solver), median_above(run, solver, &Contender::cpu),
                    median_above(run, solver, &Contender::faults),
                    kvd_ir > alone_ir ? mega(kvd_ir - alone_ir) : 0.0);
        const double cpu = median(cases[alone_at].cpu);
        std::printf("  goal KALVEN alone at 140x140 below 0.25 s: %s (%.3f s cpu, %.3f s wall, "
                    "%.0fM Ir); kvd run / KALVEN alone %.2f\n",
                    cpu < 0.25 ? "met" : "NOT MET", cpu, median(cases[alone_at].wall),
                    mega(alone_ir), median_ratio(cases[kvd_at[1]].wall, cases[alone_at].wall));
    }
    fs::remove_all(root, ec);
    return 0;
}
