// Links the element identification's panels to their dialogs: each panel's positional
// arguments become the dialog's named values, and the values it returns go back by position.
#pragma once

#include <cstdint>

namespace korvid::menus {

// A panel that moves its element to another RC group: the move is kept as the command that
// makes it (ERMEL element, E-, RC-, MP-group, journalled and run), so that a replayed session
// and UNDO have it. The recorder is that command by default; tests put their own in place
// (nullptr restores the default).
using GroupMoveRecorder = void (*)(int32_t element, int32_t eg, int32_t rc, int32_t mp);
void set_group_move_recorder(GroupMoveRecorder recorder);

// Sets the seven element panels of the identification's modify mode (the dialogs themselves are
// registered with the other dialog panels by install_menus).
void install_element_panel_links();

} // namespace korvid::menus
