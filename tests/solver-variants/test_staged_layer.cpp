// The staged layer: the pressure element's clamps, gap and stage sources, the trace of element
// 46, and the stage state (start, heating, conversion, release), edge pressures and node move.
#include "layer_fixture.hpp"
#include "solver-variants/stage_state.hpp"
#include "solver-variants/staged_pressure.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::solver_variants;
using namespace korvid::solver_variants::testing;

namespace {

class Stage : public LayerModel {
  protected:
    void SetUp() override {
        LayerModel::SetUp();
        evaporation_material();
        MPTAB(1, kMpDN) = 0.1f;
    }
    static void pressures(float p1, float p2, float p3) {
        core::V3(at(kPRES, 1)) = p1;
        core::V3(at(kPRES, 2)) = p2;
        core::V3(at(kPRES, 3)) = p3;
    }
};

} // namespace

TEST_F(Stage, GapClampsAndStageSources) {
    const int32_t e = unit_triangle();
    struct Case {
        float T, MF, MB, h, pm, hc, S;
    };
    const float s2 = 3e-4f; // 2 BETA KX / HM
    const Case cases[] = {
        {99.9f, 1.0f, 1.0f, 0.5f * kH, 16.0f, 0.5f * kH, 0.0f},                       // stage 1
        {100.0f, 0.001f, 0.0f, 1.0f * kH, 16.0f, 0.99f * kH, 10 * s2 / (0.99f * kH)}, // Ts 200
        {100.0f, 0.001f, 0.0f, 0.0f, 0.3f, 0.0001f * kH, 100 * s2 / (0.0001f * kH)},  // Ts 100
        {100.0f, 0.0f, 0.02f, 0.5f * kH, 16.0f, 0.5f * kH, 0.02f * 0.1f},             // stage 3
    };
    for (const Case& c : cases) {
        state(e, kEII) = c.T;
        state(e, kESYY) = c.MF;
        state(e, kESXY) = c.MB;
        state(e, kEFOUL) = c.h;
        pressures(c.pm, c.pm, c.pm);
        double k[9], r[3];
        PRESSURE(0, e, 3, 3, k, r);
        const float C = c.hc * c.hc * c.hc / 12.0f;
        EXPECT_NEAR(k[0], C, 1e-4f * C) << c.T << " " << c.h;
        EXPECT_NEAR(r[0], c.S / 6.0f, 1e-4f * std::fabs(c.S) + 1e-12f) << c.T << " " << c.h;
    }
    // Pressures enter clamped to 1..100 and the velocity takes the stored gap.
    state(e, kEFOUL) = kH;
    pressures(0.3f, 250.0f, 1.0f); // 1, 100, 1
    double k[9], r[3];
    PRESSURE(1, e, 3, 3, k, r);
    const float u = -kH * kH / 12.0f * 99.0f;
    EXPECT_NEAR(nodal(3, kVX, 1), u * 3.14159265f / 2, 1e-5f * std::fabs(u));
    EXPECT_NEAR(nodal(3, kRZ, 2), 3.14159265f / 4, 1e-6f);
    // No gap, no velocity; mode -1 touches nothing.
    state(e, kEFOUL) = 0.0f;
    for (int32_t n = 1; n <= 3; ++n) core::V3(at(kVX, n)) = 0.0f;
    PRESSURE(1, e, 3, 3, k, r);
    EXPECT_EQ(nodal(3, kVX, 1), 0.0f);
    k[0] = 7.0f;
    PRESSURE(-1, e, 3, 3, k, r);
    EXPECT_EQ(k[0], 7.0f);
}

// Element 46 journals its state in the solver log on every call; the others write nothing.
TEST_F(Stage, TraceOfElement46) {
    for (int32_t i = 0; i < 46; ++i) triangle({float(i), 0, float(i) + 1, 0, float(i), 1});
    state(46, kEII) = 20.0f;
    state(46, kEFOUL) = kH;
    double k[9], r[3];
    solver::testing::Captured log(solver::kLogUnit);
    PRESSURE(0, 45, 3, 3, k, r);
    EXPECT_TRUE(log.lines().empty());
    PRESSURE(0, 46, 3, 3, k, r);
    PRESSURE(1, 46, 3, 3, k, r);
    EXPECT_EQ(log.count(" sub PRESSURE IE=46 stage= 1"), 2);
    EXPECT_EQ(log.count(" H= 0.010 h= 0.100E-01 T=   20.0 FI= 0.100E+00"), 2);
    MFLUX(45);
    EXPECT_EQ(log.lines().size(), 8u);
    MFLUX(46);
    ASSERT_EQ(log.lines().size(), 11u);
    EXPECT_EQ(log.lines()[9].rfind(" MFLUX ISTAGE= 1 H= 0.010 h= 0.100E-01 T=   20.0 VISC=", 0),
              0u);
    EXPECT_EQ(log.lines()[10].rfind(" MS= 0.000E+00 MF=", 0), 0u);
}

