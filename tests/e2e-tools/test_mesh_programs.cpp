// VOSKAM, GRELTAN and ZENTIK on small models: the appended nodes and elements and the mesh
// they form.
#include "platform/fio/format.hpp"
#include "tool_run.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace korvid::tools::e2e {
namespace {

using MeshPrograms = ToolRun;

struct MeshCheck {
    int32_t elements = 0;
    double area = 0;         // sum of the corner triangles' absolute areas
    double smallest = 1e300; // smallest absolute corner-triangle area
    int32_t positive = 0;    // counter-clockwise corner triangles
    double free_length = 0;
    bool free_on_square = true; // every edge of one element lies on the unit square's sides
};

// The corner triangles of elements first..NE (corners = the first three entries).
MeshCheck check_mesh(int32_t first) {
    MeshCheck c;
    std::map<std::pair<int32_t, int32_t>, int32_t> edges;
    for (int32_t e = first; e <= core::NE; ++e) {
        ++c.elements;
        int32_t n[3];
        for (int32_t k = 0; k < 3; ++k) n[k] = core::IUE(core::LUE(e) + k + 1);
        const auto x = [](int32_t node) { return double(core::XND(node)); };
        const auto y = [](int32_t node) { return double(core::YND(node)); };
        const double a = ((x(n[1]) - x(n[0])) * (y(n[2]) - y(n[0])) -
                          (x(n[2]) - x(n[0])) * (y(n[1]) - y(n[0]))) /
                         2;
        c.area += std::fabs(a);
        c.smallest = std::min(c.smallest, std::fabs(a));
        c.positive += a > 0;
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t p = n[k], q = n[(k + 1) % 3];
            ++edges[{std::min(p, q), std::max(p, q)}];
        }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1) continue;
        const float x1 = core::XND(edge.first), y1 = core::YND(edge.first);
        const float x2 = core::XND(edge.second), y2 = core::YND(edge.second);
        c.free_length += std::hypot(x2 - x1, y2 - y1);
        auto on = [](float v, float s) { return std::fabs(v - s) < 1e-4f; };
        const bool side = (on(x1, 0) && on(x2, 0)) || (on(x1, 1) && on(x2, 1)) ||
                          (on(y1, 0) && on(y2, 0)) || (on(y1, 1) && on(y2, 1));
        c.free_on_square = c.free_on_square && side;
    }
    return c;
}

// An existing node pair and truss element that the new mesh must follow.
void existing_truss() {
    add_node(5, 5), add_node(6, 5);
    add_element({1, 2});
}

TEST_F(MeshPrograms, VoskamTilesTheSquareAndRecoversItsBoundary) {
    square_contour();
    existing_truss();
    // NCT, NGX, NGY, NNE, NIN, NSMO, NREF, WBND, CONTROL
    command("MRG", {1, 6, 6, 3, 0, 2, 0, 1.0f, 0.5f});
    write_model();
    ASSERT_EQ(run("VOSKAM"), 0) << text("console.txt");
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    ASSERT_GT(core::NE, 1);
    EXPECT_EQ((core::NE - 1) % 4, 0); // four 3-node elements per triangle
    EXPECT_EQ(core::IEGE(2), 1);
    EXPECT_GE(core::IUE(core::LUE(2) + 1), 3); // new nodes follow the two old ones
    const MeshCheck c = check_mesh(2);
    EXPECT_GT(c.smallest, 1e-4f);
    EXPECT_EQ(c.positive, c.elements) << "every element counter-clockwise";
    EXPECT_NEAR(c.area, 1.0, 1e-4);
    EXPECT_TRUE(c.free_on_square);
    EXPECT_NEAR(c.free_length, 4.0, 1e-4);
    EXPECT_TRUE(has("$MOBREX.OUT", " KVDPT ends giving"));
    EXPECT_TRUE(has("$MOBREX.OUT", " CTMESM-4Loop"));
}

