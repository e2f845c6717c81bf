// Transfer (Robin) edges of the plane field elements.
#include "solver/transfer_edges.hpp"

#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "felib/shape_plane.hpp"
#include "solver/field_support.hpp"
#include "solver/run_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvid::solver::fields {

namespace {

int32_t node_at(int32_t e, int32_t i) { return std::abs(core::iue_at(core::LUE(e) + i)); }

// Corners of a plane element of n nodes in their order around it: 3 for the triangles (with
// or without their midside and centre nodes), 4 for the quadrilaterals; 0 for other forms.
int32_t corners_of(int32_t n) {
    if (n == 3 || n == 6 || n == 7) return 3;
    if (n == 4 || n == 8 || n == 9) return 4;
    return 0;
}

// The mesh's corner uses and the sides of its plane elements, kept while the connectivity stays
// as it was: it is checked once per pass over the elements, which the element numbers tell as
// they start again from below.
struct SideIndex {
    uint64_t key = 0;
    int32_t ne = -1;
    int32_t last_ie = 0;
    std::vector<int32_t> corner_uses;                 // by node: among the first three nodes
    std::unordered_map<uint64_t, int32_t> side_count; // plane elements having a side a-b

    static uint64_t side(int32_t a, int32_t b) {
        if (a > b) std::swap(a, b);
        return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
    }
    int32_t sharing(int32_t a, int32_t b) const {
        const auto it = side_count.find(side(a, b));
        return it == side_count.end() ? 0 : it->second;
    }
};

bool plane_kind(int32_t e) {
    const int32_t kind = core::EGTAB(core::egroup_of(e), core::kEgEname);
    return kind == kPLANE2D || kind == kFLOW2D;
}

// A fingerprint of the connectivity: node counts, kinds and node numbers of every element.
uint64_t connectivity_key(int32_t ne) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int64_t v) { h = (h ^ uint64_t(v)) * 1099511628211ull; };
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t n = core::MUE(e);
        mix(n);
        mix(plane_kind(e));
        for (int32_t i = 1; i <= std::min(std::abs(n), 20); ++i) mix(node_at(e, i));
    }
    return h;
}

const SideIndex& side_index(int32_t ie) {
    static SideIndex x;
    const int32_t ne = std::clamp<int32_t>(core::NE, 0, core::kMaxElements);
    const bool new_pass = ie <= x.last_ie || ne != x.ne;
    x.last_ie = ie;
    if (!new_pass) return x;
    const uint64_t key = connectivity_key(ne);
    if (key == x.key && ne == x.ne) return x;
    x.key = key;
    x.ne = ne;
    // Sized to the model's nodes, grown to any node an element names beyond.
    x.corner_uses.assign(size_t(std::clamp<int32_t>(core::ND, 0, core::kMaxNodes)) + 1, 0);
    x.side_count.clear();
    for (int32_t e = 1; e <= ne; ++e) {
        const int32_t n = std::abs(core::MUE(e));
        for (int32_t i = 1; i <= std::min(n, 3); ++i) {
            const int32_t node = node_at(e, i);
            if (node < 1 || node > core::kMaxNodes) continue;
            if (size_t(node) >= x.corner_uses.size()) x.corner_uses.resize(size_t(node) + 1, 0);
            ++x.corner_uses[size_t(node)];
        }
        const int32_t c = core::MUE(e) > 0 && plane_kind(e) ? corners_of(n) : 0;
        for (int32_t i = 1; i <= c; ++i)
            ++x.side_count[SideIndex::side(node_at(e, i), node_at(e, i % c + 1))];
    }
    return x;
}

int32_t corner_uses(const SideIndex& x, int32_t n) {
    return n >= 1 && size_t(n) < x.corner_uses.size() ? x.corner_uses[size_t(n)] : 0;
}

void push(EdgeList& edges, int32_t a, int32_t b, int32_t c) {
    if (edges.count >= 8) return;
    int32_t* t = edges.edge[edges.count++];
    t[0] = a, t[1] = b, t[2] = c;
}

void triangle_edges(int32_t ie, const SideIndex& x, const TransferList& l, EdgeList& edges) {
    if (l.k == 2) {
        push(edges, l.pos[0], l.pos[1], 0);
        return;
    }
    for (int32_t j = 1; j <= 3; ++j) {
        if (corner_uses(x, node_at(ie, l.pos[j - 1])) != 1) continue;
        const int32_t r = j % 3 + 1, s = r % 3 + 1;
        push(edges, l.pos[j - 1], l.pos[r - 1], 0);
        push(edges, l.pos[j - 1], l.pos[s - 1], 0);
        return;
    }
    // No corner belongs to this element alone: every side is a candidate.
    for (int32_t j = 1; j <= 3; ++j) push(edges, j, j % 3 + 1, 0);
}

void quad_edges(const TransferList& l, EdgeList& edges) {
    if (l.k == 2) {
        push(edges, l.pos[0], l.pos[1], 0);
        return;
    }
    const int32_t a = l.pos[0], b = l.pos[1], c = l.pos[2];
    if (a == 1 && b == 2 && c == 3) {
        push(edges, 1, 2, 0);
        push(edges, 2, 3, 0);
    } else if (a == 2 && b == 3 && c == 4) {
        push(edges, 2, 3, 0);
        push(edges, 3, 4, 0);
    } else if (a == 1 && b == 3 && c == 4) {
        push(edges, 3, 4, 0);
        push(edges, 4, 1, 0);
    } else if (a == 1 && b == 2 && c == 4) {
        push(edges, 1, 2, 0);
        push(edges, 4, 1, 0);
    }
}

