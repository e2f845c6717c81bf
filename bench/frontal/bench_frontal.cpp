// bench-frontal: the frontal solvers against the sparse direct solvers a user would pick
// instead (CHOLMOD, UMFPACK, Eigen's SimplicialLDLT), on the same assembled systems of 2-D heat
// conduction and plane elasticity on n x n bilinear quadrilaterals, every solver on one thread,
// and single-precision FMFRON also with its front shared between all the threads it may use
// (KORVID_THREADS when it asks for more than one, else every core), the solvers taking turns so
// that each one's best time comes from the same stretch of load. Beside the times, the
// instructions of one solve of each at n = 141 counted by callgrind (the program run again with
// `--one NAME N`, which solves once, less the same run solving nothing), and the rate of the front
// update against one core's single-precision multiply-add peak. `--one NAME N COUNT` solves
// COUNT times, for a profiler; `--threads ROUNDS COLUMNS` sweeps the thread counts alone, with
// the flushes of COLUMNS columns and more shared (without it, from the solvers' own width).
#include "../whole_process.hpp"
#include "felib/frontal.hpp"
#include "felib/frontal_kernels.hpp"
#include "felib/frontal_pace.hpp"
#include "felib/frontal_text.hpp"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <cholmod.h>
#include <umfpack.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

using namespace korvid::felib;
namespace fs = std::filesystem;

namespace {

// ---- the model: mesh, element matrices with 2 x 2 Gauss points, prescribed values ---------

struct Model {
    int n = 0;   // elements per side
    int dpn = 1; // unknowns per node
    int nn = 0, ne = 0, ndof = 0;
    std::vector<int32_t> konec, ipoint, nnode;
    std::vector<float> ke; // per element: (4 dpn)^2 entries, column after column
    std::vector<float> fe; // per element: 4 dpn entries
    std::vector<int32_t> kode;
    std::vector<float> x0; // prescribed values, zero elsewhere
};

// Corner coordinates of node (i, j), mildly distorted so that the elements differ.
void node_xy(int i, int j, int n, double& x, double& y) {
    const double pi = 3.14159265358979323846;
    double s = double(i) / n, t = double(j) / n;
    x = s + 0.02 * std::sin(2 * pi * t) * std::sin(pi * s);
    y = t + 0.02 * std::sin(2 * pi * s) * std::sin(pi * t);
}

// Stiffness and load of one bilinear quadrilateral: heat conduction (dpn 1, unit conductivity
// and source) or plane stress (dpn 2, E = 1000, nu = 0.3, body force (0, -1)). A heat element
// with `capacity` > 0 is that of an implicit time step: the capacity matrix (unit heat capacity
// over the time step) added.
void element(const double xe[4], const double ye[4], int dpn, double* k, double* f,
             double capacity = 0) {
    const double xi[4] = {-1, 1, 1, -1}, eta[4] = {-1, -1, 1, 1};
    const double g = 1.0 / std::sqrt(3.0);
    const int m = 4 * dpn;
    std::fill(k, k + m * m, 0.0);
    std::fill(f, f + m, 0.0);
    const double E = 1000, nu = 0.3, c = E / (1 - nu * nu);
    const double D[3][3] = {{c, c * nu, 0}, {c * nu, c, 0}, {0, 0, c * (1 - nu) / 2}};
    for (int gp = 0; gp < 4; ++gp) {
        double s = xi[gp] * g, t = eta[gp] * g;
        double N[4], dNs[4], dNt[4];
        for (int a = 0; a < 4; ++a) {
            N[a] = 0.25 * (1 + xi[a] * s) * (1 + eta[a] * t);
            dNs[a] = 0.25 * xi[a] * (1 + eta[a] * t);
            dNt[a] = 0.25 * eta[a] * (1 + xi[a] * s);
        }
        double J11 = 0, J12 = 0, J21 = 0, J22 = 0;
        for (int a = 0; a < 4; ++a) {
            J11 += dNs[a] * xe[a];
            J12 += dNs[a] * ye[a];
            J21 += dNt[a] * xe[a];
            J22 += dNt[a] * ye[a];
        }
        double det = J11 * J22 - J12 * J21;
        double dNx[4], dNy[4];
        for (int a = 0; a < 4; ++a) {
            dNx[a] = (J22 * dNs[a] - J12 * dNt[a]) / det;
            dNy[a] = (-J21 * dNs[a] + J11 * dNt[a]) / det;
        }
        if (dpn == 1) {
            for (int a = 0; a < 4; ++a) {
                f[a] += N[a] * det;
                for (int b = 0; b < 4; ++b)
                    k[a + 4 * b] +=
                        (dNx[a] * dNx[b] + dNy[a] * dNy[b] + capacity * N[a] * N[b]) * det;
            }
        } else {
            double B[3][8] = {};
            for (int a = 0; a < 4; ++a) {
                B[0][2 * a] = dNx[a];
                B[1][2 * a + 1] = dNy[a];
                B[2][2 * a] = dNy[a];
                B[2][2 * a + 1] = dNx[a];
                f[2 * a + 1] -= N[a] * det;
            }
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 8; ++j) {
                    double v = 0;
                    for (int p = 0; p < 3; ++p)
                        for (int q = 0; q < 3; ++q) v += B[p][i] * D[p][q] * B[q][j];
                    k[i + 8 * j] += v * det;
                }
        }
    }
}

