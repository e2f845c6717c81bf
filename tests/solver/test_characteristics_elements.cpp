// The network elements of the characteristics method: BHEXC (pipes and the four-node
// exchanger) and BRTD (dispersing pipes and mixed tanks).
#include "network_fixture.hpp"
#include "solver/network_elements.hpp"

#include <cmath>

using namespace korvid::core;
using namespace korvid::solver;
using namespace korvid::solver::network;
using korvid::solver::testing::Element;
using korvid::solver::testing::NetworkModel;

namespace {

constexpr float kR = 0.01f;

class CharacteristicsElements : public NetworkModel {
  protected:
    void SetUp() override {
        NetworkModel::SetUp();
        water_pipes(2 * kR);
    }
};

TEST_F(CharacteristicsElements, PipeRestsAtTheOutsideTemperature) {
    // AREA without PERIM is ignored: a circle of diameter DD with the literal constants.
    rc(1, kRcAREA) = 5;
    rc(1, kRcALPHA) = 40;
    rc(1, kRcTE) = 12;
    const int32_t e = pipe(2);
    const Element m = call(BHEXC, 0, e, 2);
    EXPECT_EQ(console->lines.back(), " BHEXC: Zero Flowrate in Element     1");
    const float up = 6.2832f * kR * 40, area = 3.14159f * kR * kR;
    EXPECT_NEAR(m.k(1, 1), area * 0.6f / 2 + up * 2 / 4, 1e-4f * up); // De = a without flow
    EXPECT_NEAR(m.k(1, 2), -area * 0.6f / 2 + up * 2 / 4, 1e-4f * up);
    for (int32_t i = 1; i <= 2; ++i)
        EXPECT_NEAR(m.k(i, 1) * 12 + m.k(i, 2) * 12, m.r(i), 1e-4f * m.r(i)) << i;

    // Transient: M + THETA DT K and M (old values) with THETA = 1.
    eg(1, kEgTrans) = 1;
    val(3, kTemp, 1) = 30;
    const Element t = call(BHEXC, 0, e, 2);
    const float M = area * 1000 * 4180 * 2 / 6;
    EXPECT_NEAR(t.k(1, 1) - m.k(1, 1), 2 * M, 1e-4f * M);
    EXPECT_NEAR(t.r(1) - m.r(1), 2 * M * 30, 1e-4f * M * 30);
}

TEST_F(CharacteristicsElements, PostProcessingKeepsMeanTemperatureAndFouling) {
    const int32_t e = pipe(1);
    val(4, kTemp, 1) = 20;
    val(4, kTemp, 2) = 40;
    epar(e, kPIPE2D, kEFOUL) = 0.002f;
    RT = 0;
    call(BHEXC, 1, e, 2);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kETMEAN), 30.0f);
    EXPECT_EQ(epar(e, kPIPE2D, kEFOUL), 0.0f);
    rc(1, kRcDD) = 0; // no section: only assembly checks it
    call(BHEXC, 1, e, 2);
    EXPECT_EXIT(call(BHEXC, 0, e, 2), ::testing::ExitedWithCode(1),
                "Zero cross section in element +1");
}

// The thermal phase's power of the enthalpy-balancing and the characteristics forms of a pipe:
// the Joule heat of 1 V across it at 1e6 S/m, kappa (V / L)^2 A L, as the standard form gives.
TEST_F(CharacteristicsElements, PipeFormsReportTheHeatTheyProduce) {
    const float L = 2.0f, area = 3.14159f * kR * kR;
    const int32_t e = pipe(L);
    OHMI = 1;
    mp(1, kMpKAPPA) = 1e6f;
    val(3, kVolt, node_of(e, 2)) = 1;
    using Routine = void (*)(int32_t, int32_t, int32_t, int32_t, double*, double*);
    for (Routine routine : {HHEXC, BHEXC, HEXC}) {
        POWERT = 0;
        call(routine, 1, e, 2);
        EXPECT_NEAR(POWERT, 1e6f * area / L, 1e-3f * 1e6f * area / L);
    }
}

