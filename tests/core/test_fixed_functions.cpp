#include "core/fixed_functions.hpp"
#include "core/user_functions.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::translate_proc;

namespace {

// Words the routines set at each integration point before a function is evaluated: the point's
// coordinates and flow values (2..6) and the DOF values (TEMP 11 .. HT 34).
std::vector<int32_t> point_words() {
    std::vector<int32_t> w;
    for (int32_t k = 2; k <= 6; ++k) w.push_back(k);
    for (int32_t k = 11; k <= 34; ++k) w.push_back(k);
    return w;
}

class FixedFunctions : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_area();
        reset_dictionary();
        set_kept_function_values(true);
    }
    void TearDown() override {
        set_kept_function_values(true);
        clear_area();
    }
    // Function f gets program p, translated from text, as FUNDEF gives it.
    void define(int32_t f, int32_t p, const std::string& text) {
        const auto t = translate_proc(text, p);
        ASSERT_EQ(t.status, 0) << text;
        int32_t i = 0;
        for (int32_t w : t.code) FUNCODE(++i, p) = w;
        LFUN(p) = i;
        IFUN(f) = p;
        if (NFUN() < p) NFUN = p;
    }
    // The definition: f's value differs between points of one step (the point words set to
    // other values, the step words as they are), or an evaluation changes a word of the area.
    bool varies(int32_t f, std::mt19937& rng) {
        std::uniform_real_distribution<float> d(-3.0f, 3.0f);
        std::vector<Word> before(size_t(kAreaWords) + 1);
        bool first = true, differs = false;
        float v0 = 0.0f;
        for (int k = 0; k < 6; ++k) {
            for (int32_t w : point_words()) setr(w, d(rng));
            std::memcpy(before.data(), area_words(), sizeof(Word) * before.size());
            const float v = CURFUN(f);
            if (std::memcmp(before.data(), area_words(), sizeof(Word) * before.size()) != 0)
                return true;
            if (!first && std::memcmp(&v, &v0, 4) != 0) differs = true;
            v0 = v, first = false;
        }
        return differs;
    }
};

// Generated functions: terms of the step (constants, TIME, DT, user scalars) alone, with a point
// word added, behind an assignment, and in forms the reading refuses (loops, displays, built-in
// functions); the query against the definition, evaluated at points of other coordinates,
// temperatures, invariants and concentrations.
TEST_F(FixedFunctions, QueryAgreesWithValuesAtOtherPoints) {
    const std::vector<std::string> step_terms = {"2.5",      "3*4-1.5",       "TIME*2+1",
                                                 "A+TIME/3", "(DT+1.25)*B-7", "-TIME*TIME"};
    const std::vector<std::string> point_terms = {"XX", "YY*2", "ZZ", "TEMP", "II",
                                                  "CN", "CD",   "CA", "UX*TIME"};
    std::mt19937 rng(7);
    struct Case {
        std::string text;
        bool fixed; // what the query must say
    };
    std::vector<Case> cases;
    for (const auto& s : step_terms) {
        cases.push_back({s, true});
        for (const auto& p : point_terms) cases.push_back({p + "+(" + s + ")", false});
        cases.push_back({"G:=" + s + " G*2", false});
        cases.push_back({"A:=A+1 " + s, false});
    }
    cases.push_back({"IF TEMP>0 THEN G:=3 ELSE G:=A+2", false});
    cases.push_back({"FOR I=1,3 DO DISP I", false});
    cases.push_back({"MAX(TIME,1)", false}); // a built-in function: refused, though fixed
    int32_t step = 0;
    for (const Case& c : cases) {
        SetUp();
        setr(1, 1.5f + float(step++ % 3)); // TIME
        setr(201, 0.25f);                  // DT
        for (int32_t w = 41; w <= 48; ++w) setr(w, 0.5f * float(w - 40));
        define(9, 1, c.text);
        SCOPED_TRACE(c.text);
        MessageLog log;
        const bool fixed = function_fixed_within_step(9);
        EXPECT_EQ(fixed, c.fixed);
        const bool changes = varies(9, rng);
        if (fixed) {
            EXPECT_FALSE(changes);
        } else if (c.text.rfind("MAX", 0) != 0) {
            EXPECT_TRUE(changes);
        }
    }
    // Tables, the compartment model's outputs and undefined numbers are not read as programs.
    EXPECT_FALSE(function_fixed_within_step(0));
    EXPECT_FALSE(function_fixed_within_step(101));
    EXPECT_FALSE(function_fixed_within_step(51));
}

// The kept value is CURFUN's to the bit over runs where TIME, the user scalars, the code and the
// point words change, and where the function fails (its message written as often as before).
TEST_F(FixedFunctions, KeptValuesAreThoseOfARunEachTime) {
    const std::vector<std::string> texts = {"1/(TIME-2)*A+0.1", "TIME*TIME/3+DT",
                                            "TEMP+TIME", "G:=G+1 G"};
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    auto run = [&](bool on, uint32_t seed) {
        SetUp();
        set_kept_function_values(on);
        std::mt19937 r(seed);
        for (size_t i = 0; i < texts.size(); ++i) define(int32_t(i) + 1, int32_t(i) + 1, texts[i]);
        MessageLog log;
        std::vector<uint32_t> out;
        for (int k = 0; k < 400; ++k) {
            const int e = std::uniform_int_distribution<int>(0, 9)(r);
            if (e == 0) setr(1, float(std::uniform_int_distribution<int>(1, 3)(r))); // TIME
            if (e == 1) setr(41, d(r));                                             // A
            if (e == 2) define(2, 2, k % 2 ? "TIME*TIME/3+DT" : "TIME*TIME/4+DT");
            for (int32_t w : point_words()) setr(w, d(r));
            for (int32_t f = 1; f <= int32_t(texts.size()); ++f) {
                const float v = kept_function_value(f);
                uint32_t b;
                std::memcpy(&b, &v, 4);
                out.push_back(b);
                out.push_back(uint32_t(EvalStatus[1]));
                out.push_back(uint32_t(geti(47))); // G
            }
        }
        out.push_back(uint32_t(MessageLog::lines().size()));
        return out;
    };
    for (uint32_t seed : {1u, 2u, 3u}) EXPECT_EQ(run(true, seed), run(false, seed)) << seed;
}

} // namespace
