// The identification's element panels through their links to the dialogs: an argument handed
// over by position shows in its field, the fields a panel returns come back to their positions,
// and the identification stores what was typed.
#include "menus/element_panel_links.hpp"

#include "core/model_area.hpp"
#include "dialogs/dialog_support.hpp"
#include "dialogs/dialogs.hpp"
#include "dialogs/element_panels.hpp"
#include "graphics/element_panels.hpp"
#include "graphics/picking_links.hpp"
#include "platform/resdialogs/resdialogs.hpp"
#include "platform/winshell/winshell.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvid::menus::test {
namespace {

namespace dlg = korvid::dialogs;
using graphics::PanelLinks;

// Ties one hook of PanelLinks to the dialog it opens and to the length of its argument list, so
// that one loop can drive panels with different fields.
struct Panel {
    const char* name;
    // A pointer to member rather than a function value: open() looks the hook up in panel_links()
    // at the time of the call, so these constants can be built before SetUp installs the links.
    graphics::PanelHook PanelLinks::*hook;
    int resource;
    int32_t count; // arguments, the status included
};

// The count is the smallest length a panel accepts, and TooFewArgumentsOpenNothing relies on that
// by passing one less. It must also reach the highest position used in the tables below, such as
// argument 22 of this panel, because Args checks no index.
const Panel kPumpC{"DIAPUMC", &PanelLinks::DIAPUMC, dlg::kPumpCentrifugalPanel, 22};
const Panel kPumpD{"DIAPUMD", &PanelLinks::DIAPUMD, dlg::kPumpDisplacementPanel, 18};
const Panel kPipe{"DIAPIPE", &PanelLinks::DIAPIPE, dlg::kPipePanel, 44};
const Panel kChev{"DCHEV", &PanelLinks::DCHEV, dlg::kChevronPanel, 24};
const Panel kStub{"DSTUB", &PanelLinks::DSTUB, dlg::kShellTubePanel, 33};
const Panel kEpipe{"DEPIPE", &PanelLinks::DEPIPE, dlg::kDoublePipePanel, 44};
const Panel kCstr{"DIACSTR", &PanelLinks::DIACSTR, dlg::kStirredTankPanel, 18};

// The panel's arguments: word k is argument k (word 0 and 1 unused).
struct Args {
    // Holds count + 1 words, so that argument numbers index it directly. For the 22 arguments of
    // kPumpC that is 23 words, numbered 0 to 22.
    std::vector<core::Word> w;
    explicit Args(int32_t count) : w(size_t(count) + 1) {
        for (core::Word& x : w) x.i = 0;
    }
    // The flag picks the member of the word, i or r, and must agree with the way the panel reads
    // that argument. A real is narrowed to float here, which is why the tests compare as float.
    void set(int32_t k, bool integer, double v) {
        if (integer)
            w[size_t(k)].i = int32_t(v);
        else
            w[size_t(k)].r = float(v);
    }
    // Needs the same flag as the set() of that position. The Typed tables carry one flag per
    // position and use it for both calls.
    double get(int32_t k, bool integer) const {
        return integer ? double(w[size_t(k)].i) : double(w[size_t(k)].r);
    }
};

// Gives each test an empty model area and freshly installed links. Dialogs are not registered here
// but in run(), because MissingDialogs needs links that work without them.
class ElementPanelLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        core::clear_area();
        // Emptied before installing, so that a hook left by an earlier test cannot stand in for
        // one that the installation fails to set.
        graphics::panel_links() = {};
        install_element_panel_links();
    }
    void TearDown() override {
        // An observer set by a test captures locals by reference, so it is dropped before another
        // test can open a dialog.
        dlg::testing::set_dialog_observer({});
        graphics::panel_links() = {};
    }
    // Runs body in the window shell with the dialog answers of script; gives the texts of the
    // given controls of dialog `resource` as its run ended.
    static std::map<int, std::string> run(const std::string& script, int resource,
                                          const std::vector<int>& ids,
                                          const std::function<void()>& body) {
        static char name[] = "test_menus";
        static char* argv[] = {name, nullptr};
        std::map<int, std::string> shown;
        dlg::register_dialog_panels();
        // The texts are copied out while the dialog object still exists, since the tests look at
        // them only after the shell has returned.
        dlg::testing::set_dialog_observer([&](const resdialogs::Dialog& d) {
            // Other dialogs that run meanwhile are passed over, so a control number they share
            // with this one cannot overwrite its text. If the expected dialog never runs, the map
            // stays empty.
            if (d.resource() != resource) return;
            for (int id : ids) shown[id] = d.text(id);
        });
        // The script goes in before the shell starts, because the dialogs opened by body take
        // their answers from it.
        winshell::testing::set_script(script);
        winshell::run(1, argv, [&] {
            body();
            return 0;
        });
        return shown;
    }
    static void open(const Panel& p, int32_t& status, Args& a) {
        (graphics::panel_links().*p.hook)(status, a.w);
    }
};

