// GRAPH, GPIPE, GE2, GE1 and GVEL: what each handler hands to the contour, band and arrow
// pictures, and what it leaves in the work arrays, the handler state and the listing.
#include "plot_fixture.hpp"

#include "core/run_status.hpp"

namespace korvid::menus::test {
namespace {

class ContourPlots : public PlotTest {
  protected:
    // The unit square of nodes 1..4 as two triangles 1-2-3 and 1-3-4 of group 1.
    void square() {
        node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1);
        element(1, 1, {1, 2, 3});
        element(2, 1, {1, 3, 4});
    }
};

TEST_F(ContourPlots, GraphOfTheFirstKindOverTheWholeModel) {
    square();
    store_kind(1, 1);
    for (int32_t i = 1; i <= 4; ++i) V1(i) = float(i);
    answer({"0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "X-or axis", "Y-or radius"});
    run("GRAPH");
    EXPECT_EQ(calls().prompts.back(), (std::pair<std::string, int32_t>{"GRAPH", 0}));
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "GRANGE 1 2 2", "GMFSTW 2 0 21 5 12 'X-or axis' 'Y-or radius' 0 10 0 5",
                         "GMFECTR -1 2 ' DOF: TEMP min= 0.100E+01 max= 0.400E+01 time= 0.00E+00' "
                         "55 0 10 0 5 1 4 1 800 0",
                         "PLOTEL 1 0 0", "PLOTEL 2 0 0", "focus 21", "GMFSW 1"}));
    EXPECT_EQ(handler_state().HKEY, 1);
    EXPECT_EQ(WPY(3), 3.0f);
    EXPECT_TRUE(calls().executed.empty()); // a graph records nothing
    EXPECT_TRUE(session->lines.empty());
}

TEST_F(ContourPlots, GraphRangeComesFromTheNodesInsideTheWindow) {
    square();
    store_kind(2, 1);
    store_kind(1, 2);
    for (int32_t i = 1; i <= 4; ++i) V2(kMaxNodes + i) = float(10 * i);
    GraphUnit = 40;
    // Value-min equal to Value-max, or above it: the range comes from the nodes x = 1 (bounds
    // included), with no margin and on the WINDOW unit.
    for (const char* vmax : {"5", "-1"}) {
        trace.clear();
        answer({"1", "2", "1", "2", "0", "1", "0", "5", vmax, "12"});
        run("GD2");
        ASSERT_EQ(count("GMFECTR"), 1u);
        EXPECT_EQ(named("GMFSTW")[0], "GMFSTW 2 0 40 3 12 '' '' 1 2 0 1");
        EXPECT_NE(named("GMFECTR")[0].find("' DOF: TEMP min= 0.200E+02 max= 0.300E+02"),
                  std::string::npos);
        EXPECT_EQ(count("GRANGE"), 0u);
        EXPECT_EQ(count("PLOTEL"), 0u);
    }
}

