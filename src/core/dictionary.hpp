// The dictionary of named variables: names of model words and built-in functions through which
// texts are translated. It lives in memory only and falls back to the built-in names at NEW.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::core {

inline constexpr int32_t kMaxNames = 350;
inline constexpr int32_t kNameLength = 8;

// The compartment model's own area for its variables and constants (its reader's free pointer
// starts at the first word, which is never handed out).
inline constexpr int32_t kModelVarFirst = 4813173, kModelVarLast = 4813373;

struct Dictionary {
    int32_t NBUILT;                       // built-in names (291), never changed
    int32_t NNAMES;                       // names in use
    int32_t NUSED;                        // words of the user-variable area handed out
    int32_t VARDEF[2 * kMaxNames];        // per entry: value, kind
    int32_t VARWRK[2 * kMaxNames];        // working copy used while a text is translated
    char VARNAM[kMaxNames * kNameLength]; // upper case, blank-padded, one after the other

    int32_t& def_value(int32_t k) { return VARDEF[2 * (k - 1)]; }
    int32_t& def_kind(int32_t k) { return VARDEF[2 * (k - 1) + 1]; }
    int32_t& wrk_value(int32_t k) { return VARWRK[2 * (k - 1)]; }
    int32_t& wrk_kind(int32_t k) { return VARWRK[2 * (k - 1) + 1]; }
    std::string_view name(int32_t k) const { return {VARNAM + (k - 1) * kNameLength, kNameLength}; }
    std::string_view names() const { return {VARNAM, sizeof VARNAM}; }
};

// The one dictionary of the program; its first NBUILT entries are the built-in names.
extern Dictionary NameTable;

// Reset at start-up and NEW: NUSED := 0, NNAMES := NBUILT (former user entries stay above the
// count).
void reset_dictionary();

// Opens a translation over entries 1..n: the working copy takes the pairs of VARDEF.
void open_translation(int32_t n);

// Commit after an item or function translation that returned the count n_new and the free
// pointer free_new: keeps the new names and the words used when the translation declared a name
// or flag > 0, unless the user-variable area overflowed. True when something was kept.
namespace detail {
bool commit_kept(int32_t n_new, int32_t free_new, int32_t flag);
}
inline bool commit_translation(int32_t n_new, int32_t free_new, int32_t flag) {
    // Most translations (a command line's assignment) declare nothing: nothing to keep.
    if (n_new <= NameTable.NNAMES && flag <= 0) return false;
    return detail::commit_kept(n_new, free_new, flag);
}

// Commit after the compartment-model texts (translated over the built-in names only): entries
// NBUILT+1..n_new become the names they declared.
void commit_model_translation(int32_t n_new);

// How many times reset_dictionary, open_translation and the commits that kept something have
// changed the dictionary or its working pairs (the names that translations write in place are
// not counted). Read before every command line's translation: inline.
namespace detail {
extern uint64_t g_dictionary_changes;
}
inline uint64_t dictionary_changes() { return detail::g_dictionary_changes; }

// Entry of a name over entries 1..NNAMES, compared exactly on 8 characters; 0 when absent.
int32_t find_name(std::string_view name);

} // namespace korvid::core
