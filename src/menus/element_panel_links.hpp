// Links the element identification's panels to their dialogs: each panel's positional
// arguments become the dialog's named values, and the values it returns go back by position.
#pragma once

namespace korvid::menus {

// Sets the seven element panels of the identification's modify mode (the dialogs themselves are
// registered with the other dialog panels by install_menus).
void install_element_panel_links();

} // namespace korvid::menus
