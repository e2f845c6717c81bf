// A front-reducing element order for the frontal elimination.
#include "felib/elimination_order.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <mutex>
#include <numeric>
#include <queue>
#include <vector>

namespace korvid::felib {

namespace {

// The graph with each element's unknowns listed once, and the elements of each unknown.
struct Lists {
    std::vector<int64_t> es, vs; // element -> unknowns, unknown -> elements (offsets)
    std::vector<int32_t> ev, ve;
};

Lists lists_of(const ElementGraph& g) {
    Lists l;
    const int32_t ne = g.elements();
    std::vector<int32_t> stamp(size_t(std::max(g.nvars, 0)), -1);
    l.es.assign(size_t(ne) + 1, 0);
    l.ev.reserve(g.vars.size());
    std::vector<int32_t> count(size_t(std::max(g.nvars, 0)), 0);
    for (int32_t e = 0; e < ne; ++e) {
        for (int64_t k = g.start[size_t(e)]; k < g.start[size_t(e) + 1]; ++k) {
            const int32_t v = g.vars[size_t(k)];
            if (v < 0 || v >= g.nvars || stamp[size_t(v)] == e) continue;
            stamp[size_t(v)] = e;
            l.ev.push_back(v);
            ++count[size_t(v)];
        }
        l.es[size_t(e) + 1] = int64_t(l.ev.size());
    }
    l.vs.assign(size_t(std::max(g.nvars, 0)) + 1, 0);
    for (int32_t v = 0; v < g.nvars; ++v) l.vs[size_t(v) + 1] = l.vs[size_t(v)] + count[size_t(v)];
    l.ve.resize(size_t(l.vs.back()));
    std::vector<int64_t> at(l.vs.begin(), l.vs.end() - 1);
    for (int32_t e = 0; e < ne; ++e)
        for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k)
            l.ve[size_t(at[size_t(l.ev[size_t(k)])]++)] = e;
    return l;
}

// The most elements a level from the elements `from` holds, or `cap` as soon as one holds as
// many: a wider structure is not wanted, and most of its levels need not be found. The levels
// found are left in `level` and their elements in `part`, for clearing.
int32_t width_from(const Lists& l, const std::vector<int32_t>& from, int32_t cap,
                   std::vector<int32_t>& level, std::vector<int32_t>& part) {
    part.clear();
    for (const int32_t r : from) {
        if (level[size_t(r)] >= 0) continue;
        level[size_t(r)] = 0;
        part.push_back(r);
    }
    int32_t width = int32_t(part.size());
    size_t level_start = 0;
    for (size_t h = 0; h < part.size() && width < cap; ++h) {
        const int32_t e = part[h];
        if (h == level_start) {
            // A new level begins: the one before it is whole.
            width = std::max(width, int32_t(part.size() - h));
            level_start = part.size();
            if (width >= cap) break;
        }
        const int32_t next = level[size_t(e)] + 1;
        for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k) {
            const int32_t v = l.ev[size_t(k)];
            for (int64_t m = l.vs[size_t(v)]; m < l.vs[size_t(v) + 1]; ++m) {
                const int32_t f = l.ve[size_t(m)];
                if (level[size_t(f)] >= 0) continue;
                level[size_t(f)] = next;
                part.push_back(f);
            }
        }
    }
    return std::min(width, cap);
}

// Element levels from the elements `from` (level 0) over elements that share an unknown; returns
// the last element reached, of the last level the one with the fewest unknowns. `part` holds the
// elements reached, level by level.
int32_t levels(const Lists& l, const std::vector<int32_t>& from, std::vector<int32_t>& level,
               std::vector<int32_t>& part) {
    width_from(l, from, INT32_MAX, level, part);
    const int32_t depth = level[size_t(part.back())];
    int32_t best = part.back();
    for (size_t i = part.size(); i-- > 0 && level[size_t(part[i])] == depth;) {
        const int32_t e = part[i];
        const int64_t n = l.es[size_t(e) + 1] - l.es[size_t(e)];
        const int64_t nb = l.es[size_t(best) + 1] - l.es[size_t(best)];
        if (n < nb || (n == nb && e < best)) best = e;
    }
    return best;
}

