// Reader of the setup file $KORVID.CMD.
#include "cmdline/setup_file.hpp"

#include "cmdline/command_items.hpp"
#include "core/command_faults.hpp"
#include "core/procedure_interp.hpp"
#include "core/text_utils.hpp"
#include "core/tokeniser.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace korvid::cmdline {

using namespace korvid::core;

namespace {

constexpr std::string_view kSetupName = "$KORVID.CMD";

// The lines of the setup file, read whole before the tables take any of them; a line end is a
// line feed, a carriage return and a line feed, or a carriage return alone.
std::vector<std::string> g_lines;
size_t g_next = 0;

bool next_line(std::string& line) {
    if (g_next >= g_lines.size()) return false;
    line = g_lines[g_next++];
    if (line.size() > size_t(kLineLength)) line.resize(kLineLength);
    return true;
}

std::string upper_line(const std::string& line) {
    std::string u = line;
    u.resize(kLineLength, ' ');
    TUPC(kLineLength, u.data(), u.data());
    return u;
}

// What the file holds, declared: its sections by their headers (the first seven characters of
// an upper-cased line) and the lines each takes; every other line is a comment. An extra
// command takes its command line (a name, and the program when it is not the name) and then its
// prompt lines (a label before a colon that is not in column 1, and a REAL default: none is 0);
// a model entry takes one line of two items, the model's name and its file. The check below and
// the reader walk the file by these rows.
enum class Body : uint8_t { CommandAndPrompts, OneEntry };
struct Section {
    std::string_view header;
    Body body;
    std::string_view line;  // the line after the header, as a refusal names it
    int32_t items;          // the items that line must hold
    std::string_view holds; // what they are
};
constexpr Section kSections[] = {
    {"\\\\EXTER", Body::CommandAndPrompts, "command line", 1, "a name"},
    {"\\\\MODEL", Body::OneEntry, "model line", 2, "a name and a file"},
};

const Section* section_of(const std::string& upper) {
    for (const Section& s : kSections)
        if (upper.compare(0, s.header.size(), s.header) == 0) return &s;
    return nullptr;
}

bool prompt_line(const std::string& line) {
    const size_t colon = line.find(':');
    return colon != std::string::npos && colon != 0;
}

int32_t item_count(const std::string& upper) {
    std::string item;
    int32_t k = 0, n = 0;
    while (n < 2) {
        SELITE(upper, k, item, k);
        if (k <= 0 || item.empty()) break;
        ++n;
    }
    return n;
}

// The file's lines, or the reason it is not read, with its line.
std::string read_whole(std::vector<std::string>& lines) {
    lines.clear();
    std::string raw;
    while (fio::read_line(kSetupUnit, raw).ok()) {
        size_t from = 0;
        for (size_t cr; (cr = raw.find('\r', from)) != std::string::npos; from = cr + 1)
            lines.push_back(raw.substr(from, cr - from));
        if (from < raw.size() || from == 0) lines.push_back(raw.substr(from));
    }
    const auto at = [](size_t k) {
        return "line " + std::to_string(k + 1) + " of the setup file ";
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        const auto bad = std::find_if(l.begin(), l.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && c != '\t' && c != '\f') || u == 0x7f;
        });
        if (bad != l.end()) return at(k) + "holds bytes that are no text";
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const Section* s = section_of(upper_line(lines[k]));
        if (!s) continue;
        if (k + 1 == lines.size())
            return at(k) + "opens a section, and the file ends before its " +
                   std::string(s->line);
        if (item_count(upper_line(lines[k + 1])) < s->items)
            return at(k + 1) + "is no " + std::string(s->line) + ": it must hold " +
                   std::string(s->holds);
        ++k;
        if (s->body != Body::CommandAndPrompts) continue;
        for (; k + 1 < lines.size() && prompt_line(lines[k + 1]); ++k) {
            // A prompt's default that is no finite number would be offered and run with.
            const std::string& l = lines[k + 1];
            const size_t colon = l.find(':');
            const size_t from = l.find_first_not_of(' ', colon + 1);
            if (from == std::string::npos) continue;
            static const std::regex kNumber(
                R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([EeDd][+-]?[0-9]+)?)");
            if (!std::regex_match(l.substr(from, l.find(' ', from) - from), kNumber)) continue;
            float value = 0.0f;
            int32_t st = 0;
            TAKERD(l, static_cast<int32_t>(l.size()), static_cast<int32_t>(colon) + 1, value, st);
            if (st <= 0 || !std::isfinite(value))
                return at(k + 1) + "gives a default that is no number of single precision";
        }
    }
    return {};
}

// Items 1 and 2 of an upper-cased line, split as command lines are; item 2 is item 1 when the
// line holds one item only (both blank when it holds none).
void two_items(const std::string& upper, std::string& first, std::string& second,
               bool second_from_first) {
    int32_t k = 0;
    first.clear();
    second.clear();
    SELITE(upper, 0, first, k);
    if (k > 0) SELITE(upper, k, second, k);
    if (second.empty() && second_from_first) second = first;
}

