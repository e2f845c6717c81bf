// SOLVE's and DSOLVE's answers carry the digits their equations hold, on the user's road: kvd
// headless with a command file and the real solvers. The element equations are formed in double
// precision; an elimination that lost digits is refined to their double-precision answer, or
// eliminated again in double precision, or the run says what may be off or what was lost and
// stops; the listing shows the residual every solve reached.
#include "kvd_road.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::e2e {
namespace {

using SolveAccuracy = KvdRoad;

const std::string kSummary = " Residual of the solutions: largest";

// The tip deflection D of a plane-stress cantilever 10 x 1 (E 2E5, nu 0.25) clamped along x = 0
// and loaded by 1 N down at the middle of its free end, on nx x ny eight-node elements.
std::string cantilever(int nx, int ny, const std::string& solve) {
    return "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,0.25,0\n"
           "PT 1,0,0\nPT 2,10,0\nPT 3,10,1\nPT 4,0,1\nPT 5,10,0.5\nSF4PT 1,1,2,3,4\n"
           "MSF 1," +
           std::to_string(nx) + "," + std::to_string(ny) +
           ",1,1,8,0\nNFCR 4,2,-1,0,0,0\nNFCR 4,3,-1,0,0,0\nNFPT 5,3,1,-1\n" + solve +
           " 0,1,0,0,0,0,0,0,0,0,1\n" + show_node_value("D", 3, 10, 0.5, 0, 1);
}

// The cantilever's tip deflection is that of the same equations solved in double precision
// (DSOLVE), and within 1 % of Timoshenko's beam theory, PL^3/(3EI) + PL/(kGA) with k = 5/6, on
// the coarse mesh and the fine one alike, with no warning. Before: -0.7 % and -54 % with no word;
// then, refined against single-precision element matrices, -0.020516 on the fine mesh (1.9 %
// off) with a warning that their rounding may move the answer.
TEST_F(SolveAccuracy, CantileverHasTheDoubleSolvesAnswer) {
    const double E = 2e5, nu = 0.25, L = 10, h = 1, I = h * h * h / 12, G = E / (2 * (1 + nu));
    const double timoshenko = -(L * L * L / (3 * E * I) + L / (5.0 / 6.0 * G * h));
    const struct { int nx, ny; } cases[] = {{10, 1}, {80, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        ASSERT_EQ(kvd("BEAM", cantilever(c.nx, c.ny, "DSOLVE")), 0) << text("kvd.log");
        const double dsolve = shown("BEAM.DBG", "D");
        ASSERT_EQ(kvd("BEAM", cantilever(c.nx, c.ny, "SOLVE")), 0) << text("kvd.log");
        const double solve = shown("BEAM.DBG", "D");
        EXPECT_NEAR(solve, dsolve, 1e-5 * std::fabs(dsolve));
        for (const std::string& where : {std::string("BEAM.DBG"), console_name()}) {
            EXPECT_TRUE(contains(where, kSummary)) << where;
            EXPECT_FALSE(contains(where, "WARNING")) << where;
        }
        EXPECT_NEAR(solve, timoshenko, 0.01 * std::fabs(timoshenko));
    }
}

// A 2 x 1 cavity for the penalty formulation (viscosity 1, the given density), eight-node
// elements 16 x 8 with two Gauss points, its lid at y = 1 moving at 1.
std::string cavity_2x1(const std::string& density) {
    return "ANALYS 2\nEGROUP 1,13,0,2,0,4\nVISC(1):=1\nDENS(1):=" + density +
           "\n"
           "PT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,16,8,1,1,8,0\n"
           "NFCR 3,9,-1,1,1,1\nNFCR 3,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\nNFCR 1,10,-1,0,0,0\n"
           "NFCR 2,9,-1,0,0,0\nNFCR 2,10,-1,0,0,0\nNFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n";
}

// Lid-driven flow in a 2 x 1 cavity by the penalty formulation (eight-node elements 16 x 8, two
// Gauss points): with LAMBDA 1E15 the equations keep no digits even in double precision, the
// viscous terms being lost beside the penalty's in every element matrix; the run stops, says so
// and what to do, and the model stays as it was. (Before, at the default LAMBDA 1E7, VX(1,
// 0.75) = -18.8 and success; now SOLVE eliminates that one again in double precision.) With
// LAMBDA 1000 VX(1, 0.75) is within 1 % of 0.17802, an independent finite-difference solution
// (cavity_2x1_reference.py).
TEST_F(SolveAccuracy, PenaltyFlowThatKeepsNoDigitsStopsAndSaysSo) {
    const std::string cavity = cavity_2x1("1");
    const std::string solve = "SOLVE 0,1,0,0,0,20,0\n" + show_node_value("U", 9, 1, 0.75, 0, 1);

    EXPECT_EQ(kvd("CAV", cavity + "LAMBDA:=1E15\n" + solve), 1) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, "    FLOW FMFRON(0) lost digits: residual")) << where;
        EXPECT_TRUE(has_line(where, "    Give the flow phase a smaller LAMBDA (now 0.100E+16): its "
                                    "equations keep no digits in double precision either."))
            << where;
        EXPECT_TRUE(has_line(where, "    FLOW ERROR: FMFRON(0) lost the digits of its solution, "
                                    "the run stops."))
            << where;
        EXPECT_TRUE(has_line(where, " ERROR: KALVEN.EXE stopped with exit code 1; the model is "
                                    "kept as it was before the run."))
            << where;
    }
    EXPECT_EQ(shown("CAV.DBG", "U"), 0.0);

    ASSERT_EQ(kvd("CAV", cavity + solve), 0) << text("kvd.log");
    EXPECT_TRUE(contains("CAV.DBG", "    FLOW FMFRON(0) eliminated again in double precision"));
    // Its next iterations, on the same equations, never run in single precision and say so.
    EXPECT_TRUE(contains("$KALVEN.OUT", "    FLOW FMFRON(0) eliminated in double precision from "
                                        "the start, as the solve before it"));

    ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=1000\n" + solve), 0) << text("kvd.log");
    EXPECT_NEAR(shown("CAV.DBG", "U"), 0.17802, 0.01 * 0.17802);
    EXPECT_TRUE(contains("CAV.DBG", kSummary));
    EXPECT_FALSE(contains("CAV.DBG", "not converged"));
}

