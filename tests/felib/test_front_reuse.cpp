// A measured solve whose element matrices are those of the last elimination is solved from the
// factors that elimination kept: the answer and what was measured of it are, bit for bit, those
// of a new elimination, for any right-hand side and prescribed values; a matrix that differs in
// one entry's last bit, or an equation that changes status, is eliminated again.
#include "felib/frontal.hpp"
#include "felib/frontal_kernels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korvid::felib {
namespace {

// A grid of four-node elements, dpn DOFs a node, random element equations (symmetric, or
// unsymmetric from element `skew_from` on), nodes numbered at random, some DOFs prescribed.
struct Grid {
    int nn = 0, ne = 0, dpn = 1, ndof = 0;
    std::vector<int32_t> konec, ipoint, nnode, kode;
    std::vector<double> ke, fe;
    std::vector<float> x; // prescribed values and the loads the solve starts from
};

Grid make_grid(int nx, int ny, int dpn, int skew_from, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Grid p;
    p.dpn = dpn;
    p.nn = (nx + 1) * (ny + 1);
    p.ne = nx * ny;
    p.ndof = p.nn * dpn;
    std::vector<int32_t> perm(size_t(p.nn));
    for (int i = 0; i < p.nn; ++i) perm[size_t(i)] = i + 1;
    std::shuffle(perm.begin(), perm.end(), rng);
    const auto id = [&](int i, int j) { return perm[size_t(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            p.ipoint.push_back(int32_t(p.konec.size()));
            p.nnode.push_back(4);
            for (int32_t n : {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)})
                p.konec.push_back(n);
        }
    const int m = 4 * dpn;
    for (int e = 1; e <= p.ne; ++e) {
        std::vector<double> k(size_t(m * m));
        for (int c = 0; c < m; ++c)
            for (int r = 0; r <= c; ++r) {
                const double v = r == c ? m + 2 * std::fabs(u(rng)) : u(rng) / 3;
                k[size_t(r + m * c)] = v;
                k[size_t(c + m * r)] = skew_from > 0 && e >= skew_from ? v + 0.1 * u(rng) : v;
            }
        p.ke.insert(p.ke.end(), k.begin(), k.end());
    }
    p.kode.assign(size_t(p.ndof), 0);
    p.x.assign(size_t(p.ndof), 0.0f);
    for (int g = 0; g < p.ndof; ++g)
        if (u(rng) > 0.8) p.kode[size_t(g)] = -1;
    return p;
}

// New loads, element right-hand sides and prescribed values.
void new_loads(Grid& p, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    p.fe.resize(size_t(p.ne * 4 * p.dpn));
    for (double& f : p.fe) f = u(rng);
    for (int g = 0; g < p.ndof; ++g)
        p.x[size_t(g)] = float(p.kode[size_t(g)] < 0 ? u(rng) : 0.1 * u(rng));
}

const Grid* g_grid = nullptr;
int g_formed = 0; // element equations formed

void edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
          int32_t* idof) {
    const Grid& p = *g_grid;
    nne = 4;
    iact = 1;
    for (int a = 0; a < 4; ++a) {
        nodes[a] = p.konec[size_t(p.ipoint[size_t(ie - 1)] + a)];
        ndofn[a] = p.dpn;
        const int32_t n = nodes[a] < 0 ? -nodes[a] : nodes[a];
        for (int k = 0; k < p.dpn; ++k) idof[a + kMaxElementNodes * k] = (n - 1) * p.dpn + k + 1;
    }
}

void elmat(int32_t mode, int32_t ie, int32_t, int32_t neqe, int32_t, double* estif, double* erhs) {
    if (mode != 0) return;
    ++g_formed;
    const Grid& p = *g_grid;
    std::memcpy(estif, &p.ke[size_t(ie - 1) * size_t(neqe * neqe)],
                sizeof(double) * size_t(neqe * neqe));
    std::memcpy(erhs, &p.fe[size_t(ie - 1) * size_t(neqe)], sizeof(double) * size_t(neqe));
}

struct Answer {
    FrontStatus status;
    std::vector<float> x;
    FrontAccuracy acc;
};

Answer solve(const Grid& p, FrontPrecision precision) {
    g_grid = &p;
    Answer a{kFrontSolved, p.x, {}};
    a.status = solve_measured(precision, 1, edof, p.kode.data(), a.x.data(), p.ne, 1e-12f, 15,
                              elmat, p.ndof, a.acc);
    return a;
}

// Another system solved, which leaves nothing kept of the one before.
void solve_another(FrontPrecision precision) {
    static Grid other = make_grid(2, 2, 1, 0, 99);
    other.fe.assign(size_t(other.ne * 4), 1.0);
    g_grid = &other;
    FMFRIN(1, edof, other.konec.data(), other.ipoint.data(), other.nnode.data(), other.ne,
           other.nn);
    (void)solve(other, precision);
}

// The answer of a new elimination: another system solved first leaves nothing of this one.
Answer eliminated(const Grid& p, FrontPrecision precision) {
    solve_another(precision);
    g_grid = &p;
    return solve(p, precision);
}

void expect_same(const Answer& a, const Answer& b) {
    ASSERT_EQ(a.status, b.status);
    ASSERT_EQ(a.x.size(), b.x.size());
    EXPECT_EQ(std::memcmp(a.x.data(), b.x.data(), a.x.size() * sizeof(float)), 0);
    for (size_t i = 0; i < a.x.size(); ++i)
        if (std::memcmp(&a.x[i], &b.x[i], sizeof(float)) != 0) {
            ADD_FAILURE() << "DOF " << i + 1 << ": " << a.x[i] << " and " << b.x[i];
            break;
        }
    EXPECT_EQ(a.acc.residual, b.acc.residual);
    EXPECT_EQ(a.acc.initial_error, b.acc.initial_error);
    EXPECT_EQ(a.acc.error, b.acc.error);
    EXPECT_EQ(a.acc.steps, b.acc.steps);
    EXPECT_EQ(a.acc.eliminated_again, b.acc.eliminated_again);
    EXPECT_EQ(a.acc.moved, b.acc.moved);
    EXPECT_EQ(a.acc.bound, b.acc.bound);
}

// Residual of the answer in the double-precision equations, relative to their terms.
double residual(const Grid& p, const std::vector<float>& x) {
    std::vector<double> r(size_t(p.ndof), 0.0), t(size_t(p.ndof), 0.0);
    const int m = 4 * p.dpn;
    for (int g = 0; g < p.ndof; ++g)
        r[size_t(g)] = p.x[size_t(g)], t[size_t(g)] = std::fabs(p.x[size_t(g)]);
    for (int e = 1; e <= p.ne; ++e) {
        int g[24];
        for (int a = 0; a < 4; ++a)
            for (int k = 0; k < p.dpn; ++k) {
                const int32_t n = p.konec[size_t(4 * (e - 1) + a)];
                g[a * p.dpn + k] = ((n < 0 ? -n : n) - 1) * p.dpn + k;
            }
        for (int i = 0; i < m; ++i) {
            double s = p.fe[size_t((e - 1) * m + i)], ts = std::fabs(s);
            for (int j = 0; j < m; ++j) {
                const double v =
                    p.ke[size_t((e - 1) * m * m + i + m * j)] * double(x[size_t(g[j])]);
                s -= v;
                ts += std::fabs(v);
            }
            r[size_t(g[i])] += s;
            t[size_t(g[i])] += ts;
        }
    }
    double rm = 0, tm = 0;
    for (int g = 0; g < p.ndof; ++g)
        if (p.kode[size_t(g)] >= 0)
            rm = std::max(rm, std::fabs(r[size_t(g)])), tm = std::max(tm, t[size_t(g)]);
    return rm / tm;
}

// Solves of p, each with loads of its own, one after another; then each again after another
// system, which leaves nothing of p: a new elimination.
std::vector<Answer> run_steps(Grid& p, FrontPrecision precision, std::mt19937& rng, int steps) {
    std::vector<Grid> loads;
    std::vector<Answer> answers;
    for (int s = 0; s < steps; ++s) {
        new_loads(p, rng);
        loads.push_back(p);
        answers.push_back(solve(p, precision));
        EXPECT_LT(residual(p, answers.back().x), 1e-6) << "step " << s;
    }
    for (int s = 0; s < steps; ++s) {
        SCOPED_TRACE(testing::Message() << "step " << s);
        const Answer fresh = eliminated(loads[size_t(s)], precision);
        EXPECT_FALSE(fresh.acc.kept);
        expect_same(answers[size_t(s)], fresh);
    }
    g_grid = &p;
    return answers;
}

// A grid of the tests and how a failure names it.
struct GridCase {
    int nx, ny, dpn, skew_from;
    std::string said(FrontPrecision precision) const {
        return std::to_string(nx) + "x" + std::to_string(ny) + " dpn " + std::to_string(dpn) +
               " skew from " + std::to_string(skew_from) +
               (precision == FrontPrecision::Single ? " single" : " double");
    }
};

// The first solve of a run keeps nothing (it may be the only one); the second finds the same
// matrices and the third keeps its factors, which the later ones use; a matrix that changes
// eliminates again and keeps its factors again once it repeats.
TEST(FrontReuse, KeptFactorsGiveTheAnswerOfANewEliminationAndChangesEliminateAgain) {
    const GridCase grids[] = {
        {6, 5, 1, 0}, {12, 7, 2, 0}, {9, 9, 1, 1}, {14, 6, 2, 40}, {30, 3, 1, 0}};
    unsigned seed = 1;
    for (const GridCase& c : grids)
        for (FrontPrecision precision : {FrontPrecision::Single, FrontPrecision::Double}) {
            SCOPED_TRACE(c.said(precision));
            Grid p = make_grid(c.nx, c.ny, c.dpn, c.skew_from, seed++);
            std::mt19937 rng(seed * 7);
            g_grid = &p;
            FMFRIN(1, edof, p.konec.data(), p.ipoint.data(), p.nnode.data(), p.ne, p.nn);
            std::vector<Answer> a = run_steps(p, precision, rng, 6);
            for (int s = 0; s < 6; ++s) EXPECT_EQ(a[size_t(s)].acc.kept, s >= 3) << "step " << s;
            // One entry one unit of its last place larger: eliminated again, each element formed
            // once; kept again within a few solves.
            (void)run_steps(p, precision, rng, 3); // a run going, factors kept
            solve(p, precision);
            const size_t at = size_t(p.ne / 2) * size_t(16 * p.dpn * p.dpn) + 5;
            p.ke[at] = std::nextafter(p.ke[at], 1e300);
            new_loads(p, rng);
            g_formed = 0;
            const Answer changed = solve(p, precision);
            EXPECT_FALSE(changed.acc.kept);
            EXPECT_EQ(g_formed, p.ne);
            const Grid changed_loads = p;
            a = run_steps(p, precision, rng, 0);
            bool kept_again = false;
            for (int s = 0; s < 6 && !kept_again; ++s) {
                new_loads(p, rng);
                const Answer next = solve(p, precision);
                kept_again = next.acc.kept;
                if (kept_again) {
                    const Grid loads = p;
                    expect_same(next, eliminated(loads, precision));
                    g_grid = &p;
                }
            }
            EXPECT_TRUE(kept_again);
            expect_same(changed, eliminated(changed_loads, precision));
            g_grid = &p;
            // A free DOF prescribed in a run that keeps its factors: eliminated again.
            (void)run_steps(p, precision, rng, 0);
            for (int s = 0; s < 3; ++s) solve(p, precision);
            for (int g = 0; g < p.ndof; ++g)
                if (p.kode[size_t(g)] == 0) {
                    p.kode[size_t(g)] = -1;
                    break;
                }
            const Answer held = solve(p, precision);
            EXPECT_FALSE(held.acc.kept);
            EXPECT_LT(residual(p, held.x), 1e-6);
            const Grid held_loads = p;
            expect_same(held, eliminated(held_loads, precision));
            g_grid = &p;
        }
}

// The answers solved from kept factors are the same bits whichever vector kernels the
// processor runs, and those of a new elimination with the kernels it runs best.
TEST(FrontReuse, KeptAnswersAreTheSameWithEveryKernelSet) {
    using detail::KernelSet;
    const GridCase grids[] = {{12, 7, 2, 0}, {9, 9, 1, 1}, {20, 4, 1, 0}};
    unsigned seed = 40;
    for (const GridCase& c : grids)
        for (FrontPrecision precision : {FrontPrecision::Single, FrontPrecision::Double}) {
            SCOPED_TRACE(c.said(precision));
            ++seed;
            std::vector<std::vector<Answer>> runs;
            std::vector<Grid> loads;
            for (KernelSet k : {KernelSet::Avx512, KernelSet::Avx2, KernelSet::Base}) {
                if (!detail::kernel_set_runs(k)) continue;
                detail::use_kernel_set(k);
                Grid p = make_grid(c.nx, c.ny, c.dpn, c.skew_from, seed);
                std::mt19937 rng(seed * 7);
                solve_another(precision); // nothing kept of an earlier run
                g_grid = &p;
                FMFRIN(1, edof, p.konec.data(), p.ipoint.data(), p.nnode.data(), p.ne, p.nn);
                std::vector<Answer> a;
                loads.clear();
                for (int s = 0; s < 6; ++s) {
                    new_loads(p, rng);
                    loads.push_back(p);
                    a.push_back(solve(p, precision));
                    EXPECT_EQ(a.back().acc.kept, s >= 3) << "step " << s;
                }
                runs.push_back(a);
            }
            for (KernelSet k : {KernelSet::Base, KernelSet::Avx2, KernelSet::Avx512})
                detail::use_kernel_set(k); // the best the processor runs, as before
            for (size_t r = 1; r < runs.size(); ++r)
                for (int s = 0; s < 6; ++s) {
                    SCOPED_TRACE(testing::Message() << "kernel set " << r << ", step " << s);
                    expect_same(runs[r][size_t(s)], runs[0][size_t(s)]);
                }
            for (int s = 3; s < 6; ++s) {
                SCOPED_TRACE(testing::Message() << "step " << s);
                expect_same(runs[0][size_t(s)], eliminated(loads[size_t(s)], precision));
            }
        }
}

} // namespace
} // namespace korvid::felib
