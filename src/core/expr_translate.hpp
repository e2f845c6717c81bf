// The expression translator: one infix expression into postfix code for the evaluator.
//
// Postfix code words: an operand is (-w, k) with w a model word and k its kind (1 real,
// 2 integer, 3/4 element of a real/integer array whose index was computed just before, 5..8
// the address forms of 1..4); an operator is its code 1..14 or 18..25 of the operator table;
// a built-in function call is (f + 25, -n); the end word is 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvid::core {

// The operator table: 25 entries of 4 characters, matched on their first 3; the entry number is
// the operator's code.
inline constexpr std::string_view kOperatorTable =
    "<=  >=  <>  <   >   =   &   |   +   -   **  /   *   :=  ,   )   (   \\   "
    "SIN COS EXP SQR LOG LGT ABS ";
enum OperatorCode : int32_t {
    kOpLe = 1,
    kOpGe,
    kOpNe,
    kOpLt,
    kOpGt,
    kOpEq,
    kOpAnd,
    kOpOr,
    kOpAdd,
    kOpSub,
    kOpPow,
    kOpDiv,
    kOpMul,
    kOpAssign,
    kOpComma,
    kOpClose,
    kOpOpen,
    kOpNeg, // typed (a backslash) it ends the expression; emitted it is the unary minus
    kOpSin,
    kOpCos,
    kOpExp,
    kOpSqr,
    kOpLog,
    kOpLgt,
    kOpAbs,
};

// Dictionary as the translators see it: count names of length characters one after the
// other, and per name the pair (value, kind) at pairs[2(k-1)], pairs[2(k-1)+1].
struct NameView {
    std::string_view names;
    const int32_t* pairs;
    int32_t count;
    int32_t length;
};

// Constant pool: words first..last of the model data area; used is the last word written so
// far (first - 1 at the start of an expression). Values are reused within one expression only.
// written: the highest word a constant was stored in (it only grows; 0 before any), for whoever
// must give the area the same words again without translating.
struct ConstantPool {
    int32_t first, last, used;
    int32_t written = 0;
};

// Translates text(start+1 .. |last|) into code (capacity words). last > 0 allows assignment by
// "=", last < 0 does not, last = 0 is an error. length counts the code words including the end
// word. EvalStatus(1) = 0 or code - 10000 * position; the code made up to an error stays.
void TRANSE(std::string_view text, int32_t last, int32_t start, const NameView& dict,
            ConstantPool& pool, int32_t capacity, int32_t& length, int32_t* code);

// Finds the span of the next expression after start (up to |last|: parentheses balanced, ended
// before a terminator at depth 0, or before any terminator but "," inside parentheses) and
// translates it with TRANSE. end = the span's last position, negated on error; 0 when only
// blanks and comments were left (nothing translated, length 0). first_char receives the
// position of the span's first character.
void TRANSL(std::string_view text, int32_t last, int32_t start, const NameView& dict,
            ConstantPool& pool, int32_t capacity, int32_t& length, int32_t* code, int32_t& end,
            std::string_view terminators, int32_t* first_char = nullptr);

} // namespace korvid::core
