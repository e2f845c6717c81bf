// Values at points from kvd (DOF() through the box index): a field the elements hold exactly is
// read exactly at any point, on meshes of the plane forms kvd meshes, as each element's own shape
// functions give it. Before, elements of other than 3 nodes gave the inverse-distance weighting
// of their nodes (1.391279 for 1.4 at (0.3, 0.4) of VX = 1 + y on 4-node elements).
#include "kvd_road.hpp"

#include <cmath>
#include <random>
#include <string>

namespace {

using korvid::e2e::KvdRoad;
using PointValuesRoad = KvdRoad;

using korvid::e2e::num;

// The quadrilateral region of corners c, meshed n x n in elements of `nodes` nodes, its TEMP
// results (set 2) the field `f` of XND(I), YND(I); shows E, the largest difference between DOF()
// and the field `g` (the same field in X, Y) at the points.
std::string model(const double (&c)[4][2], int n, int nodes, const std::string& f,
                  const std::vector<std::array<double, 2>>& points) {
    std::string s = "ANALYS 1\nEGROUP 1,12\n";
    for (int k = 0; k < 4; ++k)
        s += "PT " + std::to_string(k + 1) + "," + num(c[k][0]) + "," + num(c[k][1]) + "\n";
    s += "SF4PT 1,1,2,3,4\nMSF 1," + std::to_string(n) + "," + std::to_string(n) + ",1,1," +
         std::to_string(nodes) + ",0\nI:=0\n#LOOP SET ND\nI:=I+1\nX:=XND(I)\nY:=YND(I)\n"
         "V2(LPU(TEMP)+I):=" + f + "\n#LABEL SET\nBOX 0.5\nE:=0\n";
    for (const auto& p : points)
        s += "X:=" + num(p[0]) + "\nY:=" + num(p[1]) + "\nE:=MAX(E,ABS(DOF(TEMP,2,X,Y,0)-(" + f +
             ")))\n";
    return s + "DISP E\n";
}

// Random points of the region of corners c: the bilinear map of the unit square.
std::vector<std::array<double, 2>> points_in(const double (&c)[4][2], std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.02, 0.98);
    std::vector<std::array<double, 2>> p;
    for (int k = 0; k < 12; ++k) {
        const double u = unit(random), v = unit(random);
        const double w[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
        std::array<double, 2> x{0, 0};
        for (int i = 0; i < 4; ++i) x[0] += w[i] * c[i][0], x[1] += w[i] * c[i][1];
        p.push_back(x);
    }
    return p;
}

TEST_F(PointValuesRoad, FieldsTheElementsHoldAreReadExactlyAtAnyPoint) {
    std::mt19937 random(6012);
    std::uniform_real_distribution<double> coefficient(-3, 3);
    // A distorted region, where every form holds a linear field; the unit square, where the
    // quadrilaterals' cells are rectangles and hold x y too.
    const double skewed[4][2] = {{0, 0}, {2, 0.3}, {2.4, 1.8}, {0.2, 1.5}};
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // (kvd's mesher makes no 9-node elements; their map is inverted in the felib tests.)
    for (int nodes : {3, 4, 6, 8})
        for (bool bilinear : {false, true}) {
            if (bilinear && (nodes == 3 || nodes == 6)) continue;
            const double a = coefficient(random), b = coefficient(random),
                         c = coefficient(random), d = coefficient(random);
            const std::string f = num(a) + "+" + num(b) + "*X+" + num(c) + "*Y" +
                                  (bilinear ? "+" + num(d) + "*X*Y" : "");
            const auto& region = bilinear ? square : skewed;
            const int n = 3 + int(random() % 5);
            SCOPED_TRACE(std::to_string(nodes) + "-node elements, " + std::to_string(n) +
                         " x " + std::to_string(n) + ", field " + f);
            ASSERT_EQ(kvd("PV", model(region, n, nodes, f, points_in(region, random))), 0)
                << text("kvd.log");
            // Single precision of values of some 10.
            EXPECT_LT(shown("PV.DBG", "E"), 2e-5 * (std::fabs(a) + 3 * (std::fabs(b) +
                                                     std::fabs(c) + std::fabs(d))))
                << text("RUN.CMD");
        }
}

// The case as found: VX = 1 + y given as initial values on 4-node elements, read at (0.3, 0.4).
TEST_F(PointValuesRoad, TheVelocityOfBilinearCellsAtAPoint) {
    const std::string s = "ANALYS 2\nEGROUP 1,13\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                          "SF4PT 1,1,2,3,4\nMSF 1,3,3,1,1,4,0\nFUNDEF 1,1+YY\nINITIA 9,1\n"
                          "BOX 0.5\nU:=DOF(VX,3,0.3,0.4,0)\nDISP U\n";
    ASSERT_EQ(kvd("VX", s), 0) << text("kvd.log");
    EXPECT_NEAR(shown("VX.DBG", "U"), 1.4, 1e-6) << text("VX.DBG");
}

} // namespace
