// Translations over the dictionary, kept by text while the dictionary stays as it was.
#include "core/procedure_cache.hpp"
#include "core/text_utils.hpp"

#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_translate.hpp"
#include "core/procedure_code.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace korvid::core {

bool detail::g_vouched_dictionary = false;
uint64_t detail::g_doubts = 0;

namespace {

// Past this many texts the kept ones are dropped and kept anew: a command file's loops hold
// far fewer distinct lines.
constexpr size_t kMaxKept = 1024;

struct Kept {
    std::string text; // as the translator left it, as far as the text was not blank
    std::vector<int32_t> code;
    int32_t status = 0, eval_status = 0, used = 0;
    std::vector<int32_t> constants; // the words after the last one handed out, as stored
    // The text as it came, all n characters, and the code capacity: what a lookup in the front
    // table compares; changed: the translator left the text otherwise (its case).
    std::string input;
    int32_t capacity = 0;
    bool changed = false;
    int32_t idle = 0; // idle_statements of code
    // It leaves the text as it is, holds one expression and no idle statement, and its
    // translation ended without an error (see take_plain_kept_translation).
    bool plain = false;
};

// The dictionary that the kept translations were made over: everything a translation reads
// of it. It is compared whole rather than trusted to tell of its changes, as some of its
// writers fill the names in place before they commit.
struct Seen {
    int32_t names_in_use = -1, words_used = -1;
    std::vector<char> names;
    std::vector<int32_t> pairs;
};

Seen g_seen;
std::unordered_map<std::string, Kept> g_kept;
std::string g_key;

// The texts met last, in front of the kept ones: a set is chosen by the first characters, and a
// text is found there by comparing it whole, without trimming it or building its key. The
// entries point into g_kept and are dropped with it.
constexpr size_t kFrontSets = 32, kFrontWays = 4;
const Kept* g_front[kFrontSets][kFrontWays] = {};

size_t front_set(const char* text, int32_t n) {
    uint64_t w[3] = {0, 0, 0};
    if (n >= 24) [[likely]]
        std::memcpy(w, text, 24);
    else if (n > 0)
        std::memcpy(w, text, size_t(n));
    const uint64_t h = ((w[0] * 0x9E3779B97F4A7C15ull ^ w[1]) * 0xC2B2AE3D27D4EB4Full ^ w[2] ^
                        uint64_t(uint32_t(n))) *
                       0x9E3779B97F4A7C15ull;
    return size_t(h >> 59) % kFrontSets;
}

const Kept* front_find(const char* text, int32_t n, int32_t capacity) {
    for (const Kept* k : g_front[front_set(text, n)]) {
        if (k == nullptr) return nullptr;
        if (k->capacity == capacity && k->input.size() == size_t(n) &&
            std::memcmp(k->input.data(), text, size_t(n)) == 0)
            return k;
    }
    return nullptr;
}

// Puts the entry first in its set; the one used longest ago leaves.
void front_put(const Kept* kept) {
    const Kept** set = g_front[front_set(kept->input.data(), int32_t(kept->input.size()))];
    size_t at = kFrontWays - 1;
    for (size_t i = 0; i < kFrontWays; ++i)
        if (set[i] == kept) at = i;
    for (; at > 0; --at) set[at] = set[at - 1];
    set[0] = kept;
}

// Counts the times the kept translations were dropped (a KeptTranslation holds while it stays).
uint64_t g_forgotten = 0;

void forget_kept() {
    ++g_forgotten;
    g_kept.clear();
    std::memset(g_front, 0, sizeof g_front);
}

// While a caller vouches that only the translations and commits made here touch the dictionary
// (vouch_for_dictionary), the dictionary is known to be as seen, and the working pairs as
// opened, when no change was counted since the last comparison and every translation since was
// a kept one.
bool& g_vouched = detail::g_vouched_dictionary;
bool g_as_seen = false;
uint64_t g_seen_changes = 0;

size_t entries_in_use() { return size_t(std::clamp(NameTable.NNAMES, 0, kMaxNames)); }

bool same_dictionary() {
    const Dictionary& d = NameTable;
    const size_t n = entries_in_use();
    return g_seen.names_in_use == d.NNAMES && g_seen.words_used == d.NUSED &&
           g_seen.names.size() == n * kNameLength &&
           std::memcmp(g_seen.names.data(), d.VARNAM, n * kNameLength) == 0 &&
           std::memcmp(g_seen.pairs.data(), d.VARDEF, 2 * n * sizeof(int32_t)) == 0;
}

void see_dictionary() {
    const Dictionary& d = NameTable;
    const size_t n = entries_in_use();
    g_seen.names_in_use = d.NNAMES;
    g_seen.words_used = d.NUSED;
    g_seen.names.assign(d.VARNAM, d.VARNAM + n * kNameLength);
    g_seen.pairs.assign(d.VARDEF, d.VARDEF + 2 * n);
    forget_kept();
}


// The key of a text: its length and the code capacity, then its characters up to the blanks
// that end it (the rest of the n characters is blank).
const std::string& key_of(const char* text, int32_t n, int32_t capacity) {
    g_key.assign(reinterpret_cast<const char*>(&n), sizeof n);
    g_key.append(reinterpret_cast<const char*>(&capacity), sizeof capacity);
    g_key.append(text, filled_length(text, size_t(std::max(n, 0))));
    return g_key;
}

// Opens a translation over the dictionary as it is now, when it may not be as seen.
[[gnu::noinline]] void open_over_dictionary() {
    if (!same_dictionary()) see_dictionary();
    open_translation(NameTable.NNAMES);
    g_seen_changes = dictionary_changes();
    g_as_seen = g_vouched;
}

// A text that the front table did not hold, among the kept ones; g_key is its key after.
[[gnu::noinline]] const Kept* find_kept(const char* text, int32_t n, int32_t capacity) {
    const auto k = g_kept.find(key_of(text, n, capacity));
    if (k == g_kept.end()) return nullptr;
    front_put(&k->second);
    return &k->second;
}

// A text not kept, whose key is g_key: translated, and kept when its translation did nothing
// beyond its code.
[[gnu::noinline]] DictionaryTranslation translate_anew(char* text, int32_t n, int32_t* code,
                                                       int32_t capacity, int32_t& length,
                                                       int32_t& status) {
    Dictionary& d = NameTable;
    const std::string& key = g_key;
    const int32_t before = kUserVarFirst + d.NUSED; // the last word handed out
    // A fresh translation writes names in place and working pairs: compared again next time.
    g_as_seen = false;
    DictionaryWork work{d.VARNAM, d.VARWRK, kNameLength, d.NNAMES, kMaxNames};
    int32_t used = before;
    length = 0;
    TranslationTrace trace;
    TRANSQ(text, n, 0, work, used, kUserVarLast, capacity, length, code, status, &trace);
    // A translation that declared a name (a new one, or an old one anew) or approved a program
    // start did more than its code shows: it is made anew every time.
    const size_t entries = entries_in_use();
    const bool keep = work.count == d.NNAMES && !trace.approved_start && length >= 0 &&
                      length <= capacity &&
                      std::memcmp(d.VARWRK, d.VARDEF, 2 * entries * sizeof(int32_t)) == 0;
    if (keep) {
        if (g_kept.size() >= kMaxKept) forget_kept();
        Kept kept;
        const size_t filled = key.size() - 2 * sizeof(int32_t);
        kept.input.assign(key.data() + 2 * sizeof(int32_t), filled);
        kept.input.resize(size_t(std::max(n, 0)), ' ');
        kept.capacity = capacity;
        kept.text.assign(text, filled);
        kept.changed = kept.text != std::string_view(kept.input).substr(0, filled);
        kept.code.assign(code, code + length);
        kept.idle = idle_statements(code, length);
        kept.status = status;
        kept.eval_status = EvalStatus[1];
        kept.used = used;
        kept.plain = !kept.changed && kept.idle == 0 && kept.eval_status == 0 && length >= 2 &&
                     code[0] == kPcEval && code[1] == length - 2;
        // The constants fill the words after the last one handed out without a gap.
        for (int32_t w = before + 1; w <= trace.constants_written; ++w)
            kept.constants.push_back(geti(w));
        front_put(&g_kept.emplace(key, std::move(kept)).first->second);
    }
    return {work.count, used};
}

} // namespace

