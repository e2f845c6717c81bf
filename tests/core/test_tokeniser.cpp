#include "core/tokeniser.hpp"

#include "../own_folder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace korvid::core;

namespace {

int32_t len(const std::string& s) { return static_cast<int32_t>(s.size()); }

struct CharCase {
    std::string line;
    char ch;
    int32_t pos;
};

TEST(Tokeniser, NextCharacterSkipsBlanksAndComments) {
    const CharCase cases[] = {
        {"  {note} x", 'x', 10},
        {"{open", 'o', 2}, // an unclosed brace is passed over by itself
        {"   ", '?', 0},
        {"", '?', 0},
    };
    for (const CharCase& c : cases) {
        char ch = '?';
        int32_t pos = -5;
        TAKCH_(c.line, len(c.line), 0, ch, pos);
        EXPECT_EQ(pos, c.pos) << c.line;
        EXPECT_EQ(ch, c.ch) << c.line;
    }
}

struct IntCase {
    const char* what;
    void (*scan)(std::string_view, int32_t, int32_t, int32_t&, int32_t&);
    std::string line;
    int32_t iv, st;
};

TEST(Tokeniser, IntegerScanners) {
    const IntCase cases[] = {
        {"TAKI caps growth", TAKI, "9999999999999", 999999999, 13},
        {"TAKI skips blanks", TAKI, "1 2", 12, 3},
        {"TAKI non-digit", TAKI, "x", 0, -1},
        {"TAKI blank line", TAKI, "   ", 0, 0},
        {"TAKISD", TAKISD, "  -42x", -42, 5},
        {"TAKISD blank ends", TAKISD, "4 2", 4, 1},
        {"TAKIS sign then x", TAKIS, "-x", 0, -2},
        {"TAKIS skipping", TAKIS, "- 1 2", -12, 5},
        {"TAKID at p+1 only", TAKID, " 5", 0, -1},
        {"TAKID", TAKID, "123,", 123, 3},
        // Values beyond 32 bits are refused, never wrapped.
        {"TAKIS largest", TAKIS, "2147483647", 2147483647, 10},
        {"TAKIS smallest", TAKIS, "-2147483648", -2147483647 - 1, 11},
        {"TAKIS overflow", TAKIS, "2147483648", 0, -10},
        {"TAKIS overflow negative", TAKIS, "-2147483649", 0, -11},
        {"TAKID overflow", TAKID, "99999999999", 0, -10},
        {"TAKISD overflow", TAKISD, "+3000000000", 0, -11},
    };
    for (const IntCase& c : cases) {
        int32_t iv = 77, st = 77;
        c.scan(c.line, len(c.line), 0, iv, st);
        EXPECT_EQ(iv, c.iv) << c.what;
        EXPECT_EQ(st, c.st) << c.what;
    }
}

struct RealCase {
    const char* what;
    void (*scan)(std::string_view, int32_t, int32_t, float&, int32_t&);
    std::string line;
    float r;
    int32_t st;
};

TEST(Tokeniser, RealScanners) {
    const RealCase cases[] = {
        {"D exponent", TAKERD, "12.5E-3,", 0.0125f, 7},
        {"D blank ends", TAKERD, "1 5", 1.0f, 1},
        {"skipping reads through blanks", TAKER, "1 5", 15.0f, 3},
        {"skipping fraction", TAKER, "1.5 25", 1.525f, 6},
        {"D sign and point", TAKERD, "-.5", -0.5f, 3},
        {"D single point", TAKERD, ".", 0.0f, -2},
        {"D letters", TAKERD, "abc", 0.0f, -1},
        {"D missing exponent", TAKERD, "2E", 2.0f, -2},
        {"D blank line", TAKERD, "  ", 0.0f, 0},
        {"leading point", TAKER, ".5", 0.5f, 2},
        {"lower-case e", TAKER, "2e3", 2000.0f, 3},
        // Exponents above 26 are applied: the number written is the number read.
        {"1E30", TAKER, "1E30", 1.0e30f, 4},
        {"2.5E-30", TAKER, "2.5E-30", 2.5e-30f, 7},
        {"D 1E30", TAKERD, "1E30", 1.0e30f, 4},
        {"long whole part", TAKER, "12345678901", 12345678901.0f, 11},
        {"D long whole part", TAKERD, "10000000000", 1.0e10f, 11},
        // Beyond single precision: an error, not a clipped or unscaled value.
        {"3E40 overflows", TAKER, "3E40", 0.0f, -4},
        {"D 3E40 overflows", TAKERD, "3E40", 0.0f, -4},
        {"0.001E40 fits", TAKER, "0.001E40", 1.0e37f, 8},
    };
    for (const RealCase& c : cases) {
        float r = 99.0f;
        int32_t st = 77;
        c.scan(c.line, len(c.line), 0, r, st);
        EXPECT_FLOAT_EQ(r, c.r) << c.what;
        EXPECT_EQ(st, c.st) << c.what;
    }
}

TEST(Tokeniser, ScanStartsAfterPosition) {
    float r;
    int32_t st;
    TAKERD("X=2.5", 5, 2, r, st);
    EXPECT_FLOAT_EQ(r, 2.5f);
    EXPECT_EQ(st, 5);
    // Only the first n characters are in use.
    TAKER("12345", 3, 0, r, st);
    EXPECT_FLOAT_EQ(r, 123.0f);
    EXPECT_EQ(st, 3);
}

TEST(Tokeniser, ItemsBetweenDelimiters) {
    char item[12];
    int32_t k, cls, pos;
    std::string line = "ABCDEFGHIJKLMN";
    TAKITM(line, len(line), 0, " ", 13, 12, k, cls, item, pos);
    EXPECT_EQ(std::string(item, 12), "ABCDEFGHIJKL");
    EXPECT_EQ(k, 12);
    EXPECT_EQ(pos, 12);
    TAKITM(line, len(line), pos, " ", 13, 12, k, cls, item, pos);
    EXPECT_EQ(std::string(item, 12), "MN          ");

    line = "   ABCDEFGHIJKLMN";
    TAKITM(line, len(line), 0, " ", 13, 12, k, cls, item, pos);
    EXPECT_EQ(std::string(item, 12), "ABCDEFGHIJ  ");
    EXPECT_EQ(k, 10);
    EXPECT_EQ(pos, 14);
    EXPECT_LT(cls, 0);

    line = "I=1,3";
    TAKITM(line, len(line), 0, " =", 9, 8, k, cls, item, pos);
    EXPECT_EQ(std::string(item, 8), "I       ");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(cls, 2);

    TAKITM(line, len(line), len(line), " ", 9, 8, k, cls, item, pos);
    EXPECT_EQ(pos, 0);
}

TEST(Tokeniser, DirectorySearch) {
    namespace fs = std::filesystem;
    const korvid::test::OwnFolder folder("sfifine", false);
    const fs::path& dir = folder.path();
    for (const char* n : {"a.hlp", "B.HLP", "c.txt"})
        std::fclose(std::fopen((dir / n).c_str(), "w"));
    std::string name;
    bool done = false;
    SFIFINE(true, (dir / "*.hlp").string(), name, done);
    EXPECT_EQ(name, "B.HLP");
    EXPECT_FALSE(done);
    SFIFINE(false, "", name, done);
    EXPECT_EQ(name, "a.hlp");
    EXPECT_TRUE(done);
    name = "none";
    SFIFINE(true, (dir / "*.zzz").string(), name, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(name, "none");
}

} // namespace