// Quadratic elements: m = k div 2 edges, each named by a midside position of the list's upper
// part; positions there that are not midside nodes give no edge.
void midside_edges(int32_t nne, const TransferList& l, EdgeList& edges) {
    const int32_t corners = nne == 6 ? 3 : 4;
    const int32_t m = l.k / 2;
    for (int32_t i = 1; i <= m; ++i) {
        const int32_t at = m + 1 + i;
        if (at > l.k) break;
        const int32_t v = l.pos[at - 1];
        if (v <= corners || v > 2 * corners) continue;
        const int32_t a = v - corners;
        const int32_t b = v == 2 * corners ? 1 : v - corners + 1;
        push(edges, a, b, v);
    }
}

// A transfer edge is a side of the element on the model's boundary: its ends are neighbouring
// corners, and no other element has that side. Heat or mass taken through a diagonal of a
// quadrilateral or through a side two elements share would leave through the inside of the
// body (a triangle at a corner of a fin, whose two transfer nodes lie on its two outer faces,
// joins them by an inner side).
bool boundary_side(int32_t ie, int32_t corners, const SideIndex& x, const int32_t* edge) {
    const int32_t a = edge[0], b = edge[1];
    if (a < 1 || b < 1 || a > corners || b > corners) return false;
    if (b != a % corners + 1 && a != b % corners + 1) return false;
    return x.sharing(node_at(ie, a), node_at(ie, b)) <= 1;
}

// The sides on the model's boundary between transfer nodes and held nodes, with at least one
// of each, that no edge of `edges` covers: the end of a convecting face at a held corner. The
// held nodes take the mean coefficient of the side's transfer nodes. Before, such a side
// carried nothing, and the face convected only up to the last pair of transfer nodes.
void held_ends(int32_t ie, int32_t nne, const SideIndex& x, const TransferList& list,
               int32_t kind, double* coeff, EdgeList& edges) {
    const int32_t corners = corners_of(nne);
    const auto transfer = [&list](int32_t p) {
        return std::find(list.pos, list.pos + list.k, p) != list.pos + list.k;
    };
    for (int32_t i = 1; i <= corners; ++i) {
        const int32_t a = i, b = i % corners + 1, v = nne > corners ? corners + i : 0;
        bool covered = false;
        for (int32_t k = 0; k < edges.count && !covered; ++k) {
            const int32_t* t = edges.edge[k];
            covered = (t[0] == a && t[1] == b) || (t[0] == b && t[1] == a);
        }
        const int32_t side[3] = {a, b, v};
        if (covered || !boundary_side(ie, corners, x, side)) continue;
        int32_t transfers = 0, held = 0;
        double sum = 0;
        for (int32_t p : side) {
            if (p == 0) continue;
            if (transfer(p))
                ++transfers, sum += coeff[p - 1];
            else if (status_code(kind, node_at(ie, p)) < 0)
                ++held;
        }
        if (transfers == 0 || held == 0 || transfers + held != (v != 0 ? 3 : 2)) continue;
        for (int32_t p : side)
            if (p != 0 && !transfer(p)) coeff[p - 1] = sum / transfers;
        push(edges, a, b, v);
    }
}

} // namespace

void find_transfer_edges(int32_t ie, int32_t nne, const TransferList& list, EdgeList& edges,
                         int32_t kind, double* coeff) {
    edges.count = 0;
    if (list.k < 1 || (nne != 3 && nne != 4 && nne != 6 && nne != 8)) return;
    const SideIndex& x = side_index(ie);
    EdgeList found;
    if (list.k == 1)
        ; // one transfer node makes an edge only with a held neighbour
    else if (nne == 3)
        triangle_edges(ie, x, list, found);
    else if (nne == 4)
        quad_edges(list, found);
    else
        midside_edges(nne, list, found);
    for (int32_t k = 0; k < found.count; ++k)
        if (boundary_side(ie, corners_of(nne), x, found.edge[k]))
            push(edges, found.edge[k][0], found.edge[k][1], found.edge[k][2]);
    held_ends(ie, nne, x, list, kind, coeff, edges);
}

void edge_points(const int32_t edge[3], const double* x, const double* y, EdgePoint pts[3]) {
    // The third weight differs from the first in the seventh digit, as stored.
    static constexpr double kS[3] = {-0.77459666, 0.0, 0.77459666};
    static constexpr double kW[3] = {0.5555555, 0.8888888, 0.555555};
    const int32_t n = edge[2] != 0 ? 3 : 2;
    double ex[3], ey[3];
    for (int32_t m = 0; m < n; ++m) {
        ex[m] = x[edge[m] - 1];
        ey[m] = y[edge[m] - 1];
    }
    for (int32_t g = 0; g < 3; ++g) {
        double dn[3] = {}, dx[3] = {}, dy[3] = {};
        double det = 0.0;
        EdgePoint& p = pts[g];
        p.n = n;
        felib::FDCR(n, ex, ey, kS[g], p.N, dn, dx, dy, det);
        p.wj = kW[g] * det;
    }
}

} // namespace korvid::solver::fields
