// The window library's Edit, State, Window and Help menus.
#include "menus/library_menus.hpp"
#include "core/text_utils.hpp"

#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"
#include "shell/line_editor.hpp"
#include "shell/messages.hpp"
#include "shell/window_table.hpp"

#include <cctype>
#include <fstream>

namespace korvid::menus {

using core::upper_locale;

namespace ws = korvid::winshell;
using ws::ShellAction;

namespace {

constexpr const char* kHelpText = "FILES/$KORVID.TXT";

// Asks on the console for a text; empty when none was typed or Esc ended the line.
std::string ask(std::string_view question) {
    console_line("");
    ws::set_focus(shell::kConsole);
    ws::set_text_color(11);
    ws::out_text(question);
    ws::set_text_color(15);
    std::string answer;
    if (shell::read_plain_line(shell::kConsole, 40, answer) != 0) return {};
    return answer;
}

struct Topic {
    std::string name, about;
};

// The topics the help text lists in its entry 'TOPICS: the indented lines that begin with a
// name in capitals, each with its description (which may go on in the lines below).
std::vector<Topic> help_topics() {
    std::vector<Topic> out;
    const auto path = fio::find_existing(kHelpText);
    if (!path) return out;
    std::ifstream in(*path);
    bool in_topics = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("'TOPICS", 0) == 0) {
            in_topics = true;
            continue;
        }
        if (!in_topics) continue;
        if (line.empty()) break;
        const size_t name = line.find_first_not_of(' ');
        if (name != 6) {
            // A description goes on in a line indented below it; the entry's prose is not.
            if (name != std::string::npos && name > 6 && !out.empty())
                out.back().about += " " + line.substr(name);
            continue;
        }
        const size_t end = line.find(' ', name);
        if (end == std::string::npos) continue;
        const std::string word = line.substr(name, end - name);
        if (upper_locale(word) != word) continue;
        const size_t about = line.find_first_not_of(' ', end);
        out.push_back({word, about == std::string::npos ? "" : line.substr(about)});
    }
    return out;
}

} // namespace

void console_line(std::string_view text) {
    const int active = ws::active();
    ws::set_active(shell::kConsole);
    int row = 1, col = 1;
    ws::text_position(row, col);
    if (col > 1) ws::write_text(shell::kConsole, "");
    if (!text.empty()) fio::write_line(shell::kConsole, text);
    if (active > 0) ws::set_active(active);
}

std::vector<LibraryItem> edit_menu_items() {
    return {{"&Copy", ShellAction::Copy, {}}, {"&Paste", ShellAction::Paste, {}}};
}

std::vector<LibraryItem> state_menu_items() {
    return {{"&Pause", ShellAction::Pause, {}}, {"&Resume", ShellAction::Resume, {}}};
}

std::vector<LibraryItem> window_menu_items() {
    return {{"&Cascade", ShellAction::Cascade, {}},
            {"&Tile", ShellAction::Tile, {}},
            {"windows", ShellAction::WindowList, {}}};
}

std::vector<LibraryItem> help_menu_items() {
    std::vector<LibraryItem> out;
    out.push_back({"&HELP-help text on a command keyword", std::nullopt, [](bool&) {
                       const std::string word = ask(" HELP on the keyword (Enter: the topics)>");
                       shell::HELPC(2, upper_locale(word));
                   }});
    out.push_back({"&SEARCH-search the help text for any text", std::nullopt, [](bool&) {
                       const std::string text = ask(" SEARCH the help text for>");
                       if (!text.empty()) shell::HELPC(3, upper_locale(text));
                   }});
    const std::vector<Topic> topics = help_topics();
    if (!topics.empty()) out.push_back({"", std::nullopt, {}});
    for (const Topic& t : topics) {
        const std::string key = "FILE:" + t.name + ".TXT";
        out.push_back({t.name + "-" + t.about, std::nullopt, [key](bool&) {
                           console_line("");
                           shell::HELPC(3, key);
                       }});
    }
    return out;
}

} // namespace korvid::menus