int32_t levels(const Lists& l, int32_t from, std::vector<int32_t>& level,
               std::vector<int32_t>& part) {
    return levels(l, std::vector<int32_t>{from}, level, part);
}

// The elements of the last level of `part` (levels as `levels` left them).
std::vector<int32_t> last_level(const std::vector<int32_t>& part,
                                const std::vector<int32_t>& level) {
    const int32_t depth = level[size_t(part.back())];
    std::vector<int32_t> far;
    for (size_t i = part.size(); i-- > 0 && level[size_t(part[i])] == depth;)
        far.push_back(part[i]);
    std::reverse(far.begin(), far.end());
    return far;
}

void clear_levels(const std::vector<int32_t>& part, std::vector<int32_t>& level) {
    for (int32_t e : part) level[size_t(e)] = -1;
}

int32_t front_of(const ElementGraph& g, const Lists& l, const std::vector<int32_t>& order) {
    std::vector<int32_t> remaining(size_t(std::max(g.nvars, 0)), 0);
    for (int32_t v = 0; v < g.nvars; ++v)
        remaining[size_t(v)] = int32_t(l.vs[size_t(v) + 1] - l.vs[size_t(v)]);
    std::vector<char> in(size_t(std::max(g.nvars, 0)), 0);
    int32_t front = 0, largest = 0;
    for (int32_t e : order) {
        for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k)
            if (!in[size_t(l.ev[size_t(k)])]) in[size_t(l.ev[size_t(k)])] = 1, ++front;
        largest = std::max(largest, front);
        for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k)
            if (--remaining[size_t(l.ev[size_t(k)])] == 0) --front;
    }
    return largest;
}

