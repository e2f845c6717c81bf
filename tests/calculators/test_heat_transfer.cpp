// Heat-transfer coefficient calculator: correlations against textbook values, the cases as the
// dialog evaluates them, the dialog's event routine, scripted runs and the pipe panel's buttons.
#include "calculators/calc_exchange.hpp"
#include "calculators/calc_support.hpp"
#include "calculators/heat_transfer_calculator.hpp"
#include "calculators/heat_transfer_correlations.hpp"
#include "test_tomography_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace calc = korvid::calculators;
using namespace heat_tomo_test;
using calc::CalcExchange;

// ---- correlations ---------------------------------------------------------------------------

TEST(HeatCorrelations, NusseltNumbersAgreeWithTextbookValues) {
    // The number is computed while the table is built, so the loop only compares; the text names
    // the row that failed.
    struct Case {
        const char* what;
        float nu;
        double expected;
    };
    const Case cases[] = {
        // Dittus-Boelter, heating: 0.023 Re^0.8 Pr^0.4
        {"Dittus-Boelter Re=1e5 Pr=0.7", calc::nusselt_annulus(1e5f, 0.7f), 199.42},
        // Churchill and Chu, horizontal cylinder (their constant 0.559; here 0.56)
        {"Churchill-Chu cylinder Ra=1e6 Pr=0.7", calc::nusselt_horizontal_cylinder(1e6f, 0.7f),
         14.51},
        // Churchill and Chu, vertical plate, laminar form; 1e4 still belongs to it
        {"Churchill-Chu wall Ra=1e4 Pr=0.7", calc::nusselt_vertical_wall(1e4f, 0.7f), 5.814},
        {"Churchill-Chu wall Ra=698 Pr=0.7", calc::nusselt_vertical_wall(698.3f, 0.7f), 3.319},
        // 0.59 Ra^1/4 up to and including 1e9, then 0.1 Ra^1/3
        {"wall Ra=1e9", calc::nusselt_vertical_wall(1e9f, 0.7f), 0.59 * 177.8279},
        {"wall Ra=1e10", calc::nusselt_vertical_wall(1e10f, 0.7f), 0.1 * 2154.4},
        // Whitaker, cylinder in cross flow (without the viscosity ratio)
        {"Whitaker Re=5e4 Pr=6.087", calc::nusselt_cross_flow(5e4f, 6.087f), 351.9},
    };
    // The tolerance is relative, 0.2 percent of the expected value: about 0.4 for 199.42 but only
    // 0.007 for 3.319. A fixed one would be too loose for the small numbers.
    for (const Case& c : cases) EXPECT_NEAR(c.nu, c.expected, 2e-3 * c.expected) << c.what;
}

TEST(HeatCorrelations, MaterialRowsByExactText) {
    EXPECT_FLOAT_EQ(calc::heat_material("AIR").rho, 1.1f);
    EXPECT_FLOAT_EQ(calc::heat_material("Crude OIL   ").visc, 0.128f); // trailing blanks
    EXPECT_FLOAT_EQ(calc::heat_material("COPPER").lam, 398);
    // Letter case counts; any text of no row is water.
    for (const char* water : {"WATER", "crude oil", "", "MERCURY"}) {
        // The fallback returns a complete water row, so a misspelt name raises no error and yields
        // density 1000 and conductivity 0.69.
        const calc::HeatMaterial m = calc::heat_material(water);
        EXPECT_FLOAT_EQ(m.rho, 1000) << water;
        EXPECT_FLOAT_EQ(m.lam, 0.69f) << water;
    }
    // The count and the mixed-case spelling are pinned together, because the lookup accepts a name
    // only as it stands in this list: "crude oil" above already falls through to water.
    EXPECT_EQ(calc::kHeatMaterialNames.size(), 14u);
    EXPECT_EQ(calc::kHeatMaterialNames[4], "Crude OIL");
}

