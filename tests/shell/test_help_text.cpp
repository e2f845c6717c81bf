// The shipped help text against the window that shows it and the tables it describes: every
// line fits a row of the search window after its line number, every entry has a title, its
// items are numbered from 1, and the forms it says a command file takes are exactly those the
// executor's keyword table runs.
#include "core/catalogue.hpp"
#include "core/element_kinds.hpp"
#include "core/model_area.hpp"
#include "core/text_utils.hpp"
#include "executor/keyword_table.hpp"
#include "shell/dispatch_table.hpp"
#include "shipped_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ex = korvid::executor;

using korvid::shell::test::shipped_lines;

// One entry of the help text: its head lines (each begins with an apostrophe; the last holds
// " - " and the title), the forms they name and the lines of the entry up to the blank line.
struct Entry {
    size_t line = 0; // 1-based line of the first head line
    std::vector<std::string> forms;
    std::string title;
    std::vector<std::string> body; // the lines after the head
};

std::vector<Entry> entries(const std::vector<std::string>& help) {
    std::vector<Entry> out;
    for (size_t i = 0; i < help.size(); ++i) {
        if (help[i].empty() || help[i][0] != '\'') continue;
        Entry e;
        e.line = i + 1;
        for (;; ++i) {
            const std::string& h = help[i];
            const size_t dash = h.find(" - ");
            std::istringstream words(h.substr(0, dash));
            for (std::string w; words >> w;)
                if (w.size() > 1 && w[0] == '\'') e.forms.push_back(w.substr(1));
            if (dash != std::string::npos) {
                e.title = h.substr(dash + 3);
                break;
            }
            if (i + 1 == help.size() || help[i + 1].empty() || help[i + 1][0] != '\'') break;
        }
        for (size_t j = i + 1; j < help.size() && !help[j].empty(); ++j) e.body.push_back(help[j]);
        out.push_back(e);
    }
    return out;
}

// Text rows and columns of a window in a layout file (its six-number line after the unit's).
std::pair<int, int> window_cells(const std::vector<std::string>& layout, int unit) {
    const std::regex record("^\\s*" + std::to_string(unit) + " \\S");
    for (size_t i = 0; i + 1 < layout.size(); ++i) {
        if (!std::regex_search(layout[i], record)) continue;
        std::istringstream numbers(layout[i + 1]);
        int x = 0, y = 0, w = 0, h = 0, rows = 0, cols = 0;
        if (numbers >> x >> y >> w >> h >> rows >> cols) return {rows, cols};
    }
    return {0, 0};
}

const ex::KeywordEntry* executor_entry(const std::string& form) {
    return ex::find_keyword(std::string_view(form).substr(0, 6));
}

// The element kinds' names (PIPE2D ... CYLINDER), by kind number.
std::vector<std::string> kind_names() {
    korvid::core::clear_area();
    korvid::core::SETCOM();
    std::vector<std::string> names;
    for (int32_t k = 1; k <= korvid::core::kElementKinds; ++k)
        names.emplace_back(korvid::core::trim_right(korvid::core::kind_name(k)));
    return names;
}

// The page of an element kind: an entry whose head names the kind first.
bool element_page(const Entry& e) {
    const std::vector<std::string> kinds = kind_names();
    return std::find(kinds.begin(), kinds.end(), e.forms.front()) != kinds.end();
}

} // namespace

// A search page is the header, the line that holds the key and the 55 lines after it, and the
// pause line: when one of them wraps, the key's line leaves the top of the window. kvd lays its
// windows out for a screen of 1280 x 1024 pixels.
TEST(HelpText, EveryLineFitsARowOfTheSearchWindowAndAPageTheWindow) {
    const auto [rows, cols] = window_cells(shipped_lines("$W1024.CFG"), 39);
    ASSERT_GT(cols, 0) << "no search window in $W1024.CFG";
    const size_t number = 9; // the line number in 8 columns and a colon
    const std::vector<std::string> help = shipped_lines("$KORVID.TXT");
    ASSERT_GT(help.size(), 2000u);
    for (size_t i = 0; i < help.size(); ++i)
        EXPECT_LE(number + help[i].size(), size_t(cols)) << "line " << i + 1 << ": " << help[i];
    // " Word ", the key in 40 columns, the file's name: two rows; then 56 lines, the pause line
    // and, after the last key, the two rows of the end line.
    EXPECT_LE(2 + 56 + 1 + 2, rows);
}