Model build(int n, int dpn, double capacity = 0) {
    Model md;
    md.n = n;
    md.dpn = dpn;
    md.nn = (n + 1) * (n + 1);
    md.ne = n * n;
    md.ndof = md.nn * dpn;
    const int m = 4 * dpn;
    md.ke.resize(size_t(md.ne) * m * m);
    md.fe.resize(size_t(md.ne) * m);
    auto id = [&](int i, int j) { return j * (n + 1) + i + 1; };
    double k[64], f[8];
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int e = int(md.konec.size() / 4);
            md.ipoint.push_back(int32_t(md.konec.size()));
            md.nnode.push_back(4);
            const int ci[4] = {i, i + 1, i + 1, i}, cj[4] = {j, j, j + 1, j + 1};
            double xe[4], ye[4];
            for (int a = 0; a < 4; ++a) {
                md.konec.push_back(id(ci[a], cj[a]));
                node_xy(ci[a], cj[a], n, xe[a], ye[a]);
            }
            element(xe, ye, dpn, k, f, capacity);
            for (int q = 0; q < m * m; ++q) md.ke[size_t(e) * m * m + q] = float(k[q]);
            for (int q = 0; q < m; ++q) md.fe[size_t(e) * m + q] = float(f[q]);
        }
    md.kode.assign(size_t(md.ndof), 0);
    md.x0.assign(size_t(md.ndof), 0.0f);
    // Fixed on the side x = 0: temperature 1, or the displacements 0.
    for (int j = 0; j <= n; ++j)
        for (int d = 0; d < dpn; ++d) {
            int g = (id(0, j) - 1) * dpn + d;
            md.kode[size_t(g)] = -1;
            md.x0[size_t(g)] = dpn == 1 ? 1.0f : 0.0f;
        }
    return md;
}

// ---- the frontal solvers on the model --------------------------------------------------

const Model* g_model = nullptr;

void edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
          int32_t* idof) {
    const Model& md = *g_model;
    nne = 4;
    iact = 1;
    for (int a = 0; a < 4; ++a) {
        int32_t node = md.konec[size_t(md.ipoint[size_t(ie - 1)] + a)];
        nodes[a] = node;
        ndofn[a] = md.dpn;
        int32_t base = ((node < 0 ? -node : node) - 1) * md.dpn;
        for (int d = 0; d < md.dpn; ++d) idof[a + kMaxElementNodes * d] = base + d + 1;
    }
}

void elmat(int32_t mode, int32_t ie, int32_t, int32_t neqe, int32_t, double* estif, double* erhs) {
    if (mode != 0) return;
    const Model& md = *g_model;
    std::copy_n(&md.ke[size_t(ie - 1) * neqe * neqe], size_t(neqe * neqe), estif);
    std::copy_n(&md.fe[size_t(ie - 1) * neqe], size_t(neqe), erhs);
}

// ---- the reduced system for the peers: free unknowns only, double precision ------------

struct System {
    int n = 0;
    std::vector<int> free_of; // model DOF -> free index or -1
    std::vector<int> dof_of;  // free index -> model DOF
    std::vector<int> ap, ai;  // full CSC
    std::vector<double> ax;
    std::vector<double> b;
};

