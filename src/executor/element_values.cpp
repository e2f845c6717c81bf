// Range of each DOF kind and element means of a nodal value.
#include "executor/element_values.hpp"

#include "executor/mesh_views.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace core;

void RANGE(int32_t SET) {
    if (SET < 0 || SET > 4) return;
    // The two bounds start crossed, so the first ordinary value taken replaces both, and a slot
    // that takes none can still be told afterwards by its minimum lying above its maximum.
    for (int32_t k = 1; k <= kDofSlots; ++k) {
        RNGMIN(k) = 1.0e10f;
        RNGMAX(k) = -1.0e10f;
    }
    const int32_t nj = std::clamp<int32_t>(NJ, 0, kMaxActiveDof);
    for (int32_t n = 1; n <= node_total(); ++n)
        for (int32_t j = 1; j <= nj; ++j) {
            // JPU turns the position j among the active DOFs into a kind, and a code outside the
            // slots is skipped because it would index past RNGMIN and RNGMAX.
            const int32_t k = JPU(j);
            if (k < 1 || k > kDofSlots) continue;
            // Values lie in blocks of kMaxNodes, one block for each position j: node 5 at j = 2 is
            // entry kMaxNodes + 5.
            const int32_t i = kMaxNodes * (j - 1) + n;
            // The DOF codes are integers; the value sets hold reals.
            const float v = SET == 0 ? float(IPU(i)) : value_set(SET, i);
            RNGMIN(k) = std::min(RNGMIN(k), v);
            RNGMAX(k) = std::max(RNGMAX(k), v);
        }
}

void MOFE(int32_t J, int32_t COL) {
    if (J <= 0 || J > kDofSlots || LPU(J) < 0 || COL < 1 || COL > EPAR.cols) return;
    for (int32_t e = 1; e <= element_total(); ++e) {
        const int32_t m = node_count(e);
        // Leaving here keeps the old EPAR value and avoids the division by m = 0 below.
        if (m == 0) continue;
        float s = 0.0f;
        for (int32_t i = 1; i <= m; ++i) {
            const int32_t n = node_of(e, i);
            if (!valid_node(n)) continue;
            if (const int32_t d = dof_index(J, n)) s += V2(d);
        }
        EPAR(e, COL) = s / float(m);
    }
}

} // namespace korvid::executor
