// What the screen shows of the windows: each window's view of its picture, with the frame and
// scroll bars around it; the shell's own menu commands; text folded at blanks; the texts drawn
// as graphics in a window's saved text.
#include "platform/winshell/winshell.hpp"
#include "shell_program.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ws = korvid::winshell;

namespace {

using korvid::winshell::test::run_program;

// Opens the unit with a picture of w x h pixels in a font of cell cw x ch, cols x rows cells
// in view.
void open_sized(int unit, int w, int h, int cw, int ch, int cols, int rows) {
    ws::open_window(unit, "window " + std::to_string(unit));
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    c.pixel_width = w;
    c.pixel_height = h;
    c.face = "Courier New";
    c.font_height = ch;
    c.font_width = cw;
    ws::set_window_config(unit, c);
    ws::set_window_geometry(unit, 0, 0, rows, cols);
}

} // namespace

// A window's cells in view hold its picture, or miss it by less than a cell or by less than a
// quarter (the set-ups count in whole cells of the screen's text, which may be wider than the
// window's font): the whole picture shows, without scroll bars. Cells that keep less of it in
// view: exactly the cells show, with a scroll bar for each cut side, outside them.
TEST(WinshellViews, AWindowShowsItsWholePictureOrExactlyItsCells) {
    run_program([] {
        struct Case {
            int w, h, cw, ch, cols, rows;
        };
        std::vector<Case> cases;
        // Pictures that fit the frame (a larger one cannot be shown whole anywhere).
        for (const auto& [w, h] : {std::pair{640, 480}, {832, 665}, {435, 51}})
            for (const auto& [cw, ch] : {std::pair{8, 16}, {7, 16}, {6, 14}})
                // Cells that cover the picture, that miss it by part of a cell, by a cell and
                // a half and by many, along each axis.
                for (int dx : {cw, 0, -3 * cw / 2, -w / 3})
                    for (int dy : {0, -1, -ch - ch / 2, -h / 2})
                        // Three rows at least: a scroll bar needs room for its arrows.
                        cases.push_back(
                            {w, h, cw, ch, std::max(1, (w + dx) / cw), std::max(3, (h + dy) / ch)});
        int unit = 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " cells " << c.cw << "x"
                                              << c.ch << " in view " << c.cols << "x" << c.rows);
            unit = unit % 40 + 1;
            open_sized(unit, c.w, c.h, c.cw, c.ch, c.cols, c.rows);
            const auto v = ws::window_view(unit);
            EXPECT_TRUE(v);
            if (!v) continue;
            EXPECT_EQ(v->picture_width, c.w);
            EXPECT_EQ(v->picture_height, c.h);
            const auto expect = [](int cells, int cell, int picture) {
                return picture - cells < cell || 4 * cells >= 3 * picture ? picture : cells;
            };
            EXPECT_EQ(v->shown_width, expect(c.cols * c.cw, c.cw, c.w));
            EXPECT_EQ(v->shown_height, expect(c.rows * c.ch, c.ch, c.h));
            EXPECT_EQ(v->h_scroll, v->shown_width < c.w);
            EXPECT_EQ(v->v_scroll, v->shown_height < c.h);
        }
        // A window opened without a set-up shows its whole new picture.
        ws::open_window(40, "new");
        const auto v = ws::window_view(40);
        EXPECT_TRUE(v && v->shown_width == v->picture_width &&
                    v->shown_height == v->picture_height && !v->h_scroll && !v->v_scroll);
        return 0;
    });
}