System reduce(const Model& md) {
    System s;
    s.free_of.assign(size_t(md.ndof), -1);
    for (int g = 0; g < md.ndof; ++g)
        if (md.kode[size_t(g)] >= 0) {
            s.free_of[size_t(g)] = s.n++;
            s.dof_of.push_back(g);
        }
    s.b.assign(size_t(s.n), 0.0);
    const int m = 4 * md.dpn;
    std::vector<std::vector<std::pair<int, double>>> cols(size_t(s.n));
    for (int e = 0; e < md.ne; ++e) {
        int g[8];
        for (int a = 0; a < 4; ++a)
            for (int d = 0; d < md.dpn; ++d)
                g[a * md.dpn + d] =
                    (md.konec[size_t(4 * e + a)] < 0 ? -md.konec[size_t(4 * e + a)]
                                                     : md.konec[size_t(4 * e + a)]) -
                    1;
        for (int a = 0; a < 4; ++a)
            for (int d = 0; d < md.dpn; ++d) g[a * md.dpn + d] = g[a * md.dpn + d] * md.dpn + d;
        for (int i = 0; i < m; ++i) {
            int fi = s.free_of[size_t(g[i])];
            if (fi < 0) continue;
            s.b[size_t(fi)] += md.fe[size_t(e) * m + i];
            for (int j = 0; j < m; ++j) {
                double kij = md.ke[size_t(e) * m * m + i + m * j];
                int fj = s.free_of[size_t(g[j])];
                if (fj < 0)
                    s.b[size_t(fi)] -= kij * md.x0[size_t(g[j])];
                else
                    cols[size_t(fj)].push_back({fi, kij});
            }
        }
    }
    s.ap.push_back(0);
    for (auto& c : cols) {
        std::sort(c.begin(), c.end(), [](auto& p, auto& q) { return p.first < q.first; });
        for (size_t k = 0; k < c.size();) {
            int r = c[k].first;
            double v = 0;
            for (; k < c.size() && c[k].first == r; ++k) v += c[k].second;
            s.ai.push_back(r);
            s.ax.push_back(v);
        }
        s.ap.push_back(int(s.ai.size()));
    }
    return s;
}

std::vector<double> multiply(const System& s, const std::vector<double>& x) {
    std::vector<double> y(size_t(s.n), 0.0);
    for (int j = 0; j < s.n; ++j)
        for (int k = s.ap[size_t(j)]; k < s.ap[size_t(j) + 1]; ++k)
            y[size_t(s.ai[size_t(k)])] += s.ax[size_t(k)] * x[size_t(j)];
    return y;
}

double norm(const std::vector<double>& v) {
    double t = 0;
    for (double a : v) t += a * a;
    return std::sqrt(t);
}

double residual(const System& s, const std::vector<double>& x) {
    std::vector<double> r = multiply(s, x);
    for (int i = 0; i < s.n; ++i) r[size_t(i)] = s.b[size_t(i)] - r[size_t(i)];
    return norm(r) / norm(s.b);
}

double forward_error(const std::vector<double>& x, const std::vector<double>& ref) {
    std::vector<double> d(x.size());
    for (size_t i = 0; i < x.size(); ++i) d[i] = x[i] - ref[i];
    return norm(d) / norm(ref);
}

// ---- the peers: analysis + factorisation + solve --------------------------------------

std::vector<double> solve_cholmod(const System& s) {
    cholmod_common c;
    cholmod_start(&c);
    size_t nnz = 0;
    for (int j = 0; j < s.n; ++j)
        for (int k = s.ap[size_t(j)]; k < s.ap[size_t(j) + 1]; ++k)
            if (s.ai[size_t(k)] <= j) ++nnz;
    cholmod_sparse* A =
        cholmod_allocate_sparse(size_t(s.n), size_t(s.n), nnz, 1, 1, 1, CHOLMOD_REAL, &c);
    int* p = static_cast<int*>(A->p);
    int* i = static_cast<int*>(A->i);
    double* v = static_cast<double*>(A->x);
    size_t w = 0;
    for (int j = 0; j < s.n; ++j) {
        p[j] = int(w);
        for (int k = s.ap[size_t(j)]; k < s.ap[size_t(j) + 1]; ++k)
            if (s.ai[size_t(k)] <= j) i[w] = s.ai[size_t(k)], v[w++] = s.ax[size_t(k)];
    }
    p[s.n] = int(w);
    cholmod_dense* B = cholmod_zeros(size_t(s.n), 1, CHOLMOD_REAL, &c);
    std::memcpy(B->x, s.b.data(), sizeof(double) * size_t(s.n));
    cholmod_factor* L = cholmod_analyze(A, &c);
    cholmod_factorize(A, L, &c);
    cholmod_dense* X = cholmod_solve(CHOLMOD_A, L, B, &c);
    std::vector<double> x(static_cast<double*>(X->x), static_cast<double*>(X->x) + s.n);
    cholmod_free_dense(&X, &c);
    cholmod_free_dense(&B, &c);
    cholmod_free_factor(&L, &c);
    cholmod_free_sparse(&A, &c);
    cholmod_finish(&c);
    return x;
}

std::vector<double> solve_umfpack(const System& s) {
    double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
    umfpack_di_defaults(control);
    void *sym = nullptr, *num = nullptr;
    std::vector<double> x(size_t(s.n));
    umfpack_di_symbolic(s.n, s.n, s.ap.data(), s.ai.data(), s.ax.data(), &sym, control, info);
    umfpack_di_numeric(s.ap.data(), s.ai.data(), s.ax.data(), sym, &num, control, info);
    umfpack_di_solve(UMFPACK_A, s.ap.data(), s.ai.data(), s.ax.data(), x.data(), s.b.data(), num,
                     control, info);
    umfpack_di_free_numeric(&num);
    umfpack_di_free_symbolic(&sym);
    return x;
}

