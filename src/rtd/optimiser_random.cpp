// The random search optimiser: uniform samples of the parameters' box, the best one kept.
#include "platform/fio/units.hpp"
#include "rtd/numerics/numerics.hpp"
#include "rtd/optimiser_frame.hpp"
#include "rtd/optimisers.hpp"

#include <algorithm>
#include <string>

namespace korvid::rtd {

void RANDM(int32_t kind, const int32_t* entries, int32_t count, int32_t ntrial, float& scomp) {
    static float XT[kMaxOptimised], XB[kMaxOptimised];
    if (!optimisation_checks(kind, count)) return;
    open_report("$RANDOM.OUT");
    Selection s;
    select_parameters(entries, count, s);
    float* ym = predictions();
    float* kept = kept_predictions();
    float FBEST = 1.0e10f;
    std::copy(s.x0, s.x0 + s.n, XB);
    GMODEL(kind, s.x0, s.entry, s.n);
    SUMS(scomp, FBEST, s.n, s.x0, XB, ym, kept);
    write_header("RAND", s.n, s.x0);
    int32_t samples = 0;
    bool interrupted = false;
    for (int32_t it = 1; it <= ntrial; ++it) {
        if (pass_interrupted(" Random sample ", it, ntrial, 20)) {
            interrupted = true;
            break;
        }
        samples = it;
        for (int32_t j = 0; j < s.n; ++j)
            XT[j] = s.lower[j] + RND(g_seeds.random) * (s.upper[j] - s.lower[j]);
        GMODEL(kind, XT, s.entry, s.n);
        SUMS(scomp, FBEST, s.n, XT, XB, ym, kept);
        convergence(it, ntrial, scomp, 1.0f, 2);
    }
    final_run();
    GMODEL(kind, XB, s.entry, s.n);
    SUMS(scomp, FBEST, s.n, XB, XB, ym, kept);
    DMODLIST(kind);
    listing_and_console(fio::fmt("(' Final SSQ=',E11.4)", scomp));
    criterion_named();
    // A random search has no convergence: it ends when its samples are spent.
    stop_said("RANDOM", false,
              (interrupted ? "interrupted by a key after " + std::to_string(samples) + " of " +
                                 std::to_string(ntrial) + " samples"
                           : "the random budget was spent (" + std::to_string(ntrial) +
                                 " samples of the parameters' box)") +
                  "; the best sample is kept, not a converged minimum");
    store_point(s, XB);
    restore_predictions(kept);
    close_and_show("$RANDOM.OUT");
}

} // namespace korvid::rtd
