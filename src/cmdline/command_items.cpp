// Command-line split, item evaluation, the canonical journal line and short number texts.
#include "cmdline/command_items.hpp"

#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_cache.hpp"
#include "core/procedure_interp.hpp"
#include "core/procedure_translate.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvid::cmdline {

using namespace korvid::core;

ProcedureCode CurrentCode;
int32_t detail::g_blank_from = 1, detail::g_vouched_blank_from = 0;

namespace {

// EvalStatus(1) as the last translation of an item or line left it: the interpreter that runs
// the code after it uses the word too.
int32_t g_translation_status = 0;
char g_translated[kLineLength]; // the text it translated
size_t g_translated_length = 0;
// The facts (LineFacts::serial) of the line g_translated holds, 0 when not known; and the last
// number given to a line's facts.
uint64_t g_translated_facts = 0, g_line_facts = 0;
// The evaluation of the last item or line failed (an error of the expression engine).
bool g_evaluation_failed = false;
// Items of the line PROCOM split last whose translation failed, one bit per item.
uint64_t g_untranslated = 0;

constexpr int32_t kMaxParenCommas = 10;
constexpr uint64_t kBlanks8 = 0x2020202020202020ull; // eight blanks read as one word

// The item texts from this one on are blank as the last split left them (see
// vouch_for_item_texts), and the vouch of the runner for the next split.
int32_t& g_blank_from = detail::g_blank_from;
int32_t& g_vouched_blank_from = detail::g_vouched_blank_from;

// Blanks the item texts of a line (46 x 80 characters) in wide stores: a fill of a known size
// becomes a string instruction that stores a word at a time.
void blank_item_texts(char* at) {
    if (const int32_t from = std::exchange(g_vouched_blank_from, 0);
        from >= 1 && from <= kMaxItems) {
#if defined(__SSE2__)
        // Mostly one item text or two: in stores of 16 characters (an item is five).
        static_assert(kItemLength % 16 == 0);
        const __m128i blanks = _mm_set1_epi8(' ');
        const auto one_text = [&](char* text) {
            [&]<size_t... k>(std::index_sequence<k...>) {
                (_mm_storeu_si128(reinterpret_cast<__m128i*>(text + 16 * k), blanks), ...);
            }(std::make_index_sequence<size_t(kItemLength) / 16>());
        };
        for (int32_t k = 0; k < from - 1; ++k) one_text(at + size_t(kItemLength) * size_t(k));
#else
        std::memset(at, ' ', size_t(kItemLength) * size_t(from - 1));
#endif
        return;
    }
    constexpr size_t n = size_t(kItemLength) * size_t(kMaxItems);
#if defined(__SSE2__)
    static_assert(n % 16 == 0);
    const __m128i blanks = _mm_set1_epi8(' ');
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 16), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 32), blanks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i + 48), blanks);
    }
    for (; i < n; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), blanks);
#else
    std::memset(at, ' ', n);
#endif
}

// Names of DOF kinds, element kinds, EPAR names and flow formulations evaluate to their codes
// (1, 2, ... in each family), set again before every evaluation.
void set_code_name_words() {
    static constexpr auto kCounts = [] {
        std::array<float, 30> c{};
        for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<float>(i + 1);
        return c;
    }();
    static_assert(sizeof(Word) == sizeof(float));
    const auto put = [](int32_t after, size_t n) {
        std::memcpy(area_words() + after + 1, kCounts.data(), n * sizeof(float));
    };
    put(10, 30);
    put(70, 19);
    put(90, 28);
    put(120, 13);
}

// The code-name words hold the codes set_code_name_words gives them, as a straight evaluation of
// a vouched line left them (it wrote none of them), and no doubt has been said since: the lines
// run between vouched lines of a command file (none that is not vouched, or a doubt is said)
// write no model word. Any other evaluation may write any word.
bool g_code_words_hold = false;
uint64_t g_code_words_doubts = 0;

void put_code_name_words() {
    if (g_code_words_hold && dictionary_vouched() && g_code_words_doubts == dictionary_doubts())
        return;
    set_code_name_words();
}

void code_words_hold(bool hold) {
    g_code_words_hold = hold;
    g_code_words_doubts = dictionary_doubts();
}

bool code_name_word(int32_t w) {
    return (w >= 11 && w <= 40) || (w >= 71 && w <= 89) || (w >= 91 && w <= 118) ||
           (w >= 121 && w <= 133);
}

// Copies m characters of a text; a line's or an item's length in fixed steps that need no call.
void copy_text(char* to, const char* from, int32_t m) {
    if (m == kLineLength)
        std::memcpy(to, from, size_t(kLineLength));
    else if (m == kItemLength)
        std::memcpy(to, from, size_t(kItemLength));
    else
        std::memcpy(to, from, size_t(m));
}

