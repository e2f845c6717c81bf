// A whole picture: windows 10, 20 and 21 with axes of every kind, markers, label boxes and text
// in several fonts, saved as PNG files in pictures/ (for a look by eye as well).
#include "graphics/axes.hpp"
#include "graphics/labels.hpp"
#include "graphics/markers.hpp"
#include "graphics/primitives.hpp"
#include "graphics/text.hpp"
#include "graphics_fixture.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

void console() {
    WOPENH(10, "Console", 0, 40, 900, 160, 10, 120, 4, 16, 1, "   ", 255, 255, 255, 0, 0, 128, 0);
    ws::clear_screen();
    ws::set_text_color(11);
    ws::write_text(10,
                   " KORVID requires 1280x1024 screen resolution. Use SETWIN to change position "
                   "of windows.");
    ws::set_text_color(15);
    ws::write_text(10,
                   " markers: kinds 0..9 by rows of sizes 0, 10, 20, 30, 40; negative kinds white");
    ws::set_text_color(13);
    ws::write_text(10, " > MENU interrupt");
    ws::set_text_color(11);
    ws::write_text(10, " PROBLEM (MAX.8 CHARACTERS)>", false);
    ws::set_text_color(15);
    ws::out_text("TEST");
}

void model_window() {
    WOPENH(20, "MODEL", 0, 0, 900, 700, 40, 100, 2, 16, 0, "   ", 0, 0, 0, 255, 255, 255, 0);
    ws::clear_screen();
    GMFSTW(1, 1, 20, 1, 16, "X (or axis)", "Y (or radius)", 0, 1, 0, 1, -0.05f, 1.05f, -0.05f,
           1.05f);
    GMFAXE(1, 7, 15);
    // Markers of every shape (columns) and size (rows), labelled with their kind.
    for (int size = 0; size < 5; ++size)
        for (int shape = 0; shape < 10; ++shape) {
            const int kind = size * 10 + shape;
            const float x = 0.05f + shape * 0.085f, y = 0.95f - size * 0.1f;
            GMFMRKL(x, y, kind, kind, 1);
        }
    for (int shape = 0; shape < 10; ++shape) GMFMRKS(0.05f + shape * 0.085f, 0.42f, shape);
    ws::set_color(1);
    ws::rectangle_w(true, 0, 0.3f, 0.9f, 0.38f);
    for (int shape = 0; shape < 10; ++shape)
        GMFMRK(0.05f + shape * 0.085f, 0.34f, -shape - 10); // white markers on dark blue
    // Label boxes: numbers of one to five digits (the model holds up to 40,000), centred ones,
    // a text label, and boxes cut by the frame's edges.
    ws::set_color(7); // grey under the boxes, so that the white boxes show
    ws::rectangle_w(true, -0.1f, 0.08f, 1.1f, 0.27f);
    ws::rectangle_w(true, 0.95f, 0.45f, 1.1f, 0.6f);
    ws::rectangle_w(true, -0.1f, 0.65f, 0.05f, 0.75f);
    ws::rectangle_w(true, 0.5f, 1.0f, 0.7f, 1.1f);
    const int nums[] = {7, 42, 512, 9999, 12345, 40000, -3};
    for (int i = 0; i < 7; ++i) {
        GMFTXI(0.05f + i * 0.13f, 0.22f, 0, nums[i]);
        GMFTXC(0.05f + i * 0.13f, 0.12f, 4, nums[i]);
    }
    GMFTXTT(0.5f, 0.02f, 0, 13, "a text label");
    GMFTXI(1.03f, 0.5f, 0, 321);
    GMFTXC(-0.05f, 0.7f, 0, 40000);
    GMFTXI(0.6f, 1.04f, 0, 77);
    GMFMRKL(1.05f, 0.3f, 0, 99, 1);
}

