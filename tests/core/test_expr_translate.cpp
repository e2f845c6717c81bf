#include "core/builtin_functions.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

using namespace korvid::core;
using korvid::test::translate_expr;
using korvid::test::word_of;

namespace {

using Code = std::vector<int32_t>;

class ExprTranslate : public ::testing::Test {
  protected:
    void SetUp() override { reset_dictionary(); }
    int32_t c1 = kUserVarFirst + 1, c2 = kUserVarFirst + 2;
    int32_t X = word_of("X"), Y = word_of("Y"), A = word_of("A"), B = word_of("B"),
            C = word_of("C");
};

TEST_F(ExprTranslate, WorkedTranslations) {
    const struct {
        const char* text;
        bool assign;
        Code code;
    } cases[] = {
        {"X=2*(Y+1)", true, {-X, 5, -c1, 1, -Y, 1, -c2, 1, 9, 13, 14, 0}},
        {"X=1", true, {-X, 5, -c1, 1, 14, 0}},
        {"X=1", false, {-X, 1, -c1, 1, 6, 0}},
        {"X=Y=1", true, {-X, 5, -Y, 1, -c1, 1, 6, 14, 0}},
        {"-A", true, {-A, 1, 18, 0}},
        {"A*-B", true, {-A, 1, -B, 1, 18, 13, 0}},
        {"MAX(A,B,C)", true, {-A, 1, -B, 1, -C, 1, 27, -3, 0}},
        {"2**3**2", true, {-c1, 1, -c2, 1, 11, -c1, 1, 11, 0}},
        {"-2**2", true, {-c1, 1, -c1, 1, 11, 18, 0}},
        {"2*A+2", true, {-c1, 1, -A, 1, 13, -c1, 1, 9, 0}}, // one pool word for both 2s
        {"A+1\\ignored", true, {-A, 1, -c1, 1, 9, 0}},
        {"T I M E+1", true, {-1, 1, -c1, 1, 9, 0}},
        {"XND(2)", true, {-c1, 1, -XND.first, 3, 0}},
        {"SIN(A)<=1", true, {-A, 1, 19, -c1, 1, 1, 0}},
        {"A< =B", true, {-A, 1, -B, 1, 1, 0}},
        {"IALG(I):=3", true, {-word_of("I"), 2, -202, 8, -c1, 1, 14, 0}},
    };
    for (const auto& c : cases) {
        auto t = translate_expr(c.text, c.assign);
        EXPECT_EQ(t.status, 0) << c.text;
        EXPECT_EQ(t.code, c.code) << c.text;
    }
}

TEST_F(ExprTranslate, ErrorsAndTheirPositions) {
    std::string deep(21, '('), deep_ok(20, '(');
    const struct {
        std::string text;
        int32_t code, pos;
    } cases[] = {
        {"2X", kErrOperandAfterOperand, 2},
        {"A**-B", kErrStructure, 0},
        {"SINX", kErrStructure, 1},
        {"MAX", kErrStructure, 1},
        {"(1,2)", kErrStructure, 0},
        {"XND(1,2)", kErrStructure, 0},
        {deep + "1" + std::string(21, ')'), kErrStack, 21},
        {"MAX(MAX(MAX(MAX(MAX(1)))))", kErrStack, 17},
        {"A+*B", kErrOperandExpected, 3},
        {"A(", kErrOpenAfterOperand, 2},
        {"A)", kErrStructure, 2},
        {"(A", kErrStructure, 0},
        {"", kErrStructure, 0},
        {"A+", kErrStructure, 0},
        {"#", kErrToken, 1},
        {"3E40", kErrToken, 1}, // a constant beyond single precision is refused
        {"(X:=1)", kErrStructure, 0},
        // Left sides that are not one variable or element cannot be assigned to.
        {"A+B:=3", kErrStructure, 0},
        {"2*X:=1", kErrStructure, 0},
        {"X:=Y:=1", kErrStructure, 0},
        {"CYLINDERS", kErrOperandAfterOperand, 9},
    };
    for (const auto& c : cases) {
        auto t = translate_expr(c.text, true);
        int32_t code = c.code - 10000 * c.pos;
        if (c.pos == 0) { // only the code is pinned
            EXPECT_EQ(-((-t.status) % 10000), c.code) << c.text;
        } else {
            EXPECT_EQ(t.status, code) << c.text;
        }
    }
    auto ok = translate_expr(deep_ok + "1" + std::string(20, ')'));
    EXPECT_EQ(ok.status, 0);
}

TEST_F(ExprTranslate, LimitsOfCodeAndPool) {
    // Code capacity: X=2*(Y+1) needs 12 words.
    EXPECT_EQ(-((-translate_expr("X=2*(Y+1)", true, 8).status) % 10000), kErrCodeFull);
    // Without room for the end word the code is still complete.
    auto t = translate_expr("X=2*(Y+1)", true, 11);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.code.size(), 11u);

    // A full pool refuses even a constant it could reuse.
    NameTable.NUSED = 299;
    EXPECT_EQ(-((-translate_expr("1").status) % 10000), kErrPoolFull);
    NameTable.NUSED = 298;
    t = translate_expr("5+A");
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.pool_used, kUserVarLast);
    EXPECT_EQ(-((-translate_expr("5+5").status) % 10000), kErrPoolFull);
    reset_dictionary();

    // last = 0 is an error at position 0.
    NameView dict{NameTable.names(), NameTable.VARDEF, NameTable.NNAMES, kNameLength};
    ConstantPool pool{kUserVarFirst + 1, kUserVarLast, 0};
    int32_t code[4], len;
    TRANSE("A", 0, 0, dict, pool, 4, len, code);
    EXPECT_EQ(EvalStatus[1], kErrStructure);
}

TEST_F(ExprTranslate, SpanSearch) {
    NameView dict{NameTable.names(), NameTable.VARDEF, NameTable.NNAMES, kNameLength};
    const struct {
        std::string text;
        int32_t end;
    } cases[] = {
        {"X:=1 Y", 4},
        {"  MAX(A,B),C", 10},
        {"A(1)]", 4},
        {"A[1", 1},
        {"(A+1", 4},
        {"A)+1", 1},
        {"MAX(A,(B[)", 8}, // inside parentheses every
                           // terminator but "," ends the span
        {"   ", 0},
    };
    for (const auto& c : cases) {
        ConstantPool pool{kUserVarFirst + 1, kUserVarLast, 0};
        int32_t code[40], len, end = -7, first = 0;
        int32_t n = static_cast<int32_t>(c.text.size());
        EvalStatus[1] = 0;
        TRANSL(c.text, n, 0, dict, pool, 40, len, code, end, " ,[]", &first);
        EXPECT_EQ(std::abs(end), c.end) << c.text;
        EXPECT_EQ(end < 0, EvalStatus[1] < 0) << c.text;
    }
}

} // namespace
