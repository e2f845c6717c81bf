// Settings, logs and windows of quendelhelp that must not fail or forget silently, each run in the
// real program with a script and its files read after.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_file.hpp"

#include <QImage>

using helpauth_test::app;
using helpauth_test::configPath;
using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using helpauth_test::spit;
using helpauth_test::writeConfig;
using namespace korvid::quendel;

namespace {

const std::string kExe = QUENDELHELP_EXE;
const std::string kLogOn = "[form6]\r\nCBoxCreateEventLog=1\r\n";

std::string pagesProject(const std::string& dir, int pages, const std::string& name = "set.qdz") {
    HelpProject p;
    p.helpFileTitle = "Settings";
    for (int i = 1; i < pages; ++i) p.createPage();
    for (int i = 0; i < pages; ++i) {
        p.pages[size_t(i)].header = "Page " + std::to_string(i + 1);
        p.pages[size_t(i)].text = "Text " + std::to_string(i + 1) + "\r\n";
    }
    return saveProject(dir, name, p);
}

// True when the lines stand in the text in this order.
bool inOrder(const std::string& text, const std::vector<std::string>& lines, std::string& missing) {
    size_t at = 0;
    for (const std::string& l : lines) {
        at = text.find(l, at);
        if (at == std::string::npos) {
            missing = l;
            return false;
        }
        at += l.size();
    }
    return true;
}

} // namespace