TEST_F(MeshPrograms, VoskamSixNodeElementsWithRefinement) {
    square_contour();
    command("MRG", {1, 5, 5, 6, 0, -1, 1, 1.0f, 0.5f});
    write_model();
    ASSERT_EQ(run("VOSKAM"), 0) << text("console.txt");
    ASSERT_TRUE(read_model());
    ASSERT_GT(core::NE, 0);
    EXPECT_EQ(core::NE % 4, 0); // one refinement pass
    EXPECT_EQ(core::MUE(1), 6);
    EXPECT_EQ(core::LUE(core::NE + 1), 6 * core::NE);
    // Mid-side node 4 of element 1 halves its first side.
    const int32_t* n = &core::IUE(core::LUE(1) + 1);
    EXPECT_NEAR(core::XND(n[3]), (core::XND(n[0]) + core::XND(n[1])) / 2, 1e-6f);
    const MeshCheck c = check_mesh(1);
    EXPECT_EQ(c.positive, c.elements);
    EXPECT_NEAR(c.area, 1.0, 1e-4);
    EXPECT_TRUE(c.free_on_square);
}

TEST_F(MeshPrograms, GreltanCounterClockwiseTrianglesFittedToTheSquare) {
    square_contour();
    existing_truss();
    // NCT, NGX, NGY, NNE, NIN
    command("MCT", {1, 6, 6, 3, 0});
    write_model();
    ASSERT_EQ(run("GRELTAN"), 0) << text("console.txt");
    ASSERT_TRUE(read_model());
    EXPECT_EQ(core::ENDC, 0);
    const MeshCheck c = check_mesh(2);
    ASSERT_GT(c.elements, 0);
    EXPECT_EQ(c.positive, c.elements);
    EXPECT_GT(c.smallest, 1e-4f);
    EXPECT_NEAR(c.area, 1.0, 2e-3);
    EXPECT_EQ(core::MUE(2), 3);
    EXPECT_EQ(core::IUE(core::LUE(2) + 1) > 2, true);
    const std::string log = text("$MOBREX.OUT");
    EXPECT_NE(log.find("Remaining number of elements="),
              log.rfind("Remaining number of elements="));
}

TEST_F(MeshPrograms, RefusalsLeaveTheModelFileAsItWas) {
    struct Case {
        const char* program;
        const char* keyword;
        std::initializer_list<float> items;
        int32_t nodes; // existing nodes on the unit square's corners and beyond
        const char* message;
    };
    const Case cases[] = {
        {"GRELTAN", "MCT", {1, 1, 6, 3, 0}, 0, " ERROR: grid of"},
        {"GRELTAN", "MCT", {1, 6, 6, 2, 0}, 0, " ERROR: element node count"},
        {"VOSKAM", "MRG", {11, 6, 6, 3, 0, 0, 0, 1, 0.5f}, 0, " ERROR: number of contours"},
        {"VOSKAM", "MRG", {1, 6, 6, 3, 0, 0, 4, 1, 0.5f}, 0, " MAX.ELEMENTS="},
        {"ZENTIK", "MND", {1, 3, 0, 3, 0, 0.5f}, 3, " ERROR: node step 0"},
        // Nodes without elements are no mesh: a form of neither 3 nor 6 corner and side nodes,
        // or a choice of no node.
        {"ZENTIK", "MND", {1, 3, 1, 5, 0, 0.5f}, 3,
         " ERROR: nothing meshed: 5 nodes per element with 0 internal make no element"},
        {"VOSKAM", "MRG", {1, 6, 6, 8, 1, 0, 0, 1, 0.5f}, 0,
         " ERROR: nothing meshed: 8 nodes per element with 1 internal make no element"},
        {"ZENTIK", "MND", {3, 1, 1, 3, 0, 0.5f}, 3,
         " ERROR: nothing meshed: nodes 3 to 1 in steps of 1 choose no node"},
        {"ZENTIK", "MND", {1, 4, 1, 3, 0, 0.5f}, 3, " ERROR: node"},
        {"ZENTIK", "MND", {1, 3, 1, 6, 0, 0.5f}, 39998, " MAX.NODE="},
        // A capacity refusal names the capacity, the mesh's own size and what asked for it.
        {"VOSKAM", "MRG", {1, 6, 6, 3, 0, 0, 4, 1, 0.5f}, 0,
         " ERROR: nothing meshed: the mesh of the grid 6 x 6 over contours 1..1, refined 4 times "
         "needs "},
        {"VOSKAM", "MRG", {1, 1002, 1002, 3, 0, 0, 0, 1, 0.5f}, 0,
         " ERROR: nothing meshed: the mesh of the grid 1002 x 1002 over contours 1..1 needs more "
         "divisions than the 1000 the program holds"},
        {"ZENTIK", "MND", {1, 3, 1, 6, 0, 0.5f}, 39998,
         " ERROR: nothing meshed: the mesh of nodes 1 to 3 in steps of 1 needs 3 nodes, more than "
         "the 2 the model has room for (39998 of its 40000 are taken)"},
    };
    for (const Case& c : cases) {
        core::clear_area();
        square_contour();
        for (int32_t n = 1; n <= c.nodes; ++n) add_node(float(n % 2), float(n / 2 % 2));
        command(c.keyword, c.items);
        write_model();
        const std::string before = text("$KALVEN.BIN");
        EXPECT_EQ(run(c.program), 2) << c.message;
        EXPECT_TRUE(text("$KALVEN.BIN") == before) << c.message;
        EXPECT_TRUE(has("console.txt", c.message)) << text("console.txt");
    }
}

