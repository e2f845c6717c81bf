// Mouse picking of model entities in the MODEL window: nodes, keypoints, curves, elements and
// points of the time curves, the element centroid, and the mouse input of the time-curve shifts.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Nearest node, keypoint or curve to a click in the model picture, marked there. N comes in as
// the number picked last (a Ctrl click skips it; a Shift click asks for the number on the
// console). KEYSTATE as the click gave it, 1 after a Shift or Ctrl click.
void NIDENT(int32_t& N, int32_t& KEYSTATE);
void PIDENT(int32_t& N, int32_t& KEYSTATE);
void CIDENT(int32_t& N, int32_t& KEYSTATE);
// Element whose centroid lies nearest to the click.
void EIDENT(int32_t& N, int32_t& KEYSTATE);
// Nearest point of the plotted time curves (columns 2..10), in fractions of the graph's range.
void TIDENT(int32_t& IROW, int32_t& ICOL, int32_t& KEYSTATE);
// Nearest point of column ICOL (1..10).
void UIDENT(int32_t& IROW, int32_t ICOL, int32_t& KEYSTATE);
// Centroid of element IE: the mean of its nodes.
void GRAVEL(int32_t IE, float& XC, float& YC, float& ZC);
// One or two clicks in the time-curve graph turned into items of the shift, zero and range
// commands (MODE 1..5).
void SHMOUSE(int32_t MODE);

} // namespace korvid::graphics
