// Dial indicators: geometry of the face and needle, and the swept sector's colour.
#include "graphics/dials.hpp"
#include "model_plots_fixture.hpp"

#include <gtest/gtest.h>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

TEST(Dials, PointsInWindowFractions) {
    run_program([] {
        model_plot(); // 0..10 on both axes
        float X[67], Y[67];
        dial_points(5, 5, 0.25f, 3, X, Y); // radius 4 % of the window
        EXPECT_FLOAT_EQ(X[0], 5);
        EXPECT_NEAR(Y[0], 5 + 0.4f * 1.2f, 1e-5f); // twelve o'clock, vertical scale 1.2
        EXPECT_EQ(X[58], X[0]);
        EXPECT_EQ(Y[58], Y[0]);
        EXPECT_EQ(X[59], 5);
        EXPECT_EQ(Y[59], 5);
        EXPECT_NEAR(X[60], 5.4f, 1e-3f); // the needle at three o'clock
        EXPECT_NEAR(Y[60], 5, 1e-3f);
        EXPECT_NEAR(X[63], 5.4f, 1e-3f); // the arrowhead's tip on it
        EXPECT_EQ(X[66], X[62]);
        dial_points(5, 5, 0.0f, 0, X, Y);
        EXPECT_NEAR(Y[0], 5 + 0.1f * 1.2f, 1e-5f);
    });
}

TEST(Dials, SweptSectorIsColoured) {
    struct Case {
        float f;
        int right, left; // colours half a radius right and left of the centre
    } cases[] = {{0.0f, 15, 15}, {0.01f, 15, 15}, {0.5f, 11, 15}, {1.0f, 11, 11}};
    run_program([&] {
        for (const Case& c : cases) {
            model_plot();
            GFND(5, 5, c.f, 3);
            EXPECT_EQ(colour_at(5.2f, 5.1f), ws::palette_rgb(c.right)) << c.f;
            EXPECT_EQ(colour_at(4.8f, 5.1f), ws::palette_rgb(c.left)) << c.f;
            EXPECT_TRUE(colour_near(5.4f, 5, 0)) << c.f; // the rim at three o'clock
        }
    });
}
