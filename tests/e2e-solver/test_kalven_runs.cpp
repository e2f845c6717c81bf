// KALVEN run on model files built here: the run protocol and status word, the result
// histories and the solver log, and the physics of the solution against closed forms.
#include "../platform/fio/temp_folder.hpp"
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/process/process.hpp"
#include "solver/element_registry.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using korvid::solver::kBEAM2D;
using korvid::solver::kPLANE2D;

namespace {

// Slots of the DOF kinds of the pipe analysis kind that kvd's reset activates.
constexpr int32_t kSlotTemp = 1, kSlotUy = 8, kSlots = 15;
constexpr int32_t kTemp = 1, kUx = 2, kUy = 3, kRz = 7;

std::vector<std::string> read_lines(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<float> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<float> v;
    for (float x; in >> x;) v.push_back(x);
    return v;
}

int count_containing(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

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

class KalvenRun : public TempFolder {
  protected:
    void TearDown() override {
        TempFolder::TearDown();
        clear_area();
    }

    // kvd's model after NEW with the pipe analysis kind, problem name and SOLVE items.
    static void new_model(const char* problem, int32_t steps, float dt, int32_t mode) {
        clear_area();
        AnalysisKind = 1;
        shell::INIT();
        ProblemName.set(problem);
        ENDC = 99999;
        ItemReal(1) = 0.0f;
        ItemInt(2) = steps;
        ItemReal(3) = dt;
        ItemInt(4) = mode;
        for (int32_t i = 5; i <= 9; ++i) ItemInt(i) = 0; // phases 1 to 5 off
        IALG(27) = 1;                                    // stress, one pass
    }
    static void node(int32_t n, float x, float y) {
        XND(n) = x;
        YND(n) = y;
        ND = std::max<int32_t>(ND, n);
    }
    static void element(std::initializer_list<int32_t> nodes) {
        const int32_t e = NE + 1;
        int32_t i = LUE(e);
        for (int32_t n : nodes) IUE(++i) = n;
        LUE(e + 1) = i;
        MUE(e) = int32_t(nodes.size());
        NE = e;
    }
    static int32_t dof(int32_t kind, int32_t n) { return dof_index(kind, n); }
    static void fix(int32_t kind, int32_t n) { IPU(dof(kind, n)) = -1; }
    static void load(int32_t kind, int32_t n, float v) {
        IPU(dof(kind, n)) = 1;
        V1(dof(kind, n)) = v;
    }

    static void write_model() {
        std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
        ASSERT_NE(f, nullptr);
        WRITEBIN(f, 0);
        std::fclose(f);
    }
    // Runs KALVEN here with `keys` on its standard input; its exit code. Its console output goes
    // to console.txt, its standard error (the stop messages kvd reads) to errors.txt.
    static int run(const std::string& keys = "") {
        const std::string exe = std::string("'") + KALVEN_EXE + "'";
        const std::string input = keys.empty() ? " < /dev/null" : "";
        const std::string feed = keys.empty() ? "" : "printf '" + keys + "' | ";
        return process::run_command(feed + exe + input + " > console.txt 2> errors.txt");
    }
    static int32_t read_back() {
        clear_area();
        std::FILE* f = std::fopen("$KALVEN.BIN", "rb");
        int32_t error = -99;
        if (f) {
            READBIN(f, error);
            std::fclose(f);
        }
        return error;
    }
    static std::string bytes(const std::string& name) { return slurp(name); }

    // A cantilever of two BEAM2D members along x from node 1, loaded across at node 3.
    static constexpr float kE = 2.0E11f, kI = 1.0E-6f, kP = 100.0f, kL = 2.0f;
    static void cantilever(int32_t steps, int32_t mode = 0) {
        new_model("BEAM", steps, 1.0f, mode);
        EGTAB(1, kEgEname) = kBEAM2D;
        MPTAB(1, 5) = kE;
        RCTAB(1, 6) = 0.01f; // AREA
        RCTAB(1, 11) = kI;   // JZ
        for (int32_t n = 1; n <= 3; ++n) node(n, float(n - 1), 0);
        element({1, 2});
        element({2, 3});
        for (int32_t d : {kUx, kUy, kRz}) fix(d, 1);
        load(kUy, 3, kP);
        V3(dof(kTemp, 2)) = 123.0f; // carried through untouched
    }

    // A 2 x 1 patch of unit quadrilaterals pulled by sigma at x = 2, plane stress.
    static constexpr float kSigma = 1.0E6f, kEp = 1.0E9f, kNu = 0.3f;
    static void patch(int32_t mode, int32_t stress_switch = 0) {
        new_model("PATCH", 1, 0.5f, mode);
        IALG(27) = 5;
        EGTAB(1, kEgEname) = kPLANE2D;
        EGTAB(1, 5) = stress_switch;
        MPTAB(1, 5) = kEp;
        MPTAB(1, 6) = kNu;
        for (int32_t n = 1; n <= 6; ++n) node(n, float((n - 1) % 3), float((n - 1) / 3));
        element({1, 2, 5, 4});
        element({2, 3, 6, 5});
        fix(kUx, 1);
        fix(kUx, 4);
        fix(kUy, 1);
        load(kUx, 3, 0.5f * kSigma);
        load(kUx, 6, 0.5f * kSigma);
    }
};

} // namespace

TEST_F(KalvenRun, CantileverFramePhysicsAndHistories) {
    cantilever(2);
    write_model();
    ASSERT_EQ(run(), 0) << bytes("console.txt");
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
    ASSERT_EQ(run(), 0) << bytes("console.txt");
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
    ASSERT_EQ(run(), 0) << bytes("console.txt");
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
    ASSERT_EQ(run("\\033"), 0) << bytes("console.txt");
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
    const std::string handed_over = bytes("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(bytes("$KALVEN.BIN"), handed_over);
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
    const std::string handed_over = bytes("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(bytes("$KALVEN.BIN"), handed_over);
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
    const std::string whole = bytes("$KALVEN.BIN");
    {
        std::ofstream cut("$KALVEN.BIN", std::ios::binary | std::ios::trunc);
        cut << whole.substr(0, 5000);
    }
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(bytes("$KALVEN.BIN"), whole.substr(0, 5000));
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
    new_model("WALL", 1, 1.0f, 0);
    IALG(27) = 0;
    ItemInt(7) = 1; // thermal phase
    EGTAB(1, kEgEname) = kPLANE2D;
    MPTAB(1, 1) = 2.0f; // KX
    for (int32_t n = 1; n <= 8; ++n) node(n, float((n - 1) % 4), float((n - 1) / 4));
    for (int32_t c = 1; c <= 3; ++c) element({c, c + 1, c + 5, c + 4});
    for (int32_t n : {1, 5}) {
        IPU(dof(kTemp, n)) = -1;
        V1(dof(kTemp, n)) = 100.0f;
    }
    for (int32_t n : {4, 8}) {
        IPU(dof(kTemp, n)) = -1;
        V1(dof(kTemp, n)) = 40.0f;
    }
    write_model();
    ASSERT_EQ(run(), 0) << bytes("console.txt");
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
        const std::string before = bytes("$KALVEN.BIN");
        EXPECT_EQ(run(), 1);
        const std::string said = bytes("errors.txt");
        EXPECT_NE(said.find(" ERROR: item" + std::string(item < 10 ? "  " : " ") +
                            std::to_string(item) + " of the command holds"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("outside -1000000 to 1000000: the model file is damaged"),
                  std::string::npos)
            << said;
        EXPECT_EQ(bytes("$KALVEN.BIN"), before);
    }
}

// Step numbers print whole past 9,999 steps, where the four-digit field would show stars; below
// it they keep their field.
TEST_F(KalvenRun, StepNumbersPrintWholeAtAnySize) {
    cantilever(10001);
    write_model();
    ASSERT_EQ(run(), 0) << bytes("errors.txt");
    const std::string log = bytes("$KALVEN.OUT");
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
    const std::string before = bytes("$KALVEN.BIN");
    EXPECT_EQ(run(), 1);
    const std::string said = bytes("errors.txt");
    EXPECT_NE(said.find(" ERROR: the histories of 1000000 steps would take"), std::string::npos)
        << said;
    EXPECT_NE(said.find("MB free. Run fewer steps at a time, or free the disk."),
              std::string::npos)
        << said;
    EXPECT_EQ(bytes("$KALVEN.BIN"), before);
    EXPECT_FALSE(std::filesystem::exists("BEAM.OUT"));
    EXPECT_FALSE(std::filesystem::exists("BEAM.TEP"));
}
