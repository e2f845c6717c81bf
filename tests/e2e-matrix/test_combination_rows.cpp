// Element kinds met with options that no earlier case combined, each against a solution known
// apart: a closed form, or the same problem's limit as a parameter grows.
#include "../e2e-solver/kvd_road.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvid::e2e {
namespace {

constexpr double kPi = 3.14159265358979;

using CombinationRows = KvdRoad;

// An example's command file (or a text that holds one, several lines) with the first `from`
// replaced by `to`.
std::string example_with(const std::string& name, const std::string& from, const std::string& to) {
    std::string t = name;
    if (name.find('\n') == std::string::npos) {
        std::ifstream in(std::string(KORVID_SOURCE_DIR) + "/examples/" + name);
        std::stringstream s;
        s << in.rdbuf();
        t = s.str();
    }
    const size_t at = t.find(from);
    if (at != std::string::npos) t.replace(at, from.size(), to);
    return t;
}

double neumann_lambda(double stefan) {
    double lo = 0, hi = 3;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (mid * std::exp(mid * mid) * std::erf(mid) < stefan / std::sqrt(kPi) ? lo : hi) = mid;
    }
    return lo;
}

// The enthalpy form of phase change on flow elements as on plane ones: the melting slab of the
// example against Neumann's solution, and a steady slab held at 1 and 0 whose exact answer is
// T = 1 - x with HT = T below the melting point 0.5 and T + 1 above it. Before, a FLOW2D element
// got one DOF a node in the thermal phase while the element filled two: T = 0 everywhere.
TEST_F(CombinationRows, PhaseChangeOnFlowElementsIsThatOfPlaneElements) {
    const double lambda = neumann_lambda(1), t = 0.25;
    auto liquid = [&](double x) { return 1 - std::erf(x / (2 * std::sqrt(t))) / std::erf(lambda); };
    for (const char* kind : {"12", "13"}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(WEXITSTATUS(run("PC", example_with("phase_change.cmd", "EGROUP 1,12,",
                                                      std::string("EGROUP 1,") + kind + ","))),
                  0)
            << text("kvd.log");
        EXPECT_NEAR(value("T"), liquid(0.25), 0.01) << text("PC.DBG");
        EXPECT_NEAR(value("U"), liquid(0.5), 0.01);
        EXPECT_NEAR(value("S"), 2 * lambda * std::sqrt(t), 0.005);

        const std::string slab =
            "ANALYS 2\nEGROUP 1," + std::string(kind) +
            ",0,2\nKX(1):=1\nCP(1):=1\nDENS(1):=1\nTM(1):=0.5\nHM(1):=1\nPHASE:=1\nPT 1,0,0\n"
            "PT 2,1,0\nPT 3,1,0.1\nPT 4,0,0.1\nSF4PT 1,1,2,3,4\nMSF 1,10,1,1,1,4,0\n"
            "NFCR 4,1,-1,1,1,1\nNFCR 2,1,-1,0,0,0\nSOLVE 0,1,0,0,0,0,20\nE:=0\nF:=0\nI:=0\n"
            "#LOOP NOD ND\nI:=I+1\nE:=MAX(E,ABS(V2(LPU(TEMP)+I)-(1-XND(I))))\nG:=1-XND(I)\n"
            "#IF G>0.5\nG:=G+1\n#ENDIF\nF:=MAX(F,ABS(V2(LPU(HT)+I)-G))\n#LABEL NOD\nDISP E,F\n";
        ASSERT_EQ(WEXITSTATUS(run("SL", slab)), 0) << text("kvd.log");
        EXPECT_LT(value("E"), 1e-6) << text("SL.DBG");
        EXPECT_LT(value("F"), 1e-6) << text("SL.DBG");
    }
}

