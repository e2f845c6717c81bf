// The front's dense work shared between threads: the same bits for any number of threads, in
// single and double precision; and the stored pivot rows applied to another right-hand side the
// same bits with every set of vector kernels the processor runs.
#include "felib/frontal.hpp"
#include "felib/frontal_engine.hpp"
#include "felib/frontal_kernels.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace korvid::felib;

namespace {

// A strip of nx x ny quadrilaterals numbered across its width, so that the front holds about
// nx + 1 nodes of dpn DOFs: conduction (the bilinear square's stiffness with a mass term) whose
// DOFs of one node are coupled, each element scaled at random, with random loads and the nodes
// of one end held.
struct Strip {
    int nx = 0, ny = 0, dpn = 1, nn = 0, ne = 0, ndof = 0;
    std::vector<int32_t> konec, ipoint, nnode, kode;
    std::vector<float> ke, fe, x0;
};

Strip make_strip(int nx, int ny, int dpn, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Strip s;
    s.nx = nx, s.ny = ny, s.dpn = dpn;
    s.nn = (nx + 1) * (ny + 1);
    s.ne = nx * ny;
    s.ndof = s.nn * dpn;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            s.ipoint.push_back(int32_t(s.konec.size()));
            s.nnode.push_back(4);
            const int32_t a = j * (nx + 1) + i + 1;
            for (int32_t n : {a, a + 1, a + nx + 2, a + nx + 1}) s.konec.push_back(n);
        }
    // Corners a and b: the same, neighbours, opposite.
    const float stiff[3] = {4.0f / 6, -1.0f / 6, -2.0f / 6},
                mass[3] = {4.0f / 36, 2.0f / 36, 1.0f / 36};
    const auto apart = [](int a, int b) { return a == b ? 0 : (a + b) % 2 == 1 ? 1 : 2; };
    const int m = 4 * dpn;
    for (int e = 0; e < s.ne; ++e) {
        const float k = 1.5f + u(rng), c = 0.5f + 0.25f * u(rng);
        for (int col = 0; col < m; ++col)
            for (int row = 0; row < m; ++row) {
                const int d = apart(row / dpn, col / dpn);
                const float couple = row % dpn == col % dpn ? 1.0f : 0.3f;
                s.ke.push_back(couple * (k * stiff[d] + c * mass[d]));
            }
        for (int r = 0; r < m; ++r) s.fe.push_back(u(rng));
    }
    s.kode.assign(size_t(s.ndof), 0);
    s.x0.assign(size_t(s.ndof), 0.0f);
    for (int g = 0; g < (nx + 1) * dpn; ++g) s.kode[size_t(g)] = -1, s.x0[size_t(g)] = u(rng);
    return s;
}

const Strip* g_s = nullptr;

void edof(int32_t ie, int32_t, int32_t& nne, int32_t* nodes, int32_t& iact, int32_t* ndofn,
          int32_t* idof) {
    const Strip& s = *g_s;
    nne = 4;
    iact = 1;
    for (int a = 0; a < 4; ++a) {
        nodes[a] = s.konec[size_t(s.ipoint[size_t(ie - 1)] + a)];
        ndofn[a] = s.dpn;
        const int32_t n = nodes[a] < 0 ? -nodes[a] : nodes[a];
        for (int k = 0; k < s.dpn; ++k) idof[a + kMaxElementNodes * k] = (n - 1) * s.dpn + k + 1;
    }
}

void elmat(int32_t mode, int32_t ie, int32_t, int32_t neqe, int32_t, double* estif, double* erhs) {
    if (mode != 0) return;
    const Strip& s = *g_s;
    std::copy_n(&s.ke[size_t(ie - 1) * neqe * neqe], size_t(neqe * neqe), estif);
    std::copy_n(&s.fe[size_t(ie - 1) * neqe], size_t(neqe), erhs);
}

