// Lines that cannot do what they say: unknown commands with their nearest spellings, lines that
// do not read as statements, items that do not read as the values a command needs.
#include "executor/line_faults.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/model_area.hpp"
#include "core/spelling.hpp"
#include "core/statement_words.hpp"
#include "core/text_utils.hpp"
#include "executor/geometric_model.hpp"
#include "executor/command_records.hpp"
#include "rtd/mop.hpp"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace korvid::executor {

using namespace korvid::core;
using cmdline::trim_right;

namespace {

std::span<const std::string_view> g_more;
constexpr size_t kMostNamed = 5;

// A line or an item as a message shows it: its start when it is long.
constexpr size_t kShown = 60;
std::string shown(std::string_view text) {
    std::string t(trim_right(text));
    const size_t b = t.find_first_not_of(' ');
    t = b == std::string::npos ? std::string() : t.substr(b);
    return t.size() > kShown ? t.substr(0, kShown) + "..." : t;
}

// The first word of a line: up to a blank, a comma or a semicolon.
std::string_view first_word(std::string_view line) {
    const size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = line.find_first_of(" ,;", b);
    return line.substr(b, (e == std::string_view::npos ? line.size() : e) - b);
}

bool plain_name(std::string_view word) {
    if (word.empty() || !(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '$'))
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == '_';
    });
}

// "A", "A or B", "A, B or C".
std::string alternatives(const std::vector<std::string>& words) {
    std::string t;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) t += i + 1 == words.size() ? " or " : ", ";
        t += words[i];
    }
    return t;
}

// The items of a DISP statement, split at the commas outside parentheses.
std::vector<std::string> display_items(std::string_view rest) {
    std::vector<std::string> items;
    std::string item;
    int depth = 0;
    for (char c : rest) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth <= 0) {
            items.push_back(shown(item));
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(shown(item));
    return items;
}

// DISP of items of which some do not read: those are said, the others are displayed.
bool display_what_reads(const std::string& text) {
    const std::string_view word = first_word(text);
    if (word != "DISP") return false;
    std::vector<std::string> good, bad;
    const std::vector<std::string> items =
        display_items(std::string_view(text).substr(text.find("DISP") + 4));
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].empty()) continue;
        std::string why = cmdline::untranslated_reason(items[k]);
        if (why.empty()) {
            good.push_back(items[k]);
            continue;
        }
        if (why.rfind("at column", 0) == 0) why = items[k] + " does not read: " + why;
        report_fault(" ERROR: " + why + " (item " + std::to_string(k + 1) + " of DISP)");
        bad.push_back(items[k]);
    }
    if (bad.empty()) return false;
    if (good.empty()) return true;
    std::string line = "DISP " + good.front();
    for (size_t k = 1; k < good.size(); ++k) line += "," + good[k];
    char buf[cmdline::kLineLength];
    std::fill_n(buf, cmdline::kLineLength, ' ');
    std::copy_n(line.data(), std::min(line.size(), size_t(cmdline::kLineLength)), buf);
    int32_t status = 0;
    cmdline::evaluate_line(buf, cmdline::kLineLength, status);
    return true;
}

constexpr uint64_t item(int32_t k) { return uint64_t(1) << (k - 1); }
constexpr uint64_t items_from(int32_t k) { return ~uint64_t(0) << (k - 1); }

} // namespace

void set_more_keywords(std::span<const std::string_view> forms) { g_more = forms; }

bool more_keyword(std::string_view keyword6) {
    return std::any_of(g_more.begin(), g_more.end(),
                       [&](std::string_view f) { return keyword_equal(keyword6, f); });
}

