#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::translate_expr;
using korvid::test::word_of;

namespace {

class PostfixEval : public ::testing::Test {
  protected:
    void SetUp() override { reset_dictionary(); }

    // Translates and evaluates; the result, and EvalStatus(1) in status.
    // Comparisons by "=" unless assign; ":=" always assigns.
    float eval(const std::string& text, int32_t& status, bool assign = false) {
        auto t = translate_expr(text, assign);
        EXPECT_EQ(t.status, 0) << text;
        float r = -777.0f;
        TINE(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r);
        status = EvalStatus[1];
        return r;
    }
    float eval(const std::string& text, bool assign = false) {
        int32_t st;
        float r = eval(text, st, assign);
        EXPECT_EQ(st, 0) << text;
        return r;
    }
    MessageLog log;
};

TEST_F(PostfixEval, Values) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1=1.000001", 1},
        {"0=1.0E-9", 0},
        {"0=0", 1},
        {"1<>1.000001", 0},
        {"2<>1", 1},
        {"1<=1", 1},
        {"2>=3", 0},
        {"1<2", 1},
        {"1>2", 0},
        {"1&0.000001", 0},
        {"1&2", 1},
        {"0|0.5", 1},
        {"(-2)**3", -8},
        {"(-2)**(-2)", 0.25f},
        {"0**0.5", 0},
        {"2**3**2", 64},
        {"-2**2", -4},
        {"2**0.5", std::sqrt(2.0f)},
        {"4**1.0001", 4},
        {"1.0E25*1.0E25", 1e20f},
        {"-1.0E25*1.0E25", -1e20f},
        {"1.0E35/1.0E-5", 1e20f},
        {"-1.0E35/1.0E-5", -1e20f},
        {"7/2", 3.5f},
        {"EXP(60)", 1e15f},
        {"EXP(-60)", 0},
        {"EXP(1)", std::exp(1.0f)},
        {"SQR(16)", 4},
        {"LOG(1)", 0},
        {"LGT(1000)", 3},
        {"ABS(-3)", 3},
        {"SIN(0)+COS(0)", 1},
        {"2+3*4-6/2", 11},
        {"MAX(1,5,2)", 5},
        {"MIN(2,-1,4)", -1},
        {"MIN(3)", 3},
        {"MAX(1,(2,3))", 3},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(eval(c.text), c.value) << c.text;
}

TEST_F(PostfixEval, ErrorsWriteTheirMessageAndKeepTheResult) {
    const struct {
        const char* text;
        int32_t code;
        const char* message;
    } cases[] = {
        {"(-2)**0.5", kErrPower, " TINE: Power of negative number"},
        {"2**1000.5", kErrPower, " TINE: Power of negative number"},
        {"1/0", kErrDivision, " TINE: Division by zero"},
        {"0**(-1)", kErrDivision, " TINE: Division by zero"},
        {"SQR(-1)", kErrSqrt, " TINE: Square root of negative number"},
        {"LOG(0)", kErrLog, " TINE: Log of negative number or zero"},
        {"LGT(-1)", kErrLog, " TINE: Log of negative number or zero"},
    };
    for (const auto& c : cases) {
        MessageLog::lines().clear();
        int32_t st;
        EXPECT_EQ(eval(c.text, st), -777.0f) << c.text;
        EXPECT_EQ(-((-st) % 10000), c.code) << c.text;
        EXPECT_GT(-st / 10000, 0) << c.text;
        ASSERT_EQ(MessageLog::lines().size(), 1u) << c.text;
        EXPECT_EQ(MessageLog::lines()[0], c.message);
    }
    // 1/0: the operator is the fifth code word.
    int32_t st;
    eval("1/0", st);
    EXPECT_EQ(st, kErrDivision - 50000);
}

TEST_F(PostfixEval, HandMadeCodes) {
    const struct {
        std::vector<int32_t> code;
        int32_t status;
        float result;
    } cases[] = {
        {{-41, 1, -42, 1, 0}, kErrNotCompleted - 50000, 2.0f}, // two values left: top is kept
        {{9, 0}, kErrOperands - 10000, -777.0f},
        {{0}, kErrNotCompleted - 10000, -777.0f},
        {{-41, 1, 27}, kErrOperands - 30000, -777.0f},       // call without its count word
        {{-41, 1, 27, 0, 0}, kErrOperands - 30000, -777.0f}, // zero arguments
        {{-41, 1, 15, 0}, kErrOperands - 30000, -777.0f},
        {{-41, 1, -42, 1, 16, 0}, 0, 1.0f}, // 16 ends the evaluation like the end word
        {{-(kAreaWords + 1), 1, 0}, kErrIndex - 10000, -777.0f},
        {{0x7fffffff, -1, 0}, kErrOperands - 10000, -777.0f},
    };
    setr(41, 1.0f);
    setr(42, 2.0f);
    for (const auto& c : cases) {
        float r = -777.0f;
        TINE(c.code.data(), static_cast<int32_t>(c.code.size()), TFUW, r);
        EXPECT_EQ(EvalStatus[1], c.status);
        EXPECT_EQ(r, c.result);
    }
}

