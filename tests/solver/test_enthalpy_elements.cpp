// The enthalpy-balancing pipe method: HPIPE (pipes and the exchanger streams), the donor-cell
// elements HHEXC and HRTD, and the effectiveness of the four-node exchanger.
#include "network_fixture.hpp"
#include "solver/enthalpy_exchanger.hpp"
#include "solver/network_elements.hpp"

#include <cmath>

using namespace korvid::core;
using namespace korvid::solver;
using namespace korvid::solver::network;
using korvid::solver::testing::Element;
using korvid::solver::testing::NetworkModel;

namespace {

constexpr float kR = 0.01f;

class Enthalpy : public NetworkModel {
  protected:
    void SetUp() override {
        NetworkModel::SetUp();
        water_pipes(2 * kR);
    }
};

TEST_F(Enthalpy, TwoNodeFlowMatchesPipe2) {
    const int32_t e = pipe(10);
    val(4, kPres, 1) = 50;
    const Element h = call(HPIPE, 0, e, 2), p = call(PIPE2, 0, e, 2);
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(h.K[i], p.K[i]);
    EXPECT_FLOAT_EQ(h.r(1), p.r(1));
    call(HPIPE, 1, e, 2);
    const float q = epar(e, kPIPE2D, kEQ);
    EXPECT_GT(q, 0.0f);
    EXPECT_EQ(KEPF(kPIPE2D, KNEP(kPIPE2D, kEVX)), 0); // the velocity column is not listed
    call(PIPE2, 1, e, 2);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kEQ), q);
}

TEST_F(Enthalpy, OutletNodeCarriesTheFlowOut) {
    // Without wall exchange the heat flows through unchanged when the last node is an outlet.
    const int32_t e = pipe(1);
    epar(e, kPIPE2D, kEQ) = 1e-5f;
    status(kTemp, 2) = 21;
    EXPECT_NEAR(chain(HHEXC, 1, 1)[1], 1.0, 1e-5);
    status(kTemp, 2) = 20; // not an outlet: no outflow is booked there
    EXPECT_GT(chain(HHEXC, 1, 1)[1], 2.0);
}

TEST_F(Enthalpy, PipeCoolsAlongTheFlowExponentially) {
    rc(1, kRcALPHA) = 100;
    const float kl = 6.283186f * kR * 100, q = kl * 10 / 4.18e6f;
    const int32_t n = 20;
    node(0);
    for (int32_t i = 1; i <= n; ++i) {
        node(0.5f * float(i));
        epar(element({i, i + 1}), kPIPE2D, kEQ) = q;
    }
    status(kTemp, n + 1) = 21;
    const std::vector<double> t = chain(HHEXC, n, 1);
    EXPECT_NEAR(t[size_t(n / 2)], std::exp(-0.5), 0.003);
    EXPECT_NEAR(t[size_t(n)], std::exp(-1.0), 0.003);
}

TEST_F(Enthalpy, StorageSitsAtTheDownstreamNode) {
    const int32_t e = pipe(2);
    const float M = 3.141593f * kR * kR * 1000 * 4180 * 2 / 2;
    struct Case {
        float q;
        int32_t down;
    };
    for (const Case c : {Case{1e-5f, 2}, Case{-1e-5f, 1}, Case{0, 1}}) {
        console->lines.clear();
        epar(e, kPIPE2D, kEQ) = c.q;
        const Element m = capacity(HHEXC, e);
        EXPECT_NEAR(m.k(c.down, 1), -M, 1e-4f * M) << c.q;
        EXPECT_NEAR(m.k(c.down, 2), -M, 1e-4f * M) << c.q;
        EXPECT_NEAR(m.k(3 - c.down, 1), 0, 1e-4f * M) << c.q;
        EXPECT_EQ(console_has(" Zero Flowrate in Element     1"), c.q == 0) << c.q;
    }
}

TEST_F(Enthalpy, StirredTankTakesOneImplicitStep) {
    // H dT2/dt = W (T1 - T2) - G (T2 - TE) by one backward-Euler step of DT.
    eg(2, kEgEname) = kCSTR;
    rc(2, kRcVOL) = 0.01f;
    rc(2, kRcALPHA) = 50;
    rc(2, kRcPERIM) = 0.3f;
    rc(2, kRcTE) = 15;
    eg(2, kEgTrans) = 1;
    DT = 30;
    const int32_t e = element({node(0), node(1)}, 2, 2);
    epar(e, kCSTR, kEQ) = 2e-5f;
    val(3, kTemp, 2) = 40; // the tank's old temperature
    status(kTemp, 2) = 21; // its outlet: the flow leaves the network there
    const Element m = call(HHEXC, 0, e, 2);
    const double H = 1000.0 * 4180 * 0.01, W = 2e-5 * 1000 * 4180, G = 0.3 * 1 / (1.0 / 50);
    const double t1 = 80, t2 = (m.r(2) - m.k(2, 1) * t1) / m.k(2, 2);
    EXPECT_NEAR(t2, (H * 40 + DT * W * t1 + DT * G * 15) / (H + DT * (W + G)), 1e-3);
    EXPECT_NEAR(m.k(1, 1), -DT * W, 1e-3 * DT * W); // the flow leaves node 1
}

