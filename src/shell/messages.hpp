// The messages routine of kvd: colour messages in the message window, keyword help for an
// unrecognised keyword, and the search of the help text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::shell {

// Shows a message or help. Codes: 1 keyword help for an unrecognised keyword (text = the
// 6-character keyword); 2 help text searched for the keyword (text = the item after HELP);
// 3 help text searched for any text (the item after SEARCH); 4, 5, 6 the text in large type in
// green, white or red. Every call first clears the message window; other codes do nothing more.
void HELPC(int32_t code, std::string_view text);
// What HELPC leaves of a colour message (codes 4 to 6; another code goes to HELPC) but its
// text: the message window in front and cleared, the colour, font and position each line sets.
// For a fit's progress lines that nobody could see before the next message clears them.
void HELPC_UNSEEN(int32_t code, std::string_view text);

// Approximate search: the first position in line of key(1:i2) with one character of positions
// i1..i2 replaced, left out (only when i2 > level + 1) or added (only when level < i2 < 7),
// trying the characters of the keyword alphabet in order; 0 when nothing is found.
void INDEXI(std::string_view line, std::string_view key, int32_t level, int32_t i1, int32_t i2,
            int32_t& position);

// One line of the keyword file in the message window, with the command description that the
// command help table gives for it.
void WRITECOM(std::string_view line);

// One drawn line of a colour message: its font, the pixel row of its top, and its text.
struct MessageLine {
    std::string_view font;
    int32_t y = 0;
    std::string text;
};
// How a colour message of any length is set: font size and lines broken at blanks.
std::vector<MessageLine> colour_message_lines(std::string_view text);

// Makes HELPC the routine that the model libraries' messages go through.
void install_message_hook();

// The key waits of the shell's help windows outside a page pause (the end of a help search):
// the shell's one key reader (set_key_reader of the command files), the window shell's own
// read until kvd installs its keyboard reader there.
int32_t wait_key();

} // namespace korvid::shell
