// The pressure-pulse programs on a model file built here: one frictionless elastic tube whose
// inlet flowrate changes at time 0. Before any reflection the pressure rises by the Joukowsky
// value rho a dv, and the front reaches a point x after x / a (plus the inlet's first step).
#include "analysis_runs.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/format.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

// The tube: R, h, H, L, E, nu, mu, rho.
constexpr float kR = 0.01f, kh = 0.001f, kH = 1.0f, kE = 1.0e9f, kRho = 1000.0f;
// Korteweg's pulse velocity of a thin-walled tube, and its cross-section.
const double kA = M_PI * double(kR) * kR;
const double kWave = std::sqrt(double(kh) * kE / (2.0 * kR * kRho));

} // namespace

class PulseRun : public AnalysisRun {
  protected:
    void TearDown() override {
        AnalysisRun::TearDown();
        clear_area();
    }
    // A model holding the tube's items and user function 1, a constant table of value `f`.
    static void model(float f) {
        clear_area();
        ProblemName.set("TUBE");
        ENDC = 99999;
        const float items[8] = {kR, kh, kH, 0.0f, kE, 0.0f, 0.0f, kRho};
        for (int i = 1; i <= 8; ++i) ItemReal(i) = items[i - 1];
        NTAB = 1;
        TABARG(1) = 0; // over TIME
        TABN(1) = 2;
        TABX(1, 1) = 0.0f, TABX(2, 1) = 100.0f;
        TABY(1, 1) = f, TABY(2, 1) = f;
        IFUN(1) = -1;
    }
    static void item(int i, float v) {
        ItemReal(i) = v;
        ItemInt(i) = int32_t(std::floor(v + 0.5f));
    }
    static void write_model() {
        std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
        ASSERT_NE(f, nullptr);
        WRITEBIN(f, 0);
        std::fclose(f);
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
    // The first stored row whose column holds at least half of `jump`.
    static int32_t arrival(int32_t column, double jump) {
        for (int32_t k = 1; k <= NTC; ++k)
            if (MOP(k, column) / jump >= 0.5) return k;
        return 0;
    }
    static std::string fmt_name(char letter, double x) {
        return letter + korvid::fio::fmt("(F7.5)", float(x));
    }
};

TEST_F(PulseRun, CharacteristicsGiveTheJoukowskyRiseAndTheTravelTime) {
    const double q0 = kWave * kA; // the start state carries the flowrate a A
    const float q1 = float(0.5 * q0);
    model(q1);
    item(9, 1);      // FUN
    item(10, 21);    // NX
    item(11, 0.02f); // tmax
    write_model();
    ASSERT_EQ(run("pulse"), 0);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    const double dt = (kH / 20.0) / kWave;
    const int32_t nt = int32_t(0.02 / dt);
    ASSERT_EQ(NTC, nt); // fewer than 529 steps: every one is stored
    for (int m = 1; m <= 4; ++m) {
        EXPECT_EQ(QTC(1 + m), 9 + m);
        EXPECT_EQ(QTC(5 + m), 13 + m);
        // The names carry H m (NX div 5) / (NX - 1): one interval beyond the point sampled.
        EXPECT_EQ(COLKNAM.view(10 + m), fmt_name('p', 0.2 * m));
        EXPECT_EQ(COLKNAM.view(14 + m), fmt_name('Q', 0.2 * m));
    }
    // The columns hold the pressure over rho a^2 and the flowrate over a A.
    const double jump = kRho * kWave * ((q1 - q0) / kA) / (kRho * kWave * kWave);
    for (int m = 1; m <= 4; ++m) {
        const int32_t s = 4 * m; // the point sampled, NX div 5 = 4 points apart
        const int32_t k = arrival(1 + m, jump);
        ASSERT_GT(k, 0);
        // The front set at the inlet in step 1 reaches point s, at (s - 1) dx, in step s.
        EXPECT_NEAR(MOP(k, 1), (s - 1) * (kH / 20.0) / kWave + dt, 1e-3 * dt) << "point " << s;
        EXPECT_NEAR(MOP(k - 1, 1 + m), 0.0, 1e-6);
        // Until the wave reflected at the open outlet comes back: 2 (21 - s) steps later.
        for (int32_t r = k; r < k + 2 * (21 - s) && r <= NTC; ++r) {
            EXPECT_NEAR(MOP(r, 1 + m), jump, 1e-4) << "point " << s << " row " << r;
            EXPECT_NEAR(MOP(r, 5 + m), q1 / q0, 1e-4);
        }
    }
    // The grid files: points along a row, one row per stored step.
    const auto grid = lines("$T0002.OUT");
    ASSERT_EQ(grid.size(), size_t(nt) + 1);
    EXPECT_EQ(grid[0], "    21" + korvid::fio::fmt("(I6)", nt) + " NX,NT  pressures [Pa]");
    const auto last = numbers(grid.back());
    ASSERT_EQ(last.size(), 21u);
    for (int m = 1; m <= 4; ++m) EXPECT_NEAR(last[size_t(4 * m - 1)], MOP(nt, 1 + m), 1e-3);
    const auto relative = numbers(lines("$T0003.OUT").back());
    EXPECT_NEAR(relative[0], 1.0, 1e-3); // the inlet carries the inlet flowrate
    const auto report = lines("$PULSE.OUT");
    ASSERT_EQ(report.size(), 10u);
    EXPECT_EQ(report[0], " FUN Q=   1");
    EXPECT_EQ(report[3], " NX=21 tmax=   0.0 NT=" + korvid::fio::fmt("(I9)", nt));
    EXPECT_EQ(report.back(), " PULSE ends");
}

TEST_F(PulseRun, UpwindDifferencesGiveTheJoukowskyRiseInPascal) {
    // Courant number 1: a time step of one grid interval over a. The rows stored are the
    // second half of the 60 steps; point 32 of 41 is reached in step 32.
    const float w0 = 1.0f, f = 1.5f;
    model(f);
    const int nx = 41, nt = 60;
    const double dt = (kH / double(nx - 1)) / kWave;
    item(9, w0);
    item(10, 1);
    item(11, float(nx));
    item(12, float(nt * dt));
    item(13, float(nt));
    write_model();
    ASSERT_EQ(run("WAVLOR"), 0);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, 0);
    ASSERT_EQ(NTC, 30);
    const double jump = kRho * kWave * (w0 * (f - 1.0)); // Pa
    const int32_t k = arrival(5, jump);                  // point 32
    ASSERT_GT(k, 1);
    EXPECT_NEAR(MOP(k, 1), 31 * (kH / 40.0) / kWave + dt, 1e-3 * dt);
    for (int32_t r = k; r < k + 18 && r <= NTC; ++r) { // before the outlet's reflection returns
        EXPECT_NEAR(MOP(r, 5), jump, 1e-3 * jump) << "row " << r;
        EXPECT_NEAR(MOP(r, 9), kA * w0 * f, 1e-3 * kA);
    }
    for (int32_t r = 1; r <= 26; ++r) // point 24, reached before the stored rows
        EXPECT_NEAR(MOP(r, 4), jump, 1e-3 * jump) << "row " << r;
    const auto report = lines("$WAVLOR.OUT");
    EXPECT_EQ(report.size(), 7u + nt + 3); // one line per step
    EXPECT_EQ(report[0], " w0=  1.000 FUN=   1");
}

