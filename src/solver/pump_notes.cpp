// The pumps' notes of a run.
#include "solver/pump_notes.hpp"

#include "platform/fio/format.hpp"
#include "solver/run_control.hpp"

namespace korvid::solver {

namespace {
// Counts the scaled-down drops of a run, so that the first is reported at once and the total at
// the end.
int64_t g_drops = 0;
} // namespace

void note_pump_drop_too_high() {
    if (g_drops++ == 0) journal(fio::fmt("(10X,A)", "PUMP pressure drop too high, decreased."));
}

void say_pump_drop_count() {
    if (g_drops > 1)
        journal(fio::fmt("(10X,'PUMP pressure drop too high, decreased',I11,' times in all "
                         "(said once above).')",
                         g_drops));
    // Zeroed even when no total was printed, so the next run reports its first drop again.
    g_drops = 0;
}

} // namespace korvid::solver
