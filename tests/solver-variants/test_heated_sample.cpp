// The heated sample: the pressure element against the Laplacian of a triangle and a strip with
// a uniform source, the evaporation sources, the node motion and edge pressures, and the
// element's heating and evaporation balance.
#include "core/element_dofs.hpp"
#include "felib/frontal.hpp"
#include "layer_fixture.hpp"
#include "solver-variants/heating_plate.hpp"
#include "solver-variants/sample_heating.hpp"
#include "solver-variants/sample_pressure.hpp"

#include <cmath>

using namespace korvid;
using namespace korvid::solver_variants;
using namespace korvid::solver_variants::testing;

namespace {

class Sample : public LayerModel {
  protected:
    void SetUp() override {
        LayerModel::SetUp();
        evaporation_material(); // 2 BETA KX / (H HM) = 0.03
    }
    // ESTIF and ERHS of element e in mode 0.
    static void matrix(int32_t e, double* k, double* r) {
        for (int32_t i = 0; i < 9; ++i) k[i] = 99.0f;
        for (int32_t i = 0; i < 3; ++i) r[i] = 99.0f;
        PRESEL(0, e, 3, 3, k, r);
    }
};

} // namespace

// div(H^3/(12 VISC) grad P) + S on the unit triangle: C times the Laplacian, S A/3 per node.
TEST_F(Sample, ElementMatrixAndEvaporationSource) {
    const int32_t e = unit_triangle();
    MPTAB(1, kMpVISC) = 2.0f;
    const float C = kH * kH * kH / 24.0f;
    struct Case {
        float T, free_mass, bound, rate, TE, S;
    };
    const Case cases[] = {
        {99.9f, 1.0f, 1.0f, 1.0f, 200.0f, 0.0f},      // below 100: no source at all
        {100.0f, 0.001f, 0.0f, 0.0f, 200.0f, 3.0f},   // Tb = T = 100
        {150.0f, 0.001f, 0.0f, 0.0f, 120.0f, 0.036f}, // Tb = 0.99 TE = 118.8
        {120.0f, 0.0f, 0.02f, 0.5f, 200.0f, 0.01f},   // bound mass times its rate
    };
    for (const Case& c : cases) {
        state(e, kEII) = c.T;
        state(e, kESYY) = c.free_mass;
        state(e, kESXY) = c.bound;
        state(e, kEDISS) = c.rate;
        RCTAB(1, kRcTE) = c.TE;
        double k[9], r[3];
        matrix(e, k, r);
        for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i], c.S / 6.0f, 1e-6f) << c.T;
        const float lap[9] = {2, -1, -1, -1, 1, 0, -1, 0, 1};
        for (int32_t i = 0; i < 9; ++i) EXPECT_NEAR(k[i], C / 2.0f * lap[i], 1e-12f) << i;
        EXPECT_FLOAT_EQ(solver::dof_variable(solver::kTEMP), c.T);
    }
    // Mode -1 touches nothing.
    double k[9] = {7}, r[3] = {7};
    core::V3(at(kVX, 1)) = 5.0f;
    PRESEL(-1, e, 3, 3, k, r);
    EXPECT_EQ(k[0], 7.0f);
    EXPECT_EQ(r[0], 7.0f);
    EXPECT_EQ(v(3, kVX, 1), 5.0f);
}

// The layer velocity -K grad P with limited pressures, spread by corner angle (one point).
TEST_F(Sample, VelocityFromLimitedPressures) {
    const int32_t e = unit_triangle();
    const float p[3] = {-3.0f, 250.0f, 0.0f}; // enter as 0, 100, 0
    for (int32_t n = 1; n <= 3; ++n) core::V3(at(kPRES, n)) = p[n - 1];
    double k[9], r[3];
    PRESEL(1, e, 3, 3, k, r);
    const float K = kH * kH / 12.0f, u = -K * 100.0f, pi = 3.14159265f;
    EXPECT_NEAR(v(3, kVX, 1), u * pi / 2, 1e-5f * std::fabs(u));
    EXPECT_NEAR(v(3, kVX, 2), u * pi / 4, 1e-5f * std::fabs(u));
    EXPECT_NEAR(v(3, kRZ, 1), pi / 2, 1e-6f);
    EXPECT_NEAR(v(3, kRZ, 3), pi / 4, 1e-6f);
    EXPECT_NEAR(v(3, kVY, 2), 0.0f, 1e-9f);
}

