// What a failed translation of an item or a line is said as: where it stopped and what the
// translator expected there, or the name it does not know.
#include "cmdline/command_items.hpp"
#include "cmdline/item_state.hpp"

#include "core/builtin_functions.hpp"
#include "core/dictionary.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_cache.hpp"
#include "core/statement_words.hpp"
#include "core/text_utils.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace korvid::cmdline {

using namespace korvid::core;
using items::g_last;

namespace {

bool name_character(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == '_';
}

// Where in text a translation that ended with the status word failed: the character after the
// last one it could read, moved back to the start of a word it began to read and could not take.
size_t failed_at(std::string_view text, int32_t status_word) {
    const int32_t v = -status_word;
    size_t at = std::min(size_t(v / 10000), text.size());
    while (at < text.size() && text[at] == ' ') ++at;
    while (at > 0 && at < text.size() && name_character(text[at]) && name_character(text[at - 1]))
        --at;
    return at;
}

// The name that a translation failed on when it is one that the dictionary does not hold:
// "FOO is not defined", or "unknown function SQRT" when a '(' follows it; empty otherwise.
std::string undefined_name(std::string_view text, size_t at) {
    if (at >= text.size() ||
        !(std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '$'))
        return {};
    size_t end = at;
    while (end < text.size() && name_character(text[end])) ++end;
    std::string name(text.substr(at, end - at));
    TUPC(static_cast<int32_t>(name.size()), name.data(), name.data());
    // The words of the statements are no names: where one stands wrong, the translator says
    // what it expected there.
    if (statement_keyword(name)) return {};
    if (find_name(name) != 0) return {};
    while (end < text.size() && text[end] == ' ') ++end;
    if (end < text.size() && text[end] == '(') return "unknown function " + name;
    return name + " is not defined";
}

std::string describe_failure(std::string_view text, int32_t status_word);

// What the translator refuses in a text that is otherwise whole, told by name: a built-in
// called with another count of arguments than it takes ("ALEN takes 11 arguments, not 10"), or
// a power whose exponent begins with a minus (2**-1, which reads as (2**)-1). Empty when the
// text holds neither.
std::string refused_form(std::string_view text) {
    for (size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at, 2) == "**") {
            size_t next = at + 2;
            while (next < text.size() && text[next] == ' ') ++next;
            if (next < text.size() && text[next] == '-')
                return "a power's exponent that begins with a minus is written in parentheses, "
                       "as A**(-B)";
        }
        if (!(std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '$') ||
            (at > 0 && name_character(text[at - 1])))
            continue;
        size_t end = at;
        while (end < text.size() && name_character(text[end])) ++end;
        size_t open = end;
        while (open < text.size() && text[open] == ' ') ++open;
        const int32_t k = open < text.size() && text[open] == '(' && end - at <= 8
                              ? find_name(text.substr(at, end - at))
                              : 0;
        if (k == 0 || NameTable.def_kind(k) != 5) continue;
        // The arguments: the commas at the call's own depth, up to its ")".
        int32_t depth = 0, count = 1;
        size_t close = open;
        for (; close < text.size(); ++close) {
            const char c = text[close];
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) break;
            if (c == ',' && depth == 1) ++count;
        }
        if (close >= text.size()) continue;
        const FunctionArguments a = function_arguments(NameTable.def_value(k));
        if (count >= a.least && count <= a.most) continue;
        const std::string name(text.substr(at, end - at));
        const std::string takes =
            a.least == a.most ? std::to_string(a.least)
            : a.most < 100    ? std::to_string(a.least) + " to " + std::to_string(a.most)
                              : std::to_string(a.least) + " or more";
        return name + " takes " + takes + (a.most == 1 ? " argument" : " arguments") + ", not " +
               std::to_string(count);
    }
    return {};
}

// The name that text begins with, read with the blanks between its characters skipped (at most
// the 8 characters a name holds); empty when it begins with no name.
std::string name_read_without_blanks(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (c == ' ') continue;
        const bool first = name.empty();
        if (!(first ? std::isalpha(static_cast<unsigned char>(c)) || c == '$' : name_character(c)))
            break;
        if (name.size() == 8) break;
        name += c;
    }
    return name;
}

} // namespace

