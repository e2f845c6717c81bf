// The translations kept for items that are one name, while a command file's runner vouches for
// its splits: looked up for every item of a vouched split, so the lookup is inline here; what
// keeps one is in kept_items.cpp.
#pragma once

#include "cmdline/item_state.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"

#include <array>
#include <cstdint>

namespace korvid::cmdline::items {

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

struct KeptItems {
    static constexpr int32_t kCount = 8;
    std::array<KeptItem, kCount> items;
    int32_t count = 0, next = 0;
    // The runner vouched for the split that runs now (see vouch_for_item_texts).
    bool vouched = false;
};
extern KeptItems g_kept;

// A split begins: the runner has vouched for it, or what was kept is forgotten.
inline void begin_kept_items(bool vouched) {
    g_kept.vouched = vouched;
    if (!g_kept.vouched) g_kept.count = 0;
}
// The runner vouched for the split that runs now.
inline bool split_vouched() { return g_kept.vouched; }

// The kept translation of item text read as reading, or nullptr.
inline const KeptItem* kept_item(const char* text, Reading reading) {
    if (!g_kept.vouched) return nullptr;
    for (int32_t k = 0; k < g_kept.count; ++k) {
        const KeptItem& kept = g_kept.items[size_t(k)];
        if (kept.reading != reading || !same_item_text(kept.text, text)) continue;
        if (kept.changes != core::dictionary_changes() || kept.names != core::NameTable.NNAMES ||
            kept.used != core::NameTable.NUSED)
            return nullptr;
        return &kept;
    }
    return nullptr;
}

// The text is one name and blanks: a failed translation of it stored no constant.
bool single_name(const char* text);
// Item text, translated afresh as reading (made) while the dictionary held names and used
// words: kept when nothing of the translation was kept in the dictionary.
void keep_item(const char* text, Reading reading, int32_t names, int32_t used,
               const KeptItem& made);

} // namespace korvid::cmdline::items
