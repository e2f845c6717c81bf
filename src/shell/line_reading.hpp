// The two ways of reading a line the line editor offers: the edited line of a window and the
// plain line of a small prompt. Declared apart from line_editor.hpp (line_editor.cpp defines
// them) so that the window units and the console dialogs, which the editor itself uses, read
// lines without including the editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace korvid::shell {

// Reads one line in the window of unit into line (blank-padded to its length N). status: 0 for
// Enter, a line taken from the history, or a menu command that ended the wait (the console line
// is then left open); -1 for Esc; otherwise the code of the key that ended the edit (also the
// last character when the line became full). unit <= 0: no editing, the given line is only
// offered to the history under the status passed in.
void GMFEDLC(int32_t unit, std::span<char> line, int32_t& status);

// Whether the last line GMFEDLC read was typed longer than the line holds. A full line waits for
// its end key; the line is then said refused (with what it holds at most) and left blank, with
// the status of a full line, never 0, so that no part of what was typed is taken.
bool last_line_too_long();

// A plain line of at most N characters typed in the window of unit at its text position, with
// Backspace; Enter gives 0, Esc -1 (the text typed so far is kept). The line is ended on the
// window. Used for the answers of the small prompts.
int32_t read_plain_line(int32_t unit, size_t N, std::string& text);

} // namespace korvid::shell