// The apparent heat capacity (PHASE 2 to 5) is solved, not refused. Without latent heat each
// estimate is the heat capacity, and the melting slab of the example is the heated slab of plain
// conduction: its image series at x = 0.25 and 0.5 after 0.25 s. With latent heat the run says
// what share of the enthalpy the estimate may miss, a figure above the error it makes there.
TEST_F(CombinationRows, ApparentHeatCapacityIsSolvedAndItsLatentHeatSaid) {
    auto conduction = [](double x) {
        return std::erfc(x / (2 * std::sqrt(0.25))) + std::erfc((2 - x) / (2 * std::sqrt(0.25)));
    };
    const std::string latent = "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0";
    const std::string none = "MPROP 1,12,1,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0";
    const std::string warning = " WARNING THER: PHASE= 2 estimates the latent heat from the "
                                "gradients; it is 0.500 of the enthalpy over the temperatures given";
    for (const char* phase : {"0", "2", "3", "4", "5"}) {
        SCOPED_TRACE(phase);
        const std::string file = example_with("phase_change.cmd", "PHASE:=1",
                                              std::string("PHASE:=") + phase);
        ASSERT_EQ(WEXITSTATUS(run("PC", example_with(file, latent, none))), 0) << text("kvd.log");
        EXPECT_NEAR(value("T"), conduction(0.25), 0.005) << text("PC.DBG");
        EXPECT_NEAR(value("U"), conduction(0.5), 0.005);
        EXPECT_FALSE(contains("PC.DBG", "WARNING"));
    }
    const double lambda = neumann_lambda(1);
    const double melt = 1 - std::erf(0.25 / (2 * std::sqrt(0.25))) / std::erf(lambda);
    ASSERT_EQ(WEXITSTATUS(run("PC", example_with("phase_change.cmd", "PHASE:=1", "PHASE:=2"))), 0);
    EXPECT_TRUE(has_line("PC.DBG", warning)) << text("PC.DBG");
    EXPECT_LT(std::fabs(value("T") - melt), 0.5);
}

// A field beyond single precision (a source of 1E30 in a conductivity of 1E-20) is no answer:
// the run fails naming the phase, the DOF kind, the node and the step, and no history holds a
// value of it. Before: NaN at every free node of the .OUT, "0 failed", exit 0.
TEST_F(CombinationRows, AFieldBeyondSinglePrecisionFailsTheRun) {
    for (const char* solve : {"SOLVE", "DSOLVE"}) {
        SCOPED_TRACE(solve);
        std::filesystem::remove(path("NF.OUT"));
        const std::string model = "ANALYS 1\nEGROUP 1,12,0,2,0,0,1\nKX(1):=1E-20\nCP(1):=1\n"
                                  "DENS(1):=1\nFUNDEF 1,1E30\nOHMI:=1\nPT 1,0,0\nPT 2,1,0\n"
                                  "PT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,4,0\n"
                                  "NFCR 1,1,-1,0,0,0\n" +
                                  std::string(solve) + " 0,1,0,0,0,0,1\n";
        EXPECT_EQ(WEXITSTATUS(run("NF", model)), 1) << text("kvd.log");
        // NaN in single precision, +Inf once the double answer is rounded.
        EXPECT_TRUE(contains("NF.DBG", "    THER ERROR: TEMP of node 6 is ")) << text("NF.DBG");
        EXPECT_TRUE(contains("NF.DBG", " in time step     1, not a finite number of single "
                                       "precision"));
        EXPECT_TRUE(contains("NF.DBG", "1 failed")) << text("NF.DBG");
        EXPECT_FALSE(contains("NF.OUT", "NaN"));
    }
}

