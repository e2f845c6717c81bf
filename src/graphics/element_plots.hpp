// Element plots: outlines, network symbols, group fills and numbers, and the deformed mesh.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Element IE (1..NE plus the particle elements) into the current set-up: outline in colour
// ICOL, the symbol of its kind, fill by MODE (0 none, 1 E-group, 2 real-constant set,
// 3 material) and its number when the element numbering switch is set.
void PLOTEL(int32_t IE, int32_t ICOL, int32_t MODE);

// Every element with its nodes moved by the solution's DOF kinds IDX, IDY (scaled by SCL, or
// automatically when SCL is 0), outlines in colour ICOL. The stored coordinates are kept.
void DEFPLOT(int32_t IDX, int32_t IDY, int32_t ICOL);

// Symbols at the element centre (XC, YC) with half sizes W, H in world units.
void PLOTMIX(float XC, float YC, float W, float H);   // stirred tank
void PLOTPUMP(float XC, float YC, float W, float H);  // pump
void PLOTVALVE(float XC, float YC, float W, float H); // valve
// Heat exchangers from the four projected node points in ladder order: chevron plates (NP
// plate pairs behind the front plate) and shell and tube.
void PLOTCHEV(const float* X, const float* Y, int32_t NP);
void PLOTSTUB(const float* X, const float* Y);

// The outline PLOTEL draws for element IE: NS projected points (at most 20) and the number N
// of geometric nodes. False when PLOTEL draws nothing at all for it.
struct ElementOutline {
    int32_t n = 0, ns = 0;
    float x[20] = {}, y[20] = {};
};
bool element_outline(int32_t IE, ElementOutline& out);

// Half-width class of the pipe bands on element plots: 2, 1 or 0 by the model's size.
int32_t pipe_symbol_size();

// The deformation scale DEFPLOT uses for the DOF kinds IDX, IDY.
float deformation_scale(int32_t IDX, int32_t IDY);

} // namespace korvid::graphics
