// The RTD examples through kvd and TELVAR: a noisy tank-series curve reduced to its moments and
// fitted, and the shipped compartment model fitted to data it made itself; each gives back the
// parameters the data were made with.
#include "example_run.hpp"

namespace korvid::examples {
namespace {

using RtdExamples = ExampleRun;

// The curve: 4 tanks, mean time 20 s.
constexpr double kTanks = 4, kMeanTime = 20;

TEST_F(RtdExamples, MomentsOfANoisyTankSeriesGiveItsMeanTimeAndTanks) {
    ASSERT_EQ(run("rtd_tanks.cmd", {"rtd_fit.cmd"}), 0) << log();
    const std::vector<double> mean = numbers("RTD.DBG", "   Mean time=");
    const std::vector<double> tanks = numbers("RTD.DBG", "   Equivalent number of mixers=");
    ASSERT_EQ(mean.size(), 1u) << text("RTD.DBG");
    ASSERT_EQ(tanks.size(), 1u) << text("RTD.DBG");
    EXPECT_NEAR(mean[0], kMeanTime, 0.02 * kMeanTime);
    EXPECT_NEAR(tanks[0], kTanks, 0.1 * kTanks);
}

TEST_F(RtdExamples, MarquardtFitOfTheTankSeriesGivesBackItsParameters) {
    GTEST_SKIP()
        << "pending kvdrest: optimiser commands in a command file (\"OPTIMA not defined\")";
    ASSERT_EQ(run("rtd_tanks.cmd", {"rtd_fit.cmd"}), 0) << log();
    EXPECT_NEAR(value("N"), kTanks, 0.05 * kTanks) << log();
    EXPECT_NEAR(value("M"), kMeanTime, 0.02 * kMeanTime) << log();
}

TEST_F(RtdExamples, ShippedTankModelFittedToItsOwnResponseGivesBackItsParameters) {
    GTEST_SKIP() << "pending kvdrest: shipped RTD models not found without a setup file (RM TANK), "
                    "optimiser commands in a command file";
    ASSERT_EQ(run("rtd_model.cmd"), 0) << log();
    EXPECT_EQ(value("NTANK"), 5) << log();
    EXPECT_NEAR(value("TMEAN"), 10, 0.02 * 10) << log();
}

} // namespace
} // namespace korvid::examples