// A bar 1 x 0.1 of 20 four-node elements with a unit source, insulated but for a transfer edge
// at its end x = 1 towards 0 through alpha: T(x) = 1/alpha + (1 - x^2)/2, exact at the nodes
// (with the edge rule's weights, which sum to 1.9999993 where 2 is meant). The smaller alpha,
// the less of it the element matrices keep in double precision beside the conduction: every
// warning's figure bounds the real error of the answer, and an answer without a warning is
// within 1 %. Before, the warning's figure was the rounding to single precision (0.101 where
// 0.42 was real in the aspect-ratio strip).
TEST_F(SolveAccuracy, WarningsBoundTheRealError) {
    const double w = 2 / (0.5555555 + 0.8888888 + 0.555555);
    const std::string warning = " WARNING THER: ill-conditioned; the answer may be off by up to";
    int warned = 0, stopped = 0;
    for (int e = 3; e <= 15; e += 1)
        for (const std::string solve : {"SOLVE", "DSOLVE"}) {
            const double alpha = std::pow(10.0, -e);
            SCOPED_TRACE(solve + " at alpha 1E-" + std::to_string(e));
            const std::string a = "1E-" + std::to_string(e);
            const std::string bar = "ANALYS 1\nEGROUP 1,12,0,2,0,0,1\nMPROP 1,12,1,0,1,0,1,0\n"
                                    "RCONST 1,12,1,0,0\nFUNDEF 1,1\nOHMI:=1\nPT 1,0,0\n"
                                    "PT 2,1,0\nPT 3,1,0.1\nPT 4,0,0.1\nSF4PT 1,1,2,3,4\n"
                                    "MSF 1,20,1,1,1,4,0\nNFCR 2,1,21," +
                                    a + "," + a + "," + a + "\n" + solve + " 0,1,0,0,0,0,1\n" +
                                    show_node_value("A", 1, 0, 0, 0, alpha) +
                                    show_node_value("B", 1, 1, 0, 0, alpha);
            const int status = kvd("BAR", bar);
            if (status == 1 && contains("BAR.DBG", "lost digits")) {
                ++stopped;
                continue;
            }
            ASSERT_EQ(status, 0) << text("kvd.log");
            // Scaled by alpha: A = T(0) alpha, B = T(1) alpha.
            const double A = shown("BAR.DBG", "A"), B = shown("BAR.DBG", "B");
            const double exact_a = w + alpha / 2, exact_b = w;
            const double error = std::max(std::fabs(A - exact_a), std::fabs(B - exact_b)) / exact_a;
            double figure = 0;
            for (const std::string& l : lines("BAR.DBG"))
                if (l.rfind(warning, 0) == 0) figure = std::stod(l.substr(warning.size()));
            if (figure > 0) {
                ++warned;
                EXPECT_GE(figure, error);
            } else {
                EXPECT_LE(error, 0.01);
            }
        }
    // The sweep reaches answers that carry a warning and some that keep no digits at all.
    EXPECT_GT(warned, 0);
    EXPECT_GT(stopped, 0);
}