std::string translation_error() {
    if (g_last.status >= 0) return {};
    return describe_failure(trim_right(std::string_view(g_last.text, g_last.length)),
                            g_last.status);
}

std::string untranslated_reason(std::string_view text) {
    char buf[kLineLength];
    const size_t n = std::min(text.size(), size_t(kLineLength));
    std::memcpy(buf, text.data(), n);
    TUPC(static_cast<int32_t>(n), buf, buf);
    const std::string typed(buf, n);
    int32_t code[kCodeCapacity], length = 0, status = 0;
    // Translated over the dictionary and not kept: the reason is all that is wanted.
    (void)translate_over_dictionary(buf, static_cast<int32_t>(n), code, kCodeCapacity, length,
                                    status);
    const std::string_view t = trim_right(typed);
    if (EvalStatus[1] >= 0) {
        if (status >= int32_t(t.size())) return {};
        // Read without an error only up to a column: what follows is no statement.
        const size_t read = std::min(size_t(std::max(status, 0)), t.size());
        size_t rest = read;
        while (rest < t.size() && t[rest] == ' ') ++rest;
        std::string why = "at column " + std::to_string(rest + 1) + " [" +
                          std::string(t.substr(rest, 12)) + "] the translator expected nothing more";
        if (rest == read) return why;
        why += ": a blank ends an expression";
        // A name written with blanks is read as one name where a statement may begin.
        if (const std::string joined = name_read_without_blanks(t.substr(rest));
            joined.size() > 1 && t.substr(rest, joined.size()) != joined && find_name(joined) == 0)
            why += ", and " + joined + ", as " + std::string(t.substr(rest, 12)) +
                   " reads without its blanks, begins no statement";
        return why;
    }
    if (std::string name = undefined_name(t, failed_at(t, EvalStatus[1])); !name.empty())
        return name;
    if (std::string form = refused_form(t); !form.empty()) return form;
    return describe_failure(t, EvalStatus[1]);
}

namespace {

std::string describe_failure(std::string_view text, int32_t status_word) {
    const int32_t v = -status_word;
    const int32_t code = v % 10000;
    const size_t at = failed_at(text, status_word);
    int32_t depth = 0;
    for (char c : text) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    std::string_view what;
    switch (code) {
    case 4009:
        what = "a shorter statement: this one nests too deep";
        break;
    case 4010:
        what = "a number, a known name or an operator";
        break;
    case 4011:
        what = "an operator between two operands";
        break;
    case 4012:
        what = "an operator before this";
        break;
    case 4013:
        what = "an operand";
        break;
    case 4014:
        what = "a free word for a variable or a constant: none is left";
        break;
    case 4015:
        what = "a shorter statement: its code does not fit";
        break;
    case 4016:
        what = "a complete expression";
        break;
    case 4022:
        what = "room for a new name: none is left";
        break;
    case 4023:
        what = "a keyword (THEN, DO, END or ])";
        break;
    case 4024:
        what = "a name to declare";
        break;
    case 4025:
        what = "an array dimension";
        break;
    case 4026:
        what = "a known name (a variable) or FOR, IF, WHILE, DISP, RUN, BEGIN";
        break;
    case 4029:
        what = "a program name or a loop variable";
        break;
    default:
        what = "a statement: an assignment, DISP, RUN, IF, FOR or WHILE (the body of FOR, "
               "WHILE, IF and ELSE is one assignment or DISP, or several between BEGIN and END)";
        break;
    }
    if (depth != 0) what = "a ) for every (";
    const std::string where = at >= text.size() ? std::string("at the end of the line")
                                                : "at column " + std::to_string(at + 1) + " [" +
                                                      std::string(text.substr(at, 12)) + "]";
    return where + " the translator expected " + std::string(what);
}

} // namespace

} // namespace korvid::cmdline
