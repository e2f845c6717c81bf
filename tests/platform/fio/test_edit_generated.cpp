// Exponent fields (Ew.d, Dw.d) of millions of generated REALs and doubles, and of the values at
// the edges (zeros of both signs, denormals, the largest values, exact halves), against fields
// this test builds from the exact decimal conversion of the standard library; runs of REALs
// against the same values written one by one, and against the format walk.
#include "platform/fio/edit.hpp"
#include "platform/fio/format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

using namespace korvid::fio;

namespace {

// Ew.d of a finite value, 0.ddd with the exponent of that form: E+nn, or +nnn beyond 99.
std::string reference_exp(double v, int w, int d, char letter) {
    const bool neg = std::signbit(v);
    const double a = std::fabs(v);
    std::string digits(size_t(d), '0');
    int ex = 0;
    if (a != 0) {
        char buf[64];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, d - 1);
        const std::string s(buf, r.ptr);
        const size_t epos = s.find('e');
        digits = s.substr(0, 1) + (d > 1 ? s.substr(2, epos - 2) : "");
        ex = std::atoi(s.c_str() + epos + 1) + 1;
    }
    const unsigned ax = unsigned(std::abs(ex));
    std::string xs;
    if (ax <= 99) {
        xs = std::string(1, letter) + (ex < 0 ? '-' : '+') + char('0' + ax / 10) +
             char('0' + ax % 10);
    } else {
        xs = std::string(1, ex < 0 ? '-' : '+') + std::to_string(ax);
    }
    const int need = (neg ? 1 : 0) + 1 + d + int(xs.size());
    if (need > w) return std::string(size_t(w), '*');
    const bool lead0 = need < w;
    std::string f(size_t(w - need - (lead0 ? 1 : 0)), ' ');
    if (neg) f += '-';
    if (lead0) f += '0';
    return f + "." + digits + xs;
}

struct Descriptor {
    int w, d;
    char letter;
};
constexpr Descriptor kDescriptors[] = {{11, 3, 'E'}, {13, 5, 'E'},  {10, 3, 'D'}, {8, 2, 'E'},
                                       {9, 3, 'E'},  {15, 8, 'E'},  {16, 9, 'E'}, {12, 4, 'E'},
                                       {7, 1, 'E'},  {20, 12, 'E'}, {25, 17, 'E'}};

// Values at the edges of the two precisions.
std::vector<float> edge_floats() {
    std::vector<float> v = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::bit_cast<float>(0x007fffffu),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            1.0f,
                            0.1f,
                            9.9995f,
                            9.9996f,
                            0.99995f,
                            99999.5f,
                            1e-38f,
                            1e38f};
    // Exact halves at every digit count: k + 1/2 scaled by powers of two, and 5 * 10^-n.
    for (int k = 1; k < 2000; k += 7)
        for (int s = -30; s <= 30; s += 3) v.push_back(std::ldexp(float(k) + 0.5f, s));
    for (int n = 0; n < 12; ++n) v.push_back(float(5 * std::pow(10.0, -n)));
    return v;
}

} // namespace

TEST(EditGenerated, ExponentFieldsOfRealsAreTheExactDecimalOnes) {
    std::mt19937 rng(2026);
    std::vector<float> values = edge_floats();
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 1'000'000) {
        const float x = std::bit_cast<float>(bits(rng));
        if (std::isfinite(x)) values.push_back(x);
    }
    for (const Descriptor& ds : kDescriptors) {
        // One at a time through the general entry, and as one run.
        std::string run;
        // Every value under the descriptors result files use, a quarter under the others.
        const size_t count = &ds < kDescriptors + 3 ? values.size() : values.size() / 4;
        detail::edit_reals(run, ds.letter, values.data(), count, ds.w, ds.d, -1, 0, false);
        ASSERT_EQ(run.size(), count * size_t(ds.w));
        for (size_t i = 0; i < count; ++i) {
            const std::string want = reference_exp(values[i], ds.w, ds.d, ds.letter);
            ASSERT_EQ(run.substr(i * size_t(ds.w), size_t(ds.w)), want)
                << ds.letter << ds.w << '.' << ds.d << " of " << values[i];
            if (i % 16 == 0) {
                std::string one;
                detail::edit_real(one, ds.letter, values[i], true, ds.w, ds.d, -1, 0, false);
                ASSERT_EQ(one, want) << values[i];
            }
        }
    }
}

TEST(EditGenerated, ExponentFieldsOfDoublesAreTheExactDecimalOnes) {
    std::mt19937_64 rng(2027);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  0.125,
                                  2.5,
                                  1e100,
                                  1e-100};
    for (float f : edge_floats()) values.push_back(f);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_real_distribution<double> exponent(-40, 40);
    while (values.size() < 1'000'000) {
        // Half from random bits (any exponent), half where results are written.
        const double x = values.size() % 2
                             ? std::bit_cast<double>(bits(rng))
                             : std::pow(10.0, exponent(rng)) * (bits(rng) % 2 ? -1 : 1);
        if (std::isfinite(x)) values.push_back(x);
    }
    for (const Descriptor& ds : kDescriptors)
        for (size_t i = 0; i < values.size(); i += &ds < kDescriptors + 3 ? 1 : 4) {
            std::string one;
            detail::edit_real(one, ds.letter, values[i], false, ds.w, ds.d, -1, 0, false);
            ASSERT_EQ(one, reference_exp(values[i], ds.w, ds.d, ds.letter))
                << ds.letter << ds.w << '.' << ds.d << " of " << values[i];
        }
}

// Numbered rows of REALs (a number, then a run under one exponent descriptor) as the format walk
// writes them field by field: rows with zeros in runs of any length, negative zeros, infinities
// and NaNs among them, and fewer values than the descriptor's repeat count.
TEST(EditGenerated, NumberedRowsAreThoseOfTheFieldByFieldWalk) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 9), length(1, 18);
    std::uniform_real_distribution<float> value(-1e6f, 1e6f);
    const float specials[] = {0.0f,
                              -0.0f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              1e-40f};
    struct Row {
        const char *row, *label, *field;
        size_t most;
    };
    const Row rows[] = {{"(I6,18E11.3)", "(I6)", "(E11.3)", 18},
                        {"(I6,15E11.3)", "(I6)", "(E11.3)", 15},
                        {"(I8,18D13.5)", "(I8)", "(D13.5)", 18},
                        {"(I3,18E9.2)", "(I3)", "(E9.2)", 18}};
    for (const Row& r : rows) {
        const Format f(r.row), label(r.label), field(r.field);
        for (int row = 0; row < 3000; ++row) {
            std::vector<float> v(size_t(length(rng)));
            for (float& x : v) {
                const int k = pick(rng);
                x = k < 5 ? 0.0f : k < 7 ? value(rng) : specials[size_t(pick(rng)) % 6];
            }
            if (v.size() > r.most) v.resize(r.most);
            const int number = row * 37 - 500;
            const Arg args[] = {number, std::span<const float>(v)};
            std::string fast;
            f.append(args, fast);
            // The same fields one by one: the number, then each value in a record of its own.
            std::string want = label.str(std::span<const Arg>(args, 1));
            for (float x : v) {
                const Arg a[] = {x};
                want += field.str(a);
            }
            ASSERT_EQ(fast, want + "\n") << r.row << " row " << row;
        }
    }
}
