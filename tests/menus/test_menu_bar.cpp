// The menu bar on the window shell: build, layout switches, greying around a menu command, item
// enabling by the model, picks through the busy protocol, and a failing library operation.
#include "menu_fixture.hpp"

#include "menus/install.hpp"
#include "menus/menu_bar.hpp"
#include "menus/menu_callbacks.hpp"
#include "menus/menu_layout.hpp"
#include "menus/menu_port.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/winshell/winshell.hpp"
#include "rtd/compartment_model.hpp"
#include "shell/dispatch_table.hpp"

#include <algorithm>
#include <fstream>

namespace korvid::menus::test {
namespace {

namespace ws = korvid::winshell;
using namespace korvid::core;

// Drives the menu bar through KVDENU and KVDENA and reads the result back from the window shell,
// where menus and items count from 1 and item 0 is the title. The fixture gives each test an empty
// bar with no port set, so KVDENU(0) must build the bar before a test picks an item or switches
// the layout. KVDENU(1) then adds the finite element menus and KVDENU(3) takes them out, while -1
// and -2 grey and restore the program menus. Picks go through pick_menu_item and leave their
// traces in the recorded prompts, the console lines and the shell flags.
class MenuBar : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        set_menu_port(nullptr);
        reset_menu_bar();
        ws::menu_clear();
        // The menus install kvd's prompter; these tests keep the fixture's recording one.
        const auto recorder = shell::loop_services().DIAP;
        // The recorder is held as a copy, because a reference to the slot would show the new
        // prompter once it has been replaced.
        install_menus();
        shell::loop_services().DIAP = recorder;
    }
    void TearDown() override {
        // A port set by a test is a local of its body and is already destroyed here, so the
        // pointer goes before other menu calls are made.
        set_menu_port(nullptr);
        ws::menu_clear();
        reset_menu_bar();
        MenuTest::TearDown();
    }
    // Reads the bar from left to right, so one comparison with kRtdBar covers the number of
    // titles, their order and their mnemonics.
    static std::vector<std::string> titles() {
        std::vector<std::string> t;
        for (int m = 1; m <= ws::menu_count(); ++m) t.push_back(ws::menu_text(m, 0));
        return t;
    }
    static bool on(int menu, int item) { return ws::menu_enabled(menu, item); }
};

// The twelve titles without the finite element menus. R-responses stands at position 5 here and at
// 11 once six menus are inserted after Functions, so a position means little without the layout.
const std::vector<std::string> kRtdBar = {
    "&File",           "&Edit",           "&View",         "Fu&nctions", "R-responses", "R-gr&aphs",
    "R-models/&optim", "R-CT/&detectors", "&Correlations", "&State",     "&Window",     "&Help"};

TEST_F(MenuBar, BuildGivesTheRtdLayoutOnTheLibraryMenus) {
    KVDENU(0);
    EXPECT_EQ(titles(), kRtdBar);
    EXPECT_EQ(menu_layout_kind(), 2);
    // Two more than file_items() holds, so a position in this menu can't be taken as an index into
    // that list.
    EXPECT_EQ(ws::menu_item_count(1), 25);
    EXPECT_EQ(ws::menu_text(1, 1), "Print active window as a bitmap");
    EXPECT_EQ(ws::menu_text(1, 2), "Save active window as a bitmap");
    EXPECT_EQ(ws::menu_text(1, 4), "UNDO-interpret current session file up to specified step");
    EXPECT_EQ(ws::menu_text(1, 5), ""); // a separator is a line
    EXPECT_EQ(ws::menu_item_count(3), 14);
    EXPECT_EQ(ws::menu_item_count(9), 23);
    // Maps a logical menu number to its position on the bar, with 0 for a menu that is not shown;
    // element 0 is skipped. Logical 4 is at position 4, logical 5 to 10 are the absent finite
    // element menus, and logical 11 follows at position 5.
    const auto& t = handler_state().TopMenuTable;
    EXPECT_EQ(std::vector<int32_t>(t.begin() + 1, t.end()),
              (std::vector<int32_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8, 9}));
}

