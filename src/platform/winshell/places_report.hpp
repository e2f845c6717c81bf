// Where a program's windows, menus and texts stand on the screen, written for the tests that
// drive it on a real display with the X server's own keys and clicks: they find there which
// pixels of a screenshot to measure and where an item of a menu lies.
#pragma once

namespace korvid::winshell {

// With KORVID_PLACES naming a file, the file is kept up to date (a few times a second, written
// whole and put in place at once) with a line for every window shown:
//   wait <none|prompt|key|mouse> <prompts>        what the program waits for, and how many
//                                                 waits at its prompt began (window shell)
//   focus <class> <object name>                   the widget with the keyboard
//   top <x> <y> <w> <h> <active> <modal> <class> <object name> | <title>
//   bar <x> <y> <w> <h> <enabled> | <text>        the items of a main window's menu bar
//   menu <x> <y> <w> <h> <object name> | <title>  a menu shown, its items after it:
//   item <x> <y> <w> <h> <enabled> <active> <a|s|m> | <text>   (action, separator, submenu)
//   area <x> <y> <w> <h>                          the work area the child windows are shown in
//   sub <frame: x y w h> <viewport: x y w h> <canvas: x y w h> <viewport's own colour: rrggbb>
//       <active> <unit> <0 text, 1 picture, 2 picture drawn for the window> <cell height>
//       | <title>
//                                                 a child window, bottom first
//   text <unit> <x> <y> <w> <h> <plain|label|caption>  the ink of a text of a picture drawn
//                                                 for its window's size
// in screen pixels. Nothing is done without it. GUI thread, once the application exists.
void report_places_when_asked();

} // namespace korvid::winshell
