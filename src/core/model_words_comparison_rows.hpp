// The first and last compared row, entries 16 and 17 of the comparison table.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_COMPARISON_ROW_WORDS(S, A)                                                          \
    S(IROW1, int32_t, 4896394)                                                                     \
    S(IROW2, int32_t, 4896395)

KORVID_MODEL_WORDS(KORVID_COMPARISON_ROW_WORDS, kComparisonRowWords, "comparison rows");

} // namespace korvid::core::words
