// The Marquardt-Levenberg optimiser: the driver OPTIMA with its scan parameter, and its core
// OPGSML with the grid and golden-section pre-search, the damped normal equations, the linear
// step, the line search and the random restarts.
#include "core/messages.hpp"
#include "platform/fio/units.hpp"
#include "rtd/mop.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/optimiser_frame.hpp"
#include "rtd/optimisers.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace korvid::rtd {

namespace {

// Fits up to kMaxOptimised model parameters by damped least squares on the compared model and data
// columns. OPTIMA sorts the listed entries by code, calls OPGSML once per value of an optional
// scan parameter, and puts the best point of all calls into the model for a final evaluation.
// OPGSML may first place code-3 parameters by grid and golden section; its loop then evaluates a
// point, judges it, and has Iteration propose the next one. The damping, the normal equations and
// the restart box live in g_ml between these steps, and g_stop records how the last call ended.
// The quotients need an evaluate() at the unmoved point before them, because they are measured
// against the predictions it leaves in Y.
constexpr int32_t kDebugUnit = 36, kStdout = fio::kConsole;
constexpr int32_t kGridPoints = 100;
constexpr float kGolden = 0.61803f;

// A line by format on the listing file and $OPTIMA.DBG.
template <class... T> void listing_and_debug(std::string_view format, const T&... args) {
    (void)fio::write_fmt(kListing, format, args...);
    (void)fio::write_fmt(kDebugUnit, format, args...);
}

// A line of the iteration's progress: OPTIMA's final evaluation says its own after them.
template <class... T> void say(int mode, std::string_view format, const T&... args) {
    progress_message(mode, fio::fmt(format, args...));
}

// The iteration's private state, kept for the whole run of the program.
struct MlState {
    // accepted is the criterion a new point must get below to count as a success; 1.0e10 stands
    // for no success yet. lambda falls after a success and rises after a failure.
    float lambda = 0.01f, accepted = 1.0e10f;
    // Kept after solve() because the line search goes along it.
    double step[kMaxOptimised] = {};
    // The box of the points visited since OPGSML began; restart() draws its random points from it.
    float low[kMaxOptimised] = {}, high[kMaxOptimised] = {};
    // The point the normal equations were built at: a failed step goes back to it, never to a
    // point that was not evaluated.
    float origin[kMaxOptimised] = {};
    // Failures in a row. Above 4 the next iteration restarts, so a singular system sets 10 to
    // force that.
    int32_t failures = 0;
    // Filled from index 1, so the neighbours of grid point k are k - 1 and k + 1; index 0 holds no
    // grid point.
    float grid[kGridPoints + 1] = {}, grid_s[kGridPoints + 1] = {};
    float D[kPredictionWords * kMaxOptimised] = {}; // difference quotients (row, pair, parameter)
    // G and the upper triangle of A hold the undamped equations and outlive a failed step, so a
    // retry needs only a new lambda. M is the damped copy that the elimination works in.
    double G[kMaxOptimised] = {}, A[kMaxOptimised * kMaxOptimised] = {};
    double sc[kMaxOptimised] = {}, M[kMaxOptimised * kMaxOptimised] = {};

