// Every mesh program covers any region exactly: regions made at random from fixed seeds
// (orthogonal polygons, polygons with arcs, regions with holes; turned, shifted and scaled)
// meshed by VOSKAM, GRELTAN and the surface generator at grids from 5 to 30, and ZENTIK's
// triangulation of node sets, which must not depend on the unit of length.
#include "../own_folder.hpp"
#include "core/model_file.hpp"
#include "felib/mesh_check.hpp"
#include "felib/mesh_curves_surfaces.hpp"
#include "mesh_runs.hpp"
#include "region_meshes.hpp"
#include "tool_fixture.hpp"
#include "tools/programs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

namespace korvid::tools {
namespace {

using namespace regions;

// The largest area difference seen, relative to the region, for the closing figures.
struct Worst {
    double area = 0, linear = 0;
    int32_t meshes = 0;
    void add(const MeshReport& r) {
        ++meshes;
        area = std::max(area, std::fabs(r.area - r.expected) / r.region_area);
        linear = std::max(linear, r.linear_error);
    }
    ~Worst() {
        if (meshes > 0)
            std::printf("%d meshes: largest area difference %.3g of the region's, largest "
                        "linear-field error %.3g\n",
                        meshes, area, linear);
    }
};

// ---- the regions that left holes -------------------------------------------------------------

struct Listed {
    const char* name;
    std::vector<std::vector<Pt>> contours; // the first the outline, the others holes
};
void PrintTo(const Listed& l, std::ostream* os) { *os << l.name; }

class ListedRegions : public ::testing::TestWithParam<Listed> {};

// At every grid from 5 to 30, with MRG's and MCT's programs, 3- and 6-node elements.
TEST_P(ListedRegions, MeshExactlyAtEveryGrid) {
    test::OwnFolder folder("regions");
    const Listed& l = GetParam();
    Region region{l.name, {}};
    for (const auto& c : l.contours) region.contours.push_back(polygon(c));
    Worst worst;
    for (const char* program : {"VOSKAM", "GRELTAN"})
        for (int32_t nne : {3, 6})
            for (int32_t g = 5; g <= 30; ++g) {
                const MeshReport r =
                    mesh_and_check(region, {program, g, g, nne, 0, 0, 2, 1}, l.name);
                EXPECT_TRUE(r.ok) << r.why;
                if (r.ok) worst.add(r);
            }
}

INSTANTIATE_TEST_SUITE_P(
    Holes, ListedRegions,
    ::testing::Values(
        Listed{"plus",
               {{{1, 0},
                 {2, 0},
                 {2, 1},
                 {3, 1},
                 {3, 2},
                 {2, 2},
                 {2, 3},
                 {1, 3},
                 {1, 2},
                 {0, 2},
                 {0, 1},
                 {1, 1}}}},
        Listed{"T upside down", {{{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 3}, {1, 3}, {1, 1}, {0, 1}}}},
        Listed{"U open to the right",
               {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}}}},
        Listed{"staircase", {{{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 3}}}},
        Listed{"L offset",
               {{{0.3, 0.1}, {2.3, 0.1}, {2.3, 0.85}, {1.05, 0.85}, {1.05, 2.1}, {0.3, 2.1}}}},
        Listed{"square with a hole",
               {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}}}),
    [](const ::testing::TestParamInfo<Listed>& i) {
        std::string n = i.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// ---- generated regions ---------------------------------------------------------------------

struct Family {
    const char* name;
    Region (*make)(Rng&);
    int32_t count;
    uint64_t seed;
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class GeneratedRegions : public ::testing::TestWithParam<Family> {};

TEST_P(GeneratedRegions, EveryContourMeshCoversItsRegion) {
    test::OwnFolder folder("regions");
    const Family& f = GetParam();
    Rng rng(f.seed);
    Worst worst;
    int32_t runs = 0, refused = 0;
    for (int32_t k = 0; k < f.count; ++k) {
        Region region = f.make(rng);
        place_at_random(region, rng);
        const std::string what = std::string(f.name) + " region " + std::to_string(k);
        for (const char* program : {"VOSKAM", "GRELTAN"}) {
            const regions::Run run = random_run(rng, program);
            const MeshReport r = mesh_and_check(region, run, what);
            ++runs;
            // A region with a part narrower than two of the grid's steps may be refused by the
            // program's own checks (an element turned over or too flat), naming that part;
            // other refusals of that kind are rare.
            if (!r.ok && r.why.find(" ERROR: nothing meshed: element") != std::string::npos) {
                if (narrowest(region) >= 2 * grid_step(region, run)) ++refused;
                continue;
            }
            EXPECT_TRUE(r.ok) << r.why;
            if (r.ok) worst.add(r);
        }
    }
    EXPECT_LE(refused * 10, runs) << refused << " of " << runs << " runs refused";
}

INSTANTIATE_TEST_SUITE_P(Families, GeneratedRegions,
                         ::testing::Values(Family{"orthogonal", orthogonal_region, 80, 1},
                                           Family{"arcs", arc_region, 60, 2},
                                           Family{"holes", holed_region, 80, 3}),
                         [](const ::testing::TestParamInfo<Family>& i) {
                             return std::string(i.param.name);
                         });

// A unit disc of four 3-point arcs: grid points fall close inside the arcs at most grids, and
// the mesh made of them held triangles of a few hundredths of a degree.
TEST(DiscOfArcs, MeshesOfShapeAtEveryGrid) {
    test::OwnFolder folder("regions");
    const Region disc_region{"disc", {disc(0, 0, 1, 4)}};
    for (const char* program : {"GRELTAN", "VOSKAM"})
        for (int32_t nne : {3, 6}) {
            double least = 180;
            for (int32_t g = 10; g <= 30; ++g) {
                const regions::Run run{program, g, g, nne, -2, g <= 14 ? 1 : 0};
                const MeshReport r = mesh_and_check(disc_region, run, "disc");
                ASSERT_TRUE(r.ok) << run.describe() << ": " << r.why;
                EXPECT_GE(r.smallest, felib::kLeastAngle) << run.describe();
                least = std::min(least, r.smallest);
            }
            std::printf("%s %d-node: smallest angle %.3g degrees\n", program, nne, least);
        }
}

// Smoothing after refinement (NSMO below 0) moves points and changes no triangle: the elements
// list the same nodes as those of the same run with NSMO above 0.
TEST(DiscOfArcs, SmoothingAfterRefinementMovesPointsOnly) {
    test::OwnFolder folder("regions");
    Rng rng(109);
    for (const Region& region : {Region{"disc", {disc(0, 0, 1, 4)}}, holed_region(rng)})
        for (int32_t g : {8, 11}) {
            std::vector<int32_t> nodes[2];
            for (int32_t k = 0; k < 2; ++k) {
                const regions::Run run{"VOSKAM", g, g, 3, k == 0 ? -3 : 3, 1, 2, 1};
                const MeshReport r = mesh_and_check(region, run, region.kind);
                ASSERT_TRUE(r.ok) << r.why;
                for (int32_t i = 1; i <= core::LUE(core::NE + 1); ++i)
                    nodes[k].push_back(core::IUE(i));
            }
            EXPECT_TRUE(nodes[0] == nodes[1]) << region.kind << " at " << g;
        }
}

// ---- regions of equipment ------------------------------------------------------------------

// Plates with holes, flanges, finned tubes, heat sinks, baffled tanks, nozzles, annular gaps
// and impellers whose thin parts are near the grid's step, at scales 1E-4 to 1E4, turned and
// with contours reversed, by both contour meshers at 3 and 6 nodes: a mesh made is whole and
// of shape (no angle below the meshers' least or above their most); a region refused is
// refused for a reason it names, and never when its narrowest part is three of the grid's steps.
// EQUIPMENT_SEEDS in the environment runs that many regions instead (a campaign by hand).
TEST(EquipmentRegions, MeshedWellOrRefusedForTheirNarrowestPart) {
    test::OwnFolder folder("regions");
    const char* seeds = std::getenv("EQUIPMENT_SEEDS");
    const int32_t count = seeds ? std::atoi(seeds) : 24;
    Rng rng(61);
    // Per mesher and node count: the angles of the meshes made, the runs, the refusals and
    // the refusals of regions whose narrowest part is three steps or more.
    struct Tally {
        double smallest = 180, largest = 0;
        int32_t runs = 0, refused = 0, resolvable = 0;
    };
    std::map<std::string, Tally> tally;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t g = rng.range(10, 36);
        std::string kind;
        Region region = equipment_region(rng, 2.0 / (g - 1), kind);
        const double turn = rng.chance(0.3) ? 0.0 : rng.uniform(0, kTwoPi);
        const double scale = std::pow(10.0, rng.uniform(-4, 4));
        place(region, rng, turn, scale, rng.uniform(-2, 2), rng.uniform(-2, 2));
        if (rng.chance(0.5)) // curves of a contour in another order
            for (Contour& c : region.contours)
                std::rotate(c.begin(), c.begin() + long(c.size() / 2), c.end());
        const double step = grid_step(region, regions::Run{"VOSKAM", g, g, 3});
        const double narrow = narrowest(region);
        for (const char* program : {"VOSKAM", "GRELTAN"})
            for (int32_t nne : {3, 6}) {
                regions::Run run{program, g, g, nne};
                if (run.voskam()) {
                    run.nsmo = rng.range(-2, 3);
                    run.nref = g <= 16 && rng.chance(0.3) ? 1 : 0;
                }
                const std::string what = kind + " " + std::to_string(k) + " (narrowest " +
                                         std::to_string(narrow / step) + " steps)";
                const MeshReport r = mesh_and_check(region, run, what);
                Tally& t = tally[std::string(program) + " " + std::to_string(nne) + "-node"];
                ++t.runs;
                if (std::getenv("EQUIPMENT_KEEP") && !r.ok) {
                    const std::string to = std::string(std::getenv("EQUIPMENT_KEEP")) + "/" +
                                           std::to_string(k) + run.program + std::to_string(nne);
                    std::system(
                        ("mkdir -p " + to + " && cp '$KALVEN.BIN' '$MOBREX.OUT' " + to).c_str());
                }
                if (r.refused) {
                    ++t.refused;
                    t.resolvable += narrow >= 3 * step;
                    const bool reason = r.why.find(" ERROR: nothing meshed:") != std::string::npos;
                    EXPECT_TRUE(reason) << what << ", " << run.describe() << ": " << r.why;
                    const bool capacity = r.why.find(" MAX.") != std::string::npos;
                    EXPECT_TRUE(capacity || narrow < 3 * step)
                        << what << ", " << run.describe() << ": refused: " << r.why;
                    continue;
                }
                EXPECT_TRUE(r.ok) << what << ", " << run.describe() << ": " << r.why;
                if (!r.ok) continue;
                EXPECT_GE(r.smallest, felib::kLeastAngle * 0.999) << what << ", " << run.describe();
                EXPECT_LE(r.largest, felib::kMostAngle * 1.001) << what << ", " << run.describe();
                t.smallest = std::min(t.smallest, r.smallest);
                t.largest = std::max(t.largest, r.largest);
            }
    }
    for (const auto& [mesher, t] : tally)
        std::printf("%s: %d runs, %d refused (%d with the narrowest part 3 steps or more); "
                    "angles from %.3g to %.4g degrees\n",
                    mesher.c_str(), t.runs, t.refused, t.resolvable, t.smallest, t.largest);
}

// The surface generator on quadrilaterals and triangles, with straight or curved sides.
TEST(GeneratedSurfaces, EverySurfaceMeshCoversItsSurface) {
    testing::Capture quiet;
    fio::bind(10, nullptr); // the generator's count of nodes
    struct Drop : fio::TextSink {
        void write(std::string_view, bool) override {}
    };
    fio::bind(10, std::make_shared<Drop>());
    Rng rng(4);
    Worst worst;
    for (int32_t k = 0; k < 60; ++k) {
        const bool quad = rng.chance(0.6), curved = rng.chance(0.4);
        Region region{"surface", {convex_outline(rng, false)}};
        // A convex outline of the right number of corners.
        while (region.contours[0].size() != (quad ? 4u : 3u))
            region.contours[0] = convex_outline(rng, false);
        if (curved)
            for (Curve& c : region.contours[0]) {
                const double f = rng.uniform(-0.06, 0.15);
                const double dx = c.b[0] - c.a[0], dy = c.b[1] - c.a[1];
                c.arc = true;
                c.m = {(c.a[0] + c.b[0]) / 2 + f * dy, (c.a[1] + c.b[1]) / 2 - f * dx};
            }
        place_at_random(region, rng);
        // Counter-clockwise corners, then the middles of the sides.
        Contour ct = region.contours[0];
        double turn = 0;
        for (const Curve& c : ct) turn += c.a[0] * c.b[1] - c.b[0] * c.a[1];
        if (turn < 0) {
            std::reverse(ct.begin(), ct.end());
            for (Curve& c : ct) std::swap(c.a, c.b);
            region.contours[0] = ct;
        }
        core::clear_area();
        put_into_model(region);
        const int32_t nps = int32_t(ct.size()) * (curved ? 2 : 1);
        float x[8], y[8], z[8] = {};
        for (size_t i = 0; i < ct.size(); ++i) {
            x[i] = float(ct[i].a[0]), y[i] = float(ct[i].a[1]);
            const Pt m =
                curved ? ct[i].m : Pt{(ct[i].a[0] + ct[i].b[0]) / 2, (ct[i].a[1] + ct[i].b[1]) / 2};
            x[ct.size() + i] = float(m[0]), y[ct.size() + i] = float(m[1]);
        }
        // The model's curves take the stored middles too.
        const int32_t n1 = rng.range(5, 30), n2 = rng.range(5, 30), nne = rng.chance(0.5) ? 3 : 6;
        int32_t nd = 0, ne = 0;
        const felib::MeshStatus st = quad
                                         ? felib::FMMSFE(x, y, z, nps, n1, n2, 1.0f, 1.0f, nne, 0,
                                                         felib::model_mesh_tables(), 0, nd, 0, ne)
                                         : felib::FMMSFTE(x, y, z, nps, n1, 1.0f, nne, 0,
                                                          felib::model_mesh_tables(), 0, nd, 0, ne);
        ASSERT_EQ(st, felib::MeshStatus::Completed);
        core::ND = nd, core::NE = ne;
        const MeshReport r = check_region_mesh(1, 1, false);
        EXPECT_TRUE(r.ok) << "surface " << k << (quad ? " quadrilateral" : " triangle")
                          << (curved ? " curved" : "") << " " << n1 << "x" << n2 << " " << nne
                          << "-node: " << r.why;
        if (r.ok) worst.add(r);
    }
    fio::bind(10, nullptr);
}

// ---- triangulation of node sets -------------------------------------------------------------

// The triangles ZENTIK appended, each as its corners' node numbers from the lowest, in order.
std::vector<std::array<int32_t, 3>> zentik_triangles(int32_t first_new) {
    std::vector<std::array<int32_t, 3>> t;
    for (int32_t e = first_new; e <= core::NE; ++e) {
        std::array<int32_t, 3> c = {core::IUE(core::LUE(e) + 1), core::IUE(core::LUE(e) + 2),
                                    core::IUE(core::LUE(e) + 3)};
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        t.push_back(c);
    }
    return t;
}

// Nodes on a grid over a parallelogram, turned and scaled; ZENTIK connects all of them (6-node
// elements: the corner triangles are its triangles) and the triangles tile the parallelogram.
// The same set at sizes from 1E-3 to 1E6 gives the same triangles.
TEST(NodeSets, GridsOfAnyShapeAndSizeTriangulateAlike) {
    test::OwnFolder folder("regions");
    Rng rng(5);
    for (int32_t k = 0; k < 24; ++k) {
        const int32_t n1 = rng.range(4, 16), n2 = rng.range(4, 16);
        const double angle = rng.chance(0.3) ? 0.0 : rng.uniform(0, 6.283185307179586);
        const double shear = rng.chance(0.4) ? 0.0 : rng.uniform(-0.5, 0.5);
        const double aspect = rng.uniform(0.3, 3), control = rng.range(0, 4) * 0.5;
        std::vector<std::array<int32_t, 3>> first;
        for (double scale : {1.0, 1e-3, 1e3, 1e6}) {
            core::clear_area();
            const double c = std::cos(angle), s = std::sin(angle);
            for (int32_t j = 0; j <= n2; ++j)
                for (int32_t i = 0; i <= n1; ++i) {
                    const double u = double(i) / n1 + shear * j / n2, v = aspect * j / n2;
                    testing::add_node(float(scale * (c * u - s * v)),
                                      float(scale * (s * u + c * v)));
                }
            const int32_t nodes = core::ND;
            command("MND", {1, double(nodes), 1, 6, 0, control});
            std::string said;
            ASSERT_EQ(run_on_model(MAIN_ZENTIK, said), 0) << said;
            const std::string what = "grid " + std::to_string(k) + " of " + std::to_string(n1 + 1) +
                                     "x" + std::to_string(n2 + 1) + " at size " +
                                     std::to_string(scale);
            // The parallelogram as the region: its four corners are nodes.
            core::NPT = 4, core::NCR = 4, core::NCONT = 1, core::NCONTC(1) = 4;
            const int32_t corner[4] = {1, n1 + 1, nodes, nodes - n1};
            for (int32_t q = 0; q < 4; ++q) {
                core::XPT(q + 1) = core::XND(corner[q]), core::YPT(q + 1) = core::YND(corner[q]);
                core::ICR(1, q + 1) = q + 1, core::ICR(2, q + 1) = (q + 1) % 4 + 1;
                core::NCRP(q + 1) = 2, core::ICRCT(q + 1, 1) = q + 1;
            }
            const MeshReport r = check_region_mesh(1, 1);
            EXPECT_TRUE(r.ok) << what << ": " << r.why;
            const auto tris = zentik_triangles(1);
            EXPECT_EQ(int32_t(tris.size()), 2 * n1 * n2) << what;
            if (first.empty())
                first = tris;
            else
                EXPECT_TRUE(tris == first) << what << ": other triangles than at size 1";
        }
    }
}

// Node sets of every shape a user reads in: convex polygons with many nodes along their sides,
// slender ellipses of boundary and inner nodes (1:20 and flatter), jittered grids, L-shaped
// sets with nodes on their sides, runs of nodes near one line, at sizes 1E-4 to 1E4 and turned.
// ZENTIK connects every node, the triangles tile the set's convex hull and pass the patch test;
// a set on one line is refused by name.
TEST(NodeSets, EverySetThatHasATriangulationIsTriangulated) {
    test::OwnFolder folder("regions");
    Rng rng(62);
    for (int32_t k = 0; k < 40; ++k) {
        std::vector<Pt> p;
        const int kind = k % 5;
        if (kind == 0) { // a convex polygon, 3 to 12 nodes on each side, some inside
            const int sides = rng.range(3, 7);
            std::vector<Pt> c;
            for (int i = 0; i < sides; ++i) {
                const double a = kTwoPi * (i + rng.uniform(0.1, 0.4)) / sides;
                c.push_back({std::cos(a), std::sin(a)});
            }
            for (int i = 0; i < sides; ++i) {
                const Pt a = c[size_t(i)], b = c[size_t((i + 1) % sides)];
                const int n = rng.range(3, 12);
                for (int j = 0; j < n; ++j)
                    p.push_back({a[0] + (b[0] - a[0]) * j / n, a[1] + (b[1] - a[1]) * j / n});
            }
            for (int i = rng.range(0, 40); i > 0; --i)
                p.push_back({rng.uniform(-0.4, 0.4), rng.uniform(-0.4, 0.4)});
        } else if (kind == 1) { // a slender ellipse: its outline and rows inside
            const double ratio = rng.uniform(20, 60);
            const int n = rng.range(30, 90);
            for (int i = 0; i < n; ++i)
                p.push_back({std::cos(kTwoPi * i / n), std::sin(kTwoPi * i / n) / ratio});
            for (int i = 1; i < n / 3; ++i) p.push_back({-0.9 + 1.8 * i / (n / 3), 0});
        } else if (kind == 2) { // a jittered grid
            const int n = rng.range(3, 15), m = rng.range(3, 15);
            for (int i = 0; i <= n; ++i)
                for (int j = 0; j <= m; ++j)
                    p.push_back({i + rng.uniform(-0.3, 0.3) * (i > 0 && i < n),
                                 j + rng.uniform(-0.3, 0.3) * (j > 0 && j < m)});
        } else if (kind == 3) { // an L of nodes, its sides and a grid inside
            const int n = rng.range(4, 12);
            for (int i = 0; i <= 2 * n; ++i)
                for (int j = 0; j <= 2 * n; ++j)
                    if (i <= n || j <= n) p.push_back({double(i), double(j)});
        } else { // runs of nodes near one line, and a few off it
            const int n = rng.range(10, 60);
            // Offsets of a hundredth or less: a 6-node triangle much flatter than that cannot
            // hold its mid-side nodes in single precision.
            for (int i = 0; i < n; ++i)
                p.push_back({double(i), (rng.chance(0.5) ? 1 : -1) * 1e-2 * rng.uniform(0.3, 1)});
            for (int i = rng.range(1, 4); i > 0; --i)
                p.push_back({rng.uniform(0, n), rng.uniform(0.5, 3)});
        }
        std::shuffle(p.begin(), p.end(), std::mt19937(uint32_t(k)));
        const double scale = std::pow(10.0, rng.uniform(-4, 4)), a = rng.uniform(0, kTwoPi);
        core::clear_area();
        for (const Pt& q : p)
            testing::add_node(float(scale * (std::cos(a) * q[0] - std::sin(a) * q[1])),
                              float(scale * (std::sin(a) * q[0] + std::cos(a) * q[1])));
        const int32_t nodes = core::ND;
        const int32_t nne = rng.chance(0.5) ? 3 : 6;
        command("MND", {1, double(nodes), 1, double(nne), 0, rng.range(0, 4) * 0.5});
        std::string said;
        const std::string what = "set " + std::to_string(k) + " of kind " + std::to_string(kind) +
                                 " (" + std::to_string(nodes) + " nodes, " + std::to_string(nne) +
                                 "-node)";
        ASSERT_EQ(run_on_model(MAIN_ZENTIK, said), 0) << what << ": " << said;
        std::vector<int32_t> chosen;
        for (int32_t n = 1; n <= nodes; ++n) chosen.push_back(n);
        const int32_t places = put_hull_as_region(chosen);
        const MeshReport r = check_region_mesh(1, 1);
        EXPECT_TRUE(r.ok) << what << ": " << r.why;
        std::set<int32_t> used;
        for (const auto& t : zentik_triangles(1)) used.insert(t.begin(), t.end());
        int32_t corners = 0;
        for (int32_t n = 1; n <= nodes; ++n) corners += used.count(n) ? 1 : 0;
        EXPECT_EQ(corners, places) << what << ": nodes left out";
    }
    // Nodes on one line have no triangulation.
    core::clear_area();
    for (int i = 0; i < 9; ++i) testing::add_node(float(i), float(2 * i));
    command("MND", {1, 9, 1, 3, 0, 1});
    std::string said;
    EXPECT_NE(run_on_model(MAIN_ZENTIK, said), 0);
    EXPECT_NE(said.find("lie on one line"), std::string::npos) << said;
}

// The square of side 5 meshed by the surface generator into 5 x 5 quadrilaterals, then its 36
// nodes connected: four 3-node elements per triangle, 25 + 200 elements at every unit of length.
TEST(NodeSets, SurfaceNodesConnectAlikeAtEveryUnitOfLength) {
    test::OwnFolder folder("regions");
    std::vector<std::array<int32_t, 3>> first;
    for (double s : {1.0, 1e-3, 1e3, 1e6}) {
        core::clear_area();
        const float side = float(5 * s);
        const float x[4] = {0, side, side, 0}, y[4] = {0, 0, side, side}, z[4] = {};
        int32_t nd = 0, ne = 0;
        ASSERT_EQ(felib::FMMSFE(x, y, z, 4, 5, 5, 1.0f, 1.0f, 4, 0, felib::model_mesh_tables(), 0,
                                nd, 0, ne),
                  felib::MeshStatus::Completed);
        core::ND = nd, core::NE = ne;
        ASSERT_EQ(nd, 36);
        command("MND", {1, 36, 1, 3, 0, 1});
        std::string said;
        ASSERT_EQ(run_on_model(MAIN_ZENTIK, said), 0) << said;
        EXPECT_EQ(core::NE, 225) << "at size " << s;
        const auto tris = zentik_triangles(26);
        if (first.empty())
            first = tris;
        else
            EXPECT_TRUE(tris == first) << "at size " << s;
    }
}

} // namespace
} // namespace korvid::tools
