// Exchanger correlations against hand-computed values: the ideal tube bank, the tube side, the
// segmental and helical shell sides (hydraulic and thermal) and the chevron plate.
#include "network_fixture.hpp"
#include "solver/exchanger_correlations.hpp"

#include <cmath>

using namespace korvid::core;
using namespace korvid::solver;
using namespace korvid::solver::network;
using korvid::solver::testing::NetworkModel;

namespace {

// Relative closeness for values computed in single precision.
::testing::AssertionResult close(double got, double want, double rel = 2e-4) {
    if (std::fabs(got - want) <= rel * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " vs " << want;
}

TEST(TubeBank, IdealFrictionByLayoutAndReynoldsBand) {
    EXPECT_TRUE(close(ideal_bank_friction(30, 1000, 0.025f, 0.03125f), 0.18424072778032852));
    EXPECT_TRUE(close(ideal_bank_friction(45, 50, 0.025f, 0.03125f), 0.8972037211091782));
    EXPECT_TRUE(close(ideal_bank_friction(90, 5000, 0.025f, 0.03125f), 0.10720991424528786));
    // The layout bounds 38 and 68 still take the 30 and 45 degree coefficients.
    EXPECT_TRUE(close(ideal_bank_friction(38, 20000, 0.02f, 0.03f), 0.10566587553187681));
    EXPECT_TRUE(close(ideal_bank_friction(68, 20000, 0.02f, 0.03f), 0.08429793591697256));
}

TEST(TubeSide, PassLossesAndFriction) {
    float F;
    // Re = 2320 is still laminar (64/Re); one pass has no return loss.
    TUBEDP(1, 100, 0.002f, 0.025f, 4, 0, F, 2320, 1000);
    EXPECT_TRUE(close(F, 0.0006347751008691233));
    TUBEDP(2, 100, 0.002f, 0.025f, 4, 1e-5f, F, 1e5f, 1000);
    EXPECT_TRUE(close(F, 0.00025075470977268643));
}

class ShellSide : public NetworkModel {};

TEST_F(ShellSide, SegmentalBaffles) {
    struct Case {
        float d1, hp, re;
        double F;
        bool bypass_message;
    };
    const Case cases[] = {
        {0.5f, 0.35f, 5000, 0.00014159040151272428, true},
        {0.6f, 0.42f, 5000, 0.00032971548416499896, false},
        {0.5f, 0.35f, 50, 5.9222167279571905e-05, true},
        {0.6f, 0.42f, 50, 0.0002830498509668877, false},
    };
    for (const Case& c : cases) {
        journal->lines.clear();
        float F;
        SHELDP(0.002f, 0.025f, 30, c.d1, 0.2f, 0.005f, c.hp, 0.03125f, 0.46f, 19, 2, 0, F, c.re,
               1000, 1e-3f, 0.01f, 175, 0.8f, 0.002f, 0.0004f);
        EXPECT_TRUE(close(F, c.F)) << c.d1 << " " << c.re;
        EXPECT_EQ(journal_has(
                      "$s4c-klo: NENI SPLNENA PODMINKA PRO SOUCINITELVLIVU OBTOKOVYCH PROUDU (Z3)"),
                  c.bypass_message);
    }
    // A reversed or vanishing shell flow enters the laminar window term as 1e-8.
    float f1, f2;
    SHELDP(0.002f, 0.025f, 30, 0.6f, 0.2f, 0.005f, 0.42f, 0.03125f, 0.46f, 19, 2, 0, f1, 50, 1000,
           1e-3f, -1, 175, 0.8f, 0.002f, 0.0004f);
    SHELDP(0.002f, 0.025f, 30, 0.6f, 0.2f, 0.005f, 0.42f, 0.03125f, 0.46f, 19, 2, 0, f2, 50, 1000,
           1e-3f, 1e-8f, 175, 0.8f, 0.002f, 0.0004f);
    EXPECT_EQ(f1, f2);
}

TEST_F(ShellSide, HelicalBaffles) {
    const float pi = 3.14159f;
    float F;
    HELIDP(0.002f, 0.025f, 30, 0.5f, pi * 0.5f * std::tan(20 * pi / 180), 0.005f, 20, 0.03125f,
           0.46f, 2, 0, F, 3000, 1000, 175, 0, 4, 3.5f);
    EXPECT_TRUE(close(F, 0.00027921100743728697, 5e-4));
    EXPECT_TRUE(journal_has("PIPE2: NENI SPLNENA PODMINKA PRO SOUCINITELVLIVU OBTOKOVYCH PROUDU"));
    EXPECT_TRUE(journal_has("NENI SPLNENA PODMINKA PRO SOUCINITEL Z7"));
    journal->lines.clear();
    // With a central tube, at Re below 100 (no helix-angle factor Z7).
    HELIDP(0.002f, 0.025f, 30, 0.5f, pi * 0.5f * std::tan(10 * pi / 180), 0.005f, 10, 0.03125f,
           0.46f, 2, 0, F, 50, 1000, 175, 0.1f, 4, 3.5f);
    EXPECT_TRUE(close(F, 2.379572035715905e-05, 5e-4));
    EXPECT_FALSE(journal_has("Z7"));
}

class ExchangerStreams : public NetworkModel {
  protected:
    void SetUp() override {
        NetworkModel::SetUp();
        water(1);
        mp(2, kMpKX) = 0.13f; // an oil in the tubes
        mp(2, kMpCP) = 2000;
        mp(2, kMpDENS) = 850;
        mp(2, kMpVISC) = 0.02f;
        eg(1, kEgGauss) = 1;
        eg(1, kEgAxis) = 2;
        eg(1, kEgTrans) = 2; // tube passes
        eg(1, kEgHydr) = 19; // baffles
        // HH, DD, PE, ALPHA, TE, AREA, PERIM, VOL, RA, DUDY, JZ, ZETA, PERM, KN, CEN
        const float r[] = {0.002f,   0.025f,  30,     16,   0, 0.46f,  0.6f, 0,
                           0.03125f, 0.0004f, 0.002f, 0.2f, 4, 0.005f, 0.42f};
        for (int32_t p = 1; p <= 15; ++p) rc(1, p) = r[p - 1];
        const float e[4] = {0.01f, -0.005f, 5000, 1500};
        for (int32_t c = 1; c <= 4; ++c) EPAR(1, c) = e[c - 1];
    }
    float R[2] = {0, 0}, W[2] = {0, 0}, A = 0, KW = 0;
    const float T[4] = {50, 50, 50, 50};
    int32_t np = 0;
};

TEST_F(ExchangerStreams, SegmentalShellAndTubes) {
    HSTUBE(1, T, 1, 1, R, W, A, KW, np);
    EXPECT_TRUE(close(R[0], 0.0009238404996715983));
    EXPECT_TRUE(close(R[1], 0.00897970344910123)); // laminar tubes
    EXPECT_TRUE(close(W[0], 41800));
    EXPECT_TRUE(close(W[1], -8500));
    EXPECT_TRUE(close(A, 109.95564999999999)); // 2 passes x 175 tubes (truncated count)
    EXPECT_TRUE(close(KW, 7341.411721110569));
    EXPECT_EQ(np, 2);
    EXPECT_TRUE(journal->lines.empty());
    EPAR(1, 4) = 20000;
    HSTUBE(1, T, 1, 1, R, W, A, KW, np);
    EXPECT_TRUE(close(R[1], 0.00032488895342170553)); // turbulent tubes
}

TEST_F(ExchangerStreams, RangeMessagesGoWhereTheyBelong) {
    rc(1, kRcZETA) = 0.1f;  // baffle spacing below 0.2 D1
    rc(1, kRcDUDY) = 0.01f; // wide tube holes: leakage beyond the correlation
    eg(1, kEgHydr) = 2;     // too few rows crossed
    HSTUBE(1, T, 1, 1, R, W, A, KW, np);
    EXPECT_TRUE(journal_has("HSTUBE:NEJSOU SPLNEY PODMINKY PRO POUZITIVZTAHU PRO Y5"));
    EXPECT_TRUE(console_has("HSTUBE:NEJSOU SPLNENY PODMINKY PRO POUZITI VZTAHU PRO Y6"));
    EXPECT_FALSE(journal_has("Y6"));
    EXPECT_TRUE(journal_has("HSTUBE:NENI SPLNENA PODMINKA PRO VYPOCETPRESNEHO NUSELTOVA CISLA V "
                            "MEZITRUBKOVEM PROSTORU"));
    rc(1, kRcPE) = 95;
    EXPECT_EXIT(HSTUBE(1, T, 1, 1, R, W, A, KW, np), ::testing::ExitedWithCode(1),
                "HSTUBE: ERROR INPUT - ANGLE OF TUBES LAYOUT");
    rc(1, kRcPE) = 30;
    eg(1, kEgAxis) = 0;
    EXPECT_EXIT(HSTUBE(1, T, 1, 1, R, W, A, KW, np), ::testing::ExitedWithCode(1),
                "STUB: Zero index of material properties in STUB");
}

TEST_F(ExchangerStreams, HelicalShellAndTubes) {
    // Helical data: tube pitch in PERM, tube length in RA, lead angle in CEN, no central tube.
    rc(1, kRcPERM) = 0.03125f;
    rc(1, kRcRA) = 4;
    rc(1, kRcCEN) = 20;
    rc(1, kRcZETA) = 0;
    rc(1, kRcVOL) = 0.5f;
    eg(1, kEgHeat) = 1;
    EPAR(1, 3) = 3000;
    HSTH(1, T, 1, 1, R, W, A, KW, np);
    EXPECT_TRUE(close(R[0], 0.0012710063520586902));
    EXPECT_TRUE(close(R[1], 0.00897970344910123));
    EXPECT_TRUE(close(A, 54.977824999999996)); // no pass factor
    EXPECT_TRUE(close(KW, 7341.411721110569));
    rc(1, kRcPE) = 86;
    EXPECT_EXIT(HSTH(1, T, 1, 1, R, W, A, KW, np), ::testing::ExitedWithCode(1),
                "HSTH: ERROR INPUT - ANGLE OF TUBES LAYOUT");
}

TEST_F(ExchangerStreams, ChevronPlate) {
    const float r[] = {0.0006f, 0.004f, 60, 16, 0, 0, 0.5f, 1.0f};
    for (int32_t p = 1; p <= 8; ++p) rc(1, p) = r[p - 1];
    eg(1, kEgHydr) = 10;
    const float e[8] = {1e-4f, -2e-4f, 500, 1000, 0, 0, 0.5f, 0.4f};
    for (int32_t c = 1; c <= 8; ++c) EPAR(1, c) = e[c - 1];
    HCHEV(1, T, 1, 1, R, W, A, KW);
    EXPECT_TRUE(close(R[0], 0.00022312414918909554));
    EXPECT_TRUE(close(R[1], 0.0001888047335098));
    EXPECT_TRUE(close(W[1], -340)); // a reversed stream: negative capacity flow
    EXPECT_FLOAT_EQ(A, 0.705f);     // 1.41 x width x height without a plate area
    EXPECT_TRUE(close(KW, 26666.666666666668));
    rc(1, kRcVOL) = 0;
    EXPECT_EXIT(HCHEV(1, T, 1, 1, R, W, A, KW), ::testing::ExitedWithCode(1),
                "HCHEV: Zero plate area in chevron");
}

} // namespace
