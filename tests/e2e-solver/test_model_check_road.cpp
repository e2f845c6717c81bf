// Solves kvd refuses before the run, with a message that says why: a model that would compute
// nothing, an integration rule too coarse for its elements, element forms a phase does not take,
// a phase-change method that does not exist, and steady equations that nothing holds. A batch
// whose solve was refused ends with a non-zero exit status.
#include "kvd_road.hpp"

#include <string>
#include <sys/wait.h>

namespace {

using korvid::e2e::KvdRoad;

using CheckRoad = KvdRoad;

const std::string kSquare = "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n";

TEST_F(CheckRoad, SolvesThatCannotBeRightAreRefused) {
    struct Case {
        const char* what;
        std::string commands;
        const char* message;
        // The message's second line, which says what to do; the first line may also be only
        // the start of the line, whose end names a node of the generated mesh.
        const char* advice = nullptr;
        bool whole = true;
    };
    const std::string heat = "ANALYS 1\nEGROUP 1,12\nMPROP 1,12,1,0,1,0,1,0\n" + kSquare +
                             "MSF 1,4,4,1,1,4,0\n";
    const std::string stress = "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,"
                               "0,0.25,0\n" +
                               kSquare + "MSF 1,2,2,1,1,8,0\nNFCR 4,2,-1,0,0,0\nNFCR 4,3,-1,0,0,0\n";
    // A pipe 10 m long, water driven by 1000 Pa, entering at 90.
    const std::string pipe = "ANALYS 1\nEGROUP 1,1\nRCONST 1,1,0.02,1E-5\nMPROP 1,1,0.6,0,"
                             "4200,0,998,0,0,0,2.1E11,0,0.28,0,0.001,0\nPT 1,0,0\nPT 2,10,0\n"
                             "CR2PT 1,1,2\nMCR 1,10,1,2,1\nNFPT 1,12,-1,1000\nNFPT 2,12,-1,0\n"
                             "NFPT 1,1,-1,90\nHEPI:=1\n";
    const Case cases[] = {
        // A mesh beyond the node capacity makes nothing.
        {"no elements",
         "ANALYS 1\nEGROUP 1,12\n" + kSquare +
             "MSF 1,200,200,1,1,4,0\nNFCR 1,1,-1,0,0,0\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR no elements in the model"},
        // FLOW2D with no formulation given has no flow equations, the only phase asked for.
        {"no equations",
         "ANALYS 2\nEGROUP 1,13\n" + kSquare + "MSF 1,2,2,1,1,4,0\nSOLVE 0,1,0,0,0,5,0\n",
         " ERROR no element takes part in the phases to solve"},
        {"one point for 6-node triangles",
         "ANALYS 1\nEGROUP 1,12\nGAUSS(1):=1\n" + kSquare +
             "MSF 1,2,2,1,1,6,0\nNFCR 1,1,-1,0,0,0\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR Gauss rule  1 of E-group 1 too coarse for the  6-node element     1"},
        {"one point for bilinear quadrilaterals",
         "ANALYS 1\nEGROUP 1,12\nGAUSS(1):=1\n" + kSquare +
             "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,0,0,0\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR Gauss rule  1 of E-group 1 too coarse for the  4-node element     1"},
        // Before: no phase ran, and the batch ended 0 (items 5 to 11 all 0 or left off).
        {"no phase",
         "ANALYS 1\nEGROUP 1,12\n" + kSquare +
             "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,0,0,0\nSOLVE 0,1,0,0,0,0\n",
         " ERROR no phase to solve: every iteration count is 0"},
        // A source and no held or transfer DOF: before, T = 2.397E+06 at every node and exit 0.
        {"steady heat, nothing held",
         "ANALYS 1\nEGROUP 1,12,0,2,0,0,1\nMPROP 1,12,1,0,1,0,1,0\nFUNDEF 1,1\nOHMI:=1\n" +
             kSquare + "MSF 1,4,4,1,1,4,0\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR THER steady: no fixed or transfer DOF on the part of the model with element     "
         "1"},
        // Before: " An equation has no coefficients: check the material data of its elements."
        // from the solver.
        {"6-node triangles in a stress phase",
         "ANALYS 1\nEGROUP 1,12,0,2,0,0\nMPROP 1,12,0,0,0,0,0,0,0,0,2E5,0,0.25,0\n" + kSquare +
             "MSF 1,2,2,1,1,6,0\nNFCR 4,2,-1,0,0,0\nNFCR 4,3,-1,0,0,0\n"
             "SOLVE 0,1,0,0,0,0,0,0,0,0,1\n",
         " ERROR 6-node triangle E     1 adds nothing to the stress phase"},
        {"a phase-change method that does not exist",
         "ANALYS 2\nEGROUP 1,12\nTRANS(1):=1\n" + kSquare +
             "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,110,110,110\nPHASE:=6\nSOLVE 0,1,1,0,0,0,5\n",
         " ERROR PHASE=  6 names no method of phase change",
         "  give 0 (none), 1 (enthalpy) or 2 to 5 (apparent heat capacity)"},
        // Before: the plane answer, and "Elements calculated in XR-Cylindr." in the listing.
        {"an axisymmetric body in the stress phase",
         stress + "AXIS(1):=1\nSOLVE 0,1,0,0,0,0,0,0,0,0,1\n",
         " ERROR E     1 has AXIS= 1 (E-group 1): the stress phase has no axisymmetric form",
         "  it computes plane stress or plane strain only; set AXIS=0 for a plane body"},
        {"a stress switch the element does not know",
         stress + "STRESS(1):=2\nSOLVE 0,1,0,0,0,0,0,0,0,0,1\n",
         " ERROR E     1 has STRESS= 2 (E-group 1): the stress phase has no such form",
         "  set STRESS=0 (plane stress) or STRESS=1 (plane strain)"},
        // Before: 2.4E11 at the outlet, and a residual of 5E-17.
        {"an enthalpy-balanced pipe with a free outlet", pipe + "SOLVE 0,1,0,0,0,30,1\n",
         " ERROR node     11 ends the network at E    10: HEPI=1 books no outflow there (TEMP "
         "status 0 to 20)",
         "  give an outlet a TEMP status of 21 or more, or hold the value of an inlet"},
        // Before: "An equation has no coefficients: check the material data" from the solver.
        {"a network that holds no pressure",
         "ANALYS 1\nEGROUP 1,1\nEGROUP 2,8,0,0,1\nFUNDEF 1,0.001\nRCONST 1,1,0.05,1E-5\n"
         "RCONST 4,8,0,0,0,0,0,0,0.05\nMPROP 1,1,0.6,0,4200,0,998,0,0,0,2.1E11,0,0.28,0,0.001,0\n"
         "PT 1,0,0\nPT 2,1,0\nPT 3,101,0\nCR2PT 1,1,2\nCR2PT 2,2,3\nCR2PT 3,3,1\nACTSET 1,2\n"
         "MCR 1,1,1,2,4\nACTSET 1,1\nMCR 2,2,1,2,1\nNMERGE\nNFPT 3,12,1,0\nSOLVE 0,1,0,0,0,10\n",
         " ERROR FLOW: no pressure is held on the part of the network with element     2 (PIPE2D)",
         "  hold the pressure of a node of it (PRES status -1); a pump joins no pressures across "
         "it"},
        {"a pump into a dead end",
         "ANALYS 1\nEGROUP 1,1\nEGROUP 2,8,0,0,1\nFUNDEF 1,0.001\nRCONST 1,1,0.05,1E-5\n"
         "RCONST 4,8,0,0,0,0,0,0,0.05\nMPROP 1,1,0.6,0,4200,0,998,0,0,0,2.1E11,0,0.28,0,0.001,0\n"
         "PT 1,0,0\nPT 2,1,0\nPT 3,101,0\nCR2PT 1,1,2\nCR2PT 2,2,3\nACTSET 1,2\n"
         "MCR 1,1,1,2,4\nACTSET 1,1\nMCR 2,1,1,2,1\nNMERGE\nNFPT 1,12,-1,0\n"
         "SOLVE 0,1,0,0,0,10\n",
         " ERROR FLOW: no pressure is held on the part of the network with element     2 (PIPE2D)",
         "  hold the pressure of a node of it (PRES status -1); a pump joins no pressures across "
         "it"},
        // Before: the held values kept their given value.
        {"a held value whose function is not defined",
         heat + "FUNDEF 2,1+TIME\nNFCR 1,1,-2,1,1,1\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR TEMP status  -2 of node", "  define function  -2 (FUNDEF or CURDEF), or give the "
         "status -1 (held as given)", false},
        {"a load whose function is not defined",
         heat + "NFCR 1,1,-1,1,1,1\nNFCR 3,1,7,1,1,1\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR TEMP status   7 of node", "  define function   7 (FUNDEF or CURDEF), or give the "
         "status 1 (loaded as given)", false},
        // Before: "No unique solution (a zero pivot)" from the solver.
        {"a material function that is not defined",
         "ANALYS 1\nEGROUP 1,12\nMPROP 1,12,1,1000,1,0,1,0\n" + kSquare +
             "MSF 1,4,4,1,1,4,0\nNFCR 1,1,-1,1,1,1\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR E     1: KX of MPROP group 1 names function    1000, which is not defined",
         "  define it (FUNDEF or CURDEF, numbers -10 to 50) or give 0 for no function"},
        {"a source function that is not defined",
         heat + "HEAT(1):=3\nOHMI:=1\nNFCR 1,1,-1,1,1,1\nSOLVE 0,1,0,0,0,0,1\n",
         " ERROR E     1: HEAT of E-group 1 names function       3, which is not defined",
         "  define it (FUNDEF or CURDEF, numbers -10 to 50) or give 0 for no function"},
        // Before: nothing convected, and " KALVEN: XBOX 0.000E+00 ... 0" in the listing.
        {"convection by characteristics without a box grid",
         "ANALYS 1\nEGROUP 1,12,1\nMPROP 1,12,1,0,1,0,1,0\n" + kSquare +
             "MSF 1,4,4,1,1,4,0\nNFCR 4,1,-1,1,1,1\nHEPI:=2\nSOLVE 0,1,0.1,0,0,0,1\n",
         " ERROR HEPI= 2 convects by characteristics, and the model has no box grid to locate "
         "their feet",
         "  make the grid with BOX before the solve, or set HEPI=0"},
        // Before: the exchange of steady couplings between transient pipes passed 1/DT of its
        // heat (89.4 for 57.5 at the hot outlet of a counter-flow exchanger, DT 100).
        {"steady and transient elements in one phase",
         "ANALYS 1\nEGROUP 1,12,1\nEGROUP 2,12,0\nMPROP 1,12,1,0,1,0,1,0\nPT 1,0,0\nPT 2,1,0\n"
         "PT 3,1,1\nPT 4,0,1\nPT 5,2,0\nPT 6,2,1\nSF4PT 1,1,2,3,4\nSF4PT 2,2,5,6,3\n"
         "ACTSET 1,1\nMSF 1,2,2,1,1,4,0\nACTSET 1,2\nMSF 2,2,2,1,1,4,0\nNMERGE\nNFCR 4,1,-1,1,1,1\n"
         "SOLVE 0,1,0.1,0,0,0,1\n",
         " ERROR THER: steady E     5 (E-group 2) and transient E     1 (E-group 1) weigh 1/DT "
         "apart",
         "  give every E-group of the phase the same TRANS (odd: transient, even: steady)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "$KALVEN.OUT");
        ASSERT_EQ(WEXITSTATUS(run("CHK", c.commands)), 1);
        // The console and the listing both say why, so a batch's user reads it afterwards.
        for (const std::string& where : {console_name(), std::string("CHK.DBG")}) {
            EXPECT_TRUE(c.whole ? has_line(where, c.message) : contains(where, c.message))
                << where;
            if (c.advice != nullptr) EXPECT_TRUE(has_line(where, c.advice)) << where;
            EXPECT_TRUE(contains(where, "Unable execute KALVEN due to error identified by CHECK"))
                << where;
        }
        // Standard error too, for a script that runs the batch.
        EXPECT_TRUE(contains("kvd.log", c.message));
        EXPECT_FALSE(std::filesystem::exists(dir_ / "$KALVEN.OUT"));
    }
}

} // namespace
