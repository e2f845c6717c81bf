// How many items each command uses, where that is a fixed number or a number the line itself
// tells: the items beyond them are left alone and said once for the line. A command that takes
// a list (of entities, expressions, texts) has no entry.
#pragma once

#include "executor/keyword_table.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace korvid::executor {

struct ItemsUsed {
    Body body;
    // The keyword of the body this row is for, where its keywords use different items; empty:
    // every keyword of the body.
    std::string_view keyword;
    // The items used when fixed; -1 when the line tells them.
    int32_t fixed = -1;
    // Told by the line: item `counting` gives n, and the command uses before + per * n items.
    int32_t counting = 0, before = 0, per = 0;

    bool told_by_line() const { return fixed < 0; }
    // The items used when item `counting` holds n (for a fixed count, n does not matter); -1
    // when n is no count a line can hold.
    int32_t used(int32_t n, int32_t max_items) const;
};

std::span<const ItemsUsed> items_used_table();

// The row of the keyword (as compared, blanks after it or not) of the body, or nullptr when it
// takes a list.
const ItemsUsed* items_used_by(Body body, std::string_view keyword);

} // namespace korvid::executor
