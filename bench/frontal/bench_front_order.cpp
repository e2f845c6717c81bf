// bench-front-order: the frontal solve of models whose elements come in any order, and of the
// largest models the node capacity allows, as SOLVE and DSOLVE solve them: the front, the store
// and the time, and the error against the linear field between two held faces. `--heat N` solves
// one square of N x N cells alone and gives the rate of its eliminations, for profiling.
#include "core/model_area.hpp"
#include "core/model_file.hpp"
#include "felib/frontal.hpp"
#include "felib/elimination_order.hpp"
#include "felib/frontal_crew.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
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
    int32_t front = 0, order_front = 0, own_front = 0; // listed; of the order taken; the own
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
    f.order_front = last_front_info().best_front;
    f.own_front = last_front_info().own_front;
    for (int32_t nd = 0; nd < g.nn; ++nd)
        f.error =
            std::max(f.error, std::fabs(double(x[size_t(nd)]) - (1 - g.xs[size_t(nd)] / g.n)));
    return f;
}

void line(const char* what, const Figures& f) {
    std::printf("  %-34s status %d  front %5d  store %11lld words  %8.3f s  error %.1e\n", what,
                f.status, f.front, static_cast<long long>(f.store), f.seconds, f.error);
}

// ---- meshes of the mesh programs ---------------------------------------------------------
// The unit square meshed by VOSKAM (MRG), GRELTAN (MCT) and ZENTIK (MND) into 3-node
// triangles, as kvd hands the model to them; then conduction on the mesh as the program gave
// it, the same elements shuffled, and the in-order grid, with T = 1 at x = 0 and 0 at x = 1.

struct Mesh {
    std::vector<double> x, y;
    std::vector<int32_t> tri; // three nodes an element
    std::vector<int32_t> kode;
    std::vector<float> x0;
    std::vector<double> k; // 3 x 3 an element
    int32_t ne() const { return int32_t(tri.size() / 3); }
};
const Mesh* g_mesh = nullptr;

void tri_edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
              int32_t* idof) {
    nne = 3;
    iact = 1;
    for (int a = 0; a < 3; ++a) {
        nodes[a] = g_mesh->tri[size_t((ie - 1) * 3 + a)];
        ndofn[a] = 1;
        idof[a] = nodes[a] < 0 ? -nodes[a] : nodes[a];
    }
}

void tri_elmat(int32_t mode, int32_t ie, int32_t, int32_t, int32_t, double* estif, double* erhs) {
    if (mode != 0) return;
    std::copy_n(&g_mesh->k[size_t(ie - 1) * 9], 9, estif);
    std::fill_n(erhs, 3, 0.0);
}

void finish_mesh(Mesh& m) {
    const size_t nn = m.x.size();
    m.kode.assign(nn, 0);
    m.x0.assign(nn, 0.0f);
    for (size_t i = 0; i < nn; ++i) {
        if (m.x[i] < 1e-6) m.kode[i] = -1, m.x0[i] = 1.0f;
        if (m.x[i] > 1 - 1e-6) m.kode[i] = -1;
    }
    m.k.assign(size_t(m.ne()) * 9, 0.0);
    for (int32_t e = 0; e < m.ne(); ++e) {
        const int32_t* t = &m.tri[size_t(e) * 3];
        double b[3], c[3];
        for (int a = 0; a < 3; ++a) {
            const int32_t p = t[(a + 1) % 3] - 1, q = t[(a + 2) % 3] - 1;
            b[a] = m.y[size_t(p)] - m.y[size_t(q)];
            c[a] = m.x[size_t(q)] - m.x[size_t(p)];
        }
        const double area2 = std::fabs(b[0] * c[1] - b[1] * c[0]);
        for (int a = 0; a < 3; ++a)
            for (int d = 0; d < 3; ++d)
                m.k[size_t(e) * 9 + size_t(a + 3 * d)] = (b[a] * b[d] + c[a] * c[d]) / (2 * area2);
    }
}