// Words each procedure opcode takes, 0 for an unknown one.
int32_t op_words(const int32_t* code, int32_t pc, int32_t length) {
    switch (code[pc]) {
    case kPcEval:
        return pc + 1 < length ? 2 + std::max(code[pc + 1], 0) : 0;
    case kPcJumpUnless:
    case kPcJump:
        return 2;
    case kPcTraceOn:
    case kPcTraceOff:
    case kPcPushLimit:
    case kPcPopLimit:
        return 1;
    case kPcDisplay:
    case kPcStore:
    case kPcIncrement:
    case kPcDecrement:
        return 3;
    case kPcLoopTest:
    case kPcRun:
        return 4;
    case kPcDisplayText:
        return pc + 1 < length ? 2 + (std::clamp(code[pc + 1], 0, kMostDisplayLabel) + 3) / 4 : 0;
    default:
        return 0;
    }
}

bool starts_program(const ProcedureCode& c) {
    for (int32_t pc = 0; pc < c.length;) {
        if (c.code[pc] == kPcRun) return true;
        const int32_t n = op_words(c.code, pc, c.length);
        if (n == 0) return false; // the interpreter stops there as well
        pc += n;
    }
    return false;
}

// The value and its nearest integer (halves up); 0 for a value beyond a million.
void store_value(int32_t i, float v) {
    ItemReal(i) = v;
    int32_t rounded = 0;
    if (std::fabs(v) <= 1.0e6f) {
        // floor(v + 0.5) without a call: the cut toward zero, one less below a negative fraction.
        const float t = v + 0.5f;
        rounded = static_cast<int32_t>(t);
        if (static_cast<float>(rounded) > t) --rounded;
    }
    ItemInt(i) = rounded;
}

enum class Reading { Item, Line, Condition };

// The assignments of an evaluation, logged so that a failure can take them back. The log holds
// a line's first assignments in place, so a command file's assignment lines take no memory.
class LoggedAssignments {
  public:
    LoggedAssignments() : outer_(std::exchange(g_assignment_log, &log_)) {}
    ~LoggedAssignments() { end(); }
    LoggedAssignments(const LoggedAssignments&) = delete;
    LoggedAssignments& operator=(const LoggedAssignments&) = delete;
    // The assignments are no longer logged here (call once, before take_back).
    void end() { g_assignment_log = outer_; }
    void take_back() { log_.take_back(); }
    template <class Test>
    bool wrote_any(Test is_one) const {
        return log_.wrote_any(is_one);
    }

  private:
    AssignmentLog log_;
    AssignmentLog* outer_;
};

ItemsReadByCommand g_items_read = nullptr;

