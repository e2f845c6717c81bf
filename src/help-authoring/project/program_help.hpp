// The program's own help file, opened at a topic through the help viewer's commands.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <string>

namespace korvid::quendel {

// The commands of the help viewer, with their numbers.
enum class HelpCommand { Context = 1, Contents = 3, Finder = 11, Tab = 15, Key = 257 };
// One call of the program's help file as the viewer takes it: a context number, or the data
// of the other commands, or a keyword. The call is recorded in the event list ("Help call
// HELP_KEY Bold"); the viewer gets the file when it exists, and nothing is shown when not.
void callProgramHelp(ProgramState& st, HelpCommand command, long data,
                     const std::string& keyword = "");
// The program's help file at a context number. With `testFirst` a missing file is reported
// ("Can't find the help file:"); without, nothing happens then.
void openProgramHelp(ProgramState& st, int context, bool testFirst);

} // namespace korvid::quendel
