// The calculator dialogs driven by scripted answers, one run per dialog: inputs typed and
// picked, results read back from the controls; their templates; pictures of a few of them.
#include "calc_fixture.hpp"

#include "calculators/calc_exchange.hpp"
#include "platform/fio/units.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace calc_test;

namespace {

// Pictures of the dialogs, to be looked at (see picture_folder).
std::string png(const std::string& name) {
    // The fixture takes an empty picture name to mean that no picture is wanted, so passing
    // png(...) is what turns saving on. The dialog is saved at the end of each run of the watched
    // resource, so a later run with the same name replaces the picture.
    return (korvid::test::picture_folder("calculators") / (name + ".png")).string();
}

std::string file_text(const std::string& path) {
    // A file that can't be opened reads as an empty text, so a save that wrote nothing shows up as
    // a failed comparison. The stream is in text mode, so a line end counts as one character in
    // the offsets used below.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The calculators keep some choices between openings, and several tests rely on that by running a
// dialog twice. Resetting before each test, but not between the runs inside one, keeps those
// choices from leaking into the next test.
class CalcDialog : public ::testing::Test {
  protected:
    void SetUp() override { calc::reset_kept_state(); }
};

} // namespace

// Registration comes first because the templates are looked up by resource number. A new dialog
// has to be added to this list by hand to be checked.
TEST(CalcTemplates, EveryDialogRegisteredAndSound) {
    calc::register_calculator_dialogs();
    for (int id : {150, 160, 157, 152, 153, 181, 162, 163, 171, 185,
                   188, 177, 178, 175, 176, 174, 167, 142, 138, 139}) {
        const auto t = rd::dialog_template(id);
        // A missing template must end the test here, since the next line dereferences it. The
        // message there takes element 0 of the list of complaints, which is evaluated only when
        // the expectation fails and the list is therefore not empty.
        ASSERT_TRUE(t) << id;
        EXPECT_TRUE(rd::check_template(*t).empty()) << id << ": " << rd::check_template(*t)[0];
    }
}

// insert returns false in its second member for a value already present, so a repeated menu text
// or a routine entered twice fails at the later entry. The texts are compared by content because
// the set holds strings.
TEST(CalcTemplates, MenuEntriesDistinct) {
    std::set<std::string> texts;
    std::set<void (*)(int32_t&)> routines;
    for (const calc::CalculatorEntry& e : calc::kCalculatorEntries) {
        EXPECT_TRUE(texts.insert(e.menu_text).second) << e.menu_text;
        EXPECT_TRUE(routines.insert(e.open).second) << e.menu_text;
    }
}

// The number 4711 stands for a resource with no dialog behind it. The name given by the caller
// appears in the console line, and an empty name must leave one blank between DIALOG and NOT, not
// two.
TEST(CalcTemplates, MissingResourceWritesTheConsoleLineAndOpensNothing) {
    rd::Dialog d;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(calc::open_calculator(d, 4711, "IDD_PRESSURE"));
    EXPECT_FALSE(calc::open_calculator(d, 4711, ""));
    // Text still held in a buffer when the capture ends would be missing from it, so the program's
    // own output units are flushed first and the C stream after them.
    korvid::fio::flush_all();
    std::fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " ERROR DIALOG IDD_PRESSURE NOT FOUND\n ERROR DIALOG NOT FOUND\n");
}

// The flowrate 1 is in litres per second: 0.001 m3/s through D = 0.05 gives u = 0.001 / (pi/4 *
// 0.0025) = 0.5093 m/s and, for water, Re = 1000 * 0.5093 * 0.05 / 0.001 = 25465. The wall stress
// follows from the drop as 631 * 0.05 / (4 * 10) = 0.789 Pa. Had the diameter 0.1 typed after the
// selection been used, the velocity would be a quarter of this.
TEST_F(CalcDialog, PipePressureDropOnSelection) {
    const Shown s = run_calculator(
        "dialog 1811=0.05; 1812=10; 1813=1; 1815=0; select 1807=WATER; 1811=0.1; esc", 150,
        calc::DPRES, {1794, 1867, 1816, 1838, 1840, 1841, 1839}, png("dialog-150"));
    EXPECT_EQ(s.text_of(1794), "  1000.");
    EXPECT_EQ(s.text_of(1867), "  0.001000");
    EXPECT_EQ(s.text_of(1816), " 0.631E+03"); // the later diameter waits for a selection
    EXPECT_EQ(s.text_of(1838), " 0.255E+05");
    EXPECT_EQ(s.text_of(1840), "      0.5093");
    EXPECT_EQ(s.text_of(1841), "      0.7892");
    EXPECT_EQ(s.text_of(1839), "       0.178");

    // Three selections in one run: glycerol, then AIR with the same inputs, then AIR once more
    // with the flowrate emptied. The last one still fills in the fluid's properties but has no
    // flow to compute with, so the Reynolds number must be the one left by the second selection.
    const Shown g = run_calculator("dialog 1811=0.05; 1812=1; 1813=1; select 1807=GLYCEROL 100%; "
                                   "select 1807=AIR; 1813=; select 1807=AIR; esc",
                                   150, calc::DPRES, {1794, 1867, 1838});
    // The box rounds the density to a whole number. The Reynolds number below shows the finer
    // value in use: 1474.279 * 0.000019 / (0.5093 * 0.05) is about 1.1.
    EXPECT_EQ(g.text_of(1794), "     1."); // AIR after the flowrate was cleared
    EXPECT_EQ(g.text_of(1867), "  0.000019");
    EXPECT_EQ(g.text_of(1838), "  1474.279"); // AIR's own laminar result, in fixed form
}