TEST(HeatCorrelations, CasesAcceptAndRefuseAsTheirGuardsSay) {
    const calc::HeatMaterial water = calc::heat_material("WATER");
    const calc::HeatMaterial air = calc::heat_material("AIR");
    const calc::HeatMaterial wool = calc::heat_material("WOOL GLASS");
    const calc::HeatMaterial steam = calc::heat_material("STEAM");
    // What p1 to p3 mean depends on hcase: diameter and velocity for 1, two diameters and velocity
    // for 2, height and two temperatures for 3, thickness alone for 6, two temperatures for 7.
    struct Case {
        const char* what;
        int32_t hcase;
        calc::HeatMaterial m;
        float p1, p2, p3;
        double alpha; // < 0: refused
    };
    // The annulus works with the gap, 0.04 - 0.02 = 0.02 m, so swapping the diameters changes
    // nothing and equal ones leave no length to divide by. Radiation between 100 and 20 degrees
    // matches 5.67e-8 * (373^2 + 293^2) * (373 + 293) = 8.495. The thickness 1e-45 is not zero,
    // yet 0.04 divided by it is far beyond the largest float, so a test for zero alone would let
    // it through.
    const Case cases[] = {
        {"forced cylinder, water", 1, water, 0.05f, 1, 0, 4857},
        {"forced cylinder, no velocity", 1, water, 0.05f, 0, 0, -1},
        {"annulus", 2, water, 0.02f, 0.04f, 1,
         0.023 * std::pow(2e4, 0.8) * std::pow(6.087, 0.4) * 0.69 / 0.02},
        {"annulus, swapped diameters", 2, water, 0.04f, 0.02f, 1,
         0.023 * std::pow(2e4, 0.8) * std::pow(6.087, 0.4) * 0.69 / 0.02},
        {"annulus, no gap", 2, water, 0.03f, 0.03f, 1, -1},
        {"annulus, no velocity", 2, water, 0.02f, 0.04f, 0, -1},
        {"wall, air, turbulent", 3, air, 1, 20, 80, 4.35},
        {"wall, air, swapped temperatures", 3, air, 1, 80, 20, 4.35},
        {"wall, equal temperatures", 3, air, 1, 20, 20, -1},
        {"wall, no height", 3, air, 0, 20, 80, -1},
        {"insulation, wool glass", 6, wool, 0.1f, 0, 0, 0.4},
        {"insulation, no thickness", 6, wool, 0, 0, 0, -1},
        {"radiation 100/20", 7, wool, 100, 20, 0, 8.495},
        {"radiation, equal temperatures", 7, wool, 0, 0, 0, -1},
        {"steam condensation (density raised to 900)", 5, steam, 1, 100, 90, 1625.6},
        {"condensation, equal temperatures", 5, steam, 1, 100, 100, -1},
        // A coefficient beyond the single-precision range is not handed on.
        {"insulation, thickness underflows", 6, wool, 1e-45f, 0, 0, -1},
        {"no case", 0, water, 1, 1, 1, -1},
    };
    for (const Case& c : cases) {
        const calc::HeatTransfer h = calc::heat_transfer(c.hcase, c.m, c.p1, c.p2, c.p3);
        EXPECT_EQ(h.accepted, c.alpha >= 0) << c.what;
        // A refused row has no reference value; its negative alpha is only a marker and must not
        // reach the comparison.
        if (c.alpha >= 0) {
            EXPECT_NEAR(h.alpha, c.alpha, 2e-3 * c.alpha) << c.what;
        }
    }
    // A height of 0.01 m and a difference of 10 degrees bring Ra down to 698.3, the argument used
    // in the Nusselt test above. Its 3.319 becomes a coefficient through conductivity over height:
    // 3.319 * 0.027 / 0.01 = 8.96.
    const calc::HeatTransfer small = calc::heat_transfer(3, air, 0.01f, 20, 30);
    EXPECT_NEAR(small.Ra, 698.3, 1.0); // the laminar branch
    EXPECT_NEAR(small.alpha, 3.319 * 0.027 / 0.01, 0.01);
    // Condensation lifts the density of steam to 900 but leaves water at 1000, so the value acts
    // as a lower bound and not as a replacement.
    EXPECT_FLOAT_EQ(calc::heat_transfer(5, steam, 1, 100, 90).rho, 900);
    EXPECT_FLOAT_EQ(calc::heat_transfer(5, water, 1, 100, 90).rho, 1000);
}

// ---- the dialog's event routine -------------------------------------------------------------

class HeatDialog : public ::testing::Test {
  protected:
    // ALFSEL and CalcExchange are globals that outlive a dialog, so without the reset a test would
    // start with the case and results of the one before. Registration comes first because init is
    // given nothing but the dialog's number. A failed init ends the test before its body runs.
    void SetUp() override {
        calc::register_heat_transfer_dialog();
        ASSERT_TRUE(d.init(calc::kHeatTransferDialog));
        calc::ALFSEL = 0;
        CalcExchange = {};
    }
    void press(int id) { calc::WALFA(d, id, rd::Event::Clicked); }
    // The text has to be set before the event is sent, since the event carries no material name
    // and the routine can only find it in the control.
    void pick(const char* material) {
        d.set_text(1807, material);
        calc::WALFA(d, 1807, rd::Event::SelectionChanged);
    }
    // Only trailing blanks go. The leading ones belong to the number's field width, which is why
    // the expected texts below begin with blanks.
    std::string shown(int id) const { return trimmed(d.text(id)); }
    rd::Dialog d;
};

