// Turns topic ids of the older form (QDX_contents + 1 to 3 digits, counted from 0) into the current
// one.
#pragma once

#include <string>

namespace korvid::quendel {

struct ProgramState;

// One page text with its older ids converted; `changed` tells whether any id was.
std::string renumberOldTopicIds(const std::string& text, bool& changed);

// All pages; sets the project modified when an id changed, otherwise says "No topic IDs had to
// be changed.". True when anything changed.
bool renumberTopicIds(ProgramState& st);

} // namespace korvid::quendel