// The window shell's own menu commands act at once on the GUI thread: Tile lays the windows
// side by side, the window list names every open window and brings the one picked to the
// front, Copy and Paste go through the clipboard, and Pause holds the program's next line of
// text until Resume.
TEST(WinshellViews, TheShellsOwnMenuCommands) {
    ws::testing::set_interactive(true);
    run_program([] {
        for (int u : {10, 20, 30}) open_sized(u, 320, 160, 8, 16, 40, 10);
        const int win = ws::menu_append("&Window");
        ws::menu_append_action(win, "&Cascade", ws::ShellAction::Cascade);
        ws::menu_append_action(win, "&Tile", ws::ShellAction::Tile);
        ws::menu_append_action(win, "windows", ws::ShellAction::WindowList);
        const int edit = ws::menu_append("&Edit");
        ws::menu_append_action(edit, "&Copy", ws::ShellAction::Copy);
        ws::menu_append_action(edit, "&Paste", ws::ShellAction::Paste);
        const int state = ws::menu_append("&State");
        ws::menu_append_action(state, "&Pause", ws::ShellAction::Pause);
        ws::menu_append_action(state, "&Resume", ws::ShellAction::Resume);

        // All three at the same place, then tiled: no two overlap.
        ws::testing::trigger_menu(win, 2);
        std::vector<ws::WindowView> v;
        for (int u : {10, 20, 30}) v.push_back(*ws::window_view(u));
        for (size_t a = 0; a < v.size(); ++a)
            for (size_t b = a + 1; b < v.size(); ++b) {
                const bool apart = v[a].x + v[a].width <= v[b].x || v[b].x + v[b].width <= v[a].x ||
                                   v[a].y + v[a].height <= v[b].y || v[b].y + v[b].height <= v[a].y;
                EXPECT_TRUE(apart) << a << " " << b;
            }

        // The list: Cascade, Tile, a line, then the three windows numbered in opening order.
        EXPECT_EQ(ws::testing::shown_menu(win),
                  (std::vector<std::string>{"&Cascade", "&Tile", "", "&1 window 10", "&2 window 20",
                                            "&3 window 30"}));
        ws::testing::trigger_menu(win, 5);
        EXPECT_TRUE(ws::window_view(20)->in_front);
        EXPECT_FALSE(ws::window_view(30)->in_front);

        // Copy takes the text of the window in front; Paste types the clipboard's text.
        ws::write_text(20, "first line");
        ws::write_text(20, "second");
        ws::testing::trigger_menu(edit, 1);
        EXPECT_EQ(ws::testing::clipboard_text(), "first line\nsecond\n");
        ws::testing::set_clipboard_text("ab\nc");
        ws::testing::trigger_menu(edit, 2);
        std::string typed;
        for (int i = 0; i < 4; ++i) typed += char(ws::read_char());
        EXPECT_EQ(typed, "ab\rc");

        // Pause: the next line waits until Resume has been picked.
        ws::testing::trigger_menu(state, 1);
        while (!ws::output_paused()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::atomic<bool> resumed{false};
        std::thread resume([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            resumed = true;
            ws::testing::trigger_menu(state, 2);
        });
        ws::write_text(10, "after the pause", false);
        EXPECT_TRUE(resumed);
        resume.join();
        EXPECT_FALSE(ws::output_paused());
        EXPECT_EQ(ws::window_text(10).back(), "after the pause");
        return 0;
    });
}

// A record wider than its window goes on in the next row at its last blank that fits; a word
// longer than a row is cut. Typed text (out_text, the line editor's echo) keeps to the cells.
TEST(WinshellViews, RecordsFoldAtBlanks) {
    run_program([] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> length(1, 14), blanks(1, 2);
        for (int n = 0; n < 40; ++n) {
            const int cols = 12 + n % 9;
            open_sized(5, cols * 8, 400, 8, 16, cols, 25);
            ws::set_active(5);
            std::string record;
            std::vector<std::string> words;
            while (record.size() < 90) {
                std::string w(size_t(length(random)), char('a' + n % 26));
                w.back() = 'z';
                words.push_back(w);
                record += w + std::string(size_t(blanks(random)), ' ');
            }
            ws::write_text(5, record);
            const std::vector<std::string> rows = ws::window_text(5);
            SCOPED_TRACE(record);
            std::string joined;
            for (size_t r = 0; r < rows.size(); ++r) {
                EXPECT_LE(rows[r].size(), size_t(cols));
                // A row ends inside a word only when the word fills the row alone.
                const bool cut = r + 1 < rows.size() && !rows[r].empty() && rows[r].back() != 'z' &&
                                 !rows[r + 1].empty();
                if (cut) EXPECT_EQ(rows[r].find(' '), std::string::npos) << rows[r];
                joined += rows[r] + (cut ? "" : " ");
            }
            std::istringstream in(joined);
            std::vector<std::string> back;
            for (std::string w; in >> w;) back.push_back(w);
            EXPECT_EQ(back, words);
        }
        open_sized(6, 80, 100, 8, 16, 10, 6);
        ws::set_active(6);
        ws::out_text("abcdef ghijkl");
        EXPECT_EQ(ws::window_text(6), (std::vector<std::string>{"abcdef ghi", "jkl"}));
        return 0;
    });
}

// Texts drawn as graphics are kept with the window's text: a line per pixel row, left to right;
// a text drawn where another began replaces it; clearing the viewport forgets those inside it.
TEST(WinshellViews, GraphicsTextsAreKeptRowByRow) {
    run_program([] {
        open_sized(20, 400, 300, 8, 16, 50, 19);
        ws::set_active(20);
        ws::set_font("t'Arial'h12");
        const auto at = [](int x, int y, const char* t) {
            ws::move_to(x, y);
            ws::out_gtext(t);
        };
        at(200, 40, "right");
        at(10, 40, "left");
        at(10, 10, "top");
        at(50, 250, "old");
        at(50, 250, "new");
        ws::write_text(20, "a text line", false);
        EXPECT_EQ(ws::window_graphic_text(20),
                  (std::vector<std::string>{"top", "left right", "new"}));
        ws::set_viewport(0, 200, 399, 299);
        ws::clear_screen(ws::ClearArea::Viewport);
        ws::set_viewport(0, 0, 399, 299);
        EXPECT_EQ(ws::window_graphic_text(20), (std::vector<std::string>{"top", "left right"}));
        EXPECT_EQ(ws::window_text(20), (std::vector<std::string>{"a text line"}));
        ws::clear_screen();
        EXPECT_TRUE(ws::window_graphic_text(20).empty());
        return 0;
    });
}
