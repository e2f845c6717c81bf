// Switching the MODEL window between pictures and redrawing the content from the plot state.
#include "core/model_area.hpp"
#include "graphics/picking_links.hpp"
#include "graphics/picture_switching.hpp"
#include "graphics/plot_state.hpp"
#include "graphics/primitives.hpp"
#include "picking_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

void add_keypoint(int32_t k, float x, float y) {
    XPT(k) = x;
    YPT(k) = y;
    ZPT(k) = 0;
    NPT = std::max(int32_t(NPT), k);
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

// The model picture fitted to the model at one scale, for models from 0.15 m to 50 km across,
// long and tall ones, in a squat and a tall window: the model fills the frame along one axis at
// least, x and y have one scale, and a circle of the model is drawn as wide as high.
TEST(PictureSwitching, TheModelPictureFitsTheModelAtOneScale) {
    struct Case {
        float size, aspect, cx, cy;
        int w, h;
    };
    std::vector<Case> cases;
    for (float size : {0.15f, 2.0f, 300.0f, 5.0e4f})
        for (float aspect : {1.0f, 4.0f, 0.25f})
            for (auto [w, h] : {std::pair{832, 665}, std::pair{500, 700}})
                cases.push_back({size, aspect, 0.3f * size, -0.2f * size, w, h});
    for (const Case& c : cases) {
        empty_model();
        reset_plot_state();
        PlotState& ps = plot_state();
        ps = PlotState{};
        ps.view = 1;
        ps.keypoints = 1;
        run_program([&] {
            SCOPED_TRACE(::testing::Message() << c.size << " m, aspect " << c.aspect << ", window "
                                              << c.w << "x" << c.h);
            // The picture of the start: the range 0..1 drawn in a fresh MODEL window.
            WOPENH(20, "MODEL", 0, 0, c.w, c.h, c.h / 16, c.w / 7, 2, 16, 0, "   ", 0, 0, 0, 255,
                   255, 255, 0);
            GMFSTW(1, 1, 20, 1, 16, "X", "Y", 0, 1, 0, 1, -0.05f, 1.05f, -0.05f, 1.05f);
            GMFAXE(1, 7, 15);
            fit_model_picture(); // an empty model: what was known of the last one goes
            // A circle of the model's size, and two corners that make the model long or tall.
            const float r = c.size / 2;
            std::vector<float> px, py;
            for (int k = 0; k <= 72; ++k) {
                const float t = float(k) * 6.2831853f / 72;
                px.push_back(c.cx + r * std::cos(t));
                py.push_back(c.cy + r * std::sin(t));
            }
            for (int k = 0; k < 72; ++k) add_keypoint(k + 1, px[size_t(k)], py[size_t(k)]);
            const float half_w = r * std::max(1.0f, c.aspect),
                        half_h = r / std::min(1.0f, c.aspect);
            add_keypoint(73, c.cx - half_w, c.cy - half_h);
            add_keypoint(74, c.cx + half_w, c.cy + half_h);
            fit_model_picture();

            const GraphicsSetup& s = setup(1);
            const double sx = (s.FXMAX - s.FXMIN) / (s.IFX2 - s.IFX1);
            const double sy = (s.FYMAX - s.FYMIN) / (s.IFY1 - s.IFY2);
            EXPECT_NEAR(sx / sy, 1.0, 1e-6);
            // Fitted: inside the frame, filling half of it along one axis at least.
            EXPECT_LE(s.FXMIN, c.cx - half_w);
            EXPECT_GE(s.FXMAX, c.cx + half_w);
            EXPECT_LE(s.FYMIN, c.cy - half_h);
            EXPECT_GE(s.FYMAX, c.cy + half_h);
            EXPECT_TRUE(4 * half_w >= s.FXMAX - s.FXMIN || 4 * half_h >= s.FYMAX - s.FYMIN);

            // The circle as drawn: its pixels' box as wide as high.
            GMFSW(1);
            GMFPL(int32_t(px.size()), px.data(), py.data(), 12);
            ws::WindowConfig cfg;
            ws::get_window_config(20, cfg);
            int x0 = cfg.pixel_width, x1 = -1, y0 = cfg.pixel_height, y1 = -1;
            const std::vector<uint32_t> pixels = raster();
            for (int y = 0; y < cfg.pixel_height; ++y)
                for (int x = 0; x < cfg.pixel_width; ++x)
                    if ((pixels[size_t(y) * size_t(cfg.pixel_width) + size_t(x)] & 0xFFFFFF) ==
                        0xFF0000) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            ASSERT_GE(x1, x0);
            EXPECT_LE(std::abs((x1 - x0) - (y1 - y0)), 1) << x1 - x0 << " x " << y1 - y0;
            EXPECT_GT(x1 - x0, 8);
        });
    }
}
