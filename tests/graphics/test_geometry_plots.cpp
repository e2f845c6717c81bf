// Curves, surfaces and volumes in the model picture and the prompter's geometry previews.
#include "graphics/geometry_plots.hpp"
#include "model_plots_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

std::vector<PlotContent> g_marked;

void record_marks() {
    g_marked.clear();
    model_plot_links().mark = [](PlotContent k) { g_marked.push_back(k); };
}

void add_curve(int32_t c, int32_t a, int32_t b, int32_t m = 0) {
    core::ICR(1, c) = a;
    core::ICR(2, c) = b;
    core::ICR(3, c) = m;
    core::NCRP(c) = m == 0 ? 2 : 3;
    core::NCR = std::max(int32_t(core::NCR), c);
}

void add_surface(int32_t s, std::initializer_list<int32_t> pts) {
    int32_t j = 0;
    for (int32_t p : pts) core::ISF(++j, s) = p;
    core::NSFP(s) = j;
    core::NSF = std::max(int32_t(core::NSF), s);
}

// The MODEL window with set-up 1 on it, and window 21 of w x h pixels for the previews.
void preview_windows(int w, int h) {
    open_unit(20, 300, 300);
    GMFSTW(1, 1, 20, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 1, 0, 1);
    open_unit(21, w, h);
}

} // namespace

TEST(GeometryPlots, ParabolaPointsThroughStartMiddleAndEnd) {
    float XO[11], YO[11];
    // Evenly spaced collinear points give evenly spaced points on the line.
    CRPTS(0, 2, 1, 0, 0, 0, XO, YO);
    for (int k = 0; k < 11; ++k) EXPECT_NEAR(XO[k], 0.2f * k, 1e-6f) << k;
    EXPECT_NEAR(XO[2], 0.4f, 1e-6f);
    // y = x^2 through (-1, 1), (0, 0), (1, 1): start, middle and end at points 1, 6 and 11.
    CRPTS(-1, 1, 0, 1, 1, 0, XO, YO);
    for (int k = 0; k < 11; ++k) EXPECT_NEAR(YO[k], XO[k] * XO[k], 1e-6f) << k;
    EXPECT_FLOAT_EQ(XO[0], -1);
    EXPECT_FLOAT_EQ(XO[5], 0);
    EXPECT_FLOAT_EQ(XO[10], 1);
}

TEST(GeometryPlots, CurvesAreDrawnOnlyWhenTheirCentroidIsInTheFrame) {
    run_program([] {
        reset_model();
        record_marks();
        model_plot();
        add_keypoint(1, 1, 5);
        add_keypoint(2, 9, 5);
        add_keypoint(3, 8, 1);
        add_keypoint(4, 14, 1); // the curve 3-4 reaches into the frame, its centroid does not
        add_keypoint(5, 2, 8);
        add_keypoint(6, 8, 8);
        add_keypoint(7, 5, 9);
        add_curve(1, 1, 2);
        add_curve(2, 3, 4);
        add_curve(3, 5, 6, 7);
        for (int c : {0, 1, 2, 3, 4}) PLOTCR(c, 2, 0);
        EXPECT_EQ(g_marked, (std::vector<PlotContent>{PlotContent::Curves, PlotContent::Curves}));
        EXPECT_TRUE(colour_near(5, 5, 2));
        EXPECT_FALSE(colour_near(9, 1, 2));
        // The parabola passes through its middle point (5, 9), above the chord at y = 8.
        EXPECT_TRUE(colour_near(5, 9, 2));
        EXPECT_FALSE(colour_near(5, 8, 2));
    });
}

