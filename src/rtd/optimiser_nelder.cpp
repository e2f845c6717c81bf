// The Nelder-Mead simplex optimiser: reflection, expansion, contraction and reduction of a
// simplex built by small moves of the start point or by one-dimensional scans.
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/optimiser_frame.hpp"
#include "rtd/optimisers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvid::rtd {

namespace {

// Minimises the criterion over at most five parameters by moving a simplex of one vertex more than
// there are parameters. NELDER selects the parameters, has Run build and rate the first simplex,
// and then in each pass replaces the worst vertex or shrinks the simplex toward the best one. The
// vertices, their values and the ranking lie in g_simplex, which Run changes and say_stop reads
// after the last pass. The ranking has to be renewed after each change, because the next pass
// takes its worst and best vertex from it.
constexpr int32_t kMaxVertices = 6;

// The simplex and its values, kept between runs.
struct Simplex {
    // One row per vertex; F[k - 1] is the stored criterion of row k - 1.
    float S[kMaxVertices][kMaxOptimised] = {}, F[kMaxVertices] = {};
    // The centre of the vertices without the worst, a copy of the worst vertex, and the trial
    // point.
    float C[kMaxOptimised] = {}, XW[kMaxOptimised] = {}, XN[kMaxOptimised] = {};
    // Takes the best point that SUMS wants to store; nothing here reads it.
    float scratch[kMaxOptimised] = {};
    int32_t IW = 0, IB = 0; // 1-based; IW 0 when no vertex value is above 0
    float FWORST = 0.0f, FBEST = 1.0e10f;
};
Simplex g_simplex;

struct Run {
    int32_t kind;
    const Selection& s;
    // The caller's variable, rewritten by each rating and by rank(), so it holds the latest value
    // and not the best.
    float& scomp;
    Simplex& x = g_simplex;

