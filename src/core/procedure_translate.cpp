// Table-driven top-down translation of procedure texts; each terminal match may run one
// semantic action that emits procedure code.
#include "core/procedure_translate.hpp"

#include "core/expr_translate.hpp"
#include "core/postfix_eval.hpp"
#include "core/procedure_interp.hpp"
#include "core/statement_words.hpp"
#include "core/text_utils.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <string>
#include <cstring>
#include <string_view>

namespace korvid::core {

namespace {

// Terminal symbols 1..18 are keywords; the others are items and expressions.
enum Symbol : int8_t {
    kINTEGER = 1,
    kREAL,
    kWHILE,
    kDO,
    kIF,
    kTHEN,
    kBEGIN,
    kEND,
    kOPEN,
    kCLOSE,
    kCOMMA,
    kDON,
    kDOFF,
    kFOR,
    kEQUALS,
    kDISP,
    kRUN,
    kELSE,
    kProgram = 19,
    kLoopVar = 20,
    kDeclared = 21,
    kDimension = 23,
    kStatement = 24,
    kExpression = 25,
};

struct Item {
    int8_t symbol; // > 0 terminal, <= 0 nonterminal
    int8_t action;
};
struct Rule {
    int8_t left;
    int8_t count;
    Item items[5];
};

// The grammar, tried in this order for a given left side.
constexpr Rule kRules[34] = {
    {-1, 3, {{kINTEGER, 6}, {-3, 0}, {-1, 0}}},
    {-1, 3, {{kREAL, 5}, {-3, 0}, {-1, 0}}},
    {-1, 5, {{kWHILE, 1}, {kExpression, 0}, {kDO, 2}, {-6, 0}, {-2, 3}}},
    {-1, 5, {{kIF, 0}, {kExpression, 0}, {kTHEN, 2}, {-6, 0}, {-2, 4}}},
    {-1, 2, {{kStatement, 0}, {-2, 0}}},
    {-1, 2, {{kDON, 7}, {-2, 0}}},
    {-1, 3, {{kDISP, 0}, {-8, 0}, {-2, 0}}},
    {-1, 5, {{kFOR, 0}, {-7, 0}, {kDO, 13}, {-6, 0}, {-2, 14}}},
    {-1, 3, {{kRUN, 0}, {kProgram, 15}, {-2, 0}}},
    {-2, 5, {{kFOR, 0}, {-7, 0}, {kDO, 13}, {-6, 0}, {-2, 14}}},
    {-2, 2, {{kDON, 7}, {-2, 0}}},
    {-2, 3, {{kDISP, 0}, {-8, 0}, {-2, 0}}},
    {-2, 2, {{kDOFF, 8}, {-2, 0}}},
    {-2, 5, {{kWHILE, 1}, {kExpression, 0}, {kDO, 2}, {-6, 0}, {-2, 3}}},
    {-2, 5, {{kIF, 0}, {kExpression, 0}, {kTHEN, 2}, {-6, 0}, {-2, 4}}},
    {-2, 3, {{kELSE, 16}, {-6, 0}, {-2, 17}}},
    {-2, 4, {{kBEGIN, 0}, {-1, 0}, {kEND, 0}, {-2, 0}}},
    {-2, 2, {{kStatement, 0}, {-2, 0}}},
    {-2, 3, {{kRUN, 0}, {kProgram, 15}, {-2, 0}}},
    {-2, 0, {}},
    {-3, 2, {{kDeclared, 0}, {-4, 0}}},
    {-4, 4, {{kOPEN, 0}, {kDimension, 0}, {kCLOSE, 0}, {-5, 0}}},
    {-4, 2, {{kCOMMA, 0}, {-3, 0}}},
    {-4, 0, {}},
    {-5, 2, {{kCOMMA, 0}, {-3, 0}}},
    {-5, 0, {}},
    {-6, 3, {{kBEGIN, 0}, {-1, 0}, {kEND, 0}}},
    {-6, 1, {{kStatement, 0}}},
    {-6, 2, {{kDISP, 0}, {-8, 0}}},
    {-7, 5, {{kLoopVar, 0}, {kEQUALS, 0}, {kExpression, 11}, {kCOMMA, 0}, {kExpression, 12}}},
    {-8, 2, {{kExpression, 9}, {-9, 0}}},
    {-9, 2, {{kCOMMA, 0}, {-8, 0}}},
    {-9, 0, {}},
    {-1, 2, {{kExpression, 0}, {-2, 0}}},
};

constexpr int kMaxPending = 20;
constexpr size_t kItemLength = 8; // names of declarations and loops (the dictionary's length)
constexpr int kMaxControl = 20;

// Outcome of matching one terminal: 0 matched; > 0 not there (a code); < 0 an error that
// already holds its position. Fatal errors (a capacity reached) end the translation even
// where a failed match would only mean that a rule does not apply.
struct Outcome {
    int32_t code = 0;
    bool fatal = false;
};

bool program_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '.' ||
           c == '-';
}

struct Procedure {
    char* text;
    int32_t last;
    DictionaryWork& dict;
    int32_t& used;
    int32_t last_word;
    int32_t capacity;
    int32_t* code;
    int32_t len = 0;
    int32_t pos = 0;
    int32_t furthest = 0;
    int32_t control[kMaxControl] = {};
    int ncontrol = 0;
    int32_t decl_type = 1;
    int32_t declared = 0;                 // entry of the last declared name
    int32_t loop_word = 0, loop_kind = 0; // the FOR loop variable
    int32_t span_first = 0;               // first character of the last expression
    int32_t span_last = 0;                // and its last
    char program[12] = {};
    int32_t if_jump_end = -1; // code length right after the jump that ends an IF body
    TranslationTrace trace = {};