// The window library's own menus are not empty titles: Edit copies and pastes, State pauses
// and resumes the output, Window arranges and lists the windows, and Help opens the help text
// by keyword, by search and at each of its topics (the sections FILE:<name> of the text).
TEST_F(MenuBar, TheLibraryMenusCarryTheirItems) {
    KVDENU(0);
    const auto items = [](int m) {
        std::vector<std::string> t;
        for (int i = 1; i <= ws::menu_item_count(m); ++i) t.push_back(ws::menu_text(m, i));
        return t;
    };
    for (int m = 1; m <= ws::menu_count(); ++m) {
        const std::vector<std::string> t = items(m);
        // A separator reads back as an empty text, so a count above zero would not prove that the
        // menu has a usable item.
        EXPECT_TRUE(
            std::any_of(t.begin(), t.end(), [](const std::string& s) { return !s.empty(); }))
            << ws::menu_text(m, 0) << " has no item";
    }
    EXPECT_EQ(items(2), (std::vector<std::string>{"&Copy", "&Paste"}));
    EXPECT_EQ(items(10), (std::vector<std::string>{"&Pause", "&Resume"}));
    EXPECT_EQ(items(11), (std::vector<std::string>{"&Cascade", "&Tile", "windows"}));
    const std::vector<std::string> help = items(12);
    // Asserted because help[0] and help[1] are read next. The topics start at index 3, so a menu
    // of exactly three items gives an empty topic list.
    ASSERT_GE(help.size(), 3u);
    EXPECT_EQ(help[0].rfind("&HELP-", 0), 0u);
    EXPECT_EQ(help[1].rfind("&SEARCH-", 0), 0u);
    std::vector<std::string> topics;
    // Keeps the text before the first '-'. With no '-' in it, find gives npos and the whole text
    // is kept.
    for (size_t i = 3; i < help.size(); ++i) topics.push_back(help[i].substr(0, help[i].find('-')));
    const auto path = fio::find_existing("FILES/$KORVID.TXT");
    ASSERT_TRUE(path);
    std::ifstream in(*path);
    std::vector<std::string> sections;
    // The prefix " FILE:" is six characters long and the name runs to the first '.'. In "
    // FILE:ABC." the dot is at 9, so substr(6, 3) gives "ABC"; without a dot the rest of the line
    // is taken.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(" FILE:", 0) == 0) sections.push_back(line.substr(6, line.find('.') - 6));
    // Compares the order as well, so the help items must follow the sections as they stand in the
    // text file.
    EXPECT_EQ(topics, sections);
}

TEST_F(MenuBar, LayoutSwitchesInsertAndRemoveTheSixFiniteElementMenus) {
    KVDENU(1); // before the build: nothing
    KVDENU(2);
    EXPECT_EQ(ws::menu_count(), 0);
    KVDENU(0);
    KVDENU(1);
    // Twelve menus plus six. The new ones take positions 5 to 10, which moves R-responses from 5
    // to 11 and Help from 12 to 18.
    ASSERT_EQ(ws::menu_count(), 18);
    EXPECT_EQ(ws::menu_text(5, 0), "Geo&Metry");
    EXPECT_EQ(ws::menu_text(10, 0), "So&lution");
    EXPECT_EQ(ws::menu_text(11, 0), "R-responses");
    EXPECT_EQ(ws::menu_text(18, 0), "&Help");
    EXPECT_EQ(ws::menu_item_count(6), 40);
    // With all fifteen logical menus shown, number and position agree; in the short layout
    // Correlations is at 9.
    EXPECT_EQ(handler_state().TopMenuTable[15], 15);
    // Asking for the layout already shown must not insert the six menus a second time.
    KVDENU(1);
    EXPECT_EQ(ws::menu_count(), 18);
    KVDENU(3);
    EXPECT_EQ(titles(), kRtdBar);
    EXPECT_EQ(handler_state().TopMenuTable[5], 0);
    KVDENU(2);
    EXPECT_EQ(titles(), kRtdBar);
}

TEST_F(MenuBar, ItemsFollowTheModel) {
    // The full layout is used because positions 1 to 15 then equal the logical numbers, so on(13,
    // 1) is the first item of logical menu 13.
    KVDENU(0);
    KVDENU(1);
    // Empty model: only what needs nothing is enabled.
    EXPECT_TRUE(on(11, 1));
    EXPECT_FALSE(on(11, 2));
    EXPECT_FALSE(on(11, 44));
    EXPECT_FALSE(on(13, 1));
    EXPECT_FALSE(on(13, 14));
    EXPECT_TRUE(on(13, 22));
    EXPECT_FALSE(on(13, 23));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(on(10, i)) << i;
    EXPECT_FALSE(on(10, 5));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(on(8, i)) << i;
    EXPECT_FALSE(on(8, 4));
    EXPECT_FALSE(on(6, 1));
    EXPECT_TRUE(on(6, 16));
    EXPECT_FALSE(on(6, 40));
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(on(14, i));
    EXPECT_FALSE(on(14, 5));

    // These assignments only store values; the item states are read again after KVDENA has
    // evaluated them.
    ND = 4;
    NE = 1;
    STEP = 10;
    NTC = 10;
    rtd::NP = 2;
    rtd::ActiveModel = 1;
    DETTAB(3, 1) = 0.5f;
    KVDENA();
    EXPECT_TRUE(on(6, 1));
    EXPECT_TRUE(on(9, 11));
    EXPECT_TRUE(on(10, 14));
    EXPECT_TRUE(on(11, 44));
    EXPECT_TRUE(on(13, 1)); // the heading switches with the regressions
    EXPECT_TRUE(on(13, 20));
    EXPECT_TRUE(on(13, 27));
    EXPECT_TRUE(on(14, 8));
    EXPECT_FALSE(on(8, 4)); // no geometry yet
}

