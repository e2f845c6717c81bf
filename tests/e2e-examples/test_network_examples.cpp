// The pipe-network examples through kvd and KALVEN: a pumped series-parallel network against
// Darcy-Weisbach with Colebrook's friction factor, and a counter-flow exchanger against the
// effectiveness-NTU relation.
#include "example_run.hpp"

#include <cmath>
#include <functional>

namespace korvid::examples {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRho = 998, kMu = 1e-3, kCp = 4200;

using NetworkExamples = ExampleRun;

// Root of f on [lo, hi] by bisection; f(lo) and f(hi) differ in sign.
double root(const std::function<double(double)>& f, double lo, double hi) {
    const bool rising = f(hi) > f(lo);
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (f(mid) < 0) == rising ? lo = mid : hi = mid;
    }
    return (lo + hi) / 2;
}

// Pressure loss of a flow Q through a pipe (Darcy-Weisbach); the friction factor from
// Colebrook's equation, iterated, or 64/Re in laminar flow.
double pipe_loss(double Q, double L, double D, double roughness) {
    if (Q <= 0) return 0;
    const double v = Q / (kPi * D * D / 4), re = kRho * v * D / kMu;
    double lambda = 64 / re;
    if (re > 2300) {
        lambda = 0.02;
        for (int i = 0; i < 100; ++i) {
            const double s = -2 * std::log10(roughness / D / 3.7 + 2.51 / (re * std::sqrt(lambda)));
            lambda = 1 / (s * s);
        }
    }
    return lambda * L / D * kRho * v * v / 2;
}

TEST_F(NetworkExamples, PumpRunsAtTheOperatingPointOfTheNetwork) {
    ASSERT_EQ(run("pipe_network.cmd"), 0) << log();
    const double eps = 1e-5, branch3 = 2 * std::hypot(50.0, 50.0);
    auto rise = [](double Q) { return 2e5 * (1 - (Q / 0.004) * (Q / 0.004)); };
    // The parallel pipes share the flow so that their losses are equal.
    auto split = [&](double Q) {
        return root(
            [&](double q2) {
                return pipe_loss(q2, 100, 0.04, eps) - pipe_loss(Q - q2, branch3, 0.03, eps);
            },
            0, Q);
    };
    const double Q = root(
        [&](double q) {
            return rise(q) - 2 * pipe_loss(q, 100, 0.05, eps) - pipe_loss(split(q), 100, 0.04, eps);
        },
        1e-5, 0.004);
    const double q2 = split(Q);
    EXPECT_NEAR(value("Q"), Q, 0.02 * Q) << log();
    EXPECT_NEAR(value("A"), q2, 0.02 * q2) << log();
    EXPECT_NEAR(value("B"), Q - q2, 0.02 * (Q - q2)) << log();
    EXPECT_NEAR(value("P"), rise(Q), 0.02 * rise(Q)) << log();
}

TEST_F(NetworkExamples, CounterFlowExchangerHasTheEffectivenessOfItsNtu) {
    ASSERT_EQ(run("heat_exchanger.cmd"), 0) << log();
    // The second steady step changes nothing, so the run says the phases settled.
    EXPECT_EQ(text(problem() + ".DBG").find("have not settled"), std::string::npos) << log();
    const double hot_in = 90, cold_in = 10, kA = 1000 * 0.0628 * 10;
    // The capacity flows of the two streams, from the flows the network carries.
    const double c_hot = kRho * kCp * std::abs(value("Q")),
                 c_cold = kRho * kCp * std::abs(value("R"));
    ASSERT_GT(c_hot, 0) << log();
    ASSERT_GT(c_cold, 0) << log();
    const double cmin = std::min(c_hot, c_cold), cr = cmin / std::max(c_hot, c_cold);
    const double ntu = kA / cmin, e = std::exp(-ntu * (1 - cr));
    const double duty = (1 - e) / (1 - cr * e) * cmin * (hot_in - cold_in);
    const double tolerance = 0.01 * (hot_in - cold_in);
    EXPECT_NEAR(value("H"), hot_in - duty / c_hot, tolerance) << log();
    EXPECT_NEAR(value("C"), cold_in + duty / c_cold, tolerance) << log();
}

} // namespace
} // namespace korvid::examples
