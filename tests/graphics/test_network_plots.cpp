// Pipe-network bands with their mitred joints, fills and symbols, and the 3D tubes.
#include "graphics/network_plots.hpp"
#include "model_plots_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid;
using namespace korvid::graphics;
using namespace korvid::graphics::test;

namespace {

constexpr float kW = 0.2f; // half-width of ITHICK 2 in the 0..10 window

// Pipes between the given node pairs, all two-node elements of group 1.
void pipes(std::initializer_list<std::pair<int32_t, int32_t>> ends) {
    int32_t ie = 0;
    for (auto [a, b] : ends) add_element(++ie, 1, {a, b});
}

void expect_point(const PipeBand& b, int i, float x, float y) {
    EXPECT_NEAR(b.x[i], x, 1e-4f) << "P" << i + 1;
    EXPECT_NEAR(b.y[i], y, 1e-4f) << "P" << i + 1;
}

// The model for the band tests: nodes on a grid of the 0..10 window.
void grid_nodes() {
    reset_model();
    add_node(1, 2, 5);
    add_node(2, 5, 5);
    add_node(3, 8, 5);
    add_node(4, 5, 2);
    add_node(5, 5, 8);
}

} // namespace

TEST(NetworkPlots, BandCornersAndMitredJoints) {
    run_program([] {
        model_plot();
        grid_nodes();
        PipeBand b;
        // A lone pipe: a rectangle of width 2w with square ends.
        pipes({{1, 3}});
        ASSERT_TRUE(pipe_band(1, 2, b));
        expect_point(b, 0, 8, 5 - kW);
        expect_point(b, 1, 8, 5);
        expect_point(b, 2, 8, 5 + kW);
        expect_point(b, 3, 2, 5 + kW);
        expect_point(b, 4, 2, 5);
        expect_point(b, 5, 2, 5 - kW);
        // Collinear neighbours meet without offsets.
        grid_nodes();
        pipes({{1, 2}, {2, 3}});
        ASSERT_TRUE(pipe_band(1, 2, b));
        expect_point(b, 0, 5, 5 - kW);
        expect_point(b, 2, 5, 5 + kW);
        // A right turn pulls the inner (right) corner back and pushes the outer one out.
        grid_nodes();
        pipes({{1, 2}, {2, 4}});
        ASSERT_TRUE(pipe_band(1, 2, b));
        expect_point(b, 0, 5 - kW, 5 - kW);
        expect_point(b, 2, 5 + kW, 5 + kW);
        // T-junction: the corner on the branch side is mitred against the branch, the other
        // one against the straight continuation.
        grid_nodes();
        pipes({{1, 2}, {2, 3}, {2, 5}});
        ASSERT_TRUE(pipe_band(1, 2, b));
        expect_point(b, 0, 5, 5 - kW);
        expect_point(b, 2, 5 - kW, 5 + kW);
        // ITHICK 0 collapses the band onto its axis.
        ASSERT_TRUE(pipe_band(1, 0, b));
        for (int i = 0; i < 3; ++i) expect_point(b, i, 5, 5);
        // Not two nodes, or coinciding nodes: nothing.
        grid_nodes();
        add_node(6, 2, 5);
        add_element(1, 1, {1, 2, 3});
        add_element(2, 1, {1, 6});
        EXPECT_FALSE(pipe_band(1, 2, b));
        EXPECT_FALSE(pipe_band(2, 2, b));
    });
}

