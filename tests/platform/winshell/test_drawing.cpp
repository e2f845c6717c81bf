// Window rasters: coordinates, lines, fills, pixels, text cells and fonts, window configuration.
#include "platform/winshell/winshell.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace ws = korvid::winshell;

namespace {

int run_program(const std::function<void()>& body) {
    static char name[] = "test_winshell";
    static char* argv[] = {name, nullptr};
    return ws::run(1, argv, [&] {
        body();
        return 0;
    });
}

// A 400 x 300 window 20 made active, black background.
void open_canvas(int unit = 20) {
    ASSERT_TRUE(ws::open_window(unit, "canvas"));
    ws::WindowConfig c;
    ASSERT_TRUE(ws::get_window_config(unit, c));
    c.pixel_width = 400;
    c.pixel_height = 300;
    ws::set_window_config(unit, c);
    ws::set_active(unit);
}

const ws::Rgb kWhite = ws::rgb(255, 255, 255), kBlack = 0, kRed = ws::rgb(255, 0, 0);

} // namespace

TEST(WinshellWindows, UnitsOutsideTheTableAreRefusedAndReopeningReplaces) {
    run_program([] {
        EXPECT_FALSE(ws::open_window(41, "x"));
        EXPECT_FALSE(ws::open_window(0, "x"));
        EXPECT_FALSE(ws::window_open(41));
        ASSERT_TRUE(ws::open_window(21, "first"));
        ws::set_active(21);
        ws::write_text(21, "old line");
        ASSERT_TRUE(ws::open_window(21, "second"));
        EXPECT_TRUE(ws::window_text(21).empty());
        EXPECT_EQ(ws::active(), 0); // the old window went, and with it the active one
        ws::close_window(21);
        ws::close_window(21); // closing twice is no error
        EXPECT_FALSE(ws::window_open(21));
    });
}

TEST(WinshellWindows, RefusedConfigurationIsCorrectedAndAcceptedTheSecondTime) {
    run_program([] {
        ASSERT_TRUE(ws::open_window(21, "status"));
        ws::WindowConfig c;
        ws::get_window_config(21, c);
        const int width = c.pixel_width;
        c.pixel_width = 0;
        c.pixel_height = 200;
        c.face = "Times New Roman";
        c.font_height = 22;
        c.font_width = 10;
        EXPECT_FALSE(ws::set_window_config(21, c));
        EXPECT_EQ(c.pixel_width, width);
        EXPECT_TRUE(ws::set_window_config(21, c));
        ws::WindowConfig now;
        ws::get_window_config(21, now);
        EXPECT_EQ(now.pixel_height, 200);
        EXPECT_EQ(now.face, "Times New Roman");
        EXPECT_EQ(now.text_rows, 200 / 22);
        EXPECT_EQ(now.text_cols, width / 10);
    });
}

TEST(WinshellDrawing, WorldWindowMapsOntoTheViewportWithYUp) {
    run_program([] {
        open_canvas();
        ws::set_viewport(100, 50, 299, 149);
        ws::set_world_window(true, 0.0, 0.0, 10.0, 5.0);
        ws::Point p = ws::view_coord_w(0, 0);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 99);
        p = ws::view_coord_w(10, 5);
        EXPECT_EQ(p.x, 199);
        EXPECT_EQ(p.y, 0);
        ws::PointD w = ws::window_coord(199, 0);
        EXPECT_DOUBLE_EQ(w.x, 10.0);
        EXPECT_DOUBLE_EQ(w.y, 5.0);
        p = ws::view_coord(120, 60);
        EXPECT_EQ(p.x, 20);
        EXPECT_EQ(p.y, 10);
    });
}

