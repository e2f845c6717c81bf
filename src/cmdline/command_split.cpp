// The split of a command line into its keyword and items, and what tells a line's kind by its
// keyword (a control line, a statement that keeps no items).
#include "cmdline/command_items.hpp"
#include "cmdline/item_state.hpp"
#include "cmdline/kept_items.hpp"

#include "core/command_faults.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvid::cmdline {

using namespace korvid::core;
using items::g_blank_from;
using items::g_evaluation_failed;
using items::g_untranslated;
using items::g_vouched_blank_from;

int32_t detail::g_blank_from = 1, detail::g_vouched_blank_from = 0;
uint64_t items::g_untranslated = 0;
bool items::g_statement_line = false;

namespace {

constexpr int32_t kMaxParenCommas = 10;
constexpr uint64_t kBlanks8 = 0x2020202020202020ull; // eight blanks read as one word

ItemsReadByCommand g_items_read = nullptr;
CommandKeywordTest g_command_keyword = nullptr;

// Blanks the item texts of a line (46 x 80 characters) in wide stores: a fill of a known size
// becomes a string instruction that stores a word at a time.
void blank_item_texts(char* at) {
    if (const int32_t from = std::exchange(g_vouched_blank_from, 0);
        from >= 1 && from <= kMaxItems) {
#if defined(__SSE2__)
        // Mostly one item text or two: in stores of 16 characters (an item is five).
        static_assert(kItemLength % 16 == 0);
        const __m128i blanks = _mm_set1_epi8(' ');
        const auto one_text = [&](char* text) {
            [&]<size_t... k>(std::index_sequence<k...>) {
                (_mm_storeu_si128(reinterpret_cast<__m128i*>(text + 16 * k), blanks), ...);
            }(std::make_index_sequence<size_t(kItemLength) / 16>());
        };
        for (int32_t k = 0; k < from - 1; ++k) one_text(at + size_t(kItemLength) * size_t(k));
#else
        std::memset(at, ' ', size_t(kItemLength) * size_t(from - 1));
#endif
        return;
    }
    constexpr size_t n = size_t(kItemLength) * size_t(kMaxItems);
#if defined(__SSE2__)
    static_assert(n % 16 == 0);
    const __m128i blanks = _mm_set1_epi8(' ');
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 16), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 32), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 48), blanks);
    }
    for (; i < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), blanks);
#else
    std::memset(at, ' ', n);
#endif
}

// SELITE with the item as a view into the line.
void select_item(std::string_view line, int32_t p, std::string_view& item, int32_t& k) {
    const int32_t L = static_cast<int32_t>(line.size());
    int32_t i = std::max(p, 0) + 1;
    // The blanks that pad a line are passed eight at a time.
    while (i + 7 <= L) {
        uint64_t w;
        std::memcpy(&w, line.data() + (i - 1), 8);
        if (w != kBlanks8) break;
        i += 8;
    }
    while (i <= L && line[size_t(i - 1)] == ' ') ++i;
    // An item cannot begin in the last character of the line.
    if (i >= L) {
        k = -1;
        return;
    }
    // The first separator: a blank, a ';' or a ',' (a separator from the 1000th character on is
    // not looked for). A comma at a depth of parentheses above 0 does not separate, for at most
    // 10 such commas, counted from the item's start.
    const std::string_view rest = line.substr(size_t(i - 1));
    constexpr size_t kFarthest = 999;
    size_t at = std::string_view::npos;
    int32_t depth = 0, hidden = 0;
    for (size_t j = 0; j < rest.size() && j < kFarthest; ++j) {
        const char c = rest[j];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth > 0 && hidden < kMaxParenCommas) {
            ++hidden;
        } else if (c == ' ' || c == ';' || c == ',') {
            at = j;
            break;
        }
    }
    if (at == std::string_view::npos) {
        item = rest;
        k = 0;
        return;
    }
    k = i + static_cast<int32_t>(at);
    item = rest.substr(0, at);
}

} // namespace

