// The heat-conduction examples through kvd and KALVEN, against closed-form and series solutions.
#include "same_mesh.hpp"

#include <cmath>

namespace korvid::examples {
namespace {

constexpr double kPi = 3.14159265358979;

using HeatExamples = SameMeshRun;

// Poisson's equation on the unit square with the edges at 0: the double sine series at the
// centre, times Q L^2 / k.
double square_centre_factor() {
    double sum = 0;
    for (int m = 1; m < 400; m += 2)
        for (int n = 1; n < 400; n += 2)
            sum += ((m + n) / 2 % 2 == 1 ? 1 : -1) / (double(m) * n * (m * m + n * n));
    return 16 / std::pow(kPi, 4) * sum;
}

TEST_F(HeatExamples, PlateWithUniformSourceHasTheSeriesCentreTemperature) {
    ASSERT_EQ(run("heat_plane.cmd"), 0) << log();
    const double Q = 1, L = 1, k = 1;
    const double reference = square_centre_factor() * Q * L * L / k;
    EXPECT_NEAR(reference, 0.0736714, 1e-7);
    EXPECT_NEAR(value("T"), reference, 0.005 * reference) << log();
    expect_same_mesh("heat_plane", 1e-6, 1e-6);
}

TEST_F(HeatExamples, CylinderWallHasTheLogProfileAndItsHeatFlow) {
    ASSERT_EQ(run("heat_axisym.cmd"), 0) << log();
    const double r1 = 0.1, r2 = 0.2, k = 1, T1 = 100, T2 = 0;
    const double at_015 = T1 - (T1 - T2) * std::log(0.15 / r1) / std::log(r2 / r1);
    const double per_metre = 2 * kPi * k * (T1 - T2) / std::log(r2 / r1);
    EXPECT_NEAR(value("T"), at_015, 0.002 * at_015) << log();
    EXPECT_NEAR(value("Q"), per_metre, 0.005 * per_metre) << log();
    expect_same_mesh("heat_axisym", 1e-6, 1e-6);
}

TEST_F(HeatExamples, TwoLayersAndAConvectiveFaceAreResistancesInSeries) {
    ASSERT_EQ(run("heat_layers.cmd"), 0) << log();
    const double T0 = 100, Te = 20, d1 = 0.1, k1 = 1, d2 = 0.2, k2 = 0.2, alpha = 10;
    const double q = (T0 - Te) / (d1 / k1 + d2 / k2 + 1 / alpha);
    EXPECT_NEAR(value("A"), T0 - q * d1 / k1, 1e-4 * T0) << log();
    EXPECT_NEAR(value("S"), Te + q / alpha, 1e-4 * T0) << log();
    expect_same_mesh("heat_layers", 1e-6, 1e-6);
}

// The insulated face x = L of a slab raised to 1 at x = 0 (diffusivity a): the series solution.
double slab_back_face(double a, double L, double t) {
    double sum = 0;
    for (int n = 0; n < 100; ++n) {
        const double l = (2 * n + 1) * kPi / (2 * L);
        sum += 4 / ((2 * n + 1) * kPi) * (n % 2 == 0 ? 1 : -1) * std::exp(-l * l * a * t);
    }
    return 1 - sum;
}

TEST_F(HeatExamples, SuddenlyHeatedSlabFollowsTheSeriesWithTheThetaSchemesOrder) {
    ASSERT_EQ(run("heat_transient.cmd"), 0) << log();
    const double reference = slab_back_face(1, 1, 0.2);
    // Crank-Nicolson with the smallest step is within 0.5 % of the series.
    EXPECT_NEAR(value("F"), reference, 0.005 * reference) << log();
    // Halving the step: the change shrinks by 2^p, p the order of the scheme.
    const struct {
        const char *coarse, *middle, *fine;
        double order;
    } schemes[] = {{"A", "B", "C", 1.0}, {"D", "E", "F", 2.0}};
    for (const auto& s : schemes) {
        const double ratio =
            (value(s.middle) - value(s.coarse)) / (value(s.fine) - value(s.middle));
        EXPECT_NEAR(std::log2(ratio), s.order, 0.25) << "theta scheme of order " << s.order;
    }
    expect_same_mesh("heat_transient", 1e-6, 1e-6);
}

// Neumann's similarity solution of the one-phase Stefan problem: lambda exp(lambda^2)
// erf(lambda) = St / sqrt(pi), found by bisection.
double neumann_lambda(double stefan) {
    double lo = 0, hi = 3;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        if (mid * std::exp(mid * mid) * std::erf(mid) < stefan / std::sqrt(kPi))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

TEST_F(HeatExamples, MeltingSlabFollowsNeumannsSolution) {
    ASSERT_EQ(run("phase_change.cmd"), 0) << log();
    const double a = 1, c = 1, Tw = 1, Tm = 0, Hm = 1, t = 0.25;
    const double lambda = neumann_lambda(c * (Tw - Tm) / Hm);
    auto liquid = [&](double x) {
        return Tw - (Tw - Tm) * std::erf(x / (2 * std::sqrt(a * t))) / std::erf(lambda);
    };
    EXPECT_NEAR(value("T"), liquid(0.25), 0.01) << log();
    // x = 0.5 m lies behind the front, at 2 lambda sqrt(a t) = 0.62 m: in the melt too.
    EXPECT_NEAR(value("U"), liquid(0.5), 0.01) << log();
    // The depth molten is where the front stands; latent heat not taken up there would let it
    // run ahead.
    EXPECT_NEAR(value("S"), 2 * lambda * std::sqrt(a * t), 0.005) << log();
}

} // namespace
} // namespace korvid::examples