TEST_F(CalcDialog, PorousLayer) {
    // The ball diameter in 1819 is typed in millimetres and the flowrate in litres per second. The
    // Reynolds number uses the ball and the void fraction: 1000 * 0.5093 * 0.005 / 0.001 / (1 -
    // 0.4) = 4244, shown as 0.424E+04.
    const Shown s =
        run_calculator("dialog 1853=0.05; 1854=1; 1852=1; 1924=0.4; 1819=5; select 1847=WATER; esc",
                       160, calc::DPORES, {1848, 1849}, png("dialog-160"));
    EXPECT_EQ(s.text_of(1848), " 0.672E+06");
    EXPECT_EQ(s.text_of(1849), " 0.424E+04     v=  0.51[m/s]");
    const Shown f = run_calculator("dialog 1853=0.05; 1854=1; 1852=0.01; 1924=0.4; 1819=1; "
                                   "select 1847=WATER; esc",
                                   160, calc::DPORES, {1848, 1849});
    // With a hundredth of the flow and 1 mm balls, Re = 5.093 / 0.6 = 8.488, small enough for the
    // field to switch from the exponent form to the fixed one.
    EXPECT_EQ(f.text_of(1848), " 0.519E+04");
    EXPECT_EQ(f.text_of(1849), "     8.488     v= 0.005[m/s]");
    const Shown bad = run_calculator("dialog 1853=0.05; 1854=1; 1852=1; 1924=0.95; 1819=5; "
                                     "select 1847=WATER; esc",
                                     160, calc::DPORES, {1848, 1849, 1850});
    // A void fraction of 0.95 is outside the range of the correlation, which refuses 0.9 and
    // above. The message takes the place of the Reynolds number, the pressure drop keeps the dots
    // of the template, and the density is filled in all the same because the fluid was selected.
    EXPECT_EQ(bad.text_of(1849), "Invalid data for tube");
    EXPECT_EQ(bad.text_of(1848), "...........");
    EXPECT_EQ(bad.text_of(1850), "  1000.");
}

TEST_F(CalcDialog, NonNewtonianFlowKeepsTheModelBetweenOpenings) {
    // Without a model the computation is refused whatever the numbers are, so this run must come
    // first, while the kept state is fresh. Ending with esc gives status -1, and enter in the next
    // run gives 0.
    const Shown s = run_calculator("dialog 1839=0.05; 1840=1; 1841=100; 1812=0.001; esc", 157,
                                   calc::DFLOW, {1844});
    EXPECT_EQ(s.text_of(1844), " invalid params"); // no model chosen yet
    EXPECT_EQ(s.status, -1);

    const Shown h = run_calculator(
        "dialog 1839=0.05; 1840=1; 1841=100; 1811=0.625; 1812=0.001; 1813=1; press 1819; enter",
        157, calc::DFLOW, {1844, 1845, 1809, 1846, 1813}, png("dialog-157"));
    // The wall stress is 100 * 0.05 / (4 * 1) = 1.25 Pa, so a yield stress of 0.625 is half of it.
    // With n = 1 the Newtonian flow 0.01534 m3/s is then reduced by 1 - 4/3 * 0.5 + 0.5^4 / 3 =
    // 0.354, which gives 0.00543.
    EXPECT_EQ(h.text_of(1844), " 0.543E-02");
    EXPECT_EQ(h.text_of(1809), "K [Pa.s^n]=");
    EXPECT_EQ(h.text_of(1846), "Herschel Bulkley");
    EXPECT_TRUE(h.enabled.at(1813));
    EXPECT_EQ(h.status, 0);

    // Casson: the third field closes; the choice outlives the dialog.
    const Shown c = run_calculator("dialog 1839=0.05; 1840=1; 1841=100; 1811=0.625; "
                                   "1812=0.0316228; press 1820; esc",
                                   157, calc::DFLOW, {1844, 1845, 1813, 1810});
    // The Casson coefficient is the square root of a viscosity: 0.0316228 squared is 0.001 Pa.s,
    // the same fluid as above, yet the flow is much lower because this model treats the yield
    // stress differently.
    EXPECT_EQ(c.text_of(1844), " 0.728E-03");
    EXPECT_EQ(c.text_of(1845), " 0.371E+00");
    EXPECT_FALSE(c.enabled.at(1813));
    EXPECT_EQ(c.text_of(1810), ".........");
    // No model button is pressed here, so a result other than " invalid params" shows that Casson
    // was kept. The yield stress 1.3 is above the wall stress of 1.25 Pa, so nothing can flow.
    const Shown y = run_calculator("dialog 1839=0.05; 1840=1; 1841=100; 1812=0.001; 1811=1.3; esc",
                                   157, calc::DFLOW, {1844, 1845, 1808});
    EXPECT_EQ(y.text_of(1808), "Tau0 [Pa] ="); // each opening starts from the resource's texts
    EXPECT_EQ(y.text_of(1844), "T0>Twall");
    EXPECT_EQ(y.text_of(1845), " 0.000E+00"); // no flow
}

