// The flow element PIPE2 with the network's hydraulic law: pipe friction, tanks, packed beds,
// shear-dependent viscosity, gravity, parallel pipes, and the pump characteristic.
#include "network_fixture.hpp"
#include "solver/network_elements.hpp"

#include <cmath>

using namespace korvid::core;
using namespace korvid::solver;
using namespace korvid::solver::network;
using korvid::solver::testing::Element;
using korvid::solver::testing::NetworkModel;

namespace {

class PipeFlow : public NetworkModel {
  protected:
    void SetUp() override {
        NetworkModel::SetUp();
        water_pipes(0);
    }
    // A pipe of length L and diameter d with pressures p1, p2 at its nodes.
    int32_t pipe_with(float L, float d, float p1, float p2, float y = 0) {
        rc(1, kRcDD) = d;
        const int32_t a = node(0), b = node(L, y);
        val(4, kPres, a) = p1;
        val(4, kPres, b) = p2;
        return element({a, b});
    }
    static double churchill(double re, double rr) {
        const double A = std::pow(2.457 * std::log(1 / (std::pow(7 / re, 0.9) + 0.27 * rr)), 16);
        const double B = std::pow(37530 / re, 16);
        return 8 * std::pow(std::pow(8 / re, 12) + std::pow(A + B, -1.5), 1.0 / 12);
    }
};

TEST_F(PipeFlow, LaminarPipeFollowsHagenPoiseuille) {
    const int32_t e = pipe_with(10, 0.02f, 10, 0);
    const double K = 3.14159 * 1e-8 / (8 * 1e-3 * 10); // pi R^4 / (8 mu L)
    const Element m = call(PIPE2, 0, e, 2);
    EXPECT_NEAR(m.k(1, 1), K * 1000, 1e-4 * K * 1000);
    EXPECT_FLOAT_EQ(m.k(1, 2), -m.k(1, 1));
    EXPECT_FLOAT_EQ(m.k(2, 1), -m.k(1, 1));
    EXPECT_EQ(m.r(1), 0.0f);
    EXPECT_EQ(m.r(2), 0.0f);

    call(PIPE2, 1, e, 2);
    const double Q = 10 * K, V = Q / (3.141593 * 1e-4);
    EXPECT_NEAR(epar(e, kPIPE2D, kEQ), Q, 1e-4 * Q);
    EXPECT_NEAR(epar(e, kPIPE2D, kEVX), V, 1e-4 * V);
    EXPECT_NEAR(epar(e, kPIPE2D, kERE), 1000 * V * 0.02 / 1e-3, 0.05);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kETAU), 10 * 0.01f / 20);
    EXPECT_NEAR(POWERF, 10 * Q, 1e-4 * 10 * Q);
    for (int32_t q : {kEQ, kERE, kETAU, kEVX}) EXPECT_EQ(KEPF(kPIPE2D, KNEP(kPIPE2D, q)), 1);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kENU), 0.0f); // the mean temperature (all 0 here)
}

TEST_F(PipeFlow, TurbulentPipeFollowsDarcyWeisbach) {
    rc(1, kRcRA) = 1e-4f;
    const int32_t e = pipe_with(100, 0.05f, 20000, 0);
    call(PIPE2, 1, e, 2);
    const double V = epar(e, kPIPE2D, kEVX), Re = epar(e, kPIPE2D, kERE);
    EXPECT_GT(Re, 2300);
    EXPECT_NEAR(Re, 1000 * V * 0.05 / 1e-3, 1e-4 * Re);
    const double dp = churchill(Re, 1e-4 / 0.05) * (100 / 0.05) * 1000 * V * V / 2;
    EXPECT_NEAR(dp, 20000, 20000 * 1e-3);
}

TEST_F(PipeFlow, ParallelPipesGravityAndLoadedNodes) {
    eg(1, kEgPipes) = 3;
    BUOY = 1;
    GY = -9.81f;
    const int32_t e = pipe_with(1, 0.02f, 0, 0, 1); // node 2 one metre above node 1
    eg(1, kEgPipes) = 1;
    const Element one = call(PIPE2, 0, e, 2);
    eg(1, kEgPipes) = 3;
    status(kPres, node_of(e, 2)) = 5;
    const Element three = call(PIPE2, 0, e, 2);
    EXPECT_FLOAT_EQ(three.k(1, 1), 3 * one.k(1, 1));
    EXPECT_GT(one.r(1), 0.0f); // gravity drives the flow down, into node 1
    EXPECT_FLOAT_EQ(one.r(2), -one.r(1));
    EXPECT_FLOAT_EQ(three.r(1), 3 * one.r(1));
    EXPECT_EQ(three.r(2), 0.0f); // a loaded node gets no element load
    call(PIPE2, 1, e, 2);
    EXPECT_LT(epar(e, kPIPE2D, kEQ), 0.0f);
    EXPECT_NEAR(-epar(e, kPIPE2D, kEQ) * 1000, one.r(1), 1e-3f * one.r(1));
}

