// Graphics set-ups: scale rounding, set-up layout, activation and default fonts, colour ramps.
#include "graphics/fonts.hpp"
#include "graphics/text.hpp"
#include "graphics_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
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

namespace {

// What a set-up's layout was measured with when it was defined: the font its definition chose
// (or the one current then), measured by the test at that moment.
struct Measured {
    bool defined = false;
    int32_t mode = 0;
    int CH = 0, LW = 0;
};

Measured measured_now(int32_t mode) {
    return {true, mode, ws::font_height(), ws::text_extent(mode == 2 ? "1.E+02" : "1234")};
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The frame and viewport a set-up gets from its viewport, its plotted range and the measures:
// label room below (two lines), above (one), left (the widest label and a share of the width)
// and right.
void expect_laid_out(const GraphicsSetup& s, const Measured& m, const std::string& at) {
    const int IBOT = 2 * m.CH + 10, ITOP = m.CH + 5;
    const int width = s.IVX2 - s.IVX1;
    const int ILEFT = m.LW + width / (m.mode == 2 ? 40 : 100);
    const int IRIGHT = m.mode == 2 ? m.LW / 2 : 20;
    EXPECT_EQ(s.IFX1, int16_t(s.IVX1 + ILEFT)) << at;
    EXPECT_EQ(s.IFX2, int16_t(s.IVX2 - IRIGHT)) << at;
    EXPECT_EQ(s.IFY1, int16_t(s.IVY1 - IBOT)) << at;
    EXPECT_EQ(s.IFY2, int16_t(s.IVY2 + ITOP)) << at;
    const double SX = (s.FXMAX - s.FXMIN) / double(s.IFX2 - s.IFX1);
    const double SY = (s.FYMAX - s.FYMIN) / double(s.IFY1 - s.IFY2);
    EXPECT_TRUE(same_bits(s.VXMIN, s.FXMIN - ILEFT * SX)) << at;
    EXPECT_TRUE(same_bits(s.VXMAX, s.FXMAX + IRIGHT * SX)) << at;
    EXPECT_TRUE(same_bits(s.VYMIN, s.FYMIN - IBOT * SY)) << at;
    EXPECT_TRUE(same_bits(s.VYMAX, s.FYMAX + ITOP * SY)) << at;
    EXPECT_TRUE(same_bits(s.LABW, m.LW * SX)) << at;
    EXPECT_TRUE(same_bits(s.CHARH, m.CH * SY)) << at;
}

} // namespace

// A set-up's frame is measured in the font its definition chose, however much later it is first
// read and whatever fonts were chosen, measured or drawn with in between: seeded sequences of
// definitions (GMFSTW, GMFSTE; valid, missing and unusable fonts), font changes, font changes of
// a set-up, activations and reads in any order, each set-up checked against the layout of the
// measures the test took at the moment of its definition.
TEST(GraphicsSetups, AFrameFirstReadLaterIsTheFrameOfTheFontItsDefinitionChose) {
    run_program([] {
        open_unit(20, 640, 480);
        open_unit(21, 500, 400);
        WINXPIX(22) = 820;
        WINYPIX(22) = 560;
        const int32_t units[3] = {20, 21, 22};
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            std::mt19937 rng(seed);
            auto pick = [&rng](int lo, int hi) {
                return std::uniform_int_distribution<int>(lo, hi)(rng);
            };
            auto unit_real = [&rng](float lo, float hi) {
                return std::uniform_real_distribution<float>(lo, hi)(rng);
            };
            auto height = [&] { return pick(0, 9) == 0 ? (pick(0, 1) ? 0 : 150) : pick(7, 30); };
            Measured m[7];
            for (int step = 0; step < 60; ++step) {
                const std::string at = "seed " + std::to_string(seed) + " step " +
                                       std::to_string(step);
                const int n = pick(1, 6);
                const float x1 = unit_real(0, 0.3f), x2 = unit_real(0.7f, 1);
                const float y1 = unit_real(0, 0.25f), y2 = unit_real(0.75f, 1);
                const float a = unit_real(-1e3f, 1e3f), b = a + unit_real(1e-3f, 1e4f);
                const float c = unit_real(-50, 50), d = c + unit_real(0.1f, 500);
                switch (pick(0, 6)) {
                case 0:
                case 1: {
                    const int32_t mode = pick(0, 2);
                    GMFSTW(pick(0, 1) ? n : -n, mode, units[pick(0, 2)], pick(0, 6), height(),
                           "X", "Y", x1, x2, y1, y2, a, b, c, d);
                    m[n] = measured_now(mode);
                    break;
                }
                case 2: {
                    if (!m[1].defined) break; // GMFSTE places in the active set-up's window
                    GMFCOM(1);
                    const int32_t N = pick(0, 1) ? n : n + 10;
                    const bool labels = pick(0, 1);
                    GMFSTE(labels ? -N : N, x1, x2, y1, y2, a, b, c, d);
                    m[n] = measured_now(labels ? 2 : 1);
                    break;
                }
                case 3:
                    ws::set_font(GMFFONT_descriptor(pick(1, 5), height()));
                    if (pick(0, 1)) ws::text_extent("ABC"); // the current font measured
                    break;
                case 4:
                    GMFSFONT(n, pick(0, 6), height());
                    break;
                case 5:
                    if (!m[n].defined) break;
                    GMFCOM(n);
                    EXPECT_EQ(gstate().IFX1, setup(n).IFX1) << at;
                    EXPECT_TRUE(same_bits(gstate().LABW, setup(n).LABW)) << at;
                    EXPECT_TRUE(same_bits(gstate().VYMAX, setup(n).VYMAX)) << at;
                    break;
                default:
                    break;
                }
                if (pick(0, 3) == 0 && m[n].defined) expect_laid_out(setup(n), m[n], at);
            }
            for (int k = 1; k <= 6; ++k)
                if (m[k].defined) expect_laid_out(setup(k), m[k], "end of seed " + std::to_string(seed));
        }
    });
}
