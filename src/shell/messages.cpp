// Colour messages, keyword help from the keyword file and the search of the help text.
#include "shell/messages.hpp"
#include "core/unit_numbers.hpp"

#include "cmdline/command_files.hpp"
#include "shell/shell_flags.hpp"

#include "core/messages.hpp"
#include "core/spelling.hpp"
#include "core/text_utils.hpp"
#include "graphics/child_windows.hpp"
#include "platform/fio/units.hpp"
#include "platform/winshell/winshell.hpp"
#include "shell/help_lists.hpp"
#include "shell/help_support.hpp"
#include "shell/window_table.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace korvid::shell {

namespace {

namespace ws = korvid::winshell;
namespace fio = korvid::fio;

using core::units::kHelpFile;
constexpr size_t kLineLength = 100; // help-file lines are read as their first 100 characters
constexpr size_t kKeyLength = 40;
constexpr int32_t kMarks = 300; // lines from 300 on share the last mark
constexpr int32_t kSearchLimit = 50000;
constexpr int32_t kPageLines = 55;
constexpr int32_t kEsc = 227;

constexpr std::string_view kKeywordFile = "FILES/$COMMAND.TXT";
constexpr std::string_view kSourceFile = "FILES/$KORVID.TXT";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ23468#";

// text(a:b) with 1-based positions; empty when b < a.
std::string sub(std::string_view text, int32_t a, int32_t b) {
    a = std::max(a, 1);
    b = std::min<int32_t>(b, int32_t(text.size()));
    return b < a ? std::string() : std::string(text.substr(size_t(a - 1), size_t(b - a + 1)));
}

// Position of the first blank in text(c:L), counted from c (1 = column c itself); 0 when none.
int32_t blank_after(std::string_view text, int32_t L, int32_t c) {
    for (int32_t i = c; i <= L; ++i)
        if (text[size_t(i - 1)] == ' ') return i - c + 1;
    return 0;
}

// Fortran INDEX: 1-based position of the first occurrence, 0 when none.
int32_t index_of(std::string_view line, std::string_view pattern) {
    const size_t p = line.find(pattern);
    return p == std::string_view::npos ? 0 : int32_t(p) + 1;
}

void message_line(std::string_view text) { (void)fio::write_line(kMessages, text); }

// A line in aqua with the window's text colour kept.
void aqua_line(int unit, std::string_view text) {
    const int previous = ws::text_color();
    ws::set_text_color(11);
    (void)fio::write_line(unit, text);
    ws::set_text_color(previous);
}

void not_installed(std::string_view file) {
    (void)fio::write_list(kConsole, "No help, because the file \\FILES\\" + std::string(file) +
                                        " is not installed");
}

// ---- codes 4, 5, 6 ----------------------------------------------------------------------------

void colour_message(int32_t code, std::string_view text, bool drawn = true) {
    static constexpr std::array<ws::Rgb, 3> kColours = {ws::rgb(0, 255, 0), ws::rgb(255, 255, 255),
                                                        ws::rgb(255, 0, 0)};
    const ws::Rgb previous = ws::set_color_rgb(kColours[size_t(code - 4)]);
    for (const MessageLine& line : colour_message_lines(text)) {
        ws::set_font(line.font);
        ws::move_to(5, line.y);
        if (drawn) ws::out_gtext(line.text);
    }
    ws::set_color_rgb(previous);
}

// ---- code 1 -----------------------------------------------------------------------------------

void mistyped_assignment(std::string_view text) {
    aqua_line(kMessages, "     " + std::string(cmdline::trim_right(text)) +
                             "-unknown. Probably Assignment with a syntax  error");
    const int32_t paren = index_of(text, "(");
    const int32_t n = std::min(3, (paren > 1 ? paren : index_of(text, "=")) - 1);
    std::string head(text.substr(0, size_t(std::max(n, 0))));
    core::TUPC(n, head.data(), head.data());
    std::array<char, 17> entry;
    entry.fill(' ');
    for (int32_t i = 1; i <= 250; ++i) {
        int32_t word = 0;
        VARHELP(i, entry, word);
        const std::string_view e(entry.data(), entry.size());
        if (e.find(head) != std::string_view::npos) message_line(" Variable " + std::string(e));
    }
}

// The sweeps of the keyword help over the keyword file open on the help unit.
class KeywordHelp {
  public:
    explicit KeywordHelp(std::string_view text) : text_(text) {}