TEST_F(PostfixEval, AssignmentsAndArrayElements) {
    eval("I:=2.5");
    EXPECT_EQ(geti(word_of("I")), 3);
    eval("I:=-2.5");
    EXPECT_EQ(geti(word_of("I")), -3);
    EXPECT_EQ(EvalStatus[2], word_of("I"));
    setr(word_of("Y"), 0.0f);
    EXPECT_FLOAT_EQ(eval("X=Y=0", true), 1.0f);
    EXPECT_FLOAT_EQ(getr(word_of("X")), 1.0f);

    // FLOW, THER and STATIC name the iteration counts of their phases.
    eval("FLOW=3", true);
    eval("THER=2", true);
    eval("STATIC=1", true);
    EXPECT_EQ(geti(223), 3);
    EXPECT_EQ(geti(224), 2);
    EXPECT_EQ(geti(228), 1);

    setr(283780, 6.5f);
    EXPECT_FLOAT_EQ(eval("E1(2)"), 6.5f);
    EXPECT_EQ(EvalStatus[2], 283780);

    // Indices below 1 address the first element.
    XND(1) = 4.0f;
    EXPECT_FLOAT_EQ(eval("XND(0)"), 4.0f);
    EXPECT_FLOAT_EQ(eval("XND(-3)"), 4.0f);
    eval("XND(1.6):=9");
    EXPECT_FLOAT_EQ(XND(2), 9.0f);
    eval("IALG(3):=7.4");
    EXPECT_EQ(IALG(3), 7);
}

TEST_F(PostfixEval, IndexBeyondTheArraysRegionIsAnError) {
    XND(40000) = 1.0f;
    YND(1) = 2.0f;
    EXPECT_FLOAT_EQ(eval("XND(40000)"), 1.0f);
    const char* bad[] = {"XND(40001)", "XND(40001):=5", "XND(1.0E9)", "ENDC+IALG(51)", "C10(8193)"};
    for (const char* text : bad) {
        MessageLog::lines().clear();
        int32_t st;
        EXPECT_EQ(eval(text, st), -777.0f) << text;
        EXPECT_EQ(-((-st) % 10000), kErrIndex) << text;
        EXPECT_EQ(MessageLog::lines().at(0), " TINE: Index out of range");
    }
    EXPECT_FLOAT_EQ(YND(1), 2.0f);
    // Elements of arrays that share a region remain reachable (E1(40001) is E2(1)).
    setr(EPAR.word(1, 2), 3.0f);
    EXPECT_FLOAT_EQ(eval("E1(40001)"), 3.0f);
}

TEST(RegionBounds, ElementWords) {
    int32_t w = 0;
    EXPECT_TRUE(array_element_word(XND.first, 40000, w));
    EXPECT_EQ(w, XND.last);
    EXPECT_FALSE(array_element_word(XND.first, 40001, w));
    EXPECT_FALSE(array_element_word(XND.first, 0, w));
    EXPECT_FALSE(array_element_word(0, 1, w));
    EXPECT_TRUE(array_element_word(kAreaWords, 1, w));
    EXPECT_EQ(region_last_word(kUserVarFirst + 5), kUserVarLast);
    EXPECT_EQ(region_last_word(kAreaWords + 1), 0);
}

} // namespace

