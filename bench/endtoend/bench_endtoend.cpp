// bench-endtoend: what a user's run costs as a whole process, side by side with FreeFEM on the
// same nodes. Steady heat conduction on the unit square (0 degrees at x = 0, 100 at x = 1) on
// n x n four-node elements, meshed, solved and written by `kvd P FILE.CMD`; the same problem in
// FreeFEM on the (n+1) x (n+1) nodes of its square mesh, one thread, writing its solution and
// fluxes; the trivial batch `X:=1`; and KALVEN alone on the 140 x 140 model file. The programs
// take turns round after round, so that a change in the machine's load falls on all alike; each
// figure is the median of the rounds, each ratio the median of the ratios round by round.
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
    Contender trivial;
    trivial.label = "kvd P X.CMD (X:=1)";
    trivial.folder = root / "trivial";
    trivial.argv = {kvd, "X", "X.CMD"};
    trivial.keep = {"X.CMD"};
    fs::create_directories(trivial.folder);
    write_file(trivial.folder / "X.CMD", "X:=1\n");
    const size_t trivial_at = add(trivial);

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
    std::printf("  %-36s %9s %9s\n", "", "wall s", "cpu s");
    for (const Contender& c : cases) {
        std::printf("  %-36s %9.3f %9.3f", c.label.c_str(), median(c.wall), median(c.cpu));
        if (c.failures) std::printf("   (%d runs failed)", c.failures);
        std::printf("\n");
    }
    if (freefem.empty())
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), its column is skipped\n");
    if (ec) std::printf("  KALVEN alone: the model file could not be prepared, skipped\n");
    std::printf("ratios and goals (wall)\n");
    for (int k = 0; k < 2; ++k) {
        if (freefem.empty()) break;
        const std::string tag = std::to_string(sizes[k]) + "x" + std::to_string(sizes[k]) + ":";
        std::printf("  kvd / FreeFEM at %-8s %6.2f%s\n", tag.c_str(),
                    median_ratio(cases[kvd_at[k]].wall, cases[ff_at[k]].wall),
                    k == 1 ? "   (goal: at or below 1)" : "");
    }
    std::printf("  trivial batch:            %6.3f s (goal: below 0.2 s)\n",
                median(cases[trivial_at].wall));
    if (alone_at != size_t(-1))
        std::printf("  KALVEN alone at 140x140:  %6.3f s (goal: below 0.25 s); kvd run / "
                    "KALVEN alone %.2f\n",
                    median(cases[alone_at].wall),
                    median_ratio(cases[kvd_at[1]].wall, cases[alone_at].wall));
    fs::remove_all(root, ec);
    return 0;
}