// The front-reducing order, or nothing (and false) as soon as its front reaches `limit`. With
// `from_side`, the distance that pulls the front is counted from a whole far side of each part
// rather than from one element: levels from one element of a grid spread as squares about it
// (its neighbours across corners are as near as those across sides), so a front that follows
// them turns a corner and is twice the grid's narrow side; levels from a side are straight.
bool reducing_order(const ElementGraph& g, const Lists& l, int32_t limit, bool from_side,
                    std::vector<int32_t>& order) {
    const int32_t ne = g.elements();
    order.clear();
    order.reserve(size_t(ne));
    int32_t front = 0; // unknowns in the front, counted as front_of counts them
    std::vector<int32_t> level(size_t(ne), -1), dist(size_t(ne), -1), part;
    std::vector<char> taken(size_t(ne), 0);
    std::vector<int32_t> remaining(size_t(std::max(g.nvars, 0)), 0);
    for (int32_t v = 0; v < g.nvars; ++v)
        remaining[size_t(v)] = int32_t(l.vs[size_t(v) + 1] - l.vs[size_t(v)]);
    std::vector<char> in(size_t(std::max(g.nvars, 0)), 0);
    std::vector<int32_t> stamp(size_t(ne), -1);
    std::vector<int64_t> cur(size_t(ne), 0); // the priority last pushed
    std::vector<char> queued(size_t(ne), 0);
    // Unknowns an element lets in, less those it lets out.
    const auto growth = [&](int32_t e) {
        int32_t n = 0;
        for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k) {
            const int32_t v = l.ev[size_t(k)];
            if (!in[size_t(v)]) ++n;
            if (remaining[size_t(v)] == 1) --n;
        }
        return n;
    };
    struct Entry {
        int64_t priority;
        int32_t e;
        bool operator<(const Entry& o) const {
            return priority < o.priority || (priority == o.priority && e > o.e);
        }
    };
    for (int32_t seed = 0; seed < ne; ++seed) {
        if (taken[size_t(seed)] || level[size_t(seed)] >= 0) continue;
        // The two ends of a long path through this part of the graph.
        int32_t start = seed, end = levels(l, seed, level, part);
        int32_t depth = level[size_t(end)];
        bool from_end = false; // the levels are those from `end`
        for (int32_t round = 0; round < 4; ++round) {
            clear_levels(part, level);
            const int32_t far = levels(l, end, level, part);
            if (level[size_t(far)] <= depth) {
                from_end = true;
                break;
            }
            depth = level[size_t(far)];
            start = end;
            end = far;
        }
        if (!from_end) {
            clear_levels(part, level);
            levels(l, end, level, part);
        }
        std::vector<int32_t> starts{start};
        if (from_side) {
            // The far side seen from each end and from the elements next to it (next to a
            // corner, the far side is a whole side, where from the corner itself it is two);
            // the side whose levels are narrowest is the one the front sweeps towards.
            // The levels are those from `end` now: its far side is known. Next to a corner,
            // the far side is a whole side, where from the corner itself it is two: the two
            // neighbours of `end` that share the most unknowns with it (across its sides) are
            // tried too, and the side whose levels are narrowest is the one the front sweeps
            // towards.
            std::vector<std::vector<int32_t>> sides{last_level(part, level)};
            std::vector<std::pair<int32_t, int32_t>> by_shared; // (-shared, element)
            for (int64_t k = l.es[size_t(end)]; k < l.es[size_t(end) + 1]; ++k) {
                const int32_t v = l.ev[size_t(k)];
                for (int64_t m = l.vs[size_t(v)]; m < l.vs[size_t(v) + 1]; ++m) {
                    const int32_t f = l.ve[size_t(m)];
                    if (f == end) continue;
                    auto it = std::find_if(by_shared.begin(), by_shared.end(),
                                           [&](const auto& p) { return p.second == f; });
                    if (it == by_shared.end()) by_shared.push_back({-1, f});
                    else --it->first;
                }
            }
            std::sort(by_shared.begin(), by_shared.end());
            for (size_t i = 0; i < by_shared.size() && i < 2; ++i) {
                clear_levels(part, level);
                levels(l, by_shared[i].second, level, part);
                sides.push_back(last_level(part, level));
            }
            int32_t narrowest = INT32_MAX;
            std::vector<int32_t> side;
            for (std::vector<int32_t>& far : sides) {
                clear_levels(part, level);
                std::vector<int32_t> reached;
                const int32_t w = width_from(l, far, narrowest, level, reached);
                clear_levels(reached, level);
                if (w < narrowest) narrowest = w, side = std::move(far);
            }
            clear_levels(part, level);
            levels(l, side, level, part);
            starts = last_level(part, level);
        }
        for (int32_t e : part) dist[size_t(e)] = level[size_t(e)];
        // Sloan's weights: the distance to the far end against twice the front's growth.
        // An element's priority changes only when an element that shares an unknown with it is
        // taken, and then it is pushed again: so the last priority pushed is its priority now,
        // an entry that says otherwise is stale, and an entry the heap already holds is not
        // pushed twice.
        std::priority_queue<Entry> heap;
        const auto push = [&](int32_t e) {
            const int64_t p = int64_t(dist[size_t(e)]) - 2 * int64_t(growth(e));
            if (queued[size_t(e)] && cur[size_t(e)] == p) return;
            queued[size_t(e)] = 1;
            cur[size_t(e)] = p;
            heap.push({p, e});
        };
        for (const int32_t e : starts) push(e);
        std::vector<int32_t> touched;
        while (!heap.empty()) {
            const Entry top = heap.top();
            heap.pop();
            const int32_t e = top.e;
            if (taken[size_t(e)] || top.priority != cur[size_t(e)]) continue;
            taken[size_t(e)] = 1;
            order.push_back(e);
            for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k)
                front += !in[size_t(l.ev[size_t(k)])];
            if (front >= limit) {
                order.clear();
                return false;
            }
            touched.clear();
            for (int64_t k = l.es[size_t(e)]; k < l.es[size_t(e) + 1]; ++k) {
                const int32_t v = l.ev[size_t(k)];
                in[size_t(v)] = 1;
                front -= --remaining[size_t(v)] == 0;
                for (int64_t m = l.vs[size_t(v)]; m < l.vs[size_t(v) + 1]; ++m) {
                    const int32_t f = l.ve[size_t(m)];
                    if (taken[size_t(f)] || stamp[size_t(f)] == e) continue;
                    stamp[size_t(f)] = e;
                    touched.push_back(f);
                }
            }
            for (int32_t f : touched) push(f);
        }
    }
    return true;
}

