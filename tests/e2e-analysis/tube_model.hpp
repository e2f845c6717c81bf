// The model file the pressure-pulse programs work on, built here: one elastic tube in the
// command's items and user function 1, a constant table.
#pragma once
#include "core/catalogue.hpp"
#include "core/model_area.hpp"
#include "core/model_file.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace tube {

// The tube: R, h, H, L, E, nu, mu, rho.
constexpr float kR = 0.01f, kh = 0.001f, kH = 1.0f, kE = 1.0e9f, kRho = 1000.0f;

// A model holding the tube's items and user function 1 of constant value `f`.
inline void model(float f) {
    using namespace korvid::core;
    clear_area();
    ProblemName.set("TUBE");
    ENDC = 99999;
    const float items[8] = {kR, kh, kH, 0.0f, kE, 0.0f, 0.0f, kRho};
    for (int i = 1; i <= 8; ++i) ItemReal(i) = items[i - 1];
    NTAB = 1;
    TABARG(1) = 0; // over TIME
    TABN(1) = 2;
    TABX(1, 1) = 0.0f, TABX(2, 1) = 100.0f;
    TABY(1, 1) = f, TABY(2, 1) = f;
    IFUN(1) = -1;
}

inline void item(int i, float v) {
    korvid::core::ItemReal(i) = v;
    // As the item reader makes it: a value beyond 1E6, or not a number, has the integer word 0.
    korvid::core::ItemInt(i) = std::fabs(v) <= 1.0e6f ? int32_t(std::floor(v + 0.5f)) : 0;
}

inline void write_model() {
    std::FILE* f = std::fopen("$KALVEN.BIN", "wb");
    ASSERT_NE(f, nullptr);
    korvid::core::WRITEBIN(f, 0);
    std::fclose(f);
}

} // namespace tube
