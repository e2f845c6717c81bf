// Potential energy of a plane truss, the objective of the random-trial search of its equilibrium.
#include "structural/truss_energy.hpp"

#include "core/dof_kinds.hpp"
#include "core/element_groups.hpp"

#include <cmath>

namespace korvid::structural {

namespace {

using namespace core::dof_kinds;

// Node number of connectivity entry i (its absolute value); 0 when outside the node table.
int32_t bar_node(int32_t i) {
    const int32_t v = core::iue_at(i);
    if (v == 0 || v < -core::kMaxNodes || v > core::kMaxNodes) return 0;
    return v < 0 ? -v : v;
}

// Current displacement of kind k at node n; 0 when the kind is not active.
float displacement(int32_t k, int32_t n) {
    const int32_t s = core::dof_index(k, n);
    return s ? core::V2(s) : 0.0f;
}

// Work of the load on slot kind k at node n; only loaded slots work.
float load_work(int32_t k, int32_t n) {
    const int32_t s = core::dof_index(k, n);
    return (s && core::IPU(s) > 0) ? core::V1(s) * core::V2(s) : 0.0f;
}

int32_t count_within(int32_t n, int32_t capacity) {
    return n < 0 ? 0 : (n > capacity ? capacity : n);
}

} // namespace

void TRUSEN(float& ENERGY) {
    float energy = 0.0f;
    const int32_t ne = count_within(core::NE, core::kMaxElements);
    for (int32_t i = 1; i <= ne; ++i) {
        const float E = EX(core::mpgroup_of(i));
        const float A = AREA(core::rcgroup_of(i));
        const int32_t p = bar_node(core::LUE(i) + 1), q = bar_node(core::LUE(i) + 2);
        if (p == 0 || q == 0) continue;
        const float xp = core::XND(p), yp = core::YND(p), xq = core::XND(q), yq = core::YND(q);
        const float up = displacement(kUX, p), vp = displacement(kUY, p);
        const float uq = displacement(kUX, q), vq = displacement(kUY, q);
        const float dx0 = xp - xq, dy0 = yp - yq;
        const float L0 = std::sqrt(dx0 * dx0 + dy0 * dy0);
        // A bar of no length has no stiffness to speak of; it would make every trial NaN.
        if (!(L0 > 0.0f)) continue;
        const float dx = xp + up - xq - uq, dy = yp + vp - yq - vq;
        const float L = std::sqrt(dx * dx + dy * dy);
        const float dl = L - L0;
        energy = energy + 0.5f * E * A * (dl * dl) / L0;
    }
    const int32_t nd = count_within(core::ND, core::kMaxNodes);
    for (int32_t n = 1; n <= nd; ++n) {
        energy = energy - load_work(kUX, n);
        energy = energy - load_work(kUY, n);
    }
    ENERGY = energy;
}

} // namespace korvid::structural