// The straight-line evaluation against the interpreter on random code: operands of every kind,
// every operation and end word, stacks too deep or too shallow, values that make errors. Both
// must leave the same result bits, status words, messages and area.
TEST(PostfixFastEvaluation, AgreesWithTheInterpreterToTheBit) {
    MessageLog log;
    constexpr int32_t kWords[] = {41, 42, 64, 65, 66, 700, kAreaWords};
    const float kValues[] = {0.0f, -0.0f, 1.0f, -2.5f, 3.0e30f, 1.0e-41f, 0.5f, 7.0f, 1.0e-6f};
    uint64_t seed = 12345;
    const auto next = [&](uint32_t n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(seed >> 33) % n;
    };
    struct Outcome {
        uint32_t bits;
        int32_t status1, status2;
        std::vector<std::string> messages;
        std::vector<int32_t> words;
    };
    int32_t fast_runs = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<int32_t> code;
        const int n = 1 + int(next(14));
        for (int i = 0; i < n; ++i) {
            const uint32_t pick = next(10);
            if (pick < 5) {
                const int32_t kinds[] = {1, 1, 1, 2, 0, 9, 3, 5, 6};
                code.push_back(-kWords[next(7)]);
                code.push_back(kinds[next(9)]);
            } else if (pick < 9) {
                code.push_back(int32_t(next(26)));
                if (code.back() == 0 && next(2)) code.back() = 9;
            } else {
                code.push_back(26 + int32_t(next(3)));
                code.push_back(-1 - int32_t(next(2)));
            }
        }
        if (next(3)) code.push_back(0);
        std::vector<int32_t> values;
        for (size_t k = 0; k < std::size(kWords); ++k)
            values.push_back(std::bit_cast<int32_t>(kValues[next(9)]));
        if (next(4) == 0) values[next(7)] = int32_t(next(5)); // an integer operand
        const auto run = [&](bool fast) {
            for (size_t k = 0; k < std::size(kWords); ++k) seti(kWords[k], values[k]);
            set_fast_evaluation(fast);
            MessageLog::lines().clear();
            new_command_line(); // a warning said once a run is said again for each road
            EvalStatus[2] = -1;
            float r = -777.0f;
            TINE(code.data(), int32_t(code.size()), TFUW, r);
            Outcome o{
                std::bit_cast<uint32_t>(r), EvalStatus[1], EvalStatus[2], MessageLog::lines(), {}};
            for (int32_t w : kWords) o.words.push_back(geti(w));
            return o;
        };
        const Outcome slow = run(false), quick = run(true);
        set_fast_evaluation(true);
        if (slow.status1 == 0) ++fast_runs;
        ASSERT_EQ(quick.bits, slow.bits) << "trial " << trial;
        ASSERT_EQ(quick.status1, slow.status1) << "trial " << trial;
        ASSERT_EQ(quick.status2, slow.status2) << "trial " << trial;
        ASSERT_EQ(quick.messages, slow.messages) << "trial " << trial;
        ASSERT_EQ(quick.words, slow.words) << "trial " << trial;
    }
    EXPECT_GT(fast_runs, 500); // enough of the random codes were valid expressions
}

// Evaluations that keep where their steps were found (a hint, under the name of their code) give
// what the interpreter gives: many codes in turn, more than the decoded steps kept, so that
// steps are decoded anew in the places hints point to; codes changed in place under a new
// generation of their name, and hints passed from one code to another without a name.
TEST(PostfixFastEvaluation, HintsUnderTheNameOfTheirCodeAgreeWithTheInterpreter) {
    MessageLog log;
    constexpr int32_t kWords[] = {41, 42, 64, 65, 66, 700};
    const float kValues[] = {0.0f, 1.0f, -2.5f, 3.0e30f, 0.5f, 7.0f, 1.0e-6f};
    uint64_t seed = 777;
    const auto next = [&](uint32_t n) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(seed >> 33) % n;
    };
    // An expression of operands and operations, mostly one the steps take, ending in an
    // assignment now and then.
    const auto make_code = [&] {
        std::vector<int32_t> code;
        const bool assign = next(3) == 0;
        if (assign) code.insert(code.end(), {-kWords[next(6)], int32_t(5 + next(2))});
        code.insert(code.end(), {-kWords[next(6)], int32_t(1 + next(2))});
        for (int t = int(next(5)); t > 0; --t) {
            code.insert(code.end(), {-kWords[next(6)], next(4) ? 1 : 2});
            code.push_back(int32_t(1 + next(13)));
        }
        if (assign) code.push_back(14);
        code.push_back(0);
        return code;
    };
    struct Named {
        std::vector<int32_t> code;
        DecodedHint hint;
        uint64_t generation = 1;
    };
    std::vector<Named> codes(80);
    for (Named& c : codes) c.code = make_code();
    DecodedHint shared;
    for (int trial = 0; trial < 20000; ++trial) {
        Named& c = codes[next(uint32_t(codes.size()))];
        if (next(50) == 0) { // changed in place: the name's next generation
            c.code = make_code();
            ++c.generation;
        }
        std::vector<int32_t> values;
        for (size_t k = 0; k < std::size(kWords); ++k)
            values.push_back(std::bit_cast<int32_t>(kValues[next(7)]));
        const bool unnamed = next(8) == 0;
        const auto run = [&](bool fast) {
            for (size_t k = 0; k < std::size(kWords); ++k) seti(kWords[k], values[k]);
            set_fast_evaluation(fast);
            MessageLog::lines().clear();
            new_command_line(); // a warning said once a run is said again for each road
            float r = -777.0f;
            if (unnamed)
                TINE(c.code.data(), int32_t(c.code.size()), TFUW, r, shared);
            else
                TINE(c.code.data(), int32_t(c.code.size()), TFUW, r, c.hint, &c, c.generation);
            std::vector<int32_t> after{std::bit_cast<int32_t>(r), EvalStatus[1]};
            for (int32_t w : kWords) after.push_back(geti(w));
            return std::pair(after, MessageLog::lines());
        };
        const auto slow = run(false), quick = run(true);
        set_fast_evaluation(true);
        ASSERT_EQ(quick, slow) << "trial " << trial;
    }
}

