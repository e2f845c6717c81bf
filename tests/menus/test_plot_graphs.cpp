// GRAFUN, GFCR, GFSF, GCR and GTC: the samples, ranges and captions of the function and curve
// graphs and the time-curve graph with its plot state.
#include "plot_fixture.hpp"

#include "core/user_functions.hpp"
#include "executor/geometric_model.hpp"

namespace korvid::menus::test {
namespace {

class FunctionGraphs : public PlotTest {
  protected:
    // Function number f is table t of argument selector arg (0 TIME, 1 XX) through the points.
    static void table(int32_t f, int32_t t, int32_t arg, std::vector<float> x,
                      std::vector<float> y) {
        IFUN(f) = -t;
        NTAB = std::max<int32_t>(NTAB, t);
        TABARG(t) = arg;
        TABN(t) = int32_t(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            TABX(int32_t(i + 1), t) = x[i], TABY(int32_t(i + 1), t) = y[i];
    }
    static void keypoint(int32_t p, float x, float y, float z = 0) {
        XPT(p) = x, YPT(p) = y, ZPT(p) = z;
        NPT = std::max<int32_t>(NPT, p);
    }
    static void curve(int32_t c, std::initializer_list<int32_t> points) {
        int32_t j = 0;
        for (int32_t p : points) ICR(++j, c) = p;
        NCRP(c) = j;
        NCR = std::max<int32_t>(NCR, c);
    }
};

TEST_F(FunctionGraphs, FunctionOfOneVariableSampledFromTheStartOfTheRange) {
    table(3, 1, 0, {0, 1}, {0, 10});
    PictureFocus = 1;
    answer({"3", "0", "1", "12"});
    run("GRAFUN");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"GRAFUN", 1}));
    ASSERT_EQ(ys.size(), 100u);
    EXPECT_FLOAT_EQ(ys[0], 0);
    EXPECT_NEAR(ys[1], 0.1f, 1e-5);
    EXPECT_NEAR(ys[99], 9.9f, 1e-4); // the last sample is XMAX - DX
    EXPECT_EQ(trace[0], "focus 21");
    EXPECT_EQ(trace[1].rfind("GMFSTW 2 1 21 3 12 'X' 'Funct.  3 ' 0 1 0 9.8", 0), 0u) << trace[1];
    EXPECT_EQ(trace[2], "GMFAXE 2 3 15");
    EXPECT_EQ(trace[3], "GMFPLD 0 0.01 100 12");
    EXPECT_EQ(trace[4], "GMFSW 1");
    EXPECT_EQ(PictureFocus(), 0);
    // Every variable from TIME to the last DOF word keeps the last sample.
    EXPECT_NEAR(getr(1), 0.99f, 1e-5);
    EXPECT_EQ(getr(34), getr(1));
    // A constant (an unassigned number gives 1.0): one unit above and below.
    trace.clear();
    GraphUnit = 40; // the function graph ignores the graph window
    answer({"5", "0", "1", "0"});
    run("GF");
    EXPECT_EQ(named("GMFSTW"),
              (std::vector<std::string>{"GMFSTW 2 1 21 5 12 'X' 'Funct.  5 ' 0 1 0 2"}));
}

