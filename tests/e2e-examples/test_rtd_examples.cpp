// The RTD examples through kvd and TELVAR: a noisy tank-series curve reduced to its moments and
// fitted, and the shipped compartment model fitted to data it made itself; each gives back the
// parameters the data were made with.
#include "example_run.hpp"

namespace korvid::examples {
namespace {

using RtdExamples = ExampleRun;

// The curve: 4 tanks, mean time 20 s.
constexpr double kTanks = 4, kMeanTime = 20;

// The typed session ends by drawing the data and the fit against time: every item typed, no
// prompt left waiting for one.
void expect_time_curves_drawn(const std::string& console, const std::string& gtc) {
    EXPECT_NE(console.find(" >" + gtc + "\n Time curves - automatic scale"), std::string::npos)
        << console;
}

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
    ASSERT_EQ(run("rtd_tanks.cmd", {"rtd_fit.cmd"}), 0) << log();
    ASSERT_EQ(typed("rtd_tanks.input"), 0) << log();
    EXPECT_NEAR(value("N"), kTanks, 0.05 * kTanks) << log();
    EXPECT_NEAR(value("M"), kMeanTime, 0.02 * kMeanTime) << log();
    expect_time_curves_drawn(text("typed/10.txt"), "GTC 3,2,3,4;");
}

TEST_F(RtdExamples, ShippedTankModelFittedToItsOwnResponseGivesBackItsParameters) {
    ASSERT_EQ(run("rtd_model.cmd"), 0) << log();
    ASSERT_EQ(typed("rtd_model.input"), 0) << log();
    EXPECT_EQ(value("NTANK"), 5) << log();
    EXPECT_NEAR(value("TMEAN"), 10, 0.02 * 10) << log();
    expect_time_curves_drawn(text("typed/10.txt"), "GTC 2,3,4;");
}

} // namespace
} // namespace korvid::examples
