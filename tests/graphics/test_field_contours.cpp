// Contours of element fields: triangle table, triangle raster, iso-lines, the whole picture.
#include "field_test_support.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/setups.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr ws::Rgb kWhite = 0xFFFFFF;

// World units are pixels: x 0..450 on columns 10..460, y 0..140 on rows 150..10.
void pixel_world() {
    open_unit(21, 500, 200);
    GraphicsState& g = gstate();
    g.IFX1 = 10, g.IFX2 = 460, g.IFY1 = 150, g.IFY2 = 10;
    g.FXMIN = 0, g.FXMAX = 450, g.FYMIN = 0, g.FYMAX = 140;
    ws::set_viewport(10, 10, 460, 150);
    ws::set_world_window(true, 0, 0, 450, 140);
}

// Window pixel of a point of pixel_world().
ws::Rgb world_pixel(int x, int y) { return window_pixel(x + 10, 150 - y); }

} // namespace

TEST(FieldContours, TriangleTableByNodeCount) {
    struct Case {
        int32_t n, nt;
        std::vector<int32_t> it;
    };
    const Case cases[] = {
        {3, 1, {1, 2, 3}},
        {4, 2, {1, 2, 3, 1, 3, 4}},
        {6, 4, {1, 4, 6, 4, 2, 5, 5, 3, 6, 5, 6, 4}},
        {8, 6, {1, 5, 8, 5, 2, 6, 6, 3, 7, 7, 4, 8, 8, 5, 7, 7, 5, 6}},
    };
    for (const Case& c : cases) {
        int32_t nt = 0, it[18] = {};
        DECOMP(c.n, nt, it);
        EXPECT_EQ(nt, c.nt) << c.n;
        EXPECT_EQ(std::vector<int32_t>(it, it + 3 * nt), c.it) << c.n;
    }
    for (int32_t n : {0, 2, 5, 7, 9, 20}) {
        int32_t nt = -5, it[18] = {-1};
        DECOMP(n, nt, it);
        EXPECT_EQ(nt, -5) << n;
        EXPECT_EQ(it[0], -1) << n;
    }
}

TEST(FieldContours, LevelsColourValuesAndLabels) {
    float cv[10];
    contour_levels(-1, 4, cv);
    EXPECT_FLOAT_EQ(cv[0], -0.5f);
    EXPECT_FLOAT_EQ(cv[9], 4.0f); // the last level is VMAX, VMIN is none
    EXPECT_EQ(colour_value(5, 0, 10, 1, 800), 400);
    EXPECT_EQ(colour_value(-1, 0, 10, 1, 800), -78); // truncated toward zero, not clamped
    EXPECT_EQ(colour_value(20, 0, 10, 0, 800), 1600);
    EXPECT_EQ(level_text(12.345f), " 0.12345E+02");
    EXPECT_EQ(legend_top_text(12.345f, LegendLabel::Wide), " 0.12345");
    EXPECT_EQ(legend_top_text(12.345f, LegendLabel::Narrow), ".12345");
    EXPECT_EQ(legend_top_text(-0.5f, LegendLabel::Wide), "-0.50000");
    EXPECT_EQ(legend_top_text(-0.5f, LegendLabel::Narrow), "-.5000");
}

TEST(FieldContours, TriangleRasterFollowsThePlane) {
    run_program([] {
        pixel_world();
        // v = x over the triangle (0,0), (200,0), (0,100); colour codes 0..255 are RGB 0..255.
        const float X[3] = {200, 0, 0}, Y[3] = {0, 100, 0}, V[3] = {200, 0, 0};
        GMFCTR(V, X, Y, 0, 255, 0, 255);
        EXPECT_TRUE(code_near(world_pixel(50, 10), 50));
        EXPECT_TRUE(code_near(world_pixel(100, 40), 100));
        EXPECT_TRUE(code_near(world_pixel(1, 99), 1));
        EXPECT_EQ(world_pixel(150, 80), 0u); // outside
        EXPECT_EQ(world_pixel(210, 5), 0u);
        pixel_world();
        // Values beyond VMAX go on along the scale: not clamped.
        const float X2[3] = {300, 440, 440}, Y2[3] = {0, 0, 100}, V2[3] = {0, 700, 700};
        GMFCTR(V2, X2, Y2, 0, 350, 0, 350);
        EXPECT_EQ(world_pixel(430, 50),
                  ws::Rgb(GMFRGB(colour_value(float(130 * 5), 0, 350, 0, 350))));
        pixel_world();
        const float L[3] = {0, 100, 200}, LY[3] = {0, 50, 100}; // collinear: nothing
        GMFCTR(V, L, LY, 0, 255, 0, 255);
        GMFCTR(V, X, Y, 10, 10, 0, 255); // no value range: nothing
        EXPECT_EQ(world_pixel(50, 25), 0u);
        EXPECT_EQ(world_pixel(50, 10), 0u);
    });
}

