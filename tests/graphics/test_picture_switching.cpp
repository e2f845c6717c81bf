// Switching the MODEL window between pictures and redrawing the content from the plot state.
#include "core/model_area.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace korvid::graphics;
using namespace korvid::graphics::test;
using namespace korvid::core;

namespace {

void reset_plot_state() {
    PlotStateLink& l = plot_state_link();
    *l.view = 1;
    for (int j = 0; j < 10; ++j) l.tc_flags[j] = 0;
    *l.nodes = *l.elements = *l.time_graph = *l.keypoints = *l.curves = *l.detector_colour = 0;
    *l.number_nodes = *l.number_elements = *l.number_keypoints = *l.number_curves = 0;
    fallback_graput(1, 0, 10, 0, 10);
    fallback_graput(2, 0, 100, -1, 1);
}

std::vector<uint32_t> raster() {
    ws::WindowConfig c;
    ws::get_window_config(20, c);
    ws::set_viewport(0, 0, c.pixel_width - 1, c.pixel_height - 1);
    return ws::get_image(0, 0, c.pixel_width - 1, c.pixel_height - 1).pixels;
}

} // namespace

TEST(PictureSwitching, SameViewOnlyMakesTheSetUpCurrent) {
    empty_model();
    reset_plot_state();
    int redraws = 0;
    picture_links().AXICON = [&] { ++redraws; };
    run_program([&] {
        model_window(2, 3, 2, 3);
        const double fx = setup(1).FXMIN;
        float a = 0, b = 0, c = 0, d = 0;
        GMFSWC(1, 1, a, b, c, d);
        EXPECT_EQ(setup(1).FXMIN, fx); // not redefined
        EXPECT_EQ(redraws, 0);
        EXPECT_EQ(b, 10.0f); // the range of the current view
        GMFSWC(1, 2, a, b, c, d);
        EXPECT_EQ(plot_view(), 2);
        EXPECT_EQ(b, 100.0f);
        EXPECT_EQ(c, -1.0f);
        EXPECT_LE(setup(1).FXMIN, 0.0);
        EXPECT_GE(setup(1).FXMAX, 100.0);
        GMFSWC(1, 1, a, b, c, d); // back to the model picture: redrawn with its icon
        EXPECT_EQ(plot_view(), 1);
        EXPECT_EQ(redraws, 1);
    });
    picture_links().AXICON = nullptr;
}

TEST(PictureSwitching, RedrawReplaysFlaggedKindsInOrder) {
    empty_model();
    reset_plot_state();
    NE = 2;
    NCR = 3;
    // Each call as (routine letter, its arguments).
    std::vector<std::array<int, 4>> calls;
    PictureLinks& L = picture_links();
    L.PLOTEL = [&](int32_t ie, int32_t c, int32_t m) { calls.push_back({'E', ie, c, m}); };
    L.PLOTCR = [&](int32_t i, int32_t c, int32_t l) { calls.push_back({'C', i, c, l}); };
    L.DETPLO = [&](int32_t id, int32_t c) {
        if (id == 10) calls.push_back({'D', id, c, 0});
    };
    L.AXICON = [&] { calls.push_back({'A', 0, 0, 0}); };
    PlotStateLink& P = plot_state_link();
    *P.elements = *P.curves = 1;
    *P.number_elements = 1;
    *P.number_curves = 1;
    *P.detector_colour = 5;
    run_program([] {
        model_window();
        PLOTAL();
    });
    const std::vector<std::array<int, 4>> want = {{'E', 1, 1, 0}, {'E', 2, 1, 0}, {'C', 1, 2, 1},
                                                  {'C', 2, 2, 1}, {'C', 3, 2, 1}, {'D', 10, 5, 0},
                                                  {'A', 0, 0, 0}};
    EXPECT_EQ(calls, want);
    calls.clear();
    *P.view = 2; // the graph without the time-graph flag: nothing
    run_program([] {
        model_window();
        PLOTAL();
    });
    EXPECT_TRUE(calls.empty());
    L = PictureLinks{};
}

TEST(PictureSwitching, NodesAndKeypointsAreNumberedOnlyInSmallModels) {
    // The numbers show as label boxes: the picture with the numbering switch on differs from
    // the one with it off only while the count is at most 100 nodes (20 keypoints).
    const struct {
        bool keypoints;
        int count;
        bool numbered;
    } cases[] = {{false, 100, true}, {false, 101, false}, {true, 20, true}, {true, 21, false}};
    for (const auto& c : cases) {
        empty_model();
        reset_plot_state();
        for (int i = 1; i <= c.count; ++i) {
            const float x = 0.5f + float((i - 1) % 11) * 0.8f,
                        y = 0.5f + float((i - 1) / 11) * 0.9f;
            if (c.keypoints) {
                XPT(i) = x, YPT(i) = y, ZPT(i) = 0;
            } else {
                add_node(i, x, y);
            }
        }
        if (c.keypoints) NPT = c.count;
        PlotStateLink& P = plot_state_link();
        (c.keypoints ? *P.keypoints : *P.nodes) = 1;
        std::vector<uint32_t> pictures[2];
        for (int sw = 0; sw < 2; ++sw) {
            (c.keypoints ? *P.number_keypoints : *P.number_nodes) = sw;
            run_program([&] {
                model_window();
                PLOTAL();
                pictures[sw] = raster();
            });
        }
        EXPECT_EQ(pictures[0] != pictures[1], c.numbered) << c.count;
    }
}

TEST(PictureSwitching, TimeGraphDrawsThePlottedColumnsInTheirColours) {
    empty_model();
    reset_plot_state();
    NTC = 2;
    for (int j = 1; j <= 10; ++j) {
        MOP(1, j) = j == 1 ? 0.0f : 0.1f * float(j) - 0.5f;
        MOP(2, j) = j == 1 ? 100.0f : 0.1f * float(j) - 0.5f;
    }
    PlotStateLink& P = plot_state_link();
    *P.view = 2;
    *P.time_graph = 1;
    P.tc_flags[2] = 1; // column 3
    run_program([] {
        model_window(0, 100, -1, 1);
        PLOTAL();
        const auto px = raster();
        const auto has = [&](int index) {
            const ws::Rgb c = ws::palette_rgb(index); // red in the low byte; the raster's is high
            const uint32_t want = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            return std::find(px.begin(), px.end(), want) != px.end();
        };
        EXPECT_TRUE(has(3));
        EXPECT_FALSE(has(4));
    });
}
