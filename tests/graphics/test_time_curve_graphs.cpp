// Time-curve graph of the observation matrix (areas, mean times, legend) and convergence graph.
#include "curves_fixture.hpp"
#include "graphics/time_curve_graphs.hpp"

#include <initializer_list>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

using core::MOP;

// Column k of the matrix from a list of values at the times 0, 1, 2, ...
void column(int k, std::initializer_list<float> values) {
    int i = 0;
    for (float v : values) {
        ++i;
        MOP(i, 1) = float(i - 1);
        MOP(i, k) = v;
    }
    core::NTC = std::max<int32_t>(core::NTC, i);
}

class TimeCurveGraphs : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        curve_links().set_time_graph_flag = [this](int32_t f) { flag = f; };
    }
    int flag = 0;
};

TEST_F(TimeCurveGraphs, AreaMeanTimeRangesAndLegendOfOneCurve) {
    run_program([&] {
        open_picture_windows();
        column(2, {0, 2, 2, 0});
        GRAFTC(1, 2);
        EXPECT_FLOAT_EQ(GRAFTC_area(2), 4.0f);
        EXPECT_FLOAT_EQ(GRAFTC_mean_time(2), 1.5f);
        EXPECT_EQ(flag, 1);
        // Time 0..2.7 and values 0..2.02, rounded by the set-up to steps of 0.5.
        const GraphicsSetup& s = setup(2);
        EXPECT_EQ(s.IUNIT, 21);
        EXPECT_FLOAT_EQ(s.SXMAX, 3.0f);
        EXPECT_FLOAT_EQ(s.SYMAX, 2.5f);
        // The legend marker of the curve is filled with the curve's colour.
        GMFSW(2);
        const float DY = 0.05f * 2.02f;
        EXPECT_TRUE(colour_near(0.67f * 2.7f, 2.02f - 2 * DY, 2));
        EXPECT_EQ(fio::fmt("(2E10.2,1X,A8)", GRAFTC_area(2), GRAFTC_mean_time(2),
                           std::string("measured")),
                  "  0.40E+01  0.15E+01 measured");
    });
}

TEST_F(TimeCurveGraphs, ColumnsWithoutPositiveAreaGetNoLegendLine) {
    run_program([&] {
        open_picture_windows();
        column(2, {0, 2, 2, 0});
        column(3, {0, 0, 0, 0});
        column(4, {-1, -3, -1, -1});
        GRAFTC(0, 0);
        EXPECT_EQ(GRAFTC_area(3), 0.0f);
        EXPECT_EQ(GRAFTC_mean_time(3), 0.0f);
        EXPECT_LT(GRAFTC_area(4), 0.0f);
        GMFSW(2);
        // Only column 2 has a legend line: the slot below it stays unfilled.
        const float VMIN = -3, VMAX = 2 + 0.05f, D = 0.05f * (VMAX - VMIN), TMAXG = 2.7f;
        EXPECT_TRUE(colour_near(0.67f * TMAXG, VMAX - 2 * D, 2));
        EXPECT_FALSE(colour_near(0.67f * TMAXG, VMAX - 3 * D, 3));
        EXPECT_FALSE(colour_near(0.67f * TMAXG, VMAX - 3 * D, 4));
    });
}

TEST_F(TimeCurveGraphs, NothingDrawnWithoutRangeOrSelection) {
    struct Case {
        const char* what;
        int iflag, kind, rows;
        bool constant;
    };
    const Case cases[] = {{"one row", 0, 0, 1, false},
                          {"constant column", 1, 2, 4, true},
                          {"time column", 1, 1, 4, false},
                          {"unknown flag", 3, 2, 4, false},
                          {"no column of the kind", 2, 7, 4, false}};
    run_program([&] {
        open_picture_windows();
        for (const Case& c : cases) {
            core::clear_area();
            flag = 0;
            for (int i = 1; i <= c.rows; ++i) {
                MOP(i, 1) = float(i - 1);
                MOP(i, 2) = c.constant ? 5.0f : float(i % 3);
            }
            core::NTC = c.rows;
            core::QTC(2) = 2;
            GRAFTC(c.iflag, c.kind);
            EXPECT_EQ(flag, 0) << c.what;
        }
    });
}

TEST_F(TimeCurveGraphs, ColumnsSelectedByKindCode) {
    run_program([&] {
        open_picture_windows();
        column(2, {0, 1, 0, 0});
        column(5, {0, 4, 4, 0});
        core::QTC(2) = 2;
        core::QTC(5) = 4;
        GRAFTC(2, 4);
        EXPECT_EQ(flag, 1);
        EXPECT_FLOAT_EQ(GRAFTC_area(5), 8.0f);
        EXPECT_FLOAT_EQ(setup(2).SXMAX, 3.0f); // 1.8 x 1.5 from column 5 alone
    });
}

TEST_F(TimeCurveGraphs, ConvergenceShowsTextFirstThenNormalisedSeries) {
    run_program([&] {
        open_picture_windows();
        // Simplex: V2 constant 1.0, so only the sum of squares has a series.
        GRESID(1, 20, 100.0f, 1.0f, 2);
        ws::set_active(21);
        const int text12 = count_colour(12), first13 = count_colour(13);
        GRESID(2, 20, 10.0f, 1.0f, 2);
        EXPECT_EQ(ws::focus(), 21);
        EXPECT_EQ(ws::active(), 20); // set-up 1 current again
        ws::set_active(21);
        EXPECT_LT(count_colour(12), text12);  // the "Iter=" text is gone
        EXPECT_GT(count_colour(13), first13); // the series is drawn
        // Iterations outside 1..200 change nothing.
        GMFSTW(3, 1, 20, 5, 10, "x", "y", 0, 1, 0, 1, 0, 1, 0, 1);
        GRESID(201, 20, 1.0f, 1.0f, 0);
        GRESID(0, 20, 1.0f, 1.0f, 0);
        EXPECT_EQ(setup(3).IUNIT, 20);
    });
}

} // namespace