// OK in the Program Options when the settings file cannot be written says so; the text colour
// window's custom colours reach the settings file when it closes, not only at the program's end
// (the script's end here ends the program without its closing steps).
TEST(ScriptedSettings, SettingsAreWrittenWhenTheyChangeAndAFailureIsSaid) {
    app();
    {
        const std::string dir = helpauth_test::makeTempFolder();
        // A folder where the settings file should be: it cannot be written.
        std::filesystem::create_directories(configPath(dir, "quendelhelp.ini"));
        const auto run = runProgram(kExe, dir, {},
                                    "menu Options/Program Options...\n"
                                    "dialog press ButOK\n"
                                    "dialog press OK\n",
                                    "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string said = "Unable to write to " + configPath(dir, "quendelhelp.ini");
        EXPECT_TRUE(has(slurp(run.snapshots + "/dialogs.txt"), said));
        EXPECT_TRUE(has(slurp(configPath(dir, "error.log")), "Last error: " + said));
    }
    {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = pagesProject(dir, 1);
        const auto run = runProgram(kExe, dir, {path},
                                    "menu Format/Text Color...\n"
                                    "click sTextColor3\n"
                                    "dialog color=#123456; press OK\n"
                                    "dialog press ButOK\n",
                                    "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string ini = slurp(configPath(dir, "quendelhelp.ini"));
        EXPECT_TRUE(has(ini, "[form5Customcolors]\r\nColorA=")) << ini;
    }
}

// The snippet memos edit the snippet selected: a click below the list's items keeps it, and
// Ctrl+Tab puts a tab into it, as the window's label says.
TEST(ScriptedSettings, SnippetMemosKeepTheirSnippetAndTakeATab) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const auto run = runProgram(kExe, dir, {},
                                "menu Options/Configure Snippets...\n"
                                "dialog press SButAddSnippet\n"
                                "dialog text=Greeting; press OK\n"
                                "click memo1\n"
                                "key a\n"
                                "key ctrl+TAB\n"
                                "key b\n"
                                "click lbox 20 150\n"
                                "click memo1\n"
                                "key ctrl+END\n"
                                "key c\n"
                                "dialog press ButOK\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string file = slurp(configPath(dir, "snippets/snippets.1"));
    EXPECT_TRUE(has(file, "a\tbc")) << file;
}

// The Header Editor opens with the cell editor on the first page's header, Ctrl+Tab goes from
// the table to the length box, and a save clears its mark of edits not carried over, so that
// OK after a save leaves the project unmodified and Exit asks nothing.
TEST(ScriptedSettings, TheHeaderEditorTakesItsKeysAndASaveClearsItsMark) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = pagesProject(dir, 2);
    const auto run = runProgram(kExe, dir, {path},
                                "menu Tools/Header Editor...\n"
                                "line New title\n"
                                "key ctrl+TAB\n"
                                "key ctrl+a\n"
                                "key 2\n"
                                "key 0\n"
                                "dialog press ButOK\n"
                                "key F2\n"
                                "menu Tools/Header Editor...\n"
                                "dialog sGrid[1,2]=Chapter\n"
                                "dialog press ButCancel\n"
                                "key F2\n"
                                "menu Tools/Header Editor...\n"
                                "dialog press ButOK\n"
                                "menu File/Exit\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    EXPECT_TRUE(has(slurp(path), "pageTitle(0).Text=New title\r\n")) << slurp(path);
    EXPECT_TRUE(has(slurp(configPath(dir, "quendelhelp.ini")), "SpinEditMaxLength=20\r\n"));
    EXPECT_FALSE(has(slurp(run.snapshots + "/dialogs.txt"), "Save changes?"));
}

// Alt held at a click on the Insert Popup Link button makes the page a popup page, as with the
// menu item; without Alt the link dialog opens.
TEST(ScriptedSettings, AltOnThePopupLinkButtonMakesAPopupPage) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = pagesProject(dir, 2);
    const auto run =
        runProgram(kExe, dir, {path}, "click SButInsertPopupLink alt\nkey F2\n", "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(slurp(path), "pageC.pages[0].ImageIndex=0\r\n")) << slurp(path);
    EXPECT_FALSE(std::filesystem::exists(run.snapshots + "/form11.txt"));
}

// A log over its size limit is started again at its next write; one at the limit is appended
// to. Each run writes its log once: the event log at the end, error.log at one error.
TEST(ScriptedSettings, LogsOverTheirLimitStartAgain) {
    app();
    const struct {
        const char* log;
        size_t size;
        bool kept;
    } cases[] = {{"eventLog.txt", 400000, true},
                 {"eventLog.txt", 400001, false},
                 {"error.log", 100000, true},
                 {"error.log", 100001, false}};
    for (const auto& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const bool events = std::string(c.log) == "eventLog.txt";
        std::vector<std::string> args;
        if (!events) {
            const std::string path = pagesProject(dir, 1);
            std::string damaged = slurp(path);
            damaged.replace(damaged.find("NumOfPages=0"), 12, "NumOfPages=x");
            spit(path, damaged);
            args.push_back(path);
        } else
            writeConfig(dir, "quendelhelp.ini", kLogOn);
        writeConfig(dir, c.log, std::string(c.size, 'x'));
        const auto run =
            runProgram(kExe, dir, args, events ? "menu File/Exit\n" : "dialog press OK\n", "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string log = slurp(configPath(dir, c.log));
        EXPECT_EQ(log.front() == 'x', c.kept) << c.log << " " << c.size;
        EXPECT_EQ(log.size() > c.size, c.kept) << c.log << " " << c.size;
        if (events) {
            EXPECT_EQ(has(log, configPath(dir, c.log) + " deleted - size exceeded 400 kb"), !c.kept)
                << c.size;
            EXPECT_TRUE(has(log, "Terminating Quendel")) << c.size;
        } else
            EXPECT_TRUE(has(log, "Last error: 'x' is not a valid integer value (NumOfPages)"))
                << c.size;
    }
}

// Batch mode: the contents file follows the rule of the help compiler project's CNT= line, a
// failure's cause reaches standard error, and the log says the build goes on without the
// compiler instead of saying it is aborted.
TEST(ScriptedSettings, BatchModeNamesItsFilesAlikeAndSaysWhatFailed) {
    app();
    {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = pagesProject(dir, 2, "help.qdz.qdz");
        writeConfig(dir, "quendelhelp.ini", kLogOn);
        const auto run = runProgram(kExe, dir, {"/c", path}, "", "snaps");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(has(slurp(dir + "/help.qdz.hpj"), "CNT=help.qdz.cnt\r\n"));
        EXPECT_TRUE(has(slurp(dir + "/help.qdz.cnt"), ":Base help.qdz.hlp\r\n"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/help.cnt"));
        const std::string log = slurp(configPath(dir, "eventLog.txt"));
        EXPECT_TRUE(has(log, "Compiler not found - the files for the compiler are written, the "
                             "compiler is not started."))
            << log;
        EXPECT_FALSE(has(log, "aborting compilation")) << log;
    }
    {
        const std::string dir = helpauth_test::makeTempFolder();
        HelpProject p;
        p.helpFileTitle = "Full";
        p.pages[0].text = std::string(3000, 'a') + "\r\n";
        const std::string path = saveProject(dir, "full.qdz", p);
        // A full disk, as a limit on the size of the files written (see the faults' test).
        const std::string shell = "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"";
        const auto run = runProgram("/bin/sh", dir, {"-c", shell, kExe, "/c", path}, "", "snaps");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_TRUE(has(run.err, " Error: Cannot write file " + dir + "/full.rtf: File too large"))
            << run.err;
    }
}

// A Page Organizer list shorter than the pages is rebuilt with a report, and the command's
// steps reach the event log; the list takes its keys from the start.
TEST(ScriptedSettings, ThePageOrganizerSaysWhatItDoes) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = pagesProject(dir, 3);
    HelpProject two;
    two.createPage();
    std::vector<std::string> events;
    two.addExistingPages(events);
    spit(dir + "/contents.dat", contentsDatText(two));
    writeConfig(dir, "quendelhelp.ini", kLogOn);
    const auto run = runProgram(kExe, dir, {path},
                                "menu Tools/Page Organizer...\n"
                                "dialog press OK\n"
                                "key ESC\n"
                                "menu Tools/Page Organizer...\n"
                                "key ctrl+DOWN\n"
                                "dialog press ButOK\n"
                                "key F2\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string errors = slurp(configPath(dir, "error.log"));
    EXPECT_TRUE(has(errors, "Last error: Number of items in Page Organizer less than number of "
                            "pages in editor.\r\nSender: nil\r\nErroneous procedure: procedure "
                            "TForm1.mnuToolsPageOrganizerClick(Sender: TObject); [0]"))
        << errors;
    std::string missing;
    EXPECT_TRUE(inOrder(slurp(configPath(dir, "eventLog.txt")),
                        {"Page Organizer is being opened", "Page Organizer - step 5",
                         "Page Organizer - step 6", "Page Organizer - step 10",
                         "Page Organizer closed without clicking OK button (Cancel button or "
                         "X-button in caption clicked)",
                         "Finished cancelling changes made in Page Organizer",
                         "Page Organizer - step 11", "Page Organizer is being opened"},
                        missing))
        << missing;
    // Ctrl+Down moved the active first page below the second.
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "pageTitle(0).Text=Page 2\r\n")) << saved;
    EXPECT_TRUE(has(saved, "pageTitle(1).Text=Page 1\r\n")) << saved;
}

// The Page Organizer's buttons move the row a script selects, as the keys do: the list comes up
// with its first row selected, and selecting another row selects that one alone.
TEST(ScriptedSettings, ThePageOrganizerButtonsMoveTheSelectedRow) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = pagesProject(dir, 3);
    const auto run = runProgram(kExe, dir, {path},
                                "menu Tools/Page Organizer...\n"
                                "dialog select lbox=2; press BitButMoveUp\n"
                                "dialog select lbox=0; press BitButMoveDown\n"
                                "dialog press ButOK\n"
                                "key F2\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    // 1 2 3, the third up: 1 3 2, then the first down: 3 1 2.
    std::string missing;
    EXPECT_TRUE(inOrder(slurp(path),
                        {"pageTitle(0).Text=Page 3\r\n", "pageTitle(1).Text=Page 1\r\n",
                         "pageTitle(2).Text=Page 2\r\n"},
                        missing))
        << missing << slurp(path);
}

// The event log shows the windows made at start in their order and destroyed at the end before
// the main window, and the Program Options' reading of the settings.
TEST(ScriptedSettings, TheEventLogShowsTheWindowsComeAndGo) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    writeConfig(dir, "quendelhelp.ini", kLogOn);
    const auto run = runProgram(kExe, dir, {}, "menu File/Exit\n", "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = slurp(configPath(dir, "eventLog.txt"));
    std::string missing;
    EXPECT_TRUE(inOrder(log,
                        {"Form1 - Main window is being created",
                         "Form10 - 'Insert Box' window is being created",
                         "Form18 - Progress window is being created",
                         "Form2 - 'Project options' window is being created",
                         "Form3 - 'Insert image' window is being created",
                         "Form5 - 'Text color configuration' window is being created",
                         "Form6 - 'Program Options' window is being created.",
                         "Form6 - Program Options window - Reading the ini file.",
                         "Form19 - Page Organizer is being created",
                         "Form7 - 'Window Sizer' is being created",
                         "Form8 - 'Insert Execute macro' window is being created",
                         "Form4 - 'Make KLink' window is being created",
                         "Form12 - 'Insert URL link (web or E-mail address)' window is being "
                         "created",
                         "Form13 - 'Show Logfile' window is being created",
                         "Form14 - 'Insert jump to another page' window is being created",
                         "Form15 - Keyword Editor is being created",
                         "Form17 - Header Editor is being created",
                         "Form11 - 'Insert popup link' window is being created",
                         "Form16 - 'Insert jump to a target' window is being created",
                         "Form20 - 'Snippets Configuration' is being created",
                         "Destroying Form20 - 'Snippets Configuration' window",
                         "Destroying Form16 - 'Insert jump to a target' window",
                         "Destroying Form17 - Header Editor",
                         "Destroying Form19 - Page Organizer",
                         "Destroying Form6 - 'Program Options' window",
                         "Destroying Form10 - 'Insert Box' window",
                         "Destroying Form1 - Main window",
                         "Terminating Quendel"},
                        missing))
        << missing << "\n"
        << log;
}

// Help calls carry what the help file would be asked: the selection as keyword (a topic id as
// the keyword of topic ids, cut to 255 characters), the contents without one, the Page Jumper's
// topic while it is shown, and the menu's own topics.
TEST(ScriptedSettings, HelpCallsCarryTheirTopicOrKeyword) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p;
    p.pages[0].text = "see QDX_contents0003 here\r\n" + std::string(300, 'w') + "\r\n";
    const std::string path = saveProject(dir, "help.qdz", p);
    writeConfig(dir, "quendelhelp.ini", kLogOn);
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key ctrl+HOME\n"
                                "key shift+END\n"
                                "key F1\n"
                                "key DOWN\n"
                                "key HOME\n"
                                "key ctrl+shift+END\n"
                                "key F1\n"
                                "key ctrl+END\n"
                                "key F1\n"
                                "key alt+END\n"
                                "key F1\n"
                                "key ESC\n"
                                "menu Help/Keyboard Shortcuts\n"
                                "menu File/Exit\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string missing;
    EXPECT_TRUE(inOrder(slurp(configPath(dir, "eventLog.txt")),
                        {"Help file is opened", "Help call HELP_KEY QDX_contents (no help file)",
                         "Help call HELP_KEY " + std::string(255, 'w') + " (no help file)",
                         "Help call HELP_CONTENTS 9999 (no help file)",
                         "Help call HELP_CONTEXT 33 (no help file)",
                         "Help call HELP_CONTEXT 47 (no help file)"},
                        missing))
        << missing;
}

// A project opened from the command line comes first in the Recent Projects menu at once, not
// only in the settings written at Exit: the menu item "1" names it.
TEST(ScriptedSettings, TheRecentProjectsMenuShowsTheNewOrderAtOnce) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string a = pagesProject(dir, 1, "a.qdz"), b = pagesProject(dir, 1, "b.qdz");
    writeConfig(dir, "quendelhelp.ini", "[mru]\r\nFile1=" + a + "\r\nFile2=" + b + "\r\n");
    const auto run = runProgram(kExe, dir, {b},
                                "menu Recent Projects/1 " + b + "\nmenu Recent Projects/2 " + a +
                                    "\nmenu Recent Projects/1 " + a + "\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
}

// The caption box of the Snippets configuration shows the caption the button's snippet file
// holds, and "Snippets", as the button itself says, for a button no file names.
TEST(ScriptedSettings, ASnippetButtonNoFileNamesIsCaptionedSnippets) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    writeConfig(dir, "snippets/snippets.2", "##v##00.5.20\r\nGreetings\r\n\r\n");
    for (const auto& [button, caption] :
         std::vector<std::pair<std::string, std::string>>{{"tb1", "Snippets"},
                                                          {"tb2", "Greetings"},
                                                          {"tb3", "Snippets"}}) {
        const auto run = runProgram(kExe, dir, {},
                                    "menu Options/Configure Snippets...\n"
                                    "click " + button + "\n"
                                    "dialog press ButCancel\n",
                                    "snaps-" + button);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string shown = slurp(run.snapshots + "/form20.txt");
        EXPECT_TRUE(has(shown, button + ": [x]")) << shown;
        EXPECT_TRUE(has(shown, "EditButtonText: " + caption + "\n")) << button << "\n" << shown;
    }
}

// At the start the first page's editor takes the left margin the settings file holds: its text
// stands that many pixels further right than with no margin, the rest of the window alike.
TEST(ScriptedSettings, TheFirstPageTakesTheStoredLeftMarginAtTheStart) {
    app();
    std::vector<QImage> shown;
    for (const int margin : {0, 40}) {
        const std::string dir = helpauth_test::makeTempFolder();
        writeConfig(dir, "quendelhelp.ini",
                    "[form6]\r\nSpinEditLeftMargin=" + std::to_string(margin) + "\r\n");
        const std::string path = pagesProject(dir, 1);
        const auto run = runProgram(kExe, dir, {path}, "", "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        shown.push_back(QImage(QString::fromStdString(run.snapshots + "/form1.png"))
                            .convertToFormat(QImage::Format_RGB32));
        ASSERT_FALSE(shown.back().isNull());
    }
    const QImage &none = shown[0], &wide = shown[1];
    ASSERT_EQ(none.size(), wide.size());
    // The rows that differ are the text's; in them, the text with the margin is the text
    // without it moved 40 pixels right.
    int rows = 0;
    for (int y = 0; y < none.height(); ++y) {
        int left = -1;
        for (int x = 0; x < none.width() && left < 0; ++x)
            if (none.pixel(x, y) != wide.pixel(x, y)) left = x;
        if (left < 0) continue;
        ++rows;
        for (int x = left; x + 40 < none.width() && x < left + 60; ++x)
            ASSERT_EQ(none.pixel(x, y), wide.pixel(x + 40, y)) << "at " << x << "," << y;
    }
    EXPECT_GT(rows, 4);
}
