// kvd as a whole program: a batch run, a typed session and its replay, the end commands, the
// start without arguments and the demo, each in a fresh folder without a display.
#include "kvd_session.hpp"

#include "shell/messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korvid::e2e;

// A command file with nested counted loops, a jump, a conditional with ELSEIF and errors runs
// as the batch of argument 2; the console, the session file and the listing say what ran, the
// lines that could not run are said with their line and kept out of the session file, and the
// batch ends with exit status 1.
TEST_F(Kvd, BatchOfArgumentTwoRunsJournalsAndEnds) {
    put("run.cmd", "C* nested loops, a jump, conditions and errors\n"
                   "A:=0\nB:=0\n#LOOP OUT 2\n#LOOP IN 3\nA:=A+1\n#LABEL IN\nB:=B+10\n"
                   "#LABEL OUT\n#GOTO SKIP\nA:=1000\n#LABEL SKIP\n"
                   "#IF A<5\nC:=1\n#ELSEIF B=20\nC:=2\n#ELSE\nC:=3\n#ENDIF\n"
                   "D:=A/0\nFOO 1,2\nE:=(1\nDISP A,B,C\n");
    ASSERT_EQ(kvd("T run.cmd"), 256) << text("kvd.log");

    const std::string loop_body = "C* #LOOP IN 3\nA:=A+1\nC* #LABEL IN\nA:=A+1\nC* #LABEL IN\n"
                                  "A:=A+1\nC* #LABEL IN\nB:=B+10\nC* #LABEL OUT\n";
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\n"
                             "C* nested loops, a jump, conditions and errors\n"
                             "A:=0\nB:=0\nC* #LOOP OUT 2\n" +
                                 loop_body + loop_body +
                                 "C* #GOTO SKIP\nC* #IF A<5\nC* #ELSEIF B=20\nC:=2\nC* #ELSE\n"
                                 "C* #ENDIF\nDISP A,B,C\n");
    const std::string division = " TINE: Division by zero in D:=A/0 (line 20 of run.cmd)",
                      unknown = " ERROR: unknown command FOO (line 21 of run.cmd)",
                      unread = " ERROR: E:=(1 does not read as a statement: at the end of the line "
                               "the translator expected a ) for every ( (line 22 of run.cmd)",
                      account = " End of run.cmd: 32 lines run, 3 refused, 0 warnings, 0 programs "
                                "started, 0 failed";
    EXPECT_EQ(text("T.DBG"), " Opening T date:DD.MM.YY at hh:mm\n" + division + "\n" + unknown +
                                 "\n" + unread + "\n A =   6\n B =  20\n C =   2\n" + account +
                                 "\n");

    std::string console = " A command file runs: the start question takes the answer F (standard "
                          "fonts, fixed windows)\n"
                          " Opening file run.cmd              on unit  2\n"
                          " Processing file [run.cmd     ] on unit 2\n"
                          "   1:C* nested loops, a jump, conditions and errors\n   2:A:=0\n   3:B:=0\n   4:#LOOP OUT 2\n";
    int n = 5;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            console += "  14:#LOOP IN 3\n", n = 15;
        else
            console += "   5:#LOOP IN 3\n", n = 6;
        for (int i = 0; i < 3; ++i) {
            char l[64];
            std::snprintf(l, sizeof l, "%4d:A:=A+1\n%4d:#LABEL IN\n", n, n + 1);
            console += l;
            n += 2;
        }
        char l[64];
        std::snprintf(l, sizeof l, "%4d:B:=B+10\n%4d:#LABEL OUT\n", n, n + 1);
        console += l;
    }
    console += "  23:#GOTO SKIP\n  24:#IF A<5\n  25:#ELSEIF B=20\n  26:C:=2\n  27:#ELSE\n"
               "  28:#ENDIF\n" +
               division + "\n  29:D:=A/0\n FOO    not defined\n" + unknown +
               "\n  30:FOO 1,2\n E:=(1  not defined\n" + unread +
               "\n  31:E:=(1\n  32:DISP A,B,C\n" + account + "\n";
    // The console wraps lines wider than itself (a blank at the end of a row is not kept).
    const auto unwrapped = [](std::string t) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\n' || c == ' '; }),
                t.end());
        return t;
    };
    EXPECT_EQ(unwrapped(text("snap/10.txt")), unwrapped(console));
    // The last error in red in the message window; the listing window shows the lines of T.DBG
    // under their count.
    std::vector<DrawnText> red;
    for (const korvid::shell::MessageLine& l : korvid::shell::colour_message_lines(unread))
        red.push_back({std::string(l.font), 5, l.y, kRed, l.text});
    EXPECT_EQ(pictured("snap/40.png", red), std::vector<int>(red.size(), 0));
    EXPECT_EQ(pictured("snap/30.png", listing_window("T.DBG", 1, 8)), std::vector<int>(17, 0));

    // The journal replays to the same values: every recorded line once, control lines inert.
    ASSERT_EQ(kvd("T", "key ENTER\nkey y\nline DISP A,B,C\nline Q\nkey y\n"), 0);
    EXPECT_EQ(lines_with("T.DBG", " A ="), std::vector<std::string>(2, " A =   6"));
    EXPECT_EQ(lines_with("T.DBG", " C ="), std::vector<std::string>(2, " C =   2"));
}

