// The element kinds by their numbers, as IEGE's E-group stores them in its first parameter.
// Every library names a kind from here; a library that wants only these names writes
// `using namespace core::element_kinds;` in its own namespace.
#pragma once

#include <cstdint>

namespace korvid::core {

inline namespace element_kinds {

inline constexpr int32_t kPIPE2D = 1, kPIPE3D = 2, kTRUSS2D = 3, kTRUSS3D = 4, kBEAM2D = 5,
                         kBEAM3D = 6, kCSTR = 7, kPUMP = 8, kVALVE = 9, kSHELLAX = 10, kHEXC = 11,
                         kPLANE2D = 12, kFLOW2D = 13, kFLOW3D = 14, kUSER = 15, kMASS = 16,
                         kSOLID = 17, kSPHERE = 18, kCYLINDER = 19;
inline constexpr int32_t kElementKinds = 19;

} // namespace element_kinds

} // namespace korvid::core
