// Shared lookups of the mesh, condition and result commands.
#include "executor/mesh_views.hpp"

#include <algorithm>

namespace korvid::executor {

using namespace core;

namespace {

// The capacity is the number of points the table can hold for one entity, and callers pass 3, 8 or
// 20. It must not exceed the 20 places of EntityPoints. Clamping to it keeps a damaged count,
// negative or too large, from indexing past the table or the arrays.
template <typename Table>
EntityPoints points_of(Table table, int32_t entity, int32_t count, int32_t capacity) {
    EntityPoints p;
    p.count = std::clamp(count, 0, capacity);
    for (int32_t k = 1; k <= p.count; ++k)
        point_xyz(table(k, entity), p.X[k - 1], p.Y[k - 1], p.Z[k - 1]);
    return p;
}

} // namespace

EntityPoints curve_points(int32_t c) {
    // An entity number outside the table gives a count of 0, with no table read.
    if (c < 1 || c > kMaxCurves) return {};
    return points_of(ICR, c, NCRP(c), 3);
}

EntityPoints surface_points(int32_t s) {
    if (s < 1 || s > kMaxSurfaces) return {};
    return points_of(ISF, s, NSFP(s), 8);
}

EntityPoints volume_points(int32_t v) {
    if (v < 1 || v > kMaxVolumes) return {};
    return points_of(IVL, v, NVLP(v), 20);
}

void element_centre(int32_t e, float& xc, float& yc, float& zc) {
    xc = yc = zc = 0.0f;
    const int32_t n = node_count(e);
    // An element without nodes keeps the origin set above; the division by n below would otherwise
    // be by zero.
    if (n == 0) return;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t k = node_of(e, i);
        if (!valid_node(k)) continue;
        xc += XND(k), yc += YND(k), zc += ZND(k);
    }
    xc /= float(n), yc /= float(n), zc /= float(n);
}

int32_t nearest_node(int32_t p) {
    float x, y, z;
    point_xyz(p, x, y, z);
    float best = 1.0E10f;
    int32_t j = 0;
    for (int32_t n = 1; n <= node_total(); ++n) {
        const float dx = XND(n) - x, dy = YND(n) - y, dz = ZND(n) - z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        // The comparison is strict, so a later node at the same distance does not replace the one
        // found first.
        if (d2 < best) best = d2, j = n;
    }
    return j;
}

int32_t node_total() { return std::clamp<int32_t>(ND, 0, kMaxNodes); }
int32_t element_total() { return std::clamp<int32_t>(NE, 0, kMaxElements); }

} // namespace korvid::executor
