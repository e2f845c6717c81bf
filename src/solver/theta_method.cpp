// The theta method of the transient field elements.
#include "solver/theta_method.hpp"

#include "solver/field_support.hpp"

namespace korvid::solver::fields {

void theta_assemble(int32_t trans, int32_t n, int32_t ld, const double* K, const double* C,
                    const double* F, const double* old, const ElementSystem& sys) {
    sys.clear();
    // ld stays as it is, so this cut drops trailing equations without shifting the entries read
    // from K and C.
    if (n > sys.n) n = sys.n;
    const double dt = core::DT;
    const double theta = THETA;
    for (int32_t i = 0; i < n; ++i) {
        if (trans == 1) {
            double r = dt * F[i];
            for (int32_t j = 0; j < n; ++j) {
                const double k = K[i + ld * j], c = C[i + ld * j];
                sys.set(i + 1, j + 1, c + theta * dt * k);
                // The part of K left off the matrix acts on the old values: c = 2, k = 3, DT =
                // 0.1, THETA = 0.5 and old = 10 put 2.15 in the matrix and add 18.5 to r.
                r += (c - (1.0 - theta) * dt * k) * old[j];
            }
            sys.rhs(i + 1, r);
        } else {
            for (int32_t j = 0; j < n; ++j) sys.set(i + 1, j + 1, K[i + ld * j]);
            sys.rhs(i + 1, F[i]);
        }
    }
}

} // namespace korvid::solver::fields
