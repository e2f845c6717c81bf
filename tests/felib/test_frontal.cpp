// Frontal solvers and front store: solutions against dense LU on small random assemblies,
// bit-for-bit agreement with a plain one-elimination-at-a-time front, failures and the store.
#include "core/messages.hpp"
#include "felib/elimination_order.hpp"
#include "felib/frontal.hpp"
#include "felib/frontal_kernels.hpp"
#include "felib/frontal_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace korvid::felib;

namespace {

std::vector<std::string> g_messages;
void capture(int, std::string_view text) { g_messages.emplace_back(text); }

struct CaptureMessages {
    CaptureMessages() {
        g_messages.clear();
        korvid::core::set_message_hook(capture);
    }
    ~CaptureMessages() { korvid::core::set_message_hook(nullptr); }
};

// A grid of nx x ny quadrilaterals with shuffled node numbers, dpn DOFs per node, random
// diagonally dominant (unsymmetric) element matrices and some prescribed DOFs.
struct Problem {
    int nn = 0, ne = 0, dpn = 1, ndof = 0;
    bool blocks = false; // DOF of kind k at node n: nn*k + n, else (n-1)*dpn + k + 1
    std::vector<int32_t> konec, ipoint, nnode, kode, npdof, nndof, kdof;
    std::vector<float> ke, fe, x0;
    std::vector<char> active;

    int32_t dof(int32_t node, int k) const {
        int32_t n = node < 0 ? -node : node;
        return blocks ? nn * k + n : (n - 1) * dpn + k + 1;
    }
    int neq() const { return 4 * dpn; }
};

Problem make_problem(int nx, int ny, int dpn, unsigned seed, double fixed = 0.15,
                     bool blocks = false) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Problem p;
    p.dpn = dpn;
    p.blocks = blocks;
    p.nn = (nx + 1) * (ny + 1);
    p.ne = nx * ny;
    p.ndof = p.nn * dpn;
    std::vector<int32_t> perm(size_t(p.nn));
    std::iota(perm.begin(), perm.end(), 1);
    std::shuffle(perm.begin(), perm.end(), rng);
    auto id = [&](int i, int j) { return perm[size_t(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            p.ipoint.push_back(int32_t(p.konec.size()));
            p.nnode.push_back(4);
            for (int32_t n : {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)})
                p.konec.push_back(n);
        }
    const int m = p.neq();
    for (int e = 0; e < p.ne; ++e) {
        for (int c = 0; c < m; ++c)
            for (int r = 0; r < m; ++r) p.ke.push_back(r == c ? float(m) + 2 * u(rng) : u(rng));
        for (int r = 0; r < m; ++r) p.fe.push_back(u(rng));
    }
    p.kode.assign(size_t(p.ndof), 0);
    p.x0.assign(size_t(p.ndof), 0.0f);
    std::uniform_real_distribution<double> pick(0.0, 1.0);
    for (int g = 0; g < p.ndof; ++g)
        if (pick(rng) < fixed) p.kode[size_t(g)] = -1, p.x0[size_t(g)] = u(rng);
    for (int n = 0; n < p.nn; ++n) p.npdof.push_back(n * dpn), p.nndof.push_back(dpn);
    for (int g = 0; g < p.ndof; ++g) p.kdof.push_back(blocks ? g / p.nn + 1 : g % dpn + 1);
    p.active.assign(size_t(p.ne) + 1, 1);
    return p;
}

const Problem* g_p = nullptr;
int g_elmat_calls = 0;

void edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
          int32_t* idof) {
    const Problem& p = *g_p;
    nne = 4;
    iact = p.active[size_t(ie)] ? 1 : 0;
    for (int a = 0; a < 4; ++a) {
        nodes[a] = p.konec[size_t(p.ipoint[size_t(ie - 1)] + a)];
        ndofn[a] = p.dpn;
        for (int k = 0; k < p.dpn; ++k) idof[a + kMaxElementNodes * k] = p.dof(nodes[a], k);
    }
}

// The element equations of the problem: its REAL entries, which double precision holds exactly.
template <typename Real>
void element_of(int32_t mode, int32_t ie, int32_t neqe, Real* estif, Real* erhs) {
    ++g_elmat_calls;
    if (mode != 0) return;
    const Problem& p = *g_p;
    for (int q = 0; q < neqe * neqe; ++q) estif[q] = p.ke[size_t(ie - 1) * neqe * neqe + q];
    for (int i = 0; i < neqe; ++i) erhs[i] = p.fe[size_t(ie - 1) * neqe + i];
}

void elmat(int32_t mode, int32_t ie, int32_t, int32_t neqe, int32_t, double* estif, double* erhs) {
    element_of(mode, ie, neqe, estif, erhs);
}

void elmat_old(int32_t mode, int32_t ie, int32_t neqe, int32_t&, float* estif, float* erhs) {
    if (mode == -1) return;
    element_of(mode, ie, neqe, estif, erhs);
}

// Dense LU with partial pivoting in double on the free DOFs of the active elements.
std::vector<double> dense_solution(const Problem& p) {
    std::vector<int> free_of(size_t(p.ndof), -1);
    int n = 0;
    for (int e = 1; e <= p.ne; ++e)
        if (p.active[size_t(e)])
            for (int a = 0; a < 4; ++a)
                for (int k = 0; k < p.dpn; ++k) {
                    int g = p.dof(p.konec[size_t(4 * (e - 1) + a)], k) - 1;
                    if (p.kode[size_t(g)] >= 0 && free_of[size_t(g)] < 0) free_of[size_t(g)] = n++;
                }
    std::vector<double> A(size_t(n) * n, 0.0), b(size_t(n), 0.0);
    const int m = p.neq();
    for (int e = 1; e <= p.ne; ++e) {
        if (!p.active[size_t(e)]) continue;
        int g[24];
        for (int a = 0; a < 4; ++a)
            for (int k = 0; k < p.dpn; ++k)
                g[a * p.dpn + k] = p.dof(p.konec[size_t(4 * (e - 1) + a)], k) - 1;
        for (int i = 0; i < m; ++i) {
            int fi = free_of[size_t(g[i])];
            if (fi < 0) continue;
            b[size_t(fi)] += p.fe[size_t(e - 1) * m + i];
            for (int j = 0; j < m; ++j) {
                double kij = p.ke[size_t(e - 1) * m * m + i + m * j];
                int fj = free_of[size_t(g[j])];
                if (fj < 0)
                    b[size_t(fi)] -= kij * p.x0[size_t(g[j])];
                else
                    A[size_t(fi) * n + fj] += kij;
            }
        }
    }
    for (int k = 0; k < n; ++k) {
        int piv = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(A[size_t(i) * n + k]) > std::fabs(A[size_t(piv) * n + k])) piv = i;
        for (int j = 0; j < n; ++j) std::swap(A[size_t(k) * n + j], A[size_t(piv) * n + j]);
        std::swap(b[size_t(k)], b[size_t(piv)]);
        for (int i = k + 1; i < n; ++i) {
            double f = A[size_t(i) * n + k] / A[size_t(k) * n + k];
            for (int j = k; j < n; ++j) A[size_t(i) * n + j] -= f * A[size_t(k) * n + j];
            b[size_t(i)] -= f * b[size_t(k)];
        }
    }
    std::vector<double> y(static_cast<size_t>(n));
    for (int k = n - 1; k >= 0; --k) {
        double s = b[size_t(k)];
        for (int j = k + 1; j < n; ++j) s -= A[size_t(k) * n + j] * y[size_t(j)];
        y[size_t(k)] = s / A[size_t(k) * n + k];
    }
    std::vector<double> x(p.x0.begin(), p.x0.end());
    for (int g = 0; g < p.ndof; ++g)
        if (free_of[size_t(g)] >= 0) x[size_t(g)] = y[size_t(free_of[size_t(g)])];
    return x;
}

