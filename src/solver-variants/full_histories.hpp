// The result histories of the double-precision and particle solvers: the layout of the solver
// program with the widths these programs write (initial time, phase powers).
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::solver_variants {

// Opens <problem>.OUT and <problem>.TEP on units 3 and 4: below 2 new files with their heads
// (the initial time in `initial_time`, "E10.3" or "E11.3"), 2 or more appended without heads.
void open_full_histories(int32_t result_mode, std::string_view initial_time);

// The step blocks: time, time step and the seven phase powers in 7E10.3, V3 per node, EPAR
// per element.
void write_full_step_blocks();

} // namespace korvid::solver_variants