TEST(WinshellDrawing, LinesIncludeBothEndsAndFarPointsKeepTheirDirection) {
    run_program([] {
        open_canvas();
        ws::set_color(12);
        ws::move_to(10, 20);
        ws::line_to(30, 20);
        for (int x = 10; x <= 30; ++x) EXPECT_EQ(ws::get_pixel_rgb(x, 20), kRed) << x;
        const ws::PointD corner[3] = {{40, 40}, {40, 60}, {60, 60}}; // one call, same lines
        ws::polyline_w(corner, 3);
        EXPECT_EQ(ws::get_pixel_rgb(40, 50), kRed);
        EXPECT_EQ(ws::get_pixel_rgb(50, 60), kRed);
        EXPECT_EQ(ws::position().x, 60);
        EXPECT_EQ(ws::get_pixel_rgb(9, 20), kBlack);
        EXPECT_EQ(ws::get_pixel_rgb(31, 20), kBlack);
        // A line between far-away world points crosses the window where it should.
        ws::set_world_window(false, 0.0, 0.0, 399.0, 299.0);
        ws::set_color(15);
        ws::move_to_w(-1e12, 100.0 - 1e10);
        ws::line_to_w(1e12, 100.0 + 1e10); // slope 0.01 through (0, 100)
        auto lit_near = [](int x, int y) { // within a pixel: the far ends are not pixel points
            return ws::get_pixel_rgb(x, y - 1) == kWhite || ws::get_pixel_rgb(x, y) == kWhite ||
                   ws::get_pixel_rgb(x, y + 1) == kWhite;
        };
        EXPECT_TRUE(lit_near(0, 100));
        EXPECT_TRUE(lit_near(200, 102));
        EXPECT_TRUE(lit_near(399, 104));
        EXPECT_FALSE(lit_near(200, 98));
    });
}

TEST(WinshellDrawing, LineStylesAndClippingToTheViewport) {
    run_program([] {
        open_canvas();
        ws::set_color(15);
        ws::set_line_style(0x1111); // one pixel in four
        ws::move_to(0, 5);
        ws::line_to(31, 5);
        int on = 0;
        for (int x = 0; x < 32; ++x) on += ws::get_pixel_rgb(x, 5) == kWhite;
        EXPECT_EQ(on, 8);
        ws::set_line_style(0xFFFF);
        ws::set_viewport(50, 50, 99, 99);
        ws::move_to(-100, 10);
        ws::line_to(200, 10);
        ws::set_viewport(0, 0, 399, 299);
        EXPECT_EQ(ws::get_pixel_rgb(49, 60), kBlack);
        EXPECT_EQ(ws::get_pixel_rgb(50, 60), kWhite);
        EXPECT_EQ(ws::get_pixel_rgb(99, 60), kWhite);
        EXPECT_EQ(ws::get_pixel_rgb(100, 60), kBlack);
    });
}

TEST(WinshellDrawing, FloodFillStopsAtTheBoundaryColourAndTheViewport) {
    run_program([] {
        open_canvas();
        ws::set_color(8);
        ws::rectangle(false, 10, 10, 50, 40);
        ws::set_color(15);
        EXPECT_TRUE(ws::flood_fill(30, 25, 8));
        EXPECT_EQ(ws::get_pixel_rgb(11, 11), kWhite);
        EXPECT_EQ(ws::get_pixel_rgb(49, 39), kWhite);
        EXPECT_EQ(ws::get_pixel_rgb(10, 10), ws::palette_rgb(8));
        EXPECT_EQ(ws::get_pixel_rgb(51, 25), kBlack);
        EXPECT_FALSE(ws::flood_fill(10, 20, 8));  // starts on the boundary
        EXPECT_FALSE(ws::flood_fill(500, 20, 8)); // outside the viewport
        // An open region spreads over the viewport, never past it.
        ws::set_viewport(100, 100, 199, 199);
        ws::set_color(12);
        EXPECT_TRUE(ws::flood_fill(5, 5, 8));
        ws::set_viewport(0, 0, 399, 299);
        EXPECT_EQ(ws::get_pixel_rgb(100, 100), kRed);
        EXPECT_EQ(ws::get_pixel_rgb(199, 199), kRed);
        EXPECT_EQ(ws::get_pixel_rgb(200, 150), kBlack);
        EXPECT_EQ(ws::get_pixel_rgb(99, 150), kBlack);
    });
}

