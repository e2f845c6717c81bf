// The translations kept for items that are one name, while a command file's runner vouches for
// its splits.
#include "cmdline/item_state.hpp"

#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

namespace korvid::cmdline::items {

using namespace korvid::core;

namespace {

constexpr int32_t kKeptItems = 8;
std::array<KeptItem, kKeptItems> g_kept_items;
int32_t g_kept_item_count = 0, g_kept_item_next = 0;
// The runner vouched for the split that runs now (see vouch_for_item_texts).
bool g_split_vouched = false;

} // namespace

void begin_kept_items(bool vouched) {
    g_split_vouched = vouched;
    if (!g_split_vouched) g_kept_item_count = 0;
}

bool split_vouched() { return g_split_vouched; }

// The text is one name and blanks: a failed translation of it stored no constant.
bool single_name(const char* text) {
    const std::string_view t = trim_right(std::string_view(text, size_t(kItemLength)));
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '$'))
        return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == '_';
    });
}

// The kept translation of item text read as reading, or nullptr.
const KeptItem* kept_item(const char* text, Reading reading) {
    if (!g_split_vouched) return nullptr;
    for (int32_t k = 0; k < g_kept_item_count; ++k) {
        const KeptItem& kept = g_kept_items[size_t(k)];
        if (kept.reading != reading || !same_item_text(kept.text, text)) continue;
        if (kept.changes != dictionary_changes() || kept.names != NameTable.NNAMES ||
            kept.used != NameTable.NUSED)
            return nullptr;
        return &kept;
    }
    return nullptr;
}

// Item text, translated afresh as reading (made) while the dictionary held names and used
// words: kept when nothing of the translation was kept in the dictionary.
void keep_item(const char* text, Reading reading, int32_t names, int32_t used,
               const KeptItem& made) {
    if (NameTable.NNAMES != names || NameTable.NUSED != used || made.length < 0) return;
    int32_t k = 0;
    while (k < g_kept_item_count && (g_kept_items[size_t(k)].reading != reading ||
                                     std::memcmp(g_kept_items[size_t(k)].text, text,
                                                 size_t(kItemLength)) != 0))
        ++k;
    if (k == g_kept_item_count) {
        if (g_kept_item_count < kKeptItems) {
            ++g_kept_item_count;
        } else {
            k = g_kept_item_next;
            g_kept_item_next = (g_kept_item_next + 1) % kKeptItems;
        }
    }
    KeptItem& kept = g_kept_items[size_t(k)];
    kept = made;
    std::memcpy(kept.text, text, sizeof kept.text);
    kept.reading = reading;
    kept.changes = dictionary_changes();
    kept.names = names;
    kept.used = used;
}

} // namespace korvid::cmdline::items