// An element numbered clockwise has the area of one numbered the other way: a bar of two
// squares under a unit load at x = 2 (E 2E5, unit thickness; in heat k = 1 and a unit flux),
// whose second square, or two triangles, run clockwise, has u = 1E-5 and T = 2 at the load as the
// exact solution. Before, that square's stiffness entered negated: u = 0 with lost digits, T = 0.
TEST_F(CombinationRows, AnElementNumberedClockwiseCountsAsTheOtherWay) {
    const std::string nodes = "ND 0,0\nND 1,0\nND 2,0\nND 0,1\nND 1,1\nND 2,1\nE 4,1,2,5,4\n";
    const std::string stress = "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,"
                               "0.25,0\n";
    const std::string stress_bc = "NF 1,2,-1,0\nNF 4,2,-1,0\nNF 1,3,-1,0\nNF 3,2,1,0.5\n"
                                  "NF 6,2,1,0.5\nSOLVE 0,1,0,0,0,0,0,0,0,0,1\nU:=V2(LPU(UX)+6)\n"
                                  "DISP U\n";
    const std::string heat = "ANALYS 1\nEGROUP 1,12,0,2\nKX(1):=1\nCP(1):=1\nDENS(1):=1\n";
    const std::string heat_bc = "NF 1,1,-1,0\nNF 4,1,-1,0\nNF 3,1,1,0.5\nNF 6,1,1,0.5\n"
                                "SOLVE 0,1,0,0,0,0,1\nU:=V2(LPU(TEMP)+6)\nDISP U\n";
    for (const char* second : {"E 4,2,3,6,5\n", "E 4,2,5,6,3\n", "E 3,2,5,3\nE 3,3,5,6\n"}) {
        SCOPED_TRACE(second);
        ASSERT_EQ(WEXITSTATUS(run("CW", stress + nodes + second + stress_bc)), 0) << text("kvd.log");
        EXPECT_NEAR(value("U"), 1e-5, 1e-10) << text("CW.DBG");
        ASSERT_EQ(WEXITSTATUS(run("CW", heat + nodes + second + heat_bc)), 0) << text("kvd.log");
        EXPECT_NEAR(value("U"), 2, 1e-5) << text("CW.DBG");
    }
}

// The pump network of the example. Iterations that run out while their changes fall are said
// with the rest of their way, a figure above the error of the pressure they leave. A pump driven
// without under-relaxation past its curve swings the pressures: the run fails naming the field
// and its last change. A pump function out of its domain fails the run naming the function and
// the element (before: the function's error value 1.0 taken as the flow, 5.1E10 Pa, exit 0).
TEST_F(CombinationRows, PumpIterationsThatDoNotSettleFailTheRun) {
    const std::string figure = "    Their changes fall: the fields may be off by up to about";
    ASSERT_EQ(WEXITSTATUS(run("NW", example_with("pipe_network.cmd", "", ""))), 0);
    const double settled = value("P");
    for (const char* its : {"5", "8", "12"}) {
        SCOPED_TRACE(its);
        ASSERT_EQ(WEXITSTATUS(run("NW", example_with("pipe_network.cmd", "SOLVE 0,1,0,0,0,100",
                                                     std::string("SOLVE 0,1,0,0,0,") + its))),
                  0);
        const std::string listing = text("NW.DBG");
        const size_t at = listing.find(figure);
        ASSERT_NE(at, std::string::npos) << listing;
        const double bound = std::stod(listing.substr(at + figure.size()));
        EXPECT_LE(std::fabs(value("P") - settled) / settled, bound);
    }
    const std::string steep = example_with(
        example_with("pipe_network.cmd", "RELFAKT:=0.5", "RELFAKT:=1"),
        "FUNDEF 1,SQR(MAX(0,(2E5+DP)/1.25E10))", "FUNDEF 1,SQR(MAX(0,(2E4+DP)/1.25E9))");
    // The run fails, and the model holds its last iteration, said to be no answer: the pump's
    // pressure rise of the last pass, not the previous model's 0.
    EXPECT_EQ(WEXITSTATUS(run("NW", steep)), 1);
    EXPECT_TRUE(contains("NW.DBG", "    FLOW ERROR: the iterations do not settle in 100: PRES "
                                   "changed by"))
        << text("NW.DBG");
    EXPECT_TRUE(has_line("NW.DBG", " ERROR: the run ended without an answer (see KALVEN.OUT). "
                                   "The model holds the last iteration's values of a run whose "
                                   "iterations did not settle: they are not an answer."))
        << text("NW.DBG");
    EXPECT_TRUE(contains("NW.DBG", "1 program started, 1 failed"));
    EXPECT_GT(std::fabs(value("P")), 1.0);
    // A pump whose drops grow past 1E15 time after time says so once, and the count at the end
    // (before: 1,868 lines of it in $KALVEN.OUT).
    const std::string runaway = example_with(
        example_with("pipe_network.cmd", "RELFAKT:=0.5", "RELFAKT:=1"),
        "FUNDEF 1,SQR(MAX(0,(2E5+DP)/1.25E10))", "FUNDEF 1,1E-3*(2E5+DP)");
    EXPECT_EQ(WEXITSTATUS(run("NW", runaway)), 1);
    int said = 0;
    for (const std::string& l : lines("$KALVEN.OUT"))
        said += l.find("PUMP pressure drop too high") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 2) << text("$KALVEN.OUT");
    EXPECT_TRUE(contains("$KALVEN.OUT", "times in all (said once above)."));
    const std::string root = example_with("pipe_network.cmd", "FUNDEF 1,SQR(MAX(0,(2E5+DP)/1.25E10))",
                                          "FUNDEF 1,SQR((-2E4-DP)/1.25E9)");
    EXPECT_EQ(WEXITSTATUS(run("NW", root)), 1);
    EXPECT_TRUE(has_line("NW.DBG", "    FLOW ERROR: function   1 cannot be evaluated for element 1 "
                                   "(HYDR of E-group 2) in time step     1: TINE: Square root of "
                                   "negative number"))
        << text("NW.DBG");
}

