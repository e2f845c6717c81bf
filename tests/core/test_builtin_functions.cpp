#include "core/builtin_functions.hpp"
#include "core/model_words_compartment.hpp"
#include "expression_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace korvid::core;
using korvid::test::MessageLog;

namespace {

float call(int32_t f, std::vector<float> args) {
    return TFUW(f, args.data(), static_cast<int32_t>(args.size()));
}

TEST(BuiltinFunctions, ModelFreeValues) {
    const struct {
        int32_t f;
        std::vector<float> args;
        float value;
    } cases[] = {
        {1, {3}, 3},
        {2, {1, 5, 2}, 5},
        {1, {2, -1, 4}, -1},
        {1, {}, 1e32f},
        {3, {1}, std::atan(1.0f)},
        {5, {0, 0.3f}, 1},
        {5, {1, 0.3f}, 0.3f},
        {6, {1, 0.3f}, 0.7f},
        {5, {2, 0.5f}, -0.125f},
        {7, {3, 0.5f}, -1},
        {6, {2, 1}, -0.5f},
        {5, {-1, 0.3f}, 1},
        {19, {0, 1}, 0.7651976866f},
        {19, {1, -1}, -0.4400505857f},
        {19, {-2, 1}, -0.4400505857f}, // order: whole part of (-2 + 0.5),
        {20, {0, 1}, 0.0882569642f},
        {20, {0, 0}, 0},
        {20, {3, -2}, 0},
        {22, {5}, 24},
        {22, {0.5f}, std::sqrt(3.14159265f)},
        {99, {1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(call(c.f, c.args), c.value, 2e-6f * std::max(1.0f, std::fabs(c.value)))
            << "f=" << c.f;
}

TEST(BuiltinFunctions, ErrorFunctionFit) {
    EXPECT_NEAR(call(4, {0}), 0.0f, 1e-7f);
    for (float x : {0.1f, 0.5f, 1.0f, 2.0f, 3.5f}) {
        EXPECT_FLOAT_EQ(call(4, {-x}), -call(4, {x}));
        EXPECT_NEAR(call(4, {x}), std::erf(x), 2e-7f);
    }
}

TEST(BuiltinFunctions, GammaLogarithm) {
    EXPECT_NEAR(GAMMLN(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GAMMLN(2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(GAMMLN(5.0f), std::log(24.0f), 1e-6f);
    EXPECT_NEAR(GAMMLN(10.5f), std::lgamma(10.5f), 1e-5f);
}

TEST(BuiltinFunctions, RandomNumbersRepeatAfterReseeding) {
    float a = call(8, {12345});
    float b = call(8, {0});
    EXPECT_EQ(EvalStatus[35], 12345);
    EXPECT_EQ(call(8, {12345}), a);
    EXPECT_EQ(call(8, {1}), b); // arguments up to 1 do not reseed
    for (int i = 0; i < 1000; ++i) {
        float r = call(8, {0});
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(BuiltinFunctions, ModelLookUps) {
    clear_area();
    NE = 3;
    IEGE(2) = 4;
    EGTAB(4, 1) = 13; // FLOW2D
    KNEP(13, 7) = 3;  // ERE in column 3
    EXPECT_FLOAT_EQ(call(17, {7, 2}), 2.0f * 40000 + 2);
    EXPECT_FLOAT_EQ(call(17, {7, 4}), 1.0f);  // element above NE
    EXPECT_FLOAT_EQ(call(17, {6, 2}), 1.0f);  // no column for that name
    EXPECT_FLOAT_EQ(call(17, {29, 2}), 1.0f); // no such name
    IEGE(1) = 99;
    EXPECT_FLOAT_EQ(call(17, {7, 1}), 1.0f); // a group out of range reads nothing
    clear_area();
}

// Records the calls of the library hooks.
struct HookLog {
    static inline int32_t element_in = -1, column = 0;
    static inline float args[10] = {};
};

TEST(BuiltinFunctions, CallsIntoOtherLibrariesGoThroughHooks) {
    MessageLog log;
    ModelServices saved = model_services();
    model_services() = ModelServices{};
    // Unset: 0 and one message per function.
    EXPECT_EQ(call(11, {1, 0.5f}), 0.0f);
    EXPECT_EQ(call(11, {1, 0.5f}), 0.0f);
    EXPECT_EQ(call(12, {1, 1, 0, 0, 0}), 0.0f);
    ASSERT_EQ(MessageLog::lines().size(), 2u);
    EXPECT_NE(MessageLog::lines()[0].find("CVT"), std::string::npos);
    // Requirements that fail return 0 without a call.
    EXPECT_EQ(call(9, {6, 0}), 0.0f);
    EXPECT_EQ(call(10, {0, 0}), 0.0f);
    EXPECT_EQ(call(12, {1, 5, 0, 0, 0}), 0.0f);
    EXPECT_EQ(call(14, {11, 0}), 0.0f);
    EXPECT_EQ(MessageLog::lines().size(), 2u);

    ModelServices& s = model_services();
    s.CVAL = [](int32_t c, float t, float& v, int32_t mode) {
        HookLog::column = c;
        v = t * 10 + static_cast<float>(mode);
    };
    s.DOFINT = [](int32_t, int32_t, float, float, float, int32_t& e, float& v) {
        HookLog::element_in = e;
        e = 77;
        v = 1.5f;
    };
    s.AORTAF = [](const float* a, int32_t m, float& r, float& r2) {
        std::copy(a, a + 10, HookLog::args);
        r = static_cast<float>(m);
        r2 = 4.25f;
    };
    s.AORTAG = [](const float* a, float& r, float& r2) {
        std::copy(a, a + 8, HookLog::args);
        r = -1;
        r2 = 0;
    };
    words::VINP(2) = 7;
    EXPECT_FLOAT_EQ(call(9, {2, 0.5f}), 4.0f);
    EXPECT_EQ(HookLog::column, 7);
    EXPECT_FLOAT_EQ(call(11, {3, 1}), 9.0f);
    EXPECT_EQ(HookLog::column, 3);

    EXPECT_FLOAT_EQ(call(12, {1, 2, 0, 0, 0}), 1.5f);
    EXPECT_FLOAT_EQ(call(12, {1, 2, 0, 0, 0}), 1.5f);
    EXPECT_EQ(HookLog::element_in, 77); // the element found is handed to the next call
    // A box file the lookup found damaged: the value is 0, and the file is blamed.
    s.BOXFAULT = [] { return std::string("$BRAXEL.BIN is damaged: it holds 4 boxes"); };
    const size_t said = MessageLog::lines().size();
    EXPECT_EQ(call(12, {1, 2, 0, 0, 0}), 0.0f);
    ASSERT_EQ(MessageLog::lines().size(), said + 1);
    EXPECT_NE(MessageLog::lines().back().find(" ERROR: DOF() has no value: $BRAXEL.BIN is "
                                              "damaged: it holds 4 boxes; its value is 0"),
              std::string::npos)
        << MessageLog::lines().back();
    s.BOXFAULT = nullptr;

    EXPECT_FLOAT_EQ(call(21, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 100.0f);
    EXPECT_FLOAT_EQ(getr(291), 4.25f); // POWERF
    EXPECT_FLOAT_EQ(HookLog::args[9], 10.0f);
    EXPECT_FLOAT_EQ(call(21, {1, 2, 3}), -1.0f); // missing arguments read as 0
    EXPECT_FLOAT_EQ(HookLog::args[2], 3.0f);
    EXPECT_FLOAT_EQ(HookLog::args[7], 0.0f);
    model_services() = saved;
}

} // namespace
