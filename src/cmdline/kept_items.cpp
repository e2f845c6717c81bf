// What keeps the translation of an item that is one name (see kept_items.hpp).
#include "cmdline/kept_items.hpp"

#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace korvid::cmdline::items {

using namespace korvid::core;

KeptItems g_kept;

// The text is one name and blanks: a failed translation of it stored no constant.
bool single_name(const char* text) {
    const std::string_view t = trim_right(std::string_view(text, size_t(kItemLength)));
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '$'))
        return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == '_';
    });
}

// Item text, translated afresh as reading (made) while the dictionary held names and used
// words: kept when nothing of the translation was kept in the dictionary.
void keep_item(const char* text, Reading reading, int32_t names, int32_t used,
               const KeptItem& made) {
    if (NameTable.NNAMES != names || NameTable.NUSED != used || made.length < 0) return;
    int32_t k = 0;
    while (k < g_kept.count && (g_kept.items[size_t(k)].reading != reading ||
                                std::memcmp(g_kept.items[size_t(k)].text, text,
                                            size_t(kItemLength)) != 0))
        ++k;
    if (k == g_kept.count) {
        if (g_kept.count < KeptItems::kCount) {
            ++g_kept.count;
        } else {
            k = g_kept.next;
            g_kept.next = (g_kept.next + 1) % KeptItems::kCount;
        }
    }
    KeptItem& kept = g_kept.items[size_t(k)];
    kept = made;
    std::memcpy(kept.text, text, sizeof kept.text);
    kept.reading = reading;
    kept.changes = dictionary_changes();
    kept.names = names;
    kept.used = used;
}

} // namespace korvid::cmdline::items
