// The help text tells a user what the prompts ask: every prompted command's entry lists its
// items in the order the prompt asks them, the element-group, real-constant and
// material-property items of each element kind follow the model's catalogue, and the DOF kinds
// of each analysis kind are those the analysis kind activates.
#include "cmdline/model_reset.hpp"
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "menus/handler_frame.hpp"
#include "menus/install.hpp"
#include "platform/fio/file_lookup.hpp"
#include "platform/winshell/winshell.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"
#include "shell/dispatch_table.hpp"

#include <gtest/gtest.h>

#include "../help_entries.hpp"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace korvid::menus::test {
namespace {

using korvid::test::entry;
using korvid::test::help_lines;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class HelpItems : public ::testing::Test {
  protected:
    void SetUp() override {
        core::clear_area();
        core::SETCOM();
        cmdline::INIT();
        cmdline::ANASET(1);
    }
};

// For each prompted command: "Items" and, in the prompt's order, one line per labelled field
// that begins with the field's number and label (the fields the prompt builds from an answer
// are described in words).
TEST_F(HelpItems, PromptedCommandsListTheirItemsInOrder) {
    const std::vector<std::string> help = help_lines();
    install_menus();
    std::map<std::string_view, std::string_view> form_of;
    for (const shell::DispatchGroup& g : shell::dispatch_groups())
        if (!g.forms.empty() && !form_of.count(g.routine)) form_of[g.routine] = g.forms[0];
    int checked = 0;
    static char name[] = "test_menus";
    static char* argv[] = {name, nullptr};
    winshell::testing::set_script("");
    winshell::run(1, argv, [&]() -> int {
        for (const PromptedHandler& h : prompted_handlers()) {
            const PromptedCommand& c = *h.command;
            if (c.no_prompt || !form_of.count(c.handler)) continue;
            const std::string_view form = form_of[c.handler];
            SCOPED_TRACE(std::string(form) + " (prompt " + std::string(c.prompt) + ")");
            prompter::PromptTable& t = prompter::prompt_table();
            t = prompter::PromptTable{};
            prompter::DefinitionEnd end{};
            if (!prompter::run_definition(c.prompt, 1, end) || t.fieldCount < 1) continue;
            const bool dependent = prompter::dependent_step_of(c.prompt) != nullptr;
            const int32_t last =
                dependent ? std::min(t.fieldCount, t.firstDependentField - 1) : t.fieldCount;
            const std::vector<std::string> lines = entry(help, form);
            EXPECT_FALSE(lines.empty()) << "no entry";
            size_t at = 0;
            while (at < lines.size() && lines[at].rfind("    Items", 0) != 0) ++at;
            EXPECT_LT(at, lines.size()) << "no items";
            for (int32_t k = 1; k <= last; ++k) {
                std::string label = trimmed(t.label_text(k));
                label.erase(0, label.find_first_not_of(' '));
                if (label.empty()) continue;
                const std::string want = "      " + std::to_string(k) + " " + label;
                while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
                EXPECT_LT(at, lines.size()) << "item " << k << " \"" << label << "\"";
                if (at == lines.size()) break;
            }
            ++checked;
        }
        return 0;
    });
    EXPECT_GT(checked, 100);
}

// Number of each name of a legend ("      8 HEAT   H-source function ...") after its title.
std::map<std::string, int32_t> legend(const std::vector<std::string>& lines, std::string_view title,
                                      std::string_view (*caption)(int32_t)) {
    std::map<std::string, int32_t> number;
    bool in = false;
    const std::regex row(R"(^\s+(\d+) (\S+)\s+(.*)$)");
    for (const std::string& l : lines) {
        if (l.rfind(title, 0) == 0) {
            in = true;
            continue;
        }
        std::smatch m;
        if (!in || l.rfind("    ", 0) != 0 || l.rfind("     ", 0) != 0 ||
            !std::regex_match(l, m, row))
            continue;
        const int32_t j = std::stoi(m[1]);
        number[m[2]] = j;
        // The caption as the catalogue stores it (its first 32 characters) opens the text.
        EXPECT_EQ(std::string(m[3]).rfind(trimmed(std::string(caption(j))), 0), 0u)
            << title << " " << j << ": " << l;
    }
    return number;
}

// The parameter numbers that the entry lists for each element kind, by the legend's names.
std::vector<int32_t> kind_row(const std::vector<std::string>& lines, std::string_view kind,
                              const std::map<std::string, int32_t>& number) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("      " + std::string(kind) + " ", 0) != 0) continue;
        std::string names = lines[i].substr(15);
        for (size_t j = i + 1; j < lines.size() && lines[j].rfind(std::string(15, ' '), 0) == 0 &&
                               lines[j].size() > 15 && lines[j][15] != ' ';
             ++j)
            names += " " + lines[j].substr(15);
        std::istringstream in(names);
        for (std::string n; in >> n;) {
            const auto it = number.find(n);
            out.push_back(it == number.end() ? -1 : it->second);
        }
        break;
    }
    return out;
}

