// Integration points and weights for tetrahedra, hexahedra, triangles and quadrilaterals.
#pragma once
#include <cstdint>

namespace korvid::felib {

// Point arrays are filled from entry [0] (point 1). Triangle and tetrahedron points are area
// (volume) coordinates, of which the last one is 1 minus the others; their weights sum to 1.
// Quadrilateral and hexahedron points are Gauss-Legendre products on [-1,1]; weights sum to 4
// and 8. The product rules replace an unsupported N by 1, so N must be a variable. Each rule
// comes in single precision and, for the solvers' element equations, in double precision.

// N = 1 centroid, 4 degree 2, anything else the 5-point degree-3 rule (NOUT = 5).
// P1, P2, P3, W: at least 5 entries.
void VGAUS(int32_t N, int32_t& NOUT, float* P1, float* P2, float* P3, float* W);
void VGAUS(int32_t N, int32_t& NOUT, double* P1, double* P2, double* P3, double* W);

// N = 2, 3 per direction (else N := 1). R, S, T, W: up to 27 entries; XG, WG: 4 entries.
void SGAUS(int32_t& N, int32_t& NPTS, float* R, float* S, float* T, float* W, float* XG, float* WG);
void SGAUS(int32_t& N, int32_t& NPTS, double* R, double* S, double* T, double* W, double* XG,
           double* WG);

// N = 3, 4, 6, 7, 12, 16 (else the centroid, NOUT = 1). L1, L2, W: up to 16 entries.
void TGAUS(int32_t N, int32_t& NOUT, float* L1, float* L2, float* W);
void TGAUS(int32_t N, int32_t& NOUT, double* L1, double* L2, double* W);

// N = 2, 3, 4 per direction (else N := 1). R, S, W: up to 16 entries.
void QGAUS(int32_t& N, int32_t& NPTS, float* R, float* S, float* W);
void QGAUS(int32_t& N, int32_t& NPTS, double* R, double* S, double* W);

} // namespace korvid::felib