// An expression changed in place, at the same place and length, is evaluated as it now stands.
TEST(PostfixFastEvaluation, CodeChangedInPlaceIsDecodedAgain) {
    setr(41, 2.0f);
    setr(42, 3.0f);
    int32_t code[] = {-41, 1, -42, 1, 9, 0};
    float r = 0;
    TINE(code, 6, TFUW, r);
    EXPECT_EQ(r, 5.0f);
    code[4] = 13;
    TINE(code, 6, TFUW, r);
    EXPECT_EQ(r, 6.0f);
    code[2] = -41;
    TINE(code, 6, TFUW, r);
    EXPECT_EQ(r, 4.0f);
}

// Assignments to an integer round to the nearest whole number, halves away from zero, near
// every whole number and half, of both signs, and far beyond what a word holds.
TEST(PostfixRounding, IntegerAssignmentsRoundHalvesAwayFromZero) {
    constexpr int32_t kTarget = 700, kValue = 701;
    std::vector<float> values = {0.0f, -0.0f, 1.0e9f, -3.0e9f, 3.0e9f, 1.0e30f, -1.0e30f,
                                 8388607.5f, -8388607.5f, 16777215.0f};
    for (int k = -40; k <= 40; ++k)
        for (float d : {-0.25f, 0.0f, 0.25f, 0.5f})
            for (float v : {k + d, std::nextafter(k + d, -1e9f), std::nextafter(k + d, 1e9f)})
                values.push_back(v);
    for (const float v : values) {
        setr(kValue, v);
        const int32_t code[] = {-kTarget, 6, -kValue, 1, 14, 0};
        for (const bool fast : {true, false}) {
            set_fast_evaluation(fast);
            float r = 0;
            TINE(code, 6, TFUW, r);
            const double whole = std::round(double(v));
            const int32_t expected = whole >= 2147483647.0    ? INT32_MAX
                                     : whole <= -2147483648.0 ? INT32_MIN
                                                              : int32_t(whole);
            EXPECT_EQ(geti(kTarget), expected) << v << (fast ? " fast" : " interpreted");
            EXPECT_EQ(std::bit_cast<uint32_t>(r), std::bit_cast<uint32_t>(v)) << v;
        }
    }
    set_fast_evaluation(true);
}

namespace {

// A random expression as the command language writes it, fully bracketed, and its value by the
// rules of each operation applied to its tree (nullopt: an error). Built-in functions have no
// such value here: with one, only the two evaluations are compared.
struct RandomExpression {
    std::string text;
    std::optional<double> value;
    bool builtin = false;
};

class ExpressionGenerator {
  public:
    explicit ExpressionGenerator(uint64_t seed) : seed_(seed) {}

    uint32_t next(uint32_t n) {
        seed_ = seed_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(seed_ >> 33) % n;
    }

    RandomExpression make(int depth) {
        const uint32_t pick = depth <= 0 ? next(2) : next(10);
        if (pick == 0) { // a variable
            static const char* kNames[] = {"A", "B", "X", "Y", "Z", "I"};
            const char* name = kNames[next(6)];
            const int32_t w = word_of(name);
            return {name, name[0] == 'I' ? double(geti(w)) : double(getr(w))};
        }
        if (pick == 1) { // a constant a single-precision word holds exactly
            static const char* kConstants[] = {"0",    "1",     "2.5",     "0.5", "3",
                                               "1000", "0.125", "1048576", "50",  "7"};
            static const double kValues[] = {0, 1, 2.5, 0.5, 3, 1000, 0.125, 1048576, 50, 7};
            const uint32_t k = next(10);
            return {kConstants[k], kValues[k]};
        }
        if (pick <= 6) return binary(depth);
        if (pick <= 8) return function(depth);
        RandomExpression l = make(depth - 1), r = make(depth - 1);
        const bool max = next(2);
        return {std::string(max ? "MAX(" : "MIN(") + l.text + "," + r.text + ")", std::nullopt,
                true};
    }

