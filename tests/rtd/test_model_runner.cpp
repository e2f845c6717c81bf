#include "model_fixture.hpp"

#include "rtd/responses.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::rtd;

namespace {

using Model = test::Model;

// One tank of time constant TAUM fed from column 2, its outlet in column 3.
const char* const kOneTank = "One tank\n\\\\\nREAL TAUM CM(1):=1/TAUM\n\\\\\n"
                             "DCM(1):=(XV(1)-CM(1))/TAUM YV(1):=CM(1)\n\\\\PAR\n"
                             "IDENUM=0 METHOD=1 NEQ=1 NPAR=1 INP=1 OUT=1\nX1=2 Y1=3\n"
                             "Time constant:TAUM MIN=0.01 MAX=100 REGRES=2 DEFAULT=1\n";

// STEP rows of step dt from time 0, for the matrix and the run; the method.
void rows(int32_t n, float dt, int32_t meth) {
    core::STEP = n;
    core::NTC = n;
    core::DT = dt;
    METH = meth;
    for (int32_t i = 1; i <= n; ++i) core::MOP(i, 1) = float(i - 1) * dt;
}

// Largest deviation of column 3 from f(t) over rows 1..STEP.
template <class F> double max_error(F f) {
    double e = 0.0;
    for (int32_t i = 1; i <= core::STEP(); ++i)
        e = std::max(e, std::fabs(double(core::MOP(i, 3)) - f(double(core::MOP(i, 1)))));
    return e;
}

TEST_F(Model, OneTankImpulseToTheOrderOfEachMethod) {
    read_model(kOneTank);
    auto exact = [](double t) { return std::exp(-t); };
    const struct {
        int32_t meth;
        float h;
        double order;
    } cases[] = {{0, 0.05f, 1.0}, {1, 0.4f, 4.0}, {2, 0.8f, 4.0}};
    for (const auto& c : cases) {
        rows(int32_t(4.0f / c.h) + 1, c.h, c.meth);
        run("IMPULS");
        const double coarse = max_error(exact);
        rows(int32_t(8.0f / c.h) + 1, c.h / 2.0f, c.meth);
        run("IMPULS");
        const double fine = max_error(exact);
        const double ratio = coarse / fine, expected = std::pow(2.0, c.order);
        EXPECT_GT(ratio, 0.8 * expected) << c.meth;
        EXPECT_LT(ratio, 1.25 * expected) << c.meth;
    }
    rows(41, 0.1f, -5);
    run("IMPULS");
    EXPECT_LT(max_error(exact), 2.0e-5);
    EXPECT_NE(listing->out.find("\n Impulse response integration (stimul.ignored)\n"),
              std::string::npos);
}

TEST_F(Model, TanksInSeriesGiveTheErlangDensity) {
    READMOD(add_entry("TANK", "TANKS.MDT"));
    const int32_t N = 5;
    const double tm = 2.0;
    core::seti(word_of("NTANK"), N);
    core::setr(word_of("TMEAN"), float(tm));
    rows(401, 0.025f, 4);
    run("IMPULS");
    auto erlang = [&](double t) {
        const double k = N / tm;
        return std::pow(k, N) * std::pow(t, N - 1) * std::exp(-k * t) / 24.0;
    };
    EXPECT_LT(max_error(erlang), 1.0e-5);
    float res[6];
    RNMOM(&core::MOP(1, 1), &core::MOP(1, 3), 401, res);
    EXPECT_NEAR(res[3], tm, 2.0e-3);          // mean time
    EXPECT_NEAR(res[4], tm * tm / N, 2.0e-3); // variance
}

TEST_F(Model, DeadZoneModelKeepsTheTracerAndItsMeanTime) {
    READMOD(add_entry("DEAD", "DEADZONE.MDT"));
    rows(3001, 0.01f, 4); // the bypass tank's time constant is 0.05
    run("IMPULS");
    float res[6];
    RNMOM(&core::MOP(1, 1), &core::MOP(1, 3), 3001, res);
    // Unit area; mean time TMEAN + FBYP * TBYP = 1 + 0.1 * 0.05.
    EXPECT_NEAR(res[0], 1.0f, 2.0e-3f);
    EXPECT_NEAR(res[3], 1.005f, 5.0e-3f);
}

TEST_F(Model, ConvolutionWithAStimulus) {
    read_model(kOneTank);
    rows(251, 0.02f, 4);
    const double a = 0.5; // the stimulus exp(-t/a)/a into a tank of time constant 1
    for (int32_t i = 1; i <= 251; ++i) core::MOP(i, 2) = float(std::exp(-core::MOP(i, 1) / a) / a);
    run("CONVOL");
    EXPECT_LT(max_error([&](double t) { return (std::exp(-t / a) - std::exp(-t)) / (a - 1.0); }),
              5.0e-4);
    EXPECT_NE(listing->out.find(" Response to a stimulus function (ZERO I.C.)"), std::string::npos);

    // The same run from the INI state adds the impulse response; IMPULS ignores the stimulus.
    run("INTEGR");
    EXPECT_LT(max_error([&](double t) {
                  return (std::exp(-t / a) - std::exp(-t)) / (a - 1.0) + std::exp(-t);
              }),
              5.0e-4);
    run("IMPULS");
    EXPECT_LT(max_error([](double t) { return std::exp(-t); }), 1.0e-5);
}

TEST_F(Model, RightHandSidesPerRowForEachMethod) {
    // Constant derivative 2; Y counts the evaluations of the right-hand sides.
    read_model("Count\n\\\\\nY:=0\n\\\\\nDCM(1):=2 YV(1):=CM(1) Y:=Y+1\n\\\\PAR\n"
               "NEQ=1 OUT=1 NPAR=0\nY1=3\n");
    const struct { int32_t meth, evaluations; } cases[] = {{0, 3}, {1, 12}, {4, 48}, {-3, 44}};
    for (const auto& c : cases) {
        rows(3, 0.3f, c.meth);
        run("IMPULS");
        EXPECT_FLOAT_EQ(core::getr(word_of("Y")), float(c.evaluations)) << c.meth;
        EXPECT_NEAR(core::MOP(3, 3), 1.2f, 1.0e-5f) << c.meth;
        EXPECT_NEAR(CM(1), 1.8f, 1.0e-5f) << c.meth;
    }
}

TEST_F(Model, RowIntervalsFromTheTimeColumn) {
    read_model(
        "Ramp\n\\\\\nA:=0\n\\\\\nDCM(1):=1 YV(1):=CM(1)\n\\\\PAR\nNEQ=1 OUT=1 NPAR=0\nY1=3\n");
    rows(3, 0.0f, 0);
    core::MOP(2, 1) = 1.0f;
    core::MOP(3, 1) = 3.0f;
    run("IMPULS");
    EXPECT_FLOAT_EQ(core::MOP(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(core::MOP(3, 3), 3.0f);
    EXPECT_FLOAT_EQ(CM(1), 5.0f); // intervals 1, 2 and 2
    EXPECT_FLOAT_EQ(core::MOP(3, 1), 3.0f);
    // A single row has no interval.
    rows(1, 0.0f, 0);
    run("IMPULS");
    EXPECT_FLOAT_EQ(CM(1), 0.0f);
}

TEST_F(Model, WithoutOutputsTheMatrixStays) {
    read_model("None\n\\\\\nA:=0\n\\\\\nDCM(1):=1\n\\\\PAR\nNEQ=1 NPAR=0\n");
    rows(5, 0.5f, 1);
    core::MOP(5, 1) = 9.0f;
    run("IMPULS");
    EXPECT_FLOAT_EQ(core::MOP(5, 1), 9.0f);
    EXPECT_FLOAT_EQ(CM(1), 2.5f);
}

TEST_F(Model, ParametersAreClampedBeforeTheRun) {
    read_model("P\n\\\\\nA:=0\n\\\\\nDCM(1):=0 YV(1):=1\n\\\\PAR\nNEQ=1 OUT=1 NPAR=3\nY1=3\n"
               ":I MIN=2.5 MAX=9 DEFAULT=2\n:J MIN=-2.5 MAX=0\n:X MIN=1 MAX=2 DEFAULT=0.5\n");
    PTYPE(2) = 2; // J is a real word by name: read it as an integer entry here
    core::seti(word_of("J"), -9);
    rows(2, 1.0f, 0);
    run("IMPULS");
    EXPECT_EQ(core::geti(word_of("I")), 3);
    EXPECT_EQ(core::geti(word_of("J")), -2);
    EXPECT_FLOAT_EQ(core::getr(word_of("X")), 1.0f);
    EXPECT_FLOAT_EQ(core::MOP(2, 3), 1.0f);

    // An entry bound to nothing ends the run before the first row.
    PLOC(3) = 0;
    core::MOP(2, 3) = -7.0f;
    listing->out.clear();
    run("IMPULS");
    EXPECT_EQ(lines_of(listing->out).back(), " Error in parameter  3 definition");
    EXPECT_FLOAT_EQ(core::MOP(2, 3), -7.0f);
}

TEST_F(Model, RunawayStatesAreResetAndEndTheRun) {
    read_model(
        "Big\n\\\\\nA:=0\n\\\\\nDCM(1):=1E12 YV(1):=CM(1)\n\\\\PAR\nNEQ=1 OUT=1 NPAR=0\nY1=3\n");
    rows(20, 0.1f, 0);
    for (int32_t i = 1; i <= 20; ++i) core::MOP(i, 3) = -7.0f;
    run("IMPULS");
    const auto l = lines_of(listing->out);
    EXPECT_EQ(l[3], " Error in Euler, time= 0.10E+00");
    EXPECT_NE(window->out.find("0 EULER calculated concentrations >1E10"), std::string::npos);
    // The run is no response: a warning in the account, on the console and in the listing.
    EXPECT_NE(window->out.find(" WARNING: EULER calculated concentrations >1E10: the model's "
                               "response is not valid"),
              std::string::npos);
    EXPECT_FLOAT_EQ(core::MOP(2, 3), 1.0f);
    // Eleven resets end the run after row 11.
    EXPECT_FLOAT_EQ(core::MOP(11, 3), 1.0f);
    EXPECT_FLOAT_EQ(core::MOP(12, 3), -7.0f);
}

TEST_F(Model, RunsBeyondTheTablesAreRefused) {
    read_model(kOneTank);
    rows(5, 0.1f, -3);
    for (int32_t i = 1; i <= 5; ++i) core::MOP(i, 3) = -7.0f;
    NEQ = 201;
    run("IMPULS");
    EXPECT_EQ(window->out, "Too many equations\n");
    NEQ = 1;
    VOUT(1) = 11;
    run("IMPULS");
    EXPECT_EQ(test::messages().size(), 1u);
    EXPECT_FLOAT_EQ(core::MOP(1, 3), -7.0f);
    EXPECT_FLOAT_EQ(core::MOP(5, 3), -7.0f);
}

TEST_F(Model, InimodRunsTheIniCodeAtTimeZero) {
    read_model(kOneTank);
    rows(3, 1.0f, 1);
    core::MOP(1, 2) = 4.0f;
    core::TIME = 5.0f;
    run("INIMOD");
    EXPECT_FLOAT_EQ(core::TIME(), 0.0f);
    EXPECT_FLOAT_EQ(XV(1), 4.0f);
    EXPECT_FLOAT_EQ(CM(1), 1.0f);
    EXPECT_EQ(listing->out.substr(listing->out.size() - 44),
              " Initialization of time integration routine\n");
}

} // namespace
