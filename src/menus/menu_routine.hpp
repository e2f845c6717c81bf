// What the window library calls for a picked menu item, shared by the menu port and the
// library's own menus.
#pragma once

#include <functional>

namespace korvid::menus {

// One LOGICAL by reference (the item's check mark).
using MenuRoutine = std::function<void(bool& checked)>;

} // namespace korvid::menus