  private:
    static constexpr double kEps = 1.0e-5f;
    static double clip(double v) {
        return std::fabs(v) > double(1.0e30f) ? std::copysign(double(1.0e20f), v) : v;
    }

    RandomExpression binary(int depth) {
        static const char* kOps[] = {"<=", ">=", "<>", "<",  ">", "=", "&",
                                     "|",  "+",  "-",  "**", "/", "*"};
        const uint32_t op = next(13);
        RandomExpression l = make(depth - 1), r = make(depth - 1);
        RandomExpression e{"(" + l.text + ")" + kOps[op] + "(" + r.text + ")", std::nullopt,
                           l.builtin || r.builtin};
        if (!l.value || !r.value) return e;
        const double a = *l.value, b = *r.value;
        switch (op) {
        case 0:
            e.value = a <= b ? 1.0 : 0.0;
            break;
        case 1:
            e.value = a >= b ? 1.0 : 0.0;
            break;
        case 2:
            e.value = std::fabs(a - b) > kEps * std::fabs(a) ? 1.0 : 0.0;
            break;
        case 3:
            e.value = a < b ? 1.0 : 0.0;
            break;
        case 4:
            e.value = a > b ? 1.0 : 0.0;
            break;
        case 5:
            e.value = std::fabs(a - b) <= kEps * std::fabs(a) ? 1.0 : 0.0;
            break;
        case 6:
            e.value = std::fabs(a) > kEps && std::fabs(b) > kEps ? 1.0 : 0.0;
            break;
        case 7:
            e.value = std::fabs(a) > kEps || std::fabs(b) > kEps ? 1.0 : 0.0;
            break;
        case 8:
            e.value = a + b;
            break;
        case 9:
            e.value = a - b;
            break;
        case 10:
            e.value = power(a, b);
            break;
        case 11:
            if (!(std::fabs(b) <= double(1.0e-40f))) e.value = clip(a / b);
            break;
        default:
            e.value = clip(a * b);
            break;
        }
        return e;
    }

