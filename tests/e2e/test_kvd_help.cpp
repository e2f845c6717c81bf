// The help on the user's road: HELP and SEARCH typed at kvd's prompt, read back from the search
// window's text; and the command lines the help text shows, run as a user would copy them into
// a command file.
#include "kvd_folder.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
using KvdHelp = KvdFolder;

std::filesystem::path installed(const std::string& name) {
    return std::filesystem::path(KVD_PROGRAM).parent_path() / "FILES" / name;
}

// The lines indented by five blanks that follow the first line of the help text holding the
// marker: a recipe of command lines.
std::string recipe(const std::string& marker) {
    std::ifstream in(installed("$KORVID.TXT"));
    std::string commands, line;
    bool in_recipe = false;
    while (std::getline(in, line)) {
        if (!in_recipe) {
            in_recipe = line.find(marker) != std::string::npos;
            continue;
        }
        if (line.rfind("     ", 0) != 0) break;
        commands += line.substr(5) + "\n";
    }
    return commands;
}

// Text rows of the search window in the layout kvd uses (a screen of 1280 x 1024 pixels).
int search_window_rows() {
    std::ifstream in(installed("$W1024.CFG"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("39 ", 0) != 0) continue;
        int x = 0, y = 0, w = 0, h = 0, rows = 0;
        std::getline(in, line);
        std::istringstream(line) >> x >> y >> w >> h >> rows;
        return rows;
    }
    return 0;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The page asked for starts at the top of the search window: the window's text (every row
// written since the page was cleared, wrapped rows counted) fits its rows, so nothing has left
// the top, and its first numbered line is the entry asked for. Bare HELP shows the topics, and
// SEARCH finds a text in any case.
TEST_F(KvdHelp, HelpAndSearchShowTheirPageFromTheTopOfTheWindow) {
    const int rows = search_window_rows();
    ASSERT_GT(rows, 0);
    const struct {
        const char* typed;
        const char* first; // what the first line of the page holds (in any case)
    } cases[] = {
        {"HELP VALUE", "'VALUE  'ASSIGN   - set a variable from the keyboard"},
        {"HELP NFCR", "'NFCR 'FCR 'BOUND 'PODMIN - boundary condition along a curve"},
        {"HELP", "'TOPICS   - the topics of this help"},
        {"HELP #ELSEIF", "'#ELSEIF   - further condition of a conditional block"},
        {"HELP SOLVE", "'SOLVE  'THERMA"},
        {"SEARCH hole", "HOLE"},
        // every element kind has its page, and so have the functions of a point
        {"HELP PIPE2D", "'PIPE2D   - element kind 1"},
        {"HELP PUMP", "'PUMP     - element kind 8"},
        {"HELP CYLINDER", "'CYLINDER - element kind 19"},
        {"HELP EPA", "'EPA   - an element parameter at a point"},
        {"SEARCH DP", "DP (THE PRESSURE DIFFERENCE"},
    };
    const std::regex numbered(R"(^ {0,7}\d+:(.*)$)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(dir_ / "H.SES");
        ASSERT_EQ(kvd("H", std::string("key ENTER\nline ") + c.typed + "\n"), 0) << text("kvd.log");
        const std::vector<std::string> window = lines("snap/39.txt");
        ASSERT_FALSE(window.empty());
        EXPECT_LE(int(window.size()), rows) << text("snap/39.txt");
        EXPECT_EQ(window.front().rfind(" Word ", 0), 0u);
        const auto first = std::find_if(window.begin(), window.end(), [&](const std::string& l) {
            return std::regex_match(l, numbered);
        });
        ASSERT_NE(first, window.end()) << text("snap/39.txt");
        EXPECT_NE(upper(*first).find(upper(c.first)), std::string::npos) << *first;
    }
}

// The examples of the control lines do what the help says of them: the loop body runs three
// times, and each pass takes one branch of the conditional.
TEST_F(KvdHelp, TheLoopAndConditionalOfTheHelpRunAsItSays) {
    const std::string commands = recipe("A loop whose body runs three times");
    ASSERT_NE(commands.find("#ELSEIF"), std::string::npos) << commands;
    put("run.cmd", commands);
    ASSERT_EQ(kvd("LOOP run.cmd"), 0) << text("kvd.log");
    std::vector<std::string> shown = lines_with("LOOP.DBG", " I =");
    const std::vector<std::string> a = lines_with("LOOP.DBG", " A =");
    shown.insert(shown.end(), a.begin(), a.end());
    EXPECT_EQ(shown, (std::vector<std::string>{" I =   1", " I =   2", " I =   3", " A =   1",
                                               " A =   2", " A =   3"}))
        << text("LOOP.DBG");
}

// What the help says of three commands in a command file holds: CTR k,m,c1,...,cm makes a
// contour (here the left edge, held at 100 by NFCT), a status from 21 to 50 makes a transfer
// condition towards TE of the real constants (the right edge gives heat to 20 C through alpha
// 10), and BOX's item is the box size as a fraction of the smallest element. A bar of length
// 1 m and conductivity 1 W/m/K: q = (100 - 20) / (L/k + 1/alpha), T(x) = 100 - q x / k.
TEST_F(KvdHelp, TheContourTransferAndBoxFormsOfTheHelpWorkAsItSays) {
    std::ifstream in(installed("$KORVID.TXT"));
    std::stringstream help;
    help << in.rdbuf();
    for (const char* said : {"CTR k,m,c1,...,cm", "21 to 50   a transfer (Robin) condition",
                             "the size of a box as a fraction of the"})
        EXPECT_NE(help.str().find(said), std::string::npos) << said;

    put("run.cmd", "ANALYS 1\nEGROUP 1,12,0,2,0\nMPROP 1,12,1,0,1,0,1,0\n"
                   "RCONST 1,12,1,0,20\nPT 1,0,0\nPT 2,1,0\nPT 3,1,0.5\nPT 4,0,0.5\n"
                   "SF4PT 1,1,2,3,4\nMSF 1,8,4,1,1,4,0\nCTR 1,1,4\nNFCT 1,TEMP,-1,100\n"
                   "NFCR 2,TEMP,21,10,10,10\nSOLVE 0,1,0,0,0,0,1\nBOX 0.3\n"
                   "S:=DOF(TEMP,2,1,0.25,0)\nM:=DOF(TEMP,2,0.5,0.25,0)\nDISP S,M\n");
    ASSERT_EQ(kvd("BAR run.cmd"), 0) << text("kvd.log");
    const double q = (100.0 - 20.0) / (1.0 / 1.0 + 1.0 / 10.0);
    const std::vector<std::string> s = lines_with("BAR.DBG", " S =");
    const std::vector<std::string> m = lines_with("BAR.DBG", " M =");
    ASSERT_EQ(s.size(), 1u) << text("BAR.DBG");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(std::stod(s[0].substr(4)), 100 - q, 1e-3);
    EXPECT_NEAR(std::stod(m[0].substr(4)), 100 - q / 2, 1e-3);
    // The elements are 0.125 m squares: boxes of 0.3 x 0.125 m along x and y.
    const std::vector<std::string> x = lines_with("BAR.DBG", " X:");
    const std::vector<std::string> y = lines_with("BAR.DBG", " Y:");
    ASSERT_EQ(x.size(), 1u) << text("BAR.DBG");
    ASSERT_EQ(y.size(), 1u);
    for (const std::string& axis : {x[0], y[0]}) {
        std::istringstream numbers(axis.substr(3));
        double count = 0, low = 0, size = 0;
        numbers >> count >> low >> size;
        EXPECT_NEAR(size, 0.3 * 0.125, 1e-5) << axis;
    }
}

// The help text's recipe for a heated plate: a uniform source of 1.2 W/m^3 in a plate of
// conductivity 0.6 W/m/K held at 0 at both ends gives T = x (1 - x) (q x (L - x) / 2k).
TEST_F(KvdHelp, TheHeatedPlateOfTheHelpReachesTheExactTemperature) {
    const std::string commands = recipe("reach T = x(1-x):");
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

namespace {

// A name that no help page goes by is said with the names spelt nearest to it; a search whose
// last page is shown waits for one key only, at its end line.
TEST_F(KvdHelp, ANameWithoutAPageIsSaidWithTheNearestNames) {
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"HELP WOM", " No help page is named WOM. Nearest names: ROM, MOM (HELP name shows "
                     "its page)"},
        {"HELP PIPE2E", " No help page is named PIPE2E. Nearest names: PIPE2D, PIPE, PIPE3D"},
        {"HELP QQQQQQQ", " No help page is named QQQQQQQ; HELP alone lists the topics, SEARCH "
                         "text finds a text in them."},
    };
    // The window wraps a long line where it ends: compared without the blanks and breaks.
    const auto unwrapped = [](std::string t) {
        std::erase_if(t, [](char ch) { return ch == ' ' || ch == '\n'; });
        return t;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::filesystem::remove_all(dir_ / "H.SES");
        ASSERT_EQ(kvd("H", std::string("key ENTER\nline ") + c.typed + "\n"), 0) << text("kvd.log");
        const std::string all = text("snap/39.txt");
        EXPECT_NE(unwrapped(all).find(unwrapped(c.said)), std::string::npos) << all;
    }
    // One page: shown, then the end line, with no pause between them.
    std::filesystem::remove_all(dir_ / "H.SES");
    ASSERT_EQ(kvd("H", "key ENTER\nline SEARCH octahedral\n"), 0) << text("kvd.log");
    const std::string page = text("snap/39.txt");
    EXPECT_EQ(page.find("Press any key to continue or Esc"), std::string::npos) << page;
    EXPECT_NE(page.find(" END-SEARCH. Press any key to continue..."), std::string::npos) << page;
}

// What the help says of the element stresses holds where they are read: GE2 of a stress says
// in its listing line that it shows the elements' means averaged at the nodes, and EPLIST's
// heading calls it the element's mean stress.
TEST_F(KvdHelp, TheContoursAndTheListOfAStressSayItIsTheElementsMean) {
    put("S.CMD", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\n"
                 "SF4PT 1,1,2,3,4\nMSF 1,2,2,1,1,4,0\n");
    std::filesystem::remove_all(dir_ / "H.SES");
    ASSERT_EQ(kvd("H", "key ENTER\nline F S.CMD,0\nline GE2 ESXX,0,0,0,0\nline EPLIST 1,4,1,ESXX\n"
                       "line Q\nkey Y\n"),
              0)
        << text("kvd.log");
    const std::string listing = text("H.DBG");
    for (const char* said :
         {" ESXX is the mean of each element, averaged at the nodes of the elements around them",
          "the element's mean stress"})
        EXPECT_NE(listing.find(said), std::string::npos) << said << "\n" << listing;
}

} // namespace
