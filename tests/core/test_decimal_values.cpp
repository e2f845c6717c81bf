// One value, one result: a decimal written in a command, a function or a field is read as the
// REAL nearest to it, and the same value gives the same product on every road through the
// engine (kept translations with the straight-line evaluation, fresh translations interpreted
// word by word, user functions). The oracle is the C++ library's correctly rounded reading of
// the decimal (std::from_chars) and IEEE arithmetic done here: single-precision operands on a
// double-precision stack, the result rounded once to single precision.
#include "core/builtin_functions.hpp"
#include "core/procedure_cache.hpp"
#include "core/procedure_interp.hpp"
#include "core/tokeniser.hpp"
#include "core/user_functions.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <random>
#include <string>

using namespace korvid::core;
using korvid::test::MessageLog;
using korvid::test::word_of;

namespace {

float nearest(const std::string& text) {
    float f = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    EXPECT_EQ(r.ec, std::errc()) << text;
    return f;
}

// A decimal of one to nine significant digits, the point anywhere or nowhere, and at times an
// exponent; never beyond what a REAL holds.
std::string decimal(std::mt19937& rng) {
    const int n = 1 + int(rng() % 9);
    std::string digits;
    for (int i = 0; i < n; ++i) digits += char('0' + rng() % 10);
    const int point = int(rng() % (n + 1));
    std::string text = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    if (rng() % 3 == 0) text = digits; // a whole number
    if (rng() % 3 == 0) text += "E" + std::to_string(int(rng() % 21) - 10);
    return text;
}

TEST(DecimalValues, ScannersReadTheNearestReal) {
    std::mt19937 rng(5150);
    for (const char* known : {"0.05", "0.1", "0.3", "1.1", "3.14159", "0.050000004", "16777217",
                              "16777217.5", "123456789012", "1.175494E-38", "3.4028234E38"}) {
        for (auto scan : {TAKER, TAKERD}) {
            float r = 0;
            int32_t st = 0;
            scan(known, int32_t(std::strlen(known)), 0, r, st);
            EXPECT_EQ(st, int32_t(std::strlen(known))) << known;
            EXPECT_EQ(std::bit_cast<uint32_t>(r), std::bit_cast<uint32_t>(nearest(known))) << known;
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const std::string text = (rng() % 4 == 0 ? "-" : "") + decimal(rng);
        const float want = nearest(text);
        for (auto scan : {TAKER, TAKERD}) {
            float r = 0;
            int32_t st = 0;
            scan(text, int32_t(text.size()), 0, r, st);
            ASSERT_EQ(st, int32_t(text.size())) << text;
            ASSERT_EQ(std::bit_cast<uint32_t>(r), std::bit_cast<uint32_t>(want)) << text;
        }
    }
    // The skipping scanner reads through blanks and comments to the same digits.
    float r = 0;
    int32_t st = 0;
    TAKER("0 .0{x}5", 8, 0, r, st);
    EXPECT_EQ(std::bit_cast<uint32_t>(r), std::bit_cast<uint32_t>(0.05f));
}

constexpr int32_t kText = 200, kCapacity = 400;

// Runs a command line as the command file runner does: kept and straight-line, or translated
// anew and interpreted word by word. Returns EvalStatus word 1.
int32_t run_line(const std::string& line, bool fresh) {
    if (fresh) forget_translations();
    set_fast_evaluation(!fresh);
    vouch_for_dictionary(!fresh);
    char text[kText];
    std::memset(text, ' ', sizeof text);
    std::memcpy(text, line.data(), line.size());
    int32_t code[kCapacity], length = 0, status = 0;
    const DictionaryTranslation t =
        translate_over_dictionary(text, kText, code, kCapacity, length, status);
    EXPECT_GE(status, 0) << line;
    if (status < 0) return status;
    float value = 0;
    commit_translation(t.count, t.used, 0);
    TINQ(code, length, TFUW, value, 9);
    set_fast_evaluation(true);
    vouch_for_dictionary(false);
    return EvalStatus[1];
}

uint32_t bits_of(const char* name) { return std::bit_cast<uint32_t>(getr(word_of(name))); }

TEST(DecimalValues, OneValueGivesOneResultOnEveryRoad) {
    MessageLog log;
    std::mt19937 rng(48053);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        std::string a = decimal(rng);
        if (nearest(a) == 0.0f || std::fabs(nearest(a)) > 1e6f) continue;
        const int k = 1 + int(rng() % 40);
        const float fa = nearest(a);
        const float c = float(std::nearbyint(double(fa) * k));
        const std::string cs = std::to_string(int64_t(c));
        // The oracle: (A*K-C)*1E9 on the double stack, rounded once into X.
        const float want = float((double(fa) * k - double(c)) * 1e9);
        // The same REAL as a quotient of two whole numbers, which no decimal reading touches.
        int e2 = 0;
        const double m = std::frexp(double(fa), &e2) * 16777216.0;
        const int q = 24 - e2;
        if (q < 0 || q > 60) continue;
        const std::string exact = std::to_string(int64_t(m)) + "/(2**" + std::to_string(q) + ")";
        for (const bool fresh : {false, true}) {
            SCOPED_TRACE(a + (fresh ? " fresh" : " kept"));
            clear_area();
            reset_dictionary();
            forget_translations();
            ASSERT_EQ(run_line("REAL ZA1,ZB1,ZX1,ZX2,ZX3,ZD1 ZD1:=0", fresh), 0);
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_EQ(run_line("ZA1:=" + a, fresh), 0);
                ASSERT_EQ(run_line("ZB1:=" + exact, fresh), 0);
                ASSERT_EQ(run_line("ZX1:=(ZA1*" + std::to_string(k) + "-" + cs + ")*1E9", fresh), 0);
                ASSERT_EQ(run_line("ZX2:=(ZB1*" + std::to_string(k) + "-" + cs + ")*1E9", fresh), 0);
                ASSERT_EQ(run_line("ZX3:=(" + a + "*" + std::to_string(k) + "-" + cs + ")*1E9",
                                   fresh),
                          0);
                ASSERT_EQ(run_line("ZD1:=(ZA1-ZB1)*1E12", fresh), 0);
                EXPECT_EQ(bits_of("ZA1"), std::bit_cast<uint32_t>(fa));
                EXPECT_EQ(bits_of("ZB1"), std::bit_cast<uint32_t>(fa));
                EXPECT_EQ(getr(word_of("ZD1")), 0.0f);
                EXPECT_EQ(bits_of("ZX1"), std::bit_cast<uint32_t>(want));
                EXPECT_EQ(bits_of("ZX2"), std::bit_cast<uint32_t>(want));
                EXPECT_EQ(bits_of("ZX3"), std::bit_cast<uint32_t>(want));
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400);
    // The case that was met: 0.05 and its nearest REAL, 13421773/2**28.
    clear_area();
    reset_dictionary();
    forget_translations();
    ASSERT_EQ(run_line("REAL ZA1,ZB1,ZX1,ZX2 ZX2:=0", false), 0);
    run_line("ZA1:=0.05", false);
    run_line("ZB1:=13421773/268435456", false);
    run_line("ZX1:=(ZA1*20-1)*1E9", false);
    run_line("ZX2:=(ZB1*20-1)*1E9", false);
    EXPECT_FLOAT_EQ(getr(word_of("ZX1")), 14.901161f);
    EXPECT_EQ(bits_of("ZX1"), bits_of("ZX2"));
}

TEST(DecimalValues, UserFunctionsReadTheNearestReal) {
    std::mt19937 rng(2027);
    clear_area();
    reset_dictionary();
    for (int i = 0; i < 300; ++i) {
        const std::string a = decimal(rng);
        const float fa = nearest(a);
        if (std::fabs(fa) > 1e6f) continue;
        auto t = korvid::test::translate_proc("XX*" + a + "+1", 1);
        ASSERT_EQ(t.status, 0) << a;
        std::memcpy(area_words() + FUNCODE.word(1, 1), t.code.data(), 4 * t.code.size());
        LFUN(1) = static_cast<int32_t>(t.code.size());
        NFUN = 1;
        IFUN(3) = 1;
        const float x = 0.1f * float(1 + rng() % 50);
        XX = x;
        EXPECT_EQ(std::bit_cast<uint32_t>(CURFUN(3)),
                  std::bit_cast<uint32_t>(float(double(x) * double(fa) + 1.0)))
            << a;
        reset_dictionary();
    }
}

} // namespace
