// The SOMA optimiser: a population of at most six specimens, each walking toward the leader
// along a randomly masked direction.
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/optimiser_frame.hpp"
#include "rtd/optimisers.hpp"

#include <algorithm>
#include <string>

namespace korvid::rtd {

namespace {

constexpr int32_t kMaxSpecimens = 6;

// The population and the specimens' best points, kept between runs.
struct Population {
    float POP[kMaxSpecimens][kMaxOptimised] = {}, Q[kMaxSpecimens][kMaxOptimised] = {};
    float TRY[kMaxOptimised] = {}, START[kMaxOptimised] = {}, F[kMaxSpecimens] = {};
    int32_t PRTV[kMaxOptimised] = {};
    int32_t L = 0; // the leader, 0-based
};
Population g_soma;

// A component outside its bounds becomes a uniform value inside them.
void keep_in_range(const Selection& s, float* x) {
    for (int32_t j = 0; j < s.n; ++j)
        if (x[j] < s.lower[j] || x[j] > s.upper[j])
            x[j] = s.lower[j] + RND(g_seeds.soma) * (s.upper[j] - s.lower[j]);
}

// The integer parameters that have one value in every specimen's best point ("NTANK 4").
std::string frozen_integers(const Selection& s, const Population& p, int32_t specimens) {
    std::string frozen;
    for (int32_t j = 0; j < s.n; ++j) {
        if (s.type[j] != 2 || !(s.upper[j] - s.lower[j] >= 1.0f)) continue;
        const int32_t v = round_int(p.Q[0][j]);
        bool same = true;
        for (int32_t k = 1; k < specimens; ++k) same = same && round_int(p.Q[k][j]) == v;
        if (same)
            frozen += (frozen.empty() ? "" : ", ") + core::ParamName.trimmed(s.entry[j]) + " " +
                      std::to_string(v);
    }
    return frozen;
}

} // namespace

void SOMA(int32_t kind, const int32_t* entries, int32_t count, int32_t loops, float& scomp,
          int32_t specimens, float prt, float step, float mass, float weight) {
    Population& p = g_soma;
    const int32_t NPOP = std::min(specimens, kMaxSpecimens);
    const float W = std::min(weight, 0.99f);
    if (!optimisation_checks(kind, count)) return;
    // Without a specimen there is no leader; without a positive step or perturbation the walk
    // or the drawing of the mask would not end.
    if (NPOP < 1 || !(step > 0.0f) || !(prt > 0.0f)) {
        core::message(core::kMsgError, "SOMA needs Specimens>=1, Step>0 and Perturb>0");
        return;
    }
    open_report("$SOMA.OUT");
    Selection s;
    select_parameters(entries, count, s);
    // The random numbers go as during the selection: a place filled again draws again.
    for (int32_t j = 0; j < s.n; ++j) {
        const int32_t draws = j == s.n - 1 ? 1 + s.fills - s.n : 1;
        for (int32_t d = 0; d < draws; ++d) {
            p.POP[0][j] = s.x0[j];
            for (int32_t k = 1; k < NPOP; ++k) {
                const float r = RND(g_seeds.soma);
                p.POP[k][j] =
                    W * s.x0[j] + (1.0f - W) * (s.lower[j] + r * (s.upper[j] - s.lower[j]));
            }
        }
    }
    float* ym = predictions();
    float* kept = kept_predictions();
    float FBEST = 1.0e10f;
    p.L = 0;
    for (int32_t k = 0; k < NPOP; ++k) {
        p.F[k] = 1.0e10f;
        std::copy(p.POP[k], p.POP[k] + kMaxOptimised, p.Q[k]);
        GMODEL(kind, p.POP[k], s.entry, s.n);
        SUMS(scomp, p.F[k], s.n, p.POP[k], p.Q[k], ym, kept);
        if (scomp <= FBEST) {
            FBEST = scomp;
            p.L = k;
        }
    }
    write_header("SOMA", s.n, p.POP[p.L]);
    int32_t passes = 0;
    bool interrupted = false;
    for (int32_t it = 1; it <= loops; ++it) {
        if (pass_interrupted(" Migration loop", it, loops, 20)) {
            interrupted = true;
            break;
        }
        passes = it;
        // With no parameter the mask can never get a component: nobody migrates.
        for (int32_t k = 0; s.n > 0 && k < NPOP; ++k) {
            if (k == p.L) continue;
            bool any = false;
            while (!any)
                for (int32_t j = 0; j < s.n; ++j) {
                    p.PRTV[j] = RND(g_seeds.soma) <= prt ? 1 : 0;
                    any = any || p.PRTV[j] == 1;
                }
            std::copy(p.Q[k], p.Q[k] + s.n, p.START);
            for (float t = step; t <= mass;) {
                for (int32_t j = 0; j < s.n; ++j)
                    p.TRY[j] = p.START[j] + (p.Q[p.L][j] - p.START[j]) * t * float(p.PRTV[j]);
                keep_in_range(s, p.TRY);
                GMODEL(kind, p.TRY, s.entry, s.n);
                SUMS(scomp, p.F[k], s.n, p.TRY, p.Q[k], ym, kept);
                const float next = t + step;
                if (!(next > t)) break; // a step below the resolution of t
                t = next;
            }
        }
        const int32_t old = p.L;
        FBEST = 1.0e10f;
        for (int32_t k = 0; k < NPOP; ++k)
            if (p.F[k] <= FBEST) {
                FBEST = p.F[k];
                p.L = k;
            }
        convergence(it, loops, FBEST, 1.0f / float(p.L + 1), 1);
        if (p.L != old)
            listing_and_console(fio::fmt("(I3,' SSQ=',E11.3,' Pleader:',8E11.3)", it, FBEST,
                                         values_of(p.Q[p.L], s.n)));
    }
    final_run();
    GMODEL(kind, p.Q[p.L], s.entry, s.n);
    SUMS(scomp, p.F[p.L], s.n, p.Q[p.L], p.Q[p.L], ym, kept);
    DMODLIST(kind);
    listing_and_console("");
    listing_and_console(fio::fmt("(' SOMA Final SSQ=',E11.4)", scomp));
    criterion_named();
    float worst = p.F[0], best = p.F[0];
    for (int32_t k = 1; k < NPOP; ++k) {
        worst = std::max(worst, p.F[k]);
        best = std::min(best, p.F[k]);
    }
    const std::string figures = fio::fmt("(' (specimens from',E11.4,' to',E11.4,')')", best, worst);
    if (interrupted)
        stop_said("SOMA", false,
                  "interrupted by a key after " + std::to_string(passes) + " of " +
                      std::to_string(loops) + " migrations; the leader is kept" + figures);
    else if (NPOP > 1 && relative_change(best, worst) <= kConvergedChange &&
             !frozen_integers(s, p, NPOP).empty())
        // Gathered on one value of an integer parameter, the population can try no other.
        stop_said("SOMA", false,
                  "the specimens gathered at the leader with " + frozen_integers(s, p, NPOP) +
                      " in every one, so the population can try no other value of them; the "
                      "leader is the best for these values only (more specimens, or other start "
                      "values, search wider)" +
                      figures);
    else if (NPOP > 1 && relative_change(best, worst) <= kConvergedChange)
        stop_said("SOMA", true,
                  "the specimens' criteria agree after " + std::to_string(passes) + " migrations" +
                      figures);
    else
        stop_said("SOMA", false,
                  "the migration limit of " + std::to_string(loops) +
                      " was reached before the specimens' criteria agreed; more migrations may "
                      "lower the criterion" +
                      figures);
    store_point(s, p.Q[p.L]);
    restore_predictions(kept);
    close_and_show("$SOMA.OUT");
}

} // namespace korvid::rtd
