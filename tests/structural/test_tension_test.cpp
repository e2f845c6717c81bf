// Tension-test models: side forces with both stretches given, and the uniaxial solutions.
#include "structural/tension_test.hpp"
#include "structural_support.hpp"

#include <cmath>

using namespace korvid::structural;
using korvid::test::ConsoleLines;
using korvid::test::near_rel;

namespace {

constexpr float kH = 0.002f, kWa = 0.05f, kWt = 0.01f;

struct FungOut {
    float F1 = -1, F2 = -1, s1, s2, d11, d12, d21, d22;
};

FungOut fung(float l1, float l2, float C1, float C2, float B1, float B2, float B3,
             bool turned = false) {
    FungOut o;
    (turned ? ELONEXFT : ELONEXF)(l1, l2, kH, kWa, kWt, C1, C2, B1, B2, B3, o.F1, o.F2, o.s1, o.s2,
                                  o.d11, o.d12, o.d21, o.d22);
    return o;
}

TEST(TensionTest, UnstretchedPlateCarriesNothing) {
    const float one = 1;
    const FungOut f = fung(one, one, 30523, 431, 5.366f, 3.559f, -0.3172f);
    EXPECT_EQ(f.F1, 0.0f);
    EXPECT_EQ(f.F2, 0.0f);
    float F1 = -1, F2 = -1;
    ELONEXH(one, one, kH, kWa, kWt, 30523, 431, 5.366f, 0.9f, F1, F2);
    EXPECT_EQ(F1, 0.0f);
    EXPECT_EQ(F2, 0.0f);
    ELONEXG(one, one, kH, kWa, kWt, 30523, 431, 5.366f, 0.9f, F1, F2);
    EXPECT_EQ(F1, 0.0f);
    EXPECT_EQ(F2, 0.0f);
}

// The derivatives the Newton step uses, against central differences of the stresses.
TEST(TensionTest, FungStressDerivativesMatchDifferences) {
    const float C1 = 30523, C2 = 431, B1 = 5.366f, B2 = 3.559f, B3 = -0.3172f;
    for (bool turned : {false, true}) {
        const float l1 = 1.2f, l2 = 0.9f, d = 1e-3f;
        const FungOut o = fung(l1, l2, C1, C2, B1, B2, B3, turned);
        const FungOut p1 = fung(l1 + d, l2, C1, C2, B1, B2, B3, turned);
        const FungOut m1 = fung(l1 - d, l2, C1, C2, B1, B2, B3, turned);
        const FungOut p2 = fung(l1, l2 + d, C1, C2, B1, B2, B3, turned);
        const FungOut m2 = fung(l1, l2 - d, C1, C2, B1, B2, B3, turned);
        const double h = double(l1 + d) - double(l1 - d), k = double(l2 + d) - double(l2 - d);
        EXPECT_TRUE(near_rel(o.d11, (p1.s1 - m1.s1) / h, 1e-3)) << turned;
        EXPECT_TRUE(near_rel(o.d21, (p1.s2 - m1.s2) / h, 1e-3)) << turned;
        EXPECT_TRUE(near_rel(o.d12, (p2.s1 - m2.s1) / k, 1e-3)) << turned;
        EXPECT_TRUE(near_rel(o.d22, (p2.s2 - m2.s2) / k, 1e-3)) << turned;
        EXPECT_TRUE(near_rel(o.F1, o.s1 * kWt * kWa / l1, 1e-6));
        EXPECT_TRUE(near_rel(o.F2, o.s2 * kH * kWt / l2, 1e-6));
    }
}

TEST(TensionTest, TurnedFungExchangesTheDirections) {
    const FungOut a = fung(1.2f, 0.9f, 30523, 431, 5.366f, 3.559f, -0.3172f, true);
    const FungOut b = fung(1.2f, 0.9f, 30523, 431, 3.559f, 5.366f, -0.3172f, false);
    EXPECT_EQ(a.F1, b.F1);
    EXPECT_EQ(a.F2, b.F2);
    EXPECT_EQ(a.d22, b.d22);
    const FungOut c = fung(1.2f, 0.9f, 30523, 431, 4.0f, 4.0f, -0.3172f, true);
    const FungOut e = fung(1.2f, 0.9f, 30523, 431, 4.0f, 4.0f, -0.3172f, false);
    EXPECT_EQ(c.F1, e.F1);
    EXPECT_EQ(c.F2, e.F2);
}

// Uniaxial load of a neo-Hookean plate: lam2 = lam1^(-1/2) and sigma1 = 2 C (lam1^2 - 1/lam1).
TEST(TensionTest, UniaxialNeoHookeanInEveryModel) {
    const float C = 30523;
    for (float l1 : {1.05f, 1.2f, 1.6f}) {
        const double l2 = 1 / std::sqrt(double(l1));
        const double F1 = 2 * C * (double(l1) * l1 - 1 / double(l1)) * kWt * kWa / l1;
        for (bool turned : {false, true}) {
            float lam2 = 1.0f;
            FungOut o;
            (turned ? ELONEXFT1 : ELONEXF1)(l1, lam2, kH, kWa, kWt, C, 0, 5.366f, 3.559f, -0.3172f,
                                            100, o.F1, o.F2, o.s1, o.s2, o.d11, o.d12, o.d21,
                                            o.d22);
            // |F2| <= 0.001 N bounds the stress, here to 50 Pa.
            EXPECT_LE(std::fabs(o.F2), 0.001f);
            EXPECT_NEAR(lam2, l2, 50 / (4 * C * l2)) << l1;
            EXPECT_TRUE(near_rel(o.F1, F1, 1e-3)) << l1;
        }
        // Holzapfel without fibres and Gent without fibres: twenty halvings of [0.5, 5]. (k2 = 0:
        // with k1 = 0 a large k2 overflows the exponential and 0 * inf poisons the forces.)
        float lh = -1, lg = -1, F1h, F2h, F1g, F2g;
        ELONEXH1(l1, lh, kH, kWa, kWt, C, 0, 0, 0.9f, 100, F1h, F2h);
        ELONEXG1(l1, lg, kH, kWa, kWt, C, 0, 5.366f, 0.9f, 100, F1g, F2g);
        EXPECT_NEAR(lh, l2, 4.5 / (1 << 20) + 1e-7) << l1;
        EXPECT_EQ(lg, lh);
        EXPECT_TRUE(near_rel(F1h, F1, 1e-4)) << l1;
        EXPECT_TRUE(near_rel(F1g, F1, 1e-4)) << l1;
    }
}

// Fibres in the transversal direction pull the plate in further; the solution then still has
// a vanishing transversal force and does not depend on the plate's size.
TEST(TensionTest, UniaxialWithFibresDoesNotDependOnPlateSize) {
    float la = -1, lb = -1, F1a, F2a, F1b, F2b;
    ELONEXH1(1.3f, la, kH, kWa, kWt, 30523, 43100, 0.5f, 0.4f, 20, F1a, F2a);
    ELONEXH1(1.3f, lb, 3 * kH, 2 * kWa, 5 * kWt, 30523, 43100, 0.5f, 0.4f, 20, F1b, F2b);
    EXPECT_EQ(la, lb);
    EXPECT_TRUE(near_rel(F1b, 10 * F1a, 1e-5));
    EXPECT_LT(la, 1 / std::sqrt(1.3f));
    EXPECT_NEAR(F2a, 0.0f, 1e-3f);
}

TEST(TensionTest, NewtonLimitCountsCorrections) {
    const float C = 30523, l1 = 1.5f;
    auto run = [&](int32_t N) {
        float lam2 = 1.0f;
        FungOut o;
        ELONEXF1(l1, lam2, kH, kWa, kWt, C, 0, 0, 0, 0, N, o.F1, o.F2, o.s1, o.s2, o.d11, o.d12,
                 o.d21, o.d22);
        return lam2;
    };
    // N < 0: the first evaluation is returned; N = 0: one correction.
    EXPECT_EQ(run(-1), 1.0f);
    const FungOut first = fung(l1, 1.0f, C, 0, 0, 0, 0);
    EXPECT_EQ(run(0), 1.0f - first.s2 / first.d22);
    EXPECT_NE(run(1), run(0));
}

TEST(TensionTest, BisectionWithoutHalvingsKeepsTheStretch) {
    float lam2 = 0.77f, F1 = -1, F2 = -1, F1at5 = 0, F2at5 = 0;
    ELONEXG1(1.2f, lam2, kH, kWa, kWt, 30523, 431, 5.366f, 0.9f, 0, F1, F2);
    ELONEXG(1.2f, 5.0f, kH, kWa, kWt, 30523, 431, 5.366f, 0.9f, F1at5, F2at5);
    EXPECT_EQ(lam2, 0.77f);
    EXPECT_EQ(F2, -1.0f);
    EXPECT_EQ(F1, F1at5);
}

TEST(TensionTest, NoSignChangeOnTheBracket) {
    // lam1 = 5: the transversal force is positive on all of [0.5, 5]; lam1 = 4: it is exactly 0
    // at lam2 = 0.5.
    for (float l1 : {5.0f, 4.0f}) {
        ConsoleLines lines;
        float lam2 = 0.77f, F1 = -1, F2 = -1, F1at5 = 0, F2at5 = 0;
        ELONEXH1(l1, lam2, kH, kWa, kWt, 30523, 0, 0, 0.0f, 20, F1, F2);
        ELONEXH(l1, 5.0f, kH, kWa, kWt, 30523, 0, 0, 0.0f, F1at5, F2at5);
        ASSERT_EQ(lines.lines().size(), 1u);
        EXPECT_EQ(lines.lines()[0], " No root for transversal stretch");
        EXPECT_TRUE(lines.messages().empty()) << "the console, not the message window";
        EXPECT_EQ(lam2, 0.77f);
        EXPECT_EQ(F2, -1.0f);
        EXPECT_EQ(F1, F1at5);
    }
}

} // namespace
