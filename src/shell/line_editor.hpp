// The console line editor: the one place where the user types a line, with a history of earlier
// lines (Tab), the variable list (F2), the session file (F3) and a step file shown one step at
// a time in the message window (F4 to F7).
#pragma once

#include "shell/line_reading.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::shell {

inline constexpr int32_t kHistoryLines = 50;
inline constexpr int32_t kHistoryWidth = 120;
inline constexpr int32_t kUnitStepFile = 41;
inline constexpr int32_t kUnitVarList = 88;

// Lines recorded so far, oldest first.
const std::vector<std::string>& edit_history();

// Step texts are shown as the messages routine's red message; a test may watch them instead
// (an empty function: the messages routine again).
void set_step_text_display(std::function<void(std::string_view)> show);
// The step text F6 shows again.
const std::string& current_step_text();

// The keyboard step of the main loop: the " >" prompt on the console, a line from the editor,
// and after a menu command that ran while it waited " commands resumed>" and a fresh line
// (unless the command started a macro). menu_state runs before and after each wait (the
// enabling of the menu items; empty when no menu is used). Returns false when a macro started
// and the loop should take its next line from it; status as GMFEDLC gives it.
bool read_command_line(std::span<char> line, int32_t& status,
                       const std::function<void()>& menu_state = {});

namespace testing {
// Empties the history, closes the step file and forgets the step text.
void reset_line_editor();
} // namespace testing

} // namespace korvid::shell
