// Test helpers of the field pictures: a plot set-up on a window, pixels of world points, meshes.
#pragma once

#include "graphics/setups.hpp"
#include "graphics_fixture.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace korvid::graphics::test {

// Window pixel of a world point as the triangle raster computes it (truncated).
inline ws::Point raster_pixel(float x, float y) {
    const GraphicsState& g = gstate();
    return {int(std::trunc((x - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN) + g.IFX1)),
            int(std::trunc((y - g.FYMIN) * (g.IFY2 - g.IFY1) / (g.FYMAX - g.FYMIN) + g.IFY1))};
}

// Window pixel of a world point as the window shell maps lines (rounded).
inline ws::Point line_pixel(float x, float y) {
    const GraphicsState& g = gstate();
    auto r = [](double v) { return int(std::floor(v + 0.5)); };
    return {g.IFX1 + r((x - g.FXMIN) * (g.IFX2 - g.IFX1) / (g.FXMAX - g.FXMIN)),
            g.IFY2 + r((g.FYMAX - y) * (g.IFY1 - g.IFY2) / (g.FYMAX - g.FYMIN))};
}

// Colour of the window pixel at a world point, dx, dy pixels away; afterwards the viewport is
// the whole window.
inline ws::Rgb colour_at(float x, float y, int dx = 0, int dy = 0) {
    const ws::Point p = raster_pixel(x, y);
    return window_pixel(p.x + dx, p.y + dy);
}

// A colour code below 256 is its own RGB value.
inline bool code_near(ws::Rgb c, int code, int tol = 1) { return std::abs(int(c) - code) <= tol; }

// Any of the pixels within one pixel of a window pixel has colour c.
inline bool near_colour(ws::Point p, ws::Rgb c) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (window_pixel(p.x + dx, p.y + dy) == c) return true;
    return false;
}

// A small element mesh in arrays numbered from 1 (passed by their first entry).
struct Mesh {
    std::vector<float> X, Y;
    std::vector<int32_t> IUE, LUE{0}, MUE, NEX;
    int32_t node(float x, float y) {
        X.push_back(x);
        Y.push_back(y);
        return int32_t(X.size());
    }
    void element(std::initializer_list<int32_t> nodes, int32_t mue = 0, int32_t nex = 0) {
        for (int32_t k : nodes) IUE.push_back(k);
        MUE.push_back(mue != 0 ? mue : int32_t(nodes.size()));
        NEX.push_back(nex);
        LUE.push_back(int32_t(IUE.size()));
    }
    int32_t NE() const { return int32_t(MUE.size()); }
    int32_t ND() const { return int32_t(X.size()); }
};

} // namespace korvid::graphics::test
