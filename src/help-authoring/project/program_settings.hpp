// The program settings file quendelhelp.ini: start-up values and the shut-down that writes them.
#pragma once

#include "help-authoring/project/program_state.hpp"

namespace korvid::quendel {

struct WindowPlace {
    int top = 20, left = 40, width = 620, height = 440;
    bool maximized = false, minimized = false;
    // The settings file gave the size; else the window grows from the default to show its bars.
    bool sized = false;
};

struct ViewOptions {
    bool singleLineTabs = false, hideVerticalToolbar = false, hideTopToolbar = false,
         hideSnippetButtons = false, removeCtrlAltShortcuts = false;
};

// Reads the settings file of the program folder and what start-up takes from it.
void loadStartupSettings(ProgramState& st, WindowPlace& place, ViewOptions& view);

// The main window's close: false while a save runs or when Exit refuses; otherwise writes the
// settings, deletes the compiler input of this run's builds and the preview files, returns true.
bool formClose(ProgramState& st, const WindowPlace& place, const ViewOptions& view,
               const std::string& tempFolder);

} // namespace korvid::quendel