TEST_F(CalcDialog, LocalLossTransferAndCancel) {
    // Control 1 is the OK button, and it is what hands the coefficient over to CalcExchange. An
    // elbow needs only the bend radius and the pipe diameter, so the third field is closed and the
    // first is relabelled R.
    const Shown e = run_calculator("dialog press 1354; 1811=0.1; 1812=0.05; press 1", 152,
                                   calc::RZETA, {1816, 1818, 1808, 1812, 1813}, png("dialog-152"));
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.text_of(1816), "   0.148");
    EXPECT_EQ(e.text_of(1818), "Elbow");
    EXPECT_EQ(e.text_of(1808), "R [m]=");
    EXPECT_FALSE(e.enabled.at(1813));
    // The exchange record holds the unrounded coefficient, while the dialog shows three decimals
    // of it.
    EXPECT_NEAR(calc::CalcExchange.zeta, 0.1485f, 1e-4f);

    const Shown t =
        run_calculator("dialog press 1819; 1811=1; 1813=1; esc", 152, calc::RZETA, {1816});
    // The 0.05 typed into 1812 in the previous opening plays no part here, so the T-pipe lacks its
    // second area. Leaving with esc must not touch the coefficient already handed over, or the
    // caller would lose the elbow's value.
    EXPECT_EQ(t.status, -1);
    EXPECT_EQ(t.text_of(1816), "Invalid parameters"); // S2 missing
    EXPECT_NEAR(calc::CalcExchange.zeta, 0.1485f, 1e-4f);

    // The T-pipe stays chosen for the next opening.
    const Shown n = run_calculator("dialog 1811=1; 1812=1; esc", 152, calc::RZETA, {1816, 1818});
    EXPECT_EQ(n.text_of(1816), "   0.320");
    EXPECT_EQ(n.text_of(1818), "Parameters");
}

TEST_F(CalcDialog, PipeStressFromThePipePanelsValues) {
    // Opened before any pipe has been put in the exchange record, the dialog shows zeros and
    // leaves the dots of the template where a stress would stand, since there is no wall area to
    // divide by.
    const Shown z = run_calculator("dialog esc", 153, calc::RSTRESS, {1839, 1844, 1842});
    EXPECT_EQ(z.text_of(1839), "     0.0000");
    EXPECT_EQ(z.text_of(1844), " 0.000E+00");
    EXPECT_EQ(z.text_of(1842), "............");

    // These fields are how the pipe panel passes its values: the dialog reads them when it opens.
    // They stay set for the last run of this test too, which types only what it changes.
    calc::CalcExchange.pipeDiameter = 0.1f;
    calc::CalcExchange.pipeWallThickness = 0.005f;
    calc::CalcExchange.pipeAxialForce = 1000;
    calc::CalcExchange.pipeBendingMoment = 100;
    calc::CalcExchange.pipeTransverseForce = 1000;
    const Shown s = run_calculator("dialog 1844=5E5; esc", 153, calc::RSTRESS,
                                   {1839, 1842, 1845, 1846}, png("dialog-153"));
    EXPECT_EQ(s.text_of(1839), "     0.1000");
    // The wall area is pi/4 * (0.11^2 - 0.1^2) = 0.0016493 m2, so 1000 N gives 0.606 MPa. The
    // shear stress is twice the mean one for a thin wall, hence about 1.21 MPa from the same
    // force.
    EXPECT_EQ(s.text_of(1842), " Sigma-axial [MPa]= 0.606E+00");
    EXPECT_EQ(s.text_of(1845), " Sigma-bending [MPa]= 0.241E+01");
    EXPECT_EQ(s.text_of(1846), " Tau [MPa]= 0.121E+01");
    const Shown k =
        run_calculator("dialog 1841=2000; 1840=0; 1841=3000; esc", 153, calc::RSTRESS, {1842});
    // The line belongs to the force of 2000 N: 2000 / 0.0016493 = 1.21 MPa. The 3000 N typed after
    // the wall thickness became 0 would have given 1.82 if it had been computed.
    EXPECT_EQ(k.text_of(1842), " Sigma-axial [MPa]= 0.121E+01"); // s = 0 kept the last line
}