void graphs_window() {
    WOPENH(21, "Status and graphs", 60, 0, 900, 700, 40, 100, 2, 12, 0, "   ", 0, 0, 0, 255, 255,
           255, 0);
    ws::clear_screen();
    // Linear grid with a scale multiplier (labels 10..30, "*  0.100").
    GMFSTW(2, 1, 21, 2, 12, "flow", "temperature", 0, 0.5f, 0.5f, 1, 100, 300, -1, 1);
    GMFAXE(2, 3, 15);
    float X[50], Y[50];
    for (int i = 0; i < 50; ++i) {
        X[i] = 100 + 4 * i;
        Y[i] = std::sin(i * 0.2f);
    }
    GMFPL(50, X, Y, 12);
    GMFDASH(50, X, Y, 9, 200, 2, 20);
    // Logarithmic x over three decades with ticks.
    GMFSTW(3, 2, 21, 5, 10, "frequency", "gain", 0.5f, 1, 0.5f, 1, 1, 3, 0, 40);
    GMFAXE(3, 5, 15);
    for (int i = 0; i < 50; ++i) {
        X[i] = 1 + i * 0.04f;
        Y[i] = 40 / (1 + std::pow(10.0f, 2 * (X[i] - 2)));
    }
    GMFPL(50, X, Y, 2);
    for (int i = 0; i < 50; i += 7) GMFMRKS(X[i], Y[i], 25);
    // Logarithmic y over three decades, grid: minor labels 2 to 5 times each decade.
    GMFSTW(4, 2, 21, 4, 12, "time", "concentration", 0, 0.5f, 0, 0.5f, 0, 10, 0.6f, 2.2f);
    GMFAXE(4, 2, 15);
    for (int i = 0; i < 50; ++i) {
        X[i] = i * 0.2f;
        Y[i] = 2.4f - 0.18f * X[i];
    }
    GMFPL(50, X, Y, 4);
    // Bands in colour 2 (mode 25), arrows, a colour ramp, ellipses and text in five fonts.
    GMFSTW(5, 1, 21, 3, 12, "x", "y", 0.5f, 1, 0, 0.5f, 0, 10, 0, 10);
    GMFAXE(5, 25 + 2, 15); // 27: band colour 2, linear both, ticks
    const float AX[2] = {1, 4}, AY[2] = {9, 9};
    GMFARROW(-1, AX, AY, 1, 0);
    const float BY[2] = {8, 8};
    GMFARROW(-3, AX, BY, 1, 0);
    const float CX[2] = {1, 4}, CY[2] = {7, 7};
    GMFARROW(1, CX, CY, 1, 0);
    GMFLINEA(5, 9, 9, 7, 12);
    GMFMRGB(7, 4, 0, 2, 0, 1, 1, 300);
    GMFMRGB(8.5f, 4, 0, 2, 0, 1, 1, 1100);
    const float LX[2] = {0.5f, 9.5f}, LY[2] = {0.5f, 0.5f};
    const int32_t IC[2] = {1, 2559};
    GMFLINEC(LX, LY, IC);
    const char* faces[] = {"Courier New 14", "Arial 14", "Times New Roman 14", "MS Sans Serif 14",
                           "Small Fonts 10"};
    for (int kind = 1; kind <= 5; ++kind) {
        GMFFONT(kind, kind == 5 ? 10 : 14);
        GMFTEXT(0.5f, 6.2f - kind * 1.0f, 0, 30, faces[kind - 1]);
    }
    GMFSW(5);
}

} // namespace

TEST(GraphicsPicture, WindowsTenTwentyAndTwentyOneSavedAsImages) {
    const std::filesystem::path dir = korvid::test::picture_folder("graphics-windows");
    std::filesystem::remove_all(dir);
    run_program([&] {
        console();
        model_window();
        graphs_window();
        ASSERT_TRUE(ws::save_snapshots(dir.string()));
        // The plot area of the MODEL window stays white where nothing was drawn: no fill ran out
        // of a box or a marker, not even of those cut by the frame's edges.
        ws::set_active(20);
        const GraphicsSetup& s = setup(1);
        int white = 0, total = 0;
        for (int y = s.IFY2 + 1; y < s.IFY1; y += 3)
            for (int x = s.IFX1 + 1; x < s.IFX2; x += 3) {
                ++total;
                white += window_pixel(x, y) == 0xFFFFFFu;
            }
        EXPECT_GT(white, total / 2);
        EXPECT_EQ(window_pixel(s.IFX1 + 2, (s.IFY1 + s.IFY2) / 2), 0xFFFFFFu);
    });
    for (int unit : {10, 20, 21})
        EXPECT_GT(std::filesystem::file_size(dir / (std::to_string(unit) + ".png")), 1000u) << unit;
    std::ifstream txt(dir / "10.txt");
    std::string first;
    std::getline(txt, first);
    EXPECT_EQ(first.rfind(" KORVID requires", 0), 0u);
}
