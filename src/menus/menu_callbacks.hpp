// Menu callbacks: a picked command runs its handler between the shell's menu prologue and
// epilogue (the busy protocol); dialogs, calculators and viewers are called directly. Also the
// routine that each layout entry hands to the window library.
#pragma once

#include "menus/menu_layout.hpp"
#include "menus/menu_port.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

namespace korvid::menus {

// The callback RR<command>: MENSET, the handler with the item's LOGICAL, MENEND. A handler that
// is not registered yet is reported on the console.
void menu_command(std::string_view handler, bool& flag);

// The routine a layout entry runs.
MenuRoutine entry_routine(const MenuEntry& entry);

// Dialog panels the menu opens directly (DFUNCT, DOPTION, ...), hung here by their library;
// until then a pick reports " ERROR DIALOG NOT FOUND". The argument is the status.
using DialogRoutine = std::function<void(int32_t& status)>;
void set_dialog_routine(std::string_view name, DialogRoutine routine);
// The dialog names the layouts use.
bool is_dialog_name(std::string_view name);

// Calculator and viewer routines by name; false when the name is unknown.
bool has_calculator(std::string_view name, std::string_view menu_text);
bool has_viewer(std::string_view name);

} // namespace korvid::menus
