// Parameter numbers of the group tables and safe lookups of an element's groups and DOF words.
#pragma once
#include "core/group_columns.hpp"
#include "core/model_area.hpp"

namespace korvid::core {

// Run settings named by the dictionary that these routines read.

// A group number below 1 means group 1; so does one above the table, whose words belong to
// other groups' parameters.
inline int32_t group_or_first(int32_t g, int32_t capacity) {
    return (g < 1 || g > capacity) ? 1 : g;
}
inline int32_t egroup_of(int32_t e) { return group_or_first(IEGE(e), kMaxEGroups); }
inline int32_t rcgroup_of(int32_t e) { return group_or_first(IRCE(e), kMaxRcGroups); }
inline int32_t mpgroup_of(int32_t e) { return group_or_first(IMPE(e), kMaxMpGroups); }

// Connectivity entry IUE(i), 0 when i lies outside the table.
inline int32_t iue_at(int32_t i) { return IUE.in_range(i) ? IUE(i) : 0; }

// Index LPU(k)+n of the DOF of kind k at node n in IPU and the value sets; 0 when the kind is
// not active or the index falls outside the sets.
inline int32_t dof_index(int32_t k, int32_t n) {
    if (k < 1 || k > kDofSlots || LPU(k) < 0) return 0;
    const int64_t i = int64_t(LPU(k)) + n; // a stray offset must not overflow the test
    return (i >= 1 && i <= kValueSetWords) ? int32_t(i) : 0;
}

// Value i of value set s = 1..4 (set s, index i at word 1,123,844 + 720,000 s + i).
inline float& value_set(int32_t s, int32_t i) {
    return word_ref<float>(IPU.first - 1 + kValueSetWords * s + i);
}

} // namespace korvid::core
