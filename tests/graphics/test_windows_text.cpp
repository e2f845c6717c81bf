// Child windows opened from window-table rows, the key reader, graphics fonts and text.
#include "graphics/text.hpp"
#include "graphics_fixture.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

TEST(GraphicsWindows, StyleLettersFaceNamesAndCellWidth) {
    const struct {
        const char* style;
        uint32_t word;
    } cases[] = {{"BI ", 5}, {"   ", 0x80000000u}, {"BX ", 0x80000000u}, {"D", 0x500},
                 {"B", 1},   {"ID ", 0x504}};
    for (const auto& c : cases) EXPECT_EQ(window_font_attributes(c.style), c.word) << c.style;
    // A blank inside the letters is "any other character": the later I cannot undo "normal".
    EXPECT_TRUE(window_font_attributes("B I") & 0x80000000u);
    EXPECT_EQ(window_face(0), "Times New Roman");
    EXPECT_EQ(window_face(10), "Times New Roman");
    EXPECT_EQ(window_face(4), "Courier");
    EXPECT_EQ(window_face(9), "Symbol");
}

TEST(GraphicsWindows, OpenReopenAndStandardFontMode) {
    run_program([] {
        WOPENH(41, "x", 0, 0, 100, 100, 5, 5, 2, 16, 1, "B  ", 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(ws::window_open(41));
        EXPECT_EQ(ws::active(), 0);

        WOPENH(20, "MODEL   ", 1, 2, 800, 600, 30, 80, 2, 16, 0, "   ", 0, 0, 0, 255, 255, 255, 1);
        WOPENH(20, "MODEL", 1, 2, 900, 700, 30, 80, 0, 22, 1, "BI ", 0, 0, 0, 255, 255, 255, 1);
        ws::WindowConfig c;
        ASSERT_TRUE(ws::get_window_config(20, c));
        EXPECT_EQ(c.pixel_width, 900); // unit 20 gets the full configuration in either mode
        EXPECT_EQ(c.face, "Times New Roman");
        EXPECT_EQ(c.font_height, 22);
        EXPECT_EQ(c.font_width, 10);
        EXPECT_TRUE(c.bold);
        EXPECT_TRUE(c.italic);
        EXPECT_EQ(WINXPIX(20), 900);
        EXPECT_EQ(WINYPIX(20), 700);
        EXPECT_EQ(ws::active(), 20);
        EXPECT_EQ(ws::focus(), 20);
        EXPECT_EQ(ws::bk_color(), 15);

        // Standard-font mode: a surface width of 0 keeps the shell's, font and colours stay.
        WOPENH(21, "STATUS", 0, 0, 0, 300, 10, 40, 2, 12, 1, "B  ", 255, 0, 0, 0, 0, 255, 1);
        ASSERT_TRUE(ws::get_window_config(21, c));
        EXPECT_EQ(WINXPIX(21), c.pixel_width);
        EXPECT_EQ(c.pixel_width, 640);
        EXPECT_EQ(c.pixel_height, 300);
        EXPECT_EQ(WINYPIX(21), 300);
        EXPECT_EQ(c.face, "Courier New");
        EXPECT_FALSE(c.bold);
        EXPECT_EQ(ws::bk_color(), 0);
    });
}

TEST(GraphicsWindows, KeyReaderCodes) {
    ws::testing::set_script("key ESC\nkey F1\nkey a\nkey ENTER\n");
    run_program([] {
        char C;
        int32_t K;
        GC(C, K);
        EXPECT_EQ(K, 227);
        GC(C, K);
        EXPECT_EQ(K, 259);
        EXPECT_EQ(C, char(59));
        GC(C, K);
        EXPECT_EQ(K, 97);
        EXPECT_EQ(C, 'a');
        GC(C, K);
        EXPECT_EQ(K, 213);
    });
}

TEST(GraphicsText, FontDescriptorsByKindAndHeight) {
    EXPECT_EQ(GMFFONT_descriptor(2, 9), "T'ARIAL'H9B");
    EXPECT_EQ(GMFFONT_descriptor(2, 10), "T'ARIAL'H10B");
    EXPECT_EQ(GMFFONT_descriptor(1, 12), "T'COURIER NEW'H12B");
    EXPECT_EQ(GMFFONT_descriptor(5, 8), "T'SMALL FONTS'H8B");
    EXPECT_EQ(GMFFONT_descriptor(6, 12), "");
    EXPECT_EQ(GMFFONT_descriptor(3, 120), "T'TIMES NEW ROMAN'H**B");
    run_program([] {
        open_unit(21, 300, 200);
        GMFFONT(2, 20);
        const int h = ws::font_height();
        EXPECT_NEAR(h, 20, 1);
        GMFFONT(6, 12); // no such kind: nothing changes
        EXPECT_EQ(ws::font_height(), h);
        GMFFONT(3, 120); // a height that does not fit the descriptor: the font stays
        EXPECT_EQ(ws::font_height(), h);
        GMFSFONT(4, 1, 16);
        EXPECT_EQ(setup(4).IFONT, 1);
        EXPECT_EQ(setup(4).IHEIGHT, 16);
        EXPECT_EQ(ws::font_height(), h); // applied only by GMFCOM
    });
}

TEST(GraphicsText, TextAtAWorldPointKeepsTheCallersColour) {
    run_program([] {
        open_unit(21, 300, 200);
        ws::set_world_window(true, 0, 0, 299, 199);
        GMFFONT(2, 16);
        ws::set_color(9);
        GMFTEXT(10, 150, 14, 0, "ignored");
        EXPECT_EQ(ws::position().x, 10); // moved, nothing written
        EXPECT_EQ(ws::position().y, 49);
        EXPECT_EQ(ws::color(), 9);
        GMFTEXT(10, 150, 14, 2, "WWWW");
        EXPECT_EQ(ws::color(), 9);
        EXPECT_EQ(ws::position().x, 10 + ws::text_extent("WW"));
        int yellow = 0;
        for (int y = 49; y < 70; ++y)
            for (int x = 0; x < 300; ++x) yellow += ws::get_pixel_rgb(x, y) == ws::palette_rgb(14);
        EXPECT_GT(yellow, 10);
    });
}

// The graphics position moves past a text by the text's width in the font it was drawn in, also
// when the same texts come again in other fonts and again in the first: seeded sequences of
// fonts (faces, heights, widths, bold) and texts, each step against the width text_extent
// measures in the current font at that moment.
TEST(GraphicsText, ThePositionMovesPastEachTextByItsWidthInTheFontItWasDrawnIn) {
    run_program([] {
        open_unit(20, 800, 600);
        const char* const faces[] = {"t'Courier New'", "t'Arial'", "t'Times New Roman'",
                                     "t'Courier'", "t'Small Fonts'"};
        const char* const texts[] = {"1234", "1.E+02", "  17", "X (or axis)", "W", "iiii  ",
                                     "There are    3 lines in DBG file"};
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            std::mt19937 rng(seed);
            auto pick = [&rng](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(rng);
            };
            for (int step = 0; step < 40; ++step) {
                if (step == 0 || pick(0, 2) == 0) {
                    std::string d = std::string(faces[pick(0, 4)]) + "h" +
                                    std::to_string(pick(8, 24));
                    if (pick(0, 3) == 0) d += "w" + std::to_string(pick(4, 12));
                    if (pick(0, 3) == 0) d += "e";
                    ASSERT_EQ(ws::set_font(d), 0) << d;
                }
                const std::string text = texts[pick(0, 6)];
                const int x = pick(0, 300), y = pick(0, 400);
                ws::move_to(x, y);
                ws::out_gtext(text);
                const ws::Point p = ws::position();
                EXPECT_EQ(p.x, x + ws::text_extent(text)) << "seed " << seed << " step " << step;
                EXPECT_EQ(p.y, y);
            }
        }
    });
}