    // All three indices are 1-based; rows run fastest, then pairs, then parameters.
    float& d(int32_t r, int32_t p, int32_t j) {
        return D[(r - 1) + kMopRows * ((p - 1) + kPairs * (j - 1))];
    }
    // Uniform in [0, 1) from the program-long sequence.
    float draw() {
        // The unsigned arithmetic wraps at 2^32. The top 24 bits fit a float exactly, so the
        // quotient stays below 1: a seed of 0 becomes 1 and gives 0, the next becomes 69070 and
        // gives 269/16777216.
        uint32_t& seed = g_seeds.ml;
        seed = 69069u * seed + 1u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};
MlState g_ml;

// How the last OPGSML call ended: the best criterion after each iteration, a key, or the
// search of code-3 parameters alone.
struct MlStop {
    // One entry for each iteration that evaluated its point, so the size is also the number of
    // iterations done.
    std::vector<float> best;
    bool interrupted = false, search_only = false;
    int32_t iterations = 0;
};
MlStop g_stop;

// Tests the causes in order: a key, then a search without iterations, then too few iterations to
// judge, and last the change of the best criterion.
void say_stop() {
    const MlStop& h = g_stop;
    const int32_t done = int32_t(h.best.size());
    if (h.interrupted) {
        stop_said("OPTIMA", false,
                  "interrupted by a key after " + std::to_string(done) + " of " +
                      std::to_string(h.iterations) + " iterations; the best point is kept");
        return;
    }
    if (h.search_only) {
        stop_said("OPTIMA", true,
                  "every optimised parameter is of code 3: the grid and golden-section search "
                  "placed it, and no iterations follow");
        return;
    }
    // The comparison reaches three entries back from the last one, so it needs four: with done = 4
    // it sets best[0] against best[3].
    if (done <= kConvergedPasses) {
        stop_said("OPTIMA", false,
                  std::to_string(done) + " iterations are too few to judge convergence (at least " +
                      std::to_string(kConvergedPasses + 1) + ")");
        return;
    }
    const float change =
        relative_change(h.best[size_t(done - 1 - kConvergedPasses)], h.best.back());
    const std::string figures = fio::fmt("(E9.2)", change) + " (relative) over its last " +
                                std::to_string(kConvergedPasses) + " of " + std::to_string(done) +
                                " iterations (tolerance " + fio::fmt("(E8.1)", kConvergedChange) +
                                ")";
    if (change <= kConvergedChange)
        stop_said("OPTIMA", true, "the best criterion changed by" + figures);
    else
        stop_said("OPTIMA", false,
                  "the iteration limit was reached with the best criterion still changing by" +
                      figures + "; more iterations may lower it");
}

// One call of OPGSML: its arguments and the steps it is built of.
struct Iteration {
    int32_t kind, n, iterations, scaling;
    const int32_t *entries, *types, *codes;
    const float *relax, *lower, *upper;
    float *values, *best, *Y, *YBEST;
    // A reference to the caller's variable, so the caller sees the best criterion even when the
    // call ends early.
    float& best_criterion;
    MlState& st = g_ml;

    // Runs the model at values and has the criterion formed. The best point so far and its
    // criterion go in as well, so a better trial is kept wherever in the iteration it was tried.
    float evaluate() {
        GMODEL(kind, values, entries, n);
        float s = best_criterion;
        SUMS(s, best_criterion, n, values, best, Y, YBEST);
        return s;
    }
    float y(int32_t r, int32_t p) const { return Y[(r - 1) + kMopRows * (p - 1)]; }
    // Each pair takes three places of ICOMP: model, data and weight column. Pair 2 has places 4, 5
    // and 6.
    static float model_value(int32_t r, int32_t p) { return core::MOP(r, ICOMP(3 * p - 2)); }
    static float data_value(int32_t r, int32_t p) { return core::MOP(r, ICOMP(3 * p - 1)); }
    static float weight(int32_t r, int32_t p) {
        const int32_t c = ICOMP(3 * p);
        // A pair without a weight column counts with weight 1.
        return c >= 1 ? core::MOP(r, c) : 1.0f;
    }
    // Quotients of parameter j after a model run with it moved by h; true when one is not 0.
    bool quotients(int32_t j, float h) {
        bool nonzero = false;
        for (int32_t p = 1; p <= NCOMP(); ++p)
            for (int32_t r = IROW1(); r <= IROW2(); ++r) {
                // The model columns hold the moved run, while Y still holds the unmoved one. That
                // is why the moved runs call GMODEL directly: evaluate() would hand Y on to be
                // refilled.
                st.d(r, p, j) = (model_value(r, p) - y(r, p)) / h;
                nonzero = nonzero || std::fabs(st.d(r, p, j)) > 1.0e-7f;
            }
        return nonzero;
    }
    void fill_quotients(int32_t j, float v) {
        for (int32_t p = 1; p <= NCOMP(); ++p)
            for (int32_t r = IROW1(); r <= IROW2(); ++r) st.d(r, p, j) = v;
    }