TEST(WinshellDrawing, FilledShapesColoursAndSavedRectangles) {
    run_program([] {
        open_canvas();
        EXPECT_EQ(ws::set_color(14), 15);
        ws::rectangle(true, 20, 20, 29, 29);
        EXPECT_EQ(ws::get_pixel_rgb(29, 29), ws::palette_rgb(14));
        EXPECT_EQ(ws::get_pixel_rgb(30, 30), kBlack);
        ws::set_color_rgb(ws::rgb(250, 10, 10));
        EXPECT_EQ(ws::color(), 12); // nearest palette entry
        EXPECT_EQ(ws::set_color(9), -1);
        const ws::PointD tri[3] = {{100, 100}, {140, 100}, {120, 130}};
        ws::polygon_w(true, tri, 3);
        EXPECT_EQ(ws::get_pixel_rgb(120, 110), ws::palette_rgb(9));
        ws::PixelBlock saved = ws::get_image(95, 95, 145, 135);
        ws::set_color(0);
        ws::rectangle(true, 90, 90, 150, 140);
        EXPECT_EQ(ws::get_pixel_rgb(120, 110), kBlack);
        ws::put_image(95, 95, saved);
        EXPECT_EQ(ws::get_pixel_rgb(120, 110), ws::palette_rgb(9));
        ws::set_pixel_rgb(3, 4, ws::rgb(1, 2, 3));
        EXPECT_EQ(ws::get_pixel_rgb(3, 4), ws::rgb(1, 2, 3));
    });
}

TEST(WinshellText, LinesScrollAndTheLogKeepsThemAll) {
    run_program([] {
        ASSERT_TRUE(ws::open_window(10, "console"));
        ws::WindowConfig c;
        ws::get_window_config(10, c);
        c.pixel_height = 5 * c.font_height; // five rows
        ws::set_window_config(10, c);
        ws::set_active(10);
        for (int i = 1; i <= 8; ++i) ws::write_text(10, " line " + std::to_string(i));
        ws::write_text(10, " PROMPT>", false);
        ws::out_text("abc");
        // Backspace as the line editor does it: the last character written in the background.
        int row, col;
        ws::text_position(row, col);
        EXPECT_EQ(row, 5);
        EXPECT_EQ(col, 12);
        ws::set_text_position(row, 9);
        ws::set_text_color(ws::bk_color());
        ws::out_text("abc");
        ws::set_text_color(15);
        ws::set_text_position(row, 9);
        ws::out_text("ab");
        std::vector<std::string> text = ws::window_text(10);
        ASSERT_EQ(text.size(), 9u);
        EXPECT_EQ(text[0], " line 1");
        EXPECT_EQ(text[7], " line 8");
        EXPECT_EQ(text[8], " PROMPT>ab");
        // The surface shows the last five rows: the first row now holds line 5.
        ws::clear_screen();
        EXPECT_TRUE(ws::window_text(10).empty());
        ws::text_position(row, col);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
    });
}

namespace {

// Window unit made active with a face and cell height, 320 x 96 pixels (six rows of 16).
void text_window(int unit, const char* face, int width) {
    ASSERT_TRUE(ws::open_window(unit, "text"));
    ws::WindowConfig c;
    ws::get_window_config(unit, c);
    c.pixel_width = 320;
    c.pixel_height = 96;
    c.face = face;
    c.font_height = 16;
    c.font_width = width;
    ws::set_window_config(unit, c);
    ws::set_active(unit);
}

ws::PixelBlock whole(int unit) {
    ws::set_active(unit);
    return ws::get_image(0, 0, 319, 95);
}

} // namespace

// Thousands of lines between two looks at a window leave the picture of its last rows, with
// the graphics drawn meanwhile moved up with the text: window 30 scrolls through 2000 lines,
// window 31 is written only with the lines that stay in view.
TEST(WinshellText, ManyLinesBetweenTwoLooksLeaveThePictureOfTheirLastRows) {
    run_program([] {
        const auto line = [](int i) { return " line " + std::to_string(i); };
        text_window(30, "Courier New", 8);
        for (int i = 1; i <= 1997; ++i) ws::write_text(30, line(i));
        ws::set_color_rgb(kRed);
        ws::rectangle(true, 200, 64, 260, 79); // on the fifth row, right of the text
        for (int i = 1998; i <= 2000; ++i) ws::write_text(30, line(i));

        text_window(31, "Courier New", 8);
        for (int i = 1996; i <= 2000; ++i) ws::write_text(31, line(i));
        ws::set_color_rgb(kRed);
        ws::rectangle(true, 200, 16, 260, 31); // three rows up
        EXPECT_EQ(whole(30).pixels, whole(31).pixels);
        EXPECT_EQ(ws::window_text(30).size(), 2001u);
    });
}

