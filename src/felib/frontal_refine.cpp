// The answer of a frontal solve measured against the double-precision element equations and
// refined with the factors the elimination left; where single-precision factors cannot get
// there, the same equations eliminated again in double precision.
#include "felib/frontal.hpp"

#include "felib/frontal_engine.hpp"
#include "felib/frontal_kernels.hpp"
#include "felib/frontal_store.hpp"
#include "felib/frontal_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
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

FrontRecord& record() {
    static FrontRecord r;
    return r;
}

// The residual b - A x of the recorded equations by global DOF (r[g]) over the solved DOFs, and
// (with `terms`) the size of each equation's terms, |b| + |A| |x| (t[g]), summed in Acc from the
// double-precision element equations, the solved values xd (by g - 1) and the prescribed values
// of X. The residual relative to the terms is what rounding leaves of an equation: about one
// unit of the last place for the best answer that a precision can hold, however the equations
// are scaled. The terms are those of the first answer: a refinement changes them by no more than
// its error.
// The sums are kept for the solved DOFs alone (a model may number many more DOFs than it
// solves): at[g] is the entry of DOF g, the last entry that of every DOF not solved.
template <typename Acc> struct Residual {
    std::vector<int32_t> at;
    std::vector<Acc> r, t;
    Acc& r_of(int32_t g) { return r[size_t(at[size_t(g)])]; }
    Acc& t_of(int32_t g) { return t[size_t(at[size_t(g)])]; }
    Acc r_of(int32_t g) const { return r[size_t(at[size_t(g)])]; }
    Acc t_of(int32_t g) const { return t[size_t(at[size_t(g)])]; }
    double r_max = 0, t_max = 0;
    double relative() const { return t_max > 0 ? r_max / t_max : r_max; }
};

// One element's terms of the residual of its free equations: each row's sum taken in order.
template <typename Acc>
inline __attribute__((always_inline)) void
element_residual(int32_t n, const double* k, const double* f, const double* v, const int32_t* g,
                 const char* fixed, Residual<Acc>& res, bool terms) {
    for (int32_t i = 0; i < n; ++i) {
        if (fixed[i]) continue;
        Acc ri = Acc(f[i]);
        if (!terms) {
            for (int32_t j = 0; j < n; ++j) ri -= Acc(k[i + size_t(n) * j]) * Acc(v[j]);
            res.r_of(g[i]) += ri;
            continue;
        }
        // Each product once for both sums, each sum in its own order.
        Acc ti = Acc(std::fabs(f[i]));
        for (int32_t j = 0; j < n; ++j) {
            const Acc t = Acc(k[i + size_t(n) * j]) * Acc(v[j]);
            ri -= t;
            ti += t < 0 ? -t : t;
        }
        res.r_of(g[i]) += ri;
        res.t_of(g[i]) += ti;
    }
}

