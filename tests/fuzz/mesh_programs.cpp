// The programs that act on a model the reader accepted: the three mesh programs and the boxing
// program, run on a small model described by the input, one directive a line:
//
//   PROGRAM VOSKAM | GRELTAN | ZENTIK | BRAXEL
//   ITEMS v1 v2 ...        the command items (REAL values; the INTEGER ones as kvd makes them)
//   INT k v                item k's INTEGER word as given, any 32-bit value (a damaged file)
//   REGION family seed     a region of the mesh programs' property test (family orthogonal,
//                          arcs or holes), placed at random and meshed by a random run of the
//                          program (VOSKAM or GRELTAN), both drawn from the seed
//   PT x y                 the next key point
//   CR p1 p2 [p3]          the next curve (straight, or through a middle point)
//   CT c1 c2 ...           the next contour
//   ND x y [z]             the next node
//   EG g kind axis         an element group
//   RC r hh dd             an RC group's thickness and diameter
//   E g r n1 n2 ...        the next element, of E-group g and RC group r
//   TOL t                  the merge tolerance
//   RATIO r                the box ratio
//
// The model is written to $KALVEN.BIN and the program's main routine runs on it. A program
// that wrote the model back must have written a model whose elements name existing nodes at
// finite coordinates (and for BRAXEL a box file of one record per box of its grid); a program
// that refused must have left $KALVEN.BIN as it was. An INTEGER item word beyond what a
// command makes must be refused. A generated region must be meshed (or refused by the
// end-of-mesh check with its reason), and cover its region
// exactly (the property test's check). Counts are held small, so that each input runs in a
// moment.
#include "../tools/region_meshes.hpp"
#include "harness.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/units.hpp"
#include "tools/boxing.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid;

