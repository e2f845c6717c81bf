// The element panels' argument tables: each position of a panel carried once, by one value, of
// the type and the direction the panel's argument list gives it.
#include "graphics/panel_arguments.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace korvid::graphics;

namespace {

// Positions as closed ranges.
using Ranges = std::vector<std::pair<int32_t, int32_t>>;
std::set<int32_t> positions(const Ranges& r) {
    std::set<int32_t> out;
    for (auto [a, b] : r)
        for (int32_t k = a; k <= b; ++k) out.insert(k);
    return out;
}

// What a panel takes, from its argument list: the count (the status included), the INTEGER
// positions and the positions the panel gives back.
struct Takes {
    int32_t count;
    Ranges integers, returned;
};

template <class V> void check(const PanelArguments<V>& t, const Takes& takes) {
    SCOPED_TRACE(t.panel);
    EXPECT_EQ(t.count, takes.count);
    std::vector<int> seen(size_t(t.count) + 1, 0);
    std::set<int32_t> integers, returned;
    for (const PanelArgument<V>& a : t.rows) {
        SCOPED_TRACE("argument " + std::to_string(a.k));
        ASSERT_GE(a.k, 2);
        ASSERT_LE(a.k, t.count);
        ++seen[size_t(a.k)];
        EXPECT_NE(a.i == nullptr, a.r == nullptr) << "one member per argument";
        if (a.i) integers.insert(a.k);
        if (a.returned) returned.insert(a.k);
    }
    for (int32_t k = 2; k <= t.count; ++k) EXPECT_EQ(seen[size_t(k)], 1) << "argument " << k;
    EXPECT_EQ(integers, positions(takes.integers));
    EXPECT_EQ(returned, positions(takes.returned));
    // One value on two arguments would be handed over twice and the later return would win.
    for (size_t x = 0; x < t.rows.size(); ++x)
        for (size_t y = x + 1; y < t.rows.size(); ++y) {
            const PanelArgument<V>&a = t.rows[x], &b = t.rows[y];
            EXPECT_FALSE((a.i && a.i == b.i) || (a.r && a.r == b.r))
                << "arguments " << a.k << " and " << b.k << " carry one member";
        }
}

TEST(PanelArguments, EachPositionIsCarriedOnceAsThePanelTakesIt) {
    check(kCentrifugalArguments, {22, {{2, 7}}, {{8, 14}, {19, 22}}});
    check(kDisplacementArguments, {18, {{2, 8}}, {{8, 10}, {15, 18}}});
    check(kPipeArguments, {44,
                           {{2, 9}, {44, 44}},
                           {{4, 4}, {8, 10}, {13, 14}, {18, 18}, {23, 31}, {35, 35}, {42, 43}}});
    check(kChevronArguments, {24, {{2, 11}}, {{5, 6}, {11, 18}}});
    check(kShellTubeArguments, {33, {{2, 10}, {22, 24}}, {{11, 27}}});
    check(kDoublePipeArguments, {44, {{2, 10}, {13, 14}, {31, 32}}, {{5, 6}, {11, 12}, {15, 34}}});
    check(kStirredTankArguments, {18, {{2, 7}}, {{4, 4}, {8, 10}, {15, 18}}});
}

// The values go into their positions and come back from them; only the returned ones are given
// back when asked for those alone.
TEST(PanelArguments, ValuesTravelByTheirPositions) {
    PipeValues v;
    v.rcgroup = 3;
    v.DD = 0.25f;
    v.EQ = 7.5f;
    v.kind = 41;
    std::vector<korvid::core::Word> args(45);
    for (auto& w : args) w.i = 0;
    hand_over(kPipeArguments, v, args);
    EXPECT_EQ(args[4].i, 3);
    EXPECT_EQ(args[10].r, 0.25f);
    EXPECT_EQ(args[11].r, 7.5f);
    EXPECT_EQ(args[44].i, 41);
    PipeValues w;
    take_over(kPipeArguments, std::span<const korvid::core::Word>(args), w);
    EXPECT_EQ(w.rcgroup, 3);
    EXPECT_EQ(w.DD, 0.25f);
    EXPECT_EQ(w.kind, 41);
    w.DD = 0.5f; // returned
    w.EQ = 9;    // shown only
    hand_over(kPipeArguments, w, args, true);
    EXPECT_EQ(args[10].r, 0.5f);
    EXPECT_EQ(args[11].r, 7.5f);
}

} // namespace
