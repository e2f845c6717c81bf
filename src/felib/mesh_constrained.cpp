// Constrained triangulation of a plane region: the points are inserted into a Delaunay
// triangulation of a triangle that encloses them all, the boundary segments and the sides of
// the kept triangles are then made sides by diagonal flips, and the region is the set of
// triangles reached from outside across an odd number of boundary segments. Every decision is
// an exact orientation test, so the result is a triangulation for any coordinates.
#include "felib/mesh_constrained.hpp"

#include "felib/mesh_orientation.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace korvid::felib {

namespace {

// Four points that lie on one circle but for the last digits of their coordinates could be
// joined either way; the diagonal is changed only when the fourth point lies inside by more
// than the rounding of single-precision coordinates could make it, so that the same points at
// another unit of length (rounded otherwise) are joined alike.
constexpr double kCircleMargin = 1.0e-6;

uint64_t edge_key(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// Triangle corners counter-clockwise; nb[i] is the triangle across the side opposite v[i]
// (from v[i + 1] to v[i + 2]), -1 outside the enclosing triangle.
struct Tri {
    int32_t v[3];
    int32_t nb[3];
};

// A triangle whose least height is below a millionth of its longest side: moved corners (onto
// a contour, to the last digit) leave such slivers, and neither they nor the four triangles
// they split into at their mid-side points turn reliably after rounding.
bool nearly_flat(std::span<const double> x, std::span<const double> y, const int32_t* v) {
    const double ax = x[size_t(v[0])], ay = y[size_t(v[0])];
    const double bx = x[size_t(v[1])], by = y[size_t(v[1])];
    const double cx = x[size_t(v[2])], cy = y[size_t(v[2])];
    if (orientation(ax, ay, bx, by, cx, cy) == 0) return true;
    const double twice = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    const double longest = std::max({(bx - ax) * (bx - ax) + (by - ay) * (by - ay),
                                     (cx - bx) * (cx - bx) + (cy - by) * (cy - by),
                                     (ax - cx) * (ax - cx) + (ay - cy) * (ay - cy)});
    // height = twice / side, at least 1e-6 of the longest side
    return twice < 1e-6 * longest;
}

int next3(int i) { return i == 2 ? 0 : i + 1; }
int prev3(int i) { return i == 0 ? 2 : i - 1; }

class Triangulator {
  public:
    Triangulator(std::span<const double> x, std::span<const double> y) : n_(int32_t(x.size())) {
        X_.assign(x.begin(), x.end());
        Y_.assign(y.begin(), y.end());
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (n_ > 0) {
            x0 = *std::min_element(x.begin(), x.end()), x1 = *std::max_element(x.begin(), x.end());
            y0 = *std::min_element(y.begin(), y.end()), y1 = *std::max_element(y.begin(), y.end());
        }
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        double d = std::max(x1 - x0, y1 - y0);
        if (!(d > 0)) d = std::max({1.0, std::fabs(cx), std::fabs(cy)});
        // Far enough that every point lies well inside; the tests are exact at any distance.
        const double r = 64 * d;
        X_.insert(X_.end(), {cx - r, cx + r, cx});
        Y_.insert(Y_.end(), {cy - r, cy - r, cy + r});
        vt_.assign(size_t(n_) + 3, -1);
        T_.push_back({{n_, n_ + 1, n_ + 2}, {-1, -1, -1}});
        for (int k = 0; k < 3; ++k) vt_[size_t(n_ + k)] = 0;
    }

    bool super(int32_t v) const { return v >= n_; }
    int orient(int32_t a, int32_t b, int32_t c) const {
        return orientation(X_[a], Y_[a], X_[b], Y_[b], X_[c], Y_[c]);
    }

    // Inserts point p; returns the vertex now standing there (an earlier one at the same place).
    int32_t insert_point(int32_t p) {
        int32_t t = locate(p);
        const Tri& tr = T_[size_t(t)];
        int o[3];
        for (int i = 0; i < 3; ++i) o[i] = orient(tr.v[next3(i)], tr.v[prev3(i)], p);
        const int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
        if (zeros >= 2) {
            for (int i = 0; i < 3; ++i)
                if (o[i] != 0) return tr.v[i];
        }
        if (zeros == 1) {
            for (int i = 0; i < 3; ++i)
                if (o[i] == 0) split_side(t, i, p);
        } else {
            split_inside(t, p);
        }
        last_ = vt_[size_t(p)];
        return p;
    }

    // Makes a-b a side (through the points that lie on it). Returns false, changing nothing
    // further, when it would cross a fixed side: `crossed` is that side then.
    bool insert_constraint(int32_t a, int32_t b, bool boundary, int32_t owner,
                           std::array<int32_t, 2>& crossed) {
        int guard = 0;
        while (a != b) {
            if (++guard > 4 * (n_ + 3)) return true;
            int32_t t = -1, i = -1;
            if (find_side(a, b, t, i)) {
                fix(a, b, boundary, owner);
                return true;
            }
            // The triangle at a into which a-b runs, or a corner of a on a-b.
            int32_t on_line = -1, start = -1;
            for_each_around(a, [&](int32_t u, int ia) {
                if (on_line >= 0 || start >= 0) return;
                const Tri& tr = T_[size_t(u)];
                const int32_t c = tr.v[next3(ia)], d = tr.v[prev3(ia)];
                for (int32_t w : {c, d})
                    if (!super(w) && orient(a, b, w) == 0 && ahead(a, b, w)) on_line = w;
                if (on_line < 0 && orient(a, c, b) > 0 && orient(a, d, b) < 0) start = u;
            });
            if (on_line >= 0) {
                if (!fix_through(a, on_line, boundary, owner, crossed)) return false;
                a = on_line;
                continue;
            }
            if (start < 0) return true; // b cannot be reached (cannot happen)
            // Walk along a-b collecting the crossed sides, up to b or a point on a-b.
            std::vector<std::array<int32_t, 2>> cut;
            int32_t u = start;
            int ia = index_of(u, a);
            int32_t r = T_[size_t(u)].v[next3(ia)], l = T_[size_t(u)].v[prev3(ia)];
            int32_t end = -1;
            for (;;) {
                if (is_fixed(r, l)) {
                    crossed = {r, l};
                    return false;
                }
                cut.push_back({r, l});
                const int k = side_index(u, r, l);
                const int32_t w = T_[size_t(u)].nb[k];
                if (w < 0) return true;
                const int32_t e = T_[size_t(w)].v[side_index(w, r, l)];
                u = w;
                if (e == b) {
                    end = b;
                    break;
                }
                const int s = orient(a, b, e);
                if (s == 0) {
                    end = e;
                    break;
                }
                if (s > 0)
                    l = e;
                else
                    r = e;
            }
            const std::vector<std::array<int32_t, 2>> made = flip_away(a, end, cut);
            fix(a, end, boundary, owner);
            // Delaunay again where the new sides allow it (a-end is fixed now, and stays).
            for (const auto& [p, d] : made) {
                int32_t t, i;
                if (find_side(p, d, t, i)) legalize({{t, T_[size_t(t)].v[i]}});
            }
            a = end;
        }
        return true;
    }

    // A kept triangle's side that leaves a sliver next to it (a corner moved onto a contour
    // lies a rounding's width beyond the side) is freed and flipped away where it can be.
    void free_sliver_sides() {
        for (int round = 0; round < 4; ++round) {
            bool freed = false;
            for (size_t t = 0; t < T_.size(); ++t) {
                if (dead_[t] || !nearly_flat(X_, Y_, T_[t].v)) continue;
                for (int i = 0; i < 3; ++i) {
                    const uint64_t k = edge_key(T_[t].v[next3(i)], T_[t].v[prev3(i)]);
                    if (!fixed_.count(k) || count_.count(k)) continue;
                    fixed_.erase(k);
                    freed = true;
                    legalize({{int32_t(t), T_[t].v[i]}});
                }
            }
            if (!freed) return;
        }
    }

    // Faces that lie inside an odd number of boundary chains, without the enclosing corners.
    std::vector<std::array<int32_t, 3>> region() const {
        std::vector<int8_t> parity(T_.size(), -1);
        std::deque<int32_t> queue;
        for (size_t t = 0; t < T_.size(); ++t) {
            if (dead_[t]) continue;
            const Tri& tr = T_[t];
            if (super(tr.v[0]) || super(tr.v[1]) || super(tr.v[2])) {
                parity[t] = 0;
                queue.push_back(int32_t(t));
            }
        }
        while (!queue.empty()) {
            const int32_t t = queue.front();
            queue.pop_front();
            const Tri& tr = T_[size_t(t)];
            for (int i = 0; i < 3; ++i) {
                const int32_t u = tr.nb[i];
                if (u < 0 || parity[size_t(u)] >= 0) continue;
                const auto it = count_.find(edge_key(tr.v[next3(i)], tr.v[prev3(i)]));
                const int flip = it != count_.end() ? it->second % 2 : 0;
                parity[size_t(u)] = int8_t(parity[size_t(t)] ^ flip);
                queue.push_back(u);
            }
        }
        std::vector<std::array<int32_t, 3>> out;
        for (size_t t = 0; t < T_.size(); ++t)
            if (!dead_[t] && parity[t] == 1) out.push_back({T_[t].v[0], T_[t].v[1], T_[t].v[2]});
        return out;
    }

    int32_t owner_of(int32_t a, int32_t b) const {
        const auto it = owner_.find(edge_key(a, b));
        return it == owner_.end() ? -1 : it->second;
    }
    bool boundary_side(int32_t a, int32_t b) const { return count_.count(edge_key(a, b)) > 0; }

    void reserve(size_t points) {
        T_.reserve(2 * points + 8);
        dead_.reserve(2 * points + 8);
    }

  private:
    int32_t n_;
    std::vector<double> X_, Y_;
    std::vector<Tri> T_;
    std::vector<char> dead_ = std::vector<char>(1, 0);
    std::vector<int32_t> vt_; // a triangle at each vertex
    int32_t last_ = 0;
    std::unordered_set<uint64_t> fixed_;
    std::unordered_map<uint64_t, int32_t> count_; // boundary segments along a side
    std::unordered_map<uint64_t, int32_t> owner_; // the first of them

    bool is_fixed(int32_t a, int32_t b) const { return fixed_.count(edge_key(a, b)) > 0; }

    // c lies on the ray from a through b (beyond a).
    bool ahead(int32_t a, int32_t b, int32_t c) const {
        return (X_[c] - X_[a]) * (X_[b] - X_[a]) + (Y_[c] - Y_[a]) * (Y_[b] - Y_[a]) > 0;
    }

    void fix(int32_t a, int32_t b, bool boundary, int32_t owner) {
        const uint64_t k = edge_key(a, b);
        fixed_.insert(k);
        if (boundary) {
            ++count_[k];
            owner_.emplace(k, owner);
        }
    }

    // a-c as a side, where c is a neighbour of a on the segment (a side already, or reached
    // by flips when not).
    bool fix_through(int32_t a, int32_t c, bool boundary, int32_t owner,
                     std::array<int32_t, 2>& crossed) {
        int32_t t, i;
        if (find_side(a, c, t, i)) {
            fix(a, c, boundary, owner);
            return true;
        }
        return insert_constraint(a, c, boundary, owner, crossed);
    }

    int index_of(int32_t t, int32_t v) const {
        const Tri& tr = T_[size_t(t)];
        return tr.v[0] == v ? 0 : tr.v[1] == v ? 1 : 2;
    }
    // The index i of triangle t whose opposite side joins a and b.
    int side_index(int32_t t, int32_t a, int32_t b) const {
        const Tri& tr = T_[size_t(t)];
        for (int i = 0; i < 3; ++i)
            if (tr.v[i] != a && tr.v[i] != b) return i;
        return 0;
    }

    template <class F> void for_each_around(int32_t a, F f) const {
        const int32_t t0 = vt_[size_t(a)];
        int32_t t = t0;
        // Counter-clockwise around a: across the side from a to the corner after it.
        do {
            const int i = index_of(t, a);
            f(t, i);
            t = T_[size_t(t)].nb[prev3(i)];
        } while (t >= 0 && t != t0);
        if (t == t0) return;
        // A corner of the enclosing triangle: the other way from the start as well.
        t = T_[size_t(t0)].nb[next3(index_of(t0, a))];
        while (t >= 0) {
            const int i = index_of(t, a);
            f(t, i);
            t = T_[size_t(t)].nb[next3(i)];
        }
    }

    bool find_side(int32_t a, int32_t b, int32_t& t, int32_t& i) const {
        t = -1;
        for_each_around(a, [&](int32_t u, int ia) {
            if (t >= 0) return;
            const Tri& tr = T_[size_t(u)];
            if (tr.v[next3(ia)] == b)
                t = u, i = prev3(ia);
            else if (tr.v[prev3(ia)] == b)
                t = u, i = next3(ia);
        });
        return t >= 0;
    }

    void set_nb(int32_t t, int32_t old, int32_t now) {
        if (t < 0) return;
        Tri& tr = T_[size_t(t)];
        for (int i = 0; i < 3; ++i)
            if (tr.nb[i] == old) tr.nb[i] = now;
    }

    int32_t add(const Tri& tr) {
        T_.push_back(tr);
        dead_.push_back(0);
        return int32_t(T_.size()) - 1;
    }

    void touch(int32_t t) {
        for (int32_t v : T_[size_t(t)].v) vt_[size_t(v)] = t;
    }

    int32_t locate(int32_t p) {
        int32_t t = (last_ >= 0 && size_t(last_) < T_.size() && !dead_[size_t(last_)]) ? last_ : 0;
        while (dead_[size_t(t)]) ++t;
        const size_t cap = 4 * T_.size() + 16;
        int rot = 0;
        for (size_t step = 0; step < cap; ++step) {
            const Tri& tr = T_[size_t(t)];
            int32_t to = -2;
            for (int k = 0; k < 3; ++k) {
                const int i = (k + rot) % 3;
                if (orient(tr.v[next3(i)], tr.v[prev3(i)], p) < 0) {
                    to = tr.nb[i];
                    break;
                }
            }
            rot = (rot + 1) % 3;
            if (to == -2) return t;
            if (to < 0) break;
            t = to;
        }
        // The walk did not settle: every triangle in turn.
        for (size_t u = 0; u < T_.size(); ++u) {
            if (dead_[u]) continue;
            const Tri& tr = T_[u];
            bool in = true;
            for (int i = 0; i < 3 && in; ++i) in = orient(tr.v[next3(i)], tr.v[prev3(i)], p) >= 0;
            if (in) return int32_t(u);
        }
        return 0;
    }

    void split_inside(int32_t t, int32_t p) {
        const Tri old = T_[size_t(t)];
        const int32_t a = old.v[0], b = old.v[1], c = old.v[2];
        const int32_t na = old.nb[0], nbb = old.nb[1], nc = old.nb[2];
        const int32_t t1 = add({{b, c, p}, {-1, -1, na}});
        const int32_t t2 = add({{c, a, p}, {-1, -1, nbb}});
        T_[size_t(t)] = {{a, b, p}, {t1, t2, nc}};
        T_[size_t(t1)].nb[0] = t2, T_[size_t(t1)].nb[1] = t;
        T_[size_t(t2)].nb[0] = t, T_[size_t(t2)].nb[1] = t1;
        set_nb(na, t, t1);
        set_nb(nbb, t, t2);
        touch(t), touch(t1), touch(t2);
        legalize({{t, p}, {t1, p}, {t2, p}});
    }

    void split_side(int32_t t, int i, int32_t p) {
        const Tri old = T_[size_t(t)];
        const int32_t a = old.v[i], b = old.v[next3(i)], c = old.v[prev3(i)];
        const int32_t t_ca = old.nb[next3(i)], t_ab = old.nb[prev3(i)];
        const int32_t u = old.nb[i];
        if (u < 0) { // on the enclosing triangle's side: cannot happen for points inside it
            split_inside(t, p);
            return;
        }
        const Tri ou = T_[size_t(u)];
        const int j = side_index(u, b, c);
        const int32_t d = ou.v[j];
        // u = (c, b, d) counter-clockwise: the corner after d is c.
        const int32_t u_bd = ou.nb[ou.v[next3(j)] == c ? next3(j) : prev3(j)];
        const int32_t u_dc = ou.nb[ou.v[next3(j)] == c ? prev3(j) : next3(j)];
        const int32_t t1 = add({{a, p, c}, {-1, t_ca, t}});
        const int32_t u1 = add({{p, b, d}, {u_bd, u, t}});
        T_[size_t(t)] = {{a, b, p}, {u1, t1, t_ab}};
        T_[size_t(u)] = {{c, p, d}, {u1, u_dc, t1}};
        T_[size_t(t1)].nb[0] = u;
        set_nb(t_ca, t, t1);
        set_nb(u_bd, u, u1);
        // A side split in two keeps what it was, on both halves.
        const uint64_t k = edge_key(b, c);
        if (fixed_.count(k)) {
            fixed_.insert(edge_key(b, p)), fixed_.insert(edge_key(p, c));
            if (const auto it = count_.find(k); it != count_.end()) {
                count_[edge_key(b, p)] += it->second, count_[edge_key(p, c)] += it->second;
                owner_.emplace(edge_key(b, p), owner_[k]);
                owner_.emplace(edge_key(p, c), owner_[k]);
            }
        }
        touch(t), touch(t1), touch(u), touch(u1);
        legalize({{t, p}, {t1, p}, {u, p}, {u1, p}});
    }

    // Exchanges the diagonal of triangles t and its neighbour across the side opposite corner
    // i: (p, b, c) and (c, b, d) become (p, b, d) and (p, d, c). Returns the second triangle.
    int32_t flip(int32_t t, int i) {
        const Tri ot = T_[size_t(t)];
        const int32_t p = ot.v[i], b = ot.v[next3(i)], c = ot.v[prev3(i)];
        const int32_t n_cp = ot.nb[next3(i)], n_pb = ot.nb[prev3(i)];
        const int32_t u = ot.nb[i];
        const Tri ou = T_[size_t(u)];
        const int j = side_index(u, b, c);
        const int32_t d = ou.v[j];
        const bool c_after_d = ou.v[next3(j)] == c;
        const int32_t n_bd = ou.nb[c_after_d ? next3(j) : prev3(j)];
        const int32_t n_dc = ou.nb[c_after_d ? prev3(j) : next3(j)];
        T_[size_t(t)] = {{p, b, d}, {n_bd, u, n_pb}};
        T_[size_t(u)] = {{p, d, c}, {n_dc, n_cp, t}};
        set_nb(n_bd, u, t);
        set_nb(n_cp, t, u);
        touch(t), touch(u);
        return u;
    }

    // Delaunay flips around a corner: entries (triangle, corner), the side opposite the corner
    // tested against the triangle beyond it.
    void legalize(std::initializer_list<std::pair<int32_t, int32_t>> start) {
        std::vector<std::pair<int32_t, int32_t>> stack(start.begin(), start.end());
        size_t guard = 0;
        while (!stack.empty() && ++guard < 1000000) {
            auto [t, p] = stack.back();
            stack.pop_back();
            const Tri& tr = T_[size_t(t)];
            if (tr.v[0] != p && tr.v[1] != p && tr.v[2] != p) continue;
            const int i = index_of(t, p);
            const int32_t u = tr.nb[i];
            if (u < 0) continue;
            const int32_t b = tr.v[next3(i)], c = tr.v[prev3(i)];
            if (is_fixed(b, c)) continue;
            const int32_t d = T_[size_t(u)].v[side_index(u, b, c)];
            if (incircle_sign(X_[p], Y_[p], X_[b], Y_[b], X_[c], Y_[c], X_[d], Y_[d],
                              kCircleMargin) <= 0)
                continue;
            // An exact check that the quadrilateral is convex: the filter alone decides the
            // circle, not the validity of the flip.
            if (!segments_cross(X_[p], Y_[p], X_[d], Y_[d], X_[b], Y_[b], X_[c], Y_[c])) continue;
            const int32_t w = flip(t, i);
            stack.push_back({t, p});
            stack.push_back({w, p});
        }
    }

    // Flips the sides that cross a-e away: each flip of a convex quadrilateral, one that is not
    // convex waits until its neighbours have moved. Returns the new sides that do not cross.
    std::vector<std::array<int32_t, 2>> flip_away(int32_t a, int32_t e,
                                                  std::vector<std::array<int32_t, 2>>& cut) {
        std::deque<std::array<int32_t, 2>> queue(cut.begin(), cut.end());
        std::vector<std::array<int32_t, 2>> made;
        size_t guard = 0;
        const size_t limit = 64 * (queue.size() + 1) * (queue.size() + 1);
        while (!queue.empty() && ++guard < limit) {
            const auto [r, l] = queue.front();
            queue.pop_front();
            int32_t t, i;
            if (!find_side(r, l, t, i)) continue;
            const int32_t u = T_[size_t(t)].nb[i];
            const int32_t p = T_[size_t(t)].v[i];
            const int32_t d = T_[size_t(u)].v[side_index(u, r, l)];
            if (!segments_cross(X_[p], Y_[p], X_[d], Y_[d], X_[r], Y_[r], X_[l], Y_[l])) {
                queue.push_back({r, l});
                continue;
            }
            flip(t, i);
            if (segments_cross(X_[a], Y_[a], X_[e], Y_[e], X_[p], Y_[p], X_[d], Y_[d]))
                queue.push_back({p, d});
            else if (!((p == a && d == e) || (p == e && d == a)))
                made.push_back({p, d});
        }
        return made;
    }
};

} // namespace

RegionTriangulation triangulate_region(std::span<const double> x, std::span<const double> y,
                                       std::span<const std::array<int32_t, 2>> boundary,
                                       std::span<const std::array<int32_t, 3>> keep) {
    RegionTriangulation out;
    const int32_t n = int32_t(std::min(x.size(), y.size()));
    // One vertex for the points at one place.
    std::vector<int32_t> same(static_cast<size_t>(n), 0);
    {
        struct Hash {
            size_t operator()(const std::pair<double, double>& p) const {
                uint64_t a, b;
                std::memcpy(&a, &p.first, 8), std::memcpy(&b, &p.second, 8);
                return size_t(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C15ull));
            }
        };
        std::unordered_map<std::pair<double, double>, int32_t, Hash> at;
        at.reserve(size_t(n) * 2);
        for (int32_t p = 0; p < n; ++p) {
            // +0 and -0 are one place.
            const auto key = std::make_pair(x[size_t(p)] + 0.0, y[size_t(p)] + 0.0);
            same[size_t(p)] = at.emplace(key, p).first->second;
        }
    }
    const auto valid = [n](int32_t p) { return p >= 0 && p < n; };

