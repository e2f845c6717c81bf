// The property evaluators against hand-computed and textbook values: conductivities, solids,
// gases (ideal-gas density), aqueous solutions, the thermodynamic standard forms with their
// coefficient table and the individual laws; the gates and the invariants of their tables.
#include "calculators/calc_support.hpp"
#include "calculators/properties/evaluators.hpp"
#include "calculators/properties/property_plot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace calc = korvid::calculators;

namespace {
// insert reports false in second when the name is already present, so each repeated name is
// printed once for every extra occurrence. The set holds views and not copies, so the list has to
// outlive the call.
template <class Names> void expect_unique(const Names& names) {
    std::set<std::string_view> seen;
    for (std::string_view n : names) EXPECT_TRUE(seen.insert(n).second) << n;
}
constexpr float kC20 = 293.15f; // 20 degrees C in kelvin
} // namespace

TEST(PropertyTables, ListsUniqueAndCoefficientsPhysical) {
    expect_unique(calc::kElecLiquids);
    expect_unique(calc::kMixtures);
    expect_unique(calc::kSolids);
    expect_unique(calc::kSolutions);
    expect_unique(calc::kThermoNames);
    // The gas table holds records and not bare names, so the uniqueness check is written out here
    // along with the checks on each row.
    std::set<std::string_view> gases;
    for (const calc::GasRow& g : calc::kGases) {
        EXPECT_TRUE(gases.insert(g.name).second) << g.name;
        EXPECT_LT(g.tmin, g.tmax) << g.name;
        // Air is exempt from the molar mass check; the ideal-gas density test further down also
        // starts at row 2 and never uses a molar mass for air.
        if (g.name != "air") {
            EXPECT_GT(g.m, 0) << g.name;
        }
    }
    std::set<int> rows;
    for (const calc::CorrelationRow& c : calc::kCorrelationRows) {
        EXPECT_TRUE(rows.insert(c.row).second) << c.row;
        // A row number may belong to the standard table or to the individual laws but not to both,
        // otherwise it would be unclear which formula applies.
        EXPECT_FALSE(calc::is_individual_row(c.row)) << c.row;
        EXPECT_LT(c.TMIN, c.TMAX) << c.row;
        EXPECT_GT(c.DNA, 0) << c.row;
        EXPECT_GT(c.DNB, 0) << c.row;
        EXPECT_GT(c.HV1, 0) << c.row;
        // The heat of vaporisation equals 4186.8 HV1 at TREF and is 0 above the critical point, so
        // the reference temperature has to lie below the critical one.
        EXPECT_GT(c.TCRIT, c.TREF) << c.row;
    }
    // 38 standard rows, 13 individual-law rows, 5 without data: 56 in all.
    int individual = 0;
    // Each true counts as 1, so the sum is the number of individual-law rows among 1 to 56.
    for (int i = 1; i <= 56; ++i) individual += calc::is_individual_row(i);
    EXPECT_EQ(individual, 13);
    for (int i : {42, 44, 47, 49, 56}) {
        EXPECT_EQ(calc::correlation_row(i), nullptr);
        EXPECT_FALSE(calc::is_individual_row(i));
    }
}

