// Boundary values at the nodes that lie on a curve or a surface of the geometric model.
#pragma once
#include <cstdint>

namespace korvid::felib {

// The DOF tables a boundary value is written into: entry LPU(K) + n of IPU (status) and V1
// (value), both counted from 1. LPU holds the 30 DOF kinds, negative when a kind is not
// active; an entry outside 1..capacity is never written.
struct DofTables {
    const int32_t* LPU = nullptr;
    int32_t* IPU = nullptr;
    float* V1 = nullptr;
    int32_t capacity = 0;
};

// The model's LPU, IPU and V1.
DofTables model_dof_tables();

// Every node n = 1..ND on the curve of NPC = 2 or 3 points X, Y, Z (start, end, middle),
// located with FTN3CR within TOL times the chord length, gets IPU := STATUS and V1 := the
// value interpolated from P (at start, end, middle) along the curve. Nothing is written when
// K is outside 1..30 or LPU(K) < 0.
void FMND3CR(const float* X, const float* Y, const float* Z, const float* P, int32_t NPC, int32_t K,
             int32_t STATUS, const float* XN, const float* YN, const float* ZN, int32_t ND,
             const DofTables& dofs, float TOL);

// The same for a surface of NPS = 4 or 8 points (quadrilateral point order) or 3 or 6 points
// (triangle corners, then the midpoints of sides 1-2, 2-3, 3-1): a node is taken when its
// projection lies on the surface (local coordinates within 0.005 of its edges) and the node
// lies within TOL (absolute, but never less than the rounding of single precision at the
// surface's coordinates) of it; the value is interpolated from P at the surface's points.
void FMND3SF(const float* X, const float* Y, const float* Z, const float* P, int32_t NPS, int32_t K,
             int32_t STATUS, const float* XN, const float* YN, const float* ZN, int32_t ND,
             const DofTables& dofs, float TOL);

// Shared with the earlier generations of these routines.

// Value at parameter T (0 start, 1 end, 0.5 middle) of the curve values P(start, end, middle).
float curve_value(const float* P, int32_t NPC, float T);

// Projection of (XP, YP, ZP) onto a surface of NPS points by at most 10 Gauss-Newton steps in
// its local coordinates (R, S), stopped when both steps are below 0.00001. SHF and DIST2 (the
// squared distance to the surface point) belong to the point where the steps end.
struct SurfaceProjection {
    float R = 0, S = 0;
    double DIST2 = 0;
    float SHF[8] = {};
    bool valid = false; // false when the normal equations became singular
};
SurfaceProjection project_on_surface(const float* X, const float* Y, const float* Z, int32_t NPS,
                                     float XP, float YP, float ZP);

} // namespace korvid::felib