TEST_F(FunctionGraphs, FunctionAlongACurveByItsParameter) {
    keypoint(1, 0, 0), keypoint(2, 2, 0), keypoint(3, 0.5f, 0);
    curve(1, {1, 2});
    curve(2, {1, 2, 3});
    table(4, 2, 1, {0, 2}, {0, 4}); // 2 XX
    answer({"1", "4", "0"});
    run("GFCR");
    ASSERT_EQ(xs.size(), 100u);
    EXPECT_FLOAT_EQ(xs[0], 0);
    EXPECT_FLOAT_EQ(xs[99], 1);
    EXPECT_NEAR(ys[50], 4 * 50.0f / 99, 1e-4); // straight: the relative distance
    EXPECT_EQ(named("GMFSTW"), (std::vector<std::string>{
                                   "GMFSTW 2 1 21 5 12 't (rel.dist.)' 'Funct.  4 ' 0 1 0 4"}));
    EXPECT_EQ(XX(), 2.0f); // the second end
    // A three-point curve whose middle point sits at x = 0.5: x = 2 t^2, the curve parameter.
    answer({"2", "4", "0"});
    run("GFCR");
    EXPECT_NEAR(ys[50], 4 * std::pow(50.0f / 99, 2.0f), 1e-4);
    // Function 55 is accepted and constant 1.0: the graph on the upper edge of 0..1.
    trace.clear();
    answer({"1", "55", "0"});
    run("GFC");
    EXPECT_EQ(named("GMFSTW"), (std::vector<std::string>{
                                   "GMFSTW 2 1 21 5 12 't (rel.dist.)' 'Funct. 55 ' 0 1 0 1"}));
    trace.clear();
    for (const Answer& a : {Answer{{"1", "61"}}, Answer{{"1", "100"}}, Answer{{"3", "4"}},
                            Answer{{"0", "4"}}, Answer{{"1", "4"}, -1}}) {
        calls().answers.push_back(a);
        run("GFCR");
    }
    EXPECT_TRUE(trace.empty());
}

TEST_F(FunctionGraphs, FunctionOverASurfaceAsContoursInTheModelPicture) {
    keypoint(1, 0, 0), keypoint(2, 1, 0), keypoint(3, 1, 1), keypoint(4, 0, 1);
    for (int32_t k = 1; k <= 4; ++k) ISF(k, 1) = k;
    NSFP(1) = 4;
    NSF = 1;
    table(7, 3, 1, {0, 1}, {1.5f, 40}); // along x
    answer({"1", "7", "0", "11"});
    run("GFSF");
    EXPECT_EQ(trace[0], "focus 20");
    EXPECT_EQ(count("GMFCTR"), 1800u);
    EXPECT_EQ(count("GMFCTI"), 1800u);
    EXPECT_EQ(named("GMFCTI")[0], "GMFCTI 1 10 10 0"); // levels 1..10
    const std::string fill = named("GMFCTR")[0];
    EXPECT_EQ(fill.substr(fill.size() - 11), " 0 11 0 800");
    EXPECT_EQ(count("GMFSTW") + count("GMFSW"), 0u); // drawn in the set-up that is current
    EXPECT_EQ(listing->lines.back(), " FUNCTION(  7) MIN 0.15E+01 MAX 0.40E+02");
    trace.clear();
    for (const Answer& a : {Answer{{"2", "7", "0", "1"}}, Answer{{"1", "61", "0", "1"}},
                            Answer{{"1", "7", "0", "1"}, -1}}) {
        calls().answers.push_back(a);
        run("GD3");
    }
    EXPECT_TRUE(trace.empty());
}

