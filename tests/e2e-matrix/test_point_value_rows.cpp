// DOF() and EPA() at points of curved elements, of a plane model without thickness and of a
// network along one axis, through kvd's BOX: the value of the element that holds the point, by
// its own map, whatever the boxes' size; a point that no element holds is said, never given a
// value carried out of the mesh.
#include "../e2e-solver/kvd_road.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace korvid::e2e {
namespace {

using PointValueRows = KvdRoad;

// T = 1 + 2x + 3y on every node: each element's own map reads it exactly anywhere in it.
const std::string kLinearField = "I:=0\n#LOOP NOD ND\nI:=I+1\n"
                                 "V3(LPU(TEMP)+I):=1+2*XND(I)+3*YND(I)\n#LABEL NOD\n";

double field(double x, double y) { return 1 + 2 * x + 3 * y; }

// An 8-node square whose right side bulges to x = 2.2 at y = 1 (x = 2 + 0.2 (1 - (y - 1)^2)),
// and a 6-node triangle whose long side bulges through (1.2, 1.2). A point between a side's
// chord and the side lies in the element; one beyond the side in none. Before: 0 with "no
// element of the mesh holds it" inside, and at BOX 0.3 a value carried out of the mesh.
TEST_F(PointValueRows, PointsNearCurvedSidesTakeTheElementsOwnMap) {
    struct Case {
        const char* what;
        std::string mesh;
        double inside[2], outside[2];
    };
    const Case cases[] = {
        {"8-node quadrilateral",
         "ND 0,0\nND 2,0\nND 2,2\nND 0,2\nND 1,0\nND 2.2,1\nND 1,2\nND 0,1\nE 8,1,2,3,4,5,6,7,8\n",
         {2.13, 0.5},
         {2.17, 0.5}},
        {"6-node triangle",
         "ND 0,0\nND 2,0\nND 0,2\nND 1,0\nND 1.2,1.2\nND 0,1\nE 6,1,2,3,4,5,6\n",
         {1.64, 0.64},
         {1.67, 0.66}},
    };
    for (const Case& c : cases)
        for (const char* ratio : {"0.3", "0.1", "0.05"}) {
            SCOPED_TRACE(std::string(c.what) + " BOX " + ratio);
            auto at = [](const char* name, const double (&p)[2]) {
                return std::string(name) + ":=DOF(TEMP,3," + std::to_string(p[0]) + "," +
                       std::to_string(p[1]) + ",0)\n";
            };
            ASSERT_EQ(WEXITSTATUS(kvd("CV", "ANALYS 1\nEGROUP 1,12\n" + c.mesh + kLinearField +
                                                "BOX " + ratio + "\n" + at("A", c.inside) +
                                                at("B", c.outside) + "DISP A,B\n")),
                      0)
                << text("kvd.log");
            EXPECT_NEAR(shown("CV.DBG", "A"), field(c.inside[0], c.inside[1]), 1e-5)
                << text("CV.DBG");
            EXPECT_EQ(shown("CV.DBG", "B"), 0.0);
            EXPECT_TRUE(contains("CV.DBG", ": no element of the mesh holds it; its value is 0"));
            EXPECT_EQ(text("CV.DBG").find("WARNING"), text("CV.DBG").rfind("WARNING"))
                << "only the outside point is said";
        }
}

// A plane model whose thickness HH is 0 is boxed all the same: its elements hold the points of
// their section. Before: every box 0, and DOF() found no element anywhere.
TEST_F(PointValueRows, APlaneModelWithoutThicknessIsBoxed) {
    ASSERT_EQ(WEXITSTATUS(kvd("HH", "ANALYS 1\nEGROUP 1,12\nRCONST 1,12,0\nPT 1,0,0\nPT 2,1,0\n"
                                    "PT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\nMSF 1,4,4,1,1,4,0\n" +
                                    kLinearField +
                                    "BOX\nT:=DOF(TEMP,3,0.3,0.4,0)\nDISP T\n")),
              0)
        << text("kvd.log");
    EXPECT_NEAR(shown("HH.DBG", "T"), field(0.3, 0.4), 1e-5) << text("HH.DBG");
    EXPECT_FALSE(contains("HH.DBG", "WARNING"));
}

// The pump network of the example laid along the x axis: the pump, whose width is its volume's
// (none here), sizes no box across it and is entered with a width of its own. Before: "element
// 1 has no extent along Y", no box, DOF() 0. The pressure between the pipes' nodes is the
// pipes' linear one.
TEST_F(PointValueRows, ANetworkAlongOneAxisIsBoxed) {
    std::ifstream in(KORVID_SOURCE_DIR "/examples/pipe_network.cmd");
    std::stringstream s;
    s << in.rdbuf();
    std::string model = s.str();
    const std::string bend = "PT 5,151,50", straight = "PT 5,151,0";
    model.replace(model.find(bend), bend.size(), straight);
    // Node 3 of pipe 1 at x = 101, node 2 at x = 1: the pressure at x = 51 is their mean.
    model += "BOX\nT:=DOF(PRES,2,51,0,0)\nU:=0.5*(DOF(PRES,2,1,0,0)+DOF(PRES,2,101,0,0))\n"
             "DISP T,U\n";
    ASSERT_EQ(WEXITSTATUS(kvd("NA", model)), 0) << text("kvd.log");
    EXPECT_GT(shown("NA.DBG", "T"), 0.0);
    EXPECT_NEAR(shown("NA.DBG", "T"), shown("NA.DBG", "U"), 1e-4 * shown("NA.DBG", "U"));
    EXPECT_FALSE(contains("NA.DBG", "ERROR")) << text("NA.DBG");
}

// The bent network of the example: its pipes size the boxes along their own axes, not by their
// diameters across them (before: boxes of 9 mm across 50 m, 21 million of them, 336 MB), and
// are entered wide enough for every box they pass through. Shows the box counts the listing
// has, the pressure DOF() gives at the bend's node and the node's own, and DOF() halfway along
// the bent pipe's first leg beside the mean of its ends' values.
TEST_F(PointValueRows, ABentNetworkIsBoxedByItsPipesLengths) {
    std::ifstream in(KORVID_SOURCE_DIR "/examples/pipe_network.cmd");
    std::stringstream s;
    s << in.rdbuf();
    const std::string model =
        s.str() +
        "BOX\nB:=DOF(PRES,2,151,50,0)\nI:=0\n#LOOP N ND\nI:=I+1\n"
        "#IF ABS(XND(I)-151)+ABS(YND(I)-50)<1E-3\nN:=V2(LPU(PRES)+I)\n#ENDIF\n#LABEL N\n"
        "M:=DOF(PRES,2,126,25,0)\nU:=0.5*(DOF(PRES,2,101,0,0)+N)\nDISP B,N,M,U\n";
    ASSERT_EQ(WEXITSTATUS(kvd("NB", model)), 0) << text("kvd.log");
    int64_t boxes = 1;
    for (const char* axis : {" X:", " Y:", " Z:"})
        for (const std::string& l : lines("NB.DBG"))
            if (l.rfind(axis, 0) == 0) boxes *= std::stoll(l.substr(3, 5));
    EXPECT_LT(boxes, 10000) << text("NB.DBG");
    EXPECT_GT(shown("NB.DBG", "N"), 0.0);
    EXPECT_EQ(shown("NB.DBG", "B"), shown("NB.DBG", "N"));
    EXPECT_NEAR(shown("NB.DBG", "M"), shown("NB.DBG", "U"), 1e-3 * shown("NB.DBG", "U"));
    EXPECT_FALSE(contains("NB.DBG", "ERROR")) << text("NB.DBG");
}

} // namespace
} // namespace korvid::e2e