TEST_F(HelpItems, GroupItemsOfEachElementKindFollowTheCatalogue) {
    const std::vector<std::string> help = help_lines();
    const struct {
        const char* form;
        const char* title;
        std::string_view (*caption)(int32_t);
        int32_t first; // first place of the kind's list that is an item (EGROUP: its kind)
        std::function<int32_t(int32_t)> count;
        std::function<int32_t(int32_t, int32_t)> place;
    } tables[] = {
        {"EGROUP", "    The parameters", core::eg_caption, 2,
         [](int32_t k) { return core::NEGK(k); },
         [](int32_t k, int32_t i) { return core::LEGK(k, i); }},
        {"RCONST", "    The real constants", core::rc_caption, 1,
         [](int32_t k) { return core::NRCK(k); },
         [](int32_t k, int32_t i) { return core::LRCK(k, i); }},
        {"MPROP", "    The material properties", core::mp_caption, 1,
         [](int32_t k) { return core::NMPK(k); },
         [](int32_t k, int32_t i) { return core::LMPK(k, i); }},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.form);
        const std::vector<std::string> lines = entry(help, t.form);
        const std::map<std::string, int32_t> number = legend(lines, t.title, t.caption);
        ASSERT_FALSE(number.empty());
        for (int32_t k = 1; k <= 19; ++k) {
            std::vector<int32_t> want;
            for (int32_t i = t.first; i <= t.count(k); ++i) want.push_back(t.place(k, i));
            EXPECT_EQ(kind_row(lines, core::kind_name(k), number), want) << core::kind_name(k);
        }
    }
    // The sources and their switch.
    const std::vector<std::string> eg = entry(help, "EGROUP");
    int32_t switched = 0;
    for (const std::string& l : eg) switched += l.find("OHMI:=1") != std::string::npos;
    EXPECT_GE(switched, 8);
}

TEST_F(HelpItems, DofKindsOfEachAnalysisKindAreTheActiveOnes) {
    const std::vector<std::string> lines = entry(help_lines(), "ANALYS");
    for (int32_t kind = 1; kind <= 4; ++kind) {
        cmdline::ANASET(kind);
        std::string want;
        for (int32_t s = 1; s <= core::NJ; ++s)
            want += trimmed(std::string(core::dof_name(core::JPU(s)))) + "(" +
                    std::to_string(core::JPU(s)) + ") ";
        std::string shown;
        bool in = false;
        for (const std::string& l : lines) {
            if (l.rfind("      " + std::to_string(kind) + " ", 0) == 0 &&
                l.find('(') != std::string::npos)
                in = true, shown = l.substr(15) + " ";
            else if (in && l.rfind(std::string(16, ' '), 0) == 0)
                shown += l.substr(16) + " ";
            else
                in = false;
        }
        EXPECT_EQ(shown, want) << "analysis kind " << kind;
    }
}

} // namespace
} // namespace korvid::menus::test