// FMFRIN and FMFRON, the elimination alone: a solve that could keep the factors of the one
// before would time its substitution only.
Figures solve_mesh(const Mesh& given) {
    Mesh m = given;
    g_mesh = &m;
    std::vector<float> x = m.x0;
    std::vector<int32_t> ipoint(size_t(m.ne())), nnode(size_t(m.ne()), 3);
    for (int32_t e = 0; e < m.ne(); ++e) ipoint[size_t(e)] = 3 * e;
    const auto t0 = std::chrono::steady_clock::now();
    FMFRIN(1, tri_edof, m.tri.data(), ipoint.data(), nnode.data(), m.ne(), int32_t(m.x.size()));
    const FrontStatus st = FMFRON(0, 1, tri_edof, m.kode.data(), x.data(), m.ne(), 1e-12f, 15, 0,
                                  tri_elmat, int32_t(m.x.size()));
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.status = int(st);
    f.front = last_front_info().max_front;
    f.store = last_front_info().store_words;
    for (size_t i = 0; i < m.x.size(); ++i)
        f.error = std::max(f.error, std::fabs(double(x[i]) - (1 - m.x[i])));
    return f;
}

// The best of a few solves, so that the machine's load falls on every mesh alike.
Figures best_of(const Mesh& m, int runs) {
    Figures best = solve_mesh(m);
    for (int k = 1; k < runs; ++k) {
        const Figures f = solve_mesh(m);
        if (f.seconds < best.seconds) best = f;
    }
    return best;
}

void set_items(const char* keyword, std::initializer_list<float> items) {
    using namespace korvid::core;
    Keyword.set(keyword);
    int32_t k = 0;
    for (float v : items) {
        ++k;
        ItemReal(k) = v;
        ItemInt(k) = std::fabs(v) > 1.0e6f ? 0 : int32_t(std::floor(v + 0.5f));
    }
    ItemCount = k;
}

// The square's contour, or (nodes > 0) a grid of nodes x nodes points on it.
void square_model(int nodes) {
    using namespace korvid::core;
    clear_area();
    ENDC = 99999;
    const float p[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    NPT = 4, NCR = 4, NCONT = 1, NCONTC(1) = 4;
    for (int32_t i = 1; i <= 4; ++i) {
        XPT(i) = p[i - 1][0], YPT(i) = p[i - 1][1];
        ICR(1, i) = i, ICR(2, i) = i % 4 + 1, NCRP(i) = 2;
        ICRCT(i, 1) = i;
    }
    setr(261, 0.001f); // TOL
    for (int j = 0; j < nodes; ++j)
        for (int i = 0; i < nodes; ++i) {
            const int32_t n = ND + 1;
            ND = n;
            XND(n) = float(i) / float(nodes - 1), YND(n) = float(j) / float(nodes - 1), ZND(n) = 0;
        }
}

// The last line of a file.
std::string last_line(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "r");
    std::string last, line;
    if (!f) return last;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n') {
            line += char(c);
        } else if (!line.empty()) {
            last = line;
            line.clear();
        }
    }
    std::fclose(f);
    return line.empty() ? last : line;
}

// Runs the mesh program in folder on the model as it stands; the mesh it made, empty when it
// failed (why: what it said last).
Mesh run_mesher(const std::filesystem::path& folder, const std::string& program, std::string& why) {
    using namespace korvid::core;
    Mesh m;
    const std::filesystem::path model = folder / "$KALVEN.BIN";
    std::FILE* f = std::fopen(model.c_str(), "wb");
    if (!f || !WRITEBIN(f, 0)) {
        if (f) std::fclose(f);
        return m;
    }
    std::fclose(f);
    const std::string bin =
        std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/" + program;
    const std::string cmd =
        "cd '" + folder.string() + "' && '" + bin + "' < /dev/null > console.txt 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        why = last_line(folder / "console.txt");
        return m;
    }
    clear_area();
    f = std::fopen(model.c_str(), "rb");
    if (!f) return m;
    int32_t err = 0;
    READBIN(f, err);
    std::fclose(f);
    if (err != 0) return m;
    for (int32_t n = 1; n <= ND; ++n) m.x.push_back(XND(n)), m.y.push_back(YND(n));
    for (int32_t e = 1; e <= NE; ++e) {
        if (MUE(e) != 3) continue;
        for (int32_t k = 1; k <= 3; ++k) m.tri.push_back(IUE(LUE(e) + k));
    }
    finish_mesh(m);
    return m;
}