// The translation of an item that is one name (a label, the name of a loop): in a command file's
// loop the same name would be translated again at every pass, and a name that is not defined
// would fail again. A name stores no constant, so what its translation leaves is a function of
// the dictionary alone: it is kept and given again while the runner has vouched for every split
// since (between its quiet lines only their translations and commits touch the dictionary, and
// those count their changes) and the dictionary counted no change. Its code runs every time.
struct KeptItem {
    static constexpr int32_t kCode = 16;
    char text[kItemLength];
    Reading reading;
    uint64_t changes;
    int32_t names, used;
    int32_t status, translated; // and EvalStatus(1) as the translation left them
    int32_t length;
    int32_t code[kCode];
    mutable DecodedHint decoded; // where its code's steps were found last
};
// quiet: the command reads the item itself as text; an error of its evaluation is no fault.
// kept: the item's translation, kept from before, that stands in for translating it; made
// receives the translation made (its length -1 when its code is too long to keep).
void evaluate(int32_t i, char* text, int32_t n, Reading reading, int32_t& status,
              bool quiet = false, const KeptItem* kept = nullptr, KeptItem* made = nullptr,
              LineFacts* facts = nullptr) {
    if (i < 1 || i > kMaxItems) {
        fio::write_line(kConsoleUnit,
                        fio::fmt("(' ERROR: command item',I6,' is not in 1..46')", i));
        status = -1;
        return;
    }
    set_code_name_words();
    g_code_words_hold = false;
    DictionaryTranslation line;
    // A line is translated whole (it holds at most 200 characters); an item has 80.
    const int32_t m = std::clamp(n, 0, reading == Reading::Line ? kLineLength : kItemLength);
    // The characters that are read, up to the last non-blank.
    int32_t spelled = 0;
    if (facts && facts->serial != 0) {
        if (facts->semi >= 0) std::memset(text + facts->semi, ' ', size_t(n - facts->semi));
        spelled = facts->spelled;
    } else {
        // Only the characters up to the last non-blank can hold the ';' that ends the text.
        size_t filled = filled_length(text, size_t(std::max(n, 0)));
        char* semi = static_cast<char*>(std::memchr(text, ';', filled));
        if (semi) {
            std::memset(semi, ' ', size_t(text + n - semi));
            filled = filled_length(text, size_t(semi - text));
        }
        spelled = static_cast<int32_t>(filled <= size_t(m) ? filled
                                                           : filled_length(text, size_t(m)));
        if (facts)
            *facts = {++g_line_facts, semi ? static_cast<int32_t>(semi - text) : -1, spelled, {},
                      {}};
    }
    // The translator changes the case of what it reads; a text item (a file or problem name, a
    // remark, a label) stays as the user typed it. The text as typed is also what an error of
    // the translation tells of. The same line's text is there still when no other came since.
    const uint64_t same = facts ? facts->serial : 0;
    if (same == 0 || g_translated_facts != same || g_translated_length != size_t(m))
        copy_text(g_translated, text, m);
    g_translated_facts = same;
    g_translated_length = size_t(m);
    if (kept) {
        CurrentCode.length = kept->length;
        std::copy_n(kept->code, kept->length, CurrentCode.code);
        status = kept->status;
        EvalStatus[1] = kept->translated;
    } else if (reading == Reading::Condition) {
        // In parentheses the text is an expression, where '=' compares: a condition such as
        // A=1 must not assign.
        char wrapped[kItemLength + 2];
        const std::string_view t(text, size_t(spelled));
        std::memset(wrapped, ' ', sizeof wrapped);
        wrapped[0] = '(';
        std::copy(t.begin(), t.end(), wrapped + 1);
        wrapped[t.size() + 1] = ')';
        TRAN(wrapped, static_cast<int32_t>(t.size()) + 2, 0, CurrentCode.code, kCodeCapacity,
             CurrentCode.length, status);
    } else if (reading == Reading::Line) {
        line =
            translate_over_dictionary(text, m, CurrentCode.code, kCodeCapacity, CurrentCode.length,
                                      status, facts ? &facts->translation : nullptr);
        // g_translated holds this text as typed: only a translation that changed it puts it back.
        if (!line.text_as_given) copy_text(text, g_translated, m);
        if (EvalStatus[1] == 0 && status >= 0)
            if (const int32_t idle = line.idle >= 0
                                         ? line.idle
                                         : idle_statements(CurrentCode.code, CurrentCode.length))
                report_idle_statements(std::string_view(text, size_t(m)), idle);
    } else {
        TRAN(text, m, 0, CurrentCode.code, kCodeCapacity, CurrentCode.length, status);
        copy_text(text, g_translated, m);
    }
    g_translation_status = EvalStatus[1];
    if (made) {
        made->status = status;
        made->translated = EvalStatus[1];
        made->length = CurrentCode.length >= 0 && CurrentCode.length <= KeptItem::kCode
                           ? CurrentCode.length
                           : -1;
        if (made->length > 0) std::copy_n(CurrentCode.code, made->length, made->code);
    }
    float v = ItemReal(i); // an evaluation that fails leaves it as it was
    // The translator may stop early without an error; a program starts only from a line that
    // it read to its last character.
    const auto read_whole = [&] { return status >= spelled; };
    g_evaluation_failed = false;
    // An error of the engine is said with what it was evaluating.
    const EvaluationScope scope(reading == Reading::Line ? 0 : i, Keyword.view(),
                                std::string_view(text, size_t(m)), quiet);
    const auto run = [&] {
        // Code that is one expression, as TINQ runs it, with the steps looked for where the
        // same text found them last.
        DecodedHint* const hint = facts ? &facts->decoded : kept ? &kept->decoded : nullptr;
        const int32_t length = CurrentCode.length;
        if (hint && length >= 2 && CurrentCode.code[0] == kPcEval &&
            CurrentCode.code[1] == length - 2) {
            float value = 0.0f;
            TINE(CurrentCode.code + 2, length - 2, TFUW, value, *hint);
            if (EvalStatus[1] == 0) v = value;
        } else {
            TINQ(CurrentCode.code, length, TFUW, v, kListingUnit);
        }
        g_evaluation_failed = EvalStatus[1] != 0;
    };
    if (starts_program(CurrentCode) && !(reading == Reading::Line && read_whole())) {
        message(kMsgError, reading == Reading::Line
                               ? " RUN refused: the line does not read as a program start"
                               : " RUN refused: a command item is a value, not a program start");
        status = status < 0 ? status : -std::max(status, 1);
    } else if (reading != Reading::Line) {
        run();
    } else if (status >= 0 && !read_whole()) {
        // The translator stopped before the line's end without an error: the rest would be
        // dropped without a word ("TIME 1,2" reads TIME alone). Nothing of the line runs.
        status = -std::max(status, 1);
    } else if (status >= 0) {
        // A line that is refused (its translation failed) is not journalled, so nothing of it
        // may take effect: neither the names it declared before the fault nor the statements
        // it ran up to there.
        commit_translation(line.count, line.used, 0);
        run();
    }
    // An item or a line whose evaluation failed has no value: a prompt asks for it again and
    // a line that needs it is refused.
    if (g_evaluation_failed) status = status < 0 ? status : -std::max(status, 1);
    ItemText.set(std::string_view(text, size_t(std::min(m, kItemLength))), i);
    g_blank_from = std::max(g_blank_from, i + 1);
    store_value(i, v);
}

