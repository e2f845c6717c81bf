// Infix-to-postfix translation of one expression, with an operator stack of 20 and at most 4
// open function calls or array references.
#include "core/expr_translate.hpp"

#include "core/builtin_functions.hpp"
#include "core/model_area.hpp"
#include "core/postfix_eval.hpp"
#include "core/text_utils.hpp"
#include "core/tokeniser.hpp"

#include <algorithm>
#include <cstdlib>

namespace korvid::core {

namespace {

constexpr int kMaxOps = 20;
constexpr int kMaxCalls = 4;

// Token classes: 1 opens an operand, 2 binary operator, 3 operand, 4 closing parenthesis.
constexpr int8_t kClass[26] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                               2, 2, 2, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int8_t kPriority[26] = {0, 5, 5, 5, 5, 5, 5,  4,  3,  6,  6,  9,  7,
                                  7, 1, 2, 2, 2, 8, 10, 10, 10, 10, 10, 10, 10};

int priority(int32_t op) { return op > 25 ? 10 : kPriority[op]; }

// Items of postfix code: an operand or call takes two words, an operator one.
int32_t item_size(int32_t w) { return (w < 0 || w > 25) ? 2 : 1; }

// Depth that the code leaves on the evaluator's stack, walked until it falls to 0 or below.
int32_t code_depth(const int32_t* code, int32_t len) {
    int32_t depth = 0;
    for (int32_t i = 0; i < len; i += item_size(code[i])) {
        int32_t w = code[i];
        if (w < 0) {
            int32_t k = i + 1 < len ? code[i + 1] : 0;
            if (k == 1 || k == 2 || k == 5 || k == 6) ++depth;
        } else if (w >= 1 && w <= 16) {
            --depth;
        } else if (w > 25) {
            depth += 1 + (i + 1 < len ? code[i + 1] : 0);
        }
        if (depth <= 0) break;
    }
    return depth;
}

// Whether the code computes as it reads: every operator finds its operands, none of them the
// address of an assignment's target, which only ":=" takes (below its value), and one value is
// left. The depth walk alone takes A:=2**-B, where "**" finds the target's address and 2 as its
// operands and the stack still ends with one value.
bool operands_hold(const int32_t* code, int32_t len) {
    int32_t depth = 0, address = 0; // address: the stack place of the target's address, 0 none
    for (int32_t i = 0; i < len && code[i] != 0; i += item_size(code[i])) {
        const int32_t w = code[i];
        if (w < 0) {
            const int32_t kind = i + 1 < len ? code[i + 1] : 1;
            if (kind == 3 || kind == 4 || kind == 7 || kind == 8) {
                // An element replaces its index on the stack.
                if (depth < 1 || address == depth) return false;
                if (kind >= 7) address = depth;
            } else {
                ++depth;
                if (kind == 5 || kind == 6) {
                    if (address != 0) return false;
                    address = depth;
                }
            }
        } else if (w == kOpAssign) {
            if (depth < 2 || address != depth - 1) return false;
            address = 0;
            --depth;
        } else if (w >= 1 && w <= kOpMul) {
            if (depth < 2 || address >= depth - 1) return false;
            --depth;
        } else if (w >= kOpNeg && w <= 25) {
            if (depth < 1 || address == depth) return false;
        } else if (w > 25) {
            const int32_t n = i + 1 < len ? -code[i + 1] : 0;
            if (n < 1 || depth < n || address > depth - n) return false;
            depth -= n - 1;
        } else {
            return false; // ",", ")" and "(" are never operations
        }
    }
    return depth == 1 && address == 0;
}

struct Translator {
    std::string_view text;
    int32_t last;
    const NameView& dict;
    ConstantPool& pool;
    int32_t capacity;
    int32_t* code;
    int32_t len = 0;
    int32_t ops[kMaxOps] = {};
    int nops = 0;
    int32_t calls[kMaxCalls] = {}; // argument count of each open call
    int ncalls = 0;
    int32_t err = 0;
    bool first_is_constant = false; // the code begins with a number, which no one may assign

    int32_t pair_value(int32_t k) const { return dict.pairs[2 * (k - 1)]; }
    int32_t pair_kind(int32_t k) const { return dict.pairs[2 * (k - 1) + 1]; }