TEST_F(CalcDialog, BranchingComputesSavesAndReloads) {
    // The data file is written under FILES in the current folder, so the test works in a folder of
    // its own. The same folder must serve both runs below, as the second one reads what the first
    // one saved.
    TempFolder folder("branch", true);
    const std::string level = "2009=0.001; 2010=1000; 1819=0.001; 2011=1; 1953=0.05; 1961=0.03; "
                              "1969=1; 1977=1; 1985=1; 1993=0; ";
    int drawn = 0;
    const Shown s = run_calculator(
        "dialog " + level + "press 2012; press 2013; press 2022; enter", 181,
        [&](int32_t& st) {
            calc::DBRANCH(st);
            // The pixels are counted after the dialog has returned but still inside the run, while
            // the graphs window opened for it exists. Once run_calculator is back there is nothing
            // to count.
            drawn = graph_pixels(11); // the levels' curve, over the total's without a bed
            ws::save_window_image(21, png("graph-branch"));
        },
        {2014, 2001, 2027, 1954}, png("dialog-181"));
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.text_of(2014), "     25469.6");
    EXPECT_EQ(s.text_of(2001), "       377.2");
    EXPECT_EQ(s.text_of(2027), "         377.");
    EXPECT_FALSE(s.enabled.at(1954)); // level 2 is beyond N
    EXPECT_GT(drawn, 20);
    const std::string saved = file_text("FILES/$BRANCH.TXT");
    // The first line holds three numbers of 11 characters, the number of levels in 4 and the line
    // end, 38 characters in all; the 11 after them are the first number of the second line.
    EXPECT_EQ(saved.substr(0, 49), " 0.1000E-02 0.1000E-02 0.1000E+04   1\n 0.0000E+00") << saved;

    // Reopened, the saved values come back with four decimals; 12 levels save as 8.
    const Shown r = run_calculator("dialog 2011=12; press 2013; esc", 181, calc::DBRANCH,
                                   {1953, 2011, 2009, 1960});
    EXPECT_EQ(r.text_of(1953), "    0.0500");
    EXPECT_EQ(r.text_of(2009), " 0.100E-02");
    // Button 2013 writes the file at once, so the save holds although the dialog is then
    // cancelled. Status -1 tells the caller only how the dialog was left.
    EXPECT_EQ(r.status, -1);
    // Offset 33 is just past the three 11-character numbers, where the 4-character number of
    // levels begins.
    EXPECT_EQ(file_text("FILES/$BRANCH.TXT").substr(33, 4), "   8");
}

// The second level of two, as a user fills it in after raising the number of levels, and again
// after its data went through the data file (written in E11.4, read back free-form, shown in
// F10.4 and read from the fields): its pressure drop is the one the level's arithmetic gives,
// 1622.98 Pa in single and in double precision.
TEST_F(CalcDialog, BranchingSecondLevelTakesTheTypedValues) {
    TempFolder folder("branch2", true);
    // One set of expectations serves both runs, so typed values and values read back from the file
    // must lead to the same digits. The second level carries half of the 0.002 m3/s, and the total
    // is the sum of the two drops: 1328.4 + 1623.0 = 2951.4, shown as 2951.
    const auto expect_levels = [](const Shown& s) {
        EXPECT_EQ(s.text_of(2001), "      1328.4");
        EXPECT_EQ(s.text_of(2002), "      1623.0");
        EXPECT_EQ(s.text_of(2027), "        2951.");
        EXPECT_EQ(s.text_of(2015), "     42449.3");
    };
    // The fields of the second level are closed while N is 1. The script therefore raises N and
    // presses 2012 before it types into 1954 and the fields after it, then presses 2012 again to
    // compute with them.
    expect_levels(run_calculator(
        "dialog 2009=0.001; 2010=1000; 1819=0.002; 2011=1; 1953=0.05; 1961=0.03; 1969=1; "
        "1977=1; 1985=1; 1993=0; press 2012; 2011=2; press 2012; 1954=0.03; 1962=0.02; "
        "1970=0.5; 1978=0.5; 1986=1; 1994=0; press 2012; press 2013; enter",
        181, calc::DBRANCH, {2001, 2002, 2027, 2015}));
    // Nothing is typed here, so each input comes from the file saved by the run above. The same
    // folder object must still be alive.
    expect_levels(
        run_calculator("dialog press 2012; enter", 181, calc::DBRANCH, {2001, 2002, 2027, 2015}));
}