TEST_F(MenuBar, BusyGreysTheProgramMenusOnly) {
    KVDENU(0);
    NTC = 5;
    STEP = 5;
    KVDENU(-1);
    // Item 0 asks for the state of the title itself. Edit is greyed with the rest, while State,
    // Window and Help stay usable during a command.
    for (int m = 1; m <= 9; ++m) EXPECT_FALSE(on(m, 0)) << m;
    for (int m = 10; m <= 12; ++m) EXPECT_TRUE(on(m, 0)) << m;
    KVDENU(-2);
    for (int m = 1; m <= 12; ++m) EXPECT_TRUE(on(m, 0)) << m;
    // This item is disabled in an empty model, and NTC and STEP were set after the build with no
    // call of KVDENA, so ending the busy state must also bring the items up to date.
    EXPECT_TRUE(on(5, 2));
}

TEST_F(MenuBar, APickRunsItsHandlerInsideTheBusyProtocol) {
    KVDENU(0);
    // Stands for what an earlier command line left behind. The prompt below checks that the pick
    // cleared both the count and the text before its handler ran.
    ItemText.set("typed", 1);
    ItemCount = 1;
    bool seen_greyed = false;
    shell::loop_services().DIAP = [&](int32_t, std::string_view command, int32_t& status) {
        calls().prompts.emplace_back(std::string(command), 0);
        // Sampled inside the prompt because the greying lasts only while the handler runs; after
        // the pick the menu is enabled again.
        seen_greyed = !ws::menu_enabled(5, 0) && shell::shell_flags().MenuInterrupt;
        EXPECT_EQ(ItemCount, 0);
        EXPECT_EQ(cmdline::trim_right(ItemText.view(1)), "");
        status = -1; // Esc
    };
    ASSERT_TRUE(pick_menu_item(5, 1)); // T-reset MOP
    EXPECT_EQ(calls().prompts.back().first, "TSTEP ");
    EXPECT_TRUE(seen_greyed);
    // The prompt was cancelled, so the session gets no line to replay.
    EXPECT_TRUE(session->lines.empty());
    EXPECT_TRUE(on(5, 0));
    EXPECT_TRUE(shell::shell_flags().MenuDone);
    EXPECT_TRUE(shell::shell_flags().MenuInterrupt); // until the main loop has seen it
    ASSERT_GE(console->lines.size(), 1u);
    EXPECT_EQ(console->lines.front(), " > MENU interrupt");
}

TEST_F(MenuBar, WithoutTheKeyThreadTheConsoleAsksForEnter) {
    KVDENU(0);
    // With this flag set the pick leaves MenuDone false and asks for Enter on the console instead.
    shell::shell_flags().NoKeyboardThread = true;
    ASSERT_TRUE(pick_menu_item(5, 1));
    EXPECT_FALSE(shell::shell_flags().MenuDone);
    fio::write_line(cmdline::kConsoleUnit, ""); // ends the line left open
    EXPECT_EQ(console->lines.back(), " Press Enter to resume command line");
}

