// The heating plate: the alternating-direction step against the uniform solutions of the plate
// equation (heater, top loss, sample coupling), the thermostat, the log line, the grid file and
// its name, and the map of sample cells.
#include "layer_fixture.hpp"
#include "solver-variants/heating_plate.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace korvid;
using namespace korvid::solver_variants;
using namespace korvid::solver_variants::testing;

namespace {

class Plate : public LayerModel {
  protected:
    void SetUp() override {
        LayerModel::SetUp();
        HeatingPlate& p = plate();
        p = HeatingPlate();
        p.NDIMX = 4;
        p.NDIMY = 3;
        rectangle() = {0.3f, 0.2f};
        p.HPLATE = 0.01f;
        p.TMIN = -1000.0f; // the thermostat leaves the heater as it is
        p.TMAX = 1000.0f;
    }
    void TearDown() override {
        plate() = HeatingPlate();
        LayerModel::TearDown();
    }
    static void uniform(float t) {
        std::fill(std::begin(plate().TPLATE), std::end(plate().TPLATE), t);
    }
    // Every used grid point is within tol of t.
    static void expect_uniform(float t, float tol) {
        const HeatingPlate& p = plate();
        for (int32_t j = 1; j <= p.NDIMY; ++j)
            for (int32_t i = 1; i <= p.NDIMX; ++i)
                EXPECT_NEAR(plate().T(i, j), t, tol) << i << "," << j;
    }
    static constexpr float kRhoC = kPlateDensity * kPlateHeatCapacity;
};

} // namespace

// rho c dT/dt = q - KT (T - 20) - HS (T - Ts) on a uniform plate with insulated edges: each half
// step is implicit in its source terms, so T' = (E T + q + 20 KT + HS Ts) / (E + KT + HS).
TEST_F(Plate, UniformPlateFollowsItsBalance) {
    HeatingPlate& p = plate();
    const float E = 2 * kRhoC / 10.0f;
    struct Case {
        int32_t heater;
        float power, atop, hs, t0;
    };
    const Case cases[] = {{1, 600.0f, 0.0f, 0.0f, 50.0f}, // heater alone: + q DT / rho c
                          {0, 600.0f, 5.0f, 0.0f, 80.0f}, // top loss towards 20
                          {0, 0.0f, 0.0f, 1.0f, 80.0f}};  // a cold sample over every cell
    for (const Case& c : cases) {
        p.HEATON = c.heater;
        p.QPOWER = c.power;
        p.ATOP = c.atop;
        p.ASIDE = 0.0f;
        uniform(c.t0);
        std::fill(std::begin(p.IEMAP), std::end(p.IEMAP), 0);
        float hs = 0.0f;
        if (c.hs > 0.0f) {
            const int32_t e = triangle({-1, -1, 5, -1, -1, 5});
            state(e, kEII) = 20.0f;
            core::MPTAB(1, kMpKX) = kH * p.HPLATE; // HS = KX / (HH HPLATE) = 1
            PLAMAP();
            hs = 1.0f;
        }
        PLATEHT(1);
        const float q = c.heater ? c.power / (0.3f * 0.2f * p.HPLATE) : 0.0f;
        const float kt = c.atop / p.HPLATE;
        float t = c.t0;
        for (int32_t half = 0; half < 2; ++half)
            t = (E * t + q + 20 * kt + hs * 20) / (E + kt + hs);
        expect_uniform(t, 1e-4f * t);
        if (c.heater) {
            EXPECT_NEAR(t, c.t0 + q * 10.0f / kRhoC, 1e-4f);
        }
    }
    // At 20 with the heater off the edges and the top lose nothing.
    p.ASIDE = 10.0f;
    p.ATOP = 5.0f;
    uniform(20.0f);
    PLATEHT(2);
    expect_uniform(20.0f, 1e-4f);
}

