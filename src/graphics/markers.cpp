// Point markers in ten shapes and five sizes, filled or outlined.
#include "graphics/markers.hpp"

#include "graphics/primitives.hpp"
#include "graphics/setups.hpp"
#include "platform/winshell/winshell.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::graphics {

namespace ws = korvid::winshell;

namespace {

// Vertex counts and offsets (dx, dy; dy grows downwards) of the ten shapes, in drawing order.
const int NP[10] = {4, 3, 3, 12, 7, 4, 6, 8, 7, 7};
const int16_t SX[10][12] = {{-2, 2, 2, -2},
                            {-3, 3, 0},
                            {-3, 3, 0},
                            {-3, -1, -1, 1, 1, 3, 3, 1, 1, -1, -1, -3},
                            {-2, 2, 2, -2, 0, -2, -2},
                            {3, 0, -3, 0},
                            {2, 2, -2, -2, 2, -2},
                            {1, 3, 3, 1, -1, -3, -3, -1},
                            {-1, 1, 1, 3, 0, -3, -1},
                            {-4, 0, 0, 3, 0, 0, -4}};
const int16_t SY[10][12] = {{-2, -2, 2, 2},
                            {-2, -2, 3},
                            {2, 2, -3},
                            {-1, -1, -3, -3, -1, -1, 1, 1, 3, 3, 1, 1},
                            {-2, -2, 2, 2, 0, -2, 2},
                            {0, 3, 0, -3},
                            {-2, 2, 2, -2, -2, 2},
                            {-3, -1, 1, 3, 3, 1, -1, -3},
                            {2, 2, 0, 0, -3, 0, 0},
                            {1, 1, 3, 0, -3, -1, -1}};

// The part of each shape that is filled: the whole outline, except for the two squares whose
// centre lies on a drawn line, where the part around the pixel up and left of the centre is.
const int FNP[10] = {4, 3, 3, 12, 3, 4, 3, 8, 7, 7};
const int16_t TRI4X[3] = {-2, 0, -2}, TRI4Y[3] = {-2, 0, 2};
const int16_t TRI6X[3] = {-2, 2, -2}, TRI6Y[3] = {-2, -2, 2};

struct Marker {
    int shape, scale;
    ws::Point centre;
};

Marker place(float X, float Y, int32_t KIND) {
    const int64_t K = std::abs(int64_t(KIND));
    return {int(K % 10), marker_scale(KIND), ws::view_coord_w(X, Y)};
}

void outline(const Marker& m) {
    const int s = m.shape;
    ws::move_to(m.centre.x + SX[s][0] * m.scale, m.centre.y + SY[s][0] * m.scale);
    for (int i = 1; i < NP[s]; ++i)
        ws::line_to(m.centre.x + SX[s][i] * m.scale, m.centre.y + SY[s][i] * m.scale);
    ws::line_to(m.centre.x + SX[s][0] * m.scale, m.centre.y + SY[s][0] * m.scale);
}

} // namespace

int marker_scale(int32_t KIND) {
    const int64_t K = std::abs(int64_t(KIND));
    const int M = K <= 9 ? 5 : K <= 19 ? 4 : K <= 29 ? 3 : K <= 39 ? 2 : 1;
    const GraphicsState& g = gstate();
    const int nx = std::max<int>(1, g.NXPIX), ny = std::max<int>(1, g.NYPIX);
    return std::max({1, (g.IFX2 - g.IFX1) * M / nx, (g.IFY1 - g.IFY2) * M / ny});
}

void GMFMRK(float X, float Y, int32_t KIND) {
    note_drawing();
    const Marker m = place(X, Y, KIND);
    const int c0 = ws::color();
    // The inside is filled as a polygon rather than flood-filled from inside a drawn outline:
    // an outline cut by the viewport edge would let a flood fill run over the whole plot.
    ws::set_color(c0 == 15 ? 0 : 15);
    const int16_t* fx = m.shape == 4 ? TRI4X : m.shape == 6 ? TRI6X : SX[m.shape];
    const int16_t* fy = m.shape == 4 ? TRI4Y : m.shape == 6 ? TRI6Y : SY[m.shape];
    ws::Point pts[12];
    for (int i = 0; i < FNP[m.shape]; ++i)
        pts[i] = {m.centre.x + fx[i] * m.scale, m.centre.y + fy[i] * m.scale};
    ws::polygon(true, pts, FNP[m.shape]);
    ws::set_color(KIND >= 0 ? 0 : 15);
    outline(m);
    ws::set_color(c0);
}

void GMFMRKS(float X, float Y, int32_t KIND) {
    const Marker m = place(X, Y, KIND);
    const int c0 = ws::color();
    ws::set_color(KIND >= 0 ? 0 : 15);
    outline(m);
    ws::set_color(c0);
}

} // namespace korvid::graphics