TEST_F(MenuBar, MenuPicksPassFalseAndDirectRoutinesSkipTheProtocol) {
    KVDENU(0);
    // Static, so that the lambda can use it without a capture, and true at first, so that the
    // false handed over by the pick can be seen.
    static bool received = true;
    shell::Handler probe = [](bool& flag) { received = flag; };
    ASSERT_TRUE(shell::set_handler("RTCPXY", probe));
    STEP = 2;
    NTC = 2;
    KVDENA();
    ASSERT_TRUE(pick_menu_item(6, 6));
    EXPECT_FALSE(received);
    shell::set_handler("RTCPXY", nullptr);

    console->lines.clear();
    // The callback pick before this one leaves the flag set, so it is cleared by hand; otherwise
    // the check after the dialog pick could not tell who set it.
    shell::shell_flags().MenuInterrupt = false;
    set_dialog_routine("DFUNCT", nullptr);
    ASSERT_TRUE(pick_menu_item(4, 1)); // FUNLIST dialog, not provided
    EXPECT_EQ(console->lines, std::vector<std::string>{" ERROR DIALOG NOT FOUND"});
    EXPECT_FALSE(shell::shell_flags().MenuInterrupt);

    int32_t opened = 0;
    // The routine counts its calls and returns the count as status, so a second opening would show
    // as 2.
    set_dialog_routine("DFUNCT", [&](int32_t& status) { status = ++opened; });
    ASSERT_TRUE(pick_menu_item(4, 1));
    EXPECT_EQ(opened, 1);
    // The routine holds a reference to the local count and must be taken out before the test
    // returns.
    set_dialog_routine("DFUNCT", nullptr);

    console->lines.clear();
    shell::set_handler("RVARLIST", nullptr);
    ASSERT_TRUE(pick_menu_item(4, 17)); // VARLIST without its handler
    EXPECT_EQ(console->lines.back(), " RVARLIST: this command is not available yet");
}

TEST_F(MenuBar, AScriptedPickRunsWhileTheLineEditorWaits) {
    in_window_shell(
        [&] {
            KVDENU(0);
            // The scripted pick runs inside this wait, and kMenuEnded tells the caller that a menu
            // command ended rather than that a key was typed.
            const ws::Key k = ws::read_key_or_menu();
            EXPECT_EQ(k.code, ws::kMenuEnded);
        },
        "menu R-responses/T-reset MOP (Matrix Observation Points): no steps, time step\n");
    ASSERT_EQ(calls().prompts.size(), 1u);
    EXPECT_EQ(calls().prompts[0].first, "TSTEP ");
    EXPECT_EQ(console->lines.front(), " > MENU interrupt");
}

TEST_F(MenuBar, SeparatorsAndHeadingsDoNothing) {
    KVDENU(0);
    EXPECT_FALSE(pick_menu_item(4, 5)); // separator
    // The heading is greyed in an empty model, so the model gets steps first. The pick then
    // returns true, unlike the separator's false, though neither runs a routine.
    NTC = 3;
    STEP = 3;
    KVDENA();
    EXPECT_TRUE(pick_menu_item(7, 1)); // the heading, enabled, runs nothing
    EXPECT_TRUE(calls().prompts.empty());
    EXPECT_TRUE(console->lines.empty());
}

// A library that refuses its n-th operation.
class FailingPort final : public MenuPort {
  public:
    explicit FailingPort(int fail_at) : left_(fail_at) {}
    bool APPENDMENUQQ(int32_t, int32_t, std::string_view, MenuRoutine) override { return step(); }
    bool INSERTMENUQQ(int32_t, int32_t, int32_t, std::string_view, MenuRoutine) override {
        return step();
    }
    bool DELETEMENUQQ(int32_t, int32_t) override { return step(); }
    // Flag changes are counted apart and never refused, so the n-th operation is the n-th append,
    // insert, delete or text change.
    bool MODIFYMENUFLAGSQQ(int32_t, int32_t, int32_t) override {
        ++flag_calls;
        return true;
    }
    bool MODIFYMENUSTRINGQQ(int32_t, int32_t, std::string_view) override { return step(); }
    void ensure_library_menus() override {}
    int flag_calls = 0;

  private:
    // With a start of 5 the count goes 4, 3, 2, 1, 0: four calls succeed and the fifth is refused.
    // Later calls succeed again, so the port does not stop a build that carries on.
    bool step() { return --left_ != 0; }
    int left_;
};

TEST_F(MenuBar, AFailingOperationEndsTheBuildWithAMessage) {
    FailingPort port(5);
    set_menu_port(&port);
    KVDENU(0);
    EXPECT_EQ(console->lines, std::vector<std::string>{"  Error in menu settings, PAUSE"});
    EXPECT_EQ(menu_layout_kind(), 0);
    EXPECT_EQ(port.flag_calls, 0); // neither the enabling nor the greying ran
    // The table gives the position of R-responses although the build failed, so menu_layout_kind()
    // is the value that tells whether a bar stands.
    EXPECT_EQ(handler_state().TopMenuTable[11], 5);
}

} // namespace
} // namespace korvid::menus::test