// A pipe driven by 1000 Pa, water entering at 90: its flow reads no temperature, so one steady
// step solves the flow and then the heat from final fields, and two steps give the same answer.
// Before: "the phases have not settled" after one step.
TEST_F(CombinationRows, PhasesThatReadNoLaterPhaseSettleInOneStep) {
    const std::string pipe = "ANALYS 1\nEGROUP 1,1\nRCONST 1,1,0.02,1E-5\nMPROP 1,1,0.6,0,4200,0,"
                             "998,0,0,0,2.1E11,0,0.28,0,0.001,0\nPT 1,0,0\nPT 2,10,0\n"
                             "CR2PT 1,1,2\nMCR 1,10,1,2,1\nNFPT 1,12,-1,1000\nNFPT 2,12,-1,0\n"
                             "NFPT 1,1,-1,90\n";
    const std::string show = "P:=V2(LPU(PRES)+6)\nT:=V2(LPU(TEMP)+11)\nDISP P,T\n";
    ASSERT_EQ(WEXITSTATUS(run("HP", pipe + "SOLVE 0,2,0,0,0,30,5\n" + show)), 0);
    const double p = value("P"), t = value("T");
    ASSERT_EQ(WEXITSTATUS(run("HP", pipe + "SOLVE 0,1,0,0,0,30,5\n" + show)), 0);
    EXPECT_FALSE(contains("HP.DBG", "WARNING")) << text("HP.DBG");
    EXPECT_NEAR(value("P"), 500, 1e-3);
    EXPECT_EQ(value("P"), p);
    EXPECT_EQ(value("T"), t);
}

// The plane elasticity element is a body of unit thickness: a thickness given by RCONST changes
// nothing and is said unused, with what its loads mean. Before: ignored without a word.
TEST_F(CombinationRows, AThicknessThePlaneStressElementDoesNotUseIsSaid) {
    const std::string model = "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,"
                              "0.25,0\nRCONST 1,12,0.05\nND 0,0\nND 1,0\nND 2,0\nND 0,1\n"
                              "ND 1,1\nND 2,1\nE 4,1,2,5,4\nE 4,2,3,6,5\nNF 1,2,-1,0\n"
                              "NF 4,2,-1,0\nNF 1,3,-1,0\nNF 3,2,1,0.5\nNF 6,2,1,0.5\n"
                              "SOLVE 0,1,0,0,0,0,0,0,0,0,1\nU:=V2(LPU(UX)+6)\nDISP U\n";
    ASSERT_EQ(WEXITSTATUS(run("TH", model)), 0) << text("kvd.log");
    EXPECT_NEAR(value("U"), 1e-5, 1e-10);
    EXPECT_TRUE(has_line("TH.DBG", " WARNING STAT: the plane elasticity element takes a unit "
                                   "thickness: HH= 0.500E-01 of RC group  1 (element     1) is "
                                   "not used"))
        << text("TH.DBG");
}