// A strip 0 <= x <= 4 held at P = 0 at both ends with a uniform source: P = S x (4 - x) / 2C.
TEST_F(Sample, PressureOfAStripWithAUniformSource) {
    for (int32_t i = 0; i <= 4; ++i) {
        node(i + 1, float(i), 0);
        node(i + 6, float(i), 1);
    }
    for (int32_t i = 1; i <= 4; ++i) {
        element({i, i + 1, i + 6});
        element({i, i + 6, i + 5});
    }
    for (int32_t e = 1; e <= core::NE; ++e) {
        state(e, kEII) = 150.0f;
        state(e, kESYY) = 1.0f;
    }
    for (int32_t n : {1, 6, 5, 10}) core::IPU(at(kPRES, n)) = -1;
    core::testing::phase_list({kPRES});
    felib::FMFRIN(2, EDOFI, &core::IUE(1), &core::LUE(1), &core::MUE(1), core::NE, core::ND);
    ASSERT_EQ(felib::FMFRON(0, 2, EDOFI, &core::IPU(1), &core::V2(1), core::NE, 1e-12f, 15, 0,
                            ELMATI, core::kValueSetWords),
              felib::kFrontSolved);
    const float S = 0.03f * (kTe - 150.0f), C = kH * kH * kH / 12.0f;
    for (int32_t n = 1; n <= 10; ++n) {
        const float x = core::XND(n);
        EXPECT_NEAR(core::V2(at(kPRES, n)), S * x * (4 - x) / (2 * C), 1e-3f * S * 4 / C) << n;
    }
}

TEST_F(Sample, PressureEquationsOfAnElement) {
    const int32_t n0 = core::ND;
    node(n0 + 1, 0, 0), node(n0 + 2, 1, 0), node(n0 + 3, 0, 1);
    node(n0 + 4, 0.5f, 0), node(n0 + 5, 0.5f, 0.5f), node(n0 + 6, 0, 0.5f);
    const int32_t e =
        core::testing::add_element({n0 + 1, n0 + 2, -(n0 + 3), n0 + 4, n0 + 5, n0 + 6}, 1, 3);
    int32_t nne = 0, iact = 0, nodes[20] = {}, ndofn[20] = {}, idof[120] = {};
    core::NELEQ = 0;
    EDOFI(e, 2, nne, nodes, iact, ndofn, idof);
    EXPECT_EQ(nne, 3);
    EXPECT_EQ(iact, 3);
    EXPECT_EQ(nodes[2], -(n0 + 3)); // signs as stored
    EXPECT_EQ(nodes[5], n0 + 6);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(ndofn[i - 1], 1);
        EXPECT_EQ(idof[core::idof_at(i, 1)], at(kPRES, n0 + i));
    }
    EXPECT_EQ(core::NELEQ, 1);
}

TEST_F(Sample, EdgePressuresAndMotionOnThePlate) {
    struct Case {
        float x, y;
        bool fixed;
        float before, after;
    };
    const Case cases[] = {{0.005f, 0.5f, true, 9, 0.1f},
                          {0.0f, 0.5f, true, 9, 0.2f},
                          {0.02f, 0.5f, true, 9, 0.0f},
                          {0.0f, 0.5f, false, 9, 9.0f},
                          {1.0f, 0.996f, true, 9, 0.12f}};
    int32_t n = 0;
    for (const Case& c : cases) {
        node(++n, c.x, c.y);
        core::IPU(at(kPRES, n)) = c.fixed ? -1 : 0;
        core::V1(at(kPRES, n)) = c.before;
        core::V3(at(kVX, n)) = core::V3(at(kVY, n)) = core::V3(at(kRZ, n)) = 3.0f;
    }
    PEDGEI();
    for (int32_t i = 1; i <= n; ++i) {
        EXPECT_NEAR(v(1, kPRES, i), cases[i - 1].after, 1e-5f) << i;
        EXPECT_EQ(v(3, kVX, i) + v(3, kVY, i) + v(3, kRZ, i), 0.0f) << i;
    }

    rectangle() = {1.0f, 1.0f};
    core::DT = 0.2f;
    const struct {
        float x, ux, vx, rz, ux_after;
    } moves[] = {{0.9f, 0.05f, 2.0f, 4.0f, 0.1f},   // 1.05 is held at the side x = 1
                 {0.1f, 0.0f, -4.0f, 1.0f, -0.1f},  // pushed below 0: stays at 0
                 {0.5f, 0.01f, 2.0f, 0.0f, 0.01f}}; // no corner weight: stays
    for (const auto& m : moves) {
        node(1, m.x, 0.5f);
        core::V3(at(kUX, 1)) = m.ux;
        core::V3(at(kUY, 1)) = 0.0f;
        core::V3(at(kVX, 1)) = m.vx;
        core::V3(at(kVY, 1)) = 0.0f;
        core::V3(at(kRZ, 1)) = m.rz;
        MOVNODI();
        EXPECT_NEAR(v(3, kUX, 1), m.ux_after, 1e-6f) << m.x;
        if (m.rz != 0.0f) {
            EXPECT_NEAR(v(2, kUX, 1), m.ux_after, 1e-6f) << m.x;
        }
    }
}

