// The standard method's network elements: HEXC (pipes, tanks, bars, the four-node exchanger),
// RTD and the line conductor ELE1.
#include "network_fixture.hpp"
#include "solver/network_elements.hpp"

#include <cmath>

using namespace korvid::core;
using namespace korvid::solver;
using namespace korvid::solver::network;
using korvid::solver::testing::Element;
using korvid::solver::testing::NetworkModel;

namespace {

constexpr float kR = 0.01f, kA = 3.14159f * kR * kR; // pipe radius and its section

class NetworkThermal : public NetworkModel {
  protected:
    void SetUp() override {
        NetworkModel::SetUp();
        water_pipes(2 * kR);
    }
};

TEST_F(NetworkThermal, BarConductsWithoutWallExchange) {
    eg(1, kEgEname) = kTRUSS2D;
    mp(1, kMpKX) = 50;
    const int32_t e = pipe(2);
    const Element m = call(HEXC, 0, e, 2);
    const float g = kA * 50 / 2;
    EXPECT_NEAR(m.k(1, 1), g, 1e-6f * g);
    EXPECT_NEAR(m.k(1, 2), -g, 1e-6f * g);
    EXPECT_NEAR(m.k(2, 1), -g, 1e-6f * g);
    EXPECT_EQ(m.r(1), 0.0f);
    EXPECT_TRUE(console->lines.empty()); // a bar has no flow to miss
}

TEST_F(NetworkThermal, PipeCoolsAlongTheFlowExponentially) {
    // A pipe of 20 elements losing heat to TE = 0: T(x) = exp(-Kl x / (rho cp Q)) with the
    // wall conductance Kl = 2 pi R ALPHA per length, here decaying by e over the whole pipe.
    UPW = 1;
    rc(1, kRcALPHA) = 100;
    const float kl = 6.283186f * kR * 100, q = kl * 10 / 4.18e6f;
    const int32_t n = 20;
    const int32_t first = node(0);
    for (int32_t i = 1; i <= n; ++i) {
        node(0.5f * float(i));
        const int32_t e = element({first + i - 1, first + i});
        epar(e, kPIPE2D, kEQ) = q;
    }
    const std::vector<double> t = chain(HEXC, n, 1);
    EXPECT_NEAR(t[n / 2], std::exp(-0.5), 0.005);
    EXPECT_NEAR(t[n], std::exp(-1.0), 0.005);
    EXPECT_FLOAT_EQ(PEMAX, 20.0f); // molecular dispersion only: the Peclet number is capped
}

TEST_F(NetworkThermal, CapacityMatricesByKindAndDirection) {
    const float C = kA * 1000 * 4180;
    const int32_t p = pipe(2);
    epar(p, kPIPE2D, kEQ) = 1e-6f;
    const Element c = capacity(HEXC, p); // UPW = 0: the consistent symmetric matrix
    EXPECT_NEAR(c.k(1, 1), C * 2 / 3, 1e-5f * C);
    EXPECT_NEAR(c.k(1, 2), C * 2 / 6, 1e-5f * C);
    EXPECT_NEAR(c.k(2, 1), C * 2 / 6, 1e-5f * C);

    // A stirred tank keeps its whole capacity at the downstream node.
    eg(2, kEgEname) = kCSTR;
    rc(2, kRcVOL) = 0.004f;
    const int32_t t = element({node(10), node(12)}, 2, 2);
    for (float q : {1e-6f, 0.0f, -1e-6f}) {
        epar(t, kCSTR, kEQ) = q;
        const Element ct = capacity(HEXC, t, 2);
        const float cl = 0.004f * 1000 * 4180;
        const int32_t d = q >= 0 ? 2 : 1;
        EXPECT_NEAR(ct.k(d, d), cl, 1e-4f * cl) << q;
        EXPECT_NEAR(ct.k(3 - d, 3 - d), 0.0f, 1e-4f * cl) << q;
        EXPECT_NEAR(ct.k(1, 2), 0.0f, 1e-4f * cl) << q;
    }
}

TEST_F(NetworkThermal, UpwindingOnlyAboveTheSmallestPeclet) {
    const int32_t e = pipe(1);
    epar(e, kPIPE2D, kEQ) = 1e-14f; // Pe = v L / a well below 0.01
    const Element plain = call(HEXC, 0, e, 2);
    UPW = 1;
    const Element upw = call(HEXC, 0, e, 2);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(upw.K[i], plain.K[i]);
    EXPECT_LT(PEMAX, 0.01f);
    EXPECT_GT(PEMAX, 0.0f);

    DEBUG = 1;
    NELEQ = 11;
    TAUD = 1000;
    epar(e, kPIPE2D, kERE) = 100;
    epar(e, kPIPE2D, kEQ) = 1e-6f;
    call(HEXC, 0, e, 2);
    ASSERT_FALSE(console->lines.empty());
    EXPECT_EQ(console->lines.back().substr(0, 31), " HEXC: E001 Taylor-LAMINAR ae/a");
}

TEST_F(NetworkThermal, NodalExchangeAndZeroFlowWarning) {
    rc(1, kRcTE) = 20;
    const int32_t e = pipe(1);
    const Element plain = call(HEXC, 0, e, 2);
    EXPECT_EQ(console->lines.back(), " HEXC: Zero Flowrate in Element     1");
    status(kTemp, node_of(e, 1)) = 21;
    val(1, kTemp, node_of(e, 1)) = 5; // h = 5 x CURFUN(21) = 5
    const Element h = call(HEXC, 0, e, 2);
    EXPECT_NEAR(h.k(1, 1) - plain.k(1, 1), kA * 5, 1e-3f * kA * 5);
    EXPECT_NEAR(h.r(1) - plain.r(1), 20 * kA * 5, 1e-3f * 20 * kA * 5);
    EXPECT_FLOAT_EQ(h.k(2, 2), plain.k(2, 2));
}

TEST_F(NetworkThermal, FoulingGrowsAndPowerSums) {
    const int32_t e = pipe(1);
    for (int32_t i : {1, 2}) val(4, kTemp, node_of(e, i)) = 50;
    epar(e, kPIPE2D, kERE) = 1;
    DT = 100;
    table(5, 1, 0, {{0.0f, 2e-6f}});
    const double ebert = 8.39 * std::exp(-68000 / (8.314 * 323));
    struct Case {
        int32_t trans, rt;
        float tau, before, after;
    };
    const Case cases[] = {
        {1, 1, 1, 0, float(100 * (ebert - 4.03e-11))},
        {1, 1, 1e6f, 0.001f, 0},   // removal beyond deposition: clipped at 0
        {0, 1, 1, 0.001f, 0.001f}, // steady: the layer keeps its value
        {1, 0, 1, 0.001f, 0},
        {1, 5, 1, 0.001f, 0.001f + 100 * 2e-6f},
    };
    for (const Case& c : cases) {
        eg(1, kEgTrans) = c.trans;
        RT = c.rt;
        epar(e, kPIPE2D, kETAU) = c.tau;
        epar(e, kPIPE2D, kEFOUL) = c.before;
        call(HEXC, 1, e, 2);
        EXPECT_NEAR(epar(e, kPIPE2D, kEFOUL), c.after, 1e-4f * c.after + 1e-15f) << c.rt;
        EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kETMEAN), 50.0f);
    }
    // Joule heat of 1 V across one metre at 1e6 S/m.
    OHMI = 1;
    mp(1, kMpKAPPA) = 1e6f;
    val(3, kVolt, node_of(e, 2)) = 1;
    POWERT = 0;
    call(HEXC, 1, e, 2);
    EXPECT_NEAR(POWERT, 1e6f * kA, 1e-3f * 1e6f * kA);
}

