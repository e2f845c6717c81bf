// Pipe-flow computations: Darcy-Weisbach with the laminar and explicit turbulent friction
// factors, the packed pipe, yield-stress fluids, local losses, wall stresses and the branching
// network, against hand-computed values.
#include "calculators/flow/branching.hpp"
#include "calculators/flow/pipe_flow.hpp"

#include <gtest/gtest.h>

#include "core/tokeniser.hpp"

#include <charconv>
#include <cmath>
#include <random>
#include <set>
#include <string>

namespace calc = korvid::calculators;

TEST(FluidTable, NamesUniquePropertiesPositiveAndUnknownTextsTakeWater) {
    std::set<std::string_view> names;
    for (const calc::Fluid& f : calc::kFluids) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_GT(f.rho, 0) << f.name;
        EXPECT_GT(f.mu, 0) << f.name;
    }
    EXPECT_FLOAT_EQ(calc::fluid_by_name("GLYCEROL 90%", 24).mu, 0.234f);
    EXPECT_FLOAT_EQ(calc::fluid_by_name("PETROL    ", 24).mu, 0.128f); // blank-padded
    EXPECT_FLOAT_EQ(calc::fluid_by_name("petrol", 24).rho, 1000.0f);   // case counts: no row
    EXPECT_FLOAT_EQ(calc::fluid_by_name("", 24).mu, 0.001f);
}

TEST(PipePressureDrop, LaminarAndTurbulentFrictionFactors) {
    struct Case {
        float rho, mu, d, l, q, k;
        float u, re, lambda, dp, tau;
    };
    const Case cases[] = {
        // water, smooth pipe: Blasius-range turbulence by the explicit law
        {1000, 0.001f, 0.05f, 10, 0.001f, 0, 0.5093f, 2.5465e4f, 0.02434f, 631.0f, 0.7892f},
        // the same pipe 0.1 mm rough
        {1000, 0.001f, 0.05f, 10, 0.001f, 1e-4f, 0.5093f, 2.5465e4f, 0.02904f, 753.0f, 0.9413f},
        // glycerol: laminar, lambda = 64/Re
        {1261, 1.499f, 0.05f, 1, 0.001f, 0, 0.5093f, 21.422f, 2.9876f, 9770.0f, 122.1f},
    };
    for (const Case& c : cases) {
        calc::PipeDrop r;
        ASSERT_TRUE(calc::pipe_pressure_drop(c.rho, c.mu, c.d, c.l, c.q, c.k, r));
        EXPECT_NEAR(r.u, c.u, 1e-4f);
        EXPECT_NEAR(r.re / c.re, 1, 1e-3f);
        EXPECT_NEAR(r.lambda / c.lambda, 1, 2e-3f);
        EXPECT_NEAR(r.dp / c.dp, 1, 2e-3f);
        EXPECT_NEAR(r.tau / c.tau, 1, 2e-3f);
        // tau_w = dp D/(4L); the laminar sublayer 5 mu/(rho u*), u* = sqrt(tau_w/rho).
        EXPECT_NEAR(r.sublayer_mm, 5000 * c.mu / (c.rho * std::sqrt(r.tau / c.rho)), 1e-4f);
    }
    calc::PipeDrop r;
    EXPECT_TRUE(calc::pipe_pressure_drop(1000, 0.001f, 0.05f, 10, 0.001f, 0, r));
    EXPECT_NEAR(r.sublayer_mm, 0.178f, 1e-3f);
    // Re = 2300 itself is laminar.
    ASSERT_TRUE(calc::pipe_pressure_drop(1000, 0.001f, 1, 1, 2.3f * 3.14159f / 4 / 1000, 0, r));
    EXPECT_NEAR(r.re, 2300, 0.01f);
    EXPECT_FLOAT_EQ(r.lambda, 64 / r.re);
    for (float q : {0.0f, -1.0f})
        EXPECT_FALSE(calc::pipe_pressure_drop(1000, 0.001f, 0.05f, 1, q, 0, r));
    EXPECT_FALSE(calc::pipe_pressure_drop(1000, 0.001f, 0, 1, 0.001f, 0, r));
    EXPECT_FALSE(calc::pipe_pressure_drop(1000, 0.001f, 0.05f, 0, 0.001f, 0, r));
}

