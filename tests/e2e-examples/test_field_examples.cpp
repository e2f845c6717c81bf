// The electric and concentration examples through kvd and KALVEN, against closed forms.
#include "same_mesh.hpp"

#include <cmath>

namespace korvid::examples {
namespace {

using FieldExamples = SameMeshRun;

TEST_F(FieldExamples, ConductingLayerDissipatesTheJoulePower) {
    ASSERT_EQ(run("electric.cmd"), 0) << log();
    const double V = 10, sigma = 2, A = 1 * 0.5, d = 0.1;
    // Resistance is d / (sigma A), so V^2 over it gives 100 * 2 * 0.5 / 0.1 = 1000, and the 0.1 %
    // tolerance below is 1.
    const double power = V * V * sigma * A / d;
    EXPECT_NEAR(value("P"), power, 0.001 * power) << log();
    expect_same_mesh("electric", 1e-6, 1e-6);
}

TEST_F(FieldExamples, MixingLayerOfAChannelHasTheErfcProfile) {
    ASSERT_EQ(run("concentration.cmd"), 0) << log();
    const double U = 1, D = 0.01, x = 1;
    // With x / U as the contact time, the diffusion length 2 sqrt(D x / U) is 0.2: c is about 0.76
    // at y = -0.1, exactly 0.5 at 0 and 0.24 at 0.1.
    auto c = [&](double y) { return 0.5 * std::erfc(y / (2 * std::sqrt(D * x / U))); };
    const struct {
        const char* name;
        double y;
    } points[] = {{"A", -0.1}, {"B", 0.0}, {"C", 0.1}};
    for (const auto& p : points) EXPECT_NEAR(value(p.name), c(p.y), 0.01) << "y = " << p.y;
    expect_same_mesh("concentration", 1e-6, 1e-6);
}

} // namespace
} // namespace korvid::examples
