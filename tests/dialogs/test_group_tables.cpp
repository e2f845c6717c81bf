// The EGLIST and MPLIST tables driven by scripted answers.
#include "dialog_fixture.hpp"

using namespace dialog_test;

namespace {

// Column and row count from 1, and the column is that of the dialog, not of EGTAB: dialog column
// 12 shows EGTAB column 16.
int eg_cell(int column, int row) {
    return dlg::kEglistColumnTable[size_t(column - 1)].cell[size_t(row - 1)];
}
// A row is one property; its value and function arrays are indexed by group from 0, so value[3] is
// group 4.
const dlg::MplistRow& mp_row(int r) { return dlg::kMplistRowTable[size_t(r - 1)]; }

} // namespace

TEST_F(PanelTest, EglistCellsAndRaisingTheCount) {
    core::NEG = 2;
    core::EGTAB(1, 1) = 13;
    core::EGTAB(1, 6) = 3;
    core::EGTAB(1, 16) = 4;
    core::EGTAB(2, 1) = 0;
    core::EGTAB(2, 6) = 11;
    // A leftover value beyond the count of 2. Raising the count to 3 brings its row into use.
    core::EGTAB(3, 2) = 5;
    core::EGTAB(3, 17) = 8; // not in the table
    const Shown s = run(
        "dialog 1064=3; 1031=20; press 1\n", dlg::kEglistDialog, [] { dlg::DEGROUP(0); },
        {eg_cell(1, 1), eg_cell(6, 1), eg_cell(1, 2), eg_cell(6, 2), eg_cell(12, 1), eg_cell(1, 3)},
        {}, png("dialog-102"));
    EXPECT_EQ(s.text_of(eg_cell(1, 1)), "13     FLOW2D");
    EXPECT_EQ(s.text_of(eg_cell(6, 1)), "3      MIKE");
    EXPECT_EQ(s.text_of(eg_cell(1, 2)), " 0   undef");
    EXPECT_EQ(s.text_of(eg_cell(6, 2)), "20     undef"); // typed 20: rewritten while typing
    EXPECT_EQ(s.text_of(eg_cell(12, 1)), "           4");
    // Raising the count does not fill the new row on screen, so OK reads blank cells and stores 0
    // over the leftover 5.
    EXPECT_EQ(s.text_of(eg_cell(1, 3)), "");
    EXPECT_EQ(core::NEG(), 3);
    // The cell holds "13     FLOW2D", yet the number in front is what gets stored.
    EXPECT_EQ(core::EGTAB(1, 1), 13);
    EXPECT_EQ(core::EGTAB(1, 6), 3);
    EXPECT_EQ(core::EGTAB(2, 6), 20);
    EXPECT_EQ(core::EGTAB(3, 2), 0); // its row was empty
    EXPECT_EQ(core::EGTAB(3, 17), 8);
    EXPECT_TRUE(session().empty());
}

TEST_F(PanelTest, EglistTypeCellNamesTheFormulationWhileTyping) {
    core::NEG = 1;
    core::EGTAB(1, 6) = 1;
    const Shown s =
        run("dialog 1030=11; esc\n", dlg::kEglistDialog, [] { dlg::DEGROUP(0); }, {eg_cell(6, 1)});
    EXPECT_EQ(s.text_of(eg_cell(6, 1)), "11     CHEV");
    EXPECT_EQ(core::EGTAB(1, 6), 1); // Esc stores nothing
}

// A refused count blocks the whole store, including the valid edit of cell 1013, which is column 2
// of group 1.
TEST_F(PanelTest, EglistCountOutsideTheTableChangesNothing) {
    core::NEG = 2;
    core::EGTAB(1, 2) = 1;
    for (const char* count : {"9", "-1"}) {
        run(std::string("dialog 1064=") + count + "; 1013=0; press 1\n", dlg::kEglistDialog,
            [] { dlg::DEGROUP(0); }, {});
        EXPECT_EQ(core::NEG(), 2) << count;
        EXPECT_EQ(core::EGTAB(1, 2), 1) << count;
    }
    // The same edit with a count of 1 goes through, which shows that the count alone held it back,
    // and that the count may also be lowered.
    run("dialog 1064=1; 1013=0; press 1\n", dlg::kEglistDialog, [] { dlg::DEGROUP(0); }, {});
    EXPECT_EQ(core::NEG(), 1);
    EXPECT_EQ(core::EGTAB(1, 2), 0);
}

// The count may be 5 although four groups have boxes. Group 5 and property 21 have none, so OK
// must leave them as they were.
TEST_F(PanelTest, MplistShowsFourGroupsAndStoresFirstNumbers) {
    core::NMP = 5;
    core::MPTAB(1, 3) = 1000;
    core::MPFUN(1, 3) = 2;
    core::MPTAB(5, 3) = 7;
    core::MPTAB(2, 21) = 9; // KAPPAF: never touched
    const Shown s = run(
        "dialog 1089=abc; 1090=2.7; press 1\n", dlg::kMplistDialog, [] { dlg::DMPROP(0); },
        {1143, mp_row(3).value[0], mp_row(3).function[0], mp_row(1).value[3]}, {},
        png("dialog-103"));
    EXPECT_EQ(s.text_of(1143), "  5");
    EXPECT_EQ(s.text_of(mp_row(3).value[0]), " 0.100E+04");
    EXPECT_EQ(s.text_of(mp_row(3).function[0]), "  2");
    EXPECT_FLOAT_EQ(core::MPTAB(2, 3), 0.0f); // letters only
    EXPECT_EQ(core::MPFUN(2, 3), 2);          // 2.7: the first integer
    EXPECT_FLOAT_EQ(core::MPTAB(5, 3), 7.0f);
    EXPECT_FLOAT_EQ(core::MPTAB(2, 21), 9.0f);
    EXPECT_EQ(core::NMP(), 5);
}

// The three runs build on each other: Esc keeps the count at 2 and the leftovers of group 3, OK
// raises it to 3 and stores the blank boxes as 0, and a count of 6 is then refused.
TEST_F(PanelTest, MplistRaisingTheCountAndCancel) {
    core::NMP = 2;
    core::MPTAB(3, 1) = 5;
    core::MPFUN(3, 1) = 4;
    run("dialog 1143=3; esc\n", dlg::kMplistDialog, [] { dlg::DMPROP(0); }, {});
    EXPECT_EQ(core::NMP(), 2);
    EXPECT_FLOAT_EQ(core::MPTAB(3, 1), 5.0f);
    run("dialog 1143=3; press 1\n", dlg::kMplistDialog, [] { dlg::DMPROP(0); }, {});
    EXPECT_EQ(core::NMP(), 3);
    EXPECT_FLOAT_EQ(core::MPTAB(3, 1), 0.0f);
    EXPECT_EQ(core::MPFUN(3, 1), 0);
    run("dialog 1143=6; 1043=1; press 1\n", dlg::kMplistDialog, [] { dlg::DMPROP(0); }, {});
    EXPECT_EQ(core::NMP(), 3);
}