    std::string_view view() const { return {text, static_cast<size_t>(last)}; }

    Outcome error(int32_t code_, bool fatal = true) const {
        return {-(code_ + 10000 * pos), fatal};
    }

    void reach(int32_t p) {
        pos = p;
        furthest = std::max(furthest, p);
    }

    bool code_full = false; // why the last emit or push failed

    bool emit(std::initializer_list<int32_t> words) {
        code_full = len + static_cast<int32_t>(words.size()) > capacity;
        if (code_full) return false;
        for (int32_t w : words) code[len++] = w;
        return true;
    }

    bool push_control(int32_t v) {
        if (ncontrol >= kMaxControl) return false;
        control[ncontrol++] = v;
        return true;
    }

    // Whether a known name, written whole, and ":=" (or the "=" that assigns where a statement
    // begins) come next: an assignment, whatever keyword the name begins with (INTEGRAL:=2
    // declares nothing, FORCE=1 starts no loop).
    bool assignment_ahead() const {
        char ch;
        int32_t p;
        TAKCH_(view(), last, pos, ch, p);
        if (p == 0) return false;
        char name[kItemLength];
        std::memset(name, ' ', sizeof name);
        int32_t at = p;
        for (size_t n = 0; at <= last && is_name_char(text[at - 1]); ++at, ++n) {
            if (n == kItemLength) return false;
            name[n] = text[at - 1];
        }
        if (at == p || exact_entry(name) == 0) return false;
        while (at <= last && text[at - 1] == ' ') ++at;
        if (at <= last && text[at - 1] == ':')
            for (++at; at <= last && text[at - 1] == ' ';) ++at;
        return at <= last && text[at - 1] == '=';
    }
    static bool is_name_char(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_';
    }

    // A keyword at the position; the character after it is not examined, except after RUN.
    Outcome keyword(int symbol) {
        const StatementKeyword& k = kStatementKeywords[symbol];
        if ((k.begins || symbol == kELSE) && assignment_ahead()) return {4023};
        int32_t found = 0, end = 0;
        for (const std::string_view form : {k.full, k.brief}) {
            int32_t n = static_cast<int32_t>(form.size());
            if (n == 0) continue;
            TSS(view(), last, pos, form, 1, n, n, found, end);
            if (found) break;
        }
        if (!found) return {4023};
        if (symbol == kRUN && !run_written_as_such(end)) return {4023};
        reach(end);
        return {};
    }

    // A program start only where RUN stands as a word of its own: the three letters together,
    // then a blank. Keyword matching elsewhere skips blanks and looks at no character after the
    // keyword, which could turn ordinary text into a program start.
    bool run_written_as_such(int32_t end) const {
        int32_t first = end - 2;
        char ch;
        int32_t p;
        TAKCH_(view(), last, pos, ch, p);
        return p == first && std::memcmp(text + first - 1, "RUN", 3) == 0 && end + 1 <= last &&
               text[end] == ' ';
    }

    // Item reader positions: after an item ended by a separator, the character before it.
    int32_t item_end(int32_t k_pos, int32_t cls) const { return cls == 0 ? k_pos : k_pos - 1; }

