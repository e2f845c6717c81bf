// Pipe networks and frames built and solved from kvd: creeping pipe flow against
// Hagen-Poiseuille, the axial loads of heated and pressurised pipes against free expansion, the
// end forces of a loaded cantilever against statics, and the power of a line conductor.
#include "kvd_road.hpp"

#include <cmath>
#include <string>

namespace {

using korvid::e2e::KvdRoad;

constexpr double kPi = 3.14159265358979323846;

std::string num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// One straight pipe of length 1 and diameter D between pressures p1 and 0, flow phase only.
// Shows Q (the volume flow times 1E9).
std::string pipe(double D, double visc, double dens, double p1) {
    return "ANALYS 1\nEGROUP 1,1\nND 0,0\nND 1,0\nE 2,1,2\nDD(1):=" + num(D) +
           "\nVISC(1):=" + num(visc) + "\nDENS(1):=" + num(dens) + "\nNF 1,12,-1," + num(p1) +
           "\nNF 2,12,-1,0\nSOLVE 0,1,0,0,0,30,0\n"
           // EQ is column 7 of a pipe: EPAR(e, c) = E1(e + 40000 (c - 1)).
           "Q:=E1(240001)*1E9\nDISP Q\n";
}

using PipeRoad = KvdRoad;

// Laminar flow follows Hagen-Poiseuille, Q = pi R^4 dp / (8 mu L), down to creeping flow, and
// no pressure difference gives no flow.
TEST_F(PipeRoad, LaminarFlowFollowsHagenPoiseuilleDownToCreepingFlow) {
    const double D = 0.01, mu = 1.0, rho = 1000.0;
    for (double dp : {10.0, 1000.0, 1.0e5, 0.0}) {
        SCOPED_TRACE(dp);
        ASSERT_EQ(run("PIPE", pipe(D, mu, rho, dp)), 0);
        const double q = kPi * std::pow(D / 2, 4) * dp / (8 * mu * 1.0);
        const double re = rho * (q / (kPi * D * D / 4)) * D / mu;
        ASSERT_LT(re, 2300.0);
        EXPECT_NEAR(value("Q") * 1e-9, q, 1e-3 * q + 1e-15);
        // The history holds three digits.
        if (dp > 0) {
            EXPECT_NEAR(powers()[1], dp * q, 3e-3 * dp * q);
        }
    }
}

// A frame member along x from node 1 (held) to node 2 (free), with the extra lines `setup` and
// the SOLVE items `iterations` (ELEC, FLOW, THER, CONC, COND, CONA, STAT). Shows U (the axial
// displacement of node 2 times 1E6) and N (the axial force at node 1).
std::string member(int kind, const std::string& setup, const std::string& iterations) {
    std::string s = "ANALYS 1\nEGROUP 1," + std::to_string(kind) + "\nND 0,0\nND 1,0\nE 2,1,2\n";
    const int dofs3d[] = {2, 3, 4, 5, 6, 7}, dofs2d[] = {2, 3, 7};
    if (kind == 2)
        for (int k : dofs3d) s += "NF 1," + std::to_string(k) + ",-1,0\n";
    else
        for (int k : dofs2d) s += "NF 1," + std::to_string(k) + ",-1,0\n";
    return s + setup + "SOLVE 0,1,0,0," + iterations +
           "\nU:=V2(LPU(2)+2)*1E6\nN:=E1(1)\nDISP U,N\n";
}

using FrameRoad = KvdRoad;

// A member heated from the stress-free temperature TE (200 by default) to T and free at one
// end lengthens by alpha (T - TE) L and carries no axial force; with no thermal phase it
// carries no thermal load at all, whatever TE holds.
TEST_F(FrameRoad, AHeatedMemberFreeAtOneEndLengthensWithoutForce) {
    const double alpha = 1.2e-5, te = 200.0, L = 1.0;
    struct Case {
        const char* what;
        int kind;
        const char* setup;
        const char* iterations;
        double temperature;
    };
    const Case cases[] = {
        {"plane pipe heated to 300", 1, "NF 1,1,-1,300\nNF 2,1,-1,300\n", "0,0,1,0,0,0,1", 300},
        {"plane beam heated to 300", 5, "NF 1,1,-1,300\nNF 2,1,-1,300\n", "0,0,1,0,0,0,1", 300},
        {"space pipe heated to 300", 2, "NF 1,1,-1,300\nNF 2,1,-1,300\n", "0,0,1,0,0,0,1", 300},
        {"plane pipe cooled to 20", 1, "NF 1,1,-1,20\nNF 2,1,-1,20\n", "0,0,1,0,0,0,1", 20},
        {"plane pipe, no thermal phase", 1, "", "0,0,0,0,0,0,1", te},
        {"space pipe, no thermal phase", 2, "", "0,0,0,0,0,0,1", te},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run("HOT", member(c.kind, c.setup, c.iterations)), 0);
        const double u = alpha * (c.temperature - te) * L;
        EXPECT_NEAR(value("U") * 1e-6, u, 1e-4 * std::fabs(u) + 1e-9);
        // E A alpha dT is some 4E7 N for the default section: the force must vanish beside it.
        EXPECT_NEAR(value("N"), 0.0, 10.0);
    }
}

