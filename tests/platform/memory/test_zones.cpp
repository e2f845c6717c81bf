// Zones: aligned to a large page, zero-filled when acquired, also when one given back earlier
// is handed out again.
#include "platform/memory/large_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace korvid::memory;

TEST(Zones, EveryZoneIsAlignedAndZeroEvenWhenReused) {
    const struct {
        size_t bytes;
        unsigned char fill;
    } cases[] = {
        {100, 0xff}, {kLargePage, 0x5a}, {kLargePage - 1, 0x01}, {3 * kLargePage + 7, 0xa5}};
    for (const auto& k : cases)
        for (int round = 0; round < 3; ++round) {
            auto* p = static_cast<unsigned char*>(acquire_zone(k.bytes));
            ASSERT_NE(p, nullptr) << k.bytes;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kLargePage, 0u) << k.bytes;
            EXPECT_TRUE(std::all_of(p, p + k.bytes, [](unsigned char c) { return c == 0; }))
                << k.bytes << " bytes, round " << round;
            std::memset(p, k.fill, k.bytes); // dirty it for the next round
            release_zone(p, k.bytes);
        }
}

TEST(Zones, ZonesHeldAtOnceAreDistinct) {
    void* a = acquire_zone(1000);
    void* b = acquire_zone(1000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    static_cast<char*>(a)[0] = 1;
    EXPECT_EQ(static_cast<char*>(b)[0], 0);
    release_zone(a, 1000);
    release_zone(b, 1000);
}
