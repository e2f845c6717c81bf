// Second names of the current-point words 3 to 6 that the element routines set before they
// evaluate a user function (XX, YY, ZZ are the model area's own).
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_POINT_VALUE_WORDS(S, A)                                                             \
    S(DP, float, 3)                                                                                \
    S(RE, float, 4)                                                                                \
    S(TAU, float, 5)                                                                               \
    S(DE, float, 5)                                                                                \
    S(II, float, 5)                                                                                \
    S(HE, float, 6)

KORVID_MODEL_WORDS(KORVID_POINT_VALUE_WORDS, kPointValueWords, "point and flow values");

} // namespace korvid::core::words
