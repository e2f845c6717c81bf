// The window library's menu operations as kvd's menu bar uses them: items addressed by the
// position of their menu on the bar and their number in it (item 0 is the top-level entry), with
// flags 1 greyed, 4 enabled and 8 separator. Each operation reports success.
#pragma once

#include "menus/menu_routine.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::menus {

inline constexpr int32_t kGreyed = 1, kEnabled = 4, kSeparator = 8;


class MenuPort {
  public:
    virtual ~MenuPort() = default;
    // Adds an item at the end of the menu at that position.
    virtual bool APPENDMENUQQ(int32_t menu, int32_t flags, std::string_view text,
                              MenuRoutine routine) = 0;
    // Item 0 inserts a new top-level entry at that position (the later ones move right);
    // another item inserts an item before it.
    virtual bool INSERTMENUQQ(int32_t menu, int32_t item, int32_t flags, std::string_view text,
                              MenuRoutine routine) = 0;
    // Item 0 removes the whole menu (the later ones move left).
    virtual bool DELETEMENUQQ(int32_t menu, int32_t item) = 0;
    virtual bool MODIFYMENUFLAGSQQ(int32_t menu, int32_t item, int32_t flags) = 0;
    virtual bool MODIFYMENUSTRINGQQ(int32_t menu, int32_t item, std::string_view text) = 0;
    // The library's own menus, File, Edit, View, State, Window and Help, alone on the bar.
    virtual void ensure_library_menus() = 0;
};

// The port on the window shell's menu bar.
MenuPort& winshell_menu_port();
// The port the menu bar uses: the window shell's unless another was set (tests); nullptr puts
// the window shell's back.
MenuPort& menu_port();
void set_menu_port(MenuPort* port);

// Runs the routine of an item of the window shell's bar as a pick would (tests, scripted
// sessions); false when the item has none or is greyed or a separator.
bool pick_menu_item(int32_t menu, int32_t item);

} // namespace korvid::menus
