// The model exchange on the user's road, kvd headless with the real programs: values at a point
// through the box file right after BOX, streamlines, the characteristics step of KALVEN and
// KALVEND, particles moved by KALVENP, and the groups the mesh programs give new elements.
#include "kvd_road.hpp"

#include <cmath>

namespace korvid::e2e {
namespace {

using Exchange = KvdRoad;

// The box file kvd opens after BOX is the one BRAXEL wrote: a value at a point must not depend
// on whether kvd or the point routine opened it. T = 100 x is linear, so the three-node
// triangle gives it exactly, and dT/dx = 100.
TEST_F(Exchange, ValuesAtAPointRightAfterBox) {
    ASSERT_EQ(kvd("PLATE", plate() + "SOLVE 0,1,0,0,0,0,1\n"
                                     "BOX 0.2\n"
                                     "A:=DOF(1,2,0.37,0.61,0)\n"
                                     "C:=EPA(ETX,0.37,0.61,0)\n"
                                     "CLOSE 6\n"
                                     "B:=DOF(1,2,0.37,0.61,0)\n"
                                     "DISP A,B,C\n"),
              0)
        << text("kvd.log");
    EXPECT_NEAR(shown("PLATE.DBG", "A"), 37.0, 1e-4);
    EXPECT_NEAR(shown("PLATE.DBG", "B"), 37.0, 1e-4);
    EXPECT_NEAR(shown("PLATE.DBG", "C"), 100.0, 1e-3);
    EXPECT_FALSE(contains("snap/10.txt", " DOF not defined"));
}

// Streamlines start at nodes inside the mesh: each start point is located through the box file
// kvd holds open (GSN is a command of the interactive program).
TEST_F(Exchange, StreamlinesStartInsideTheMesh) {
    put("SETUP.CMD", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
                     "SF4PT 1,1,2,3,4\nMSF 1,8,4,1,1,3,0\nI:=0\n#LOOP SET ND\nI:=I+1\n"
                     "V3(LPU(9)+I):=0.3+0.2*YND(I)\nV3(LPU(10)+I):=0.1\n#LABEL SET\nBOX 0.2\n");
    put("typed.input",
        "key ENTER\nline FILE SETUP.CMD,0\nline GSN 0.1,20,10,36,1\nline Q\nkey Y\n");
    ASSERT_EQ(std::system(kvd_line("FLOW", "", 0, "typed.input").c_str()), 0);
    ASSERT_TRUE(has_line("snap/10.txt", " >GSN 0.1,20,10,36,1")) << text("snap/10.txt");
    EXPECT_FALSE(contains("snap/10.txt", " Trajectory out of region"));
    EXPECT_FALSE(contains("snap/10.txt", " All velocities are zero"));
}

// The characteristics step of both solvers: with a uniform velocity of 0.5 along x and a time
// step of 0.5, the profile T = x moves by 0.25, one element to the right (and the inflow nodes
// take the nearest node's old value, 0). The plate conducts almost nothing, so the transient
// step keeps the convected values: T = max(x - 0.25, 0) at every node.
TEST_F(Exchange, SolversConvectAProfileByCharacteristics) {
    for (const char* solve : {"SOLVE", "DSOLVE"}) {
        fs::remove_all(path("snap"));
        ASSERT_EQ(kvd("CHAR", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
                              "SF4PT 1,1,2,3,4\nMSF 1,8,4,1,1,3,0\n"
                              "TRANS(1):=1\nGAUSS(1):=3\nKX(1):=1E-6\nHEPI:=2\n"
                              "I:=0\n#LOOP SET ND\nI:=I+1\nV3(LPU(1)+I):=XND(I)\n"
                              "V3(LPU(9)+I):=0.5\nV3(LPU(10)+I):=0\n#LABEL SET\n"
                              "BOX 0.2\n" +
                                  std::string(solve) +
                                  " 0,1,0.5,1,0,0,1\n"
                                  "E:=0\nI:=0\n#LOOP CHK ND\nI:=I+1\n"
                                  "E:=MAX(E,ABS(V3(LPU(1)+I)-MAX(XND(I)-0.25,0)))\n"
                                  "#LABEL CHK\nDISP E\n"),
                  0)
            << solve << "\n"
            << text("kvd.log");
        EXPECT_TRUE(contains("kvd.log", " BCONVE convective step has changed initial conditions."))
            << solve;
        EXPECT_LT(shown("CHAR.DBG", "E"), 1e-5) << solve;
    }
}

// A particle made with PPT reaches KALVENP and comes back moved. The mesh nodes all carry the
// velocity 0.5 along x, and the particle moves by DT times its mean velocity after each of the
// seven phases of a step: from x = 0.5 to 0.5 + 7 x 0.1 x 0.5 = 0.85.
TEST_F(Exchange, ParticlesMoveWithTheFlow) {
    ASSERT_EQ(kvd("PART", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
                          "PT 5,0.5,0.5\nSF4PT 1,1,2,3,4\nMSF 1,8,4,1,1,4,0\n"
                          "I:=0\n#LOOP SET ND\nI:=I+1\nV2(LPU(9)+I):=0.5\nV2(LPU(10)+I):=0\n"
                          "#LABEL SET\n"
                          "EGROUP 2,19\nRCONST 2,19\nDD(2):=0.6\nPPT 5,5,1\n"
                          "A:=XND(ND+1)\nPSOLVE 0,1,0.1,0,0,0,0\nB:=XND(ND+1)\nDISP A,B\n"),
              0)
        << text("kvd.log");
    EXPECT_NEAR(shown("PART.DBG", "A"), 0.5, 1e-6);
    EXPECT_NEAR(shown("PART.DBG", "B"), 0.85, 1e-5);
    EXPECT_FALSE(contains("$KALVEN.OUT", "There is no node in the particle"));
}

// The mesh programs give the elements they make the active groups (here E-group 2, MP group 3,
// RC group 4), which travel to them with the model and come back.
TEST_F(Exchange, MeshProgramsGiveNewElementsTheActiveGroups) {
    const std::string square = "ANALYS 1\nEGROUP 1,12\nEGROUP 2,12\nPT 1,0,0\nPT 2,1,0\n"
                               "PT 3,1,1\nPT 4,0,1\nCR2PT 1,1,2\nCR2PT 2,2,3\nCR2PT 3,3,4\n"
                               "CR2PT 4,4,1\nCTR 1,4,1,2,3,4\nND 0,0\nND 1,0\nND 1,1\nND 0,1\n"
                               "ACTSET 1,2\nACTSET 2,3\nACTSET 3,4\n";
    const struct {
        const char* program;
        const char* command;
    } cases[] = {{"GRELTAN", "MCT 1,6,6,3,0"}, {"ZENTIK", "MND 1,4,1,3,0,0.5"}};
    for (const auto& c : cases) {
        fs::remove_all(path("snap"));
        ASSERT_EQ(kvd("MESH", square + c.command + "\nWRITE 2,GROUPS\n"), 0) << text("kvd.log");
        ASSERT_TRUE(contains("snap/10.txt", std::string(" Running ") + c.program));
        // Listed elements: number, E-group, MP group, RC group, node count, nodes.
        const std::string listed = found("GROUPS.ELE");
        ASSERT_FALSE(listed.empty()) << c.program;
        int rows = 0;
        for (const std::string& l : lines(listed)) {
            std::istringstream in(l);
            int e = 0, eg = 0, mp = 0, rc = 0;
            if (!(in >> e >> eg >> mp >> rc) || l.find("Number") != std::string::npos) continue;
            ++rows;
            EXPECT_EQ(eg, 2) << c.program << " element " << e;
            EXPECT_EQ(mp, 3) << c.program << " element " << e;
            EXPECT_EQ(rc, 4) << c.program << " element " << e;
        }
        EXPECT_GT(rows, 0) << c.program << "\n" << text(listed);
        fs::remove(path(listed));
    }
}

} // namespace
} // namespace korvid::e2e
