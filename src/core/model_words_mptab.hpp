// Material-property columns by name: column p of the MP groups is MPTAB(1..5, p).
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_MPTAB_WORDS(S, A) A(EX, float, 2436, 5) /* modulus of elasticity, column 5 */

KORVID_MODEL_WORDS(KORVID_MPTAB_WORDS, kMpTabWords, "MPTAB");

} // namespace korvid::core::words