// The check returns the list of violations, so an empty result means that the template passed.
TEST_F(HeatDialog, TemplateKeepsTheLayerInvariants) {
    EXPECT_TRUE(rd::check_template(calc::heat_transfer_template()).empty());
}

TEST_F(HeatDialog, CaseButtonPreparesTheParameterAreaOnly) {
    press(1819);
    EXPECT_EQ(calc::ALFSEL, 1);
    EXPECT_EQ(d.text(1808), "D [m]=");
    // A cylinder in forced flow needs two inputs, so the third label is blanked and its field,
    // 1813, is disabled. Natural convection below needs three and enables it again; insulation
    // needs one and disables 1812 as well.
    EXPECT_EQ(d.text(1810), "         ");
    EXPECT_TRUE(d.enabled(1812));
    EXPECT_FALSE(d.enabled(1813));
    EXPECT_EQ(d.text(1818), "Forced conv.-cylinder");
    press(1814);
    EXPECT_EQ(d.text(1809), "Twall  [C]=");
    EXPECT_EQ(d.text(1818), "Natural conv.cyl.");
    EXPECT_TRUE(d.enabled(1813));
    press(1354);
    EXPECT_FALSE(d.enabled(1812));
    EXPECT_EQ(d.text(1818), "Insullation");
    // Nothing computed.
    EXPECT_EQ(d.text(1816), "...........");
    // A case button only sets the selection and the labels. The computation waits for a material
    // to be picked, so nothing is handed over yet.
    EXPECT_EQ(CalcExchange.ALFCASE, 0);
}

TEST_F(HeatDialog, PickWithoutCaseShowsOnlyTheProperties) {
    pick("AIR");
    EXPECT_EQ(d.text(1794), "     1.               "); // F7.0 of 1.1, 22 characters
    EXPECT_EQ(shown(1049), "  1006.");
    EXPECT_EQ(shown(1793), "   0.027");
    EXPECT_EQ(d.text(1816), "...........");
    EXPECT_EQ(d.text(1821), ".................");
    EXPECT_EQ(CalcExchange.ALFCASE, 0);
    // The material properties are stored even though no case is selected; ALFCASE staying 0 is
    // what tells a caller that there is no coefficient.
    EXPECT_FLOAT_EQ(CalcExchange.MATVISC, 1.9e-5f);
    pick("no such material");
    EXPECT_EQ(shown(1794), "  1000.");
    EXPECT_EQ(shown(1793), "   0.690");
}

TEST_F(HeatDialog, PickComputesShowsAndKeepsTheLastAcceptedCoefficient) {
    press(1819);
    d.set_text(1811, "0.05");
    d.set_text(1812, "1 m/s");     // what follows the number is ignored
    d.set_text(1813, "rubbish 7"); // disabled and read all the same
    pick("WATER");
    EXPECT_EQ(CalcExchange.ALFCASE, 1);
    EXPECT_NEAR(CalcExchange.ALFVAL, 4857, 5);
    // Re = 1000 * 1 * 0.05 / 0.001 = 50000, with the density and viscosity of water and the two
    // values typed above.
    EXPECT_EQ(d.text(1821), "Re= 0.500E+05 Pr=  6.1");
    EXPECT_EQ(shown(1816), " 0.486E+04");

    // Refused after accepted: the note and ALFVAL stay, ALFCASE drops to 0.
    d.set_text(1812, "");
    // The emptied field counts as no velocity, which the cylinder case refuses. ALFVAL alone
    // therefore does not prove a valid result; ALFCASE must be read with it.
    pick("WATER");
    EXPECT_EQ(CalcExchange.ALFCASE, 0);
    EXPECT_NEAR(CalcExchange.ALFVAL, 4857, 5);
    EXPECT_EQ(d.text(1816), "ALPHA cannot be computed");
    EXPECT_EQ(d.text(1821), "Re= 0.500E+05 Pr=  6.1");

    // A Prandtl number too wide for F5.1 shows asterisks; the coefficient is still computed.
    d.set_text(1812, "1");
    pick("Crude OIL");
    EXPECT_EQ(CalcExchange.ALFCASE, 1);
    // "Re=" and its ten-character number fill positions 0 to 12, so the Prandtl part starts at 13:
    // four characters of label and five of number. F5.1 can hold at most 999.9.
    EXPECT_EQ(d.text(1821).substr(13, 9), " Pr=*****");
}

