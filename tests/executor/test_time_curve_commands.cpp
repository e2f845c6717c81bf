// The time-curve commands on a small observation matrix through the executor.
#include "runs_fixture.hpp"

#include "core/catalogue.hpp"
#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::core;
using Lines = std::vector<std::string>;

namespace {

// Ten rows at times 0..9; column 2 holds the row number, column 3 its negative.
class TimeCurves : public korvid::test::RunsTest {
  protected:
    void SetUp() override {
        RunsTest::SetUp();
        exec("T 10,1");
        for (int32_t i = 1; i <= 10; ++i) {
            MOP(i, 2) = float(i);
            MOP(i, 3) = -float(i);
        }
        QTC(2) = 3;
        ITC(2) = 17;
        ColumnHeader.set("MEASURED", 2);
    }
    static std::vector<float> column(int32_t c) {
        std::vector<float> v;
        for (int32_t i = 1; i <= NTC; ++i) v.push_back(MOP(i, c));
        return v;
    }
};

TEST_F(TimeCurves, CopiesAndDifferences) {
    exec("COPYTO 5,6"); // column 5 is undefined
    EXPECT_EQ(QTC(6), 0);
    exec("CTO 2,6");
    EXPECT_EQ(column(6), column(2));
    EXPECT_EQ(QTC(6), 3);
    EXPECT_EQ(ColumnHeader.trimmed(6), "MEASURED");
    exec("TCSUB 2,3,3");
    EXPECT_EQ(column(3), std::vector<float>(10, 0.0f)) << "destination and subtracted alike";
    EXPECT_EQ(QTC(3), 3);
    EXPECT_EQ(ITC(3), 17);
    exec("SUB 2,4,6");
    EXPECT_EQ(column(4), std::vector<float>(10, 0.0f));
}

TEST_F(TimeCurves, EndTimeCutsOrExtendsTheAxis) {
    exec("TMAX 4");
    EXPECT_EQ(NTC(), 5) << "the row at that time becomes the last";
    EXPECT_EQ(STEP(), 5);
    exec("TMAX 7.5");
    EXPECT_EQ(NTC(), 9);
    EXPECT_EQ(MOP(9, 1), 8.0f);
    EXPECT_EQ(DT(), 1.0f);
    exec("TMAX 0");
    EXPECT_EQ(NTC(), 9);
}

TEST_F(TimeCurves, ResamplingKeepsTheSpan) {
    for (int32_t i = 1; i <= 10; ++i) MOP(i, 1) += 5.0f;
    exec("TCNT 4");
    EXPECT_EQ(NTC(), 4);
    EXPECT_EQ(MOP(1, 1), 0.0f);
    EXPECT_EQ(MOP(4, 1), 9.0f);
    exec("TCDT 3.4");
    EXPECT_EQ(NTC(), 3) << "integer part of 9/3.4, plus one";
}

TEST_F(TimeCurves, CropToATimeWindow) {
    exec("TCEND 7,2");
    EXPECT_EQ(column(1), (std::vector<float>{3, 4, 5, 6, 7, 8})) << "times are moved, not shifted";
    EXPECT_EQ(column(2), (std::vector<float>{4, 5, 6, 7, 8, 9}));
    exec("TCEND 20,30"); // no row after the lower time
    EXPECT_EQ(NTC(), 6);
    exec("TCEND 5,5");
    EXPECT_EQ(NTC(), 6);
}

TEST_F(TimeCurves, RowWiseEdits) {
    exec("TCJOIN 2,5,3,20,8");
    EXPECT_EQ(column(5), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, -8, -9, -10}));
    exec("TCZERI 2,3");
    EXPECT_EQ(column(2), (std::vector<float>{0, 0, 0, 4, 5, 6, 7, 8, 9, 10}))
        << "the row at t0 stays";
    exec("TCLIP 5");
    EXPECT_EQ(column(5), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 0, 0, 0}));
    exec("TCINP 5,10,4.5");
    EXPECT_EQ(MOP(10, 5), 4.5f);
    exec("TCINP 5,11,9");
    EXPECT_EQ(MOP(11, 5), 0.0f);
    const std::string kind5 = COLKNAM.trimmed(6);
    exec("TCSET 5,5,ANYNAME");
    EXPECT_EQ(QTC(5), 5);
    EXPECT_EQ(COLKNAM.trimmed(6), kind5) << "a built-in kind keeps its name";
    exec("TCSET 5,12,MYKIND");
    EXPECT_EQ(COLKNAM.trimmed(13), std::string(cmdline::trim_right(ItemText.view(3))).substr(0, 8));
    EXPECT_EQ(COLKNAM.trimmed(13).substr(0, 1), "M");
}

