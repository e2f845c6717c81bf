// Keys, clicks, menu picks and dialog answers: scripted, from GUI events, and the script reader.
#include "platform/winshell/input_script.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell_program.hpp"

#include "../../own_folder.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ws = korvid::winshell;

namespace {

using korvid::winshell::test::run_program;

std::vector<int> codes(int n, bool menu = false) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(menu ? ws::read_key_or_menu().code : ws::read_key().code);
    return out;
}

// Window 20, 400 x 300, viewport (50,50)-(249,149) mapped onto 0..100 x 0..10 with y up.
void mapped_window() {
    ws::open_window(20, "MODEL");
    ws::WindowConfig c;
    ws::get_window_config(20, c);
    c.pixel_width = 400;
    c.pixel_height = 300;
    ws::set_window_config(20, c);
    ws::set_active(20);
    ws::set_viewport(50, 50, 249, 149);
    ws::set_world_window(true, 0, 0, 100, 10);
}

} // namespace

TEST(WinshellScript, LinesParseIntoEventsAndBadLinesAreReported) {
    std::vector<std::string> errors;
    auto ev = korvid::winshell::detail::parse_script("# comment\n"
                                                     "line  ab c \n"
                                                     "key F10\n"
                                                     "key q\n"
                                                     "key NOSUCH\n"
                                                     "click 21 5 6 right ctrl shift\n"
                                                     "click 99 5 6\n"
                                                     "menu Plot / Mesh\n"
                                                     "menu nothing\n"
                                                     "dialog OK 1 2\n"
                                                     "frobnicate\n",
                                                     errors);
    ASSERT_EQ(ev.size(), 6u);
    EXPECT_EQ(ev[0].bytes, std::string(" ab c \r"));
    EXPECT_TRUE(ev[0].typed_line);
    EXPECT_EQ(ev[1].bytes, std::string({'\0', char(68)}));
    EXPECT_FALSE(ev[1].typed_line);
    EXPECT_EQ(ev[2].bytes, "q");
    EXPECT_EQ(ev[3].unit, 21);
    EXPECT_EQ(ev[3].keystate, 2 + 4 + 8);
    EXPECT_EQ(ev[4].menu, "Plot");
    EXPECT_EQ(ev[4].item, "Mesh");
    EXPECT_EQ(ev[5].answers, "OK 1 2");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].rfind("line 5:", 0), 0u);
}

TEST(WinshellKeys, ScriptedKeysGiveTheKeyCodesAndEscWhenTheScriptRunsOut) {
    ws::testing::set_script("key F1\nline ab\nkey ESC\nkey BACKSPACE\nkey TAB\nkey UP\nkey F10\n");
    run_program([] {
        EXPECT_TRUE(ws::input_scripted());
        EXPECT_FALSE(ws::peek_key()); // scripted keys come only to a blocking read
        const std::vector<int> want = {259, 97, 98, 213, 227, 208, 209, 272, 268};
        EXPECT_EQ(codes(9), want);
        EXPECT_TRUE(ws::input_exhausted());
        ws::Key k = ws::read_key();
        EXPECT_EQ(k.code, 227);
        EXPECT_EQ(k.ch, 27);
        ws::MouseEvent m = ws::wait_mouse(ws::kLeftDown | ws::kRightDown);
        EXPECT_TRUE(m.cancelled);
        EXPECT_EQ(m.keystate, 2);
        return 0;
    });
}

// The program's wait hook runs before every wait for the user, scripted or not: kvd writes out
// its buffered files there.
TEST(WinshellKeys, TheWaitHookRunsBeforeEveryWaitForTheUser) {
    ws::testing::set_script("key a\nclick 20 1 1\n");
    std::atomic<int> waits{0};
    ws::set_wait_hook([&] { ++waits; });
    run_program([&] {
        ws::open_window(20, "MODEL");
        ws::set_active(20);
        EXPECT_EQ(ws::read_key().code, 'a');
        EXPECT_EQ(waits.load(), 1);
        EXPECT_FALSE(ws::wait_mouse(ws::kLeftDown).cancelled);
        EXPECT_EQ(ws::read_key_or_menu().code, 227);
        EXPECT_EQ(ws::read_char(), 27);
        return 0;
    });
    ws::set_wait_hook(nullptr);
    EXPECT_EQ(waits.load(), 4);
}

