// INLET and WALL on a stream-function model, SCALE, DETDEF, DETDOF and the CFD exchange
// commands through the executor.
#include "runs_fixture.hpp"
#include "runs_link_stubs.hpp"

#include "core/element_groups.hpp"
#include "rtd/mop.hpp"

using namespace korvid;
using namespace korvid::core;
using Lines = std::vector<std::string>;

namespace {

// Kinds of unknown handed to dof_index, which joins a kind and a node into the one index used for
// both the value in V1 and the condition in IPU.
constexpr int32_t kVx = 9, kVy = 10, kOmg = 13, kPs = 14, kPsx = 15, kPsy = 16;

// Stream-function analysis; curve 1 the inlet x = 0 from y = 0 to 1, curve 2 the wall y = 1 from
// x = 0 to 2, curve 3 from (0,-1) to (0,0); nodes on them and one in the flow.
class Inlets : public korvid::test::RunsTest {
  protected:
    // The base class starts the model with analysis kind 1, so the switch to kind 3 has to follow
    // it; without that the stream function would not be defined.
    void SetUp() override {
        RunsTest::SetUp();
        cmdline::ANASET(3);
        const float pts[][2] = {{0, 0}, {0, 1}, {2, 1}, {0, -1}};
        for (int32_t p = 1; p <= 4; ++p) {
            XPT(p) = pts[p - 1][0];
            YPT(p) = pts[p - 1][1];
        }
        NPT = 4;
        const int32_t curves[][2] = {{1, 2}, {2, 3}, {4, 1}};
        for (int32_t c = 1; c <= 3; ++c) {
            ICR(1, c) = curves[c - 1][0];
            ICR(2, c) = curves[c - 1][1];
            NCRP(c) = 2;
        }
        NCR = 3;
        // Nodes 1 to 3 lie on curve 1, nodes 3 and 4 on curve 2, and node 5 on neither. Node 3 is
        // the corner shared by inlet and wall.
        const float nodes[][2] = {{0, 0}, {0, 0.5f}, {0, 1}, {1, 1}, {1, 0.5f}};
        for (int32_t n = 1; n <= 5; ++n) {
            XND(n) = nodes[n - 1][0];
            YND(n) = nodes[n - 1][1];
        }
        ND = 5;
    }
    static float v(int32_t kind, int32_t n) { return V1(dof_index(kind, n)); }
    // A condition of -1 marks a prescribed value and 0 a free one.
    static int32_t status(int32_t kind, int32_t n) { return IPU(dof_index(kind, n)); }
};

// Mean velocity 2 over a height of 1 gives the profile 12y(1 - y). At node 2, y = 0.5, that is 3,
// with half the flow, 1, below it.
TEST_F(Inlets, ParabolicInletThenWall) {
    exec("INLET 1,1,2,4");
    EXPECT_EQ(console->lines.back(), " Mean velocity at inlet= 0.200E+01");
    for (int32_t k : {kVx, kVy, kPs, kPsx, kPsy, kOmg}) EXPECT_EQ(status(k, 2), -1) << k;
    EXPECT_FLOAT_EQ(v(kVx, 2), 3.0f);
    EXPECT_FLOAT_EQ(v(kPs, 2), 1.0f);
    EXPECT_FLOAT_EQ(v(kPsy, 2), 3.0f);
    EXPECT_FLOAT_EQ(v(kVx, 3), 0.0f);
    EXPECT_FLOAT_EQ(v(kPs, 3), 2.0f) << "the whole flow at the far wall";
    // The slope of 12y(1 - y) is 12(1 - 2y), which is -12 at the far wall y = 1.
    EXPECT_FLOAT_EQ(v(kOmg, 3), -12.0f);
    // The flow is left in RALG(25), and the wall command below is expected to give its nodes this
    // same 2.0.
    EXPECT_FLOAT_EQ(RALG(25), 2.0f);
    EXPECT_EQ(status(kVx, 5), 0) << "a node off the curve keeps its conditions";
    EXPECT_TRUE(plotted("GMFMRK 2 43"));
    EXPECT_TRUE(plotted("GMFARROW 2 0"));
    exec("WALL 2,0");
    EXPECT_FLOAT_EQ(v(kPs, 4), 2.0f);
    EXPECT_FLOAT_EQ(v(kPs, 3), 2.0f);
    EXPECT_EQ(status(kPs, 4), -1);
    EXPECT_EQ(status(kOmg, 4), 0) << "a wall leaves the vorticity free";
    EXPECT_TRUE(plotted("GMFMRK 4 45"));
}

// The stream function starts from the 2 preset in RALG(25). Node 4 is halfway along a curve of
// length 2 with mean velocity 1, so half the flow, 1, is added to give 3, and the peak speed is
// 1.5. Vy is negative because it is minus the x-derivative of the stream function.
TEST_F(Inlets, ChannelAcrossAHorizontalCurve) {
    RALG(25) = 2.0f;
    exec("INLET 2,0,1,4");
    EXPECT_FLOAT_EQ(v(kVy, 4), -1.5f);
    EXPECT_FLOAT_EQ(v(kPsx, 4), 1.5f);
    EXPECT_FLOAT_EQ(v(kPs, 4), 3.0f);
    EXPECT_FLOAT_EQ(v(kVx, 4), 0.0f);
    // The value kept is that of the furthest node on the curve, 3, not the 4 that the full length
    // would give.
    EXPECT_FLOAT_EQ(RALG(25), 3.0f);
}

TEST_F(Inlets, RefusalsAndUnknownProfiles) {
    // Curve 3 ends on y = 0. Node 1 lies on that end, so its free condition shows that the refusal
    // came before anything was written.
    exec("INLET 3,0,1,0");
    EXPECT_EQ(messages().back(), (Message{kMsgInfo, "Radius is zero"}));
    EXPECT_EQ(status(kVx, 1), 0);
    // Only three curves exist, so number 9 must change nothing.
    exec("INLET 9,0,1,0");
    EXPECT_EQ(status(kVx, 1), 0);
    // The 7 is a marker: an unknown profile still prescribes the conditions but must not overwrite
    // the stream function.
    V1(dof_index(kPs, 2)) = 7.0f;
    exec("INLET 1,0,2,12");
    EXPECT_EQ(status(kVx, 2), -1);
    EXPECT_EQ(v(kPs, 2), 7.0f) << "only the common zero values";
    EXPECT_EQ(status(kOmg, 2), -1);
    // Analysis kind 1 has no stream function. The log is emptied first so that front and back are
    // the two messages of this one command.
    cmdline::ANASET(1);
    messages().clear();
    exec("WALL 1,0");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), (Message{kMsgInfo, "Wrong type of analysis (PS not defined)"}));
    EXPECT_EQ(messages().back(),
              (Message{kMsgError, " WALL: the analysis has no stream function PS; use command "
                                  "ANALYSIS"}));
}