void clear_command(int32_t c) {
    EXTITEMS(c) = 0;
    EXTKEY.set("", c);
    EXTPROG.set("", c);
    for (int32_t j = 1; j <= kMaxPrompts; ++j) {
        EXTLABEL.set("", j + kMaxPrompts * (c - 1));
        EXTDEF(j, c) = 0.0f;
    }
}

// An extra command after its header: the command line, then its prompt lines. Returns with
// line holding the line that ended the prompts (examined next as a header), or false at the
// end of the file.
bool read_command(std::string& line, bool& warned) {
    if (!next_line(line)) return false;
    int32_t c = 0;
    if (NEXTCMD < kMaxExternalCommands) {
        c = NEXTCMD + 1;
        NEXTCMD = c;
        clear_command(c);
    } else if (!warned) {
        fio::write_list(fio::kConsole, "More than 10 external commands in $KORVID.CMD: the rest "
                                       "are ignored.");
        warned = true;
    }
    const std::string upper = upper_line(line);
    if (c > 0) {
        std::string name, program;
        two_items(upper, name, program, true);
        EXTKEY.set(name.substr(0, 4), c);
        EXTPROG.set(program.substr(0, 12), c);
        approve_program_start(EXTPROG.view(c));
        fio::write_fmt(fio::kConsole, "(5X,A,A)",
                       "External program called as: ", std::string_view(upper).substr(0, 90));
    }
    int32_t prompts = 0;
    bool more = false;
    while ((more = next_line(line))) {
        if (!prompt_line(line)) break;
        const size_t colon = line.find(':');
        if (++prompts > kMaxPrompts) {
            if (prompts == kMaxPrompts + 1 && c > 0)
                fio::write_list(fio::kConsole,
                                "More than 46 prompt lines for the external command " +
                                    std::string(trim_right(EXTKEY.view(c))) +
                                    ": the rest are ignored.");
            continue;
        }
        if (c == 0) continue;
        float value = 0.0f;
        int32_t st = 0;
        TAKERD(line, static_cast<int32_t>(line.size()), static_cast<int32_t>(colon) + 1, value, st);
        EXTLABEL.set(std::string_view(line).substr(0, std::min<size_t>(colon, 48)),
                     prompts + kMaxPrompts * (c - 1));
        EXTDEF(prompts, c) = st < 0 ? 0.0f : value;
    }
    if (c > 0) EXTITEMS(c) = std::min(prompts, kMaxPrompts);
    return more;
}

// A model entry: exactly the one line after its header.
void read_model(const std::string& line, bool& warned) {
    if (NMOD >= kMaxModelFiles) {
        if (!warned)
            fio::write_list(fio::kConsole,
                            "More than 200 RTD models in $KORVID.CMD: the rest are ignored.");
        warned = true;
        return;
    }
    std::string name, file;
    two_items(upper_line(line), name, file, false);
    const int32_t m = NMOD + 1;
    MODKEY.set(name.substr(0, 4), m);
    MODNAME.set(file.substr(0, 12), m);
    NMOD = m;
}

} // namespace

void CMD() {
    std::string name;
    if (fio::find_in_current(kSetupName)) {
        name = kSetupName;
        fio::write_list(fio::kConsole, "Setup file $KORVID.CMD from the current directory");
    } else if (fio::find_existing("FILES/" + std::string(kSetupName))) {
        name = "FILES/" + std::string(kSetupName);
        fio::write_list(fio::kConsole, "Setup file $KORVID.CMD from the directory FILES");
    }
    if (!name.empty() &&
        !fio::open_text(kSetupUnit, name, fio::Status::Old, fio::Access::ReadOnly).ok())
        name.clear();
    if (name.empty()) {
        fio::write_list(fio::kConsole,
                        "Unable to find setup file $KORVID.CMD. Default settings are used.");
    } else if (const std::string bad = read_whole(g_lines); !bad.empty()) {
        fio::close_unit(kSetupUnit);
        g_lines.clear();
        core::report_fault(" ERROR: " + bad + " (" + name +
                           "): it is not read, and the commands and models stay as they were");
    } else {
        g_next = 0;
        NEXTCMD = 0;
        NMOD = 0;
        bool commands_warned = false, models_warned = false;
        std::string line;
        bool have = next_line(line);
        while (have) {
            const Section* s = section_of(upper_line(line));
            if (!s) {
                have = next_line(line);
            } else if (s->body == Body::CommandAndPrompts) {
                have = read_command(line, commands_warned);
            } else {
                if ((have = next_line(line))) read_model(line, models_warned);
                if (have) have = next_line(line);
            }
        }
        fio::close_unit(kSetupUnit);
        g_lines.clear();
    }
    fio::write_fmt(fio::kConsole, "(5X,A,I3)", "Number of RTD models:", NMOD());
}

int32_t find_external_command(std::string_view keyword) {
    // Every line without a keyword of its own is looked for here: the key without a string.
    const int32_t count = std::min<int32_t>(NEXTCMD, kMaxExternalCommands);
    if (count <= 0) return 0;
    char padded[4] = {' ', ' ', ' ', ' '};
    std::memcpy(padded, keyword.data(), std::min<size_t>(keyword.size(), 4));
    const std::string_view key(padded, 4);
    for (int32_t c = 1; c <= count; ++c)
        if (EXTKEY.view(c) == key) return c;
    return 0;
}

} // namespace korvid::cmdline