TEST_F(ContourPlots, GraphKindIsLimitedAndRememberedEvenWhenNothingIsDrawn) {
    square();
    store_kind(1, 1);
    answer({"30", "1"}); // kind 24 is not stored
    run("GRAPH");
    EXPECT_EQ(handler_state().HKEY, 24);
    answer({"1", "1"}, -1); // abandoned: the kind is still taken
    run("GRAPH");
    EXPECT_EQ(calls().prompts.back().second, 24);
    EXPECT_EQ(handler_state().HKEY, 1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(ContourPlots, PipeBandsAndTheColourBar) {
    node(1, 0, 0), node(2, 5, 0), node(3, 10, 0);
    element(1, 1, {1, 2});
    element(2, 1, {2, 3});
    store_kind(1, 1);
    for (int32_t i = 1; i <= 3; ++i) V2(i) = float(i);
    range = {0, 10, 0, 4};
    answer({"1", "2", "3", "12", "X [m]", "Y [m]"});
    run("GD1");
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "GRANGE 1 5 10", "focus 21", "GMFSTW 2 1 21 3 12 'X [m]' 'Y [m]' 0 10 0 4",
                         "GMFAXE 2 7 15", "GPIPE 1 3 0 1 2 1 3 0 800", "GPIPE 2 3 0 1 2 1 3 0 800",
                         "GMFCTR 7.5 4 3 2.5 3.94 1 2.5 4 1 1 3 0 800",
                         "GMFCTR 7.5 4 3 2.5 3.94 1 7.5 3.94 3 1 3 0 800",
                         "GMFTEXT 7.5 3.94 1 9 ' 3.00E+00'", "GMFTEXT 0 3.94 1 14 'TEMP  1.00E+00'",
                         "GMFSW 1"}));
    EXPECT_EQ(handler_state().HKEY, 1);
    // Kind 0, beyond 30, or not stored: nothing at all.
    trace.clear();
    for (const char* kind : {"0", "31", "2"}) {
        answer({kind, "2", "3", "12"});
        run("GD1");
    }
    answer({"1", "2"}, -1);
    run("GD1");
    EXPECT_TRUE(trace.empty());
}

// The first parameter number that element kind k has, with its EPAR column.
std::pair<int32_t, int32_t> some_parameter(int32_t kind) {
    for (int32_t p = 1; p <= 21; ++p)
        if (const int32_t c = epar_column(kind, p); c > 0) return {p, c};
    return {0, 0};
}

TEST_F(ContourPlots, ElementParametersAreAveragedOntoTheNodes) {
    square();
    EGTAB(1, 1) = 12;
    const auto [p, c] = some_parameter(12);
    ASSERT_GT(p, 0);
    EPAR(1, c) = 1;
    EPAR(2, c) = 3;
    answer({std::to_string(p), "0", "0", "0", "0"});
    run("GE2");
    EXPECT_EQ(WPY(1), 2.0f); // shared by both elements
    EXPECT_EQ(WPY(2), 1.0f);
    EXPECT_EQ(WPY(3), 2.0f);
    EXPECT_EQ(WPY(4), 3.0f);
    EXPECT_EQ(WPX(1), 2.0f);
    const std::string name(epar_name(p));
    EXPECT_EQ(trace,
              (std::vector<std::string>{
                  "GRANGE 1 5 5", "GMFSTW 2 0 21 5 12 'X (or axis)' 'Y (or radius)' 0 10 0 5",
                  "GMFECTR -1 2 ' EPAR: " + name +
                      " max= 0.30E+01 time= 0.00E+00' 44 0 10 0 5 1 3 1 800 0",
                  "GMFSW 1"}));
    EXPECT_EQ(listing->lines.back(), " " + name + " range: 0.10E+01 0.30E+01");
    answer({"25"});
    run("GE2");
    EXPECT_EQ(handler_state().HKEY, 21);
}

TEST_F(ContourPlots, ElementParameterBarsMarkTheLargestMagnitude) {
    node(1, 0, 0), node(2, 1, 0), node(3, 2, 0), node(4, 3, 0);
    element(1, 1, {1, 2});
    element(2, 1, {2, 3});
    element(3, 1, {3, 4});
    EGTAB(1, 1) = 1;
    RCTAB(1, 1) = 2;
    const auto [p, c] = some_parameter(1);
    ASSERT_GT(p, 0);
    EPAR(1, c) = 5, EPAR(2, c) = -10, EPAR(3, c) = 2;
    answer({std::to_string(p)});
    run("GE1");
    const std::vector<std::string> bars = named("GMFECR");
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0], "GMFECR 0 0 1 0 0.075 0.075 0.014 1 4 12");
    EXPECT_EQ(bars[1], "GMFECR 1 0 2 0 -0.15 -0.15 0.014 1 4 12");
    EXPECT_EQ(bars[2], "GMFECR 2 0 3 0 0.03 0.03 0.014 1 4 12");
    EXPECT_EQ(named("GMFMRK"), (std::vector<std::string>{call_text("GMFMRK", 1.5, 0.0, 40 + c)}));
    EXPECT_EQ(named("GMFTEXT").back(), "GMFTEXT 1.5 0 1 10 '-1.000E+01'");
    EXPECT_EQ(named("GRANGE"), (std::vector<std::string>{"GRANGE 1 10 10"}));
    EXPECT_EQ(handler_state().EntryIndex, 4);
    // A kind without the parameter: axes and name only, no bar, no marker.
    trace.clear();
    EGTAB(1, 1) = 19;
    if (epar_column(19, p) <= 0) {
        answer({std::to_string(p)});
        run("GE1");
        EXPECT_EQ(count("GMFECR") + count("GMFMRK"), 0u);
        EXPECT_EQ(count("GMFAXE"), 1u);
    }
    answer({"0"});
    run("GE1");
    EXPECT_EQ(count("GMFAXE"), epar_column(19, p) <= 0 ? 1u : 0u);
}