// A typed session is journalled line by line; the next start replays it on [Y] to the same
// values, VALUE answers included, and the session file only grows by the new opening line. Its
// unknown command is said in the listing too and fails the session; the replay has none.
TEST_F(Kvd, TypedSessionIsJournalledAndReplayed) {
    put("MAC", "c* a macro file\nG:=1\n\nR* look at G\nH:=G+1\nq*\nI:=9\n");
    const std::string looks = "line L A\nline L B\nline L C\nline L NE\nline L G\nline L H\n"
                              "line L I\n";
    const std::string typed = "key ENTER\n"
                              "line a:=2.5\n"
                              "line B:=A*3\n"
                              "line VALUE C\nline 0.1\n"
                              "line VALUE NE\nline 7\n"
                              "line VALUE D\nline none\n"
                              "line #GOTO X\n"
                              "line C* a remark\n"
                              "line REM first words\n"
                              "line MAC\nkey ENTER\n"
                              "line FOOBAR 1\n" +
                              looks +
                              "line EXIT\nkey n\n"
                              "line QUIT\nkey x\n"
                              "line Q\nkey y\n";
    // The mistyped commands are said; no program failed: the session ends with 0.
    ASSERT_EQ(kvd("T", typed), 0) << text("kvd.log");

    const std::string journal = "C* Opening T date:DD.MM.YY at hh:mm\n"
                                "A:=2.5\nB:=A*3\nC:=0.1\nNE:=7\nC* #GOTO X;\nC* A REMARK\n"
                                "G:=1\nR* LOOK AT G\nH:=G+1\n";
    EXPECT_EQ(text("T.SES"), journal);
    const std::vector<std::string> values = lines_with("T.DBG", " ");
    // L writes each variable's place and value, then its description in the dictionary.
    EXPECT_EQ(values,
              (std::vector<std::string>{" Opening T date:DD.MM.YY at hh:mm", " FIRST WORDS",
                                        " ERROR: unknown command FOOBAR",
                                        " A position=        41 value= 0.250E+01",
                                        " :user variables A,B,...H-real, I,J,...N-integer",
                                        " B position=        42 value= 0.750E+01",
                                        " :user variable B-real (can be used for anything)",
                                        " C position=        43 value= 0.100E+00",
                                        " :user variable C-real (can be used for anything)",
                                        " NE position=       156 value=         7",
                                        " :number of finite elements (created by MCR,MSF,...)",
                                        " G position=        47 value= 0.100E+01",
                                        " :user variable G-real (can be used for anything)",
                                        " H position=        48 value= 0.200E+01",
                                        " :user variable H-real (can be used for anything)",
                                        " I position=        49 value=         0",
                                        " :user variable I-integer (can be used for anything)"}));

    const std::vector<std::string> console = lines("snap/10.txt");
    auto has = [&](const std::string& l) {
        return std::find(console.begin(), console.end(), l) != console.end();
    };
    EXPECT_TRUE(has(" Specify value C=      0.1"));
    EXPECT_TRUE(has(" MACRO> [Enter]-next, [Esc]-quit macro, [F1]-repeat look at G"));
    EXPECT_TRUE(has(" FOOBAR unrecognized command"));
    EXPECT_EQ(
        std::count(console.begin(), console.end(), " If you really want to quit press [Y] or [Q]"),
        3);
    const std::vector<std::string> farewell(console.end() - 3, console.end());
    EXPECT_EQ(farewell, (std::vector<std::string>{
                            " Thank you for using KORVID :=)",
                            " Protocol of this session is in T.SES and results are in OUT and "
                            "TEP files.",
                            " If you had problems with solution try to execute KALVEN.EXE as a "
                            "stand alone program."}));

    ASSERT_EQ(kvd("T", "key ENTER\nkey y\n" + looks + "line Q\nkey y\n"), 0);
    std::vector<std::string> replayed = values;
    // The remark is not a command, and the unknown command was not journalled.
    replayed.erase(replayed.begin() + 1, replayed.begin() + 3);
    EXPECT_EQ(lines_with("T.DBG", " "), replayed);
    EXPECT_EQ(text("T.SES"), journal + "C* Opening T date:DD.MM.YY at hh:mm\n");
}

