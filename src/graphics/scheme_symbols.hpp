// Symbols of the compartment-model scheme: arrows, tank and stage series, detectors, plug flow.
// They draw in world coordinates of the current set-up; colours are palette indices.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Arrow from (X1, Y1) to (X2, Y2), its head filled with ICOL (vertical lines get a vertical
// head, every other line a horizontal one).
void PLOTARR(float X1, float Y1, float X2, float Y2, int32_t ICOL);
// Arrow with up to 10 stirred tanks of half-width W and half-height H centred along it; IFLAG 1
// adds back-mixing arrows between the tanks of a horizontal series. More than 10 tanks: a box
// states the count.
void PLOTSER(int32_t IFLAG, float X1, float Y1, float X2, float Y2, int32_t N, float W, float H);
// Arrow with up to 10 stages of height H, each a flowing tank over a stagnant one that holds
// the volume fraction F (at least 0.25) of the stage.
void PLOTSTG(int32_t IFLAG, float X1, float Y1, float X2, float Y2, int32_t N, float W, float H,
             float F);
// Detector NUM centred at (X, Y); ITYPE 1..3 adds an inset graph of its characteristic.
void PLOTDET(float X, float Y, int32_t NUM, int32_t ITYPE);
// Arrow with a plug-flow tube around its middle.
void PLOTPF(float X1, float Y1, float X2, float Y2);

// The stirred-tank symbol of the element plots (centre, half-width, half-height; a negative
// height puts the shaft below), which the model plots provide. Until it is set (or after
// nullptr) the scheme draws the same tank itself.
using TankSymbol = void (*)(float XC, float YC, float W, float H);
void set_tank_symbol(TankSymbol symbol);

} // namespace korvid::graphics