std::vector<float> solve(bool dbl, Strip& s) {
    g_s = &s;
    std::vector<float> x = s.x0;
    FMFRIN(1, edof, s.konec.data(), s.ipoint.data(), s.nnode.data(), s.ne, s.nn);
    // The elements as numbered, along the strip: the wide front is the point here, which the
    // solver's own element order would narrow.
    detail::EdofSource src(1, edof, elmat, s.kode.data(), s.ndof);
    const FrontStatus st =
        dbl ? detail::current_engine<double>().solve(0, src, x.data(), s.ne, 1e-12f, 15, 0)
            : detail::current_engine<float>().solve(0, src, x.data(), s.ne, 1e-12f, 15, 0);
    EXPECT_EQ(st, kFrontSolved);
    return x;
}

struct ThreadSetting {
    int before = detail::front_threads();
    int32_t shared = detail::shared_from();
    ~ThreadSetting() {
        detail::set_front_threads(before);
        detail::set_shared_from(shared);
    }
};

} // namespace

TEST(FrontThreads, SameBitsForAnyNumberOfThreads) {
    ThreadSetting keep;
    // These fronts are narrower than the solvers share; their flushes are shared here all the
    // same, so that the shared path is the one compared.
    detail::set_shared_from(96);
    const struct {
        const char* what;
        int nx, ny, dpn;
    } cases[] = {{"one DOF a node, a front of 140", 140, 24, 1},
                 {"two DOFs a node, a front of 200", 100, 12, 2}};
    for (const auto& c : cases) {
        Strip s = make_strip(c.nx, c.ny, c.dpn, 7u);
        for (const bool dbl : {false, true}) {
            const std::string what = std::string(c.what) + (dbl ? ", double" : ", single");
            detail::set_front_threads(1);
            const int64_t alone = detail::shared_flushes();
            const std::vector<float> one = solve(dbl, s);
            EXPECT_EQ(detail::shared_flushes(), alone) << what << ": one thread shared its work";
            for (const int threads : {2, 3, 4, 8}) {
                detail::set_front_threads(threads);
                const int64_t before = detail::shared_flushes();
                const std::vector<float> many = solve(dbl, s);
                EXPECT_GT(detail::shared_flushes(), before)
                    << what << ", " << threads << " threads: the work was never shared";
                EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(float)), 0)
                    << what << ", " << threads << " threads";
            }
        }
    }
}

// A solve's stored pivot rows applied to another right-hand side, as the refinement does.
template <typename Real> std::vector<Real> resolved(Strip& s, bool dbl) {
    g_s = &s;
    auto& engine = detail::current_engine<Real>();
    detail::FrontRecord rec;
    engine.keep(&rec);
    solve(dbl, s);
    engine.keep(nullptr);
    rec.order_steps();
    EXPECT_LT(rec.kept_from, 0) << "symmetric equations keep no factors";
    std::mt19937 rng(5u);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<Real> y(size_t(engine.dof_bound()));
    for (Real& v : y) v = Real(u(rng));
    EXPECT_TRUE(engine.resolve(y.data(), rec));
    return y;
}

TEST(FrontThreads, ResolveSameBitsForEveryKernelSet) {
    using detail::KernelSet;
    const struct {
        const char* what;
        int nx, ny, dpn;
    } cases[] = {{"one DOF a node", 70, 30, 1}, {"two DOFs a node", 37, 20, 2}};
    for (const auto& c : cases) {
        Strip s = make_strip(c.nx, c.ny, c.dpn, 11u);
        std::vector<float> first_single;
        std::vector<double> first_double;
        for (const KernelSet k : {KernelSet::Base, KernelSet::Avx2, KernelSet::Avx512}) {
            if (!detail::kernel_set_runs(k)) continue;
            detail::use_kernel_set(k);
            const std::string what = std::string(c.what) + ", kernel set " + std::to_string(int(k));
            const std::vector<float> ys = resolved<float>(s, false);
            const std::vector<double> yd = resolved<double>(s, true);
            if (first_single.empty()) {
                first_single = ys, first_double = yd;
                continue;
            }
            ASSERT_EQ(ys.size(), first_single.size()) << what;
            ASSERT_EQ(yd.size(), first_double.size()) << what;
            EXPECT_EQ(std::memcmp(ys.data(), first_single.data(), ys.size() * sizeof(float)), 0)
                << what << ", single";
            EXPECT_EQ(std::memcmp(yd.data(), first_double.data(), yd.size() * sizeof(double)), 0)
                << what << ", double";
        }
    }
}
