// The solver variants run on model files built here: KALVEND against KALVEN, KALVENP with a
// particle in a shear flow, KALVENI and KALVENW on a small layer; status word, result files and
// logs, and the physics against closed forms.
#include "../e2e-solver/model_builders.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::e2e;
namespace sv = korvid::solver;

namespace {

class VariantRun : public ModelRun {
  protected:
    // V3 of every active slot at every node, as read back.
    static std::vector<float> solution() {
        std::vector<float> v;
        for (int32_t s = 1; s <= NJ; ++s)
            for (int32_t n = 1; n <= ND; ++n) v.push_back(V3(kMaxNodes * (s - 1) + n));
        return v;
    }

    // The cantilever, its elements in group 1; two steps.
    static void cantilever() { cantilever_of_two_beams(2, 0, 1); }
    // Steady conduction through a wall of three quadrilaterals, 100 and 40 at its faces.
    static void wall() {
        new_model("WALL", 1, 1.0f, 0);
        ItemInt(7) = 2; // thermal phase, two iterations
        EGTAB(1, kEgEname) = sv::kPLANE2D;
        MPTAB(1, 1) = 2.0f;
        plane_wall(3, 1, cells_in_order(3), 0, 1);
    }

    // A square layer of four triangles around a centre node on a 0.1 m plate; the corners hold
    // the pressure.
    static constexpr float kH = 0.01f, kKx = 0.58f, kCp = 2000.0f, kTe = 200.0f;
    static void layer(const char* problem, int32_t steps, float dt) {
        new_model(problem, steps, dt, 0);
        EGTAB(1, kEgEname) = sv::kFLOW2D;
        RCTAB(1, 1) = kH;
        RCTAB(1, 5) = kTe;
        MPTAB(1, 1) = kKx;
        MPTAB(1, 2) = kCp;
        node(1, 0.02f, 0.02f);
        node(2, 0.08f, 0.02f);
        node(3, 0.08f, 0.08f);
        node(4, 0.02f, 0.08f);
        node(5, 0.05f, 0.05f);
        for (int32_t c = 1; c <= 4; ++c) element({c, c % 4 + 1, 5}, 1);
        for (int32_t n = 1; n <= 4; ++n) hold(sv::kPRES, n);
    }
};

} // namespace

// The double-precision elimination gives KALVEN's solution to single precision; the texts and
// widths are its own.
TEST_F(VariantRun, KalvendSolvesAsKalven) {
    for (void (*model)() : {&VariantRun::cantilever, &VariantRun::wall}) {
        model();
        write_model();
        ASSERT_EQ(run_program(KALVEN_EXE), 0) << slurp("console.txt");
        ASSERT_EQ(read_back(), 0);
        const std::vector<float> single = solution();
        const std::string problem = ProblemName.trimmed();
        std::filesystem::remove("$KALVEN.OUT");

        model();
        write_model();
        ASSERT_EQ(run_program(KALVEND_EXE), 0) << slurp("console.txt");
        ASSERT_EQ(read_back(), 0);
        EXPECT_EQ(ENDC, 0);
        const std::vector<float> dbl = solution();
        ASSERT_EQ(dbl.size(), single.size());
        float scale = 0.0f;
        for (float v : single) scale = std::max(scale, std::fabs(v));
        for (size_t i = 0; i < dbl.size(); ++i)
            EXPECT_NEAR(dbl[i], single[i], 1e-5f * scale) << problem << " value " << i;

        const std::vector<std::string> out = read_lines(problem + ".OUT");
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[1].substr(0, 11), "  0.000E+00"); // E11.3
        const std::vector<std::string> log = read_lines("$KALVEN.OUT");
        EXPECT_EQ(count_containing(log, " KALVEND STARTS"), 1);
        EXPECT_EQ(count_containing(log, "FDFRON(1;"), ItemInt(2));
        EXPECT_EQ(count_containing(log, "FMFRON"), 0);
        EXPECT_EQ(log.back(), " KALVEND ends");
        const std::vector<std::string> console = read_lines("console.txt");
        EXPECT_EQ(count_containing(console, " KALVEN read $KALVEN.BIN successfully"), 1);
        EXPECT_EQ(count_containing(console, " Exit from KALVEND, writing $KALVEN.BIN"), 1);
        EXPECT_EQ(count_containing(console, "Key pressed checking"), 0);
        // The step line carries the phase powers in E10.3.
        size_t step = 0;
        while (step < out.size() && out[step].find("(time,dtime,") == std::string::npos) ++step;
        ASSERT_LT(step, out.size());
        EXPECT_EQ(out[step].find(" (time,dtime,"), size_t(12 + 15 + 7 * 10));
    }
    // The wall: temperature linear between its faces.
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_NEAR(V3(dof(sv::kTEMP, n)), 100.0f - 20.0f * XND(n), 1e-3f) << n;
}

