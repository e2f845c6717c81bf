// Detector responses of elements whose node counts the point patterns had left out, on the
// user's road: a command file builds the element and its source, DETDEF and DETDOF run DORVEX1
// for one row of the observation matrix.
#include "kvd_folder.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdDetectors = KvdFolder;

// Node n at (x, y, z), by assignments as a user types them.
std::string node(int n, double x, double y, double z) {
    const std::string i = "(" + std::to_string(n) + "):=";
    return "XND" + i + std::to_string(x) + "\nYND" + i + std::to_string(y) + "\nZND" + i +
           std::to_string(z) + "\n";
}

// A source of TEMP 2 at every node; detector 1 on the x axis looking back at the origin from
// x = 1.2, its back point 0.2 further; DETDOF by the single-ray kernel into column 2 of row 1.
std::string source_and_detector(int nodes) {
    std::string s;
    for (int n = 1; n <= nodes; ++n) s += "V3(" + std::to_string(n) + "):=2\n";
    return s + "DETDEF 1,1.2,0,0,1.4,0,0,0.1,10,2,50;\nDETDOF 1,0.8,0,3,1,1,2,1;\nDISP C2(1)\n";
}

// The response of a small source of density 2 and volume v at the origin: the single ray along
// the axis, attenuated over Z = 1.2 and spread over the sphere of radius Z + 0.2.
double small_source(double v) { return 2 * v * std::exp(-0.8 * 1.2) / (12.564 * 1.4 * 1.4); }

TEST_F(KvdDetectors, PlaneElementOfFiveNodesAndBrickRespond) {
    const double h = 0.01; // half the side of the square and of the cube
    const struct {
        const char* name;
        std::string model;
        int nodes;
        double volume;
    } cases[] = {
        {"plane element of five nodes, 0.02 thick",
         "EGROUP 1,PLANE2D;\nRCONST 1,PLANE2D,0.02;\nND:=5\n" + node(1, -h, -h, 0) +
             node(2, h, -h, 0) + node(3, h, h, 0) + node(4, -h, h, 0) + node(5, 0, -h, 0) +
             "E 5,1,2,3,4,5;\n",
         5, 2 * h * 2 * h * 0.02},
        {"brick",
         "EGROUP 1,SOLID;\nND:=8\n" + node(1, -h, -h, -h) + node(2, h, -h, -h) + node(3, h, h, -h) +
             node(4, -h, h, -h) + node(5, -h, -h, h) + node(6, h, -h, h) + node(7, h, h, h) +
             node(8, -h, h, h) + "E 8,1,2,3,4,5,6,7,8;\n",
         8, 8 * h * h * h},
    };
    for (const auto& c : cases) {
        put("run.cmd", "ANALYS 2;\n" + c.model + source_and_detector(c.nodes));
        std::filesystem::remove(dir_ / "T.DBG");
        std::filesystem::remove(dir_ / "T.SES");
        ASSERT_EQ(kvd("T run.cmd"), 0) << text("kvd.log");
        EXPECT_TRUE(holds("snap/10.txt", " Running DORVEX1.EXE")) << c.name;
        const std::vector<std::string> shown = lines_with("T.DBG", " C2(1) =");
        ASSERT_EQ(shown.size(), 1u) << c.name << "\n" << text("T.DBG");
        const double expected = small_source(c.volume);
        EXPECT_NEAR(std::stod(shown[0].substr(8)), expected, 2e-3 * expected) << c.name;
    }
}

} // namespace
