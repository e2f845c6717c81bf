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

// The translation of an item that is one name (a label, the name of a loop): in a command file's
// loop the same name would be translated again at every pass, and a name that is not defined
// would fail again. A name stores no constant, so what its translation leaves is a function of
// the dictionary alone: it is kept and given again while the runner has vouched for every split
// since (between its quiet lines only their translations and commits touch the dictionary, and
// those count their changes) and the dictionary counted no change. Its code runs every time.
struct KeptItem {
    static constexpr int32_t kCode = 16;
    char text[kItemLength];
    Reading reading;
    uint64_t changes;
    int32_t names, used;
    int32_t status, translated; // and EvalStatus(1) as the translation left them
    int32_t length;
    int32_t code[kCode];
    mutable core::DecodedHint decoded; // where its code's steps were found last
};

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

// The item texts from this one on are blank as the last split left them (see
// vouch_for_item_texts), and the vouch of the runner for the next split.
inline int32_t& g_blank_from = detail::g_blank_from;
inline int32_t& g_vouched_blank_from = detail::g_vouched_blank_from;

// The kept translations of items (kept_items.cpp). A split begins: the runner has vouched for
// it (see vouch_for_item_texts), or what was kept is forgotten.
void begin_kept_items(bool vouched);
// The runner vouched for the split that runs now.
bool split_vouched();
// The text is one name and blanks: a failed translation of it stored no constant.
bool single_name(const char* text);
// The kept translation of item text read as reading, or nullptr.
const KeptItem* kept_item(const char* text, Reading reading);
// Item text, translated afresh as reading (made) while the dictionary held names and used
// words: kept when nothing of the translation was kept in the dictionary.
void keep_item(const char* text, Reading reading, int32_t names, int32_t used,
               const KeptItem& made);

// The items a split found, evaluated (item_evaluation.cpp): item k is line(from[k]..) of
// length[k] characters; own tells the items that the command reads itself. 0, or -1 when the
// line must not run.
int32_t evaluate_items(const char* line, const uint16_t* from, const uint16_t* length,
                       int32_t count, uint64_t own);

} // namespace korvid::cmdline::items