TEST(HelpText, EveryEntryHasATitleAndItsItemsAreNumberedFromOne) {
    const std::vector<Entry> all = entries(shipped_lines("$KORVID.TXT"));
    ASSERT_GT(all.size(), 250u);
    const std::regex item("^      (\\d+)[ ,]");
    for (const Entry& e : all) {
        SCOPED_TRACE("entry of line " + std::to_string(e.line) + " (" + e.forms.front() + ")");
        EXPECT_FALSE(e.title.find_first_not_of(' ') == std::string::npos) << "no title";
        for (size_t i = 0; i < e.body.size(); ++i) {
            if (e.body[i].rfind("    Items, in order", 0) != 0) continue;
            std::vector<int> numbers;
            size_t j = i + 1;
            for (; j < e.body.size() && e.body[j].rfind("      ", 0) == 0; ++j) {
                std::smatch m;
                if (std::regex_search(e.body[j], m, item)) numbers.push_back(std::stoi(m[1]));
            }
            EXPECT_GT(j, i + 1) << "an empty list of items";
            if (numbers.empty()) continue; // items described in words ("Two items per ...")
            EXPECT_EQ(numbers.front(), 1);
            for (size_t k = 1; k < numbers.size(); ++k) EXPECT_GT(numbers[k], numbers[k - 1]);
        }
    }
}

// Each entry of a command says, on the line after its head, which of its forms a command file
// takes ("In command files: CR2PT C2P") or that it works "At the prompt only". The forms listed
// are keywords of the executor that run one body, every other form of the head that runs that
// body is listed too, and every keyword of the executor is listed by exactly one entry.
TEST(HelpText, CommandFileFormsAreThoseTheExecutorRuns) {
    std::set<std::string> prompt_forms;
    for (const korvid::shell::DispatchGroup& g : korvid::shell::dispatch_groups())
        for (std::string_view f : g.forms) prompt_forms.insert(std::string(f));
    std::map<std::string, int> listed; // executor keyword (trimmed) -> entries listing it
    int commands = 0;
    for (const Entry& e : entries(shipped_lines("$KORVID.TXT"))) {
        if (element_page(e)) continue; // HEXC and PIPE are also forms of SOLVE: their page
        bool command = false;
        for (const std::string& f : e.forms)
            command = command || prompt_forms.count(f) || executor_entry(f);
        if (!command) continue; // a topic, not a command
        ++commands;
        SCOPED_TRACE("entry of line " + std::to_string(e.line) + " (" + e.forms.front() + ")");
        ASSERT_FALSE(e.body.empty());
        const std::string& line = e.body.front();
        std::vector<std::string> forms;
        if (line.rfind("    In command files: ", 0) == 0) {
            std::istringstream words(line.substr(22));
            for (std::string w; words >> w;) forms.push_back(w);
            EXPECT_FALSE(forms.empty()) << line;
        } else {
            EXPECT_EQ(line.rfind("    At the prompt only", 0), 0u) << line;
        }
        std::set<ex::Body> bodies;
        for (const std::string& f : forms) {
            const ex::KeywordEntry* k = executor_entry(f);
            EXPECT_TRUE(k) << f << " is no keyword of the executor";
            if (!k) continue;
            bodies.insert(k->body);
            ++listed[std::string(k->literal.substr(0, k->literal.find(' ')))];
        }
        EXPECT_LE(bodies.size(), 1u) << line << ": forms of different commands";
        for (const std::string& f : e.forms) {
            const ex::KeywordEntry* k = executor_entry(f);
            if (k && bodies.count(k->body)) {
                EXPECT_NE(std::find(forms.begin(), forms.end(), f), forms.end())
                    << f << " runs in a command file but is not listed";
            }
        }
    }
    EXPECT_GT(commands, 250);
    for (const ex::KeywordEntry& k : ex::keyword_entries()) {
        const std::string word(k.literal.substr(0, k.literal.find(' ')));
        EXPECT_EQ(listed[word], 1) << word << ": listed by " << listed[word] << " entries";
    }
}

