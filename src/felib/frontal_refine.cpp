// The answer of a frontal solve measured and refined: the residual of the assembled system in
// double precision, and corrections solved with the factors the elimination left.
#include "felib/frontal.hpp"

#include "felib/frontal_engine.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvid::felib {

namespace {

using detail::FrontRecord;

// Single precision's unit roundoff.
constexpr double kRoundoff = 1.0 / (1 << 24);
// The accuracy single precision owes: an error of at most 128 units of the last place of the
// largest value. An answer the refinement cannot bring within it has lost digits for good.
constexpr double kOwed = 128 * kRoundoff;
// Each correction must be clearly smaller than the one before, else the refinement has stalled.
constexpr double kShrink = 0.9;
constexpr int32_t kMaxSteps = 30;
// Beyond this error of the plain elimination the equations' answer depends by as much on the
// rounding of their coefficients to single precision.
constexpr double kSensitive = 0.01;

// m := max(m, |v|), a NaN anywhere giving NaN.
void grow(double& m, double v) {
    v = std::fabs(v);
    if (std::isnan(m)) return;
    if (!(v <= m)) m = v;
}

FrontRecord& record() {
    static FrontRecord r;
    return r;
}

// The residual b - A x of the recorded system by global DOF (r[g]) over the solved DOFs, and
// the size of each equation's terms, |b| + |A| |x| (t[g]), summed in double precision from the
// single-precision element equations and values. The residual relative to the terms is what
// rounding leaves of an equation: about one unit of the last place for the best answer that
// single precision can hold, however the equations are scaled.
struct Residual {
    std::vector<double> r, t;
    double r_max = 0, t_max = 0;
    double relative() const { return t_max > 0 ? r_max / t_max : r_max; }
};

void compute(const FrontRecord& rec, const float* x, Residual& res) {
    for (const auto& [g, x0] : rec.start) {
        res.r[size_t(g)] = x0;
        res.t[size_t(g)] = std::fabs(x0);
    }
    const int32_t* d = rec.dofs.data();
    const float* k = rec.estif.data();
    const float* f = rec.erhs.data();
    for (int32_t n : rec.neq) {
        for (int32_t i = 0; i < n; ++i) {
            if (d[i] < 0) continue;
            double ri = f[i], ti = std::fabs(f[i]);
            for (int32_t j = 0; j < n; ++j) {
                const int32_t g = d[j] < 0 ? -d[j] : d[j];
                const double t = double(k[i + size_t(n) * j]) * double(x[g - 1]);
                ri -= t;
                ti += std::fabs(t);
            }
            res.r[size_t(d[i])] += ri;
            res.t[size_t(d[i])] += ti;
        }
        d += n;
        k += size_t(n) * size_t(n);
        f += n;
    }
    res.r_max = res.t_max = 0;
    for (const auto& entry : rec.start) {
        const size_t g = size_t(entry.first);
        grow(res.r_max, res.r[g]);
        grow(res.t_max, res.t[g]);
    }
}

// The correction y of A y = r solved in single precision with the elimination's factors. False
// when the store fails.
template <typename Engine>
bool correction(Engine& engine, const FrontRecord& rec, const Residual& res,
                std::vector<float>& y) {
    // Only the solved DOFs are read and written.
    if (y.size() < size_t(engine.dof_bound())) y.resize(size_t(engine.dof_bound()));
    for (const auto& entry : rec.start)
        y[size_t(entry.first - 1)] = float(res.r[size_t(entry.first)]);
    return engine.resolve(y.data(), rec);
}

// The largest magnitude of v over the solved DOFs (v indexed by g - 1).
double largest(const FrontRecord& rec, const float* v) {
    double m = 0;
    for (const auto& entry : rec.start) grow(m, double(v[entry.first - 1]));
    return m;
}

// Refines x while the corrections shrink. A correction is the estimate of the error of the x it
// corrects; one that does not shrink is not taken, and estimates the error left.
void refine(detail::FrontEngine<float>& engine, const FrontRecord& rec, float* x, Residual& res,
            FrontAccuracy& acc) {
    constexpr double kInfinite = std::numeric_limits<double>::infinity();
    static std::vector<float> y;
    double previous = kInfinite;
    for (int32_t step = 0; step < kMaxSteps; ++step) {
        if (res.r_max == 0) {
            acc.error = 0;
            return;
        }
        if (!correction(engine, rec, res, y)) {
            acc.error = kInfinite;
            return;
        }
        const double xm = largest(rec, x), dm = largest(rec, y.data());
        const double c = xm > 0 ? dm / xm : (dm > 0 ? kInfinite : 0);
        acc.error = c;
        if (step == 0) acc.initial_error = c;
        if (!(std::isfinite(c) && c < kShrink * previous)) return;
        for (const auto& entry : rec.start) x[entry.first - 1] += y[size_t(entry.first - 1)];
        ++acc.steps;
        compute(rec, x, res);
        // Taken, a correction leaves about rate / (1 - rate) of itself, the rate being how fast
        // the corrections shrink. Before a second one shows it, the first stands for it: the
        // error the elimination left is what the rounding in its factors does to an answer,
        // which is also what each correction leaves of the error before it.
        const double rate = std::isfinite(previous) ? c / previous : c;
        acc.error = rate < 1 ? c * rate / (1 - rate) : kInfinite;
        if (acc.error <= kOwed) return;
        previous = c;
    }
}

// How far rounding the element equations to single precision may move the answer of the
// double elimination, which is exact for the equations as rounded: every solved equation's
// terms perturbed by one unit of the last place, with signs that vary from equation to
// equation, solved with the elimination's own factors. Left at 0 where the factors cannot be
// used again.
void rounding_effect(detail::FrontEngine<double>& engine, FrontRecord& rec, const float* x,
                     const Residual& res, FrontAccuracy& acc) {
    rec.order_steps();
    static std::vector<double> y;
    if (y.size() < size_t(engine.dof_bound())) y.resize(size_t(engine.dof_bound()));
    uint32_t h = 2463534242u; // a fixed xorshift sequence: the same signs on every run
    for (const auto& entry : rec.start) {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        y[size_t(entry.first - 1)] =
            ((h & 1) ? kRoundoff : -kRoundoff) * res.t[size_t(entry.first)];
    }
    if (!engine.resolve(y.data(), rec)) return;
    double dm = 0;
    for (const auto& entry : rec.start) grow(dm, y[size_t(entry.first - 1)]);
    const double xm = largest(rec, x);
    acc.moved = xm > 0 ? dm / xm : (dm > 0 ? std::numeric_limits<double>::infinity() : 0);
}

// The solve of FMFRON (float) or FDFRON (double) in mode 0 with the store in memory, kept in
// `rec`; `bound` gets the engine's bound of the DOF numbers.
template <typename Real>
FrontStatus solve_kept(FrontRecord& rec, int32_t a, EdofFn edof, const int32_t* kode, float* x,
                       int32_t ne, float pivmin, int32_t ndelay, ElmatFn elmat, int32_t ndof,
                       int32_t& bound) {
    auto& engine = detail::current_engine<Real>();
    engine.keep(&rec);
    const FrontStatus st =
        detail::solve_current<Real>(0, a, edof, kode, x, ne, pivmin, ndelay, 0, elmat, ndof);
    engine.keep(nullptr);
    bound = engine.dof_bound();
    return st;
}

} // namespace