TEST_F(NetworkThermal, FourNodeExchangerCouplesTwoPipes) {
    rc(1, kRcAREA) = kA;
    const int32_t p1 = pipe(2), p2 = pipe(2, 1, 1, 1, 5);
    eg(2, kEgEname) = kHEXC;
    rc(2, kRcALPHA) = 1000;
    rc(2, kRcAREA) = 0.5f;
    const int32_t x =
        element({node_of(p1, 1), node_of(p1, 2), node_of(p2, 1), node_of(p2, 2)}, 2, 2);
    word_ref<int32_t>(EPAR.word(x, 14)) = p1;
    word_ref<int32_t>(EPAR.word(x, 15)) = p2;
    const Element m = call(HEXC, 0, x, 4);
    EXPECT_TRUE(console_has(" HEXC: Zero flowrate in 4-node PIPE  1"));
    const float c = 0.5f * 1000 * 2 / 4; // KA L per quarter
    for (int32_t i = 1; i <= 4; ++i)
        for (int32_t j = 1; j <= 4; ++j)
            EXPECT_NEAR(m.k(i, j), (i <= 2) == (j <= 2) ? c : -c, 1e-4f * c) << i << j;
    EXPECT_EQ(m.r(1), 0.0f);
    EXPECT_FLOAT_EQ(EPAR(x, 7), 1000.0f);

    // With flow in pipe 2 its stream results appear in columns 2, 4, 6, 10 and 12.
    epar(p2, kPIPE2D, kEQ) = 2e-5f;
    val(4, kTemp, node_of(p2, 1)) = 80;
    val(4, kTemp, node_of(p2, 2)) = 70;
    call(HEXC, 1, x, 4);
    EXPECT_NEAR(EPAR(x, 6), 2e-5f, 1e-10f);
    EXPECT_NEAR(EPAR(x, 2), 2e-5f * 1000 * 4180 * 10, 1e-2f);
    EXPECT_FLOAT_EQ(EPAR(x, 10), 80.0f);
    EXPECT_FLOAT_EQ(EPAR(x, 12), 70.0f);

    word_ref<int32_t>(EPAR.word(x, 15)) = 99;
    EXPECT_EXIT(call(HEXC, 0, x, 4), ::testing::ExitedWithCode(1),
                "HEXC: Wrong pipe element in 4-node element");
}

