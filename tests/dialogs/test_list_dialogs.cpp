// The list dialogs of real constants, functions and tables driven by scripted answers.
#include "dialog_fixture.hpp"

using namespace dialog_test;

namespace {

// Box of row r (1..13) and group g (1..8) of the real-constant list.
int rc_box(int r, int g) { return dlg::kRconstListRowTable[size_t(r - 1)].box[size_t(g - 1)]; }
int tx(int i, int j) { return dlg::kTableXBox[size_t(i - 1)][size_t(j - 1)]; }
int ty(int i, int j) { return dlg::kTableYBox[size_t(i - 1)][size_t(j - 1)]; }

} // namespace

TEST_F(PanelTest, RconstListShowsByConstantAndRaisingTheCountReadsBlankBoxesAsZero) {
    core::NRC = 2;
    for (int g = 1; g <= 4; ++g)
        for (int c = 1; c <= 30; ++c) core::RCTAB(g, c) = float(10 * g + c);
    // Row 11 shows RA, constant 9.
    const Shown s = run(
        "dialog 1217=4; press 1\n", dlg::kRconstListDialog, [] { dlg::DRCONST(0); },
        {1217, rc_box(11, 1), rc_box(9, 2), rc_box(1, 3)}, {}, png("dialog-104"));
    EXPECT_EQ(s.text_of(1217), "4"); // as typed
    EXPECT_EQ(s.text_of(rc_box(11, 1)), " 0.190E+02");
    EXPECT_EQ(s.text_of(rc_box(9, 2)), " 0.300E+02"); // DUDY, constant 10 of group 2
    EXPECT_EQ(s.text_of(rc_box(1, 3)), "");
    EXPECT_TRUE(s.enabled_of(rc_box(1, 3)));
    EXPECT_EQ(core::NRC(), 4);
    EXPECT_FLOAT_EQ(core::RCTAB(1, 9), 19.0f);
    EXPECT_FLOAT_EQ(core::RCTAB(3, 1), 0.0f);
    EXPECT_FLOAT_EQ(core::RCTAB(4, 13), 0.0f);
    EXPECT_FLOAT_EQ(core::RCTAB(4, 14), 54.0f); // constants 14 to 30 keep their values
    EXPECT_TRUE(session().empty());
}

TEST_F(PanelTest, RconstListBeyondEightGroupsAndCountOutsideTheTable) {
    core::NRC = 12;
    core::RCTAB(9, 1) = 0.5f;
    core::RCTAB(1, 1) = 1.2345f;
    run("dialog press 1\n", dlg::kRconstListDialog, [] { dlg::DRCONST(0); }, {});
    EXPECT_FLOAT_EQ(core::RCTAB(1, 1), 1.23f); // stored as shown
    EXPECT_FLOAT_EQ(core::RCTAB(9, 1), 0.5f);  // not shown, not changed
    EXPECT_EQ(core::NRC(), 12);
    for (const char* count : {"16", "-1"}) {
        run(std::string("dialog 1217=") + count + "; " + "1149=7; press 1\n",
            dlg::kRconstListDialog, [] { dlg::DRCONST(0); }, {});
        EXPECT_EQ(core::NRC(), 12) << count;
        EXPECT_FLOAT_EQ(core::RCTAB(1, 1), 1.23f) << count;
    }
    run("dialog 1217=0; 1149=7; esc\n", dlg::kRconstListDialog, [] { dlg::DRCONST(0); }, {});
    EXPECT_EQ(core::NRC(), 12);
}