// The evaluation of an item (80 characters of text, which the split cut before any ';') whose
// translation was kept and is one operand, read from a word: its value is the word's, as the
// evaluator would take it, without the code being run. It leaves what evaluate leaves with the
// kept translation. False, with nothing done, for any other item and for a word that holds no
// number the evaluator takes (whose error evaluate says).
bool evaluate_kept_read(int32_t i, const char* text, int32_t& status, const KeptItem& kept) {
    const int32_t* const c = kept.code;
    if (kept.length != 5 || c[0] != kPcEval || c[1] != 3 || c[4] != 0 || i < 1 || i > kMaxItems)
        return false;
    const int32_t w = static_cast<int32_t>(0u - static_cast<uint32_t>(c[2])), kind = c[3];
    if (c[2] >= 0 || !valid_word(w)) return false;
    const bool real = kind == 1 || kind < 1 || kind > 8; // as the evaluator reads kinds
    if (!real && kind != 2) return false;
    const Word word = area_words()[w];
    if (real && !(std::fabs(double(word.r)) <= double(std::numeric_limits<float>::max())))
        return false;
    put_code_name_words();
    code_words_hold(true); // a read writes no word
    // The text translated is read only to tell what a failed translation failed on.
    if (kept.translated < 0) copy_text(g_translated, text, kItemLength);
    g_translated_facts = 0;
    g_translated_length = size_t(kItemLength);
    CurrentCode.length = kept.length;
    std::copy_n(kept.code, kept.length, CurrentCode.code);
    status = kept.status;
    g_translation_status = kept.translated;
    EvalStatus[1] = 0;
    g_evaluation_failed = false;
    std::memcpy(ItemText.ptr(i), text, size_t(kItemLength));
    g_blank_from = std::max(g_blank_from, i + 1);
    store_value(i, real ? word.r : static_cast<float>(double(word.i)));
    return true;
}

// Item text i; the zero words of an area that no line has been split into yet read as blanks.
std::string item_text(int32_t i) {
    std::string t(ItemText.view(i));
    std::replace(t.begin(), t.end(), '\0', ' ');
    return t;
}

} // namespace

bool control_keyword(std::string_view key6) {
    static constexpr std::string_view kControl[] = {"#GOTO ", "#LABEL", "#LOOP ", "#IF   ",
                                                    "#ELSEI", "#ELSE ", "#ENDIF"};
    for (std::string_view c : kControl)
        if (key6 == c) return true;
    return false;
}

std::string line_keyword(std::string_view line) {
    std::string key;
    const size_t b = line.find_first_not_of(' ');
    if (b != std::string_view::npos) {
        const size_t e = line.find_first_of(" ,;", b);
        key = line.substr(b,
                          std::min<size_t>((e == std::string_view::npos ? line.size() : e) - b, 6));
    }
    key.resize(6, ' ');
    TUPC(6, key.data(), key.data());
    return key;
}

bool control_line(std::string_view line) { return control_keyword(line_keyword(line)); }

bool keeps_no_items(std::string_view line, std::string_view key6) {
    return line.substr(0, 3) != "TCF" && line.find('=') != std::string_view::npos &&
           !control_keyword(key6);
}

