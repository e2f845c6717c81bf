// The answer of a frontal solve measured against the double-precision element equations and
// refined with the factors the elimination left; where single-precision factors cannot get
// there, the same equations eliminated again in double precision.
#include "felib/frontal.hpp"

#include "felib/frontal_engine.hpp"
#include "felib/frontal_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace korvid::felib {

namespace {

using detail::FrontRecord;

// A refinement stops when the estimated error of its answer is below this much of the answer:
// as far as the double-precision equations themselves hold it.
constexpr double kTarget = 1e-10;
// Each correction must be clearly smaller than the one before, else the refinement has stalled.
constexpr double kShrink = 0.9;
// Corrections a refinement may take. Single-precision factors that would need more (a rate of
// convergence of about 0.1 or slower, the condition of the equations near the reciprocal of
// single precision's rounding) cost more than eliminating again in double precision.
constexpr int32_t kMaxSteps = 10;
// Beyond this bound of its error an answer is said to be ill-conditioned.
constexpr double kSensitive = 0.01;
constexpr double kInfinite = std::numeric_limits<double>::infinity();

// m := max(m, |v|), a NaN anywhere giving NaN.
template <typename T> void grow(T& m, T v) {
    v = v < 0 ? -v : v;
    if (m != m) return;
    if (!(v <= m)) m = v;
}

FrontRecord& record(int which) {
    static FrontRecord r[2];
    return r[which];
}

// The residual b - A x of the recorded equations by global DOF (r[g]) over the solved DOFs, and
// (with `terms`) the size of each equation's terms, |b| + |A| |x| (t[g]), summed in Acc from the
// double-precision element equations, the solved values xd (by g - 1) and the prescribed values
// of X. The residual relative to the terms is what rounding leaves of an equation: about one
// unit of the last place for the best answer that a precision can hold, however the equations
// are scaled. The terms are those of the first answer: a refinement changes them by no more than
// its error.
template <typename Acc> struct Residual {
    std::vector<Acc> r, t;
    double r_max = 0, t_max = 0;
    double relative() const { return t_max > 0 ? r_max / t_max : r_max; }
};

template <typename Acc>
void compute(const FrontRecord& rec, const std::vector<double>& xd, const float* x,
             Residual<Acc>& res, bool terms) {
    for (const auto& [g, x0] : rec.start) res.r[size_t(g)] = Acc(x0);
    if (terms)
        for (const auto& [g, x0] : rec.start) res.t[size_t(g)] = Acc(std::fabs(x0));
    const int32_t* d = rec.leqe.data();
    const char* fixed = rec.fixed.data();
    const double* k = rec.estif.data();
    const double* f = rec.erhs.data();
    for (int32_t n : rec.neq) {
        double v[kMaxElementEquations];
        int32_t g[kMaxElementEquations];
        for (int32_t j = 0; j < n; ++j) {
            g[j] = d[j] < 0 ? -d[j] : d[j];
            v[j] = fixed[j] ? double(x[g[j] - 1]) : xd[size_t(g[j] - 1)];
        }
        for (int32_t i = 0; i < n; ++i) {
            if (fixed[i]) continue;
            Acc ri = Acc(f[i]);
            for (int32_t j = 0; j < n; ++j) ri -= Acc(k[i + size_t(n) * j]) * Acc(v[j]);
            res.r[size_t(g[i])] += ri;
            if (!terms) continue;
            Acc ti = Acc(std::fabs(f[i]));
            for (int32_t j = 0; j < n; ++j) {
                const Acc t = Acc(k[i + size_t(n) * j]) * Acc(v[j]);
                ti += t < 0 ? -t : t;
            }
            res.t[size_t(g[i])] += ti;
        }
        d += n;
        fixed += n;
        k += size_t(n) * size_t(n);
        f += n;
    }
    Acc r_max = 0, t_max = 0;
    for (const auto& entry : rec.start) grow(r_max, res.r[size_t(entry.first)]);
    res.r_max = double(r_max);
    if (!terms) return;
    for (const auto& entry : rec.start) grow(t_max, res.t[size_t(entry.first)]);
    res.t_max = double(t_max);
}

// The largest magnitude of the solved values.
double largest(const FrontRecord& rec, const std::vector<double>& xd) {
    double m = 0;
    for (const auto& entry : rec.start) grow(m, xd[size_t(entry.first - 1)]);
    return m;
}

// The correction y of A y = r solved with the elimination's factors in its precision Real. The
// residual is scaled by a power of two towards 1 first, so that single precision's range
// neither loses a small one nor overflows on a large one. False when the store fails.
template <typename Real, typename Acc>
bool correction(detail::FrontEngine<Real>& engine, const FrontRecord& rec, const Residual<Acc>& res,
                std::vector<Real>& y, std::vector<double>& dy) {
    const size_t bound = size_t(engine.dof_bound());
    if (y.size() < bound) y.resize(bound);
    if (dy.size() < bound) dy.resize(bound);
    int exponent = 0;
    (void)std::frexp(res.r_max, &exponent);
    // Powers of two, which scale without rounding.
    const double down = std::ldexp(1.0, -exponent), up = std::ldexp(1.0, exponent);
    for (const auto& entry : rec.start)
        y[size_t(entry.first - 1)] = Real(double(res.r[size_t(entry.first)]) * down);
    if (!engine.resolve(y.data(), rec)) return false;
    for (const auto& entry : rec.start) {
        const size_t i = size_t(entry.first - 1);
        dy[i] = double(y[i]) * up;
    }
    return true;
}

// How a refinement ended.
enum class Refined { Converged, Slow, Stalled, Failed };

// Refines xd with the factors of `engine` while the corrections shrink, the residual summed in
// Acc. A correction is the estimate of the error of the xd it corrects; one that does not
// shrink is not taken. Slow: the corrections shrink too slowly to reach the target within the
// steps allowed; `give_up_when_slow` ends the refinement as soon as that shows.
template <typename Real, typename Acc>
Refined refine(detail::FrontEngine<Real>& engine, const FrontRecord& rec, const float* x,
               std::vector<double>& xd, Residual<Acc>& res, FrontAccuracy& acc,
               bool give_up_when_slow) {
    static std::vector<Real> y;
    static std::vector<double> dy;
    double previous = kInfinite;
    for (int32_t step = 0; step < kMaxSteps; ++step) {
        if (res.r_max == 0) {
            acc.error = 0;
            return Refined::Converged;
        }
        if (!correction(engine, rec, res, y, dy)) {
            acc.error = kInfinite;
            return Refined::Failed;
        }
        const double xm = largest(rec, xd), dm = largest(rec, dy);
        const double c = xm > 0 ? dm / xm : (dm > 0 ? kInfinite : 0);
        if (step == 0) acc.initial_error = c;
        if (!(std::isfinite(c) && c < kShrink * previous)) {
            // Not taken: it estimates the error left, which no longer falls.
            acc.error = std::isfinite(previous) ? std::max(c, acc.error) : c;
            return Refined::Stalled;
        }
        for (const auto& entry : rec.start)
            xd[size_t(entry.first - 1)] += dy[size_t(entry.first - 1)];
        ++acc.steps;
        compute(rec, xd, x, res, false);
        // Taken, a correction leaves about rate / (1 - rate) of itself, the rate being how fast
        // the corrections shrink. Before a second one shows it, the first stands for it: the
        // error the elimination left is what the rounding in its factors does to an answer,
        // which is also what each correction leaves of the error before it.
        const double rate = std::isfinite(previous) ? c / previous : c;
        acc.error = rate < 1 ? c * rate / (1 - rate) : kInfinite;
        if (acc.error <= kTarget) return Refined::Converged;
        if (give_up_when_slow) {
            const double more = rate < 1 && rate > 0
                                    ? std::ceil(std::log(kTarget / acc.error) / std::log(rate))
                                    : kInfinite;
            if (!(acc.steps + more <= kMaxSteps)) return Refined::Slow;
        }
        previous = c;
    }
    return Refined::Slow;
}

template <typename Acc> void size_residual(Residual<Acc>& res, size_t bound) {
    if (res.r.size() < bound + 1) {
        res.r.resize(bound + 1);
        res.t.resize(bound + 1);
    }
}

// The answer X takes: the solved values rounded once.
void round_into(const FrontRecord& rec, const std::vector<double>& xd, float* x) {
    for (const auto& entry : rec.start) x[entry.first - 1] = float(xd[size_t(entry.first - 1)]);
}

// How far the rounding of the element equations to double precision may move the answer, which
// no residual of those equations can show: every solved equation's terms perturbed by
// kElementRounding units of double precision's last place, with signs that vary from equation
// to equation, solved with the elimination's own factors. (A Robin coefficient or a viscosity
// added to entries far larger keeps only the digits the sum has room for.)
constexpr double kDoubleRoundoff = 1.0 / (int64_t(1) << 53);
constexpr double kElementRounding = 4;

template <typename Acc>
double element_rounding(detail::FrontEngine<double>& engine, const FrontRecord& rec,
                        const std::vector<double>& xd, const Residual<Acc>& res) {
    static std::vector<double> y;
    if (y.size() < size_t(engine.dof_bound())) y.resize(size_t(engine.dof_bound()));
    uint32_t h = 2463534242u; // a fixed xorshift sequence: the same signs on every run
    for (const auto& entry : rec.start) {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        const double d = kElementRounding * kDoubleRoundoff * double(res.t[size_t(entry.first)]);
        y[size_t(entry.first - 1)] = (h & 1) ? d : -d;
    }
    if (!engine.resolve(y.data(), rec)) return kInfinite;
    double dm = 0;
    for (const auto& entry : rec.start) grow(dm, y[size_t(entry.first - 1)]);
    const double xm = largest(rec, xd);
    return xm > 0 ? dm / xm : (dm > 0 ? kInfinite : 0);
}

// A double-precision elimination's answer refined with its own factors and a residual summed in
// extended precision: each correction then measures the answer's error in the equations as
// formed, to the accuracy the factors allow. The bound is twice that estimate, or how far the
// equations' rounding may move the answer where that is more; an answer whose refinement fails
// has no bound below 1.
void finish_double(FrontRecord& rec, float* x, std::vector<double>& xd, FrontAccuracy& acc) {
    auto& engine = detail::current_engine<double>();
    rec.order_steps();
    const size_t bound = size_t(engine.dof_bound());
    if (xd.size() < bound) xd.resize(bound);
    const std::vector<double>& solved = engine.unrounded();
    for (const auto& entry : rec.start)
        xd[size_t(entry.first - 1)] = solved[size_t(entry.first - 1)];
    static Residual<long double> res;
    size_residual(res, bound);
    compute(rec, xd, x, res, true);
    const double initial = acc.initial_error;
    acc.initial_error = 0;
    const Refined how = refine(engine, rec, x, xd, res, acc, false);
    if (acc.eliminated_again) acc.initial_error = initial;
    acc.residual = res.relative();
    // A refinement that stalls has come down to where its corrections are rounding: the error
    // is the larger of the last estimate and the correction it no longer took.
    acc.bound = how == Refined::Failed ? kInfinite : 2 * acc.error;
    acc.moved = element_rounding(engine, rec, xd, res);
    acc.bound = std::max(acc.bound, acc.moved);
    round_into(rec, xd, x);
}

} // namespace

