// The order in which a frontal elimination takes its elements: one that keeps the front small,
// found from which unknowns each element joins, whatever order the elements were numbered in.
#pragma once

#include <cstdint>
#include <vector>

namespace korvid::felib {

// Element k (0 first) joins the unknowns vars[start[k] .. start[k+1]-1], numbered 0..nvars-1;
// an unknown may be listed more than once in an element.
struct ElementGraph {
    int32_t nvars = 0;
    std::vector<int64_t> start{0};
    std::vector<int32_t> vars;
    int32_t elements() const { return int32_t(start.size()) - 1; }
    bool operator==(const ElementGraph&) const = default;
};

// The largest number of unknowns at once in the front when the elements are taken in `order`
// (a permutation of 0..elements()-1): an unknown enters with the first element that joins it and
// leaves after the last.
int32_t front_of_order(const ElementGraph& g, const std::vector<int32_t>& order);

// A front-reducing order: from an element at one end of the graph's longest path, the element
// next whose taking lets the fewest unknowns into the front, the far end of the graph pulling
// the front across it (Sloan's priority, over elements). Each connected part in turn.
std::vector<int32_t> front_reducing_order(const ElementGraph& g);

// The order an elimination takes: the elements' own (identity) unless the reducing order's
// front is clearly smaller, so that a well-numbered model is eliminated exactly as numbered.
// Kept for the graph it was found for: a model solved again is not ordered again.
struct EliminationOrder {
    std::vector<int32_t> order; // empty: the elements' own order
    int32_t own_front = 0;      // the front of the elements' own order
    int32_t front = 0;          // the front of the order taken
};
EliminationOrder elimination_order(const ElementGraph& g);

} // namespace korvid::felib