TEST_F(PipeFlow, SectionsDerivedAndWrittenBack) {
    // A duct given by area and perimeter: hydraulic diameter 4 A / P stored as DD.
    rc(1, kRcAREA) = 1e-4f;
    rc(1, kRcPERIM) = 0.04f;
    const int32_t e = pipe_with(2, 0, 1, 0);
    call(PIPE2, 0, e, 2);
    EXPECT_FLOAT_EQ(rc(1, kRcDD), 0.01f);

    // A stirred tank with a volume only: its area is VOL / L and is stored.
    eg(2, kEgEname) = kCSTR;
    rc(2, kRcVOL) = 0.5f;
    const int32_t t = element({node(0), node(0, 0, 2)}, 2, 2);
    call(PIPE2, 0, t, 2);
    EXPECT_FLOAT_EQ(rc(2, kRcAREA), 0.25f);
    EXPECT_FLOAT_EQ(rc(2, kRcVOL), 0.5f);
}

TEST_F(PipeFlow, DataErrorsStopTheRun) {
    eg(2, kEgEname) = kCSTR;
    const int32_t tank = element({node(0), node(1)}, 2, 2);
    EXPECT_EXIT(call(PIPE2, 0, tank, 2), ::testing::ExitedWithCode(1),
                "PIPE2: Zero cross section in RCgroup +2");
    rc(1, kRcDD) = 0.01f;
    const int32_t a = node(5);
    const int32_t zero = element({a, a});
    EXPECT_EXIT(call(PIPE2, 0, zero, 2), ::testing::ExitedWithCode(1),
                "PIPE2: Zero length of pipe at xyz: 0.500E\\+01 0.000E\\+00 0.000E\\+00");
    const int32_t p = pipe_with(1, 0.01f, 1, 0);
    mp(1, kMpVISC) = 0;
    EXPECT_EXIT(call(PIPE2, 0, p, 2), ::testing::ExitedWithCode(1),
                "PIPE2: Zero viscosity in pipe");
}

TEST_F(PipeFlow, PackedBedOnlyWithinItsPorosityRange) {
    rc(1, kRcDB) = 0.002f;
    const int32_t e = pipe_with(1, 0.1f, 0.001f, 0);
    const double hp = 3.14159 * std::pow(0.05, 4) / (8 * 1e-3 * 1);
    for (float eps : {0.001f, 0.995f, 0.99f, 0.4f}) {
        rc(1, kRcEPS) = eps;
        call(PIPE2, 1, e, 2);
        const double q = epar(e, kPIPE2D, kEQ);
        const bool packed = eps > 0.001f && eps <= 0.99f;
        if (!packed) {
            EXPECT_NEAR(q, 0.001 * hp, 1e-3 * 0.001 * hp) << eps;
        } else {
            EXPECT_LT(q, 0.1 * 0.001 * hp) << eps; // the packing resists far more
            EXPECT_NEAR(epar(e, kPIPE2D, kEVX), q / (3.141593 * 0.0025),
                        1e-5 * std::fabs(q) / 0.0078)
                << eps;
        }
    }
}

TEST_F(PipeFlow, ShearDependentViscosityByTheFlowIntegral) {
    const int32_t e = pipe_with(10, 0.02f, 10, 0);
    val(3, kTemp, node_of(e, 1)) = 40;
    val(3, kTemp, node_of(e, 2)) = 60;
    // Function 12 (numbers from 10 always integrate): constant, so the Newtonian viscosity.
    table(12, 1, 8, {{0.0f, 1.0f}});
    MPFUN(1, kMpVISC) = 12;
    call(PIPE2, 1, e, 2);
    const double q_newton = 10 * 3.14159 * 1e-8 / (8 * 1e-3 * 10);
    EXPECT_NEAR(epar(e, kPIPE2D, kEQ), q_newton, 1e-3 * q_newton);
    EXPECT_FLOAT_EQ(epar(e, kPIPE2D, kENU), 50.0f); // no boundary layer: the wall is at Tm

    // Shear thinning: the viscosity halves towards the wall shear stress; more flow.
    table(12, 1, 8, {{0.0f, 1.0f}, {0.005f, 0.5f}});
    call(PIPE2, 1, e, 2);
    EXPECT_GT(epar(e, kPIPE2D, kEQ), 1.2 * q_newton);
    EXPECT_LT(epar(e, kPIPE2D, kEQ), 2.0 * q_newton);

    // A cooled wall behind a boundary layer: the wall temperature lies between TE and Tm.
    epar(e, kPIPE2D, kEQZ) = 0.005f;
    rc(1, kRcALPHA) = 100;
    rc(1, kRcTE) = 10;
    call(PIPE2, 1, e, 2);
    EXPECT_LT(epar(e, kPIPE2D, kENU), 50.0f);
    EXPECT_GT(epar(e, kPIPE2D, kENU), 10.0f);
    rc(1, kRcTE) = 50; // outside at the mean temperature: no profile
    call(PIPE2, 1, e, 2);
    EXPECT_NEAR(epar(e, kPIPE2D, kENU), 50.0f, 1e-3f);
}