// A sphere in a shear flow u = (y, 0, 0) through a 2 x 2 x 2 block of FLOW3D bricks: it takes
// the mean velocity of the seven nodes it covers, turns at -2/7 about z by the transfer's
// estimate, moves seven times per step and imposes its rigid-body velocity on those nodes.
TEST_F(VariantRun, KalvenpMovesAParticleWithTheFlow) {
    new_model("SHEAR", 1, 0.001f, 1);
    ItemInt(6) = 1; // flow phase
    EGTAB(1, kEgEname) = sv::kFLOW3D;
    EGTAB(1, kEgType) = 8; // what the element-to-DOF table asks of FLOW3D in the flow phase
    EGTAB(2, kEgEname) = sv::kSPHERE;
    RCTAB(2, kRcDD) = 2.1f;
    MPTAB(1, kMpVISC) = 1.0f;
    auto id = [](int32_t i, int32_t j, int32_t k) { return 1 + i + 3 * j + 9 * k; };
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i) node(id(i, j, k), float(i), float(j), float(k));
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t i = 0; i < 2; ++i)
                element({id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                         id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                         id(i, j + 1, k + 1)},
                        1);
    const int32_t centre = id(1, 1, 1);
    for (int32_t n = 1; n <= ND; ++n) {
        if (n == centre) continue;
        hold(sv::kVX, n, YND(n));
        hold(sv::kVY, n);
        hold(sv::kVZ, n);
    }
    // The particle: element NE + 1 on node ND + 1 at the block's centre.
    const int32_t pe = NE + 1, pn = ND + 1;
    IUE(LUE(pe) + 1) = pn;
    LUE(pe + 1) = LUE(pe) + 1;
    MUE(pe) = 1;
    IEGE(pe) = 2;
    IRCE(pe) = 2;
    IMPE(pe) = 1;
    XND(pn) = YND(pn) = ZND(pn) = 1.0f;
    NPARTE = 1;
    NPARTN = 1;
    write_model(1); // the compact form does not carry the particles
    ASSERT_EQ(run_program(KALVENP_EXE), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const float w = 2.0f / 7.0f;
    EXPECT_NEAR(V3(dof(sv::kVX, centre)), 1.0f, 1e-4f); // solved, then the particle's own
    EXPECT_NEAR(V3(dof(sv::kVX, id(1, 2, 1))), 1.0f + w, 1e-3f);
    EXPECT_NEAR(V3(dof(sv::kVX, id(1, 0, 1))), 1.0f - w, 1e-3f);
    EXPECT_NEAR(V3(dof(sv::kVY, id(2, 1, 1))), -w * (1.0f - 0.007f), 1e-3f);
    EXPECT_NEAR(V3(dof(sv::kVX, id(2, 2, 1))), 2.0f, 1e-5f); // not covered: the flow's value

    const std::vector<std::string> log = read_lines("$KALVEN.OUT");
    EXPECT_EQ(count_containing(log, " KALVENP STARTS   1 TIME STEPS"), 1);
    EXPECT_EQ(count_containing(log, "Translational velocities of particles begins..."), 7);
    EXPECT_EQ(count_containing(log, "There is no node in the particle"), 0);
    EXPECT_EQ(count_containing(log, "    FLOW FMFRON(0;    8 elements) without accuracy check."),
              1);
    EXPECT_EQ(log.back(), " KALVEN ends");
    const std::vector<std::string> console = read_lines("console.txt");
    EXPECT_EQ(count_containing(console, " KALVENP read $KALVEN.BIN successfully"), 1);
    EXPECT_EQ(count_containing(console, " User variable DEBUG="), 1);
    EXPECT_EQ(count_containing(console, "Key pressed checking..."), 1);
    EXPECT_EQ(count_containing(console, " Exit from KALVEN, writing $KALVEN.BIN"), 1);
    const std::vector<std::string> out = read_lines("SHEAR.OUT");
    EXPECT_EQ(count_containing(out, " SOLVE SHEAR    ND=    27"), 1);
    EXPECT_EQ(count_containing(out, "(time,dtime,PowerE"), 1);
}