TEST_F(TimeCurves, IntegralReadsTheSourceAsItWas) {
    for (int32_t i = 1; i <= 10; ++i) MOP(i, 4) = 2.0f;
    exec("TCINT 4,4");
    EXPECT_EQ(column(4), (std::vector<float>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
}

TEST_F(TimeCurves, ShiftsAndDecayDrawTheirColumn) {
    executor::curve_time_shift() = 3.0f;
    exec("TCYSHF 2,6,0.5");
    EXPECT_EQ(MOP(4, 6), 4.5f);
    EXPECT_EQ(QTC(6), 3);
    EXPECT_EQ(executor::curve_time_shift(), 0.0f);
    EXPECT_EQ(plots(), (Lines{"GMFSWC 1 2", "GMFPL 6 10"}));
    exec("TCXSHF 2,7,1");
    EXPECT_EQ(MOP(5, 7), 4.0f);
    exec("TCDEC 2,8,0.5");
    EXPECT_FLOAT_EQ(MOP(10, 8), 10.0f * std::exp(9.0f / 1800.0f));
    EXPECT_TRUE(plotted("GMFPL 8 10"));
    plots().clear();
    exec("TCDEC 2,8,0");
    EXPECT_TRUE(plots().empty());
}

TEST_F(TimeCurves, ExpressionsPerRow) {
    exec("TCF C6=C2*2");
    EXPECT_EQ(column(6), (std::vector<float>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    exec("TCFR 2,3,C7=C1+1");
    EXPECT_EQ(MOP(1, 7), 0.0f);
    EXPECT_EQ(MOP(2, 7), 2.0f);
    EXPECT_EQ(MOP(3, 7), 3.0f);
    EXPECT_EQ(MOP(4, 7), 0.0f);
    exec("TCFR -3,1,C7=5");
    EXPECT_EQ(MOP(1, 7), 5.0f) << "a first row below 1 starts at row 1";
}

TEST_F(TimeCurves, TankSeriesNeedATimeAxis) {
    STEP = 0;
    exec("IDMSER 4,3,2");
    EXPECT_EQ(console->lines.back(),
              " Unable to create function (use TIMES): IDMSER needs the number of steps and the "
              "time step (T steps,dt); nothing is done");
    EXPECT_EQ(QTC(4), 0);
    exec("SERIE 14,3,2");
    exec("METHOD 0,1,20,0.5");
    console->lines.clear();
    exec("SERIE 14,3,2");
    EXPECT_EQ(console->lines, (Lines{" SERIE: item 1 (14) names no column; columns are 1 to 10: "
                                     "nothing is done"}))
        << "a column outside the matrix is said";
    exec("IDMSER 4,3,2");
    EXPECT_EQ(NTC(), 20);
    EXPECT_EQ(QTC(4), 8);
    EXPECT_EQ(ColumnHeader.trimmed(4), "SERIE");
    EXPECT_TRUE(plotted("GMFPL 4 20"));
}

// The tank-series commands draw their own scheme: one series of item 2 tanks, or two parallel
// series of items 2 and 3 tanks with the time ratio of item 5.
TEST_F(TimeCurves, TankSeriesDrawTheirScheme) {
    static std::vector<std::string> schemes;
    schemes.clear();
    rtd::set_scheme_plot([](int32_t id, int32_t k1, int32_t k2, int32_t n1, int32_t n2, float x3) {
        schemes.push_back(std::to_string(id) + " " + std::to_string(k1) + " " + std::to_string(k2) +
                          " " + std::to_string(n1) + " " + std::to_string(n2) + " " +
                          std::to_string(x3));
    });
    exec("METHOD 0,1,20,0.5");
    exec("IDMSER 4,3,2");
    exec("PASERI 5,2,4,0.5,1.5,3");
    rtd::set_scheme_plot(nullptr);
    EXPECT_EQ(schemes, (Lines{"0 0 0 3 3 3.000000", "0 1 0 2 4 1.500000"}));
}

TEST_F(TimeCurves, MomentsAreListed) {
    exec("MOMENT 2");
    ASSERT_FALSE(listing->lines.empty());
    EXPECT_EQ(listing->lines.back().substr(0, 31), "   dt= 0.100E+01 Npoints=  10 R");
}

} // namespace