TEST_F(PulseRun, AKeyEndsTheRunAfterItsStep) {
    model(0.0f);
    item(9, 1);
    item(10, 21);
    item(11, 0.02f);
    write_model();
    ASSERT_EQ(run("pulse", "x"), 0);
    ASSERT_EQ(read_back(), 0);
    EXPECT_EQ(ENDC, int32_t('x'));
    EXPECT_EQ(NTC, 1);
    EXPECT_EQ(lines("$T0001.OUT")[0], "    21     1 NX,NT  flowrate [m3/s]");
}

// A run that cannot give a result is a failed run: its reason on the console and on standard
// error, exit code 2, the model file as it was given (kvd reads back the model it handed over),
// grid files without rows. Items that the program cannot use, and an upwind scheme whose outlet
// blows up (the step is far too long for the rigid outlet section: its values grow beyond any
// bound within a few hundred steps), are such runs.
TEST_F(PulseRun, RunsWithoutAResultFailAndLeaveTheModelAsGiven) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<float> items; // from item 9 on
        const char* message;
    };
    const Case cases[] = {
        {"NX beyond the capacity", "pulse", {1, 200, 1.0f}, " ERROR: number of points NX"},
        {"NX beyond the capacity", "WAVLOR", {1, 1, 200, 1.0f, 10}, " ERROR: number of points NX"},
        {"an outlet that blows up",
         "WAVLOR",
         {0.1f, 1, 21, 0.5f, 2000},
         " ERROR: pressure or flowrate not finite in time step"},
    };
    for (const Case& c : cases) {
        model(1.5f);
        // A soft tube with a long rigid outlet section.
        const float tube[8] = {0.01f, 0.001f, 1.0f, 0.1f, 1.0e6f, 0.5f, 0.004f, 1000.0f};
        for (int i = 1; i <= 8; ++i) item(i, tube[i - 1]);
        for (size_t k = 0; k < c.items.size(); ++k) item(int(9 + k), c.items[k]);
        NTC = 3;
        MOP(2, 2) = 7.0f;
        write_model();
        const std::string given = slurp("$KALVEN.BIN");
        put("$T0002.OUT", "an earlier grid\n");
        EXPECT_EQ(run(c.program), 2) << c.program << ": " << c.what;
        const std::string console = slurp("console.txt");
        EXPECT_NE(console.find(c.message), std::string::npos) << c.what << "\n" << console;
        EXPECT_EQ(slurp("$KALVEN.BIN"), given) << c.program << ": " << c.what;
        EXPECT_EQ(slurp("$T0002.OUT"), "     0     0 NX,NT  pressures [Pa]\n") << c.what;
        const std::string report = std::string(c.program) == "pulse" ? "$PULSE.OUT" : "$WAVLOR.OUT";
        const auto written = lines(report);
        ASSERT_FALSE(written.empty()) << c.what;
        EXPECT_EQ(written.back().rfind(c.message, 0), 0u) << c.what << ": " << written.back();
        for (const std::string& file : {report, std::string("$T0001.OUT"),
                                        std::string("$T0003.OUT"), std::string("console.txt")}) {
            std::string text = slurp(file);
            for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << file << ": " << c.what;
            EXPECT_EQ(text.find("inf"), std::string::npos) << file << ": " << c.what;
        }
    }
}

