// The command line the journal keeps, made again from the items, the number texts the dialogs
// record, and the other texts made of items: a label name, an assignment that sets a word.
#include "cmdline/command_items.hpp"
#include "cmdline/item_state.hpp"

#include "core/command_faults.hpp"
#include "core/model_area.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace korvid::cmdline {

using namespace korvid::core;
using items::g_blank_from;

namespace {

// Item text i; the zero words of an area that no line has been split into yet read as blanks.
std::string item_text(int32_t i) {
    std::string t(ItemText.view(i));
    std::replace(t.begin(), t.end(), '\0', ' ');
    return t;
}

// Item text i as the journal joins it: left-adjusted, without trailing blanks.
std::string joined_text(int32_t i) {
    const std::string text = item_text(i);
    const std::string_view t = text;
    const size_t lead = t.find_first_not_of(' ');
    return lead == std::string_view::npos ? std::string() : std::string(trim_right(t.substr(lead)));
}

} // namespace

std::string value_assignment(std::string_view name, int32_t word, int32_t kind) {
    std::string text(trim_right(name));
    text += ":=";
    if (kind != 1) return text + std::to_string(geti(word));
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, getr(word));
    for (const char* c = b; c != r.ptr; ++c) text += *c == 'e' ? 'E' : *c;
    return text;
}

void CITEM(char* name) {
    bool cut = false;
    for (int i = 0; i < 4; ++i) {
        cut = cut || name[i] == ' ' || name[i] == ',' || name[i] == ';';
        if (cut) name[i] = ' ';
    }
}

std::string canonical_items(bool* fits) {
    std::string line(size_t(kLineLength), ' ');
    int32_t p = 0;
    bool stopped = false;
    if (fits) *fits = true;
    for (int32_t i = 1; i <= kMaxItems; ++i) {
        const std::string t = joined_text(i);
        const int32_t l = static_cast<int32_t>(t.size());
        if (l == 0 || p + l > kLineLength) {
            if (fits) *fits = l == 0;
            stopped = true;
            break;
        }
        if (p > 0) line[size_t(p - 1)] = ',';
        line.replace(size_t(p), size_t(l), t);
        p += l + 1;
    }
    if (stopped) {
        p = std::max(1, p);
        if (p <= kLineLength) line[size_t(p - 1)] = ';';
    }
    return std::string(trim_right(line));
}

void say_items_dropped(std::string_view keyword) {
    constexpr int32_t kNamed = 6; // the dropped items named; the rest are counted
    int32_t empty = 0;
    int32_t count = 0;
    std::string named;
    for (int32_t i = 1; i <= kMaxItems; ++i) {
        const std::string t = joined_text(i);
        if (t.empty()) {
            if (empty == 0) empty = i;
            continue;
        }
        if (empty == 0) continue;
        if (++count <= kNamed)
            named += (count > 1 ? ", " : "") + std::to_string(i) + " (" + t + ")";
    }
    if (count == 0) return;
    std::string text = " WARNING: item " + std::to_string(empty) + " of " +
                       std::string(trim_right(keyword)) +
                       " is empty: the line is recorded and run as " + std::string(keyword) +
                       ' ' + canonical_items() + ", without ";
    if (count == 1) {
        text += "item " + named + " after it";
    } else {
        text += "the " + std::to_string(count) + " items after it: " + named;
        if (count > kNamed) text += " and " + std::to_string(count - kNamed) + " more";
    }
    report_warning(text);
}

std::string canonical_line(std::string_view keyword) {
    std::string line(keyword);
    line += ' ';
    line += canonical_items();
    return line;
}

void TPREDUC(int32_t first, int32_t last) {
    first = std::max(first, 1);
    last = std::min(last, kMaxItems);
    for (int32_t i = first; i <= last; ++i) {
        const std::string text = item_text(i);
        std::string_view v = text;
        const size_t lead = v.find_first_not_of(' ');
        std::string t(lead == std::string_view::npos ? std::string_view()
                                                     : trim_right(v.substr(lead)));
        if (t == ".000" || t == "0.000") {
            t.assign(1, '0');
        } else if (t.size() == 5 && t.compare(1, 4, ".000") == 0) {
            t.resize(1);
        } else {
            // At most two zeros just before the exponent letter, one at a time.
            for (int pass = 0; pass < 2; ++pass) {
                const size_t z = t.find("0E");
                if (z == std::string::npos || z == 0) break;
                t.erase(z, 1);
            }
        }
        const size_t e = t.find("E+00");
        if (e != std::string::npos && e > 0) t.erase(e, 4);
        ItemText.set(t, i);
        g_blank_from = std::max(g_blank_from, i + 1);
    }
}

} // namespace korvid::cmdline