std::vector<std::string> nearest_keywords(std::string_view keyword) {
    const std::string key = upper_ascii(trim_right(keyword.substr(0, 6)));
    if (key.empty()) return {};
    const size_t most = key.size() >= 4 ? 2 : 1;
    std::vector<std::pair<size_t, std::string>> near;
    const auto consider = [&](std::string_view form) {
        const std::string f(trim_right(form));
        // A control line is spelt nearest to a control line, a command to a command.
        if (f.empty() || f == key || (f[0] == '#') != (key[0] == '#')) return;
        const size_t n = spelling_slips(key, f);
        if (n > most) return;
        if (std::none_of(near.begin(), near.end(), [&](const auto& e) { return e.second == f; }))
            near.emplace_back(n, f);
    };
    for (const KeywordEntry& e : keyword_entries()) consider(e.literal);
    for (std::string_view f : g_more) consider(f);
    if (near.empty()) return {};
    // The fewest slips first; among as many, a word of the same length and first letter first.
    const auto rank = [&](const std::pair<size_t, std::string>& e) {
        return std::tuple(e.first, e.second.size() != key.size(), e.second[0] != key[0]);
    };
    std::stable_sort(near.begin(), near.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    std::vector<std::string> words;
    for (const auto& [n, f] : near)
        if (n == near.front().first && words.size() < kMostNamed) words.push_back(f);
    return words;
}

void refuse_unread_line(std::string_view line) {
    const std::string text = upper_ascii(shown(std::string_view(line.data(), line.size())));
    const std::string_view word = first_word(text);
    // The first word is a command only when nothing follows it that an expression would.
    const std::string_view name = word.substr(0, std::min(word.size(), word.find_first_of(":=(")));
    // A word of '#' is a control line misspelt: nothing else begins so.
    const bool control = word.size() > 1 && word[0] == '#' && plain_name(word.substr(1));
    const bool command = control || (plain_name(word) && name == word && find_name(word) == 0 &&
                                     !begins_statement(word));
    if (command) {
        const std::vector<std::string> near = nearest_keywords(word);
        report_fault(" ERROR: unknown command " + std::string(word),
                     near.empty() ? std::string() : "; did you mean " + alternatives(near) + "?");
        return;
    }
    if (display_what_reads(text)) return;
    const std::string why = cmdline::untranslated_reason(text);
    if (why.empty() || why.rfind("at column", 0) == 0 || why.rfind("at the end", 0) == 0)
        report_fault(" ERROR: " + text + " does not read as a statement: " +
                     (why.empty() ? cmdline::translation_error() : why));
    else
        report_fault(" ERROR: " + why + " in " + text);
}

bool refuse_unread_items(Body body) {
    // A condition that does not read is 0, as its rule says: the control line still acts.
    const bool condition = body == Body::IF || body == Body::ELSEI;
    const std::string_view outcome = condition ? "; its value is 0" : "; the line is not executed";
    bool refused = false;
    const uint64_t own = items_read_by_body(body, Keyword.view());
    const int32_t count = std::clamp<int32_t>(ItemCount, 0, kMaxItems);
    // A control line reads all its items itself.
    const uint64_t all = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    if ((own & all) == all) return false;
    for (int32_t k = 1; k <= count; ++k) {
        if ((own & item(k)) != 0 || cmdline::item_translated(k)) continue;
        say_unread_item(k, outcome);
        refused = true;
    }
    return refused && !condition;
}

void say_unread_item(int32_t k, std::string_view outcome) {
    const std::string text = upper_ascii(shown(ItemText.view(k)));
    const std::string key(trim_right(Keyword.view()));
    const std::string why = cmdline::untranslated_reason(text);
    std::string where = "item " + std::to_string(k) + " of " + key;
    if (why.rfind("at ", 0) == 0 || why.empty())
        report_fault(" ERROR: " + where + " (" + text + ") is not a value: " +
                     (why.empty() ? std::string("it does not read") : why) + std::string(outcome));
    else
        report_fault(" ERROR: " + why + " (" + where +
                     (why == text + " is not defined" ? std::string() : ": " + text) + ")" +
                     std::string(outcome));
}

uint64_t items_read_by_body(Body body, std::string_view keyword) {
    switch (body) {
    // Control lines act on their labels as their own rules say.
    case Body::GOTO:
    case Body::LABEL:
    case Body::ELSE:
    case Body::ENDIF:
        return items_from(1);
    default:
        break;
    }
    const CommandRecord* r = record_of(body, keyword);
    return r ? items_read_as_text(*r) : 0;
}

} // namespace korvid::executor