// Of the two pulls (from the far element, from the far side), the order whose front is smaller;
// nothing when neither stays below `limit`.
bool best_reducing_order(const ElementGraph& g, const Lists& l, int32_t limit,
                         std::vector<int32_t>& order, int32_t& front) {
    front = INT32_MAX;
    std::vector<int32_t> o;
    for (const bool from_side : {false, true}) {
        if (!reducing_order(g, l, std::min(limit, front), from_side, o)) continue;
        const int32_t f = front_of(g, l, o);
        if (f < front) front = f, order = std::move(o);
    }
    return front != INT32_MAX;
}

} // namespace

int32_t front_of_order(const ElementGraph& g, const std::vector<int32_t>& order) {
    return front_of(g, lists_of(g), order);
}

std::vector<int32_t> front_reducing_order(const ElementGraph& g) {
    std::vector<int32_t> order;
    int32_t front = 0;
    best_reducing_order(g, lists_of(g), INT32_MAX, order, front);
    return order;
}

EliminationOrder elimination_order(const ElementGraph& g) {
    // A few graphs kept: the phases of one model eliminate different unknowns.
    struct Kept {
        ElementGraph graph;
        EliminationOrder order;
    };
    static std::mutex lock;
    static std::deque<Kept> kept;
    const std::lock_guard<std::mutex> hold(lock);
    for (const Kept& k : kept)
        if (k.graph == g) return k.order;
    EliminationOrder o;
    std::vector<int32_t> own(size_t(g.elements()));
    std::iota(own.begin(), own.end(), 0);
    const Lists l = lists_of(g);
    o.own_front = front_of(g, l, own);
    o.front = o.own_front;
    // Elements taken by their lowest and by their highest unknown: the order of a mesh whose
    // nodes were numbered well and whose elements were not; the graph's own order otherwise.
    // An order is taken only where its front is clearly smaller (below): the reducing order
    // is given up as soon as its front shows it is not.
    const int32_t limit = std::min((4 * o.own_front + 4) / 5, o.own_front - 8);
    std::vector<int32_t> reduced;
    int32_t front = INT32_MAX;
    best_reducing_order(g, l, std::max(limit, 0), reduced, front);
    for (const bool lowest : {true, false}) {
        std::vector<int32_t> key(own.size(), 0);
        for (size_t e = 0; e < own.size(); ++e) {
            int32_t lo = INT32_MAX, hi = -1;
            for (int64_t k = g.start[e]; k < g.start[e + 1]; ++k)
                lo = std::min(lo, g.vars[size_t(k)]), hi = std::max(hi, g.vars[size_t(k)]);
            key[e] = lowest ? lo : hi;
        }
        // Keys already in order sort to the elements' own order, whose front is known.
        if (std::is_sorted(key.begin(), key.end())) {
            if (o.own_front < front) front = o.own_front, reduced = own;
            continue;
        }
        std::vector<int32_t> sorted = own;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
        const int32_t f = front_of(g, l, sorted);
        if (f < front) front = f, reduced = std::move(sorted);
    }
    // A gain of a few equations is not worth giving up the elements' own order for: the answer
    // of a well-numbered model stays the one it always was.
    if (int64_t(front) * 5 < int64_t(o.own_front) * 4 && o.own_front - front > 8) {
        o.order = std::move(reduced);
        o.front = front;
    }
    if (kept.size() == 4) kept.pop_back();
    kept.push_front({g, std::move(o)});
    return kept.front().order;
}

} // namespace korvid::felib
