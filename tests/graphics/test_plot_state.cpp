// Plot state of the MODEL window: content flags, stored ranges, whole-model ranges, the dump.
#include "core/model_area.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/setups.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace korvid;
using namespace korvid::core;
using namespace korvid::graphics;

namespace {

class PlotStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        plot_state() = PlotState{};
        // The plain front view.
        for (int32_t i = 1; i <= 3; ++i) VIEWCS(i) = 1.0f;
    }
    void TearDown() override {
        clear_area();
        plot_state() = PlotState{};
    }
};

struct Range {
    float xmin, xmax, ymin, ymax;
};

Range grange(int32_t view, int32_t mx, int32_t my) {
    Range r{};
    GRANGE(view, mx, my, r.xmin, r.xmax, r.ymin, r.ymax);
    return r;
}

void expect_range(const Range& r, const Range& want, const char* what) {
    EXPECT_NEAR(r.xmin, want.xmin, 1e-5f) << what;
    EXPECT_NEAR(r.xmax, want.xmax, 1e-4f) << what;
    EXPECT_NEAR(r.ymin, want.ymin, 1e-5f) << what;
    EXPECT_NEAR(r.ymax, want.ymax, 1e-4f) << what;
}

// Lines written to a unit while it lives.
struct Capture final : fio::TextSink {
    std::vector<std::string> lines;
    std::string open;
    void write(std::string_view text, bool end_line) override {
        open += text;
        if (end_line) lines.push_back(open), open.clear();
    }
};

} // namespace

TEST_F(PlotStateTest, ModelRangesWithMargins) {
    expect_range(grange(1, 10, 10), {-0.05f, 1.1f, -0.05f, 1.1f}, "empty model");
    ND = 1;
    XND(1) = 7, YND(1) = -3;
    expect_range(grange(1, 10, 10), {-0.05f, 1.1f, -0.05f, 1.1f}, "one node");
    // Along the x axis: y degenerate, 0..1, and its margin kept from its own height.
    ND = 2;
    XND(1) = 0, YND(1) = 0, XND(2) = 60, YND(2) = 0;
    NPT = 1;
    XPT(1) = 100;
    expect_range(grange(1, 10, 10), {-5, 110, -0.05f, 1.1f}, "x axis");
    // Margins: full on the right and at the top, half on the left and at the bottom.
    YND(2) = 50;
    expect_range(grange(1, 2, 10), {-1, 102, -2.5f, 55}, "2 and 10 per cent");
    // Without y margin the x margin is used on both axes.
    expect_range(grange(1, 10, 0), {-5, 110, -5, 60}, "no y margin");
    // The nodes are taken through the current view: a quarter turn about z.
    VIEWCS(3) = 0.0f, VIEWCS(6) = 1.0f;
    expect_range(grange(1, 0, 0), {0, 50, -100, 0}, "rotated view");
}

TEST_F(PlotStateTest, ObservationMatrixRangesAndViewChoice) {
    NTC = 3;
    const float rows[3][3] = {{0, 1, 5}, {2, -4, 0}, {4, 3, 0}}; // time, C2, C3 (others 0)
    for (int32_t i = 1; i <= 3; ++i)
        for (int32_t j = 1; j <= 3; ++j) MOP(i, j) = rows[i - 1][j - 1];
    ND = 2; // a model that must not be looked at
    XND(1) = 100;
    // Margins on the right and at the top only; all nine value columns count.
    expect_range(grange(2, 10, 10), {0, 4.4f, -4, 5.9f}, "view 2");
    plot_state().view = 3; // another graph counts as the time-curve graph
    expect_range(grange(0, 10, 10), {0, 4.4f, -4, 5.9f}, "current view 3");
    plot_state().view = 1;
    expect_range(grange(0, 0, 0), {0, 100, 0, 1}, "current view 1");
    NTC = 0;
    expect_range(grange(2, 10, 10), {0, 1.1f, 0, 1.1f}, "no rows");
}

