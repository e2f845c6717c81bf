// kvd at its prompt: the history dialog, wide lines, what the session file gets, the commands
// typed as from the menu, SETWIN, a menu picked from a script, and the files the prompt keeps.
#include "kvd_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

// Tab opens dialog 113: a line picked there and changed runs as changed; closed, the dialog
// leaves what was typed. An Enter on an empty prompt journals nothing; text items keep their
// case (upper, as the line was split).
TEST_F(Kvd, HistoryDialogRecallsALineToEditAndTheJournalHoldsWhatRan) {
    ASSERT_EQ(kvd("T", "key ENTER\nline A:=2\nline B:=A*5\nline\nline\n"
                       "key TAB\ndialog select 1438=2; 1438=B:=A*7; press 1\n"
                       "key D\nkey I\nkey TAB\ndialog esc\nline SP B\n"
                       "line REM first note\nline WRITE 1,mesh\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\n"
                             "A:=2\nB:=A*5\nB:=A*7\nDISP B\nWRITE 1,MESH;\n");
    EXPECT_EQ(
        lines_with("T.DBG", " "),
        (std::vector<std::string>{" Opening T date:DD.MM.YY at hh:mm", " B =  14", " FIRST NOTE"}));
    // WRITE named the file and the problem as typed.
    EXPECT_TRUE(exists("MESH.NOD"));
    EXPECT_FALSE(exists("Mesh.NOD"));
    EXPECT_EQ(lines_with("snap/10.txt", " >B:=A*7"), std::vector<std::string>{" >B:=A*7"});
}

// A line wider than the console, typed at its bottom, stays on the screen once.
TEST_F(Kvd, AWideLineTypedAtTheConsolesBottomLeavesOneCopy) {
    std::string script = "key ENTER\n";
    for (int i = 0; i < 30; ++i) script += "line REM " + std::to_string(i) + "\n";
    // Two words, each within the 80 characters of an item.
    const std::string wide = "REM " + std::string(68, 'w') + " " + std::string(67, 'w');
    script += "line " + wide + "\n";
    ASSERT_EQ(kvd("T", script), 0) << text("kvd.log");
    std::string shown;
    int rows = 0;
    for (const std::string& l : lines("snap/10.txt"))
        if (l.find("ww") != std::string::npos) shown += l, ++rows;
    // The editor shows the first 120 characters of a line.
    EXPECT_EQ(shown, " >" + wide.substr(0, 120));
    EXPECT_LE(rows, 2);
}

// VALUE in a command file shows the typed value once; the session file, run again, sets it
// without asking.
TEST_F(Kvd, ValueInACommandFileShowsTheValueOnceAndIsJournalledAsSet) {
    put("v.cmd", "VALUE C\nDISP C\n");
    ASSERT_EQ(kvd("P v.cmd", "key ENTER\nline 0.25\n"), 0) << text("kvd.log");
    EXPECT_EQ(lines_with("snap/10.txt", " Specify value C="),
              std::vector<std::string>{" Specify value C=      0.25"});
    const std::vector<std::string> console = lines("snap/10.txt");
    EXPECT_EQ(std::count_if(console.begin(), console.end(),
                            [](const std::string& l) { return l.find("25") != std::string::npos; }),
              1);
    EXPECT_EQ(text("P.SES"), "C* Opening P date:DD.MM.YY at hh:mm\nC* VALUE C\nC:=0.25\nDISP C\n");
    put("AGAIN.CMD", text("P.SES"));
    ASSERT_EQ(kvd("Q AGAIN.CMD"), 0);
    EXPECT_EQ(lines_with("Q.DBG", " C ="), std::vector<std::string>{" C =    0.250000"});
}

// MOPED and EXCEL typed open the observation matrix in the editor and read it back, as the menu
// items do. The "editor" here writes a row of its own into the file it is given.
TEST_F(Kvd, ObservationMatrixEditorsWorkWhenTyped) {
    put("edit.sh", "#!/bin/sh\ncase \"$1\" in\n"
                   "*MOPED*) echo '    1 7 0 0 0 0 0 0 0 0 0' > \"$1\" ;;\n"
                   "*) printf '8\\t0\\t0\\t0\\t0\\t0\\t0\\t0\\t0\\t9\\n' > \"$1\" ;;\nesac\n");
    fs::permissions(dir_ / "edit.sh", fs::perms::owner_all);
    ASSERT_EQ(kvd("T",
                  "key ENTER\nline NOTEPAD\nline L C1(1)\nline EXCEL\nline L C1(1)\n"
                  "line L C10(1)\n",
                  "VISUAL=./edit.sh"),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("T.DBG", " C1(1) position="),
              (std::vector<std::string>{" C1(1) position=   4814436 value= 0.700E+01",
                                        " C1(1) position=   4814436 value= 0.800E+01"}));
    EXPECT_EQ(lines_with("T.DBG", " C10(1) position=").size(), 1u);
    EXPECT_NE(lines_with("T.DBG", " C10(1) position=").front().find("value= 0.900E+01"),
              std::string::npos);
    EXPECT_TRUE(lines_with("snap/10.txt", " NOTEPA").empty()); // no "not available"
}

// SETWIN ends with its note, leaves no keyword behind for an empty line to run again, and keeps
// the MODEL window's zoom.
TEST_F(Kvd, SetwinKeepsTheZoomAndAsksForANewCommand) {
    ASSERT_EQ(kvd("T", "key ENTER\nline ZOOMI\nclick 20 100 400\nclick 20 500 100\nline WS\n"
                       "line SETWIN\nkey ESC\nline\nline WS\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> frames = lines_with("T.DBG", " F -inner:");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_NE(frames[0], " F -inner:-0.100E+00 0.110E+01-0.100E+00 0.110E+01"); // zoomed
    EXPECT_EQ(lines_with("snap/10.txt", " Continue by a new command").size(), 1u);
    const std::vector<std::string> console = lines("snap/10.txt");
    EXPECT_EQ(std::count(console.begin(), console.end(), " >"), 1); // the empty line did nothing
}

// A script picks items of menus whose titles hold a slash.
TEST_F(Kvd, ScriptPicksAnItemOfAMenuWhoseTitleHoldsASlash) {
    ASSERT_EQ(kvd("T", "key ENTER\nmenu R-CT/&detectors/DETDEF-define collimated detector of "
                       "gamma radiation\nkey ESC\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(text("kvd.log").find("no such menu item"), std::string::npos) << text("kvd.log");
    EXPECT_FALSE(lines_with("snap/10.txt", " commands resumed>").empty());
}

// The units kvd keeps are refused to OPEN (said; a typed session's status is its programs');
// RECORD onto an existing file asks first.
TEST_F(Kvd, OpenAndRecordLeaveTheUsersAndKvdsFilesAlone) {
    put("NOTES.TXT", "my notes\n");
    put("MODEL.CMD", "C* my model\n");
    ASSERT_EQ(kvd("T", "key ENTER\nline OPEN 1,NOTES.TXT\nline OPEN 9,NOTES.TXT\n"
                       "line OPEN 40,NOTES.TXT\nline A:=1\n"
                       "line RECORD MODEL.CMD\nline PT 5,1,0.5\nline ENDREC\n"
                       "line RECORD MODEL.CMD\nline C:=3\nline ENDREC\n"),
              0)
        << text("kvd.log");
    EXPECT_EQ(lines_with("T.DBG", " This unit cannot be opened as a batch").size(), 3u)
        << text("T.DBG");
    EXPECT_EQ(text("NOTES.TXT"), "my notes\n");
    const std::vector<std::string> console = lines("snap/10.txt");
    for (const char* refusal :
         {" This unit cannot be opened as a batch: it holds the session file",
          " This unit cannot be opened as a batch: it holds the listing file",
          " This unit cannot be opened as a batch: it holds the message window",
          " File MODEL.CMD exists: what it held is kept in MODEL.CMD.BAK; the records replace it",
          " File MODEL.CMD exists: what it held is kept in MODEL.CMD.BAK2; the records replace "
          "it"})
        EXPECT_EQ(std::count(console.begin(), console.end(), refusal), 1) << refusal;
    // The journal goes on after the refused OPENs; RECORD asks nothing, so the line typed after
    // it is the line run; the record file holds what followed the second RECORD, and each file
    // it replaced is kept.
    EXPECT_NE(text("T.SES").find("A:=1\n"), std::string::npos);
    EXPECT_NE(text("T.SES").find("PT 5,1,0.5"), std::string::npos) << text("T.SES");
    EXPECT_EQ(text("MODEL.CMD"), "C:=3\n");
    EXPECT_EQ(text("MODEL.CMD.BAK"), "C* my model\n");
    EXPECT_NE(text("MODEL.CMD.BAK2").find("PT 5,1,0.5"), std::string::npos);
}

} // namespace
