// How a pass of kvd's main loop ends: what the main loop and the dispatch of its lines share.
#pragma once

namespace korvid::shell {

// Where the loop goes on after a line has been dealt with.
enum class PassEnd {
    NextPass,      // the top of the next pass
    MacroEndReset, // the macro-end reset (ends a running macro)
};

} // namespace korvid::shell
