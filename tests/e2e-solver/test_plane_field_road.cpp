// Plane conduction built and solved from kvd: the unit square with a uniform source and cold
// edges against its series solution, by element form, Gauss order and solver program; and the
// heat the thermal phase reports.
#include "kvd_road.hpp"

#include <cmath>
#include <string>

namespace {

using korvid::e2e::KvdRoad;
using korvid::e2e::show_node_value;

// Centre temperature of the unit square with k = 1, source 1 and T = 0 on its edges:
// T = sum over odd m, n of 16 sin(m pi/2) sin(n pi/2) / (pi^4 m n (m^2 + n^2)).
double centre_series() {
    const double pi = 3.14159265358979323846;
    double t = 0.0;
    for (int m = 1; m < 2000; m += 2)
        for (int n = 1; n < 2000; n += 2) {
            const double sm = ((m / 2) % 2 == 0) ? 1.0 : -1.0;
            const double sn = ((n / 2) % 2 == 0) ? 1.0 : -1.0;
            t += 16.0 * sm * sn / (pi * pi * pi * pi * m * n * (double(m) * m + double(n) * n));
        }
    return t;
}

// The square meshed with n x n elements of `nodes` nodes (4 or 8 quadrilaterals, 6 triangles),
// its E-group given `group` after EGROUP 1,12; solved by `solve`. Shows C (the centre value
// times 1000) and N (the element count).
std::string square(int n, int nodes, const std::string& group, const std::string& solve) {
    return "ANALYS 1\nEGROUP 1,12\n" + group +
           "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
           "MSF 1," +
           std::to_string(n) + "," + std::to_string(n) + ",1,1," + std::to_string(nodes) +
           ",0\n"
           "NFCR 1,1,-1,0,0,0\nNFCR 2,1,-1,0,0,0\nNFCR 3,1,-1,0,0,0\nNFCR 4,1,-1,0,0,0\n"
           "KX(1):=1\nFUNDEF 1,1\nHEAT(1):=1\nOHMI:=1\n" +
           solve + " 0,1,0,0,0,0,1\n" + show_node_value("C", 1, 0.5, 0.5, 0.0, 1000.0) +
           "N:=NE\nDISP N\n";
}

using SquareRoad = KvdRoad;

// The forms a user meshes with no Gauss order given, and with one, by both solver programs.
TEST_F(SquareRoad, CentreTemperatureAgainstTheSeries) {
    const double exact = centre_series();
    ASSERT_NEAR(exact, 0.0736714, 1e-7);
    struct Case {
        const char* what;
        int n, nodes;
        const char* group;
        const char* solve;
        double tolerance;
    };
    const Case cases[] = {
        {"8-node quadrilaterals, Gauss order 3", 20, 8, "GAUSS(1):=3\n", "SOLVE", 3e-5},
        {"8-node quadrilaterals, Gauss order 3, double precision", 20, 8, "GAUSS(1):=3\n", "DSOLVE",
         1e-6},
        // No order given: the element's own sufficient rule, not a single point.
        {"8-node quadrilaterals, no Gauss order", 20, 8, "", "SOLVE", 3e-5},
        {"6-node triangles, no Gauss order", 10, 6, "", "SOLVE", 1e-4},
        {"6-node triangles, no Gauss order, double precision", 10, 6, "", "DSOLVE", 1e-4},
        {"4-node quadrilaterals, no Gauss order", 16, 4, "", "SOLVE", 2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(run("SQ", square(c.n, c.nodes, c.group, c.solve)), 0);
        EXPECT_GT(value("N"), 0.0);
        EXPECT_NEAR(value("C") / 1000.0, exact, c.tolerance);
    }
}

// Bilinear elements converge as h^2: halving the element size quarters the error.
TEST_F(SquareRoad, BilinearElementsConvergeAsTheSquareOfTheSize) {
    const double exact = centre_series();
    double error[3] = {};
    const int sizes[3] = {8, 16, 32};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(run("SQ", square(sizes[i], 4, "GAUSS(1):=2\n", "SOLVE")), 0);
        error[i] = std::fabs(value("C") / 1000.0 - exact);
    }
    for (int i = 0; i < 2; ++i) {
        const double ratio = error[i] / error[i + 1];
        EXPECT_GT(ratio, 3.5) << sizes[i];
        EXPECT_LT(ratio, 4.5) << sizes[i];
    }
}

// The thermal phase reports the heat its sources produce: 1 W/m^3 in a plate of 1 m^2 and a
// thickness of 1 m (a unit-square mesh) is 1 W, in the listing's history and on the console.
TEST_F(SquareRoad, ThermalPowerIsTheHeatTheSourcesProduce) {
    ASSERT_EQ(run("SQ", square(8, 4, "", "SOLVE")), 0);
    const std::vector<double> p = powers();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_NEAR(p[2], 1.0, 1e-3);
    EXPECT_TRUE(contains(console_name(), " Calculated POWERS(Elect,Flow,Therm)= 0.0000E+00 "
                                         "0.0000E+00 0.1000E+01"));
}

} // namespace