    // Every point of a closed set of chains ends an even number of segments.
    std::vector<int32_t> degree(size_t(n), 0), last_segment(size_t(n), -1);
    for (size_t s = 0; s < boundary.size(); ++s) {
        const auto [a0, b0] = boundary[s];
        if (!valid(a0) || !valid(b0)) continue;
        const int32_t a = same[size_t(a0)], b = same[size_t(b0)];
        if (a == b) continue;
        ++degree[size_t(a)], ++degree[size_t(b)];
        last_segment[size_t(a)] = last_segment[size_t(b)] = int32_t(s);
    }
    for (int32_t p = 0; p < n; ++p)
        if (degree[size_t(p)] % 2 != 0) {
            out.fault = RegionTriangulation::Fault::Open;
            out.point = p, out.segment = last_segment[size_t(p)];
            out.x = x[size_t(p)], out.y = y[size_t(p)];
            return out;
        }

    Triangulator tr(x.subspan(0, size_t(n)), y.subspan(0, size_t(n)));
    tr.reserve(size_t(n));
    // Points in the caller's order (the mesh programs list them along the contours and the grid's
    // columns, so each is found near the one before); an order of their own would follow the
    // last digits of the coordinates and the triangulation with it.
    std::vector<int32_t> order;
    for (int32_t p = 0; p < n; ++p)
        if (same[size_t(p)] == p) order.push_back(p);
    for (int32_t p : order) (void)tr.insert_point(p);

