// What the compartment model's commands read of their line beyond its split items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvid::executor {

// PARLAB's descriptions: the texts between its line's commas after the keyword, up to a ';',
// each without its outer blanks. A description may hold blanks ("Mean time"), which the split
// of items would take for separators.
std::vector<std::string> parlab_descriptions(std::string_view line);

} // namespace korvid::executor
