// The remembered-defaults step: after a completed prompt, selected items of the command line
// become the defaults of the next prompts that offer them.
#pragma once

#include <string_view>
#include <vector>

namespace korvid::prompter {

// Copies the items of the command cmd (trailing blanks ignored, case kept) into the remembered
// values its row of the table names; a command without a row stores nothing.
void store_remembered_defaults(std::string_view cmd);

// The command names of the table, in its order (for the invariant tests).
std::vector<std::string_view> remembering_commands();

} // namespace korvid::prompter