std::string value_assignment(std::string_view name, int32_t word, int32_t kind) {
    std::string text(trim_right(name));
    text += ":=";
    if (kind != 1) return text + std::to_string(geti(word));
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, getr(word));
    for (const char* c = b; c != r.ptr; ++c) text += *c == 'e' ? 'E' : *c;
    return text;
}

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
    static constexpr std::string_view kStatementWords[] = {
        "INTEGER", "INT", "REAL", "WHILE", "WHIL", "DO",   "IF",  "THEN",
        "BEGIN",   "END", "DON",  "DOFF",  "FOR",  "DISP", "RUN", "ELSE"};
    if (std::find(std::begin(kStatementWords), std::end(kStatementWords), name) !=
        std::end(kStatementWords))
        return {};
    if (find_name(name) != 0) return {};
    while (end < text.size() && text[end] == ' ') ++end;
    if (end < text.size() && text[end] == '(') return "unknown function " + name;
    return name + " is not defined";
}

std::string describe_failure(std::string_view text, int32_t status_word);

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
    if (g_translation_status >= 0) return {};
    return describe_failure(trim_right(std::string_view(g_translated, g_translated_length)),
                            g_translation_status);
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

namespace {

// SELITE with the item as a view into the line.
void select_item(std::string_view line, int32_t p, std::string_view& item, int32_t& k) {
    const int32_t L = static_cast<int32_t>(line.size());
    int32_t i = std::max(p, 0) + 1;
    // The blanks that pad a line are passed eight at a time.
    while (i + 7 <= L) {
        uint64_t w;
        std::memcpy(&w, line.data() + (i - 1), 8);
        if (w != kBlanks8) break;
        i += 8;
    }
    while (i <= L && line[size_t(i - 1)] == ' ') ++i;
    // An item cannot begin in the last character of the line.
    if (i >= L) {
        k = -1;
        return;
    }
    // The first separator: a blank, a ';' or a ',' (a separator from the 1000th character on is
    // not looked for). A comma at a depth of parentheses above 0 does not separate, for at most
    // 10 such commas, counted from the item's start.
    const std::string_view rest = line.substr(size_t(i - 1));
    constexpr size_t kFarthest = 999;
    size_t at = std::string_view::npos;
    int32_t depth = 0, hidden = 0;
    for (size_t j = 0; j < rest.size() && j < kFarthest; ++j) {
        const char c = rest[j];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth > 0 && hidden < kMaxParenCommas) {
            ++hidden;
        } else if (c == ' ' || c == ';' || c == ',') {
            at = j;
            break;
        }
    }
    if (at == std::string_view::npos) {
        item = rest;
        k = 0;
        return;
    }
    k = i + static_cast<int32_t>(at);
    item = rest.substr(0, at);
}

} // namespace

void SELITE(std::string_view line, int32_t p, std::string& item, int32_t& k) {
    std::string_view found;
    select_item(line, p, found, k);
    if (k >= 0) item.assign(found);
}

namespace {

constexpr int32_t kKeptItems = 8;
std::array<KeptItem, kKeptItems> g_kept_items;
int32_t g_kept_item_count = 0, g_kept_item_next = 0;
// The runner vouched for the split that runs now (see vouch_for_item_texts).
bool g_split_vouched = false;

// The text is one name and blanks: a failed translation of it stored no constant.
bool single_name(const char* text) {
    const std::string_view t = trim_right(std::string_view(text, size_t(kItemLength)));
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '$'))
        return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '$' || c == '_';
    });
}

// The kept translation of item text read as reading, or nullptr.
const KeptItem* kept_item(const char* text, Reading reading) {
    if (!g_split_vouched) return nullptr;
    for (int32_t k = 0; k < g_kept_item_count; ++k) {
        const KeptItem& kept = g_kept_items[size_t(k)];
        if (kept.reading != reading || !same_item_text(kept.text, text)) continue;
        if (kept.changes != dictionary_changes() || kept.names != NameTable.NNAMES ||
            kept.used != NameTable.NUSED)
            return nullptr;
        return &kept;
    }
    return nullptr;
}

// Item text, translated afresh as reading (made) while the dictionary held names and used
// words: kept when nothing of the translation was kept in the dictionary.
void keep_item(const char* text, Reading reading, int32_t names, int32_t used,
               const KeptItem& made) {
    if (NameTable.NNAMES != names || NameTable.NUSED != used || made.length < 0) return;
    int32_t k = 0;
    while (k < g_kept_item_count && (g_kept_items[size_t(k)].reading != reading ||
                                     std::memcmp(g_kept_items[size_t(k)].text, text,
                                                 size_t(kItemLength)) != 0))
        ++k;
    if (k == g_kept_item_count) {
        if (g_kept_item_count < kKeptItems) {
            ++g_kept_item_count;
        } else {
            k = g_kept_item_next;
            g_kept_item_next = (g_kept_item_next + 1) % kKeptItems;
        }
    }
    KeptItem& kept = g_kept_items[size_t(k)];
    kept = made;
    std::memcpy(kept.text, text, sizeof kept.text);
    kept.reading = reading;
    kept.changes = dictionary_changes();
    kept.names = names;
    kept.used = used;
}

