// Velocity arrows over an element mesh on a colour picture of the speed.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::graphics {

// The speed sqrt(U^2 + W^2) painted triangle by triangle, one arrow per node of 1..ND inside
// the plot range (thinned at random to one in NTHIN, heads graded by speed), a legend column of
// ten speed levels and a title box. Arrays are numbered from 1 and passed by their first entry.
void GMFVELO(int32_t IFLAG, int32_t N, std::string_view TITLE, int32_t NCH, const float* X,
             const float* Y, const float* U, const float* W, int32_t ND, const int32_t* IUE,
             const int32_t* LUE, const int32_t* MUE, const int32_t* NEX, int32_t NE, float XMIN,
             float XMAX, float YMIN, float YMAX, float VMIN, float VMAX, int32_t IC1, int32_t IC2,
             int32_t ICOL, int32_t NTHIN);

// The seed of the random thinning, kept between calls (0 in a new run).
int32_t& velocity_thinning_seed();

} // namespace korvid::graphics
