// What kvd's windows and its own console show a person: a command file of thousands of lines,
// the message window's text, and the lines kvd itself writes when it runs.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

// The console and the message window set their text in Arial, 16 pixels high in cells 7 wide.
constexpr const char* kWindowFont = "t'Arial'h16w7";
constexpr int kRowHeight = 16;

std::string echo(int count, const std::string& line) {
    char head[8];
    std::snprintf(head, sizeof head, count <= 9999 ? "%4d:" : "****:", count);
    return head + line.substr(0, 20);
}

// The loop of the speed issue: 30,002 lines run. The session file holds every line as it ran,
// the listing the values (X summed in single precision, as kvd computes), the console's text
// every line's echo, and its picture the last rows exactly as drawn afresh.
TEST_F(Kvd, ALongCommandFileLeavesItsWholeJournalListingAndConsole) {
    put("LOOP.CMD", "#LOOP L 10000\nI:=I+1\nX:=X+I\n#LABEL L\nDISP I,X\n");
    ASSERT_EQ(kvd("P LOOP.CMD"), 0) << text("kvd.log");

    std::string journal = "C* Opening P date:DD.MM.YY at hh:mm\nC* #LOOP L 10000\n";
    std::vector<std::string> console = {
        " A command file runs: the start question takes the answer F (standard fonts, fixed "
        "windows)",
        " Opening file LOOP.CMD             on unit  2",
        " Processing file [LOOP.CMD    ] on unit 2"};
    int count = 0;
    console.push_back(echo(++count, "#LOOP L 10000"));
    float x = 0;
    for (int i = 1; i <= 10000; ++i) {
        journal += "I:=I+1\nX:=X+I\nC* #LABEL L\n";
        for (const char* l : {"I:=I+1", "X:=X+I", "#LABEL L"}) console.push_back(echo(++count, l));
        x = x + float(i);
    }
    journal += "DISP I,X\n";
    console.push_back(echo(++count, "DISP I,X"));
    const std::string account =
        " End of LOOP.CMD: 30002 lines run, 0 refused, 0 warnings, 0 programs started, 0 failed";
    console.push_back(account);
    EXPECT_EQ(text("P.SES"), journal);

    const std::vector<std::string> listing = lines("P.DBG");
    ASSERT_EQ(listing.size(), 4u);
    EXPECT_EQ(listing[1], " I =   10000");
    ASSERT_EQ(listing[2].rfind(" X =", 0), 0u);
    EXPECT_EQ(std::stof(listing[2].substr(4)), x);
    EXPECT_EQ(listing[3], account);

    console.push_back("");
    const std::vector<std::string> shown = raw_lines("snap/10.txt");
    ASSERT_EQ(shown, console);
    // The console's rows show the last lines of its text, the last row the empty one.
    const size_t visible = size_t(png_size((dir_ / "snap/10.png").string()).second / kRowHeight);
    ASSERT_GT(visible, 2u);
    std::vector<DrawnText> rows;
    for (size_t r = 0; r + 1 < visible; ++r)
        rows.push_back({kWindowFont, 0, int(r) * kRowHeight, kWhite,
                        console[console.size() - visible + r], kRowHeight});
    EXPECT_EQ(pictured("snap/10.png", rows), std::vector<int>(rows.size(), 0));
}

// A mistyped assignment is told in the message window in the window's face, letters at their
// own advance ("Probably Assignment", not "Probabl y Assi gnment"). A typed mistake is the
// person's to mend: the session ends with 0.
TEST_F(Kvd, TheMessageWindowSetsItsTextAtTheFontsOwnAdvance) {
    ASSERT_EQ(kvd("P", "key ENTER\nline XX=(1\n"), 0) << text("kvd.log");
    const std::string message = "     XX=(1-unknown. Probably Assignment with a syntax  error";
    ASSERT_EQ(lines("snap/40.txt").at(0), message);
    EXPECT_EQ(pictured("snap/40.png", {{kWindowFont, 0, 0, kAqua, message, kRowHeight}}),
              std::vector<int>{0});
}

// kvd's own console (standard output and error) carries kvd's lines only: not the notices the
// platform prints about itself on every run (no window manager, no runtime folder).
TEST_F(Kvd, KvdsConsoleCarriesNoNoticesOfThePlatform) {
    unsetenv("XDG_RUNTIME_DIR");
    put("X.CMD", "X:=1\n");
    ASSERT_EQ(kvd("P X.CMD"), 0);
    const std::string log = text("kvd.log");
    for (const char* notice : {"propagateSizeHints", "XDG_RUNTIME_DIR", "QStandardPaths"})
        EXPECT_EQ(log.find(notice), std::string::npos) << notice << " in:\n" << log;
}

} // namespace
