// Every mesh program covers any region exactly: regions made at random from fixed seeds
// (orthogonal polygons, polygons with arcs, regions with holes; turned, shifted and scaled)
// meshed by VOSKAM, GRELTAN and the surface generator at grids from 5 to 30, and ZENTIK's
// triangulation of node sets, which must not depend on the unit of length.
#include "../own_folder.hpp"
#include "../read_model_file.hpp"
#include "core/model_file.hpp"
#include "felib/mesh_curves_surfaces.hpp"
#include "region_meshes.hpp"
#include "tool_fixture.hpp"
#include "tools/programs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace korvid::tools {
namespace {

using namespace regions;

// The program's main routine on the model as it is now, through the model file; the model read
// back. Its exit code; what it said on its console in `said`.
int run_on_model(int (*main_routine)(), std::string& said) {
    std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
    if (!f) return -1;
    core::WRITEBIN(f, 0);
    std::fclose(f);
    int code;
    {
        testing::Capture cap;
        code = main_routine();
        said = cap.text();
    }
    if (!test::read_model_file("$KALVEN.BIN")) return -2;
    return code;
}

// The region's mesh by the run, checked; the failure text names the region and the run.
MeshReport mesh_and_check(const Region& region, const Run& run, const std::string& what) {
    core::clear_area();
    put_into_model(region);
    const int32_t nct = core::NCONT;
    put_command(run, nct);
    std::string said;
    const int code = run_on_model(run.voskam() ? MAIN_MOBREX : MAIN_GRELTAN, said);
    MeshReport r;
    if (code != 0) {
        r.fail("exit " + std::to_string(code) + ": " +
               said.substr(said.size() > 400 ? said.size() - 400 : 0));
        return r;
    }
    r = check_region_mesh(1, nct);
    if (!r.ok) r.why = what + ", " + run.describe() + ": " + r.why;
    return r;
}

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
            const MeshReport r = mesh_and_check(region, random_run(rng, program), what);
            ++runs;
            // A grid too coarse for an arc, where a mid-side point on it would turn a thin
            // element over, is refused by the program's own check with that reason.
            if (!r.ok && r.why.find(" ERROR: nothing meshed: element") != std::string::npos) {
                ++refused;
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
