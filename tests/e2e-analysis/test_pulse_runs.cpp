// The pressure-pulse programs on a model file built here: one frictionless elastic tube whose
// inlet flowrate changes at time 0. Before any reflection the pressure rises by the Joukowsky
// value rho a dv, and the front reaches a point x after x / a (plus the inlet's first step).
#include "analysis_runs.hpp"
#include "../read_model_file.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "platform/fio/format.hpp"
#include "tube_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvid::core;

namespace {

using tube::kE, tube::kh, tube::kH, tube::kR, tube::kRho;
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
    static void model(float f) { tube::model(f); }
    static void item(int i, float v) { tube::item(i, v); }
    static void write_model() { tube::write_model(); }
    static int32_t read_back() { return korvid::test::read_model_file_error("$KALVEN.BIN"); }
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
        // The rigid outlet section longer than a grid interval: warned of before the first step.
        if (std::string(c.what) == "an outlet that blows up") {
            EXPECT_NE(console.find(" WARNING: the outlet section L= 1.000E-01 m is longer than a "
                                   "grid interval 5.000E-02 m: the scheme is unstable at any time "
                                   "step; NX at most   11 keeps it stable"),
                      std::string::npos)
                << console;
        }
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

// A tube whose items give no wave (a wall without stiffness, no liquid, a Poisson ratio that
// leaves no compliance, an item that is not a number ...) is refused before anything follows
// from it: the item and what it must be on the console and on standard error, exit code 2, the
// model file as it was given, a report that holds the refusal alone (no header with values that
// are not numbers) and grid files without rows.
TEST_F(PulseRun, TubesWithoutAWaveAreRefusedBeforeTheHeader) {
    struct Bad {
        int item;
        float value;
        const char* rule;
    };
    const float nan = std::nanf("");
    const Bad bad[] = {
        {1, 0.0f, "a positive number"},         {1, -0.01f, "a positive number"},
        {2, 0.0f, "a positive number"},         {3, 0.0f, "a positive number"},
        {4, -0.1f, "0 or a positive number"},   {5, 0.0f, "a positive number"},
        {5, -1.0e9f, "a positive number"},      {5, nan, "a positive number"},
        {6, 1.0f, "a number between -1 and 1"}, {6, -1.0f, "a number between -1 and 1"},
        {7, -0.004f, "0 or a positive number"}, {8, 0.0f, "a positive number"}};
    for (const char* program : {"pulse", "WAVLOR"}) {
        for (const Bad& b : bad) {
            const std::string what = std::string(program) + " item " + std::to_string(b.item) +
                                     " = " + std::to_string(b.value);
            model(1.5f);
            if (std::string(program) == "pulse") {
                item(9, 1), item(10, 21), item(11, 0.02f);
            } else {
                item(9, 1), item(10, 1), item(11, 21), item(12, 0.05f), item(13, 400);
            }
            item(b.item, b.value);
            write_model();
            const std::string given = slurp("$KALVEN.BIN");
            EXPECT_EQ(run(program), 2) << what;
            const std::string said = korvid::fio::fmt("(' ERROR: item',I2,', ')", b.item);
            const std::string console = slurp("console.txt");
            const size_t at = console.find(said);
            ASSERT_NE(at, std::string::npos) << what << "\n" << console;
            EXPECT_NE(console.find(std::string(": it must be ") + b.rule, at), std::string::npos)
                << what << "\n"
                << console;
            EXPECT_EQ(slurp("$KALVEN.BIN"), given) << what;
            const auto report =
                lines(std::string(program) == "pulse" ? "$PULSE.OUT" : "$WAVLOR.OUT");
            ASSERT_EQ(report.size(), 1u) << what;
            EXPECT_EQ(report[0].rfind(said, 0), 0u) << what;
            EXPECT_EQ(slurp("$T0002.OUT"), "     0     0 NX,NT  pressures [Pa]\n") << what;
        }
    }
    // WAVLOR's mean velocity is the scale of its flowrates.
    model(1.5f);
    item(9, 0.0f), item(10, 1), item(11, 21), item(12, 0.05f), item(13, 400);
    write_model();
    EXPECT_EQ(run("WAVLOR"), 2);
    EXPECT_NE(slurp("console.txt").find(" ERROR: item 9, the mean velocity w0, is  0.000E+00"),
              std::string::npos)
        << slurp("console.txt");
}

// The upwind scheme is explicit: a time step too long for the grid makes it grow without bound.
// WAVLOR warns with the Courant number and the largest step that is stable at every step (as the
// number of steps NT that gives it), and the run goes on. The bound it states is held to what
// the scheme does: at the stated NT its pressures stay within a few times the Joukowsky rise and
// the friction's pressure (the start's friction is a thousand times the steady one), with no
// warning; at twice the step they grow by orders of magnitude (or stop being numbers). For a thin
// liquid and for a viscous one, whose friction at the start shortens the stable step.
TEST_F(PulseRun, UpwindStepsBeyondTheStableOneAreWarnedOf) {
    for (const float mu : {0.004f, 0.5f}) {
        SCOPED_TRACE("mu = " + std::to_string(mu));
        const float tmax = 0.05f, w0 = 1.0f, f = 1.5f;
        const int nx = 21;
        auto wavlor = [&](int nt) {
            model(f);
            item(7, mu);
            item(9, w0), item(10, 1), item(11, float(nx)), item(12, tmax), item(13, float(nt));
            write_model();
            return run("WAVLOR");
        };
        // Far too long a step: five steps.
        EXPECT_EQ(wavlor(5), 0) << slurp("console.txt");
        const std::string console = slurp("console.txt");
        const size_t at = console.find(" WARNING: time step");
        ASSERT_NE(at, std::string::npos) << console;
        const double dt = tmax / 5.0, courant = kWave * dt / (kH / (nx - 1));
        const size_t c = console.find("Courant number", at);
        ASSERT_NE(c, std::string::npos);
        EXPECT_NEAR(std::strtod(console.c_str() + c + 14, nullptr), courant, 1e-3 * courant);
        const size_t n = console.find("NT at least ", at);
        ASSERT_NE(n, std::string::npos) << console;
        const int stable = std::atoi(console.c_str() + n + 12);
        ASSERT_GT(stable, 5);
        // The pressure rise of the inlet's step, and the friction's pressure at the end.
        const double bound =
            kRho * kWave * w0 * (f - 1.0f) + 1001.0 * 25.13274 * mu * kH / kA * w0 * f;
        // The largest pressure of any step, in Pa: the report's step lines hold the pressure
        // over rho a^2 at the inlet and the outlet.
        auto largest_pressure = [&] {
            double p = 0.0;
            for (const std::string& l : lines("$WAVLOR.OUT"))
                for (const char* at : {"P1=", "PN="})
                    if (const size_t k = l.find(at); k != std::string::npos)
                        p = std::max(p, std::fabs(std::strtod(l.c_str() + k + 3, nullptr)));
            return p * kRho * kWave * kWave;
        };
        EXPECT_EQ(wavlor(stable), 0);
        EXPECT_EQ(slurp("console.txt").find(" WARNING"), std::string::npos) << slurp("console.txt");
        const double steady = largest_pressure();
        EXPECT_LT(steady, 3.0 * bound);
        const int code = wavlor(stable / 2);
        EXPECT_NE(slurp("console.txt").find(" WARNING: time step"), std::string::npos);
        EXPECT_TRUE(code == 2 || largest_pressure() > 100.0 * steady)
            << code << " " << largest_pressure() << " against " << steady;
    }
}