TEST_F(HeatDialog, CondensationRaisesTheStoredDensityNotTheShownOne) {
    press(1353);
    d.set_text(1811, "1");
    d.set_text(1812, "100");
    d.set_text(1813, "90");
    pick("STEAM");
    EXPECT_EQ(CalcExchange.ALFCASE, 5);
    // The raised density goes to the exchange record while the field on screen keeps the table
    // value, formatted without decimals as "     1.". Code that reads MATRHO after a condensation
    // case gets 900.
    EXPECT_FLOAT_EQ(CalcExchange.MATRHO, 900);
    EXPECT_EQ(shown(1794), "     1.");
    EXPECT_EQ(trimmed(d.text(1821)), "Condensation steam");
    press(1355); // a case button computes nothing: the earlier case stays handed over
    EXPECT_EQ(CalcExchange.ALFCASE, 5);
}

// ---- scripted runs --------------------------------------------------------------------------

TEST(HeatCalculatorRun, TransferCancelAndTransferWithoutComputation) {
    // iret is the status that RALFA must report, 0 for a transfer and -1 for a cancel; alfcase is
    // the case left in the exchange record afterwards.
    struct Run {
        const char* what;
        const char* script;
        int32_t iret;
        int32_t alfcase;
    };
    // The two middle rows show why a caller needs both values. A cancel clears a case that was
    // already computed, and a transfer without computation still reports status 0, with case 0 as
    // the only sign that nothing was calculated.
    const Run runs[] = {
        {"radiation, transfer", "dialog press 1355; 1811=100; 1812=20; select 1807=AIR; press 1\n",
         0, 7},
        {"computed, then cancelled", "dialog press 1354; 1811=0.1; select 1807=ASBEST; esc\n", -1,
         0},
        {"transfer before any computation", "dialog press 1\n", 0, 0},
        {"no answers: cancelled", "", -1, 0},
    };
    for (const Run& r : runs) {
        calc::register_heat_transfer_dialog();
        calc::ALFSEL = 0;
        CalcExchange = {};
        // 99 is none of the expected results, so a run in which RALFA never writes its status
        // fails.
        int32_t iret = 99;
        run_program("heat", r.script, [&] { calc::RALFA(iret); });
        EXPECT_EQ(iret, r.iret) << r.what;
        EXPECT_EQ(CalcExchange.ALFCASE, r.alfcase) << r.what;
    }
    // The picture of the first run was replaced by the later ones; run the radiation case again
    // for the record.
    calc::ALFSEL = 0;
    int32_t iret = 99;
    run_program("heat", "dialog press 1355; 1811=100; 1812=20; select 1807=AIR; press 1\n",
                [&] { calc::RALFA(iret); });
    EXPECT_NEAR(CalcExchange.ALFVAL, 8.495, 0.01);
    EXPECT_TRUE(fs::exists(picture_folder("heat") / "dialog-142.png"));
}

// The refusal and a coefficient, each shown whole in the coefficient's box with the dialog's font.
TEST(HeatCalculatorRun, CoefficientAndRefusalFitTheirBox) {
    // Each script ends with esc, because only the text on screen matters here and not the
    // handover. The first leaves 1812 empty to provoke the refusal.
    const struct {
        const char* script;
        const char* shown;
    } runs[] = {
        {"dialog press 1819; 1811=0.05; 1812=; select 1807=WATER; esc\n",
         "ALPHA cannot be computed"},
        {"dialog press 1819; 1811=0.05; 1812=1; select 1807=WATER; esc\n", " 0.486E+04"},
    };
    for (const auto& r : runs) {
        calc::register_heat_transfer_dialog();
        calc::ALFSEL = 0;
        CalcExchange = {};
        std::string shown;
        // The list starts with an entry so that a run in which no dialog reaches the observer
        // fails instead of passing with an empty list.
        std::vector<std::string> clipped{"no dialog ran"};
        // The observer keeps references to shown and clipped, which live for one pass of the loop.
        // It is removed right after the run so that no later dialog writes to variables that are
        // gone.
        calc::testing::set_dialog_observer([&](const rd::Dialog& d) {
            shown = trimmed(d.text(1816));
            clipped = d.clipped_texts();
        });
        int32_t iret = 0;
        run_program("heat-box", r.script, [&] { calc::RALFA(iret); });
        calc::testing::set_dialog_observer({});
        EXPECT_EQ(shown, r.shown);
        // front() is evaluated only when the expectation fails, and then the list has an entry; on
        // an empty list the call would be undefined.
        EXPECT_TRUE(clipped.empty()) << clipped.front();
    }
}

