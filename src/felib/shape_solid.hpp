// Shape functions of quadrilateral surface elements in space and of volume elements.
#pragma once
#include <cstdint>

namespace korvid::felib {

// Conventions as in shape_plane.hpp. Hexahedron (R,S,T) in [-1,1]^3: bottom corners 1-4
// counter-clockwise seen from above, top corners 5-8, bottom edge midpoints 9-12, top 13-16,
// vertical 17-20. Tetrahedron: volume coordinates L1 = R, L2 = S, L3 = T, L4 = 1-R-S-T on the
// straight tetrahedron of the first four nodes; face f is the face opposite corner f.

// Quadrilateral of 4 or 8 nodes in space: mapped point, derivatives of the element projected
// on the x-y plane (DNX, DNY) and on the x-z plane (DNZ), a zero projection dividing by 1.0E10;
// DA the area element.
void FDFQ3(int32_t N, const float* X, const float* Y, const float* Z, float R, float S, float& XP,
           float& YP, float& ZP, float* SHF, float* DNX, float* DNY, float* DNZ, float& DA);
void FDFQ3(int32_t N, const double* X, const double* Y, const double* Z, double R, double S,
           double& XP, double& YP, double& ZP, double* SHF, double* DNX, double* DNY, double* DNZ,
           double& DA);

// Hexahedron of 8 or 20 nodes; DET the signed Jacobian determinant, 0 for another N (nothing
// else written). DET exactly 0: " FDFVL zero determinant", DNX, DNY, DNZ left as they were.
void FDFVL(int32_t N, const float* X, const float* Y, const float* Z, float R, float S, float T,
           float* SHF, float* DNX, float* DNY, float* DNZ, float& DET);
void FDFVL(int32_t N, const double* X, const double* Y, const double* Z, double R, double S,
           double T, double* SHF, double* DNX, double* DNY, double* DNZ, double& DET);

// Tetrahedron: N = 4 linear; 16 cubic with value, d/dx, d/dy, d/dz per corner; 20 the same
// made zero at the face centroids plus the four face bubbles. DET = volume, for any N. A flat
// tetrahedron gives the values and DET = 0 and leaves the derivatives as they were.
void FDTETRA(int32_t N, const float* X, const float* Y, const float* Z, float R, float S, float T,
             float* SHF, float* DNX, float* DNY, float* DNZ, float& DET);
void FDTETRA(int32_t N, const double* X, const double* Y, const double* Z, double R, double S,
             double T, double* SHF, double* DNX, double* DNY, double* DNZ, double& DET);

// Tetrahedron, second family: N = 4 linear; 8: L_i^2 (3 - 2 L_i) for corners 1-4, then the
// face bubbles 27 * (product of the face's three volume coordinates) of faces 1-4. DET and a
// flat tetrahedron as for FDTETRA.
void FDFP(int32_t N, const float* X, const float* Y, const float* Z, float R, float S, float T,
          float* SHF, float* DNX, float* DNY, float* DNZ, float& DET);
void FDFP(int32_t N, const double* X, const double* Y, const double* Z, double R, double S,
          double T, double* SHF, double* DNX, double* DNY, double* DNZ, double& DET);

} // namespace korvid::felib
