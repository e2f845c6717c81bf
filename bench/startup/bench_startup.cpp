// bench-startup: kvd started on a command file of one line (`kvd P X.CMD` with X:=1) without a
// display, as a job or a test runs it, beside FreeFEM running a script of one assignment. For
// each: the instructions of the whole run counted by callgrind (the machine's load does not move
// them), the peak resident memory and the CPU time, the medians of the rounds. A run that
// fails or leaves no session file counts as failed.
#include "../whole_process.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;

namespace {

// The peak resident set of one run of c, in megabytes (2^20 bytes); 0 when it failed.
double peak_megabytes(Contender& c) {
    clear_except(c.folder, c.keep);
    std::vector<char*> args;
    for (std::string& a : c.argv) args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(c.folder.c_str()) != 0) _exit(126);
        if (std::FILE* null = std::fopen("/dev/null", "r+")) {
            for (int fd = 0; fd < 3; ++fd) dup2(fileno(null), fd);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return 0;
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0)
        if (errno != EINTR) return 0;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    (c.output.empty() || fs::exists(c.folder / c.output));
    return ok ? double(ru.ru_maxrss) / 1024.0 : 0;
}

struct Figures {
    double ir = 0, mb = 0, cpu = 0;
};

Figures measure(Contender& c, int rounds) {
    std::vector<double> ir, mb;
    for (int r = 0; r < rounds; ++r) {
        run_once(c, true);
        mb.push_back(peak_megabytes(c));
        clear_except(c.folder, c.keep);
        ir.push_back(double(count_instructions(c.folder, c.argv)));
    }
    return {median(ir), median(mb), median(c.cpu)};
}

void show(const char* label, const Figures& f) {
    std::printf("  %-34s %9.1fM Ir %7.1f MB %8.3f s CPU\n", label, f.ir / 1e6, f.mb, f.cpu);
}

// A goal line: our figure against the bound, the peer's beside it where it ran.
void goal(const char* what, double ours, double bound, double peer, const char* unit) {
    std::printf("goal startup %s <= %.0f%s: kvd %.1f%s", what, bound, unit, ours, unit);
    if (peer > 0) std::printf(", FreeFEM %.1f%s, ratio %.2f", peer, unit, ours / peer);
    std::printf(" -- %s\n", ours > 0 && ours <= bound ? "met" : "not met");
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    if (rounds < 1) rounds = 1;
    Setup setup;
    if (!set_up("startup", setup)) return 1;

    Contender kvd;
    kvd.label = "kvd P X.CMD (X:=1)";
    kvd.folder = setup.root / "kvd";
    kvd.argv = {setup.kvd, "P", "X.CMD"};
    kvd.keep = {"X.CMD"};
    kvd.output = "P.SES";
    fs::create_directories(kvd.folder);
    write_file(kvd.folder / "X.CMD", "X:=1\n");

    Contender ff;
    ff.label = "FreeFEM x.edp (real x = 1;)";
    ff.folder = setup.root / "freefem";
    ff.argv = {setup.freefem, "-nw", "-ne", "-v", "0", "x.edp"};
    ff.keep = {"x.edp"};
    fs::create_directories(ff.folder);
    write_file(ff.folder / "x.edp", "real x = 1;\n");

    std::printf("bench-startup: a trivial batch, median of %d rounds\n", rounds);
    const Figures ours = measure(kvd, rounds);
    show(kvd.label.c_str(), ours);
    // The same start reading the machine's whole font configuration, as kvd did before it read
    // its faces from their own folders: what that configuration costs on this machine.
    if (access("/etc/fonts/fonts.conf", R_OK) == 0) {
        setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1);
        Contender with_machine_fonts = kvd;
        with_machine_fonts.wall.clear();
        with_machine_fonts.cpu.clear();
        const Figures machine = measure(with_machine_fonts, rounds);
        unsetenv("FONTCONFIG_FILE");
        show("  ... with the machine's fonts", machine);
    }
    Figures peer;
    if (!setup.freefem.empty()) {
        peer = measure(ff, rounds);
        show(ff.label.c_str(), peer);
    } else {
        std::printf("  FreeFEM not found on PATH: its line is skipped\n");
    }
    if (kvd.failures > 0) std::printf("  kvd failed %d of its runs\n", kvd.failures);
    if (ours.ir == 0) std::printf("  no instruction count (valgrind missing or the run failed)\n");
    goal("instructions", ours.ir / 1e6, 70, peer.ir / 1e6, "M Ir");
    goal("resident memory", ours.mb, 40, peer.mb, " MB");
    fs::remove_all(setup.root);
    return kvd.failures > 0 ? 1 : 0;
}