// The element stresses have an entry of their own: HELP EMISE (or ESXX, ESYY, ESXY) finds it,
// and the factor it gives between EMISE and the von Mises stress of a plane state is the ratio
// of the octahedral shear stress to the von Mises stress, SQRT(2)/3, to the digits it shows.
TEST(HelpText, TheElementStressesSayWhatEmiseIs) {
    const std::vector<Entry> all = entries(shipped_lines("$KORVID.TXT"));
    const auto it = std::find_if(all.begin(), all.end(), [](const Entry& e) {
        return std::find(e.forms.begin(), e.forms.end(), "EMISE") != e.forms.end();
    });
    ASSERT_NE(it, all.end()) << "no entry for EMISE";
    for (const char* f : {"ESXX", "ESYY", "ESXY"})
        EXPECT_NE(std::find(it->forms.begin(), it->forms.end(), f), it->forms.end()) << f;
    std::string body;
    for (const std::string& l : it->body) body += l + "\n";
    EXPECT_NE(body.find("octahedral shear stress"), std::string::npos) << body;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(body, m, std::regex("SQR\\(2\\)/3 = (0\\.\\d+)"))) << body;
    const std::string shown = m[1];
    EXPECT_NEAR(std::stod(shown), std::sqrt(2.0) / 3,
                0.5 * std::pow(10.0, 2.0 - double(shown.size())))
        << shown;
}

// HELP finds a page by an apostrophe and the name anywhere in the help text. Every form a
// command is typed in at the prompt or run in a command file, and every element kind, has a
// page whose head holds it that way; an element kind's page says which kind it is.
TEST(HelpText, EveryCommandFormAndEveryElementKindHasAPage) {
    const std::vector<std::string> help = shipped_lines("$KORVID.TXT");
    std::set<std::string> heads;
    for (const Entry& e : entries(help))
        for (const std::string& f : e.forms) heads.insert(f);
    const auto found = [&](const std::string& form) {
        const std::string key = "'" + form;
        return std::any_of(help.begin(), help.end(), [&](const std::string& l) {
            return !l.empty() && l[0] == '\'' && l.find(key) != std::string::npos;
        });
    };
    for (const korvid::shell::DispatchGroup& g : korvid::shell::dispatch_groups())
        for (std::string_view f : g.forms) EXPECT_TRUE(found(std::string(f))) << f;
    for (const ex::KeywordEntry& k : ex::keyword_entries())
        EXPECT_TRUE(found(std::string(korvid::core::trim_right(k.literal)))) << k.literal;
    const std::vector<std::string> kinds = kind_names();
    const std::vector<Entry> all = entries(help);
    for (size_t k = 0; k < kinds.size(); ++k) {
        const auto page = std::find_if(all.begin(), all.end(),
                                       [&](const Entry& e) { return e.forms.front() == kinds[k]; });
        ASSERT_NE(page, all.end()) << "no page for the element kind " << kinds[k];
        EXPECT_EQ(page->title.rfind("element kind " + std::to_string(k + 1) + ":", 0), 0u)
            << page->title;
        EXPECT_GE(page->body.size(), 2u) << kinds[k];
    }
}

// The pump's page says how DP is signed, so that a characteristic written from it gives a
// flow from node 1 to node 2 for a pressure that rises that way.
TEST(HelpText, ThePumpPageSaysDpIsNegativeAcrossAWorkingPump) {
    const std::vector<Entry> all = entries(shipped_lines("$KORVID.TXT"));
    const auto page = std::find_if(all.begin(), all.end(),
                                   [](const Entry& e) { return e.forms.front() == "PUMP"; });
    ASSERT_NE(page, all.end());
    std::string body;
    for (const std::string& l : page->body) body += l + "\n";
    for (const char* said :
         {"DP = p1 - p2", "negative across a working pump", "FUNDEF 1,0.01*(1+DP/2E5)"})
        EXPECT_NE(body.find(said), std::string::npos) << said << "\n" << body;
}
