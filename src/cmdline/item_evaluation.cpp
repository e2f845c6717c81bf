// The evaluation of an item or a whole line by the expression engine: the code-name words set
// first, the translation (or the one kept for the text), the run, and what a failure takes back.
#include "cmdline/command_items.hpp"
#include "cmdline/item_state.hpp"
#include "cmdline/kept_items.hpp"

#include "core/builtin_functions.hpp"
#include "core/catalogue.hpp"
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
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace korvid::cmdline {

ProcedureCode CurrentCode;

namespace items {
LastTranslation g_last;
bool g_evaluation_failed = false;
} // namespace items

using namespace korvid::core;
using namespace korvid::cmdline::items;

namespace {

// The last number given to a line's facts (LineFacts::serial).
uint64_t g_line_facts = 0;

// The code-name words: runs of model words whose names evaluate to their codes 1, 2, ... in each
// run, set again before every evaluation.
struct CodeNameRun {
    int32_t first, count;
};
// TEMP, UX, ...; PIPE2D, ...; ENA, ...; UVP, ..., and the exchangers CHEV, STUB, HAIR.
constexpr CodeNameRun kDofKindNames{kDofCodeWords, kDofSlots};
constexpr CodeNameRun kElementKindNames{kKindCodeWords, kElementKinds};
constexpr CodeNameRun kEParameterNames{kEparCodeWords, kEparNames};
constexpr CodeNameRun kFlowFormNames{kMethodCodeWords, TYPNAM.count};
constexpr CodeNameRun kCodeNameRuns[] = {kDofKindNames, kElementKindNames, kEParameterNames,
                                         kFlowFormNames};

void set_code_name_words() {
    static constexpr auto kCounts = [] {
        std::array<float, 30> c{};
        for (size_t i = 0; i < c.size(); ++i) c[i] = static_cast<float>(i + 1);
        return c;
    }();
    static_assert(sizeof(Word) == sizeof(float));
    static_assert(
        std::all_of(std::begin(kCodeNameRuns), std::end(kCodeNameRuns),
                    [](const CodeNameRun& r) { return r.count <= int32_t(kCounts.size()); }));
    for (const CodeNameRun& run : kCodeNameRuns)
        std::memcpy(area_words() + run.first, kCounts.data(), size_t(run.count) * sizeof(float));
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
    for (const CodeNameRun& run : kCodeNameRuns)
        if (w >= run.first && w < run.first + run.count) return true;
    return false;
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
    template <class Test> bool wrote_any(Test is_one) const { return log_.wrote_any(is_one); }

  private:
    AssignmentLog log_;
    AssignmentLog* outer_;
};

// One evaluation: text (n characters) read as item i, or as a whole line into item 1.
struct Evaluation {
    int32_t i;
    char* text;
    int32_t n;
    Reading reading;
    int32_t& status; // receives the translator's end value, negative when the evaluation failed
    // The command reads the item itself as text: an error of its evaluation is no fault.
    bool quiet = false;
    // The item's translation, kept from before, that stands in for translating it.
    const KeptItem* kept = nullptr;
    // Receives the translation made (its length -1 when its code is too long to keep).
    KeptItem* made = nullptr;
    // What is known of the line's text before it is translated (a whole line only).
    LineFacts* facts = nullptr;
};

// Ends the text at its first ';' (blanked to the end) and gives the characters that are read,
// up to the last non-blank within m. A line whose facts are known is not searched again; a line
// read for the first time leaves its facts.
int32_t end_of_text(const Evaluation& e, int32_t m) {
    char* const text = e.text;
    const int32_t n = e.n;
    LineFacts* const facts = e.facts;
    if (facts && facts->serial != 0) {
        if (facts->semi >= 0) std::memset(text + facts->semi, ' ', size_t(n - facts->semi));
        return facts->spelled;
    }
    // Only the characters up to the last non-blank can hold the ';' that ends the text.
    size_t filled = filled_length(text, size_t(std::max(n, 0)));
    char* semi = static_cast<char*>(std::memchr(text, ';', filled));
    if (semi) {
        std::memset(semi, ' ', size_t(text + n - semi));
        filled = filled_length(text, size_t(semi - text));
    }
    const int32_t spelled =
        static_cast<int32_t>(filled <= size_t(m) ? filled : filled_length(text, size_t(m)));
    if (facts)
        *facts = {++g_line_facts, semi ? static_cast<int32_t>(semi - text) : -1, spelled, {}, {}};
    return spelled;
}

// The translator changes the case of what it reads; a text item (a file or problem name, a
// remark, a label) stays as the user typed it. The text as typed is also what an error of the
// translation tells of. The same line's text is there still when no other came since.
void keep_text_as_typed(const Evaluation& e, int32_t m) {
    const uint64_t same = e.facts ? e.facts->serial : 0;
    if (same == 0 || g_last.facts != same || g_last.length != size_t(m))
        copy_text(g_last.text, e.text, m);
    g_last.facts = same;
    g_last.length = size_t(m);
}

// The text's code into CurrentCode, translated or taken from the kept translation, with the
// translator's end value in e.status. For a whole line, what its translation declared.
DictionaryTranslation translate(const Evaluation& e, int32_t m, int32_t spelled) {
    char* const text = e.text;
    int32_t& status = e.status;
    DictionaryTranslation line;
    if (e.kept) {
        CurrentCode.length = e.kept->length;
        std::copy_n(e.kept->code, e.kept->length, CurrentCode.code);
        status = e.kept->status;
        EvalStatus[1] = e.kept->translated;
    } else if (e.reading == Reading::Condition) {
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
    } else if (e.reading == Reading::Line) {
        line =
            translate_over_dictionary(text, m, CurrentCode.code, kCodeCapacity, CurrentCode.length,
                                      status, e.facts ? &e.facts->translation : nullptr);
        // g_last.text holds this text as typed: only a translation that changed it puts it back.
        if (!line.text_as_given) copy_text(text, g_last.text, m);
        if (EvalStatus[1] == 0 && status >= 0)
            if (const int32_t idle = line.idle >= 0
                                         ? line.idle
                                         : idle_statements(CurrentCode.code, CurrentCode.length))
                report_idle_statements(std::string_view(text, size_t(m)), idle);
    } else {
        TRAN(text, m, 0, CurrentCode.code, kCodeCapacity, CurrentCode.length, status);
        copy_text(text, g_last.text, m);
    }
    g_last.status = EvalStatus[1];
    return line;
}

// The translation just made, for the caller to keep (its length -1 when its code is too long).
void hand_over_translation(KeptItem& made, int32_t status) {
    made.status = status;
    made.translated = EvalStatus[1];
    made.length =
        CurrentCode.length >= 0 && CurrentCode.length <= KeptItem::kCode ? CurrentCode.length : -1;
    if (made.length > 0) std::copy_n(CurrentCode.code, made.length, made.code);
}

// Runs CurrentCode into v, which an evaluation that fails leaves as it was: code that is one
// expression as TINQ runs it, with the steps looked for where the same text found them last.
void run_code(const Evaluation& e, float& v) {
    DecodedHint* const hint = e.facts ? &e.facts->decoded : e.kept ? &e.kept->decoded : nullptr;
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
}

// Runs the translation where it may run. The translator may stop early without an error; a
// program starts only from a line that it read to its last character.
void run_translation(const Evaluation& e, const DictionaryTranslation& line, int32_t spelled,
                     float& v) {
    int32_t& status = e.status;
    const bool read_whole = status >= spelled;
    if (starts_program(CurrentCode) && !(e.reading == Reading::Line && read_whole)) {
        message(kMsgError, e.reading == Reading::Line
                               ? " RUN refused: the line does not read as a program start"
                               : " RUN refused: a command item is a value, not a program start");
        status = status < 0 ? status : -std::max(status, 1);
    } else if (e.reading != Reading::Line) {
        run_code(e, v);
    } else if (status >= 0 && !read_whole) {
        // The translator stopped before the line's end without an error: the rest would be
        // dropped without a word ("TIME 1,2" reads TIME alone). Nothing of the line runs.
        status = -std::max(status, 1);
    } else if (status >= 0) {
        // A line that is refused (its translation failed) is not journalled, so nothing of it
        // may take effect: neither the names it declared before the fault nor the statements
        // it ran up to there.
        commit_translation(line.count, line.used, 0);
        run_code(e, v);
    }
}

void evaluate(const Evaluation& e) {
    const int32_t i = e.i;
    int32_t& status = e.status;
    if (i < 1 || i > kMaxItems) {
        fio::write_line(kConsoleUnit,
                        fio::fmt("(' ERROR: command item',I6,' is not in 1..46')", i));
        status = -1;
        return;
    }
    set_code_name_words();
    g_code_words_hold = false;
    // A line is translated whole (it holds at most 200 characters); an item has 80.
    const int32_t m = std::clamp(e.n, 0, e.reading == Reading::Line ? kLineLength : kItemLength);
    const int32_t spelled = end_of_text(e, m);
    keep_text_as_typed(e, m);
    const DictionaryTranslation line = translate(e, m, spelled);
    if (e.made) hand_over_translation(*e.made, status);
    float v = ItemReal(i);
    g_evaluation_failed = false;
    {
        // An error of the engine is said with what it was evaluating.
        const EvaluationScope scope(e.reading == Reading::Line ? 0 : i, Keyword.view(),
                                    std::string_view(e.text, size_t(m)), e.quiet);
        run_translation(e, line, spelled, v);
    }
    // An item or a line whose evaluation failed has no value: a prompt asks for it again and
    // a line that needs it is refused.
    if (g_evaluation_failed) status = status < 0 ? status : -std::max(status, 1);
    ItemText.set(std::string_view(e.text, size_t(std::min(m, kItemLength))), i);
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
    if (kept.translated < 0) copy_text(g_last.text, text, kItemLength);
    g_last.facts = 0;
    g_last.length = size_t(kItemLength);
    CurrentCode.length = kept.length;
    std::copy_n(kept.code, kept.length, CurrentCode.code);
    status = kept.status;
    g_last.status = kept.translated;
    EvalStatus[1] = 0;
    g_evaluation_failed = false;
    std::memcpy(ItemText.ptr(i), text, size_t(kItemLength));
    g_blank_from = std::max(g_blank_from, i + 1);
    store_value(i, real ? word.r : static_cast<float>(double(word.i)));
    return true;
}

} // namespace

// The items found are evaluated, each in turn: item k is line(from[k]..) of length[k]
// characters; own tells the items that the command reads itself.
int32_t items::evaluate_items(const char* line, const uint16_t* from, const uint16_t* length,
                              int32_t count, uint64_t own) {
    const bool condition = condition_keyword(Keyword.view());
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
        // An item its command reads itself (an expression it runs row by row, a name it looks
        // up) sets nothing when the line is split: what its evaluation assigned is taken back.
        std::optional<LoggedAssignments> own_log;
        if (quiet) own_log.emplace();
        const Reading reading = ItemCount == 1 && condition ? Reading::Condition : Reading::Item;
        if (const KeptItem* kept = kept_item(buf, reading)) {
            if (!evaluate_kept_read(ItemCount, buf, status, *kept))
                evaluate({ItemCount, buf, kItemLength, reading, status, quiet, kept});
        } else if (split_vouched() && single_name(buf)) {
            const int32_t names = NameTable.NNAMES, used = NameTable.NUSED;
            KeptItem made{};
            evaluate({ItemCount, buf, kItemLength, reading, status, quiet, nullptr, &made});
            keep_item(buf, reading, names, used, made);
        } else {
            evaluate({ItemCount, buf, kItemLength, reading, status, quiet});
        }
        if (own_log) {
            own_log->end();
            own_log->take_back();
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

void PROITE(int32_t i, char* text, int32_t n, int32_t& status) {
    evaluate({i, text, n, Reading::Item, status});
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
    if (g_last.facts != facts.serial) g_last.facts = 0;
    g_last.length = size_t(kLineLength);
    g_last.status = EvalStatus[1];
    float v = ItemReal(1);
    g_evaluation_failed = false;
    {
        const EvaluationScope scope(0, Keyword.view(), std::string_view(line, size_t(kLineLength)),
                                    false);
        commit_translation(t.count, t.used, 0);
        float value = 0.0f;
        // The kept translation names its code: it stays as it is while it is kept.
        TINE(CurrentCode.code + 2, length - 2, TFUW, value, facts.decoded, facts.translation.kept,
             facts.translation.forgotten);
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
    evaluate({1, line, n, Reading::Line, status, false, nullptr, nullptr, facts});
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

bool value_alone(std::string_view text) {
    text = trim_right(text);
    if (const size_t semi = text.find(';'); semi != std::string_view::npos)
        text = trim_right(text.substr(0, semi));
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    text = text.substr(first);
    // A number: digits with a point, a sign and an exponent, and nothing else.
    bool digit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
            continue;
        }
        if (c == '.' ||
            ((c == '+' || c == '-') && (i == 0 || text[i - 1] == 'E' || text[i - 1] == 'e')))
            continue;
        if ((c == 'E' || c == 'e') && digit && i + 1 < text.size()) continue;
        return false;
    }
    return digit;
}

bool evaluation_failed() { return g_evaluation_failed; }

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

} // namespace korvid::cmdline
