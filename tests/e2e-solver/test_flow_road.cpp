// Viscous flow built and solved from kvd: steady plane channel flow asked for with a time step
// of 0, and creeping flow in volume elements of kvd's default group type, against exact fields.
#include "kvd_road.hpp"

#include <cmath>
#include <string>

namespace {

using korvid::e2e::KvdRoad;

using FlowRoad = KvdRoad;

// A channel 2 long and 1 wide of 8-node FLOW2D elements of formulation `type`, walls at rest,
// the parabolic profile u = 4 y (1 - y) at the inlet and a free outlet; the steady state asked
// for with a time step of 0, as the thermal example does it. Shows E, the largest difference
// between VX and the profile over all nodes.
std::string channel(int type) {
    return "ANALYS 2\nEGROUP 1,13\nTYPE(1):=" + std::to_string(type) +
           "\nVISC(1):=1\nDENS(1):=1\n"
           "PT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,8,0\n"
           "I:=0\n#LOOP BC ND\nI:=I+1\n"
           "#IF YND(I)<1E-4\nNF I,9,-1,0\nNF I,10,-1,0\n#ENDIF\n"
           "#IF YND(I)>0.9999\nNF I,9,-1,0\nNF I,10,-1,0\n#ENDIF\n"
           "#IF XND(I)<1E-4\nNF I,9,-1,4*YND(I)*(1-YND(I))\nNF I,10,-1,0\n#ENDIF\n"
           "#LABEL BC\n"
           "SOLVE 0,1,0,0,0,10,0\n"
           "I:=0\nE:=0\n#LOOP ERR ND\nI:=I+1\n"
           "E:=MAX(E,ABS(V2(LPU(9)+I)-4*YND(I)*(1-YND(I))))\n#LABEL ERR\nDISP E\n";
}

// Poiseuille flow is exact in quadratic elements: the steady form gives it to round-off, with
// the velocity-pressure formulation and its pseudo-compressible variant alike.
TEST_F(FlowRoad, AZeroTimeStepSolvesTheSteadyChannel) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        ASSERT_EQ(run("CHAN", channel(type)), 0);
        EXPECT_FALSE(contains("$KALVEN.OUT", "ERROR"));
        EXPECT_NEAR(value("E"), 0.0, 1e-4);
    }
}

// Plane Couette flow u = y between y = 0 and 1 in the stream function psi = y^2 / 2, held on
// the edges of the unit square (PS, PSX, PSY) and solved in the 3-node triangles of the
// transient stream-function formulation with a time step of 0: the steady state, exact in
// its cubic shapes. Shows E, the largest difference of the nodal VX from y.
TEST_F(FlowRoad, AZeroTimeStepSolvesTheSteadyStreamFunction) {
    const std::string cmd =
        "ANALYS 3\nEGROUP 1,13\nTYPE(1):=6\nVISC(1):=1\nDENS(1):=1\n"
        "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,3,0\n"
        "I:=0\n#LOOP BC ND\nI:=I+1\nB:=MIN(XND(I),1-XND(I),YND(I),1-YND(I))\n"
        "#IF B<1E-4\nNF I,14,-1,YND(I)*YND(I)/2\nNF I,15,-1,0\nNF I,16,-1,YND(I)\n#ENDIF\n"
        "#LABEL BC\nSOLVE 0,1,0,0,0,3,0\n"
        "I:=0\nE:=0\n#LOOP ERR ND\nI:=I+1\nE:=MAX(E,ABS(V3(LPU(9)+I)-YND(I)))\n#LABEL ERR\n"
        "DISP E\n";
    ASSERT_EQ(run("PSI", cmd), 0);
    EXPECT_NEAR(value("E"), 0.0, 1e-4);
}

