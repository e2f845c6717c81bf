// SOLVE through the executor with the real KALVEN: steady conduction through a plane wall comes
// back linear between its faces.
#include "runs_fixture.hpp"

#include "core/element_groups.hpp"

#include <fstream>

using namespace korvid;
using namespace korvid::core;

namespace {

using SolveRun = korvid::test::RunsTest;

TEST_F(SolveRun, PlaneWallConductionComesBack) {
    cmdline::set_install_folder(KALVEN_BIN_DIR);
    ProblemName.set("WALL");
    EGTAB(1, kEgEname) = 12; // PLANE2D
    MPTAB(1, 1) = 2.0f;      // KX
    for (int32_t n = 1; n <= 8; ++n) {
        XND(n) = float((n - 1) % 4);
        YND(n) = float((n - 1) / 4);
    }
    ND = 8;
    for (int32_t c = 1; c <= 3; ++c) {
        const int32_t nodes[] = {c, c + 1, c + 5, c + 4};
        for (int32_t k = 0; k < 4; ++k) IUE(4 * (c - 1) + k + 1) = nodes[k];
        LUE(c + 1) = 4 * c;
        MUE(c) = 4;
    }
    NE = 3;
    for (auto [n, t] : {std::pair{1, 100.0f}, {5, 100.0f}, {4, 40.0f}, {8, 40.0f}}) {
        IPU(dof_index(1, n)) = -1;
        V1(dof_index(1, n)) = t;
    }
    // One step, the thermal phase only.
    exec("SOLVE 0,1,1,0,0,0,1,0,0,0,0");
    ASSERT_EQ(ENDC(), 0) << slurp("$KALVEN.OUT");
    EXPECT_TRUE(console->has(" Running KALVEN.EXE (single precision frontal solver)"));
    EXPECT_TRUE(console->has(" Calculated POWERS(Elect,Flow,Therm)="));
    EXPECT_TRUE(plotted("CHECKRES 0 0"));
    EXPECT_EQ(MenuMode(), 1);
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_NEAR(V3(dof_index(1, n)), 100.0f - 20.0f * XND(n), 1e-3f) << n;
    EXPECT_TRUE(exists("WALL.OUT"));
}

} // namespace