    // The criterion of a point without keeping a best one.
    float rate(float* point) {
        GMODEL(kind, point, s.entry, s.n);
        // A criterion of 0 or more cannot get down to -1, so no trial is stored as a best point.
        float never = -1.0f;
        SUMS(scomp, never, s.n, point, x.scratch, predictions(), kept_predictions());
        return scomp;
    }
    // Vertex k evaluated, its stored value replaced when the new one is not above it.
    void rate_vertex(int32_t k) {
        GMODEL(kind, x.S[k - 1], s.entry, s.n);
        SUMS(scomp, x.F[k - 1], s.n, x.S[k - 1], x.scratch, predictions(), kept_predictions());
    }
    // A coordinate outside its bounds gets a random place in its range instead of the bound
    // itself: a draw of 0.25 in the range 0 to 8 gives 2. The other coordinates stay.
    void keep_in_range(float* point) {
        for (int32_t j = 0; j < s.n; ++j)
            if (point[j] < s.lower[j] || point[j] > s.upper[j])
                point[j] = s.lower[j] + RND(g_seeds.nelder) * (s.upper[j] - s.lower[j]);
    }
    void scan(int32_t k, int32_t nit);
    void build(int32_t n1d, int32_t nit);
    void rank_value(int32_t k, float v);
    void rank();
};

// One-dimensional scan of the parameter that vertex k moves.
void Run::scan(int32_t k, int32_t nit) {
    // m is the 1-based parameter number for the message, j its index: vertex 3 moves parameter 2
    // at index 1.
    const int32_t m = k - 1, j = m - 1;
    (void)fio::write_line(kOptimiserReport, "");
    (void)fio::write_line(kOptimiserReport, " 1D minimisation");
    (void)fio::write_line(kOptimiserReport, "");
    int32_t IBS = 1;
    float FBS = 1.0e10f;
    for (int32_t l = 1; l <= nit; ++l) {
        DIVPAR(s.lower[j], s.upper[j], float(l) / float(nit + 1), x.S[k - 1][j]);
        const float v = rate(x.S[k - 1]);
        core::message(core::kMsgError,
                      fio::fmt("(I3,': P',I1,'=',E10.3,4X,'S=',E12.4)", l, m, x.S[k - 1][j], v));
        // A tie goes to the later grid point. If no value is 1.0e10 or less, the first grid point
        // stands.
        if (v <= FBS) {
            FBS = v;
            IBS = l;
        }
    }
    // The vertex still holds the last grid point tried, so the best one is computed again from its
    // number.
    DIVPAR(s.lower[j], s.upper[j], float(IBS) / float(nit + 1), x.S[k - 1][j]);
}

// Vertex 1 is the start point; vertex k differs from it only in parameter k - 1. The pass limit
// also serves as the number of grid points of a scan.
void Run::build(int32_t n1d, int32_t nit) {
    core::message(core::kMsgNote, "Generate simplex");
    const int32_t NV = s.n + 1;
    std::copy(s.x0, s.x0 + s.n, x.S[0]);
    for (int32_t k = 2; k <= NV; ++k) {
        std::copy(s.x0, s.x0 + s.n, x.S[k - 1]);
        const int32_t j = k - 2;
        const float P0 = s.x0[j];
        if (n1d <= 3) {
            // One fifth of the way to the nearer bound: 4 in the range 0 to 10 is nearer to 0 and
            // becomes 3.2. The move therefore stays within the bounds.
            const float B = P0 - s.lower[j] <= s.upper[j] - P0 ? s.lower[j] : s.upper[j];
            x.S[k - 1][j] = 0.8f * P0 + 0.2f * B;
        } else {
            scan(k, nit);
        }
    }
    x.FWORST = 0.0f;
    x.FBEST = 1.0e10f;
    x.IW = 0;
    x.IB = 1;
    for (int32_t k = 1; k <= NV; ++k) {
        // rate_vertex() keeps a stored value that is lower than the new one, so values left from
        // an earlier run must go first.
        x.F[k - 1] = 1.0e10f;
        rate_vertex(k);
        rank_value(k, scomp);
    }
    core::message(core::kMsgNote, "Simplex created");
    (void)fio::write_line(kOptimiserReport, "");
    (void)fio::write_line(kOptimiserReport, " Initial simplex");
    (void)fio::write_line(kOptimiserReport,
                          "            P1        P2        P3        P4        P5        P6");
    for (int32_t k = 1; k <= NV; ++k)
        (void)fio::write_fmt(kOptimiserReport, "(5X,10E10.3)", values_of(x.S[k - 1], s.n));
}

// Vertex k with value v in the ranking: worst (ties: the earlier), best (ties: the later).
void Run::rank_value(int32_t k, float v) {
    // Starting from 0 with a strict test, a simplex without a value above 0 leaves IW at 0, which
    // NELDER takes as a perfect fit.
    if (v > x.FWORST) {
        x.FWORST = v;
        x.IW = k;
    }
    if (v <= x.FBEST) {
        x.FBEST = v;
        x.IB = k;
    }
}

// The stored values ranked anew; SCOMP ends holding F(NV).
void Run::rank() {
    x.FWORST = 0.0f;
    x.FBEST = 1.0e10f;
    x.IW = 0;
    for (int32_t k = 1; k <= s.n + 1; ++k) {
        scomp = x.F[k - 1];
        rank_value(k, x.F[k - 1]);
    }
}

// How the passes ended: a key, a criterion of 0, a simplex shrunk to a point (converged), one
// whose vertices give one criterion without meeting (collapsed), or the pass limit.
void say_stop(const Selection& s, int32_t passes, int32_t nit, bool interrupted, bool perfect) {
    const Simplex& x = g_simplex;
    if (interrupted) {
        stop_said("NELDER", false,
                  "interrupted by a key after " + std::to_string(passes) + " of " +
                      std::to_string(nit) + " passes; the best vertex is kept");
        return;
    }
    if (perfect) {
        stop_said("NELDER", true, "no vertex has a criterion above 0");
        return;
    }
    float width = 0.0f; // the simplex's extent, relative to each parameter's range
    for (int32_t k = 1; k <= s.n + 1; ++k)
        for (int32_t j = 0; j < s.n; ++j) {
            // The floor avoids a division by 0 for an empty range. In the range 0 to 50 a vertex
            // at 10.005 with the best at 10 has an extent of 0.0001.
            const float range = std::max(std::fabs(s.upper[j] - s.lower[j]), 1.0e-30f);
            width = std::max(width, std::fabs(x.S[k - 1][j] - x.S[x.IB - 1][j]) / range);
        }
    const float spread = relative_change(x.FBEST, x.FWORST);
    const std::string figures = fio::fmt("(' (worst',E11.4,', best',E11.4,', extent',E9.2,"
                                         "' of the ranges)')",
                                         x.FWORST, x.FBEST, width);
    // An integer parameter that rounds to one value at every vertex can no longer be moved by
    // the simplex, whatever the criterion does: the result is the best for that value only.
    std::string frozen;
    for (int32_t j = 0; j < s.n; ++j) {
        // Only integer parameters whose range spans at least 1 are looked at; a narrower one has
        // hardly another value to take.
        if (s.type[j] != 2 || !(s.upper[j] - s.lower[j] >= 1.0f)) continue;
        const int32_t v = round_int(x.S[0][j]);
        bool same = true;
        for (int32_t k = 2; k <= s.n + 1; ++k) same = same && round_int(x.S[k - 1][j]) == v;
        if (same)
            frozen += (frozen.empty() ? "" : ", ") + core::ParamName.trimmed(s.entry[j]) + " " +
                      std::to_string(v);
    }
    if (!frozen.empty())
        stop_said("NELDER", false,
                  "the simplex collapsed in its integer parameters (" + frozen +
                      " at every vertex), so it can try no other value of them; the best vertex "
                      "is the best for these values only (start from other values, or build the "
                      "first simplex by scans, N1D > 3)" +
                      figures);
    else if (spread <= kConvergedChange && width <= kConvergedChange)
        stop_said("NELDER", true,
                  "the simplex shrank to a point after " + std::to_string(passes) + " passes" +
                      figures);
    else if (spread <= kConvergedChange)
        stop_said("NELDER", false,
                  "the simplex collapsed: its vertices give one criterion without meeting (a "
                  "parameter the criterion does not depend on), so it cannot move; the best "
                  "vertex need not be a minimum" +
                      figures);
    else
        stop_said("NELDER", false,
                  "the pass limit of " + std::to_string(nit) +
                      " was reached before the vertices agreed; more passes may lower the "
                      "criterion" +
                      figures);
}

} // namespace

