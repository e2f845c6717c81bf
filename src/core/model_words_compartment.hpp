// Words of the active compartment model and its parameter table (INIPROGLEN and YV are the
// model area's own).
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_COMPARTMENT_WORDS(S, A)                                                             \
    S(ActiveModel, int32_t, 4810970)    /* ModelFileList entry of the model last read */           \
    S(MODLEN, int32_t, 4810972)         /* MOD code length (words) */                              \
    S(LineCount, int32_t, 4810973)      /* stored text lines + 1 */                                \
    A(LineTable, int32_t, 4810974, 200) /* 1 is 0; k+1 the last text position of line k */         \
    A(CodeArea, int32_t, 4811174, 2000) /* INI code, then MOD code */                              \
    A(CM, float, 4813374, 200)                                                                     \
    A(DCM, float, 4813574, 200)                                                                    \
    S(IDENUM, int32_t, 4813774)                                                                    \
    S(METH, int32_t, 4813775)                                                                      \
    S(NEQ, int32_t, 4813776)                                                                       \
    S(NINP, int32_t, 4813777)                                                                      \
    A(VINP, int32_t, 4813778, 5)                                                                   \
    A(XV, float, 4813783, 5)                                                                       \
    S(NOUT, int32_t, 4813788)                                                                      \
    A(VOUT, int32_t, 4813789, 5)                                                                   \
    S(NP, int32_t, 4813799)                                                                        \
    A(RP, float, 4813800, 20) /* the same words read as integers: IP */                            \
    A(IP, int32_t, 4813800, 20)                                                                    \
    A(RELAX, float, 4813820, 20)                                                                   \
    A(PMIN, float, 4813840, 20)                                                                    \
    A(PMAX, float, 4813860, 20)                                                                    \
    A(PLOC, int32_t, 4813880, 20)                                                                  \
    A(PTYPE, int32_t, 4813900, 20) /* 0 undefined, 1 real, 2 integer */                            \
    A(REGR, int32_t, 4813920, 20)

KORVID_MODEL_WORDS(KORVID_COMPARTMENT_WORDS, kCompartmentWords,
                   "compartment model and parameter table");

} // namespace korvid::core::words
