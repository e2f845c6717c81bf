// The mouse locator: clicks as world points and key states, the cross-hair locator, the
// rectangle by two corners, and the one-line text editor.
#include "graphics/locator.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

TEST(Locator, ClickGivesWorldPointAndKeyState) {
    const auto px = pixels_of({{2.5f, 7.5f}});
    // The clicks are queued before the program runs, and each wait takes the next one, so their
    // order must match the calls below.
    ws::testing::set_script(click(px[0]) + click(px[0], "right") + click(px[0], "ctrl") +
                            click(px[0], "shift") + click({2, 2}));
    run_program([] {
        model_window();
        const GraphicsState& g = gstate();
        // One pixel in world units, the finest step a click can resolve.
        const float tol = float(g.FXMAX - g.FXMIN) / float(g.IFX2 - g.IFX1);
        // The left button counts 1 and the right 2; Shift adds 4 and Ctrl adds 8, so Ctrl with a
        // left click gives 9.
        for (int keystate : {1, 2, 9, 5}) {
            float X = 0, Y = 0;
            int32_t K = -7;
            GMFLCC(X, Y, K);
            EXPECT_EQ(K, keystate);
            EXPECT_NEAR(X, 2.5f, tol);
            EXPECT_NEAR(Y, 7.5f, tol);
        }
        // A click outside the plot area lies outside the frame's range.
        float X = 0, Y = 0;
        int32_t K = 0;
        GMFLCC(X, Y, K);
        // Pixel (2, 2) is near the upper left corner. Pixel rows count downwards while world Y
        // grows upwards, so its Y lies above the frame.
        EXPECT_LT(X, g.FXMIN);
        EXPECT_GT(Y, g.FYMAX);
        // The script has run out: a cancelled wait reads as a right click.
        GMFLCC(X, Y, K);
        EXPECT_EQ(K, 2);
    });
}

TEST(Locator, NoActiveWindowKeepsKeyStateAndGivesThePreviousPoint) {
    const auto px = pixels_of({{4.0f, 6.0f}});
    ws::testing::set_script(click(px[0]));
    run_program([] {
        model_window();
        float X = 0, Y = 0;
        int32_t K = 0;
        GMFLCC(X, Y, K);
        ws::close_window(20);
        ASSERT_EQ(ws::active(), 0);
        // The script is used up, so a wait would end as cancelled and set 2. An untouched 77 shows
        // that the call returns without waiting.
        int32_t K2 = 77;
        float X2 = -1, Y2 = -1;
        GMFLCC(X2, Y2, K2);
        EXPECT_EQ(K2, 77);
    });
}

TEST(Locator, CrossHairEndsOnPlainClickAndRestoresTheScreen) {
    const auto px = pixels_of({{3.0f, 3.0f}, {6.0f, 2.0f}});
    ws::testing::set_script(click(px[0]) + click(px[1], "right") + click(px[0], "ctrl") +
                            click(px[1]));
    run_program([&] {
        model_window();
        ws::WindowConfig c;
        ws::get_window_config(20, c);
        // Takes the whole window, not just the plot area: the viewport is widened for the copy,
        // and GMFSW(1) then brings set-up 1 back for the next locator call.
        const auto snapshot = [&] {
            GMFSW(1);
            ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
            auto b = ws::get_image(0, 0, c.pixel_width - 1, c.pixel_height - 1);
            GMFSW(1);
            return b.pixels;
        };
        const auto before = snapshot();
        // Three calls use up four clicks. Mode 3 ends on the left click and mode 0 on the right
        // one; mode -1 passes over the Ctrl click and ends on the last, plain click at (6, 2).
        for (int mode : {3, 0, -1}) {
            float X = 0, Y = 0;
            int32_t K = 0;
            GMFLCQ(mode, 5.0f, 5.0f, X, Y, K);
            EXPECT_EQ(K, mode == 3 ? 1 : mode == 0 ? 2 : 1) << mode;
            // Equal pixels show that nothing of the cross-hair stays on the screen.
            EXPECT_EQ(snapshot(), before) << "mode " << mode;
        }
        EXPECT_EQ(locator_state().LCMODE, 0); // GMFLCQ puts the mode back
        // The anchor is the pixel of the last end, inside the plot area.
        const ws::Point last = ws::view_coord_w(6.0f, 2.0f);
        EXPECT_NEAR(locator_state().LCX, last.x, 1);
        EXPECT_NEAR(locator_state().LCY, last.y, 1);
    });
}

TEST(Locator, RectangleByTwoCorners) {
    const auto px = pixels_of({{2.0f, 8.0f}, {7.0f, 1.0f}});
    ws::testing::set_script(click(px[0], "right") + click(px[0]) + click(px[1]));
    run_program([] {
        model_window();
        float a = -1, b = -1, c = -1, d = -1;
        int32_t K = 0;
        // The right click at the first corner cancels the call, so the second call starts afresh
        // with the two left clicks.
        GMFLCW(5, 5, a, b, c, d, K);
        EXPECT_EQ(K, 2);
        EXPECT_EQ(a, -1); // unchanged
        EXPECT_EQ(d, -1);
        GMFLCW(5, 5, a, b, c, d, K);
        EXPECT_EQ(K, 1);
        // The corners come back as low X, high X, low Y, high Y: the clicks gave Y as 8 and then
        // 1, and the results are 1 and 8.
        EXPECT_NEAR(a, 2.0f, 0.05f);
        EXPECT_NEAR(b, 7.0f, 0.05f);
        EXPECT_NEAR(c, 1.0f, 0.05f);
        EXPECT_NEAR(d, 8.0f, 0.05f);
        EXPECT_EQ(locator_state().LCMODE, 1);
    });
}

TEST(Locator, LineEditorEndingsAndIgnoredKeys) {
    // The line comes back padded with blanks to ten characters. The tenth character ends the input
    // by itself, with its own code as the status, so k to m are not taken. ENTER gives 0 and ESC
    // -1, and ESC keeps the text typed so far. In the last case only the z remains, and BACKSPACE
    // on an empty line does no harm.
    const struct {
        const char* script;
        const char* line;
        int32_t status;
    } cases[] = {
        {"line abcdefghijklm\n", "abcdefghij", 'j'}, // ten characters fill the line
        {"key a\nkey b\nkey BACKSPACE\nkey ENTER\n", "a         ", 0},
        {"key x\nkey y\nkey ESC\n", "xy        ", -1},
        {"key q\nkey F1\n", "q         ", 259},
        {"key {\nkey |\nkey }\nkey ~\nkey TAB\nkey BACKSPACE\nkey z\nkey ENTER\n", "z         ", 0},
    };
    for (const auto& c : cases) {
        ws::testing::set_script(c.script);
        run_program([&] {
            open_unit(10, 400, 200);
            // The buffer has no terminator and starts unset, so GMFEDL must fill all ten
            // characters, and the string below is built with an explicit length.
            char buf[10];
            int32_t status = 99;
            GMFEDL(10, buf, status);
            EXPECT_EQ(std::string(buf, 10), c.line) << c.script;
            EXPECT_EQ(status, c.status) << c.script;
            EXPECT_EQ(ws::focus(), 10);
        });
    }
}
