// The two file choosers: a file to read by mask (dialog 122) and a command file to run by type
// (dialog 108), each with a preview of the file under the cursor. The chosen name goes into a
// command item.
#pragma once

#include "platform/resdialogs/resdialogs.hpp"

#include <cstdint>
#include <string_view>

namespace korvid::dialogs {

inline constexpr int kReadFileDialog = 122;
inline constexpr int kCommandFileDialog = 108;

// Registers the templates of dialogs 122 and 108.
void register_file_choosers();

// A file of the working directory or FILES matching mask; on status 0 command item `item`
// (1..46) holds its name. Callers go on only with status 0.
void DIAFIL1(int32_t& status, std::string_view mask, int32_t item);
// Preview of the file under the cursor of list 1574 (25 lines of 100 characters).
void RFF1(resdialogs::Dialog& d, int control, resdialogs::Event event);

// A session, model, macro or text file; on status 0 command item 1 holds its name and its
// INTEGER value the step choice (1 step by step, 0 not).
void DIAFIL(int32_t& status);
// Fills list 1268 for the file type of 1948; control 6666 stands for the initial fill.
void FILLFILE(resdialogs::Dialog& d, int control, resdialogs::Event event);
// Preview of the file under the cursor of list 1268 (50 lines of 50 characters) and the
// picture its first line names.
void RFF(resdialogs::Dialog& d, int control, resdialogs::Event event);

} // namespace korvid::dialogs