Mesh shuffled(const Mesh& m, unsigned seed) {
    Mesh s = m;
    std::vector<int32_t> order(size_t(m.ne()));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 rng(seed);
    std::shuffle(order.begin(), order.end(), rng);
    for (size_t e = 0; e < order.size(); ++e) {
        std::copy_n(&m.tri[size_t(order[e]) * 3], 3, &s.tri[e * 3]);
        std::copy_n(&m.k[size_t(order[e]) * 9], 9, &s.k[e * 9]);
    }
    return s;
}

// The in-order grid of n x n squares, each cut into two triangles.
Mesh grid_mesh(int n) {
    Mesh m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) m.x.push_back(double(i) / n), m.y.push_back(double(j) / n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i + 1, b = a + 1, c = a + n + 2, d = a + n + 1;
            for (int32_t v : {a, b, c, a, c, d}) m.tri.push_back(v);
        }
    finish_mesh(m);
    return m;
}

void mesh_programs() {
    char tmpl[] = "/tmp/bench-front-order-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    const std::filesystem::path folder = tmpl;
    struct Run {
        const char* what;
        const char* program;
        const char* keyword;
        std::initializer_list<float> items;
        int nodes; // of the node grid the program triangulates, 0: the contour only
    };
    // MRG: NCT, NGX, NGY, NNE, NIN, NSMO, NREF, WBND, CONTROL; MCT: NCT, NGX, NGY, NNE, NIN;
    // MND: first node, last node, step, NNE, NIN, CONTROL.
    const Run runs[] = {
        {"MRG (VOSKAM) 48 x 48", "VOSKAM", "MRG", {1, 48, 48, 3, 0, 2, 0, 1.0f, 0.5f}, 0},
        {"MCT (GRELTAN) 70 x 70", "GRELTAN", "MCT", {1, 70, 70, 3, 0}, 0},
        {"MND (ZENTIK) 50 x 50 nodes", "ZENTIK", "MND", {1, 2500, 1, 3, 0, 0.5f}, 50}};
    std::printf("mesh programs, unit square, 3-node conduction, FMFRON (best of 3), each beside "
                "the in-order grid of as many nodes:\n");
    for (const Run& r : runs) {
        square_model(r.nodes);
        set_items(r.keyword, r.items);
        std::string why;
        const Mesh m = run_mesher(folder, r.program, why);
        if (m.tri.empty()) {
            std::printf("  %-34s no mesh: %s\n", r.what, why.empty() ? "none made" : why.c_str());
            continue;
        }
        const int side = std::max(1, int(std::lround(std::sqrt(double(m.x.size())))) - 1);
        const Mesh grid = grid_mesh(side);
        const Figures g = best_of(grid, 3);
        const Figures a = best_of(m, 3), b = best_of(shuffled(m, 7), 3);
        std::printf("  %-34s %6zu nodes %6d elements\n", r.what, m.x.size(), m.ne());
        line("  as the program numbered them", a);
        line("  elements shuffled", b);
        char what[64];
        std::snprintf(what, sizeof what, "  in-order grid %d x %d (%zu nodes)", side, side,
                      grid.x.size());
        line(what, g);
        std::printf("    front %.2f x (shuffled %.2f x), time %.2f x (shuffled %.2f x) the "
                    "in-order grid's\n",
                    double(a.front) / std::max(g.front, 1), double(b.front) / std::max(g.front, 1),
                    a.seconds / g.seconds, b.seconds / g.seconds);
    }
    std::filesystem::remove_all(folder);
}

} // namespace