TEST(PorousPressureDrop, CorrelationAndValidityRange) {
    calc::PorousDrop r;
    ASSERT_TRUE(calc::porous_pressure_drop(1000, 0.001f, 0.05f, 1, 0.001f, 0.4f, 0.005f, r));
    EXPECT_NEAR(r.u, 0.5093f, 1e-4f);
    EXPECT_NEAR(r.re, 4244, 1);
    EXPECT_NEAR(r.psi, 1.382f, 1e-3f);
    EXPECT_NEAR(r.dp / 6.72e5f, 1, 2e-3f);
    ASSERT_TRUE(calc::porous_pressure_drop(1000, 0.001f, 0.05f, 1, 1e-5f, 0.4f, 0.001f, r));
    EXPECT_NEAR(r.re, 8.488f, 1e-3f);
    EXPECT_NEAR(r.dp / 5.19e3f, 1, 2e-3f);
    for (float eps : {0.9f, 0.95f, 0.005f, 0.01f})
        EXPECT_FALSE(calc::porous_pressure_drop(1000, 0.001f, 0.05f, 1, 0.001f, eps, 0.005f, r))
            << eps;
    for (float eps : {0.05f, 0.85f})
        EXPECT_TRUE(calc::porous_pressure_drop(1000, 0.001f, 0.05f, 1, 0.001f, eps, 0.005f, r))
            << eps;
    EXPECT_FALSE(calc::porous_pressure_drop(1000, 0.001f, 0.05f, 1, 0.001f, 0.4f, 0, r));
    // Without a pipe diameter the velocity is not a number: refused with the same message.
    EXPECT_FALSE(calc::porous_pressure_drop(1000, 0.001f, 0, 1, 0.001f, 0.4f, 0.005f, r));
}

TEST(YieldFluidFlow, ReducesToPoiseuilleAndBinghamAndCassonValues) {
    using calc::Rheology;
    using calc::YieldFlow;
    // D = 0.05, L = 1, dp = 100: tau_w = 1.25 Pa; Newtonian Q = pi R^3 tau_w/(4 mu).
    const float newtonian = 3.1415f * 0.025f * 0.025f * 0.025f * 1.25f / (4 * 0.001f);
    float q = 0;
    ASSERT_EQ(calc::yield_fluid_flowrate(Rheology::HerschelBulkley, 0.05f, 1, 100, 0, 0.001f, 1, q),
              YieldFlow::Ok);
    EXPECT_NEAR(q / newtonian, 1, 1e-5f);
    EXPECT_NEAR(q, 0.01534f, 1e-5f);
    EXPECT_NEAR(calc::mean_velocity(q, 0.05f), 7.8125f, 1e-4f);
    ASSERT_EQ(calc::yield_fluid_flowrate(Rheology::Casson, 0.05f, 1, 100, 0, 0.0316228f, 0, q),
              YieldFlow::Ok);
    EXPECT_NEAR(q / newtonian, 1, 1e-5f);
    // phi = 0.5: the Bingham factor 1 - 4/3 phi + phi^4/3 = 0.35417.
    ASSERT_EQ(
        calc::yield_fluid_flowrate(Rheology::HerschelBulkley, 0.05f, 1, 100, 0.625f, 0.001f, 1, q),
        YieldFlow::Ok);
    EXPECT_NEAR(q / newtonian, 0.35417f, 1e-5f);
    ASSERT_EQ(calc::yield_fluid_flowrate(Rheology::Casson, 0.05f, 1, 100, 0.625f, 0.0316228f, 0, q),
              YieldFlow::Ok);
    EXPECT_NEAR(q, 7.28e-4f, 1e-6f);
    EXPECT_NEAR(calc::mean_velocity(q, 0.05f), 0.371f, 1e-3f);
    // Shear-thinning power law (tau0 = 0): Q = pi R^3 n/(3n+1) (tau_w/K)^(1/n).
    ASSERT_EQ(
        calc::yield_fluid_flowrate(Rheology::HerschelBulkley, 0.05f, 1, 100, 0, 0.01f, 0.5f, q),
        YieldFlow::Ok);
    EXPECT_NEAR(q / (3.1415f * 1.5625e-5f * 0.5f / 2.5f * 125.0f * 125.0f), 1, 1e-5f);

    for (Rheology m : {Rheology::HerschelBulkley, Rheology::Casson})
        EXPECT_EQ(calc::yield_fluid_flowrate(m, 0.05f, 1, 100, 1.25f, 0.001f, 1, q),
                  YieldFlow::YieldAboveWall);
    EXPECT_EQ(
        calc::yield_fluid_flowrate(Rheology::HerschelBulkley, 0.05f, 1, 100, 0, 0.001f, 0.005f, q),
        YieldFlow::InvalidN);
    EXPECT_EQ(calc::yield_fluid_flowrate(Rheology::None, 0.05f, 1, 100, 0, 0.001f, 1, q),
              YieldFlow::InvalidParams);
    EXPECT_EQ(calc::yield_fluid_flowrate(Rheology::Casson, 0.05f, 0, 100, 0, 0.001f, 1, q),
              YieldFlow::InvalidParams);
}

