// What a person meets in kvd's windows, run headless as a scripted session: the model window
// fitted to models of any size at one scale, a message of the library's File menu on a line of
// its own with the prompt below it, the Help menu, the end of a help page, F4 without step
// files, and the texts of the graphics windows in their snapshots.
#include "../e2e/kvd_folder.hpp"
#include "../e2e/picture_pixels.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using korvid::e2e::KvdFolder;
namespace e2e = korvid::e2e;
using KvdWindows = KvdFolder;

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// A circle of radius r about (cx, cy) with a corner keypoint that makes the model long or tall:
// typed at the prompt, each line ended by ';'. The circle's curves are drawn in green.
std::string circle_session(double cx, double cy, double r, double far_x, double far_y) {
    return "key ENTER\nline PT 1," + number(cx) + "," + number(cy) + ",0;\nline PT 2," +
           number(cx + r) + "," + number(cy) + ",0;\nline PT 3," + number(far_x) + "," +
           number(far_y) + ",0;\nline CIRCLE 1,1,2,8,0;\nline Q\nkey y\n";
}

} // namespace

// The model window fits models from 0.15 m to 3 km across, long, tall and round, at one scale:
// the circle of the model is drawn as wide as it is high, and the model fills the picture.
TEST_F(KvdWindows, TheModelWindowFitsTheModelAtOneScale) {
    const korvid::winshell::Rgb green = korvid::winshell::palette_rgb(2);
    for (double size : {0.15, 300.0, 3000.0})
        for (double stretch : {0.0, 4.0, -4.0}) {
            const double r = size / 2, cx = 0.3 * size, cy = -0.2 * size;
            // The far corner of a long model lies to the right, of a tall one above.
            const double fx = stretch > 0 ? cx + stretch * r : cx,
                         fy = stretch < 0 ? cy - stretch * r : cy;
            SCOPED_TRACE(number(size) + " m, stretched " + number(stretch));
            ASSERT_EQ(kvd("T", circle_session(cx, cy, r, fx, fy)), 0) << text("kvd.log");
            const e2e::Picture p = e2e::read_picture((dir_ / "snap/20.png").string());
            ASSERT_FALSE(p.empty());
            const e2e::Box circle = e2e::colour_box(p, green);
            ASSERT_FALSE(circle.empty());
            EXPECT_LE(std::abs(circle.width() - circle.height()), 2)
                << circle.width() << " x " << circle.height();
            // Fitted: the whole model (the circle and the corner, 5 radii one way) takes more
            // than half the picture along one axis.
            const double wide = circle.width() * (stretch > 0 ? 2.5 : 1.0);
            const double high = circle.height() * (stretch < 0 ? 2.5 : 1.0);
            EXPECT_TRUE(wide > p.width / 2.0 || high > p.height / 2.0)
                << wide << " x " << high << " in " << p.width << " x " << p.height;
        }
}

