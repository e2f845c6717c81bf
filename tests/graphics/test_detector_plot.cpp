// Detector plot: the cones of one detector in the front view.
#include "curves_fixture.hpp"
#include "graphics/detector_plot.hpp"

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

using core::DETTAB;

class DetectorPlot : public CurvesTest {
  protected:
    void SetUp() override {
        CurvesTest::SetUp();
        for (int i = 1; i <= 3; ++i) core::VIEWCS(i) = 1.0f; // front view
        curve_links().set_detector_colour = [this](int32_t c) { colour = c; };
    }
    // Detector d along x: face at x = 0, back at x = -length.
    static void detector(int d, float length, float diameter, float half_angle, float depth) {
        const float v[9] = {0, 0, 0, -length, 0, 0, diameter, half_angle, depth};
        for (int k = 1; k <= 9; ++k) DETTAB(d, k) = v[k - 1];
    }
    static void model_picture() {
        GMFSTW(1, 1, 20, 1, 16, "X", "Y", 0, 1, 0, 1, -3, 3, -3, 3);
        GMFSW(1);
    }
    int colour = 0;
};

TEST_F(DetectorPlot, GeometricConeOfAShortDetectorOpensAtFortyFiveDegrees) {
    run_program([&] {
        open_picture_windows();
        model_picture();
        // L = 2R: the geometric circle has radius R + DP = 2 at x = DP = 1; the field circle of
        // half-angle 0 keeps the face radius 1.
        detector(3, 2, 2, 0, 1);
        DETPLO(3, 2);
        EXPECT_EQ(colour, 2);
        EXPECT_TRUE(colour_near(1.0, 1.6, 13));  // only the geometric circle reaches here
        EXPECT_FALSE(colour_near(1.0, 2.5, 13)); // and no farther
        EXPECT_TRUE(colour_near(-1.0, 1.0, 2));  // a body line along the cylinder
        EXPECT_TRUE(colour_near(-2.0, 0.5, 2));  // the back circle
        EXPECT_FALSE(colour_near(-2.6, 0.0, 2)); // nothing behind the back end
    });
}

TEST_F(DetectorPlot, DetectorWithoutLengthOrDiameterDrawsNothing) {
    struct Case {
        const char* what;
        int id;
        float length, diameter;
    };
    const Case cases[] = {{"front on back", 1, 0, 2},
                          {"zero diameter", 2, 2, 0},
                          {"negative diameter", 3, 2, -1},
                          {"number 11", 11, 2, 2},
                          {"number 0", 0, 2, 2}};
    run_program([&] {
        open_picture_windows();
        model_picture();
        for (const Case& c : cases) {
            if (c.id >= 1 && c.id <= 10) detector(c.id, c.length, c.diameter, 10, 1);
            colour = 0;
            DETPLO(c.id, 4);
            EXPECT_EQ(colour, 0) << c.what;
        }
        ws::set_active(20);
        EXPECT_EQ(count_colour(4), 0);
    });
}

} // namespace
