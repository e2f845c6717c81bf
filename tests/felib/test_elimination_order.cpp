// The elimination order of the frontal solver over generated meshes taken in shuffled order:
// a permutation, a front near that of the mesh numbered across, and the elements' own order
// kept where it is good already.
#include "felib/elimination_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace korvid::felib;

namespace {

// A generated mesh: its elements as lists of node numbers (0 first).
struct Mesh {
    std::string what;
    int32_t nodes = 0;
    std::vector<std::vector<int32_t>> elements;
};

// nx x ny cells of quadrilaterals, or of two triangles each, or of 8-node quadrilaterals; the
// nodes numbered row by row.
Mesh plane(int nx, int ny, int kind) {
    Mesh m;
    m.what = std::to_string(nx) + "x" + std::to_string(ny) +
             (kind == 0   ? " quads"
              : kind == 1 ? " triangles"
                          : " 8-node quads");
    if (kind == 2) {
        // Corner rows and mid-side rows: (2nx+1) x (2ny+1) lattice without cell centres.
        const int w = 2 * nx + 1;
        std::vector<int32_t> id(size_t(w * (2 * ny + 1)), -1);
        for (int j = 0; j <= 2 * ny; ++j)
            for (int i = 0; i < w; ++i)
                if (!(i % 2 == 1 && j % 2 == 1)) id[size_t(j * w + i)] = m.nodes++;
        const auto at = [&](int i, int j) { return id[size_t(j * w + i)]; };
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int a = 2 * i, b = 2 * j;
                m.elements.push_back({at(a, b), at(a + 2, b), at(a + 2, b + 2), at(a, b + 2),
                                      at(a + 1, b), at(a + 2, b + 1), at(a + 1, b + 2),
                                      at(a, b + 1)});
            }
        return m;
    }
    m.nodes = (nx + 1) * (ny + 1);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            if (kind == 0) {
                m.elements.push_back({a, b, c, d});
            } else {
                m.elements.push_back({a, b, c});
                m.elements.push_back({a, c, d});
            }
        }
    return m;
}

Mesh brick(int n) {
    Mesh m;
    m.what = std::to_string(n) + "^3 bricks";
    const int s = n + 1;
    m.nodes = s * s * s;
    const auto id = [&](int i, int j, int k) { return (k * s + j) * s + i; };
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                m.elements.push_back({id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k),
                                      id(i, j + 1, k), id(i, j, k + 1), id(i + 1, j, k + 1),
                                      id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)});
    return m;
}

// A braced portal frame of 2-node members meshed member after member, the bracing last, and
// beside it a separate plate: two parts of the graph.
Mesh frame_and_plate() {
    Mesh m;
    m.what = "frame and plate";
    for (int i = 0; i < 40; ++i) m.elements.push_back({i, i + 1});
    m.elements.push_back({0, 25});
    m.nodes = 41;
    const Mesh p = plane(12, 9, 0);
    for (const auto& e : p.elements) {
        std::vector<int32_t> v = e;
        for (int32_t& n : v) n += m.nodes;
        m.elements.push_back(v);
    }
    m.nodes += p.nodes;
    return m;
}

// The graph of the mesh's elements in `order`, each node standing for `dofs` unknowns numbered
// node by node; node numbers renumbered by `renumber` when it is not empty.
ElementGraph graph(const Mesh& m, const std::vector<int32_t>& order, int dofs,
                   const std::vector<int32_t>& renumber = {}) {
    ElementGraph g;
    g.nvars = m.nodes * dofs;
    for (int32_t e : order) {
        for (int32_t n : m.elements[size_t(e)]) {
            const int32_t v = renumber.empty() ? n : renumber[size_t(n)];
            for (int d = 0; d < dofs; ++d) g.vars.push_back(v * dofs + d);
        }
        g.start.push_back(int64_t(g.vars.size()));
    }
    return g;
}