std::vector<double> solve_eigen(const System& s) {
    Eigen::Map<const Eigen::SparseMatrix<double>> A(s.n, s.n, int(s.ax.size()), s.ap.data(),
                                                    s.ai.data(), s.ax.data());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt(A);
    Eigen::Map<const Eigen::VectorXd> b(s.b.data(), s.n);
    Eigen::VectorXd x = ldlt.solve(b);
    return std::vector<double>(x.data(), x.data() + s.n);
}

// Two steps of refinement on the CHOLMOD solution with residuals in long double.
std::vector<double> reference(const System& s) {
    std::vector<double> x = solve_cholmod(s);
    for (int step = 0; step < 2; ++step) {
        std::vector<long double> r(s.b.begin(), s.b.end());
        for (int j = 0; j < s.n; ++j)
            for (int k = s.ap[size_t(j)]; k < s.ap[size_t(j) + 1]; ++k)
                r[size_t(s.ai[size_t(k)])] -= (long double)s.ax[size_t(k)] * x[size_t(j)];
        System t = s;
        for (int i = 0; i < s.n; ++i) t.b[size_t(i)] = double(r[size_t(i)]);
        std::vector<double> d = solve_cholmod(t);
        for (int i = 0; i < s.n; ++i) x[size_t(i)] += d[size_t(i)];
    }
    return x;
}

// One core's single-precision multiply-add peak as measured: independent chains of fused
// multiply-adds, as many as keep the units busy, in the widest vectors the processor runs; the
// best of several tries, so that a try that lost its core to the machine's load does not count.
__attribute__((target("avx2,fma"))) double fma_loop_256(long iters) {
    typedef float V __attribute__((vector_size(32)));
    V a[12];
    for (int i = 0; i < 12; ++i) a[i] = V{} + float(i) * 1e-3f;
    const V m = V{} + 0.999999f, c = V{} + 1e-7f;
    for (long k = 0; k < iters; ++k)
#pragma GCC unroll 12
        for (int i = 0; i < 12; ++i) asm("vfmadd213ps %2, %1, %0" : "+x"(a[i]) : "x"(m), "x"(c));
    float s = 0;
    for (int i = 0; i < 12; ++i) s += a[i][0];
    return double(s);
}
__attribute__((target("avx512f"))) double fma_loop_512(long iters) {
    typedef float V __attribute__((vector_size(64)));
    V a[12];
    for (int i = 0; i < 12; ++i) a[i] = V{} + float(i) * 1e-3f;
    const V m = V{} + 0.999999f, c = V{} + 1e-7f;
    for (long k = 0; k < iters; ++k)
#pragma GCC unroll 12
        for (int i = 0; i < 12; ++i) asm("vfmadd213ps %2, %1, %0" : "+v"(a[i]) : "v"(m), "v"(c));
    float s = 0;
    for (int i = 0; i < 12; ++i) s += a[i][0];
    return double(s);
}

double measured_fma_peak() {
    __builtin_cpu_init();
    const bool wide = __builtin_cpu_supports("avx512f");
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return 0;
    const long iters = 2000000;
    double best = 0, sink = 0;
    for (int t = 0; t < 9; ++t) {
        const bool w = wide && (t & 1);
        const auto t0 = std::chrono::steady_clock::now();
        sink += w ? fma_loop_512(iters) : fma_loop_256(iters);
        const double sec =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::max(best, double(iters) * 12 * (w ? 16 : 8) / sec);
    }
    if (sink == 12345.0) std::printf(" ");
    return best;
}

// One core's single-precision multiply-add peak: 16 a cycle (one 512-bit or two 256-bit fused
// multiply-adds) at the clock the processor reports, or the measured one where it is more.
double g_measured_peak = 0, g_clock_peak = 0;
double fma_peak() {
    static const double measured = measured_fma_peak();
    g_measured_peak = measured;
    std::ifstream in("/proc/cpuinfo");
    double mhz = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("cpu MHz", 0) == 0)
            mhz = std::max(mhz, std::atof(line.c_str() + line.find(':') + 1));
    g_clock_peak = 16.0 * (mhz > 0 ? mhz * 1e6 : 2.445e9);
    return std::max(measured, g_clock_peak);
}

// The solvers `--one` runs, by name; "none" builds the model and its system and solves nothing.
const char* const kOne[] = {"none", "fmfron", "fdfron", "refined", "cholmod", "umfpack", "eigen"};