// The expression language reaches the libraries that start-up hangs on it: PIN runs kvd's own
// tube model (the console programs carry an older one) and CVT interpolates a column of the
// observation matrix in its time column.
TEST_F(Kvd, ExpressionsReachTheLibrariesServices) {
    put("run.cmd", "P:=PIN(1.2,0.8,1.0,1.1,30,5,2,0.3)\nNT:=3\n"
                   "C1(1):=1\nC1(2):=2\nC1(3):=3\nC2(1):=10\nC2(2):=20\nC2(3):=30\n"
                   "Q:=CVT(2,1.5)\nDISP P,Q\n");
    ASSERT_EQ(kvd("T run.cmd"), 0) << text("kvd.log");
    EXPECT_EQ(lines_with("T.DBG", " P ="), std::vector<std::string>{" P =    2.289789"});
    EXPECT_EQ(lines_with("T.DBG", " Q ="), std::vector<std::string>{" Q =  15"});
}

// A typed session, run four times to leave each result on the screen at its end: the history
// (Tab) recalls a line, a macro named like a command is shown and run, the information window
// gets its status line in every pass, the listing window follows T.DBG, and an unknown keyword
// gets the similar commands in the message window; a step file is stepped with F5 and F7; HELP
// and SEARCH page through the help text.
TEST_F(Kvd, InteractiveSessionShowsHelpHistoryStepsAndWindows) {
    std::string notes;
    for (int i = 1; i <= 20; ++i) notes += "REM note " + std::to_string(i) + "\n";
    put("NOTES", notes);
    ASSERT_EQ(kvd("T", "key ENTER\nline A:=2\nline B:=A*5\nkey TAB\n"
                       "dialog select 1438=2; press 1\nline STEP:=25\nline NOTES\nline L A\n"
                       "line SOLVX\n"),
              0)
        << text("kvd.log");
    // Tab, then the second line of the history dialog: the second newest line runs again and
    // is journalled like a typed one.
    const std::vector<std::string> console = lines("snap/10.txt");
    const std::vector<std::string> typed(console.begin(), console.begin() + 5);
    EXPECT_EQ(typed,
              (std::vector<std::string>{" >A:=2", " >B:=A*5", " >A:=2", " >STEP:=25", " >NOTES"}));
    EXPECT_EQ(text("T.SES"), "C* Opening T date:DD.MM.YY at hh:mm\nA:=2\nB:=A*5\nA:=2\nSTEP:=25\n");
    EXPECT_EQ(std::count(console.begin(), console.end(), " SOLVX  unrecognized command"), 1);

    // The similar commands with their descriptions (the window may wrap long lines).
    std::string message;
    for (const std::string& l : lines("snap/40.txt")) message += l;
    EXPECT_EQ(message.find("     SOLVX -unknown. Try similar commands:"), 0u);
    EXPECT_NE(message.find(",SOLVE,THERMA,"), std::string::npos);
    EXPECT_NE(message.find(" :  run ELEC,FLOW,THER,CONC,STRESS"), std::string::npos);

    // One status line per pass: the first pass after the assignment shows the new STEP.
    std::vector<std::string> steps = lines_with("snap/11.txt", " No. of steps=");
    ASSERT_GT(steps.size(), 25u); // the typed lines and the macro's twenty
    EXPECT_EQ(std::count(steps.begin(), steps.end(), " No. of steps=   0  Dt= 0.000E+00[s]"), 4);
    EXPECT_EQ(steps.back(), " No. of steps=  25  Dt= 0.000E+00[s]");
    EXPECT_EQ(lines("snap/21.txt").front(), "  Maximum rows of MOP (observation points)= 8192");

    // The macro's beginning in the picture window, 12 pixels a line; the listing window at the
    // end of T.DBG (its sixteen rows and two more).
    EXPECT_EQ(lines("snap/22.txt").front(), " This is beginning of [NOTES       ] unit= 4");
    EXPECT_EQ(pictured("snap/22.png", {{kListingFont, 0, 18, kAqua, "  1", 12, 2},
                                       {kListingFont, 23, 18, kWhite, "REM note 1", 12, 2},
                                       {kListingFont, 23, 246, kWhite, "REM note 20", 12, 2}}),
              std::vector<int>(3, 0));
    const int count = int(raw_lines("T.DBG").size());
    ASSERT_EQ(count, 24); // the last one says that SOLVX is no command
    EXPECT_EQ(raw_lines("T.DBG").back(), " ERROR: unknown command SOLVX; did you mean SOLVE?");
    EXPECT_EQ(pictured("snap/30.png", listing_window("T.DBG", count - 17, count)),
              std::vector<int>(37, 0));

    // The step file: three steps forward and one back show the second step in red.
    put("STEPS.HLP", ": the lines of a step file that begin with a colon are skipped\n"
                     "Step 1: assign a value, for example A:=2\n"
                     "Step 2: list it with L A (see the listing window)\n"
                     "Step 3: end with Q\n");
    // F4 chooses the step file in the file dialog.
    ASSERT_EQ(kvd("U", "key ENTER\nkey F4\ndialog 1574=STEPS.HLP; press 1\nkey F5\nkey F5\nkey "
                       "F5\nkey F7\n"),
              0);
    EXPECT_EQ(pictured("snap/40.png",
                       {{"t'Arial'h36e", 5, 8, kRed, "Step 2: list it with ", 32},
                        {"t'Arial'h36e", 5, 40, kRed, "L A (see the listing window)", 0, 4}}),
              std::vector<int>(2, 0));

    // HELP finds the command's entry of the help text, SEARCH any text.
    ASSERT_EQ(kvd("V", "key ENTER\nline HELP rem\n"), 0);
    const auto starting = [](const std::vector<std::string>& v, const std::string& head) {
        return std::count_if(v.begin(), v.end(),
                             [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    std::vector<std::string> help = lines("snap/39.txt");
    EXPECT_EQ(starting(help, "     234:'REM   - remark into the listing file"), 1);
    EXPECT_EQ(starting(help, " END-HELP. Press any key to continue..."), 1);
    ASSERT_EQ(kvd("W", "key ENTER\nline SEARCH mop\n"), 0);
    help = lines("snap/39.txt");
    EXPECT_EQ(help.front().rfind(" Word MOP ", 0), 0u);
    EXPECT_EQ(starting(help, "      33:      FILES      reading and writing model, MOP and CFD "
                             "files"),
              1);
    EXPECT_EQ(help.back(), " END-SEARCH. Press any key to continue...");
}

// SETWIN: the listing window gets a new place and height in the BASIC editor, the layout is
// saved into FILES/$KVDWIN.CFG, the windows are opened from it at once, and the next start
// lays them out from it.
TEST_F(Kvd, SetwinChangesAWindowSavesTheLayoutAndTheNextStartUsesIt) {
    // BASIC: the height of unit 30 (300 pixels, 20 rows), its y position (5), save, leave.
    ASSERT_EQ(kvd("T", "key ENTER\nline SETWIN\nkey B\nkey x\n"
                       "key D\nline 30\nkey y\nline  300\nline  20\n"
                       "key P\nkey Y\nline 30\nline   5\n"
                       "key S\nkey y\nkey E\nkey ESC\nline Q\nkey y\n"),
              0)
        << text("kvd.log");
    const std::vector<std::string> config = lines("FILES/$KVDWIN.CFG");
    const auto record = std::find(config.begin(), config.end(), "30 List active DBG file");
    ASSERT_NE(record, config.end());
    EXPECT_EQ(*(record + 1), "  134    5  456  300   20   76");
    EXPECT_EQ(korvid::e2e::png_size((dir_ / "snap/30.png").string()), std::make_pair(456, 300));
    EXPECT_EQ(lines("snap/1.txt").back(), "  Setup file $KVDWIN.CFG from the directory FILES");

    ASSERT_EQ(kvd("T", "key ENTER\nkey n\nline Q\nkey y\n"), 0);
    EXPECT_EQ(korvid::e2e::png_size((dir_ / "snap/30.png").string()), std::make_pair(456, 300));
}

// SOLVE shows the picture of the problem type before the run: in the shipped window layout
// (the start key Enter reads it) the picture window holds the whole picture, its bottom rows
// too, exactly as the picture file has it.
TEST_F(Kvd, SolveShowsTheWholeProblemTypePicture) {
    put("run.cmd", "ANALYS 1\nEGROUP 1,12\nPT 1,0,0\nPT 2,2,0\nPT 3,2,1\nPT 4,0,1\n"
                   "SF4PT 1,1,2,3,4\nMSF 1,4,2,1,1,3,0\nNFCR 4,1,-1,0,0,0\n"
                   "NFCR 2,1,-1,200,200,200\nSOLVE 0,1,0,0,0,0,1\n");
    ASSERT_EQ(kvd("P run.cmd", "key ENTER\n"), 0) << text("kvd.log");
    EXPECT_EQ(lines("snap/1.txt").back(), "  Setup file $KVDWIN.CFG from the directory FILES");
    const std::string picture =
        (fs::path(KVD_PROGRAM).parent_path() / "FILES" / "$SOLPLAN.BMP").string();
    ASSERT_EQ(korvid::e2e::bmp_size(picture), std::make_pair(360, 300));
    EXPECT_EQ(korvid::e2e::picture_mismatches((dir_ / "snap/22.png").string(), picture, 50, 10), 0);
}

// Without arguments kvd asks for the problem (blank: TEST); an existing session that is not
// replayed is kept as a backup; a preset never replaces the user's window configuration; NEW
// records nothing when it was not completed.
TEST_F(Kvd, StartWithoutArgumentsKeepsTheUsersFiles) {
    put("TEST.SES", "C* an old session\nA:=5\n");
    put("FILES/$W1024.CFG", "# preset\n");
    put("$kalven.out", "an old solver journal\n");
    ASSERT_EQ(kvd("", "key f\nline\nkey n\nline NEW\nkey ESC\nline Q\nkey y\n"), 0)
        << text("kvd.log");
    EXPECT_EQ(text("TEST.SES.BAK"), "C* an old session\nA:=5\n");
    EXPECT_EQ(text("TEST.SES"), "C* Opening TEST date:DD.MM.YY at hh:mm\n");
    EXPECT_EQ(text("FILES/$KVDWIN.CFG"), "# preset\n");
    EXPECT_FALSE(exists("$kalven.out"));
    const std::vector<std::string> console = lines("snap/10.txt");
    ASSERT_GE(console.size(), 6u);
    EXPECT_EQ(console[0], " KORVID requires 1280x1024 screen resolution. Use SETWIN to change "
                          "position of windows.");
    EXPECT_EQ(console[2], " PROBLEM (MAX.8 CHARACTERS)>");
    EXPECT_EQ(console[3], " No problem name was given: the problem TEST is opened (TEST.DBG, "
                          "TEST.SES)");
    EXPECT_EQ(console[4], " Session file TEST.SES             exists. If you want to OPEN it as "
                          "an old problem press [Y].");
    EXPECT_EQ(console[5], " The old session is kept in TEST.SES.BAK");
    EXPECT_EQ(console[7], " Close old TEST.SES and open a new session file");
    EXPECT_EQ(console[8], " File name (without extension, max.8 char.) [TEST] >");

    put("FILES/$KVDWIN.CFG", "# saved by SETWIN\n");
    ASSERT_EQ(kvd("ABCDEFGHIJ", "key ENTER\nline NEW P2\nkey ESC\nline Q\nkey y\n"), 0);
    EXPECT_EQ(text("FILES/$KVDWIN.CFG"), "# saved by SETWIN\n");
    EXPECT_EQ(text("ABCDEFGH.SES"), "C* Opening ABCDEFGH date:DD.MM.YY at hh:mm\n");
    EXPECT_EQ(text("P2.SES"), "C* Opening P2 date:DD.MM.YY at hh:mm\n");
    EXPECT_EQ(text("P2.DBG"), " Opening P2 date:DD.MM.YY at hh:mm\n");
    EXPECT_TRUE(exists("ABCDEFGH.DBG"));
}

// `make demo`: the shipped example runs as a batch; a typed session replays it, runs the macro
// TOUR and steps through DEMO.HLP; a third run reads the help text. The demo runs the programs
// of the build this test belongs to (a sanitizer build in its own folder included).
TEST_F(Kvd, DemoRuns) {
    const std::string cmd = "OUT='" + (dir_ / "demo").string() +
                            "' KVD='" KVD_PROGRAM "' RENDER='" RENDER_PROGRAM
                            "' '" KORVID_SOURCE_DIR "/scripts/demo' > '" +
                            (dir_ / "demo.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << text("demo.log");
    for (const char* f : {"demo/snapshots/batch/10.png", "demo/snapshots/session/10.png",
                          "demo/snapshots/session/30.png", "demo/snapshots/help/39.png",
                          "demo/DEMO.SES", "demo/DEMO.DBG", "demo/GUIDE.DBG"})
        EXPECT_TRUE(exists(f)) << f;
    const std::vector<std::string> console = lines("demo/snapshots/session/10.txt");
    EXPECT_EQ(console.back(), " If you had problems with solution try to execute KALVEN.EXE as a "
                              "stand alone program.");
    EXPECT_EQ(std::count(console.begin(), console.end(), " MACRO>L X"), 1);
    EXPECT_EQ(lines("demo/snapshots/session/22.txt").front(),
              " This is beginning of [TOUR        ] unit= 4");
    EXPECT_EQ(pictured("demo/snapshots/session/40.png",
                       {{"t'Arial'h36e", 5, 8, kRed, "Step 2: type L V to ", 32}}),
              std::vector<int>{0});
    const std::vector<std::string> help = lines("demo/snapshots/help/39.txt");
    EXPECT_EQ(std::count_if(help.begin(), help.end(),
                            [](const std::string& l) { return l.rfind(" END-HELP.", 0) == 0; }),
              1);
}

} // namespace
