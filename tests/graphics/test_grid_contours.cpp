// Contours on a rectangular grid: cell split, colours, iso-lines, legend, class fills.
#include "field_test_support.hpp"
#include "graphics/field_contours.hpp"
#include "graphics/grid_contours.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr ws::Rgb kWhite = 0xFFFFFF, kBlack = 0;

void grid_window() {
    open_unit(21, 700, 500);
    GMFSTW(2, 0, 21, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
}

} // namespace

TEST(GridContours, OneCellSplitFromLowerRightToUpperLeft) {
    run_program([] {
        grid_window();
        const float V[4] = {0, 0, 0, 10}; // V(2,2) = 10
        GMFRCTR(2, "GRID", 4, V, 2, 2, 0, 1, 0, 1, -10, 10, 0, 255, 12);
        const int flat = colour_value(0, -10, 10, 0, 255);
        // Triangle A (both lower-left halves either side of the other diagonal) is flat.
        EXPECT_EQ(colour_at(0.2f, 0.6f), ws::Rgb(flat));
        EXPECT_EQ(colour_at(0.6f, 0.2f), ws::Rgb(flat));
        EXPECT_TRUE(code_near(colour_at(0.9f, 0.85f), colour_value(7.5f, -10, 10, 0, 255), 3));
        // Iso-line of level 4 (x + y = 1.4) in triangle B only, the outline in black.
        const ws::Point p = raster_pixel(0.7f, 0.7f);
        bool red = false;
        for (int d = -1; d <= 1; ++d) red |= window_pixel(p.x + d, p.y) == ws::palette_rgb(12);
        EXPECT_TRUE(red);
        EXPECT_TRUE(near_colour(line_pixel(0, 0.5f), kBlack));
        // Legend row 1 shows CV(1) = -8.
        EXPECT_EQ(colour_at(1.19f, 0.05f), ws::Rgb(GMFRGB(colour_value(-8, -10, 10, 0, 255))));
    });
}

TEST(GridContours, EqualValuesAndDegenerateGrids) {
    run_program([] {
        grid_window();
        const float V[6] = {1, 1, 1, 1, 1, 1};
        GMFRCTR(2, "GRID", 4, V, 3, 2, 0, 1, 0, 1, 1, 1, 0, 800, 12);
        EXPECT_EQ(colour_at(0.3f, 0.4f), kWhite);
        EXPECT_EQ(colour_at(1.19f, 0.05f), kWhite); // no legend colour
        EXPECT_TRUE(near_colour(raster_pixel(1.15f, 0.1f), ws::palette_rgb(12))); // its outlines
        const GraphicsState& g = gstate();
        const double HB = (g.FYMAX - g.FYMIN) / 11, YB = g.FYMAX - HB / 5 - HB;
        EXPECT_EQ(colour_at(0.9f, float(YB + HB / 2)), ws::palette_rgb(14));
        // A range round the equal values: one colour, and no iso-line although level 5 is 1.
        grid_window();
        GMFRCTR(2, "GRID", 4, V, 3, 2, 0, 1, 0, 1, 0, 2, 0, 255, 12);
        const ws::Rgb one = ws::Rgb(colour_value(1, 0, 2, 0, 255));
        int other = 0;
        for (float x = 0.02f; x < 0.99f; x += 0.01f)
            for (float y : {0.1f, 0.5f, 0.9f}) other += colour_at(x, y) != one;
        EXPECT_EQ(other, 0);
        grid_window();
        GMFRCTR(2, "GRID", 4, V, 1, 6, 0, 1, 0, 1, 0, 2, 0, 800, 12); // one column: nothing
        EXPECT_EQ(colour_at(0.9f, float(YB + HB / 2)), kBlack);
    });
}

TEST(GridContours, ClassFillsStopAtTheLimitLines) {
    run_program([] {
        grid_window();
        // 3 x 3 nodes: 0 at the lower-left node, 5 at the upper-right one, 1.2 elsewhere; the
        // limit lines 1 and 2 cut off both corners.
        float V[9];
        for (float& v : V) v = 1.2f;
        V[0] = 0, V[8] = 5;
        const float CL[2] = {1, 2};
        const int32_t ICOLS[2] = {10, 9};
        GMFRCTS(2, "CLASS", 5, V, 3, 3, 0, 1, 0, 1, CL, ICOLS, 2, 0);
        EXPECT_EQ(colour_at(0.05f, 0.05f), ws::palette_rgb(10)); // class 1 round the low node
        EXPECT_EQ(colour_at(0.5f, 0.5f), ws::palette_rgb(9));    // class 2
        EXPECT_EQ(colour_at(0.95f, 0.95f), kWhite); // above every limit: no fill from there
        EXPECT_EQ(colour_at(1.15f, 0.15f), ws::palette_rgb(10)); // legend rows filled
        EXPECT_EQ(colour_at(1.15f, 0.65f), ws::palette_rgb(9));
    });
}
