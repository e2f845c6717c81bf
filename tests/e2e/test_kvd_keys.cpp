// Keys pressed while kvd runs a console program are that program's: Esc typed while a solve or a
// box run goes on stops it after its step (or element), is said on the console and in the
// listing, and the model comes back as the program left it; the keys it never read, and the
// lines typed for kvd's prompt, still reach kvd afterwards.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace korvid::e2e;

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class KvdKeys : public Kvd {
  protected:
    // kvd on a new problem with the typed script, its own standard input silent (no key can come
    // from there); a kvd that waited for ever would end with status 124.
    int session(const std::string& problem, const std::string& script) {
        put("input.txt", "key ENTER\n" + script);
        const std::string cmd =
            "cd '" + dir_.string() +
            "' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "
            "KORVID_SNAPSHOTS=snap KORVID_INPUT=input.txt timeout 120 '" KVD_PROGRAM "' " +
            problem + " < /dev/null > kvd.log 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The value that DISP wrote for a name into the listing (" NAME = value"), NaN when none.
    double shown(const std::string& listing, const std::string& name) const {
        double v = std::nan("");
        const std::string head = " " + name + " = ";
        for (const std::string& l : lines(listing))
            if (l.rfind(head, 0) == 0) v = std::strtod(l.c_str() + head.size(), nullptr);
        return v;
    }
};

// A unit square of 2 x 2 plane heat elements, transient, held at 1 on one edge and 0 on the
// opposite one, asked for 50 steps of 0.1 s: Esc typed while it runs stops it after step 1.
TEST_F(KvdKeys, EscTypedWhileASolveRunsStopsItAfterItsStep) {
    const std::string model = "ANALYS 1\nEGROUP 1,12,1,2,0,0,0\nMPROP 1,12,1,0,1,0,1,0\n"
                              "PT 1,0,0\nPT 2,1,0\nPT 3,1,1\nPT 4,0,1\nSF4PT 1,1,2,3,4\n"
                              "MSF 1,2,2,1,1,4,0\nNFCR 1,1,-1,1,1,1\nNFCR 3,1,-1,0,0,0\n";
    put("model.cmd", model);
    ASSERT_EQ(session("P", "line FILE model.cmd,0\nline SOLVE 0,50,0.1,0,0,0,1,0,0,0,0\nkey ESC\n"
                           "line DISP TIME\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> console = lines("snap/10.txt");
    EXPECT_TRUE(holds(console, " BEGIN TIME STEP=   1 TIME CALCULATED= 0.100E+00"))
        << text("snap/10.txt");
    EXPECT_FALSE(holds(console, " BEGIN TIME STEP=   2 TIME CALCULATED= 0.200E+00"));
    EXPECT_TRUE(holds(console, " Exit from KALVEN, writing $KALVEN.BIN"));
    for (const char* where : {"snap/10.txt", "P.DBG"})
        EXPECT_TRUE(holds(lines(where), "Interrupted by Esc.")) << where << "\n" << text(where);
    // The model read back is the one of step 1: its time is one step of 0.1 s on from 0, and
    // the line typed after the key reached kvd's prompt.
    EXPECT_NEAR(shown("P.DBG", "TIME"), 0.1, 1e-6) << text("P.DBG");
    // Only the initial block and step 1 reached the results file.
    int blocks = 0;
    for (const std::string& l : lines("P.OUT")) blocks += l.find("(time") != std::string::npos;
    EXPECT_EQ(blocks, 2) << text("P.OUT");
}

// A 2 x 2 square of 4 x 4 elements 1 thick, boxed with a ratio of 0.1: boxes of 0.05 x 0.05 x
// 0.1 over the elements' extent widened by 0.1 % on each side, 40 along x and y and 10 along z.
// Esc typed while it runs stops the entry pass after element 1, whose 10 x 10 x 10 boxes alone
// are entered; the grid is written back all the same.
// The keys typed after Esc are not BRAXEL's to read: they reach kvd's prompt as typed.
TEST_F(KvdKeys, EscTypedWhileABoxRunsStopsItAfterItsElementAndTheOtherKeysReachKvd) {
    const std::string model = "ANALYS 1\nEGROUP 1,12,0,2\n"
                              "PT 1,-1,-1\nPT 2,1,-1\nPT 3,1,1\nPT 4,-1,1\nSF4PT 1,1,2,3,4\n"
                              "MSF 1,4,4,1,1,4,0\nHH(1):=1\nA:=7\n";
    put("model.cmd", model);
    ASSERT_EQ(session("B", "line FILE model.cmd,0\nline BOX 0.1\nkey ESC\n"
                           "key D\nkey I\nkey S\nkey P\nkey SPACE\nkey A\nkey ENTER\n"),
              0)
        << text("kvd.log");
    for (const char* where : {"snap/10.txt", "B.DBG"})
        EXPECT_TRUE(holds(lines(where), "Interrupted by Esc.")) << where << "\n" << text(where);
    EXPECT_TRUE(holds(lines("snap/10.txt"), " Exit from BRAXEL")) << text("snap/10.txt");
    EXPECT_TRUE(lines_with("snap/10.txt", " Processed element:").empty()) << text("snap/10.txt");
    EXPECT_EQ(lines_with("B.DBG", " X:"),
              std::vector<std::string>{" X:   40 -0.100E+01  0.500E-01"});
    EXPECT_EQ(lines_with("B.DBG", " Z:"),
              std::vector<std::string>{" Z:   10 -0.501E+00  0.100E+00"});
    EXPECT_EQ(shown("B.DBG", "A"), 7.0) << text("B.DBG");

    const std::string boxes = text("$BRAXEL.BIN");
    ASSERT_EQ(boxes.size(), 16u * 40 * 40 * 10);
    int entered = 0, others = 0;
    for (size_t at = 0; at < boxes.size(); at += 16) {
        int32_t element;
        std::memcpy(&element, boxes.data() + at, 4);
        entered += element == 1;
        others += element != 0 && element != 1;
    }
    EXPECT_EQ(entered, 1000);
    EXPECT_EQ(others, 0);
}

} // namespace

// A number asked for in the console (the word of VARKVD, from its menu item) is left unread on
// Esc: the command ends there, and the line typed next is kvd's again.
TEST_F(KvdKeys, EscAtANumberAskedInTheConsoleEndsTheQuestion) {
    ASSERT_EQ(session("Q", "menu Functions/VARKVD-value of selected variable in KORVID database\n"
                           "key ESC\nline PT 7,1,2;\nline Q\nkey Y\n"),
              0)
        << text("kvd.log");
    EXPECT_TRUE(holds(lines("Q.SES"), "PT 7,1,2;")) << text("Q.SES");
}
