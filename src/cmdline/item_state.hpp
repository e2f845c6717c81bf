// What the pieces of the command line share and no caller outside them sees: how an item or a
// line is read, the translation kept for an item that is one name, what the last translation
// and evaluation left, and the steps one piece takes for another.
#pragma once

#include "cmdline/command_items.hpp"
#include "core/procedure_cache.hpp"

#include <cstddef>
#include <cstdint>

namespace korvid::cmdline::items {

enum class Reading { Item, Line, Condition };

// What the last translation of an item or a line left, for the diagnostics to tell.
struct LastTranslation {
    // EvalStatus(1) as it left it: the interpreter that runs the code after it uses the word too.
    int32_t status = 0;
    char text[kLineLength]; // the text it translated, as typed
    size_t length = 0;
    // The facts (LineFacts::serial) of the line `text` holds, 0 when not known.
    uint64_t facts = 0;
};
extern LastTranslation g_last;
// The evaluation of the last item or line failed (an error of the expression engine).
extern bool g_evaluation_failed;
// Items of the line PROCOM split last whose translation failed, one bit per item.
extern uint64_t g_untranslated;
// The first word of the line PROCOM split last holds '=' (see split_as_statement).
extern bool g_statement_line;

// The item texts from this one on are blank as the last split left them (see
// vouch_for_item_texts), and the vouch of the runner for the next split.
inline int32_t& g_blank_from = detail::g_blank_from;
inline int32_t& g_vouched_blank_from = detail::g_vouched_blank_from;

// The items a split found, evaluated (item_evaluation.cpp): item k is line(from[k]..) of
// length[k] characters; own tells the items that the command reads itself. 0, or -1 when the
// line must not run.
int32_t evaluate_items(const char* line, const uint16_t* from, const uint16_t* length,
                       int32_t count, uint64_t own);

} // namespace korvid::cmdline::items