// A unit square held at 100 on its left side, its right side convecting (ALPHA 10, TE 0, k 1)
// and its lower right corner held at the exact value there: T = 100 (1 - 10 x / 11), which every
// form holds exactly when the right side convects up to the held corner. Before, the side next
// to the held node carried no transfer: 6.1 to 10.7 off (36.97 for 18.25 on NAFEMS T4).
TEST_F(CombinationRows, AConvectingSideConvectsUpToAHeldCorner) {
    for (const char* form : {"3", "4", "6", "8"}) {
        SCOPED_TRACE(form);
        const std::string model =
            "ANALYS 1\nEGROUP 1,12,0,0\nKX(1):=1\nCP(1):=1\nDENS(1):=1\nTE(1):=0\n"
            "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1," +
            std::string(form) +
            ",0\nNFCR 4,1,-1,100,100,100\nNFCR 2,1,21,10,10,10\nNFPT 2,1,-1,9.090909\n"
            "SOLVE 0,1,0,0,0,0,1\nE:=0\nI:=0\n#LOOP NOD ND\nI:=I+1\n"
            "E:=MAX(E,ABS(V2(LPU(TEMP)+I)-100*(1-10*XND(I)/11)))\n#LABEL NOD\nDISP E\n";
        ASSERT_EQ(WEXITSTATUS(run("T4", model)), 0) << text("kvd.log");
        EXPECT_LT(value("E"), 1e-4) << text("T4.DBG");
    }
}

// Poiseuille flow in a pipe of radius 1 by the axisymmetric penalty formulation on 8-node
// elements: the inflow's parabola 2 (1 - r^2) is held downstream to within the penalty's
// compression, which falls as 1/LAMBDA once it is small (and leaves the axis slower, not faster,
// before). Before, the radial rows took a term lambda N du/dx / r
// that is no multiple of the divergence: -3,594 at LAMBDA 1E2, 2.0006 only at 1E6.
TEST_F(CombinationRows, AxisymmetricPenaltyFlowHoldsPoiseuillesProfile) {
    double previous = 0;
    for (const char* lambda : {"1E2", "1E4", "1E5", "1E6"}) {
        SCOPED_TRACE(lambda);
        const std::string pipe =
            "ANALYS 2\nEGROUP 1,13,0,2,1,4\nVISC(1):=1\nDENS(1):=0\nPT 1,0,0\nPT 2,4,0\n"
            "PT 3,4,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,16,8,1,1,8,0\nNFCR 4,9,-1,1,1,1\n"
            "NFCR 4,10,-1,0,0,0\nNFCR 1,10,-1,0,0,0\nNFCR 3,9,-1,0,0,0\nNFCR 3,10,-1,0,0,0\n"
            "I:=0\n#LOOP INL ND\nI:=I+1\n#IF XND(I)<1E-4\nV1(LPU(9)+I):=2*(1-YND(I)*YND(I))\n"
            "#ENDIF\n#LABEL INL\nLAMBDA:=" +
            std::string(lambda) + "\nSOLVE 0,1,0,0,0,1,0\n" + show_node_value("U", 9, 3, 0, 0, 1);
        ASSERT_EQ(WEXITSTATUS(run("AX", pipe)), 0) << text("kvd.log");
        const double error = 2 - value("U");
        EXPECT_GT(error, 0);
        EXPECT_LT(error, 1);
        if (previous > 0 && previous < 0.1) {
            EXPECT_NEAR(previous / error, 10, 1) << "the error falls as 1/LAMBDA";
        }
        previous = error;
    }
    EXPECT_LT(previous, 2e-4);
}