std::vector<int32_t> identity(size_t n) {
    std::vector<int32_t> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

int32_t front_taken(const ElementGraph& g) {
    const EliminationOrder o = elimination_order(g);
    if (o.order.empty()) return front_of_order(g, identity(size_t(g.elements())));
    return front_of_order(g, o.order);
}

TEST(EliminationOrder, FrontOfAnOrderCountsTheUnknownsBetweenFirstAndLastElement) {
    // A strip of 5 quadrilaterals numbered along it: 4 nodes, then 2 in and 2 out each time.
    const Mesh m = plane(5, 1, 0);
    const ElementGraph g = graph(m, identity(m.elements.size()), 1);
    EXPECT_EQ(front_of_order(g, identity(5)), 4);
    // Taken 0, 2, 4, 1, 3: 0 leaves its two outer nodes behind it, 2 and 4 bring four each.
    EXPECT_EQ(front_of_order(g, {0, 2, 4, 1, 3}), 10);
}

// Seeded shuffles of every mesh, with one and three unknowns a node: the order is a
// permutation of the elements, its front within 1.5 times that of the mesh as numbered (nodes
// numbered well), and within 2 times where the nodes are numbered at random too.
TEST(EliminationOrder, ShuffledMeshesGetTheFrontOfTheMeshNumberedAcross) {
    std::vector<Mesh> meshes = {plane(30, 30, 0), plane(60, 8, 0),  plane(8, 60, 0),
                                plane(20, 20, 1), plane(15, 25, 2), brick(8),
                                frame_and_plate()};
    std::mt19937 rng(4301);
    for (const Mesh& m : meshes) {
        for (const int dofs : {1, 3}) {
            const std::vector<int32_t> own = identity(m.elements.size());
            const int32_t in_order = front_taken(graph(m, own, dofs));
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE(m.what + ", " + std::to_string(dofs) + " DOFs, round " +
                             std::to_string(round));
                std::vector<int32_t> shuffled = own;
                std::shuffle(shuffled.begin(), shuffled.end(), rng);
                const ElementGraph g = graph(m, shuffled, dofs);
                const EliminationOrder o = elimination_order(g);
                ASSERT_EQ(o.order.size(), m.elements.size());
                std::vector<int32_t> sorted = o.order;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sorted, own);
                EXPECT_EQ(o.front, front_of_order(g, o.order));
                EXPECT_LE(o.front, 1.5 * in_order) << "numbered across: " << in_order;

                std::vector<int32_t> renumber = identity(size_t(m.nodes));
                std::shuffle(renumber.begin(), renumber.end(), rng);
                const ElementGraph r = graph(m, shuffled, dofs, renumber);
                EXPECT_LE(front_taken(r), 2.0 * in_order) << "numbered across: " << in_order;
            }
        }
    }
}

// A mesh numbered across keeps its own order (its answer stays the one it always was); one
// numbered along its long side is taken across.
TEST(EliminationOrder, AGoodOwnOrderIsKept) {
    const Mesh across = plane(8, 60, 0);
    const ElementGraph g = graph(across, identity(across.elements.size()), 1);
    EXPECT_TRUE(elimination_order(g).order.empty());
    const Mesh along = plane(60, 8, 0);
    const ElementGraph h = graph(along, identity(along.elements.size()), 1);
    const EliminationOrder o = elimination_order(h);
    EXPECT_FALSE(o.order.empty());
    // Along: a row of 61 nodes and the next element's two; across, 9 and 2.
    EXPECT_EQ(o.own_front, 63);
    EXPECT_LE(o.front, 1.5 * 11);
    // Asked again for the same graph, the order kept is given.
    EXPECT_EQ(elimination_order(h).order, o.order);
}