    // False when the file could not be rewound.
    bool run() {
        int32_t level = 4;
        while (level >= 3 && hits_ <= 2) {
            if (!rewind()) return false;
            --level;
            const std::string key = padded("," + text_, kKeyLength);
            int32_t k = std::min<int32_t>(7, int32_t(cmdline::trim_right(key).size()));
            if (k >= 4) {
                scan(false, [&](std::string_view line) {
                    int32_t position = 0;
                    INDEXI(line, key, level, 2, k, position);
                    return position > 0;
                });
            }
            if (!rewind()) return false;
            k = std::min(6, k);
            while (hits_ <= 20 && k >= level) {
                const std::string_view pattern = std::string_view(key).substr(0, size_t(k));
                scan(false, [&](std::string_view line) { return index_of(line, pattern) > 0; });
                if (!rewind()) return false;
                --k;
            }
            const int32_t length = int32_t(cmdline::trim_right(text_).size());
            if (hits_ <= 23 && length >= 2) {
                k = std::min(6, length);
                while (hits_ <= 30 && k >= level) {
                    const std::string_view pattern = std::string_view(text_).substr(0, size_t(k));
                    scan(true, [&](std::string_view line) { return index_of(line, pattern) > 0; });
                    if (!rewind()) return false;
                    --k;
                }
            }
        }
        return true;
    }

    int32_t hits() const { return hits_; }

  private:
    static bool rewind() { return fio::rewind(kHelpFile).ok(); }

    // One pass over the file; a read error ends it like the end of the file.
    template <class Match> void scan(bool unlikely, Match match) {
        std::string line;
        int32_t m = 0;
        while (fio::read_line(kHelpFile, line).ok()) {
            m = std::min(m + 1, kMarks);
            const std::string fixed = padded(line, kLineLength);
            if (!shown_[size_t(m - 1)] && match(fixed)) show(m, fixed, unlikely);
        }
    }

    void show(int32_t m, std::string_view line, bool unlikely) {
        ++hits_;
        if (!unlikely && similar_header_) {
            similar_header_ = false;
            aqua_line(kMessages, "     " + text_ + "-unknown. Try similar commands:");
        } else if (unlikely && unlikely_header_) {
            unlikely_header_ = false;
            aqua_line(kMessages, "     Trying not very probable alternatives of [" + text_ +
                                     "] but who knows...");
        }
        WRITECOM(cmdline::trim_right(line));
        shown_[size_t(m - 1)] = true;
    }

