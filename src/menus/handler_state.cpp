// The handlers' shared state.
#include "menus/handler_state.hpp"

namespace korvid::menus {

HandlerState& handler_state() {
    static HandlerState s;
    return s;
}

void reset_handler_state() { handler_state() = HandlerState{}; }

} // namespace korvid::menus