// An argument position and the control that shows it.
struct Shows {
    // The argument number counts from 1 with the status as the first, so the entries begin at 2 or
    // later.
    int32_t k;
    int control;
    bool integer;
};

// Loads each listed argument with its own position number and reads the controls back. Argument 14
// of kPumpC holds 14, so control 1830 must show 14; if the links swapped two positions, the wrong
// number would name the position it came from.
TEST_F(ElementPanelLinks, ArgumentsShowInTheirFields) {
    const struct {
        Panel p;
        std::vector<Shows> at;
    } cases[] = {
        {kPumpC,
         {{2, 1823, true},
          {5, 1146, true},
          {7, 1613, true},
          {8, 1824, false},
          {12, 1828, false},
          {14, 1830, false},
          {19, 1794, false},
          {22, 1793, false}}},
        {kPumpD,
         {{2, 1823, true},
          {8, 1815, true},
          {9, 1051, false},
          {10, 1050, false},
          {15, 1794, false},
          {18, 1793, false}}},
        {kPipe,
         {{2, 1796, true},
          {4, 1145, true},
          {8, 1795, true},
          {9, 1843, true},
          {10, 1610, false},
          {13, 1152, false},
          {14, 1220, false},
          {16, 1671, false},
          {17, 1655, false},
          {18, 1797, false},
          {27, 1164, false},
          {32, 1163, false},
          {33, 1160, false},
          {34, 1161, false},
          {35, 1844, false},
          {40, 1673, false},
          {41, 1674, false},
          {42, 1803, false},
          {43, 1153, false}}},
        {kChev,
         {{2, 1836, true},
          {5, 1602, true},
          {6, 1605, true},
          {10, 1615, true},
          {11, 1608, true},
          {12, 1609, false},
          {13, 1156, false},
          {14, 1617, false},
          {15, 1610, false},
          {16, 1618, false},
          {17, 1619, false},
          {18, 1146, false},
          {19, 1625, false},
          {20, 1622, false},
          {21, 1621, false},
          {22, 1624, false},
          {23, 1620, false},
          {24, 1623, false}}},
        {kStub,
         {{5, 1628, true},
          {6, 1629, true},
          {11, 1005, false},
          {14, 1009, false},
          {20, 1007, false},
          {21, 1014, false},
          {22, 1011, true},
          {23, 1013, true},
          {24, 1012, true},
          {25, 1015, false},
          {26, 1016, false},
          {27, 1017, false},
          {29, 1634, false},
          {33, 1637, false}}},
        {kEpipe, {{2, 1796, true},   {5, 1602, true},   {6, 1605, true},   {11, 1671, false},
                  {12, 1672, false}, {13, 1652, true},  {14, 1667, true},  {15, 1640, false},
                  {16, 1655, false}, {23, 1644, false}, {24, 1659, false}, {31, 1648, true},
                  {32, 1663, true},  {34, 1664, false}, {35, 1653, false}, {36, 1668, false},
                  {39, 1670, false}, {40, 1673, false}, {41, 1651, false}, {42, 1666, false},
                  {43, 1650, false}, {44, 1665, false}}},
        {kCstr,
         {{2, 1925, true},
          {3, 1928, true},
          {4, 1929, true},
          {5, 1930, true},
          {7, 1927, true},
          {8, 1935, false},
          {10, 1937, false},
          {11, 1938, false},
          {12, 1939, false},
          {13, 1941, false},
          {14, 1940, false},
          {15, 1931, false},
          {16, 1933, false},
          {17, 1932, false},
          {18, 1934, false}}},
    };
    for (const auto& c : cases) {
        // Argument k holds the number k, which every field's format shows whole.
        Args a(c.p.count);
        // Filled from the same table as the arguments, so the observer reads just the controls
        // that are checked afterwards.
        std::vector<int> ids;
        for (const Shows& s : c.at) {
            a.set(s.k, s.integer, s.k);
            ids.push_back(s.control);
        }
        // Neither 0 nor -1, the two results the panels give in these tests, so a panel that leaves
        // the status alone is told apart from one that reports success.
        int32_t status = 99;
        const auto shown =
            run("dialog press 1\n", c.p.resource, ids, [&] { open(c.p, status, a); });
        EXPECT_EQ(status, 0) << c.p.name;
        for (const Shows& s : c.at) {
            // Stops the test here when the dialog never ran, as at() below would otherwise throw
            // on the missing control.
            ASSERT_TRUE(shown.count(s.control)) << c.p.name << " " << s.control;
            // The text is parsed rather than compared, so the notation a field uses does not
            // matter. The positions are small whole numbers, which a float holds exactly.
            EXPECT_FLOAT_EQ(dlg::leading_real(shown.at(s.control), 200), float(s.k))
                << c.p.name << " argument " << s.k << " control " << s.control << ": \""
                << shown.at(s.control) << "\"";
        }
    }
}