// Text in a proportional face is set with the face's own advances, as graphics text is; a
// fixed-pitch face stays in its cells.
TEST(WinshellText, ProportionalTextTakesTheFontsAdvanceAndFixedPitchItsCells) {
    run_program([] {
        const std::string text = "Probably Assignment";
        text_window(30, "Arial", 7);
        ws::write_text(30, text);
        text_window(31, "Arial", 7);
        ws::set_font("t'Arial'h16w7");
        ws::set_color(15);
        ws::move_to(0, 0);
        ws::out_gtext(text);
        EXPECT_EQ(whole(30).pixels, whole(31).pixels);

        // Courier: a run drawn at once is the run drawn a cell at a time.
        text_window(32, "Courier New", 8);
        ws::write_text(32, text);
        text_window(33, "Courier New", 8);
        ws::set_font("t'Courier New'h16w8");
        ws::set_color(15);
        for (size_t i = 0; i < text.size(); ++i) {
            ws::move_to(int(i) * 8, 0);
            ws::out_gtext(text.substr(i, 1));
        }
        EXPECT_EQ(whole(32).pixels, whole(33).pixels);
    });
}

TEST(WinshellText, WrapOffDropsTextBeyondTheLastColumn) {
    run_program([] {
        ASSERT_TRUE(ws::open_window(11, "info"));
        ws::WindowConfig c;
        ws::get_window_config(11, c);
        c.pixel_width = 10 * c.font_width;
        ws::set_window_config(11, c);
        ws::set_active(11);
        ws::set_wrap(false);
        ws::write_text(11, "0123456789ABCDEF");
        ws::set_wrap(true);
        ws::write_text(11, "0123456789ABCDEF");
        const std::vector<std::string> want = {"0123456789", "0123456789", "ABCDEF", ""};
        EXPECT_EQ(ws::window_text(11), want);
    });
}

TEST(WinshellFonts, DescriptorsSelectMeasuredFonts) {
    run_program([] {
        open_canvas();
        EXPECT_EQ(ws::set_font("t'Courier New'h16b"), 0);
        EXPECT_NEAR(ws::font_height(), 16, 1);
        const int one = ws::text_extent("1");
        EXPECT_GT(one, 0);
        EXPECT_EQ(ws::text_extent("1234"), 4 * one); // fixed pitch
        EXPECT_EQ(ws::set_font("T'ARIAL'H10B"), 0);
        EXPECT_NEAR(ws::font_height(), 10, 1);
        EXPECT_EQ(ws::set_font("t'Arial'"), -1); // no height: the previous font stays
        EXPECT_NEAR(ws::font_height(), 10, 1);
        // Graphic text is drawn transparently at the position, which moves past it.
        ws::set_color(15);
        ws::move_to(10, 10);
        ws::out_gtext("WWW");
        EXPECT_EQ(ws::position().x, 10 + ws::text_extent("WWW"));
        int lit = 0;
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 10 + ws::text_extent("WWW"); ++x)
                lit += ws::get_pixel_rgb(x, y) == kWhite;
        EXPECT_GT(lit, 10);
    });
}

TEST(WinshellThreads, DrawingNeverWaitsForTheGuiThread) {
    // The GUI thread is held until the program thread has opened a window, drawn, written and
    // changed the menu bar: any of those waiting for the GUI thread would never finish.
    std::mutex mu;
    std::condition_variable cv;
    bool drawn = false, gui_saw_it = false;
    run_program([&] {
        ws::post_to_gui([&] {
            std::unique_lock lk(mu);
            gui_saw_it = cv.wait_for(lk, std::chrono::seconds(30), [&] { return drawn; });
        });
        open_canvas();
        ws::set_focus(20);
        for (int i = 0; i < 20000; ++i) {
            ws::set_color(i % 16);
            ws::move_to(i % 400, 0);
            ws::line_to(399 - i % 400, 299);
        }
        ws::write_text(20, "text while the GUI thread is busy");
        ws::menu_append("Plot");
        {
            std::lock_guard lk(mu);
            drawn = true;
        }
        cv.notify_all();
    });
    EXPECT_TRUE(gui_saw_it);
}
