#include "core/text_utils.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

using namespace korvid::core;

namespace {

// The operator table of the expression translator.
const std::string kOps = "<=  >=  <>  <   >   =   &   |   +   -   **  /   *   :=  ,   )   (   \\   "
                         "SIN COS EXP SQR LOG LGT ABS ";

int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

TEST(TextUtils, TableSearch) {
    const struct {
        std::string text;
        int32_t found, end;
    } cases[] = {
        {"<=", 1, 2},    {"<", 4, 1},       {"< =", 1, 3}, {"**", 11, 2}, {"*", 13, 1},
        {"SIN(", 19, 3}, {"SINGLE", 19, 3}, {"X", 0, 0},   {"", 0, 0},
    };
    for (const auto& c : cases) {
        int32_t found = -1, end = -1;
        TSS(c.text, len(c.text), 0, kOps, 25, 4, 3, found, end);
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(TextUtils, NameSearch) {
    const std::string names = "TE      TEMP    T       A1$     ";
    const struct {
        std::string text;
        bool direct;
        int32_t found, end;
    } cases[] = {
        {"TEMP+1", false, 2, 4},  {"TEMP2", false, 0, 0}, {"T E M P", false, 2, 7},
        {"1X", false, 0, 0},      {" TEMP", false, 2, 5}, {" TEMP", true, 0, 0},
        {"TEMP", true, 2, 4},     {"T", true, 3, 1},      {"A1$*2", true, 4, 3},
        {"TE{c}MP", false, 2, 7}, {"temp", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t found = -1, end = -1;
        (c.direct ? TSID : TSI)(c.text, len(c.text), 0, names, 4, 8, 8, found, end);
        EXPECT_EQ(found, c.found) << c.text << (c.direct ? " direct" : "");
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST(TextUtils, LongIdentifierMatchesOnItsFirstCharacters) {
    const std::string names = "CYLINDER";
    int32_t found, end;
    TSI("CYLINDERS", 9, 0, names, 1, 8, 8, found, end);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(end, 8);
}

TEST(TextUtils, CaseConversionAndPlacement) {
    std::string t = "abc{x}Z";
    TUPC(6, t.data(), t.data());
    EXPECT_EQ(t, "ABC{X}Z");
    std::string out(4, '#');
    TLWC(3, "AbC!", out.data());
    EXPECT_EQ(out, "abc#");
    TUPC(0, t.data(), t.data());
    EXPECT_EQ(t, "ABC{X}Z");

    std::string s = "..........";
    TPCHAR(1, 'A', s.data());
    TPUTCR(3, '-', 3, s.data());
    TPUTS(8, "XYZ", 3, s.data());
    EXPECT_EQ(s, "A.---..XYZ");
}

TEST(TextUtils, TriangleCornersFromMidpoints) {
    float x[4] = {0, 3, 0, 1}, y[4] = {0, 0, 3, 1};
    TEXP(x, y, x, y); // outputs may overwrite the inputs
    EXPECT_FLOAT_EQ(x[0], 3);
    EXPECT_FLOAT_EQ(y[0], 3);
    EXPECT_FLOAT_EQ(x[1], -3);
    EXPECT_FLOAT_EQ(y[1], 3);
    EXPECT_FLOAT_EQ(x[2], 3);
    EXPECT_FLOAT_EQ(y[2], -3);
}

} // namespace

namespace {

// Texts of every length up to past four blocks of sixty-four, their last character anywhere,
// other characters and blanks before it, and a character beyond the given length that must not
// count: the length without trailing blanks, as a plain search from the end finds it.
TEST(TextUtils, FilledLengthOfGeneratedTexts) {
    uint32_t seed = 7;
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (size_t n = 0; n <= 300; ++n) {
        for (int trial = 0; trial < 12; ++trial) {
            std::string text(n + 1, ' ');
            text[n] = 'Z'; // beyond the text
            const size_t last = n == 0 ? 0 : next(uint32_t(n) + 1); // 0: all blank
            for (size_t i = 0; i < last; ++i)
                if (next(4) == 0) text[i] = char('!' + next(90));
            if (last > 0) text[last - 1] = trial % 2 ? '\t' : 'A';
            size_t expected = n;
            while (expected > 0 && text[expected - 1] == ' ') --expected;
            ASSERT_EQ(filled_length(text.data(), n), expected) << "n " << n << " last " << last;
        }
    }
}

} // namespace

namespace {

// Generated texts of every byte value, blanks, tabs and zero bytes mixed in: trim_right drops
// only the trailing ' ' (a tab or a zero byte ends it), upper_ascii raises a..z alone and keeps
// every other byte, upper_locale is std::toupper byte by byte.
TEST(TextUtils, TrimAndRaiseGeneratedTexts) {
    uint32_t seed = 11;
    const auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char kSpecial[] = {' ', ' ', ' ', '\t', '\0', 'a', 'z', 'A', '`', '{'};
    for (int trial = 0; trial < 2000; ++trial) {
        std::string s(next(40), ' ');
        for (char& c : s) c = next(3) ? kSpecial[next(sizeof kSpecial)] : char(next(256));
        size_t kept = s.size();
        while (kept > 0 && s[kept - 1] == ' ') --kept;
        EXPECT_EQ(trim_right(s), std::string_view(s).substr(0, kept));
        EXPECT_EQ(trim_right_copy(s), s.substr(0, kept));
        const std::string up = upper_ascii(s), loc = upper_locale(s);
        ASSERT_EQ(up.size(), s.size());
        ASSERT_EQ(loc.size(), s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            EXPECT_EQ(static_cast<unsigned char>(up[i]), c >= 'a' && c <= 'z' ? c - 32 : c);
            EXPECT_EQ(static_cast<unsigned char>(loc[i]),
                      static_cast<unsigned char>(std::toupper(c)));
        }
    }
    EXPECT_EQ(trim_right(""), "");
    EXPECT_EQ(trim_right("   "), "");
    EXPECT_EQ(trim_right(" a b  "), " a b");
}

} // namespace