// A warm spot spreads and the edges lose heat, but the sweeps keep the plate symmetric.
TEST_F(Plate, SweepsKeepTheSymmetryOfTheField) {
    HeatingPlate& p = plate();
    p.NDIMX = p.NDIMY = 5;
    rectangle() = {0.4f, 0.4f};
    p.ASIDE = 10.0f;
    uniform(20.0f);
    p.T(3, 3) = 120.0f;
    PLATEHT(1);
    EXPECT_LT(p.T(3, 3), 120.0f);
    EXPECT_GT(p.T(2, 3), 20.0f);
    for (int32_t i = 1; i <= 5; ++i)
        for (int32_t j = 1; j <= 5; ++j) {
            EXPECT_NEAR(p.T(i, j), p.T(6 - i, j), 1e-4f);
            EXPECT_NEAR(p.T(i, j), p.T(j, i), 1e-3f);
        }
    // Edge points follow their inner neighbour: ASIDE (20 - T) = lambda (T_inner - T) / h.
    const float lh = kPlateConductivity / 0.1f;
    EXPECT_NEAR(p.T(1, 3), (20 * 10.0f + lh * p.THALF[HeatingPlate::at(2, 3)]) / (10.0f + lh),
                1e-4f);
}

TEST_F(Plate, ThermostatLogLineAndGridFile) {
    HeatingPlate& p = plate();
    p.TMIN = 180.0f;
    p.TMAX = 200.0f;
    p.QPOWER = 600.0f;
    p.ASIDE = 10.0f;
    p.ATOP = 5.0f;
    struct Case {
        float t0;
        int32_t heater_before, heater_after;
    };
    const Case cases[] = {{190.0f, 1, 1}, {190.0f, 0, 0}, {210.0f, 1, 0}, {170.0f, 0, 1}};
    for (const Case& c : cases) {
        uniform(c.t0);
        p.HEATON = c.heater_before;
        solver::testing::Captured log(solver::kLogUnit);
        PLATEHT(7);
        EXPECT_EQ(p.HEATON, c.heater_after) << c.t0;
        const float q = c.heater_after ? 600.0f / (0.3f * 0.2f * 0.01f) : 0.0f;
        EXPECT_FLOAT_EQ(p.q, q);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].substr(0, 23),
                  c.heater_after ? " ITIME=  7 Q= 0.100E+07" : " ITIME=  7 Q= 0.000E+00");
        EXPECT_NE(log.lines()[0].find(" ASIDE=      10.0 ATOP=       5.0 ASAMPLE=     500.0"),
                  std::string::npos);
    }
    EXPECT_EQ(plate().HEATON, 1);
    std::ifstream in("$T0007.OUT");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "     4     3   0.100E+07 NDIMX,NDIMY,Q");
    int rows = 0;
    for (std::string row; std::getline(in, row); ++rows) {
        std::istringstream values(row);
        int count = 0;
        for (float v; values >> v; ++count) EXPECT_NEAR(v, p.T(count + 1, rows + 1), 0.5f);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(row.size(), 44u); // G11.3
    }
    EXPECT_EQ(rows, 3);
}

TEST(StepName, DigitsBeforeThePoint) {
    struct Case {
        const char* name;
        int32_t n;
        const char* result;
    };
    const Case cases[] = {{"$T0000.OUT", 7, "$T0007.OUT"},
                          {"$T0000.OUT", 123, "$T0123.OUT"},
                          {"$T0000.OUT", 9999, "$T9999.OUT"},
                          {"$T0000.OUT", 10000, "$T0000.OUT"},
                          {"A.B", 12, "A.B"},
                          {"A.B", 5, "5.B"},
                          {".AB", 1, ".AB"},
                          {"ABC", 1, "ABC"}};
    for (const Case& c : cases) {
        std::string name = c.name;
        STEPNAM(name, c.n);
        EXPECT_EQ(name, c.result) << c.name << " " << c.n;
    }
}

TEST_F(Plate, SampleCellsMapToTheLastElementOverThem) {
    HeatingPlate& p = plate();
    p.NDIMX = p.NDIMY = 3;
    rectangle() = {2.0f, 2.0f}; // cells centred at 0.5 and 1.5 (and 2.5 beyond the plate)
    const int32_t lower = triangle({0, 0, 2, 0, 0, 2});
    const int32_t corner = triangle({1, 0, 2, 0, 2, 1});
    // The second element sits displaced by the V3 displacements onto the cell at (0.5, 1.5).
    const int32_t moved = triangle({0, 0, 1, 0, 0, 1});
    for (int32_t n = 7; n <= 9; ++n) core::V3(at(solver::kUY, n)) = 1.0f;
    PLAMAP();
    EXPECT_EQ(p.MAP(1, 1), lower);
    EXPECT_EQ(p.MAP(2, 1), corner);
    EXPECT_EQ(p.MAP(1, 2), moved);
    EXPECT_EQ(p.MAP(2, 2), 0);
    EXPECT_EQ(p.MAP(3, 3), 0);
}