TEST_F(CharacteristicsElements, FourNodeExchangerSharesTheHeatByHalves) {
    const int32_t p1 = pipe(1), p2 = pipe(3, 1, 1, 1, 5);
    epar(p1, kPIPE2D, kEQZ) = -0.001f; // by its magnitude
    epar(p2, kPIPE2D, kEFOUL) = 0.0005f;
    eg(2, kEgEname) = kHEXC;
    rc(2, kRcALPHA) = 500;
    rc(2, kRcAREA) = -0.2f;
    const int32_t x = element({1, 2, 3, 4}, 2, 2);
    word_ref<int32_t>(EPAR.word(x, 14)) = p1;
    word_ref<int32_t>(EPAR.word(x, 15)) = p2;
    // The boundary layer weighs BL, as in the other pipe methods.
    for (const float bl : {1.0f, 0.0f}) {
        BL = bl;
        const Element m = call(BHEXC, 0, x, 4);
        const float rw = 1.0f / 500 + bl * 0.001f / 0.6f + 0.0005f;
        const float c = 0.2f / rw * 3 / 4; // the second pipe's length serves both streams
        for (int32_t i = 1; i <= 4; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                EXPECT_NEAR(m.k(i, j), (i <= 2) == (j <= 2) ? c : -c, 1e-4f * c) << i << j;
        EXPECT_EQ(m.r(3), 0.0f);
    }
    rc(2, kRcAREA) = 0;
    call(BHEXC, 0, x, 4);
    EXPECT_EQ(console->lines.back(), " ZERO ALPHA OR AREA IN HEXCH ELEMENT     3");
}

TEST_F(CharacteristicsElements, MixedTankStepsImplicitly) {
    eg(2, kEgEname) = kCSTR;
    eg(2, kEgTrans) = 1;
    rc(2, kRcDD) = 0.1f;
    rc(2, kRcVOL) = 0.02f;
    mp(1, 11) = 0.01f; // AN: first-order decay of CN
    DT = 10;
    const int32_t t = element({node(0), node(1)}, 2, 2);
    val(4, kCn, 1) = 3;
    val(4, kCn, 2) = -2; // read as 0
    struct Case {
        float q;
        int32_t out;
        float a;
    };
    for (const Case c : {Case{1e-3f, 2, 0.5f}, Case{-1e-3f, 1, 0.5f}, Case{0, 1, 0}}) {
        epar(t, kCSTR, kEQ) = c.q;
        const Element m = call_conc(BRTD, 4, 0, t);
        const int32_t in = 3 - c.out;
        EXPECT_FLOAT_EQ(m.k(c.out, c.out), 1 + c.a + 0.1f) << c.q;
        EXPECT_FLOAT_EQ(m.k(c.out, in), -c.a) << c.q;
        EXPECT_EQ(m.k(in, in), 0.0f) << c.q;
        EXPECT_EQ(m.k(in, c.out), 0.0f) << c.q;
        EXPECT_FLOAT_EQ(m.r(c.out), c.out == 1 ? 3.0f : 0.0f) << c.q;
        EXPECT_EQ(m.r(in), 0.0f) << c.q;
    }
    rc(2, kRcVOL) = 0;
    EXPECT_EXIT(call_conc(BRTD, 4, 0, t), ::testing::ExitedWithCode(1),
                "ZERO VOLUME OF CSTR ELEMENT=     1");
    rc(2, kRcDD) = 0; // the section is checked first, tanks included
    EXPECT_EXIT(call_conc(BRTD, 4, 0, t), ::testing::ExitedWithCode(1),
                "Zero cross section in element +1");
}

// A steady tank gives the outlet of its balance, c_in / (1 + kr VOL / |Q|), whatever the time
// step. Before, it took one step of DT: at DT 0 the outlet kept its old value (3 for 4.17).
TEST_F(CharacteristicsElements, SteadyMixedTankGivesItsBalance) {
    eg(2, kEgEname) = kCSTR;
    eg(2, kEgTrans) = 0;
    rc(2, kRcDD) = 0.1f;
    rc(2, kRcVOL) = 0.02f;
    mp(1, 11) = 0.01f; // AN: first-order decay of CN
    const int32_t t = element({node(0), node(1)}, 2, 2);
    for (const float q : {1e-3f, -4e-4f, 2e-2f})
        for (const float dt : {0.0f, 10.0f}) {
            DT = dt;
            epar(t, kCSTR, kEQ) = q;
            const int32_t out = q > 0 ? 2 : 1, in = 3 - out;
            val(4, kCn, out) = 3;
            const Element m = call_conc(BRTD, 4, 0, t);
            const double c_in = 5;
            const double c_out = (m.r(out) - m.k(out, in) * c_in) / m.k(out, out);
            EXPECT_NEAR(c_out, c_in / (1 + 0.01 * 0.02 / std::fabs(q)), 1e-5) << q << " " << dt;
            EXPECT_EQ(m.k(in, in), 0.0f);
            EXPECT_EQ(m.r(in), 0.0f);
        }
}

TEST_F(CharacteristicsElements, DispersingPipe) {
    mp(1, 9) = 1e-3f; // DN
    mp(1, 11) = 0.2f; // AN
    const int32_t e = pipe(2);
    val(3, kCn, 1) = 1;
    const Element s = call_conc(BRTD, 4, 0, e);
    EXPECT_NEAR(s.k(1, 1), 1e-3f / 2 + 0.2f * 2 / 4, 1e-6f);
    EXPECT_NEAR(s.k(1, 2), -1e-3f / 2 + 0.2f * 2 / 4, 1e-6f);
    EXPECT_EQ(s.r(1), 0.0f); // steady: no load
    eg(1, kEgTrans) = 1;
    const Element t = call_conc(BRTD, 4, 0, e);
    EXPECT_NEAR(t.k(1, 1), 2.0f / 3 + s.k(1, 1), 1e-6f);
    EXPECT_NEAR(t.r(1), 2.0f / 3, 1e-6f);
    EXPECT_NEAR(t.r(2), 1.0f / 3, 1e-6f);
    const Element post = call_conc(BRTD, 4, 1, e);
    EXPECT_EQ(post.k(1, 1), -777.0f); // nothing outside the assembly pass
}

} // namespace