FrontStatus solve_measured(FrontPrecision precision, int32_t a, EdofFn edof, const int32_t* kode,
                           float* x, int32_t ne, float pivmin, int32_t ndelay, ElmatFn elmat,
                           int32_t ndof, FrontAccuracy& acc) {
    acc = FrontAccuracy{};
    FrontRecord& rec = record();
    rec.clear();
    const bool single = precision == FrontPrecision::Single;
    int32_t bound = 0;
    const FrontStatus st =
        single ? solve_kept<float>(rec, a, edof, kode, x, ne, pivmin, ndelay, elmat, ndof, bound)
               : solve_kept<double>(rec, a, edof, kode, x, ne, pivmin, ndelay, elmat, ndof, bound);
    if (st != kFrontSolved) return st;

    static Residual res;
    if (res.r.size() < size_t(bound)) {
        res.r.resize(size_t(bound));
        res.t.resize(size_t(bound));
    }
    compute(rec, x, res);
    if (single) {
        rec.order_steps();
        refine(detail::current_engine<float>(), rec, x, res, acc);
        // The plain elimination's error is what rounding to single precision does to the
        // equations' answer, the rounding of their coefficients as much as of the factors.
        acc.moved = acc.initial_error;
    } else {
        rounding_effect(detail::current_engine<double>(), rec, x, res, acc);
    }
    acc.residual = res.relative();
    acc.owed = !single || acc.error <= kOwed;
    acc.sensitive = !(acc.moved <= kSensitive);
    return kFrontSolved;
}

} // namespace korvid::felib
