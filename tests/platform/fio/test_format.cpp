// Formatted output against tables taken from gfortran, and the spacing of list-directed records.
#include "platform/fio/format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace korvid::fio;

namespace {

template <class T> struct Case {
    const char* format;
    T value;
    const char* expected;
};

// Rounding at exact halves goes to even (0.125 -> 0.12), as gfortran's conversion does.
const Case<float> kReal[] = {
    {"(F5.2)", 0.125f, " 0.12"},
    {"(F5.2)", 0.375f, " 0.38"},
    {"(F3.0)", 2.5f, " 2."},
    {"(F3.0)", 3.5f, " 4."},
    {"(F4.1)", 0.25f, " 0.2"},
    {"(F4.1)", 0.35f, " 0.3"},
    {"(F6.3)", -0.0001f, "-0.000"},
    {"(F6.3)", -0.0f, "-0.000"},
    {"(F4.3)", 0.5f, ".500"},
    {"(F4.3)", -0.5f, "****"},
    {"(F0.3)", 0.5f, ".500"},
    {"(F0.3)", -0.5f, "-.500"},
    {"(F0.0)", 0.0f, "0."},
    {"(F0.2)", 123.456f, "123.46"},
    {"(F1.0)", 0.4f, "*"},
    {"(F2.0)", 0.4f, "0."},
    {"(F3.0)", -0.4f, "-0."},
    {"(F2.0)", -0.4f, "**"},
    {"(F3.1)", -0.04f, "-.0"},
    {"(F2.1)", 0.04f, ".0"},
    {"(F3.1)", 9.96f, "***"},
    {"(F4.1)", 9.96f, "10.0"},
    {"(F10.3)", 1.0e10f, "**********"},
    {"(F15.3)", 1.0e10f, "10000000000.000"},
    {"(F10.3)", 1.5e-5f, "     0.000"},
    {"(F20.10)", 0.1f, "        0.1000000015"},
    {"(F12.4)", 3.4028235e38f, "************"},
    {"(F8.2)", -1234.5f, "-1234.50"},
    {"(F7.2)", -1234.5f, "*******"},
    {"(F10.4)", 1.0e-30f, "    0.0000"},
    {"(E10.3)", 1000.0f, " 0.100E+04"},
    {"(E10.3)", 1234.5f, " 0.123E+04"},
    {"(E9.3)", -1234.5f, "-.123E+04"},
    {"(E10.3)", 0.0f, " 0.000E+00"},
    {"(E10.3)", -0.0f, "-0.000E+00"},
    {"(E10.3)", 0.9995f, " 0.999E+00"},
    {"(E10.3)", 9.9996f, " 0.100E+02"},
    {"(E9.3)", 0.5f, "0.500E+00"},
    {"(E8.3)", 0.5f, ".500E+00"},
    {"(E8.3)", -0.5f, "********"},
    {"(E7.3)", 0.5f, "*******"},
    {"(E12.3E3)", 1.5f, "  0.150E+001"},
    {"(E10.3E1)", 1.5e12f, "**********"},
    {"(E12.3E1)", 1.5f, "    0.150E+1"},
    {"(E10.3)", 3.4028235e38f, " 0.340E+39"},
    {"(E10.3)", 1.0e-38f, " 0.100E-37"},
    {"(E10.3)", 0.00125f, " 0.125E-02"},
    {"(E10.3)", 0.00135f, " 0.135E-02"},
    {"(E15.8)", 0.1f, " 0.10000000E+00"},
    {"(1PE10.3)", 1234.5f, " 1.234E+03"},
    {"(-1PE10.3)", 1234.5f, " 0.012E+05"},
    {"(2PE10.3)", 1234.5f, " 12.34E+02"},
    {"(1PE9.2)", 1.234f, " 1.23E+00"},
    {"(1PE10.3)", 0.0f, " 0.000E+00"},
    {"(D10.3)", 1.5f, " 0.150D+01"},
    {"(ES10.3)", 1234.5f, " 1.234E+03"},
    {"(ES10.3)", 0.0f, " 0.000E+00"},
    {"(ES10.3)", 9.9996f, " 1.000E+01"},
    {"(ES10.3)", -1.5e-20f, "-1.500E-20"},
    {"(ES9.2)", 0.015f, " 1.50E-02"},
    {"(ES12.4)", -0.0f, " -0.0000E+00"},
    {"(G10.3)", 0.0f, "  0.00    "},
    {"(G10.3)", 0.09995f, " 0.100    "},
    {"(G10.3)", 0.0995f, " 0.995E-01"},
    {"(G10.3)", 0.1f, " 0.100    "},
    {"(G10.3)", 999.4f, "  999.    "},
    {"(G10.3)", 999.5f, " 0.100E+04"},
    {"(G10.3)", 999.6f, " 0.100E+04"},
    {"(G10.3)", 12345.0f, " 0.123E+05"},
    {"(G10.3)", 1.0e-5f, " 0.100E-04"},
    {"(G9.2)", 1.0f, "  1.0    "},
    {"(G9.2)", 99.4f, "  99.    "},
    {"(G9.2)", 99.6f, " 0.10E+03"},
    {"(G9.2)", -0.0f, " -0.0    "},
    {"(G5.2)", 1.0f, "*****"},
    {"(G10.3E3)", 1.0f, " 1.00     "},
    {"(G12.2)", 0.05f, "    0.50E-01"},
    {"(G11.3)", -123.45f, "  -123.    "},
    {"(G9.4)", 1.0e10f, ".1000E+11"},
    {"(1PG10.3)", 1.5f, "  1.50    "},
    {"(1PG10.3)", 1.5e5f, " 1.500E+05"},
    {"(SP,F6.2)", 1.5f, " +1.50"},
    {"(SP,E10.2)", 1.5f, " +0.15E+01"},
    {"(SP,G10.3)", 0.0f, " +0.00    "},
};

// Doubles: three-digit exponents drop the letter; the G form decides in double precision.
const Case<double> kDouble[] = {
    {"(E10.3)", 1.0e100, " 0.100+101"},
    {"(E10.3)", 1.0e-99, " 0.100E-98"},
    {"(E10.3)", 1.0e-100, " 0.100E-99"},
    {"(G25.15)", 0.1, "    0.100000000000000    "},
    {"(F25.10)", 1.0 / 3.0, "             0.3333333333"},
    {"(E25.16)", 1.0 / 3.0, "   0.3333333333333333E+00"},
    {"(1PE14.5)", 1.0e300, "   1.00000+300"},
    {"(G14.6)", 999999.5, "  0.100000E+07"},
    {"(F12.4)", 0.00005, "      0.0001"},
    {"(F12.4)", 0.00015, "      0.0001"},
    {"(F12.4)", 0.00025, "      0.0003"},
    {"(G10.3)", 0.09995, " 0.999E-01"},
    {"(D15.6)", -2.5e-10, "  -0.250000D-09"},
};

const Case<int> kInt[] = {
    {"(I6)", 42, "    42"},  {"(I3)", -100, "***"},     {"(I3)", 999, "999"},
    {"(I5.3)", -7, " -007"}, {"(I3.0)", 0, "   "},      {"(I3.3)", 0, "000"},
    {"(I0)", -42, "-42"},    {"(I0)", 0, "0"},          {"(I11)", INT32_MIN, "-2147483648"},
    {"(I1)", -1, "*"},       {"(I2.2)", 5, "05"},       {"(SP,I3)", 1, " +1"},
    {"(SP,I3)", 0, " +0"},   {"(I4.4)", 12345, "****"}, {"(G6.2)", 42, "    42"},
};

template <class T> void check_table(const Case<T>* rows, size_t n) {
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(fmt(rows[i].format, rows[i].value), rows[i].expected)
            << rows[i].format << " of " << rows[i].value;
}

} // namespace

