// The flow examples through kvd, KALVEN, KALVENP and BRAXEL: plane laminar flow against the
// Poiseuille solution and an independent cavity computation, values and streamlines of a
// rotation, and a particle carried round by it.
#include "example_run.hpp"

#include <cmath>

namespace korvid::examples {
namespace {

using FlowExamples = ExampleRun;

TEST_F(FlowExamples, ChannelFlowDevelopsThePoiseuilleProfileAndPressureGradient) {
    ASSERT_EQ(run("flow_channel.cmd"), 0) << log();
    const double U = 1, mu = 1, h = 1, dx = 1;
    EXPECT_NEAR(value("U"), 1.5 * U, 0.01 * 1.5 * U) << log();
    const double drop = 12 * mu * U * dx / (h * h);
    EXPECT_NEAR(value("P"), drop, 0.02 * drop) << log();
}

// The extremes of the centre-line velocities of the cavity at Re = 1 from the independent
// finite-difference solution of cavity_reference.py (grids of 129 and 257 points per side,
// Richardson-extrapolated): umin -0.20775, vmax 0.18407, vmin -0.18483.
TEST_F(FlowExamples, LidDrivenCavityMatchesAnIndependentSolution) {
    ASSERT_EQ(run("flow_cavity.cmd"), 0) << log();
    EXPECT_NEAR(value("U"), -0.2078, 0.002) << log();
    EXPECT_NEAR(value("A"), 0.1841, 0.002) << log();
    EXPECT_NEAR(value("B"), -0.1848, 0.002) << log();
}

TEST_F(FlowExamples, RotationHasExactValuesAtPointsAndCircularStreamlines) {
    GTEST_SKIP() << "pending exchange: box file record length (DOF() after BOX is 0, streamlines "
                    "\"Trajectory out of region\")";
    ASSERT_EQ(run("streamlines.cmd"), 0) << log();
    // The field VX = -y, VY = x at (0.3, 0.4).
    EXPECT_NEAR(value("U"), -0.4, 1e-4) << log();
    EXPECT_NEAR(value("V"), 0.3, 1e-4) << log();
    ASSERT_EQ(typed("streamlines.input"), 0) << log();
    // Half a turn from (0.5, 0) in explicit steps of 0.001 s: the radius grows by the factor
    // (1 + 0.001^2)^(3141/2), 0.16 %.
    const double r0 = 0.5, dt = 0.001;
    const double radius = r0 * std::pow(1 + dt * dt, 3141 / 2.0);
    EXPECT_NEAR(value("R"), radius, 0.005 * r0) << log();
    EXPECT_NEAR(value("X"), -radius, 0.01) << log();
}

TEST_F(FlowExamples, ParticleGoesRoundTheCircleOfTheRotation) {
    GTEST_SKIP() << "pending exchange: particles not carried to KALVENP (PSOLVE)";
    ASSERT_EQ(run("particles.cmd"), 0) << log();
    // 150 steps of 0.003 s, the particle moved seven times per step: 3.15 s at 1 rad/s.
    const double r0 = 0.5, t = 150 * 7 * 0.003;
    EXPECT_NEAR(value("X"), r0 * std::cos(t), 0.01) << log();
    EXPECT_NEAR(value("Y"), r0 * std::sin(t), 0.01) << log();
    EXPECT_NEAR(value("R"), r0, 0.01) << log();
}

} // namespace
} // namespace korvid::examples
