// Test helpers of the model plots: a small model in the model area and a plot to look at.
#pragma once

#include "core/model_area.hpp"
#include "graphics/geometry_plots.hpp"
#include "graphics_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace korvid::graphics::test {

// An empty model seen in the plain front view, the plot links emptied.
inline void reset_model() {
    core::clear_area();
    for (int i = 1; i <= 3; ++i) core::VIEWCS(i) = 1.0f; // cosines of the zero view angles
    model_plot_links() = ModelPlotLinks{};
}

inline void add_node(int32_t n, float x, float y, float z = 0) {
    core::XND(n) = x;
    core::YND(n) = y;
    core::ZND(n) = z;
    core::ND = std::max(int32_t(core::ND), n);
}

inline void add_keypoint(int32_t k, float x, float y, float z = 0) {
    core::XPT(k) = x;
    core::YPT(k) = y;
    core::ZPT(k) = z;
    core::NPT = std::max(int32_t(core::NPT), k);
}

// Element ie (numbered in order) with its nodes in E-group g and real-constant set r; a
// negative count marks the midpoint-triangle form.
inline void add_element(int32_t ie, int32_t g, std::initializer_list<int32_t> nodes, int32_t r = 1,
                        int32_t count = 0) {
    const int32_t start = ie == 1 ? 0 : core::LUE(ie - 1) + std::abs(core::MUE(ie - 1));
    core::LUE(ie) = start;
    int32_t k = 0;
    for (int32_t n : nodes) core::IUE(start + ++k) = n;
    core::MUE(ie) = count != 0 ? count : k;
    core::IEGE(ie) = g;
    core::IRCE(ie) = r;
    core::IMPE(ie) = 1;
    core::NE = std::max(int32_t(core::NE), ie);
}

// Window `unit` with set-up 1 over 0..10 x 0..10 (w x h pixels), current, plot area white.
inline void model_plot(int unit = 20, int w = 500, int h = 500) {
    open_unit(unit, w, h);
    GMFSTW(1, 1, unit, 2, 12, "X", "Y", 0, 1, 0, 1, 0, 10, 0, 10);
    GMFSW(1);
    ws::set_color(15);
    ws::rectangle_w(true, 0, 0, 10, 10);
}

// Window pixel of a world point of the current set-up.
inline ws::Point pixel_of(float x, float y) {
    const GraphicsState& g = gstate();
    auto r = [](double v) { return int(std::floor(v + 0.5)); };
    return {g.IFX1 + r((x - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN)),
            g.IFY2 + r((g.FYMAX - y) * (g.IFY1 - g.IFY2) / (g.FYMAX - g.FYMIN))};
}

inline ws::Rgb colour_at(float x, float y) {
    const ws::Point p = pixel_of(x, y);
    return window_pixel(p.x, p.y);
}

// True when a pixel within one pixel of the world point has palette colour `index`.
inline bool colour_near(float x, float y, int index) {
    const ws::Point p = pixel_of(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (window_pixel(p.x + dx, p.y + dy) == ws::palette_rgb(index)) return true;
    return false;
}

// Pixels inside the current set-up's frame, 12 pixels clear of its ticks, that are not white
// (every second row and column).
inline int drawn_pixels() {
    const GraphicsState& g = gstate();
    int n = 0;
    for (int y = g.IFY2 + 12; y < g.IFY1 - 12; y += 2)
        for (int x = g.IFX1 + 12; x < g.IFX2 - 12; x += 2)
            n += window_pixel(x, y) != ws::palette_rgb(15);
    return n;
}

} // namespace korvid::graphics::test
