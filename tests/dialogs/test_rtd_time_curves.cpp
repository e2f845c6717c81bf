// The time-curve graph panel: the region clicked, the default graph rows, the windows of the
// four transformations, and the average of the first graph kept as the default shift.
#include "test_rtd_fixture.hpp"

#include "executor/runs_bodies.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace rtd_test;
namespace gr = korvid::graphics;

namespace {

// Column 2 a ramp 0..90 over t = 0..9, column 3 zeros, column 4 a constant 50.
void matrix(int rows = 10) {
    core::clear_area();
    core::NTC = rows;
    for (int i = 1; i <= rows; ++i) {
        core::MOP(i, 1) = float(i - 1);
        core::MOP(i, 2) = 10.0f * float(i - 1);
        core::MOP(i, 4) = 50.0f;
    }
}

Shown panel(const std::string& dialog_answers, const std::vector<int>& ids = {}) {
    korvid::executor::curve_time_shift() = -1.0f;
    gr::plot_state() = gr::PlotState{};
    const std::string script = "click 20 100 300\nclick 20 500 60\ndialog " + dialog_answers + "\n";
    return run_with(script, 120, ids, [] {
        gr::GMFSTW(1, 1, 20, 4, 16, "t", "c", 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 10.0f, 0.0f, 100.0f);
        int32_t unused = 0;
        dlg::DAXIS(unused);
    });
}

float field(const Shown& s, int id) { return std::stof(s.at(id)); }

} // namespace

TEST(RtdTimeCurvePanel, CornersAndDefaultRows) {
    matrix();
    const Shown s = panel("esc", {1543, 1544, 1545, 1546, 1547, 1548, 1549, 1556, 1557, 1573});
    const gr::PlotRange& r = gr::plot_state().range[0];
    EXPECT_EQ(s.at(1543), korvid::fio::fmt("(E11.3)", r.XMIN));
    EXPECT_EQ(s.at(1546), korvid::fio::fmt("(E11.3)", r.YMAX));
    EXPECT_LT(field(s, 1543), field(s, 1544)); // lower left clicked first
    EXPECT_LT(field(s, 1545), field(s, 1546));
    EXPECT_EQ(s.at(1547), "  2");
    EXPECT_EQ(s.at(1548), "  4"); // column 3 holds only zeros
    EXPECT_EQ(s.at(1549), "");
    EXPECT_EQ(s.at(1556), "  2");
    EXPECT_EQ(s.at(1557), "  4");
    EXPECT_EQ(gr::plot_state().timeGraph, 1);
    EXPECT_EQ(korvid::executor::curve_time_shift(), -1.0f); // no graph drawn: untouched
}

TEST(RtdTimeCurvePanel, LinearGraphAverageOfTheFirstQualifyingRow) {
    matrix();
    // Row 1 names time, row 2 column 4 lies outside the window, row 3 column 2 counts.
    const Shown s = panel("1543=0; 1544=5; 1545=0; 1546=45; 1547=1; 1548=4; 1549=2; select 1565=4; esc",
                          {1573});
    EXPECT_FLOAT_EQ(korvid::executor::curve_time_shift(), 20.0f); // rows t = 0..4: 0..40
    EXPECT_EQ(s.at(1573), " 0.200E+02");
    const float* w = dlg::range_words();
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[1], 5.0f);
    EXPECT_EQ(w[3], 45.0f);
    const gr::PlotRange& v1 = gr::plot_state().range[0];
    EXPECT_EQ(v1.XMAX, 5.0f); // the typed window became view 1's
    EXPECT_EQ(gr::plot_state().range[1].YMAX, 45.0f);
}

TEST(RtdTimeCurvePanel, LogarithmicWindows) {
    struct Case {
        const char* answers;
        float xmin, xmax, ymin, ymax;
    } cases[] = {
        {"1543=0; 1544=9; 1545=50; 1546=100; select 1565=3", 0.0f, 9.0f, std::log10(20.0f), 2.0f},
        {"1543=0; 1544=100; 1545=0; 1546=100; select 1565=2", 0.0f, 2.0f, 0.0f, 100.0f},
        {"1543=1; 1544=9; 1545=1; 1546=0; select 1565=1", 0.0f, 1.0f, 0.0f, 1.0f},
        {"1543=0; 1544=1000; 1545=1; 1546=100; select 1565=1", 1.0f, 3.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        matrix();
        panel(std::string(c.answers) + "; esc");
        const float* w = dlg::range_words();
        EXPECT_NEAR(w[0], c.xmin, 1e-6) << c.answers;
        EXPECT_NEAR(w[1], c.xmax, 1e-6) << c.answers;
        EXPECT_NEAR(w[2], c.ymin, 1e-6) << c.answers;
        EXPECT_NEAR(w[3], c.ymax, 1e-6) << c.answers;
    }
    // On a logarithmic value axis the zero of row 1 lies at -10 decades, outside the window.
    matrix();
    panel("1543=0; 1544=9; 1545=1; 1546=100; 1548=; select 1565=3; esc");
    EXPECT_FLOAT_EQ(korvid::executor::curve_time_shift(), 50.0f); // 10..90 over rows 2..10
}

TEST(RtdTimeCurvePanel, EmptyMatrixDrawsOnlyTheAxes) {
    matrix(0);
    const Shown s = panel("1543=0; 1544=1; 1545=0; 1546=1; 1547=2; select 1565=4; esc", {1547, 1573});
    EXPECT_EQ(korvid::executor::curve_time_shift(), 0.0f);
    EXPECT_EQ(s.at(1573), "");
}
