// The contour meshers on plane regions of the kinds users found faults with: stars, combs with
// narrow slots, spirals, squares with two to five holes, small arcs beside long sides, slivers
// down to 1:200, discs and rings of 3-point arcs; turned, scaled from 1E-5 to 1E5, shifted,
// their curves given in shuffled order and reversed. The input describes one case, one
// directive a line; what it leaves out is drawn from the seed:
//
//   REGION kind seed     star | comb | spiral | holes | arcs | sliver | disc | ring, and the
//                        seed of the shape's own measures and of every choice left out
//   PROGRAM p            VOSKAM (the MRG command) or GRELTAN (MCT)
//   GRID nx ny           the mesher's grid (held to 5..kMaxGrid)
//   NODES n              3 or 6 nodes per element
//   SCALE s              the region's size (held to 1E-6..1E6)
//   TURN a               the turn in radians
//   SHIFT sx sy          the shift, in region sizes (held to +-10)
//
// The mesher runs in-process on the model it reads from $KALVEN.BIN. It may refuse only by
// the end-of-mesh check's road, naming the reason, and then leaves $KALVEN.BIN as it was.
// A mesh it writes must tile the region: the elements' area is the region's (less the slivers
// between chords and arcs), every inner side is shared by two elements, every side of one
// element and its nodes lie on the boundary and run along every curve once, no Jacobian is
// below 1E-6 of the mean anywhere in an element, and a linear field held on the boundary nodes
// comes back at the inner ones from the Laplace equation solved on the mesh.
#include "../tools/region_meshes.hpp"
#include "harness.hpp"

#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "tools/programs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::tools::regions;

