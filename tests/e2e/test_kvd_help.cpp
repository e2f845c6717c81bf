// The help text's recipe for a heated plate, run as a user would copy it into a command file:
// a uniform source of 1.2 W/m^3 in a plate of conductivity 0.6 W/m/K held at 0 at both ends
// gives T = x (1 - x) (q x (L - x) / 2k).
#include "kvd_folder.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdHelp = KvdFolder;

// The command lines of the recipe: the indented lines that follow its introduction.
std::string recipe() {
    const std::filesystem::path help =
        std::filesystem::path(KVD_PROGRAM).parent_path() / "FILES" / "$KORVID.TXT";
    std::ifstream in(help);
    std::string commands, line;
    bool in_recipe = false;
    while (std::getline(in, line)) {
        if (line.find("reaches T = x(1-x)") != std::string::npos) {
            in_recipe = true;
            continue;
        }
        if (!in_recipe) continue;
        if (line.rfind("     ", 0) != 0) break;
        commands += line.substr(5) + "\n";
    }
    return commands;
}

TEST_F(KvdHelp, TheHeatedPlateOfTheHelpReachesTheExactTemperature) {
    const std::string commands = recipe();
    ASSERT_NE(commands.find("OHMI:=1"), std::string::npos) << commands;
    ASSERT_NE(commands.find("SOLVE"), std::string::npos) << commands;
    // The largest difference from x (1 - x) over the nodes, and the value at x = 0.5.
    put("run.cmd", commands + "E:=0\nI:=0\n#LOOP NOD ND\nI:=I+1\n"
                              "E:=MAX(E,ABS(V2(LPU(1)+I)-XND(I)*(1-XND(I))))\n#LABEL NOD\n"
                              "T:=V2(LPU(1)+5)\nDISP XND(5),T,E\n");
    ASSERT_EQ(kvd("PLATE run.cmd"), 0) << text("kvd.log");
    const std::vector<std::string> x = lines_with("PLATE.DBG", " XND(5) =");
    const std::vector<std::string> t = lines_with("PLATE.DBG", " T =");
    const std::vector<std::string> e = lines_with("PLATE.DBG", " E =");
    ASSERT_EQ(t.size(), 1u) << text("PLATE.DBG");
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(std::stod(x[0].substr(9)), 0.5, 1e-6);
    EXPECT_NEAR(std::stod(t[0].substr(4)), 0.25, 1e-5);
    EXPECT_LT(std::stod(e[0].substr(4)), 1e-5);
}

} // namespace
