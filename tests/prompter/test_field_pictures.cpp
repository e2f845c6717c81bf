// The picture step: pictures by code and the limits of the shell-and-tube geometry.
#include "prompter/field_pictures.hpp"
#include "prompter/prompter_services.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace korvid::prompter;

namespace {

// DIAGRA is replaced by a recorder, so pictures are checked by name. The services are global and
// the lambda holds this fixture's address, so TearDown must put them back before the fixture is
// gone.
struct Pictures : ::testing::Test {
    std::vector<std::string> shown;
    void SetUp() override {
        prompter_services().DIAGRA = [this](std::string_view n) { shown.emplace_back(n); };
    }
    void TearDown() override { reset_prompter_services(); }
};

} // namespace

TEST_F(Pictures, LimitsCorrectTheDefaultOfTheirValue) {
    struct Case {
        const char* what;
        int32_t code;
        std::vector<std::pair<int, float>> given;
        int value;
        float expected;
    };
    // The given pairs are field number and value, and fields left out are 0. The expected results
    // are the bounds: a thickness above 0.4 * 0.001 becomes 0.0004, and a baffle distance becomes
    // 3 / (9 + 1) = 0.3. With -1 baffles that divisor is 0, so 0.1 stays. For a baffle height the
    // bounds are 0.4 and 0.95 of D1; with D1 = -1 they cross, and the lower one, -0.4, wins.
    const Case cases[] = {
        {"passes 0", 9, {{5, 0.0f}}, 5, 1.0f},
        {"passes 6", 9, {{5, 6.0f}}, 5, 4.0f},
        {"passes 2.5", 9, {{5, 2.5f}}, 5, 2.5f},
        {"tubes", 10, {{6, 20000.0f}}, 6, 10000.0f},
        {"baffles", 11, {{7, 60.0f}}, 7, 50.0f},
        {"d2", 12, {{8, 0.001f}}, 8, 0.005f},
        {"thickness", 13, {{8, 0.001f}, {9, 0.1f}}, 9, 0.0004f},
        {"length", 14, {{8, 0.02f}, {10, 0.01f}}, 10, 0.02f},
        {"bundle", 15, {{6, 100.0f}, {8, 0.02f}, {11, 0.1f}}, 11, 0.24f},
        {"shell", 16, {{11, 0.3f}, {12, 0.25f}}, 12, 0.303f},
        {"baffle distance", 17, {{10, 3.0f}, {7, 9.0f}, {13, 0.1f}}, 13, 0.3f},
        {"baffle thickness", 18, {{14, 0.0f}}, 14, 0.001f},
        {"baffle height low", 19, {{12, 0.5f}, {15, 0.1f}}, 15, 0.2f},
        {"baffle height high", 19, {{12, 0.5f}, {15, 0.6f}}, 15, 0.475f},
        {"baffle height, negative D1", 19, {{12, -1.0f}, {15, 0.3f}}, 15, -0.4f},
        {"angle 0", 7, {{18, 0.0f}}, 18, 60.0f},
        {"angle 45", 7, {{18, 45.0f}}, 18, 45.0f},
        {"spacing", 20, {{8, 0.02f}, {19, 0.01f}}, 19, 0.022f},
        {"conductivity", 8, {{21, -1.0f}}, 21, 50.0f},
        // Bounds that are no number (answers typed against the limits) leave the value.
        {"negative tubes", 15, {{6, -4.0f}, {8, 0.02f}, {11, 0.1f}}, 11, 0.1f},
        {"baffles -1", 17, {{10, 3.0f}, {7, -1.0f}, {13, 0.1f}}, 13, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldValues v{};
        for (auto [i, x] : c.given) v[size_t(i)] = x;
        DIGR(c.code, v);
        EXPECT_NEAR(v[size_t(c.value)], c.expected, 1e-6f);
        EXPECT_TRUE(std::isfinite(v[size_t(c.value)]));
    }
}

TEST_F(Pictures, CodesShowTheirPicturesAndOthersDoNothing) {
    FieldValues v{};
    v[5] = 0.0f;
    // Field 5 is 0, which code 9 would raise to 1, so an unchanged 0 shows that these codes apply
    // no limit there.
    for (int32_t code : {250, -3, 0, 36, 60, 89}) DIGR(code, v);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(v[5], 0.0f);
    for (int32_t code : {1, 9, 56, 80, 93}) DIGR(code, v);
    EXPECT_EQ(shown, (std::vector<std::string>{"$METHOD.BMP", "$STPASS.BMP", "$EGname.BMP",
                                               "$Optima.BMP", "$NELDER3.BMP"}));
    EXPECT_EQ(v[5], 1.0f) << "code 9: picture first, then its limit";
}

TEST_F(Pictures, PictureNamesAreBitmapsOfFiles) {
    int named = 0;
    for (int32_t code = 1; code <= 100; ++code) {
        const std::string_view n = picture_of(code);
        if (n.empty()) continue;
        ++named;
        SCOPED_TRACE(std::string(n));
        EXPECT_EQ(n.front(), '$');
        EXPECT_EQ(n.substr(n.size() - 4), ".BMP");
        // The length counts the $ and the four characters of .BMP, so 4 to 8 characters are left
        // for the name itself.
        EXPECT_GE(n.size(), 9u);
        EXPECT_LE(n.size(), 13u);
    }
    // Pins the size of the table, so a lost or added picture is noticed even when each remaining
    // name is well formed.
    EXPECT_EQ(named, 74);
    EXPECT_TRUE(picture_of(101).empty());
    EXPECT_TRUE(picture_of(100).empty());
}
