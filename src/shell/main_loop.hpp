// The main loop of kvd: where the next command line comes from (a macro file with its step
// mode and markers, the batch of argument 2, or the console line editor) and its dispatch.
#pragma once

#include "shell/loop_state.hpp"
#include "shell/pass_end.hpp"

#include <cstdint>

namespace korvid::shell {

// Runs passes until a confirmed end command, the end of the batch of argument 2, or the end of
// all input; enters at the macro-end reset. Returns the program's exit code.
int32_t main_loop(LoopState& state);

} // namespace korvid::shell