// The dialog's fields are read with the tokeniser's D reader: typed as texts, a yield stress
// equal to the wall stress is the limit "T0>Twall" in either model, and one just below it
// flows. The wall stress is worked out here as the calculator does, in single precision, and
// written back as the shortest text that reads as it.
TEST(YieldFluidFlow, TypedYieldStressAtTheWallStressIsTheLimit) {
    using calc::Rheology;
    using calc::YieldFlow;
    const auto field = [](const std::string& text) {
        float x = 0;
        int32_t st = 0;
        korvid::core::TAKERD(text, int32_t(text.size()), 0, x, st);
        return x;
    };
    const auto text_of = [](float v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    float q = 0;
    for (Rheology m : {Rheology::HerschelBulkley, Rheology::Casson})
        EXPECT_EQ(calc::yield_fluid_flowrate(m, field("0.05"), field("1"), field("100"),
                                             field("1.25"), field("0.001"), field("1"), q),
                  YieldFlow::YieldAboveWall);
    std::mt19937 rng(1708);
    const auto decimal = [&](int lo, int hi) {
        const int digits = 1 + int(rng() % 4);
        const int whole = int(rng() % 1000) + 1;
        const int e = lo + int(rng() % uint32_t(hi - lo + 1));
        return std::to_string(whole).substr(0, size_t(digits)) + "E" + std::to_string(e);
    };
    for (int i = 0; i < 2000; ++i) {
        const std::string d = decimal(-4, -1), l = decimal(-1, 2), dp = decimal(0, 5);
        const float fd = field(d), fl = field(l), fdp = field(dp);
        const float r = fd / 2.0f;
        const float tw = fdp * r / (2.0f * fl);
        const std::string t0 = text_of(tw);
        SCOPED_TRACE(d + " " + l + " " + dp + " tau0 " + t0);
        for (Rheology m : {Rheology::HerschelBulkley, Rheology::Casson}) {
            EXPECT_EQ(calc::yield_fluid_flowrate(m, field(d), field(l), field(dp), field(t0),
                                                 0.001f, 1, q),
                      YieldFlow::YieldAboveWall);
            const float below = std::nextafter(tw, 0.0f);
            ASSERT_EQ(calc::yield_fluid_flowrate(m, fd, fl, fdp, field(text_of(below)), 0.001f,
                                                 1, q),
                      YieldFlow::Ok);
            EXPECT_GE(q, 0.0f);
        }
    }
}

TEST(LocalLoss, FittingCoefficients) {
    using calc::Fitting;
    struct Case {
        Fitting f;
        float p1, p2, p3, zeta;
    };
    const Case cases[] = {
        {Fitting::TPipe, 1, 1, 1, 0.32f},
        {Fitting::Enlargement, 1, 2, 0, 0.25f},
        {Fitting::Reduction, 4, 1, 0, 0.375f},
        {Fitting::ConicalExtension, 0.05f, 0.1f, 10, 0.0857f},
        {Fitting::ConicalExtension, 0.05f, 0.1f, 30, 0.347f},
        {Fitting::ConicalExtension, 0.05f, 0.1f, 0, 0},
        {Fitting::ConicalReduction, 30, 0, 0, 0.251f},
        {Fitting::ConicalReduction, 90, -5, 0, 0.353f},
        {Fitting::Elbow, 0.1f, 0.05f, 0, 0.1485f},
    };
    for (const Case& c : cases) {
        float zeta = -1;
        ASSERT_TRUE(calc::local_loss_coefficient(c.f, c.p1, c.p2, c.p3, zeta)) << int(c.f);
        EXPECT_NEAR(zeta, c.zeta, 1e-3f) << int(c.f) << " " << c.p3;
    }
    float zeta = 7;
    EXPECT_FALSE(calc::local_loss_coefficient(Fitting::TPipe, 1, 0, 1, zeta));
    EXPECT_FALSE(calc::local_loss_coefficient(Fitting::None, 1, 1, 1, zeta));
    EXPECT_FALSE(calc::local_loss_coefficient(Fitting::ConicalReduction, 0, 1, 1, zeta));
    EXPECT_EQ(zeta, 7);
}

TEST(PipeStress, ThinWalledTubeUnderForceMomentAndShear) {
    const calc::PipeStress s = calc::pipe_stress(0.1f, 0.005f, 1000, 100, 1000);
    ASSERT_TRUE(s.axial && s.bending && s.shear);
    EXPECT_NEAR(s.area, 1.6493e-3f, 1e-7f);
    EXPECT_NEAR(s.sigma / 1e6f, 0.606f, 1e-3f);
    // W = pi/32 Do^3 (1 - (D/Do)^4)
    const float w = 3.14159265f / 32 * 0.11f * 0.11f * 0.11f * (1 - std::pow(0.1f / 0.11f, 4.0f));
    EXPECT_NEAR(s.sigma_b / (100 / w), 1, 1e-5f);
    EXPECT_NEAR(s.sigma_b / 1e6f, 0.241e1f, 1e-2f);
    EXPECT_NEAR(s.tau / 1e6f, 0.121e1f, 1e-2f);
    // A thin wall carries twice the mean shear stress at its neutral axis.
    const calc::PipeStress thin = calc::pipe_stress(1, 1e-4f, 0, 0, 1);
    EXPECT_NEAR(thin.tau * thin.area, 2, 1e-3f);
    EXPECT_FALSE(calc::pipe_stress(0.1f, 0, 1, 1, 1).axial);
    EXPECT_FALSE(calc::pipe_stress(0, 0.01f, 1, 1, 1).axial);
}

namespace {
calc::BranchData water_level() {
    calc::BranchData g;
    g.mu = 0.001f, g.rho = 1000, g.q = 0.001f, g.n = 1;
    g.d1[0] = 0.05f, g.d2[0] = 0.03f, g.l1[0] = 1, g.l2[0] = 1, g.eps[0] = 1, g.ball[0] = 0;
    return g;
}
} // namespace

TEST(Branching, LevelsBedAndPackedLevels) {
    calc::BranchData g = water_level();
    calc::BranchResult r;
    calc::WBRANCHDP(g, g.q, 1, r);
    EXPECT_NEAR(r.re[0], 25469.6f, 1);
    EXPECT_NEAR(r.dp[0], 377.2f, 0.1f);
    EXPECT_NEAR(r.total, 377.2f, 0.1f);

    // A second level takes half the flow.
    g.n = 2, g.d1[1] = 0.03f, g.d2[1] = 0.02f, g.l1[1] = 0.5f, g.l2[1] = 0.5f, g.eps[1] = 1;
    calc::WBRANCHDP(g, g.q, 2, r);
    EXPECT_NEAR(r.re[1], 21224.7f, 1);
    EXPECT_NEAR(r.dp[1], 458.6f, 0.2f);
    EXPECT_NEAR(r.total, 835.7f, 0.3f);

    // The final bed adds to the total only.
    g = water_level();
    g.area = 0.01f, g.bed_length = 0.1f, g.bed_eps = 0.4f, g.bed_ball = 0.005f;
    calc::WBRANCHDP(g, g.q, 1, r);
    EXPECT_NEAR(r.dp[0], 377.2f, 0.1f);
    EXPECT_NEAR(r.total / 2.117e4f, 1, 1e-3f);

    // A packed level: the packing's Reynolds number and pressure drop.
    g = water_level();
    g.eps[0] = 0.4f, g.ball[0] = 0.005f;
    calc::WBRANCHDP(g, g.q, 1, r);
    EXPECT_NEAR(r.re[0], 4245, 2);
    EXPECT_NEAR(r.dp[0] / 1.2e7f, 1, 0.02f);

    // Zero diameters and flow are replaced by small values, never divided by.
    calc::BranchData zero;
    zero.mu = 0.001f, zero.rho = 1000;
    calc::WBRANCHDP(zero, 0, 1, r);
    EXPECT_TRUE(std::isfinite(r.total));
}
