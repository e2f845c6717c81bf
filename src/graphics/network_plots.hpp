// Two-node elements of pipe networks: mitred, colour-filled bands in the plane and wire-frame
// tubes in a rotated view.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Element IE as a band of half-width ITHICK per cent of the window around its axis, outline
// and inner walls in ICOL, filled with DOF kind KDOF of value set ISET over FMIN..FMAX mapped on
// colour codes C1..C2, with the symbols of its groups (parallel pipes, packed bed, heat source
// and electric field, thermal boundary layer).
void GPIPE(int32_t IE, int32_t ITHICK, int32_t ICOL, int32_t KDOF, int32_t ISET, float FMIN,
           float FMAX, int32_t C1, int32_t C2);

// Element IE as a tube (IAXIS 1, circle) or duct (2..4, rectangle) in colour ICOL; IMODE > 0
// labels one section point with its model coordinates.
void GPIPE3(int32_t IE, int32_t IAXIS, int32_t ICOL, int32_t IMODE);

// The three values in a white box beside the point (X, Y).
void WRITXYZ(float X, float Y, float V1, float V2, float V3);

// The six band points of GPIPE (world x and y): P1 right corner at node 2, P2 node 2, P3 left
// corner at node 2, P4 left corner at node 1, P5 node 1, P6 right corner at node 1; with the
// node numbers and the normalised length. False when GPIPE draws nothing for the element.
struct PipeBand {
    float x[6] = {}, y[6] = {};
    int32_t node1 = 0, node2 = 0;
    float length = 0;
};
bool pipe_band(int32_t IE, int32_t ITHICK, PipeBand& band);

// Dots GPIPE scatters over a packed bed of porosity EPS on a band of normalised length L; 0
// when EPS is not a porosity strictly between 0.01 and 0.99.
int64_t packed_bed_dots(float L, float EPS);

} // namespace korvid::graphics