double rel_error(const std::vector<float>& x, const std::vector<double>& ref) {
    double d = 0, m = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        d = std::max(d, std::fabs(double(x[i]) - ref[i]));
        m = std::max(m, std::fabs(ref[i]));
    }
    return d / m;
}

// How a generation of the solver chooses its pivots and when it eliminates: FMFRON and FDFRON
// by default.
struct PlainRules {
    int trigger = 476;
    bool use_ndelay = true;
    bool ratio = true;        // largest |diagonal| / row sum, else largest |diagonal|
    bool refuse_equal = true; // a value equal to PIVMIN is refused, else only below it
    bool skip_small = true;   // coefficients below PIVMIN are skipped in the update
    bool to_last = true;      // the pivot is exchanged with the last position, else later
                              // positions move up by one
    bool ordered = false;     // elements in the elimination order, each DOF fully summed at its
                              // last appearance in it (else as numbered, marked by FMFRIN)
    bool fused = true;        // the front's updates are fused multiply-adds, else a rounded
                              // product and a rounded difference
};
// The current solver's rules.
const PlainRules kCurrent{476, true, true, true, true, true, true};

// The elimination as the solver is specified, one elimination at a time on a plain front
// with physical exchanges, each update a fused multiply-add: the oracle for bit-for-bit
// agreement of every kernel set and thread count.
template <typename Real>
std::vector<float> plain_front(const Problem& p, float pivmin_f, int ndelay,
                               const PlainRules& rules = kCurrent) {
    const int cap = 500;
    // The order: the elements with their free DOFs, as the solver gives them to its order.
    std::vector<int32_t> seq(size_t(p.ne));
    std::iota(seq.begin(), seq.end(), 1);
    std::vector<int32_t> sign(size_t(p.ne) * 24, 1); // of each element equation
    if (rules.ordered) {
        ElementGraph g;
        std::vector<int32_t> act;
        for (int ie = 1; ie <= p.ne; ++ie) {
            if (!p.active[size_t(ie)]) continue;
            act.push_back(ie);
            for (int a = 0; a < 4; ++a)
                for (int k = 0; k < p.dpn; ++k) {
                    const int32_t gd = p.dof(std::abs(p.konec[size_t(4 * (ie - 1) + a)]), k);
                    if (p.kode[size_t(gd - 1)] < 0) continue;
                    g.vars.push_back(gd - 1);
                    g.nvars = std::max(g.nvars, gd);
                }
            g.start.push_back(int64_t(g.vars.size()));
        }
        const EliminationOrder o = elimination_order(g);
        if (!o.order.empty()) {
            seq.clear();
            for (int32_t k : o.order) seq.push_back(act[size_t(k)]);
        }
        std::vector<int64_t> last(size_t(p.ndof), -1);
        for (int32_t ie : seq) {
            if (!p.active[size_t(ie)]) continue;
            for (int a = 0; a < 4; ++a)
                for (int k = 0; k < p.dpn; ++k) {
                    const int32_t gd = p.dof(std::abs(p.konec[size_t(4 * (ie - 1) + a)]), k);
                    last[size_t(gd - 1)] = int64_t(ie - 1) * 24 + a * p.dpn + k;
                }
        }
        for (int64_t at : last)
            if (at >= 0) sign[size_t(at)] = -1;
    }
    std::vector<Real> ag(size_t(cap) * cap, 0), X(p.x0.begin(), p.x0.end());
    std::vector<int32_t> lf(cap);
    struct Stored {
        std::vector<int32_t> lf;
        std::vector<Real> pr;
        int q;
    };
    std::vector<Stored> store;
    const Real pivmin = Real(pivmin_f);
    auto AG = [&](int r, int c) -> Real& { return ag[size_t(c - 1) * cap + (r - 1)]; };
    auto Xg = [&](int32_t g) -> Real& { return X[size_t((g < 0 ? -g : g) - 1)]; };
    int nf = 0;
    const int m = p.neq();
    for (size_t at = 0; at < seq.size(); ++at) {
        const int ie = seq[at];
        if (p.active[size_t(ie)]) {
            int32_t leqe[24], loce[24];
            bool pr[24];
            for (int a = 0; a < 4; ++a)
                for (int k = 0; k < p.dpn; ++k) {
                    int32_t node = p.konec[size_t(4 * (ie - 1) + a)];
                    int32_t g = p.dof(node, k);
                    if (rules.ordered)
                        node = std::abs(node) * sign[size_t(ie - 1) * 24 + a * p.dpn + k];
                    leqe[a * p.dpn + k] = node < 0 ? -g : g;
                    pr[a * p.dpn + k] = p.kode[size_t(g - 1)] < 0;
                }
            const float* K = &p.ke[size_t(ie - 1) * m * m];
            const float* F = &p.fe[size_t(ie - 1) * m];
            for (int i = 0; i < m; ++i) {
                if (pr[i]) continue;
                int pos = 0;
                for (int c = 1; c <= nf && !pos; ++c)
                    if (std::abs(lf[size_t(c - 1)]) == std::abs(leqe[i])) pos = c;
                if (!pos) pos = ++nf;
                loce[i] = pos;
                lf[size_t(pos - 1)] = leqe[i];
            }
            for (int i = 0; i < m; ++i) {
                if (pr[i]) continue;
                Xg(leqe[i]) += Real(F[i]);
                for (int j = 0; j < m; ++j) {
                    if (pr[j])
                        Xg(leqe[i]) -= Real(K[i + m * j]) * Xg(leqe[j]);
                    else
                        AG(loce[j], loce[i]) += Real(K[i + m * j]);
                }
            }
        }
        int nsum = 0;
        for (int c = 1; c <= nf; ++c) nsum += lf[size_t(c - 1)] < 0 && AG(c, c) != 0;
        const bool last = at + 1 == seq.size();
        while ((last && nf > 0) || (!last && nf > rules.trigger) ||
               (rules.use_ndelay && !last && nsum > ndelay)) {
            --nsum;
            Real best = 0;
            int q = 0;
            for (int c = 1; c <= nf; ++c) {
                if (lf[size_t(c - 1)] >= 0) continue;
                Real v = std::fabs(AG(c, c));
                if (rules.ratio) {
                    Real sum = 0;
                    for (int r = 1; r <= nf; ++r) sum += std::fabs(AG(r, c));
                    if (sum <= 0) return {};
                    v = v / sum;
                }
                if (v > best) best = v, q = c;
            }
            if (q == 0 || (rules.refuse_equal ? !(best > pivmin) : best < pivmin)) return {};
            if (rules.to_last) {
                for (int r = 1; r <= nf; ++r) std::swap(AG(r, q), AG(r, nf));
                for (int c = 1; c <= nf; ++c) std::swap(AG(q, c), AG(nf, c));
                std::swap(lf[size_t(q - 1)], lf[size_t(nf - 1)]);
                q = nf;
            }
            const Real P = AG(q, q);
            std::vector<Real> piv(static_cast<size_t>(nf));
            for (int r = 1; r <= nf; ++r) piv[size_t(r - 1)] = r == q ? Real(1) : AG(r, q) / P;
            Xg(lf[size_t(q - 1)]) = Xg(lf[size_t(q - 1)]) / P;
            const Real xpiv = Xg(lf[size_t(q - 1)]);
            for (int c = 1; c <= nf; ++c) {
                const Real C = AG(q, c);
                if (c == q || (rules.skip_small && !(std::fabs(C) >= pivmin))) continue;
                // On the front each difference with its product rounded once (a fused
                // multiply-add); the right-hand side with both rounded.
                Xg(lf[size_t(c - 1)]) -= C * xpiv;
                for (int r = 1; r <= nf; ++r)
                    if (r != q)
                        AG(r, c) = rules.fused ? std::fma(-C, piv[size_t(r - 1)], AG(r, c))
                                               : AG(r, c) - C * piv[size_t(r - 1)];
            }
            store.push_back({std::vector<int32_t>(lf.begin(), lf.begin() + nf), piv, q});
            // The pivot's row and column leave the front; later positions move up.
            for (int c = q; c < nf; ++c)
                for (int r = 1; r <= nf; ++r) AG(r, c) = AG(r, c + 1);
            for (int r = q; r < nf; ++r)
                for (int c = 1; c <= nf; ++c) AG(r, c) = AG(r + 1, c);
            for (int k = 1; k <= nf; ++k) AG(nf, k) = 0, AG(k, nf) = 0;
            for (int c = q; c < nf; ++c) lf[size_t(c - 1)] = lf[size_t(c)];
            --nf;
        }
    }
    for (size_t e = store.size(); e-- > 0;) {
        const Stored& st = store[e];
        Real s = 0;
        for (int r = 1; r <= int(st.lf.size()); ++r)
            if (r != st.q) s -= st.pr[size_t(r - 1)] * Xg(st.lf[size_t(r - 1)]);
        Xg(st.lf[size_t(st.q - 1)]) = s + Xg(st.lf[size_t(st.q - 1)]);
    }
    return std::vector<float>(X.begin(), X.end());
}

