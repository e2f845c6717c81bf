// Moments of analytic responses, normalisation, and the moment commands' listing.
#include "rtd/mop.hpp"
#include "rtd/response_commands.hpp"
#include "rtd/responses.hpp"
#include "rtd_fixture.hpp"

#include <cmath>
#include <vector>

namespace korvid::rtd {
namespace {

using Moments = test::Rtd;
using test::messages;

// The gamma density of n tanks with mean time tm, sampled at step dt up to span.
void tanks_density(int n, float tm, float dt, float span, std::vector<float>& t,
                   std::vector<float>& c) {
    t.clear();
    c.clear();
    for (float ti = 0.0f; ti <= span; ti += dt) {
        t.push_back(ti);
        const double x = n * ti / tm;
        c.push_back(float(n / tm * std::pow(x, n - 1) * std::exp(-x) / std::tgamma(n)));
    }
}

TEST_F(Moments, TankSeriesGiveTheirMeanVarianceAndTankCount) {
    for (int n : {1, 3}) {
        const float tm = 2.0f;
        std::vector<float> t, c;
        tanks_density(n, tm, 0.002f, 30.0f * tm, t, c);
        float res[6] = {};
        RNMOM(t.data(), c.data(), int32_t(t.size()), res);
        EXPECT_NEAR(res[0], 1.0f, 1e-3f) << n;
        EXPECT_NEAR(res[3], tm, 2e-3f) << n;
        EXPECT_NEAR(res[4], tm * tm / n, 5e-3f) << n;
        EXPECT_NEAR(res[5], float(n), 0.02f) << n;
        float area = 0.0f, mean = 0.0f;
        RSMOM(t.data(), c.data(), int32_t(t.size()), area, mean);
        EXPECT_NEAR(area, 1.0f, 1e-3f);
        EXPECT_NEAR(mean, tm, 2e-3f);
    }
}

TEST_F(Moments, DegenerateCurves) {
    const float t1[] = {0.0f}, c1[] = {5.0f};
    float res[6] = {-1, -1, -1, 7, 7, 7};
    RNMOM(t1, c1, 1, res);
    EXPECT_EQ(res[0], 0.0f);
    EXPECT_EQ(res[3], 7.0f); // derived values left as they were
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Zero area of TC");
    float a = -1, tm = -1;
    RSMOM(t1, c1, 1, a, tm);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(tm, 0.0f);

    // Time decreases at row 4: only rows 1..4 count; equal times add nothing.
    const float t[] = {0, 1, 1, 2, 1.5f, 9}, c[] = {0, 1, 3, 1, 50, 50};
    float all[6], head[6];
    RNMOM(t, c, 6, all);
    RNMOM(t, c, 4, head);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i], head[i]);
    EXPECT_FLOAT_EQ(all[0], 0.5f + 2.0f);
}

TEST_F(Moments, RectangleMomentsWithATailBeforeTimeZero) {
    const float c[] = {1, 2, 3, 4};
    float res[5];
    RFMOM(0.5f, c, 4, 4, res);
    EXPECT_FLOAT_EQ(res[0], 10 * 0.5f);
    EXPECT_FLOAT_EQ(res[1], (0.5f * 2 + 1.0f * 3 + 1.5f * 4) * 0.5f);
    RFMOM(0.5f, c, 4, 3, res); // the last row lies at -0.5
    EXPECT_FLOAT_EQ(res[1], (0.5f * 2 + 1.0f * 3 - 0.5f * 4) * 0.5f);
    EXPECT_FLOAT_EQ(res[3], res[1] / 5.0f);
    EXPECT_FLOAT_EQ(res[2], (0.25f * 2 + 1.0f * 3 + 0.25f * 4) * 0.5f);
}

TEST_F(Moments, NormalisationToUnitAreaOrUnitMeanTime) {
    std::vector<float> t, c;
    tanks_density(2, 4.0f, 0.01f, 120.0f, t, c);
    for (float& v : c) v *= 3.0f;
    const int32_t n = int32_t(t.size());
    std::vector<float> t0 = t, c0 = c;
    float res[6];
    RNORM(0, t.data(), c.data(), n, res);
    EXPECT_NEAR(res[0], 3.0f, 3e-3f);
    EXPECT_EQ(t, t0);
    float again[6];
    RNMOM(t.data(), c.data(), n, again);
    EXPECT_NEAR(again[0], 1.0f, 1e-5f);

    c = c0;
    RNORM(1, t.data(), c.data(), n, res);
    RNMOM(t.data(), c.data(), n, again);
    EXPECT_NEAR(again[0], 1.0f, 1e-4f);
    EXPECT_NEAR(again[3], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(t[100], t0[100] / res[3]);

    for (float& v : c0) v = -v; // negative area: nothing changes
    c = c0;
    RNORM(0, t.data(), c.data(), n, res);
    EXPECT_EQ(c, c0);
}

TEST_F(Moments, CommandsWriteTheMomentBlockAndNormaliseTheMatrix) {
    uniform_time(3, 1.0f);
    core::MOP(2, 2) = 1.0f; // the triangle 0, 1, 0: area 1, mean 1, variance 1/6
    core::ITC(2) = 17;
    core::QTC(2) = 3;
    moment_command(2);
    const std::string& out = listing->out;
    const std::string head = "\n " + std::string(30, '-') +
                             "MOMENT\n TC 2 : M0= 0.100E+01 M1= 0.100E+01 M2= 0.117E+01\n"
                             "   Mean time= 0.100E+01   Variance= 0.167E+00\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find("   Equivalent number of mixers="), std::string::npos);
    EXPECT_NE(out.find("   dt= 0.100E+01 Npoints=   3 Ref_to=    17 TYPE= 3\n"), std::string::npos);

    listing->out.clear();
    fmom_command(2, 2);
    EXPECT_NE(listing->out.find("FFT MOMENT\n"), std::string::npos);
    EXPECT_NE(listing->out.find("   Tail begins at the point   2\n"), std::string::npos);

    listing->out.clear();
    core::MOP(2, 3) = 5.0f;
    const ColumnPlot p = norm_command(2, 4, 1);
    EXPECT_EQ(p.column, 4);
    EXPECT_NE(listing->out.find("NORM\n"), std::string::npos);
    EXPECT_NE(listing->out.find("   Mean time= 0.100E+01  Variance="), std::string::npos);
    EXPECT_EQ(core::ITC(4), 17);
    // The mean time was 1, so the shared time column stays; column 3 is untouched.
    EXPECT_FLOAT_EQ(core::MOP(3, 1), 2.0f);
    EXPECT_FLOAT_EQ(core::MOP(2, 3), 5.0f);
    EXPECT_FLOAT_EQ(core::DT(), 1.0f);

    listing->out.clear();
    core::NTC = 1;
    moment_command(2); // one row: the column line only
    EXPECT_EQ(listing->out, "   dt= 0.100E+01 Npoints=   1 Ref_to=    17 TYPE= 3\n");
    listing->out.clear();
    EXPECT_EQ(norm_command(2, 4, 0).column, 0); // refused: one row has no area
    EXPECT_NE(listing->out.find(" the observation matrix has 1 rows, the command needs 2"),
              std::string::npos)
        << listing->out;
    listing->out.clear();
    moment_command(11);
    EXPECT_TRUE(listing->out.empty());
}

} // namespace
} // namespace korvid::rtd
