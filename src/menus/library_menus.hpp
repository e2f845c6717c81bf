// The items of the window library's own menus beyond File's print and save: Edit and State act
// on the windows, the clipboard and the program's output; Window arranges and lists the
// windows; Help opens the help text by keyword, by a searched text and by topic.
#pragma once

#include "menus/menu_routine.hpp"
#include "platform/winshell/winshell.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korvid::menus {

struct LibraryItem {
    std::string text;                            // empty: a separator
    std::optional<winshell::ShellAction> action; // carried out by the window shell itself
    MenuRoutine routine;                         // else run on the program thread
};

std::vector<LibraryItem> edit_menu_items();
std::vector<LibraryItem> state_menu_items();
std::vector<LibraryItem> window_menu_items();
// HELP, SEARCH and one item a topic of the help text (FILES/$KORVID.TXT); the topics are read
// from the text's list of them, none when the text is not installed.
std::vector<LibraryItem> help_menu_items();

// Writes a line on the console on a line of its own: a line the console had begun (a prompt
// waiting for what is typed) is ended first.
void console_line(std::string_view text);

} // namespace korvid::menus