// Runs f once with each set of vector kernels the processor runs, the best one last (and left
// in use), so that every set must give the same bits.
template <typename F> void for_each_kernel_set(F f) {
    using korvid::felib::detail::KernelSet;
    for (KernelSet k : {KernelSet::Base, KernelSet::Avx2, KernelSet::Avx512}) {
        if (!korvid::felib::detail::kernel_set_runs(k)) continue;
        korvid::felib::detail::use_kernel_set(k);
        SCOPED_TRACE("kernel set " + std::to_string(int(k)));
        f();
    }
}

void prefront(Problem& p) {
    g_p = &p;
    FMFRIN(1, edof, p.konec.data(), p.ipoint.data(), p.nnode.data(), p.ne, p.nn);
}

using Solver = FrontStatus (*)(int32_t, int32_t, EdofFn, const int32_t*, float*, int32_t, float,
                               int32_t, int32_t, ElmatFn, int32_t);

FrontStatus run(Solver s, const Problem& p, std::vector<float>& x, float pivmin = 1e-12f,
                int ndelay = 15, int unit = 0, int mode = 0) {
    g_p = &p;
    return s(mode, 1, edof, p.kode.data(), x.data(), p.ne, pivmin, ndelay, unit, elmat, p.ndof);
}

struct FileUnit {
    std::FILE* f = std::tmpfile();
    int32_t unit;
    explicit FileUnit(int32_t u) : unit(u) { bind_front_unit(u, f); }
    ~FileUnit() {
        bind_front_unit(unit, nullptr);
        std::fclose(f);
    }
};

} // namespace

// ---- solutions ------------------------------------------------------------------------

struct SolveCase {
    const char* name;
    int nx, ny, dpn, ndelay;
    unsigned seed;
    bool dbl, file;
};

class FrontalSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(FrontalSolve, MatchesDenseLuAndThePlainFrontBitForBit) {
    const SolveCase& c = GetParam();
    Problem p = make_problem(c.nx, c.ny, c.dpn, c.seed);
    prefront(p);
    const std::vector<double> dense = dense_solution(p);
    const std::vector<float> oracle =
        c.dbl ? plain_front<double>(p, 1e-12f, c.ndelay) : plain_front<float>(p, 1e-12f, c.ndelay);
    for_each_kernel_set([&] {
        std::vector<float> x = p.x0;
        FileUnit unit(11);
        ASSERT_EQ(run(c.dbl ? FDFRON : FMFRON, p, x, 1e-12f, c.ndelay, c.file ? 11 : 0),
                  kFrontSolved);
        EXPECT_LT(rel_error(x, dense), c.dbl ? 1e-6 : 2e-4);
        ASSERT_EQ(oracle.size(), x.size());
        EXPECT_EQ(std::memcmp(oracle.data(), x.data(), x.size() * sizeof(float)), 0);
        for (int g = 0; g < p.ndof; ++g)
            if (p.kode[size_t(g)] < 0) {
                EXPECT_EQ(x[size_t(g)], p.x0[size_t(g)]);
            }
        if (!c.file) {
            EXPECT_EQ(front_store().zone().IFILL, 1); // the store walked back to its start
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontalSolve,
    ::testing::Values(SolveCase{"single_memory", 6, 5, 1, 15, 1, false, false},
                      SolveCase{"single_file", 6, 5, 1, 15, 2, false, true},
                      SolveCase{"double_memory", 6, 5, 2, 15, 3, true, false},
                      SolveCase{"double_file", 5, 4, 2, 15, 4, true, true},
                      SolveCase{"eliminate_at_once", 7, 7, 1, 0, 5, false, false},
                      SolveCase{"long_delay", 20, 3, 2, 1000, 6, false, false},
                      SolveCase{"wide_front", 40, 30, 1, 15, 7, false, false},
                      SolveCase{"wide_front_double", 30, 12, 2, 15, 8, true, false},
                      SolveCase{"three_dofs", 12, 8, 3, 4, 9, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The front's updates are fused in every kernel set, the plain one included: the answers are
// those of the fused plain front and, on fronts wide enough for the roundings to meet, not
// those of one that rounds the product first.
TEST(Frontal, EveryKernelSetFusesTheUpdate) {
    for (const unsigned seed : {31u, 32u, 33u}) {
        Problem p = make_problem(40, 30, 1, seed);
        prefront(p);
        PlainRules unfused = kCurrent;
        unfused.fused = false;
        const std::vector<float> fused = plain_front<float>(p, 1e-12f, 15),
                                 rounded = plain_front<float>(p, 1e-12f, 15, unfused);
        ASSERT_FALSE(fused.empty());
        EXPECT_NE(std::memcmp(fused.data(), rounded.data(), fused.size() * sizeof(float)), 0)
            << "seed " << seed << ": fusing changed no bit";
        for_each_kernel_set([&] {
            std::vector<float> x = p.x0;
            ASSERT_EQ(run(FMFRON, p, x), kFrontSolved);
            EXPECT_EQ(std::memcmp(fused.data(), x.data(), x.size() * sizeof(float)), 0)
                << "seed " << seed;
        });
    }
}

TEST(Frontal, SkippedSmallCoefficientsAndDelayFollowThePlainFront) {
    // A large PIVMIN makes the update skip coefficients, exercising the skip path.
    Problem p = make_problem(25, 10, 2, 21);
    for (size_t k = 0; k < p.ke.size(); k += 7) p.ke[k] *= 1e-4f;
    prefront(p);
    for (int ndelay : {0, 3, 15}) {
        std::vector<float> x = p.x0;
        ASSERT_EQ(run(FMFRON, p, x, 2e-4f, ndelay), kFrontSolved);
        std::vector<float> oracle = plain_front<float>(p, 2e-4f, ndelay);
        EXPECT_EQ(std::memcmp(oracle.data(), x.data(), x.size() * sizeof(float)), 0) << ndelay;
    }
}

TEST(Frontal, InactiveElementsLastElementAndPostProcessing) {
    Problem p = make_problem(5, 4, 1, 31);
    p.active[size_t(p.ne)] = 0; // the last element takes no part, yet closes the front
    p.active[7] = 0;
    prefront(p);
    std::vector<float> x = p.x0;
    ASSERT_EQ(run(FMFRON, p, x), kFrontSolved);
    EXPECT_LT(rel_error(x, dense_solution(p)), 2e-4);

    // Mode 1 calls the element routine once per active element and changes nothing in X.
    std::vector<float> before = x;
    g_elmat_calls = 0;
    ASSERT_EQ(run(FMFRON, p, x, 1e-12f, 15, 0, 1), kFrontSolved);
    EXPECT_EQ(g_elmat_calls, p.ne - 2);
    EXPECT_EQ(x, before);
    ASSERT_EQ(run(FDFRON, p, x, 1e-12f, 15, 0, 2), kFrontSolved);
    EXPECT_EQ(x, before);
}

TEST(Frontal, NoElementsAndAllPrescribedElements) {
    Problem p = make_problem(3, 3, 1, 41, 0.0);
    std::vector<float> x = p.x0;
    x[0] = 5.0f;
    ASSERT_EQ(FMFRON(0, 1, edof, p.kode.data(), x.data(), 0, 1e-12f, 15, 0, elmat), kFrontSolved);
    EXPECT_EQ(x[0], 5.0f);
    EXPECT_EQ(last_front_info().eliminated, 0);

    // Element 1's DOFs all prescribed: its element routine still runs, nothing reaches the front.
    for (int a = 0; a < 4; ++a) {
        int32_t g = p.dof(p.konec[size_t(a)], 0) - 1;
        p.kode[size_t(g)] = -1;
        p.x0[size_t(g)] = 2.0f;
    }
    prefront(p);
    x = p.x0;
    g_elmat_calls = 0;
    ASSERT_EQ(run(FMFRON, p, x), kFrontSolved);
    EXPECT_EQ(g_elmat_calls, p.ne);
    EXPECT_LT(rel_error(x, dense_solution(p)), 2e-4);
}

TEST(Frontal, PrefrontMarksLastAppearancesAndReportsUnusedNodes) {
    CaptureMessages cm;
    Problem p = make_problem(2, 1, 1, 51);
    p.nn += 5; // five nodes no element uses
    p.active[2] = 0;
    // An earlier phase's marks on element 2 are cleared first.
    for (size_t k = 4; k < 8; ++k) p.konec[k] = -p.konec[k];
    prefront(p);
    for (int32_t n = 1; n <= 6; ++n) {
        // Nodes of element 1 are marked there; nodes only in element 2 are reported.
        int32_t last = 0;
        for (int k = 0; k < 4; ++k)
            if (std::abs(p.konec[size_t(k)]) == n) last = p.konec[size_t(k)];
        if (last) {
            EXPECT_EQ(last, -n);
        }
    }
    for (size_t k = 4; k < 8; ++k) EXPECT_GT(p.konec[k], 0);
    ASSERT_EQ(g_messages.size(), 5u); // four reports, then the hint
    // List-directed: a leading blank, the text, then the integer in its field of 11.
    int32_t unused = 1;
    while (std::count_if(p.konec.begin(), p.konec.begin() + 4,
                         [&](int32_t v) { return std::abs(v) == unused; }))
        ++unused;
    char first[64];
    std::snprintf(first, sizeof first, "  Node%12d  not used in this problem", unused);
    EXPECT_EQ(g_messages[0], first);
    EXPECT_EQ(g_messages[4], "  ... (probably FLOW phase with SOLID elements)");
}

// ---- the answer measured and refined ------------------------------------------------------

// Heat conduction on nx x ny unit bilinear squares, numbered across, one corner node held
// (a long conductor: the farther the held node, the more digits the elimination loses), with a
// unit source; `skew` adds a convection-like unsymmetric part from element `skew_from` on.
// `held` false holds nothing: the equations have no solution.
Problem make_conductor(int nx, int ny, float skew = 0, int skew_from = 1, bool held = true) {
    Problem p;
    p.nn = (nx + 1) * (ny + 1);
    p.ne = nx * ny;
    p.ndof = p.nn;
    auto id = [&](int i, int j) { return i * (ny + 1) + j + 1; };
    const float k[16] = {4, -1, -2, -1, -1, 4, -1, -2, -2, -1, 4, -1, -1, -2, -1, 4};
    const float c[16] = {0, 1, 0, -1, -1, 0, 1, 0, 0, -1, 0, 1, 1, 0, -1, 0};
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const int e = int(p.ipoint.size()) + 1;
            p.ipoint.push_back(int32_t(p.konec.size()));
            p.nnode.push_back(4);
            for (int32_t n : {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)})
                p.konec.push_back(n);
            for (int q = 0; q < 16; ++q)
                p.ke.push_back(k[q] / 6.0f + (e >= skew_from ? skew * c[q] : 0.0f));
            for (int r = 0; r < 4; ++r) p.fe.push_back(0.25f);
        }
    p.kode.assign(size_t(p.ndof), 0);
    p.x0.assign(size_t(p.ndof), 0.0f);
    if (held) p.kode[0] = -1, p.x0[0] = 1.0f;
    p.active.assign(size_t(p.ne) + 1, 1);
    return p;
}

FrontStatus run_measured(const Problem& p, std::vector<float>& x, FrontAccuracy& acc,
                         FrontPrecision precision = FrontPrecision::Single) {
    g_p = &p;
    return solve_measured(precision, 1, edof, p.kode.data(), x.data(), p.ne, 1e-12f, 15, elmat,
                          p.ndof, acc);
}

// The plain elimination loses digits as the conductor grows; the refined answer has those of a
// double-precision solve of the same equations, prescribed values untouched, and the error the
// refinement measured before it is the error the plain answer had.
TEST(FrontalRefine, RefinedAnswerHasTheDigitsOfTheDoubleSolve) {
    const struct {
        const char* name;
        int nx, ny;
        float skew;
        int skew_from;
        double plain_error; // at least, where the plain elimination loses digits
    } cases[] = {{"short, symmetric", 8, 4, 0, 1, 0},
                 {"long, symmetric", 120, 4, 0, 1, 3e-5},
                 {"long, unsymmetric", 120, 4, 0.05f, 1, 3e-5},
                 {"long, unsymmetric from the middle", 120, 4, 0.05f, 240, 1e-5},
                 {"very long, symmetric", 2000, 1, 0, 1, 1e-2},
                 {"very long, unsymmetric", 2000, 1, 0.02f, 1, 1e-2},
                 {"unsymmetric random", 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem p = c.nx > 0 ? make_conductor(c.nx, c.ny, c.skew, c.skew_from)
                             : make_problem(20, 12, 2, 51);
        prefront(p);
        // A double-precision solve of the same equations: dense LU where it is quick.
        std::vector<double> dense;
        if (p.ndof <= 1000) {
            dense = dense_solution(p);
        } else {
            std::vector<float> xd = p.x0;
            ASSERT_EQ(run(FDFRON, p, xd), kFrontSolved);
            dense.assign(xd.begin(), xd.end());
        }
        std::vector<float> plain = p.x0;
        ASSERT_EQ(run(FMFRON, p, plain), kFrontSolved);
        std::vector<float> x = p.x0;
        FrontAccuracy acc;
        ASSERT_EQ(run_measured(p, x, acc), kFrontSolved);
        const double before = rel_error(plain, dense), after = rel_error(x, dense);
        EXPECT_GT(before, c.plain_error); // the fault: what the plain elimination gives
        // The answer of the equations to the estimated 1E-10, rounded once to REAL (the
        // reference is rounded once too where it comes from FDFRON).
        EXPECT_LT(after, p.ndof <= 1000 ? 6.1e-8 : 1.2e-7) << "plain " << before;
        EXPECT_TRUE(acc.owed);
        EXPECT_LE(acc.error, 1e-10);
        EXPECT_LT(acc.residual, 1e-13);
        EXPECT_GT(acc.steps, 0);
        // The first correction measured the plain answer's error.
        EXPECT_GT(acc.initial_error, before / 4);
        EXPECT_LT(acc.initial_error, before * 4 + 1e-6);
        for (int g = 0; g < p.ndof; ++g)
            if (p.kode[size_t(g)] < 0) {
                EXPECT_EQ(x[size_t(g)], p.x0[size_t(g)]);
            }
        // The double-precision solve, refined with its own factors, has the same answer.
        std::vector<float> xd = p.x0;
        FrontAccuracy accd;
        ASSERT_EQ(run_measured(p, xd, accd, FrontPrecision::Double), kFrontSolved);
        EXPECT_FALSE(accd.eliminated_again);
        EXPECT_LE(accd.steps, 2);
        EXPECT_LE(accd.error, 1e-10);
        EXPECT_LT(accd.residual, 1e-13);
        EXPECT_LT(rel_error(xd, dense), p.ndof <= 1000 ? 6.1e-8 : 1.2e-7);
    }
}

// Equations whose condition is beyond single precision: a conductor so long that the
// single-precision factors' corrections grow, and one held only through a spring far softer than
// its conduction, which single precision's assembly loses altogether (its elimination finds no
// true pivot). The same equations are eliminated again in double precision, and the answer is
// theirs, rounded once.
TEST(FrontalRefine, EquationsBeyondSinglePrecisionAreEliminatedAgainInDouble) {
    const struct {
        const char* name;
        int nx;
        bool spring; // the conductor held by a soft spring instead of a held node
    } cases[] = {{"very long conductor", 8000, false}, {"soft spring", 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem p = make_conductor(c.nx, 1, 0, 1, !c.spring);
        if (c.spring) {
            // A fifth element on the nodes of the first: 1E-8 on its diagonal, less than half a
            // unit in the last place of the conduction's 2/3, which a REAL sum cannot keep.
            p.ipoint.push_back(int32_t(p.konec.size()));
            p.nnode.push_back(4);
            for (int k = 0; k < 4; ++k) p.konec.push_back(p.konec[size_t(k)]);
            for (int q = 0; q < 16; ++q) p.ke.push_back(q % 5 == 0 ? 1e-8f : 0.0f);
            for (int r = 0; r < 4; ++r) p.fe.push_back(0.0f);
            ++p.ne;
            p.active.push_back(1);
        }
        prefront(p);
        std::vector<double> reference;
        if (p.ndof <= 1000) {
            reference = dense_solution(p);
        } else {
            std::vector<float> xd = p.x0;
            ASSERT_EQ(run(FDFRON, p, xd), kFrontSolved);
            reference.assign(xd.begin(), xd.end());
        }
        std::vector<float> x = p.x0;
        FrontAccuracy acc;
        ASSERT_EQ(run_measured(p, x, acc), kFrontSolved);
        EXPECT_TRUE(acc.eliminated_again);
        EXPECT_FALSE(acc.double_from_start);
        EXPECT_TRUE(acc.owed);
        EXPECT_FALSE(acc.sensitive) << acc.bound;
        EXPECT_LT(rel_error(x, reference), p.ndof <= 1000 ? 6.1e-8 : 1.2e-7);
        // The same equations solved again, as the steps of a run: eliminated in double
        // precision from the start, then from the factors kept, the same answer every time.
        for (int again = 1; again <= 3; ++again) {
            SCOPED_TRACE(again);
            std::vector<float> y = p.x0;
            FrontAccuracy acc2;
            ASSERT_EQ(run_measured(p, y, acc2), kFrontSolved);
            EXPECT_TRUE(acc2.double_from_start && acc2.eliminated_again);
            EXPECT_EQ(acc2.initial_error, acc.initial_error);
            EXPECT_EQ(acc2.kept, again == 3);
            EXPECT_EQ(std::memcmp(y.data(), x.data(), x.size() * sizeof(float)), 0);
        }
    }
}

// Where the elimination again in double precision cannot have the memory its store needs, the
// solve fails on the store, as an elimination whose store is full does, and X is as it was: it
// is not said as equations that keep no digits.
TEST(FrontalRefine, AStoreTooSmallForTheEliminationAgainIsSaidAsTheStore) {
    CaptureMessages cm;
    Problem p = make_conductor(8000, 1, 0, 1, true);
    prefront(p);
    std::vector<float> x = p.x0;
    ASSERT_EQ(run(FMFRON, p, x), kFrontSolved);
    const int64_t single = last_front_info().store_words;
    x = p.x0;
    ASSERT_EQ(run(FDFRON, p, x), kFrontSolved);
    const int64_t twice = last_front_info().store_words;
    ASSERT_LT(single, twice);
    struct Bound {
        explicit Bound(int64_t w) {
            front_store().set_bound(w);
            double_front_store().set_bound(w);
        }
        ~Bound() {
            front_store().set_bound(0);
            double_front_store().set_bound(0);
        }
    } bound((single + twice) / 2);
    x = p.x0;
    FrontAccuracy acc;
    EXPECT_EQ(run_measured(p, x, acc), kFrontStoreFull);
    EXPECT_EQ(x, p.x0);
    EXPECT_EQ(g_messages.back(),
              "  Too short zone COMMON//" +
                  std::string(12 - std::to_string((single + twice) / 2).size(), ' ') +
                  std::to_string((single + twice) / 2));
    EXPECT_NE(front_failure_advice(kFrontStoreFull).find(" Store of about "), std::string::npos);
}

// Equations with no unique solution: a source and nothing held. The elimination gives rounding
// noise and no message; the refinement cannot bring the corrections down and says so.
TEST(FrontalRefine, EquationsWithoutSolutionAreNotOwedTheirDigits) {
    Problem p = make_conductor(10, 6, 0, 1, false);
    prefront(p);
    std::vector<float> plain = p.x0;
    ASSERT_EQ(run(FMFRON, p, plain), kFrontSolved); // the fault: no word from the elimination
    std::vector<float> x = p.x0;
    FrontAccuracy acc;
    ASSERT_EQ(run_measured(p, x, acc), kFrontSolved);
    EXPECT_FALSE(acc.owed);
    EXPECT_GT(acc.error, 1e-2);
}

// ---- failures: a status, the message, X as it was ------------------------------------

TEST(FrontalFailure, SingularSystemIsRefusedAndLeavesX) {
    CaptureMessages cm;
    Problem p = make_problem(4, 3, 1, 61);
    for (float& k : p.ke) k = 0.0f; // every coefficient zero
    prefront(p);
    for (Solver s : {FMFRON, FDFRON}) {
        std::vector<float> x = p.x0;
        x[3] = 7.0f;
        std::vector<float> before = x;
        g_messages.clear();
        EXPECT_EQ(run(s, p, x), kFrontZeroLine);
        EXPECT_EQ(x, before);
        ASSERT_FALSE(g_messages.empty());
        EXPECT_EQ(g_messages.back(), "  All elements of assembled line are ZERO");
    }
}

TEST(FrontalFailure, RelativePivotMessageAndStatus) {
    CaptureMessages cm;
    // A zero diagonal everywhere: fully summed equations are never chosen.
    Problem p = make_problem(3, 2, 1, 71, 0.0);
    for (int e = 0; e < p.ne; ++e)
        for (int i = 0; i < 4; ++i) p.ke[size_t(e) * 16 + i * 5] = 0.0f;
    prefront(p);
    std::vector<float> x = p.x0;
    for (float& v : x) v = 1.5f;
    std::vector<float> before = x;
    FrontStatus s = run(FMFRON, p, x, 1e-12f, 0);
    EXPECT_EQ(s, kFrontPivot);
    EXPECT_EQ(x, before);
    ASSERT_FALSE(g_messages.empty());
    // Nothing is fully summed with a non-zero diagonal until the last element.
    EXPECT_EQ(g_messages.back(), " Element     6 rel.pivot( 0.000E+00)< 0.100E-11");
    g_messages.clear();
    EXPECT_EQ(run(FDFRON, p, x, 1e-12f, 0), kFrontPivot);
    EXPECT_EQ(g_messages.back(), " IE=     6 rel.pivot( 0.000E+00) < 0.100E-11");
    EXPECT_EQ(x, before);
}

TEST(FrontalFailure, RatioEqualToPivminIsRefusedByFmfronAcceptedByFtfron) {
    // One element of one node with one DOF: the ratio is exactly 1.
    std::vector<float> x(4, 0.0f);
    auto edof1 = [](int32_t, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
                    int32_t* idof) { nne = 1, iact = 1, nodes[0] = -1, ndofn[0] = 1, idof[0] = 1; };
    auto el = [](int32_t, int32_t, int32_t, int32_t, int32_t, double* k, double* f) {
        k[0] = 4.0, f[0] = 2.0;
    };
    std::vector<int32_t> kode(4, 0);
    EXPECT_EQ(FMFRON(0, 1, edof1, kode.data(), x.data(), 1, 1.0f, 15, 0, el), kFrontPivot);
    EXPECT_EQ(x[0], 0.0f);
    EXPECT_EQ(FMFRON(0, 1, edof1, kode.data(), x.data(), 1, 0.5f, 15, 0, el), kFrontSolved);
    EXPECT_EQ(x[0], 0.5f);

    int32_t konec[1] = {-1}, ipoint[1] = {0}, nnode[1] = {1}, ksolv[1] = {1}, kdof[1] = {1};
    int32_t npdof[1] = {0}, nndof[1] = {1};
    auto elo = [](int32_t, int32_t, int32_t, int32_t&, float* k, float* f) {
        k[0] = 4.0f, f[0] = 2.0f;
    };
    x[0] = 0.0f;
    EXPECT_EQ(FTFRON(0, ksolv, 1, kode.data(), kdof, npdof, nndof, x.data(), konec, ipoint, nnode,
                     1, 1.0f, 15, 0, elo),
              kFrontSolved);
    EXPECT_EQ(x[0], 0.5f);
}

TEST(FrontalFailure, BadDofAndOversizedElement) {
    CaptureMessages cm;
    std::vector<float> x(8, 3.0f);
    std::vector<int32_t> kode(8, 0);
    auto el = [](int32_t, int32_t, int32_t, int32_t, int32_t, double*, double*) {};
    auto bad = [](int32_t, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
                  int32_t* idof) { nne = 1, iact = 1, nodes[0] = -1, ndofn[0] = 1, idof[0] = 0; };
    EXPECT_EQ(FMFRON(0, 1, bad, kode.data(), x.data(), 1, 1e-12f, 15, 0, el), kFrontBadDof);
    EXPECT_EQ(g_messages.back(), "  ERROR in FMFRON caused by EDOF (wrong index of DOF)");
    auto beyond = [](int32_t, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
                     int32_t* idof) {
        nne = 1, iact = 1, nodes[0] = -1, ndofn[0] = 1, idof[0] = 9;
    };
    EXPECT_EQ(FMFRON(0, 1, beyond, kode.data(), x.data(), 1, 1e-12f, 15, 0, el, 8), kFrontBadDof);
    auto big = [](int32_t, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
                  int32_t* idof) {
        nne = 5, iact = 1;
        for (int n = 0; n < 5; ++n) {
            nodes[n] = n + 1, ndofn[n] = 5;
            for (int k = 0; k < 5; ++k) idof[n + kMaxElementNodes * k] = 1;
        }
    };
    EXPECT_EQ(FDFRON(0, 1, big, kode.data(), x.data(), 1, 1e-12f, 15, 0, el), kFrontElementSize);
    EXPECT_EQ(x, std::vector<float>(8, 3.0f));
}

// The store grows with the model: 40,000 eliminations of a front of about 200 take more than
// the 10,000,000 words the store once had, in either precision, and solve.
TEST(FrontalStore, GrowsWithTheModel) {
    CaptureMessages cm;
    Problem p = make_problem(200, 200, 1, 91, 0.0);
    prefront(p);
    std::vector<float> xs = p.x0, xd = p.x0;
    ASSERT_EQ(run(FMFRON, p, xs), kFrontSolved);
    const int64_t words = last_front_info().store_words;
    EXPECT_GT(words, 10'000'000);
    ASSERT_EQ(run(FDFRON, p, xd), kFrontSolved);
    EXPECT_GT(last_front_info().store_words, words);
    EXPECT_LT(rel_error(xs, std::vector<double>(xd.begin(), xd.end())), 1e-4);
    EXPECT_EQ(front_store().zone().IFILL, 1);

    // Bounded, the same model is refused with X as it was, and told about what it needs.
    struct Bound {
        Bound() { front_store().set_bound(10'000'000); }
        ~Bound() { front_store().set_bound(0); }
    } bound;
    std::vector<float> x = p.x0;
    EXPECT_EQ(run(FMFRON, p, x), kFrontStoreFull);
    EXPECT_EQ(x, p.x0);
    EXPECT_EQ(g_messages.back(), "  Too short zone COMMON//    10000000");
    const FrontInfo info = last_front_info();
    EXPECT_EQ(info.store_capacity, 10'000'000);
    EXPECT_GT(info.store_needed, 10'000'000);
    EXPECT_LT(std::abs(double(info.store_needed) / double(words) - 1), 0.1);
    const std::string advice = front_failure_advice(kFrontStoreFull);
    EXPECT_NE(advice.find("Store of about " + std::to_string(info.store_needed) + " words ("),
              std::string::npos)
        << advice;
    EXPECT_NE(advice.find(" needed, memory holds 10000000 (38 MB): KORVID_FRONT_STORE_WORDS="
                          "10000000 bounds the store."),
              std::string::npos)
        << advice;
}

TEST(FrontalFailure, UnboundFileUnit) {
    CaptureMessages cm;
    Problem p = make_problem(2, 2, 1, 92);
    prefront(p);
    std::vector<float> x = p.x0;
    EXPECT_EQ(run(FMFRON, p, x, 1e-12f, 15, 42), kFrontStoreFailed);
    EXPECT_EQ(x, p.x0);
}

// ---- the earlier variants ------------------------------------------------------------

TEST(FrontalVariants, SolveTheSameSystems) {
    for (unsigned seed : {101u, 102u}) {
        Problem p = make_problem(9, 7, 2, seed);
        const std::vector<double> ref = dense_solution(p);
        std::vector<int32_t> ksolv = {1, 2};
        g_p = &p;
        {
            Problem q = p;
            FEFRIN(q.konec.data(), q.ipoint.data(), q.nnode.data(), q.ne, q.nn);
            g_p = &q;
            std::vector<float> x = q.x0;
            ASSERT_EQ(FEFRON(0, q.kode.data(), q.npdof.data(), q.nndof.data(), x.data(),
                             q.konec.data(), q.ipoint.data(), q.nnode.data(), q.ne, 1e-12f, 0,
                             elmat_old),
                      kFrontSolved);
            EXPECT_LT(rel_error(x, ref), 2e-4);
        }
        {
            Problem q = make_problem(9, 7, 2, seed, 0.15, true); // DOFs in blocks of NN
            const std::vector<double> refq = dense_solution(q);
            FEFRIN(q.konec.data(), q.ipoint.data(), q.nnode.data(), q.ne, q.nn);
            g_p = &q;
            std::vector<float> x = q.x0;
            ASSERT_EQ(FFFRON(0, ksolv.data(), 2, q.kode.data(), x.data(), q.nn, q.konec.data(),
                             q.ipoint.data(), q.nnode.data(), q.ne, 1e-12f, 15, 0, elmat_old),
                      kFrontSolved);
            EXPECT_LT(rel_error(x, refq), 2e-4);
        }
        {
            Problem q = p;
            g_p = &q;
            FTFRIN(ksolv.data(), 2, q.kdof.data(), q.npdof.data(), q.nndof.data(), q.konec.data(),
                   q.ipoint.data(), q.nnode.data(), q.ne, q.nn, elmat_old);
            FileUnit unit(12);
            for (int u : {0, 12}) {
                std::vector<float> x = q.x0;
                ASSERT_EQ(FTFRON(0, ksolv.data(), 2, q.kode.data(), q.kdof.data(), q.npdof.data(),
                                 q.nndof.data(), x.data(), q.konec.data(), q.ipoint.data(),
                                 q.nnode.data(), q.ne, 1e-12f, 15, u, elmat_old),
                          kFrontSolved);
                EXPECT_LT(rel_error(x, ref), 2e-4);
            }
        }
    }
}

TEST(FrontalVariants, FollowThePlainFrontBitForBit) {
    // FEFRON eliminates only beyond 176 equations or at the end, FFFRON also by NDELAY, both by
    // the largest |pivot|; FTFRON by the ratio; none skips small coefficients, and the later
    // positions move up over the pivot's.
    const PlainRules fefron{176, false, false, false, false, false};
    const PlainRules fffron{176, true, false, false, false, false};
    const PlainRules ftfron{476, true, true, false, false, false};
    std::vector<int32_t> ksolv = {1, 2};
    // A front of all equations at the end, and one that grows past 176 on the way.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        const int nx = wide ? 30 : 9, ny = wide ? 3 : 7;
        Problem p = make_problem(nx, ny, 2, wide ? 121 : 122);
        Problem b = make_problem(nx, ny, 2, wide ? 123 : 124, 0.15, true);
        FEFRIN(p.konec.data(), p.ipoint.data(), p.nnode.data(), p.ne, p.nn);
        FEFRIN(b.konec.data(), b.ipoint.data(), b.nnode.data(), b.ne, b.nn);
        Problem t = make_problem(nx, ny, 2, wide ? 125 : 126);
        g_p = &t;
        FTFRIN(ksolv.data(), 2, t.kdof.data(), t.npdof.data(), t.nndof.data(), t.konec.data(),
               t.ipoint.data(), t.nnode.data(), t.ne, t.nn, elmat_old);
        const std::vector<float> oe = plain_front<float>(p, 1e-12f, 0, fefron);
        const std::vector<float> of = plain_front<float>(b, 1e-12f, 15, fffron);
        const std::vector<float> ot = plain_front<float>(t, 1e-12f, 15, ftfron);
        ASSERT_FALSE(oe.empty() || of.empty() || ot.empty());
        for_each_kernel_set([&] {
            std::vector<float> x = p.x0;
            g_p = &p;
            ASSERT_EQ(FEFRON(0, p.kode.data(), p.npdof.data(), p.nndof.data(), x.data(),
                             p.konec.data(), p.ipoint.data(), p.nnode.data(), p.ne, 1e-12f, 0,
                             elmat_old),
                      kFrontSolved);
            EXPECT_EQ(std::memcmp(oe.data(), x.data(), x.size() * sizeof(float)), 0);
            x = b.x0;
            g_p = &b;
            ASSERT_EQ(FFFRON(0, ksolv.data(), 2, b.kode.data(), x.data(), b.nn, b.konec.data(),
                             b.ipoint.data(), b.nnode.data(), b.ne, 1e-12f, 15, 0, elmat_old),
                      kFrontSolved);
            EXPECT_EQ(std::memcmp(of.data(), x.data(), x.size() * sizeof(float)), 0);
            x = t.x0;
            g_p = &t;
            ASSERT_EQ(FTFRON(0, ksolv.data(), 2, t.kode.data(), t.kdof.data(), t.npdof.data(),
                             t.nndof.data(), x.data(), t.konec.data(), t.ipoint.data(),
                             t.nnode.data(), t.ne, 1e-12f, 15, 0, elmat_old),
                      kFrontSolved);
            EXPECT_EQ(std::memcmp(ot.data(), x.data(), x.size() * sizeof(float)), 0);
        });
    }
}

TEST(FrontalVariants, PivotRulesCodesAndTheirMessages) {
    CaptureMessages cm;
    int32_t konec[1] = {-1}, ipoint[1] = {0}, nnode[1] = {1}, npdof[1] = {0}, nndof[1] = {2};
    std::vector<int32_t> kode = {0, 1000000};
    // A negative pivot of large magnitude is taken; the DOF coded 1,000,000 is left out.
    float k0 = -1e6f;
    auto el = [&](int32_t, int32_t, int32_t neqe, int32_t&, float* k, float* f) {
        ASSERT_EQ(neqe, 1);
        k[0] = k0, f[0] = 2e6f;
    };
    std::vector<float> x = {0.0f, 9.0f};
    FEFRIN(konec, ipoint, nnode, 1, 1);
    ASSERT_EQ(
        FEFRON(0, kode.data(), npdof, nndof, x.data(), konec, ipoint, nnode, 1, 1e-12f, 0, el),
        kFrontSolved);
    EXPECT_EQ(x[0], -2.0f);
    EXPECT_EQ(x[1], 9.0f);
    // A pivot below PIVMIN in magnitude is refused, in the old message.
    k0 = 1e-3f;
    EXPECT_EQ(FEFRON(0, kode.data(), npdof, nndof, x.data(), konec, ipoint, nnode, 1, 1e-2f, 0, el),
              kFrontPivot);
    EXPECT_EQ(g_messages.back(), "  PIVOT   1.00000005E-03  MENSI NEZ   9.99999978E-03");
    EXPECT_EQ(x[0], -2.0f);
}

TEST(FrontalVariants, FefrinReportsEveryUnusedNode) {
    CaptureMessages cm;
    int32_t konec[2] = {1, 3}, ipoint[1] = {0}, nnode[1] = {2};
    FEFRIN(konec, ipoint, nnode, 1, 7);
    EXPECT_EQ(konec[0], -1);
    EXPECT_EQ(konec[1], -3);
    ASSERT_EQ(g_messages.size(), 5u);
    EXPECT_EQ(g_messages[0], "  UZEL           2  NENI DEFINOVAN V MATICI KONEKTIVITY");
}

// ---- the store ------------------------------------------------------------------------

class FrontStoreOps : public ::testing::TestWithParam<bool> {};

TEST_P(FrontStoreOps, RecordsComeBackInOrder) {
    FileUnit unit(13);
    front_store().zone().IUNIT = GetParam() ? 13 : 0;
    ASSERT_TRUE(FEFOP_());
    int32_t a[1] = {7}, b[5] = {1, 2, 3, 4, 5}, c[5] = {-1, -2, -3, -4, -5}, none[1] = {0};
    ASSERT_TRUE(FEFWR_(1, a) && FEFWR_(5, b) && FEFWR_(5, c));
    ASSERT_TRUE(FEFBC_(3));
    if (!GetParam()) {
        EXPECT_EQ(front_store().zone().IFILL, 1);
    }
    int32_t ra[1], rb[5], rc[5];
    ASSERT_TRUE(FEFRE_(1, ra) && FEFRE_(5, rb) && FEFRE_(5, rc));
    EXPECT_EQ(ra[0], 7);
    EXPECT_EQ(std::vector<int32_t>(rb, rb + 5), std::vector<int32_t>(b, b + 5));
    EXPECT_EQ(std::vector<int32_t>(rc, rc + 5), std::vector<int32_t>(c, c + 5));
    // A record of no words: in the zone it takes only its length word.
    ASSERT_TRUE(FEFWR_(0, none));
    if (!GetParam()) {
        EXPECT_EQ(front_store().zone().IFILL, 1 + 2 + 6 + 6 + 1);
    }
    ASSERT_TRUE(FEFBC_(2));
    ASSERT_TRUE(FEFRE_(5, rc));
    EXPECT_EQ(rc[4], -5);
    front_store().zone().IUNIT = 0;
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, FrontStoreOps, ::testing::Values(false, true));

// A store bounded to the size the earlier solvers had refuses at that size exactly.
TEST(FrontStore, ZoneCapacityIsExact) {
    CaptureMessages cm;
    struct Bound {
        Bound() { front_store().set_bound(kFrontZoneWords); }
        ~Bound() { front_store().set_bound(0); }
    } bound;
    front_store().zone().IUNIT = 0;
    ASSERT_TRUE(FEFOP_());
    // One record that ends at word 9,999,999 with its length word at 10,000,000.
    std::vector<int32_t> big(size_t(kFrontZoneWords) - 2, 5);
    ASSERT_TRUE(FEFWR_(int32_t(big.size()), big.data()));
    EXPECT_EQ(front_store().zone().IFILL, kFrontZoneWords);
    int32_t one[1] = {1};
    EXPECT_FALSE(FEFWR_(0, one));
    EXPECT_EQ(front_store().zone().IFILL, kFrontZoneWords);
    EXPECT_EQ(g_messages.back(), "  Too short zone COMMON//    10000000");
    ASSERT_TRUE(FEFOP_());
    big.push_back(5);
    EXPECT_FALSE(FEFWR_(int32_t(big.size()), big.data()));
    EXPECT_EQ(front_store().zone().IFILL, 1);
    EXPECT_FALSE(FEFRE_(kFrontZoneWords, big.data()));
    EXPECT_EQ(g_messages.back(), "  READ failed - too short zone IA//");
}