    bool push(int32_t op) {
        if (nops >= kMaxOps) return fail(kErrStack);
        if (op > 25) {
            if (ncalls >= kMaxCalls) return fail(kErrStack);
            calls[ncalls++] = 1;
        }
        ops[nops++] = op;
        return true;
    }

    bool pop() {
        int32_t op = ops[--nops];
        if (op <= 25) {
            if (len + 1 > capacity) return fail(kErrCodeFull);
            code[len++] = op;
            return true;
        }
        if (len + 2 > capacity) return fail(kErrCodeFull);
        int32_t k = op - 25, w = pair_value(k);
        if (pair_kind(k) == 5) {
            // A built-in called with another count than it reads would compute from zeros
            // or drop what it was given.
            const FunctionArguments a = function_arguments(w);
            if (calls[ncalls - 1] < a.least || calls[ncalls - 1] > a.most)
                return fail(kErrStructure);
            code[len++] = w + 25;
            code[len++] = -calls[ncalls - 1];
        } else {
            code[len++] = -w;
            code[len++] = pair_kind(k);
        }
        --ncalls;
        return true;
    }

    // Pops down to the innermost "(" (left on the stack); false on error.
    bool pop_to_open() {
        while (nops > 0 && ops[nops - 1] != kOpOpen)
            if (!pop()) return false;
        return true;
    }

    bool fail(int32_t code_) {
        err = code_;
        return false;
    }

    bool emit_operand(int32_t w, int32_t kind) {
        if (len + 2 > capacity) return fail(kErrCodeFull);
        code[len++] = -w;
        code[len++] = kind;
        return true;
    }

    // A numeric constant at the position: stored in the pool, reused within the expression.
    bool constant(int32_t pos, int32_t& end) {
        float r;
        int32_t st;
        TAKER(text, last, pos, r, st);
        if (st <= 0) return fail(kErrToken);
        if (pool.used >= pool.last || !valid_word(pool.used + 1)) return fail(kErrPoolFull);
        Word v;
        v.r = r;
        setr(pool.used + 1, r);
        pool.written = std::max(pool.written, pool.used + 1);
        int32_t w = pool.first;
        while (geti(w) != v.i) ++w;
        if (w > pool.used) pool.used = w;
        end = st;
        if (len == 0) first_is_constant = true;
        return emit_operand(w, 1);
    }

