// The commands that kvd's main loop acts on itself, the road of a handler's keyword, and the
// road of a line whose keyword matches nothing (extra command, expression, operating-system
// command, macro file, unrecognized command).
#pragma once

#include "shell/loop_state.hpp"
#include "shell/pass_end.hpp"

namespace korvid::shell {

// Dispatches the keyword of the line just split (state.line): a loop command, a handler (or,
// while the handler does not exist, the typed line recorded and executed as typed), or the
// no-match road.
PassEnd dispatch_line(LoopState& state);

} // namespace korvid::shell
