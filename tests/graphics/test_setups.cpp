// Graphics set-ups: scale rounding, set-up layout, activation and default fonts, colour ramps.
#include "graphics_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

TEST(GraphicsScales, RoundedRangesStepsAndPowers) {
    struct Case {
        float a, b, smin, smax;
        int nstep;
        float pow, step;
    } cases[] = {{0, 10, 0, 10, 10, 1, 1},
                 {0, 3, 0, 3, 6, 0.1f, 0.5f},
                 {0, 40, 0, 40, 4, 10, 10},
                 {0, 12.5f, 0, 15, 3, 1, 5},
                 {100, 300, 100, 300, 4, 10, 50},
                 {-3, 7, -3, 7, 10, 1, 1},
                 {5, 5, 5, 5, 0, 1, 1},
                 {10, 0, 10, 0, -9, 1, 1}, // reversed: steps of 1
                 {-0.05f, 1.05f, -0.1f, 1.1f, 12, 0.1f, 0.1f},
                 // A negative start that rounds up by more than a step still lies in the range.
                 {-570, 810, -1000, 1000, 4, 100, 500},
                 {-0.105f, 0.045f, -0.15f, 0.05f, 4, 0.01f, 0.05f}};
    for (const Case& c : cases) {
        float smin, smax, pow, step;
        int32_t n;
        GSCL(c.a, c.b, smin, smax, n, pow, step);
        const std::string at = std::to_string(c.a) + ".." + std::to_string(c.b);
        EXPECT_FLOAT_EQ(smin, c.smin) << at;
        EXPECT_FLOAT_EQ(smax, c.smax) << at;
        EXPECT_EQ(n, c.nstep) << at;
        EXPECT_FLOAT_EQ(pow, c.pow) << at;
        EXPECT_FLOAT_EQ(step, c.step) << at;
    }
}

TEST(GraphicsColours, CodesOnTheElevenRamps) {
    const int32_t cases[][2] = {{-5, -5},
                                {0, 0},
                                {255, 255},
                                {300, 44 * 256 + 255},
                                {511, 255 * 256 + 255},
                                {600, 65536 * 88 + 65535},
                                {768, 16777215},
                                {1023, 16777215 - 255},
                                {1100, 16776960 - 256 * 76},
                                {1300, 16711680 - 65536 * 20},
                                {1600, 64 * 65793},
                                {1800, 16777215 - 65536 * 8},
                                {2100, 65535 - 52},
                                {2400, 65280 - 255 * 96},
                                {2600, 65791 * 40 + 255}};
    for (const auto& c : cases) {
        int32_t rgb = 0;
        GMFRGB(c[0], rgb);
        EXPECT_EQ(rgb, c[1]) << c[0];
    }
}

