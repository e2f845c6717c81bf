// SOLVE's answers carry the digits single precision owes them, on the user's road: kvd headless
// with a command file and the real solvers. An elimination that lost digits is refined to the
// double-precision answer of the same equations, or the run says what was lost and stops; the
// listing shows the residual every solve reached.
#include "kvd_road.hpp"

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
// (DSOLVE), and within 1 % of Timoshenko's beam theory, PL^3/(3EI) + PL/(kGA) with k = 5/6,
// where the equations are well conditioned. On the fine mesh (the elimination alone is 50 % off)
// the rounding of the single-precision element matrices may move even the exact answer of the
// equations: the listing says by how much. Before: -0.7 % and -54 % with no word.
TEST_F(SolveAccuracy, CantileverHasTheDoubleSolvesAnswer) {
    const double E = 2e5, nu = 0.25, L = 10, h = 1, I = h * h * h / 12, G = E / (2 * (1 + nu));
    const double timoshenko = -(L * L * L / (3 * E * I) + L / (5.0 / 6.0 * G * h));
    const struct {
        int nx, ny;
        bool warned;
    } cases[] = {{10, 1, false}, {80, 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        ASSERT_EQ(kvd("BEAM", cantilever(c.nx, c.ny, "DSOLVE")), 0) << text("kvd.log");
        const double dsolve = shown("BEAM.DBG", "D");
        ASSERT_EQ(kvd("BEAM", cantilever(c.nx, c.ny, "SOLVE")), 0) << text("kvd.log");
        const double solve = shown("BEAM.DBG", "D");
        EXPECT_NEAR(solve, dsolve, 1e-4 * std::fabs(dsolve));
        const std::string warning = "    STAT WARNING: ill-conditioned; the element matrices' "
                                    "rounding may move the answer by";
        for (const std::string& where : {std::string("BEAM.DBG"), console_name()}) {
            EXPECT_TRUE(contains(where, kSummary)) << where;
            EXPECT_EQ(contains(where, warning), c.warned) << where;
        }
        if (!c.warned) {
            EXPECT_NEAR(solve, timoshenko, 0.01 * std::fabs(timoshenko));
        }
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
// Gauss points): with the default LAMBDA 1E7 the equations keep no digits in single precision
// (before: VX(1, 0.75) = -18.8 and success); the run stops, says so and what to do, and the
// model stays as it was. With LAMBDA 1000 VX(1, 0.75) is within 1 % of 0.17802, an independent
// finite-difference solution (cavity_2x1_reference.py).
TEST_F(SolveAccuracy, PenaltyFlowThatKeepsNoDigitsStopsAndSaysSo) {
    const std::string cavity = cavity_2x1("1");
    const std::string solve = "SOLVE 0,1,0,0,0,20,0\n" + show_node_value("U", 9, 1, 0.75, 0, 1);

    EXPECT_EQ(kvd("CAV", cavity + solve), 1) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, "    FLOW FMFRON(0) lost digits: residual")) << where;
        EXPECT_TRUE(has_line(where, "    Give the flow phase a smaller LAMBDA (now 0.100E+08), or "
                                    "solve in double precision (DSOLVE)."))
            << where;
        EXPECT_TRUE(has_line(where, "    FLOW ERROR: FMFRON(0) lost the digits of its solution, "
                                    "the run stops."))
            << where;
        EXPECT_TRUE(has_line(where, " ERROR: KALVEN.EXE stopped with exit code 1; the model is "
                                    "kept as it was before the run."))
            << where;
    }
    EXPECT_EQ(shown("CAV.DBG", "U"), 0.0);

    ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=1000\n" + solve), 0) << text("kvd.log");
    EXPECT_NEAR(shown("CAV.DBG", "U"), 0.17802, 0.01 * 0.17802);
    EXPECT_TRUE(contains("CAV.DBG", kSummary));
    EXPECT_FALSE(contains("CAV.DBG", "not converged"));
}