    void global_search(int32_t nglob, const int32_t* glob);
    void restart(int32_t K);
    bool linear_step(int32_t K, int32_t nlin, const int32_t* lin);
    void derivatives(int32_t K);
    void normal_equations();
    void solve(int32_t K);
    void line_search();
};

// Treats the code-3 parameters one after another, the others staying at the best point found so
// far. The iteration count also sets the number of grid points.
void Iteration::global_search(int32_t nglob, const int32_t* glob) {
    core::message(core::kMsgError, " GMODEL search, results in the file $OPTIMA.OUT");
    best_criterion = 1.0e10f;
    for (int32_t g = 0; g < nglob; ++g) {
        const int32_t j = glob[g], i = j - 1;
        int32_t best_index = 1;
        for (int32_t k = 1; k <= iterations; ++k) {
            // The grid leaves out both bounds: 9 iterations give the fractions 0.1 to 0.9.
            DIVPAR(lower[i], upper[i], float(k) / float(iterations + 1), values[i]);
            const float s = evaluate();
            say(core::kMsgError, "(I3,': P',I1,'=',E10.3,4X,'S=',E12.4)", k, j, values[i], s);
            // Grid points after the hundredth are still evaluated and can become the best point,
            // but they cannot become the centre of the golden section.
            if (k <= kGridPoints) {
                st.grid[k] = values[i];
                st.grid_s[k] = s;
                // Compared after evaluate(), against the best criterion of the whole search. A tie
                // goes to the later point, and a later parameter starts from the level the earlier
                // ones reached.
                if (s <= best_criterion) best_index = k;
            }
        }
        // The golden section needs a grid neighbour on both sides, so a best point at either end
        // of the grid is left as it is.
        if (best_index < 2 || best_index >= iterations) {
            core::message(core::kMsgError, "Global optimum out of range");
        } else {
            float a = st.grid[best_index - 1], b = st.grid[kGridPoints];
            // Past the stored grid the neighbour is the grid point the division gives.
            if (best_index < kGridPoints)
                b = st.grid[best_index + 1];
            else
                DIVPAR(lower[i], upper[i], float(best_index + 1) / float(iterations + 1), b);
            // The inner points split the bracket at 0.382 and 0.618. On 0 to 1, if the left one is
            // better, b becomes 0.618, the old x1 serves as x2, and the new x1 is 0.236.
            float x1 = a + (1.0f - kGolden) * (b - a), x2 = a + kGolden * (b - a);
            values[i] = x1;
            core::message(core::kMsgInfo, " Golden section LEFT  bound");
            float s1 = evaluate();
            values[i] = x2;
            core::message(core::kMsgInfo, " Golden section RIGHT bound");
            float s2 = evaluate();
            // One model run per cut, since the other inner point is reused. Five cuts leave about
            // 0.09 of the bracket.
            for (int32_t m = 1; m <= std::min(5, iterations); ++m) {
                if (s1 < s2) {
                    b = x2;
                    x2 = x1;
                    s2 = s1;
                    x1 = a + (1.0f - kGolden) * (b - a);
                    values[i] = x1;
                    s1 = evaluate();
                } else {
                    a = x1;
                    x1 = x2;
                    s1 = s2;
                    x2 = a + kGolden * (b - a);
                    values[i] = x2;
                    s2 = evaluate();
                }
                say(core::kMsgInfo, "(' Golden Section      P',I1,'=',E10.3)", j, values[i]);
            }
        }
        // The last trial need not be the best one, so the next parameter and the iterations start
        // from the kept best point.
        std::copy(best, best + n, values);
    }
}

// Only proposes a point; the next iteration evaluates it. Resetting accepted lets that point pass
// as a success although it is worse than the best, as long as it stays below 50 times the best
// criterion.
void Iteration::restart(int32_t K) {
    say(core::kMsgError, "('Iter',I4,' RANDOMISING')", K);
    for (int32_t i = 0; i < n; ++i) {
        float x = 0.0f;
        DIVPAR(st.low[i], st.high[i], st.draw(), x);
        // A small move off the best point: with best 10 and a drawn 20 the new value is 10.2.
        values[i] = 0.98f * best[i] + 0.02f * x;
    }
    st.failures = 0;
    st.lambda = 0.02f;
    st.accepted = 1.0e10f;
}

// The undamped step of the code-1 parameters; false when its system is singular.
bool Iteration::linear_step(int32_t K, int32_t nlin, const int32_t* lin) {
    for (int32_t L = 1; L <= nlin; ++L) {
        const int32_t j = lin[L - 1];
        // A large step is allowed because the quotient of a linear parameter does not depend on
        // the step size; the floor of 1 keeps h above 0 for a value of 0.
        const float v = values[j - 1], h = std::max(1.0f, std::fabs(v));
        values[j - 1] = v + h;
        GMODEL(kind, values, entries, n);
        say(core::kMsgNote, "('Iter',I4,' P',I4,'-linreg')", K, L);
        quotients(j, h);
        values[j - 1] = v;
    }
    // Local arrays, since g_ml.A and G must go on holding the equations of the last derivatives.
    // Both triangles are filled here.
    double a[kMaxOptimised * kMaxOptimised] = {}, g[kMaxOptimised] = {};
    for (int32_t p = 1; p <= NCOMP(); ++p)
        for (int32_t r = IROW1(); r <= IROW2(); ++r) {
            const float res = data_value(r, p) - y(r, p), w = weight(r, p);
            for (int32_t L = 1; L <= nlin; ++L) {
                const float wd = w * st.d(r, p, lin[L - 1]);
                g[L - 1] += double(res * wd);
                for (int32_t M = 1; M <= nlin; ++M)
                    a[(L - 1) + kMaxOptimised * (M - 1)] += double(wd * st.d(r, p, lin[M - 1]));
            }
        }
    int32_t status = 0;
    DGAUSS(a, nlin, kMaxOptimised, g, 1, 1, status);
    if (status != 0) {
        (void)fio::write_line(kConsole, " ERROR in Gauss elimination");
        // Forces a restart in the next iteration, since the caller drops the rest of this one.
        st.failures = 10;
        return false;
    }
    for (int32_t L = 1; L <= nlin; ++L)
        values[lin[L - 1] - 1] = static_cast<float>(values[lin[L - 1] - 1] + g[L - 1]);
    // Refreshes Y at the moved point, which the quotients formed next are measured against.
    const float s = evaluate();
    say(core::kMsgNote, "(' After linear regression  S=',E12.4)", s);
    return true;
}

// Fills D by forward differences, one model run per parameter, each value being put back before
// the next is moved.
void Iteration::derivatives(int32_t K) {
    for (int32_t j = 1; j <= n; ++j) {
        const float v = values[j - 1];
        const float f = codes[j - 1] == 1 ? 1.0f : 0.02f;
        // Two percent of the value, or all of it for code 1, but at least 0.0001 of the range. A
        // code-2 value of 5 in 0 to 10 gets 0.1, and a value of 0 gets 0.001.
        float h = std::max(std::fabs(f * v), 0.0001f * (upper[j - 1] - lower[j - 1]));
        // An integer parameter has to move by a whole unit, as a smaller step could round back to
        // the same value.
        if (types[j - 1] == 2) h = 1.0f;
        bool nonzero = false;
        // Without a difference step (value 0 and an empty range) no quotient can be formed.
        if (h > 0.0f) {
            values[j - 1] = v + h;
            GMODEL(kind, values, entries, n);
            say(core::kMsgNote, "('Iter=',I3,'  dY/dP',I1)", K, j);
            nonzero = quotients(j, h);
            values[j - 1] = v;
        }
        if (!nonzero) {
            (void)fio::write_fmt(kConsole, "(' Zero dY/dP',I1,' P=',E10.3)", j, v);
            // Keeps the parameter's row of the equations from being empty, and its large diagonal
            // term keeps the step small: one point with weight 1 and residual 2 gives 2000/1000000
            // = 0.002.
            fill_quotients(j, 1000.0f);
        }
    }
}

// Sums the weighted quotients times the residuals into G and the weighted products of quotients
// into A. Only the upper triangle of A is filled; solve() mirrors it.
void Iteration::normal_equations() {
    std::fill(st.G, st.G + kMaxOptimised, 0.0);
    std::fill(st.A, st.A + kMaxOptimised * kMaxOptimised, 0.0);
    for (int32_t p = 1; p <= NCOMP(); ++p)
        for (int32_t r = IROW1(); r <= IROW2(); ++r) {
            // Data minus model, so that the solved step is added to the values.
            const float res = data_value(r, p) - y(r, p), w = weight(r, p);
            for (int32_t i = 1; i <= n; ++i) {
                const float wd = w * st.d(r, p, i);
                st.G[i - 1] += double(res * wd);
                for (int32_t j = i; j <= n; ++j)
                    st.A[(i - 1) + kMaxOptimised * (j - 1)] += double(wd * st.d(r, p, j));
            }
        }
}

// Builds the damped system from G and A, solves it and moves values by the relaxed step. G and A
// are only read, so it can run again with a larger lambda after a failure.
void Iteration::solve(int32_t K) {
    auto a = [&](int32_t i, int32_t j) -> double& {
        return st.A[(i - 1) + kMaxOptimised * (j - 1)];
    };
    auto m = [&](int32_t i, int32_t j) -> double& {
        return st.M[(i - 1) + kMaxOptimised * (j - 1)];
    };
    const bool scaled = scaling == 1;
    // Scaling divides by the root of the diagonal, which makes the diagonal of M equal to 1 before
    // damping. The floor avoids a division by 0.
    for (int32_t i = 1; i <= n; ++i)
        st.sc[i - 1] = scaled ? std::max(std::sqrt(a(i, i)), 1.0e-10) : 1.0;
    for (int32_t i = 1; i <= n; ++i) {
        st.step[i - 1] = st.G[i - 1] / st.sc[i - 1];
        if (scaled && std::fabs(st.step[i - 1]) > 1.0e20) {
            // No step from a system that could not be built.
            (void)fio::write_fmt(kConsole, "(' DP',I2,' too large')", i);
            std::fill(st.step, st.step + kMaxOptimised, 0.0);
            return;
        }
        // Fills both triangles of M from the upper one of A.
        for (int32_t j = 1; j < i; ++j) m(i, j) = m(j, i) = a(j, i) / (st.sc[j - 1] * st.sc[i - 1]);
        // With A = 4, G = 2 and lambda = 0.01, the scaled form solves 1.01 y = 1 and divides by 2,
        // giving a step of 0.495; the unscaled form gives 2/4.01 = 0.499.
        m(i, i) = scaled ? st.lambda + 1.0 : a(i, i) + st.lambda;
    }
    int32_t status = 0;
    DGAUSS(st.M, n, kMaxOptimised, st.step, 1, 1, status);
    if (status != 0) {
        (void)fio::write_line(kStdout, " ERROR in Gauss elimination");
        // The right-hand side is left half transformed: it must not be applied later.
        std::fill(st.step, st.step + kMaxOptimised, 0.0);
        st.failures = 10;
        return;
    }
    for (int32_t i = 1; i <= n; ++i) {
        // Back from scaled units to those of the parameter, before the relaxation factor is
        // applied.
        st.step[i - 1] /= st.sc[i - 1];
        values[i - 1] = static_cast<float>(values[i - 1] + relax[i - 1] * st.step[i - 1]);
        if (values[i - 1] < lower[i - 1] || values[i - 1] > upper[i - 1]) {
            (void)fio::write_fmt(
                kListing, "(' Parameter (P',I1,')=',E10.3,' out of range (',E9.2,',',E9.2,')')", i,
                values[i - 1], lower[i - 1], upper[i - 1]);
            // Only the parameter that left its range falls back to its best value; the others keep
            // their step.
            values[i - 1] = best[i - 1];
        }
    }
    listing_and_debug("(' Iter.',I3,' P:',8E11.4)", K, values_of(values, n));
    // Runs after the range test, so the search starts from a point inside the bounds.
    if (scaling == 0) line_search();
}

// Three trial factors along the step from the relaxed point, then a blend toward the best.
void Iteration::line_search() {
    float base[kMaxOptimised];
    std::copy(values, values + n, base);
    // The factors tried are 0.8, -4 and 20, since each is -5 times the one before. They count from
    // the relaxed point, which already contains one step.
    float alfa = 0.8f, smallest = 1.0e20f, best_alfa = alfa;
    auto along = [&](int32_t i, float x) { return std::max(lower[i], std::min(upper[i], x)); };
    for (int32_t t = 1; t <= 3; ++t) {
        for (int32_t i = 0; i < n; ++i)
            values[i] = along(i, static_cast<float>(base[i] + alfa * st.step[i]));
        const float s = evaluate();
        (void)fio::write_fmt(kDebugUnit, "(' ALFA=',F6.2,' SUMSQ=',E13.6,' Best',E13.6)", alfa, s,
                             best_criterion);
        // The high start value lets the first usable trial set the factor. A criterion that is not
        // a number fails the test and leaves 0.8 in place.
        if (s <= smallest) {
            best_alfa = alfa;
            smallest = s;
        }
        alfa = -5.0f * alfa;
    }
    // The blend, one fifth best point and four fifths chosen trial, is not evaluated here; the
    // next iteration does that.
    for (int32_t i = 0; i < n; ++i)
        values[i] = along(
            i, static_cast<float>(0.2f * best[i] + 0.8f * (base[i] + best_alfa * st.step[i])));
    (void)fio::write_fmt(kDebugUnit, "(' Optimised ALPHA=',F8.3,' Parameters:',8E11.3)", best_alfa,
                         values_of(values, n));
}

} // namespace

// Arrays are indexed from 0, but lin and glob hold 1-based positions in them. The result is best
// with best_criterion: values ends as a proposal that may not have been evaluated.
void OPGSML(int32_t kind, int32_t n, int32_t nlin, int32_t nglob, int32_t iterations,
            float lambda_up, float lambda_down, int32_t scaling, const int32_t* entries,
            const int32_t* lin, const int32_t* glob, const int32_t* types, const int32_t* codes,
            const float* relax, float* values, float* best, const float* lower, const float* upper,
            float* Y, float* YBEST, float& best_criterion) {
    MlState& st = g_ml;
    n = std::clamp(n, 0, kMaxOptimised);
    // Lets the first point with a criterion below 1.0e10 pass as a success, which builds the first
    // equations.
    st.accepted = 1.0e10f;
    best_criterion = 1.0e10f;
    st.lambda = 0.01f;
    for (int32_t i = 0; i < n; ++i) {
        st.step[i] = 0.0;
        st.low[i] = st.high[i] = values[i];
    }
    // A failure before the first success solves equations of this problem: none yet.
    std::fill(st.G, st.G + kMaxOptimised, 0.0);
    std::fill(st.A, st.A + kMaxOptimised * kMaxOptimised, 0.0);
    g_stop = MlStop{};
    g_stop.iterations = iterations;
    if (n == 0) return;
    Iteration it{kind,  n,     iterations, scaling, entries, types, codes,         relax,
                 lower, upper, values,     best,    Y,       YBEST, best_criterion};
    if (nglob > 0) {
        it.global_search(std::min(nglob, n), glob);
        // With code-3 parameters only, nothing is left for the iterations to fit.
        if (nglob >= n) {
            g_stop.search_only = true;
            return;
        }
    }
    st.failures = 0;
    std::copy(values, values + n, st.origin);
    for (int32_t K = 1; K <= iterations; ++K) {
        // Asked before the model run, so a key leaves the best point of the completed iterations.
        if (pass_interrupted(" Iteration", K, iterations, 10)) {
            g_stop.interrupted = true;
            return;
        }
        // Widens the restart box before the point is judged, so failed points count as visited
        // too.
        for (int32_t i = 0; i < n; ++i) {
            st.low[i] = std::min(st.low[i], values[i]);
            st.high[i] = std::max(st.high[i], values[i]);
        }
        const float s = it.evaluate();
        g_stop.best.push_back(best_criterion);
        convergence(K, iterations, s, st.lambda, 0);
        say(core::kMsgNote, "(I4,' S=',E12.4)", K, s);
        // Restarts after five failures in a row, at a criterion 50 times the best or more, or when
        // it is not a number, which s != s detects.
        if (st.failures > 4 || s >= 50.0f * best_criterion || s != s) {
            it.restart(K);
        } else if (s >= st.accepted) {
            ++st.failures;
            st.lambda = st.lambda * lambda_up;
            std::copy(st.origin, st.origin + n, values);
            listing_and_debug("(10X,' SSQ',E11.4,' increased in iteration',I3,' LAMBDA=',E10.3/"
                              "' Restored P:',8E11.4)",
                              s, K, st.lambda, values_of(values, n));
            it.solve(K);
        } else {
            st.failures = 0;
            st.accepted = s;
            st.lambda = st.lambda * lambda_down;
            listing_and_debug("(10X,' SSQ',E11.4,' improved  in iteration',I3,' LAMBDA=',E11.3)", s,
                              K, st.lambda);
            // Comes before the derivatives because it moves the point, and the equations must
            // belong to the point stored as origin. A singular system skips them and leaves the
            // restart to the next iteration.
            if (nlin > 0 && !it.linear_step(K, std::min(nlin, n), lin)) continue;
            std::copy(values, values + n, st.origin);
            it.derivatives(K);
            it.normal_equations();
            it.solve(K);
        }
    }
}

// The fitted parameters are those with codes 1 to 3. A code of 4 or more marks the scan parameter
// and is at the same time its number of scan steps; of several such entries the last one counts.
void OPTIMA(int32_t kind, const int32_t* entries, int32_t count, int32_t iterations,
            float& criterion) {
    static int32_t entry[kMaxOptimised], type[kMaxOptimised], code[kMaxOptimised];
    static int32_t lin[kMaxOptimised], glob[kMaxOptimised];
    static float relax[kMaxOptimised], lower[kMaxOptimised], upper[kMaxOptimised];
    static float x0[kMaxOptimised], values[kMaxOptimised], best[kMaxOptimised],
        overall[kMaxOptimised];
    if (!optimisation_checks(kind, count)) return;
    int32_t n = 0, nlin = 0, nglob = 0, scan = 0, scan_steps = 1;
    for (int32_t l = 0; l < count; ++l) {
        const int32_t k = entries[l];
        if (k < 1 || k > std::min(NP(), kMaxParameters)) continue;
        const bool bound = core::valid_word(PLOC(k));
        if (bound && REGR(k) >= 1 && REGR(k) <= 3) {
            if (n == kMaxOptimised) {
                core::message(core::kMsgError, "Too many optimised parameters");
                return;
            }
            entry[n] = k;
            type[n] = PTYPE(k);
            code[n] = REGR(k);
            relax[n] = RELAX(k);
            lower[n] = PMIN(k);
            upper[n] = PMAX(k);
            x0[n] = bound_value(PLOC(k), PTYPE(k));
            ++n;
            // Taken after ++n, so the stored positions are 1-based, as OPGSML expects.
            if (REGR(k) == 1) lin[nlin++] = n;
            if (REGR(k) == 3) glob[nglob++] = n;
            if (!(RELAX(k) > 0.0f)) {
                core::message(core::kMsgError, "Relax.parameter <=0 use PARSET");
                return;
            }
        } else if (bound && REGR(k) >= 4) {
            scan = k;
            scan_steps = REGR(k);
        } else {
            (void)fio::write_fmt(kListing, "(' Parameter number',I3,' is not suitable')", k);
        }
    }
    // Gives both points a defined content, so a key before the first evaluation still leaves the
    // start point for the final run.
    std::copy(x0, x0 + n, best);
    std::copy(x0, x0 + n, overall);

    (void)fio::write_line(kListing, "");
    (void)fio::write_line(kListing, " " + std::string(30, '-') + "OPTIMA BEGINS");
    (void)fio::write_fmt(kListing,
                         "(' No of points',I5,',params',I2,'. Scale=',I1,' Lambda factors',2F6.2)",
                         compared_points(), n, ScaleSwitch(), LambdaUp(), LambdaDown());
    (void)fio::write_fmt(kListing, "(15X,8E10.3)", values_of(x0, n));
    open_report("$OPTIMA.OUT");
    (void)fio::close_unit(kDebugUnit);
    (void)fio::open_text(kDebugUnit, "$OPTIMA.DBG", fio::Status::Replace);

    // Above the 1.0e10 at which OPGSML starts its criterion, so the first scan step is saved even
    // when it was interrupted at once.
    float best_sum = 1.0e20f, g = 0.0f, best_g = 0.0f;
    const int32_t scan_type = scan > 0 ? PTYPE(scan) : 0;
    // The scan parameter is written straight into its bound word, because it is not among the
    // entries handed to GMODEL.
    auto set_scan = [&](float v) {
        if (scan_type == 1)
            core::setr(PLOC(scan), v);
        else
            core::seti(PLOC(scan), round_int(v));
    };
    for (int32_t step = 1; step <= scan_steps; ++step) {
        // Each scan step fits from the same start point, not from the result of the step before.
        std::copy(x0, x0 + n, values);
        if (scan > 0) {
            // The middles of equal parts of the range: 4 steps give the fractions 0.125, 0.375,
            // 0.625 and 0.875.
            DIVPAR(PMIN(scan), PMAX(scan), (float(step) - 0.5f) / float(scan_steps), g);
            set_scan(g);
            (void)fio::write_fmt(kOptimiserReport, "(' P(',I2,')=',E11.4,' linear search')", scan,
                                 g);
        }
        OPGSML(kind, n, nlin, nglob, iterations, LambdaUp(), LambdaDown(), ScaleSwitch(), entry,
               lin, glob, type, code, relax, values, best, lower, upper, predictions(),
               kept_predictions(), criterion);
        if (criterion < best_sum) {
            best_sum = criterion;
            (void)fio::write_fmt(kOptimiserReport,
                                 "(' IMPROVED PARAMS SAVED. SUM=',E11.4,' P(',I2,')=',E11.4)",
                                 best_sum, scan, g);
            std::copy(best, best + n, overall);
            best_g = g;
        }
        (void)fio::write_fmt(kConsole, "(' Step',I2,' SSQ=',E11.4)", step, criterion);
    }
    if (scan > 0) {
        // The word still holds the last scanned value; the final run needs the one that belongs to
        // the overall best point.
        set_scan(best_g);
        (void)fio::write_fmt(kOptimiserReport, "(' FINAL P(',I2,')=',E11.4)", scan, best_g);
    }
    core::message(core::kMsgError, "Final evaluation");
    final_run();
    // Run with the overall best point, since the model columns still hold some later trial.
    GMODEL(kind, overall, entry, n);
    DMODLIST(kind);
    listing_and_console("");
    listing_and_console(fio::fmt("(' OPTIMA Final SSQ=',E11.4)", best_sum));
    criterion_named();
    // Speaks of the last OPGSML call, which in a scan need not be the one that gave the best sum.
    say_stop();
    (void)fio::close_unit(kOptimiserReport);
    (void)fio::close_unit(kDebugUnit);
    SCOMP = best_sum;
    show_report("$OPTIMA.OUT");
}

} // namespace korvid::rtd
