// Command lines as a command file's loop runs them: random assignments over variables,
// constants, functions and array elements, with errors among them, each program run several
// times over. Run with the translations kept and the straight-line evaluation on, and run with
// every translation made anew and every expression interpreted word by word, the two must
// leave the same bits everywhere. Where the arithmetic is exact the values are checked as well
// against what the test works out itself, in the same order.
#include "core/builtin_functions.hpp"
#include "core/procedure_cache.hpp"
#include "core/procedure_interp.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::word_of;

namespace {

constexpr int32_t kText = 200, kCapacity = 400;

// A random expression written fully in parentheses, so that its order of operations is the one
// written, and its value as the test works it out with the same operations in the same order
// (a double-precision stack over single-precision words): an error when it divides by zero,
// unknown when it names nothing.
struct Expr {
    enum Kind { Value, Error, Unknown } kind = Value;
    std::string text;
    double value = 0;
};

struct State {
    float a[3] = {0, 0, 0};  // A, B, C
    int32_t j[2] = {0, 0};   // JJ, KK
    float r[5] = {0, 0, 0, 0, 0}; // VV(1..4)
};

class Lines {
  public:
    explicit Lines(uint32_t seed) : rng_(seed) {}

    Expr expr(const State& s, int depth) {
        const int pick = int(rng_() % (depth > 0 ? 11 : 5));
        if (pick <= 1) { // a constant, a multiple of 0.5
            const int k = int(rng_() % 9);
            return {Expr::Value, std::to_string(k / 2) + (k % 2 ? ".5" : ""), k * 0.5};
        }
        if (pick == 2) {
            const int v = int(rng_() % 3);
            return {Expr::Value, std::string(1, char('A' + v)), double(s.a[v])};
        }
        if (pick == 3) {
            const int v = int(rng_() % 2);
            return {Expr::Value, v ? "KK" : "JJ", double(s.j[v])};
        }
        if (pick == 4) {
            if (rng_() % 10 == 0) return {Expr::Unknown, "NOSUCH", 0};
            const int i = 1 + int(rng_() % 4);
            return {Expr::Value, "VV(" + std::to_string(i) + ")", double(s.r[i])};
        }
        const Expr a = expr(s, depth - 1);
        if (pick == 10) {
            if (rng_() % 2) return {a.kind, "ABS(" + a.text + ")", std::fabs(a.value)};
            return {a.kind, "-" + a.text, -a.value};
        }
        const Expr b = expr(s, depth - 1);
        static const char* kOps[] = {"+", "-", "*", "/", ","};
        Expr e;
        e.text = pick == 9 ? "MAX(" + a.text + "," + b.text + ")"
                           : "(" + a.text + kOps[pick - 5] + b.text + ")";
        // The left operand is evaluated first: its error comes first.
        if (a.kind != Expr::Value) return e.kind = a.kind, e;
        if (b.kind != Expr::Value) return e.kind = b.kind, e;
        const double x = a.value, y = b.value;
        switch (pick) {
        case 5: e.value = x + y; break;
        case 6: e.value = x - y; break;
        case 7: e.value = x * y; break;
        case 8:
            if (y == 0.0) return e.kind = Expr::Error, e;
            e.value = x / y;
            break;
        default: e.value = double(std::max(float(x), float(y)));
        }
        return e;
    }

    uint32_t next(uint32_t n) { return rng_() % n; }

  private:
    std::mt19937 rng_;
};

// What a line left: the value, the status words, the messages and the user words.
struct Outcome {
    uint32_t value;
    int32_t status, eval1, eval2;
    std::vector<std::string> messages;
    std::vector<int32_t> words;
    std::string text; // as the translator left it
};

// Translates a line over the dictionary, commits it, and runs it as the command file runner
// does; fresh: made anew and interpreted word by word.
Outcome run_line(const std::string& line, bool fresh) {
    if (fresh) forget_translations();
    set_fast_evaluation(!fresh);
    vouch_for_dictionary(!fresh);
    char text[kText];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, line.data(), line.size());
    int32_t code[kCapacity], length = 0, status = 0;
    MessageLog::lines().clear();
    EvalStatus[2] = -1;
    const DictionaryTranslation t =
        translate_over_dictionary(text, kText, code, kCapacity, length, status);
    float value = -777.0f;
    if (status >= 0) {
        commit_translation(t.count, t.used, 0);
        TINQ(code, length, TFUW, value, 9);
    }
    Outcome o{std::bit_cast<uint32_t>(value), status, EvalStatus[1], EvalStatus[2],
              MessageLog::lines(), {}};
    for (int32_t w = kUserVarFirst; w <= kUserVarLast; ++w) o.words.push_back(geti(w));
    o.text.assign(text, sizeof text);
    set_fast_evaluation(true);
    vouch_for_dictionary(false);
    return o;
}

