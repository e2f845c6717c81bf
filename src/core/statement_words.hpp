// The keywords of the expression language's statements, as its translator matches them, in the
// order of its terminal symbols (symbol k is entry k; entry 0 is no symbol): each with the short
// form it takes when the keyword is not there, and whether a statement may begin with it. The
// words among them (those of letters) are no names: what tells a statement from a command or an
// unknown name reads them from here.
#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace korvid::core {

struct StatementKeyword {
    std::string_view full;
    std::string_view brief; // tried when the full form fails; empty: none
    bool begins = false;    // a statement may begin with it
};

inline constexpr StatementKeyword kStatementKeywords[19] = {
    {"", ""},
    {"INTEGER", "INT", true},
    {"REAL", "REAL", true},
    {"WHILE", "WHIL", true},
    {"DO", "DO"},
    {"IF", "IF", true},
    {"THEN", "THEN"},
    {"BEGIN", "[", true},
    {"END", "]"},
    {"(", ""},
    {")", ""},
    {",", ""},
    {"DON", "", true},
    {"DOFF", "", true},
    {"FOR", "", true},
    {"=", ""},
    {"DISP", "", true},
    {"RUN", "", true},
    {"ELSE", ""},
};

// A form of a keyword that is a word (letters only, not empty).
constexpr bool keyword_word(std::string_view form) {
    return !form.empty() && std::all_of(form.begin(), form.end(),
                                        [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The name (upper case) is a keyword of the statements in its full or its short form.
constexpr bool statement_keyword(std::string_view name) {
    return std::any_of(std::begin(kStatementKeywords), std::end(kStatementKeywords),
                       [&](const StatementKeyword& k) {
                           return (keyword_word(k.full) && name == k.full) ||
                                  (keyword_word(k.brief) && name == k.brief);
                       });
}

// The word (upper case) begins as a statement does: with the shortest form, of letters, of a
// keyword that may begin one (the translator looks at nothing after a keyword).
constexpr bool begins_statement(std::string_view word) {
    return std::any_of(std::begin(kStatementKeywords), std::end(kStatementKeywords),
                       [&](const StatementKeyword& k) {
                           if (!k.begins) return false;
                           const std::string_view form =
                               keyword_word(k.brief) && k.brief.size() < k.full.size() ? k.brief
                                                                                       : k.full;
                           return word.substr(0, form.size()) == form;
                       });
}

} // namespace korvid::core
