// The Page Organizer window over the contents list logic.
#pragma once

#include "help-authoring/project/program_state.hpp"

class QWidget;

namespace korvid::quendel {

// The main window's Page Organizer command: shows the dialog modally and keeps or undoes the
// changes. True when the dialog ended with OK.
bool showPageOrganizer(ProgramState& st, QWidget* parent);

} // namespace korvid::quendel
