// Solves kvd refuses before the run, with a message that says why: a model that would compute
// nothing, an integration rule too coarse for its elements, element forms a phase does not take,
// a phase-change method that cannot solve melting, and steady equations that nothing holds. A batch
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
    };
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
        {"apparent heat capacity",
         "ANALYS 2\nEGROUP 1,12\nTRANS(1):=1\n" + kSquare +
             "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,110,110,110\nPHASE:=2\nSOLVE 0,1,1,0,0,0,5\n",
         " ERROR PHASE=  2 misses the latent heat of a sharp melting point; use PHASE=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "$KALVEN.OUT");
        ASSERT_EQ(WEXITSTATUS(run("CHK", c.commands)), 1);
        // The console and the listing both say why, so a batch's user reads it afterwards.
        for (const std::string& where : {console_name(), std::string("CHK.DBG")}) {
            EXPECT_TRUE(has_line(where, c.message)) << where;
            EXPECT_TRUE(contains(where, "Unable execute KALVEN due to error identified by CHECK"))
                << where;
        }
        EXPECT_FALSE(std::filesystem::exists(dir_ / "$KALVEN.OUT"));
    }
}

} // namespace
