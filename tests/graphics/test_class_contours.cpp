// Line elements as bars with value bands, and pictures in class colours.
#include "graphics/class_contours.hpp"
#include "graphics/setups.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

ws::Rgb colour_at(float x, float y) {
    const ws::Point p = window_pixel_of(x, y);
    const ws::Rgb c = window_pixel(p.x, p.y);
    GMFSW(1);
    return c;
}
ws::Rgb palette(int i) { return ws::palette_rgb(i); }

const float kLimits[3] = {0, 10, 20};
const int32_t kColours[3] = {9, 10, 12};
const ClassScale kScale{kLimits, kColours, 3};

} // namespace

TEST(ClassContours, BarBandFilledOnlyForSameSignedWidthsAndOnTheSideOfTheSign) {
    const struct {
        float w1, w2;
        bool below, filled;
    } cases[] = {{0.15f, 0.15f, true, true},
                 {-0.15f, -0.15f, false, true},
                 {0.15f, 0.0f, true, false},
                 {0.15f, -0.15f, true, false}};
    for (const auto& c : cases) {
        run_program([&] {
            model_window();
            const float X[2] = {2, 8}, Y[2] = {5, 5};
            float XC = 0, YC = 0;
            GMFECR(X, Y, c.w1, c.w2, 0.01f, 1, 4, 12, XC, YC);
            const GraphicsState& g = gstate();
            const float WY = float(g.VYMAX - g.VYMIN);
            EXPECT_NEAR(XC, 5.0f, 1e-5f);
            EXPECT_NEAR(YC, 5.0f - (c.w1 + c.w2) / 4 * WY, 1e-4f);
            // A point inside the band at a quarter of the first end's width.
            const float side = (c.below ? -1.0f : 1.0f) * 0.25f * std::abs(c.w1) * WY;
            EXPECT_EQ(colour_at(3, 5 + side) == palette(12), c.filled) << c.w1 << " " << c.w2;
            EXPECT_EQ(colour_at(3, 5 - side), palette(15)) << c.w1 << " " << c.w2;
        });
    }
}

TEST(ClassContours, ElementsInTheirClassColoursAndLineElementsStopThePicture) {
    // Two quadrilaterals and a six-node triangle (corners only), then a two-node element.
    const std::vector<float> X = {1, 4, 4, 1, 5, 8, 8, 5, 1, 4, 1, 2.5f, 2.5f, 1, 6, 7};
    const std::vector<float> Y = {1, 1, 4, 4, 1, 1, 4, 4, 5, 5, 8, 5, 6.5f, 6.5f, 7, 8};
    std::vector<int32_t> IUE(16);
    for (int i = 0; i < 16; ++i) IUE[size_t(i)] = i + 1;
    const std::vector<int32_t> LUE = {0, 4, 8, 14}, MUE = {4, 4, 6, 2};
    const std::vector<float> VE = {5, 25, -5, 0};
    for (int ne : {3, 4}) {
        run_program([&] {
            model_window(0, 12, 0, 10);
            const ClassMesh M{X, Y, IUE, LUE, MUE, ne};
            GMFECTE(1, "classes", 7, M, VE, 0, 10, 0, 9, kScale, 0);
            EXPECT_EQ(colour_at(2.5f, 2.5f), palette(9)) << ne;
            EXPECT_EQ(colour_at(6.5f, 2.5f), palette(12)) << ne;
            EXPECT_EQ(colour_at(1.8f, 5.8f), palette(9)) << ne; // none reached: the first class
            // The legend's first row: its triangle in the first class colour, only when no
            // line element stopped the picture.
            const GraphicsState& g = gstate();
            const float XR = float(g.FXMAX), XM = (10 + XR) / 2;
            EXPECT_EQ(colour_at((XR + XM) / 2, 1.5f) == palette(9), ne == 3) << ne;
        });
    }
}

TEST(ClassContours, TriangleBandsBetweenCrossingsAndUncrossedTriangles) {
    // A band is classed by the limit above it: the band below the crossing of limit l has
    // class l, the top band the class above the band below it.
    const float limits[4] = {0, 10, 20, 40};
    const int32_t colours[4] = {9, 10, 12, 14};
    run_program([&] {
        model_window();
        const float X3[3] = {1, 9, 5}, Y3[3] = {1, 1, 9};
        const float V3[3] = {1, 1, 31};
        GMFCTS(V3, X3, Y3, ClassScale{limits, colours, 4}, 0);
        EXPECT_EQ(colour_at(5, 2), palette(10));    // values 1..10
        EXPECT_EQ(colour_at(5, 5), palette(12));    // 10..20
        EXPECT_EQ(colour_at(5, 8.5f), palette(14)); // 20..31
    });
    run_program([] {
        model_window();
        const float V3[3] = {12, 13, 14}; // no crossing: the class above the lowest corner's
        const float X3[3] = {1, 4, 2}, Y3[3] = {1, 1, 4};
        GMFCTS(V3, X3, Y3, kScale, 0);
        EXPECT_EQ(colour_at(2.2f, 1.8f), palette(12));
        const int32_t same[3] = {9, 10, 0}; // a class coloured like the lines is not filled
        const float X4[3] = {6, 9, 7};
        GMFCTS(V3, X4, Y3, ClassScale{kLimits, same, 3}, 0);
        EXPECT_EQ(colour_at(7.2f, 1.8f), palette(15));
    });
}
