// The key ring and the key routine: codes, the full ring, keys typed ahead, menu commands.
#include "window_session.hpp"

#include <gtest/gtest.h>

#include <atomic>

using namespace korvid::shell;
using namespace korvid::shell::test;

namespace {

struct Got {
    char ch;
    int32_t code;
};

Got gcu() {
    Got g{};
    GCU(g.ch, 1, g.code);
    return g;
}

// Keys typed into a window, delivered by the GUI thread before this returns.
void type_keys(int unit, const std::string& chars) {
    for (char c : chars) ws::testing::post_key_event(unit, 0, 0, std::string(1, c));
    ws::run_on_gui([] {});
}

// A menu item whose command runs between the prologue and the epilogue of every menu command.
int add_menu_item(std::function<void()> command = {}) {
    const int m = ws::menu_append("Test");
    ws::menu_append_item(m, "Run", [command](bool) {
        ShellFlags& f = shell_flags();
        f.MenuInterrupt = true;
        ws::write_text(kConsole, " > MENU interrupt");
        if (command) command();
        if (!f.NoKeyboardThread) f.MenuDone = true;
    });
    return m;
}

} // namespace

TEST(KeyboardReader, KeyCodesFromTheRingAndDirectly) {
    for (bool ring : {true, false}) {
        SCOPED_TRACE(ring ? "ring" : "direct");
        run_session(
            "key ESC\nkey ENTER\nkey F1\nkey F8\nkey a\nkey BACKSPACE\nkey UP\n",
            [] {
                const std::pair<char, int32_t> want[] = {{27, 227}, {13, 213}, {59, 259}, {66, 266},
                                                         {'a', 97}, {8, 208},  {72, 272}};
                for (auto [ch, code] : want) {
                    const Got g = gcu();
                    EXPECT_EQ(g.code, code);
                    EXPECT_EQ(g.ch, ch);
                }
                // No input can come any more: every read is Esc, none waits.
                for (int i = 0; i < 3; ++i) EXPECT_EQ(gcu().code, korvid::cmdline::kKeyEsc);
            },
            ring);
    }
}

TEST(KeyboardReader, FullRingDropsTheKeyWithABeepAndKeepsTheOrder) {
    std::atomic<int> beeps{0};
    korvid::shell::testing::set_ring_beep([&](int hz, int ms) {
        EXPECT_EQ(hz, 4000);
        EXPECT_EQ(ms, 500);
        ++beeps;
    });
    ws::testing::set_interactive(true);
    run_session("", [&] {
        std::string typed;
        for (int i = 0; i < 256; ++i) typed += char('!' + i % 90);
        type_keys(kConsole, typed);
        EXPECT_TRUE(USERPEEKCHAR());
        EXPECT_EQ(beeps, 1);
        std::string got;
        while (USERPEEKCHAR()) got += gcu().ch;
        EXPECT_EQ(got, typed.substr(0, 255));
        // An empty ring answers a take with a blank and a beep.
        char c = 'x';
        USERGETCHAR(c, 1);
        EXPECT_EQ(c, ' ');
        EXPECT_EQ(beeps, 2);
    });
    korvid::shell::testing::set_ring_beep({});
}

TEST(KeyboardReader, KeyTypedDuringALongCommandIsSeenByPeek) {
    ws::testing::set_interactive(true);
    run_session("", [] {
        EXPECT_FALSE(USERPEEKCHAR());
        type_keys(kConsole, "q");
        EXPECT_TRUE(USERPEEKCHAR());
        EXPECT_TRUE(USERPEEKCHAR()) << "peeking takes nothing";
        EXPECT_EQ(gcu().code, 'q');
        EXPECT_FALSE(USERPEEKCHAR());
    });
    // Start mode K: no ring, so nothing is seen by the peek; the key is still read.
    ws::testing::set_interactive(true);
    run_session(
        "",
        [] {
            shell_flags().NoKeyboardThread = true;
            type_keys(kConsole, "k");
            EXPECT_FALSE(USERPEEKCHAR());
            EXPECT_EQ(gcu().code, 'k');
        },
        false);
}

TEST(KeyboardReader, MenuCommandEndsTheWaitWith999) {
    run_session("key a\nmenu Test/Run\nkey b\n", [] {
        add_menu_item();
        EXPECT_EQ(gcu().code, 'a');
        const Got g = gcu();
        EXPECT_EQ(g.code, kKeyMenuEnded);
        EXPECT_EQ(g.ch, ' ');
        EXPECT_FALSE(shell_flags().MenuDone);
        EXPECT_TRUE(shell_flags().MenuInterrupt);
        shell_flags().MenuInterrupt = false;
        EXPECT_EQ(gcu().code, 'b');
    });
    // Without the ring the menu command asks for Enter, which ends the wait.
    run_session(
        "menu Test/Run\nkey ENTER\n",
        [] {
            shell_flags().NoKeyboardThread = true;
            add_menu_item([] { ws::write_text(kConsole, " Press Enter to resume command line"); });
            EXPECT_EQ(gcu().code, korvid::cmdline::kKeyEnter);
            EXPECT_TRUE(shell_flags().MenuInterrupt);
        },
        false);
}