// Creeping flow in the same cavity (no density, one pass): at LAMBDA 1E13 the penalty leaves
// little of the viscous terms in the element matrices, even in double precision: DSOLVE says how
// far that may move its answer and what to do; at LAMBDA 1000 it says nothing and is within 2 %
// of the independent reference, whose creeping flow (cavity_2x1_reference.py's solve at Re = 0)
// gives 0.17803 there, as good as 0.17802 at Re = 1. (Before: at LAMBDA 1E7, -366 with a
// warning, the element matrices being single precision; now 7.97, the equations' own answer.)
TEST_F(SolveAccuracy, DoubleSolveSaysWhenRoundingMovesItsAnswer) {
    const std::string cavity = cavity_2x1("0");
    const std::string solve = "DSOLVE 0,1,0,0,0,1,0\n" + show_node_value("U", 9, 1, 0.75, 0, 1);
    const std::string warning = " WARNING FLOW: ill-conditioned; the answer may be off by up to";
    ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=1E13\n" + solve), 0) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, warning)) << where;
        EXPECT_TRUE(has_line(where, "    A smaller LAMBDA (now 0.100E+14) keeps more digits."))
            << where;
    }
    ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=1000\n" + solve), 0) << text("kvd.log");
    EXPECT_NEAR(shown("CAV.DBG", "U"), 0.17802, 0.02 * 0.17802);
    EXPECT_FALSE(contains("CAV.DBG", warning));
}

// The same cavity at a Reynolds number of 100 (LAMBDA 1000) given three iterations, which the
// Picard iteration needs many more than: the run ends with the last iteration's answer and says
// the iterations ran out, once, with the last residuals, on the console and in the listing.
// (Before, DSOLVE at LAMBDA 1E7 gave VX(1, 0.75) = 6.0 against 0.178 after 20 iterations that
// ran out, and no word.)
TEST_F(SolveAccuracy, IterationsThatRunOutUnconvergedAreSaid) {
    const std::string cavity = cavity_2x1("100") + "LAMBDA:=1000\nDSOLVE 0,1,0,0,0,3,0\n";
    ASSERT_EQ(kvd("CAV", cavity), 0) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, " WARNING FLOW: not converged in   3 iterations; the "
                                    "results are the last one's, residuals VX  ="))
            << where;
        EXPECT_TRUE(has_line(where, " Iterations that ended unconverged:      1 (FLOW)")) << where;
    }
}

