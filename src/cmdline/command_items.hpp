// The command line: its split into a keyword and items (command_split.cpp), the evaluation of
// each item and of a whole line by the expression engine (item_evaluation.cpp, with the
// translations kept for names in kept_items.cpp), what a failed translation is said as
// (item_diagnostics.cpp), the canonical line that the journal holds and the short number texts
// of the dialogs (journal_line.cpp). The items live in CommandItems of the model data area
// (model_area.hpp).
#pragma once

#include "core/postfix_eval.hpp"
#include "core/procedure_cache.hpp"
#include "core/text_utils.hpp"
#include "core/unit_numbers.hpp"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <cstring>
#endif

namespace korvid::cmdline {

inline constexpr int32_t kLineLength = 200; // a command line
inline constexpr int32_t kItemLength = 80;  // one item text
inline constexpr int32_t kCodeCapacity = 200;

// Two item texts of kItemLength characters are the same: compared at once, 16 at a time.
inline bool same_item_text(const char* a, const char* b) {
#if defined(__SSE2__)
    static_assert(kItemLength % 16 == 0);
    return [&]<size_t... k>(std::index_sequence<k...>) {
        const __m128i same = (_mm_cmpeq_epi8(
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k))) &
                              ...);
        return _mm_movemask_epi8(same) == 0xFFFF;
    }(std::make_index_sequence<size_t(kItemLength) / 16>());
#else
    return std::memcmp(a, b, size_t(kItemLength)) == 0;
#endif
}

// Units of the shell.
inline constexpr int32_t kSessionUnit = core::units::kSession, kRecordUnit = core::units::kRecord,
                         kListingUnit = core::units::kListing, kConsoleUnit = core::units::kConsole;

// Procedure code of the last item that PROITE translated (read by LOVARI for VALUE and L).
struct ProcedureCode {
    int32_t length = 0;
    int32_t code[kCodeCapacity] = {};
};
extern ProcedureCode CurrentCode;

// Splits a command line of `length` characters (callers pass 200): upper-cases it in place,
// blanks what follows the first ';', sets Keyword (a blank line keeps the previous one),
// SemicolonPos, ItemCount and each item's text and values. A line that holds '=' gets no items
// unless it begins with "TCF" or is a control line ("#IF A>=1" keeps its condition).
// A tab separates as a blank does. A command's line (not a remark) with text after its ';' is
// refused whole with a counted fault: those items would not be read.
// Returns 0, or -1 when the line holds more than 46 items, an item longer than 80
// characters, or an item that holds '=' after a command's keyword (see set_command_keyword_test): it is then refused whole with a counted fault, before any item is evaluated
// (ItemCount 0), and the caller must not run it. -1 also when the evaluation of an item failed
// (the engine's error is said as a fault of the line): what the items assigned is taken back,
// and the caller must not run the line either; a control line still runs, with the value 0.
int32_t PROCOM(char* line, int32_t length);

// How PROCOM split a line: a function of the line's text alone, so that a line run again (a
// command file's loop) is not split again. Taken only when PROCOM went past the keyword and
// refused nothing for its items (known).
struct LineSplit {
    bool known = false;
    int32_t semi = 0;             // SemicolonPos
    std::string_view::size_type keyword_length = 0;
    char keyword[200];            // the first item (Keyword holds its first 6 characters)
    char keyword6[6];             // Keyword as the split left it
    bool items = false;           // the items were taken (no assignment line)
    int32_t count = 0;
    uint16_t from[46], length[46]; // the items in the line as PROCOM left it
    uint64_t own = 0;              // the items its command reads itself (see below)
    bool statement = false;        // its first word holds '=' (see split_as_statement)
    uint64_t (*own_from)(std::string_view) = nullptr; // who told them
};
// PROCOM, telling how it split the line.
int32_t PROCOM(char* line, int32_t length, LineSplit& split);
// PROCOM of a line split before: line as PROCOM left it then (upper-cased, blank from its ';').
int32_t PROCOM(char* line, const LineSplit& split);

// The items a command reads itself (as text, or as names it looks up), bit k - 1 for item k, by
// its keyword (6 characters): PROCOM evaluates them like any item, but an error of the engine
// there is no fault of the line. The executor installs its keyword table's.
using ItemsReadByCommand = uint64_t (*)(std::string_view keyword6);
void set_items_read_by_command(ItemsReadByCommand items);

