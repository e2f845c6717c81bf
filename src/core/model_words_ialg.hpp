// Integer run settings by name, IALG(k) at word 201 + k.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_IALG_WORDS(S, A)                                                                    \
    S(MassMatrix, int32_t, 202) /* IALG(1): not 0, the mass matrix is formed */                    \
    S(CONV, int32_t, 203)                                                                          \
    S(BUOY, int32_t, 204)                                                                          \
    S(OHMI, int32_t, 205)                                                                          \
    S(UPW, int32_t, 206)                                                                           \
    S(RT, int32_t, 207)                                                                            \
    S(NDELAYW, int32_t, 208) /* IALG(7): fully summed equations that may wait */                   \
    S(HEPI, int32_t, 210)    /* 0: the plain heat-exchanger symbol */                              \
    S(VOLFLOW, int32_t, 212)                                                                       \
    S(FAST, int32_t, 213) /* 1: the launcher runs the model in this process */                     \
    S(DEBUG, int32_t, 214)                                                                         \
    S(ICONT, int32_t, 215)       /* continuity passes of the network flow */                       \
    S(PHASEFUN, int32_t, 216)    /* IALG(15): user function run before each phase */               \
    S(GraphUnit, int32_t, 217)   /* window unit of the result graphs (20, 21, 40) */               \
    S(ScaleSwitch, int32_t, 218) /* Marquardt-Levenberg: 1 scaled, 0 line search */                \
    S(TOMOENDS, int32_t, 219)    /* tomography: ray end points 2m */                               \
    S(TOMORAYS, int32_t, 220)    /* tomography: rays m */                                          \
    S(NSGAP, int32_t, 221)                                                                         \
    A(PHASEIT, int32_t, 222, 7) /* IALG(20 + k): iterations of phase k; below 1 it is not run */

KORVID_MODEL_WORDS(KORVID_IALG_WORDS, kIalgWords, "IALG");

} // namespace korvid::core::words