TEST(Conductivity, LiquidsAndStarchMixture) {
    struct Case {
        int row;
        float t, kappa;
    };
    // Row 1 follows 0.0223 + 0.0009 t: 0.0403 at 20 degrees and 0.1123 at 100. The last value lies
    // above the upper limit of 90 that the record reports, so that limit is information for the
    // user and not a gate.
    const Case cases[] = {{1, 20, 0.0403f},  {2, 20, 2.083f}, {16, 20, 0.4015f},
                          {17, 20, 0.3113f}, {28, 50, 0.24f}, {1, 100, 0.1123f}};
    for (const Case& c : cases) {
        calc::ElecProps p;
        ASSERT_TRUE(calc::TELEC(c.row, c.t + 273.15f, p));
        EXPECT_NEAR(p.kappa, c.kappa, 3e-4f) << c.row;
        EXPECT_FLOAT_EQ(p.tlo, 5);
        EXPECT_FLOAT_EQ(p.thi, 90);
    }
    calc::ElecProps p;
    // The marker shows whether a call touched the text: a refusal must leave it alone, and so must
    // row 26, which succeeds but has no formula to print.
    p.text = "kept";
    EXPECT_FALSE(calc::TELEC(1, 274.15f, p)); // 1 degree C: the gate
    EXPECT_EQ(p.text, "kept");
    ASSERT_TRUE(calc::TELEC(26, kC20, p)); // synthetic alcohol: 0, text left as it was
    EXPECT_EQ(p.kappa, 0);
    EXPECT_EQ(p.text, "kept");
    ASSERT_TRUE(calc::TELEC(1, kC20, p));
    EXPECT_EQ(p.text, " KAPPA= 0.0223+t*.0009");

    calc::ElemixProps m;
    // The temperature goes in as plain 20, without the kelvin offset that TELEC needs. The last
    // argument is the concentration, and whi is the upper end of the range shown for it.
    ASSERT_TRUE(calc::TELEMIX(2, 20, 30, m));
    EXPECT_NEAR(m.kappa, 0.02932f, 1e-5f);
    EXPECT_FLOAT_EQ(m.whi, 45);
    ASSERT_TRUE(calc::TELEMIX(2, 92.8427f, 7.83f, m));
    EXPECT_NEAR(m.kappa, 0.087f, 1e-6f);
    ASSERT_TRUE(calc::TELEMIX(2, 20, 0, m));
    EXPECT_NEAR(m.kappa, 0.03648f, 1e-5f);
    EXPECT_TRUE(calc::TELEMIX(2, 20, 80, m)); // outside the range shown, evaluated
    // Row 2 is the one mixture with a law here. The other four are refused even at values that row
    // 2 accepts.
    for (int row : {1, 3, 4, 5}) EXPECT_FALSE(calc::TELEMIX(row, 20, 30, m));
    EXPECT_FALSE(calc::TELEMIX(2, 1, 30, m));
}

TEST(Solids, ThermalMechanicalAndUndefinedRows) {
    calc::SolidProps s;
    // TSOLID takes kelvin, while the range limits it returns, such as 800, are in degrees C.
    ASSERT_TRUE(calc::TSOLID(1, kC20, s));
    EXPECT_FLOAT_EQ(s.rho, 7840);
    EXPECT_FLOAT_EQ(s.cp, 465);
    EXPECT_NEAR(s.lam, 49.69f, 0.01f);
    EXPECT_FLOAT_EQ(s.young, 2.0e11f);
    EXPECT_FLOAT_EQ(s.sigma, 1100);
    EXPECT_FLOAT_EQ(s.thi, 800);
    EXPECT_EQ(s.melt, 0);
    struct Case {
        int row;
        float lam;
    };
    for (const Case& c : {Case{20, 398.93f}, Case{16, 237.77f}, Case{19, 204.65f}}) {
        ASSERT_TRUE(calc::TSOLID(c.row, kC20, s));
        EXPECT_NEAR(s.lam, c.lam, 0.01f) << c.row;
    }
    // Glass after steel: only E, mu, alpha and sigma change.
    ASSERT_TRUE(calc::TSOLID(1, kC20, s));
    // The record is deliberately not cleared between the two calls. Density 7840 and the
    // conductivity data of steel are still in it afterwards, so a caller who wants glass alone
    // must start from a fresh record.
    ASSERT_TRUE(calc::TSOLID(40, kC20, s));
    EXPECT_FLOAT_EQ(s.young, 6.0e10f);
    EXPECT_FLOAT_EQ(s.sigma, 0);
    EXPECT_FLOAT_EQ(s.rho, 7840);
    EXPECT_FLOAT_EQ(s.beta, 0.00065f);
    // Asbestos and glass wool carry their own densities.
    ASSERT_TRUE(calc::TSOLID(35, kC20, s));
    EXPECT_FLOAT_EQ(s.rho, 576);
    EXPECT_FLOAT_EQ(s.lam, 0.15f);
    ASSERT_TRUE(calc::TSOLID(41, kC20, s));
    EXPECT_FLOAT_EQ(s.rho, 200);
    // These rows have no data and return false, which a caller must check before it reads the
    // record.
    for (int row : {10, 15, 24, 33, 36, 39, 42, 48})
        EXPECT_FALSE(calc::TSOLID(row, kC20, s)) << row;
    EXPECT_FALSE(calc::TSOLID(1, 3000.5f, s));
    // 1273.15 K is 1000 degrees C, above the upper limit of 800 that steel reports and still
    // accepted; only the far gate tested in the line before refuses.
    EXPECT_TRUE(calc::TSOLID(16, 1273.15f, s)); // beyond the range shown, evaluated
}