TEST_F(ContourPlots, VelocityArrowsOfTheChosenValueSet) {
    node(1, 3, 0), node(2, 0, 0), node(3, 1, 1);
    store_kind(9, 1);
    store_kind(10, 2);
    V4(1) = 3, V4(kMaxNodes + 1) = 4; // speed 5
    V4(3) = 1;                        // speed 1
    answer({"7", "0", "0", "0", "0", "0", "0", "0", "X", "Y"});
    run("GVEL");
    EXPECT_EQ(handler_state().HKEY, 4);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "GRANGE 1 2 2", "GMFSTW 2 0 21 5 12 'X' 'Y' 0 10 0 5",
                         "GMFVELO -1 2 'Vx,Vy  min= 0.000E+00 max= 0.500E+01 time= 0.00E+00' 51 "
                         "0 10 0 5 0 5 300 800 0 1",
                         "GMFSW 1"}));
    EXPECT_EQ(WPX(1), 3.0f);
    EXPECT_EQ(WPY(1), 4.0f);
    // Without VY nothing is drawn, but the value set is remembered.
    LPU(10) = -1;
    trace.clear();
    answer({"2", "0", "0", "0", "0", "1", "3"});
    run("GV");
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(handler_state().HKEY, 2);
}

// While the model holds the last iteration's values of a run whose iterations did not settle,
// every picture of its fields says so in its title, the note first, its own title after it.
TEST_F(ContourPlots, PicturesOfARunThatIsNoAnswerSaySoInTheirTitle) {
    square();
    store_kind(1, 1);
    store_kind(9, 2);
    store_kind(10, 3);
    EGTAB(1, 1) = 12;
    const auto [p, c] = some_parameter(12);
    ASSERT_GT(p, 0);
    EPAR(1, c) = 1;
    struct Case {
        const char* command;
        std::vector<std::string> answers;
        const char* picture;
        const char* own_title;
    };
    const Case cases[] = {
        {"GRAPH", {"1", "1", "0", "0", "0", "0", "0", "0", "0", "0"}, "GMFECTR", " DOF: TEMP"},
        {"GE2", {std::to_string(p), "0", "0", "0", "0"}, "GMFECTR", " EPAR: "},
        {"GVEL", {"2", "0", "0", "0", "0", "0", "0", "0", "X", "Y"}, "GMFVELO", "Vx,Vy "},
    };
    for (const int32_t status : {kStatusNotAnAnswer, 0}) {
        ENDC = status;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.command) + (status == 0 ? ", an answer" : ", no answer"));
            trace.clear();
            answer(k.answers);
            run(k.command);
            ASSERT_EQ(count(k.picture), 1u);
            const std::string line = named(k.picture)[0];
            const std::string expected = status == kStatusNotAnAnswer
                                             ? std::string(kNotAnAnswerNote) + k.own_title
                                             : std::string(k.own_title);
            EXPECT_NE(line.find("'" + expected), std::string::npos) << line;
        }
    }
    ENDC = 0;
}

} // namespace
} // namespace korvid::menus::test