TEST_F(Inlets, AnnulusCarriesItsMeanVelocity) {
    // An annulus between radii 1 and 2: the stream function at the outer wall is the flow
    // divided by 2 pi, UM (2^2 - 1^2) / 2.
    XPT(1) = 0.0f;
    // Curve 1 and its three nodes are moved to run from y = 1 to y = 2, with y serving as the
    // radius. The expected flow is then 2 x (4 - 1) / 2 = 3.
    YPT(1) = 1.0f;
    YPT(2) = 2.0f;
    YND(1) = 1.0f;
    YND(2) = 1.5f;
    YND(3) = 2.0f;
    exec("INLET 1,0,2,5");
    EXPECT_NEAR(v(kPs, 3), 3.0f, 1e-5f);
    EXPECT_NEAR(v(kVx, 1), 0.0f, 1e-5f);
    // Both walls hold the fluid at rest, so the speed in the gap must rise above the mean of 2.
    EXPECT_GT(v(kVx, 2), 2.0f);
    // In the round form the y-derivative of the stream function is the radius times the axial
    // velocity, here with radius 1.5.
    EXPECT_NEAR(v(kPsy, 2), v(kVx, 2) * 1.5f, 1e-5f);
}

using Graphs = korvid::test::RunsTest;

TEST_F(Graphs, ScaleRangeAndLabels) {
    exec("T 10,1");
    // The largest value is 9, and the automatic limits leave a tenth above it: 9 x 1.1 = 9.9. In
    // the second command the equal ends 5,5 are no range, so the given 0 to 10 is dropped as well.
    for (int32_t i = 1; i <= 10; ++i) MOP(i, 2) = float(i - 1);
    for (const char* line : {"SCALE 0,0,0,0", "SCALE 0,10,5,5"}) {
        exec(line);
        const executor::CurveRange& r = executor::curve_range();
        EXPECT_FLOAT_EQ(r.xmax, 9.9f) << line;
        EXPECT_FLOAT_EQ(r.ymax, 9.9f);
        EXPECT_EQ(r.xmin, 0.0f);
        EXPECT_EQ(r.xlabel, "X");
        EXPECT_EQ(r.ylabel, "Y");
    }
    // Requests from the automatic scaling are cleared so that the whole list, order included, can
    // be compared.
    plots().clear();
    exec("SCALE 0,10,-1,1,TIME,CONC");
    EXPECT_EQ(executor::curve_range().ymin, -1.0f);
    EXPECT_EQ(executor::curve_range().xlabel, "TIME");
    EXPECT_EQ(executor::curve_range().ylabel, "CONC");
    EXPECT_EQ(plots(),
              (Lines{"GMFSTW 2 21", "GMFSTW 1 20", "GRAPUT 0 0", "GMFAXE 1 0", "PLOTAL 0 0"}));
    // While a service is set it supplies the limits. Its second output becomes xmax, so 10 is used
    // as returned, with no tenth added.
    executor::set_range_service(
        [](int32_t view, int32_t mx, int32_t, float& a, float& b, float& c, float& d) {
            a = float(view);
            b = float(mx);
            c = -5;
            d = 5;
        });
    exec("SCALE");
    EXPECT_EQ(executor::curve_range().xmax, 10.0f) << "the graphics' own range when present";
    // TearDown does not remove this service, so it must be cleared here or later tests would scale
    // with it.
    executor::set_range_service(nullptr);
}

