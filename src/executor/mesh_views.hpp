// Model words the mesh, condition and result commands address by name, and small safe lookups
// of points, entities and elements that they share.
#pragma once

#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"
#include "core/unit_numbers.hpp"
#include "executor/geometric_model.hpp"

#include <cstdint>
#include <cstdlib>

namespace korvid::executor {

// The active groups, the plot number flags and TOL come from the geometric model.
// Phase powers of the last result step, electric .. stress (POWERE, POWERF and five more).
using core::words::POWER;

// Units of these commands: listing file, console window, information unit.
using core::units::kConsole;
using core::units::kInfo;
using core::units::kListing;

// Coordinates of keypoint p; a number outside the point table reads as the origin.
inline void point_xyz(int32_t p, float& x, float& y, float& z) {
    if (p < 1 || p > core::kMaxPoints) {
        x = y = z = 0.0f;
        return;
    }
    x = core::XPT(p), y = core::YPT(p), z = core::ZPT(p);
}

// The points of an entity, in its own point order, into X, Y, Z (at most 20).
struct EntityPoints {
    float X[20] = {}, Y[20] = {}, Z[20] = {};
    int32_t count = 0;
};
EntityPoints curve_points(int32_t c);   // KCR(c) points: start, end, middle
EntityPoints surface_points(int32_t s); // KSF(s) points
EntityPoints volume_points(int32_t v);  // KVL(v) points

// Node i (1-based) of element e by magnitude; 0 when the entry lies outside the tables.
inline int32_t node_of(int32_t e, int32_t i) {
    if (e < 1 || e > core::kMaxElements) return 0;
    return std::abs(core::iue_at(core::LUE(e) + i));
}
inline bool valid_node(int32_t n) { return n >= 1 && n <= core::kMaxNodes; }

// Number of nodes of element e (magnitude of MUE), at most 20.
inline int32_t node_count(int32_t e) {
    const int32_t n = std::abs(core::MUE(e));
    return n < core::kMaxNodesPerElement ? n : core::kMaxNodesPerElement;
}

// Centre of element e: the mean of its node coordinates (what GRAVEL gives the pictures).
void element_centre(int32_t e, float& xc, float& yc, float& zc);

// The node nearest to keypoint p by squared distance, the lowest-numbered of equally near
// nodes; 0 when there are none.
int32_t nearest_node(int32_t p);

// Counts clamped to the tables, so that a damaged count never leads past an array.
int32_t node_total();    // ND
int32_t element_total(); // NE

} // namespace korvid::executor
