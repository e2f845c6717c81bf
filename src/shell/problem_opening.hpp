// The opening of a problem (model reset, listing and session files, the replay offer) and its
// name, at start-up and for the NEW command. startup.cpp defines them; declared apart from
// startup.hpp so that the commands of the main loop, which start-up runs, need not include it.
#pragma once

#include "shell/loop_state.hpp"

#include <string>
#include <string_view>

namespace korvid::shell {

// Empty when the name is a plain problem name (a file name without a folder: no slash or
// backslash, no control character); otherwise the line that refuses it. A problem's files are
// made in the current folder, never beside or above it.
std::string refused_problem_name(std::string_view name);

// Sets ProblemName to its first 8 characters; a longer name is cut and the console says so.
void set_problem_name(std::string_view name);

// Why the problem's listing and session file cannot be written in the current folder (a folder
// or a file whose mode lets no one write it, root included; a folder this process may not
// write; a read-only mount); empty when they can.
std::string unwritable_problem_files(std::string_view problem);

// Takes the current folder for this run (process::hold_folder) before anything of it is written
// there: a second run in the folder, of this problem or another, waits for the first to end
// and says so on its console. False when the folder is refused (said on the console and on
// standard error): nothing may run then.
bool take_problem_folder();

// Problem opening, at start and after every NEW: model and dictionary reset, units closed,
// listing file <problem>.DBG with its date line, graphics set-ups, session file <problem>.SES
// (an existing one is replayed on [Y], otherwise kept as <problem>.SES.BAK before it is
// written over) and its opening comment line. False when the listing and the session file
// cannot be written (said on the console and on standard error): nothing may run then.
bool open_problem(LoopState& state);

} // namespace korvid::shell
