// Velocity arrows over an element mesh on a colour picture of the speed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvid::graphics {

// The speed sqrt(U^2 + W^2) painted triangle by triangle, one arrow per node of 1..ND inside
// the plot range (thinned at random to one in NTHIN, heads graded by speed, lengths by
// arrow_scale inside the range), a legend column of ten speed levels and a title box. Arrays are
// numbered from 1 and passed by their first entry.
void GMFVELO(int32_t IFLAG, int32_t N, std::string_view TITLE, int32_t NCH, const float* X,
             const float* Y, const float* U, const float* W, int32_t ND, const int32_t* IUE,
             const int32_t* LUE, const int32_t* MUE, const int32_t* NEX, int32_t NE, float XMIN,
             float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1, int32_t IC2,
             int32_t ICOL, int32_t NTHIN);

// The length of the arrows in world units per unit of speed, one for both components so that an
// arrow points along its velocity: an arrow of speed VMAX a tenth of the window's larger extent
// at most, no arrow longer than the distance from its node to the nearest other node of
// its elements (so that the densest arrows do not run into each other), and with inside set no
// arrow of a node inside the window leaving it (a node on the window's edge whose arrow points
// out aside). Nodes 1..ND inside XMIN..YMAX count; 0 without a positive VMAX.
// With `spacing_floor` the distance to the nearest node counts as at least that much: arrows
// thinned to one per cell of that size have that much room.
float arrow_scale(const float* X, const float* Y, const float* U, const float* W, int32_t ND,
                  const int32_t* IUE, const int32_t* LUE, const int32_t* MUE, int32_t NE,
                  float XMIN, float XMAX, float YMIN, float YMAX, float VMAX, bool inside,
                  float spacing_floor = 0.0f);

// The nodes of `candidates` (numbers from 1) that keep their arrow when the plot is parted into
// cells of CW x CH from (XMIN, YMIN): the first candidate in each cell, in the order given. A
// mesh finer than the screen then shows arrows apart by a cell, not a dash at every node.
std::vector<int32_t> one_arrow_per_cell(const float* X, const float* Y,
                                        const std::vector<int32_t>& candidates, float XMIN,
                                        float YMIN, float CW, float CH);
// The side of those cells in pixels.
inline constexpr int kArrowCellPixels = 14;

// The seed of the random thinning, kept between calls (0 in a new run).
int32_t& velocity_thinning_seed();

} // namespace korvid::graphics