// A cube of 2 x 2 x 2 bricks of kind FLOW3D, its group TYPE left as kvd sets it, between a
// plate at rest (z = 0) and one moving at 2 along x (z = 1), VY and VZ held 0: plane Couette
// flow VX = 2 z, which trilinear elements hold exactly. Solved by `solve`; shows E, the largest
// difference from it, and A, the elements that took part in the flow phase.
std::string couette(const std::string& solve, const std::string& mesh = "MVL 1,2,2,2,1,1,1,8") {
    return "ANALYS 2\nEGROUP 1,14\n"
           "PT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\n"
           "PT 5,0,0,1\nPT 6,1,0,1\nPT 7,1,1,1\nPT 8,0,1,1\n"
           "VL8PT 1,1,2,3,4,5,6,7,8\n" +
           mesh +
           "\nNMERGE\nVISC(1):=1\n"
           // A penalty of 1E3 times the viscosity holds the divergence to 1E-3 and keeps the
           // single-precision solve clear of round-off.
           "LAMBDA:=1E3\n"
           "I:=0\n#LOOP BC ND\nI:=I+1\nNF I,10,-1,0\nNF I,11,-1,0\n"
           "#IF ZND(I)<1E-4\nNF I,9,-1,0\n#ENDIF\n"
           "#IF ZND(I)>0.9999\nNF I,9,-1,2\n#ENDIF\n#LABEL BC\n" +
           solve +
           " 0,1,0,0,0,1,0\n"
           "I:=0\nE:=0\n#LOOP ERR ND\nI:=I+1\n"
           // Only the nodes on the grid of cell corners: a tetrahedron's face nodes carry no
           // flow equations.
           "C:=ABS(XND(I)*(XND(I)-0.5)*(XND(I)-1))+ABS(YND(I)*(YND(I)-0.5)*(YND(I)-1))\n"
           "C:=C+ABS(ZND(I)*(ZND(I)-0.5)*(ZND(I)-1))\n"
           "#IF C<1E-6\nE:=MAX(E,ABS(V2(LPU(9)+I)-2*ZND(I)))\n#ENDIF\n#LABEL ERR\nDISP E\n";
}

// The volume elements bring their flow equations by their form (4 or 8 nodes), whatever the
// group's TYPE, in every solver program.
TEST_F(FlowRoad, VolumeElementsOfTheDefaultTypeSolveCreepingFlow) {
    for (const char* solve : {"SOLVE", "DSOLVE", "PSOLVE"}) {
        SCOPED_TRACE(solve);
        ASSERT_EQ(run("CUBE", couette(solve)), 0);
        EXPECT_TRUE(contains("$KALVEN.OUT", "FLOW FMFRIN(      8 elements)"));
        EXPECT_NEAR(value("E"), 0.0, 1e-3);
    }
}

// The same flow on tetrahedra (six to a cell, each with its face nodes after its corners):
// linear elements hold the linear profile too.
TEST_F(FlowRoad, TetrahedraOfVolumesSolveCreepingFlow) {
    ASSERT_EQ(run("TETS", couette("SOLVE", "MVL 1,2,2,2,1,1,1,8,0,1,4")), 0);
    EXPECT_TRUE(contains("$KALVEN.OUT", "FLOW FMFRIN(     48 elements)"));
    EXPECT_NEAR(value("E"), 0.0, 1e-3);
}

// Poiseuille flow VX = 4 z (1 - z) held on every face of the unit cube of n x n x n bricks: the
// incompressible flow is the profile itself, with a pressure that falls along x. The penalty
// formulation holds the divergence only as well as LAMBDA lets it: at LAMBDA 1 it was 35 % off
// with no word. Over LAMBDA 1 to 1E6 the run is within a tenth of the largest speed of the
// profile, or says so with a figure no smaller than its root-mean-square error; where the flow is
// left compressed, the advice is a larger LAMBDA. A run right to a thousandth of the speed is
// not warned of (the figure once stayed above 0.1 at every LAMBDA, from the trilinear profile's
// own roughness). Shows E, the largest difference from the profile over the nodes, and S, the
// sum of its squares.
std::string poiseuille_cube(const std::string& lambda, int n = 5) {
    const std::string cells = std::to_string(n);
    return "ANALYS 2\nEGROUP 1,14\nPT 1,0,0,0\nPT 2,1,0,0\nPT 3,1,1,0\nPT 4,0,1,0\n"
           "PT 5,0,0,1\nPT 6,1,0,1\nPT 7,1,1,1\nPT 8,0,1,1\nVL8PT 1,1,2,3,4,5,6,7,8\n"
           "MVL 1," +
           cells + "," + cells + "," + cells + ",1,1,1,8\nNMERGE\nVISC(1):=1\nLAMBDA:=" + lambda +
           "\nI:=0\n#LOOP BC ND\nI:=I+1\nB:=MIN(XND(I),1-XND(I),YND(I),1-YND(I),ZND(I),1-ZND(I))"
           "\n#IF B<1E-4\nNF I,9,-1,4*ZND(I)*(1-ZND(I))\nNF I,10,-1,0\nNF I,11,-1,0\n#ENDIF\n"
           "#LABEL BC\nSOLVE 0,1,0,0,0,1,0\nI:=0\nE:=0\nS:=0\n#LOOP ERR ND\nI:=I+1\n"
           "D:=V2(LPU(9)+I)-4*ZND(I)*(1-ZND(I))\nE:=MAX(E,ABS(D))\nS:=S+D*D\n#LABEL ERR\n"
           "N:=ND\nDISP E,S,N\n";
}

