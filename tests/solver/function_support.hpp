// User functions written straight into the model's procedure store for the element tests.
#pragma once

#include "../core/expression_support.hpp"
#include "core/model_area.hpp"

#include <gtest/gtest.h>

namespace korvid::solver::testing {

// Function p (its program p as well) translated from text.
inline void put_function(int32_t p, const char* text) {
    const auto t = korvid::test::translate_proc(text, p);
    EXPECT_EQ(t.status, 0) << text;
    int32_t i = 0;
    for (int32_t w : t.code) core::FUNCODE(++i, p) = w;
    core::LFUN(p) = i;
    core::IFUN(p) = p;
}

} // namespace korvid::solver::testing
