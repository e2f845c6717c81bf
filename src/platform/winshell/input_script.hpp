// Scripted input: the lines of a KORVID_INPUT file turned into input events.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvid::winshell::detail {

struct ScriptEvent {
    enum Kind { Keys, Click, Menu, Dialog } kind = Keys;
    int line = 0;                             // line number in the script, for messages
    std::string bytes;                        // Keys: the raw key bytes
    bool typed_line = false;                  // Keys: of a "line" (text and Enter), not a "key"
    int unit = 0, x = 0, y = 0, keystate = 0; // Click
    std::string menu, item;                   // Menu: the texts of the menu and its item
    // Menu: every reading of the text as <menu>/<item>, one per slash, left to right (a title
    // or an item may hold a slash itself); the first that names an item of the bar is picked.
    // menu and item are the first of them.
    std::vector<std::pair<std::string, std::string>> menu_readings;
    std::string answers; // Dialog
};

// Parses a script; a malformed line is reported in errors ("line N: ...") and left out.
std::vector<ScriptEvent> parse_script(std::string_view text, std::vector<std::string>& errors);

// The raw key bytes of a key name of the script (a single character, ENTER, F1, UP, ...);
// empty when the name is unknown.
std::string key_bytes(std::string_view name);

// The answers of a "dialog" line, separated by the semicolons outside double quotes; every
// dialog layer that takes scripted answers reads them so.
std::vector<std::string_view> split_answers(std::string_view text);

// The value of an answer after its '=': a text in double quotes exactly ("" stands for one
// quote; quoted becomes true), else the text trimmed. False when a quoted text is not closed or
// something follows it.
bool answer_value(std::string_view v, std::string& value, bool& quoted);

} // namespace korvid::winshell::detail