// The pressure in a pipe shortens it through the Poisson ratio: a pipe free at one end under
// p contracts by nu p D L / (2 t E), still without axial force.
TEST_F(FrameRoad, APressurisedPipeFreeAtOneEndShortensWithoutForce) {
    const double nu = 0.28, p = 1.0e6, D = 0.05, t = 0.002, E = 2.1e11, L = 1.0;
    const std::string setup =
        "HH(1):=" + num(t) + "\nNF 1,12,-1," + num(p) + "\nNF 2,12,-1," + num(p) + "\n";
    ASSERT_EQ(run("PRES", member(1, setup, "0,5,0,0,0,0,1")), 0);
    EXPECT_NEAR(value("U") * 1e-6, -nu * p * D * L / (2 * t * E), 1e-8);
    EXPECT_NEAR(value("N"), 0.0, 1.0);
}

// A cantilever under a transverse load q per length: the fixed end holds the whole load q L
// and the moment q L^2 / 2.
TEST_F(FrameRoad, ACantileverEndHoldsTheWholeTransverseLoad) {
    const double q = 1000.0, L = 2.0;
    const std::string cmd = "ANALYS 1\nEGROUP 1,5\nND 0,0\nND 2,0\nE 2,1,2\nPE(1):=" + num(q) +
                            "\nNF 1,2,-1,0\nNF 1,3,-1,0\nNF 1,7,-1,0\n"
                            "SOLVE 0,1,0,0,0,0,0,0,0,0,1\n"
                            // ENA, EQZ and EMA are columns 1, 5 and 3 of a beam.
                            "N:=E1(1)\nQ:=E1(160001)\nM:=E1(80001)\nDISP N,Q,M\n";
    ASSERT_EQ(run("BEAM", cmd), 0);
    EXPECT_NEAR(value("N"), 0.0, 1e-3);
    EXPECT_NEAR(value("Q"), q * L, 1e-3 * q * L);
    EXPECT_NEAR(value("M"), q * L * L / 2, 1e-3 * q * L * L / 2);
}

// A pipe carrying current between two potentials: the electric phase reports its Joule heat
// kappa A V^2 / L.
TEST_F(PipeRoad, ALineConductorReportsItsJouleHeat) {
    const double kappa = 5.0, D = 0.05, V = 2.0, L = 1.0;
    const std::string cmd =
        "ANALYS 1\nEGROUP 1,1\nND 0,0\nND 1,0\nE 2,1,2\nKAPPA(1):=" + num(kappa) + "\nNF 1,8,-1," +
        num(V) + "\nNF 2,8,-1,0\nSOLVE 0,1,0,0,1,0,0\n";
    ASSERT_EQ(run("WIRE", cmd), 0);
    const double power = kappa * kPi * D * D / 4 * V * V / L;
    EXPECT_NEAR(powers()[0], power, 3e-3 * power); // three digits in the history
}

} // namespace
