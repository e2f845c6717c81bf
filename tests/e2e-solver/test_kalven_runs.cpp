// KALVEN run on model files built here: the run protocol and status word, the result
// histories and the solver log, and the physics of the solution against closed forms.
#include "model_builders.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::e2e;
using korvid::solver::kBEAM2D;
using korvid::solver::kPLANE2D;

namespace {

// Slots of the DOF kinds of the pipe analysis kind that kvd's reset activates.
constexpr int32_t kSlotTemp = 1, kSlotUy = 8, kSlots = 15;
constexpr int32_t kTemp = solver::kTEMP, kUx = solver::kUX, kUy = solver::kUY, kRz = solver::kRZ;

// One step block of a history: its caption's numbers and one row per node or element.
struct Block {
    std::vector<float> caption;
    std::vector<std::vector<float>> rows;
};

// The step blocks that follow `first` lines, each a caption, a name record and `rows` rows.
std::vector<Block> step_blocks(const std::vector<std::string>& lines, size_t first, size_t rows) {
    std::vector<Block> out;
    for (size_t i = first; i + 2 + rows <= lines.size(); i += 2 + rows) {
        Block b;
        b.caption = numbers(lines[i].substr(0, lines[i].find('(')));
        for (size_t r = 0; r < rows; ++r) b.rows.push_back(numbers(lines[i + 2 + r]));
        out.push_back(b);
    }
    return out;
}

class KalvenRun : public ModelRun {
  protected:
    // Runs KALVEN here with `keys` on its standard input; its exit code.
    static int run(const std::string& keys = "") { return run_program(KALVEN_EXE, keys); }

    // The cantilever, with a value in a DOF the run does not solve for.
    static constexpr float kE = kCantileverE, kI = kCantileverI, kP = kCantileverLoad,
                           kL = kCantileverLength;
    static void cantilever(int32_t steps, int32_t mode = 0) {
        cantilever_of_two_beams(steps, mode, 0);
        V3(dof(kTemp, 2)) = 123.0f; // carried through untouched
    }

    // A 2 x 1 patch of unit quadrilaterals pulled by sigma at x = 2, plane stress.
    static constexpr float kSigma = 1.0E6f, kEp = 1.0E9f, kNu = 0.3f;
    static void patch(int32_t mode, int32_t stress_switch = 0) {
        new_model("PATCH", 1, 0.5f, mode, 5);
        EGTAB(1, kEgEname) = kPLANE2D;
        EGTAB(1, 5) = stress_switch;
        MPTAB(1, 5) = kEp;
        MPTAB(1, 6) = kNu;
        for (int32_t n = 1; n <= 6; ++n) node(n, float((n - 1) % 3), float((n - 1) / 3));
        element({1, 2, 5, 4});
        element({2, 3, 6, 5});
        hold(kUx, 1);
        hold(kUx, 4);
        hold(kUy, 1);
        load(kUx, 3, 0.5f * kSigma);
        load(kUx, 6, 0.5f * kSigma);
    }
};

} // namespace