DictionaryTranslation translate_over_dictionary(char* text, int32_t n, int32_t* code,
                                                int32_t capacity, int32_t& length, int32_t& status,
                                                KeptTranslation* same_text) {
    if (!(g_vouched && g_as_seen && dictionary_changes() == g_seen_changes)) open_over_dictionary();
    const Kept* found = nullptr;
    if (same_text && same_text->kept && same_text->forgotten == g_forgotten) {
        found = static_cast<const Kept*>(same_text->kept);
    } else {
        found = front_find(text, n, capacity);
        if (found == nullptr) [[unlikely]] {
            found = find_kept(text, n, capacity);
            if (found == nullptr) return translate_anew(text, n, code, capacity, length, status);
        }
        if (same_text) *same_text = {found, g_forgotten};
    }
    const Kept& kept = *found;
    if (kept.changed) std::memcpy(text, kept.text.data(), kept.text.size());
    std::copy(kept.code.begin(), kept.code.end(), code);
    length = static_cast<int32_t>(kept.code.size());
    status = kept.status;
    EvalStatus[1] = kept.eval_status;
    const int32_t before = kUserVarFirst + NameTable.NUSED; // the last word handed out
    for (size_t i = 0; i < kept.constants.size(); ++i)
        seti(before + 1 + static_cast<int32_t>(i), kept.constants[i]);
    return {NameTable.NNAMES, kept.used, !kept.changed, kept.idle};
}

bool take_plain_kept_translation(int32_t* code, int32_t& length, int32_t& status,
                                 const KeptTranslation& same_text, int32_t least_status,
                                 DictionaryTranslation& t) {
    if (!(g_vouched && g_as_seen && dictionary_changes() == g_seen_changes) ||
        same_text.kept == nullptr || same_text.forgotten != g_forgotten)
        return false;
    const Kept& kept = *static_cast<const Kept*>(same_text.kept);
    if (!kept.plain || kept.status < least_status) return false;
    const size_t n = kept.code.size();
    std::copy(kept.code.begin(), kept.code.end(), code);
    length = static_cast<int32_t>(n);
    status = kept.status;
    EvalStatus[1] = kept.eval_status;
    const int32_t before = kUserVarFirst + NameTable.NUSED; // the last word handed out
    for (size_t i = 0; i < kept.constants.size(); ++i)
        seti(before + 1 + static_cast<int32_t>(i), kept.constants[i]);
    t = {NameTable.NNAMES, kept.used, true, kept.idle};
    return true;
}

void forget_translations() {
    ++detail::g_doubts;
    forget_kept();
    g_seen = Seen{};
    g_as_seen = false;
}


void doubt_dictionary() {
    ++detail::g_doubts;
    g_as_seen = false;
}

} // namespace korvid::core