TEST(Gases, AirLawsAndIdealGasRows) {
    calc::GasProps g;
    ASSERT_TRUE(calc::TGAS(1, kC20, g));
    EXPECT_NEAR(g.rho, 1.187f, 1e-3f);
    EXPECT_NEAR(g.cp, 1010, 0.5f);
    EXPECT_NEAR(g.lam, 0.02583f, 1e-5f);
    EXPECT_NEAR(g.visc, 1.828e-5f, 1e-8f);
    EXPECT_FLOAT_EQ(g.tmin, -50);
    // rho = p M/(R T) at 101.3 kPa.
    for (int row = 2; row <= 44; ++row) {
        // The table counts from 0 and the rows from 1, hence the row - 1 in the expected density.
        // Row 1 is air and is left out.
        ASSERT_TRUE(calc::TGAS(row, 400, g));
        EXPECT_NEAR(g.rho, 1.013e5f * calc::kGases[row - 1].m * 1e-3f / (8.314f * 400), 1e-5f);
    }
    ASSERT_TRUE(calc::TGAS(3, kC20, g)); // CO
    EXPECT_NEAR(g.rho, 1.164f, 1e-3f);
    EXPECT_NEAR(g.cp, 1038, 1);
    EXPECT_NEAR(g.lam, 0.02443f, 1e-4f);
    EXPECT_NEAR(g.visc, 1.631e-5f, 1e-8f);
    // The printed law can be worked by hand at 293.15 K: 32.28 + 139.16 - 8.29 = 163.15, times
    // 1E-7 gives 1.631e-5, the viscosity checked above.
    EXPECT_EQ(g.visctext, " VISC=1E-7*(   32.28+   47.47E-2*T+  -96.48E-6*T^2)");
    ASSERT_TRUE(calc::TGAS(2, kC20, g)); // H2
    EXPECT_NEAR(g.rho, 0.0838f, 1e-4f);
    EXPECT_NEAR(g.cp / 1.432e4f, 1, 1e-3f);
    EXPECT_NE(g.cptext.find("   -0.02E-3*T+"), std::string::npos) << g.cptext;
    ASSERT_TRUE(calc::TGAS(20, kC20, g)); // He: constant cp
    // The constant is a molar heat in calories: 4.97 * 4186.8 / 4.003 gives about 5198 J/(kg K).
    EXPECT_NEAR(g.cp, 4.97f * 4186.8f / 4.003f, 0.01f);
    ASSERT_TRUE(calc::TGAS(8, kC20, g));
    // A gas without a viscosity law still succeeds and reports 0, so zero means "no value" and
    // must not be used as a divisor.
    EXPECT_EQ(g.visc, 0);
    const float kept = g.rho;
    EXPECT_FALSE(calc::TGAS(1, 1800.5f, g));
    // A refused temperature leaves the whole previous result in place; here the density is still
    // that of row 8.
    EXPECT_EQ(g.rho, kept);
}