    // The boundary, then the sides of the kept triangles. A point within two units of the last
    // digit of single precision (at the largest coordinate) of a segment is on it, as a node
    // put on a contour to the rounding of its coordinates is: the segment passes through it,
    // rather than leaving a sliver between them.
    double reach = 0;
    for (int32_t p : order)
        reach = std::max({reach, std::fabs(x[size_t(p)]), std::fabs(y[size_t(p)])});
    reach *= 0x1p-22;
    std::array<int32_t, 2> crossed{};
    std::vector<std::pair<double, int32_t>> on;
    for (size_t s = 0; s < boundary.size(); ++s) {
        const auto [a0, b0] = boundary[s];
        if (!valid(a0) || !valid(b0)) continue;
        const int32_t a = same[size_t(a0)], b = same[size_t(b0)];
        if (a == b) continue;
        const double ax0 = x[size_t(a)], ay0 = y[size_t(a)];
        const double ex = x[size_t(b)] - ax0, ey = y[size_t(b)] - ay0, l2 = ex * ex + ey * ey;
        on.clear();
        for (int32_t p : order) {
            if (p == a || p == b) continue;
            const double px = x[size_t(p)] - ax0, py = y[size_t(p)] - ay0;
            const double along = px * ex + py * ey, across = px * ey - py * ex;
            if (along > 0 && along < l2 && across * across <= reach * reach * l2)
                on.push_back({along, p});
        }
        std::sort(on.begin(), on.end());
        on.push_back({l2, b});
        int32_t from = a;
        bool ok = true;
        for (const auto& [along, p] : on) {
            (void)along;
            if (!(ok = tr.insert_constraint(from, p, true, int32_t(s), crossed))) break;
            from = p;
        }
        if (ok) continue;
        out.fault = RegionTriangulation::Fault::Crossing;
        out.segment = int32_t(s), out.other = tr.owner_of(crossed[0], crossed[1]);
        // Where the two cross.
        const double ax = x[size_t(a)], ay = y[size_t(a)], bx = x[size_t(b)], by = y[size_t(b)];
        const double cx = x[size_t(crossed[0])], cy = y[size_t(crossed[0])];
        const double dx = x[size_t(crossed[1])], dy = y[size_t(crossed[1])];
        const double den = (bx - ax) * (dy - cy) - (by - ay) * (dx - cx);
        const double t = den != 0 ? ((cx - ax) * (dy - cy) - (cy - ay) * (dx - cx)) / den : 0.5;
        out.x = ax + t * (bx - ax), out.y = ay + t * (by - ay);
        return out;
    }
    std::vector<char> sound(keep.size(), 0);
    for (size_t k = 0; k < keep.size(); ++k) {
        int32_t v[3];
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            ok = ok && valid(keep[k][size_t(i)]);
            v[i] = ok ? same[size_t(keep[k][size_t(i)])] : -1;
        }
        if (!ok || v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
        if (nearly_flat(x, y, v)) continue;
        bool all = true;
        for (int i = 0; i < 3; ++i)
            all = tr.insert_constraint(v[i], v[(i + 1) % 3], false, -1, crossed) && all;
        sound[k] = all;
    }

