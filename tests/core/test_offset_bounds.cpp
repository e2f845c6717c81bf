// A stray DOF offset (a damaged model, a user's assignment) never reaches past the value sets:
// the range tests of LOADIN and of the DOF index hold at the largest offsets, where forming
// offset + node would overflow.
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/user_functions.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace korvid::core;

TEST(OffsetBounds, LoadinAndDofIndexStayWithinTheValueSets) {
    const struct {
        int32_t offset;
        int32_t node;
        int32_t index;    // what dof_index gives for the node; 0 outside the sets
        bool writes_last; // LOADIN reaches the last word of the sets (for node 1)
    } cases[] = {
        {INT_MAX, 1, 0, false},           {INT_MAX - 2, 3, 0, false},
        {kValueSetWords, 1, 0, false},    {kValueSetWords - 1, 1, kValueSetWords, true},
        {kValueSetWords - 1, 2, 0, true}, {0, 5, 5, false},
    };
    for (const auto& c : cases) {
        clear_area();
        LPU(1) = c.offset;
        NJPHASE = 1;
        JPHASE(1) = 1;
        ND = c.node;
        V2(kValueSetWords) = 3.0f;
        EXPECT_EQ(dof_index(1, c.node), c.index) << c.offset << "+" << c.node;
        LOADIN(); // nodes 1..ND; must not write beyond the sets (V2 := CURFUN(0) x V1 = 0)
        EXPECT_EQ(V2(kValueSetWords), c.writes_last ? 0.0f : 3.0f) << c.offset;
    }
    clear_area();
}