TEST(Solutions, GlycerineAndEthyleneGlycolTables) {
    calc::SolutionProps s;
    struct Case {
        int row;
        float t, w, visc, rho;
    };
    // Temperature is in degrees C and concentration in percent. The pair 90 and 89.9 lies on
    // either side of a step in the input that should hardly matter: 1234.9 against 1234.6 in
    // density, so a jump there would show.
    const Case cases[] = {
        {1, 20, 50, 6.04e-3f, 1128.0f},   {1, 20, 90, 0.2301f, 1234.9f},
        {1, 20, 89.9f, 0.2273f, 1234.6f}, {1, 10, 50, 8.14e-3f, 1127.0f},
        {2, 20, 40, 2.797e-3f, 1051.8f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(calc::VGLY(c.row, c.t, c.w, s));
        // Viscosities span two orders of magnitude, from 0.0028 to 0.23, so they are compared as a
        // ratio; densities lie close together and take a fixed tolerance of 1.
        EXPECT_NEAR(s.visc / c.visc, 1, 2e-3f) << c.row << " " << c.w;
        EXPECT_NEAR(s.rho, c.rho, 1.0f) << c.row << " " << c.w;
    }
    ASSERT_TRUE(calc::VGLY(1, 90, 50, s)); // above TMAX: zeros with the ranges
    // There are three outcomes: false for a refused input, true with zeros outside the table, and
    // true with values inside it. A caller that tests only the return value would take the zeros
    // for results.
    EXPECT_EQ(s.visc, 0);
    EXPECT_FLOAT_EQ(s.tmax, 80);
    ASSERT_TRUE(calc::VGLY(2, 20, 3, s));
    EXPECT_EQ(s.rho, 0);
    // The lower gate refuses 1 and accepts 1.5 degrees.
    EXPECT_FALSE(calc::VGLY(1, 1, 50, s));
    EXPECT_TRUE(calc::VGLY(1, 1.5f, 50, s));
    for (int row = 3; row <= 7; ++row) EXPECT_FALSE(calc::VGLY(row, 20, 10, s));
}

TEST(Thermo, StandardFormsWaterAndBenzene) {
    calc::ThermoProps p;
    ASSERT_TRUE(calc::THERMO(1, kC20, p));
    EXPECT_NEAR(p.rho / 1032, 1, 1e-3f);
    EXPECT_NEAR(p.cp / 4185, 1, 1e-3f);
    EXPECT_NEAR(p.lam, 0.6089f, 1e-3f);
    EXPECT_NEAR(p.visc / 1.021e-3f, 1, 2e-3f);
    EXPECT_NEAR(p.p / 2339, 1, 2e-3f);
    EXPECT_NEAR(p.r / 2.486e6f, 1, 1e-3f);
    EXPECT_FLOAT_EQ(p.tmax, 374);
    // The text carries rounded coefficients. Worked by hand at 293.15 K it gives about 2510 Pa
    // instead of the 2339 checked above, so the value has to come from the table and not from the
    // printed formula.
    EXPECT_EQ(p.ptext,
              " P=10^(   16.4+ -2818.6/T+  -1.69*LOG(T)+  -5.75E-3*T+   4.01E-6*T^2+2.125)");
    EXPECT_EQ(p.rtext.substr(0, 19), " R=4186*  538.70*((");
    ASSERT_TRUE(calc::THERMO(1, 373.15f, p));
    EXPECT_NEAR(p.p / 1.015e5f, 1, 2e-3f);
    // 373.15 K is the reference temperature of water, where the law reduces to its constant:
    // 4186.8 * 538.7, about 2.255e6 J/kg.
    EXPECT_NEAR(p.r, 4186.8f * 538.7f, 1);
    ASSERT_TRUE(calc::THERMO(29, kC20, p));
    EXPECT_NEAR(p.rho / 877.5f, 1, 1e-3f);
    EXPECT_NEAR(p.cp / 1701, 1, 1e-3f);
    EXPECT_NEAR(p.lam, 0.1465f, 1e-3f);
    EXPECT_NEAR(p.visc / 6.507e-4f, 1, 2e-3f);
    EXPECT_NEAR(p.p / 9995, 1, 2e-3f);
    EXPECT_NEAR(p.r / 4.337e5f, 1, 1e-3f);
    EXPECT_TRUE(calc::THERMO(29, 273.15f, p)); // below TMIN, evaluated
    // Every standard row gives 4186.8 HV1 at its reference temperature.
    for (const calc::CorrelationRow& c : calc::kCorrelationRows) {
        ASSERT_TRUE(calc::THERMO(c.row, c.TREF + 273.15f, p));
        EXPECT_NEAR(p.r / (4186.8f * c.HV1), 1, 1e-5f) << c.row;
        // The five-digit VPB values fill the F8.1 field exactly.
        EXPECT_EQ(p.ptext.find('*'), p.ptext.find("*LOG")) << c.row;
    }
    // Above the critical point: the critical density and no heat of vaporisation.
    ASSERT_TRUE(calc::THERMO(5, 273.15f + 40, p));
    // Once past the critical point the density no longer follows the temperature and stays at the
    // critical value, 457.6.
    EXPECT_NEAR(p.rho, 1000 * 0.4576f, 0.01f);
    EXPECT_EQ(p.r, 0);
    // The gate and the rows without data.
    const float kept = p.rho;
    // The gate refuses 1 K, admits 1300 K itself and refuses anything above it, here 1300.1.
    EXPECT_FALSE(calc::THERMO(1, 1, p));
    EXPECT_TRUE(calc::THERMO(1, 1300, p));
    EXPECT_FALSE(calc::THERMO(1, 1300.1f, p));
    for (int row : {42, 44, 47, 49, 56}) EXPECT_FALSE(calc::THERMO(row, kC20, p));
    // The accepted call at 1300 K has overwritten the record, so row 5 is evaluated again. The
    // equal density shows that the calls in between left nothing behind that changes a result.
    calc::THERMO(5, 273.15f + 40, p);
    EXPECT_EQ(p.rho, kept);
}

TEST(Thermo, IndividualLaws) {
    calc::ThermoProps p;
    // The helper takes degrees C, fills the shared p and also returns a copy, so a check can use
    // either. It uses EXPECT because ASSERT would need a function that returns void.
    auto at = [&](int row, float t) {
        EXPECT_TRUE(calc::THERMO(row, t + 273.15f, p));
        return p;
    };
    at(2, 20);
    EXPECT_NEAR(p.rho, 810.04f, 0.01f);
    EXPECT_NEAR(p.cp, 1764, 0.01f);
    EXPECT_NEAR(p.lam, 0.15132f, 1e-5f);
    EXPECT_NEAR(p.visc, 1.994f, 1e-3f);
    EXPECT_EQ(p.p, 0);
    EXPECT_EQ(p.ptext, ""); // petrol has no texts: no other substance's formula
    at(16, 20);
    EXPECT_NEAR(p.rho, 1837, 0.01f);
    EXPECT_NEAR(p.visc, 0.02858f, 1e-5f);
    EXPECT_NEAR(p.lam, 0.3167f, 1e-4f);
    EXPECT_EQ(p.ptext, "P=0");
    at(20, 0);
    EXPECT_NEAR(p.rho, 605.06f, 0.01f);
    EXPECT_NEAR(p.p / 1.032e5f, 1, 1e-3f);
    EXPECT_NEAR(p.r / 3.925e5f, 1, 1e-3f);
    EXPECT_NEAR(p.cp, 2394, 1);
    EXPECT_NEAR(p.visc / 2.049e-4f, 1, 1e-3f);
    EXPECT_NEAR(p.lam, 0.1196f, 1e-4f);
    at(43, 20);
    EXPECT_NEAR(p.rho, 1264.2f, 0.1f);
    EXPECT_NEAR(p.visc, 1.488f, 1e-3f);
    // The law gives a negative pressure here and the record keeps it as computed. Turning such
    // values into "not defined" is left to shown_property, tested at the end.
    EXPECT_NEAR(p.p, -13.5f, 0.1f);
    // The heat capacity has steps: 100 itself still belongs to the lower branch with 1400, and
    // anything above takes 1740. Row 53 works the same way, with 180 inside the lower branch.
    EXPECT_EQ(at(54, 100).cp, 1400);
    EXPECT_EQ(at(54, 100.5f).cp, 1740);
    EXPECT_EQ(at(53, 180).cp, 1420);
    EXPECT_EQ(at(53, 181).cp, 700);
    // At 160 degrees the fraction is 1316.48 / 0.2912, about 4521 J/(kg K).
    EXPECT_NEAR(at(52, 160).cp, 1000 * (1.28f + 0.000228f * 160) / (1 - 0.00443f * 160), 0.1f);
    EXPECT_NEAR(at(55, 240).visc, -884, 0.01f);
    EXPECT_NEAR(at(51, 114).cp, 7540, 0.5f);
    at(51, 200);
    EXPECT_NEAR(p.visc, 17600, 1);
    EXPECT_NEAR(p.p, 0.4208f, 1e-4f);
    // Diethyl ether below 0 C: the fractional power of t counts as 0.
    EXPECT_NEAR(at(45, -20).p, 11390 - 177.6f * 20, 0.5f);
}

TEST(PropertyPlot, SamplingRule) {
    float x[calc::kPlotPoints];
    calc::sample_points(5, 90, x);
    EXPECT_FLOAT_EQ(x[0], 5);
    // The range is cut into 50 steps and sampled from its lower end: 5 + 49 * 85 / 50 = 88.3. The
    // upper end itself is therefore never a sample; the second range stops at 979, one step of 21
    // below 1000.
    EXPECT_NEAR(x[49], 88.3f, 1e-4f);
    calc::sample_points(-50, 1000, x);
    EXPECT_NEAR(x[49], 979, 1e-3f);
}

namespace {

// What a property field shows: kNotDefined, or a number that is finite and possible.
void expect_shown(const std::string& text, bool zero_allowed, const std::string& where) {
    if (text == calc::kNotDefined) return;
    // A field of asterisks cannot be converted, so stod throws and the test fails for that reason
    // as well.
    const double v = std::stod(text);
    EXPECT_TRUE(std::isfinite(v)) << where << ": " << text;
    EXPECT_TRUE(zero_allowed ? v >= 0.0 : v > 0.0) << where << ": " << text;
}

} // namespace

// Every substance of the liquid and gas panels, inside its range, at its ends, beyond them and
// down to just above 1 K: each property field shows a possible number or says it has none.
TEST(PropertyFields, EverySubstanceAtAndBeyondItsRangeShowsANumberOrSaysItHasNone) {
    calc::ThermoProps probe;
    int refused = 0;
    for (int row = 1; row <= int(calc::kThermoNames.size()); ++row) {
        // One evaluation at 300 K serves to learn the substance's range. Rows without data are
        // refused here and skipped.
        if (!calc::THERMO(row, 300.0f, probe)) continue;
        const float lo = probe.tmin, hi = probe.tmax;
        // The points are in degrees C: both ends, the middle, 100 below, 300 above, then -272,
        // which is 1.15 K and just passes the lower gate, and 1000.
        for (const float c : {lo, (lo + hi) / 2, hi, lo - 100.0f, hi + 300.0f, -272.0f, 1000.0f}) {
            // A fresh record for every point, because a call may leave fields untouched and an old
            // number would then be judged as a new one.
            calc::ThermoProps k;
            if (!calc::THERMO(row, c + 273.15f, k)) continue;
            const std::string where = std::string(calc::kThermoNames[size_t(row - 1)]) + " at " +
                                      std::to_string(c) + " C";
            for (const float v : {k.rho, k.cp, k.lam, k.visc, k.p})
                expect_shown(calc::shown_property("(E11.4)", v), false, where);
            // The heat of vaporisation may be 0, since that is the right answer above the critical
            // point. For the other five a zero means that there is no value.
            expect_shown(calc::shown_property("(E11.4)", k.r, true), true, where);
            refused += calc::shown_property("(E11.4)", k.visc) == calc::kNotDefined;
        }
    }
    // Without at least one refused viscosity the loop would never have reached the case it is
    // meant to cover.
    EXPECT_GT(refused, 0) << "near 1 K the viscosity correlations overflow";
    for (int row = 1; row <= int(calc::kGases.size()); ++row) {
        calc::GasProps k;
        // Here the temperatures are in kelvin. 2000 K lies beyond the gate that refused air at
        // 1800.5 K; refused points are skipped.
        for (const float t : {2.0f, 100.0f, 300.0f, 1000.0f, 2000.0f}) {
            if (!calc::TGAS(row, t, k)) continue;
            for (const float v : {k.rho, k.cp, k.lam, k.visc})
                expect_shown(calc::shown_property("(E11.4)", v), false,
                             std::string(calc::kGases[size_t(row - 1)].name) + " at " +
                                 std::to_string(t) + " K");
        }
    }
    // The one check: finite and within single precision, or no value.
    EXPECT_EQ(calc::shown("(E11.4)", 1.5f), " 0.1500E+01");
    EXPECT_EQ(calc::shown("(E11.4)", std::numeric_limits<float>::infinity()), calc::kNotDefined);
    // One format can take several values of different types; the number and the count are set side
    // by side in their own fields.
    EXPECT_EQ(calc::shown("(E11.4,I3)", 1.0f, 2), " 0.1000E+01  2");
    EXPECT_EQ(calc::shown("(E11.4)", std::nan("")), calc::kNotDefined);
    // 1e300 is a finite double, yet it exceeds the largest float, about 3.4e38, and so counts as
    // no value.
    EXPECT_EQ(calc::shown("(E11.4)", 1e300), calc::kNotDefined);
    // shown_property is stricter than shown: it also rejects negative numbers, and accepts zero
    // when the last argument is true.
    EXPECT_EQ(calc::shown_property("(E11.4)", -0.1f), calc::kNotDefined);
    EXPECT_EQ(calc::shown_property("(E11.4)", 0.0f, true), " 0.0000E+00");
}