class Pump : public PipeFlow {
  protected:
    void SetUp() override {
        PipeFlow::SetUp();
        eg(2, kEgEname) = kPUMP;
        eg(2, kEgType) = 1;
        const float chr[9] = {0.015f, -5e-8f, -1e-13f, 0.012f, -1e-7f,
                              20000,  200000, 0.001f,  0.02f};
        for (int32_t i = 0; i < 9; ++i) rc(2, kRcEPS + i) = chr[i];
        e = element({node(0), node(1)}, 2, 2);
    }
    // Flow from the element's right-hand side (-Q RHO at node 1).
    float flow(float p1, float p2) {
        val(4, kPres, node_of(e, 1)) = p1;
        val(4, kPres, node_of(e, 2)) = p2;
        const Element m = call(PIPE2, 0, e, 2);
        EXPECT_EQ(m.k(1, 1), 0.0f);
        EXPECT_FLOAT_EQ(m.r(2), -m.r(1));
        return -m.r(1) / 1000;
    }
    int32_t e = 0;
};

TEST_F(Pump, CharacteristicBranches) {
    struct Case {
        float p1, p2, a, q;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, 0.015f, 0.012f, "PUMP reversed pressure, substituted Q= 0.120E-01"},
        {0, 10000, 0.015f, 0.011f, "PUMP dp too small, linear characteristics Q= 0.110E-01"},
        {0, 50000, 0.015f, 0.01225f, "PUMP quadratic characteristics QQ= 0.12"},
        {0, 20000, 0.05f, 0.02f, " was corrected by hyperbolic function Q= 0.200E-01"},
    };
    for (const Case& c : cases) {
        rc(2, kRcEPS) = c.a;
        journal->lines.clear();
        EXPECT_NEAR(flow(c.p1, c.p2), c.q, 1e-6f) << c.line;
        EXPECT_TRUE(journal_has(c.line)) << c.line;
        EXPECT_FLOAT_EQ(rc(2, kRcHH), (c.p2 - c.p1) / 9810) << c.line;
        EXPECT_TRUE(journal_has("          PUMP Qmin= 0.100E-02 Qmax= 0.200E-01  dpmin= 0.200E+05"))
            << c.line;
    }
    EXPECT_EQ(journal->lines.back(),
              "          PUMP Q [l/s]= 0.200E+02 (p2-p1)/(RHO*g)=   2.0 [m]");
}

TEST_F(Pump, HyperbolaAndUnderRelaxationBelowQmin) {
    RELFAKT = 0.5f;
    epar(e, kPUMP, kEQ) = 0.004f;
    // Far beyond the quadratic's range the hyperbola Qmin dpmin / h holds, below Qmin.
    EXPECT_NEAR(flow(0, 400000), 0.5f * 5e-5f + 0.5f * 0.004f, 1e-8f);
    EXPECT_TRUE(journal_has("was corrected by hyperbolic function Q= 0.500E-04"));
    EXPECT_TRUE(
        journal_has("PUMP Q is less than QMIN= 0.100E-02. Underrelax with previous Q= 0.400E-02"));
}

TEST_F(Pump, UserFunctionAndScaledPressures) {
    eg(2, kEgType) = 0;
    eg(2, kEgHydr) = 3;
    table(3, 1, 0, {{0.0f, 0.007f}});
    rc(2, kRcHH) = 7;
    EXPECT_NEAR(flow(0, 5000), 0.007f, 1e-9f);
    EXPECT_FLOAT_EQ(DP, -5000.0f);
    EXPECT_EQ(rc(2, kRcHH), 7.0f); // no head without a characteristic
    EXPECT_TRUE(journal->lines.empty());

    eg(2, kEgType) = 1;
    eg(2, kEgHydr) = 0;
    EXPECT_NEAR(flow(2e15f, 0), 0.012f, 1e-9f); // scaled to 2e14: still no rise
    int32_t scaled = 0;
    for (const auto& l : journal->lines)
        scaled += l == "          PUMP pressure drop too high, decreased.";
    EXPECT_EQ(scaled, 1);
    EXPECT_FLOAT_EQ(rc(2, kRcHH), -2e14f / 9810);
}

} // namespace
