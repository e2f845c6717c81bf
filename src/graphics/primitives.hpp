// Drawing primitives in world coordinates of the current set-up: lines, areas, fills, arrows.
#pragma once

#include <cstdint>

namespace korvid::graphics {

// Polylines and lines; ICOL is a colour index, the caller's colour is given back.
void GMFPL(int32_t N, const float* X, const float* Y, int32_t ICOL);      // open, N points
void GMFPLC(int32_t N, const float* X, const float* Y, int32_t ICOL);     // closed
void GMFPLD(float X0, float DX, int32_t N, const float* Y, int32_t ICOL); // x = X0 + (i-1) DX
void GMFLINE(float X1, float Y1, float X2, float Y2, int32_t ICOL);
void GMFLINEA(float X1, float Y1, float X2, float Y2, int32_t ICOL); // with an arrow head
// Pixels whose colour value runs from IC[0] to IC[1] along the line (colour codes of GMFRGB).
void GMFLINEC(const float X[2], const float Y[2], const int32_t IC[2]);
void GMFHV(int32_t IHV, float V, int32_t ICOL); // 1: y = V across the plot, else x = V
// Dashed polyline with NDASH periods (70 % drawn) over its length, x measured by SX, y by SY.
void GMFDASH(int32_t N, const float* X, const float* Y, int32_t ICOL, float SX, float SY,
             int32_t NDASH);

// Areas.
void GMFREC(float X1, float X2, float Y1, float Y2, int32_t ICOL);  // outline
void GMFRECT(float X1, float X2, float Y1, float Y2, int32_t ICOL); // outline as four lines
// Fills the region around (X, Y) bounded by pixels of colour index IBOUND.
void GMFILL(float X, float Y, int32_t ICOL, int32_t IBOUND);
// Filled ellipse at (X, Y), radii F (XB - XA) / 4 and F (YB - YA) / 2, RGB of colour value IV.
void GMFMRGB(float X, float Y, float XA, float XB, float YA, float YB, float F, int32_t IV);
// Smooth closed outline through N <= 100 points in ICOL, filled with IFILL.
void GMFPLF(int32_t N, const float* X, const float* Y, int32_t ICOL, int32_t IFILL);

// Arrow along the segment X[0],Y[0] -> X[1],Y[1] (any MODE but 1; MODE <= -2 narrows the head
// by |MODE|; F scales it about the middle), or MODE 1 a side arrow at its middle (F's sign
// chooses the side).
void GMFARROW(int32_t MODE, const float X[2], const float Y[2], float F, int32_t ICOL);

// The window a picture was drawn in last (its unit; 0 before any drawing). The console has the
// focus while the user reads a graph, so the File menu's save takes this window.
int32_t picture_unit();
// Records the active window as the one that holds the last picture; every drawing routine
// calls it.
void note_drawing();

} // namespace korvid::graphics