TEST_F(PanelTest, FunctionListRetranslatesAndOnlyAddsBindings) {
    core::NFUN = 2;
    core::IFUN(5) = 1;
    core::IFUN(-3) = -1; // number -3 names table 1
    core::FunctionText.set("XX*2", 1);
    core::FunctionText.set("TIME+1", 2);
    core::IFUN(6) = 2;
    const Shown s = run(
        "dialog 1221=7; 1224=-3; 1233=12; 1235=\"XX+3;4\"; 1245=51; 1247=TIME; "
        "press 1\n",
        dlg::kFunctionListDialog, [] { dlg::DFUNCT(0); }, {1221, 1222, 1223, 1224, 1228, 1229}, {},
        png("dialog-105"));
    EXPECT_EQ(s.text_of(1223), "XX*2");
    EXPECT_EQ(s.text_of(1229), ""); // row 3 beyond the count
    EXPECT_EQ(s.text_of(1228), "0");
    EXPECT_EQ(core::IFUN(5), 1); // the old number keeps naming slot 1
    EXPECT_EQ(core::IFUN(7), 1);
    EXPECT_EQ(core::IFUN(-3), 2); // the table's number now names slot 2
    EXPECT_EQ(core::IFUN(12), 5);
    EXPECT_EQ(core::NFUN(), 5);                         // raised to row 5
    EXPECT_EQ(core::FunctionText.trimmed(5), "XX+3 4"); // first semicolon to a blank
    EXPECT_GT(core::LFUN(1), 0);
    EXPECT_GT(core::LFUN(5), 0);
    EXPECT_EQ(core::FunctionText.trimmed(9), "TIME"); // stored although 51 binds nothing
    for (int k = -10; k <= 50; ++k) EXPECT_NE(core::IFUN(k), 9) << k;
    EXPECT_TRUE(session().empty());
}

TEST_F(PanelTest, FunctionListBlankIndexBindsNothingAndCancelChangesNothing) {
    core::NFUN = 1;
    core::IFUN(0) = -2;
    core::FunctionText.set("XX", 1);
    run("dialog 1223=XX*5; esc\n", dlg::kFunctionListDialog, [] { dlg::DFUNCT(0); }, {});
    EXPECT_EQ(core::FunctionText.trimmed(1), "XX");
    run("dialog 1229=TIME*2; press 1\n", dlg::kFunctionListDialog, [] { dlg::DFUNCT(0); }, {});
    EXPECT_EQ(core::IFUN(0), -2); // rows without a number leave number 0 alone
    EXPECT_EQ(core::NFUN(), 1);
    EXPECT_EQ(core::FunctionText.trimmed(3), "TIME*2");
    // A text that does not translate: the slot keeps its text and program.
    const int32_t length = core::LFUN(1);
    run("dialog 1223=XX*(2+; press 1\n", dlg::kFunctionListDialog, [] { dlg::DFUNCT(0); }, {});
    EXPECT_EQ(core::FunctionText.trimmed(1), "XX");
    EXPECT_EQ(core::LFUN(1), length);
}

TEST_F(PanelTest, TableListShowsExistingPointsOnly) {
    core::NTAB = 6;
    core::TABN(1) = 3;
    core::TABARG(1) = 4;
    core::TABN(2) = 8;
    core::TABARG(2) = 7;
    core::IFUN(-5) = -1;
    core::IFUN(20) = -1;
    for (int i = 1; i <= 8; ++i) {
        core::TABX(i, 1) = float(i);
        core::TABY(i, 1) = float(10 * i);
        core::TABX(i, 5) = 99;
    }
    const Shown s = run(
        "dialog 1244=2.5; 1245=\"\"; press 1\n", dlg::kTableListDialog, [] { dlg::DTABLE(0); },
        {1441, 1234, 1315, tx(1, 1), tx(4, 1), ty(4, 1), tx(8, 2)}, {}, png("dialog-106"));
    EXPECT_EQ(s.text_of(1441), " 20");
    EXPECT_EQ(s.text_of(1234), "TEMP");
    EXPECT_EQ(s.text_of(1315), ""); // kind 7 has no name
    EXPECT_EQ(s.text_of(tx(1, 1)), " 0.100E+01");
    EXPECT_FALSE(s.enabled_of(tx(4, 1)));
    EXPECT_FALSE(s.enabled_of(ty(4, 1)));
    EXPECT_TRUE(s.enabled_of(tx(8, 2)));
    EXPECT_FLOAT_EQ(core::TABX(2, 1), 2.5f);
    EXPECT_FLOAT_EQ(core::TABY(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(core::TABX(4, 1), 4.0f); // beyond the table's points: not stored
    EXPECT_FLOAT_EQ(core::TABX(1, 5), 99.0f);
}

TEST_F(PanelTest, TableListWithoutTablesDisablesEverything) {
    const Shown s = run("dialog press 1\n", dlg::kTableListDialog, [] { dlg::DTABLE(0); },
                        {tx(1, 1), ty(8, 4), 1441});
    EXPECT_FALSE(s.enabled_of(tx(1, 1)));
    EXPECT_FALSE(s.enabled_of(ty(8, 4)));
    EXPECT_EQ(s.text_of(1441), "");
}
