// Command-line split, item evaluation, the canonical journal line and short number texts.
#include "cmdline/command_items.hpp"

#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "core/dictionary.hpp"
#include "core/messages.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_interp.hpp"
#include "core/procedure_translate.hpp"
#include "core/text_utils.hpp"
#include "platform/fio/units.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvid::shell {

using namespace korvid::core;

ProcedureCode CurrentCode;

namespace {

// EvalStatus(1) as the last translation of an item or line left it: the interpreter that runs
// the code after it uses the word too.
int32_t g_translation_status = 0;
std::string g_translated; // the text it translated

constexpr int32_t kMaxParenCommas = 10;

// Names of DOF kinds, element kinds, EPAR names and flow formulations evaluate to their codes.
void set_code_name_words() {
    for (int32_t i = 1; i <= 30; ++i) setr(10 + i, static_cast<float>(i));
    for (int32_t i = 1; i <= 19; ++i) setr(70 + i, static_cast<float>(i));
    for (int32_t i = 1; i <= 28; ++i) setr(90 + i, static_cast<float>(i));
    for (int32_t i = 1; i <= 13; ++i) setr(120 + i, static_cast<float>(i));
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

void store_value(int32_t i, float v) {
    ItemReal(i) = v;
    ItemInt(i) = std::fabs(v) <= 1.0e6f ? static_cast<int32_t>(std::floor(v + 0.5f)) : 0;
}

enum class Reading { Item, Line, Condition };

// What a translation would commit: the name count and the free pointer it returned.
struct Translated {
    int32_t count = 0, used = 0;
};

Translated translate(char* text, int32_t n, int32_t* code, int32_t capacity, int32_t& length,
                     int32_t& status) {
    Dictionary& d = NameTable;
    open_translation(d.NNAMES);
    DictionaryWork work{d.VARNAM, d.VARWRK, kNameLength, d.NNAMES, kMaxNames};
    int32_t used = kUserVarFirst + d.NUSED;
    length = 0;
    TRANSQ(text, n, 0, work, used, kUserVarLast, capacity, length, code, status);
    return {work.count, used};
}

void evaluate(int32_t i, char* text, int32_t n, Reading reading, int32_t& status) {
    if (i < 1 || i > kMaxItems) {
        fio::write_line(kConsoleUnit,
                        fio::fmt("(' ERROR: command item',I6,' is not in 1..46')", i));
        status = -1;
        return;
    }
    set_code_name_words();
    Translated line;
    if (char* semi = static_cast<char*>(std::memchr(text, ';', size_t(n))))
        std::memset(semi, ' ', size_t(text + n - semi));
    // A line is translated whole (it holds at most 200 characters); an item has 80.
    const int32_t m = std::min(n, reading == Reading::Line ? kLineLength : kItemLength);
    // The translator changes the case of what it reads; a text item (a file or problem name, a
    // remark, a label) stays as the user typed it.
    const std::string typed(text, size_t(m));
    if (reading == Reading::Condition) {
        // In parentheses the text is an expression, where '=' compares: a condition such as
        // A=1 must not assign.
        char wrapped[kItemLength + 2];
        const std::string_view t = trim_right(std::string_view(text, size_t(m)));
        std::memset(wrapped, ' ', sizeof wrapped);
        wrapped[0] = '(';
        std::copy(t.begin(), t.end(), wrapped + 1);
        wrapped[t.size() + 1] = ')';
        TRAN(wrapped, static_cast<int32_t>(t.size()) + 2, 0, CurrentCode.code, kCodeCapacity,
             CurrentCode.length, status);
    } else if (reading == Reading::Line) {
        line = translate(text, m, CurrentCode.code, kCodeCapacity, CurrentCode.length, status);
    } else {
        TRAN(text, m, 0, CurrentCode.code, kCodeCapacity, CurrentCode.length, status);
    }
    g_translation_status = EvalStatus[1];
    g_translated = typed;
    std::copy(typed.begin(), typed.end(), text);
    float v = ItemReal(i); // an evaluation that fails leaves it as it was
    // The translator may stop early without an error; a program starts only from a line that
    // it read to its last character.
    const int32_t spelled =
        static_cast<int32_t>(trim_right(std::string_view(text, size_t(m))).size());
    if (starts_program(CurrentCode) && !(reading == Reading::Line && status >= spelled)) {
        message(kMsgError, reading == Reading::Line
                               ? " RUN refused: the line does not read as a program start"
                               : " RUN refused: a command item is a value, not a program start");
        status = status < 0 ? status : -std::max(status, 1);
    } else if (reading != Reading::Line) {
        TINQ(CurrentCode.code, CurrentCode.length, TFUW, v, kListingUnit);
    } else if (status >= 0) {
        // A line that is refused (its translation failed) is not journalled, so nothing of it
        // may take effect: neither the names it declared before the fault nor the statements
        // it ran up to there.
        commit_translation(line.count, line.used, 0);
        TINQ(CurrentCode.code, CurrentCode.length, TFUW, v, kListingUnit);
    }
    ItemText.set(std::string_view(text, size_t(std::min(m, kItemLength))), i);
    store_value(i, v);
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

std::string value_assignment(std::string_view name, int32_t word, int32_t kind) {
    std::string text(trim_right(name));
    text += ":=";
    if (kind != 1) return text + std::to_string(geti(word));
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, getr(word));
    for (const char* c = b; c != r.ptr; ++c) text += *c == 'e' ? 'E' : *c;
    return text;
}

std::string translation_error() {
    const int32_t v = -g_translation_status;
    if (v <= 0) return {};
    const int32_t code = v % 10000;
    const std::string_view text = trim_right(g_translated);
    // The translator reports the last character it could read; the fault is at the next one.
    size_t at = std::min(size_t(v / 10000), text.size());
    while (at < text.size() && text[at] == ' ') ++at;
    // A word it began to read and could not take is shown whole.
    const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    while (at > 0 && at < text.size() && word(text[at]) && word(text[at - 1])) --at;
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

std::string_view trim_right(std::string_view s) {
    const size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

void SELITE(std::string_view line, int32_t p, std::string& item, int32_t& k) {
    const int32_t L = static_cast<int32_t>(line.size());
    int32_t i = std::max(p, 0) + 1;
    while (i <= L && line[size_t(i - 1)] == ' ') ++i;
    // An item cannot begin in the last character of the line.
    if (i >= L) {
        k = -1;
        return;
    }
    std::string rest(line.substr(size_t(i - 1)));
    if (rest.find('(') != std::string::npos) {
        int32_t depth = 0, hidden = 0;
        for (char& c : rest) {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (c == ',' && depth > 0 && hidden < kMaxParenCommas) {
                c = ':';
                ++hidden;
            }
        }
    }
    int32_t m = 1000;
    for (char sep : {' ', ';', ','}) {
        const size_t f = rest.find(sep);
        if (f != std::string::npos) m = std::min(m, static_cast<int32_t>(f) + 1);
    }
    // The hidden commas were only masked in the copy: the item is taken from the line itself.
    if (m == 1000) {
        item.assign(line.substr(size_t(i - 1)));
        k = 0;
        return;
    }
    k = i + m - 1;
    item = k > i ? std::string(line.substr(size_t(i - 1), size_t(k - i))) : std::string();
}

int32_t PROCOM(char* line, int32_t length) {
    const int32_t L = std::min(kLineLength, std::max(1, length));
    new_command_line();
    for (int32_t i = 1; i <= kMaxItems; ++i) ItemText.set("", i);
    ItemCount = 0;
    TUPC(L, line, line);
    std::string_view text(line, size_t(L));
    const size_t at = text.find(';');
    const int32_t semi = at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
    SemicolonPos = semi;
    if (semi > 0) std::memset(line + semi, ' ', size_t(L - semi));

    std::string item;
    int32_t k = 0;
    SELITE(text, 0, item, k);
    if (k < 0) return 0;
    Keyword.set(item);
    if (text.substr(0, 3) != "TCF" && text.find('=') != std::string_view::npos &&
        !control_keyword(Keyword.view()))
        return 0;
    const bool condition = Keyword.view() == "#IF   " || Keyword.view() == "#ELSEI";

    // All items are found before any is evaluated, so that a line that is refused for too many
    // items has changed nothing (an item may assign a variable).
    // An item longer than its field would run cut short, and the journal would keep the cut
    // item: such a line is refused as well.
    std::vector<std::string> items;
    while (k > 0) {
        SELITE(text, k, item, k);
        if (k < 0) break;
        items.push_back(std::string(trim_right(item)));
    }
    if (static_cast<int32_t>(items.size()) > kMaxItems) {
        report_fault(fio::fmt("(' ERROR: ',I4,' items; a command line holds at most 46. "
                              "The line is not executed.')",
                              static_cast<int32_t>(items.size())));
        return -1;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].size() <= size_t(kItemLength)) continue;
        report_fault(" ERROR: item " + std::to_string(i + 1) + " of " +
                     std::string(trim_right(Keyword.view())) + " (" + items[i].substr(0, 16) +
                     "...) has " + std::to_string(items[i].size()) +
                     " characters; an item holds at most " + std::to_string(kItemLength) +
                     ". The line is not executed.");
        return -1;
    }
    for (const std::string& it : items) {
        char buf[kItemLength];
        std::memset(buf, ' ', sizeof buf);
        std::memcpy(buf, it.data(), it.size());
        ItemCount = ItemCount + 1;
        int32_t status = 0;
        evaluate(ItemCount, buf, kItemLength,
                 ItemCount == 1 && condition ? Reading::Condition : Reading::Item, status);
    }
    return 0;
}

void PROITE(int32_t i, char* text, int32_t n, int32_t& status) {
    evaluate(i, text, n, Reading::Item, status);
}

void evaluate_line(char* line, int32_t n, int32_t& status) {
    evaluate(1, line, n, Reading::Line, status);
}

void TRAN(char* text, int32_t n, int32_t flag, int32_t* code, int32_t capacity, int32_t& length,
          int32_t& status) {
    const Translated t = translate(text, n, code, capacity, length, status);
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
    }
}

} // namespace korvid::shell