// A control typed into and the argument it comes back to; `want` is the typed number when the
// panel returns the argument, the number handed over (k) when it does not.
struct Typed {
    // The flag describes the argument word and not the typed text, which goes into the script just
    // as it is written.
    int control;
    const char* text;
    int32_t k;
    bool integer;
    double want;
};

// Types into several fields of a panel, leaves with button 1 and checks each argument. Fields that
// are shown but not returned are covered too: in the pipe panel 2E11 typed into 1160 must leave
// argument 33 at 33.
TEST_F(ElementPanelLinks, ReturnedFieldsComeBackToTheirArguments) {
    const struct {
        Panel p;
        std::vector<Typed> typed;
    } cases[] = {
        {kPumpC,
         {{1824, "0.5", 8, false, 0.5},
          {1830, "2E5", 14, false, 2E5},
          {1793, "0.6", 22, false, 0.6},
          {1794, "998", 19, false, 998}}},
        {kPumpD,
         {{1815, "12", 8, true, 12},
          {1051, "0.05", 9, false, 0.05},
          {1050, "0.002", 10, false, 0.002},
          {1068, "0.001", 16, false, 0.001}}},
        {kPipe,
         {{1145, "7", 4, true, 7},
          {1795, "3", 8, true, 3},
          {1843, "5", 9, true, 5},
          {1164, "0.0015", 27, false, 0.0015},
          {1803, "0.4", 42, false, 0.4},
          {1153, "0.003", 43, false, 0.003},
          {1844, "1E-9", 35, false, 1E-9},
          {1160, "2E11", 33, false, 33},
          {1161, "0.3", 34, false, 34},
          {1163, "1E-5", 32, false, 32}}},
        {kChev,
         {{1605, "4", 6, true, 4},
          {1608, "9", 11, true, 9},
          {1146, "0.0006", 18, false, 0.0006},
          {1619, "1.2", 17, false, 1.2}}},
        {kStub,
         {{1014, "0.025", 21, false, 0.025},
          {1016, "1E-5", 26, false, 1E-5},
          {1011, "120", 22, true, 120},
          {1012, "4", 24, true, 4},
          {1628, "9", 5, true, 5}}},
        {kEpipe,
         {{1655, "1000", 16, false, 1000},
          {1648, "3", 31, true, 3},
          {1663, "6", 32, true, 6},
          {1664, "2.5", 34, false, 2.5},
          {1672, "850", 12, false, 850},
          {1605, "8", 6, true, 6}}},
        {kCstr,
         {{1929, "5", 4, true, 5},
          {1937, "2.5", 10, false, 2.5},
          {1934, "0.58", 18, false, 0.58},
          {1931, "1010", 15, false, 1010}}},
    };
    for (const auto& c : cases) {
        Args a(c.p.count);
        // All the fields go into one dialog command, because each dialog run takes one line. For
        // kPumpD it becomes "dialog 1815=12; 1051=0.05; 1050=0.002; 1068=0.001; press 1".
        std::string script = "dialog ";
        for (const Typed& t : c.typed) {
            // The position number marks the word as untouched. It differs from the typed number in
            // each entry, so a field that came back cannot be mistaken for one that did not.
            a.set(t.k, t.integer, t.k);
            script += std::to_string(t.control) + "=" + t.text + "; ";
        }
        int32_t status = 99;
        run(script + "press 1\n", c.p.resource, {}, [&] { open(c.p, status, a); });
        EXPECT_EQ(status, 0) << c.p.name;
        for (const Typed& t : c.typed)
            EXPECT_FLOAT_EQ(float(a.get(t.k, t.integer)), float(t.want))
                << c.p.name << " control " << t.control << " argument " << t.k;
    }
}

