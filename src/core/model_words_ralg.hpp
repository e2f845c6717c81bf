// Real run settings by name, RALG(k) at word 251 + k.
#pragma once

#include "core/model_words.hpp"

namespace korvid::core::words {

#define KORVID_RALG_WORDS(S, A)                                                                    \
    S(GX, float, 252)                                                                              \
    S(GY, float, 253)                                                                              \
    S(TREF, float, 255)                                                                            \
    S(RUPW, float, 256)                                                                            \
    S(PIVOT, float, 257)                                                                           \
    S(SCL, float, 259) /* deformation scale of the deformed plot; 0 automatic */                   \
    S(LAMBDA, float, 260)                                                                          \
    S(TOL, float, 261)      /* geometric and merge tolerance of points and nodes */                \
    A(RESTOL, float, 262, 10) /* RALG(10 + k): residual tolerance of slot k (ACCURA) */            \
    S(BOXRATIO, float, 273) /* box size as a fraction of the smallest element extent */            \
    S(INTEGRAL, float, 274) /* result of the integral commands */                                  \
    S(THETA, float, 275)                                                                           \
    S(PSWALL, float, 276)    /* stream function at walls */                                        \
    S(TOMOA, float, 277)     /* tomography: attenuation parameter a, m^2/kg */                     \
    S(TOMORHO, float, 278)   /* tomography: reference density, kg/m^3 */                           \
    S(TOMOSIZE1, float, 279) /* tomography: radius R, or the width W of the rectangle */           \
    S(TOMOSIZE2, float, 280) /* tomography: height H of the rectangle */                           \
    S(GZ, float, 281)        /* RALG(30), the z component of gravity */                            \
    S(TAUD, float, 282)                                                                            \
    S(DEMIN, float, 283) /* RALG(32), RALG(33): range of De/D met in the run */                    \
    S(DEMAX, float, 284)                                                                           \
    S(PEMIN, float, 285) /* RALG(34), RALG(35): range of the Peclet number */                      \
    S(PEMAX, float, 286)                                                                           \
    S(LambdaUp, float, 287)                                                                        \
    S(LambdaDown, float, 288)                                                                      \
    S(BL, float, 289)                                                                              \
    S(POWERE, float, 290) /* POWER(1), the electric phase */                                       \
    S(POWERF, float, 291)                                                                          \
    S(POWERT, float, 292)   /* POWER(3), the thermal phase */                                      \
    A(POWER, float, 290, 7) /* POWER(k) of phase k = 1..7 is RALG(38 + k) */

KORVID_MODEL_WORDS(KORVID_RALG_WORDS, kRalgWords, "RALG");

} // namespace korvid::core::words