TEST_F(PlotStateTest, RangesAreKeptForViewsOneAndTwoOnly) {
    PlotState& p = plot_state();
    GRAPUT(1, -0.05f, 1.05f, -0.05f, 1.05f);
    GRAPUT(2, 0, 10, -1, 1);
    p.view = 2;
    GRAPUT(0, 0, 20, -2, 2); // the current view
    GRAPUT(3, 9, 9, 9, 9);   // nothing
    float r[4] = {7, 7, 7, 7};
    GRAGET(3, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r[0], 7);
    EXPECT_EQ(r[3], 7);
    GRAGET(1, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r[0], -0.05f);
    EXPECT_EQ(r[3], 1.05f);
    GRAGET(-1, r[0], r[1], r[2], r[3]);
    EXPECT_EQ(r[1], 20);
    EXPECT_EQ(r[2], -2);
    p.view = 3;
    GRAGET(0, r[0], r[1], r[2], r[3]); // view 3 has no range
    EXPECT_EQ(r[1], 20);
}

TEST_F(PlotStateTest, ClearingForgetsOnlyTheCurrentPicture) {
    PlotState& p = plot_state();
    auto fill = [&] {
        p.nodes = p.elements = p.keypoints = p.curves = p.surfaces = 1;
        p.detectorColour = 12;
        p.timeGraph = 1;
        for (int32_t& f : p.timeCourse) f = 2;
    };
    fill();
    p.view = 2;
    CLEARPLOT();
    EXPECT_EQ(p.timeGraph, 0);
    EXPECT_EQ(p.timeCourse[0] + p.timeCourse[9], 0);
    EXPECT_EQ(p.curves, 1); // switching back to the model still redraws the curves
    EXPECT_EQ(p.detectorColour, 12);
    fill();
    p.view = 1;
    CLEARPLOT();
    EXPECT_EQ(p.nodes + p.elements + p.keypoints + p.curves + p.surfaces + p.detectorColour, 0);
    EXPECT_EQ(p.timeGraph, 1);
    EXPECT_EQ(p.timeCourse[4], 2);
}

TEST_F(PlotStateTest, DumpOfTheStateToTheListing) {
    PlotState& p = plot_state();
    p.view = 1;
    GRAPUT(1, -0.05f, 1.05f, -0.05f, 1.05f);
    GRAPUT(2, 0, 100, -1, 250);
    p.nodes = p.timeGraph = p.curves = 1;
    p.timeCourse[3] = 1; // not dumped
    GraphicsState& g = gstate();
    const GraphicsState saved = g;
    g.IVX1 = 0, g.IVX2 = 899, g.IVY1 = 699, g.IVY2 = 0;
    g.IFX1 = 40, g.IFX2 = 879, g.IFY1 = 660, g.IFY2 = 21;
    g.VXMIN = -0.1, g.VXMAX = 1.1, g.VYMIN = -0.12, g.VYMAX = 1.08;
    g.FXMIN = -0.05, g.FXMAX = 1.05, g.FYMIN = -0.05, g.FYMAX = 1.05;
    g.SXMIN = -0.2f, g.SXMAX = 1.2f, g.SYMIN = -0.2f, g.SYMAX = 1.2f;
    auto sink = std::make_shared<Capture>();
    fio::bind(9, sink);
    WINSET("Actual setting of window 20");
    fio::bind(9, nullptr);
    g = saved;
    const std::vector<std::string> want = {
        "",
        " Actual setting of window 20",
        " WINDOW MODEL STATUS= 1 (1-kvd,2-tc,3_alfa)",
        " TC range: 0.000E+00 0.100E+03-0.100E+01 0.250E+03",
        " FE range:-0.500E-01 0.105E+01-0.500E-01 0.105E+01",
        " I -outer:         0       899       699         0",
        " J -inner:        40       879       660        21",
        " W -outer:-0.100E+00 0.110E+01-0.120E+00 0.108E+01",
        " F -inner:-0.500E-01 0.105E+01-0.500E-01 0.105E+01",
        " Q -round:-0.200E+00 0.120E+01-0.200E+00 0.120E+01",
        " ND1 EL0 TC1 PT0 CR1 SF0",
    };
    EXPECT_EQ(sink->lines, want);
}