namespace {

using DofAtPoints = KvdRoad;

// DOF() at every node of the user's guide's quarter ring (20 x 16 x 2 triangles, held at 100 on
// the hole and 20 on the rim, BOX 0.3), those on its boundary included: the node's own value
// (the element of a point's box may stand for the one that holds it: within 1E-2 of T, which
// runs from 20 to 100). Before: 0 at 56 of the 693 nodes, on the hole, the rim and the axes,
// whose boxes' centres lie outside the mesh. A point in the hole still has no value.
TEST_F(DofAtPoints, EveryNodeOfTheRingHasItsValue) {
    std::ifstream guide(KORVID_SOURCE_DIR "/examples/guide/ring.cmd");
    std::stringstream ring;
    ring << guide.rdbuf();
    ASSERT_FALSE(ring.str().empty());
    const std::string check = "N:=0\nI:=0\n#LOOP ALLN ND\nI:=I+1\n"
                              "D:=DOF(TEMP,2,XND(I),YND(I),0)-V2(LPU(TEMP)+I)\n"
                              "#IF ABS(D)>1E-2\nN:=N+1\n#ENDIF\n#LABEL ALLN\n"
                              "H:=DOF(TEMP,2,0.03,0.03,0)\nDISP N,H\n";
    ASSERT_EQ(kvd("RING", ring.str() + check), 0) << text("kvd.log");
    EXPECT_EQ(shown("RING.DBG", "N"), 0.0);
    EXPECT_EQ(shown("RING.DBG", "H"), 0.0);
    // The point in the hole is said with its coordinates.
    EXPECT_TRUE(contains("RING.DBG", " WARNING: DOF() has no value at the point  3.0000E-02  "
                                     "3.0000E-02  0.0000E+00: no element of the mesh holds it"))
        << text("RING.DBG");
}

using FinRoad = KvdRoad;

// A plate fin 0.1 m long and 2 mm thick (KX 200) from a base held at 100, its two faces at
// ALPHA 50 to the surroundings at TE 20, its tip and sides insulated: the fin's closed form
// T = TE + (Tb - TE) cosh(m (L - x)) / cosh(m L), m^2 = 2 ALPHA / (KX HH). With the sources off
// (OHMI 0, the default) the face term 2 ALPHA TE / HH goes with them, and the faces exchange
// with 0: the same form with TE = 0, which the run keeps, saying so once, with the figure that
// bounds the difference (before, "Sources disabled" only, and 75.24 for 79.57 on the case found).
TEST_F(FinRoad, FacesExchangeWithTeOrTheRunSaysTheyDoNot) {
    const double L = 0.1, m = std::sqrt(2 * 50 / (200 * 0.002)), tb = 100;
    const std::string warning =
        " WARNING THER: OHMI=0 turns the sources off: the faces of E     1 (ALPHA 0.500E+02)"
        " exchange heat with 0, not with TE= 0.200E+02";
    for (int ohmi : {0, 1}) {
        SCOPED_TRACE(ohmi);
        const std::string s = "ANALYS 1\nEGROUP 1,12\nRCONST 1,12,0.002,50,20\nKX(1):=200\n"
                              "OHMI:=" +
                              std::to_string(ohmi) +
                              "\nPT 1,0,0\nPT 2,0.1,0\nPT 3,0.1,0.01\nPT 4,0,0.01\n"
                              "SF4PT 1,1,2,3,4\nMSF 1,40,2,1,1,8,0\nNFCR 4,1,-1,100,100,100\n"
                              "SOLVE 0,1,0,0,0,0,1\n" +
                              korvid::e2e::show_node_value("T", 1, L, 0.005, 0, 1);
        ASSERT_EQ(kvd("FIN", s), 0) << text("kvd.log");
        const double te = ohmi == 0 ? 0.0 : 20.0;
        EXPECT_NEAR(shown("FIN.DBG", "T"), te + (tb - te) / std::cosh(m * L), 0.01);
        EXPECT_EQ(has_line("FIN.DBG", warning), ohmi == 0) << text("FIN.DBG");
        if (ohmi == 0)
            EXPECT_TRUE(has_line("FIN.DBG", "    The temperatures may be off by up to 0.200E+02;"
                                            " OHMI=1 makes the faces exchange with TE (and turns"
                                            " the other sources on)."));
    }
}

} // namespace
