// The three group editors driven by scripted answers: groups in use, rows of a kind, presets,
// calculators, what OK stores and the line it records.
#include "dialog_fixture.hpp"

#include "calculators/calc_exchange.hpp"

#include <algorithm>

using namespace dialog_test;

namespace {

// Kind numbers double as positions in the kind lists: "select 1491=1" picks PIPE2D and "select
// 1468=13" picks FLOW2D.
constexpr int kPipe2d = 1, kValve = 9, kShellax = 10, kPlane2d = 12, kFlow2d = 13;

// Elements of `kind` in E-groups eg, with RC and MP groups.
void add_element(int32_t kind, int32_t eg, int32_t rc, int32_t mp) {
    // Elements are appended at the end, so the order of the calls is the order in which the
    // editors meet the groups.
    const int32_t e = core::NE + 1;
    core::NE = e;
    core::IEGE(e) = eg;
    core::IRCE(e) = rc;
    core::IMPE(e) = mp;
    // The kind belongs to the E-group, not to the element: a later call with the same eg and
    // another kind changes the kind of the elements already there.
    core::EGTAB(eg, 1) = kind;
    // The count is raised but not lowered, so groups may be added in any order, such as 2 before
    // 1.
    if (core::NEG < eg) core::NEG = eg;
}

// Row numbers here start at 1, as in the captions and record lines, while the tables start at 0.
// Row 0 would wrap to a huge index.
const dlg::EditorRow& mp_row(int i) { return dlg::kMpropEditorRows[size_t(i - 1)]; }
const dlg::EditorRow& eg_row(int i) { return dlg::kEgroupEditorRows[size_t(i - 1)]; }
const dlg::EditorRow& rc_row(int i) { return dlg::kRconstEditorRows[size_t(i - 1)]; }

} // namespace

// The list is built from the elements of the chosen kind, in element order and unsorted: MP groups
// 3 and 1 are named as "3  1", and group 5 is left out because a FLOW2D element uses it. The first
// one named, 3, fills the rows.
TEST_F(PanelTest, MpropListsGroupsInUseAndFillsTheFirst) {
    // With a count of 0, group 3 can be found through its elements alone. The "Last  0" text
    // checks that the count is still shown as it is.
    core::NMP = 0;
    add_element(kPipe2d, 2, 1, 3);
    add_element(kPipe2d, 2, 1, 1);
    add_element(kFlow2d, 1, 1, 5);
    core::MPTAB(3, 1) = 0.0f;
    core::MPTAB(3, 2) = 1006.0f;
    core::MPFUN(3, 2) = 4;
    const Shown s = run(
        "dialog select 1491=1; esc\n", dlg::kMpropEditor, [] { dlg::DMPRO(0); },
        {dlg::kMpGroupsText, dlg::kMpGroupBox, mp_row(1).value, mp_row(2).value, mp_row(2).function,
         mp_row(2).caption, mp_row(16).caption, mp_row(15).value, mp_row(16).value,
         dlg::kMpLastText, 1},
        {}, png("dialog-116"));
    EXPECT_EQ(s.text_of(dlg::kMpGroupsText), "Existing MPROPs for   PIPE2D:  3  1");
    EXPECT_EQ(s.text_of(dlg::kMpGroupBox), "  3");
    EXPECT_EQ(s.text_of(mp_row(1).value), "   0");
    // The box keeps three significant digits, so 1006 shows as 0.101E+04. Storing that text would
    // give 1010, which is why the check after Esc looks for 1006.
    EXPECT_EQ(s.text_of(mp_row(2).value), " 0.101E+04");
    EXPECT_EQ(s.text_of(mp_row(2).function), "    4");
    EXPECT_EQ(s.text_of(mp_row(2).caption), "CP-heat capacity [J/kg/K]");
    EXPECT_EQ(s.text_of(mp_row(16).caption), ""); // PIPE2D has 15 rows
    EXPECT_TRUE(s.enabled_of(mp_row(15).value));
    EXPECT_FALSE(s.enabled_of(mp_row(16).value));
    EXPECT_EQ(s.text_of(dlg::kMpLastText), "Last  0");
    EXPECT_EQ(s.text_of(1), "OK-record");
    EXPECT_TRUE(session().empty()); // Esc
    EXPECT_FLOAT_EQ(core::MPTAB(3, 2), 1006.0f);
}

