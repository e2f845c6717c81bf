// Puts kvd's menus in place: the menu bar's routines into the shell's loop services and every
// command handler of this library into the keyword dispatch.
#pragma once

namespace korvid::menus {

void install_menus();

} // namespace korvid::menus