namespace {

class SampleHeating : public LayerModel {
  protected:
    void SetUp() override {
        LayerModel::SetUp();
        HeatingPlate& p = plate();
        p.NDIMX = p.NDIMY = 5;
        rectangle() = {0.4f, 0.4f};
        std::fill(std::begin(p.TPLATE), std::end(p.TPLATE), 200.0f);
        e_ = triangle({0.1f, 0.1f, 0.2f, 0.1f, 0.1f, 0.2f}); // N = 0.01
        INISAMP_state();
    }
    void TearDown() override {
        plate() = HeatingPlate();
        LayerModel::TearDown();
    }
    // The start state without touching the plate.
    void INISAMP_state() {
        const float m = start_mass(0.01f);
        state(e_, kEII) = 20.0f;
        state(e_, kESXX) = 0.4f * m;
        state(e_, kESYY) = 0.6f * m / 1.44f;
        state(e_, kESXY) = 0.44f * state(e_, kESYY);
    }
    float mass() const { return state(e_, kESXX) + state(e_, kESYY) + state(e_, kESXY); }
    int32_t e_ = 0;
};

} // namespace

TEST_F(SampleHeating, StartState) {
    HeatingPlate& p = plate();
    p.TMIN = 180.0f;
    p.TMAX = 200.0f;
    p.IEMAP[7] = 3;
    state(e_, kELAV) = 7.0f;
    core::V3(at(kUX, 1)) = core::V2(at(kUX, 1)) = 0.5f;
    for (int32_t s : {1, 2, 3}) core::value_set(s, at(kPRES, 2)) = 4.0f;
    INISAMP();
    EXPECT_FLOAT_EQ(state(e_, kESXX), 0.0464f);
    EXPECT_NEAR(state(e_, kESYY), 0.048333f, 1e-6f);
    EXPECT_NEAR(state(e_, kESXY), 0.021267f, 1e-6f);
    EXPECT_FLOAT_EQ(state(e_, kEII), 20.0f);
    EXPECT_FLOAT_EQ(state(e_, kELAV), 7.0f); // untouched until the first heating step
    EXPECT_EQ(v(3, kUX, 1) + v(2, kUX, 1), 0.0f);
    for (int32_t s : {1, 2, 3}) EXPECT_EQ(v(s, kPRES, 2), 0.0f);
    EXPECT_FLOAT_EQ(p.TPLATE[9999], 190.0f);
    EXPECT_FLOAT_EQ(p.THALF[0], 190.0f);
    EXPECT_EQ(p.IEMAP[7], 0);
    EXPECT_EQ(p.HEATON, 1);
}

// Below 100 degrees the element only warms: P = 2 DT N KX / (H CP m) = 0.05.
TEST_F(SampleHeating, HeatingFromThePlate) {
    ELHEAT(e_);
    EXPECT_NEAR(state(e_, kEII), (20.0f + 0.05f * 200.0f) / 1.05f, 1e-3f); // 28.571
    EXPECT_FLOAT_EQ(state(e_, kELAV), 0.005f);
    // The plate cell under the centroid, limited to the grid: columns and rows by 10 i + j.
    HeatingPlate& p = plate();
    for (int32_t i = 1; i <= 5; ++i)
        for (int32_t j = 1; j <= 5; ++j) p.T(i, j) = float(10 * i + j);
    const struct {
        float shift;
        float tp;
    } cases[] = {{0.0f, 22}, {-0.3f, 12}, {5.0f, 52}};
    for (const auto& c : cases) {
        for (int32_t n = 1; n <= 3; ++n) core::V3(at(kUX, n)) = c.shift;
        state(e_, kEII) = 20.0f;
        ELHEAT(e_);
        EXPECT_NEAR(state(e_, kEII), (20.0f + 0.05f * c.tp) / 1.05f, 1e-4f) << c.shift;
    }
}

