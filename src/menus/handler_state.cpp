// The handlers' shared state.
#include "menus/handler_state.hpp"

namespace korvid::menus {

HandlerState& handler_state() {
    static HandlerState s;
    return s;
}

// Scratch is cleared at each stray index, so a value written through index 0 reads back as 0.
int32_t& NumberingSwitches::operator[](size_t i) const {
    static int32_t scratch = 0;
    if (i >= 1 && i <= 9) return core::CURGRP(int32_t(i));
    scratch = 0;
    return scratch;
}

// Assigns in place, so the GWIN pointer handed to the dialogs stays valid.
void reset_handler_state() { handler_state() = HandlerState{}; }

} // namespace korvid::menus
