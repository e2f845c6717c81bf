// bench-front-order: the frontal solve of models whose elements come in any order, and of the
// largest models the node capacity allows, as SOLVE and DSOLVE solve them: the front, the store
// and the time, and the error against the linear field between two held faces.
#include "felib/frontal.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

using namespace korvid::felib;

namespace {

// A grid of unit cells, 2-D (4-node) or 3-D (8-node), conduction with k = 1; T = 1 held at
// x = 0 and 0 at x = n.
struct Grid {
    int n = 0, dim = 2, npe = 4;
    int32_t nn = 0, ne = 0;
    std::vector<int32_t> konec, kode;
    std::vector<float> x0;
    std::vector<double> xs; // x of each node
    std::vector<double> k;  // the element matrix, the same for every cell
};
const Grid* g_grid = nullptr;

// The element matrix of a unit cell by Gauss integration, two points a direction.
std::vector<double> cell_matrix(int dim) {
    const int npe = dim == 2 ? 4 : 8;
    std::vector<double> k(size_t(npe * npe), 0.0);
    const double gp[2] = {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)};
    const int pts = dim == 2 ? 4 : 8;
    for (int p = 0; p < pts; ++p) {
        const double q[3] = {gp[p & 1], gp[(p >> 1) & 1], dim == 3 ? gp[(p >> 2) & 1] : 0.5};
        const double w = dim == 2 ? 0.25 : 0.125;
        double grad[8][3];
        for (int a = 0; a < npe; ++a) {
            // Corner a at (ca, cb, cc): bits as node_of below orders them.
            const int c[3] = {(a == 1 || a == 2 || a == 5 || a == 6) ? 1 : 0,
                              (a == 2 || a == 3 || a == 6 || a == 7) ? 1 : 0, a >= 4 ? 1 : 0};
            double f[3];
            for (int d = 0; d < 3; ++d) f[d] = c[d] ? q[d] : 1 - q[d];
            for (int d = 0; d < dim; ++d) {
                double v = c[d] ? 1 : -1;
                for (int e = 0; e < dim; ++e)
                    if (e != d) v *= f[e];
                grad[a][d] = v;
            }
        }
        for (int a = 0; a < npe; ++a)
            for (int b = 0; b < npe; ++b) {
                double v = 0;
                for (int d = 0; d < dim; ++d) v += grad[a][d] * grad[b][d];
                k[size_t(a + npe * b)] += w * v;
            }
    }
    return k;
}

Grid make_grid(int n, int dim, unsigned shuffle_seed, unsigned node_seed = 0) {
    Grid g;
    g.n = n, g.dim = dim, g.npe = dim == 2 ? 4 : 8;
    const int m = n + 1;
    g.nn = dim == 2 ? m * m : m * m * m;
    g.ne = dim == 2 ? n * n : n * n * n;
    std::vector<int32_t> label(size_t(g.nn));
    std::iota(label.begin(), label.end(), 1);
    if (node_seed) {
        std::mt19937 rng(node_seed);
        std::shuffle(label.begin(), label.end(), rng);
    }
    const auto id = [&](int i, int j, int l) { return label[size_t((l * m + j) * m + i)]; };
    std::vector<int32_t> cells(size_t(g.ne));
    std::iota(cells.begin(), cells.end(), 0);
    if (shuffle_seed) {
        std::mt19937 rng(shuffle_seed);
        std::shuffle(cells.begin(), cells.end(), rng);
    }
    for (int32_t c : cells) {
        const int i = c % n, j = (c / n) % n, l = dim == 2 ? 0 : c / (n * n);
        const int32_t v[8] = {
            id(i, j, l),     id(i + 1, j, l),     id(i + 1, j + 1, l),     id(i, j + 1, l),
            id(i, j, l + 1), id(i + 1, j, l + 1), id(i + 1, j + 1, l + 1), id(i, j + 1, l + 1)};
        for (int a = 0; a < g.npe; ++a) g.konec.push_back(v[a]);
    }
    g.kode.assign(size_t(g.nn), 0);
    g.x0.assign(size_t(g.nn), 0.0f);
    g.xs.assign(size_t(g.nn), 0.0);
    for (int32_t at = 0; at < g.nn; ++at) {
        const int32_t nd = label[size_t(at)];
        const int i = at % m;
        g.xs[size_t(nd - 1)] = i;
        if (i == 0) g.kode[size_t(nd - 1)] = -1, g.x0[size_t(nd - 1)] = 1.0f;
        if (i == n) g.kode[size_t(nd - 1)] = -1, g.x0[size_t(nd - 1)] = 0.0f;
    }
    g.k = cell_matrix(dim);
    return g;
}

void edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
          int32_t* idof) {
    const Grid& g = *g_grid;
    nne = g.npe;
    iact = 1;
    for (int a = 0; a < g.npe; ++a) {
        nodes[a] = g.konec[size_t((ie - 1) * g.npe + a)];
        ndofn[a] = 1;
        idof[a] = nodes[a] < 0 ? -nodes[a] : nodes[a];
    }
}

void elmat(int32_t mode, int32_t, int32_t, int32_t neqe, int32_t, double* estif, double* erhs) {
    if (mode != 0) return;
    std::copy_n(g_grid->k.data(), size_t(neqe * neqe), estif);
    std::fill_n(erhs, neqe, 0.0);
}

struct Figures {
    int status = 0;
    int32_t front = 0;
    int64_t store = 0;
    double seconds = 0, error = 0;
};

Figures solve(const Grid& g, FrontPrecision p) {
    g_grid = &g;
    std::vector<float> x = g.x0;
    FrontAccuracy acc;
    const auto t0 = std::chrono::steady_clock::now();
    const FrontStatus st =
        solve_measured(p, 1, edof, g.kode.data(), x.data(), g.ne, 1e-12f, 15, elmat, g.nn, acc);
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.status = int(st);
    f.front = last_front_info().max_front;
    f.store = last_front_info().store_words;
    for (int32_t nd = 0; nd < g.nn; ++nd)
        f.error =
            std::max(f.error, std::fabs(double(x[size_t(nd)]) - (1 - g.xs[size_t(nd)] / g.n)));
    return f;
}

void line(const char* what, const Figures& f) {
    std::printf("  %-34s status %d  front %5d  store %11lld words  %8.3f s  error %.1e\n", what,
                f.status, f.front, static_cast<long long>(f.store), f.seconds, f.error);
}

} // namespace

int main() {
    std::printf("bench-front-order: elements in any order, and models at the node capacity\n");
    {
        const Grid own = make_grid(140, 2, 0), shuffled = make_grid(140, 2, 7),
                   both = make_grid(140, 2, 8, 9);
        const Figures a = solve(own, FrontPrecision::Single);
        const Figures b = solve(shuffled, FrontPrecision::Single);
        const Figures c = solve(both, FrontPrecision::Single);
        std::printf("heat 140 x 140 4-node (19,881 nodes), SOLVE:\n");
        line("elements in order", a);
        line("elements shuffled", b);
        line("elements and nodes shuffled", c);
        std::printf("goal shuffled front within 1.5 x of the in-order front: %s (%.2f)\n",
                    b.status == 0 && b.front <= 1.5 * a.front ? "met" : "NOT met",
                    double(b.front) / std::max(a.front, 1));
    }
    struct Big {
        const char* what;
        int n, dim;
    };
    for (const Big& m : {Big{"heat 199 x 199 4-node (40,000 nodes)", 199, 2},
                         Big{"heat 30 x 30 x 30 brick (29,791 nodes)", 30, 3}}) {
        const Grid g = make_grid(m.n, m.dim, 0);
        std::printf("%s:\n", m.what);
        const Figures s = solve(g, FrontPrecision::Single);
        const Figures d = solve(g, FrontPrecision::Double);
        line("SOLVE (single, refined)", s);
        line("DSOLVE (double)", d);
        std::printf("goal %s solves with SOLVE and DSOLVE: %s\n", m.what,
                    s.status == 0 && d.status == 0 && s.error < 1e-4 && d.error < 1e-4 ? "met"
                                                                                       : "NOT met");
    }
    return 0;
}