    tr.free_sliver_sides();
    // The region's faces: kept triangles first, in their order.
    std::vector<std::array<int32_t, 3>> faces = tr.region();
    const auto triple = [](std::array<int32_t, 3> t) {
        std::sort(t.begin(), t.end());
        return (uint64_t(uint32_t(t[0])) * 0x9E3779B1u) ^ (uint64_t(uint32_t(t[1])) << 21) ^
               (uint64_t(uint32_t(t[2])) << 42);
    };
    const auto same_set = [](std::array<int32_t, 3> a, std::array<int32_t, 3> b) {
        std::sort(a.begin(), a.end()), std::sort(b.begin(), b.end());
        return a == b;
    };
    std::unordered_multimap<uint64_t, size_t> index;
    for (size_t f = 0; f < faces.size(); ++f) index.emplace(triple(faces[f]), f);
    std::vector<char> used(faces.size(), 0);
    for (size_t k = 0; k < keep.size(); ++k) {
        if (!sound[k]) continue;
        const std::array<int32_t, 3> v = {same[size_t(keep[k][0])], same[size_t(keep[k][1])],
                                          same[size_t(keep[k][2])]};
        const auto [lo, hi] = index.equal_range(triple(v));
        for (auto it = lo; it != hi; ++it)
            if (!used[it->second] && same_set(faces[it->second], v)) {
                used[it->second] = 1;
                out.triangles.push_back(v); // in its own order of corners
                ++out.kept;
                break;
            }
    }
    for (size_t f = 0; f < faces.size(); ++f)
        if (!used[f]) out.triangles.push_back(faces[f]);
    return out;
}

} // namespace korvid::felib