void SELITE(std::string_view line, int32_t p, std::string& item, int32_t& k) {
    std::string_view found;
    select_item(line, p, found, k);
    if (k >= 0) item.assign(found);
}

bool control_keyword(std::string_view key6) { return find_control_keyword(key6) != nullptr; }

std::string line_keyword(std::string_view line) {
    std::string key;
    const size_t b = line.find_first_not_of(' ');
    if (b != std::string_view::npos) {
        const size_t e = line.find_first_of(" ,;", b);
        key = line.substr(b,
                          std::min<size_t>((e == std::string_view::npos ? line.size() : e) - b, 6));
    }
    key.resize(6, ' ');
    TUPC(6, key.data(), key.data());
    return key;
}

bool control_line(std::string_view line) { return control_keyword(line_keyword(line)); }

bool keeps_no_items(std::string_view line, std::string_view key6) {
    return line.substr(0, 3) != "TCF" && line.find('=') != std::string_view::npos &&
           !control_keyword(key6);
}

namespace {

// What PROCOM does first to every line: what the last line left goes.
void begin_split() {
    new_command_line();
    items::begin_kept_items(g_vouched_blank_from >= 1 && g_vouched_blank_from <= kMaxItems);
    static_assert(ItemText.len == kItemLength && ItemText.count == kMaxItems);
    blank_item_texts(ItemText.ptr(1));
    g_blank_from = 1;
    ItemCount = 0;
    g_untranslated = 0;
    g_evaluation_failed = false;
}

// The items that the command of the keyword reads itself.
uint64_t items_read_by(std::string_view keyword) {
    return g_items_read ? g_items_read(keyword) : 0;
}

// A line that the split takes for a statement although its first word is a command's keyword
// and the '=' stands in an item ("RCONST 1,PIPE2D,A=2"): run as it splits, the command would
// run on no items, or prompt for them as if none were typed. The item that holds it is said; k
// is the position after the keyword.
bool refuse_equals_item(std::string_view text, int32_t k) {
    // An assignment ("X:=X+1", a loop's line run by the thousand) has its '=' in its first word.
    if (k <= 0 || text.find('=', size_t(k)) == std::string_view::npos || !g_command_keyword ||
        !g_command_keyword(Keyword.view()))
        return false;
    std::string_view item;
    for (int32_t n = 1; k > 0; ++n) {
        select_item(text, k, item, k);
        if (k < 0) break;
        if (item.find('=') == std::string_view::npos) continue;
        report_fault(equals_item_fault(trim_right(Keyword.view()), n, trim_right(item)));
        return true;
    }
    return false;
}

} // namespace

// A command's line with text after its ';' (which ends the line) would run without those items,
// as if they were 0: "ACCURA 1E-3,1E-3;5,5" would set eight tolerances to 0. Remarks keep
// whatever they hold.
bool refuse_text_after_semicolon(std::string_view after) {
    const size_t b = after.find_first_not_of(' ');
    if (b == std::string_view::npos || !g_command_keyword || !g_command_keyword(Keyword.view()) ||
        trim_right(Keyword.view()) == "REM")
        return false;
    report_fault(" ERROR: " + std::string(trim_right(Keyword.view())) + ": the text after ';' (" +
                 std::string(after.substr(b)) +
                 ") is not read: a ';' ends the line, and the items before it would run alone; "
                 "the line is not executed");
    return true;
}

std::string equals_item_fault(std::string_view keyword, int32_t k, std::string_view text) {
    return " ERROR: item " + std::to_string(k) + " of " + std::string(keyword) + " (" +
           std::string(text) +
           ") holds '=', which would make the line a statement without items; the command is "
           "neither recorded nor executed";
}

void set_command_keyword_test(CommandKeywordTest test) { g_command_keyword = test; }

int32_t PROCOM(char* line, int32_t length) {
    LineSplit split;
    return PROCOM(line, length, split);
}