// Contours that bound no region (a hole that crosses the outline, an outline that does not
// close) are refused with the contour and the place, never meshed with a hole.
TEST_F(MeshPrograms, ContoursThatBoundNoRegionAreRefused) {
    const struct {
        bool crossing;
        const char* message;
    } cases[] = {{true, " ERROR: contour  2 crosses contour  1 at  1.00000E+00  2.50000E-01"},
                 {false, " ERROR: contour  1 is not closed at"}};
    for (const auto& c : cases)
        for (const auto& [program, keyword] :
             {std::pair{"VOSKAM", "MRG"}, std::pair{"GRELTAN", "MCT"}}) {
            core::clear_area();
            square_contour();
            if (c.crossing) { // a square from (0.8, 0.25) to (1.3, 0.75) as contour 2
                const float p[4][2] = {{0.8f, 0.25f}, {1.3f, 0.25f}, {1.3f, 0.75f}, {0.8f, 0.75f}};
                core::NPT = 8, core::NCR = 8, core::NCONT = 2, core::NCONTC(2) = 4;
                for (int32_t i = 5; i <= 8; ++i) {
                    core::XPT(i) = p[i - 5][0], core::YPT(i) = p[i - 5][1];
                    core::ICR(1, i) = i, core::ICR(2, i) = i % 4 + 5, core::NCRP(i) = 2;
                    core::ICRCT(i - 4, 2) = i;
                }
            } else {
                core::NCONTC(1) = 3; // three sides of the square
            }
            if (std::string(program) == "VOSKAM")
                command(keyword, {float(core::NCONT), 8, 8, 3, 0, 0, 0, 1, 0.5f});
            else
                command(keyword, {float(core::NCONT), 8, 8, 3, 0});
            write_model();
            const std::string before = text("$KALVEN.BIN");
            EXPECT_EQ(run(program), 2) << program << " " << c.message;
            EXPECT_TRUE(text("$KALVEN.BIN") == before) << program;
            EXPECT_TRUE(has("console.txt", c.message)) << program << "\n" << text("console.txt");
            EXPECT_TRUE(has("errors.txt", c.message)) << program << "\n" << text("errors.txt");
        }
}

// Each mesh program on a model it meshes, its log and its items.
struct MeshRun {
    const char* program;
    const char* log;
    const char* keyword;
    std::initializer_list<float> items;
    int32_t integers; // items 1..integers are read as INTEGER words
    bool nodes;       // ZENTIK connects nodes, the others mesh the square
};
const MeshRun kMeshRuns[] = {
    {"VOSKAM", "$MOBREX.OUT", "MRG", {1, 8, 8, 3, 0, 2, 1, 1, 0.5f}, 7, false},
    {"GRELTAN", "$MOBREX.OUT", "MCT", {1, 8, 8, 6, 0}, 5, false},
    {"ZENTIK", "$ZENTIK.OUT", "MND", {1, 9, 1, 3, 0, 0.5f}, 5, true},
};

void set_up(const MeshRun& r) {
    core::clear_area();
    square_contour();
    if (r.nodes)
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i) add_node(float(i), float(j));
    command(r.keyword, r.items);
}