TEST_F(Stage, StartState) {
    const int32_t e = triangle({0, 0, 0.1f, 0, 0, 0.1f});
    core::V3(at(kUX, 2)) = core::V2(at(kUY, 3)) = 0.5f;
    INISTAGE();
    EXPECT_FLOAT_EQ(state(e, kESXX), 0.0464f);
    EXPECT_NEAR(state(e, kESYY), 0.048333f, 1e-6f);
    EXPECT_NEAR(state(e, kESXY), 0.021267f, 1e-6f);
    EXPECT_FLOAT_EQ(state(e, kEII), 20.0f);
    EXPECT_FLOAT_EQ(state(e, kEFOUL), kH);
    EXPECT_EQ(nodal(3, kUX, 2) + nodal(2, kUY, 3), 0.0f);
}

// One step of the state by stage, against the balances of each.
TEST_F(Stage, StateStepByStage) {
    const int32_t e = triangle({0, 0, 0.1f, 0, 0, 0.1f});
    MPTAB(1, kMpKX) = kKx;
    INISTAGE();
    // Stage 1: r = 2 DT A KX / (H CP M) = 0.05 for the undeformed element.
    MFLUX(e);
    EXPECT_NEAR(state(e, kEII), (20.0f + 0.05f * kTe) / 1.05f, 1e-3f);
    EXPECT_FLOAT_EQ(state(e, kELAV), 1.0f);

    // Stage 2 with mean pressures that are limited: Ts = 100 (0.2 -> 1) and 316.23 (500 -> 100).
    struct Case {
        float pav, h, tb, d;
    };
    const Case cases[] = {{0.2f, 0.5f * kH, 100.0f, 0.5f * kH},
                          {500.0f, 0.5f * kH, 198.0f, 0.5f * kH},
                          {16.0f, 0.99995f * kH, 198.0f, 0.001f * kH}};
    for (const Case& c : cases) {
        state(e, kEII) = 150.0f;
        state(e, kESYY) = 0.01f;
        state(e, kEFOUL) = c.h;
        pressures(c.pav, c.pav, c.pav);
        MFLUX(e);
        const float G = 2 * kKx * (kTe - c.tb) / (c.d * 2000.0f);
        EXPECT_NEAR(state(e, kEII), c.tb, 1e-3f) << c.pav;
        EXPECT_NEAR(state(e, kEFOUL), std::max(c.h - 0.5f * 10.0f * G, 0.0001f * kH), 1e-9f)
            << c.pav;
        EXPECT_NEAR(state(e, kESYY), 0.01f - G * 10.0f * 0.01f, 1e-3f) << c.pav; // may go below 0
    }
    EXPECT_LT(state(e, kESYY), 0.0f);
    // Stage 3 follows: s = DT ((TE - T) A KX / H - HM DN MB), MB falls by DN DT MB.
    state(e, kEII) = 150.0f;
    const float mb = state(e, kESXY);
    const float s = 10.0f * ((kTe - 150.0f) * 0.01f * kKx / kH - 2000.0f * 0.1f * mb);
    MFLUX(e);
    EXPECT_NEAR(state(e, kEII), (150.0f + s * kTe) / (1 + s), 1e-3f);
    EXPECT_NEAR(state(e, kESXY), mb * (1 - 0.1f * 10.0f), 1e-9f);
    // A moved corner changes the area ratio.
    core::V3(at(kUX, 2)) = 0.1f;
    MFLUX(e);
    EXPECT_FLOAT_EQ(state(e, kELAV), 2.0f);
}

TEST_F(Stage, EdgePressuresAndNodeMove) {
    struct Case {
        float x;
        bool fixed;
        float after;
    };
    const Case cases[] = {{0.005f, true, 0.0005f},
                          {0.0f, true, 0.001f},
                          {0.02f, true, 0.0f},
                          {-0.01f, true, 0.002f},
                          {0.0f, false, 9.0f}};
    int32_t n = 0;
    for (const Case& c : cases) {
        node(++n, c.x, 0.5f);
        core::IPU(at(kPRES, n)) = c.fixed ? -1 : 0;
        core::V1(at(kPRES, n)) = 9.0f;
        core::V3(at(kRZ, n)) = 3.0f;
    }
    PEDGE();
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_NEAR(nodal(1, kPRES, i), cases[i - 1].after, 1e-7f) << i;
        EXPECT_EQ(nodal(3, kRZ, i), 0.0f) << i;
    }
    core::DT = 0.5f;
    core::V3(at(kVX, 1)) = 2.0f;
    core::V3(at(kVY, 1)) = -1.0f;
    core::V3(at(kRZ, 1)) = 4.0f;
    core::V3(at(kUX, 2)) = 0.3f; // no weight: stays
    core::V3(at(kVX, 2)) = 1.0f;
    MOVNOD();
    EXPECT_FLOAT_EQ(nodal(3, kUX, 1), 0.25f);
    EXPECT_FLOAT_EQ(nodal(3, kUY, 1), -0.125f);
    EXPECT_FLOAT_EQ(nodal(2, kUY, 1), -0.125f);
    EXPECT_FLOAT_EQ(nodal(3, kUX, 2), 0.3f);
}