int32_t PROCOM(char* line, int32_t length, LineSplit& split) {
    split.known = false;
    const int32_t L = std::min(kLineLength, std::max(1, length));
    begin_split();
    std::string_view text(line, size_t(L));
    // A tab separates as a blank does.
    std::replace(line, line + L, '\t', ' ');
    // Only the characters up to the last non-blank can change case or hold a separator.
    const std::string_view filled = trim_right(text);
    TUPC(static_cast<int32_t>(filled.size()), line, line);
    const size_t at = filled.find(';');
    const int32_t semi = at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
    SemicolonPos = semi;
    // What follows the line's ';' is not read: said below for a command's line.
    const std::string after_semicolon(
        semi > 0 ? trim_right(filled.substr(size_t(semi))) : std::string_view());
    if (semi > 0) std::memset(line + semi, ' ', size_t(L - semi));

    std::string_view item;
    int32_t k = 0;
    select_item(text, 0, item, k);
    if (k < 0) return 0;
    Keyword.set(item);
    if (refuse_text_after_semicolon(after_semicolon)) return -1;
    items::g_statement_line = item.find('=') != std::string_view::npos;
    std::memcpy(split.keyword6, Keyword.ptr(1), sizeof split.keyword6);
    split.semi = semi;
    split.keyword_length = std::min(item.size(), sizeof split.keyword);
    std::memcpy(split.keyword, item.data(), split.keyword_length);
    split.items = false;
    split.count = 0;
    split.statement = items::g_statement_line;
    if (keeps_no_items(filled, Keyword.view())) {
        if (refuse_equals_item(text, k)) return -1;
        split.known = true;
        return 0;
    }

    // All items are found before any is evaluated, so that a line that is refused for too many
    // items has changed nothing (an item may assign a variable).
    // An item longer than its field would run cut short, and the journal would keep the cut
    // item: such a line is refused as well.
    // Views into the line, which stays as it is until they have been evaluated.
    std::array<std::string_view, kMaxItems> items;
    int32_t count = 0;
    while (k > 0) {
        select_item(text, k, item, k);
        if (k < 0) break;
        if (count < kMaxItems) items[size_t(count)] = trim_right(item);
        ++count;
    }
    if (count > kMaxItems) {
        report_fault(fio::fmt("(' ERROR: ',I4,' items; a command line holds at most 46. "
                              "The line is not executed.')",
                              count));
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view it = items[size_t(i)];
        if (it.size() <= size_t(kItemLength)) continue;
        report_fault(" ERROR: item " + std::to_string(i + 1) + " of " +
                     std::string(trim_right(Keyword.view())) + " (" +
                     std::string(it.substr(0, 16)) +
                     "...) has " + std::to_string(it.size()) +
                     " characters; an item holds at most " + std::to_string(kItemLength) +
                     ". The line is not executed.");
        return -1;
    }
    split.items = true;
    split.count = count;
    for (int32_t i = 0; i < count; ++i) {
        split.from[i] = static_cast<uint16_t>(items[size_t(i)].data() - line);
        split.length[i] = static_cast<uint16_t>(items[size_t(i)].size());
    }
    split.own = count > 0 ? items_read_by(Keyword.view()) : 0;
    split.own_from = g_items_read;
    split.known = true;
    return items::evaluate_items(line, split.from, split.length, count, split.own);
}

int32_t PROCOM(char* line, const LineSplit& split) {
    begin_split();
    items::g_statement_line = split.statement;
    SemicolonPos = split.semi;
    std::memcpy(Keyword.ptr(1), split.keyword6, sizeof split.keyword6);
    if (!split.items) return 0;
    const uint64_t own = split.own_from == g_items_read || split.count == 0
                             ? split.own
                             : items_read_by(Keyword.view());
    return items::evaluate_items(line, split.from, split.length, split.count, own);
}

void set_items_read_by_command(ItemsReadByCommand items) { g_items_read = items; }

bool split_as_statement() { return items::g_statement_line; }

bool item_translated(int32_t k) {
    return k < 1 || k > kMaxItems || (g_untranslated & (uint64_t(1) << (k - 1))) == 0;
}

} // namespace korvid::cmdline