TEST(NetworkPlots, FillTableAndSymbols) {
    run_program([] {
        model_plot();
        grid_nodes();
        pipes({{1, 3}});
        core::LPU(1) = 0;
        core::V1(1) = 10.0f; // node 1, value set 1
        core::V1(3) = 30.0f;
        struct Tri {
            float v[3], x[3], y[3];
        };
        std::vector<Tri> tris;
        model_plot_links().triangle = [&](const float* v, const float* x, const float* y,
                                          float vmin, float vmax, int32_t c1, int32_t c2) {
            EXPECT_EQ(vmin, 0.0f);
            EXPECT_EQ(vmax, 100.0f);
            EXPECT_EQ(c1, 0);
            EXPECT_EQ(c2, 800);
            tris.push_back({{v[0], v[1], v[2]}, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}});
        };
        GPIPE(1, 2, 0, 1, 1, 0.0f, 100.0f, 0, 800);
        ASSERT_EQ(tris.size(), 4u);
        // The colour varies along the pipe only: node 2 end 30, node 1 end 10.
        const float values[4][3] = {{30, 30, 10}, {30, 30, 10}, {10, 10, 30}, {10, 10, 30}};
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(tris[size_t(t)].v[k], values[t][k]) << t << k;
                EXPECT_EQ(tris[size_t(t)].x[k] == 8.0f, values[t][k] == 30.0f) << t << k;
            }
        tris.clear();
        GPIPE(1, 2, 0, 0, 1, 0.0f, 100.0f, 0, 800);
        EXPECT_TRUE(tris.empty());
        EXPECT_TRUE(colour_near(5, 5 - kW, 0));
        EXPECT_FALSE(colour_near(5, 5 - kW / 2, 0)); // no inner walls for one pipe

        // Parallel pipes: inner walls at half width.
        GMFSW(1);
        core::EGTAB(1, 16) = 2;
        GPIPE(1, 2, 0, 0, 1, 0.0f, 0.0f, 0, 800);
        EXPECT_TRUE(colour_near(5, 5 - kW / 2, 0));
        // A boundary layer as thick as the radius hatches the band up to the axis.
        GMFSW(1);
        core::KNEP(1, 5) = 3;
        core::RCTAB(1, 2) = 0.04f;
        core::EPAR(1, 3) = 0.02f;
        GPIPE(1, 2, 0, 0, 1, 0.0f, 0.0f, 0, 800);
        EXPECT_TRUE(colour_near(5, 5, 12));
        // A thinner layer keeps the axis clear.
        model_plot();
        core::EGTAB(1, 16) = 0;
        core::EPAR(1, 3) = 0.01f;
        GPIPE(1, 2, 0, 0, 1, 0.0f, 0.0f, 0, 800);
        EXPECT_FALSE(colour_near(5, 5, 12));
        EXPECT_TRUE(colour_near(5, 5 + kW / 2, 12));
    });
}

TEST(NetworkPlots, TubesAndDucts) {
    run_program([] {
        reset_model();
        model_plot();
        add_node(1, 2, 5);
        add_node(2, 8, 5);
        add_element(1, 1, {1, 2});
        core::RCTAB(1, 2) = 2.0f; // radius 1
        for (int iaxis : {0, 5}) GPIPE3(1, iaxis, 0, 0);
        EXPECT_EQ(drawn_pixels(), 0);
        // Circular pipe seen from the side: both end circles and the near generators.
        GMFSW(1);
        GPIPE3(1, 1, 12, 0);
        EXPECT_TRUE(colour_near(2, 5.5f, 12));
        EXPECT_TRUE(colour_near(8, 4.5f, 12));
        EXPECT_TRUE(colour_near(5, 6, 12) || colour_near(5, 4, 12)); // the outline generator
        // A duct whose section has no rectangle shows nothing.
        model_plot();
        core::RCTAB(1, 6) = 0.0f;
        GPIPE3(1, 2, 12, 0);
        EXPECT_EQ(drawn_pixels(), 0);
        // A duct of 2 x 2: its four edges, two of them seen on top of each other.
        GMFSW(1);
        core::RCTAB(1, 6) = 4.0f;
        GPIPE3(1, 2, 12, 1);
        EXPECT_TRUE(colour_near(5, 6, 12));
        EXPECT_TRUE(colour_near(5, 4, 12));
    });
}

TEST(NetworkPlots, PackedBedDotCount) {
    struct Case {
        float l, eps;
        int64_t dots;
    } cases[] = {{1.0f, 0.5f, 100}, {1.0f, 0.01f, 0},  {1.0f, 0.99f, 0},
                 {1.0f, 0.0f, 0},   {0.001f, 0.9f, 1}, {0.2f, 0.25f, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(packed_bed_dots(c.l, c.eps), c.dots) << c.l << " " << c.eps;
}