TEST(GraphicsSetups, NumbersAndUnitsAreClampedAndMarginsAdded) {
    run_program([] {
        WINXPIX(1) = 400;
        WINYPIX(1) = 300;
        WINXPIX(40) = 200;
        WINYPIX(40) = 100;
        GMFSTW(0, 0, 0, 2, 12, "time", "", 0, 1, 0, 1, 0, 10, 0, 10);
        EXPECT_EQ(setup(1).IUNIT, 1);
        EXPECT_FLOAT_EQ(float(setup(1).FXMIN), -0.5f);
        EXPECT_FLOAT_EQ(float(setup(1).FXMAX), 12.0f);
        EXPECT_FLOAT_EQ(float(setup(1).FYMIN), -0.5f);
        EXPECT_FLOAT_EQ(float(setup(1).FYMAX), 11.8f);
        EXPECT_EQ(std::string(setup(1).XCAP, 16), "time            ");
        EXPECT_EQ(setup(1).LXCAP, 4);
        GMFSTW(-3, 1, 55, 2, 12, "a very long caption text", "Y", 0, 0.5f, 0.5f, 1, 0, 1, 0, 1);
        EXPECT_EQ(setup(3).IUNIT, 40);
        EXPECT_EQ(setup(3).LXCAP, 16);
        EXPECT_EQ(setup(3).IVX2, 100);
        EXPECT_EQ(setup(3).IVY1, 50);
        EXPECT_EQ(setup(3).IVY2, 0);
        GMFSTW(9, 1, 1, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
        EXPECT_EQ(setup(6).IUNIT, 1);
    });
}

TEST(GraphicsSetups, FrameLeavesLabelRoomAndTheViewportMapsAtTheFramesScale) {
    run_program([] {
        open_unit(21, 600, 400);
        GMFSTW(2, 1, 21, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 10);
        const GraphicsSetup& s = setup(2);
        const int CH = ws::font_height(), LW = ws::text_extent("1234");
        EXPECT_EQ(s.IVX1, 0);
        EXPECT_EQ(s.IVX2, 600);
        EXPECT_EQ(s.IVY1, 400);
        EXPECT_EQ(s.IVY2, 0);
        EXPECT_EQ(s.IFX1, LW + 600 / 100);
        EXPECT_EQ(s.IFX2, 600 - 20);
        EXPECT_EQ(s.IFY1, 400 - (2 * CH + 10));
        EXPECT_EQ(s.IFY2, CH + 5);
        const double sx = 10.0 / (s.IFX2 - s.IFX1);
        EXPECT_DOUBLE_EQ(s.VXMIN, -s.IFX1 * sx);
        EXPECT_DOUBLE_EQ(s.LABW, LW * sx);
        // Exponent labels get room for "1.E+02".
        GMFSTW(4, 2, 21, 2, 12, "X", "Y", 0, 1, 0, 1, 1, 3, 0, 10);
        const int LE = ws::text_extent("1.E+02");
        EXPECT_EQ(setup(4).IFX1, LE + 600 / 40);
        EXPECT_EQ(setup(4).IFX2, 600 - LE / 2);
        // GMFSW maps the world range onto the frame.
        GMFSW(2);
        ws::Point p = ws::view_coord_w(10, 0);
        EXPECT_EQ(p.x, s.IFX2 - s.IFX1);
        EXPECT_EQ(p.y, s.IFY1 - s.IFY2);
    });
}

TEST(GraphicsSetups, ActivationCopiesTheSetupAndChoosesDefaultFontsAndCaptions) {
    run_program([] {
        open_unit(20, 800, 600);
        WINXPIX(22) = 400;
        WINYPIX(22) = 300;
        GMFSTW(1, 1, 20, 0, 0, "", "", 0, 1, 0, 1, 0, 1, 0, 1);
        GMFCOM(1);
        GraphicsState& g = gstate();
        EXPECT_EQ(ws::active(), 20);
        EXPECT_EQ(g.NXPIX, 799);
        EXPECT_EQ(g.NYPIX, 599);
        EXPECT_EQ(g.IFONT, 3);
        EXPECT_EQ(g.IHEIGHT, 20);
        EXPECT_EQ(setup(1).IFONT, 0); // the set-up keeps its own
        EXPECT_EQ(std::string(g.XCAP, 1), "X");
        EXPECT_EQ(g.LXCAP, 1);
        EXPECT_EQ(std::string(g.YCAP, 1), "Y");
        GMFSTW(2, 1, 20, 0, 0, "", "", 0, 1, 0, 0.5f, 0, 1, 0, 1);
        GMFCOM(2);
        EXPECT_EQ(g.IFONT, 5);
        EXPECT_EQ(g.IHEIGHT, 15);
        GMFSTW(3, 1, 20, 0, 0, "", "", 0, 1, 0, 1.0f / 6, 0, 1, 0, 1);
        GMFCOM(3);
        EXPECT_EQ(g.IFONT, 5);
        EXPECT_EQ(g.IHEIGHT, 8);
        // A set-up never defined keeps the active window and gets the smallest default font.
        setup(5) = GraphicsSetup{};
        GMFCOM(5);
        EXPECT_EQ(ws::active(), 20);
        EXPECT_EQ(g.IFONT, 5);
        EXPECT_EQ(g.IHEIGHT, 8);
        EXPECT_EQ(g.LXCAP, 1);
    });
}