// One solve of heat n x n by the solver named, for callgrind to count; `repeat` solves of it
// for a profiler, which then sees the solver more than the start of the program.
int run_one(const std::string& name, int n, int repeat = 1) {
    Model md = build(n, 1);
    g_model = &md;
    System s = reduce(md);
    std::vector<float> x = md.x0;
    FrontAccuracy accuracy;
    FrontStatus st = kFrontSolved;
    detail::set_front_threads(1);
    for (int k = 0; k < repeat; ++k) {
        x = md.x0;
        if (name == "fmfron" || name == "fdfron" || name == "refined")
            FMFRIN(1, edof, md.konec.data(), md.ipoint.data(), md.nnode.data(), md.ne, md.nn);
        if (name == "fmfron" || name == "fdfron")
            st = (name == "fdfron" ? FDFRON : FMFRON)(0, 1, edof, md.kode.data(), x.data(), md.ne,
                                                      1e-12f, 15, 0, elmat, md.ndof);
        else if (name == "refined")
            st = solve_measured(FrontPrecision::Single, 1, edof, md.kode.data(), x.data(), md.ne,
                                1e-12f, 15, elmat, md.ndof, accuracy);
        else if (name == "cholmod")
            solve_cholmod(s);
        else if (name == "umfpack")
            solve_umfpack(s);
        else if (name == "eigen")
            solve_eigen(s);
        else if (name != "none")
            return 2;
    }
    return st == kFrontSolved ? 0 : 1;
}

// The instructions of one solve by `name` of heat n x n: the run of --one less the one that
// solves nothing (0 when callgrind is absent).
unsigned long long instructions(const std::string& name, int n) {
    static const std::string self = fs::canonical("/proc/self/exe").string();
    static const fs::path folder = fs::temp_directory_path();
    const auto count = [&](const std::string& what) {
        return korvid::bench::count_instructions(folder, {self, "--one", what, std::to_string(n)});
    };
    static unsigned long long none = 0;
    static int none_n = -1;
    if (none_n != n) none = count("none"), none_n = n;
    const unsigned long long all = count(name);
    return all > none && none > 0 ? all - none : 0;
}

// One solver of a case: how to run it once, and the solution of its last run over the free
// unknowns.
struct Entry {
    const char* name;
    std::function<void()> run;
    std::function<std::vector<double>()> solution;
    bool peer;
    double best = 1e300;
};

// Runs the solvers in turn, round after round, and keeps each one's best time: a change in the
// machine's load during the case then falls on all of them alike.
void time_in_rounds(std::vector<Entry>& entries, int runs) {
    for (int k = 0; k < runs; ++k)
        for (Entry& e : entries) {
            auto t0 = std::chrono::steady_clock::now();
            e.run();
            auto t1 = std::chrono::steady_clock::now();
            e.best = std::min(e.best, std::chrono::duration<double>(t1 - t0).count());
        }
}

// What a case measured: FMFRON's time over the fastest peer's on one thread and on all the
// threads the front may use, and the time of KALVEN's solve (FMFRON measured and refined) over
// FMFRON's alone.
struct CaseRatios {
    double one_thread;  // FMFRON's best time on one thread
    double all_threads; // and on all
    bool same_bits;     // both gave the same bits
    double rate;        // its multiply-adds a second on one thread
    double peer;
    double peer_all;
    double refined;
    double plain_error; // the plain elimination's, as the refinement measured it
};