// Each pass tries a reflection, then an expansion or a contraction depending on its value, and
// reduces the simplex when the trial is no better than the worst vertex. A key or a perfect fit
// ends the passes early, and the best vertex is stored in both cases.
void NELDER(int32_t kind, const int32_t* entries, int32_t count, int32_t nit, int32_t n1d,
            float expansion, float contraction, float reduction, float& scomp) {
    Simplex& x = g_simplex;
    if (!optimisation_checks(kind, count)) return;
    open_report("$NELDER.OUT");
    Selection s;
    select_parameters(entries, count, s);
    // The simplex has room for six vertices.
    if (s.n > kMaxVertices - 1) {
        core::message(core::kMsgError, "Too many optimised parameters");
        (void)fio::close_unit(kOptimiserReport);
        return;
    }
    Run run{kind, s, scomp};
    run.build(n1d, nit);
    write_header("NELDER", s.n, s.x0);
    const int32_t NV = s.n + 1;
    int32_t passes = 0;
    bool interrupted = false, perfect = false;
    for (int32_t it = 1; it <= nit; ++it) {
        if (pass_interrupted(" Simplex loop", it, nit, 20)) {
            interrupted = true;
            break;
        }
        // No vertex value above 0: nothing is left to improve.
        if (x.IW == 0) {
            perfect = true;
            break;
        }
        passes = it;
        (void)fio::write_line(kOptimiserReport, "");
        (void)fio::write_fmt(kOptimiserReport, "(' ITERation',I3)", it);
        for (int32_t j = 0; j < s.n; ++j) {
            // The worst vertex is left out, so the divisor is the number of parameters, one less
            // than the number of vertices.
            float sum = 0.0f;
            for (int32_t k = 1; k <= NV; ++k)
                if (k != x.IW) sum += x.S[k - 1][j];
            x.C[j] = sum / float(s.n);
            x.XW[j] = x.S[x.IW - 1][j];
        }
        // Mirrors the worst vertex through the centre: with centre 3 and worst 5 the trial is 1.
        for (int32_t j = 0; j < s.n; ++j) x.XN[j] = 2.0f * x.C[j] - x.XW[j];
        run.keep_in_range(x.XN);
        const float FR = run.rate(x.XN);
        float V = FR;
        int32_t made = 0;
        // At least as good as the best vertex, so a point further along the same line is tried:
        // with centre 3, worst 5 and an expansion of 2 it is 9 - 10 = -1. It takes the place of
        // the reflected point in XN.
        if (FR <= x.FBEST) {
            made = 1;
            for (int32_t j = 0; j < s.n; ++j)
                x.XN[j] = (1.0f + expansion) * x.C[j] - expansion * x.XW[j];
            run.keep_in_range(x.XN);
            core::message(core::kMsgInfo, "Very good-expansion");
            V = run.rate(x.XN);
        } else if (!(FR < x.FWORST)) {
            made = 2;
            for (int32_t j = 0; j < s.n; ++j)
                x.XN[j] = contraction * x.XW[j] + (1.0f - contraction) * x.C[j];
            run.keep_in_range(x.XN);
            core::message(core::kMsgError, "Very bad-contraction");
            V = run.rate(x.XN);
        }
        (void)fio::write_fmt(
            kOptimiserReport,
            "(' New vertex using ',I2,' (=0 REFLECTION, =1 EXPANSION, =2 CONTRACTION)')", made);
        // Strictly better than the worst is required; an equal value, or one that is not a number,
        // leads to the reduction.
        if (V < x.FWORST) {
            std::copy(x.XN, x.XN + s.n, x.S[x.IW - 1]);
            x.F[x.IW - 1] = V;
        } else {
            core::message(core::kMsgError, "Simplex reduction");
            (void)fio::write_line(kOptimiserReport, " Simplex reduction");
            for (int32_t k = 1; k <= NV; ++k) {
                // The best vertex is the fixed point that the others move toward, so it needs no
                // new rating.
                if (k == x.IB) continue;
                for (int32_t j = 0; j < s.n; ++j)
                    x.S[k - 1][j] =
                        reduction * x.S[k - 1][j] + (1.0f - reduction) * x.S[x.IB - 1][j];
                run.rate_vertex(k);
            }
        }
        // Finds the worst and best vertex for the next pass. It also sets scomp to the value of
        // the last vertex, which is what the graph then receives.
        run.rank();
        (void)fio::write_fmt(kOptimiserReport,
                             "(' Worst vertex',I3,'(',E12.5,'), best',I3,' (',E12.5,')')", x.IW,
                             x.FWORST, x.IB, x.FBEST);
        convergence(it, nit, scomp, 1.0f, 2);
        core::message(
            core::kMsgError,
            fio::fmt("('Iter=',I3,11X,'S-WORST=',E11.4,' S-BEST=',E11.4)", nit, x.FWORST, x.FBEST));
    }
    final_run();
    // The model columns still hold the last trial, so the best vertex is run again before the
    // model listing.
    GMODEL(kind, x.S[x.IB - 1], s.entry, s.n);
    // Leaves the result in the program's parameter words, with integer parameters rounded as the
    // evaluation rounded them.
    store_point(s, x.S[x.IB - 1]);
    (void)fio::close_unit(kOptimiserReport);
    DMODLIST(kind);
    listing_and_console("");
    listing_and_console(fio::fmt("(' Simplex Final SSQ=',E11.4)", x.FBEST));
    criterion_named();
    say_stop(s, passes, nit, interrupted, perfect);
    show_report("$NELDER.OUT");
}

} // namespace korvid::rtd
