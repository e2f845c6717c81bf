// Builder of the rows of the prompted-command tables: a row names its handler and prompt, then
// adds what differs from the plain frame.
#pragma once

#include "menus/handler_frame.hpp"

namespace korvid::menus::rows {

// Wraps one PromptedCommand and lets a table entry be written as a chain of calls. Each call
// copies the row, changes the copy and returns it, so temporaries can be chained inside a constant
// expression. The conversion at the end turns the finished chain into the table's element type.
// Order matters for hints, which fill slots in turn; repeating another setter simply overwrites
// its earlier value.
struct Row {
    PromptedCommand c;

    constexpr Row(std::string_view handler, std::string_view prompt, Default rule = Default::Free,
                  Count count = Count::None, int32_t value = 0) {
        c.handler = handler;
        c.prompt = prompt;
        c.rule = rule;
        c.count = count;
        c.value = value;
    }
    constexpr Row hint(Count count, int32_t limit, std::string_view text) const {
        return hint_or(count, limit, Count::None, 0, text);
    }
    constexpr Row hint_or(Count count, int32_t limit, Count other, int32_t other_limit,
                          std::string_view text) const {
        Row r = *this;
        // Empty text marks a free slot, so a hint needs non-empty text or the next one overwrites
        // it. RNFCR's curve hint takes the first slot and its mesh hint the second; once the slots
        // are full, a further hint is silently ignored.
        for (Hint& h : r.c.hints)
            if (h.text.empty()) {
                h = {text, count, limit, other, other_limit};
                break;
            }
        return r;
    }
    constexpr Row journal(std::string_view keyword) const {
        Row r = *this;
        r.c.record = keyword;
        return r;
    }
    constexpr Row remember(Remember when) const {
        Row r = *this;
        r.c.remember = when;
        return r;
    }
    constexpr Row note(Note n) const {
        Row r = *this;
        r.c.note = n;
        return r;
    }
    constexpr Row then(After a, int32_t item = 0) const {
        Row r = *this;
        r.c.after = a;
        r.c.after_item = item;
        return r;
    }
    constexpr Row without_prompt() const {
        Row r = *this;
        r.c.no_prompt = true;
        return r;
    }
    constexpr Row always_recorded() const {
        Row r = *this;
        r.c.record_always = true;
        return r;
    }
    constexpr Row only_with_item1() const {
        Row r = *this;
        r.c.needs_positive_item1 = true;
        return r;
    }
    constexpr Row answers_checked() const {
        Row r = *this;
        r.c.checks_answers = true;
        return r;
    }
    constexpr Row items_for_journal(bool (*make)()) const {
        Row r = *this;
        r.c.journal_items = make;
        return r;
    }
    // Must stay implicit: the tables initialise PromptedCommand elements directly from Row chains.
    constexpr operator PromptedCommand() const { return c; }
};

} // namespace korvid::menus::rows
