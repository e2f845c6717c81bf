// How far two words are apart in spelling, for naming the words a mistyped one was likely meant
// to be.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvid::core {

// The number of slips (a letter changed, left out, added, or two neighbours swapped) that turn
// a into b; words are compared by their first 8 characters.
size_t spelling_slips(std::string_view a, std::string_view b);

} // namespace korvid::core