TEST_F(FlowRoad, PenaltyFlowInVolumesIsRightOrWarnedWithABound) {
    const std::string warning = " WARNING FLOW: the penalty velocities may be off by";
    struct Case {
        const char* lambda;
        int n;
    };
    int warned_runs = 0;
    // LAMBDA 1 to 1E6 on 5 x 5 x 5 cells; coarser and finer at the ends.
    const Case cases[] = {{"1", 5},   {"3", 5}, {"10", 5},  {"100", 5}, {"1E3", 5}, {"1E4", 5},
                          {"1E6", 5}, {"1", 4}, {"1E2", 4}, {"1E6", 4}, {"10", 8},  {"1E6", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LAMBDA ") + c.lambda + ", " + std::to_string(c.n) + " cells");
        ASSERT_EQ(run("CUBE", poiseuille_cube(c.lambda, c.n)), 0) << text("kvd.log");
        const double largest = value("E"), rms = std::sqrt(value("S") / value("N"));
        double figure = std::nan("");
        for (const std::string& l : lines("CUBE.DBG"))
            if (const size_t at = l.find(warning); at != std::string::npos)
                figure = std::stod(l.substr(at + warning.size()));
        if (largest > 0.1) {
            ASSERT_TRUE(std::isfinite(figure)) << "off by " << largest << " and not warned";
            EXPECT_GE(figure, rms);
            EXPECT_TRUE(contains("CUBE.DBG", "a larger LAMBDA holds it nearer to incompressible"));
        }
        if (largest < 1e-3) EXPECT_FALSE(std::isfinite(figure)) << "right to " << largest;
        warned_runs += std::isfinite(figure) ? 1 : 0;
    }
    EXPECT_LT(warned_runs, 12) << "a penalty that holds the flow is not warned of";
}

// Axisymmetric Poiseuille flow u = 1 - r^2 in a pipe of radius 1 and length 2, of 3-node
// triangles with no Gauss order given, the profile held at the inlet, the wall at rest, the axis
// (r = 0) a line of symmetry: the centroid rule the rule routine gives for an order below 1
// carries it. Before, the default three mid-side points put a point on the axis, where 1/r has
// no value: "FMFRON(0) found no solution". Shows E, the largest difference from the profile.
TEST_F(FlowRoad, AxisymmetricTrianglesWithNoGaussOrderCarryPoiseuilleFlow) {
    for (int type : {4, 5}) {
        SCOPED_TRACE(type);
        const std::string s =
            "ANALYS 2\nEGROUP 1,13,0,0,1," + std::to_string(type) +
            "\nVISC(1):=1\nDENS(1):=1\nLAMBDA:=1E4\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
            "SF4PT 1,1,2,3,4\nMSF 1,8,4,1,1,3,0\nI:=0\n#LOOP BC ND\nI:=I+1\n"
            "#IF YND(I)<1E-4\nNF I,10,-1,0\n#ENDIF\n#IF YND(I)>0.9999\nNF I,9,-1,0\n"
            "NF I,10,-1,0\n#ENDIF\n#IF XND(I)<1E-4\nNF I,9,-1,1-YND(I)*YND(I)\nNF I,10,-1,0\n"
            "#ENDIF\n#LABEL BC\nSOLVE 0,1,0,0,0,1,0\nI:=0\nE:=0\n#LOOP ERR ND\nI:=I+1\n"
            "E:=MAX(E,ABS(V2(LPU(9)+I)-(1-YND(I)*YND(I))))\n#LABEL ERR\nDISP E\n";
        ASSERT_EQ(run("AXI", s), 0) << text("kvd.log");
        EXPECT_LT(value("E"), 0.01);
    }
}

} // namespace