// Where threads start to win on wider fronts than the plane grids give: bricks of n^3 cells
// eliminated by FMFRON on 1, 2, 4 and 8 threads in turn, each count's best time.
void brick_threads(int runs) {
    std::printf("threads: FMFRON on n x n x n bricks, best of %d rounds (s)\n", runs);
    const int counts[] = {1, 2, 4, 8};
    for (int n : {12, 16, 20, 24}) {
        const Grid g = make_grid(n, 3, 0);
        double best[4] = {1e300, 1e300, 1e300, 1e300};
        int32_t front = 0;
        for (int k = 0; k < runs; ++k)
            for (int c = 0; c < 4; ++c) {
                korvid::felib::detail::set_front_threads(counts[c]);
                Grid h = g;
                g_grid = &h;
                std::vector<float> x = h.x0;
                std::vector<int32_t> ipoint(size_t(h.ne)), nnode(size_t(h.ne), h.npe);
                for (int32_t e = 0; e < h.ne; ++e) ipoint[size_t(e)] = h.npe * e;
                const auto t0 = std::chrono::steady_clock::now();
                FMFRIN(1, edof, h.konec.data(), ipoint.data(), nnode.data(), h.ne, h.nn);
                if (FMFRON(0, 1, edof, h.kode.data(), x.data(), h.ne, 1e-12f, 15, 0, elmat, h.nn) !=
                    kFrontSolved)
                    std::printf("  n=%d: not solved\n", n);
                best[c] = std::min(
                    best[c],
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                front = last_front_info().max_front;
            }
        std::printf("  n=%2d front %4d:", n, int(front));
        for (int c = 0; c < 4; ++c) std::printf("  %d: %.4f", counts[c], best[c]);
        std::printf("\n");
        std::fflush(stdout);
    }
    korvid::felib::detail::set_front_threads(1);
}

// The front of the elimination order over grids of 4-node cells numbered along their long
// side, across it, and at random (nodes and elements): the goal is the front of the grid
// numbered across its narrow side, within 10 %.
void strip_fronts() {
    std::printf("order: the front of the elimination order taken, 4-node cells\n");
    struct Case {
        int nx, ny;
        bool shuffled;
    };
    for (const Case c : {Case{299, 36, false}, Case{36, 299, false}, Case{299, 132, false},
                         Case{132, 299, false}, Case{100, 100, true}, Case{299, 36, true}}) {
        ElementGraph g, across;
        g.nvars = across.nvars = (c.nx + 1) * (c.ny + 1);
        std::vector<int32_t> node(size_t(g.nvars)), cells(size_t(c.nx * c.ny));
        std::iota(node.begin(), node.end(), 0);
        std::iota(cells.begin(), cells.end(), 0);
        std::mt19937 rng(61);
        if (c.shuffled) {
            std::shuffle(node.begin(), node.end(), rng);
            std::shuffle(cells.begin(), cells.end(), rng);
        }
        const auto cell = [&](ElementGraph& to, int i, int j, const std::vector<int32_t>& id) {
            const int32_t a = j * (c.nx + 1) + i;
            for (const int32_t v : {a, a + 1, a + c.nx + 2, a + c.nx + 1})
                to.vars.push_back(id[size_t(v)]);
            to.start.push_back(int64_t(to.vars.size()));
        };
        std::vector<int32_t> same(size_t(g.nvars));
        std::iota(same.begin(), same.end(), 0);
        for (const int32_t k : cells) cell(g, k % c.nx, k / c.nx, node);
        // Numbered across the narrow side: rows of the narrow side, one after the other.
        if (c.nx >= c.ny)
            for (int i = 0; i < c.nx; ++i)
                for (int j = 0; j < c.ny; ++j) cell(across, i, j, same);
        else
            for (int j = 0; j < c.ny; ++j)
                for (int i = 0; i < c.nx; ++i) cell(across, i, j, same);
        const auto t0 = std::chrono::steady_clock::now();
        const EliminationOrder o = elimination_order(g);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::vector<int32_t> own(size_t(across.elements()));
        std::iota(own.begin(), own.end(), 0);
        const int32_t best = front_of_order(across, own);
        std::printf("  %3d x %3d cells%s: front %d (own order %d), numbered across %d, order "
                    "found in %.1f ms\n",
                    c.nx, c.ny, c.shuffled ? " numbered at random" : "", o.front, o.own_front,
                    best, ms);
        std::printf("goal front of %d x %d%s within 1.1 x of the grid numbered across: %s "
                    "(%.2f)\n",
                    c.nx, c.ny, c.shuffled ? " at random" : "",
                    o.front <= 1.1 * best ? "met" : "NOT met", double(o.front) / best);
    }
}

// One grid of n x n 4-node cells solved by FMFRON (or FDFRON) `count` times on one thread:
// the front (with the order's and the elements' own), the multiply-adds of its eliminations
// and their rate over the best whole call; a road for a profiler (callgrind, perf) to the
// elimination alone.
void heat_rate(int n, bool dbl, int count) {
    Grid h = make_grid(n, 2, 0);
    g_grid = &h;
    korvid::felib::detail::set_front_threads(1);
    std::vector<int32_t> ipoint(size_t(h.ne)), nnode(size_t(h.ne), h.npe);
    for (int32_t e = 0; e < h.ne; ++e) ipoint[size_t(e)] = h.npe * e;
    double best = 1e300, error = 0;
    for (int run = 0; run < count; ++run) {
        std::vector<float> x = h.x0;
        const auto t0 = std::chrono::steady_clock::now();
        FMFRIN(1, edof, h.konec.data(), ipoint.data(), nnode.data(), h.ne, h.nn);
        const FrontStatus st = (dbl ? FDFRON : FMFRON)(0, 1, edof, h.kode.data(), x.data(), h.ne,
                                                       1e-12f, 15, 0, elmat, h.nn);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (st != kFrontSolved) std::printf("  status %d\n", int(st));
        for (int32_t nd = 0; nd < h.nn; ++nd)
            error = std::max(error,
                             std::fabs(double(x[size_t(nd)]) - (1 - h.xs[size_t(nd)] / h.n)));
    }
    const FrontInfo info = last_front_info();
    std::printf("heat %d x %d 4-node, %s: front %d (the order's %d, the own order's %d), %d "
                "eliminations, %.4g multiply-adds, best %.4f s = %.2f G a second, error %.1e\n",
                n, n, dbl ? "FDFRON" : "FMFRON", info.max_front, info.best_front, info.own_front,
                info.eliminated, double(info.updates), best, double(info.updates) / best * 1e-9,
                error);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--heat") { // --heat N [double] [count]
        heat_rate(argc > 2 ? std::atoi(argv[2]) : 141,
                  argc > 3 && std::string(argv[3]) == "double",
                  argc > 4 ? std::max(1, std::atoi(argv[4])) : 5);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--order") {
        strip_fronts();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--meshes") {
        mesh_programs();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--threads") {
        brick_threads(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
        return 0;
    }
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
        // The square as generated is numbered across its side of n + 1 nodes: the order keeps
        // that front; the listed one adds the fully summed equations the pivot rule lets wait
        // (NDELAY, 15 here) before it eliminates.
        if (m.dim == 2)
            std::printf("goal %s as generated: the order's front the grid's own (%d across): %s "
                        "(order %d, the elements' own %d; listed %d with the %d waiting)\n",
                        m.what, m.n + 1, s.order_front <= m.n + 1 ? "met" : "NOT met",
                        s.order_front, s.own_front, s.front, s.front - s.order_front);
    }
    strip_fronts();
    mesh_programs();
    brick_threads(3);
    return 0;
}