    std::string text_;
    std::array<bool, kMarks> shown_{};
    int32_t hits_ = 0;
    bool similar_header_ = true;
    bool unlikely_header_ = true;
};

void keyword_help(std::string_view text) {
    shell_flags().StepTextShown = false;
    if (index_of(text, "=") > 1) {
        mistyped_assignment(text);
        return;
    }
    if (!fio::open_text(kHelpFile, kKeywordFile, fio::Status::Old, fio::Access::ReadOnly).ok()) {
        not_installed("$COMMAND.TXT");
        return;
    }
    KeywordHelp help(text);
    const bool read = help.run();
    (void)fio::close_unit(kHelpFile);
    if (!read) {
        not_installed("$COMMAND.TXT");
        return;
    }
    if (help.hits() == 0) message_line("     Sorry, nothing similar has been found");
}

// ---- codes 2 and 3 ----------------------------------------------------------------------------

void open_search_window() {
    open_titled_window(kSearchWindow, "SEARCH keyword in source program");
    ws::set_bk_color(0);
    ws::clear_screen();
}

bool word_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Whether an upper-case line holds every word of the query, each as a whole word: "PLANE STRESS"
// finds a line about plane stress, "TRACTION" does not find "CONTRACTION".
bool holds_words(std::string_view line, std::string_view query) {
    for (size_t b = query.find_first_not_of(' '); b != std::string_view::npos;) {
        const size_t e = std::min(query.find(' ', b), query.size());
        const std::string_view word = query.substr(b, e - b);
        bool found = false;
        for (size_t at = line.find(word); at != std::string_view::npos && !found;
             at = line.find(word, at + 1)) {
            const size_t end = at + word.size();
            found =
                (at == 0 || !word_character(line[at - 1]) || !word_character(word.front())) &&
                (end >= line.size() || !word_character(line[end]) || !word_character(word.back()));
        }
        if (!found) return false;
        b = query.find_first_not_of(' ', e);
    }
    return true;
}

// The help text as the search reads it: each line's first 100 characters, with its number in
// its topic (counted from the line after the topic's FILE: line) and that FILE: line.
struct HelpLine {
    std::string text;
    int32_t in_topic = 0;
    size_t topic = 0; // index of the topic's FILE: line; npos before the first
};

std::vector<HelpLine> read_help_text() {
    std::vector<HelpLine> out;
    std::string line;
    int32_t in_topic = 0;
    size_t topic = std::string::npos;
    while (int32_t(out.size()) < kSearchLimit && fio::read_line(kHelpFile, line).ok()) {
        HelpLine h{padded(line, kLineLength), ++in_topic, topic};
        if (h.text.compare(1, 5, "FILE:") == 0) {
            topic = out.size();
            in_topic = 0;
        }
        out.push_back(std::move(h));
    }
    return out;
}

// The names an entry's head line gives it: its words that begin with an apostrophe, before the
// title; none for a line that is no head (heads begin with an apostrophe).
std::vector<std::string> head_names(const std::string& line) {
    std::vector<std::string> names;
    if (line.empty() || line[0] != '\'') return names;
    const std::string head = line.substr(0, line.find(" - "));
    for (size_t at = head.find('\''); at != std::string::npos; at = head.find('\'', at + 1)) {
        const size_t end = std::min(head.find_first_of(" '", at + 1), head.size());
        if (end > at + 1) names.push_back(core::upper_ascii(head.substr(at + 1, end - at - 1)));
    }
    return names;
}

// Whether a line of the help text holds the key (HELP: the key as a part of the line; SEARCH:
// every word of it, whole). The key is upper case and the help text is prose: a text is found
// in any case.
bool holds_key(const std::string& line, std::string_view pattern, bool words) {
    std::string upper = line;
    core::TUPC(int32_t(upper.size()), upper.data(), upper.data());
    return words ? holds_words(upper, pattern) : index_of(upper, pattern) > 0;
}

// Pages of the help text, each opened by a line that holds the key and showing it with the
// lines after it, kPageLines in all. Only between two pages does the search wait for a key: the
// last page goes straight on to the end line. False when Esc ended it; found says whether any
// line held the key.
bool search_pages(const std::vector<HelpLine>& help, std::string_view key, int32_t k, bool words,
                  bool& found) {
    const std::string_view pattern = key.substr(0, size_t(k));
    std::vector<size_t> starts;
    for (size_t i = 0, covered = 0; i < help.size(); ++i)
        if ((starts.empty() || i > covered) && holds_key(help[i].text, pattern, words)) {
            starts.push_back(i);
            covered = i + size_t(kPageLines);
        }
    found = !starts.empty();
    for (size_t p = 0; p < starts.size(); ++p) {
        const size_t first = starts[p], end = std::min(help.size(), first + kPageLines + 1);
        const size_t topic = help[first].topic;
        const std::string header =
            topic == std::string::npos ? std::string(kLineLength, ' ') : help[topic].text;
        ws::set_focus(kSearchWindow);
        ws::clear_screen();
        ws::set_text_position(1, 1);
        ws::set_bk_color(1);
        (void)fio::write_line(kSearchWindow,
                              " Word " + std::string(key) +
                                  " has been found in the source file: " + sub(header, 7, 18));
        ws::set_bk_color(0);
        for (size_t i = first; i < end; ++i)
            (void)fio::write_line(kSearchWindow,
                                  fio::fmt("(I8)", help[i].in_topic) + ":" +
                                      std::string(cmdline::trim_right(help[i].text)));
        if (p + 1 == starts.size()) break;
        ws::set_text_color(11);
        (void)fio::write_line(kSearchWindow, " Press any key to continue or Esc...");
        ws::set_text_color(15);
        char c = 0;
        int32_t code = 0;
        graphics::GC(c, code);
        if (code == kEsc) return false;
    }
    return true;
}

// The names the help's entries go by.
std::vector<std::string> help_names(const std::vector<HelpLine>& help) {
    std::vector<std::string> names;
    for (const HelpLine& h : help)
        for (std::string& n : head_names(h.text)) names.push_back(std::move(n));
    return names;
}

// A name that no entry goes by, said with the names spelt nearest to it (those that begin with
// it first), so that the page meant can be asked for.
void no_page_said(const std::vector<HelpLine>& help, std::string_view typed) {
    const std::string name = core::upper_ascii(typed);
    std::vector<std::pair<size_t, std::string>> near;
    const size_t most = name.size() >= 4 ? 2 : 1;
    for (std::string& n : help_names(help)) {
        const size_t slips = n.rfind(name, 0) == 0 ? 0 : core::spelling_slips(name, n);
        if (slips > most) continue;
        if (std::none_of(near.begin(), near.end(), [&](const auto& e) { return e.second == n; }))
            near.emplace_back(slips, std::move(n));
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    constexpr size_t kNamed = 8;
    std::string said = " No help page is named " + name;
    if (near.empty()) {
        said += "; HELP alone lists the topics, SEARCH text finds a text in them.";
    } else {
        said += ". Nearest names:";
        for (size_t i = 0; i < std::min(near.size(), kNamed); ++i)
            said += (i ? ", " : " ") + near[i].second;
        said += " (HELP name shows its page)";
    }
    ws::set_focus(kSearchWindow);
    (void)fio::write_line(kSearchWindow, said);
}

void source_search(int32_t code, std::string_view text) {
    if (!fio::open_text(kHelpFile, kSourceFile, fio::Status::Old, fio::Access::ReadOnly).ok() ||
        !fio::rewind(kHelpFile).ok()) {
        (void)fio::close_unit(kHelpFile);
        not_installed("$KORVID.TXT");
        return;
    }
    const std::vector<HelpLine> help = read_help_text();
    // HELP without an item shows the help text's list of topics; SEARCH without one searches
    // nothing.
    const std::string_view typed = cmdline::trim_right(text);
    const std::string_view item = typed.empty() && code == 2 ? "TOPICS" : typed;
    std::string key = item.empty() || code != 2 ? std::string() : std::string(1, '\'');
    key += item;
    key = padded(key, kKeyLength);
    const int32_t k = int32_t(cmdline::trim_right(key).size());
    if (k > 0) {
        core::TUPC(k, key.data(), key.data());
        open_search_window();
        bool found = true;
        if (search_pages(help, key, k, code == 3, found) && !found && code == 2 && !typed.empty())
            no_page_said(help, item);
    } else if (!ws::window_open(kSearchWindow)) {
        open_search_window();
    }
    (void)fio::write_line(kSearchWindow,
                          code == 2 ? " END-HELP. Press any key to continue... (HINT: similar "
                                      "command is SEARCH text)"
                                    : " END-SEARCH. Press any key to continue...");
    ws::set_focus(kConsole);
    wait_key();
    (void)fio::close_unit(kHelpFile);
}

} // namespace

std::vector<MessageLine> colour_message_lines(std::string_view text) {
    const int32_t L = int32_t(cmdline::trim_right(text).size());
    const auto J = [&](int32_t c) { return blank_after(text, L, c); };
    std::vector<MessageLine> out;
    const auto line = [&](std::string_view font, int32_t y, int32_t a, int32_t b) {
        out.push_back({font, y, sub(text, a, b)});
    };
    if (L <= 20) {
        line("t'Arial'h48e", 20, 1, L);
    } else if (L <= 55) {
        const int32_t j = J(20);
        if (j == 0) {
            line("t'Arial'h36e", 8, 1, L);
        } else {
            line("t'Arial'h36e", 8, 1, j + 19);
            line("t'Arial'h36e", 40, j + 20, L);
        }
    } else if (L <= 130) {
        // Break columns 30, 60 and, above 100 characters, 90.
        constexpr std::string_view f = "t'Arial'h24e";
        const int32_t a = J(30), b = J(60);
        line(f, 8, 1, a + 29);
        if (L <= 100 && b == 0) {
            line(f, 33, a + 30, L);
        } else if (L <= 100) {
            line(f, 33, a + 30, b + 59);
            line(f, 58, b + 60, L);
        } else {
            const int32_t c = J(90);
            line(f, 33, a + 30, b + 59);
            if (c == 0) {
                line(f, 58, b + 60, L);
            } else {
                line(f, 58, b + 60, c + 89);
                line(f, 83, c + 90, L);
            }
        }
    } else {
        constexpr std::string_view f = "t'Arial'h24e";
        const int32_t a = J(35), b = J(70), c = J(105), d = J(140);
        line(f, 8, 1, a + 34);
        line(f, 33, a + 35, b + 69);
        line(f, 58, b + 70, c + 104);
        if (d == 0) {
            line(f, 83, c + 105, L);
        } else {
            line(f, 83, c + 105, d + 139);
            line(f, 108, d + 140, L);
        }
    }
    return out;
}

void HELPC(int32_t code, std::string_view text) {
    ws::set_focus(kMessages);
    ws::set_bk_color(0);
    ws::clear_screen();
    if (code >= 4 && code <= 6)
        colour_message(code, text);
    else if (code == 1)
        keyword_help(text);
    else if (code == 2 || code == 3)
        source_search(code, text);
}

void HELPC_UNSEEN(int32_t code, std::string_view text) {
    if (code < 4 || code > 6) {
        HELPC(code, text);
        return;
    }
    ws::set_focus(kMessages);
    ws::set_bk_color(0);
    ws::clear_screen();
    colour_message(code, text, false);
}

void INDEXI(std::string_view line, std::string_view key, int32_t level, int32_t i1, int32_t i2,
            int32_t& position) {
    position = 0;
    std::string base = padded(key, 7);
    i2 = std::clamp(i2, 0, 7);
    std::string pattern;
    for (int32_t p = std::max(i1, 1); p <= i2; ++p) {
        for (char a : kAlphabet) {
            pattern = base;
            pattern[size_t(p - 1)] = a;
            if ((position = index_of(line, std::string_view(pattern).substr(0, size_t(i2)))))
                return;
        }
    }
    if (i2 > level + 1) {
        for (int32_t p = std::max(i1, 1); p <= i2 - 1; ++p) {
            pattern = p < i2 - 1 ? sub(base, 1, p - 1) + sub(base, p + 1, i2) : sub(base, 1, p);
            if ((position = index_of(line, std::string_view(pattern).substr(0, size_t(i2 - 1)))))
                return;
        }
    }
    if (i2 < 7 && i2 > level) {
        for (int32_t p = std::max(i1, 1); p <= i2; ++p) {
            for (char a : kAlphabet) {
                pattern = sub(base, 1, p - 1) + a + sub(base, p, i2);
                if ((position = index_of(line, pattern))) return;
            }
        }
    }
}

void WRITECOM(std::string_view line) {
    std::array<char, kCommandDescriptionLength> description;
    int32_t n = 0;
    COMHELP(line, description, n);
    std::string out(1, ' ');
    out += line;
    if (n > 0) out += " :  " + std::string(description.data(), description.size());
    message_line(out);
}

void install_message_hook() {
    core::set_message_hook([](int code, std::string_view text) { HELPC(code, text); });
}

int32_t wait_key() {
    return cmdline::key_reader_installed() ? cmdline::read_key() : ws::read_key().code;
}

} // namespace korvid::shell
