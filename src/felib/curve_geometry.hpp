// Points against contours and curves: inside tests, crossings, curve intersections, distances
// and angles.
#pragma once

#include "core/capacities.hpp"

#include <cstdint>

namespace korvid::felib {

// The geometric model comes in through the arguments, so that a tool program can pass its own
// copy: XPT, YPT (ZPT) with NPT points; IPCR (3 point numbers per curve: start, end, middle),
// KCR (2 or 3 points) with NCR curves; ICRCT (50 curve numbers per contour), NCRCT with NCT
// contours. Only the first 10 contours and 50 curves of a contour are read; a curve outside
// 1..NCR, or with a point outside 1..NPT, is skipped. The contour routines work in x-y.
using core::capacity::kContourCurves;
using core::capacity::kContours;
// Room a crossing list needs: two crossings per contour curve.
inline constexpr int32_t kMaxContourCrossings = 2 * kContourCurves * kContours;

// ISTAT: 1 the point lies inside the region bounded by the contours, 0 outside, -1 on a
// boundary curve, -2 inconsistent crossing count.
void PTCTIN(float X, float Y, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
            const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT,
            int32_t NCT, int32_t& ISTAT);

// T[0..N-1]: parameters (0 at X1, Y1; 1 at X2, Y2) at which the segment crosses the contour
// curves, in the order found. T must hold kMaxContourCrossings entries.
void PTCTXY(float X1, float Y1, float X2, float Y2, const float* XPT, const float* YPT, int32_t NPT,
            const int32_t* IPCR, const int32_t* KCR, int32_t NCR, const int32_t* ICRCT,
            const int32_t* NCRCT, int32_t NCT, float* T, int32_t& N);

// YL[0..N-1]: y of the crossings of the line x = X with the contour curves (PTCTY: x of the
// crossings with y = Y). The lists must hold kMaxContourCrossings entries.
void PTCTX(float X, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
           const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT, int32_t NCT,
           float* YL, int32_t& N);
void PTCTY(float Y, const float* XPT, const float* YPT, int32_t NPT, const int32_t* IPCR,
           const int32_t* KCR, int32_t NCR, const int32_t* ICRCT, const int32_t* NCRCT, int32_t NCT,
           float* XL, int32_t& N);

// Intersections of curves A and B in space (points start, end, middle; NA, NB = 2 or 3):
// crossings of their x-y projections on 40 chords each whose z agree within TOL. NINT = 0, 1
// or 2, the first in X1, Y1, Z1, the second in X2, Y2, Z2.
void PTCR2(const float* XA, const float* YA, const float* ZA, int32_t NA, const float* XB,
           const float* YB, const float* ZB, int32_t NB, int32_t& NINT, float& X1, float& Y1,
           float& Z1, float& X2, float& Y2, float& Z2, float TOL);

// D := distance of the point from the curve (points start, end, middle; N = 2 or 3), sampled
// at 51 points.
void PTCRDIST(const float* XA, const float* YA, const float* ZA, int32_t N, float X, float Y,
              float Z, float& D);

// Inside test against a closed chain of mesh edges: entry K (from 1) joins node NODE[K-1] to
// the node of its successor NEXT[K-1]; XN, YN by node number from 1. Walks at most 1001 edges
// or until the chain closes; COUNT := edges walked, K := the entry where the walk stopped.
// ISTAT 1 inside, 0 outside, -1 inconsistent. An entry or node number below 1 ends the walk.
void PTCIN(float X, float Y, const float* XN, const float* YN, int32_t& K, const int32_t* NEXT,
           const int32_t* NODE, int32_t& COUNT, int32_t& ISTAT);

// Angle of (X, Y) about (XC, YC), counter-clockwise from the direction to (XV, YV), in
// (0, 2 pi]; IERR = -1 and 0 when the point or the direction end lies on the centre.
float PTANGLE(float X, float Y, float XC, float YC, float XV, float YV, int32_t& IERR);

} // namespace korvid::felib