// One case: the ratios of single-precision FMFRON's time to the fastest peer's and of the
// refined solve to FMFRON's.
CaseRatios run_case(const char* title, int n, int dpn, int runs, double capacity = 0) {
    Model md = build(n, dpn, capacity);
    g_model = &md;
    System s = reduce(md);
    std::vector<double> ref = reference(s);

    std::vector<float> xs, xd, xr, xt;
    FrontAccuracy accuracy;
    auto refined = [&] {
        xr = md.x0;
        FMFRIN(1, edof, md.konec.data(), md.ipoint.data(), md.nnode.data(), md.ne, md.nn);
        FrontStatus st = solve_measured(FrontPrecision::Single, 1, edof, md.kode.data(), xr.data(),
                                        md.ne, 1e-12f, 15, elmat, md.ndof, accuracy);
        if (st != kFrontSolved) std::printf("  status %d\n", int(st));
    };
    std::vector<double> xc, xu, xe;
    FrontInfo single, dbl;
    auto frontal = [&](bool use_double, std::vector<float>& x, FrontInfo& info) {
        x = md.x0;
        FMFRIN(1, edof, md.konec.data(), md.ipoint.data(), md.nnode.data(), md.ne, md.nn);
        FrontStatus st = (use_double ? FDFRON : FMFRON)(0, 1, edof, md.kode.data(), x.data(), md.ne,
                                                        1e-12f, 15, 0, elmat, md.ndof);
        info = last_front_info();
        if (st != kFrontSolved) std::printf("  status %d\n", int(st));
    };
    auto free_part = [&](const std::vector<float>& x) {
        std::vector<double> out(size_t(s.n));
        for (int i = 0; i < s.n; ++i) out[size_t(i)] = x[size_t(s.dof_of[size_t(i)])];
        return out;
    };
    if (detail::front_threads() == 1) detail::set_front_threads(0); // every core
    const int cores = detail::front_threads();
    const std::string threaded = "FMFRON, " + std::to_string(cores) + " threads";
    FrontInfo shared;
    auto alone = [&](auto solve) {
        detail::set_front_threads(1);
        solve();
        detail::set_front_threads(cores);
    };
    std::vector<Entry> entries = {
        {"FMFRON (single)", [&] { alone([&] { frontal(false, xs, single); }); },
         [&] { return free_part(xs); }, false},
        {threaded.c_str(), [&] { frontal(false, xt, shared); }, [&] { return free_part(xt); },
         false},
        {"FDFRON (double)", [&] { alone([&] { frontal(true, xd, dbl); }); },
         [&] { return free_part(xd); }, false},
        {"FMFRON refined", [&] { alone(refined); }, [&] { return free_part(xr); }, false},
        {"CHOLMOD", [&] { xc = solve_cholmod(s); }, [&] { return xc; }, true},
        {"UMFPACK", [&] { xu = solve_umfpack(s); }, [&] { return xu; }, true},
        {"Eigen SimplicialLDLT", [&] { xe = solve_eigen(s); }, [&] { return xe; }, true}};
    time_in_rounds(entries, runs);

    std::printf("%s n=%d: %d unknowns, front width %d, store words %lld (double %lld)\n", title, n,
                s.n, single.max_front, (long long)single.store_words, (long long)dbl.store_words);
    double best_peer = 1e300;
    for (const Entry& e : entries) {
        const std::vector<double> x = e.solution();
        std::printf("  %-22s %9.4f s   residual %9.2e   forward error %9.2e\n", e.name, e.best,
                    residual(s, x), forward_error(x, ref));
        if (e.peer) best_peer = std::min(best_peer, e.best);
    }
    const double ratio = entries[0].best / best_peer, ratio_all = entries[1].best / best_peer;
    std::printf("  frontal/best-peer time ratio: %.2f on one thread, %.2f on %d threads%s\n", ratio,
                ratio_all, cores, xs == xt ? " (the same bits)" : " (THE BITS DIFFER)");
    const double rate = double(single.updates) / entries[0].best;
    std::printf("  front update: %.3g multiply-adds, %.2f G a second on one thread = %.1f %% of "
                "the single-precision FMA peak\n",
                double(single.updates), rate * 1e-9, 100 * rate / fma_peak());
    const double refined_ratio = entries[3].best / entries[0].best;
    std::printf("  refined/plain FMFRON time ratio: %.2f (%d refinements, error before them "
                "%.1e)\n",
                refined_ratio, int(accuracy.steps), accuracy.initial_error);
    std::fflush(stdout);
    return {entries[0].best, entries[1].best, xs == xt,      rate,
            ratio,           ratio_all,       refined_ratio, accuracy.initial_error};
}

const char* const kSetNames[] = {"AVX-512", "AVX2", "plain x86-64"};

