// BRAXEL as a whole program on models of every element form: the box file's bytes, the box
// count told before the run, refusals that keep the model and the old box file, and keys.
#include "tool_run.hpp"

#include "core/box_file.hpp"

#include <cmath>
#include <cstring>

namespace korvid::tools::e2e {
namespace {

using BoxRuns = ToolRun;

// FNV-1a of a file's bytes: the box files below are compared with those of an earlier build.
uint64_t fingerprint(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

void egroup(int32_t g, int32_t kind, int32_t axis) {
    core::EGTAB(g, 1) = kind;
    core::EGTAB(g, 4) = axis;
    if (core::NEG < g) core::NEG = g;
}

int32_t element_in(int32_t eg, int32_t rc, std::initializer_list<int32_t> nodes) {
    const int32_t e = add_element(nodes, eg);
    core::IRCE(e) = rc;
    return e;
}

// A graded 8 x 6 plate of quadrilaterals (thickness 0.1), two triangles of another group
// beside it and a pipe of diameter 0.05 above both: extruded prisms and a line prism.
void mixed_plane_model() {
    egroup(1, 12, 0), egroup(2, 13, 0), egroup(3, 1, 0);
    core::RCTAB(1, 1) = 0.1f;
    core::RCTAB(2, 2) = 0.05f;
    for (int32_t j = 0; j <= 6; ++j)
        for (int32_t i = 0; i <= 8; ++i)
            add_node(2.0f * std::pow(float(i) / 8, 1.3f), 1.5f * std::pow(float(j) / 6, 1.2f));
    for (int32_t j = 0; j < 6; ++j)
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t n = 9 * j + i + 1;
            element_in(1, 1, {n, n + 1, n + 10, n + 9});
        }
    const int32_t a = add_node(2.2f, 0), b = add_node(3, 0), c = add_node(3, 1),
                  d = add_node(2.2f, 1);
    element_in(2, 1, {a, b, c});
    element_in(2, 1, {a, c, d});
    element_in(3, 2, {add_node(0, 2), add_node(3, 2.3f)});
}

// The same plate as a body of revolution about the x axis, with a 6-node triangle.
void axisymmetric_model() {
    egroup(1, 12, 1);
    for (int32_t j = 0; j <= 4; ++j)
        for (int32_t i = 0; i <= 5; ++i) add_node(0.4f * float(i), 0.2f + 0.25f * float(j));
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t n = 6 * j + i + 1;
            element_in(1, 1, {n, n + 1, n + 7, n + 6});
        }
    const int32_t p = add_node(2.2f, 0.2f), q = add_node(2.6f, 0.2f), r = add_node(2.2f, 0.6f),
                  pq = add_node(2.4f, 0.2f), qr = add_node(2.4f, 0.4f), rp = add_node(2.2f, 0.4f);
    element_in(1, 1, {p, q, r, pq, qr, rp});
}

// The box files of these models are those of the boxing program before it held its boxes in
// memory and wrote them in one sweep, the same records byte for byte, but for the pipe of the
// mixed plane, which no longer sizes the boxes across it by its diameter.
TEST_F(BoxRuns, BoxFileBytesOfEveryElementForm) {
    const struct {
        const char* name;
        void (*model)();
        float ratio;
        size_t bytes;
        uint64_t print;
    } cases[] = {
        {"mixed plane", mixed_plane_model, 0.3f, 156288, 10212220371306706482ull},
        {"mixed plane, fine", mixed_plane_model, 0.12f, 2656896, 3713470748486117891ull},
        {"axisymmetric", axisymmetric_model, 0.3f, 21504, 17176396635145644291ull},
    };
    for (const auto& c : cases) {
        core::clear_area();
        c.model();
        command("BOX", {c.ratio});
        core::setr(273, c.ratio); // BOXRATIO, as kvd's BOX stores it
        write_model();
        ASSERT_EQ(run("BRAXEL"), 0) << c.name << text("console.txt");
        const std::string box = text("$BRAXEL.BIN");
        EXPECT_EQ(box.size(), c.bytes) << c.name;
        EXPECT_EQ(fingerprint(box), c.print) << c.name;
    }
}

// Grids that would make no box, no grid at all or more boxes than memory holds are refused
// before anything is written: the model file and the box file of an earlier run stay as they
// were, and the reason is the program's last line.
TEST_F(BoxRuns, GridsThatCannotServeAreRefusedAndKeepTheFiles) {
    const struct {
        const char* what;
        void (*change)();
        const char* message;
    } cases[] = {
        {"boxes larger than the model", [] { two_by_two(1.0e6f); },
         " ERROR: no box was made: boxes of"},
        {"no element", [] { command("BOX", {0.3f}); }, " ERROR: no box was made: the model has no"},
        {"a node at 1E20", [] { two_by_two(0.3f), core::XND(5) = 1.0e20f; },
         " ERROR: too many boxes NX,NY,NZ="},
        {"a node at 1E38", [] { two_by_two(0.3f), core::XND(5) = 1.0e38f, core::YND(5) = -1; },
         " ERROR: too many boxes NX,NY,NZ="},
        {"a node at infinity", [] { two_by_two(0.3f), core::YND(5) = INFINITY; },
         " ERROR: no box was made: the elements reach from"},
        // One corner of one element 40000 above the others: the boxes of the thin elements
        // along a height of 40000.
        {"a node far away", [] { two_by_two(0.1f), core::ZND(1) = 40001.0f; },
         " ERROR: too many boxes NX,NY,NZ="},
    };
    for (const auto& c : cases) {
        core::clear_area();
        c.change();
        write_model();
        put("$BRAXEL.BIN", "boxes of an earlier run");
        const std::string before = text("$KALVEN.BIN");
        EXPECT_EQ(run("BRAXEL"), 2) << c.what << "\n" << text("console.txt");
        EXPECT_TRUE(text("$KALVEN.BIN") == before) << c.what;
        EXPECT_EQ(text("$BRAXEL.BIN"), "boxes of an earlier run") << c.what;
        EXPECT_TRUE(has("console.txt", c.message)) << c.what << "\n" << text("console.txt");
        EXPECT_TRUE(has("errors.txt", c.message)) << c.what << "\n" << text("errors.txt");
    }
}

// A line element of no width in a model that has widths (a pipe without a diameter in a plate)
// sizes no box across it and is entered with a width of its own, half a box's diagonal: the boxes
// along it are its. Before: " no box was made: element 5 has no extent along Y".
TEST_F(BoxRuns, ALineWithoutAWidthIsBoxedWithOneOfItsOwn) {
    core::clear_area();
    two_by_two(0.3f);
    egroup(2, 1, 0);
    element_in(2, 2, {1, 2});
    write_model();
    ASSERT_EQ(run("BRAXEL"), 0) << text("console.txt");
    const std::string box = text("$BRAXEL.BIN");
    int32_t lines = 0, plate = 0;
    for (size_t at = 0; at + 4 <= box.size(); at += core::kBoxRecordBytes) {
        int32_t e = 0;
        std::memcpy(&e, box.data() + at, 4);
        lines += e == 5;
        plate += e >= 1 && e <= 4;
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(plate, lines);
}

// The count of boxes is on the console before they are entered.
TEST_F(BoxRuns, BoxCountIsToldBeforeTheRun) {
    two_by_two(0.3f);
    write_model();
    ASSERT_EQ(run("BRAXEL"), 0) << text("console.txt");
    const std::string console = text("console.txt");
    const size_t told =
        console.find(" Boxes NX*NY*NZ=        108 in        1728 bytes of $BRAXEL.BIN");
    ASSERT_NE(told, std::string::npos) << console;
    EXPECT_LT(told, console.find(" Processed element:")) << console;
}

} // namespace
} // namespace korvid::tools::e2e