// In a problem's folder without FILES the calculator opens all the same and computes; only
// saving its data is refused, with a line on the console.
TEST_F(CalcDialog, BranchingWithoutFilesFolderOpensAndRefusesToSave) {
    TempFolder folder("branch_nofiles", false);
    ::testing::internal::CaptureStdout();
    const Shown s = run_calculator("dialog 2009=0.001; 2010=1000; 1819=0.001; 2011=1; 1953=0.05; "
                                   "1961=0.03; 1969=1; 1977=1; 1985=1; 1993=0; press 2012; "
                                   "press 2013; enter",
                                   181, calc::DBRANCH, {2001});
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.text_of(2001), "       377.2");
    EXPECT_NE(console.find("Data not saved: cannot open"), std::string::npos) << console;
    // The calculator must not create the folder by itself; a refused save leaves the problem's
    // folder as it was and does not change the status of OK.
    EXPECT_FALSE(std::filesystem::exists("FILES"));
}

TEST_F(CalcDialog, DecayOfATracer) {
    // Field 1812 takes hours and 1811 days. Six hours are one half-life of Tc99m, hence 50 %.
    const Shown s = run_calculator("dialog select 1856=Tc99m; 1812=6; esc", 162, calc::DECAY,
                                   {1858, 1857}, png("dialog-162"));
    EXPECT_EQ(s.text_of(1858), "T1/2=       6.0 hours");
    EXPECT_EQ(s.text_of(1857), "Relative activity      50.0 %");
    const Shown n = run_calculator("dialog 1811=1; 1812=-30; select 1856=I131; esc", 162,
                                   calc::DECAY, {1858, 1857});
    EXPECT_EQ(n.text_of(1858), "T1/2=     193.7 hours");
    // One day and -30 hours add up to -6 hours, for which nothing is computed. The 100 % is
    // therefore left from the moment the day was typed, before any nuclide was picked, when the
    // slow default applied; I131 after 24 hours would show about 91.8 %.
    EXPECT_EQ(n.text_of(1857), "Relative activity     100.0 %"); // from days = 1 before -30
    const Shown a = run_calculator("dialog 1811=3650; esc", 162, calc::DECAY, {1858, 1857});
    EXPECT_EQ(a.text_of(1858), "T1/2= 3784320.0 hours"); // nothing chosen: Am241
    // 3650 days are 87600 hours, or 0.02315 half-lives of 3784320 hours, and 0.5^0.02315 = 0.984.
    // The Tc99m and I131 picked in the earlier openings are not kept by this dialog.
    EXPECT_EQ(a.text_of(1857), "Relative activity      98.4 %");
}

TEST_F(CalcDialog, AttenuationKeepsSourceAndMaterialBetweenOpenings) {
    int drawn = 0;
    const Shown s = run_calculator(
        "dialog 1811=0.05; select 1808=LEAD; select 1807=Cs137; press 1875; esc", 163,
        [&](int32_t& st) {
            calc::DATTEN(st);
            drawn = graph_pixels(12);
        },
        {1859, 1858}, png("dialog-163"));
    // The relative attenuation is exp(-coefficient * thickness): 129 * 0.05 = 6.4 leaves about 0.2
    // %.
    EXPECT_EQ(s.text_of(1859), "Linear atten.coef. 0.129E+03 [1/m]");
    EXPECT_EQ(s.text_of(1858), "Relative attenuation       0.2 %");
    EXPECT_GT(drawn, 20);
    // Only the thickness is typed, so a result for lead and Cs137 shows that both were kept. It
    // agrees with the first run: 0.05 m is five layers of 0.01 m, and 0.276^5 is about 0.0016.
    const Shown k = run_calculator("dialog 1811=0.01; esc", 163, calc::DATTEN, {1858});
    EXPECT_EQ(k.text_of(1858), "Relative attenuation      27.6 %");
}

TEST_F(CalcDialog, BuildupFactor) {
    const Shown s = run_calculator(
        "dialog select 1883=Cs137; select 1884=WATER; 1880=2; press 1882; press 1885; esc", 171,
        calc::DBUILD, {1881, 1879});
    EXPECT_EQ(s.text_of(1881), "a=     1.288   b=     0.148");
    // The value follows from the two coefficients above it as 1 + a * x * exp(b * x): with x = 2
    // this is 1 + 1.288 * 2 * exp(0.296) = 4.463.
    EXPECT_EQ(s.text_of(1879), "Buid up factor Bpti=     4.463");
}