TEST_F(Enthalpy, FoulingAndConcentrationVariants) {
    const int32_t e = pipe(1);
    RT = 0;
    epar(e, kPIPE2D, kEFOUL) = 0.01f;
    call(HHEXC, 1, e, 2); // post-processing clears the layer whatever TRANS is
    EXPECT_EQ(epar(e, kPIPE2D, kEFOUL), 0.0f);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kETMEAN), 0.0f);

    // HRTD: a valve carries the concentration like a pipe; an outlet passes it on.
    eg(2, kEgEname) = kVALVE;
    mp(1, 12) = 1e-9f; // DD, the diffusivity of CD
    const int32_t v = element({node(2), node(3)}, 2);
    epar(v, kVALVE, kEQ) = 1e-5f;
    status(kCd, 4) = 21;
    const Element m = call_conc(HRTD, 5, 0, v);
    EXPECT_NEAR((m.r(2) - m.k(2, 1) * 1) / m.k(2, 2), 1.0, 1e-4);

    // A negative old concentration enters the transient right-hand side as 0.
    eg(2, kEgTrans) = 1;
    const Element zero = call_conc(HRTD, 5, 0, v);
    val(3, kCd, 4) = -3;
    const Element neg = call_conc(HRTD, 5, 0, v);
    EXPECT_FLOAT_EQ(neg.r(2), zero.r(2));
}

