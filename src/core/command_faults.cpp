// Faults of a command's input: one line to every place a user or a batch looks, and a count.
#include "core/command_faults.hpp"

#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace korvid::core {

namespace {

constexpr int32_t kListingUnit = 9, kConsoleUnit = 10;

PlaceSource g_place = nullptr;
int32_t g_faults = 0;
std::set<std::string> g_said; // texts said during the current command line

std::string trimmed(std::string_view s) {
    const size_t b = s.find_first_not_of(" \0", 0, 2);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(" \0", std::string_view::npos, 2);
    return std::string(s.substr(b, e - b + 1));
}

// The message window, and the console and the listing where the program has them (a console
// program has neither: its messages go to standard output once).
void say(int32_t code, std::string_view text) {
    std::string line(text);
    if (g_place) {
        if (const std::string place = g_place(); !place.empty()) line += " (" + place + ")";
    }
    message(code, line);
    if (fio::is_open(kConsoleUnit)) (void)fio::write_line(kConsoleUnit, line);
    if (fio::is_open(kListingUnit)) (void)fio::write_line(kListingUnit, line);
}

} // namespace

void set_place_source(PlaceSource source) { g_place = source; }

void report_fault(std::string_view text) {
    ++g_faults;
    if (!g_said.insert(std::string(text)).second) return;
    say(kMsgError, text);
}

void item_names_nothing(int32_t k, std::string_view what, std::string_view detail) {
    std::string item = k >= 1 && k <= kMaxItems ? trimmed(ItemText.view(k)) : std::string();
    // The translator leaves lower case after the place where it stopped reading.
    std::transform(item.begin(), item.end(), item.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    std::string text = " " + trimmed(Keyword.view()) + ": item " + std::to_string(k) + " (" + item +
                       ") names no " + std::string(what);
    if (!detail.empty()) text += "; " + std::string(detail);
    report_fault(text);
}

void report_warning(std::string_view text) {
    if (!g_said.insert(std::string(text)).second) return;
    say(kMsgNote, text);
}

int32_t fault_count() { return g_faults; }

void new_command_line() { g_said.clear(); }

} // namespace korvid::core
