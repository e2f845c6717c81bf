// The graphics routines the menu handlers' frame reaches through its services.
#pragma once

namespace korvid::menus {

// Points the frame's column graph and matrix table at the graphics' GRAFTC and WOBSER.
void install_menu_services();

} // namespace korvid::menus