    // Whole powers when the exponent, rounded to single precision, lies within 0.001 of a
    // whole number; real powers of positive numbers up to 1000; a power beyond the range of a
    // single-precision word is an error.
    static std::optional<double> power(double l, double r) {
        const double x = static_cast<float>(r), n = std::round(x);
        double p;
        if (std::fabs(n - x) <= double(0.001f) ||
            (!(l < 0.0) && !(l > 0.0) && !(std::fabs(x) > 1000.0))) {
            if (l == 0.0 && n < 0.0) return std::nullopt;
            p = std::pow(l, n);
        } else if (std::fabs(x) > 1000.0 || l < 0.0) {
            return std::nullopt;
        } else {
            p = std::pow(l, x);
        }
        if (!(std::fabs(p) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
        return p;
    }

    RandomExpression function(int depth) {
        static const char* kNames[] = {"-", "SIN", "COS", "EXP", "SQR", "LOG", "LGT", "ABS"};
        const uint32_t f = next(8);
        RandomExpression a = make(depth - 1);
        RandomExpression e{std::string(kNames[f]) + "(" + a.text + ")", std::nullopt, a.builtin};
        if (!a.value) return e;
        const double v = *a.value;
        switch (f) {
        case 0:
            e.value = -v;
            break;
        case 1:
            e.value = std::sin(v);
            break;
        case 2:
            e.value = std::cos(v);
            break;
        case 3:
            e.value = v <= -50.0 ? 0.0 : (v > 50.0 ? double(1.0e15f) : std::exp(v));
            break;
        case 4:
            if (!(v < 0.0)) e.value = std::sqrt(v);
            break;
        case 5:
            if (!(v <= 0.0)) e.value = std::log(v);
            break;
        case 6:
            if (!(v <= 0.0)) e.value = std::log10(v);
            break;
        default:
            e.value = std::fabs(v);
            break;
        }
        return e;
    }

    uint64_t seed_;
};

} // namespace

// Random expressions over every operator and function, with values that make every error,
// overflow and not-a-number: the straight-line steps and the interpreter leave the same result
// bits, status words, messages and area, and both give the value the rules of the operations
// give on the expression's tree.
TEST(PostfixFastEvaluation, TranslatedExpressionsAgreeToTheBit) {
    reset_dictionary();
    MessageLog log;
    const float kInf = std::numeric_limits<float>::infinity();
    const float kValues[] = {
        0.0f,     -0.0f,    1.0f,   -2.5f, 3.0e30f,
        -3.0e30f, 1.0e-41f, 0.5f,   7.0f,  1.0e-6f,
        3.0e38f,  -1.0e20f, kInf,   -kInf, std::numeric_limits<float>::quiet_NaN(),
        1.0e15f,  -0.75f,   123.25f};
    const int32_t kInts[] = {0, 1, -3, 7, 1000, INT32_MAX, INT32_MIN};
    const char* kReals[] = {"A", "B", "X", "Y", "Z"};
    std::vector<int32_t> words;
    for (const char* name : kReals) words.push_back(word_of(name));
    words.push_back(word_of("I"));
    ExpressionGenerator gen(20261219);
    int32_t checked = 0, fast_sized = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        std::vector<int32_t> values;
        for (size_t k = 0; k + 1 < words.size(); ++k)
            values.push_back(std::bit_cast<int32_t>(kValues[gen.next(std::size(kValues))]));
        values.push_back(kInts[gen.next(std::size(kInts))]);
        for (size_t k = 0; k < words.size(); ++k) seti(words[k], values[k]);
        const RandomExpression e = gen.make(1 + int(gen.next(5)));
        // Some expressions are assignments, to a real or to the integer.
        const uint32_t target = gen.next(4);
        const std::string text = target == 0   ? "X:=" + e.text
                                 : target == 1 ? "I:=" + e.text
                                               : e.text;
        const auto t = translate_expr(text, false, 400);
        ASSERT_EQ(t.status, 0) << text;
        struct Outcome {
            uint32_t bits;
            int32_t status1, status2;
            std::vector<std::string> messages;
            std::vector<int32_t> words;
        };
        const auto run = [&](bool fast) {
            for (size_t k = 0; k < words.size(); ++k) seti(words[k], values[k]);
            set_fast_evaluation(fast);
            MessageLog::lines().clear();
            new_command_line(); // a warning said once a run is said again for each road
            EvalStatus[2] = -1;
            float r = -777.0f;
            TINE(t.code.data(), int32_t(t.code.size()), TFUW, r);
            Outcome o{
                std::bit_cast<uint32_t>(r), EvalStatus[1], EvalStatus[2], MessageLog::lines(), {}};
            for (int32_t w : words) o.words.push_back(geti(w));
            return o;
        };
        // Twice fast: the second time from the decoded steps kept.
        const Outcome slow = run(false), quick = run(true), again = run(true);
        set_fast_evaluation(true);
        for (const Outcome* o : {&quick, &again}) {
            ASSERT_EQ(o->bits, slow.bits) << text;
            ASSERT_EQ(o->status1, slow.status1) << text;
            ASSERT_EQ(o->status2, slow.status2) << text;
            ASSERT_EQ(o->messages, slow.messages) << text;
            ASSERT_EQ(o->words, slow.words) << text;
        }
        if (t.code.size() < 120) ++fast_sized;
        if (e.builtin || (slow.status1 != 0 && -((-slow.status1) % 10000) == kErrNotCompleted))
            continue; // a stack deeper than the evaluator's
        const bool fits =
            e.value && std::fabs(*e.value) <= double(std::numeric_limits<float>::max());
        ASSERT_EQ(slow.status1 == 0, fits) << text;
        if (!fits) continue;
        ++checked;
        const float v = static_cast<float>(*e.value);
        ASSERT_EQ(slow.bits, std::bit_cast<uint32_t>(v)) << text;
        if (target == 0) ASSERT_EQ(slow.words[2], std::bit_cast<int32_t>(v)) << text;
        if (target == 1) {
            const double whole = std::round(*e.value);
            const int32_t expected = whole >= 2147483647.0    ? INT32_MAX
                                     : whole <= -2147483648.0 ? INT32_MIN
                                                              : int32_t(whole);
            ASSERT_EQ(slow.words.back(), expected) << text;
        }
    }
    EXPECT_GT(checked, 4000);
    EXPECT_GT(fast_sized, 10000);
}