// Creeping flow in the same cavity (no density, one pass) solved in double precision: the
// elimination is exact for the equations as assembled, but at LAMBDA 1E7 their single-precision
// coefficients hold no digits of the answer (VX(1, 0.75) = -366 against 0.178; before: no
// word). The solve says how far the rounding may move its answer and what to do; at LAMBDA 1000
// it says nothing and is within 2 % of the independent reference, whose creeping flow
// (cavity_2x1_reference.py's solve at Re = 0) gives 0.17803 there, as good as 0.17802 at Re = 1.
TEST_F(SolveAccuracy, DoubleSolveSaysWhenRoundingMovesItsAnswer) {
    const std::string cavity = cavity_2x1("0");
    const std::string solve = "DSOLVE 0,1,0,0,0,1,0\n" + show_node_value("U", 9, 1, 0.75, 0, 1);
    const std::string warning =
        "    FLOW WARNING: ill-conditioned; the element matrices' rounding may move the answer by";
    ASSERT_EQ(kvd("CAV", cavity + solve), 0) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, warning)) << where;
        EXPECT_TRUE(has_line(where, "    The answer is exact for the equations as assembled; a "
                                    "smaller LAMBDA (now 0.100E+08) keeps more digits."))
            << where;
    }
    ASSERT_EQ(kvd("CAV", cavity + "LAMBDA:=1000\n" + solve), 0) << text("kvd.log");
    EXPECT_NEAR(shown("CAV.DBG", "U"), 0.17802, 0.02 * 0.17802);
    EXPECT_FALSE(contains("CAV.DBG", warning));
}

// The double-precision solve of the same cavity at LAMBDA 1E7 solves its equations exactly, but
// the rounding of the element matrices leaves the iterations nowhere near convergence (residuals
// of 1 to 50 after 20 of them; before: VX(1, 0.75) = 6.0 against 0.178, and no word). The run
// ends with the last iteration's answer and says the iterations ran out, once, with the last
// residuals, on the console and in the listing.
TEST_F(SolveAccuracy, IterationsThatRunOutUnconvergedAreSaid) {
    const std::string cavity = cavity_2x1("1") + "DSOLVE 0,1,0,0,0,20,0\n";
    ASSERT_EQ(kvd("CAV", cavity), 0) << text("kvd.log");
    for (const std::string& where : {std::string("CAV.DBG"), console_name()}) {
        EXPECT_TRUE(contains(where, "    FLOW WARNING: not converged in  20 iterations; the "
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

// Flow models past the solver's capacities keep the solver's own text and say what the user can
// do; the batch ends with exit status 1 and the model stays as it was. 6-node velocity-pressure
// elements: 100 across the cavity fill the front before one equation is fully summed; 40 x 100
// fill the store of eliminated equations.
TEST_F(SolveAccuracy, CapacityFailuresSayWhatToDo) {
    const struct {
        const char* mesh;
        const char* own;
        std::string advice;
        int status;
    } cases[] = {
        {"100,10", " Element   190 rel.pivot( 0.000E+00)< 0.100E-11",
         " Front capacity of 476 equations reached: number the elements across the narrow side, "
         "or coarsen.",
         5},
        {"40,100", "  Too short zone COMMON//    10000000",
         " Store capacity of 10000000 words reached: coarsen the mesh, or number its elements "
         "across the narrow side.",
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        const std::string commands =
            std::string("ANALYS 2\nEGROUP 1,13,0,0,0,1\nVISC(1):=1\nDENS(1):=1\n"
                        "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,") +
            c.mesh +
            ",1,1,6,0\nNFCR 3,9,-1,1,1,1\nNFCR 3,10,-1,0,0,0\nNFCR 1,9,-1,0,0,0\nNFCR "
            "1,10,-1,0,0,0\n"
            "NFCR 2,9,-1,0,0,0\nNFCR 2,10,-1,0,0,0\nNFCR 4,9,-1,0,0,0\nNFCR 4,10,-1,0,0,0\n"
            "NFPT 1,12,-1,0\nSOLVE 0,1,0,0,0,1,0\nDISP TIME\n";
        EXPECT_EQ(kvd("CAP", commands), 1) << text("kvd.log");
        for (const std::string& where : {std::string("CAP.DBG"), console_name()}) {
            EXPECT_TRUE(has_line(where, c.own)) << where << "\n" << text(where);
            EXPECT_TRUE(has_line(where, c.advice)) << where;
            EXPECT_TRUE(has_line(where, "    FLOW ERROR: FMFRON(0) found no solution (status " +
                                            std::to_string(c.status) + "), the run stops."))
                << where;
        }
        EXPECT_EQ(shown("CAP.DBG", "TIME"), 0.0);
    }
}

} // namespace
} // namespace korvid::e2e