TEST_F(MeshPrograms, FailedWritesKeepTheModelAndTheLog) {
    for (const MeshRun& r : kMeshRuns) {
        set_up(r);
        expect_failed_writes_keep_files(r.program, r.log);
    }
}

// An INTEGER item word that no command makes (beyond +-1.0E6: a damaged model file) is refused
// before anything uses it, whichever item it is: exit 2, the model file as it was.
TEST_F(MeshPrograms, IntegerItemsBeyondTheirRangeAreRefused) {
    for (const MeshRun& r : kMeshRuns)
        for (int32_t k = 1; k <= r.integers; ++k)
            for (int32_t v : {INT32_MAX, INT32_MIN, 1000001}) {
                set_up(r);
                core::ItemInt(k) = v;
                write_model();
                const std::string before = text("$KALVEN.BIN");
                const std::string what = std::string(r.program) + " item " + std::to_string(k) +
                                         " = " + std::to_string(v);
                EXPECT_EQ(run(r.program), 2) << what << "\n" << text("console.txt");
                EXPECT_TRUE(text("$KALVEN.BIN") == before) << what;
                EXPECT_TRUE(has("errors.txt", " ERROR: item" + fio::fmt("(I3)", k)))
                    << what << "\n"
                    << text("errors.txt");
            }
}

// A key point that is not a number, or far beyond any geometry (a damaged model file), is
// refused before meshing: the grid and its nearest-point searches would have no sound size.
TEST_F(MeshPrograms, KeyPointsOutsideTheGeometryRangeAreRefused) {
    const float nan = std::nanf("");
    const struct {
        const char* program;
        const char* keyword;
        std::initializer_list<float> items;
        float x, y;
    } cases[] = {
        {"VOSKAM", "MRG", {1, 6, 6, 3, 0, 2, 0, 1.0f, 0.5f}, 1.0e20f, 0.5f},
        {"VOSKAM", "MRG", {1, 6, 6, 3, 0, 2, 0, 1.0f, 0.5f}, 0.5f, nan},
        {"VOSKAM", "MRG", {1, 6, 6, 3, 0, 2, 0, 1.0f, 0.5f}, -1.0e10f, 0.5f},
        {"GRELTAN", "MCT", {1, 6, 6, 3, 0}, 1.0e20f, 0.5f},
        {"GRELTAN", "MCT", {1, 6, 6, 3, 0}, nan, 0.5f},
    };
    for (const auto& c : cases) {
        core::clear_area();
        square_contour();
        core::NPT = 5;
        core::XPT(5) = c.x, core::YPT(5) = c.y;
        command(c.keyword, c.items);
        write_model();
        const std::string before = text("$KALVEN.BIN");
        EXPECT_EQ(run(c.program), 2) << c.program << " " << c.x << " " << c.y;
        EXPECT_TRUE(text("$KALVEN.BIN") == before);
        EXPECT_TRUE(has("console.txt", " ERROR: key point   5 at")) << text("console.txt");
    }
    // Within the range the stray point only widens the grid's box.
    core::clear_area();
    square_contour();
    core::NPT = 5;
    core::XPT(5) = 3.0f, core::YPT(5) = 0.5f;
    command("MRG", {1, 12, 6, 3, 0, 2, 0, 1.0f, 0.5f});
    write_model();
    ASSERT_EQ(run("VOSKAM"), 0) << text("console.txt");
    ASSERT_TRUE(read_model());
    const MeshCheck m = check_mesh(1);
    EXPECT_NEAR(m.area, 1.0, 1e-4);
    EXPECT_TRUE(m.free_on_square);
}

