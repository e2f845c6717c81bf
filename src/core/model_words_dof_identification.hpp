// DOF variables of the user functions, word 10 + DOF kind, that the element routines set.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_DOF_IDENTIFICATION_WORDS(S, A)                                                      \
    S(TEMP, float, 11)                                                                             \
    S(CN, float, 31)                                                                               \
    S(CD, float, 32)                                                                               \
    S(CA, float, 33)

KORVID_MODEL_WORDS(KORVID_DOF_IDENTIFICATION_WORDS, kDofIdentificationWords, "DOF identification");

} // namespace korvid::core::words
