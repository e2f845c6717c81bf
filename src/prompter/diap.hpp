// The parameter prompter of kvd: DIAP fills the command items of a command, asking on the
// console for every parameter the typed line did not give.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::prompter {

// IKEY: the caller's proposal (a definition decides which field offers it; -1 also asks for
// the observation-matrix guard). CMD: the prompt-set name (trailing blanks ignored, case kept).
// ISTAT: 0 when the command is to be recorded and run, -1 when it was cancelled.
void DIAP(int32_t IKEY, std::string_view CMD, int32_t& ISTAT);

// Makes DIAP the prompter of the shell's main loop and command handlers.
void install_prompter();

} // namespace korvid::prompter