    // The left side of ":=" must be one variable or one array element (its index computed
    // before it), so that the assignment writes no word other than the named one; a number
    // lives in a word of the constant pool, which is not the number's to give away.
    bool assignment_target() const {
        int32_t lastitem = -1;
        for (int32_t i = 0; i < len; i += item_size(code[i])) lastitem = i;
        if (lastitem < 0 || code[lastitem] >= 0 || lastitem + 1 >= len) return false;
        int32_t kind = code[lastitem + 1];
        if (kind == 1 || kind == 2) return lastitem == 0 && !first_is_constant;
        if (kind == 3 || kind == 4) return code_depth(code, len) == 1;
        return false;
    }
};

} // namespace

void TRANSE(std::string_view text, int32_t last, int32_t start, const NameView& dict,
            ConstantPool& pool, int32_t capacity, int32_t& length, int32_t* code) {
    EvalStatus[1] = 0;
    length = 0;
    pool.used = pool.first - 1;
    if (last == 0) {
        EvalStatus[1] = kErrStructure;
        return;
    }
    bool assign_allowed = last > 0;
    int32_t lim = std::min<int32_t>(std::abs(last), static_cast<int32_t>(text.size()));
    Translator t{text, lim, dict, pool, capacity, code};
    int32_t pos = start, errpos = start + 1;
    int prevclass = 2;
    bool after_assign = false, first_pass = true;
    int open_parens = 0;

    while (t.err == 0 && (first_pass || pos < lim)) {
        first_pass = false;
        const int prev = prevclass;
        errpos = pos + 1;
        if (after_assign) {
            after_assign = false;
            if (open_parens > 0 || !t.assignment_target()) {
                t.fail(kErrStructure);
                break;
            }
            code[t.len - 1] += 4; // the target's kind 1..4 becomes its address kind 5..8
            assign_allowed = false;
        }
        char ch;
        int32_t p;
        TAKCH_(text, lim, pos, ch, p);
        if (p == 0) break;

        int32_t op, end;
        TSS(text, lim, pos, kOperatorTable, 25, 4, 3, op, end);
        if (op == 0) {
            int32_t k;
            TSI(text, lim, pos, dict.names, dict.count, dict.length, dict.length, k, end);
            int32_t kind = k > 0 ? t.pair_kind(k) : 0;
            if (k > 0 && kind >= 3 && kind <= 5) {
                op = 25 + k;
            } else {
                // An operand: a scalar name or a number.
                if (prev == 3 || prev == 4) {
                    t.fail(kErrOperandAfterOperand);
                    break;
                }
                if (k > 0 ? !t.emit_operand(t.pair_value(k), kind) : !t.constant(pos, end)) break;
                prevclass = 3;
                pos = end;
                continue;
            }
        }
        if (op == kOpEq && assign_allowed) op = kOpAssign;
        if (op == kOpNeg) break; // a typed backslash ends the expression
        if (op == kOpSub && (prev == 1 || prev == 2)) op = kOpNeg;
        const int cls = op > 25 ? 1 : kClass[op];
        if (op >= kOpSin) {
            TAKCH_(text, lim, end, ch, p);
            if (p == 0 || ch != '(') {
                t.fail(kErrStructure);
                break;
            }
        }
        if ((prev == 1 || prev == 2) && (cls == 2 || cls == 4)) {
            t.fail(kErrOperandExpected);
            break;
        }
        if ((prev == 3 || prev == 4) && cls == 1) {
            t.fail(kErrOpenAfterOperand);
            break;
        }
        prevclass = cls;
        pos = end;
        if (op == kOpOpen) {
            ++open_parens;
            t.push(op);
        } else if (op == kOpClose) {
            if (open_parens == 0) {
                t.fail(kErrStructure);
                break;
            }
            --open_parens;
            if (t.pop_to_open()) --t.nops;
        } else if (op == kOpComma) {
            if (!t.pop_to_open()) break;
            if (t.nops > 0) {
                if (t.ncalls == 0) {
                    t.fail(kErrStructure);
                    break;
                }
                ++t.calls[t.ncalls - 1];
            }
        } else {
            while (t.nops > 0 && t.ops[t.nops - 1] != kOpOpen &&
                   priority(t.ops[t.nops - 1]) >= priority(op))
                if (!t.pop()) break;
            if (t.err == 0 && t.push(op)) after_assign = op == kOpAssign;
        }
    }

    if (t.err == 0) {
        errpos = pos + 1;
        while (t.nops > 0 && t.pop()) {
        }
    }
    if (t.err == 0) {
        if (t.len < capacity) code[t.len++] = 0;
        if (open_parens != 0 || code_depth(code, t.len) != 1 || !operands_hold(code, t.len))
            t.fail(kErrStructure);
    }
    length = t.len;
    if (t.err != 0) EvalStatus[1] = t.err - 10000 * errpos;
}

void TRANSL(std::string_view text, int32_t last, int32_t start, const NameView& dict,
            ConstantPool& pool, int32_t capacity, int32_t& length, int32_t* code, int32_t& end,
            std::string_view terminators, int32_t* first_char) {
    int32_t lim = std::min<int32_t>(std::abs(last), static_cast<int32_t>(text.size()));
    char ch;
    int32_t p;
    TAKCH_(text, lim, start, ch, p);
    if (first_char) *first_char = p;
    length = 0;
    if (p == 0) {
        end = 0;
        return;
    }
    int32_t depth = 0;
    end = lim;
    for (int32_t i = p; i <= lim; ++i) {
        char c = text[i - 1];
        bool stop = false;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            stop = --depth < 0;
        } else if (terminators.find(c) != std::string_view::npos) {
            stop = depth <= 0 || c != ',';
        }
        if (stop) {
            end = i - 1;
            break;
        }
    }
    TRANSE(text, last > 0 ? end : -end, start, dict, pool, capacity, length, code);
    if (EvalStatus[1] < 0) end = -end;
}

} // namespace korvid::core