namespace {

constexpr int32_t kMaxGrid = 24;
constexpr double kPi = 3.141592653589793;

Pt on_circle(double cx, double cy, double r, double a) {
    return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

// A circle of four 3-point arcs, counter-clockwise.
Contour disc(double cx, double cy, double r) {
    Contour c;
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 2 * k;
        c.push_back({on_circle(cx, cy, r, a), on_circle(cx, cy, r, a + kPi / 2),
                     on_circle(cx, cy, r, a + kPi / 4), true});
    }
    return c;
}

Contour box(double x0, double y0, double x1, double y1) {
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The shape at unit size, counter-clockwise, holes inside the outline with room to spare.
Region shape(const std::string& kind, Rng& rng) {
    Region r{kind, {}};
    if (kind == "star") {
        const int n = rng.range(5, 9);
        std::vector<Pt> c;
        for (int k = 0; k < 2 * n; ++k)
            c.push_back(on_circle(0, 0, k % 2 ? rng.uniform(0.3, 0.6) : 1.0, kPi * k / n));
        r.contours.push_back(polygon(c));
    } else if (kind == "comb") {
        // Teeth of width 1/4 between slots of 1/50 to 1/16, the slots 0.7 deep.
        const int teeth = rng.range(3, 5);
        const double slot = rng.uniform(0.02, 0.0625), width = 0.25;
        std::vector<Pt> c = {{0, 0}, {teeth * width + slot * (teeth - 1), 0}};
        for (int t = teeth - 1; t >= 0; --t) {
            const double x = t * (width + slot) + width;
            c.push_back({x, 1.0});
            c.push_back({x - width, 1.0});
            if (t > 0) c.push_back({x - width, 0.3}), c.push_back({x - width - slot, 0.3});
        }
        r.contours.push_back(polygon(c));
    } else if (kind == "spiral") {
        // A band about an Archimedean spiral, narrower than its pitch.
        const double turns = rng.uniform(1.2, 2.5), pitch = 0.4, band = rng.uniform(0.12, 0.25);
        const int steps = int(turns * 9); // 46 curves at most
        std::vector<Pt> outer, inner;
        for (int k = 0; k <= steps; ++k) {
            const double a = 2 * kPi * turns * k / steps, rad = 0.3 + pitch * a / (2 * kPi);
            outer.push_back(on_circle(0, 0, rad + band, a));
            inner.push_back(on_circle(0, 0, rad, a));
        }
        std::vector<Pt> c(outer);
        c.insert(c.end(), inner.rbegin(), inner.rend());
        r.contours.push_back(polygon(c));
    } else if (kind == "holes") {
        // Two to five holes, discs and boxes, each in a cell of a 3 x 2 grid of the square.
        r.contours.push_back(box(0, 0, 1.5, 1));
        std::vector<int> cells = {0, 1, 2, 3, 4, 5};
        for (size_t k = cells.size(); k > 1; --k)
            std::swap(cells[k - 1], cells[size_t(rng.range(0, int32_t(k) - 1))]);
        const int holes = rng.range(2, 5);
        for (int h = 0; h < holes; ++h) {
            const double cx = 0.25 + 0.5 * (cells[size_t(h)] % 3),
                         cy = 0.25 + 0.5 * (cells[size_t(h)] / 3);
            const double s = rng.uniform(0.06, 0.15);
            const Contour c =
                rng.chance(0.5) ? disc(cx, cy, s) : box(cx - s, cy - s, cx + s, cy + s);
            r.contours.push_back(c);
        }
    } else if (kind == "arcs") {
        // A long box whose corners are rounded by arcs of small radius.
        const double w = 1, h = rng.uniform(0.2, 0.5), rad = rng.uniform(0.01, 0.08);
        Contour c;
        const Pt corner[4] = {{w, 0}, {w, h}, {0, h}, {0, 0}};
        const double dir[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}; // towards the centre
        for (int k = 0; k < 4; ++k) {
            const Pt o = {corner[k][0] + dir[k][0] * rad, corner[k][1] + dir[k][1] * rad};
            const double a = kPi / 2 * k - kPi / 2; // the arc from angle a to a + pi/2
            const Pt s = on_circle(o[0], o[1], rad, a), e = on_circle(o[0], o[1], rad, a + kPi / 2);
            c.push_back({s, e, on_circle(o[0], o[1], rad, a + kPi / 4), true});
            const int next = (k + 1) % 4;
            const Pt o2 = {corner[next][0] + dir[next][0] * rad,
                           corner[next][1] + dir[next][1] * rad};
            c.push_back({e, on_circle(o2[0], o2[1], rad, kPi / 2 * next - kPi / 2), {}, false});
        }
        r.contours.push_back(c);
    } else if (kind == "sliver") {
        r.contours.push_back(box(0, 0, 1, 1.0 / rng.range(20, 200)));
    } else if (kind == "ring") {
        r.contours.push_back(disc(0, 0, 1));
        Contour hole = disc(rng.uniform(-0.1, 0.1), rng.uniform(-0.1, 0.1), rng.uniform(0.3, 0.6));
        r.contours.push_back(hole);
    } else {
        r.kind = "disc";
        r.contours.push_back(disc(0, 0, 1));
    }
    return r;
}

// The smallest Jacobian of a 3- or 6-node triangle at its corners, side middles and centre,
// times the reference area, and its area.
void triangle_measure(int32_t count, const Pt* p, double& jmin, double& area) {
    static constexpr double sample[7][2] = {
        {0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}, {1.0 / 3, 1.0 / 3}};
    static constexpr double gauss[3][2] = {
        {1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
    const auto jac = [&](double r, double s) {
        double dr[6] = {-1, 1, 0}, ds[6] = {-1, 0, 1};
        if (count == 6) {
            const double l = 1 - r - s;
            const double a[6] = {-(4 * l - 1), 4 * r - 1, 0, 4 * (l - r), 4 * s, -4 * s};
            const double b[6] = {-(4 * l - 1), 0, 4 * s - 1, -4 * r, 4 * r, 4 * (l - s)};
            std::copy(a, a + 6, dr), std::copy(b, b + 6, ds);
        }
        double xr = 0, xs = 0, yr = 0, ys = 0;
        for (int32_t i = 0; i < count; ++i)
            xr += dr[i] * p[i][0], xs += ds[i] * p[i][0], yr += dr[i] * p[i][1],
                ys += ds[i] * p[i][1];
        return xr * ys - xs * yr;
    };
    jmin = INFINITY, area = 0;
    for (const auto& q : sample) jmin = std::min(jmin, jac(q[0], q[1]) / 2);
    for (const auto& q : gauss) area += jac(q[0], q[1]) / 6;
}

std::string bytes_of(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void fail(const std::string& what, const std::string& why = "") {
    std::fprintf(stderr, "mesh-regions: %s%s%s\n", what.c_str(), why.empty() ? "" : ": ",
                 why.c_str());
    std::abort();
}

double held(double v, double lo, double hi, double otherwise) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_start();
    std::string kind, program;
    uint64_t seed = 0;
    double grid[2] = {NAN, NAN}, nodes = NAN, scale = NAN, turn = NAN, shift[2] = {NAN, NAN};
    for (std::string_view line : fuzz::lines(fuzz::text(data, size))) {
        std::istringstream in{std::string(line)};
        std::string word;
        in >> word;
        const auto number = [&in](double& v) {
            std::string w;
            if (in >> w) v = std::strtod(w.c_str(), nullptr);
        };
        if (word == "REGION")
            in >> kind >> seed;
        else if (word == "PROGRAM")
            in >> program;
        else if (word == "GRID")
            number(grid[0]), number(grid[1]);
        else if (word == "NODES")
            number(nodes);
        else if (word == "SCALE")
            number(scale);
        else if (word == "TURN")
            number(turn);
        else if (word == "SHIFT")
            number(shift[0]), number(shift[1]);
    }
    Rng rng(seed);
    Region region = shape(kind, rng);
    if (program != "GRELTAN") program = "VOSKAM";
    Run run = random_run(rng, program.c_str(), kMaxGrid);
    if (!std::isnan(grid[0])) run.ngx = int32_t(held(grid[0], 5, kMaxGrid, 5));
    if (!std::isnan(grid[1])) run.ngy = int32_t(held(grid[1], 5, kMaxGrid, 5));
    if (!std::isnan(nodes)) run.nne = nodes >= 4.5 ? 6 : 3;
    // A refinement pass on a larger grid passes the program's 10,000 points, which it refuses
    // as such.
    if (std::max(run.ngx, run.ngy) > 14) run.nref = 0;
    const double s = std::fabs(
        held(std::isnan(scale) ? std::pow(10.0, rng.range(-5, 5)) : scale, -1e6, 1e6, 1.0));
    const double sz = std::max(s, 1e-6);
    const double a = held(std::isnan(turn) ? rng.uniform(0, 2 * kPi) : turn, -100, 100, 0);
    const double sx = held(std::isnan(shift[0]) ? rng.uniform(-10, 10) : shift[0], -10, 10, 0);
    const double sy = held(std::isnan(shift[1]) ? rng.uniform(-10, 10) : shift[1], -10, 10, 0);
    place(region, rng, a, sz, sx, sy);

    core::clear_area();
    put_into_model(region);
    const int32_t nct = core::NCONT;
    // The model's curves as the check reads them (each from where the one before it ends), then
    // the same curves as the user gives them: each contour's in shuffled order, some reversed.
    std::vector<std::array<int32_t, 2>> ends(size_t(core::NCR) + 1);
    std::vector<std::vector<int32_t>> order(size_t(nct) + 1);
    for (int32_t c = 1; c <= core::NCR; ++c) ends[size_t(c)] = {core::ICR(1, c), core::ICR(2, c)};
    for (int32_t c = 1; c <= nct; ++c) {
        std::vector<int32_t>& o = order[size_t(c)];
        for (int32_t j = 1; j <= core::NCONTC(c); ++j) o.push_back(core::ICRCT(j, c));
        std::vector<int32_t> given = o;
        for (size_t k = given.size(); k > 1; --k)
            std::swap(given[k - 1], given[size_t(rng.range(0, int32_t(k) - 1))]);
        for (size_t j = 0; j < given.size(); ++j) core::ICRCT(int32_t(j) + 1, c) = given[j];
    }
    for (int32_t c = 1; c <= core::NCR; ++c)
        if (rng.chance(0.4)) std::swap(core::ICR(1, c), core::ICR(2, c));
    put_command(run, nct);

    std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
    if (!f) return 0;
    core::WRITEBIN(f, 0);
    std::fclose(f);
    const std::string before = bytes_of("$KALVEN.BIN");
    const int code = run.voskam() ? tools::MAIN_MOBREX() : tools::MAIN_GRELTAN();
    const std::string what = region.kind + " at " + std::to_string(sz) + ", " + run.describe();
    if (code != 0) {
        // A refusal names its reason: the end-of-mesh check's, nothing else.
        const std::string said = bytes_of("$MOBREX.OUT");
        if (said.find(" ERROR: nothing meshed: ") == std::string::npos)
            fail(what + ": refused without the check's reason",
                 said.substr(said.size() > 600 ? said.size() - 600 : 0));
        if (bytes_of("$KALVEN.BIN") != before) fail(what + ": a refusal changed $KALVEN.BIN");
        return 0;
    }
    core::clear_area();
    f = std::fopen("$KALVEN.BIN", "rb");
    if (!f) fail(what + ": no model written back");
    int32_t error = 0;
    core::READBIN(f, error);
    std::fclose(f);
    if (error != 0) fail(what + ": the model written back cannot be read");
    // The region as the check reads it.
    for (int32_t c = 1; c < int32_t(ends.size()); ++c)
        core::ICR(1, c) = ends[size_t(c)][0], core::ICR(2, c) = ends[size_t(c)][1];
    for (int32_t c = 1; c <= nct; ++c)
        for (size_t j = 0; j < order[size_t(c)].size(); ++j)
            core::ICRCT(int32_t(j) + 1, c) = order[size_t(c)][j];

    const MeshReport r = check_region_mesh(1, nct);
    if (!r.ok) fail(what + ": the mesh does not tile its region", r.why);
    // No Jacobian below 1E-6 of the mean anywhere in an element.
    std::vector<double> jmin;
    double total = 0;
    for (int32_t e = 1; e <= core::NE; ++e) {
        const int32_t count = std::abs(core::MUE(e)) >= 6 ? 6 : 3;
        Pt p[6];
        for (int32_t k = 0; k < count; ++k) p[k] = node_at(core::IUE(core::LUE(e) + k + 1));
        double j, area;
        triangle_measure(count, p, j, area);
        jmin.push_back(j);
        total += area;
    }
    const double mean = total / double(jmin.size());
    for (size_t e = 0; e < jmin.size(); ++e)
        if (!(jmin[e] >= 1e-6 * mean))
            fail(what + ": element " + std::to_string(e + 1) + " is flat or turned over",
                 std::to_string(jmin[e]) + " against a mean of " + std::to_string(mean));
    return 0;
}