TEST_F(CalcDialog, ActivityEstimateAndItsAuxiliaryDialogs) {
    // Each line of the script answers one dialog. Button 1875 opens the attenuation dialog from
    // inside this one, and the second line answers it before the first goes on to its esc. The
    // recorded texts are those of resource 185 only, so the inner dialog can't overwrite them.
    const Shown s = run_calculator("dialog 2039=10; press 1875; esc\n"
                                   "dialog select 1807=Co60; select 1808=CONCRETE; 1811=0.1; esc\n",
                                   185, calc::DACTIVITY, {2045, 2028}, png("dialog-185"));
    EXPECT_EQ(s.text_of(2045), "     37.275");
    EXPECT_EQ(s.text_of(2028), "  0.302E+08");
    EXPECT_NEAR(calc::atten_kept.energy, 1.25f, 1e-6f); // the attenuation dialog ran inside
    const Shown z = run_calculator("dialog 2029=0; esc", 185, calc::DACTIVITY, {2045, 2028});
    // A zero in 2029 leaves no result to show: one field is emptied and the other says so, instead
    // of keeping the numbers of the previous opening.
    EXPECT_EQ(z.text_of(2045), "");
    EXPECT_EQ(z.text_of(2028), " not defined");
}

TEST_F(CalcDialog, AortaGeometrySavedOnOk) {
    TempFolder folder("aorta", true);
    const Shown s = run_calculator("dialog 2065=2; 2068=10; 2069=90; 2073=0.1; enter", 188,
                                   calc::DAORTAG, {2071, 2072, 2066}, png("dialog-188"));
    EXPECT_EQ(s.text_of(2071), " H*=      0.8304 [mm] thickness (opened ring)");
    EXPECT_EQ(s.text_of(2072), " ro*=     19.5848 [mm] outer radius (opened ring)");
    const std::string saved = file_text("FILES/$AORTAG.DAT");
    // Two numbers of 13 characters each; the first is the thickness 2 typed into 2065.
    EXPECT_EQ(saved.substr(0, 26), "  0.20000E+01  0.00000E+00") << saved;

    // Cancel writes nothing; a file of three numbers fills H, RHO and M only.
    std::ofstream("FILES/$AORTAG.DAT") << "3, 1.06\n2.5\n";
    // The stream above is a temporary, so it is closed, and the file complete, before the dialog
    // opens and reads it. Commas and line ends both separate its numbers.
    const Shown r = run_calculator("dialog 2067=2.12; 2066=1.06; esc", 188, calc::DAORTAG,
                                   {2065, 2068, 2073, 2072});
    EXPECT_EQ(r.text_of(2065), "         3.0000");
    EXPECT_EQ(r.text_of(2068), "        10.0000");
    // This field is worked out from the two typed ones: 2.12 / 1.06 = 2.
    EXPECT_EQ(r.text_of(2073), "      0.20000E+01");
    EXPECT_EQ(file_text("FILES/$AORTAG.DAT"), "3, 1.06\n2.5\n");
}

TEST_F(CalcDialog, ElectricConductivityAndItsPlot) {
    int drawn = 0;
    const Shown s = run_calculator(
        "dialog select 1914=water; press 1917; esc", 177,
        [&](int32_t& st) {
            calc::DELEC(st);
            drawn = graph_pixels(12);
        },
        {1916, 1918}, png("dialog-177"));
    EXPECT_EQ(s.text_of(1916), "   5.0 ,   90.0");
    EXPECT_EQ(s.text_of(1918), " 0.4030E-01");
    EXPECT_GT(drawn, 20);
    // A constant conductivity draws nothing.
    const Shown y = run_calculator("dialog select 1914=yolk eggs; press 1917; esc", 177,
                                   [&](int32_t& st) {
                                       calc::DELEC(st);
                                       drawn = graph_pixels(12);
                                   },
                                   {1918});
    EXPECT_EQ(y.text_of(1918), " 0.2400E+00");
    // Each run opens the graphs window anew, so the curve of water can't be counted here, and the
    // second routine sets the counter again, so 0 is a measured value.
    EXPECT_EQ(drawn, 0);
}

TEST_F(CalcDialog, MixtureConductivity) {
    const Shown s =
        run_calculator("dialog select 1919=starch+water; press 1920; select 1919=NaCl+water; esc",
                       178, calc::DELEMIX, {1921, 1922, 1925});
    // The second mixture has no data. The message says so, while the conductivity still shows the
    // number left from starch+water.
    EXPECT_EQ(s.text_of(1922), "PROPERTIES NOT DEFINED");
    EXPECT_EQ(s.text_of(1921), " 0.2932E-01");
    EXPECT_EQ(s.text_of(1925), "   0.0 ,   45.0");
}

