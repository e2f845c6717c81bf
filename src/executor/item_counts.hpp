// How many items each command uses, where that is a fixed number or a number the line itself
// tells: the items beyond them are left alone and said once for the line. Every other command
// says why its line has no count (a list, fields its kind or the model gives, ...).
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

// Why a command's items have no count: what makes its line as long as it is.
enum class OpenItems : uint8_t {
    Control,        // a control line: its label or condition is text
    List,           // a list as long as the line makes it
    ByKind,         // as many items as the kind, group or file its first items name has fields
    ByModel,        // as many as the compartment model has parameters or ports
    MoreThanPrompt, // the line holds more than its prompt asks: ranges or points the mouse
                    // gives at the prompt, items a keyword of the body adds
    ByProgram,      // a program the command starts reads them from the model file
};
struct ItemsOpen {
    Body body;
    OpenItems why;
};
std::span<const ItemsOpen> items_open_table();

// The row of a command whose items have no count, or nullptr.
const ItemsOpen* items_open_for(Body body);

// The row of the keyword (as compared, blanks after it or not) of the body, or nullptr when it
// takes a list.
const ItemsUsed* items_used_by(Body body, std::string_view keyword);

} // namespace korvid::executor