TEST(HeatCalculatorRun, SelectedCaseOutlivesTheDialog) {
    calc::register_heat_transfer_dialog();
    calc::ALFSEL = 0;
    CalcExchange = {};
    int32_t iret = 99;
    // Each script line answers one of the two RALFA calls. The first selects insulation and leaves
    // with button 2; the second presses no case button, so its case 6 can only come from ALFSEL,
    // which the first dialog left set. The coefficient is 0.76 / 0.1 = 7.6.
    run_program("heat-again",
                "dialog press 1354; press 2\ndialog 1811=0.1; select 1807=GLASS; press 1\n", [&] {
                    calc::RALFA(iret);
                    calc::RALFA(iret);
                });
    EXPECT_EQ(iret, 0);
    EXPECT_EQ(CalcExchange.ALFCASE, 6);
    EXPECT_NEAR(CalcExchange.ALFVAL, 7.6, 1e-4);
}

// ---- the pipe element panel's buttons -------------------------------------------------------

constexpr int kPanel = 9156;

// The fakes receive nothing but a status to fill in, so each table row passes its wishes to them
// through these variables.
int32_t g_alpha_status, g_alpha_case, g_zeta_status;
// The case and the value are written even when the status reports a cancel. A panel that copied
// without checking the status would then show 8.5 and be caught.
void fake_alpha(int32_t& s) {
    s = g_alpha_status;
    CalcExchange.ALFCASE = g_alpha_case;
    CalcExchange.ALFVAL = 8.5f;
}
// With 99 the caller's variable keeps what it held before the call, so the panel has to start it
// with a value that does not read as success.
void fake_zeta(int32_t& s) {
    if (g_zeta_status != 99) s = g_zeta_status; // 99: no dialog, the status stays unwritten
}
void fake_stress(int32_t& s) { s = 0; }

TEST(HeatPipePanel, ButtonsCopyOnlyWhatTheirCalculatorHandsOver) {
    using K = rd::ControlKind;
    // Field 1152 receives alpha and 1220 receives zeta. Control numbers belong to one dialog only:
    // 1807 is a button here but the material list in the heat-transfer dialog.
    rd::register_dialog({kPanel,
                         "PIPE2D or PIPE3D (modify element parameters)",
                         200,
                         60,
                         "MS Sans Serif",
                         8,
                         {{K::Edit, 1152, "", 5, 5, 60, 12},
                          {K::Edit, 1220, "", 5, 20, 60, 12},
                          {K::Button, 1805, "&ALPHA-heat transfer", 80, 5, 90, 14},
                          {K::Button, 1807, "&ZETA-friction losses", 80, 20, 90, 14},
                          {K::Button, 1806, "&STRESS", 80, 35, 90, 14}}});
    const calc::PipePanelCalculators fakes{fake_alpha, fake_zeta, fake_stress};
    struct Case {
        const char* what;
        int button;
        int32_t alpha_status, alpha_case, zeta_status;
        const char* alpha_field;
        const char* zeta_field;
    };
    // Alpha is copied only with status 0 and a case other than 0. Zeta depends on the status
    // alone, so the zero in the freshly cleared record is written as 0.000E+00. Copied numbers are
    // padded with blanks to 20 characters.
    const Case cases[] = {
        {"alpha handed over", 1805, 0, 7, 0, " 0.850E+01          ", "old"},
        {"alpha without a case", 1805, 0, 0, 0, "old", "old"},
        {"alpha cancelled", 1805, -1, 7, 0, "old", "old"},
        {"zeta handed over", 1807, 0, 0, 0, "old", " 0.000E+00          "},
        {"zeta cancelled", 1807, 0, 0, -1, "old", "old"},
        {"zeta without its dialog", 1807, 0, 0, 99, "old", "old"},
        {"stress changes nothing", 1806, 0, 7, 0, "old", "old"},
        {"another control", 1152, 0, 7, 0, "old", "old"},
    };
    for (const Case& c : cases) {
        // A new panel for each row, with both fields set to "old", makes a wrong write to either
        // field visible, including one left over from the previous row.
        rd::Dialog panel;
        ASSERT_TRUE(panel.init(kPanel));
        panel.set_text(1152, "old");
        panel.set_text(1220, "old");
        CalcExchange = {};
        g_alpha_status = c.alpha_status, g_alpha_case = c.alpha_case;
        g_zeta_status = c.zeta_status;
        calc::pipe_panel_calculator(panel, c.button, fakes);
        EXPECT_EQ(panel.text(1152), c.alpha_field) << c.what;
        EXPECT_EQ(panel.text(1220), c.zeta_field) << c.what;
    }
}

} // namespace
