// bench-cmdlines: the cost of the lines of a command file. kvd runs headless a batch of 10,000
// passes of two assignments in a loop of the command language (30,002 lines run: the #LOOP line,
// three lines a pass, DISP) with its session file and console as a user has them, and the trivial
// batch X:=1 for its start-up; the difference is what the lines cost. FreeFEM runs the same loop
// as a script beside its own trivial script. Instructions are counted by callgrind over each
// whole process (they do not move with the machine's load); times are the median of the rounds.
// Usage: bench-cmdlines [rounds]
#include "../whole_process.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;

namespace {

constexpr int kPasses = 10000;
constexpr int kLinesRun = 3 * kPasses + 2;
// The goal: the two assignments of 10,000 passes at most 30M instructions above start-up, which
// is 1,500 an assignment line.
constexpr double kGoalAbove = 30e6;

std::string loop_commands() {
    return "#LOOP L " + std::to_string(kPasses) + "\nI:=I+1\nX:=X+I\n#LABEL L\nDISP I,X\n";
}

std::string loop_freefem() {
    return "int I = 0;\nreal X = 0;\nfor (int k = 0; k < " + std::to_string(kPasses) +
           "; ++k) {\n    I = I + 1;\n    X = X + I;\n}\ncout << I << \" \" << X << endl;\n";
}

struct Pair {
    Contender trivial, loop;
    unsigned long long trivial_ir = 0, loop_ir = 0;
    bool counted() const { return trivial_ir > 0 && loop_ir > trivial_ir; }
    double above_ir() const { return counted() ? double(loop_ir - trivial_ir) : 0.0; }
    double above_cpu() const {
        std::vector<double> d;
        for (size_t i = 0; i < loop.cpu.size() && i < trivial.cpu.size(); ++i)
            d.push_back(loop.cpu[i] - trivial.cpu[i]);
        return median(d);
    }
};

Contender contender(const std::string& label, const fs::path& folder,
                    const std::vector<std::string>& argv, const std::string& file,
                    const std::string& text, const std::string& output) {
    Contender c;
    c.label = label;
    c.folder = folder;
    c.argv = argv;
    c.keep = {file};
    c.output = output;
    fs::create_directories(folder);
    write_file(folder / file, text);
    return c;
}

void count(Pair& p) {
    clear_except(p.trivial.folder, p.trivial.keep);
    p.trivial_ir = count_instructions(p.trivial.folder, p.trivial.argv);
    clear_except(p.loop.folder, p.loop.keep);
    p.loop_ir = count_instructions(p.loop.folder, p.loop.argv);
}

// The instructions of the command-file runner alone (COMFIL and what it calls, on the program
// thread): the lines without the start-up and without the painting of the console, which the
// window system does on its own thread at its own pace. 0 when valgrind is absent.
unsigned long long runner_instructions(const Contender& c) {
    static const std::string valgrind = find_on_path({"valgrind"});
    if (valgrind.empty()) return 0;
    clear_except(c.folder, c.keep);
    const fs::path out = c.folder / ".runner.cg";
    std::vector<std::string> args = {valgrind, "--tool=callgrind",
                                     "--toggle-collect=korvid::cmdline::COMFIL*",
                                     "--callgrind-out-file=" + out.string()};
    args.insert(args.end(), c.argv.begin(), c.argv.end());
    if (run_in(c.folder, args).status != 0) return 0;
    unsigned long long total = 0;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
            total = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
            break;
        }
    fs::remove(out);
    return total;
}

void print(const Pair& p) {
    for (const Contender* c : {&p.trivial, &p.loop}) {
        const unsigned long long ir = c == &p.trivial ? p.trivial_ir : p.loop_ir;
        std::printf("  %-40s %12.1fM Ir %8.3f s cpu %8.3f s wall", c->label.c_str(), ir / 1e6,
                    median(c->cpu), median(c->wall));
        if (c->failures) std::printf("   (%d runs failed)", c->failures);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("cmdlines", setup)) return 1;
    const fs::path root = setup.root;

    Pair kvd;
    kvd.trivial = contender("kvd P X.CMD (X:=1)", root / "kvd-trivial", {setup.kvd, "P", "X.CMD"},
                            "X.CMD", "X:=1\n", "P.SES");
    kvd.loop = contender("kvd P LOOP.CMD (10,000 passes)", root / "kvd-loop",
                         {setup.kvd, "P", "LOOP.CMD"}, "LOOP.CMD", loop_commands(), "P.SES");
    const bool peer = !setup.freefem.empty();
    Pair ff;
    if (peer) {
        const std::vector<std::string> run = {setup.freefem, "-nw", "-ne", "-v", "0"};
        std::vector<std::string> trivial = run, loop = run;
        trivial.push_back("x.edp");
        loop.push_back("loop.edp");
        ff.trivial = contender("FreeFEM x.edp (real X = 1)", root / "ff-trivial", trivial, "x.edp",
                               "real X = 1;\n", "");
        ff.loop = contender("FreeFEM loop.edp (10,000 passes)", root / "ff-loop", loop,
                            "loop.edp", loop_freefem(), "");
    }

    // The contenders take turns round after round, so that a change in the machine's load falls
    // on all alike; the first round warms the caches and is not counted.
    for (int r = 0; r <= rounds; ++r) {
        run_once(kvd.trivial, r > 0);
        run_once(kvd.loop, r > 0);
        if (peer) {
            run_once(ff.trivial, r > 0);
            run_once(ff.loop, r > 0);
        }
    }
    count(kvd);
    if (peer) count(ff);

    std::printf("command files: %d passes of I:=I+1, X:=X+I in a loop (%d lines run), above the "
                "trivial batch; times the median of %d rounds\n",
                kPasses, kLinesRun, rounds);
    print(kvd);
    if (peer)
        print(ff);
    else
        std::printf("  FreeFEM: not installed (FreeFem++ not on PATH), its lines are skipped\n");
    if (!kvd.counted()) {
        std::printf("  goal (command file lines): not measured: valgrind missing or a run "
                    "failed\n");
        return 0;
    }
    const double above = kvd.above_ir();
    std::printf("  kvd above start-up: %.1fM Ir (%.0f a line run, %.0f an assignment line), "
                "%.3f s cpu\n",
                above / 1e6, above / kLinesRun, above / (2.0 * kPasses), kvd.above_cpu());
    if (const unsigned long long runner = runner_instructions(kvd.loop))
        std::printf("  kvd's command-file runner alone (no start-up, no painting): %.1fM Ir, %.0f a "
                    "line run\n",
                    runner / 1e6, double(runner) / kLinesRun);
    std::string versus;
    if (peer && ff.counted()) {
        const double peer_above = ff.above_ir();
        std::printf("  FreeFEM above start-up: %.1fM Ir (%.0f an assignment), %.3f s cpu\n",
                    peer_above / 1e6, peer_above / (2.0 * kPasses), ff.above_cpu());
        char b[96];
        std::snprintf(b, sizeof b, "; FreeFEM %.1fM, ratio %.1f", peer_above / 1e6,
                      above / peer_above);
        versus = b;
    }
    std::printf("  goal (command file lines, <= 30M Ir above start-up = 1,500 an assignment "
                "line): %s: %.1fM Ir, %.0f an assignment line%s\n",
                above <= kGoalAbove ? "met" : "not met", above / 1e6, above / (2.0 * kPasses),
                versus.c_str());
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
