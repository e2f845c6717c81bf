// bench-optima: the Marquardt-Levenberg fit of a five-parameter compartment model beside SciPy's
// least_squares on the same model and data, and the cost of a flood fill beside the window it
// is drawn in.
//
// The model is two parallel series of stirred tanks (PASERI: N1 and N2 tanks, the fraction F of
// the flow through the first, ALFA the ratio of their mean times, TM the mean time), run by a
// command file opened on unit 12 at every trial of the fit: each run draws the response in the
// model window and the tank scheme in the status window, as a user sees it. The data are that
// response with noise, made by reference.py, which also fits them with SciPy. kvd types the
// OPTIMA command in a session that replays the set-up; its figure is the session with the fit
// above the same session without it. SciPy's is the script that fits above the same script that
// only reads the data. Both are counted by callgrind (instructions, whatever the machine's
// load); the times of the same runs are printed beside them.
//
// The fill: a 10 x 10 box filled again and again in a window of 64 x 64 and of 1600 x 1200
// pixels, the instructions of the fill routine alone: a fill must not cost more in the larger.
#include "../../tests/e2e/window_pictures.hpp"
#include "../whole_process.hpp"
#include "platform/winshell/winshell.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korvid::bench;

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kParameters = 5;
const char* const kNames[kParameters] = {"A", "B", "F", "R", "M"};

// The set-up batch: the time axis, the data, the parameters with their ranges and start values
// (those of reference.py), the comparison and the model file.
const char* const kSetup = "T 400,0.125\n"
                           "ROM DATA.TXT,0,1,2,1,1,2,4\n"
                           "PARDEF 5,A,B,F,R,M\n"
                           "PARLIM 1,20,1,20,0.01,0.99,0.1,10,1,100\n"
                           "PARFIT 2.5,2,1,7,2,1,0.5,2,1,2,2,1,12,2,1\n"
                           "CRITER 2\n"
                           "COMPAR 1,1,400,3,4,0\n"
                           "OPEN 12,FIT.CMD\n";
const char* const kModel = "PASERI 3,A,B,F,R,M\n";

