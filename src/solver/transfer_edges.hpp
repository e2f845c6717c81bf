// Transfer (Robin) edges of the plane field elements: which edges of an element carry a
// boundary coefficient, and the three-point rule along an edge.
#pragma once

#include <cstdint>

namespace korvid::solver::fields {

// Node positions (1-based, ascending) of the element's transfer nodes.
struct TransferList {
    int32_t k = 0;
    int32_t pos[9] = {};
    void add(int32_t p) {
        if (k < 9) pos[k++] = p;
    }
};

// Edges as triples of node positions (ends, then the midside node; 0 for a two-node edge).
struct EdgeList {
    int32_t count = 0;
    int32_t edge[8][3] = {};
};

// The transfer edges of element ie with nne nodes (3, 4, 6, 8; none for 9 or one node), its
// transfer nodes of DOF kind `kind` in list. A side on the model's boundary whose nodes are
// transfer nodes and nodes whose value is held (a convecting face that ends at a held corner)
// transfers too, up to the held node: coeff, the coefficients by node position, gets there the
// mean of the side's transfer nodes'.
void find_transfer_edges(int32_t ie, int32_t nne, const TransferList& list, EdgeList& edges,
                         int32_t kind, double* coeff);

// One point of the edge rule: the edge's shape functions (ends first, midside last) and the
// point weight times the length Jacobian.
struct EdgePoint {
    int32_t n = 2;
    double N[3] = {};
    double wj = 0.0;
};
// The three Gauss-Legendre points of an edge whose node coordinates are taken from x, y at
// the edge's positions.
void edge_points(const int32_t edge[3], const double* x, const double* y, EdgePoint pts[3]);

// Value at an edge point interpolated from per-position values v (1-based positions at [p-1]).
inline double edge_value(const EdgePoint& pt, const int32_t edge[3], const double* v) {
    double s = 0.0;
    for (int32_t m = 0; m < pt.n; ++m) s += pt.N[m] * v[edge[m] - 1];
    return s;
}

} // namespace korvid::solver::fields