TEST_F(KalvenRun, CantileverFramePhysicsAndHistories) {
    cantilever(2);
    write_model();
    ASSERT_EQ(run(), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const float tip = kP * kL * kL * kL / (3 * kE * kI);
    EXPECT_NEAR(V3(dof(kUy, 3)), tip, 1e-3f * tip);
    EXPECT_NEAR(V3(dof(kRz, 3)), kP * kL * kL / (2 * kE * kI),
                1e-3f * kP * kL * kL / (2 * kE * kI));
    EXPECT_FLOAT_EQ(V3(dof(kTemp, 2)), 123.0f);
    EXPECT_FLOAT_EQ(TIME, 2.0f);
    EXPECT_EQ(KEPF(kBEAM2D, 3), 1); // the moment column is listed

    const std::vector<std::string> out = read_lines("BEAM.OUT");
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(out[0], " SOLVE BEAM     ND=     3");
    EXPECT_EQ(out[1], " 0.000E+00          1.000 (time, dtime) INITIAL");
    EXPECT_EQ(out[2].substr(0, 39), "             TEMP       PRES       VOLT");
    EXPECT_EQ(out[2].size(), 6u + 11u * kSlots);
    EXPECT_EQ(numbers(out[3]).size(), size_t(1 + kSlots));
    const std::vector<Block> steps = step_blocks(out, 3 + 3, 3);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(out[6].substr(0, 27), "  0.1000E+01       0.10E+01");
    EXPECT_NE(out[6].find(" (time,dtime,PowerE,PowerF,PowerT,PowerC,PowerD,PowerA,PowerS)"),
              std::string::npos);
    EXPECT_FLOAT_EQ(steps[1].caption[0], 2.0f);
    EXPECT_NEAR(steps[1].rows[2][kSlotUy], tip, 5e-3f * tip); // three digits
    EXPECT_FLOAT_EQ(steps[0].rows[2][0], 3.0f);

    const std::vector<std::string> tep = read_lines("BEAM.TEP");
    ASSERT_GE(tep.size(), 5u);
    EXPECT_EQ(tep[0], " SOLVE BEAM     NE=     2");
    EXPECT_NE(tep[1].find(" (time, dtime, PowerE,...)"), std::string::npos);
    EXPECT_EQ(tep[2].substr(0, 39), "             ENAl       ENBe       EMAl");
    const std::vector<Block> eps = step_blocks(tep, 1, 2);
    ASSERT_EQ(eps.size(), 2u);
    EXPECT_NEAR(eps[1].rows[0][3], -kP * kL, 0.5f); // moment at the root, E11.3
    EXPECT_NEAR(eps[1].rows[1][3], -kP * kL / 2, 0.5f);

    const std::vector<std::string> log = read_lines("$KALVEN.OUT");
    EXPECT_EQ(count_containing(log, " KALVEN STARTS   2 TIME STEPS"), 1);
    EXPECT_EQ(count_containing(log, " BEGIN TIME STEP=   2 TIME CALCULATED= 0.200E+01"), 1);
    EXPECT_EQ(count_containing(log, "    STAT FMFRON(0;    2 elements) without accuracy check."),
              2);
    EXPECT_EQ(log.back(), " KALVEN ends");
    const std::vector<std::string> console = read_lines("console.txt");
    EXPECT_EQ(count_containing(console, " KALVEN read $KALVEN.BIN successfully [BEAM    ]"), 1);
    EXPECT_EQ(count_containing(console, " Open file [BEAM.OUT] for resulting DOFs"), 1);
    EXPECT_EQ(count_containing(console, " Clear 13 columns of EPAR"), 1);
}

// Iterations with the residual test, then a second run that appends to the histories.
TEST_F(KalvenRun, PlaneElasticityPatchAndAppendedRun) {
    patch(1);
    write_model();
    ASSERT_EQ(run(), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    for (int32_t n = 1; n <= 6; ++n) {
        const float x = XND(n), y = YND(n);
        EXPECT_NEAR(V3(dof(kUx, n)), kSigma * x / kEp, 1e-5f * kSigma / kEp) << n;
        EXPECT_NEAR(V3(dof(kUy, n)), -kNu * kSigma * y / kEp, 1e-5f * kSigma / kEp) << n;
    }
    for (int32_t e : {1, 2}) {
        EXPECT_NEAR(EPAR(e, 10), kSigma, 1e-3f * kSigma) << e; // ESXX
        EXPECT_NEAR(EPAR(e, 11), 0.0f, 1e-3f * kSigma) << e;   // ESYY
    }
    std::vector<std::string> log = read_lines("$KALVEN.OUT");
    // The first pass starts from zero; the second finds the same solution and stops.
    EXPECT_EQ(
        count_containing(log, "  1 STAT FMFRON(0;    2) copy result to temporary zone [1.00]"), 1);
    EXPECT_EQ(count_containing(log, "    STAT residuals: UX  = 0.10E+01 UY  = 0.10E+01"), 1);
    EXPECT_EQ(count_containing(log, "  2 STAT FMFRON(0;    2)"), 1);
    EXPECT_EQ(count_containing(log, "  3 STAT"), 0);

    // Result mode 2 appends one more step block to both histories, without headers.
    ItemInt(4) = 2;
    write_model();
    ASSERT_EQ(run(), 0) << slurp("console.txt");
    const std::vector<std::string> out = read_lines("PATCH.OUT");
    EXPECT_EQ(count_containing(out, " SOLVE PATCH"), 1);
    EXPECT_EQ(step_blocks(out, 3 + 6, 6).size(), 2u);
    EXPECT_EQ(step_blocks(read_lines("PATCH.TEP"), 1, 2).size(), 2u);
    log = read_lines("$KALVEN.OUT");
    EXPECT_EQ(count_containing(log, " Append results to files .OUT and .TEP"), 1);
    EXPECT_EQ(count_containing(log, " KALVEN ends"), 2); // the log is appended to
}

TEST_F(KalvenRun, KeyStopsAfterTheStep) {
    cantilever(5);
    write_model();
    ASSERT_EQ(run("\\033"), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 27);
    EXPECT_FLOAT_EQ(TIME, 1.0f);
    EXPECT_EQ(step_blocks(read_lines("BEAM.OUT"), 6, 3).size(), 1u);
    EXPECT_EQ(step_blocks(read_lines("BEAM.TEP"), 1, 2).size(), 1u);
}

// A solve that fails: the file keeps the model as it was handed over, byte for byte, and the
// program's message reaches its standard error, where kvd reads it.
TEST_F(KalvenRun, FailedSolveWritesNoResults) {
    patch(1, 2); // neither plane stress nor strain: the system has no stiffness
    TIME = 7.0f;
    V3(dof(kUx, 2)) = 0.25f;
    write_model();
    const std::string handed_over = slurp("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(slurp("$KALVEN.BIN"), handed_over);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 99999);
    EXPECT_FLOAT_EQ(TIME, 7.0f);
    EXPECT_FLOAT_EQ(V3(dof(kUx, 2)), 0.25f);
    EXPECT_EQ(IALG(27), 5);
    EXPECT_EQ(
        count_containing(read_lines("$KALVEN.OUT"), "STAT ERROR: FMFRON(0) found no solution"), 1);
    EXPECT_EQ(count_containing(read_lines("errors.txt"), "STAT ERROR: FMFRON(0) found no solution"),
              1);
    EXPECT_EQ(step_blocks(read_lines("PATCH.OUT"), 3 + 6, 6).size(), 0u);
}

// Equations with no unique solution reach the solver when nothing checked the model first: the
// patch pulled at one end and held nowhere. The elimination gives rounding noise without a word
// (before: exit 0 and that noise as the displacements); the refinement finds the digits lost,
// the elimination in double precision finds no pivot, the run stops with the residual and what
// to do, and the model file keeps what it was given.
TEST_F(KalvenRun, EquationsWithoutUniqueSolutionStopTheRun) {
    patch(1);
    for (int32_t n : {1, 4}) IPU(dof(kUx, n)) = 0;
    IPU(dof(kUy, 1)) = 0;
    write_model();
    const std::string handed_over = slurp("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(slurp("$KALVEN.BIN"), handed_over);
    for (const char* file : {"$KALVEN.OUT", "errors.txt"}) {
        const std::vector<std::string> lines = read_lines(file);
        EXPECT_EQ(count_containing(lines, "    STAT FMFRON(0) lost digits: residual"), 1) << file;
        EXPECT_EQ(count_containing(lines, "    Hold a fixed or transfer DOF on every part of the "
                                          "model: its equations keep no digits in double "
                                          "precision either."),
                  1)
            << file;
        EXPECT_EQ(count_containing(lines, "    STAT ERROR: FMFRON(0) lost the digits of its "
                                          "solution, the run stops."),
                  1)
            << file;
    }
}

TEST_F(KalvenRun, UnreadableModelFileIsLeftAlone) {
    cantilever(1);
    write_model();
    const std::string whole = slurp("$KALVEN.BIN");
    {
        std::ofstream cut("$KALVEN.BIN", std::ios::binary | std::ios::trunc);
        cut << whole.substr(0, 5000);
    }
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(slurp("$KALVEN.BIN"), whole.substr(0, 5000));
    EXPECT_FALSE(std::filesystem::exists("BEAM.OUT"));
    EXPECT_FALSE(std::filesystem::exists("$KALVEN.OUT"));
    EXPECT_EQ(count_containing(read_lines("console.txt"), " ERROR reading $KALVEN.BIN"), 1);
    // No model file at all: nothing is written.
    std::filesystem::remove("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(std::filesystem::exists("$KALVEN.BIN"));
}

// Steady conduction through a plane wall: the temperature is linear between its faces.
TEST_F(KalvenRun, PlaneWallConduction) {
    solver::install_elements();
    if (!solver::find_element("THER")) GTEST_SKIP() << "the plane thermal element is not linked";
    new_model("WALL", 1, 1.0f, 0, 0);
    ItemInt(7) = 1; // thermal phase
    EGTAB(1, kEgEname) = kPLANE2D;
    MPTAB(1, 1) = 2.0f; // KX
    // Nodes 1 to 8, TEMP 100 at x = 0 and 40 at x = 3.
    plane_wall(3, 1, cells_in_order(3), 0);
    write_model();
    ASSERT_EQ(run(), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_NEAR(V3(dof(kTemp, n)), 100.0f - 20.0f * XND(n), 1e-3f) << n;
    const std::vector<Block> steps = step_blocks(read_lines("WALL.OUT"), 3 + 8, 8);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(steps[0].rows[1][kSlotTemp], 80.0f, 1e-2f);
}

// Item words beyond the range kvd gives items come from a damaged model file: a step count of
// 990,324,019 ran on for ever. The run stops before its first step, naming the item, and the
// model file keeps what it held.
TEST_F(KalvenRun, ItemWordsBeyondTheirRangeStopTheRun) {
    for (int32_t item : {2, 4, 7}) {
        SCOPED_TRACE(item);
        cantilever(1);
        ItemInt(item) = item == 2 ? 990324019 : -1000001;
        write_model();
        const std::string before = slurp("$KALVEN.BIN");
        EXPECT_EQ(run(), 1);
        const std::string said = slurp("errors.txt");
        EXPECT_NE(said.find(" ERROR: item" + std::string(item < 10 ? "  " : " ") +
                            std::to_string(item) + " of the command holds"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("outside -1000000 to 1000000: the model file is damaged"),
                  std::string::npos)
            << said;
        EXPECT_EQ(slurp("$KALVEN.BIN"), before);
    }
}

// Step numbers print whole past 9,999 steps, where the four-digit field would show stars; below
// it they keep their field.
TEST_F(KalvenRun, StepNumbersPrintWholeAtAnySize) {
    cantilever(10001);
    write_model();
    ASSERT_EQ(run(), 0) << slurp("errors.txt");
    const std::string log = slurp("$KALVEN.OUT");
    EXPECT_EQ(log.find("****"), std::string::npos);
    EXPECT_NE(log.find(" STARTS10001 TIME STEPS"), std::string::npos);
    EXPECT_NE(log.find(" BEGIN TIME STEP= 999 TIME"), std::string::npos);
    EXPECT_NE(log.find(" BEGIN TIME STEP=10001 TIME"), std::string::npos);
    EXPECT_NE(log.find(" END of TIME STEP=10000 time="), std::string::npos);
    EXPECT_NE(log.find("(no.of steps=10001)"), std::string::npos);
}

// A run whose histories would take more than the disk has free is refused before its first
// step, with the size; the model file and the histories keep what they held.
TEST_F(KalvenRun, HistoriesBeyondTheFreeDiskAreRefusedWithTheirSize) {
    const uint64_t room = std::filesystem::space(".").available;
    // Every node's record holds its 15 values in 11 characters each.
    const uint64_t per_node = 6 + 11 * kSlots + 1, steps = 1000000;
    const uint64_t nodes = room / (per_node * steps) + 10;
    if (nodes > uint64_t(kMaxNodes)) GTEST_SKIP() << "the disk has more room than any model takes";
    cantilever(int32_t(steps));
    for (int32_t n = 4; n <= int32_t(nodes); ++n) node(n, float(n), 1);
    write_model();
    const std::string before = slurp("$KALVEN.BIN");
    EXPECT_EQ(run(), 2); // a file the run writes that cannot be written
    const std::string said = slurp("errors.txt");
    EXPECT_NE(said.find(" ERROR: the histories of 1000000 steps would take"), std::string::npos)
        << said;
    EXPECT_NE(said.find("MB free. Run fewer steps at a time, or free the disk."),
              std::string::npos)
        << said;
    EXPECT_EQ(slurp("$KALVEN.BIN"), before);
    EXPECT_FALSE(std::filesystem::exists("BEAM.OUT"));
    EXPECT_FALSE(std::filesystem::exists("BEAM.TEP"));
}
