// OPTION, ACCURA, SOLVE, BOX, VALUE, TRUSS, T and TCLEAR through the executor.
#include "runs_fixture.hpp"

#include "core/element_groups.hpp"
#include "rtd/mop.hpp"
#include "structural/truss_energy.hpp"

using namespace korvid;
using namespace korvid::core;
using Lines = std::vector<std::string>;

namespace {

class RunCommands : public korvid::test::RunsTest {
  protected:
    // One element from node 1 at the origin to node 2 at x = 1.
    static void bar() {
        ND = 2;
        NE = 1;
        XND(2) = 1.0f;
        IUE(1) = 1;
        IUE(2) = 2;
        LUE(2) = 2;
        MUE(1) = 2;
    }
};

TEST_F(RunCommands, OptionStoresTheSwitches) {
    RALG(5) = 0.7f;
    MenuMode = 3;
    exec("OPTION 1.5,-9.81,2,1,0,2,1,20,1E-9,0.8,1E6,0.5,3,0.9,2,1,1,1E-4,2E-4,1,2,3,4,5,6,7,99");
    EXPECT_EQ(RALG(1), 1.5f);
    EXPECT_FLOAT_EQ(RALG(2), -9.81f);
    EXPECT_EQ(RALG(30), 2.0f);
    EXPECT_EQ(IALG(4), 1);
    EXPECT_EQ(IALG(5), 0);
    EXPECT_EQ(RALG(5), 0.7f) << "upwinding off keeps its factor";
    EXPECT_EQ(IALG(6), 2);
    EXPECT_EQ(IALG(9), 1);
    EXPECT_EQ(IALG(7), 20);
    EXPECT_FLOAT_EQ(RALG(6), 1e-9f);
    EXPECT_FLOAT_EQ(RALG(7), 0.8f);
    EXPECT_EQ(RALG(9), 1e6f);
    EXPECT_EQ(RALG(24), 0.5f);
    EXPECT_EQ(RALG(31), 3.0f);
    EXPECT_FLOAT_EQ(RALG(38), 0.9f);
    EXPECT_EQ(IALG(3), 2);
    EXPECT_EQ(IALG(10), 1);
    EXPECT_EQ(IALG(11), 1);
    EXPECT_FLOAT_EQ(RALG(11), 1e-4f);
    EXPECT_FLOAT_EQ(RALG(15), 2e-4f);
    for (int32_t p = 1; p <= 7; ++p) EXPECT_EQ(IALG(20 + p), p);
    EXPECT_EQ(MenuMode(), 1);
    EXPECT_FALSE(listing->lines.empty()) << "the check writes its report";
    exec("OPTION 0,0,0,0,0.25");
    EXPECT_EQ(IALG(5), 1);
    EXPECT_FLOAT_EQ(RALG(5), 0.25f);
}

TEST_F(RunCommands, AccuraStoresTheTolerances) {
    exec("ACCURA 1,2,3,4,5,6,7,8,9,10");
    for (int32_t i = 1; i <= 10; ++i) EXPECT_EQ(RALG(10 + i), float(i));
}

TEST_F(RunCommands, SolveRefusedByTheCheckStartsNothing) {
    install_here();
    fake_program("KALVEN");
    fake_program("KALVEND");
    bar();
    IEGE(1) = 9; // no such group
    MenuMode = 3;
    // The refused line leaves the iteration counts of the phases as they were.
    for (int32_t p = 1; p <= 7; ++p) IALG(20 + p) = 10 + p;
    for (const char* line : {"SOLVE 0,1,1,0,1,2,3,4,5,6,7", "DSOLVE 0,1,1,0,1,2,3,4,5,6,7"}) {
        console->lines.clear();
        exec(line);
        EXPECT_EQ(console->lines.back(),
                  " Unable execute KALVEN due to error identified by CHECK routine");
        for (int32_t p = 1; p <= 7; ++p) EXPECT_EQ(IALG(20 + p), 10 + p) << line;
    }
    EXPECT_FALSE(exists("ran.txt"));
    EXPECT_EQ(MenuMode(), 3);
}

TEST_F(RunCommands, TimeStepsMakeTheTimeColumn) {
    rtd::IROW1 = 5;
    rtd::IROW2 = 7;
    exec("T 10000,0.5");
    EXPECT_EQ(STEP(), 10000);
    EXPECT_EQ(DT(), 0.5f);
    EXPECT_EQ(NTC(), kMaxObsRows);
    EXPECT_EQ(MOP(1, 1), 0.0f);
    EXPECT_EQ(MOP(8192, 1), 4095.5f);
    EXPECT_EQ(rtd::IROW1(), 1);
    EXPECT_EQ(rtd::IROW2(), kMaxObsRows);
    EXPECT_EQ(QTC(1), 1);
    MOP(5, 2) = 3.0f;
    exec("TSTEP 4,1");
    EXPECT_EQ(MOP(4, 1), 3.0f);
    EXPECT_EQ(MOP(5, 1), 2.0f) << "rows past the new count keep their time";
    EXPECT_EQ(MOP(5, 2), 3.0f) << "other columns are not touched";
}

TEST_F(RunCommands, TclearZeroesColumnsWithinTheRows) {
    exec("T 3,1");
    for (int32_t c = 1; c <= 10; ++c)
        for (int32_t i = 1; i <= 4; ++i) MOP(i, c) = 7.0f;
    QTC(2) = 3;
    exec("TCLEAR 3,2");
    EXPECT_EQ(MOP(1, 2), 7.0f);
    exec("TCLEAR 2,2");
    EXPECT_EQ(MOP(3, 2), 0.0f);
    EXPECT_EQ(MOP(4, 2), 7.0f) << "only rows 1..NTC";
    EXPECT_EQ(MOP(1, 3), 7.0f);
    EXPECT_EQ(QTC(2), 3);
    // Columns beyond the matrix name nothing: the line is refused and clears nothing.
    exec("TCLEAR -5,99");
    EXPECT_EQ(MOP(3, 3), 7.0f);
    exec("TCLEAR 1,10");
    for (int32_t c = 1; c <= 10; ++c) EXPECT_EQ(MOP(3, c), 0.0f);
    EXPECT_EQ(NTC(), 3);
}

TEST_F(RunCommands, ValueTakesATypedNumber) {
    console->echo = true;
    console->input = {"2.5", "12", "abc", "x"};
    exec("VALUE DT");
    EXPECT_EQ(DT(), 2.5f);
    // The typed value is shown once, by the console's reader.
    EXPECT_EQ(console->lines.at(0), " Specify value DT=      2.5");
    exec("ASSIGN STEP");
    EXPECT_EQ(STEP(), 12);
    exec("VALUE DT");
    EXPECT_EQ(console->lines.back(), " Incorrect real number (check keyboard setting)");
    EXPECT_EQ(DT(), 2.5f);
    exec("VALUE STEP");
    EXPECT_EQ(console->lines.back(), " Incorrect integer number (check keyboard setting)");
    // An expression names no variable: nothing is read.
    console->input = {"5"};
    exec("VALUE 1+2");
    EXPECT_EQ(console->input.size(), 1u);
}

// A bar from the fixed node 1 to node 2, pulled along x at node 2: the energy is least at the
// elongation F L / (E A).
TEST_F(RunCommands, TrussSearchKeepsTheBestTrial) {
    bar();
    structural::EX(1) = 1000.0f;
    structural::AREA(1) = 1.0f;
    for (int32_t k : {2, 3}) IPU(dof_index(k, 1)) = -1;
    IPU(dof_index(2, 2)) = 1;
    V1(dof_index(2, 2)) = 10.0f;
    exec("TRUSS 3000,0.004");
    EXPECT_NEAR(V3(dof_index(2, 2)), 0.01f, 0.002f);
    EXPECT_EQ(V3(dof_index(2, 1)), 0.0f) << "fixed DOFs stay";
    // The listing holds each improvement twice: list-directed, then formatted.
    ASSERT_GE(listing->lines.size(), 2u);
    EXPECT_NE(listing->lines[0].find("Trial:"), std::string::npos);
    EXPECT_EQ(listing->lines[1].substr(0, 22), " Trial:      1 Energy=");
    EXPECT_TRUE(plotted("DEFPLOT 2 3"));
    // No trial is no search: the line is refused and draws nothing.
    plots().clear();
    listing->lines.clear();
    exec("TRUSS 0,0.1");
    EXPECT_FALSE(plotted("DEFPLOT 2 3"));
}

TEST_F(RunCommands, BoxRunsTheBoxingProgramAndListsTheGrid) {
    install_here();
    fake_program("BRAXEL");
    setr(BOXGRID.first, 0.5f);
    setr(BOXGRID.first + 2, 0.25f);
    seti(BOXGRID.first + 3, 12);
    answer("BRAXEL", 0);
    setr(BOXGRID.first, 0.0f);
    exec("BOX 0.3");
    EXPECT_EQ(ran(), Lines{"BRAXEL"});
    EXPECT_EQ(RALG(22), 0.3f);
    EXPECT_TRUE(console->has(" BOX-RATIO= 0.300"));
    EXPECT_EQ(MenuMode(), 1);
    ASSERT_EQ(listing->lines.size(), 4u);
    EXPECT_EQ(listing->lines[0], " BOXING RATIO 0.300");
    EXPECT_EQ(listing->lines[1], " X:   12  0.500E+00  0.250E+00");
    EXPECT_EQ(listing->lines[3].substr(0, 8), " Z:    0");
}

} // namespace