TEST_F(PanelTest, MpropPresetThenOkStoresAsShownAndRecords) {
    // AIR for PIPE2D, group 2 typed: no HM row; DENS shows "     1." and stores 1.
    const Shown s = run("dialog select 1491=1; 1490=2; select 1551=AIR; press 1\n",
                        dlg::kMpropEditor, [] { dlg::DMPRO(0); },
                        {mp_row(1).value, mp_row(3).value, mp_row(6).value, mp_row(7).value,
                         mp_row(8).value, mp_row(15).value, dlg::kMpGroupsText});
    // No elements were added, so no group is in use. That does not stop a typed group number from
    // being filled, stored and recorded.
    EXPECT_EQ(s.text_of(dlg::kMpGroupsText), "No match found");
    EXPECT_EQ(s.text_of(mp_row(1).value), "  0.027");
    EXPECT_EQ(s.text_of(mp_row(3).value), "     1.");
    EXPECT_EQ(s.text_of(mp_row(6).value), "     0.290");
    EXPECT_EQ(s.text_of(mp_row(7).value), "   0.00002");
    EXPECT_EQ(s.text_of(mp_row(8).value), "  0.003000");
    EXPECT_EQ(s.text_of(mp_row(15).value), " 0.120E-04"); // property 18 is PIPE2D's row 15
    EXPECT_FLOAT_EQ(core::MPTAB(2, 3), 1.0f);
    EXPECT_FLOAT_EQ(core::MPTAB(2, 7), 2E-5f);
    // Storing group 2 raises the count from 0 to 2.
    EXPECT_EQ(core::NMP(), 2);
    EXPECT_EQ(core::ProposedKind(), kPipe2d);
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    // The record takes the texts of the boxes without their leading blanks, each value followed by
    // its function number: "     1006." becomes "1006." and is followed by 0.
    EXPECT_EQ(lines[0].substr(0, 31), "MPROP 2,PIPE2D,0.027,0,1006.,0,");
    // 32 items: group, kind and 15 pairs, each followed by a comma.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 31);
    EXPECT_EQ(core::Keyword.trimmed(), "MPROP");
}

// SHELLAX has two rows, and a row's position is not its property number: row 1 stores property 5
// and row 2 property 6. Typed text is recorded as typed, so 2E11 is not rewritten as 0.200E+12.
TEST_F(PanelTest, MpropShellaxRecordsTheDocumentedLine) {
    run("dialog select 1491=10; 1490=2; 1493=2E11; 1496=0.3; press 1\n", dlg::kMpropEditor,
        [] { dlg::DMPRO(0); }, {});
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "MPROP 2,SHELLAX,2E11,0,0.3,0");
    EXPECT_FLOAT_EQ(core::MPTAB(2, 5), 2E11f);
    EXPECT_FLOAT_EQ(core::MPTAB(2, 6), 0.3f);
}

// The scripts press OK with no kind, with group 6, and with a valid 1 replaced by 0. The last one
// shows that an out-of-range number also cancels the group read before it. Each pass starts from
// what the last one left, so a wrong store would show in the later passes too.
TEST_F(PanelTest, MpropNothingWithoutKindOrWithGroupOutOfRange) {
    core::MPTAB(1, 1) = 7;
    core::NMP = 0;
    for (const char* script : {"dialog press 1\n", "dialog select 1491=1; 1490=6; press 1\n",
                               "dialog select 1491=1; 1490=1; 1490=0; press 1\n"}) {
        run(script, dlg::kMpropEditor, [] { dlg::DMPRO(0); }, {});
        EXPECT_TRUE(session().empty()) << script;
        EXPECT_EQ(core::NMP(), 0) << script;
        EXPECT_FLOAT_EQ(core::MPTAB(1, 1), 7.0f) << script;
    }
}

// The 44 items are the group, the kind and 21 pairs. About nine characters for a value such as
// 0.247E-06, a digit for each function and the commas go well past 200. The refusal has to come
// before the store, or the tables would hold values that no record line can reproduce.
TEST_F(PanelTest, MpropPlane2dRecordIsRefusedWhenItWouldNotReplay) {
    // 44 items of E10.3 texts make a line longer than the 200 characters a replay reads.
    for (int p = 1; p <= 26; ++p) core::MPTAB(1, p) = 1.2345E-7f * float(p);
    core::MPTAB(1, 1) = 3;
    core::NMP = 0;
    run("dialog select 1491=12; 1490=1; press 1\n", dlg::kMpropEditor, [] { dlg::DMPRO(0); }, {});
    EXPECT_TRUE(session().empty());
    EXPECT_EQ(core::NMP(), 0);
    // Property 2 is 2 x 1.2345E-7 = 2.469E-7. Storing the shown text 0.247E-06 would have left
    // 2.47E-7, so this value tells a refused store from a rounded one.
    EXPECT_FLOAT_EQ(core::MPTAB(1, 2), 2.469E-7f); // unchanged, not rounded
}

