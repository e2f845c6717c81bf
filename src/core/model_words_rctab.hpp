// Real-constant columns by name: column c of the RC groups is RCTAB(1..15, c).
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_RCTAB_WORDS(S, A) A(AREA, float, 1547, 15) /* cross-section area, column 6 */

KORVID_MODEL_WORDS(KORVID_RCTAB_WORDS, kRcTabWords, "RCTAB");

} // namespace korvid::core::words