TEST(Format, RealFieldsMatchGfortran) { check_table(kReal, std::size(kReal)); }
TEST(Format, DoubleFieldsMatchGfortran) { check_table(kDouble, std::size(kDouble)); }
TEST(Format, IntegerFieldsMatchGfortran) { check_table(kInt, std::size(kInt)); }

TEST(Format, InfinityAndNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case<float> rows[] = {
        {"(F10.3)", inf, "  Infinity"},
        {"(F10.3)", -inf, " -Infinity"},
        {"(F3.0)", inf, "Inf"},
        {"(F3.0)", -inf, "***"},
        {"(F4.0)", -inf, "-Inf"},
        {"(F2.0)", inf, "**"},
        {"(E10.3)", nan, "       NaN"},
        {"(F2.0)", nan, "**"},
        {"(G10.3)", inf, "  Infinity"},
        {"(F9.0)", -inf, "-Infinity"},
        // "Infinity" as soon as the field holds it with its sign; "Inf" below that.
        {"(F8.3)", inf, "Infinity"},
        {"(G8.2)", inf, "Infinity"},
        {"(E8.1)", inf, "Infinity"},
        {"(F7.3)", inf, "    Inf"},
        {"(F8.3)", -inf, "    -Inf"},
        {"(SP,F8.3)", inf, "    +Inf"},
        {"(SP,F9.3)", inf, "+Infinity"},
        {"(SP,F3.0)", inf, "***"},
        {"(SP,F8.3)", nan, "     NaN"},
        // F0.d: the shortest form, never an empty field.
        {"(F0.3)", inf, "Inf"},
        {"(F0.3)", -inf, "-Inf"},
        {"(SP,F0.3)", inf, "+Inf"},
        {"(F0.3)", nan, "NaN"},
        {"(SP,F0.3)", nan, "NaN"},
        {"('[',F0.2,']')", inf, "[Inf]"},
    };
    check_table(rows, std::size(rows));
}