TEST_F(PanelTest, EgroupListsGroupsAndShowsMethodCaption) {
    add_element(kFlow2d, 2, 1, 1);
    add_element(kFlow2d, 5, 1, 1);
    add_element(kPipe2d, 3, 1, 1);
    // Column 6 selects the method, and the caption of row 5 follows it: 3 gives MIKE.
    core::EGTAB(2, 6) = 3; // TYPE: MIKE
    core::EGTAB(2, 3) = 9;
    const Shown s = run(
        "dialog select 1468=13; esc\n", dlg::kEgroupEditor, [] { dlg::DEGRO(0); },
        {dlg::kEgGroupsText, dlg::kEgGroupBox, eg_row(1).value, eg_row(1).caption, eg_row(3).value,
         eg_row(4).caption, eg_row(5).caption, eg_row(5).value, eg_row(14).caption},
        {}, png("dialog-115"));
    EXPECT_EQ(s.text_of(dlg::kEgGroupsText), "Elements   FLOW2D in EGROUPs:  2  5");
    EXPECT_EQ(s.text_of(dlg::kEgGroupBox), " 2");
    EXPECT_EQ(s.text_of(eg_row(1).value), "  13");
    EXPECT_EQ(s.text_of(eg_row(1).caption), "FLOW2D");
    // The kind is shown but locked, since it comes from the kind list.
    EXPECT_FALSE(s.enabled_of(eg_row(1).value));
    EXPECT_EQ(s.text_of(eg_row(3).value), "    9");
    EXPECT_EQ(s.text_of(eg_row(4).caption), "AXIS -Cart.(0)/Cylindr.(1)/pipe(2)");
    EXPECT_EQ(s.text_of(eg_row(5).caption), "Code number for method MIKE");
    // The message after << is evaluated when the check fails, and then the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(s.clipped.empty()) << s.clipped.front();
    EXPECT_TRUE(s.enabled_of(eg_row(5).value));
    EXPECT_EQ(s.text_of(eg_row(14).caption), "");
}

// OK stores the typed rows in group 3 and raises NEG from 1 to 3, but leaves the kind in column 1
// at 0. The kind goes into the record line as FLOW2D instead.
TEST_F(PanelTest, EgroupOkStoresNewGroupAndRaisesLastButKeepsEname) {
    core::NEG = 1;
    core::EGTAB(3, 1) = 0;
    run("dialog select 1468=13; 1467=3; 1471=1; 1472=4; press 1\n", dlg::kEgroupEditor,
        [] { dlg::DEGRO(0); }, {});
    EXPECT_EQ(core::NEG(), 3);
    EXPECT_EQ(core::EGTAB(3, 2), 1);
    EXPECT_EQ(core::EGTAB(3, 3), 4);
    EXPECT_EQ(core::EGTAB(3, 1), 0);
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 20), "EGROUP 3,FLOW2D,1,4,");
    // The 14 items are the group and the 13 rows of FLOW2D, with the kind's name standing for row
    // 1.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 13); // 14 items
}

// The group number and its text are kept apart. Blanking the box leaves 4 as the group to store
// to, but the blank text holds back the record.
TEST_F(PanelTest, EgroupBlankGroupAfterAValidOneStoresButSuppressesTheRecord) {
    run("dialog select 1468=1; 1467=4; 1467=\"\"; 1471=1; press 1\n", dlg::kEgroupEditor,
        [] { dlg::DEGRO(0); }, {});
    EXPECT_EQ(core::EGTAB(4, 2), 1);
    EXPECT_EQ(core::NEG(), 4);
    EXPECT_TRUE(session().empty());
    // Non-numeric text: the group last read stays, and it is recorded with that text.
    run("dialog select 1468=1; 1467=2; 1467=x; press 1\n", dlg::kEgroupEditor,
        [] { dlg::DEGRO(0); }, {});
    // The first run recorded nothing, so the single line must come from the second.
    ASSERT_EQ(session().size(), 1u);
    EXPECT_EQ(session()[0].substr(0, 16), "EGROUP x,PIPE2D,");
}