State read_state() {
    State s;
    for (int v = 0; v < 3; ++v) s.a[v] = getr(word_of(std::string(1, char('A' + v)).c_str()));
    s.j[0] = geti(word_of("JJ"));
    s.j[1] = geti(word_of("KK"));
    for (int i = 1; i <= 4; ++i) s.r[i] = getr(word_of("VV") + i - 1);
    return s;
}

TEST(LineEvaluation, KeptAndStraightLineAgreeWithFreshAndInterpretedAndWithTheValues) {
    MessageLog log;
    int checked = 0;
    const char* kTargets[] = {"A", "B", "C", "JJ", "KK", "VV(2)"};
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // The program's lines are fixed; the values they meet change from pass to pass.
        Lines gen(seed);
        const int lines = 2 + int(gen.next(5));
        std::vector<int> targets, depths;
        std::vector<std::string> texts;
        for (int l = 0; l < lines; ++l) {
            targets.push_back(int(gen.next(6)));
            depths.push_back(int(gen.next(4)));
            texts.push_back(std::string(kTargets[targets.back()]) + ":=" +
                            Lines(seed * 1000 + uint32_t(l)).expr(State{}, depths.back()).text);
        }
        // Typed in lower case, the texts are changed by the translator.
        if (seed % 3 == 0)
            for (std::string& t : texts)
                for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::vector<Outcome> outcomes[2];
        for (int way = 0; way < 2; ++way) {
            const bool fresh = way == 1;
            clear_area();
            reset_dictionary();
            forget_translations();
            for (const char* setup : {"REAL A,B,C,VV(4) INTEGER JJ,KK A:=1.5 JJ:=2"})
                ASSERT_EQ(run_line(setup, fresh).eval1, 0) << setup;
            for (int pass = 0; pass < 4; ++pass) {
                for (int l = 0; l < lines; ++l) {
                    const std::string& text = texts[size_t(l)];
                    SCOPED_TRACE("seed " + std::to_string(seed) + " pass " +
                                 std::to_string(pass) + ": " + text);
                    const State before = read_state();
                    const Expr e = Lines(seed * 1000 + uint32_t(l)).expr(before, depths[size_t(l)]);
                    const Outcome o = run_line(text, fresh);
                    outcomes[way].push_back(o);
                    const State after = read_state();
                    if (e.kind == Expr::Unknown) continue;
                    ++checked;
                    if (e.kind == Expr::Error) {
                        EXPECT_EQ(-((-o.eval1) % 10000), kErrDivision);
                        EXPECT_EQ(o.messages, std::vector<std::string>{" TINE: Division by zero"});
                        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
                        continue;
                    }
                    ASSERT_EQ(o.eval1, 0);
                    EXPECT_EQ(o.value, std::bit_cast<uint32_t>(float(e.value)));
                    const int t = targets[size_t(l)];
                    if (t < 3) EXPECT_EQ(std::bit_cast<uint32_t>(after.a[t]), o.value);
                    else if (t < 5) EXPECT_EQ(after.j[t - 3], int32_t(std::round(e.value)));
                    else EXPECT_EQ(std::bit_cast<uint32_t>(after.r[2]), o.value);
                }
            }
        }
        ASSERT_EQ(outcomes[0].size(), outcomes[1].size());
        for (size_t i = 0; i < outcomes[0].size(); ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + texts[i % size_t(lines)]);
            EXPECT_EQ(outcomes[0][i].value, outcomes[1][i].value);
            EXPECT_EQ(outcomes[0][i].status, outcomes[1][i].status);
            EXPECT_EQ(outcomes[0][i].eval1, outcomes[1][i].eval1);
            EXPECT_EQ(outcomes[0][i].eval2, outcomes[1][i].eval2);
            EXPECT_EQ(outcomes[0][i].messages, outcomes[1][i].messages);
            EXPECT_TRUE(outcomes[0][i].words == outcomes[1][i].words);
            EXPECT_EQ(outcomes[0][i].text, outcomes[1][i].text);
        }
    }
    EXPECT_GT(checked, 500); // the values were worked out for enough of the lines
}

} // namespace