    Outcome program_name() {
        char item[12];
        int32_t k, cls, ipos;
        TAKITM(view(), last, pos, " ", 13, 12, k, cls, item, ipos);
        if (k == 0) return {4029};
        int32_t end = item_end(ipos, cls);
        // The whole name must have been read (it ends at a blank or the text's end) and may
        // hold no path or command characters.
        bool whole = end + 1 > last || text[end] == ' ';
        bool plain = item[0] != '.' && item[0] != '-';
        for (int i = 0; i < k; ++i) plain = plain && program_name_char(item[i]);
        if (!whole || !plain) return {4029};
        std::memcpy(program, item, 12);
        reach(end);
        return {};
    }

    // Entry whose name equals the 8-character item exactly, 0 when none.
    int32_t exact_entry(const char* item) const {
        for (int32_t e = 1; e <= dict.count; ++e)
            if (std::memcmp(dict.names + (e - 1) * dict.length, item, kItemLength) == 0) return e;
        return 0;
    }

    // A name item of at most 8 characters, ended by a character of set, within 9 characters;
    // its length (0: none) and the position to go on from.
    int32_t name_item(std::string_view set, char* item, int32_t& end) const {
        int32_t k, cls, ipos;
        TAKITM(view(), last, pos, set, 9, 8, k, cls, item, ipos);
        end = item_end(ipos, cls);
        return k;
    }

    Outcome loop_variable() {
        char item[8];
        int32_t end;
        if (name_item(" =", item, end) == 0) return {4029};
        int32_t e = exact_entry(item);
        // Only a scalar can count: a function's number or an array is no word to step.
        if (e == 0 || (dict.pairs[2 * e - 1] != 1 && dict.pairs[2 * e - 1] != 2)) return {4026};
        loop_word = dict.pairs[2 * e - 2];
        loop_kind = dict.pairs[2 * e - 1];
        reach(end);
        return {};
    }

    void mark_exhausted() { used = last_word + 1; }

    Outcome declared_name() {
        char item[8];
        int32_t end;
        if (name_item(" ,(", item, end) == 0) return {4024};
        int32_t e = exact_entry(item);
        if (e == 0) {
            if (dict.count >= dict.max_names) return error(4022);
            e = ++dict.count;
            std::memcpy(dict.names + (e - 1) * dict.length, item, kItemLength);
        }
        reach(end);
        if (used + 1 > last_word) {
            mark_exhausted();
            return error(4014);
        }
        ++used;
        dict.pairs[2 * e - 2] = used;
        dict.pairs[2 * e - 1] = decl_type;
        declared = e;
        return {};
    }

    Outcome dimension() {
        int32_t n, st;
        TAKI(view(), last, pos, n, st);
        // A dimension below 1 would hand out words already taken.
        if (st <= 0 || n < 1) return {4025};
        reach(st);
        if (int64_t(used) + n - 1 > last_word) {
            mark_exhausted();
            return error(4014);
        }
        used += n - 1;
        dict.pairs[2 * declared - 1] = decl_type + 2;
        return {};
    }

    Outcome expression(bool assign) {
        int32_t avail = capacity - len - 2;
        if (avail < 1) return error(4015);
        NameView names{{dict.names, size_t(dict.max_names) * size_t(dict.length)},
                       dict.pairs,
                       dict.count,
                       dict.length};
        ConstantPool pool{used + 1, last_word, used};
        int32_t n = 0, end = 0;
        TRANSL(view(), assign ? last : -last, pos, names, pool, avail, n, code + len + 2, end,
               " ,[]", &span_first);
        trace.constants_written = std::max(trace.constants_written, pool.written);
        if (end == 0) return {4027}; // nothing but blanks and comments: no expression
        int32_t status = EvalStatus[1];
        if (status < 0) {
            int32_t err = -((-status) % 10000);
            furthest = std::max(furthest, (-status) / 10000);
            if (err == kErrPoolFull) mark_exhausted();
            return {status, err == kErrPoolFull || err == kErrCodeFull};
        }
        used = pool.used;
        span_last = end;
        code[len] = kPcEval;
        code[len + 1] = n;
        len += n + 2;
        reach(end);
        return {};
    }