namespace {

constexpr int32_t kMaxItems = 12, kMaxKeyPoints = 40, kMaxCurvesHere = 40, kMaxNodesHere = 300,
                  kMaxElementsHere = 200, kMaxGrid = 14;

std::vector<double> numbers(std::istringstream& in) {
    std::vector<double> v;
    for (std::string w; in >> w && v.size() < 24;) v.push_back(std::strtod(w.c_str(), nullptr));
    return v;
}

int32_t as_int(double v) { return std::isfinite(v) ? int32_t(std::clamp(v, -1.0e9, 1.0e9)) : 0; }

// The item's INTEGER form as kvd makes it: the REAL value plus 0.5 rounded down, 0 above 1e6.
void set_item(int32_t k, double v) {
    const float r = float(v);
    core::ItemReal(k) = r;
    core::ItemInt(k) =
        std::fabs(r) > 1.0e6f || !std::isfinite(r) ? 0 : int32_t(std::floor(r + 0.5f));
}

std::string bytes_of(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool read_back() {
    core::clear_area();
    std::FILE* f = std::fopen("$KALVEN.BIN", "rb");
    if (!f) return false;
    int32_t error = 0;
    core::READBIN(f, error);
    std::fclose(f);
    return error == 0;
}

[[noreturn]] void fail(const char* what, long a = 0, long b = 0) {
    std::fprintf(stderr, "mesh-programs: %s (%ld, %ld)\n", what, a, b);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    std::string program = "VOSKAM";
    int32_t items = 0, contour = 0;
    std::vector<std::pair<int32_t, int32_t>> raw; // INT directives
    std::string family;
    uint64_t seed = 0;
    for (std::string_view line : fuzz::lines(fuzz::text(data, size))) {
        std::istringstream in{std::string(line)};
        std::string word;
        in >> word;
        if (word == "PROGRAM") {
            in >> program;
            continue;
        }
        if (word == "REGION") {
            in >> family >> seed;
            continue;
        }
        const std::vector<double> v = numbers(in);
        if (word == "INT" && v.size() >= 2 && v[0] >= 1 && v[0] <= kMaxItems) {
            raw.push_back({int32_t(v[0]), int32_t(std::clamp(v[1], -2147483648.0, 2147483647.0))});
        } else if (word == "ITEMS") {
            for (double x : v)
                if (items < kMaxItems) set_item(++items, x);
        } else if (word == "PT" && v.size() >= 2 && core::NPT < kMaxKeyPoints) {
            const int32_t p = core::NPT + 1;
            core::NPT = p;
            core::XPT(p) = float(v[0]), core::YPT(p) = float(v[1]);
        } else if (word == "CR" && v.size() >= 2 && core::NCR < kMaxCurvesHere) {
            const int32_t c = core::NCR + 1;
            core::NCR = c;
            for (int32_t k = 0; k < 3 && k < int32_t(v.size()); ++k)
                core::ICR(k + 1, c) = as_int(v[size_t(k)]);
            core::NCRP(c) = v.size() >= 3 ? 3 : 2;
        } else if (word == "CT" && contour < core::kMaxContours) {
            ++contour;
            core::NCONT = contour;
            int32_t n = 0;
            for (double c : v)
                if (n < 50) core::ICRCT(++n, contour) = as_int(c);
            core::NCONTC(contour) = n;
        } else if (word == "ND" && v.size() >= 2 && core::ND < kMaxNodesHere) {
            const int32_t n = core::ND + 1;
            core::ND = n;
            core::XND(n) = float(v[0]), core::YND(n) = float(v[1]);
            core::ZND(n) = v.size() >= 3 ? float(v[2]) : 0.0f;
        } else if (word == "EG" && v.size() >= 3) {
            const int32_t g = std::clamp(as_int(v[0]), 1, 8);
            core::EGTAB(g, 1) = as_int(v[1]);
            core::EGTAB(g, 4) = as_int(v[2]);
            core::NEG = std::max<int32_t>(core::NEG, g);
        } else if (word == "RC" && v.size() >= 3) {
            const int32_t r = std::clamp(as_int(v[0]), 1, 15);
            core::RCTAB(r, 1) = float(v[1]), core::RCTAB(r, 2) = float(v[2]);
        } else if (word == "E" && v.size() >= 3 && core::NE < kMaxElementsHere) {
            const int32_t e = core::NE + 1;
            core::NE = e;
            int32_t at = core::LUE(e);
            const int32_t count = std::min<int32_t>(int32_t(v.size()) - 2, 20);
            for (int32_t k = 0; k < count; ++k) core::IUE(++at) = as_int(v[size_t(k + 2)]);
            core::LUE(e + 1) = at;
            core::MUE(e) = count;
            core::IEGE(e) = as_int(v[0]), core::IRCE(e) = as_int(v[1]), core::IMPE(e) = 1;
        } else if (word == "TOL" && !v.empty()) {
            core::setr(261, float(v[0]));
        } else if (word == "RATIO" && !v.empty()) {
            core::setr(273, float(v[0]));
        }
    }
    core::ItemCount = items;
    // A generated region replaces the geometry and the items.
    const bool generated = family == "orthogonal" || family == "arcs" || family == "holes";
    if (generated) {
        tools::regions::Rng rng(seed);
        tools::regions::Region region = family == "orthogonal"
                                            ? tools::regions::orthogonal_region(rng)
                                        : family == "arcs" ? tools::regions::arc_region(rng)
                                                           : tools::regions::holed_region(rng);
        tools::regions::place_at_random(region, rng);
        core::clear_area();
        tools::regions::put_into_model(region);
        if (program != "GRELTAN") program = "VOSKAM";
        tools::regions::put_command(tools::regions::random_run(rng, program.c_str(), kMaxGrid),
                                    core::NCONT);
        raw.clear();
    }
    int (*run)() = program == "GRELTAN"  ? tools::MAIN_GRELTAN
                   : program == "ZENTIK" ? tools::MAIN_ZENTIK
                   : program == "BRAXEL" ? tools::MAIN_BRAXEL
                                         : tools::MAIN_MOBREX;
    // The grids and the number of nodes meshed stay small.
    if (run == tools::MAIN_MOBREX || run == tools::MAIN_GRELTAN) {
        for (int32_t k : {2, 3})
            if (std::abs(core::ItemInt(k)) > kMaxGrid) set_item(k, kMaxGrid);
        if (core::ItemInt(7) > 1) set_item(7, 1);
    }
    tools::limit_boxes(int64_t(1) << 20);
    // The INTEGER words as given, after the caps: one beyond what a command makes must be
    // refused, whatever it is.
    bool damaged = false;
    const int32_t integers = run == tools::MAIN_MOBREX ? 7 : run == tools::MAIN_BRAXEL ? 0 : 5;
    // An item given twice holds its last value: only that one can make the command damaged.
    std::map<int32_t, int32_t> last;
    for (auto [k, v] : raw) last[k] = v;
    for (auto [k, v] : last) {
        core::ItemInt(k) = v;
        damaged = damaged || (k <= integers && (v < -1000000 || v > 1000000));
        if (!damaged && (run == tools::MAIN_MOBREX || run == tools::MAIN_GRELTAN) &&
            ((k == 2 || k == 3) && std::abs(v) > kMaxGrid))
            core::ItemInt(k) = kMaxGrid;
        if (!damaged && run == tools::MAIN_MOBREX && k == 7 && v > 1) core::ItemInt(k) = 1;
    }

    const int32_t nd0 = core::ND, ne0 = core::NE;
    std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
    if (!f) return 0;
    core::WRITEBIN(f, 0);
    std::fclose(f);
    const std::string before = bytes_of("$KALVEN.BIN");
    const int code = run();
    if (damaged && code == 0) fail("an INTEGER item beyond a command's range was used", code);
    // A generated region may be refused only by the end-of-mesh check, with its reason (a grid
    // too coarse for an arc, where a mid-side point on it would turn a thin element over).
    if (generated && code != 0 &&
        bytes_of("$MOBREX.OUT").find(" ERROR: nothing meshed: element") == std::string::npos)
        fail("a generated region was refused", code);
    if (code != 0) {
        if (bytes_of("$KALVEN.BIN") != before) fail("a refusal changed $KALVEN.BIN", code);
        return 0;
    }
    if (!read_back()) fail("the model written back cannot be read");
    const int32_t nd = core::ND, ne = core::NE;
    if (nd < 0 || nd > core::kMaxNodes || ne < 0 || ne > core::kMaxElements)
        fail("counts beyond the model", nd, ne);
    // What the input held may be anything; what the program added must be sound.
    for (int32_t n = std::max(nd0, 0) + 1; n <= nd; ++n)
        if (!std::isfinite(core::XND(n)) || !std::isfinite(core::YND(n)))
            fail("a new node that is not finite", n);
    if (generated) {
        const tools::regions::MeshReport r = tools::regions::check_region_mesh(1, core::NCONT);
        if (!r.ok) {
            std::fprintf(stderr, "mesh-programs: %s\n", r.why.c_str());
            fail("a generated region's mesh does not cover it", seed);
        }
        return 0;
    }
    if (run != tools::MAIN_BRAXEL) {
        for (int32_t e = std::max(ne0, 0) + 1; e <= ne; ++e) {
            const int32_t first = core::LUE(e), count = std::min(std::abs(core::MUE(e)), 3);
            for (int32_t k = 1; k <= count; ++k) {
                const int32_t n = core::IUE(first + k);
                if (n < 1 || n > nd) fail("an element names a node that does not exist", e, n);
            }
        }
        return 0;
    }
    const int64_t boxes = int64_t(core::BOXGRID(4)) * core::BOXGRID(8) * core::BOXGRID(12);
    const auto file = std::filesystem::file_size("$BRAXEL.BIN");
    if (boxes < 1 || int64_t(file) != 16 * boxes)
        fail("a box file of another size", long(file), long(boxes));
    return 0;
}