// The heated sample warms on the plate; one grid file per step.
TEST_F(VariantRun, KalveniHeatsTheSampleAndWritesGridFiles) {
    layer("SAMPLE", 2, 1.0f);
    const float items[] = {0.1f, 0.1f, 0.005f, 500.0f, 180.0f, 200.0f, 10.0f, 10.0f};
    for (int32_t i = 0; i < 8; ++i) ItemReal(5 + i) = items[i];
    ItemInt(13) = 5;
    ItemInt(14) = 5;
    write_model();
    ASSERT_EQ(run_program(KALVENI_EXE), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const int32_t tcol = epar_column(sv::kFLOW2D, 12);
    for (int32_t e = 1; e <= 4; ++e) {
        EXPECT_GT(EPAR(e, tcol), 20.0f) << e; // warmed by the plate at about 190
        EXPECT_LT(EPAR(e, tcol), 100.0f) << e;
    }
    for (const char* name : {"$T0001.OUT", "$T0002.OUT"}) {
        const std::vector<std::string> grid = read_lines(name);
        ASSERT_EQ(grid.size(), 6u) << name;
        EXPECT_EQ(grid[0].substr(0, 12), "     5     5");
        EXPECT_NE(grid[0].find(" NDIMX,NDIMY,Q"), std::string::npos);
        EXPECT_EQ(numbers(grid[3]).size(), 5u);
        EXPECT_NEAR(numbers(grid[3])[2], 190.0f, 5.0f);
    }
    EXPECT_FALSE(exists("$T0003.OUT"));
    const std::vector<std::string> log = read_lines("$KALVEN.OUT");
    EXPECT_EQ(count_containing(log, " KALVENI STARTS   2 TIME STEPS"), 1);
    EXPECT_EQ(count_containing(log, " | Parameters of heated sample"), 1);
    EXPECT_EQ(count_containing(log, " ITIME=  1 Q="), 1);
    EXPECT_EQ(count_containing(log, " TAVER=     190.0"), 1);
    EXPECT_EQ(count_containing(log, "    FLOW FMFRIN(      4 elements) start solution of PRES"), 2);
    EXPECT_EQ(count_containing(log, "    FLOW FMFRON(1;    4) postprocessing."), 2);
    EXPECT_EQ(log.back(), " KALVENI ends");
    const std::vector<std::string> console = read_lines("console.txt");
    EXPECT_EQ(count_containing(console, " KALVENI read $KALVEN.BIN successfully [SAMPLE  ]"), 1);
    EXPECT_EQ(count_containing(console, " Clear 15 columns of EPAR"), 1);
    EXPECT_EQ(count_containing(console, " Exit from KALVENI, writing $KALVEN.BIN"), 1);
    EXPECT_EQ(count_containing(read_lines("SAMPLE.TEP"), "(time, dtime, PowerE,...)"), 2);
}

// The staged layer's first step: every element heats by the stage-1 balance towards TE; a key
// ends the run after the step it was pressed in.
TEST_F(VariantRun, KalvenwHeatsTheLayerAndStopsOnAKey) {
    layer("STAGE", 3, 10.0f);
    ItemInt(5) = 2; // passes per step
    ItemReal(6) = 0.1f;
    ItemReal(7) = 0.1f;
    write_model();
    ASSERT_EQ(run_program(KALVENW_EXE, "\\033"), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 27);
    const float r = 2.0f * 10.0f * kKx / (1160.0f * kH * kH * kCp);
    const int32_t tcol = epar_column(sv::kFLOW2D, 12), lav = epar_column(sv::kFLOW2D, 11);
    for (int32_t e = 1; e <= 4; ++e) {
        EXPECT_NEAR(EPAR(e, tcol), (20.0f + r * kTe) / (1.0f + r), 1e-3f) << e;
        EXPECT_FLOAT_EQ(EPAR(e, lav), 1.0f) << e;
        EXPECT_FLOAT_EQ(EPAR(e, epar_column(sv::kFLOW2D, 9)), kH) << e; // gap
    }
    EXPECT_FLOAT_EQ(TIME, 10.0f);
    const std::vector<std::string> log = read_lines("$KALVEN.OUT");
    EXPECT_EQ(count_containing(log, " KALVENW STARTS   3 TIME STEPS"), 1);
    EXPECT_EQ(count_containing(log, " BEGIN TIME STEP="), 1);
    EXPECT_EQ(log.back(), " KALVENW ends");
    EXPECT_EQ(count_containing(read_lines("STAGE.OUT"), "(time,dtime,"), 1);
}

// Settings a run cannot compute with stop it before anything is written; the model file keeps
// what it was given.
TEST_F(VariantRun, LayerSettingsAreCheckedBeforeTheRun) {
    layer("SAMPLE", 1, 1.0f);
    ItemReal(5) = ItemReal(6) = 0.1f;
    ItemReal(7) = 0.005f;
    ItemInt(13) = 200; // beyond the plate grid
    ItemInt(14) = 5;
    write_model();
    EXPECT_EQ(run_program(KALVENI_EXE), 1);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 99999);
    EXPECT_EQ(count_containing(read_lines("console.txt"), " ERROR: plate grid NDIMX=200, NDIMY=5"),
              1);
    EXPECT_FALSE(exists("SAMPLE.OUT"));
    EXPECT_FALSE(exists("$T0001.OUT"));
}

