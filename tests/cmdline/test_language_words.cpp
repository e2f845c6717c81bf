// The statement keywords and the control keywords each have one declaration; what reads them
// elsewhere is checked against it: the keyword table's control entries and their bodies, the
// translator's keywords as it matches them, and the words a refusal takes for no name.
#include "shell_fixture.hpp"

#include "cmdline/command_items.hpp"
#include "core/statement_words.hpp"
#include "executor/keyword_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

using namespace korvid;

// Every entry of the keyword table that begins with '#' is a control keyword and each control
// keyword has its entry; the conditions are the bodies that take one.
TEST(LanguageWords, TheKeywordTableHoldsTheControlKeywordsAndNoOther) {
    std::set<std::string_view> table;
    for (const executor::KeywordEntry& e : executor::keyword_entries()) {
        if (e.literal.empty() || e.literal[0] != '#') continue;
        table.insert(e.literal);
        const cmdline::ControlKeyword* c = cmdline::find_control_keyword(e.literal);
        ASSERT_NE(c, nullptr) << e.literal;
        EXPECT_EQ(c->condition,
                  e.body == executor::Body::IF || e.body == executor::Body::ELSEI)
            << e.literal;
    }
    for (const cmdline::ControlKeyword& c : cmdline::kControlKeywords) {
        EXPECT_EQ(c.key6.size(), 6u) << c.key6;
        EXPECT_TRUE(table.count(c.key6)) << c.key6;
        EXPECT_TRUE(cmdline::control_keyword(c.key6)) << c.key6;
        // A line is split as a control line by the same keyword it runs as.
        EXPECT_EQ(cmdline::line_keyword(std::string(c.key6.substr(0, c.key6.find(' '))) + " X"),
                  c.key6);
    }
    EXPECT_FALSE(cmdline::control_keyword("#IFX  "));
    EXPECT_FALSE(cmdline::condition_keyword("#ELSE "));
}

// The words as the translator and the refusals read them: each keyword that is a word in its
// full or short form is no name; a word begins a statement when its shortest form begins it.
TEST(LanguageWords, StatementWordsAreTheTranslatorsKeywords) {
    const struct {
        std::string_view word;
        bool keyword, begins;
    } cases[] = {
        {"INTEGER", true, true}, {"INT", true, true},    {"INTX", false, true},
        {"REAL", true, true},    {"WHILE", true, true},  {"WHIL", true, true},
        {"WHI", false, false},   {"DO", true, false},    {"IF", true, true},
        {"IFFY", false, true},   {"THEN", true, false},  {"BEGIN", true, true},
        {"END", true, false},    {"DON", true, true},    {"DOFF", true, true},
        {"FOR", true, true},     {"FORM", false, true},  {"DISP", true, true},
        {"RUN", true, true},     {"ELSE", true, false},  {"TEMP", false, false},
        {"[", false, false},     {"=", false, false},    {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::statement_keyword(c.word), c.keyword) << c.word;
        EXPECT_EQ(core::begins_statement(c.word), c.begins) << c.word;
    }
}

using LanguageWordsSaid = test::ShellTest;

// Where a statement's keyword stands wrong, the refusal says what the translator expected there;
// a word that is none is a name the dictionary does not hold.
TEST_F(LanguageWordsSaid, AKeywordStandingWrongIsNoUnknownName) {
    for (const char* line : {"X:=THEN", "X:=1+DO", "X:=ELSE"}) {
        const std::string why = cmdline::untranslated_reason(line);
        EXPECT_EQ(why.find("is not defined"), std::string::npos) << line << ": " << why;
        EXPECT_NE(why.find("the translator expected"), std::string::npos) << line << ": " << why;
    }
    EXPECT_EQ(cmdline::untranslated_reason("X:=THENX"), "THENX is not defined");
}

} // namespace
