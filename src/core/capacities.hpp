// The capacities of the model's tables under the names the handlers use. The model area fixes
// every one of them by its layout; they are taken from there, so that a table that grows is
// changed in one place.
#pragma once

#include "core/model_area.hpp"

#include <cstdint>

namespace korvid::core::capacity {

inline constexpr int32_t kNodes = kMaxNodes;
inline constexpr int32_t kElements = kMaxElements;
inline constexpr int32_t kPoints = kMaxPoints;
inline constexpr int32_t kCurves = kMaxCurves;
inline constexpr int32_t kSurfaces = kMaxSurfaces;
inline constexpr int32_t kVolumes = kMaxVolumes;
inline constexpr int32_t kContours = kMaxContours;
inline constexpr int32_t kEGroups = kMaxEGroups;
inline constexpr int32_t kRcGroups = kMaxRcGroups;
inline constexpr int32_t kMpGroups = kMaxMpGroups;
inline constexpr int32_t kActiveDof = kMaxActiveDof;
inline constexpr int32_t kDofKinds = kDofSlots;
// Words of one value set (LPU(k)+n runs over them).
inline constexpr int32_t kSetWords = kValueSetWords;
// User functions are numbered kFunctionFirst..kFunctionLast, IFUN's index (the ones below 0
// for the variable properties).
inline constexpr int32_t kFunctionFirst = IFUN.lo;
inline constexpr int32_t kFunctionLast = IFUN.lo + IFUN.size - 1;
// Curves one contour holds.
inline constexpr int32_t kContourCurves = ICRCT.rows;
// Points of one streamline: the work arrays its path is traced into.
inline constexpr int32_t kStreamPoints = WPX.size;

} // namespace korvid::core::capacity
