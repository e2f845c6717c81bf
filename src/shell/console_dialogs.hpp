// Small dialogs of the line editor asked in the console window: choosing a file to read and
// choosing a line of the history.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvid::shell {

// File dialog for reading a file of the current folder or FILES that matches mask. status is
// -1 at entry; when a file is chosen status := 0 and command item `item` := its name.
void DIAFIL1(int32_t& status, std::string_view mask, int32_t item);
// The dialog that takes DIAFIL1's place once kvd's dialogs are up (nullptr: the console form).
using FileChooser = void (*)(int32_t& status, std::string_view mask, int32_t item);
void set_file_chooser(FileChooser chooser);

// Lets the user pick a line of history (oldest first) or type one; nothing when cancelled.
std::optional<std::string> choose_history_line(const std::vector<std::string>& history);

} // namespace korvid::shell