TEST_F(NetworkThermal, ConcentrationElementCoefficients) {
    const int32_t e = pipe(1);
    mp(1, 9) = 1e-9f; // DN
    mp(1, 11) = 0.5f; // AN, a first-order sink only with sources on
    eg(1, kEgTrans) = 1;
    const Element off = call_conc(RTD, 4, 0, e);
    OHMI = 1;
    const Element on = call_conc(RTD, 4, 0, e);
    // The sink adds A x 0.5 per length, lumped by halves (L = 1, THETA DT = 1).
    EXPECT_NEAR(on.k(1, 1) - off.k(1, 1), kA * 0.5f / 4, 1e-3f * kA);
    // No wall coefficient: still PERIM x 1e-5 towards CE.
    rc(1, kRcCEN) = 3;
    const Element ce = call_conc(RTD, 4, 0, e);
    EXPECT_NEAR(ce.r(1) - on.r(1), 6.283186f * kR * 1e-5f * 3 / 2, 1e-10f);
    // A negative stored concentration enters as 0.
    val(3, kCn, node_of(e, 1)) = -4;
    const Element neg = call_conc(RTD, 4, 0, e);
    EXPECT_FLOAT_EQ(neg.r(1), ce.r(1));
    // Phase 6 reads its own coefficients: CA without sink coefficient AA.
    mp(1, 15) = 1e-9f; // DA
    const Element ca = call_conc(RTD, 6, 0, e);
    EXPECT_NEAR(ca.k(1, 1), off.k(1, 1), 1e-3f * kA);

    rc(1, kRcDD) = 0;
    EXPECT_EXIT(call_conc(RTD, 4, 1, e), ::testing::ExitedWithCode(1),
                " RTD: Zero cross section in element      1");
}

TEST_F(NetworkThermal, LineConductor) {
    rc(1, kRcAREA) = 2e-4f;
    rc(1, kRcDD) = 0;
    rc(1, kRcPERIM) = 0.05f;
    mp(1, kMpKAPPA) = 5.8e7f;
    const int32_t e = pipe(4);
    const Element m = call(ELE1, 0, e, 2);
    EXPECT_FLOAT_EQ(m.k(1, 1), 5.8e7f * 2e-4f / 4);
    EXPECT_FLOAT_EQ(m.k(1, 2), -m.k(1, 1));
    EXPECT_EQ(m.r(1), 0.0f);
    EXPECT_EQ(m.r(2), 0.0f);
    const Element post = call(ELE1, 1, e, 2); // nothing in post-processing
    EXPECT_EQ(post.k(1, 1), -777.0f);
    rc(1, kRcPERIM) = 0;
    EXPECT_EXIT(call(ELE1, 0, e, 2), ::testing::ExitedWithCode(1),
                "ELE1: Zero cross section in element");
}

} // namespace
