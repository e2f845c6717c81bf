// The foam models: batter physics, guards, the row protocol and the courses of the default bakes.
#include "rtd/foam_models.hpp"
#include "rtd/foam_physics.hpp"

#include "rtd_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvid::rtd::test {
namespace {

using core::MOP;

// A cleared model in a folder of its own (FOAMV writes foamv.out there).
class Foam : public Rtd {
  protected:
    void SetUp() override {
        Rtd::SetUp();
        old_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvid-foam-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        fio::close_all_files();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        Rtd::TearDown();
    }
    static std::vector<std::string> trace() {
        std::vector<std::string> v;
        std::ifstream in("foamv.out");
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    // FOAMS, FOAM and FOAMV with the default items but for t_max, mass (returned) and columns.
    static float foams(float tmax, int32_t ct = 2, int32_t cp = 3, int32_t ce = 4,
                       float epsf = 0.7f, float kf = 1.1f) {
        float m = 0.25f;
        FOAMIS(tmax, 0.008f, m, 0.6f, 30.0f, epsf, kf, 1e-19f, 1.0f, 2.0f, 1, 1, 1, 1, ct, cp, ce);
        return m;
    }
    static float foam(float tmax, float psi = 2e-7f, float vx = 3.0f, int32_t ct = 2,
                      int32_t cp = 3, int32_t ce = 4) {
        float m = 0.25f;
        FOAMINT(tmax, 0.008f, m, 0.6f, 30.0f, vx, 1e-4f, psi, 0.1f, 2e-6f, 1, 1, 1, 1, ct, cp, ce);
        return m;
    }
    static void foamv(float tmax, float omega = 0.6f, float ao = 1e-4f) {
        FOAMIIV(tmax, 0.008f, 0.25f, omega, ao, 2e-7f, 0.1f, 2e-6f, 0.002f, 0.7f, 110.0f, 1, 1, 1);
    }
    // First row from `from` on whose column c satisfies the test; 0 when none.
    template <class F> static int32_t first_row(int32_t c, F test, int32_t from = 1) {
        for (int32_t r = from; r <= core::NTC; ++r)
            if (test(MOP(r, c))) return r;
        return 0;
    }
    std::filesystem::path old_, dir_;
};

TEST(FoamPhysics, BatterSplitAndVapourPressure) {
    const foam::Batter b = foam::split(0.008f, 0.25f, 0.6f);
    EXPECT_NEAR(b.md, 0.1f, 1e-6f);
    EXPECT_NEAR(b.mw, 0.15f, 1e-6f);
    EXPECT_NEAR(b.mf, 0.1f, 1e-6f);
    EXPECT_NEAR(b.mbw, 0.05f, 1e-6f);
    EXPECT_NEAR(b.V0, 2.1068e-4f, 1e-8f);
    EXPECT_NEAR(b.G, 9.217f, 1e-3f);
    EXPECT_NEAR(b.C0, 780.0f, 1e-3f);
    EXPECT_EQ(b.Nb, 1743750.0f);
    EXPECT_NEAR(foam::vapour_pressure(100.0f), 100039.0f, 5.0f);
    EXPECT_NEAR(foam::saturation_temperature(foam::kPa), 99.99f, 0.005f);
    EXPECT_NEAR(foam::saturation_temperature(foam::vapour_pressure(150.0f)), 150.0f, 1e-3f);
}

TEST(FoamPhysics, EstimateOfTheDefaultBake) {
    float K, PSI, A1, A3;
    FOAMEST(110, 200, 30, 0.008f, 0.25f, 0.6f, 30, 0.7f, 1, 2, K, PSI, A1, A3);
    EXPECT_NEAR(K, 1.72e-5f, 0.01e-5f);
    EXPECT_NEAR(PSI, 9.9e-20f, 0.1e-20f);
    EXPECT_NEAR(A1, 1.72f, 0.005f);
    EXPECT_NEAR(A3, 1.75f, 0.005f);
    // No overpressure at the plateau: the two coefficients are not finite, the factors are.
    FOAMEST(99, 200, 30, 0.008f, 0.25f, 0.6f, 30, 0.7f, 1, 2, K, PSI, A1, A3);
    EXPECT_TRUE(std::isinf(K) && std::isinf(PSI));
    EXPECT_TRUE(std::isfinite(A1) && std::isfinite(A3));
}

TEST_F(Foam, NoTimeStepOrNoTimeWritesNothing) {
    struct Case {
        float dt, tmax;
    };
    for (const Case c : {Case{0, 500}, Case{-1, 500}, Case{1, 0}, Case{1, -5}}) {
        core::clear_area();
        core::DT = c.dt;
        core::TIME = 7.0f;
        core::NTC = 3;
        MOP(1, 2) = 42.0f;
        foams(c.tmax);
        foam(c.tmax);
        foamv(c.tmax);
        EXPECT_EQ(core::TIME, 7.0f) << c.dt << " " << c.tmax;
        EXPECT_EQ(core::NTC, 3);
        EXPECT_EQ(MOP(1, 2), 42.0f);
        EXPECT_FALSE(std::filesystem::exists("foamv.out")) << "the trace is not even opened";
    }
}

TEST_F(Foam, RowCountFollowsTheTimeLimit) {
    struct Case {
        float tmax;
        int32_t rows_foamv; // FOAM and FOAMS also write the initial row
    };
    core::DT = 1.0f;
    for (const Case c : {Case{0.5f, 0}, Case{10.9f, 10}, Case{1.0e5f, 8192}}) {
        const int32_t expected = std::max(c.rows_foamv, 1);
        foams(c.tmax);
        EXPECT_EQ(core::NTC, expected) << c.tmax;
        foam(c.tmax);
        EXPECT_EQ(core::NTC, expected) << c.tmax;
        EXPECT_EQ(core::TIME, MOP(expected, 1));
        foamv(c.tmax);
        EXPECT_EQ(core::NTC, c.rows_foamv) << c.tmax;
    }
    // Only the initial row: time 0, T0, 1 bar, no voids.
    MOP(2, 2) = -1.0f;
    foams(0.5f);
    EXPECT_EQ(MOP(1, 1), 0.0f);
    EXPECT_EQ(MOP(1, 2), 30.0f);
    EXPECT_EQ(MOP(1, 3), 1.0f);
    EXPECT_EQ(MOP(1, 4), 0.0f);
    EXPECT_EQ(MOP(2, 2), -1.0f);
    foamv(0.5f);
    EXPECT_TRUE(std::filesystem::exists("foamv.out"));
    EXPECT_TRUE(trace().empty());
}

TEST_F(Foam, OnlyTheChosenColumnsAndRowsChange) {
    core::DT = 1.0f;
    for (int32_t c = 2; c <= 10; ++c)
        for (int32_t r = 1; r <= 60; ++r) MOP(r, c) = -9.0f;
    foams(40, 1, 0, 11); // time column, none, beyond the matrix: only C1 is written
    EXPECT_EQ(core::NTC, 40);
    EXPECT_EQ(MOP(40, 1), core::TIME);
    for (int32_t c = 2; c <= 10; ++c) EXPECT_EQ(MOP(20, c), -9.0f) << c;
    foam(30, 2e-7f, 3.0f, 5, 6, 7);
    EXPECT_NE(MOP(30, 5), -9.0f);
    EXPECT_EQ(MOP(30, 2), -9.0f);
    EXPECT_EQ(MOP(31, 5), -9.0f) << "rows beyond NTC are left";
}

TEST_F(Foam, PowerLawBakeRunsItsFourPhases) {
    core::DT = 1.0f;
    const float m = foams(500);
    ASSERT_EQ(core::NTC, 500);
    // Heating for 21 rows after the initial one; the void fraction is 0 throughout.
    EXPECT_EQ(first_row(2, [](float t) { return t > 100.0f; }), 22);
    for (int32_t r = 1; r <= 22; ++r) EXPECT_EQ(MOP(r, 4), 0.0f) << r;
    // The foam phase ends near 38 s just above the final void fraction, which is then held.
    const int32_t foam_end = first_row(4, [](float e) { return e > 0.7f; });
    EXPECT_NEAR(MOP(foam_end, 1), 37.0f, 1.01f);
    EXPECT_LT(MOP(foam_end, 4), 0.71f);
    EXPECT_EQ(MOP(500, 4), MOP(foam_end, 4));
    // The free water is gone near 382 s; then the bound water decays and T rises.
    const int32_t rising = first_row(
        2, [](float t) { return t > 110.0f; }, foam_end);
    EXPECT_NEAR(MOP(rising, 1), 385.0f, 5.0f);
    EXPECT_GT(MOP(500, 2), 130.0f);
    EXPECT_NEAR(MOP(500, 1), 499.0f, 0.1f);
    EXPECT_LT(m, 0.15f) << "the mass lost its free water and part of the bound water";
    EXPECT_GT(m, 0.1f);
    // With the expansion factor 1 the final void fraction is never exceeded.
    foams(500, 2, 3, 4, 0.7f, 1.0f);
    EXPECT_EQ(first_row(4, [](float e) { return e > 0.7f; }), 0);
    // A negative final void fraction skips the foam phase: no voids, no gas in the foam.
    foams(500, 2, 3, 4, -0.1f);
    EXPECT_EQ(first_row(4, [](float e) { return e != 0.0f; }), 0);
    EXPECT_GT(MOP(500, 2), 100.0f);
}

TEST_F(Foam, BubbleBakeExpandsAndDerivesItsPermeability) {
    core::DT = 1.0f;
    const float m = foam(500);
    const int32_t boil = first_row(2, [](float t) { return t > 100.0f; });
    EXPECT_NEAR(MOP(boil, 1), 54.0f, 1.01f);
    const int32_t expanded = first_row(4, [](float e) { return e > 0.8f; });
    EXPECT_NEAR(MOP(expanded, 1) - MOP(boil, 1), 31.0f, 1.01f);
    EXPECT_NEAR(MOP(expanded, 4), 0.886f, 0.001f) << "the last sub-steps overshoot 2/3";
    EXPECT_EQ(MOP(500, 4), MOP(expanded, 4));
    EXPECT_GT(m, 0.15f) << "the free water is not gone by 500 s";
    // Derived permeability: the free water is gone near 395 s.
    EXPECT_LT(foam(500, 0.0f), 0.15f);
    const float plateau = MOP(200, 2);
    const int32_t bound = first_row(
        2, [&](float t) { return t > plateau + 0.005f; }, 200);
    EXPECT_NEAR(MOP(bound, 1), 395.0f, 2.0f);
    // Below 1 the expansion writes no row: no voids, nothing leaves, the free water stays.
    EXPECT_EQ(foam(100, 2e-7f, 0.5f), 0.25f);
    EXPECT_EQ(MOP(100, 4), 0.0f);
}

TEST_F(Foam, SmoothTransitionFillsFixedColumnsAndTracesEachStep) {
    core::DT = 1.0f;
    MOP(1, 4) = -9.0f;
    foamv(500);
    ASSERT_EQ(core::NTC, 500);
    // Phase I fills rows 1..54 at 1 bar (each row: the time at the start of its step).
    EXPECT_EQ(first_row(2, [](float t) { return t > 100.0f; }), 54);
    EXPECT_EQ(MOP(54, 3), 1.0f);
    EXPECT_EQ(MOP(1, 1), 0.0f);
    EXPECT_EQ(MOP(1, 4), -9.0f) << "no porosity in phase I";
    EXPECT_NEAR(MOP(500, 10), 0.0101f, 0.0001f);
    EXPECT_GT(MOP(500, 4), 0.99f);
    const std::vector<std::string> t = trace();
    ASSERT_EQ(t.size(), 4u * (500 - 54));
    EXPECT_EQ(t[0], "  1p=  0.1017E+06 T= 101.39 Rb= 0.0000020");
    EXPECT_EQ(t[1], "  2p=  0.1050E+06 T= 101.39 Rb= 0.0000020");
    EXPECT_EQ(t[3], "    55 hexp= 0.930E-11 hdmw= 0.000E+00 hdnc= 0.000E+00 Nc/N=0.0000");
    EXPECT_EQ(t.back().substr(0, 12), "   500 hexp=");
    EXPECT_EQ(t[t.size() - 2].substr(t[t.size() - 2].size() - 14), " Rb= 0.0200000")
        << "the radius reaches its bound";
    // A second run starts the trace afresh.
    foamv(60);
    EXPECT_EQ(trace().size(), 4u * (60 - 54));
}

TEST_F(Foam, SmoothTransitionWithoutWater) {
    core::DT = 1.0f;
    foamv(200, 0.0f);
    ASSERT_EQ(core::NTC, 200);
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(MOP(200, 3), 1.0f) << "no outflow, ambient pressure";
    EXPECT_EQ(MOP(200, 4), 0.0f);
}

} // namespace
} // namespace korvid::rtd::test