TEST_F(CalcDialog, SolidProperties) {
    const Shown s =
        run_calculator("dialog select 1894=steel 0.5% C; press 1900; select 1894=Ni; esc", 175,
                       calc::DSOLID, {1902, 1895, 1897, 1903, 1905, 1914, 1911}, png("dialog-175"));
    // Selecting nickel, which has no data, changes the message but clears none of the numbers: the
    // density 7840 and the values after it are still those of the steel.
    EXPECT_EQ(s.text_of(1902), "PROPERTIES NOT DEFINED YET");
    EXPECT_EQ(s.text_of(1895), " 0.7840E+04");
    EXPECT_EQ(s.text_of(1897), " 0.4969E+02");
    EXPECT_EQ(s.text_of(1903), " 0.2000E+12");
    EXPECT_EQ(s.text_of(1905), "     0.2900");
    EXPECT_EQ(s.text_of(1914), "  1100.0000");
    EXPECT_EQ(s.text_of(1911), "        0.0");
}

TEST_F(CalcDialog, GasProperties) {
    const Shown s =
        run_calculator("dialog 1911=20; select 1913=air; press 1903; 1911=2000; esc", 176,
                       calc::DGAS, {1912, 1907, 1908, 1909, 1910}, png("dialog-176"));
    // 2000 C is refused: the fields show the last plot point (979 C).
    EXPECT_EQ(s.text_of(1912), " -50.0 , 1000.0");
    // The air was first computed at 20 C, but the plot steps the temperature through its range and
    // leaves its last point in the fields. The density falls with absolute temperature: 1.187 *
    // 293 / 1252 is about 0.278.
    EXPECT_EQ(s.text_of(1907), " 0.2774E+00");
    const Shown a =
        run_calculator("dialog select 1913=air; esc", 176, calc::DGAS, {1907, 1908, 1909, 1910});
    // Neither the plot's last temperature nor the refused 2000 C carries over to this opening: the
    // density is again that of air near room temperature.
    EXPECT_EQ(a.text_of(1907), " 0.1187E+01");
    EXPECT_EQ(a.text_of(1908), " 0.1010E+04");
    EXPECT_EQ(a.text_of(1909), " 0.2583E-01");
    EXPECT_EQ(a.text_of(1910), " 0.1828E-04");
}

TEST_F(CalcDialog, SolutionViscosityAndDensity) {
    const Shown s = run_calculator(
        "dialog select 1886=GLYCERIN+WATER; 1887=50; press 1890; select 1886=NaCl+WATER; esc", 174,
        calc::DGLY, {1891, 1892, 1893, 1894}, png("dialog-174"));
    // As with the solids, a solution without data changes only the message; the viscosity and
    // density still belong to the glycerin solution.
    EXPECT_EQ(s.text_of(1894), "PROPERTIES NOT DEFINED YET");
    EXPECT_EQ(s.text_of(1893), "W-range:   0.0 ,  100.0");
    EXPECT_EQ(s.text_of(1891), " 0.6042E-02");
    EXPECT_EQ(s.text_of(1892), " 0.1128E+04");
}

TEST_F(CalcDialog, ThermodynamicPanelRelabelsForPolymerMelts) {
    const Shown p = run_calculator("dialog select 1865=polyethylene; 1866=200; esc", 167,
                                   calc::DTHERMO, {1876, 1877, 1862, 1863});
    // A melt is described by a power law, so two rows change meaning together: 1862 then holds K
    // and 1863 holds n. The labels must change with the numbers, or K would be read as a
    // viscosity.
    EXPECT_EQ(p.text_of(1876), "K-consistency coef. [Pa.s^n]     =");
    EXPECT_EQ(p.text_of(1877), "n-flow behavior index [-]        =");
    EXPECT_EQ(p.text_of(1862), " 0.1760E+05");
    EXPECT_EQ(p.text_of(1863), " 0.4208E+00");
    int drawn = 0;
    const Shown w = run_calculator(
        "dialog select 1865=polyethylene; select 1865=water; press 1868; select 1865=oil; esc", 167,
        [&](int32_t& st) {
            calc::DTHERMO(st);
            drawn = graph_pixels(12);
            ws::save_window_image(21, png("graph-thermo"));
        },
        {1874, 1876, 1877, 1859, 1864}, png("dialog-167"));
    EXPECT_EQ(w.text_of(1874), "PROPERTIES NOT DEFINED");
    // The polymer was selected first on purpose: moving on to water has to bring the usual labels
    // back. Oil has no data, so it changes the message and leaves water's labels and numbers.
    EXPECT_EQ(w.text_of(1876), "viscosity [Pa.s]      =");
    EXPECT_EQ(w.text_of(1877), "pressure of saturated vapour [Pa]=");
    EXPECT_EQ(w.text_of(1859), " 0.1032E+04");
    EXPECT_EQ(w.text_of(1864), " 0.2486E+07");
    EXPECT_GT(drawn, 20);
    // Just above 1 K the correlations give an infinite viscosity and a negative conductivity:
    // those fields say so; the others keep their numbers.
    const Shown cold = run_calculator("dialog select 1865=water; 1866=-272; esc", 167,
                                      calc::DTHERMO, {1859, 1861, 1862});
    // -272 C is 1.15 K, still above absolute zero, so the temperature itself is accepted and each
    // field is judged by its own result.
    EXPECT_EQ(cold.text_of(1861), calc::kNotDefined);
    EXPECT_EQ(cold.text_of(1862), calc::kNotDefined);
    EXPECT_NE(cold.text_of(1859), calc::kNotDefined);
}