FrontStatus solve_measured(FrontPrecision precision, int32_t a, EdofFn edof, const int32_t* kode,
                           float* x, int32_t ne, float pivmin, int32_t ndelay, ElmatFn elmat,
                           int32_t ndof, FrontAccuracy& acc) {
    acc = FrontAccuracy{};
    static std::vector<double> xd;
    FrontRecord& rec = record(0);
    rec.clear();
    detail::EdofSource src(a, edof, elmat, kode, ndof);
    if (precision == FrontPrecision::Double) {
        auto& engine = detail::current_engine<double>();
        engine.keep(&rec);
        const FrontStatus st = engine.solve(0, src, x, ne, pivmin, ndelay, 0);
        engine.keep(nullptr);
        if (st != kFrontSolved) return st;
        finish_double(rec, x, xd, acc);
    } else {
        auto& engine = detail::current_engine<float>();
        engine.keep(&rec);
        FrontStatus st;
        {
            // A pivot that single precision cannot find, or an equation whose coefficients it
            // cancels to nothing, may be there in double precision: the failure is said only
            // where that fails too.
            const detail::QuietErrors quiet;
            st = engine.solve(0, src, x, ne, pivmin, ndelay, 0);
        }
        engine.keep(nullptr);
        // (A pivot refused with no fully summed equation to choose from is the front's
        // capacity, which double precision does not change.)
        if ((st == kFrontPivot && last_front_info().candidates > 0) || st == kFrontZeroLine) {
            rec.clear();
            auto& dengine = detail::current_engine<double>();
            dengine.keep(&rec);
            const FrontStatus again = dengine.solve(0, src, x, ne, pivmin, ndelay, 0);
            dengine.keep(nullptr);
            if (again != kFrontSolved) return again;
            acc.eliminated_again = true;
            acc.initial_error = std::numeric_limits<double>::infinity();
            finish_double(rec, x, xd, acc);
            acc.owed = acc.bound < 1;
            acc.sensitive = !(acc.bound <= kSensitive);
            return kFrontSolved;
        }
        if (st != kFrontSolved) {
            // Said now: the failure stands.
            const std::string said = detail::last_error();
            detail::console_error(said);
            return st;
        }
        rec.order_steps();
        const size_t bound = size_t(engine.dof_bound());
        if (xd.size() < bound) xd.resize(bound);
        for (const auto& entry : rec.start)
            xd[size_t(entry.first - 1)] = double(x[entry.first - 1]);
        static Residual<double> res;
        size_residual(res, bound);
        compute(rec, xd, x, res, true);
        const Refined how = refine(engine, rec, x, xd, res, acc, true);
        if (how == Refined::Converged) {
            acc.residual = res.relative();
            acc.bound = 2 * acc.error;
            round_into(rec, xd, x);
        } else {
            // The same equations again, from the X they started from, in double precision.
            for (const auto& [g, x0] : rec.start) x[g - 1] = x0;
            FrontRecord& again = record(1);
            again.clear();
            detail::RecordSource replay(rec);
            auto& dengine = detail::current_engine<double>();
            dengine.keep(&again);
            const FrontStatus st = dengine.solve(0, replay, x, ne, pivmin, ndelay, 0);
            dengine.keep(nullptr);
            acc.eliminated_again = true;
            if (st != kFrontSolved) {
                // Equations that neither precision can solve (no unique solution): the answer
                // is the single-precision one, and it has no digits owed.
                acc.residual = res.relative();
                acc.bound = kInfinite;
                round_into(rec, xd, x);
                acc.owed = false;
                acc.sensitive = true;
                return kFrontSolved;
            }
            acc.steps = 0;
            finish_double(again, x, xd, acc);
        }
    }
    acc.owed = acc.bound < 1;
    acc.sensitive = !(acc.bound <= kSensitive);
    return kFrontSolved;
}

} // namespace korvid::felib