template <typename Acc>
void compute(const FrontRecord& rec, const std::vector<double>& xd, const float* x,
             Residual<Acc>& res, bool terms) {
    for (const auto& [g, x0] : rec.start) res.r_of(g) = Acc(x0);
    if (terms)
        for (const auto& [g, x0] : rec.start) res.t_of(g) = Acc(std::fabs(x0));
    const int32_t* d = rec.leqe.data();
    const char* fixed = rec.fixed.data();
    const double* f = rec.erhs.data();
    for (size_t m = 0; m < rec.neq.size(); ++m) {
        const int32_t n = rec.neq[m];
        const double* k = rec.estif[m];
        double v[kMaxElementEquations];
        int32_t g[kMaxElementEquations];
        for (int32_t j = 0; j < n; ++j) {
            g[j] = d[j] < 0 ? -d[j] : d[j];
            v[j] = fixed[j] ? double(x[g[j] - 1]) : xd[size_t(g[j] - 1)];
        }
        // Four equations, the most common element, with the length of the rows known.
        if (n == 4)
            element_residual<Acc>(4, k, f, v, g, fixed, res, terms);
        else
            element_residual<Acc>(n, k, f, v, g, fixed, res, terms);
        d += n;
        fixed += n;
        f += n;
    }
    Acc r_max = 0, t_max = 0;
    for (const auto& entry : rec.start) grow(r_max, res.r_of(entry.first));
    res.r_max = double(r_max);
    if (!terms) return;
    for (const auto& entry : rec.start) grow(t_max, res.t_of(entry.first));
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
template <typename Real, typename Acc, typename Solver>
bool correction(Solver& engine, const FrontRecord& rec, const Residual<Acc>& res,
                std::vector<Real>& y, std::vector<double>& dy) {
    const size_t bound = size_t(engine.dof_bound());
    if (y.size() < bound) y.resize(bound);
    if (dy.size() < bound) dy.resize(bound);
    int exponent = 0;
    (void)std::frexp(res.r_max, &exponent);
    // Powers of two, which scale without rounding.
    const double down = std::ldexp(1.0, -exponent), up = std::ldexp(1.0, exponent);
    for (const auto& entry : rec.start)
        y[size_t(entry.first - 1)] = Real(double(res.r_of(entry.first)) * down);
    if (!engine.resolve(y.data(), rec)) return false;
    for (const auto& entry : rec.start) {
        const size_t i = size_t(entry.first - 1);
        dy[i] = double(y[i]) * up;
    }
    return true;
}

template <typename Real> class KeptFactors;
// The precision of the factors that give the corrections: an engine's, or those kept of one.
template <typename Solver> struct SolverReal;
template <typename R> struct SolverReal<detail::FrontEngine<R>> { using type = R; };
template <typename R> struct SolverReal<KeptFactors<R>> { using type = R; };

// How a refinement ended.
enum class Refined { Converged, Slow, Stalled, Failed };

// Refines xd with the factors of `engine` while the corrections shrink, the residual summed in
// Acc. A correction is the estimate of the error of the xd it corrects; one that does not
// shrink is not taken. Slow: the corrections shrink too slowly to reach the target within the
// steps allowed; `give_up_when_slow` ends the refinement as soon as that shows.
// The corrections of the refinements with factors of precision Real, by global DOF, kept from
// one to the next.
template <typename Real> struct Corrections {
    std::vector<Real> y;
    std::vector<double> dy;
};
template <typename Real> Corrections<Real>& corrections() {
    static Corrections<Real> c;
    return c;
}

template <typename Acc, typename Solver>
Refined refine(Solver& engine, const FrontRecord& rec, const float* x, std::vector<double>& xd,
               Residual<Acc>& res, FrontAccuracy& acc, bool give_up_when_slow) {
    using Real = typename SolverReal<Solver>::type;
    std::vector<Real>& y = corrections<Real>().y;
    std::vector<double>& dy = corrections<Real>().dy;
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

template <typename Acc>
void size_residual(Residual<Acc>& res, const FrontRecord& rec, size_t bound) {
    const size_t n = rec.start.size();
    res.at.assign(bound + 1, int32_t(n));
    for (size_t i = 0; i < n; ++i) res.at[size_t(rec.start[i].first)] = int32_t(i);
    if (res.r.size() < n + 1) {
        res.r.resize(n + 1);
        res.t.resize(n + 1);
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

template <typename Acc, typename Solver>
double element_rounding(Solver& engine, const FrontRecord& rec, const std::vector<double>& xd,
                        const Residual<Acc>& res) {
    // The corrections' own array: a refinement is done with it by then.
    std::vector<double>& y = corrections<double>().y;
    if (y.size() < size_t(engine.dof_bound())) y.resize(size_t(engine.dof_bound()));
    uint32_t h = 2463534242u; // a fixed xorshift sequence: the same signs on every run
    for (const auto& entry : rec.start) {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        const double d = kElementRounding * kDoubleRoundoff * double(res.t_of(entry.first));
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
template <typename Solver>
void finish_double(Solver& engine, const std::vector<double>& solved, FrontRecord& rec, float* x,
                   std::vector<double>& xd, FrontAccuracy& acc) {
    rec.order_steps();
    const size_t bound = size_t(engine.dof_bound());
    if (xd.size() < bound) xd.resize(bound);
    for (const auto& entry : rec.start)
        xd[size_t(entry.first - 1)] = solved[size_t(entry.first - 1)];
    static Residual<long double> res;
    size_residual(res, rec, bound);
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

// What a measured solve keeps of its elimination so that the next solve whose element matrices
// are the same, bit for bit, forms only its right-hand side: the pivot rows copied out of the
// store (which the next solve of any phase overwrites), every factor by which an elimination
// reduced another equation, and how many eliminations came before each element. The right-hand
// side then takes the very operations, in the very order, that it took in the elimination, so
// that the answer is the one a new elimination would give, and its refinement the same too.
// What a solve was asked.
struct SolveAsked {
    int32_t a, ne, ndelay, ndof;
    float pivmin;
    const int32_t* kode;
    bool operator==(const SolveAsked&) const = default;
};

// 0 less pr[r] * w[lf[r]] for r < q, one after another in that order; the vector form takes the
// products a machine vector at a time (each the rounded product of the plain loop) and the sum
// as the plain loop takes it.
template <typename Real>
Real back_sum_base(const Real* w, const int32_t* lf, const Real* pr, int32_t q) {
    Real s = 0;
    for (int32_t r = 0; r < q; ++r) s -= pr[r] * w[lf[r]];
    return s;
}

__attribute__((target("avx2"))) float back_sum_avx2(const float* w, const int32_t* lf,
                                                    const float* pr, int32_t q) {
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    alignas(32) float p[8];
    float s = 0;
    int32_t r = 0;
    for (; r + 8 <= q; r += 8) {
        const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lf + r));
        _mm256_store_ps(p,
                        _mm256_mul_ps(_mm256_loadu_ps(pr + r),
                                      _mm256_mask_i32gather_ps(_mm256_setzero_ps(), w, i, all, 4)));
        for (int k = 0; k < 8; ++k) s -= p[k];
    }
    for (; r < q; ++r) s -= pr[r] * w[lf[r]];
    return s;
}

// Single-precision factors (those of every step of a transient run) take the vector form.
template <typename Real>
Real back_sum(const Real* w, const int32_t* lf, const Real* pr, int32_t q) {
    static const bool avx2 = detail::kernel_set_runs(detail::KernelSet::Avx2);
    if constexpr (std::is_same_v<Real, float>)
        if (avx2) return back_sum_avx2(w, lf, pr, q);
    return back_sum_base(w, lf, pr, q);
}

template <typename Real> class KeptFactors {
  public:
    bool valid = false;
    SolveAsked asked{};          // a solve asked differently eliminates again
    std::vector<int64_t> before; // eliminations before each recorded element

    int32_t dof_bound() const { return bound_; }

    // Nothing kept: the copies of the store's records go with their memory, which is as much
    // as the store holds.
    void release() {
        valid = false;
        for (auto* v : {&row_at_, &lf_, &step_at_, &target_}) std::vector<int32_t>().swap(*v);
        std::vector<Real>().swap(pr_);
        std::vector<Real>().swap(factor_);
        std::vector<int64_t>().swap(before);
    }

    // Copies the elimination records out of the store (nelim of them) and the factors of rec
    // (every elimination's, ordered by elimination, in their order within one); false when
    // the records are not as the elimination writes them. Each copy takes the room it needs and
    // no more.
    bool capture(const FrontRecord& rec, int32_t nelim, int32_t bound) {
        bound_ = bound;
        row_at_.assign(1, 0);
        row_at_.reserve(size_t(nelim) + 1);
        EliminationWalk walk;
        for (int32_t k = 0; k < nelim; ++k) {
            if (!(k == 0 ? walk.first() : walk.next())) return false;
            const int32_t nf = walk.nf();
            if (walk.head_words() != 1 || walk.lfront()[nf - 1] >= 0 ||
                row_at_.back() > std::numeric_limits<int32_t>::max() - nf)
                return false;
            row_at_.push_back(row_at_.back() + nf);
        }
        if (nelim > 0 && walk.next()) return false;
        std::vector<int32_t>().swap(lf_);
        std::vector<Real>().swap(pr_);
        lf_.resize(size_t(row_at_.back()));
        pr_.resize(size_t(row_at_.back()));
        for (int32_t k = 0; k < nelim; ++k) {
            if (!(k == 0 ? walk.first() : walk.next())) return false;
            const int32_t nf = walk.nf(), at = row_at_[size_t(k)];
            std::memcpy(lf_.data() + size_t(at), walk.index(), size_t(nf) * sizeof(int32_t));
            std::memcpy(pr_.data() + size_t(at), walk.row(), size_t(nf) * sizeof(Real));
        }
        // The factors by elimination, as the record's order_steps would put them.
        if (std::is_same_v<Real, double> && rec.exact.size() != rec.steps.size()) return false;
        step_at_.assign(size_t(nelim) + 1, 0);
        for (const FrontRecord::Step& st : rec.steps) {
            if (st.elimination < 0 || st.elimination >= nelim) return false;
            ++step_at_[size_t(st.elimination) + 1];
        }
        for (int32_t k = 0; k < nelim; ++k) step_at_[size_t(k) + 1] += step_at_[size_t(k)];
        std::vector<int32_t>().swap(target_);
        std::vector<Real>().swap(factor_);
        target_.resize(rec.steps.size());
        factor_.resize(rec.steps.size());
        std::vector<int32_t> at(step_at_.begin(), step_at_.end() - 1);
        for (size_t i = 0; i < rec.steps.size(); ++i) {
            const FrontRecord::Step& st = rec.steps[i];
            const size_t to = size_t(at[size_t(st.elimination)]++);
            target_[to] = st.target - 1;
            if constexpr (std::is_same_v<Real, double>)
                factor_[to] = rec.exact[i];
            else
                factor_[to] = st.factor;
        }
        // The vector kernels take each elimination's equations, and the equations its factors
        // reduce, as distinct.
        std::vector<int32_t> seen(size_t(bound), -1);
        for (int32_t k = 0; k < nelim; ++k) {
            for (int32_t r = row_at_[size_t(k)]; r < row_at_[size_t(k) + 1]; ++r) {
                const int32_t g = lf_[size_t(r)];
                if (g < 0 || g >= bound || seen[size_t(g)] == 2 * k) return false;
                seen[size_t(g)] = 2 * k;
            }
            for (int32_t i = step_at_[size_t(k)]; i < step_at_[size_t(k) + 1]; ++i) {
                const int32_t g = target_[size_t(i)];
                if (g < 0 || g >= bound || seen[size_t(g)] == 2 * k + 1) return false;
                seen[size_t(g)] = 2 * k + 1;
            }
        }
        return true;
    }

    // The elimination's right-hand side again, in w (by global DOF, g - 1), from X (or the
    // values the record started from) and the elements' right-hand sides: `element(m, eq,
    // erhs)` gives recorded element m's (its equations from eq on), with erhs
    // holding on entry what the element routine is given, and may refuse. Every equation takes
    // the elements and the eliminations that reach it in the order the elimination took them.
    // Then the back-substitution, as the elimination does it.
    template <typename Element>
    bool replay(const FrontRecord& rec, const float* x, bool from_start, std::vector<Real>& w,
                Element&& element) const {
        if (w.size() < size_t(bound_)) w.resize(size_t(bound_));
        for (int32_t g : rec.leqe) w[size_t((g < 0 ? -g : g) - 1)] = Real(x[(g < 0 ? -g : g) - 1]);
        if (from_start)
            for (const auto& [g, v] : rec.start) w[size_t(g - 1)] = Real(v);
        const int32_t nelim = int32_t(row_at_.size()) - 1;
        int32_t k = 0;
        const int32_t* d = rec.leqe.data();
        const char* fixed = rec.fixed.data();
        double erhs[kMaxElementEquations];
        for (size_t m = 0; m < rec.neq.size(); ++m) {
            const double* es = rec.estif[m];
            for (; k < before[m]; ++k) eliminate(k, rec, w.data());
            const int32_t n = rec.neq[m];
            for (int32_t i = 0; i < n; ++i)
                erhs[i] = double(float(w[size_t((d[i] < 0 ? -d[i] : d[i]) - 1)]));
            if (!element(m, size_t(d - rec.leqe.data()), erhs)) return false;
            for (int32_t i = 0; i < n; ++i) {
                if (fixed[i]) continue;
                Real& xg = w[size_t((d[i] < 0 ? -d[i] : d[i]) - 1)];
                xg += Real(erhs[i]);
                for (int32_t j = 0; j < n; ++j)
                    if (fixed[j])
                        xg -=
                            Real(es[i + size_t(n) * j]) * w[size_t((d[j] < 0 ? -d[j] : d[j]) - 1)];
            }
            d += n;
            fixed += n;
        }
        for (; k < nelim; ++k) eliminate(k, rec, w.data());
        for (k = nelim; k-- > 0;) {
            const int32_t* lf = lf_.data() + size_t(row_at_[size_t(k)]);
            const Real* pr = pr_.data() + size_t(row_at_[size_t(k)]);
            const int32_t q = row_at_[size_t(k) + 1] - row_at_[size_t(k)] - 1;
            const Real s = back_sum(w.data(), lf, pr, q);
            Real& xg = w[size_t(lf[q])];
            xg = s + xg;
        }
        return true;
    }

    // The same equations solved for the right-hand side y, as the engine's resolve does it
    // with the record's own factors (rec.kept_from on) or the pivot rows (before it).
    bool resolve(Real* y, const FrontRecord& rec) const {
        const int32_t nelim = int32_t(row_at_.size()) - 1;
        if (rec.pivots.size() != size_t(nelim) || rec.first_step.size() != size_t(nelim) + 1)
            return false;
        // The kernels the engine's own resolve takes: the same bits.
        const detail::FrontKernels<Real>& kern = detail::front_kernels<Real>();
        for (int32_t k = 0; k < nelim; ++k) {
            const int32_t* lf = lf_.data() + size_t(row_at_[size_t(k)]);
            const Real* pr = pr_.data() + size_t(row_at_[size_t(k)]);
            const int32_t q = row_at_[size_t(k) + 1] - row_at_[size_t(k)] - 1;
            Real& yg = y[lf[q]];
            const Real t = yg;
            yg = t / Real(rec.pivots[size_t(k)]);
            if (rec.kept_from < 0 || k < rec.kept_from) {
                kern.forward_row(y, lf, pr, q, t);
            } else {
                // The record's factors from kept_from on are those kept here.
                for (int32_t i = step_at_[size_t(k)]; i < step_at_[size_t(k) + 1]; ++i)
                    y[target_[size_t(i)]] -= factor_[size_t(i)] * yg;
            }
        }
        for (int32_t k = nelim; k-- > 0;) {
            const int32_t* lf = lf_.data() + size_t(row_at_[size_t(k)]);
            const Real* pr = pr_.data() + size_t(row_at_[size_t(k)]);
            const int32_t q = row_at_[size_t(k) + 1] - row_at_[size_t(k)] - 1;
            Real s[4] = {0, 0, 0, 0};
            kern.back_dot(y, lf, pr, q, s);
            Real& yg = y[lf[q]];
            yg = ((s[0] + s[1]) + (s[2] + s[3])) + yg;
        }
        return true;
    }

  private:
    // Elimination k on the right-hand side: the pivot's value solved, the other equations of
    // its front reduced by their factors.
    void eliminate(int32_t k, const FrontRecord& rec, Real* w) const {
        Real& xg = w[size_t(lf_[size_t(row_at_[size_t(k) + 1] - 1)])];
        xg = xg / Real(rec.pivots[size_t(k)]);
        const Real xpiv = xg;
        const int32_t i = step_at_[size_t(k)];
        detail::front_kernels<Real>().forward_row(w, target_.data() + size_t(i),
                                                  factor_.data() + size_t(i),
                                                  step_at_[size_t(k) + 1] - i, xpiv);
    }

    int32_t bound_ = 0;
    std::vector<int32_t> row_at_;  // elimination k's front: lf_ and pr_ from row_at_[k] on
    std::vector<int32_t> lf_;      // the index (g - 1) of each of its equations, the pivot last
    std::vector<Real> pr_;         // its pivot row
    std::vector<int32_t> step_at_; // elimination k's factors: from step_at_[k] on
    std::vector<int32_t> target_;  // the index of the equation each reduced
    std::vector<Real> factor_;
};

template <typename Real> KeptFactors<Real>& kept() {
    static KeptFactors<Real> k;
    return k;
}

void forget_kept() {
    kept<float>().release();
    kept<double>().release();
}

// Bitwise equality of the solved values of two answers.
template <typename A, typename B> bool same_answer(const FrontRecord& rec, const A& a, const B& b) {
    for (const auto& entry : rec.start) {
        const auto u = a[size_t(entry.first - 1)], v = b[size_t(entry.first - 1)];
        if (std::memcmp(&u, &v, sizeof u) != 0) return false;
    }
    return true;
}

// When an elimination keeps what a solve of the same matrices needs: recording every factor
// and checking the replay cost about a third of an elimination, which pays only where the
// matrices come again. Each elimination compares the element matrices it is given with those of
// the solve before; one that found them the same has the next solve asked alike record (a
// transient step's matrices repeat from the second step on; a single solve, or a phase whose
// matrices change with the solution, records nothing). Phases that alternate within a step each
// ask anew and keep nothing: the kept factors are one system's.
struct Pace {
    SolveAsked last{};
    bool repeated = false; // the last elimination's matrices were those of the solve before
    bool capture(const SolveAsked& asked) {
        static const bool allowed = [] {
            const char* v = std::getenv("KORVID_FRONT_REUSE");
            return !(v && std::string(v) == "0");
        }();
        const bool again = asked == last;
        last = asked;
        return allowed && again && repeated;
    }
} g_pace;

// The element matrices of the last solve, and whether those an elimination is given are the
// same, element by element.
struct Repeat {
    std::vector<int32_t> ie, neq;
    std::shared_ptr<const std::vector<double>> matrices;
    std::vector<const double*> estif;
    size_t m = 0;
    bool same = true;
    void start(FrontRecord& last) {
        ie.swap(last.element_of);
        neq.swap(last.neq);
        matrices.swap(last.matrices);
        estif.swap(last.estif);
        m = 0;
        same = true;
    }
    void next(int32_t element, int32_t n, const double* k) {
        const size_t nn = size_t(n) * size_t(n);
        same = same && m < ie.size() && m < estif.size() && ie[m] == element && neq[m] == n &&
               std::memcmp(k, estif[m], nn * sizeof(double)) == 0;
        ++m;
    }
    bool all() const { return same && m == ie.size(); }
    // Compared: the last solve's matrices go.
    void done() {
        matrices.reset();
        estif.clear();
    }
};

Repeat& repeat() {
    static Repeat r;
    return r;
}

// The elements as they were formed, counting the eliminations done before each.
class CountingSource final : public detail::ElementSource {
  public:
    CountingSource(detail::ElementSource& src, const FrontRecord& rec, std::vector<int64_t>& before)
        : src_(src), rec_(rec), before_(before) {}
    FrontStatus equations(int32_t ie, detail::ElementEqs& e) override {
        return src_.equations(ie, e);
    }
    bool element_matrix(int32_t mode, int32_t ie, detail::ElementEqs& e, double* estif,
                        double* erhs) override {
        if (!src_.element_matrix(mode, ie, e, estif, erhs)) return false;
        before_.push_back(int64_t(rec_.pivots.size()));
        repeat().next(ie, e.neq, estif);
        return true;
    }
    int32_t count(int32_t ne) override { return src_.count(ne); }
    int32_t element_at(int32_t k) override { return src_.element_at(k); }

  private:
    detail::ElementSource& src_;
    const FrontRecord& rec_;
    std::vector<int64_t>& before_;
};

// An elimination of mode 0 into rec, which keeps every factor; then what the next solve of
// the same element matrices needs kept, where the answer it would give is checked to be the
// elimination's own. rec is left as a solve that keeps factors only from its first
// unsymmetric element on leaves it, and the engine's answer as the elimination gave it. The
// elements come from `elements` where given (the formed ones as assembled), else from src.
template <typename Real>
FrontStatus eliminate_keeping(detail::FrontEngine<Real>& engine, FrontRecord& rec,
                              detail::FormedSource& src, float* x, int32_t ne, float pivmin,
                              int32_t ndelay, bool quiet, bool capture,
                              detail::ElementSource* elements = nullptr) {
    KeptFactors<Real>& kf = kept<Real>();
    kf.before.clear();
    CountingSource counting(elements ? *elements : src, rec, kf.before);
    if (capture) rec.kept_from = 0;
    engine.keep(&rec);
    FrontStatus st;
    if (quiet) {
        const detail::QuietErrors hush;
        st = engine.solve(0, counting, x, ne, pivmin, ndelay, 0);
    } else {
        st = engine.solve(0, counting, x, ne, pivmin, ndelay, 0);
    }
    engine.keep(nullptr);
    rec.hold(src);
    if (!capture) return st;
    // Where the factors a solve keeps start: at the first element that is not symmetric.
    int64_t from = -1;
    {
        static FrontRecord probe;
        detail::ElementEqs e;
        size_t eq = 0;
        for (size_t m = 0; m < rec.neq.size() && from < 0; ++m) {
            e.neq = rec.neq[m];
            for (int32_t i = 0; i < e.neq; ++i) {
                e.leqe[i] = rec.leqe[eq + size_t(i)];
                e.prescribed[i] = rec.fixed[eq + size_t(i)] != 0;
            }
            probe.clear();
            probe.symmetric_to = rec.symmetric_to;
            probe.element(rec.element_of[m], e, rec.estif[m], &rec.erhs[eq], kf.before[m]);
            from = probe.kept_from;
            eq += size_t(e.neq);
        }
    }
    if (st != kFrontSolved) {
        rec.kept_from = from;
        return st;
    }
    kf.valid = kf.before.size() == rec.neq.size() &&
               kf.capture(rec, int32_t(rec.pivots.size()), engine.dof_bound());
    // The factors the refinement uses: those of the elimination from `from` on.
    size_t n = 0;
    for (size_t i = 0; i < rec.steps.size(); ++i) {
        if (from < 0 || rec.steps[i].elimination < from) continue;
        rec.steps[n] = rec.steps[i];
        if (!rec.exact.empty()) rec.exact[n] = rec.exact[i];
        ++n;
    }
    // The factors before `from` are the kept ones' alone now (all of them, for a symmetric
    // system): their room goes back.
    rec.steps.resize(n);
    rec.steps.shrink_to_fit();
    if (!rec.exact.empty()) {
        rec.exact.resize(n);
        rec.exact.shrink_to_fit();
    }
    rec.kept_from = from;
    rec.order_steps();
    if (!kf.valid) return st;
    // The elimination's answer from the kept factors, and a correction from them and from the
    // engine's: the same to the bit, or nothing is kept.
    static std::vector<Real> w, y1, y2;
    kf.valid = kf.replay(rec, x, true, w, [&](size_t m, size_t eq, double* erhs) {
        std::copy_n(&rec.erhs[eq], rec.neq[m], erhs);
        return true;
    });
    if (!kf.valid) return st;
    if constexpr (std::is_same_v<Real, double>)
        kf.valid = same_answer(rec, w, engine.unrounded());
    else
        kf.valid = same_answer(rec, w, x);
    if (!kf.valid) return st;
    y1.assign(size_t(engine.dof_bound()), Real(0));
    for (const auto& [g, v] : rec.start) y1[size_t(g - 1)] = w[size_t(g - 1)] + Real(v);
    y2 = y1;
    kf.valid =
        engine.resolve(y1.data(), rec) && kf.resolve(y2.data(), rec) && same_answer(rec, y1, y2);
    return st;
}

// The solve of mode 0 again from the factors kept, where every element gives the element
// matrix the kept elimination had, bit for bit, and the same equations: the elements' right-hand
// sides taken as the elimination took them, then the answer refined as after an elimination.
// False, with X as it was, where anything differs or the refinement would eliminate again.
template <typename Real>
bool solve_kept(KeptFactors<Real>& kf, FrontRecord& rec, const detail::FormedSource& formed,
                int32_t a, const int32_t* kode, float* x, int32_t ne, float pivmin, int32_t ndelay,
                int32_t ndof, std::vector<double>& xd, FrontAccuracy& acc) {
    if (!kf.valid || !(kf.asked == SolveAsked{a, ne, ndelay, ndof, pivmin, kode})) return false;
    const std::vector<detail::FormedSource::View> els = formed.assembled();
    if (els.size() != rec.neq.size()) return false;
    static std::vector<Real> w;
    static std::vector<double> erhs_new;
    erhs_new.resize(rec.erhs.size());
    const bool same = kf.replay(rec, x, false, w, [&](size_t m, size_t eq, double* erhs) {
        const detail::FormedSource::View& f = els[m];
        if (f.ie != rec.element_of[m] || f.neq != rec.neq[m]) return false;
        for (int32_t i = 0; i < f.neq; ++i)
            if (f.leqe[i] != rec.leqe[eq + size_t(i)] ||
                (f.fixed[i] != 0) != (rec.fixed[eq + size_t(i)] != 0))
                return false;
        std::copy_n(f.erhs, f.neq, erhs);
        std::copy_n(f.erhs, f.neq, &erhs_new[eq]);
        const size_t nn = size_t(f.neq) * size_t(f.neq);
        return std::memcmp(f.estif, rec.estif[m], nn * sizeof(double)) == 0;
    });
    if (!same) return false;
    // The same matrices to the bit: the record takes the new elements' and lets the old go.
    rec.hold(formed);
    // The equations are those kept: the answer is solved from them.
    rec.erhs.swap(erhs_new);
    for (auto& [g, v] : rec.start) v = x[g - 1];
    const size_t bound = size_t(kf.dof_bound());
    if (xd.size() < bound) xd.resize(bound);
    if constexpr (std::is_same_v<Real, double>) {
        finish_double(kf, w, rec, x, xd, acc);
    } else {
        for (const auto& entry_ : rec.start)
            xd[size_t(entry_.first - 1)] = double(w[size_t(entry_.first - 1)]);
        static Residual<double> res;
        size_residual(res, rec, bound);
        compute(rec, xd, x, res, true);
        if (refine(kf, rec, x, xd, res, acc, true) != Refined::Converged) {
            // An elimination would be eliminated again in double precision: done from the start,
            // with the elements as they were formed.
            acc = FrontAccuracy{};
            kf.valid = false;
            return false;
        }
        acc.residual = res.relative();
        acc.bound = 2 * acc.error;
        round_into(rec, xd, x);
    }
    acc.owed = acc.bound < 1;
    acc.sensitive = !(acc.bound <= kSensitive);
    acc.kept = true;
    return true;
}

// The solves of this run whose single-precision factors could not be refined, by what they
// were asked (a phase each, at most a few), with what single precision's first correction
// showed (infinite: it found no pivot) and whether the elimination in double precision took
// the elements as assembled.
struct Doubled {
    SolveAsked asked;
    uint64_t shape; // of its equations: see shape_of
    double error;
    bool assembled;
};
// The equations' shape: each assembled element's number and its signed, prescribed or free DOFs,
// in the elimination's order. Alike in two solves, the two eliminate the same unknowns in the
// same order.
uint64_t shape_of(const detail::FormedSource& formed) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const detail::FormedSource::View& v : formed.assembled()) {
        mix(uint64_t(uint32_t(v.ie)));
        for (int32_t i = 0; i < v.neq; ++i)
            mix(uint64_t(uint32_t(v.leqe[i])) << 1 | uint64_t(v.fixed[i] != 0));
    }
    return h;
}
std::vector<Doubled>& doubled_solves() {
    static std::vector<Doubled> d;
    return d;
}
const Doubled* doubled_before(const SolveAsked& asked, uint64_t shape) {
    static const bool allowed = [] {
        const char* v = std::getenv("KORVID_FRONT_REUSE");
        return !(v && std::string(v) == "0");
    }();
    if (!allowed) return nullptr;
    for (const Doubled& d : doubled_solves())
        if (d.asked == asked && d.shape == shape) return &d;
    return nullptr;
}
void forget_doubled(const SolveAsked& asked) {
    std::erase_if(doubled_solves(), [&](const Doubled& d) { return d.asked == asked; });
}
void remember_doubled(const SolveAsked& asked, uint64_t shape, double error, bool assembled) {
    forget_doubled(asked);
    std::vector<Doubled>& d = doubled_solves();
    if (d.size() == 8) d.erase(d.begin());
    d.push_back({asked, shape, error, assembled});
}

} // namespace

FrontStatus solve_measured(FrontPrecision precision, int32_t a, EdofFn edof, const int32_t* kode,
                           float* x, int32_t ne, float pivmin, int32_t ndelay, ElmatFn elmat,
                           int32_t ndof, FrontAccuracy& acc) {
    acc = FrontAccuracy{};
    static std::vector<double> xd;
    FrontRecord& rec = record();
    detail::EdofSource edofs(a, edof, elmat, kode, ndof);
    static detail::FormedSource src;
    if (FrontStatus s = src.form(edofs, ne, x)) {
        forget_kept();
        return s;
    }
    const SolveAsked asked{a, ne, ndelay, ndof, pivmin, kode};
    // A single-precision solve asked as one whose factors could not be refined is eliminated in
    // double precision from the start, as that one was in the end.
    const uint64_t shape = precision == FrontPrecision::Single ? shape_of(src) : 0;
    const Doubled* doubled =
        precision == FrontPrecision::Single ? doubled_before(asked, shape) : nullptr;
    bool in_double = precision == FrontPrecision::Double || doubled;
    if (doubled) {
        acc.eliminated_again = true;
        acc.initial_error = doubled->error;
        acc.double_from_start = true;
    }
    // The element matrices of the last elimination, unchanged, need only their right-hand side.
    if (in_double
            ? solve_kept(kept<double>(), rec, src, a, kode, x, ne, pivmin, ndelay, ndof, xd, acc)
            : solve_kept(kept<float>(), rec, src, a, kode, x, ne, pivmin, ndelay, ndof, xd, acc))
        return kFrontSolved;
    const bool capture = g_pace.capture(asked);
    forget_kept();
    repeat().start(rec);
    rec.clear();
    if (in_double) {
        auto& engine = detail::current_engine<double>();
        // The elements as assembled where the solve that decided it took them so.
        detail::AssembledSource assembled(src);
        const FrontStatus st = eliminate_keeping(engine, rec, src, x, ne, pivmin, ndelay,
                                                 doubled != nullptr, capture,
                                                 doubled && doubled->assembled ? &assembled
                                                                               : nullptr);
        g_pace.repeated = st == kFrontSolved && repeat().all();
        repeat().done();
        if (st != kFrontSolved && doubled) {
            // Not these equations, after all (X is as it was): they take the road of any
            // single-precision solve.
            forget_doubled(asked);
            forget_kept();
            acc = FrontAccuracy{};
            repeat().start(rec);
            rec.clear();
            in_double = false;
        } else if (st != kFrontSolved) {
            forget_kept();
            return st;
        } else {
            kept<double>().asked = asked;
            finish_double(engine, engine.unrounded(), rec, x, xd, acc);
        }
    }
    if (!in_double) {
        auto& engine = detail::current_engine<float>();
        // A pivot that single precision cannot find, or an equation whose coefficients it
        // cancels to nothing, may be there in double precision: the failure is said only
        // where that fails too.
        FrontStatus st = eliminate_keeping(engine, rec, src, x, ne, pivmin, ndelay, true, capture);
        g_pace.repeated = st == kFrontSolved && repeat().all();
        repeat().done();
        if (st != kFrontSolved) forget_kept();
        kept<float>().asked = asked;
        // (A pivot refused with no fully summed equation to choose from is the front's
        // capacity, which double precision does not change.)
        if ((st == kFrontPivot && last_front_info().candidates > 0) || st == kFrontZeroLine) {
            rec.clear();
            auto& dengine = detail::current_engine<double>();
            dengine.keep(&rec);
            const FrontStatus again = dengine.solve(0, src, x, ne, pivmin, ndelay, 0);
            dengine.keep(nullptr);
            rec.hold(src);
            if (again != kFrontSolved) return again;
            acc.eliminated_again = true;
            acc.initial_error = std::numeric_limits<double>::infinity();
            finish_double(dengine, dengine.unrounded(), rec, x, xd, acc);
            acc.owed = acc.bound < 1;
            acc.sensitive = !(acc.bound <= kSensitive);
            remember_doubled(asked, shape, acc.initial_error, false);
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
        size_residual(res, rec, bound);
        compute(rec, xd, x, res, true);
        const Refined how = refine(engine, rec, x, xd, res, acc, true);
        if (how == Refined::Converged) {
            acc.residual = res.relative();
            acc.bound = 2 * acc.error;
            round_into(rec, xd, x);
        } else {
            forget_kept();
            g_pace.repeated = false;
            // The same equations again, from the X they started from, in double precision. Of
            // the first elimination only the values it started from and its answer (in xd) are
            // needed: its record goes before the second is made, which takes the equations from
            // the elements as formed and so holds them once (the store's zone it reuses).
            const double single_residual = res.relative();
            res = Residual<double>{};
            corrections<float>() = Corrections<float>{};
            engine.give_back();
            std::vector<std::pair<int32_t, float>> start;
            start.swap(rec.start);
            rec = FrontRecord{};
            for (const auto& [g, x0] : start) x[g - 1] = x0;
            detail::AssembledSource replay(src);
            auto& dengine = detail::current_engine<double>();
            dengine.keep(&rec);
            const FrontStatus st = dengine.solve(0, replay, x, ne, pivmin, ndelay, 0);
            dengine.keep(nullptr);
            rec.hold(src);
            acc.eliminated_again = true;
            // Memory that the double-precision elimination cannot have (its store or its front)
            // is said as that: X is as it was, and the failure stands.
            if (st == kFrontStoreFull || st == kFrontFull || st == kFrontStoreFailed) {
                acc = FrontAccuracy{};
                return st;
            }
            if (st != kFrontSolved) {
                // Equations that neither precision can solve (no unique solution): the answer
                // is the single-precision one, and it has no digits owed.
                acc.residual = single_residual;
                acc.bound = kInfinite;
                for (const auto& entry : start)
                    x[entry.first - 1] = float(xd[size_t(entry.first - 1)]);
                acc.owed = false;
                acc.sensitive = true;
                return kFrontSolved;
            }
            acc.steps = 0;
            finish_double(dengine, dengine.unrounded(), rec, x, xd, acc);
            remember_doubled(asked, shape, acc.initial_error, true);
        }
    }
    acc.owed = acc.bound < 1;
    acc.sensitive = !(acc.bound <= kSensitive);
    return kFrontSolved;
}

} // namespace korvid::felib
