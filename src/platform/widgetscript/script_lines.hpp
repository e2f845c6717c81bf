// The lines of a KORVID_INPUT script as steps for a widget program: the window shell's lines, and
// the forms only a widget program has (keys with modifiers, clicks on named widgets, named
// answers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvid::widgetscript {

enum Modifier { Shift = 1, Ctrl = 2, Alt = 4, Keypad = 8 };

// One typed key: a character (`ch`, or `code` for one beyond ASCII, as the script's UTF-8
// gives it), or a named key (`name`: ENTER, ESC, F1, UP, ...).
struct ScriptKey {
    char ch = 0;
    char32_t code = 0;
    std::string name;
    int mods = 0;
};

struct ScriptStep {
    enum Kind { Keys, Click, NumberedClick, Menu, Dialog, Hover, Resize } kind = Keys;
    int line = 0;
    std::vector<ScriptKey> keys; // Keys
    std::string target;          // Click, Hover: the widget's name
    int rest = 1000;             // Hover: milliseconds the pointer rests there
    int x = -1, y = -1;          // Click: pixel of the widget, -1: its centre; Resize: the
                                 // size, -1: the window's smallest
    int button = 1, mods = 0;    // Click: 1 left, 2 right, 3 middle; Modifier bits
    bool twice = false;          // Click: a double click
    bool held = false;           // Click: pressed and not released
    std::string menu, item;      // Menu
    std::string answers;         // Dialog
};

// Parses a script; a malformed line is reported in `errors` ("line N: ...") and left out.
std::vector<ScriptStep> parseScript(std::string_view text, std::vector<std::string>& errors);

// A dialog answer of a widget program: the control is named instead of numbered.
struct NamedAnswer {
    enum Kind { Set, Check, Select, Press, Esc, Enter } kind = Set;
    std::string name;
    int row = -1, column = -1; // a cell of a table: name[row,column]=text
    std::string value;
    std::string source; // as written, for messages
};

// Splits the answers at the semicolons outside quotes; a malformed answer is reported in errors
// and left out. Values follow the dialog layer's rules: trimmed, or quoted ("" is one quote).
std::vector<NamedAnswer> parseAnswers(std::string_view text, std::vector<std::string>& errors);

// Compares a caption with a script's name of it: "&" marks and the text after a tab are left
// out, blanks at both ends do not count, letter case neither.
bool sameCaption(std::string_view caption, std::string_view name);

} // namespace korvid::widgetscript