TEST(FieldContours, IsoLinesThroughATriangle) {
    run_program([] {
        pixel_world();
        // Values 0 at (0,0), 10 at (200,0), 20 at (0,100).
        const float X[3] = {0, 200, 0}, Y[3] = {0, 0, 100}, V[3] = {0, 10, 20};
        const float CL[3] = {5, 10, 25};
        GMFCTI(V, X, Y, CL, 3, 12);
        const ws::Rgb red = ws::palette_rgb(12);
        // Level 5: from (0,25) on the long edge to (100,0); level 10, the middle value: from
        // (0,50) to corner 2; level 25 lies above the triangle.
        EXPECT_TRUE(near_colour({10 + 50, 150 - 12}, red));
        EXPECT_TRUE(near_colour({10 + 100, 150 - 25}, red));
        EXPECT_TRUE(near_colour({10 + 150, 150 - 12}, red));
        EXPECT_FALSE(near_colour({10 + 30, 150 - 60}, red));
        pixel_world();
        const float F[3] = {10, 10, 10}, CF[1] = {10}; // flat: no line, even at its value
        GMFCTI(F, X, Y, CF, 1, 12);
        EXPECT_FALSE(near_colour({10 + 50, 150 - 25}, red));
        EXPECT_FALSE(near_colour({10, 150}, red));
    });
}

TEST(FieldContours, PictureOfAMeshWithLegendAndTitle) {
    run_program([] {
        Mesh m;
        // 1: a square inside; 2: a triangle with a corner beyond the range; 3: the midpoint form
        // of the triangle (5,3), (8,3), (5,4.8).
        m.element({m.node(0, 0), m.node(4, 0), m.node(4, 4), m.node(0, 4)});
        m.element({m.node(6, 0.5f), m.node(9, 0.5f), m.node(10.3f, 2.5f)});
        m.element({m.node(6.5f, 3.9f), m.node(5, 3.9f), m.node(6.5f, 3), m.node(6, 3.6f)}, -4);
        const int32_t extra = m.node(1, 4.9f); // a trailing node that is not geometric
        m.element({m.node(1, 4.2f), m.node(2, 4.2f), m.node(2, 4.9f), extra}, 4, 1);
        std::vector<float> v;
        for (float x : m.X) v.push_back(x); // v = x
        auto draw = [&](float vmin, float vmax) {
            open_unit(21, 700, 500);
            GMFSTW(2, 0, 21, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 5);
            GMFECTR({.IFLAG = -1,
                     .N = 2,
                     .TITLE = "T",
                     .NCH = 1,
                     .XMIN = 0,
                     .XMAX = 10,
                     .YMIN = 0,
                     .YMAX = 5,
                     .VMIN = vmin,
                     .VMAX = vmax,
                     .IC1 = 1,
                     .IC2 = 500,
                     .ICOL = 0},
                    {m.X.data(), m.Y.data(), m.IUE.data(), m.LUE.data(), m.MUE.data(), m.NEX.data(),
                     m.NE()},
                    v.data());
        };
        draw(0, 10);
        // The square in the colour of v = x (codes below 256 are their own RGB value).
        EXPECT_TRUE(code_near(colour_at(2.5f, 2.2f), colour_value(2.5f, 0, 10, 1, 500), 3));
        EXPECT_EQ(colour_at(1.0f, 2.5f, 0, 0) == 0u || colour_at(1.0f, 2.5f, 1, 0) == 0u ||
                      colour_at(1.0f, 2.5f, -1, 0) == 0u,
                  true);                           // the iso-line of level 1
        EXPECT_EQ(colour_at(8, 0.8f), kWhite);     // a corner 3 % beyond the range drops it whole
        EXPECT_NE(colour_at(5.2f, 3.1f), kWhite);  // the big triangle round the midpoint nodes
        EXPECT_EQ(colour_at(1.3f, 4.75f), kWhite); // three geometric nodes of four: a triangle
        EXPECT_NE(colour_at(1.8f, 4.3f), kWhite);
        // x and y at one scale: a world unit spans as many pixels across as up.
        const GraphicsState& g = gstate();
        const double px = (g.FXMAX - g.FXMIN) / (g.IFX2 - g.IFX1);
        EXPECT_NEAR(px, (g.FYMAX - g.FYMIN) / (g.IFY1 - g.IFY2), 1e-9);
        // Legend row 10: a triangle in the colour of VMAX at the frame's right edge; the title
        // box in yellow.
        const float key = float(g.FXMAX - 3 * px);
        EXPECT_EQ(colour_at(key, 4.75f), ws::Rgb(GMFRGB(500)));
        const double HB = (g.FYMAX - g.FYMIN) / 11, YB = g.FYMAX - HB / 5 - HB;
        EXPECT_EQ(colour_at(9, float(YB + HB / 2)), ws::palette_rgb(14));
        // No value range: the axes only.
        draw(3, 3);
        EXPECT_EQ(colour_at(2.5f, 2.2f), kWhite);
        EXPECT_EQ(colour_at(key, 4.75f), kWhite);
        EXPECT_EQ(colour_at(9, float(YB + HB / 2)), kWhite);
    });
}
