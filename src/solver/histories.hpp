// The result histories <problem>.OUT (DOF values per step) and <problem>.TEP (element
// parameters per step) that kvd and the detector programs read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::solver {

// The histories are written whole: a run writes them into temporary files that take their
// place when the run ends; a run that stops on an error or is killed leaves them as they were.
// An appending run starts from their old content. A run that a second stop signal ends at once
// puts them in place as they stood after the last step they hold whole.

// Opens one history on its unit: new (announced on the console with the caption after the
// name) or continued from the old file. A history that cannot be opened stops the run. The
// .OUT history (unit 3) is opened first: it starts the count of the steps they hold.
void open_history(int unit, const std::string& name, bool fresh, std::string_view caption);

// Stops the run (fatal_stop) when a write to a history failed: it then keeps what it held.
// Called once both are open and headed, and after each step's blocks: from the second call on,
// both hold one more step whole.
void check_histories();

// A run whose histories would take more than the disk has free would fill it and fail at some
// late step, all its time spent: it stops (fatal_stop) before the histories are opened, with
// the size they would take and the room there is; they keep what they held. The size is that of
// STEP step blocks (and the head of new files, or the old content an appending run copies).
void refuse_histories_beyond_disk(bool fresh);

// Opens both histories on units 3 and 4 by the result mode: 1 or less writes new files with
// their headers and the initial values of V3 (announced on the console); 2 or more appends to
// them (created when missing) without headers.
void open_histories(int32_t result_mode);

// The blocks of one time step: time, time step and the seven phase powers, then V3 per node
// (.OUT) and EPAR per element (.TEP).
void write_step_blocks();

} // namespace korvid::solver
