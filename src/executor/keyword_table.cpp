// The executor's keyword table, its lookup and the registry of keyword bodies.
#include "executor/keyword_table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace korvid::executor {
namespace {

#define KORVID_KEYWORD_LITERALS(...) __VA_ARGS__

// All entries in comparison order: each row's literals in turn, with the row's body.
constexpr std::array<KeywordEntry, kKeywordEntries> kEntries = [] {
    std::array<KeywordEntry, kKeywordEntries> all{};
    size_t n = 0;
    const auto add = [&](Body body, std::initializer_list<std::string_view> literals) {
        for (std::string_view literal : literals) all[n++] = {literal, body};
    };
#define KORVID_KEYWORD_ENTRIES(body, literals, description)                                        \
    add(Body::body, {KORVID_KEYWORD_LITERALS literals});
    KORVID_KEYWORD_ROWS(KORVID_KEYWORD_ENTRIES)
#undef KORVID_KEYWORD_ENTRIES
    return all;
}();

template <class... Literal>
constexpr std::string_view first_of(std::string_view first, Literal...) {
    return first;
}

constexpr std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Indexed by Body.
constexpr BodyInfo kBodyInfo[] = {
#define KORVID_KEYWORD_INFO(body, literals, description) {trimmed(first_of literals), description},
    KORVID_KEYWORD_ROWS(KORVID_KEYWORD_INFO)
#undef KORVID_KEYWORD_INFO
};
static_assert(std::size(kBodyInfo) == kBodies);

// Each body's value is spelt as the name at its place in kBodyInfo ('#' dropped, '_' added where
// the name is taken by a macro): a row whose value and first literal disagree, or a value out of
// its row's place, does not build.
constexpr bool spelt_as(std::string_view value, std::string_view name) {
    if (name.starts_with('#')) name.remove_prefix(1);
    if (value.ends_with('_')) value.remove_suffix(1);
    return value == name;
}
#define KORVID_KEYWORD_CHECK(body, literals, description)                                          \
    static_assert(spelt_as(#body, kBodyInfo[static_cast<size_t>(Body::body)].name));
KORVID_KEYWORD_ROWS(KORVID_KEYWORD_CHECK)
#undef KORVID_KEYWORD_CHECK

std::array<BodyRoutine, kBodies> g_bodies{};

size_t index_of(Body body) { return static_cast<size_t>(body); }

} // namespace

std::span<const KeywordEntry> keyword_entries() { return kEntries; }

bool keyword_equal(std::string_view a, std::string_view b) {
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : ' ';
        const char cb = i < b.size() ? b[i] : ' ';
        if (ca != cb) return false;
    }
    return true;
}

namespace {

// A keyword's six characters, blank-padded, as one number.
uint64_t packed(std::string_view six) {
    char c[8] = {' ', ' ', ' ', ' ', ' ', ' ', 0, 0};
    if (six.size() >= 6)
        std::memcpy(c, six.data(), 6); // a keyword's six characters, without a call
    else
        std::copy(six.begin(), six.end(), c);
    uint64_t v;
    std::memcpy(&v, c, sizeof v);
    return v;
}

// The entries by their packed six characters (equal ones in comparison order, so that the
// first is found first). An entry longer than six characters that is not blank beyond them
// can equal no keyword and is left out.
struct Packed {
    uint64_t key;
    const KeywordEntry* entry;
};
const std::vector<Packed>& packed_entries() {
    static const std::vector<Packed> index = [] {
        std::vector<Packed> v;
        for (const KeywordEntry& e : kEntries) {
            const std::string_view tail = e.literal.size() > 6 ? e.literal.substr(6) : "";
            if (tail.find_first_not_of(' ') == std::string_view::npos)
                v.push_back({packed(e.literal.substr(0, 6)), &e});
        }
        std::stable_sort(v.begin(), v.end(),
                         [](const Packed& a, const Packed& b) { return a.key < b.key; });
        return v;
    }();
    return index;
}

} // namespace

const KeywordEntry* find_keyword(std::string_view keyword) {
    const uint64_t key = packed(keyword.substr(0, 6));
    // A command file's loop asks for its few keywords again and again: the last answers are
    // kept by the thread that asked (the table never changes).
    struct Answer {
        uint64_t key = 0;
        const KeywordEntry* entry = nullptr;
    };
    thread_local std::array<Answer, 16> answers{};
    Answer& a = answers[(key * 0x9E3779B97F4A7C15ull) >> 60];
    if (a.key == key && key != 0) return a.entry;
    const std::vector<Packed>& v = packed_entries();
    const auto at = std::lower_bound(v.begin(), v.end(), key,
                                     [](const Packed& p, uint64_t k) { return p.key < k; });
    a = {key, at != v.end() && at->key == key ? at->entry : nullptr};
    return a.entry;
}

BodyInfo body_info(Body body) {
    const size_t i = index_of(body);
    return i < std::size(kBodyInfo) ? kBodyInfo[i] : BodyInfo{};
}

void set_body(Body body, BodyRoutine fn) {
    if (index_of(body) < g_bodies.size()) g_bodies[index_of(body)] = fn;
}

BodyRoutine body_routine(Body body) {
    return index_of(body) < g_bodies.size() ? g_bodies[index_of(body)] : nullptr;
}

bool run_body(Body body, std::string_view line, int32_t unit) {
    const BodyRoutine fn = body_routine(body);
    if (fn == nullptr) return false;
    fn(line, unit);
    return true;
}

void clear_bodies() { g_bodies.fill(nullptr); }

} // namespace korvid::executor
