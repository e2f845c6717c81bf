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
    // The stiffness matrix has a condition number near 4E5: the element equations are formed in
    // double precision and kvd's answer is theirs, rounded once (before: 2.9E-4 apart).
    expect_same_mesh("stress_frame", 1e-6, 1e-6);
}

TEST_F(StressExamples, PlaneStressBeamInPureBendingHasTheBeamTheoryFields) {
    ASSERT_EQ(run("stress_beam.cmd"), 0) << log();
    const double M = 1, L = 10, h = 1, E = 1e6, I = h * h * h / 12;
    // Exact for pure bending: before, the single-precision element matrices put the answer of
    // the equations as assembled 0.8 % from it.
    const double deflection = M * L * L / (2 * E * I);
    EXPECT_NEAR(value("D"), deflection, 1e-5 * deflection) << log();
    // -M y / I at y = -h/4, the middle of the elements below the axis.
    const double stress = M * (h / 4) / I;
    EXPECT_NEAR(value("S"), stress, 1e-5 * stress) << log();
    // Condition number near 2E6: every field to 1E-6 (before: 1 %). The stress comes from the
    // displacements as the model holds them, in REAL, whose differences across an element keep
    // five or six digits: 1E-5.
    expect_same_mesh("stress_beam", 1e-6, 1e-5);
}

} // namespace
} // namespace korvid::examples
