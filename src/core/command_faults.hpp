// Mistakes in what a command was given, said aloud: an item that names nothing, a file that
// cannot be read or written, a line refused. Each is one line in the message window, on the
// console and in the listing, with the place of the line in its command file, and is counted,
// so that a batch that had any ends with a non-zero status.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvid::core {

// Where the line that runs now comes from ("line 12 of RUN.CMD"); empty at the prompt. The
// executor installs the command-file runner's.
using PlaceSource = std::string (*)();
void set_place_source(PlaceSource source);

// A fault of the command that runs: the text, then " (line 12 of RUN.CMD)" while a command file
// runs. The same text is said once per command line (a function evaluated at every node would
// say it thousands of times); it is counted every time it is said.
void report_fault(std::string_view text);

// Item k of the command that runs names nothing: " NFCR: item 1 (44) names no curve" followed
// by detail (say what the model has and what the command did instead).
void item_names_nothing(int32_t k, std::string_view what, std::string_view detail = {});

// A warning said the same way (what the command did is not what was likely meant); not counted.
void report_warning(std::string_view text);

// The faults said in this session.
int32_t fault_count();

// A new command line begins: its faults are said again even when an earlier line had them.
void new_command_line();

} // namespace korvid::core