// A slab suddenly heated on one face, 80 eight-node elements through it, Crank-Nicolson to
// t = 0.2 s with dt = 0.02, 0.01, 0.005: halving the step quarters the change (order 2 within
// 0.25) and the insulated face is within 0.5 % of the series solution 0.227688 (as the worked
// example's 4-node slab). Before: the order came out 0.72.
TEST_F(SolveAccuracy, CrankNicolsonKeepsItsOrderOnEightNodeElements) {
    std::string commands = "ANALYS 1\nEGROUP 1,12,1,2\nMPROP 1,12,1,0,1,0,1,0\n"
                           "PT 1,0,0\nPT 2,1,0\nPT 3,1,0.05\nPT 4,0,0.05\nSF4PT 1,1,2,3,4\n"
                           "MSF 1,80,1,1,1,8,0\nNFCR 4,1,-1,1,1,1\nTHETA:=0.5\n";
    const struct {
        const char* name;
        int steps;
        const char* dt;
    } runs[] = {{"A", 10, "0.02"}, {"B", 20, "0.01"}, {"C", 40, "0.005"}};
    for (const auto& r : runs)
        commands += "INITIA 1,0\nSOLVE 0," + std::to_string(r.steps) + "," + r.dt + ",0,0,0,1\n" +
                    show_node_value(r.name, 1, 1, 0, 0, 1);
    ASSERT_EQ(kvd("SLAB", commands), 0) << text("kvd.log");
    const double a = shown("SLAB.DBG", "A"), b = shown("SLAB.DBG", "B"), c = shown("SLAB.DBG", "C");
    EXPECT_NEAR(std::log2((b - a) / (c - b)), 2.0, 0.25) << a << " " << b << " " << c;
    EXPECT_NEAR(c, 0.227688, 0.005 * 0.227688);
}

// Flow models past the capacities the solver once had solve: 6-node velocity-pressure elements
// 100 across the cavity once filled the front of 500 before one equation was fully summed (the
// elements are now taken across), and 40 x 100 the store of 10,000,000 words (it now grows).
// Bounded to that store (KORVID_FRONT_STORE_WORDS, as on a machine with that little memory),
// the second keeps the solver's own text and says what it needs against what there is; the
// batch ends with exit status 1 and the model stays as it was.
TEST_F(SolveAccuracy, CapacityFailuresSayWhatToDo) {
    const auto cavity = [](const char* mesh) {
        return std::string("ANALYS 2\nEGROUP 1,13,0,0,0,1\nVISC(1):=1\nDENS(1):=1\n"
                           "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,") +
               mesh +
               ",1,1,6,0\nNFCR 3,9,-1,1,1,1\nNFCR 3,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\nNFCR "
               "1,10,-1,0,0,0\n"
               "NFCR 2,9,-1,0,0,0\nNFCR 2,10,-1,0,0,0\nNFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n"
               "NFPT 1,12,-1,0\nSOLVE 0,1,0,0,0,1,0\nDISP TIME\n";
    };
    for (const char* mesh : {"100,10", "40,100"}) {
        SCOPED_TRACE(mesh);
        EXPECT_EQ(kvd("CAP", cavity(mesh)), 0) << text("kvd.log");
        EXPECT_FALSE(contains("CAP.DBG", "rel.pivot"));
    }
    struct Bound {
        Bound() { setenv("KORVID_FRONT_STORE_WORDS", "10000000", 1); }
        ~Bound() { unsetenv("KORVID_FRONT_STORE_WORDS"); }
    } bound;
    EXPECT_EQ(kvd("CAP", cavity("40,100")), 1) << text("kvd.log");
    for (const std::string& where : {std::string("CAP.DBG"), console_name()}) {
        EXPECT_TRUE(has_line(where, "  Too short zone COMMON//    10000000")) << where << "\n"
                                                                              << text(where);
        EXPECT_FALSE(contains(where, "rel.pivot")) << where;
        EXPECT_TRUE(contains(where, " Store of about ")) << where;
        // The console window wraps the line after its bound.
        EXPECT_TRUE(contains(where, " needed, memory holds 10000000 (38 MB): "
                                    "KORVID_FRONT_STORE_WORDS=10000000 bounds"))
            << where;
        EXPECT_TRUE(has_line(where, "    FLOW ERROR: FMFRON(0) found no solution (status 6), the "
                                    "run stops."))
            << where;
    }
    EXPECT_EQ(shown("CAP.DBG", "TIME"), 0.0);
}

} // namespace
} // namespace korvid::e2e
