// Tank-series responses against the gamma density, and the copy, noise, shift and re-sampling
// of columns.
#include "core/builtin_functions.hpp"
#include "rtd/mop.hpp"
#include "rtd/response_commands.hpp"
#include "rtd/responses.hpp"
#include "rtd_fixture.hpp"

#include <cmath>
#include <random>
#include <vector>

namespace korvid::rtd {
namespace {

using Tanks = test::Rtd;
using Columns = test::Rtd;
using test::messages;

double gamma_density(double n, double tm, double t) {
    return std::exp(n * std::log(n / tm) + (n - 1) * std::log(t) - n * t / tm - std::lgamma(n));
}

TEST_F(Tanks, SeriesFollowTheGammaDensity) {
    const int32_t n = 6000;
    std::vector<float> t(n), e(n);
    for (float tanks : {1.0f, 2.0f, 3.0f, 2.5f, 0.7f, 100.0f}) {
        RCMIDM(t.data(), e.data(), n, 0.01f, tanks, 4.0f);
        EXPECT_EQ(t[0], 0.0f);
        EXPECT_EQ(e[0], tanks == 1.0f ? 0.25f : 0.0f);
        double peak = 0.0;
        for (int i = 1; i < n; ++i) peak = std::max(peak, gamma_density(tanks, 4.0, t[i]));
        for (int i = 1; i < n; i += 37)
            EXPECT_NEAR(e[i], gamma_density(tanks, 4.0, t[i]), 2e-5 * peak + 1e-6)
                << tanks << " " << i;
        if (tanks >= 1.0f) {
            float res[6];
            RNMOM(t.data(), e.data(), n, res);
            EXPECT_NEAR(res[0], 1.0f, 2e-3f) << tanks;
            EXPECT_NEAR(res[3], 4.0f, 0.01f) << tanks;
        }
    }
    RCMIDM(t.data(), e.data(), n, 0.01f, 2.0f, 4.0f);
    EXPECT_EQ(std::max_element(e.begin(), e.end()) - e.begin(), 200); // peak at tm/2
}

TEST_F(Tanks, ParallelSeriesReduceToOneSeries) {
    const int32_t n = 500;
    std::vector<float> t(n), e(n), one(n);
    RCMIDM(t.data(), one.data(), n, 0.05f, 3.0f, 2.0f);
    RCMPAS(t.data(), e.data(), n, 0.05f, 3.0f, 5.0f, 1.0f, 2.5f, 2.0f); // all flow through 1
    EXPECT_EQ(e[0], 0.0f);
    for (int i = 1; i < n; ++i) EXPECT_NEAR(e[i], one[i], 1e-5f * one[i] + 1e-7f);
    RCMPAS(t.data(), e.data(), n, 0.05f, 3.0f, 3.0f, 0.3f, 1.0f, 2.0f); // equal series
    for (int i = 1; i < n; ++i) EXPECT_NEAR(e[i], one[i], 1e-5f * one[i] + 1e-7f);
    // A general split keeps unit area and the overall mean time.
    std::vector<float> t2(4000), e2(4000);
    RCMPAS(t2.data(), e2.data(), 4000, 0.01f, 2.0f, 4.0f, 0.4f, 3.0f, 5.0f);
    float a = 0, tm = 0;
    RSMOM(t2.data(), e2.data(), 4000, a, tm);
    EXPECT_NEAR(a, 1.0f, 2e-3f);
    EXPECT_NEAR(tm, 5.0f, 0.02f);
}

// The two gamma densities of the parallel series, each formed as a power times an exponential
// in double precision, weighted by their constants (the tank-count constants by the program's own
// log-gamma) and stored in single precision: the model gives these same floats over generated
// parameters (tank counts 1 to 20, any split, ratio and mean time of the fit's ranges).
TEST_F(Tanks, ParallelSeriesAreTheTwoDensitiesToTheLastBit) {
    std::mt19937 gen(49);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const int32_t n = 400;
    std::vector<float> t(n), e(n);
    for (int trial = 0; trial < 300; ++trial) {
        const float n1 = 1.0f + 19.0f * u(gen), n2 = 1.0f + 19.0f * u(gen);
        const float f = 0.01f + 0.98f * u(gen), alfa = 0.1f + 9.9f * u(gen);
        const float tm = 1.0f + 99.0f * u(gen), dts = 0.01f + 0.5f * u(gen);
        RCMPAS(t.data(), e.data(), n, dts, n1, n2, f, alfa, tm);
        const float s = (1.0f - f) * alfa + f, r = s / alfa;
        const double c1 = (f / tm) * std::exp(double(n1 * std::log(s * n1) - core::GAMMLN(n1)));
        const double c2 =
            ((1.0f - f) / tm) * std::exp(double(n2 * std::log(r * n2) - core::GAMMLN(n2)));
        float time = 0.0f;
        for (int32_t i = 1; i < n; ++i) {
            time += dts;
            const double th = time / tm;
            const float want = static_cast<float>(
                c1 * std::pow(th, double(n1) - 1.0) * std::exp(-double(s * n1) * th) +
                c2 * std::pow(th, double(n2) - 1.0) * std::exp(-double(r * n2) * th));
            ASSERT_EQ(e[i], want) << "trial " << trial << " row " << i + 1;
        }
    }
}

TEST_F(Tanks, CommandsBuildTheTimeColumnOrRefuse) {
    core::STEP = 50;
    core::DT = 0.2f;
    core::MOP(3, 4) = 9.0f;
    ColumnPlot p = idmser_command(4, 2.0f, 0.0f); // zero mean time: the column stays
    EXPECT_EQ(messages().back(), "Zero mean time");
    EXPECT_EQ(core::MOP(3, 4), 9.0f);
    EXPECT_EQ(core::NTC(), 50);
    EXPECT_EQ(p.column, 4);
    p = idmser_command(4, 2.0f, 3.0f);
    EXPECT_NEAR(core::MOP(50, 1), 49 * 0.2f, 1e-5f); // accumulated steps
    EXPECT_EQ(core::QTC(4), 8);
    EXPECT_EQ(core::ColumnHeader.view(4), "SERIE               ");
    paseri_command(5, 2.0f, 0.0f, 0.5f, 1.0f, 3.0f);
    EXPECT_EQ(messages().back(), "Zero mean time or model parameters N1,N2");
    EXPECT_EQ(core::ColumnHeader.trimmed(5), "PSERIE");
    idmser_command(6, -1.0f, 3.0f);
    EXPECT_EQ(messages().back(), "Zero number of mixers");

    core::STEP = 9000; // more rows than the matrix holds: the rows kept are said
    idmser_command(4, 2.0f, 3.0f);
    EXPECT_EQ(core::NTC(), kMopRows);
    EXPECT_EQ(window->out, " WARNING 9000 rows asked (STEP), the matrix holds 8192: rows 1 to "
                           "8192 kept, times 0 to  0.164E+04 of  0.180E+04 s\n");
    window->out.clear();
    core::STEP = 0;
    EXPECT_EQ(idmser_command(4, 2.0f, 3.0f).column, 0);
    EXPECT_EQ(window->out, " Unable to create function (use TIMES)\n");
}

TEST_F(Columns, CopyAndNoise) {
    uniform_time(10, 1.0f);
    for (int i = 1; i <= 10; ++i) core::MOP(i, 2) = float(i % 4);
    core::QTC(2) = 2;
    core::ITC(2) = 77;
    core::ColumnHeader.set("NODE 77", 2);
    copyto_command(2, 5);
    EXPECT_EQ(core::MOP(7, 5), 3.0f);
    EXPECT_EQ(core::ITC(5), 77);
    EXPECT_EQ(core::ColumnHeader.trimmed(5), "NODE 77");
    copyto_command(3, 6); // an undefined column is not copied
    EXPECT_EQ(core::QTC(6), 0);

    tcrnd_command(2, 6, 0, 0.0f);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(core::MOP(i, 6), core::MOP(i, 2));
    tcrnd_command(2, 7, 1, 0.5f); // relative noise leaves zeros at zero
    for (int i = 1; i <= 10; ++i) {
        if (core::MOP(i, 2) == 0.0f) {
            EXPECT_EQ(core::MOP(i, 7), 0.0f);
        }
    }
    tcrnd_command(2, 8, 0, 0.5f);
    int differ = 0;
    for (int i = 1; i <= 10; ++i) differ += core::MOP(i, 8) != core::MOP(i, 2);
    EXPECT_EQ(differ, 10);
}

TEST_F(Columns, TimeShiftsOfAKnownCurve) {
    uniform_time(10, 0.5f);
    for (int i = 1; i <= 10; ++i) core::MOP(i, 2) = float(i * i);
    struct Case {
        float shift;
        float expect[10];
    } cases[] = {
        {0.0f, {0, 4, 9, 16, 25, 36, 49, 64, 81, 100}},
        {1.0f, {0, 0, 0, 4, 9, 16, 25, 36, 49, 64}},
        {0.25f, {0, 2.5f, 6.5f, 12.5f, 20.5f, 30.5f, 42.5f, 56.5f, 72.5f, 90.5f}},
        {-1.0f, {9, 16, 25, 36, 49, 64, 81, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        tcxshf_command(2, 3, c.shift);
        for (int i = 1; i <= 10; ++i)
            EXPECT_FLOAT_EQ(core::MOP(i, 3), c.expect[i - 1]) << c.shift << " " << i;
    }
    tcoshf_command(2, 2, 1.0f, 1.0f); // in place, raised by 1
    EXPECT_EQ(core::MOP(3, 2), 0.0f);
    EXPECT_EQ(core::MOP(4, 2), 5.0f);
    EXPECT_EQ(core::MOP(10, 2), 65.0f);
}

TEST_F(Columns, ResamplingKeepsTheSpan) {
    // A curve that is linear in time is re-sampled exactly.
    uniform_time(11, 1.0f);
    for (int i = 1; i <= 11; ++i) {
        core::MOP(i, 1) += 5.0f; // starts at 5
        core::MOP(i, 2) = 3.0f * float(i - 1);
        core::MOP(i, 3) = 1.0f;
    }
    tcnt_command(11);
    EXPECT_EQ(core::NTC(), 11);
    EXPECT_FLOAT_EQ(core::DT(), 1.0f);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_FLOAT_EQ(core::MOP(i, 1), float(i - 1));
        EXPECT_FLOAT_EQ(core::MOP(i, 2), 3.0f * float(i - 1));
    }
    tcnt_command(21);
    EXPECT_FLOAT_EQ(core::DT(), 0.5f);
    EXPECT_FLOAT_EQ(core::MOP(21, 1), 10.0f);
    EXPECT_FLOAT_EQ(core::MOP(4, 2), 4.5f);
    EXPECT_FLOAT_EQ(core::MOP(21, 3), 1.0f);

    tcdt_command(3.0f); // does not divide the span 10: rows at 0, 3, 6, 9
    EXPECT_EQ(core::NTC(), 4);
    EXPECT_EQ(core::STEP(), 4);
    EXPECT_FLOAT_EQ(core::MOP(4, 2), 27.0f);
    tcdt_command(100.0f); // longer than the span: two rows, the second beyond the data
    EXPECT_EQ(core::NTC(), 2);
    EXPECT_EQ(core::MOP(2, 2), 0.0f);
    tcdt_command(1e-9f);
    EXPECT_EQ(core::NTC(), kMopRows);

    core::NTC = 0;
    core::DT = 7.0f;
    tcdt_command(1.0f); // nothing to re-sample
    EXPECT_EQ(core::DT(), 7.0f);
}

} // namespace
} // namespace korvid::rtd