TEST(Format, PositioningRecordsAndReversion) {
    struct Row {
        std::string got, expected;
    };
    const Row rows[] = {
        {fmt("(A,T2,A)", "abc", "X"), "aXc"},
        {fmt("(T5,A)", "x"), "    x"},
        {fmt("(A,TR3,A)", "a", "b"), "a   b"},
        {fmt("(A,TL2,A)", "abcd", "X"), "abXd"},
        {fmt("(A,T10)", "ab"), "ab"}, // positioning alone writes no blanks
        {fmt("(I3,5X)", 1), "  1"},
        {fmt("(I4,2X,A,T20,F8.3)", 7, "name", 2.5f), "   7  name            2.500"},
        {fmt("(I3/I3)", 1, 2), "  1\n  2"},
        {fmt("(/I3)", 1), "\n  1"}, // a leading slash gives an empty first record
        {fmt("(I3/)", 1), "  1\n"},
        {fmt("(I3,(2I4))", 1, 2, 3, 4, 5, 6, 7), "  1   2   3\n   4   5\n   6   7"},
        {fmt("(2I3)", 1, 2, 3, 4, 5), "  1  2\n  3  4\n  5"},
        {fmt("(3F6.2)", std::vector<float>{1, 2, 3, 4, 5}), "  1.00  2.00  3.00\n  4.00  5.00"},
        {fmt("(2E12.4)", 1.5f, 2.5f, 3.5f), "  0.1500E+01  0.2500E+01\n  0.3500E+01"},
        {fmt("(I3,' x=',I3,' y=')", 1), "  1 x="}, // stops at the field that wants a value
        {fmt("(I3,' x=',I3,' y=')", 1, 2), "  1 x=  2 y="},
        {fmt("(I3,:,' x=')", 1), "  1"},
        {fmt("(' hello')"), " hello"},
        {fmt("(I3)"), ""},
        {fmt("(A,3(I2,','),A)", "[", 1, 2, 3, "]"), "[ 1, 2, 3,]"},
        {fmt("(2(I2,'/'))", 1, 2, 3), " 1/ 2/\n 3/"},
        {fmt("(A,'it''s',\"a\"\"b\")", "x"), "xit'sa\"b"},
        {fmt("(4Habcd,I2)", 5), "abcd 5"},
        {fmt("(2(I2,1X),L2)", 1, 2, false), " 1  2  F"},
        {fmt("(L3)", true), "  T"},
        {fmt("(1PE10.3,F6.2)", 1.5f, 1.5f), " 1.500E+00 15.00"}, // the scale factor stays
        {fmt("(A,1PE10.3,0PF6.2,A)", "[", 1.5f, 1.5f, "]"), "[ 1.500E+00  1.50]"},
        {fmt("(SP,I3,F6.2,E10.2,SS,I3)", 1, 1.5f, 1.5f, 1), " +1 +1.50 +0.15E+01  1"},
        {fmt("i3 , f6.2", 4, 0.5f), "  4  0.50"}, // no parentheses, lower case
        {fmt("(G6.2,1X,G4.1,1X,G3.1)", 42, "ab", true), "    42   ab   T"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected);
}

TEST(Format, TextFields) {
    // A shorter text stands right-aligned (a trimmed name of up to five characters in A5), a
    // longer one gives its first w characters.
    EXPECT_EQ(fmt("(1X,A5,'[',I1,']')", "TIME", 1), "  TIME[1]");
    EXPECT_EQ(fmt("(1X,A5,'[',I1,']')", "CYLINDER", 2), " CYLIN[2]");
    EXPECT_EQ(fmt("(A,A)", "ab  ", "|"), "ab  |");
    EXPECT_EQ(fmt("(A2)", 'x'), " x");
    const char names[] = "ONE TWO THREE ";
    EXPECT_EQ(fmt("(3(A4,'|'))", Arg::texts(names, 4, 3)), "ONE |TWO |THRE|");
    const Format f("(2(A,':',I2,1X))");
    EXPECT_EQ(fmt("(3(A,1X))", std::vector<std::string>{"a", "bc"}), "a bc");
    EXPECT_EQ(fmt(f, "a", 1, "bc", 22), "a: 1 bc:22");
    EXPECT_THROW(fmt(f, 1), FormatError);
}

TEST(Format, DollarLeavesTheRecordOpen) {
    std::vector<std::string> records;
    EXPECT_FALSE(Format("(A,$)").write(std::vector<Arg>{Arg("part1")}, records));
    EXPECT_TRUE(Format("(A)").write(std::vector<Arg>{Arg("x")}, records));
    EXPECT_FALSE(Format("(I2,\\)").write(std::vector<Arg>{Arg(5)}, records));
    EXPECT_EQ(records, (std::vector<std::string>{"part1", "x", " 5"}));
}

// Layouts quoted in the system's own descriptions.
TEST(Format, SystemLayouts) {
    const char* q = "(' Qmin=',E10.3,' Qmax=',E10.3,' Qmean=',E10.3,' [m^3/s]')";
    EXPECT_EQ(fmt(q, 1.0e-3f, 2.5e-3f, 1.75e-3f),
              " Qmin= 0.100E-02 Qmax= 0.250E-02 Qmean= 0.175E-02 [m^3/s]");
    EXPECT_EQ(fmt(q, 1.0e-3f), " Qmin= 0.100E-02 Qmax=");
    EXPECT_EQ(
        fmt("(' Testing $BRAXEL.BIN. Range X(',2E12.5,')  Y(',2E12.5,')')", 0.f, 0.f, 0.f, 0.f),
        " Testing $BRAXEL.BIN. Range X( 0.00000E+00 0.00000E+00)  Y( 0.00000E+00 0.00000E+00)");
    EXPECT_EQ(fmt("(' Trial:',I7,' Energy=',E10.3)", 12, -3.25e5f),
              " Trial:     12 Energy=-0.325E+06");
    EXPECT_EQ(fmt("(A1,1PE9.2)", "X", 1.234f), "X 1.23E+00");
    EXPECT_EQ(fmt("(I1)", -1), "*");
    const Case<float> rows[] = {
        {"(E10.3)", 1234.5f, " 0.123E+04"},
        {"(E10.3)", 0.5f, " 0.500E+00"},
        {"(E10.3)", 12.0f, " 0.120E+02"},
        {"(E10.3)", 2500.0f, " 0.250E+04"},
        {"(E10.3)", -0.0125f, "-0.125E-01"},
        {"(E10.3)", 9.81f, " 0.981E+01"},
        {"(ES11.3)", 2.5f, "  2.500E+00"},
        {"(ES11.3)", 123400.0f, "  1.234E+05"},
        {"(ES11.3)", -0.01234f, " -1.234E-02"},
        {"(ES11.3)", 0.0f, "  0.000E+00"},
        {"(E12.5)", 125.64f, " 0.12564E+03"},
        {"(E13.5)", 125.64f, "  0.12564E+03"},
        {"(E11.4)", 1.187f, " 0.1187E+01"},
        {"(E11.4)", 0.0f, " 0.0000E+00"},
        {"(F7.0)", 1.1f, "     1."},
        {"('T1/2=',F10.1,' hours')", 193.68f, "T1/2=     193.7 hours"},
    };
    check_table(rows, std::size(rows));
}

TEST(Format, ListDirectedRecordsMatchGfortran) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        std::string got, expected;
    };
    const Row rows[] = {
        {listed(1, 2.5f, "abc", 3.0, -7),
         "           1   2.50000000     abc   3.0000000000000000               -7"},
        {listed("x", "y", 1), " xy           1"}, // texts side by side get no separator
        {listed(1e10f, 1e-5f, 0.1f, 123456789.0f),
         "   1.00000000E+10   9.99999975E-06  0.100000001       123456792.    "},
        {listed(999999936.0f, 0.099999994f, 0.0f, -0.0f),
         "   999999936.       9.99999940E-02   0.00000000      -0.00000000    "},
        {listed(3.40282347e38f, 1.17549435e-38f), "   3.40282347E+38   1.17549435E-38"},
        {listed(-1e100, 1e17, 0.09999999999999999),
         "  -1.0000000000000000E+100   1.0000000000000000E+017   9.9999999999999992E-002"},
        {listed(INT32_MIN, 5L), " -2147483648                    5"},
        {listed(false, 1), " F           1"},
        {listed(inf, -inf, std::numeric_limits<float>::quiet_NaN()),
         "         Infinity        -Infinity              NaN"},
        {listed(std::vector<float>{1.5f, 2.5f}), "   1.50000000       2.50000000    "},
        {listed(), ""},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected);
}