// What PROCOM does first to every line: what the last line left goes.
void begin_split() {
    new_command_line();
    g_split_vouched = g_vouched_blank_from >= 1 && g_vouched_blank_from <= kMaxItems;
    if (!g_split_vouched) g_kept_item_count = 0;
    static_assert(ItemText.len == kItemLength && ItemText.count == kMaxItems);
    blank_item_texts(ItemText.ptr(1));
    g_blank_from = 1;
    ItemCount = 0;
    g_untranslated = 0;
    g_evaluation_failed = false;
}

// The items found are evaluated, each in turn: item k is line(from[k]..) of length[k]
// characters; own tells the items that the command reads itself.
int32_t evaluate_items(const char* line, const uint16_t* from, const uint16_t* length,
                       int32_t count, uint64_t own) {
    const bool condition = Keyword.view() == "#IF   " || Keyword.view() == "#ELSEI";
    // An item whose evaluation fails leaves the line without a value it needs: what the items
    // before it assigned is taken back and the line is refused (a control line goes on with
    // the value 0, the value of a condition that is not a number).
    LoggedAssignments log;
    bool failed = false;
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view it(line + from[i], length[i]);
        char buf[kItemLength];
        std::memset(buf, ' ', sizeof buf);
        std::memcpy(buf, it.data(), it.size());
        ItemCount = ItemCount + 1;
        int32_t status = 0;
        const bool quiet = (own >> i) & 1u;
        const Reading reading =
            ItemCount == 1 && condition ? Reading::Condition : Reading::Item;
        if (const KeptItem* kept = kept_item(buf, reading)) {
            if (!evaluate_kept_read(ItemCount, buf, status, *kept))
                evaluate(ItemCount, buf, kItemLength, reading, status, quiet, kept);
        } else if (g_split_vouched && single_name(buf)) {
            const int32_t names = NameTable.NNAMES, used = NameTable.NUSED;
            KeptItem made{};
            evaluate(ItemCount, buf, kItemLength, reading, status, quiet, nullptr, &made);
            keep_item(buf, reading, names, used, made);
        } else {
            evaluate(ItemCount, buf, kItemLength, reading, status, quiet);
        }
        failed = failed || (g_evaluation_failed && !quiet);
        // An item read only in part (the translator stopped before its end) is no value either.
        const bool unread = status < 0 || status < static_cast<int32_t>(it.size());
        if (unread && !g_evaluation_failed && !it.empty()) g_untranslated |= uint64_t(1) << i;
    }
    log.end();
    g_evaluation_failed = failed;
    if (!failed) return 0;
    log.take_back();
    return control_keyword(Keyword.view()) ? 0 : -1;
}

// The items that the command of the keyword reads itself.
uint64_t items_read_by(std::string_view keyword) {
    return g_items_read ? g_items_read(keyword) : 0;
}

} // namespace

int32_t PROCOM(char* line, int32_t length) {
    LineSplit split;
    return PROCOM(line, length, split);
}

int32_t PROCOM(char* line, int32_t length, LineSplit& split) {
    split.known = false;
    const int32_t L = std::min(kLineLength, std::max(1, length));
    begin_split();
    std::string_view text(line, size_t(L));
    // Only the characters up to the last non-blank can change case or hold a separator.
    const std::string_view filled = trim_right(text);
    TUPC(static_cast<int32_t>(filled.size()), line, line);
    const size_t at = filled.find(';');
    const int32_t semi = at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
    SemicolonPos = semi;
    if (semi > 0) std::memset(line + semi, ' ', size_t(L - semi));

    std::string_view item;
    int32_t k = 0;
    select_item(text, 0, item, k);
    if (k < 0) return 0;
    Keyword.set(item);
    std::memcpy(split.keyword6, Keyword.ptr(1), sizeof split.keyword6);
    split.semi = semi;
    split.keyword_length = std::min(item.size(), sizeof split.keyword);
    std::memcpy(split.keyword, item.data(), split.keyword_length);
    split.items = false;
    split.count = 0;
    if (keeps_no_items(filled, Keyword.view())) {
        split.known = true;
        return 0;
    }

    // All items are found before any is evaluated, so that a line that is refused for too many
    // items has changed nothing (an item may assign a variable).
    // An item longer than its field would run cut short, and the journal would keep the cut
    // item: such a line is refused as well.
    // Views into the line, which stays as it is until they have been evaluated.
    std::array<std::string_view, kMaxItems> items;
    int32_t count = 0;
    while (k > 0) {
        select_item(text, k, item, k);
        if (k < 0) break;
        if (count < kMaxItems) items[size_t(count)] = trim_right(item);
        ++count;
    }
    if (count > kMaxItems) {
        report_fault(fio::fmt("(' ERROR: ',I4,' items; a command line holds at most 46. "
                              "The line is not executed.')",
                              count));
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view it = items[size_t(i)];
        if (it.size() <= size_t(kItemLength)) continue;
        report_fault(" ERROR: item " + std::to_string(i + 1) + " of " +
                     std::string(trim_right(Keyword.view())) + " (" +
                     std::string(it.substr(0, 16)) +
                     "...) has " + std::to_string(it.size()) +
                     " characters; an item holds at most " + std::to_string(kItemLength) +
                     ". The line is not executed.");
        return -1;
    }
    split.items = true;
    split.count = count;
    for (int32_t i = 0; i < count; ++i) {
        split.from[i] = static_cast<uint16_t>(items[size_t(i)].data() - line);
        split.length[i] = static_cast<uint16_t>(items[size_t(i)].size());
    }
    split.own = count > 0 ? items_read_by(Keyword.view()) : 0;
    split.own_from = g_items_read;
    split.known = true;
    return evaluate_items(line, split.from, split.length, count, split.own);
}

