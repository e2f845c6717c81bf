// The file dialog of the line editor asked in the console window until kvd's dialogs are up.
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

} // namespace korvid::shell