// Esc: the pump and pipe panels return -1 and nothing; the exchanger and tank panels store.
TEST_F(ElementPanelLinks, EscCancelsOnlyThePumpAndPipePanels) {
    // The wanted value follows the status: with -1 the argument keeps its position number, 8 for
    // the first pump, and with 0 it holds the typed number, 9 for the chevron panel.
    const struct {
        Panel p;
        Typed typed;
        int32_t status;
    } cases[] = {
        {kPumpC, {1824, "0.5", 8, false, 8}, -1},     {kPumpD, {1815, "12", 8, true, 8}, -1},
        {kPipe, {1164, "0.0015", 27, false, 27}, -1}, {kChev, {1608, "9", 11, true, 9}, 0},
        {kStub, {1016, "1E-5", 26, false, 1E-5}, 0},  {kEpipe, {1648, "3", 31, true, 3}, 0},
        {kCstr, {1937, "2.5", 10, false, 2.5}, 0},
    };
    for (const auto& c : cases) {
        Args a(c.p.count);
        // Seeded with the position number, so a cancelled panel that still wrote its field would
        // show.
        a.set(c.typed.k, c.typed.integer, c.typed.k);
        int32_t status = 99;
        run("dialog " + std::to_string(c.typed.control) + "=" + c.typed.text + "; esc\n",
            c.p.resource, {}, [&] { open(c.p, status, a); });
        EXPECT_EQ(status, c.status) << c.p.name;
        EXPECT_FLOAT_EQ(float(a.get(c.typed.k, c.typed.integer)), float(c.typed.want)) << c.p.name;
    }
}

