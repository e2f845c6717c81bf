// Words beside the step mode and the element counts.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_STEP_COUNT_WORDS(S, A)                                                              \
    S(ZPTDEF, float, 148) /* Z of points defined without one and of new nodes */

KORVID_MODEL_WORDS(KORVID_STEP_COUNT_WORDS, kStepCountWords, "StepMode and counts");

} // namespace korvid::core::words
