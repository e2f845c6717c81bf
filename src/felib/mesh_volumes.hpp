// Structured meshes of bricks and of tetrahedra with face nodes in a volume of 8 or 20 points.
#pragma once
#include "felib/mesh_tables.hpp"

#include <cstdint>

namespace korvid::felib {

// Conventions as in mesh_curves_surfaces.hpp. The volume's points are in the hexahedron node
// order (bottom corners counter-clockwise, top corners, bottom, top and vertical edge
// midpoints) and are mapped with the 8- or 20-node hexahedron functions; NPV other than 8 or
// 20 is refused, since those functions describe no other point count. N1, N2, N3 divisions
// along r, s, t graded by Q1, Q2, Q3.

// NNODE = 8 bricks on a linear lattice, 20 bricks on a quadratic one (face and cell centres
// skipped); 9..19 lattice nodes only. ME := NNODE, KE := NINNER; no inner nodes are added.
// " NODES GENERATED ND=" on unit 10 after the nodes; NDOUT is written there.
MeshStatus FMMVLE(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                  int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                  int32_t NINNER, const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE,
                  int32_t& NEOUT);

// Six tetrahedra per lattice cell around its diagonal from the lowest corner, so that
// neighbouring cells cut their common face alike; each with its 4 corners and the centroids of
// its faces (c1,c2,c3), (c2,c3,c4), (c3,c4,c1), (c1,c2,c4) in slots 5-8; faces inside a cell
// share one node, faces on the cell boundary get one per cell (coincident with the
// neighbour's, for a node merge). NNODE must be 8; ME := 8, KE := NINNER.
MeshStatus FMM4VL(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                  int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                  int32_t NINNER, const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE,
                  int32_t& NEOUT);

// Older form of FMMVLE without NINNER; KE is not written.
MeshStatus FMMVL(const float* X, const float* Y, const float* Z, int32_t NPV, int32_t N1,
                 int32_t N2, int32_t N3, float Q1, float Q2, float Q3, int32_t NNODE,
                 const MeshTables& t, int32_t ND, int32_t& NDOUT, int32_t NE, int32_t& NEOUT);

} // namespace korvid::felib
