// What the translators refuse that the evaluator would otherwise compute wrongly (a built-in
// called with another count of arguments, a power whose exponent begins with a minus), an
// assignment to a known name that begins as a keyword does, the product taken as 1E20 with its
// sign and said, and the assignment log that a long loop must not grow.
#include "core/builtin_functions.hpp"
#include "core/command_faults.hpp"
#include "core/procedure_interp.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::translate_expr;
using korvid::test::translate_proc;
using korvid::test::word_of;

namespace {

class ExpressionRules : public ::testing::Test {
  protected:
    void SetUp() override { reset_dictionary(); }
    void TearDown() override { reset_dictionary(); }
    static int32_t code_of(int32_t status) { return (-status) % 10000; }
    // The call of function name with n arguments, each 1.
    static std::string call(const std::string& name, int n) {
        std::string t = name + "(";
        for (int i = 0; i < n; ++i) t += i ? ",1" : "1";
        return t + ")";
    }
};

// Every built-in takes the count it reads: one fewer or one more is a structure error on every
// road (the expression translator, and the procedure translator that items and lines use).
TEST_F(ExpressionRules, ABuiltInCalledWithAnotherCountIsRefused) {
    const struct {
        const char* name;
        int least, most; // most 0: any number
    } functions[] = {{"MIN", 1, 0},  {"MAX", 1, 0},  {"ATN", 1, 1},  {"ERF", 1, 1},
                     {"PLE", 2, 2},  {"PLG", 2, 2},  {"PTC", 2, 2},  {"RND", 1, 1},
                     {"XVT", 2, 2},  {"YVT", 2, 2},  {"CVT", 2, 2},  {"DOF", 5, 5},
                     {"EPA", 4, 4},  {"DET", 6, 6},  {"ALEN", 11, 11}, {"RLEN", 4, 4},
                     {"IEP", 2, 2},  {"CLEN", 1, 1}, {"JN", 2, 2},   {"YN", 2, 2},
                     {"PIN", 8, 10}, {"GAMMA", 1, 1}};
    for (const auto& f : functions) {
        SCOPED_TRACE(f.name);
        const int most = f.most == 0 ? 12 : f.most;
        for (int n = std::max(1, f.least - 1); n <= most + 1; ++n) {
            const bool takes = n >= f.least && (f.most == 0 || n <= f.most);
            const std::string text = "X:=" + call(f.name, n);
            const auto e = translate_expr(call(f.name, n), false);
            EXPECT_EQ(e.status == 0, takes) << call(f.name, n);
            if (!takes) EXPECT_EQ(code_of(e.status), 4016) << call(f.name, n);
            EXPECT_EQ(translate_proc(text).status == 0, takes) << text;
        }
    }
}

// A**-B does not translate, with or without an assignment in front; A*-B and A**(-B) do.
TEST_F(ExpressionRules, APowerWhoseExponentBeginsWithAMinusIsRefused) {
    const struct {
        const char* text;
        bool assign;
        bool takes;
    } cases[] = {
        {"2**-1", false, false},        {"X:=2**-1", true, false}, {"X:=2**-TIME", true, false},
        {"X:=C3(2)**-1", true, false},  {"X:=2*-1", true, true},   {"X:=2**(-1)", true, true},
        {"X:=-2**2", true, true},       {"X:=(2**3)**2", true, true},
    };
    for (const auto& c : cases) {
        const auto e = translate_expr(c.text, c.assign);
        EXPECT_EQ(e.status == 0, c.takes) << c.text;
        if (!c.takes) EXPECT_EQ(code_of(e.status), 4016) << c.text;
        EXPECT_EQ(translate_proc(c.text).status == 0, c.takes) << c.text;
    }
}

// A known name that begins as INT, REAL, IF, FOR, DISP ... do, followed by ":=" or "=", is
// assigned (INTEGRAL is a built-in variable); the keywords keep their statements.
TEST_F(ExpressionRules, AnAssignmentToAKnownNameIsNoKeywordItBeginsWith) {
    const int32_t w = word_of("INTEGRAL");
    ASSERT_GT(w, 0);
    for (const char* text : {"INTEGRAL:=2", "INTEGRAL=2", "X:=1 INTEGRAL:=2",
                             "IF 1 THEN INTEGRAL:=2"}) {
        setr(w, 0.0f);
        const auto t = translate_proc(text);
        ASSERT_EQ(t.status, 0) << text;
        float r = 0;
        TINQ(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r, 9);
        EXPECT_EQ(getr(w), 2.0f) << text;
    }
    // A declaration still declares.
    EXPECT_EQ(translate_proc("INTEGER JJ JJ:=3").status, 0);
    EXPECT_NE(find_name("JJ"), 0);
}

// A product or quotient beyond 1E30 is taken as 1E20 with its sign, and the value taken is said
// once for the line however many times the line replaces one.
TEST_F(ExpressionRules, AProductBeyondTheLimitKeepsItsSignAndIsSaid) {
    MessageLog log;
    // As kvd runs command lines: said once a line.
    set_place_source([] { return std::string(); });
    const int32_t warnings = warning_count();
    const struct {
        const char* text;
        float value;
        const char* said;
    } cases[] = {
        {"-1E25*1E25", -1.0e20f, "taken as -1E20"},
        {"1E25*1E25", 1.0e20f, "taken as 1E20"},
        {"1E-25/(-1E-30)*1E30", -1.0e20f, "taken as -1E20"},
        {"1E10*1E10", 1.0e20f, nullptr},
    };
    for (const auto& c : cases) {
        log.lines().clear();
        new_command_line();
        const auto t = translate_expr(c.text, false);
        ASSERT_EQ(t.status, 0) << c.text;
        float r = 0;
        TINE(t.code.data(), static_cast<int32_t>(t.code.size()), TFUW, r);
        EXPECT_EQ(EvalStatus[1], 0) << c.text;
        EXPECT_EQ(r, c.value) << c.text;
        const bool said = !log.lines().empty() &&
                          log.lines().front().find(c.said ? c.said : "\x01") != std::string::npos;
        EXPECT_EQ(said, c.said != nullptr) << c.text;
    }
    // A loop of a thousand passes says it once.
    log.lines().clear();
    new_command_line();
    const int32_t before = warning_count();
    const auto loop = translate_proc("FOR I=1,1000 DO X:=-1E25*1E25*I");
    ASSERT_EQ(loop.status, 0);
    float r = 0;
    TINQ(loop.code.data(), static_cast<int32_t>(loop.code.size()), TFUW, r, 9);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(warning_count() - before, 1);
    EXPECT_EQ(before - warnings, 3);
    set_place_source(nullptr);
}

// The log of a line's assignments holds each word once, with what it held before the line: a
// loop that assigns a few words again and again keeps a note a word, and taking back puts the
// first values back, in place and beyond.
TEST_F(ExpressionRules, TheAssignmentLogNotesAWordOnceAndPutsBackItsFirstValue) {
    constexpr int32_t first = kUserVarFirst + 200, words = 20;
    for (int32_t k = 0; k < words; ++k) seti(first + k, 1000 + k);
    AssignmentLog log;
    AssignmentLog* const outer = std::exchange(g_assignment_log, &log);
    for (int pass = 0; pass < 1000; ++pass)
        for (int32_t k = 0; k < words; ++k) {
            note_assignment(first + k, geti(first + k));
            seti(first + k, pass);
        }
    g_assignment_log = outer;
    size_t notes = 0;
    (void)log.wrote_any([&](int32_t) {
        ++notes;
        return false;
    });
    EXPECT_EQ(notes, size_t(words));
    log.take_back();
    for (int32_t k = 0; k < words; ++k) EXPECT_EQ(geti(first + k), 1000 + k) << k;
}

} // namespace
