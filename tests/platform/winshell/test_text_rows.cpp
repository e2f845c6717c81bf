// A window's text rows under generated output: blocks of many lines at once, blank rows, rows
// longer than the window, line ends inside a write, more rows than the window shows, and the
// text position moved back up; checked against a plain model of a text window.
#include "platform/winshell/winshell.hpp"

#include "shell_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ws = korvid::winshell;

namespace {

// A text window of rows x cols cells that writes a character at a time. The characters of one
// write on a row are placed when the row is left; a row that is full goes on in the next, a
// blank there ends the row, and otherwise the word after the write's last blank on the row
// moves down (a row ending in a blank cuts no word).
struct TextModel {
    int rows, cols;
    std::vector<std::string> log;
    int top = 0, row = 0, col = 0;

    void new_line() {
        col = 0;
        if (++row >= rows) {
            ++top;
            row = rows - 1;
        }
        log.resize(std::max(log.size(), size_t(top + row + 1)));
    }
    void place(const std::string& run, int at) {
        if (run.empty()) return;
        log.resize(std::max(log.size(), size_t(top + row + 1)));
        std::string& line = log[size_t(top + row)];
        line.resize(std::max(line.size(), size_t(at) + run.size()), ' ');
        line.replace(size_t(at), run.size(), run);
    }
    void write(const std::string& text, bool advance) {
        std::string run;
        int run_col = col;
        for (const char c : text) {
            if (c == '\n') {
                place(run, run_col);
                new_line();
                run.clear();
                run_col = 0;
                continue;
            }
            if (col >= cols) {
                const size_t blank = run.rfind(' ');
                if (c == ' ') {
                    place(run, run_col);
                    new_line();
                    run.clear();
                    run_col = 0;
                    continue;
                }
                if (blank != std::string::npos && blank + 1 < run.size()) {
                    place(run.substr(0, blank + 1), run_col);
                    new_line();
                    run.erase(0, blank + 1);
                    col = int(run.size());
                } else {
                    place(run, run_col);
                    new_line();
                    run.clear();
                }
                run_col = 0;
            }
            run += c;
            ++col;
        }
        place(run, run_col);
        if (advance) new_line();
    }
    void move_to(int r, int c) {
        row = std::clamp(r, 0, rows - 1);
        col = std::clamp(c, 0, cols - 1);
    }
};

// A line of letters and blanks (none when empty), up to twice the width of the window.
std::string random_line(std::mt19937& rng, int cols) {
    std::uniform_int_distribution<int> length(0, 2 * cols), pick(0, 7);
    std::string line(size_t(length(rng)), ' ');
    for (char& c : line) c = pick(rng) == 0 ? ' ' : char('A' + pick(rng));
    if (pick(rng) < 2) line.clear();
    return line;
}

std::vector<std::string> trimmed(std::vector<std::string> rows) {
    for (std::string& s : rows) s.erase(s.find_last_not_of(' ') + 1);
    return rows;
}

void open_text_window(int unit, int rows, int cols) {
    ASSERT_TRUE(ws::open_window(unit, "text"));
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    c.face = "Courier New";
    c.font_height = 16;
    c.font_width = 8;
    c.pixel_width = cols * 8;
    c.pixel_height = rows * 16;
    ws::set_window_config(unit, c);
    ws::set_active(unit);
}

ws::PixelBlock picture(int unit, int rows, int cols) {
    ws::set_active(unit);
    return ws::get_image(0, 0, cols * 8 - 1, rows * 16 - 1);
}

} // namespace

TEST(WinshellTextRows, GeneratedOutputKeepsTheRowsAndPictureOfAPlainTextWindow) {
    struct Case {
        unsigned seed;
        int rows, cols;
    };
    for (const Case k : {Case{1, 5, 10}, Case{2, 30, 80}, Case{3, 1, 6}, Case{4, 12, 23}}) {
        SCOPED_TRACE("seed " + std::to_string(k.seed));
        const auto body = [&] {
            open_text_window(20, k.rows, k.cols);
            TextModel model{k.rows, k.cols};
            std::mt19937 rng(k.seed);
            std::uniform_int_distribution<int> lines(1, 4 * k.rows + 3), pick(0, 9);
            for (int write = 0; write < 60; ++write) {
                // Now and then the text position moves back up, or the picture is looked at
                // between two writes.
                if (pick(rng) == 0) {
                    const int r = pick(rng) % k.rows, c = pick(rng) % k.cols;
                    ws::set_text_position(r + 1, c + 1);
                    model.move_to(r, c);
                }
                if (pick(rng) == 0) ws::get_image(0, 0, 0, 0);
                std::string text;
                for (int n = lines(rng); n > 0; --n) text += random_line(rng, k.cols) + '\n';
                if (pick(rng) < 5) text.pop_back(); // the write's own line end
                const bool advance = pick(rng) < 8;
                ws::write_text(20, text, advance);
                model.write(text, advance);

                ASSERT_EQ(ws::text_scrolled(), model.top);
                int row = 0, col = 0;
                ws::text_position(row, col);
                ASSERT_EQ(row, model.row + 1);
                ASSERT_EQ(col, model.col + 1);
                for (int r = 0; r < k.rows; ++r) {
                    const size_t at = size_t(model.top + r);
                    ASSERT_EQ(ws::text_row(r + 1), at < model.log.size() ? model.log[at] : "")
                        << "row " << r + 1 << " after write " << write;
                }
            }
            ASSERT_EQ(ws::window_text(20), trimmed(model.log));

            // The same rows written one to a row in a window of their own look the same.
            open_text_window(21, k.rows, k.cols);
            for (int r = 0; r < k.rows && size_t(model.top + r) < model.log.size(); ++r) {
                ws::set_text_position(r + 1, 1);
                ws::out_text(model.log[size_t(model.top + r)]);
            }
            EXPECT_EQ(picture(20, k.rows, k.cols).pixels, picture(21, k.rows, k.cols).pixels);
        };
        ws::test::run_program([&] {
            body();
            return 0;
        });
    }
}
