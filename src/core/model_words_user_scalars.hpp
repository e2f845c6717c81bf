// The integer user variable I: the row index of expressions, and the detector number the
// detector programs put in it.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_USER_SCALAR_WORDS(S, A) S(I, int32_t, 49)

KORVID_MODEL_WORDS(KORVID_USER_SCALAR_WORDS, kUserScalarWords, "user scalars A..Z");

} // namespace korvid::core::words