TEST_F(PanelTest, RconstPipeRowsZeroAndCalculators) {
    core::NRC = 1;
    add_element(kPipe2d, 1, 4, 1);
    core::RCTAB(4, 2) = 0.05f;
    core::RCTAB(4, 9) = 0.0f;
    int alpha_runs = 0, zeta_runs = 0;
    dlg::set_calculator_routines(
        [&](int32_t& st) {
            ++alpha_runs;
            korvid::calculators::CalcExchange.ALFCASE = 2;
            korvid::calculators::CalcExchange.ALFVAL = 1234.5f;
            st = 0;
        },
        [&](int32_t& st) {
            ++zeta_runs;
            korvid::calculators::CalcExchange.zeta = 0.75f;
            st = 0;
        });
    const Shown s = run(
        "dialog select 1463=1; press 1220; press 1822; press 1\n", dlg::kRconstEditor,
        [] { dlg::DRCONS(0); },
        {dlg::kRcGroupsText, dlg::kRcGroupBox, rc_row(1).value, rc_row(2).value, rc_row(3).value,
         rc_row(5).value, rc_row(1).caption, rc_row(19).caption, rc_row(20).caption},
        {}, png("dialog-114"));
    EXPECT_EQ(s.text_of(dlg::kRcGroupsText), "Existing RCONST for   PIPE2D:  4");
    EXPECT_EQ(s.text_of(dlg::kRcGroupBox), "  4");
    EXPECT_EQ(s.text_of(rc_row(1).value), " 0.500E-01");
    EXPECT_EQ(s.text_of(rc_row(2).value), "       0.0");
    EXPECT_EQ(s.text_of(rc_row(3).value), " 0.750E+00"); // ZETA row 3
    EXPECT_EQ(s.text_of(rc_row(5).value), " 0.123E+04"); // ALPHA row 5
    EXPECT_EQ(s.text_of(rc_row(1).caption), "DD[m] -diameter");
    // The caption its catalogue slot cuts short, whole; every caption whole in its box.
    EXPECT_EQ(s.text_of(rc_row(19).caption), "Db[m]-diameter of packing particles");
    EXPECT_TRUE(s.clipped.empty()) << s.clipped.front();
    EXPECT_EQ(s.text_of(rc_row(20).caption), "");
    EXPECT_EQ(alpha_runs, 1);
    EXPECT_EQ(zeta_runs, 1);
    EXPECT_FLOAT_EQ(core::RCTAB(4, 12), 0.75f);
    // OK stores what the box shows, so 1234.5 from the calculator becomes 0.123E+04 and then 1230.
    EXPECT_FLOAT_EQ(core::RCTAB(4, 4), 1230.0f);
    EXPECT_EQ(core::NRC(), 4);
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    // The record shortens the shown numbers: 0.500E-01 loses its trailing zeros and 0.750E+00 also
    // its exponent.
    EXPECT_EQ(lines[0].substr(0, 32), "RCONST 4,PIPE2D,0.5E-01,0.0,0.75");
    // 20 commas separate 21 items: the group, the kind and the 19 rows of PIPE2D.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 20);
}

TEST_F(PanelTest, RconstCalculatorsChangeOnlyRowsTheKindHas) {
    // The four constants behind the rows of VALVE start at zero, so any calculator result written
    // to a wrong row would show.
    for (int c : {12, 2, 1, 3}) core::RCTAB(1, c) = 0;
    int runs = 0;
    dlg::set_calculator_routines(
        [&](int32_t& st) {
            ++runs;
            korvid::calculators::CalcExchange.ALFCASE = 1;
            korvid::calculators::CalcExchange.ALFVAL = 5;
            st = 0;
        },
        [&](int32_t& st) {
            ++runs;
            // The cancel has to be recognised by this status, because CalcExchange.zeta may still
            // hold a value from an earlier run.
            st = -1; // cancelled
        });
    const Shown s = run("dialog select 1463=9; 1440=1; press 1822; press 1220; esc\n",
                        dlg::kRconstEditor, [] { dlg::DRCONS(0); },
                        {rc_row(1).value, rc_row(2).value, rc_row(3).value, rc_row(4).value});
    // Both calculators do run, so the unchanged rows come from dropping their results and not from
    // ignoring the buttons.
    EXPECT_EQ(runs, 2);
    // VALVE: ZETA, DD, HH, PE; no ALPHA row, and ZETA was cancelled.
    EXPECT_EQ(s.text_of(rc_row(1).value), "       0.0");
    EXPECT_EQ(s.text_of(rc_row(4).value), "       0.0");
    EXPECT_TRUE(session().empty());
}

TEST_F(PanelTest, MpropThroughTheWidgetsAsAUserTypes) {
    // The same answers played key by key through the widgets: every keystroke in the group box
    // re-reads the group, the kind pick fills the rows.
    rd::testing::queue_gui_answers("select 1491=10; 1490=2; 1493=2E11; 1496=0.3; press 1");
    // The script is empty because the answers come from the queue, which has to be filled before
    // the dialog runs.
    run(
        "", dlg::kMpropEditor, [] { dlg::DMPRO(0); }, {}, {}, "", true);
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    // The same line as in the scripted SHELLAX test: both ways of answering must end in the same
    // record.
    EXPECT_EQ(lines[0], "MPROP 2,SHELLAX,2E11,0,0.3,0");
}