TEST(ExchangerEffectiveness, ClosedFormsAndLimits) {
    struct Case {
        int32_t passes;
        float ntu, r;
        bool counter;
        double p, tol;
    };
    const Case cases[] = {
        {1, 2, 1, true, 2.0 / 3, 1e-6},            // equal capacities, counter-current
        {1, 1, 0, true, 1 - std::exp(-1.0), 1e-6}, // one stream at constant temperature
        {1, 1, 0.5, true, (1 - std::exp(-0.5)) / (1 - 0.5 * std::exp(-0.5)), 1e-6},
        {1, 30, 1, false, 0.5, 1e-6}, // co-current at most half
        {2, 30, 1, true, 2 / (2 + std::sqrt(2.0)), 1e-5},
        // One shell pass, three tube passes: a numerical solution of the exchanger's equations.
        {3, 1, 1, true, 0.4665, 2e-4},
        {3, 1, 0.999f, true, 0.4665, 1e-3},
        {3, 1, 0.3f, true, 0.57672, 2e-4},
        {3, 1, 0.5f, true, 0.54250, 2e-4},
        {3, 3, 1.5f, true, 0.48524, 2e-4},
        {4, 1e-4f, 0.5f, true, 1e-4, 1e-6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(exchanger_effectiveness(c.passes, c.ntu, c.r, c.counter), c.p, c.tol)
            << c.passes << " " << c.ntu << " " << c.r;
    // Directions do not matter from two passes on.
    EXPECT_EQ(exchanger_effectiveness(2, 1, 0.5f, true),
              exchanger_effectiveness(2, 1, 0.5f, false));
    for (float ntu : {0.5f, 3.0f, 10.0f}) {
        const float p = exchanger_effectiveness(4, ntu, 0.5f, true);
        EXPECT_GT(p, 0.0f);
        EXPECT_LT(p, 1.0f);
    }
}

class PlateExchanger : public Enthalpy {
  protected:
    void SetUp() override {
        Enthalpy::SetUp();
        water(2);
        eg(2, kEgEname) = kHEXC;
        eg(2, kEgType) = 11;
        eg(2, kEgGauss) = 1;
        eg(2, kEgAxis) = 2;
        eg(2, kEgHydr) = 10; // channels
        rc(2, kRcHH) = 0.0006f;
        rc(2, kRcDD) = 0.004f;
        rc(2, kRcPE) = 60;
        rc(2, kRcALPHA) = 16;
        rc(2, kRcAREA) = 0;
        rc(2, kRcPERIM) = 0.5f; // width
        rc(2, kRcVOL) = 1.0f;   // height
        for (float x : {0.0f, 1.0f, 0.0f, 1.0f}) node(x, 0.1f * float(ND));
        x = element({1, 2, 3, 4}, 2, 2);
    }
    int32_t x = 0;
};

TEST_F(PlateExchanger, StreamsExchangeWhatTheEffectivenessAllows) {
    // Stream 1 forward, stream 2 twice its capacity backward (counter-current).
    const float f[8] = {1e-4f, -2e-4f, 500, 1000, 0, 0, 0.5f, 0.4f};
    for (int32_t c = 1; c <= 8; ++c) EPAR(x, c) = f[c - 1];
    status(kTemp, 2) = 21; // the outlets: node 2 of stream 1, node 3 of stream 2
    status(kTemp, 3) = 21;
    val(4, kTemp, 1) = 90;
    val(4, kTemp, 2) = 60;
    const Element m = call(HHEXC, 0, x, 4);
    const float P = EPAR(x, 11), w1 = EPAR(x, 9), w2 = EPAR(x, 10);
    EXPECT_NEAR(w1, 1e-4f * 1000 * 4180, 1e-3f);
    EXPECT_NEAR(w2, -2e-4f * 1000 * 4180, 1e-3f);
    EXPECT_GT(P, 0.0f);
    EXPECT_LT(P, 1.0f);
    EXPECT_NEAR(EPAR(x, KNEP(kHEXC, kEPOWER)), w1 * 30, 1e-2f);
    // Inlets at 90 (node 1) and 10 (node 4): solve the outlet rows 2 and 3.
    const double t1 = 90, t4 = 10;
    const double t2 = -(m.k(2, 1) * t1 + m.k(2, 4) * t4) / m.k(2, 2);
    const double t3 = -(m.k(3, 1) * t1 + m.k(3, 4) * t4) / m.k(3, 3);
    EXPECT_NEAR(t2, t1 - P * (t1 - t4), 1e-3);
    EXPECT_NEAR(t3, t4 + 0.5 * P * (t1 - t4), 1e-3); // what stream 1 lost, at half the rise
    EXPECT_NEAR(w1 * (t1 - t2), -w2 * (t3 - t4), 1e-2 * w1);
    EXPECT_EQ(m.k(1, 1), -w1); // the stream leaves its inlet node
    // Without one stream nothing is exchanged, but the results are still written.
    EPAR(x, 2) = 0;
    const Element none = call(HHEXC, 0, x, 4);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(none.K[i], 0.0f);
    EXPECT_EQ(EPAR(x, 11), 0.0f);
}

TEST_F(PlateExchanger, StreamFlowsFromTheChevronFriction) {
    val(4, kPres, 1) = 20000;
    const Element m = call(HPIPE, 0, x, 4);
    const double q = EPAR(x, 1), re = EPAR(x, 3), v = EPAR(x, 5), f = EPAR(x, 7);
    EXPECT_GT(q, 0);
    // Channel area N De W and speed 2 Q / A; the flow converged to its own Reynolds number.
    const double a = 10 * 0.004 * 0.5;
    EXPECT_NEAR(v, 2 * q / a, 1e-3 * v);
    EXPECT_NEAR(re, v * 0.004 * 1000 / 1e-3, 1e-3 * re);
    // Fanning friction over the plate height: dp = 8 f Lp rho Q^2 / (N^2 W^2 De^3).
    EXPECT_NEAR(8 * f * 1.0 * 1000 * q * q / (100 * 0.25 * std::pow(0.004, 3)), 20000, 20);
    EXPECT_NEAR(m.k(1, 1) * 20000, q * 1000, 1e-4 * q * 1000);
    // Stream 2 without a pressure difference: no flow, a finite conductance.
    EXPECT_EQ(EPAR(x, 2), 0.0f);
    EXPECT_GT(m.k(3, 3), 0.0f);
    EXPECT_TRUE(std::isfinite(m.k(3, 3)));
    VOLFLOW = 1;
    const Element vol = call(HPIPE, 0, x, 4);
    EXPECT_NEAR(m.k(1, 1) / vol.k(1, 1), 1000, 0.1);

    eg(2, kEgHydr) = 0;
    EXPECT_EXIT(call(HPIPE, 0, x, 4), ::testing::ExitedWithCode(1),
                "HPIPE: Zero no.of channels in CHEVRON");
}

TEST_F(PlateExchanger, OtherTypesAddNothingToTheFlowPhase) {
    eg(2, kEgType) = 0;
    EPAR(x, 1) = 5;
    const Element m = call(HPIPE, 0, x, 4);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(m.K[i], 0.0f);
    EXPECT_EQ(EPAR(x, 1), 5.0f);
    EXPECT_EQ(METH, 0);
    eg(2, kEgType) = 12;
    rc(2, kRcPE) = 95;
    EXPECT_EXIT(call(HPIPE, 0, x, 4), ::testing::ExitedWithCode(1),
                "PIPE2: ERROR INPUT - ANGEL OF TUBES LAYOUT");
}

} // namespace
