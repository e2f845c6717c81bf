// The padding of command lines is passed in blocks: what comes out must not depend on where the
// last character stands, nor on what the blanks are mixed with.
#include "cmdline/command_items.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvid::cmdline {
namespace {

// The text up to its last character that is not a blank, found one character at a time.
size_t reference_length(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

TEST(LinePadding, TrailingBlanksAreDroppedWhereverTheTextEnds) {
    // Every length up to a line and a half, the last non-blank at every column, with blanks,
    // tabs and characters whose codes lie next to the blank's before it.
    const std::string fill = "a \t!\x1f b";
    for (size_t size = 0; size <= 300; ++size)
        for (size_t last = 0; last <= size; last += (size > 40 ? 3 : 1)) {
            std::string s(size, ' ');
            for (size_t k = 0; k < last; ++k) s[k] = fill[k % fill.size()];
            if (last > 0) s[last - 1] = 'Z';
            const std::string_view t = trim_right(s);
            ASSERT_EQ(t.size(), reference_length(s)) << size << ' ' << last;
            ASSERT_EQ(t.data(), s.data());
        }
}

} // namespace
} // namespace korvid::cmdline
