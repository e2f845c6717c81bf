// Graded division of one interval of a local coordinate into N parts.
#pragma once
#include <cstdint>

namespace korvid::felib {

// Writes the N+1 division points X[0] = A .. X[N] into X (the caller's array holds N+1
// values). N <= 0: nothing written; N = 1: A, B. Q > 0: geometric grading, Q = last interval /
// first interval. Q <= 0: symmetric parabolic grading, |Q| = middle interval / end interval
// (N = 2 halves the interval). Points are accumulated from A in single precision, so X[N] may
// differ from B in the last bits.
void KVDDIV(float A, float B, float* X, int32_t N, float Q);
// KVDDIV ending on B itself: the lattices of the mesh generators put their last nodes on the
// entity's far side, which a graded sum misses by more than a rounding over many divisions.
void KVDDIV_closed(float A, float B, float* X, int32_t N, float Q);

} // namespace korvid::felib
