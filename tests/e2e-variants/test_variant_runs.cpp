// The solver variants run on model files built here: KALVEND against KALVEN, KALVENP with a
// particle in a shear flow, KALVENI and KALVENW on a small layer; status word, result files and
// logs, and the physics against closed forms.
#include "../platform/fio/temp_folder.hpp"
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/process/process.hpp"
#include "solver/run_control.hpp"
#include "solver/run_settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
namespace sv = korvid::solver;

namespace {

std::vector<std::string> lines_of(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int count_with(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

std::vector<float> values(const std::string& line) {
    std::istringstream in(line);
    std::vector<float> v;
    for (float x; in >> x;) v.push_back(x);
    return v;
}

class VariantRun : public TempFolder {
  protected:
    void TearDown() override {
        TempFolder::TearDown();
        clear_area();
    }

    // kvd's model after NEW with the pipe analysis kind (TEMP, PRES, ..., UX..RZ, VX..VZ).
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
        for (int32_t i = 5; i <= 9; ++i) ItemInt(i) = 0;
    }
    static void node(int32_t n, float x, float y, float z = 0.0f) {
        XND(n) = x;
        YND(n) = y;
        ZND(n) = z;
        ND = std::max<int32_t>(ND, n);
    }
    static int32_t element(std::initializer_list<int32_t> nodes, int32_t g = 1) {
        const int32_t e = NE + 1;
        int32_t i = LUE(e);
        for (int32_t n : nodes) IUE(++i) = n;
        LUE(e + 1) = i;
        MUE(e) = int32_t(nodes.size());
        IEGE(e) = g;
        NE = e;
        return e;
    }
    static int32_t at(int32_t kind, int32_t n) { return dof_index(kind, n); }
    static void fix(int32_t kind, int32_t n, float v = 0.0f) {
        IPU(at(kind, n)) = -1;
        V1(at(kind, n)) = v;
    }
    static void write_model(int32_t form = 0) {
        std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
        ASSERT_NE(f, nullptr);
        WRITEBIN(f, form);
        std::fclose(f);
    }
    // Runs a program here with `keys` on its standard input; its exit code.
    static int run(const char* exe, const std::string& keys = "") {
        const std::string feed = keys.empty() ? "" : "printf '" + keys + "' | ";
        const std::string input = keys.empty() ? " < /dev/null" : "";
        return process::run_command(feed + "'" + exe + "'" + input +
                                    " > console.txt 2> errors.txt");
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
    // V3 of every active slot at every node, as read back.
    static std::vector<float> solution() {
        std::vector<float> v;
        for (int32_t s = 1; s <= NJ; ++s)
            for (int32_t n = 1; n <= ND; ++n) v.push_back(V3(kMaxNodes * (s - 1) + n));
        return v;
    }

    // A cantilever of two BEAM2D members loaded across at its tip.
    static void cantilever() {
        new_model("BEAM", 2, 1.0f, 0);
        IALG(27) = 1;
        EGTAB(1, kEgEname) = sv::kBEAM2D;
        MPTAB(1, 5) = 2.0E11f;
        RCTAB(1, 6) = 0.01f;
        RCTAB(1, 11) = 1.0E-6f;
        for (int32_t n = 1; n <= 3; ++n) node(n, float(n - 1), 0);
        element({1, 2});
        element({2, 3});
        for (int32_t d : {sv::kUX, sv::kUY, sv::kRZ}) fix(d, 1);
        IPU(at(sv::kUY, 3)) = 1;
        V1(at(sv::kUY, 3)) = 100.0f;
    }
    // Steady conduction through a wall of three quadrilaterals, 100 and 40 at its faces.
    static void wall() {
        new_model("WALL", 1, 1.0f, 0);
        ItemInt(7) = 2; // thermal phase, two iterations
        EGTAB(1, kEgEname) = sv::kPLANE2D;
        MPTAB(1, 1) = 2.0f;
        for (int32_t n = 1; n <= 8; ++n) node(n, float((n - 1) % 4), float((n - 1) / 4));
        for (int32_t c = 1; c <= 3; ++c) element({c, c + 1, c + 5, c + 4});
        for (int32_t n : {1, 5}) fix(sv::kTEMP, n, 100.0f);
        for (int32_t n : {4, 8}) fix(sv::kTEMP, n, 40.0f);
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
        for (int32_t c = 1; c <= 4; ++c) element({c, c % 4 + 1, 5});
        for (int32_t n = 1; n <= 4; ++n) fix(sv::kPRES, n);
    }
};

} // namespace

// The double-precision elimination gives KALVEN's solution to single precision; the texts and
// widths are its own.
TEST_F(VariantRun, KalvendSolvesAsKalven) {
    for (void (*model)() : {&VariantRun::cantilever, &VariantRun::wall}) {
        model();
        write_model();
        ASSERT_EQ(run(KALVEN_EXE), 0) << slurp("console.txt");
        ASSERT_EQ(read_back(), 0);
        const std::vector<float> single = solution();
        const std::string problem = ProblemName.trimmed();
        std::filesystem::remove("$KALVEN.OUT");

        model();
        write_model();
        ASSERT_EQ(run(KALVEND_EXE), 0) << slurp("console.txt");
        ASSERT_EQ(read_back(), 0);
        EXPECT_EQ(ENDC, 0);
        const std::vector<float> dbl = solution();
        ASSERT_EQ(dbl.size(), single.size());
        float scale = 0.0f;
        for (float v : single) scale = std::max(scale, std::fabs(v));
        for (size_t i = 0; i < dbl.size(); ++i)
            EXPECT_NEAR(dbl[i], single[i], 1e-5f * scale) << problem << " value " << i;

        const std::vector<std::string> out = lines_of(problem + ".OUT");
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[1].substr(0, 11), "  0.000E+00"); // E11.3
        const std::vector<std::string> log = lines_of("$KALVEN.OUT");
        EXPECT_EQ(count_with(log, " KALVEND STARTS"), 1);
        EXPECT_EQ(count_with(log, "FDFRON(1;"), ItemInt(2));
        EXPECT_EQ(count_with(log, "FMFRON"), 0);
        EXPECT_EQ(log.back(), " KALVEND ends");
        const std::vector<std::string> console = lines_of("console.txt");
        EXPECT_EQ(count_with(console, " KALVEN read $KALVEN.BIN successfully"), 1);
        EXPECT_EQ(count_with(console, " Exit from KALVEND, writing $KALVEN.BIN"), 1);
        EXPECT_EQ(count_with(console, "Key pressed checking"), 0);
        // The step line carries the phase powers in E10.3.
        size_t step = 0;
        while (step < out.size() && out[step].find("(time,dtime,") == std::string::npos) ++step;
        ASSERT_LT(step, out.size());
        EXPECT_EQ(out[step].find(" (time,dtime,"), size_t(12 + 15 + 7 * 10));
    }
    // The wall: temperature linear between its faces.
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_NEAR(V3(at(sv::kTEMP, n)), 100.0f - 20.0f * XND(n), 1e-3f) << n;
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
                         id(i, j + 1, k + 1)});
    const int32_t centre = id(1, 1, 1);
    for (int32_t n = 1; n <= ND; ++n) {
        if (n == centre) continue;
        fix(sv::kVX, n, YND(n));
        fix(sv::kVY, n);
        fix(sv::kVZ, n);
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
    ASSERT_EQ(run(KALVENP_EXE), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const float w = 2.0f / 7.0f;
    EXPECT_NEAR(V3(at(sv::kVX, centre)), 1.0f, 1e-4f); // solved, then the particle's own
    EXPECT_NEAR(V3(at(sv::kVX, id(1, 2, 1))), 1.0f + w, 1e-3f);
    EXPECT_NEAR(V3(at(sv::kVX, id(1, 0, 1))), 1.0f - w, 1e-3f);
    EXPECT_NEAR(V3(at(sv::kVY, id(2, 1, 1))), -w * (1.0f - 0.007f), 1e-3f);
    EXPECT_NEAR(V3(at(sv::kVX, id(2, 2, 1))), 2.0f, 1e-5f); // not covered: the flow's value

    const std::vector<std::string> log = lines_of("$KALVEN.OUT");
    EXPECT_EQ(count_with(log, " KALVENP STARTS   1 TIME STEPS"), 1);
    EXPECT_EQ(count_with(log, "Translational velocities of particles begins..."), 7);
    EXPECT_EQ(count_with(log, "There is no node in the particle"), 0);
    EXPECT_EQ(count_with(log, "    FLOW FMFRON(0;    8 elements) without accuracy check."), 1);
    EXPECT_EQ(log.back(), " KALVEN ends");
    const std::vector<std::string> console = lines_of("console.txt");
    EXPECT_EQ(count_with(console, " KALVENP read $KALVEN.BIN successfully"), 1);
    EXPECT_EQ(count_with(console, " User variable DEBUG="), 1);
    EXPECT_EQ(count_with(console, "Key pressed checking..."), 1);
    EXPECT_EQ(count_with(console, " Exit from KALVEN, writing $KALVEN.BIN"), 1);
    const std::vector<std::string> out = lines_of("SHEAR.OUT");
    EXPECT_EQ(count_with(out, " SOLVE SHEAR    ND=    27"), 1);
    EXPECT_EQ(count_with(out, "(time,dtime,PowerE"), 1);
}

// The heated sample warms on the plate; one grid file per step.
TEST_F(VariantRun, KalveniHeatsTheSampleAndWritesGridFiles) {
    layer("SAMPLE", 2, 1.0f);
    const float items[] = {0.1f, 0.1f, 0.005f, 500.0f, 180.0f, 200.0f, 10.0f, 10.0f};
    for (int32_t i = 0; i < 8; ++i) ItemReal(5 + i) = items[i];
    ItemInt(13) = 5;
    ItemInt(14) = 5;
    write_model();
    ASSERT_EQ(run(KALVENI_EXE), 0) << slurp("console.txt");
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const int32_t tcol = epar_column(sv::kFLOW2D, 12);
    for (int32_t e = 1; e <= 4; ++e) {
        EXPECT_GT(EPAR(e, tcol), 20.0f) << e; // warmed by the plate at about 190
        EXPECT_LT(EPAR(e, tcol), 100.0f) << e;
    }
    for (const char* name : {"$T0001.OUT", "$T0002.OUT"}) {
        const std::vector<std::string> grid = lines_of(name);
        ASSERT_EQ(grid.size(), 6u) << name;
        EXPECT_EQ(grid[0].substr(0, 12), "     5     5");
        EXPECT_NE(grid[0].find(" NDIMX,NDIMY,Q"), std::string::npos);
        EXPECT_EQ(values(grid[3]).size(), 5u);
        EXPECT_NEAR(values(grid[3])[2], 190.0f, 5.0f);
    }
    EXPECT_FALSE(exists("$T0003.OUT"));
    const std::vector<std::string> log = lines_of("$KALVEN.OUT");
    EXPECT_EQ(count_with(log, " KALVENI STARTS   2 TIME STEPS"), 1);
    EXPECT_EQ(count_with(log, " | Parameters of heated sample"), 1);
    EXPECT_EQ(count_with(log, " ITIME=  1 Q="), 1);
    EXPECT_EQ(count_with(log, " TAVER=     190.0"), 1);
    EXPECT_EQ(count_with(log, "    FLOW FMFRIN(      4 elements) start solution of PRES"), 2);
    EXPECT_EQ(count_with(log, "    FLOW FMFRON(1;    4) postprocessing."), 2);
    EXPECT_EQ(log.back(), " KALVENI ends");
    const std::vector<std::string> console = lines_of("console.txt");
    EXPECT_EQ(count_with(console, " KALVENI read $KALVEN.BIN successfully [SAMPLE  ]"), 1);
    EXPECT_EQ(count_with(console, " Clear 15 columns of EPAR"), 1);
    EXPECT_EQ(count_with(console, " Exit from KALVENI, writing $KALVEN.BIN"), 1);
    EXPECT_EQ(count_with(lines_of("SAMPLE.TEP"), "(time, dtime, PowerE,...)"), 2);
}

// The staged layer's first step: every element heats by the stage-1 balance towards TE; a key
// ends the run after the step it was pressed in.
TEST_F(VariantRun, KalvenwHeatsTheLayerAndStopsOnAKey) {
    layer("STAGE", 3, 10.0f);
    ItemInt(5) = 2; // passes per step
    ItemReal(6) = 0.1f;
    ItemReal(7) = 0.1f;
    write_model();
    ASSERT_EQ(run(KALVENW_EXE, "\\033"), 0) << slurp("console.txt");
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
    const std::vector<std::string> log = lines_of("$KALVEN.OUT");
    EXPECT_EQ(count_with(log, " KALVENW STARTS   3 TIME STEPS"), 1);
    EXPECT_EQ(count_with(log, " BEGIN TIME STEP="), 1);
    EXPECT_EQ(log.back(), " KALVENW ends");
    EXPECT_EQ(count_with(lines_of("STAGE.OUT"), "(time,dtime,"), 1);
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
    EXPECT_EQ(run(KALVENI_EXE), 1);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 99999);
    EXPECT_EQ(count_with(lines_of("console.txt"), " ERROR: plate grid NDIMX=200, NDIMY=5"), 1);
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
            EXPECT_EQ(run(exe), 1);
            EXPECT_EQ(slurp("$KALVEN.BIN"), before);
            EXPECT_EQ(count_with(lines_of("errors.txt"), c.line), 1) << slurp("errors.txt");
            EXPECT_FALSE(std::filesystem::exists("WALL.OUT"));
        }
}
