// quendelhelp's start-up: settings, main window, start-up project, batch mode.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <string>
#include <vector>

namespace korvid::quendel {

class MainWindow;

// Opens the start-up project: the first argument when it names a file, the batch project of
// " /c ", or the latest project when the options ask for it.
void chooseStartupProject(ProgramState& st, const std::vector<std::string>& args);
// Batch mode after all windows exist: open, compile, ask for the close. Returns the exit code
// the program ends with (0 when the files were written, 1 otherwise); -1 when not in batch mode.
int comfileFileFromCommandLine(ProgramState& st, MainWindow& w);

// The program's main routine (QApplication must not exist yet).
int runQuendel(int argc, char** argv);

// Hooks that show Qt message boxes and file dialogs; in batch mode a message is written to
// standard error instead, as nobody is there to answer it.
void installWindowHooks(ProgramState& st, MainWindow& w);

} // namespace korvid::quendel