// A strip numbered along its long side, or a grid numbered at random (nodes and elements), is
// swept across its narrow side: the front is within 10 % of the grid numbered across it for
// quadrilaterals and 8-node cells, with one and three unknowns a node. Triangles whose
// diagonals all lean one way are reached across their diagonals sooner than along them, so
// the levels a sweep follows lean too: within 20 % there.
TEST(EliminationOrder, StripsAndShuffledGridsAreSweptAcrossTheirNarrowSide) {
    struct Case {
        int nx, ny, kind;
        bool shuffled;
        double within = 1.1;
    };
    std::mt19937 rng(6301);
    for (const Case c : {Case{120, 16, 0, false}, Case{120, 45, 0, false}, Case{90, 12, 1, false, 1.2},
                         Case{60, 10, 2, false}, Case{40, 40, 0, true}, Case{60, 60, 1, true, 1.2},
                         Case{120, 16, 0, true}, Case{24, 24, 2, true}}) {
        // The same cells numbered across the narrow side: the transposed grid in its own order.
        const Mesh m = plane(c.nx, c.ny, c.kind), across = plane(c.ny, c.nx, c.kind);
        for (const int dofs : {1, 3}) {
            SCOPED_TRACE(m.what + (c.shuffled ? " shuffled, " : ", ") + std::to_string(dofs) +
                         " DOFs");
            std::vector<int32_t> order = identity(m.elements.size()), renumber;
            if (c.shuffled) {
                renumber = identity(size_t(m.nodes));
                std::shuffle(order.begin(), order.end(), rng);
                std::shuffle(renumber.begin(), renumber.end(), rng);
            }
            const int32_t best =
                front_of_order(graph(across, identity(across.elements.size()), dofs),
                               identity(across.elements.size()));
            EXPECT_LE(front_taken(graph(m, order, dofs, renumber)), c.within * best)
                << "numbered across: " << best;
        }
    }
}

// The order taken is the one the rule names, whatever shortcuts find it: of the reducing order
// and the elements taken by their lowest and by their highest unknown, the first with the
// smallest front, where that front is below 4/5 of the own order's and more than 8 below it.
// Over seeded meshes shuffled in part or whole (so that the reducing order's front lies on
// either side of the limit) and random graphs of several parts.
TEST(EliminationOrder, TheOrderTakenIsTheOneTheRuleNames) {
    const auto by_key = [](const ElementGraph& g, bool lowest) {
        std::vector<int32_t> key(size_t(g.elements()));
        for (size_t e = 0; e < key.size(); ++e) {
            const auto first = g.vars.begin() + g.start[e], last = g.vars.begin() + g.start[e + 1];
            key[e] = first == last ? (lowest ? INT32_MAX : -1)
                                   : (lowest ? *std::min_element(first, last)
                                             : *std::max_element(first, last));
        }
        std::vector<int32_t> order = identity(key.size());
        std::stable_sort(order.begin(), order.end(),
                         [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
        return order;
    };
    std::mt19937 rng(5113);
    std::vector<ElementGraph> graphs;
    for (const Mesh& m : {plane(24, 10, 0), plane(10, 24, 0), plane(12, 12, 1), brick(5)})
        for (const int moved : {0, 2, 10, 40, 1000}) {
            std::vector<int32_t> order = identity(m.elements.size());
            for (int k = 0; k < moved && k < int(order.size()); ++k)
                std::swap(order[rng() % order.size()], order[rng() % order.size()]);
            graphs.push_back(graph(m, order, 1));
        }
    for (int k = 0; k < 40; ++k) {
        ElementGraph g;
        g.nvars = 20 + int32_t(rng() % 200);
        const int ne = int(rng() % 250);
        for (int e = 0; e < ne; ++e) {
            for (int n = 1 + int(rng() % 8); n-- > 0;) g.vars.push_back(int32_t(rng() % g.nvars));
            g.start.push_back(int64_t(g.vars.size()));
        }
        graphs.push_back(g);
    }
    int taken = 0;
    for (size_t i = 0; i < graphs.size(); ++i) {
        const ElementGraph& g = graphs[i];
        const int32_t own = front_of_order(g, identity(size_t(g.elements())));
        std::vector<int32_t> best = front_reducing_order(g);
        int32_t front = front_of_order(g, best);
        for (const bool lowest : {true, false}) {
            std::vector<int32_t> o = by_key(g, lowest);
            const int32_t f = front_of_order(g, o);
            if (f < front) front = f, best = std::move(o);
        }
        const bool take = int64_t(front) * 5 < int64_t(own) * 4 && own - front > 8;
        const EliminationOrder got = elimination_order(g);
        SCOPED_TRACE("graph " + std::to_string(i));
        EXPECT_EQ(got.own_front, own);
        EXPECT_EQ(got.order, take ? best : std::vector<int32_t>{});
        EXPECT_EQ(got.front, take ? front : own);
        taken += take;
    }
    // Both outcomes occur.
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, int(graphs.size()));
}

} // namespace