// A transient pipe network under backtracking (HEPI 2) carries TEMP and CN with its flow, and
// CD and CA not at all: the inlet's CD never reaches the outlet, and the run says so. Before:
// 0 at the outlet of a pipe that should carry 0.37 of it, without a word.
TEST_F(CombinationRows, BacktrackingThatCarriesNoCdIsSaid) {
    const std::string pipe = "ANALYS 1\nEGROUP 1,1,1\nRCONST 1,1,0.02,1E-5\nMPROP 1,1,0.6,0,"
                             "4200,0,998,0,0,0,0,0,0,0,1,0,0,0,1E-9,0,1E-9,0,1E-9,0\nTAUD:=0\n"
                             "HEPI:=2\nPT 1,0,0\nPT 2,10,0\nCR2PT 1,1,2\nMCR 1,10,1,2,1\n"
                             "NFPT 1,12,-1,1E5\nNFPT 2,12,-1,0\nNFPT 1,22,-1,1\nNFPT 2,22,21,0\n"
                             "BOX 0.3\nSOLVE 0,40,6.4,0,0,30,0,0,10\nC:=V2(LPU(CD)+11)\nDISP C\n";
    ASSERT_EQ(WEXITSTATUS(run("BT", pipe)), 0) << text("kvd.log");
    EXPECT_LT(std::fabs(value("C")), 0.05);
    EXPECT_TRUE(has_line("BT.DBG", " WARNING COND: HEPI= 2 backtracks TEMP and CN only: CD of "
                                   "transient network element     1 (E-group 1) is not carried "
                                   "by the flow"))
        << text("BT.DBG");
}

// A plate exchanger's streams have their flow law under enthalpy balancing alone: under the
// other pipe methods they carry nothing. Before: flows 0 for the 7.2E-4 and 4.8E-4 m^3/s of its
// friction law at 1000 and 500 Pa, exit 0, nothing said. The method that solves them says nothing.
TEST_F(CombinationRows, PlateExchangerStreamsOutsideEnthalpyBalancingAreSaid) {
    const std::string plate =
        "ANALYS 1\nEGROUP 1,11,0\nTYPE(1):=11\nGAUSS(1):=1\nAXIS(1):=1\nHYDR(1):=10\n"
        "KX(1):=0.6\nCP(1):=4200\nDENS(1):=998\nVISC(1):=0.001\nHH(1):=0.001\nDD(1):=0.004\n"
        "PE(1):=30\nALPHA(1):=15\nAREA(1):=2\nPERIM(1):=0.2\nVOL(1):=0.5\nHEPI:=";
    const std::string rest = "\nND 0,0\nND 1,0\nND 0,0.1\nND 1,0.1\nE 4,1,2,3,4\n"
                             "NF 1,12,-1,1000\nNF 2,12,-1,0\nNF 4,12,-1,500\nNF 3,12,-1,0\n"
                             "SOLVE 0,2,0,0,30,10\nQ:=E1(IEP(ENA,1))\nDISP Q\n";
    for (const int hepi : {0, 2, 1}) {
        SCOPED_TRACE(hepi);
        ASSERT_EQ(WEXITSTATUS(run("PX", plate + std::to_string(hepi) + rest)), 0)
            << text("kvd.log");
        const bool said = contains("PX.DBG", "(E-group 1, TYPE 11) carry no flow: HEPI= " +
                                                 std::to_string(hepi) + " gives them none");
        EXPECT_EQ(said, hepi != 1) << text("PX.DBG");
        if (hepi == 1) {
            EXPECT_NEAR(value("Q"), 7.216e-4, 1e-6);
        } else {
            EXPECT_TRUE(contains("PX.DBG", "set HEPI=1")) << text("PX.DBG");
        }
    }
}

} // namespace
} // namespace korvid::e2e
