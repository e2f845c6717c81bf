// The active groups given to new elements and the number switches of the model plots.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_CURGRP_WORDS(S, A)                                                                  \
    S(IEGACT, int32_t, 4808627) /* active groups given to new elements */                          \
    S(IMPACT, int32_t, 4808628)                                                                    \
    S(IRCACT, int32_t, 4808629)                                                                    \
    S(NUMCR, int32_t, 4808633) /* plots of curves, surfaces, volumes show numbers */               \
    S(NUMSF, int32_t, 4808634)                                                                     \
    S(NUMVL, int32_t, 4808635)

KORVID_MODEL_WORDS(KORVID_CURGRP_WORDS, kCurgrpWords, "CURGRP");

} // namespace korvid::core::words