namespace {

// A calculator, the base answers that make it compute, the input fields to push to their
// extremes and the fields that show its results.
struct Sweep {
    // The resource number must be that of the dialog which `open` shows, since the fixture records
    // texts for that resource only. The base answers carry no leading "dialog" and no closing
    // semicolon, because the loop adds both.
    int resource;
    void (*open)(int32_t&);
    const char* base;
    std::vector<int> inputs, results;
};

} // namespace

// Every calculator with typed inputs, each input at 0, below 0, tiny and huge, the others as
// the base answers leave them: a result field shows a number, a message or NOT DEFINED, never
// something that is not a number, and shows it whole in its box.
TEST_F(CalcDialog, EveryCalculatorShowsNumbersOrSaysSoAtExtremeInputs) {
    const Sweep sweeps[] = {
        {150,
         calc::DPRES,
         "1811=0.05; 1812=10; 1813=1; 1815=0; select 1807=WATER",
         {1811, 1812, 1813, 1815},
         {1816, 1838, 1840, 1841, 1839}},
        {160,
         calc::DPORES,
         "1853=0.05; 1854=1; 1852=1; 1924=0.4; 1819=5; select 1847=WATER",
         {1853, 1854, 1852, 1924, 1819},
         {1848, 1849}},
        {162, calc::DECAY, "select 1856=Tc99m; 1812=6", {1811, 1812}, {1858, 1857}},
        {163, calc::DATTEN, "1811=0.05; select 1808=LEAD; select 1807=Cs137", {1811}, {1859, 1858}},
        {171,
         calc::DBUILD,
         "select 1883=Cs137; select 1884=WATER; 1880=2; press 1882",
         {1880},
         {1881, 1879}},
        {176, calc::DGAS, "select 1913=air; 1911=20", {1911}, {1907, 1908, 1909, 1910}},
        {178,
         calc::DELEMIX,
         "select 1919=starch+water; 1923=20; 1924=30",
         {1923, 1924},
         {1921, 1922, 1925}},
        {174,
         calc::DGLY,
         "select 1886=GLYCERIN+WATER; 1887=50; 1888=20",
         {1887, 1888},
         {1891, 1892, 1893, 1894}},
        {167,
         calc::DTHERMO,
         "select 1865=water; 1866=20",
         {1866},
         {1859, 1860, 1861, 1862, 1863, 1864, 1874}},
    };
    // The extreme value is typed last, so it overrides the base answer for that field and meets a
    // dialog that has already computed. One dialog run is made for each input and value, 19 inputs
    // times 5 values. The kept state is not reset between them, which is why the base answers
    // select their materials again each time.
    for (const Sweep& s : sweeps)
        for (const int input : s.inputs)
            for (const char* v : {"0", "-1", "1E-30", "1E30", "-272.9"}) {
                const std::string script = std::string("dialog ") + s.base + "; " +
                                           std::to_string(input) + "=" + v + "; esc";
                const Shown r = run_calculator(script, s.resource, s.open, s.results);
                for (const int id : s.results) {
                    // The search is for a part of the text, so a message shown in a result field
                    // must not contain these letters inside a word either.
                    const std::string t = r.text_of(id);
                    for (const char* bad : {"nan", "NaN", "inf", "Inf", "INF"})
                        EXPECT_EQ(t.find(bad), std::string::npos) << script << ": " << id;
                }
                // This covers the texts cut off anywhere in the dialog, not just in the result
                // fields. The message takes the first of them and is evaluated only on failure,
                // when there is one.
                EXPECT_TRUE(r.clipped.empty()) << script << ": " << r.clipped.front();
            }
}