// File / Print picked while a line is being typed: the message stands on a line of its own and
// the prompt comes again below it, with what had been typed; the line then runs whole.
TEST_F(KvdWindows, AMessageOfTheFileMenuStandsOnItsOwnLine) {
    ASSERT_EQ(kvd("T", "key ENTER\nkey A\nmenu File/Print active window as a bitmap\n"
                       "line :=2\nline DISP A\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> console = lines("snap/10.txt");
    const std::string message =
        " No printer: window printed into " + (dir_ / "WINDOW10.PDF").string();
    const auto at = std::find(console.begin(), console.end(), message);
    ASSERT_NE(at, console.end()) << text("snap/10.txt");
    ASSERT_NE(at, console.begin());
    EXPECT_EQ(*(at - 1), " >A");
    ASSERT_NE(at + 1, console.end());
    EXPECT_EQ(*(at + 1), " >A:=2");
    EXPECT_TRUE(holds("T.DBG", " A =   2")) << text("T.DBG");
}

// The Help menu asks for the keyword on the console and shows its entry; the line typed before
// goes on below. A topic opens the help text at the topic. Each shows one page, which the key
// of its end line closes.
TEST_F(KvdWindows, TheHelpMenuAsksAndTheTypedLineGoesOn) {
    ASSERT_EQ(kvd("T",
                  "key ENTER\nkey B\nmenu Help/HELP-help text on a command keyword\n"
                  "line NFCR\nkey ESC\nline :=7\n"
                  "menu Help/MESH-meshing curves, surfaces, volumes and regions; merging nodes\n"
                  "key ESC\n"
                  "line DISP B\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> console = lines("snap/10.txt");
    const auto asked =
        std::find(console.begin(), console.end(), " HELP on the keyword (Enter: the topics)>NFCR");
    ASSERT_NE(asked, console.end()) << text("snap/10.txt");
    EXPECT_EQ(*(asked - 1), " >B");
    EXPECT_EQ(*(asked + 1), " >B:=7");
    EXPECT_TRUE(holds("T.DBG", " B =   7")) << text("T.DBG");
    EXPECT_EQ(text("kvd.log").find("KORVID_INPUT"), std::string::npos) << text("kvd.log");
}

// Esc at a help page ends the pages; the end line then takes one more key, which closes the
// help and is not the first key of the next command line. HELP SOLVE has more than one page
// (SOLVED and SOLVEP are forms of other commands).
TEST_F(KvdWindows, TheKeyThatClosesTheHelpIsNotTyped) {
    ASSERT_EQ(kvd("T", "key ENTER\nline HELP SOLVE\nkey ESC\nkey x\nline EGROUP 1,12,1,2,0;\n"
                       "line Q\nkey y\n"),
              0)
        << text("kvd.log");
    EXPECT_TRUE(holds("T.SES", "\nEGROUP 1,12,1,2,0")) << text("T.SES");
    EXPECT_FALSE(holds("T.SES", "GROUP 1,12,1,2,0\n")) << "an E taken by the help";
}

// F4 in a folder without step files says so in the message window instead of an empty list.
TEST_F(KvdWindows, F4WithoutStepFilesSaysSo) {
    ASSERT_EQ(kvd("T", "key ENTER\nkey F4\nline Q\nkey y\n"), 0) << text("kvd.log");
    std::string shown;
    for (const std::string& l : lines("snap/40.txt")) shown += l + " ";
    EXPECT_NE(shown.find("No help files *.HLP in the working folder or in its FILES"),
              std::string::npos)
        << shown;
    // With a step file in the folder the file dialog offers it, and its steps show.
    put("TOUR.HLP", ":a tour\nStep 1: type PT 1,0,0,0;\n");
    ASSERT_EQ(kvd("U", "key ENTER\nkey F4\ndialog 1574=TOUR.HLP; press 1\nkey F5\nline Q\n"
                       "key y\n"),
              0);
    shown.clear();
    for (const std::string& l : lines("snap/40.txt")) shown += l + " ";
    EXPECT_NE(shown.find("Step 1: type PT 1,0,0,0;"), std::string::npos) << shown;
}

// The snapshots hold the texts the windows show: the listing window's lines (drawn as
// graphics) and the model window's scale labels and captions, as well as written text.
TEST_F(KvdWindows, SnapshotsHoldTheTextsOfTheGraphicsWindows) {
    put("run.cmd", "A:=1\nB:=2\nDISP A,B\nREM the end\n");
    ASSERT_EQ(kvd("T", "key ENTER\nline F run.cmd\nline Q\nkey y\n"), 0) << text("kvd.log");
    const std::vector<std::string> listing = lines("snap/30.txt");
    const std::vector<std::string> dbg = lines("T.DBG");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front(), "There are " + std::string(dbg.size() < 10 ? "   " : "  ") +
                                   std::to_string(dbg.size()) + " lines in DBG file");
    for (size_t i = 0; i < dbg.size(); ++i) {
        std::string l = dbg[i];
        l.erase(l.find_last_not_of(' ') + 1);
        char n[24];
        std::snprintf(n, sizeof n, "%3zu", i + 1);
        EXPECT_NE(std::find(listing.begin(), listing.end(), std::string(n) + " " + l),
                  listing.end())
            << l;
    }
    // The model window's captions and its scale labels, a line for each row of them.
    const std::vector<std::string> model = lines("snap/20.txt");
    const auto starts = [&](const std::string& head) {
        return std::any_of(model.begin(), model.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(starts("X") && starts("Y")) << text("snap/20.txt");
    EXPECT_TRUE(starts("   0")) << text("snap/20.txt");
}

// The contour picture of a 5:1 fin in the status window at its first size: its legend's labels
// and its scale's labels each stand clear of one another (rows too low for a label of their own
// share one), the key's top and bottom labelled.
TEST_F(KvdWindows, ThePicturesLabelsOfASmallWindowNeverOverlap) {
    ASSERT_EQ(kvd("FIN", "key ENTER\nline ANALYS 1;\nline EGROUP 1,12;\nline PT 1,0,0;\n"
                         "line PT 2,5,0;\nline PT 3,5,1;\nline PT 4,0,1;\nline SF4PT 1,1,2,3,4;\n"
                         "line MSF 1,20,4,1,1,4,0;\nline GRAPH 1,1,0,0,0,0,0,-1,1,0,X,Y;\n"
                         "line Q\nkey Y\n"),
              0)
        << text("kvd.log");
    const e2e::Picture p = e2e::read_picture((dir_ / "snap/21.png").string());
    ASSERT_FALSE(p.empty());
    const std::string font = "T'SMALL FONTS'H12B";
    const int height = 12;
    std::vector<int> rows;
    for (int i = 1; i <= 10; ++i) {
        // The ten levels of -1..1: -0.8, -0.6, ... 1.0, as the key writes them.
        char t[32];
        std::snprintf(t, sizeof t, "%.5E", -1.0 + 0.2 * i);
        std::string s = t; // d.ddddde+xx
        const bool negative = s[0] == '-';
        const std::string digits = s.substr(negative ? 1 : 0);
        const int exp = std::atoi(digits.c_str() + 8) + 1;
        char key[32];
        std::snprintf(key, sizeof key, "%s0.%c%c%c%c%cE%c%02d", negative ? "-" : "", digits[0],
                      digits[2], digits[3], digits[4], digits[5], exp < 0 ? '-' : '+',
                      std::abs(exp));
        for (const auto& [x, y] : e2e::find_text(p, font, 0, key)) rows.push_back(y);
    }
    // A label found inside a longer one ("0.2..." in "-0.2...") stands on the same row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    ASSERT_GE(rows.size(), 3u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i] - rows[i - 1], height) << i;
}