// Evaporation from 100 degrees with X = 0.05 and Y = 0.1: the implicit balance, linearised in
// the fourth power, gives Z = 104.744; the free mass falls by (a - 1) N DN DT.
TEST_F(SampleHeating, EvaporationBalance) {
    MPTAB(1, kMpHM) = 2320.0f;
    MPTAB(1, kMpDN) = 0.1f;
    state(e_, kEII) = 100.0f;
    const float m = mass(), free0 = state(e_, kESYY), bound = state(e_, kESXY);
    const float N = 0.01f, DT = 10.0f, tp = 200.0f, T = 100.0f;
    ELHEAT(e_);
    const float Z = state(e_, kEII);
    EXPECT_NEAR(Z, 104.744f, 1e-3f);
    const float a = std::pow(Z / 100.0f, 4.0f);
    EXPECT_NEAR(a, 1.20369f, 1e-4f);
    EXPECT_NEAR(state(e_, kESYY), free0 - (a - 1) * N * 0.1f * DT, 1e-7f);
    EXPECT_NEAR(state(e_, kEDISS), (a - 1) * N * 0.1f / bound, 1e-5f);
    // m CP (Z - T) = DT (2 KX N / H (Tp - Z) - HM N DN (W (4 Z / T - 3) - 1)), W = 1.
    const float lhs = m * kCp * (Z - T);
    const float rhs =
        DT * (2 * kKx * N / kH * (tp - Z) - 2320.0f * N * 0.1f * ((4 * Z / T - 3) - 1));
    EXPECT_NEAR(lhs, rhs, 1e-3f * std::fabs(lhs));

    // A cold plate would take the element below 100: it is held at 100, nothing evaporates.
    std::fill(std::begin(plate().TPLATE), std::end(plate().TPLATE), 20.0f);
    state(e_, kEII) = 100.0f;
    const float free1 = state(e_, kESYY);
    ELHEAT(e_);
    EXPECT_FLOAT_EQ(state(e_, kEII), 100.0f);
    EXPECT_FLOAT_EQ(state(e_, kESYY), free1);
    EXPECT_FLOAT_EQ(state(e_, kEDISS), 0.0f);
}

// Without free mass the bound mass is released at the last rate.
TEST_F(SampleHeating, ReleaseOfTheBoundMass) {
    state(e_, kESYY) = 0.0f;
    state(e_, kEII) = 120.0f;
    const float m = mass(), bound = state(e_, kESXY);
    const float X = 2 * kKx * 0.01f * 10.0f / (kH * kCp * m);
    for (float rate : {0.0f, 0.01f}) {
        state(e_, kEII) = 120.0f;
        state(e_, kESXY) = bound;
        state(e_, kEDISS) = rate;
        ELHEAT(e_);
        const float hm = MPTAB(1, kMpHM);
        EXPECT_NEAR(state(e_, kEII),
                    (120.0f + X * 200.0f - hm * rate * bound * 10.0f / (kCp * m)) / (1 + X), 1e-3f)
            << rate;
        EXPECT_NEAR(state(e_, kESXY), bound * (1 - rate * 10.0f), 1e-8f) << rate;
    }
}

TEST_F(SampleHeating, ParameterReport) {
    HeatingPlate& p = plate();
    rectangle() = {0.3f, 0.2f};
    p.HPLATE = 0.005f;
    p.QPOWER = 1500.0f;
    p.TMIN = 180.0f;
    p.TMAX = 200.0f;
    p.ASIDE = 10.0f;
    p.ATOP = 12.5f;
    solver::testing::Captured log(solver::kLogUnit);
    sample_report();
    ASSERT_EQ(log.lines().size(), 23u);
    for (const std::string& l : log.lines()) EXPECT_EQ(l.size(), 63u) << l;
    EXPECT_EQ(log.lines()[4], " |       0.300|        0.200|         0.0050                  |");
    EXPECT_EQ(log.lines()[7], " |         40.0    |        7700.   |           470.          |");
    EXPECT_EQ(log.lines()[10], " |     1500.|     180.|     200.|    10.0|      12.5          |");
    EXPECT_EQ(log.lines()[15], " |      0.0100                                                |");
}
