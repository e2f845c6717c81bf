// Pictures in discrete class colours (a colour per element, class bands per triangle) and a
// line element drawn as a bar with a value band beside it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::graphics {

// A line element from (X2[0], Y2[0]) to (X2[1], Y2[1]) as a body of half-width W3 in ICE and a
// band of widths W1, W2 (fractions of the set-up's whole viewport) outlined in ICB and, when
// W1*W2 > 0.0001, filled in ICF. XC, YC: the band's centre.
void GMFECR(const float X2[2], const float Y2[2], float W1, float W2, float W3, int32_t ICE,
            int32_t ICB, int32_t ICF, float& XC, float& YC);

// The mesh as the class pictures take it: node coordinates X, Y by node number from 1, the node
// lists IUE with the pointers LUE and counts MUE per element (numbered from 1), NE elements.
struct ClassMesh {
    std::span<const float> X, Y;
    std::span<const int32_t> IUE, LUE, MUE;
    int32_t NE = 0;
};
// Classes: limits CL(1..NCL) ascending, colour indices ICOLS(1..NCL).
struct ClassScale {
    std::span<const float> CL;
    std::span<const int32_t> ICOLS;
    int32_t NCL = 0;
};

// Each element filled in the colour of the class of its value VE(e), with legend and title box,
// on set-up N. An element with fewer than 3 nodes stops the picture with a note.
void GMFECTE(int32_t N, std::string_view TITLE, int32_t NCH, const ClassMesh& M,
             std::span<const float> VE, float XMIN, float XMAX, float YMIN, float YMAX,
             const ClassScale& S, int32_t ICOL);
// A nodal field V as class bands per triangle, with legend and title box, on set-up N.
void GMFECTS(int32_t N, std::string_view TITLE, int32_t NCH, const ClassMesh& M,
             std::span<const float> V, float XMIN, float XMAX, float YMIN, float YMAX,
             const ClassScale& S, int32_t ICOL);
// Class bands of one triangle, filled between its iso-line segments.
void GMFCTS(const float V3[3], const float X3[3], const float Y3[3], const ClassScale& S,
            int32_t ICOL);

} // namespace korvid::graphics