// A start time or a time step that is not a finite number in the model file (kvd's model check
// refuses such a solve; this is a model file run by hand): every solver program stops before
// its first step, says which, and leaves the model file as it was. Before: KALVENP ran with
// TIME = NaN and ended 0.
TEST_F(VariantRun, TimeSettingsThatAreNotNumbersAreRefused) {
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        const char* what;
        int item;
        float value;
        const char* line;
    } cases[] = {
        {"NaN step", 3, nan, " ERROR the time step is       NaN, not a finite number"},
        {"infinite step", 3, -inf, " ERROR the time step is -Infinity, not a finite number"},
        {"NaN start", 1, nan, " ERROR the start time is       NaN, not a finite number"}};
    for (const char* exe : {KALVEN_EXE, KALVEND_EXE, KALVENP_EXE})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(exe) + ": " + c.what);
            wall();
            ItemReal(c.item) = c.value;
            write_model();
            const std::string before = slurp("$KALVEN.BIN");
            EXPECT_EQ(run_program(exe), 1);
            EXPECT_EQ(slurp("$KALVEN.BIN"), before);
            EXPECT_EQ(count_containing(read_lines("errors.txt"), c.line), 1) << slurp("errors.txt");
            EXPECT_FALSE(std::filesystem::exists("WALL.OUT"));
        }
}