// Without a model to work on both programs report it and end with exit code 1, as every other
// console program does; the grid files are written without rows, no report is begun and no file
// that is not a model is touched.
TEST_F(PulseRun, WithoutAModelFileTheRunFailsWithEmptyGridFiles) {
    for (const char* program : {"pulse", "WAVLOR"}) {
        std::filesystem::remove("$KALVEN.BIN");
        EXPECT_EQ(run(program), 1) << program;
        EXPECT_NE(slurp("console.txt").find(" ERROR: $KALVEN.BIN cannot be opened"),
                  std::string::npos)
            << program << "\n"
            << slurp("console.txt");
        EXPECT_FALSE(exists("$KALVEN.BIN"));
        EXPECT_FALSE(exists("$PULSE.OUT"));
        EXPECT_FALSE(exists("$WAVLOR.OUT"));
        EXPECT_EQ(slurp("$T0003.OUT"), "     0     0 NX,NT  relative flowrate\n");
        put("$KALVEN.BIN", "not a model");
        EXPECT_EQ(run(program), 1) << program;
        EXPECT_NE(slurp("console.txt").find(" ERROR reading $KALVEN.BIN"), std::string::npos)
            << program << "\n"
            << slurp("console.txt");
        EXPECT_EQ(slurp("$KALVEN.BIN"), "not a model");
        EXPECT_EQ(slurp("$T0001.OUT"), "     0     0 NX,NT  flowrate [m3/s]\n");
    }
}
