// The dictionary's table, its reset and the commits that take over what a translation declared.
#include "core/dictionary.hpp"

#include "core/builtin_names.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <cstring>

namespace korvid::core {

namespace {

Dictionary initial_table() {
    Dictionary d{};
    d.NBUILT = kBuiltinCount;
    d.NNAMES = kBuiltinCount;
    d.NUSED = 0;
    // Blanks rather than zeros, because find_name compares all eight bytes against a blank-padded
    // key.
    std::memset(d.VARNAM, ' ', sizeof d.VARNAM);
    for (int32_t k = 1; k <= kBuiltinCount; ++k) {
        const BuiltinName& b = kBuiltinNames[k - 1];
        // Copies no terminating zero, so the blanks after a short name stay.
        std::memcpy(d.VARNAM + (k - 1) * kNameLength, b.name, std::strlen(b.name));
        d.def_value(k) = b.value;
        d.def_kind(k) = b.kind;
    }
    return d;
}

} // namespace

Dictionary NameTable = initial_table();

uint64_t detail::g_dictionary_changes = 0;

namespace {
uint64_t& g_changes = detail::g_dictionary_changes;
} // namespace

void reset_dictionary() {
    ++g_changes;
    NameTable.NUSED = 0;
    NameTable.NNAMES = NameTable.NBUILT;
}

void open_translation(int32_t n) {
    ++g_changes; // the working pairs are written
    // A negative n would turn into a huge size below, and one above kMaxNames would run past both
    // arrays.
    n = std::clamp(n, 0, kMaxNames);
    std::memcpy(NameTable.VARWRK, NameTable.VARDEF, sizeof(int32_t) * 2 * size_t(n));
}

bool detail::commit_kept(int32_t n_new, int32_t free_new, int32_t flag) {
    Dictionary& d = NameTable;
    int32_t used = free_new - kUserVarFirst;
    // Refuses even an exactly full area, before anything is changed, so names and NUSED stay as
    // they were.
    if (used >= kUserVarLast - kUserVarFirst + 1) return false;
    if (n_new <= d.NNAMES && flag <= 0) return false;
    ++g_changes;
    n_new = std::min(n_new, kMaxNames);
    d.NUSED = used;
    // Only entries above the old count are taken; with flag > 0 and no new name the loop is empty
    // and just NUSED moves.
    for (int32_t k = d.NNAMES + 1; k <= n_new; ++k) {
        d.def_value(k) = d.wrk_value(k);
        d.def_kind(k) = d.wrk_kind(k);
    }
    d.NNAMES = std::max(d.NNAMES, n_new);
    return true;
}

void commit_model_translation(int32_t n_new) {
    ++g_changes;
    Dictionary& d = NameTable;
    n_new = std::clamp(n_new, d.NBUILT, kMaxNames);
    // Starts after the built-in names, not after NNAMES, so entries declared earlier are
    // overwritten and the count may shrink.
    for (int32_t k = d.NBUILT + 1; k <= n_new; ++k) {
        d.def_value(k) = d.wrk_value(k);
        d.def_kind(k) = d.wrk_kind(k);
    }
    d.NNAMES = n_new;
}

int32_t find_name(std::string_view name) {
    char key[kNameLength];
    std::memset(key, ' ', kNameLength);
    // A longer name is cut to eight characters, so it matches an entry equal to its first eight.
    std::copy_n(name.data(), std::min<size_t>(name.size(), kNameLength), key);
    for (int32_t k = 1; k <= NameTable.NNAMES; ++k)
        if (std::memcmp(NameTable.VARNAM + (k - 1) * kNameLength, key, kNameLength) == 0) return k;
    return 0;
}

} // namespace korvid::core