int32_t PROCOM(char* line, const LineSplit& split) {
    begin_split();
    SemicolonPos = split.semi;
    std::memcpy(Keyword.ptr(1), split.keyword6, sizeof split.keyword6);
    if (!split.items) return 0;
    const uint64_t own = split.own_from == g_items_read || split.count == 0
                             ? split.own
                             : items_read_by(Keyword.view());
    return evaluate_items(line, split.from, split.length, split.count, own);
}

void PROITE(int32_t i, char* text, int32_t n, int32_t& status) {
    evaluate(i, text, n, Reading::Item, status);
}

namespace {

// The whole-line evaluation of a line whose facts were filled, when the translation kept for
// its text is at hand and is one expression that reads the whole line, leaves its text as it
// is and holds no idle statement: it is run straight, leaving what evaluate leaves then. False,
// with nothing done, otherwise.
[[gnu::always_inline]] inline bool evaluate_kept_line(char* line, int32_t n, int32_t& status,
                                                     LineFacts& facts) {
    if (facts.serial == 0 || n != kLineLength) return false;
    // What evaluate does before it translates, done again whether or not the translation kept
    // is taken (the same writes of the same values).
    put_code_name_words();
    if (facts.semi >= 0) std::memset(line + facts.semi, ' ', size_t(n - facts.semi));
    DictionaryTranslation t;
    if (!take_plain_kept_translation(CurrentCode.code, CurrentCode.length, status,
                                     facts.translation, facts.spelled, t))
        return false;
    const int32_t length = CurrentCode.length;
    LoggedAssignments log;
    // The text translated is read only to tell what a failed translation failed on: this one
    // does not fail, and the next that may copies it.
    if (g_translated_facts != facts.serial) g_translated_facts = 0;
    g_translated_length = size_t(kLineLength);
    g_translation_status = EvalStatus[1];
    float v = ItemReal(1);
    g_evaluation_failed = false;
    {
        const EvaluationScope scope(0, Keyword.view(), std::string_view(line, size_t(kLineLength)),
                                    false);
        commit_translation(t.count, t.used, 0);
        float value = 0.0f;
        // The kept translation names its code: it stays as it is while it is kept.
        TINE(CurrentCode.code + 2, length - 2, TFUW, value, facts.decoded,
             facts.translation.kept, facts.translation.forgotten);
        if (EvalStatus[1] == 0) v = value;
        g_evaluation_failed = EvalStatus[1] != 0;
    }
    code_words_hold(!log.wrote_any(code_name_word));
    if (g_evaluation_failed) status = status < 0 ? status : -std::max(status, 1);
    std::memcpy(ItemText.ptr(1), line, size_t(kItemLength));
    g_blank_from = std::max(g_blank_from, 2);
    store_value(1, v);
    log.end();
    if (g_evaluation_failed) log.take_back();
    return true;
}

[[gnu::noinline]] void evaluate_whole_line(char* line, int32_t n, int32_t& status,
                                           LineFacts* facts) {
    LoggedAssignments log;
    evaluate(1, line, n, Reading::Line, status, false, nullptr, nullptr, facts);
    log.end();
    if (g_evaluation_failed) log.take_back();
}

} // namespace

void evaluate_line(char* line, int32_t n, int32_t& status) {
    evaluate_whole_line(line, n, status, nullptr);
}