TEST(Format, MistakesInFormatsAndItemsAreThrown) {
    for (const char* bad : {"(I6", "(Q5)", "(F6)", "(I6,'abc)", "(EN10.3)", "(0I3)", "(E0.3)"})
        EXPECT_THROW(Format{bad}, FormatError) << bad;
    EXPECT_THROW(fmt("(I6)", 1.5f), FormatError);
    EXPECT_THROW(fmt("(F6.2)", "abc"), FormatError);
    EXPECT_THROW(fmt("(A)", 3), FormatError);
    EXPECT_EQ(fmt("(F6.1)", 3), "   3.0"); // an integer is welcome in a real field
}

// The exponent forms round the exact binary value to their digits, ties to even, as the C
// library's exact conversion does: ESw.d against printf's %w.dE, which writes the same field
// for exponents of two digits, and Ew.d against the same digits behind "0." with the exponent
// one higher. Random single and double values over the whole range, the halves of few digits,
// and values that round up to the next power of ten.
TEST(Format, ExponentDigitsAgreeWithExactConversion) {
    uint64_t seed = 987654321;
    const auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    std::vector<double> values = {0.125,   0.375,          2.5,   9.9995,  9.9996,    999.5,
                                  0.0625,  1.5e-5,         99.95, 1e22,    1e23,      1e-23,
                                  3.0e30,  1.17549435e-38, 0.3,   0.99995, 0.0999996, 0.1,
                                  1e9 - 1, 123456789.5,    9.5,   0.95,    1e-9,      1e9};
    for (int i = 0; i < 20000; ++i) {
        const uint32_t bits = uint32_t(next());
        const float f = std::bit_cast<float>(bits & 0x7fffffffu);
        if (std::isfinite(f) && std::fabs(f) >= 1e-37f && std::fabs(f) < 1e37f) values.push_back(f);
        const double e = std::ldexp(double(next() % 100000 + 1) / 7.0, int(next() % 120) - 60);
        values.push_back(e);
    }
    int wrong = 0;
    const auto check = [&](double v, const std::string& format, const std::string& expected) {
        const std::string got = float(v) == v ? fmt(format, float(v)) : fmt(format, v);
        if (got != expected && ++wrong <= 5)
            ADD_FAILURE() << v << " " << format << ": [" << got << "] expected [" << expected
                          << "]";
    };
    for (double v : values) {
        if (std::fabs(std::log10(v)) >= 98) continue; // three-digit exponents are written apart
        for (int d = 1; d <= 9; ++d) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%18.*E", d, v);
            check(v, "(ES18." + std::to_string(d) + ")", expected);
            char sci[64];
            std::snprintf(sci, sizeof sci, "%.*E", d - 1, v); // D.DDDE+XX
            std::string digits(1, sci[0]);
            const char* x = std::strchr(sci, 'E');
            if (d > 1) digits.append(sci + 2, size_t(x - sci - 2));
            const int ex = std::atoi(x + 1) + 1;
            std::snprintf(expected, sizeof expected, "%18s",
                          ("0." + digits + (ex < 0 ? "E-" : "E+") + (std::abs(ex) < 10 ? "0" : "") +
                           std::to_string(std::abs(ex)))
                              .c_str());
            check(v, "(E18." + std::to_string(d) + ")", expected);
            // Narrow fields, negative values too: the leading 0 goes first, then the field
            // fills with asterisks.
            const std::string mantissa = "." + digits + (ex < 0 ? "E-" : "E+") +
                                         (std::abs(ex) < 10 ? "0" : "") +
                                         std::to_string(std::abs(ex));
            for (const bool neg : {false, true})
                for (int w = d + 5; w <= d + 8; ++w) {
                    const std::string bare = (neg ? "-" : "") + mantissa;
                    std::string field = int(bare.size()) > w    ? std::string(size_t(w), '*')
                                        : int(bare.size()) == w ? bare
                                                                : (neg ? "-0" : "0") + mantissa;
                    field.insert(0, size_t(w) - field.size(), ' ');
                    check(neg ? -v : v, "(E" + std::to_string(w) + "." + std::to_string(d) + ")",
                          field);
                }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A run of REALs under one repeated descriptor writes each field as that descriptor writes the
// value alone (checked against the exact conversion above): zeros of either sign, values that
// need three exponent digits, infinities and NaN, fields too narrow, in several forms.
TEST(Format, RunsOfRealsWriteEachFieldAsAlone) {
    uint64_t seed = 12345;
    const auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return seed >> 11;
    };
    std::vector<float> v = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.125f,
                            1.125f,
                            9.9995f,
                            1e-30f,
                            3e38f,
                            1e-40f,
                            -2.5e-42f,
                            99.95f,
                            1e10f,
                            -0.0999996f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < 3000; ++i) {
        const float f = std::bit_cast<float>(uint32_t(next()));
        v.push_back(std::isfinite(f) ? f : 0.0f);
        if (i % 3 == 0) v.push_back(0.0f);
    }
    const struct {
        const char *prefix, *one;
    } forms[] = {{"", "E11.3"},  {"", "E12.4"},    {"", "E15.2"},  {"", "D11.3"},
                 {"", "E8.3"},   {"", "E7.3"},     {"", "E9.2"},   {"", "F9.3"},
                 {"", "ES12.3"}, {"1P,", "E12.3"}, {"", "E12.3E3"}};
    for (const auto& f : forms) {
        const std::string one = std::string(f.prefix) + f.one;
        std::string alone;
        for (float x : v) alone += fmt("(" + one + ")", x);
        const std::string run =
            fmt("(" + std::string(f.prefix) + std::to_string(v.size()) + f.one + ")",
                std::span<const float>(v));
        EXPECT_EQ(run, alone) << one;
    }
}
