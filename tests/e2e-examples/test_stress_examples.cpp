// The stress examples through kvd and KALVEN, against beam theory.
#include "same_mesh.hpp"

#include <cmath>

namespace korvid::examples {
namespace {

using StressExamples = SameMeshRun;

TEST_F(StressExamples, CantileverFrameBendsAsBeamTheorySays) {
    ASSERT_EQ(run("stress_frame.cmd"), 0) << log();
    const double P = 1000, L = 2, E = 2.1e11, I = 8.333e-6;
    const double deflection = P * L * L * L / (3 * E * I);
    EXPECT_NEAR(value("D"), -deflection, 0.001 * deflection) << log();
    EXPECT_NEAR(std::abs(value("M")), P * L, 0.001 * P * L) << log();
    // The stiffness matrix has a condition number near 4E5: kvd's single-precision elimination
    // satisfies the same-mesh equations to rounding (the residual check) and keeps four digits.
    expect_same_mesh("stress_frame", 2e-3, 2e-3);
}

TEST_F(StressExamples, PlaneStressBeamInPureBendingHasTheBeamTheoryFields) {
    ASSERT_EQ(run("stress_beam.cmd"), 0) << log();
    const double M = 1, L = 10, h = 1, E = 1e6, I = h * h * h / 12;
    // The element matrices are single precision: the exact answer of the equations as
    // assembled (the double-precision solver's too) lies 0.8 % from the beam theory's.
    const double deflection = M * L * L / (2 * E * I);
    EXPECT_NEAR(value("D"), deflection, 0.01 * deflection) << log();
    // -M y / I at y = -h/4, the middle of the elements below the axis.
    const double stress = M * (h / 4) / I;
    EXPECT_NEAR(value("S"), stress, 0.015 * stress) << log();
    // Condition number near 2E6: the values as far as the rounding of the element matrices
    // allows, and the residual in the same-mesh equations to rounding.
    expect_same_mesh("stress_beam", 1e-2, 1.5e-2);
}

} // namespace
} // namespace korvid::examples