// The identification's own panel routines through the links: INTEGER and REAL words agree on
// both sides, and the model receives what was typed.
TEST_F(ElementPanelLinks, IdentificationStoresWhatWasTyped) {
    using namespace korvid::core;
    namespace g = korvid::graphics;
    // The picked element repeats what the tables say: element 1 in element group 1, real-constant
    // group 2 and material 1. IRCE and EGTAB are set to match before the panel opens.
    g::PickedElement pipe;
    pipe.IE = 1;
    pipe.IEG = 1;
    pipe.IRC = 2;
    pipe.IMP = 1;
    pipe.kind = g::kPIPE2D;
    EGTAB(1, 1) = g::kPIPE2D;
    IRCE(1) = 2;
    NRC = 2;
    RCTAB(2, g::kRcDD) = 0.1f;
    RCTAB(2, g::kRcRA) = 0.001f;
    int32_t status = 99;
    // Typing 4 into 1145 moves the element from real-constant group 2 to group 4, beyond the two
    // that exist, so NRC must grow to 4. The new roughness belongs to group 4 alone, and group 2
    // keeps its 0.001.
    run("dialog 1145=4; 1795=3; 1164=0.002; 1794=1000; press 1\n", dlg::kPipePanel, {},
        [&] { g::pipe_panel(pipe, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(IRCE(1), 4);
    EXPECT_EQ(NRC(), 4);
    EXPECT_FLOAT_EQ(RCTAB(4, g::kRcRA), 0.002f);
    EXPECT_FLOAT_EQ(RCTAB(4, g::kRcDD), 0.1f); // the constants shown move with the element
    EXPECT_FLOAT_EQ(RCTAB(2, g::kRcRA), 0.001f);
    EXPECT_EQ(EGTAB(1, g::kEgHeat), 3);
    EXPECT_FLOAT_EQ(MPTAB(1, g::kMpDENS), 1000.0f);

    // Element group, element and real-constant group numbers differ from those of the pipe, so
    // what the first panel stored cannot satisfy the checks below.
    g::PickedElement stub;
    stub.IE = 2;
    stub.IEG = 2;
    stub.IRC = 3;
    stub.IMP = 1;
    stub.kind = g::kHEXC;
    EGTAB(2, 1) = g::kHEXC;
    EGTAB(2, g::kEgGauss) = 2;
    status = 99;
    // Left with Esc on purpose: this panel stores its fields all the same. The 9 typed into 1628
    // is not returned, so the Gauss entry must stay at the 2 set above.
    run("dialog 1014=0.025; 1016=1E-5; 1011=40; 1628=9; esc\n", dlg::kShellTubePanel, {},
        [&] { g::shell_tube_panel(stub, status); });
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(RCTAB(3, g::kRcRA), 0.025f); // the tube spacing wins over the roughness
    EXPECT_EQ(EGTAB(2, g::kEgStress), 40);
    EXPECT_EQ(EGTAB(2, g::kEgGauss), 2);

    // Copied from the pipe, so it keeps element group 1 and material 1. The kind is changed both
    // in the picked element and in EGTAB, and real-constant group 5 has not been written by the
    // steps before.
    g::PickedElement pump = pipe;
    pump.kind = g::kPUMP;
    EGTAB(1, 1) = g::kPUMP;
    pump.IRC = 5;
    status = 99;
    run("dialog 1815=12; 1051=0.05; press 1\n", dlg::kPumpDisplacementPanel, {},
        [&] { g::displacement_pump_panel(pump, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(EGTAB(1, g::kEgHydr), 12);
    EXPECT_FLOAT_EQ(RCTAB(5, g::kRcDD), 0.05f);
}

// At namespace scope so that the recorder can be a lambda without captures. The vector outlives a
// test, so the test that uses it clears it first.
std::vector<std::vector<int32_t>> g_moves;

// An element moved to another RC group in the pipe or tank panel is kept as the command that
// moves it; a panel that keeps the group, or is cancelled, records nothing.
TEST_F(ElementPanelLinks, AMoveToAnotherGroupIsRecordedAsItsCommand) {
    using namespace korvid::core;
    namespace g = korvid::graphics;
    g_moves.clear();
    set_group_move_recorder([](int32_t e, int32_t eg, int32_t rc, int32_t mp) {
        g_moves.push_back({e, eg, rc, mp});
    });
    // Element 6, element group 1, real-constant group 2 and material 3 are all different, so a
    // recorder call with its arguments in the wrong order cannot give the expected 6, 1, 9, 3.
    g::PickedElement pipe;
    pipe.IE = 6;
    pipe.IEG = 1;
    pipe.IRC = 2;
    pipe.IMP = 3;
    pipe.kind = g::kPIPE2D;
    EGTAB(1, 1) = g::kPIPE2D;
    IRCE(6) = 2;
    NRC = 2;
    int32_t status = 99;
    run("dialog 1145=9; press 1\n", dlg::kPipePanel, {}, [&] { g::pipe_panel(pipe, status); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(IRCE(6), 9);
    EXPECT_EQ(g_moves, (std::vector<std::vector<int32_t>>{{6, 1, 9, 3}}));
    g_moves.clear();
    // Brings the picked element in line with IRCE(6), which is now 9. With the old 2 the next
    // panel would start from a group the element has left.
    pipe.IRC = 9;
    // Changes a constant but not the group, so a successful store alone must not count as a move.
    run("dialog 1164=0.002; press 1\n", dlg::kPipePanel, {}, [&] { g::pipe_panel(pipe, status); });
    // Types a different group and then cancels, so the typed 4 must not reach the recorder.
    run("dialog 1145=4; esc\n", dlg::kPipePanel, {}, [&] { g::pipe_panel(pipe, status); });
    EXPECT_TRUE(g_moves.empty());
    // The fixture's TearDown does not reset the recorder, so it is taken out here; otherwise moves
    // made by later tests would still be added to g_moves.
    set_group_move_recorder(nullptr);
}

// A panel handed fewer words than it has arguments is not opened and writes nothing.
TEST_F(ElementPanelLinks, TooFewArgumentsOpenNothing) {
    for (const Panel& p : {kPumpC, kPumpD, kPipe, kChev, kStub, kEpipe, kCstr}) {
        // One argument short: for kPumpC the words run from 0 to 21, and argument 22 has no place.
        Args a(p.count - 1);
        int32_t status = 99;
        bool opened = false;
        dlg::testing::set_dialog_observer([&](const resdialogs::Dialog&) { opened = true; });
        winshell::testing::set_script("dialog press 1\n");
        // Called directly and not through run(), which would replace the observer that sets the
        // flag. The hook has to turn back before it needs a window shell.
        open(p, status, a);
        EXPECT_FALSE(opened) << p.name;
        // Still 99 and not -1: the refusal leaves even the status unwritten, unlike a cancelled
        // pump or pipe panel.
        EXPECT_EQ(status, 99) << p.name;
    }
}

// Without their dialogs the exchanger panels report -1, so the identification stores nothing;
// the others leave the status as it came. The panels run in a fresh run of this program, where
// no test has registered any dialog yet.
TEST_F(ElementPanelLinks, MissingDialogs) {
    // In this style the child process starts the test program again and runs only this test, so
    // registrations made by earlier tests in the parent do not carry over. The fixture's SetUp
    // runs there as well, so the links are installed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto body = [] {
        const struct {
            Panel p;
            int32_t status;
        } cases[] = {{kChev, -1}, {kStub, -1}, {kEpipe, -1}, {kCstr, 7},
                     {kPumpC, 7}, {kPumpD, 7}, {kPipe, 7}};
        // Guards the premise of the test. With the dialogs registered the statuses below would
        // mean something else, so the child ends with code 2, which the parent does not accept.
        if (resdialogs::dialog_registered(dlg::kChevronPanel)) {
            std::fprintf(stderr, "dialogs registered before the panels ran\n");
            std::exit(2);
        }
        static char name[] = "test_menus";
        static char* argv[] = {name, nullptr};
        int wrong = 0;
        // The shell is started directly because the fixture's run() registers the dialogs first.
        winshell::run(1, argv, [&] {
            for (const auto& c : cases) {
                Args a(c.p.count);
                // The 7 is none of the panels' own results, so finding it afterwards shows that
                // the status was not written.
                int32_t status = 7;
                open(c.p, status, a);
                if (status != c.status) {
                    // Expectations that fail inside the child would not reach the parent's
                    // results, so each mismatch is printed and counted, and the exit code carries
                    // the verdict.
                    std::fprintf(stderr, "%s: status %d\n", c.p.name, int(status));
                    ++wrong;
                }
            }
            return 0;
        });
        // The body has to end the process itself, since EXPECT_EXIT fails when the statement
        // returns.
        std::exit(wrong == 0 ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace korvid::menus::test
