// The comparison table: criterion, last deviation, pair count, per pair (model, data, weight)
// column.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_COLUMN_COMPARISON_WORDS(S, A)                                                       \
    S(KCOMP, int32_t, 4896376)                                                                     \
    S(SCOMP, float, 4896377)                                                                       \
    S(NCOMP, int32_t, 4896378)                                                                     \
    A(ICOMP, int32_t, 4896379, 15)

KORVID_MODEL_WORDS(KORVID_COLUMN_COMPARISON_WORDS, kColumnComparisonWords, "column comparison");

} // namespace korvid::core::words