void evaluate_line(char* line, int32_t n, int32_t& status, LineFacts& facts) {
    if (!evaluate_kept_line(line, n, status, facts)) evaluate_whole_line(line, n, status, &facts);
}

bool evaluation_failed() { return g_evaluation_failed; }


void set_items_read_by_command(ItemsReadByCommand items) { g_items_read = items; }

bool item_translated(int32_t k) {
    return k < 1 || k > kMaxItems || (g_untranslated & (uint64_t(1) << (k - 1))) == 0;
}

void TRAN(char* text, int32_t n, int32_t flag, int32_t* code, int32_t capacity, int32_t& length,
          int32_t& status) {
    const DictionaryTranslation t =
        translate_over_dictionary(text, n, code, capacity, length, status);
    commit_translation(t.count, t.used, flag);
}

void LOVARI(const int32_t* code, int32_t n, int32_t& word, int32_t& type) {
    word = 1;
    type = 0;
    if (n < 5 || code[0] != kPcEval) return;
    const int32_t m = code[1];
    if (m + 2 > n) return;
    if (m == 3 && code[2] < 0) {
        word = -code[2];
        type = code[3];
        return;
    }
    if (m == 5 && code[2] < 0 && code[4] < 0) {
        const int32_t w1 = -code[2];
        if (!valid_word(w1)) return;
        const float x = code[3] == 1 ? getr(w1) : static_cast<float>(geti(w1));
        const float index = std::floor(x - 0.5f);
        if (!(std::fabs(index) < 1.0e9f)) return;
        word = static_cast<int32_t>(index) + -code[4];
        type = code[5] - 2;
        return;
    }
    // Only an expression whose last step reads an array element (operand word, then the
    // array's kind 3 or 4) designates a word; for any other the status word 2 is stale.
    const int32_t kind = code[n - 2];
    if (code[n - 3] >= 0 || (kind != 3 && kind != 4)) return;
    float v = 0.0f;
    EvalStatus[2] = 0;
    TINE(code + 2, m, TFUW, v);
    if (EvalStatus[1] != 0 || !valid_word(EvalStatus[2])) return;
    type = kind - 2;
    word = EvalStatus[2];
}

void CITEM(char* name) {
    bool cut = false;
    for (int i = 0; i < 4; ++i) {
        cut = cut || name[i] == ' ' || name[i] == ',' || name[i] == ';';
        if (cut) name[i] = ' ';
    }
}

std::string canonical_items(bool* fits) {
    std::string line(size_t(kLineLength), ' ');
    int32_t p = 0;
    bool stopped = false;
    if (fits) *fits = true;
    for (int32_t i = 1; i <= kMaxItems; ++i) {
        const std::string text = item_text(i);
        std::string_view t = text;
        const size_t lead = t.find_first_not_of(' ');
        t = lead == std::string_view::npos ? std::string_view() : trim_right(t.substr(lead));
        const int32_t l = static_cast<int32_t>(t.size());
        if (l == 0 || p + l > kLineLength) {
            if (fits) *fits = l == 0;
            stopped = true;
            break;
        }
        if (p > 0) line[size_t(p - 1)] = ',';
        line.replace(size_t(p), size_t(l), t);
        p += l + 1;
    }
    if (stopped) {
        p = std::max(1, p);
        if (p <= kLineLength) line[size_t(p - 1)] = ';';
    }
    return std::string(trim_right(line));
}

std::string canonical_line(std::string_view keyword) {
    std::string line(keyword);
    line += ' ';
    line += canonical_items();
    return line;
}

void TPREDUC(int32_t first, int32_t last) {
    first = std::max(first, 1);
    last = std::min(last, kMaxItems);
    for (int32_t i = first; i <= last; ++i) {
        const std::string text = item_text(i);
        std::string_view v = text;
        const size_t lead = v.find_first_not_of(' ');
        std::string t(lead == std::string_view::npos ? std::string_view()
                                                     : trim_right(v.substr(lead)));
        if (t == ".000" || t == "0.000") {
            t.assign(1, '0');
        } else if (t.size() == 5 && t.compare(1, 4, ".000") == 0) {
            t.resize(1);
        } else {
            // At most two zeros just before the exponent letter, one at a time.
            for (int pass = 0; pass < 2; ++pass) {
                const size_t z = t.find("0E");
                if (z == std::string::npos || z == 0) break;
                t.erase(z, 1);
            }
        }
        const size_t e = t.find("E+00");
        if (e != std::string::npos && e > 0) t.erase(e, 4);
        ItemText.set(t, i);
        g_blank_from = std::max(g_blank_from, i + 1);
    }
}

} // namespace korvid::cmdline
