// The calculators on kvd's menu and the calculator buttons of the panels, picked as a user picks
// them in the real kvd: every one opens its dialog, and a coefficient computed by the ALPHA
// button of the real-constant editor reaches the recorded RCONST line.
#include "kvd_folder.hpp"

#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdDialogs = KvdFolder;

struct Calculator {
    const char* item; // the item's text in the Correlations menu
    int dialog;
};

const Calculator kCalculators[] = {
    {"Heat transfer coefficient (outer surface of 1D elements)", 142},
    {"Pressure drop in a pipe (Newtonian)", 150},
    {"Flowrate in a pipe (non-Newtonian)", 157},
    {"Flowrate in a pipe with porous filling", 160},
    {"ZETA-local loss coefficients of pressure in singularities of pipes", 152},
    {"Stresses in a pipe", 153},
    {"Geometry of aorta", 188},
    {"Pressure drop in multiple branching", 181},
    {"Liquids: Density,cp,k,viscosity,latent heat (temperature dependency)", 167},
    {"Liquid mixtures and solutions: Density,viscosity (mass fraction, temperature)", 174},
    {"Gases: Density,cp,k,viscosity (temperature dependency)", 176},
    {"Solids: Density,cp,k,latent heat,Young modulus, Poisson constant (temperature)", 175},
    {"Electric conductivities (temperature)", 177},
    {"Electric conductivities mixtures (mass fraction, temperature)", 178},
    {"Time decay of a tracer", 162},
    {"Attenuation of radiation", 163},
    {"Build-up factor", 171},
    {"Activity of source", 185},
};

// Each calculator of the menu, picked and closed with Esc, leaves its dialog's picture; no
// dialog is reported missing.
TEST_F(KvdDialogs, EveryCalculatorOfTheMenuOpens) {
    std::string script = "key ENTER\n";
    for (const Calculator& c : kCalculators)
        script += std::string("menu Correlations/") + c.item + "\ndialog esc\n";
    script += "line Q\nkey y\n";
    ASSERT_EQ(kvd("T", script), 0) << text("kvd.log");
    for (const Calculator& c : kCalculators)
        EXPECT_TRUE(exists("snap/dialog-" + std::to_string(c.dialog) + ".png")) << c.item;
    EXPECT_FALSE(holds("kvd.log", "NOT FOUND")) << text("kvd.log");
    EXPECT_FALSE(holds("snap/10.txt", "NOT FOUND")) << text("snap/10.txt");
    EXPECT_FALSE(holds("kvd.log", "skipped")) << text("kvd.log");
}

// The real-constant editor of the Properties menu: its ALPHA button opens the heat-transfer
// calculator; forced convection of water at 1 m/s across a 0.05 m tube gives 4857 W/m^2/K
// (Whitaker), which the editor shows in the pipe's ALPHA row and records with the group.
TEST_F(KvdDialogs, TheEditorsAlphaButtonHandsTheCoefficientToTheRecordedLine) {
    const std::string script = "key ENTER\n"
                               "line STATUS 1;\n"
                               "menu Properties/RCONST-modify real constants of elements\n"
                               "dialog select 1463=PIPE2D; 1440=1; press 1822\n"
                               "dialog press 1819; 1811=0.05; 1812=1; select 1807=WATER; press 1\n"
                               "dialog press 1\n"
                               "line Q\nkey y\n";
    ASSERT_EQ(kvd("T", script), 0) << text("kvd.log");
    EXPECT_TRUE(exists("snap/dialog-142.png"));
    EXPECT_TRUE(exists("snap/dialog-114.png"));
    const std::vector<std::string> recorded = lines_with("T.SES", "RCONST");
    ASSERT_EQ(recorded.size(), 1u) << text("T.SES");
    EXPECT_EQ(recorded[0].rfind("RCONST 1,PIPE2D,", 0), 0u) << recorded[0];
    EXPECT_NE(recorded[0].find(",0.486E+04"), std::string::npos) << recorded[0];
    EXPECT_FALSE(holds("snap/10.txt", "NOT FOUND")) << text("snap/10.txt");
}

} // namespace