// Where threads start to win: FMFRON on heat n x n with 1, 2, 4, 8 and every thread, the
// counts taking turns round after round, each one's best and median time; flushes shared from
// `from` columns on (0: the solvers' own width), so that the width can be measured.
void thread_sweep(int runs, int from_columns = 0) {
    detail::set_shared_from(from_columns);
    const int all = [] {
        const int before = detail::front_threads();
        detail::set_front_threads(0);
        const int n = detail::front_threads();
        detail::set_front_threads(before);
        return n;
    }();
    std::vector<int> counts = {1, 2, 4, 8};
    if (all > 8) counts.push_back(all);
    std::printf("threads: FMFRON, heat n x n, best / median of %d rounds (s)\n", runs);
    int from = 0; // the smallest n from which on more threads were faster than one
    for (int n : {50, 70, 85, 100, 120, 141, 170, 200, 260}) {
        Model md = build(n, 1);
        g_model = &md;
        std::vector<std::vector<double>> t(counts.size());
        std::vector<float> x;
        int32_t front = 0;
        const int64_t shared_before = detail::shared_flushes();
        for (int k = 0; k < runs; ++k)
            for (size_t c = 0; c < counts.size(); ++c) {
                detail::set_front_threads(counts[c]);
                x = md.x0;
                const auto t0 = std::chrono::steady_clock::now();
                FMFRIN(1, edof, md.konec.data(), md.ipoint.data(), md.nnode.data(), md.ne, md.nn);
                if (FMFRON(0, 1, edof, md.kode.data(), x.data(), md.ne, 1e-12f, 15, 0, elmat,
                           md.ndof) != kFrontSolved)
                    std::printf("  n=%d: not solved\n", n);
                t[c].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                front = last_front_info().max_front;
            }
        std::printf("  n=%3d front %3d:", n, int(front));
        double best_many = 1e300;
        for (size_t c = 0; c < counts.size(); ++c) {
            std::sort(t[c].begin(), t[c].end());
            std::printf("  %2d: %.4f / %.4f", counts[c], t[c].front(), t[c][t[c].size() / 2]);
            if (c > 0) best_many = std::min(best_many, t[c].front());
        }
        const bool shared = detail::shared_flushes() > shared_before;
        std::printf("%s\n", shared ? "" : "  (no flush shared)");
        std::fflush(stdout);
        // Where no flush was shared every count ran on one thread: what differs is noise.
        if (shared && best_many < t[0].front()) {
            if (from == 0) from = n;
        } else {
            from = 0;
        }
    }
    double load[3] = {};
    if (getloadavg(load, 3) < 1) load[0] = -1;
    if (from > 0)
        std::printf("threads faster than one (best times) from n=%d on, on this machine at load "
                    "%.1f\n",
                    from, load[0]);
    else
        std::printf("threads faster than one (best times) at no n measured up to 260 where "
                    "flushes were shared, on this machine at load %.1f\n",
                    load[0]);
    detail::set_front_threads(1);
    detail::set_shared_from(0);
}

} // namespace

