// kvd's main routine run in this process on the window shell: a menu command picked while the
// line editor waits, and a key pressed while a long command runs.
#include "cmdline/command_items.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "platform/process/process.hpp"
#include "shell/dispatch_table.hpp"
#include "shell/loop_services.hpp"
#include "shell/loop_state.hpp"
#include "shell/menu_frame.hpp"
#include "shell/startup.hpp"
#include "window_session.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

class MainLoop : public ::testing::Test {
  protected:
    // A fresh program: the state a start of kvd finds.
    static void fresh_program() {
        loop_state() = LoopState{};
        korvid::shell::testing::reset_keyboard();
        korvid::shell::testing::reset_line_editor();
        ShellFlags& f = shell_flags();
        f.MenuInterrupt = f.MenuDone = f.NoKeyboardThread = f.StepTextShown = false;
        window_table() = WindowTable{};
        korvid::core::clear_area();
        static char name[] = "kvd", problem[] = "T";
        static char* argv[] = {name, problem, nullptr};
        korvid::process::set_arguments(2, argv);
    }
    void SetUp() override { reset_loop_services(); }
    void TearDown() override {
        clear_handlers();
        reset_loop_services();
        korvid::fio::close_all_files();
    }

    // Runs kvd on problem T with the script as its input (none: keys come from the window);
    // before runs on the program thread ahead of the main routine. Returns the console's lines.
    std::vector<std::string> kvd(const std::string& script,
                                 const std::function<void()>& before = {}) {
        fresh_program();
        if (!script.empty()) ws::testing::set_script(script);
        static char name[] = "kvd";
        static char* argv[] = {name, nullptr};
        std::vector<std::string> console;
        ws::run(1, argv, [&] {
            ws::menu_clear();
            if (before) before();
            const int result = MAIN_KORVID();
            console = ws::window_text(kConsole);
            return result;
        });
        return console;
    }

    TempFolder folder_;
};

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The menu bar of the test: one item whose command runs between the menu prologue and epilogue,
// on the thread it finds itself on.
struct TestMenu {
    std::vector<int32_t> modes; // the menu-bar calls in order
    bool ran = false;
    bool on_program_thread = false;
};
TestMenu g_menu;

void install_test_menu() {
    g_menu = TestMenu{};
    loop_services().KVDENU = [](int32_t mode) {
        g_menu.modes.push_back(mode);
        if (mode != 0) return;
        const int m = ws::menu_append("Test");
        ws::menu_append_item(m, "Run", [](bool) {
            MENSET();
            g_menu.ran = true;
            g_menu.on_program_thread = ws::on_program_thread();
            korvid::fio::write_line(korvid::cmdline::kConsoleUnit, " a small action");
            MENEND();
        });
    };
}

} // namespace

TEST_F(MainLoop, MenuCommandWhileTheEditorWaitsRunsOnTheProgramThreadAndTheLineResumes) {
    install_test_menu();
    const std::vector<std::string> console =
        kvd("key ENTER\nkey a\nkey b\nmenu Test/Run\nline REM after\nline Q\nkey y\n");
    EXPECT_TRUE(g_menu.ran);
    EXPECT_TRUE(g_menu.on_program_thread);
    // The half-typed line stays shown; the interrupt has a line of its own.
    EXPECT_TRUE(has_line(console, " >ab"));
    EXPECT_TRUE(has_line(console, " > MENU interrupt"));
    EXPECT_TRUE(has_line(console, " a small action"));
    EXPECT_TRUE(has_line(console, " commands resumed>REM after"));
    // The menu bar was built, set for the menu mode, and busy only while the command ran.
    ASSERT_GE(g_menu.modes.size(), 4u);
    EXPECT_EQ(g_menu.modes[0], 0);
    const auto busy = std::find(g_menu.modes.begin(), g_menu.modes.end(), -1);
    ASSERT_NE(busy, g_menu.modes.end());
    ASSERT_NE(busy + 1, g_menu.modes.end());
    EXPECT_EQ(*(busy + 1), -2);
    // The half-typed line is lost; the fresh line ran.
    EXPECT_EQ(read_file("T.SES").find("AB"), std::string::npos);
    EXPECT_NE(upper(read_file("T.DBG")).find("\n AFTER\n"), std::string::npos);

    // Without the key ring (start mode K) the menu command asks for Enter, which ends the wait.
    std::filesystem::remove("T.SES");
    install_test_menu();
    const std::vector<std::string> k_console =
        kvd("key k\nkey a\nmenu Test/Run\nkey ENTER\nline REM again\nline Q\nkey y\n");
    EXPECT_TRUE(g_menu.ran);
    EXPECT_TRUE(has_line(k_console, " >a"));
    EXPECT_TRUE(has_line(k_console, " > MENU interrupt"));
    EXPECT_TRUE(has_line(k_console, " Press Enter to resume command line"));
    EXPECT_TRUE(has_line(k_console, " commands resumed>REM again"));
}

namespace {

// A command that runs until a key is pressed, as the optimisers do.
struct LongCommand {
    bool key_waiting_at_start = true;
    bool key_seen = false;
    int32_t key = 0;
};
LongCommand g_long;

void type_into_console(std::string_view keys) {
    for (char c : keys) ws::testing::post_key_event(kConsole, 0, 0, std::string(1, c));
}

void long_command(bool&) {
    using namespace std::chrono;
    g_long.key_waiting_at_start = USERPEEKCHAR();
    std::thread typist([] {
        std::this_thread::sleep_for(milliseconds(50));
        type_into_console("x");
    });
    const auto deadline = steady_clock::now() + seconds(30);
    while (!USERPEEKCHAR() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1)); // one iteration of the computation
    g_long.key_seen = USERPEEKCHAR();
    typist.join();
    char c = 0;
    GCU(c, 1, g_long.key);
    type_into_console("Q\ry");
}

} // namespace

TEST_F(MainLoop, KeyPressedDuringALongCommandIsSeenByThePeek) {
    g_long = LongCommand{};
    ASSERT_TRUE(set_handler("ROPTIMA", long_command));
    ws::testing::set_interactive(true);
    const std::vector<std::string> console = kvd("", [] {
        // The start key and the command are typed ahead; the key that interrupts is typed
        // while the command runs.
        ws::open_window(1, "KORVID");
        ws::testing::post_key_event(1, 0, 0, "\r");
        for (char c : std::string("OPTIMA\r"))
            ws::testing::post_key_event(1, 0, 0, std::string(1, c));
        ws::run_on_gui([] {});
    });
    ws::testing::set_interactive(false);
    EXPECT_FALSE(g_long.key_waiting_at_start);
    EXPECT_TRUE(g_long.key_seen);
    EXPECT_EQ(g_long.key, 'x');
    EXPECT_TRUE(has_line(console, " >OPTIMA"));
    EXPECT_TRUE(has_line(console, " Thank you for using KORVID :=)"));
}