// The unit square at sizes from a millimetre to a thousand kilometres, TOL at its default: each
// program makes the same mesh at every size, and it covers the square. ZENTIK connects the
// 6 x 6 nodes of a grid over the square.
TEST_F(MeshPrograms, SameMeshAtEverySize) {
    const struct {
        const char* program;
        const char* keyword;
        std::initializer_list<float> items;
    } programs[] = {
        {"VOSKAM", "MRG", {1, 12, 12, 3, 0, 0, 0, 2, 1}},
        {"VOSKAM", "MRG", {1, 16, 16, 6, 0, -2, 1, 1, 0.5f}},
        {"GRELTAN", "MCT", {1, 12, 12, 6, 0}},
        {"ZENTIK", "MND", {1, 36, 1, 3, 0, 1}},
    };
    for (const auto& p : programs) {
        int32_t nodes = -1, elements = -1;
        for (float s : {1.0f, 0.01f, 0.001f, 1.0e6f, 2.2e9f}) {
            core::clear_area();
            square_contour();
            core::setr(261, 2.0e-4f); // TOL as a new model has it
            for (int32_t i = 1; i <= 4; ++i) core::XPT(i) *= s, core::YPT(i) *= s;
            if (std::string(p.program) == "ZENTIK")
                for (int32_t j = 0; j <= 5; ++j)
                    for (int32_t i = 0; i <= 5; ++i) add_node(s * float(i) / 5, s * float(j) / 5);
            command(p.keyword, p.items);
            write_model();
            const std::string what = std::string(p.program) + " at size " + std::to_string(s);
            ASSERT_EQ(run(p.program), 0) << what << text("console.txt");
            ASSERT_TRUE(read_model());
            const int32_t first = 1;
            const MeshCheck m = check_mesh(first);
            if (nodes < 0) nodes = core::ND, elements = core::NE;
            EXPECT_EQ(core::ND, nodes) << what;
            EXPECT_EQ(core::NE, elements) << what;
            EXPECT_NEAR(m.area / (double(s) * s), 1.0, 1e-5) << what;
            EXPECT_NEAR(m.free_length / s, 4.0, 1e-5) << what;
            EXPECT_GT(m.smallest / (double(s) * s), 1e-5) << what;
            EXPECT_EQ(m.positive, m.elements) << what;
        }
    }
}

TEST_F(MeshPrograms, ZentikTriangulatesTheChosenNodes) {
    struct Case {
        float first, last, step, nne, nin;
        int32_t new_nodes, new_elements;
    };
    // Nodes 1..9 on a 3 x 3 grid of spacing 1, node 10 off to the side.
    const Case cases[] = {
        {1, 9, 2, 3, 0, 8, 16},  // corners and centre: 4 triangles, 8 sides
        {1, 9, 2, 6, 0, 8, 4},   // one 6-node element per triangle
        {1, 9, 2, 7, 1, 8, 4},   // the same with an internal node, its entry cleared
        {10, 1, -3, 3, 0, 5, 8}, // 10, 7, 4, 1: two triangles
        {1, 9, 1, 6, 0, 16, 8},  // all nine: the front's gaps along the sides filled
    };
    for (const Case& c : cases) {
        core::clear_area();
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i) add_node(float(i), float(j));
        add_node(-1.5f, 0.5f);
        for (int32_t i = 1; i <= 40; ++i) core::IUE(i) = 99; // stale entries
        command("MND", {c.first, c.last, c.step, c.nne, c.nin, 0.5f});
        write_model();
        ASSERT_EQ(run("ZENTIK"), 0) << text("console.txt");
        ASSERT_TRUE(read_model());
        EXPECT_EQ(core::ND, 10 + c.new_nodes) << c.first << " " << c.nne;
        EXPECT_EQ(core::NE, c.new_elements) << c.first << " " << c.nne;
        EXPECT_FLOAT_EQ(core::XND(10), -1.5f);
        if (c.new_elements > 0) {
            const MeshCheck m = check_mesh(1);
            EXPECT_GT(m.smallest, 1e-3f);
            EXPECT_EQ(m.positive, m.elements);
            EXPECT_EQ(core::LUE(core::NE + 1), int32_t(c.nne) * core::NE);
            if (c.nin > 0) {
                EXPECT_EQ(core::IUE(7), 0);
            }
        }
        EXPECT_TRUE(has("$ZENTIK.OUT", " KVDPT starts with"));
        // The triangles the log gives are those the elements are made of.
        const std::string log = text("$ZENTIK.OUT");
        const size_t at = log.find(" KVDPT ends giving");
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(std::atoi(log.c_str() + at + 18) * (c.nne - c.nin == 3 ? 4 : 1),
                  c.new_elements)
            << log;
    }
}

} // namespace
} // namespace korvid::tools::e2e