int main(int argc, char** argv) {
    // One thread for every solver: OpenBLAS and OpenMP read their settings when they are
    // loaded, so the program starts itself again with them in place. CHOLMOD's supernodal
    // factorisation asks OpenMP for a fixed number of threads; only the thread limit holds it.
    // The first start's OpenBLAS threads, which yield on their cores until the program starts
    // again, are the only threads a --one run has (FMFRON on one thread starts none): a profile
    // of the solver alone is taken with the three settings in place from the start.
    const char* t = std::getenv("OMP_THREAD_LIMIT");
    if (!t || std::strcmp(t, "1") != 0) {
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        setenv("OMP_NUM_THREADS", "1", 1);
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--one") == 0)
        return run_one(argv[2], std::atoi(argv[3]),
                       argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    if (argc >= 2 && std::strcmp(argv[1], "--threads") == 0) {
        thread_sweep(argc > 2 ? std::max(1, std::atoi(argv[2])) : 9,
                     argc > 3 ? std::atoi(argv[3]) : 0);
        return 0;
    }
    int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1) runs = 1;
    double ratio = 0, ratio_all = 0, rate = 0;
    // More threads faster than one from n = 100 on, and the same bits everywhere.
    bool threads_faster = true, same_bits = true;
    std::string thread_figures;
    // KALVEN's solve measured and refined against the plain elimination: on well-conditioned
    // systems (the plain answer within 0.1 %, as the time steps of a transient run) and on all.
    double worst_refined = 0, worst_well = 0;
    for (const auto& [title, n, dpn, capacity] :
         {std::tuple("heat", 50, 1, 0.0), std::tuple("heat", 100, 1, 0.0),
          std::tuple("heat", 141, 1, 0.0), std::tuple("elasticity", 50, 2, 0.0),
          std::tuple("elasticity", 70, 2, 0.0), std::tuple("heat time step 1E-3", 100, 1, 1e3),
          std::tuple("heat time step 1E-3", 141, 1, 1e3)}) {
        const CaseRatios r = run_case(title, n, dpn, runs, capacity);
        worst_refined = std::max(worst_refined, r.refined);
        if (r.plain_error <= 1e-3) worst_well = std::max(worst_well, r.refined);
        if (n == 141 && capacity == 0) ratio = r.peer, ratio_all = r.peer_all, rate = r.rate;
        same_bits = same_bits && r.same_bits;
        if (n >= 100) {
            threads_faster = threads_faster && r.all_threads < r.one_thread;
            char f[96];
            std::snprintf(f, sizeof f, "%s%s %d: %.4f / %.4f s", thread_figures.empty() ? "" : "; ",
                          title, n, r.all_threads, r.one_thread);
            thread_figures += f;
        }
    }

    // The largest model: the store grows with it, so that it is solved; where memory does not
    // allow that, the store's message and status, and X left as it was.
    Model big = build(200, 1);
    g_model = &big;
    std::vector<float> x = big.x0;
    FMFRIN(1, edof, big.konec.data(), big.ipoint.data(), big.nnode.data(), big.ne, big.nn);
    FrontStatus st =
        FMFRON(0, 1, edof, big.kode.data(), x.data(), big.ne, 1e-12f, 15, 0, elmat, big.ndof);
    const FrontInfo bi = last_front_info();
    if (st == kFrontSolved) {
        std::printf("heat n=200: FMFRON solved (%d equations eliminated, front width %d, store "
                    "words %lld of %lld)\n",
                    int(bi.eliminated), int(bi.max_front), (long long)bi.store_words,
                    (long long)bi.store_capacity);
    } else {
        std::printf("heat n=200: FMFRON not solved, status %d%s (\"%s\"), result set %s\n", int(st),
                    st == kFrontStoreFull ? " (store full)" : "", detail::last_error().c_str(),
                    x == big.x0 ? "left as it was" : "CHANGED though the solve failed");
    }
    std::printf("frontal/best-peer time ratio at n=141: %.2f on one thread, %.2f on %d threads\n",
                ratio, ratio_all, detail::front_threads());
    // The instructions of one solve at n = 141, the peers counted the same way.
    std::printf("instructions of one solve, heat n=141 (callgrind):\n");
    unsigned long long ir[7] = {};
    unsigned long long best_peer_ir = 0;
    const char* best_peer_name = "";
    for (int i = 1; i < 7; ++i) {
        ir[i] = instructions(kOne[i], 141);
        std::printf("  %-8s %8.1fM Ir\n", kOne[i], double(ir[i]) * 1e-6);
        if (i >= 4 && ir[i] > 0 && (best_peer_ir == 0 || ir[i] < best_peer_ir))
            best_peer_ir = ir[i], best_peer_name = kOne[i];
    }
    const auto met = [](bool m) { return m ? "met" : "NOT MET"; };
    if (best_peer_ir > 0 && ir[1] > 0) {
        const double r = double(ir[1]) / double(best_peer_ir);
        std::printf(
            "goal frontal <= 0.8x the best peer at n=141 on one thread: %s (FMFRON %.1fM Ir, "
            "%s %.1fM Ir, ratio %.2f in Ir, %.2f in time)\n",
            met(r <= 0.8), double(ir[1]) * 1e-6, best_peer_name, double(best_peer_ir) * 1e-6, r,
            ratio);
    } else {
        std::printf(
            "goal frontal <= 0.8x the best peer at n=141 on one thread: %s (time ratio %.2f;"
            " callgrind absent, Ir not counted)\n",
            met(ratio <= 0.8), ratio);
    }
    std::printf("one core's single-precision FMA peak: %.1f G/s from the clock (16 a cycle), %.1f "
                "G/s measured by a loop of multiply-adds under the machine's load\n",
                g_clock_peak * 1e-9, g_measured_peak * 1e-9);
    std::printf("goal front update >= 40 %% of one core's single-precision FMA peak (%.1f G/s): %s "
                "(%.2f G multiply-adds/s at n=141 = %.1f %%)\n",
                fma_peak() * 1e-9, met(rate >= 0.4 * fma_peak()), rate * 1e-9,
                100 * rate / fma_peak());
    std::printf(
        "goal more threads faster than one from n=100 on (%d threads / one, best times): %s "
        "(%s)\n",
        detail::front_threads(), met(threads_faster), thread_figures.c_str());
    std::printf("goal the same bits for any thread count: %s\n", met(same_bits));
    // Every kernel set the processor runs, single and double precision, on heat n = 100.
    {
        Model md = build(100, 1);
        g_model = &md;
        bool same = true;
        std::string sets;
        for (const bool dbl : {false, true}) {
            std::vector<float> first;
            for (const detail::KernelSet k :
                 {detail::KernelSet::Base, detail::KernelSet::Avx2, detail::KernelSet::Avx512}) {
                if (!detail::kernel_set_runs(k)) continue;
                detail::use_kernel_set(k);
                std::vector<float> x = md.x0;
                FMFRIN(1, edof, md.konec.data(), md.ipoint.data(), md.nnode.data(), md.ne, md.nn);
                const FrontStatus st = (dbl ? FDFRON : FMFRON)(
                    0, 1, edof, md.kode.data(), x.data(), md.ne, 1e-12f, 15, 0, elmat, md.ndof);
                same = same && st == kFrontSolved && (first.empty() || x == first);
                if (first.empty()) first = x;
                if (!dbl) sets += sets.empty() ? "" : ", ", sets += kSetNames[int(k)];
            }
        }
        std::printf("goal the same bits for every kernel set (%s; heat n=100, single and "
                    "double): %s\n",
                    sets.c_str(), met(same));
    }
    thread_sweep(5);
    std::printf("refined/plain FMFRON time ratio, well-conditioned systems: %.2f   (goal: at or "
                "below 1.2); all systems: %.2f\n",
                worst_well, worst_refined);
    return 0;
}
