// Steady steps that solve the flow and the heat of a buoyant cavity by turns: a run that ends
// before they settle warns, on the listing and standard error, with the last step's change and
// the distance to the settled fields it points to; that figure bounds the error of the answer
// against the settled one. The listing says that buoyancy acts.
#include "kvd_road.hpp"

#include <cmath>
#include <string>

namespace {

using korvid::e2e::KvdRoad;
using CoupledStepsRoad = KvdRoad;

// A square cavity, Ra 1E4 at Pr 1, heated on the left and cooled on the right, walls at rest;
// U is the largest vertical speed.
std::string cavity(int steps) {
    std::string s = "ANALYS 2\nEGROUP 1,13,0,0,0,1\nVISC(1):=1\nDENS(1):=1\nKX(1):=1\nCP(1):=1\n"
                    "BETA(1):=1E4\nGY:=-1\nCONV:=1\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                    "SF4PT 1,1,2,3,4\nMSF 1,6,6,1,1,6,0\n";
    for (int c = 1; c <= 4; ++c)
        for (int d : {9, 10})
            s += "NFCR " + std::to_string(c) + "," + std::to_string(d) + ",-1,0,0,0\n";
    s += "NFPT 1,12,-1,0\nNFCR 4,1,-1,1,1,1\nNFCR 2,1,-1,0,0,0\nSOLVE 0," +
         std::to_string(steps) +
         ",0,0,0,20,5\nU:=0\nI:=0\n#LOOP NOD ND\nI:=I+1\nU:=MAX(U,ABS(V2(LPU(VY)+I)))\n"
         "#LABEL NOD\nDISP U\n";
    return s;
}

// The figure of " The fields may be off by up to about X of their size", NaN when none.
double bound_in(const std::string& text) {
    const std::string head = "The fields may be off by up to about";
    const size_t at = text.find(head);
    return at == std::string::npos ? std::nan("") : std::stod(text.substr(at + head.size()));
}

TEST_F(CoupledStepsRoad, UnsettledSteadyStepsWarnWithABoundOfTheirError) {
    const std::string warning = " WARNING: the phases have not settled: the last of ";
    ASSERT_EQ(WEXITSTATUS(run("CAV", cavity(60))), 0) << text("kvd.log");
    const double settled = value("U");
    ASSERT_GT(settled, 1.0) << "buoyancy drives the flow";
    EXPECT_FALSE(contains("CAV.DBG", warning));
    // Before: " Natural convection (BUOY=0) disabled" while buoyancy drove the flow.
    EXPECT_TRUE(has_line("CAV.DBG", " Natural convection (BETA) enabled Gx=  0.00 Gy= -1.00 Gz=  "
                                    "0.00"));
    // Each field's figure is its own. At 5 steps the velocities' changes still grow: no figure
    // covers them (before, the temperature's 0.219 was said of all the fields). At 2 steps the
    // velocities' only earlier change is the one from zero, which shows no rate either.
    for (int steps : {2, 5, 10, 20}) {
        SCOPED_TRACE(steps);
        ASSERT_EQ(WEXITSTATUS(run("CAV", cavity(steps))), 0) << text("kvd.log");
        for (const std::string& where : {std::string("CAV.DBG"), std::string("kvd.log")})
            EXPECT_TRUE(contains(where, warning + std::to_string(steps) + " steady steps changed"))
                << where;
        const double bound = bound_in(text("CAV.DBG"));
        if (steps <= 5) {
            EXPECT_TRUE(std::isnan(bound)) << text("CAV.DBG");
            EXPECT_TRUE(contains("CAV.DBG", "    The changes of VX   VY   "))
                << text("CAV.DBG");
            continue;
        }
        ASSERT_TRUE(std::isfinite(bound)) << text("CAV.DBG");
        EXPECT_LE(std::fabs(value("U") - settled) / settled, bound);
    }
    // One step from the start fields changes them whole, and shows nothing of how far the
    // phases are from settled: the warning gives no figure and no falling changes.
    ASSERT_EQ(WEXITSTATUS(run("CAV", cavity(1))), 0) << text("kvd.log");
    EXPECT_TRUE(contains("CAV.DBG", warning + "1 steady steps changed")) << text("CAV.DBG");
    EXPECT_TRUE(has_line("CAV.DBG", "    One step cannot show whether they settle: the change of "
                                    "a second step does."))
        << text("CAV.DBG");
    EXPECT_FALSE(contains("CAV.DBG", "do not fall")) << text("CAV.DBG");
}

} // namespace