TEST(GeometryPlots, SurfacesAndVolumesInTheModelPicture) {
    run_program([] {
        reset_model();
        record_marks();
        model_plot();
        // A quadrilateral and an 8-point surface with bulging sides.
        const float p[][2] = {{1, 1},       {4, 1},       {4, 4},       {1, 4},
                              {6, 1},       {9, 1},       {9, 4},       {6, 4},
                              {7.5f, 0.5f}, {9.5f, 2.5f}, {7.5f, 4.5f}, {5.5f, 2.5f}};
        for (int i = 0; i < 12; ++i) add_keypoint(i + 1, p[i][0], p[i][1]);
        add_surface(1, {1, 2, 3, 4});
        add_surface(2, {5, 6, 7, 8, 9, 10, 11, 12});
        PLOTSF(1, 1, 0);
        PLOTSF(2, 4, 0);
        EXPECT_TRUE(colour_near(2.5f, 1, 1));
        EXPECT_TRUE(colour_near(7.5f, 0.5f, 4)); // through the mid-side point, not the chord
        EXPECT_FALSE(colour_near(7.5f, 1, 4));
        EXPECT_EQ(g_marked,
                  (std::vector<PlotContent>{PlotContent::Surfaces, PlotContent::Surfaces}));
        // A box of 8 points seen from the front: its edges, and no flag for volumes.
        const float q[][3] = {{1, 6, 0}, {4, 6, 0}, {4, 9, 0}, {1, 9, 0},
                              {1, 6, 1}, {4, 6, 1}, {4, 9, 1}, {1, 9, 1}};
        for (int i = 0; i < 8; ++i) {
            add_keypoint(13 + i, q[i][0], q[i][1], q[i][2]);
            core::IVL(i + 1, 1) = 13 + i;
        }
        core::NVLP(1) = 8;
        core::NVL = 1;
        GMFSW(1); // reading pixels changed the viewport
        PLOTVL(1, 12, 0);
        EXPECT_TRUE(colour_near(2.5f, 6, 12));
        EXPECT_TRUE(colour_near(4, 7.5f, 12));
        EXPECT_EQ(g_marked.size(), 2u);
    });
}

TEST(GeometryPlots, SurfacePreviewColoursTheTwoDivisionSides) {
    run_program([] {
        reset_model();
        preview_windows(600, 600);
        add_keypoint(1, 0, 0);
        add_keypoint(2, 10, 0);
        add_keypoint(3, 10, 10);
        add_keypoint(4, 0, 10);
        add_surface(1, {1, 2, 3, 4});
        PLDSF(1);
        EXPECT_EQ(ws::active(), 20); // set-up 1 is current again
        GMFSW(3);
        EXPECT_TRUE(colour_near(7, 0, 1));  // side 1 -> 2, "Nx"
        EXPECT_TRUE(colour_near(10, 7, 2)); // side 2 -> 3, "Ny"
        EXPECT_TRUE(colour_near(3, 10, 0));
        EXPECT_TRUE(colour_near(0, 3, 0));
        EXPECT_FALSE(colour_near(7, 0, 0));

        // Eight points: the four curved sides in colours 1 to 4.
        const float m[][2] = {{5, -1}, {11, 5}, {5, 11}, {-1, 5}};
        for (int i = 0; i < 4; ++i) add_keypoint(5 + i, m[i][0], m[i][1]);
        add_surface(2, {1, 2, 3, 4, 5, 6, 7, 8});
        PLDSF(2);
        GMFSW(3);
        const int corner[5] = {1, 2, 3, 4, 1};
        for (int j = 0; j < 4; ++j) {
            float XO[11], YO[11];
            CRPTS(core::XPT(corner[j]), core::XPT(corner[j + 1]), core::XPT(5 + j),
                  core::YPT(corner[j]), core::YPT(corner[j + 1]), core::YPT(5 + j), XO, YO);
            EXPECT_TRUE(colour_near(XO[8], YO[8], j + 1)) << "side " << j + 1;
        }
    });
}

TEST(GeometryPlots, CurvePreviewAndGeometryPreviewSetUps) {
    run_program([] {
        reset_model();
        record_marks();
        preview_windows(500, 400);
        // A vertical curve keeps a world width of 0.02 around it.
        add_keypoint(1, 3, 1);
        add_keypoint(2, 3, 5);
        add_curve(1, 1, 2);
        PLDCR(1);
        const GraphicsSetup& s3 = setup(3);
        EXPECT_EQ(s3.IUNIT, 21);
        EXPECT_LE(s3.FXMIN, 2.99f);
        EXPECT_GE(s3.FXMAX, 3.01f);
        EXPECT_LT(s3.FXMAX - s3.FXMIN, 0.1f);
        EXPECT_EQ(ws::active(), 20);

        // Mode 2 with two keypoints and no curves shows the axes only.
        add_keypoint(2, 6, 5);
        core::NCR = 0;
        DRAWE(2);
        GMFSW(3);
        EXPECT_EQ(drawn_pixels(), 0);
        EXPECT_TRUE(g_marked.empty());
        // Mode 1: keypoints and the curves, which are flagged for the model picture.
        core::NCR = 1;
        DRAWE(1);
        GMFSW(3);
        EXPECT_TRUE(colour_near(4.5f, 3, 2));
        EXPECT_EQ(g_marked, std::vector<PlotContent>{PlotContent::Curves});
        // One keypoint: nothing happens.
        core::NPT = 1;
        setup(3).IUNIT = 7;
        DRAWE(1);
        EXPECT_EQ(setup(3).IUNIT, 7);
    });
}
