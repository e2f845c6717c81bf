// kvd's main routine: start-up (configuration, start mode, child windows, problem name) and the
// opening of a problem (model reset, listing and session files, the replay offer).
#pragma once

#include "shell/loop_state.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::shell {

// The whole program: start-up, the first problem opening and the main loop. Returns the
// program's exit code.
int32_t MAIN_KORVID();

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

// Start-up steps that run once: install path, run status word, screen presets, solver journal,
// setup file, start question, child windows, problem name, keyboard reader and menu bar.
void start_up(LoopState& state);

// Problem opening, at start and after every NEW: model and dictionary reset, units closed,
// listing file <problem>.DBG with its date line, graphics set-ups, session file <problem>.SES
// (an existing one is replayed on [Y], otherwise kept as <problem>.SES.BAK before it is
// written over) and its opening comment line. False when the listing and the session file
// cannot be written (said on the console and on standard error): nothing may run then.
bool open_problem(LoopState& state);

// Graphics set-ups 1 (the model window) and 2 (the status window) as a problem opens, fitted to
// the windows as they are now.
void define_graphics_setups();

// Binds the window units to their windows; routes the libraries' messages to the messages
// routine, the interpreter's output lines to their units and key reads to the key routine;
// installs the executor with its line editor of the RTD part, the expression services of the
// element and structural libraries, and the shell's own command handlers. Called once before
// start-up.
void connect_shell();

// The window-configuration preset copied for a screen height: FILES/$W<height>.CFG for the
// six preset heights, empty for any other. The copy is made only when the user has no window
// configuration file of his own.
std::string screen_preset(int32_t pixel_height);
// Copies the preset over FILES/$KVDWIN.CFG of the current folder unless a $KVDWIN.CFG exists
// there or in its FILES folder; true when it copied.
bool copy_screen_preset(int32_t pixel_height);

} // namespace korvid::shell
