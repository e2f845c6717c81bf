// An item's integer is its value rounded to the nearest, halves up, and 0 beyond a million.
#include "shell_fixture.hpp"

using namespace korvid;
using namespace korvid::core;
using namespace korvid::cmdline;
using korvid::test::ShellTest;

namespace {

class ItemRounding : public ShellTest {};

TEST_F(ItemRounding, NearestIntegerHalvesUp) {
    struct Case {
        const char* text;
        int32_t integer;
    };
    // Halves go toward plus infinity, as floor(v + 0.5) gives: -0.5 becomes 0, -0.51 becomes -1.
    // The limit holds for negative values too, with a million itself still kept: -1E6 stays,
    // -1.5E6 gives 0.
    const Case cases[] = {
        {"0.49", 0},       {"-0.2", 0},     {"-0.5", 0},        {"-0.51", -1},
        {"-2.7", -3},      {"-3", -3},      {"7.5", 8},         {"-1E6", -1000000},
        {"999999.5", 1000000}, {"-1.5E6", 0}, {"1/3-1/3-0.25", 0}, {"-7.25", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t(c.text);
        // PROITE is told kItemLength characters, so the buffer must hold that many.
        t.resize(kItemLength, ' ');
        int32_t status = 0;
        PROITE(1, t.data(), kItemLength, status);
        // Some cases expect 0, which alone would not show that the text was read.
        EXPECT_GE(status, 0);
        EXPECT_EQ(ItemInt(1), c.integer);
    }
}

} // namespace
