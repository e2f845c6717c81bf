// What the pumps of a network say of their pressure drops over a run: a drop too large to take
// is scaled down each time it comes, which an iteration that does not settle may do hundreds of
// times, so the line is said once, and its count at the end of the run.
#pragma once

#include <cstdint>

namespace korvid::solver {

// A pump's pressure drop above 1E15 was divided by 10: the first time in the run it is said,
// on the console and in the solver log; later times are counted.
void note_pump_drop_too_high();

// At the end of a run, however it ends: how many times in all, when it came more than once.
void say_pump_drop_count();

} // namespace korvid::solver