    Outcome statement() {
        char ch;
        int32_t p, found, end;
        TAKCH_(view(), last, pos, ch, p);
        if (p == 0) return {4026};
        // The name is read with its blanks skipped, as the expression's names are: after C:=T,
        // the text E M P is the name EMP, which begins no statement unless it is defined.
        TSI(view(), last, p - 1, {dict.names, size_t(dict.count) * size_t(dict.length)},
             dict.count, dict.length, dict.length, found, end);
        if (found == 0) return {4026};
        return expression(true);
    }

    Outcome match(int symbol) {
        if (symbol <= kELSE) return keyword(symbol);
        switch (symbol) {
        case kProgram:
            return program_name();
        case kLoopVar:
            return loop_variable();
        case kDeclared:
            return declared_name();
        case kDimension:
            return dimension();
        case kStatement:
            return statement();
        case kExpression:
            return expression(false);
        default:
            return {4027};
        }
    }

    // The DISP label: the expression's first 8 characters, ended by a blank or ",".
    void label(char* out) const {
        std::memset(out, ' ', 8);
        for (int32_t i = 0; i < 8 && span_first + i <= last; ++i) {
            char c = text[span_first + i - 1];
            if (c == ' ' || c == ',') break;
            out[i] = c;
        }
    }

    Outcome action(int a) {
        bool ok = true;
        int32_t top = ncontrol > 0 ? control[ncontrol - 1] : 0;
        switch (a) {
        case 0:
            break;
        case 1:
            ok = push_control(len + 1);
            break;
        case 2:
            ok = emit({kPcJumpUnless, 0}) && push_control(len);
            break;
        case 3:
            if (ncontrol < 2) return error(4027);
            ok = emit({kPcJump, control[ncontrol - 2]});
            if (ok) {
                code[top - 1] = len + 1;
                ncontrol -= 2;
            }
            break;
        case 4:
            if (ncontrol < 1) return error(4027);
            ok = emit({kPcJump, len + 3});
            if (ok) {
                code[top - 1] = len + 1;
                --ncontrol;
                if_jump_end = len;
            }
            break;
        case 5:
            decl_type = 1;
            break;
        case 6:
            decl_type = 2;
            break;
        case 7:
            ok = emit({kPcTraceOn});
            break;
        case 8:
            ok = emit({kPcTraceOff});
            break;
        case 9: {
            // The label is the expression as written; one of up to 8 characters keeps the
            // two-word form, a longer one is packed whole after its length (cut at the longest
            // label, or to 8 characters where the code has no room for it).
            std::string whole;
            for (int32_t i = span_first; i <= span_last && i <= last; ++i) whole += text[i - 1];
            while (!whole.empty() && whole.back() == ' ') whole.pop_back();
            const int32_t n = std::min<int32_t>(int32_t(whole.size()), kMostDisplayLabel);
            const int32_t words = (n + 3) / 4;
            if (n <= 8 || len + 2 + words > capacity) {
                char l[8];
                label(l);
                ok = emit({kPcDisplay, pack_chars(l), pack_chars(l + 4)});
                break;
            }
            whole.resize(size_t(words) * 4, ' ');
            ok = emit({kPcDisplayText, n});
            for (int32_t k = 0; ok && k < words; ++k) ok = emit({pack_chars(whole.data() + 4 * k)});
            break;
        }
        case 11:
            ok = emit({kPcStore, loop_word, loop_kind, kPcDecrement, loop_word, loop_kind});
            break;
        case 12:
            ok = emit({kPcPushLimit});
            break;
        case 13:
            ok = emit({kPcIncrement, loop_word, loop_kind, kPcLoopTest, loop_word, loop_kind, 0}) &&
                 push_control(len);
            break;
        case 14:
            if (ncontrol < 1) return error(4027);
            ok = emit({kPcJump, top - 6, kPcPopLimit});
            if (ok) {
                code[top - 1] = len;
                --ncontrol;
            }
            break;
        case 15:
            ok = emit(
                {kPcRun, pack_chars(program), pack_chars(program + 4), pack_chars(program + 8)});
            if (ok) {
                approve_program_start({program, 12});
                trace.approved_start = true;
            }
            break;
        case 16:
            // ELSE belongs to an IF body that has just ended; anywhere else it would re-point
            // a word of other code, so the rule does not apply.
            if (if_jump_end != len) return {4027};
            ok = push_control(len);
            break;
        case 17:
            if (ncontrol < 1) return error(4027);
            code[top - 1] = len + 1;
            --ncontrol;
            break;
        }
        if (!ok) return error(code_full ? 4015 : 4009);
        return {};
    }
};

} // namespace