// Whether a keyword (6 characters) begins a command line: the executor installs its keyword
// table's, with the main loop's commands and the setup file's extra commands. A line of such a
// keyword whose item holds '=' is refused by PROCOM (-1): split as a statement it would run the
// command on no items at all. Without a test no line is refused so.
using CommandKeywordTest = bool (*)(std::string_view keyword6);
void set_command_keyword_test(CommandKeywordTest test);
// The fault said for item k (its text) of the command of keyword that holds '='.
std::string equals_item_fault(std::string_view keyword, int32_t k, std::string_view text);

// Next item of line after position p (0 = from the start). k: the separator's position (> 0),
// 0 when the item ran to the line's end, -1 when no item is left (item then unchanged). A comma
// inside parentheses does not separate, for at most 10 such commas in the rest of the line.
// item receives the whole item text (callers cut it to their field).
void SELITE(std::string_view line, int32_t p, std::string& item, int32_t& k);

// Evaluates text (n characters; its first 80 are translated) as item i = 1..46: sets ItemText,
// ItemReal (kept when the evaluation fails) and ItemInt. text is changed in place: blanked
// from a ';', upper-cased as far as the translator read. status: the translator's end value,
// negative when the translation failed. An item is a value and never starts a program: code
// holding a program start is not run and the status is negative. i outside 1..46: a message,
// status -1, nothing stored. An evaluation that fails makes the status negative too.
void PROITE(int32_t i, char* text, int32_t n, int32_t& status);

// A whole line evaluated as a statement into item 1 (the executor's fall-through and the main
// loop's lines without a keyword match). As PROITE, except that a program start that the line
// spells out as such (RUN name) may run; only when the whole line translated. A line whose
// translation failed is refused whole: it is not run and the names it declared are not kept.
// A line whose evaluation failed (status negative, evaluation_failed()) keeps nothing it
// assigned before the error.
void evaluate_line(char* line, int32_t n, int32_t& status);
// A statement line is read whole, up to the line's 200 characters (an item of a command holds
// 80). A line that is a number alone ("5"): it assigns nothing, and is said rather than recorded.
bool value_alone(std::string_view text);
// What evaluate_line finds in a line before it translates it, kept by a caller that runs the
// same text again (a command file's loop): the first evaluation fills it, the next take it. It
// holds for that text (and n) alone; a new text needs new facts.
struct LineFacts {
    uint64_t serial = 0; // names the text that filled it; 0: not filled yet
    int32_t semi = -1;   // where its ';' is, -1 for none
    int32_t spelled = 0; // its characters read, up to the last non-blank before the ';'
    core::KeptTranslation translation; // of the text as the whole line is translated
    core::DecodedHint decoded;         // where its code's steps were found last
};
void evaluate_line(char* line, int32_t n, int32_t& status, LineFacts& facts);

// The runner of a command file vouches (from >= 1) that since the last split nothing has written
// the item texts but that split and the evaluations of its items and of its line, so that the
// item texts from item `from` on are blank still: the next split blanks only those before it.
// It holds for that split alone; 0 says nothing is known (every item text is blanked).
namespace detail {
extern int32_t g_blank_from, g_vouched_blank_from;
}
inline void vouch_for_item_texts(int32_t from) { detail::g_vouched_blank_from = from; }
// The first item text that the last split and the evaluations since have left blank.
inline int32_t item_texts_blank_from() { return detail::g_blank_from; }

// The evaluation of the last item or line (PROITE, evaluate_line, an item of PROCOM) failed: the
// expression engine reported an error, said as a fault of the line. Such a line or item has no
// value; what the line assigned before the error has been taken back.
bool evaluation_failed();

// The first word of the line PROCOM split last holds '=' ("X:=2", "RCONST=5"): the line is a
// statement of the expression language, never the command its first six characters spell
// (an assignment to INTEGRAL would otherwise run INTEGR).
bool split_as_statement();

// Item k of the line PROCOM split last was read as an expression. False when its translation
// failed or stopped before the item's end (a name that is not defined, a file name, a remark)
// without an error of its evaluation; true for an empty item and for items out of 1..46.
bool item_translated(int32_t k);

