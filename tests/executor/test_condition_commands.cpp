// Boundary and initial conditions: NF, NFPT, NFCR, NFCT, NFSF, INITIA, INIKVD.
#include "mesh_fixture.hpp"

#include "cmdline/model_reset.hpp"

using namespace korvid;
using namespace korvid::core;

namespace {

using Requests = std::vector<test::PlotRequest>;
using Lines = std::vector<std::string>;
// The condition commands run as text lines on a few nodes, and the tests check the status and
// value words, the marks asked of the plotter and the messages. Most tests build geometry first,
// because several commands pick their nodes by position on a point, curve or surface. Both logs
// grow through a test, so an expected list holds what was said since the start or the last clear,
// in order. The text below precedes the more exact message that names the command.
const Lines kUndefined{"Undefined DOF, use command ANALYSIS"};

class Conditions : public test::MeshTest {
  protected:
    // One index serves all three accessors, so the status, input value and initial value of a kind
    // at a node share their place in IPU, V1 and V3. They return references, which lets a test
    // preset a word as well as check it.
    static int32_t& status(int32_t k, int32_t n) { return IPU(dof_index(k, n)); }
    static float& value(int32_t k, int32_t n) { return V1(dof_index(k, n)); }
    static float& initial(int32_t k, int32_t n) { return V3(dof_index(k, n)); }
    // Function f as a table of two points over the variable that `selector` names.
    static void table(int32_t f, int32_t selector, float x1, float y1, float x2, float y2) {
        // Takes the next table number and stores it negated in IFUN, which is how a function
        // refers to a table. The index f may itself be negative, as for function -2.
        const int32_t t = NTAB + 1;
        NTAB = t;
        IFUN(f) = -t;
        TABARG(t) = selector;
        TABN(t) = 2;
        TABX(1, t) = x1, TABY(1, t) = y1, TABX(2, t) = x2, TABY(2, t) = y2;
    }
};

TEST_F(Conditions, NfSetsOneNodeAndMarksIt) {
    for (int32_t i = 0; i < 6; ++i) node(float(i), 0);
    run("NF 5,1,-1,20");
    EXPECT_EQ(status(1, 5), -1);
    EXPECT_EQ(value(1, 5), 20.0f);
    EXPECT_EQ(test::plot_log(), (Requests{{"GMFMRK", 5, 30}}));
    run("F 7,1,-1,20");
    run("FND 5,31,-1,20");
    // Neither refused line adds a mark; the one request is from the NF line.
    EXPECT_EQ(test::plot_log().size(), 1u);
    // Only TEMP active: CN has no column.
    NJ = 1, JPU(1) = 1;
    cmdline::ANASET(0);
    // Kind 21 lies within 1 to 30 but has no column now, so its message differs from the one for
    // kind 31.
    run("NF 5,21,-1,3");
    // Each item that names nothing is said, with the message of the command.
    EXPECT_EQ(test::message_log(),
              (Lines{" F: item 1 (7) names no node; the model has nodes 1 to 6",
                     " FND: item 2 (31) names no DOF kind; DOF kinds are 1 to 30", kUndefined[0],
                     " NF: item 2 (21) names no DOF kind of the analysis; use command ANALYSIS"}));
    EXPECT_EQ(IPU(5), -1) << "the TEMP column is where CN's would not be";
}

TEST_F(Conditions, NfptTakesTheNearestNode) {
    point(1.1f, 0);
    run("NFPT 1,1,2,7");
    EXPECT_EQ(test::message_log(),
              (Lines{kUndefined[0], " NFPT: there is no node nearest to the point: the model has "
                                    "no nodes"}))
        << "no nodes at all";
    node(0, 0), node(1, 0), node(1.2f, 0);
    // Nodes 2 and 3 both lie 0.1 from the point at 1.1, and the tie goes to the lower number.
    run("FPT 1,1,2,7");
    EXPECT_EQ(status(1, 2), 2);
    EXPECT_EQ(value(1, 2), 7.0f);
    // Point 2 does not exist, so no node may be touched.
    run("NFPT 2,1,2,7");
    EXPECT_EQ(status(1, 3), 0);
}

TEST_F(Conditions, NfcrInterpolatesAlongTheCurveAndMarksEveryFixedNode) {
    curve(point(0, 0), point(2, 0));
    node(0, 0), node(1, 0), node(2, 0), node(1, 1);
    // Node 4 is off the curve but already fixed. It gets a mark with the others, while its value
    // stays 0.
    status(1, 4) = -3;
    // The end values 10 and 30 are spread along the curve: node 2 is halfway and gets 10 + 0.5 *
    // 20 = 20.
    run("NFCR 1,1,-1,10,30");
    EXPECT_EQ((std::vector<float>{value(1, 1), value(1, 2), value(1, 3), value(1, 4)}),
              (std::vector<float>{10, 20, 30, 0}));
    EXPECT_EQ(status(1, 2), -1);
    const int32_t k = MRKDOF(1) + 40;
    EXPECT_EQ(
        test::plot_log(),
        (Requests{{"GMFMRKS", 1, k}, {"GMFMRKS", 2, k}, {"GMFMRKS", 3, k}, {"GMFMRKS", 4, k}}));
    run("FCR 1,24,-1,1,1");
    EXPECT_EQ(test::message_log(),
              (Lines{kUndefined[0],
                     " FCR: item 2 (24) names no DOF kind of the analysis; use command ANALYSIS"}));
    test::message_log().clear();
    run("NFCR 2,1,-1,1,1");
    run("NFCR 1,0,-1,1,1");
    EXPECT_EQ(test::message_log(),
              (Lines{" NFCR: item 1 (2) names no curve; the model has curve 1 only",
                     " NFCR: item 2 (0) names no DOF kind; DOF kinds are 1 to 30"}));
    EXPECT_EQ(value(1, 1), 10.0f);
}

TEST_F(Conditions, NfctRunsOverTheCurvesOfTheContour) {
    const int32_t a = point(0, 0), b = point(1, 0), c = point(1, 1);
    curve(a, b), curve(b, c);
    NCONTC(1) = 3;
    ICRCT(1, 1) = 1, ICRCT(2, 1) = 9, ICRCT(3, 1) = 2; // curve 9 does not exist
    node(0.5f, 0), node(1, 0.5f), node(0.5f, 0.5f);
    // The missing curve 9 must not end the walk: node 2 lies on curve 2, listed after it, and
    // still gets 5. Node 3 is on neither curve.
    run("NFCT 1,1,-1,5");
    EXPECT_EQ((std::vector<float>{value(1, 1), value(1, 2), value(1, 3)}),
              (std::vector<float>{5, 5, 0}));
    run("FCT 1,24,-1,5");
    // The message once per existing curve, the item once for the line.
    EXPECT_EQ(test::message_log(),
              (Lines{kUndefined[0],
                     " FCT: item 2 (24) names no DOF kind of the analysis; use "
                     "command ANALYSIS",
                     kUndefined[0]}));
    // Contour 11 and kind 31 are both refused, so the 6 must not replace the 5.
    run("NFCT 11,1,-1,6");
    run("NFCT 1,31,-1,6");
    EXPECT_EQ(value(1, 1), 5.0f);
}

TEST_F(Conditions, NfsfMarksOnlyForANegativeSurfaceNumber) {
    surface({point(0, 0), point(2, 0), point(2, 2), point(0, 2)});
    node(1, 1), node(0, 0), node(5, 5);
    // The four values belong to the corners in order. Node 1 is at the centre and gets their mean,
    // (0 + 4 + 8 + 4) / 4 = 4. Node 2 sits on the first corner, whose value is 0, so only its
    // status shows that it was set.
    run("NFSF 1,1,-1,0,4,8,4");
    EXPECT_EQ((std::vector<float>{value(1, 1), value(1, 2), value(1, 3)}),
              (std::vector<float>{4, 0, 0}));
    EXPECT_EQ(status(1, 2), -1);
    EXPECT_TRUE(test::plot_log().empty());
    // Node 3 is outside the surface; a status of its own gets it marked all the same, with 50
    // added for status 1 where -1 adds 30.
    status(1, 3) = 1;
    run("FSF -1,1,-1,0,4,8,4");
    const int32_t m = MRKDOF(1);
    EXPECT_EQ(test::plot_log(),
              (Requests{{"GMFMRK", 1, m + 30}, {"GMFMRK", 2, m + 30}, {"GMFMRK", 3, m + 50}}));
    run("NFSF -1,24,-1,1,1,1,1");
    EXPECT_EQ(
        test::message_log(),
        (Lines{kUndefined[0],
               " NFSF: item 2 (24) names no DOF kind of the analysis; use command ANALYSIS"}));
    EXPECT_EQ(test::plot_log().size(), 3u);
}

TEST_F(Conditions, InitiaFromAFunctionAndFromTheFixedValues) {
    node(0, 0), node(1, 0), node(2, 0);
    status(1, 2) = -1, value(1, 2) = 20;
    status(1, 3) = -2, value(1, 3) = 3;
    table(4, 1, 0, 0, 10, 100); // 10 XX
    table(-2, 4, 0, 0, 1, 2);   // 2 TEMP of the node, as V3 held it
    // Function -2 reads this old initial value before it is replaced: 2 * 5 = 10, times the input
    // value 3, gives 30. Function 4 alone would have given 20 at x = 2.
    initial(1, 3) = 5;
    TIME = 7.0f;
    run("INITIA 1,4");
    EXPECT_EQ(TIME(), 0.0f);
    EXPECT_EQ(initial(1, 1), 0.0f);
    EXPECT_EQ(initial(1, 2), 20.0f) << "status -1, no function -1: the input value";
    EXPECT_EQ(initial(1, 3), 30.0f) << "function -2 of TEMP 5 times the input value 3";
    // With function 0 the free node starts from 0, while the fixed node 2 keeps its input value.
    run("INI 1,0");
    EXPECT_EQ((std::vector<float>{initial(1, 1), initial(1, 2)}), (std::vector<float>{0, 20}));
    // The numbers lie just outside their ranges. TIME is set anew for each line, because a refused
    // line must leave it alone.
    for (const char* line : {"INITIA 1,106", "INITIA 1,-11", "INITIA 0,4", "INITIA 31,4"}) {
        TIME = 7.0f;
        run(line);
        EXPECT_EQ(TIME(), 7.0f) << line;
    }
    // TIME is still 7 from the loop. A kind in range but outside the analysis sets it to 0
    // although the item is reported.
    run("INITIA 24,0");
    EXPECT_EQ(TIME(), 0.0f);
    EXPECT_EQ(
        test::message_log(),
        (Lines{" INITIA: item 2 (106) names no function; functions are -10 to 50 (and 101 to 105)",
               " INITIA: item 2 (-11) names no function; functions are -10 to 50 (and 101 to 105)",
               " INITIA: item 1 (0) names no DOF kind; DOF kinds are 1 to 30",
               " INITIA: item 1 (31) names no DOF kind; DOF kinds are 1 to 30", kUndefined[0],
               " INITIA: item 1 (24) names no DOF kind of the analysis; use command ANALYSIS"}));
}

TEST_F(Conditions, InikvdClearsMeshAndValuesButKeepsTheRest) {
    curve(point(0, 0), point(1, 0));
    node(0, 0), node(1, 0);
    element({1, 2});
    status(1, 2) = -1, value(1, 2) = 3, initial(1, 1) = 4;
    // The last word of V4 is filled to show that clearing reaches the end of a value set.
    V2(7) = 1, V4(kValueSetWords) = 2;
    run("INIKVD");
    EXPECT_EQ(std::make_pair(ND(), NE()), std::make_pair(0, 0));
    EXPECT_EQ(status(1, 2), 0);
    EXPECT_EQ((std::vector<float>{value(1, 2), initial(1, 1), V2(7), V4(kValueSetWords)}),
              (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(NCR(), 1);
    EXPECT_EQ(LPU(1), 0);
    // The element table starts anew, over nodes made again.
    ND = 6;
    // The new element becomes number 1 with just its own nodes, so nothing of the old element
    // table remains.
    run("E 2,5,6");
    EXPECT_EQ(NE(), 1);
    EXPECT_EQ(nodes_of(1), (std::vector<int32_t>{5, 6}));
}

} // namespace