void TRANSQ(char* text, int32_t last, int32_t start, DictionaryWork& dict, int32_t& used,
            int32_t last_word, int32_t capacity, int32_t& length, int32_t* code, int32_t& end,
            TranslationTrace* trace) {
    EvalStatus[1] = 0;
    last = std::max(last, 0);
    TUPC(last, text, text);
    Procedure t{text, last, dict, used, last_word, capacity, code};
    t.pos = start;
    t.furthest = start;

    Item stack[kMaxPending];
    int depth = 0;
    stack[depth++] = {-1, 0};
    int32_t status = 0;
    while (depth > 0 && status == 0) {
        Item top = stack[depth - 1];
        if (top.symbol > 0) {
            Outcome o = t.match(top.symbol);
            if (o.code == 0) o = t.action(top.action);
            if (o.code < 0) status = o.code;
            if (o.code > 0) status = -(o.code + 10000 * t.furthest);
            --depth;
            continue;
        }
        Outcome o = t.action(top.action);
        if (o.code != 0) {
            status = o.code < 0 ? o.code : -(o.code + 10000 * t.furthest);
            break;
        }
        --depth;
        bool applied = false;
        for (const Rule& r : kRules) {
            if (r.left != top.symbol) continue;
            if (r.count == 0) {
                applied = true;
                break;
            }
            // A rule whose first symbol does not match leaves no trace.
            const int32_t pos = t.pos, len = t.len, nctl = t.ncontrol, before = t.used;
            const int32_t count = t.dict.count, furthest = t.furthest;
            Outcome m = t.match(r.items[0].symbol);
            const bool matched = m.code == 0;
            if (matched) m = t.action(r.items[0].action);
            if (m.fatal) {
                status = m.code;
                break;
            }
            if (m.code != 0) {
                // A symbol whose action refused it was not translated either.
                if (matched) t.furthest = furthest;
                t.pos = pos;
                t.len = len;
                t.ncontrol = nctl;
                t.used = before;
                t.dict.count = count;
                continue;
            }
            if (depth + r.count - 1 > kMaxPending) {
                status = -(4009 + 10000 * t.furthest);
                break;
            }
            for (int i = r.count - 1; i >= 1; --i) stack[depth++] = r.items[i];
            applied = true;
            break;
        }
        if (status == 0 && !applied) status = -(4027 + 10000 * t.furthest);
    }
    EvalStatus[1] = status;
    length = t.len;
    for (int32_t i = t.furthest + 1; i <= last; ++i)
        if (text[i - 1] >= 'A' && text[i - 1] <= 'Z') text[i - 1] = char(text[i - 1] - 'A' + 'a');
    end = status != 0 ? -t.furthest : t.furthest;
    if (trace) *trace = t.trace;
}

int32_t idle_statements(const int32_t* code, int32_t length) {
    int32_t idle = 0, evaluations = 0;
    for (int32_t pc = 0; pc < length;) {
        const int32_t op = code[pc];
        int32_t size = 1;
        switch (op) {
        case kPcEval: {
            if (pc + 1 >= length) return idle;
            const int32_t n = code[pc + 1];
            if (n < 0 || pc + 2 + n > length) return idle;
            const int32_t* e = code + pc + 2;
            const bool operand = n >= 2 && e[0] < 0 && (e[1] == 1 || e[1] == 2) && (n == 2 || e[2] == 0);
            const int32_t next = pc + 2 + n;
            if (operand && evaluations > 0 && (next >= length || code[next] == kPcEval || code[next] == 0))
                ++idle;
            ++evaluations;
            size = 2 + n;
            break;
        }
        case kPcJumpUnless:
        case kPcJump:
            size = 2;
            break;
        case kPcDisplay:
        case kPcStore:
        case kPcIncrement:
        case kPcDecrement:
            size = 3;
            break;
        case kPcLoopTest:
        case kPcRun:
            size = 4;
            break;
        case kPcDisplayText:
            if (pc + 1 >= length) return idle;
            size = 2 + (std::clamp(code[pc + 1], 0, kMostDisplayLabel) + 3) / 4;
            break;
        case kPcTraceOn:
        case kPcTraceOff:
        case kPcPushLimit:
        case kPcPopLimit:
            break;
        default:
            return idle;
        }
        pc += size;
    }
    return idle;
}

} // namespace korvid::core