// What the last translation of an item or a line (PROITE, evaluate_line) failed on and where
// ("at column 12 the translator expected a statement: ..."); empty when it succeeded.
std::string translation_error();

// Why text (an item or a line, as typed) does not read as an expression: "FOO is not defined",
// "unknown function SQRT", or where the translator stopped and what it expected; empty when it
// reads. Nothing of the translation is kept.
std::string untranslated_reason(std::string_view text);

// Translates the first n characters of text into procedure code (at most capacity words) over
// the dictionary and commits the names it declared (flag > 0 keeps the words it used even
// without a new name: the function definitions pass their number). The code is returned
// whatever the status (the translator's end value).
void TRAN(char* text, int32_t n, int32_t flag, int32_t* code, int32_t capacity, int32_t& length,
          int32_t& status);

// The model word that n words of procedure code for one expression designate, and its type
// (1 real, 2 integer); type 0 and word 1 when the code names no variable.
void LOVARI(const int32_t* code, int32_t n, int32_t& word, int32_t& type);

// A 4-character label name cut at its first blank, comma or semicolon.
void CITEM(char* name);

// The items joined for the journal: the leading non-blank item texts, left-adjusted, separated
// by commas, at most 200 characters, ended by ';' unless all 46 items are there and fit. fits
// (when given) turns false when a non-blank item found no room.
std::string canonical_items(bool* fits = nullptr);
// The journal's line keeps the items up to the first empty one: those after it that hold text
// are said as dropped (a warning naming each and the line that is kept), so that what was typed
// does not vanish without a word. keyword as WRITEL is given it.
void say_items_dropped(std::string_view keyword);
// keyword exactly as given (trailing blanks kept), one blank, the items without trailing blanks.
std::string canonical_line(std::string_view keyword);

// Shortens the number texts of items first..last as the dialogs record them ("5.000" -> "5",
// "1.2300E+01" -> "1.23E+01", "2.5000E+00" -> "2.50"); values are not touched.
void TPREDUC(int32_t first, int32_t last);

// The control keywords of command files, as the split takes a keyword (6 characters, upper
// case, blank-padded): whether the line's first item is a condition, and whether a line of the
// keyword that holds names and numbers only is quiet (its output held, see line_cache.hpp).
struct ControlKeyword {
    std::string_view key6;
    bool condition = false;
    bool quiet = false;
};
inline constexpr ControlKeyword kControlKeywords[] = {
    {"#GOTO ", false, true}, {"#LABEL", false, true}, {"#LOOP ", false, true},
    {"#IF   ", true, false}, {"#ELSEI", true, false}, {"#ELSE ", false, true},
    {"#ENDIF", false, true},
};
// The control keyword that key6 is, or nullptr.
constexpr const ControlKeyword* find_control_keyword(std::string_view key6) {
    for (const ControlKeyword& c : kControlKeywords)
        if (key6 == c.key6) return &c;
    return nullptr;
}
// The keyword (6 characters, upper case, blank-padded) is one of the control keywords.
bool control_keyword(std::string_view key6);
// The keyword is that of a control line whose first item is a condition (#IF, #ELSEI). Asked of
// every line with items: it compares the conditions' keywords alone.
constexpr bool condition_keyword(std::string_view key6) {
    return [&]<size_t... k>(std::index_sequence<k...>) {
        return ((kControlKeywords[k].condition && key6 == kControlKeywords[k].key6) || ...);
    }(std::make_index_sequence<std::size(kControlKeywords)>());
}
// The line's keyword as the split takes it: its first item's first 6 characters, upper case,
// blank-padded.
std::string line_keyword(std::string_view line);
// The line's keyword is a control keyword.
bool control_line(std::string_view line);
// A line (upper case, blank from its ';') with the keyword key6 that the split gives no items:
// one that holds '=' is a statement, unless it is a column-function line (it begins with TCF)
// or a control line ("#IF A>=1" keeps its condition).
bool keeps_no_items(std::string_view line, std::string_view key6);

// "NAME:=value" that sets model word `word` (kind 1 real, 2 integer) to the value it holds: the
// value written so that the expression language reads back the same number.
std::string value_assignment(std::string_view name, int32_t word, int32_t kind);

// Trailing blanks dropped: the one of core, named here for the layers that stand on this one.
using core::trim_right;

} // namespace korvid::cmdline