TEST_F(FunctionGraphs, DofAlongACurveSortedByPosition) {
    keypoint(1, 0, 0), keypoint(2, 3, 0), keypoint(3, 10, 10), keypoint(4, 11, 10);
    curve(1, {1, 2});
    curve(2, {3, 4});
    executor::TOL = 0.01f;
    store_kind(1, 1);
    // Numbered against the curve's direction, one node off the curve.
    node(1, 3, 0), node(2, 1.5f, 0), node(3, 0, 0), node(4, 0, 1), node(5, 10, 10);
    V2(1) = 30, V2(2) = 15, V2(3) = 0, V2(4) = 99, V2(5) = 7;
    answer({"1", "1", "2", "0"});
    run("GCR");
    EXPECT_EQ(named("GMFSTW"),
              (std::vector<std::string>{"GMFSTW 2 1 21 5 12 't (rel.dist.)' 'TEMP' 0 1 0 30"}));
    EXPECT_EQ(xs, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(ys, (std::vector<float>{0, 15, 30}));
    EXPECT_EQ(named("GMFPL"), (std::vector<std::string>{"GMFPL 3 12"}));
    // One node on the curve: the range w - 1 .. w.
    trace.clear();
    answer({"2", "1", "2", "0"});
    run("GDC");
    EXPECT_EQ(named("GMFSTW")[0], "GMFSTW 2 1 21 5 12 't (rel.dist.)' 'TEMP' 0 1 6 7");
    EXPECT_EQ(named("GMFPL"), (std::vector<std::string>{"GMFPL 1 12"}));
    trace.clear();
    for (const Answer& a :
         {Answer{{"1", "1", "5"}}, Answer{{"1", "1", "0"}}, Answer{{"1", "0", "2"}},
          Answer{{"1", "31", "2"}}, Answer{{"3", "1", "2"}}, Answer{{"1", "2", "2"}},
          Answer{{"1", "1", "2"}, -1}}) {
        calls().answers.push_back(a);
        run("GCR");
    }
    EXPECT_TRUE(trace.empty());
}

class TimeCurveGraph : public PlotTest {
  protected:
    void SetUp() override {
        PlotTest::SetUp();
        NTC = 4;
        for (int32_t i = 1; i <= 4; ++i) {
            MOP(i, 1) = float(i - 1);
            MOP(i, 3) = float(i);
            MOP(i, 5) = float(i - 3);
        }
        MenuMode = 1;
    }
};

TEST_F(TimeCurveGraph, ChosenColumnsWithoutMargins) {
    answer({"2", "3", "5"});
    run("GTC");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"GTC", -1}));
    EXPECT_EQ(trace, (std::vector<std::string>{"GRAPUT 2 0 3 -2 4",
                                               "GMFSTW 1 1 20 1 16 'time' 'Y' 0 3 -2 4",
                                               "GMFAXE 1 3 15", "CLEARPLOT", "GMFPL 4 3",
                                               "GMFPL 4 5", "time_curve_key 3 5", "GMFSW 1"}));
    const graphics::PlotState& ps = graphics::plot_state();
    EXPECT_EQ(ps.timeCourse[2], 1);
    EXPECT_EQ(ps.timeCourse[4], 1);
    EXPECT_EQ(ps.timeCourse[1], 0);
    EXPECT_EQ(ps.timeGraph, 1);
    EXPECT_EQ(ps.view, 2);
    EXPECT_EQ(MenuMode(), 3);
    EXPECT_EQ(ys, (std::vector<float>{-2, -1, 0, 1}));
}

TEST_F(TimeCurveGraph, CountOfTenTakesTheWholeMatrixRange) {
    answer({"10", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    run("GXY");
    EXPECT_EQ(trace[0], "GRANGE 2 1 5");
    EXPECT_EQ(trace[1], "GRAPUT 2 0 10 0 5");
    std::vector<std::string> curves;
    for (int32_t j = 2; j <= 10; ++j) curves.push_back(call_text("GMFPL", 4, j));
    EXPECT_EQ(named("GMFPL"), curves); // column 1, the time, is not drawn
}

TEST_F(TimeCurveGraph, RepeatedAndOutOfRangeColumns) {
    MOP(2, 2) = 1;
    answer({"3", "2", "2", "11"});
    run("GTC");
    EXPECT_EQ(named("GMFPL"), (std::vector<std::string>{"GMFPL 4 2", "GMFPL 4 2"}));
    // No usable column: the empty range is stored, nothing drawn, the view still switches.
    trace.clear();
    graphics::plot_state() = graphics::PlotState{};
    MenuMode = 1;
    answer({"1", "1"});
    run("GTC");
    EXPECT_EQ(trace, (std::vector<std::string>{"GRAPUT 2 0 3 1e+10 -1e+10", "GMFSW 1"}));
    EXPECT_EQ(graphics::plot_state().view, 2);
    EXPECT_EQ(MenuMode(), 3);
    // A refused prompt changes nothing.
    trace.clear();
    MenuMode = 1;
    answer({"2", "3", "5"}, -1);
    run("GTC");
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(MenuMode(), 1);
}

} // namespace
} // namespace korvid::menus::test