std::string session(bool fit) {
    return std::string("key ENTER\nkey Y\n") +
           (fit ? "line OPTIMA 12,20,1,10,0.5\ndialog press 1\n" : "") +
           "line DISP SCOMP,A,B,F,R,M\nline Q\nkey y\n";
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value DISP wrote for a name into the listing (" N1 =    1.99206"); NaN when absent.
double shown(const std::string& listing, const std::string& name) {
    std::istringstream in(listing);
    double v = NAN;
    for (std::string l; std::getline(in, l);)
        if (l.rfind(" " + name + " =", 0) == 0) v = std::strtod(l.c_str() + name.size() + 3, nullptr);
    return v;
}

struct Figure {
    unsigned long long ir = 0;
    double cpu = 0;
};

// The instructions of a run and its time, each from the files the set-up left (kept): a
// session appends its lines to the session file, which the next one replays.
Figure measure(const fs::path& folder, const std::vector<std::string>& argv,
               const std::vector<std::string>& kept = {}) {
    const auto restore = [&] {
        for (const std::string& k : kept)
            fs::copy_file(folder / (k + ".kept"), folder / k, fs::copy_options::overwrite_existing);
    };
    Figure f;
    restore();
    f.ir = count_instructions(folder, argv);
    restore();
    f.cpu = run_in(folder, argv).cpu;
    return f;
}

// The fill program: opens a window of w x h pixels, outlines a 12 x 12 box and fills its inside
// `fills` times, alternating two colours so that every fill paints.
int fill_program(int w, int h, int fills) {
    static char name[] = "bench-optima";
    static char* argv[] = {name, nullptr};
    return korvid::winshell::run(1, argv, [&] {
        namespace ws = korvid::winshell;
        korvid::e2e::detail::window_of_size(20, w, h);
        ws::set_color(8);
        ws::rectangle(false, 20, 20, 31, 31);
        for (int k = 0; k < fills; ++k) {
            ws::set_color(k % 2 ? 12 : 9);
            ws::flood_fill(25, 25, 8);
        }
        return 0;
    });
}

// The instructions the fill routine executes (callgrind counting inside it only, so that
// neither the window's creation nor the display's repaints count) over a number of fills.
double fill_instructions(const fs::path& folder, const std::string& self, int w, int h,
                         int fills) {
    const std::string valgrind = find_on_path({"valgrind"});
    if (valgrind.empty()) return 0.0;
    const fs::path out = folder / "fill.callgrind";
    fs::remove(out);
    const Timing t =
        run_in(folder, {valgrind, "--tool=callgrind", "--toggle-collect=*fill_region*",
                        "--callgrind-out-file=" + out.string(), self, "fill", std::to_string(w),
                        std::to_string(h), std::to_string(fills)});
    std::ifstream in(out);
    for (std::string line; t.status == 0 && std::getline(in, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return double(std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10));
    return 0.0;
}

// One more fill's instructions: 3,000 fills above 1,000, so that what is done once per window
// (its marks made, say) does not count.
double per_fill(const fs::path& folder, const std::string& self, int w, int h) {
    const double few = fill_instructions(folder, self, w, h, 1000),
                 many = fill_instructions(folder, self, w, h, 3000);
    return few > 0 && many > 0 ? (many - few) / 2000.0 : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "fill")
        return fill_program(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    Setup s;
    if (!set_up("optima", s)) return 0;
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("OPTIMA, five-parameter compartment fit (two parallel tank series), beside SciPy\n");

    // The flood fill first: it needs neither kvd's session nor SciPy.
    const fs::path fills = s.root / "fills";
    fs::create_directories(fills);
    const double small = per_fill(fills, self, 64, 64), large = per_fill(fills, self, 1600, 1200);
    if (small > 0 && large > 0)
        std::printf("  flood fill of 100 pixels: %.0f Ir in 64 x 64, %.0f Ir in 1600 x 1200: goal "
                    "(a fill costs as its region, not its window: at most 1.2x) %s (%.2fx)\n",
                    small, large, large <= 1.2 * small ? "met" : "not met", large / small);
    else
        std::printf("  flood fill: valgrind not found, not counted\n");

    const fs::path folder = s.root / "fit";
    fs::create_directories(folder);
    const std::string kvd = kvd_without_solvers(s, folder);
    fs::copy_file(fs::path(BENCH_OPTIMA_SOURCE) / "reference.py", folder / "reference.py",
                  fs::copy_options::overwrite_existing);
    const bool python =
        access(kPython, X_OK) == 0 &&
        run_in(folder, {kPython, "-c", "import scipy.optimize, scipy.special"}).status == 0;
    if (!python) {
        std::printf("  SciPy: %s with scipy not found, the fit is skipped\n", kPython);
        return 0;
    }
    run_in(folder, {kPython, "reference.py", "data"});
    write_file(folder / "run.cmd", kSetup);
    write_file(folder / "FIT.CMD", kModel);
    setenv("VISUAL", "true", 1); // the report goes to an editor that returns at once
    setenv("EDITOR", "true", 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    if (run_in(folder, {kvd, "T", "run.cmd"}).status != 0) {
        std::printf("  kvd: the set-up batch failed, the fit is skipped\n");
        return 0;
    }
    const std::vector<std::string> kept = {"T.SES", "T.DBG"};
    for (const std::string& k : kept)
        fs::copy_file(folder / k, folder / (k + ".kept"), fs::copy_options::overwrite_existing);
    setenv("KORVID_INPUT", "input.txt", 1);
    write_file(folder / "input.txt", session(false));
    const Figure kvd_base = measure(folder, {kvd, "T"}, kept);
    write_file(folder / "input.txt", session(true));
    const Figure kvd_fit = measure(folder, {kvd, "T"}, kept);
    const std::string listing = read_text(folder / "T.DBG");
    unsetenv("KORVID_INPUT");

    const Figure py_base = measure(folder, {kPython, "reference.py", "load"});
    const Figure py_fit = measure(folder, {kPython, "reference.py", "fit"});
    double reference[kParameters + 1] = {};
    {
        std::FILE* p = popen(("cd '" + folder.string() + "' && " + kPython + " reference.py fit")
                                 .c_str(),
                             "r");
        for (double& r : reference)
            if (!p || std::fscanf(p, "%lf", &r) != 1) r = NAN;
        if (p) pclose(p);
    }

    // The same answer: every parameter within 1 % of SciPy's, the criterion (the root mean
    // square deviation, CRITER 2) at most 1 % above SciPy's.
    const double scomp = shown(listing, "SCOMP");
    bool same = std::isfinite(scomp) && scomp <= 1.01 * reference[0];
    std::printf("  %-8s %12s %12s\n", "", "kvd", "SciPy");
    std::printf("  %-8s %12.5g %12.5g\n", "SCOMP", scomp, reference[0]);
    for (int i = 0; i < kParameters; ++i) {
        const double k = shown(listing, kNames[i]), r = reference[i + 1];
        std::printf("  %-8s %12.6g %12.6g\n", kNames[i], k, r);
        same = same && std::fabs(k - r) <= 0.01 * std::fabs(r);
    }
    if (!kvd_fit.ir || !py_fit.ir) {
        std::printf("  instructions: valgrind not found or a run failed, not counted\n");
        return 0;
    }
    const double ours = double(kvd_fit.ir) - double(kvd_base.ir),
                 peer = double(py_fit.ir) - double(py_base.ir);
    std::printf("  %-34s %14s %10s\n", "", "Ir", "cpu s");
    std::printf("  %-34s %14llu %10.3f\n", "kvd session with the fit", kvd_fit.ir, kvd_fit.cpu);
    std::printf("  %-34s %14llu %10.3f\n", "kvd session without it", kvd_base.ir, kvd_base.cpu);
    std::printf("  %-34s %14llu %10.3f\n", "SciPy fit", py_fit.ir, py_fit.cpu);
    std::printf("  %-34s %14llu %10.3f\n", "SciPy reading the data only", py_base.ir, py_base.cpu);
    std::printf("  the fit above start-up: kvd %.0fM Ir, %.3f s cpu; SciPy %.0fM Ir, %.3f s cpu\n",
                ours / 1e6, kvd_fit.cpu - kvd_base.cpu, peer / 1e6, py_fit.cpu - py_base.cpu);
    std::printf("  OPTIMA fit: goal (at most 3x SciPy's instructions, the same answer) %s "
                "(%.0fM / %.0fM Ir = %.2fx; answer %s)\n",
                same && ours <= 3.0 * peer ? "met" : "not met", ours / 1e6, peer / 1e6,
                ours / peer, same ? "the same" : "differs");
    return 0;
}
