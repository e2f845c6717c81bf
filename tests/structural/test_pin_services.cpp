// The tube models behind the expression language's PIN, by number of arguments.
#include "structural/services.hpp"
#include "structural/tube_inflation.hpp"
#include "structural_support.hpp"

#include "core/builtin_functions.hpp"
#include "core/model_area.hpp"
#include "core/model_words_ralg.hpp"

#include <vector>

using namespace korvid::structural;
using korvid::test::near_rel;

namespace {

using korvid::core::words::POWERF;

float pin(std::vector<float> a) {
    return korvid::core::TFUW(korvid::core::builtin::kPIN, a.data(), int32_t(a.size()));
}

TEST(PinServices, ArgumentCountSelectsTheModel) {
    install_structural_services();
    // Ten: Fung with 100 radii, the axial force into POWERF.
    POWERF = -1;
    EXPECT_TRUE(near_rel(
        pin({0.01f, 0.0079877f, 0.009837f, 1.315f, 75, 30523, 431, 5.366f, 3.559f, -0.3172f}),
        5022.10f, 2e-5));
    EXPECT_TRUE(near_rel(POWERF(), 4.64250f, 2e-5));
    // Nine: Holzapfel with the least count of ten radii.
    EXPECT_TRUE(
        near_rel(pin({0.013f, 0.010f, 0.012f, 1.2f, 30, 20000, 5000, 2, 0.25f}), 4123.22f, 1e-5));
    // Eight: Gent fibres in closed form.
    EXPECT_TRUE(near_rel(pin({1.2f, 0.8f, 1.0f, 1.1f, 30, 5, 2, 0.3f}), 2.28979f, 1e-5));
}

// A wall that does not fit inside the measured radius: P is 0 and no force is computed, so
// POWERF keeps the force of the last good call, as EPIPE keeps it.
TEST(PinServices, AFailedFungCallKeepsTheLastForce) {
    install_structural_services();
    POWERF = -1;
    pin({0.01f, 0.0079877f, 0.009837f, 1.315f, 75, 30523, 431, 5.366f, 3.559f, -0.3172f});
    const float good = POWERF();
    ASSERT_TRUE(near_rel(good, 4.64250f, 2e-5));
    EXPECT_EQ(
        pin({0.004f, 0.0079877f, 0.009837f, 1.315f, 75, 30523, 431, 5.366f, 3.559f, -0.3172f}),
        0.0f);
    EXPECT_EQ(POWERF(), good);
}

TEST(PinServices, ConsoleProgramsRunTheOlderEstimate) {
    install_structural_services(PinForm::Console);
    EXPECT_TRUE(near_rel(pin({13, 10, 12, 40, 0, 1, 10, 0}), 0.00495886f, 1e-5));
    install_structural_services();
    EXPECT_TRUE(near_rel(pin({1.2f, 0.8f, 1.0f, 1.1f, 30, 5, 2, 0.3f}), 2.28979f, 1e-5));
}

} // namespace
