// The theta method of the transient field elements.
#pragma once

#include <cstdint>

namespace korvid::solver::fields {

struct ElementSystem;

// Element matrices K (conduction, convection, sinks), C (capacity) and load F of n equations,
// stored with leading dimension ld (K[i + ld*j]). Transient (trans = 1): ESTIF = C + THETA DT K
// and ERHS = DT F + (C - (1 - THETA) DT K) old; otherwise ESTIF = K and ERHS = F. The system
// is cleared first, so equations beyond n stay zero.
void theta_assemble(int32_t trans, int32_t n, int32_t ld, const double* K, const double* C,
                    const double* F, const double* old, const ElementSystem& sys);

} // namespace korvid::solver::fields