// Keys for a program the program thread runs: the script's "key" lines that come next, up to a
// "line" (typed for the prompt after the run). What the program did not read is read afterwards
// as if never taken, without the rest of a two-byte key whose first byte it read.
TEST(WinshellKeys, ProgramKeysAreTheNextKeyLinesAndWhatIsLeftIsReadAfterwards) {
    const struct {
        std::string unread;
        std::vector<int> then;
    } cases[] = {
        {"", {'D', 213, 'b'}},
        {std::string("\0;a", 3), {259, 'a', 'D', 213, 'b'}},
        {";a", {'a', 'D', 213, 'b'}}, // Esc and the first byte of F1 were read
        {"a", {'a', 'D', 213, 'b'}},
    };
    for (const auto& c : cases) {
        ws::testing::set_script("key ESC\nkey F1\nkey a\nline D\nkey b\n");
        run_program([&] {
            EXPECT_EQ(ws::take_program_keys(), std::string("\x1b\0;a", 4));
            EXPECT_EQ(ws::take_program_keys(), "");
            ws::give_back_program_keys(c.unread);
            std::vector<int> want = c.then;
            want.push_back(227); // the script has run out
            EXPECT_EQ(codes(int(want.size())), want) << c.unread.size() << " bytes unread";
            return 0;
        });
    }
    // Keys typed in a window go the same way.
    ws::testing::set_interactive(true);
    run_program([] {
        mapped_window();
        ws::set_focus(20);
        ws::testing::post_key_event(20, Qt::Key_Escape, 0, "\x1b");
        ws::testing::post_key_event(20, Qt::Key_B, 0, "b");
        std::string keys;
        for (int i = 0; i < 2000 && keys.size() < 2; ++i) {
            keys += ws::take_program_keys();
            if (keys.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(keys, (std::string{'\x1b', 'b'}));
        ws::give_back_program_keys("b");
        EXPECT_EQ(ws::read_key().code, 'b');
        return 0;
    });
}

TEST(WinshellKeys, NoDisplayAndNoScriptMeansNoInputCanCome) {
    run_program([] {
        EXPECT_FALSE(ws::input_scripted());
        EXPECT_TRUE(ws::input_exhausted());
        EXPECT_EQ(ws::read_key().code, 227);
        return 0;
    });
}

TEST(WinshellMouse, ScriptedClickGivesWorldPointAndKeyState) {
    ws::testing::set_script("click 20 150 100 right shift\n"
                            "click 21 1 1\n"
                            "click 20 50 149 left ctrl\n"
                            "key x\n");
    run_program([] {
        mapped_window();
        ws::MouseEvent m = ws::wait_mouse(ws::kLeftDown | ws::kRightDown);
        EXPECT_FALSE(m.cancelled);
        EXPECT_EQ(m.unit, 20);
        EXPECT_EQ(m.keystate, 2 + 4);
        EXPECT_EQ(m.x, 150);
        EXPECT_NEAR(m.wx, 100 * 100 / 199.0, 1e-9); // viewport pixel 100 of 0..199 over 0..100
        EXPECT_NEAR(m.wy, 10 - 50 * 10 / 99.0, 1e-9);
        // The click for window 21 is skipped: window 20 waits.
        m = ws::wait_mouse(ws::kLeftDown | ws::kRightDown);
        EXPECT_EQ(m.keystate, 1 + 8);
        EXPECT_NEAR(m.wx, 0.0, 1e-9);
        EXPECT_NEAR(m.wy, 0.0, 1e-9);
        // A key comes next: the mouse wait is cancelled and the key stays for the key read.
        m = ws::wait_mouse(ws::kLeftDown);
        EXPECT_TRUE(m.cancelled);
        EXPECT_EQ(ws::read_key().code, 'x');
        return 0;
    });
}

TEST(WinshellMenus, ScriptedPickRunsOnTheProgramThreadWhileKeysAreAwaited) {
    ws::testing::set_script("key a\nmenu &File/open\nkey b\nmenu File/Greyed\nmenu Nope/Open\n");
    std::thread::id ran_on;
    int picks = 0;
    run_program([&] {
        const int file = ws::menu_append("&File");
        ws::menu_append_item(file, "&Open", [&](bool) {
            ran_on = std::this_thread::get_id();
            ++picks;
            // A pick inside a pick's callback waits: here keys are read as by read_key.
            EXPECT_EQ(ws::read_key_or_menu().code, 'b');
        });
        ws::menu_append_item(file, "", nullptr);
        ws::menu_append_item(file, "Greyed", [&](bool) { ++picks; });
        ws::menu_set_enabled(file, 3, false);
        EXPECT_EQ(ws::read_key_or_menu().code, 'a');
        EXPECT_EQ(ws::read_key_or_menu().code, ws::kMenuEnded);
        EXPECT_EQ(ran_on, std::this_thread::get_id());
        EXPECT_TRUE(ws::on_program_thread());
        EXPECT_EQ(ws::read_key_or_menu().code, 227); // greyed and unknown picks were skipped
        return 0;
    });
    EXPECT_EQ(picks, 1);
}

// Titles and items with slashes of their own: every reading of the script's text is tried, and
// a quoted title settles which one is meant.
TEST(WinshellMenus, ScriptedPickReachesItemsWhoseTextsHoldSlashes) {
    ws::testing::set_script("menu R-CT/&detectors/DETLIS-list detectors\n"
                            "menu r-ct/detectors / Lists/plots\n"
                            "menu A/B/C\n"
                            "menu \"A/B\"/C\n"
                            "menu \"R-CT/&detectors\" / \"Lists/plots\"\n");
    std::vector<std::string> picked;
    run_program([&] {
        const int ct = ws::menu_append("R-CT/&detectors");
        ws::menu_append_item(ct, "DETLIS-list detectors",
                             [&](bool) { picked.push_back("DETLIS"); });
        ws::menu_append_item(ct, "Lists/plots", [&](bool) { picked.push_back("Lists/plots"); });
        // Two menus that both read "A/B/C": the shorter title is taken unless it is quoted.
        ws::menu_append_item(ws::menu_append("A"), "B/C", [&](bool) { picked.push_back("A|B/C"); });
        ws::menu_append_item(ws::menu_append("A/B"), "C", [&](bool) { picked.push_back("A/B|C"); });
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ws::read_key_or_menu().code, ws::kMenuEnded);
        return 0;
    });
    EXPECT_EQ(picked,
              (std::vector<std::string>{"DETLIS", "Lists/plots", "A|B/C", "A/B|C", "Lists/plots"}));
}

TEST(WinshellMenus, ItemsAreAddedRemovedGreyedAndRenamedByPosition) {
    run_program([] {
        const int m = ws::menu_append("Plot");
        ws::menu_append_item(m, "Mesh", nullptr);
        ws::menu_append_item(m, "Nodes", nullptr);
        EXPECT_TRUE(ws::menu_insert_item(m, 1, "Geometry", nullptr));
        EXPECT_TRUE(ws::menu_set_text(m, 3, "Node numbers"));
        EXPECT_TRUE(ws::menu_set_enabled(m, 2, false));
        EXPECT_TRUE(ws::menu_remove(m, 1));
        EXPECT_EQ(ws::menu_item_count(m), 2);
        EXPECT_EQ(ws::menu_text(m, 1), "Mesh");
        EXPECT_FALSE(ws::menu_enabled(m, 1));
        EXPECT_EQ(ws::menu_text(m, 2), "Node numbers");
        EXPECT_FALSE(ws::menu_remove(m, 5));
        EXPECT_TRUE(ws::menu_remove(m, 0));
        EXPECT_EQ(ws::menu_count(), 0);
        return 0;
    });
}

TEST(WinshellGuiEvents, KeysClicksAndPicksFromWidgetsReachTheProgramThread) {
    ws::testing::set_interactive(true);
    std::thread::id pick_thread;
    run_program([&] {
        mapped_window();
        ws::set_focus(20);
        EXPECT_FALSE(ws::input_exhausted());
        ws::testing::post_key_event(20, Qt::Key_F1, 0, "");
        ws::testing::post_key_event(20, Qt::Key_A, 0, "a");
        ws::testing::post_key_event(20, Qt::Key_Return, 0, "\r");
        EXPECT_EQ(codes(3), (std::vector<int>{259, 'a', 213}));
        EXPECT_FALSE(ws::peek_key());

        const int m = ws::menu_append("Solve");
        ws::menu_append_item(m, "Run", [&](bool) { pick_thread = std::this_thread::get_id(); });
        ws::testing::trigger_menu(m, 1);
        EXPECT_EQ(ws::read_key_or_menu().code, ws::kMenuEnded);
        EXPECT_EQ(pick_thread, std::this_thread::get_id());

        // Clicks count only while a wait is in progress: keep clicking until one is taken.
        std::atomic<bool> done{false};
        std::thread clicker([&] {
            while (!done) {
                ws::testing::post_click(20, 150, 100, 1 + 8);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        ws::MouseEvent e = ws::wait_mouse(ws::kLeftDown);
        done = true;
        clicker.join();
        EXPECT_FALSE(e.cancelled);
        EXPECT_EQ(e.keystate, 1 + 8);
        EXPECT_NEAR(e.wx, 100 * 100 / 199.0, 1e-9);

        // Esc ends a wait for the left button as a cancelled pick; other keys typed meanwhile
        // wait for the key read after it.
        done = false;
        std::thread typist([&] {
            ws::testing::post_key_event(20, Qt::Key_Q, 0, "q");
            for (int i = 0; i < 100 && !done; ++i) {
                ws::testing::post_key_event(20, Qt::Key_Escape, 0, "\x1b");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            while (!done) { // Esc did nothing: a click ends the wait, and the test says so
                ws::testing::post_click(20, 150, 100, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        e = ws::wait_mouse(ws::kLeftDown);
        done = true;
        typist.join();
        EXPECT_TRUE(e.cancelled);
        EXPECT_EQ(ws::read_key().code, 'q');
        return 0;
    });
    EXPECT_NE(pick_thread, std::this_thread::get_id()); // this is the GUI thread
}

TEST(WinshellDialogAnswers, TakenOnlyWhenTheyComeNext) {
    ws::testing::set_script("dialog OK\nkey z\ndialog Cancel\n");
    run_program([] {
        EXPECT_EQ(ws::take_dialog_answer().value_or(""), "OK");
        EXPECT_FALSE(ws::take_dialog_answer().has_value());
        EXPECT_EQ(ws::read_key().code, 'z');
        EXPECT_EQ(ws::take_dialog_answer().value_or(""), "Cancel");
        return 0;
    });
}

TEST(WinshellEnvironment, InputFileAndSnapshotsOfEveryOpenWindow) {
    const korvid::test::OwnFolder folder("winshell-env", false);
    const std::filesystem::path& dir = folder.path();
    { std::ofstream(dir / "input.txt") << "line HELLO\n"; }
    setenv("KORVID_INPUT", (dir / "input.txt").c_str(), 1);
    setenv("KORVID_SNAPSHOTS", (dir / "shots").c_str(), 1);
    const int code = run_program([] {
        ws::open_window(10, "console");
        ws::open_window(21, "status");
        ws::set_active(21);
        ws::set_color(12);
        ws::rectangle(true, 0, 0, 9, 9);
        std::string typed;
        for (ws::Key k = ws::read_key(); k.code != 213; k = ws::read_key()) typed += char(k.ch);
        ws::write_text(10, " typed: " + typed);
        ws::stop_program(7); // the snapshots are written all the same
        return 0;
    });
    unsetenv("KORVID_INPUT");
    unsetenv("KORVID_SNAPSHOTS");
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "10.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "21.png"));
    std::ifstream txt(dir / "shots" / "10.txt");
    std::string line;
    std::getline(txt, line);
    EXPECT_EQ(line, " typed: HELLO");
    QImage png((dir / "shots" / "21.png").c_str());
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(640, 480));
    EXPECT_EQ(png.pixel(5, 5), qRgb(255, 0, 0));
}
