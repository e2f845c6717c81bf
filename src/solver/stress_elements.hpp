// Element routines of the stress phase: space and plane frames and pipes, plane trusses,
// axisymmetric shells and plane elasticity.
#pragma once

#include <cstdint>

namespace korvid::solver {

// C = A B for column-stored matrices: A N x K, B K x M, C N x M (leading dimensions N, K, N);
// each entry summed in double and stored as REAL. N <= 0 does nothing.
void MXMUL(const double* A, const double* B, double* C, int32_t N, int32_t K, int32_t M);

// The element-routine contract: MODE 0 sets ESTIF (NEQE x NEQE by columns) and ERHS; any other
// mode writes the element's results into its EPAR columns.

// Two-node space frame with six DOFs per node: PIPE3D (thin-walled tube, with thermal,
// pressure and transverse loads and pipe-wall stresses) and BEAM3D elements.
void PIPE3D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Two-node plane frame (UX, UY, RZ per node): PIPE2D, BEAM2D, CSTR, PUMP and VALVE elements.
void PIPE2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Plane bar whose stiffness follows its geometry as deformed by the relaxed iterate V4.
void TRUS2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Conical ring of an axisymmetric shell (X the axis, Y the radius) under wall pressure, per
// radian of circumference.
void SHELAX(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

// Plane stress or strain of unit thickness: 3-node triangles, 4- and 8-node quadrilaterals.
void ELAS2D(int32_t MODE, int32_t IE, int32_t NEQE, int32_t NNE, double* ESTIF, double* ERHS);

} // namespace korvid::solver