TEST_F(Graphs, DetectorsAreDefinedAndComputed) {
    // Items 2 to 11 fill the ten columns of the row named by item 1.
    exec("DETDEF 3,1,2,3,4,5,6,7,8,9,10");
    for (int32_t k = 1; k <= 10; ++k) EXPECT_EQ(DETTAB(3, k), float(k));
    EXPECT_TRUE(plotted("DETPLO 3 11"));
    // Rows 11 and 0 do not exist. Row 1 is checked afterwards to show that 0 was not moved up to
    // the nearest row.
    exec("DETDEF 11,5");
    exec("DETDEF 0,5");
    EXPECT_EQ(DETTAB(1, 1), 0.0f);
    install_here();
    fake_program("DORVEX");
    fake_program("DORVEX1");
    // Before a mesh, there is nothing for a detector to see: no program is started.
    exec("DETFUN 1,0,0,1,2,1,2,3,4,17");
    EXPECT_FALSE(exists("ran.txt"));
    // Two nodes and an element make a mesh, so the next two commands can only be turned down for
    // their last item, 0 or 11.
    exec("ND 0,0");
    exec("ND 1,0");
    exec("E 2,1,2");
    exec("DETDOF 1,0,0,1,0");
    exec("DETDOF 1,0,0,1,11");
    EXPECT_FALSE(exists("ran.txt"));
    // The same line that did nothing before the mesh now starts one program. Item 5 gives n = 2,
    // so the row option is item 2 x 2 + 6 = 10, the 17.
    exec("DETFUN 1,0,0,1,2,1,2,3,4,17");
    EXPECT_EQ(ran(), Lines{"DORVEX1"}) << "the row option is item 2n+6";
}

TEST_F(Graphs, ExchangeCommandsPassTheirItems) {
    // The call log is shared by the whole test program and may hold calls from earlier tests.
    test::stub_calls().clear();
    exec("FLUENF TEMPL.JOU,CASE,3");
    exec("FLUENT TEMPL.JOU,CASE,0.5,4,1,2,3,9");
    exec("IMPORT RES,Z0000000.RES,4,0.5");
    if (test::stub_calls().empty()) GTEST_SKIP() << "the exchange routines themselves ran";
    // Names as typed, compared without regard to the case the translator left them in.
    Lines calls = test::stub_calls();
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // have.
    for (std::string& c : calls)
        for (char& ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(calls, (Lines{"FLUENF TEMPL.JOU CASE 3", "FLUENT TEMPL.JOU CASE 0.5 4 1 2 3 9",
                            "UNIFIL RES Z0000000.RES 4 0.5"}));
}

} // namespace
