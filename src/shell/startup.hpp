// kvd's main routine: start-up (configuration, start mode, child windows, problem name); the
// opening of a problem is declared in problem_opening.hpp.
#pragma once

#include "shell/loop_state.hpp"
#include "shell/problem_opening.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::shell {

// The whole program: start-up, the first problem opening and the main loop. Returns the
// program's exit code.
int32_t MAIN_KORVID();

// Start-up steps that run once: install path, run status word, screen presets, solver journal,
// setup file, start question, child windows, problem name, keyboard reader and menu bar.
void start_up(LoopState& state);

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
