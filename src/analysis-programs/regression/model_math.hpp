// Small arithmetic of the regression models: powers and the guards that keep a parameter in
// the range where its model can be evaluated.
#pragma once
#include <algorithm>

namespace korvid::analysis {

inline float sq(float v) { return v * v; }
inline float cube(float v) { return v * v * v; }
// p <- max(p, lo), written back into the caller's parameter.
inline void floor_at(float& p, float lo) { p = std::max(p, lo); }
// p <- p limited to lo..hi, written back.
inline void limit(float& p, float lo, float hi) { p = std::min(std::max(p, lo), hi); }

// A(k) over a C array: A[k] is a[k - 1]. A view rather than a pointer one before the array,
// which C++ does not allow.
template <typename T> struct OneBased {
    T* a;
    T& operator[](int k) const { return a[k - 1]; }
};

} // namespace korvid::analysis
