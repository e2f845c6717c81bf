// The real program driven as a user drives it, over the window sizer, find and replace, the
// editing commands, the reports' windows and what a script reaches: each case the way a user
// meets it, the files and windows compared after.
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

// A saved project: page 1 holds `text`, page 2 is a popup page; a contents.dat beside it.
std::string project(const std::string& dir, const std::string& text) {
    HelpProject p;
    p.helpFileTitle = "Walk";
    p.createPage();
    p.pages[0].header = "One";
    p.pages[0].text = text;
    p.pages[1].header = "Two";
    p.pages[1].popup = true;
    return saveProject(dir, "walk.qdz", p);
}

// The offscreen platform on a screen of w by h pixels.
std::pair<std::string, std::string> screenOf(const std::string& dir, int w, int h) {
    const std::string json = dir + "/screen.json";
    spit(json, "{\"screens\": [{\"name\": \"S\", \"x\": 0, \"y\": 0, \"width\": " +
                   std::to_string(w) + ", \"height\": " + std::to_string(h) +
                   ", \"logicalDpi\": 96, \"logicalBpi\": 96, \"dpr\": 1}]}");
    return {"QT_QPA_PLATFORM", "offscreen:configfile=" + json};
}

// A 4 x 4 bitmap of 16,777,216 colours.
void writeBitmap(const std::string& path) {
    QImage img(4, 4, QImage::Format_RGB888);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP")) << path;
}

std::string iniValue(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "(none)";
    const size_t from = at + key.size() + 2;
    return ini.substr(from, ini.find_first_of("\r\n", from) - from);
}

} // namespace

// The quick-sizing buttons on a wide screen give values longer than the typing limits of the
// help window's fields (3 characters for left and top): the fields keep them whole, and so do
// the settings the options write.
TEST(ScriptedWalk, WindowSizerValuesLongerThanTheFieldsTypingLimit) {
    app();
    struct Case {
        const char* button;
        int w, h;
        const char *left, *top, *width, *height;
    };
    // Left, top, width and height of the buttons' table, W/2 and H/2 truncated.
    const Case cases[] = {{"BitBTopright", 2560, 1440, "1280", "20", "1240", "680"},
                          {"BitBBottomright", 2560, 1440, "1280", "720", "1240", "680"},
                          {"BitBBottom", 2731, 2049, "20", "1024", "2691", "984"}};
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const auto run = runProgram(kExe, dir, {},
                                    "menu Options/Program Options...\n"
                                    "dialog select pagec=Help &window; press butWindowSizer\n"
                                    "dialog press " +
                                        std::string(c.button) +
                                        "; press ButOK\n"
                                        "dialog press ButOK\n",
                                    "snaps", {screenOf(dir, c.w, c.h)});
        ASSERT_EQ(run.exitCode, 0) << c.button << run.err;
        EXPECT_FALSE(has(run.err, "skipped")) << run.err;
        const std::string ini = slurp(configPath(dir, "quendelhelp.ini"));
        EXPECT_EQ(iniValue(ini, "EditLeft"), c.left) << c.button << ini;
        EXPECT_EQ(iniValue(ini, "EditTop"), c.top) << c.button;
        EXPECT_EQ(iniValue(ini, "EditWidth"), c.width) << c.button;
        EXPECT_EQ(iniValue(ini, "EditHeight"), c.height) << c.button;
    }
    // Typed, the limit holds: a fourth digit is left out.
    const std::string dir = helpauth_test::makeTempFolder();
    const auto run = runProgram(kExe, dir, {},
                                "menu Options/Program Options...\n"
                                "dialog select pagec=Help &window; EditLeft=1234; press ButOK\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(iniValue(slurp(configPath(dir, "quendelhelp.ini")), "EditLeft"), "123");
}

// Replace All with "whole word" replaces only where the neighbours are the editor's word
// separators (or a line's ends); Find Next with the same option finds the same places.
TEST(ScriptedWalk, WholeWordReplaceAllTakesTheEditorsSeparators) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = project(dir, "first line\r\n");
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key ctrl+END\n"
                                "line cat-dog _cat cat? a cat. (cat) \"cat\" cats concat\n"
                                "line cat\n"
                                "menu Search/Replace...\n"
                                "dialog FindText=cat; ReplaceText=X; press Match whole word only; "
                                "press Replace All\n"
                                "dialog press OK\n"
                                "key F2\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    EXPECT_TRUE(
        has(slurp(run.snapshots + "/dialogs.txt"), "3 occurences of 'cat' replaced with 'X'"));
    EXPECT_TRUE(has(slurp(path), "first line\r\ncat-dog _cat cat? a X. (X) \"cat\" cats concat\r\n"
                                 "X\r\n"))
        << slurp(path);
}

// Undo and Redo in an edit box are one command there: after an Undo, Redo is not greyed and
// takes the Undo back.
TEST(ScriptedWalk, RedoTakesBackAnUndoInAnEditBox) {
    app();
    for (const char* redo : {"menu Edit/Redo\n", "menu Edit/Undo\n"}) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = project(dir, "text\r\n");
        const auto run = runProgram(kExe, dir, {path},
                                    "click EditPageTitle1\n"
                                    "key END\n"
                                    "line  header\n"
                                    "menu Edit/Undo\n" +
                                        std::string(redo) + "key F2\n",
                                    "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(has(run.err, "skipped")) << redo << run.err;
        EXPECT_TRUE(has(slurp(path), "pageTitle(0).Text=One header\r\n")) << redo;
    }
}

// Jump To Page from the editor's menu: a number of more digits than an integer holds cannot be
// deciphered; one that fits but names no page does not exist.
TEST(ScriptedWalk, JumpToPageNumbersBeyondTheIntegerAreNotDeciphered) {
    app();
    struct Case {
        const char* id;      // 16 characters, selected by hand
        const char* caption; // of the menu item: the digits without leading zeros
        const char* said;
    };
    const Case cases[] = {
        {"qdx_999999999999", "999999999999", "Couldn't decipher the page number..."},
        {"qdx_002147483648", "2147483648", "Couldn't decipher the page number..."},
        {"qdx_002147483647", "2147483647", "Page number 2147483647 doesn't exist!"},
        {"qdx_000000000003", "3", "Page number 3 doesn't exist!"}};
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = project(dir, std::string(c.id) + " more\r\n");
        std::string select;
        for (int i = 0; i < 16; ++i) select += "key shift+RIGHT\n";
        const auto run = runProgram(kExe, dir, {path},
                                    "click PlusMemo1\nkey ctrl+HOME\n" + select +
                                        "key F10\n"
                                        "menu popup/Jump To Page " +
                                        std::string(c.caption) + "\ndialog press OK\n",
                                    "snaps");
        ASSERT_EQ(run.exitCode, 0) << c.id << run.err;
        EXPECT_FALSE(has(run.err, "skipped")) << c.id << run.err;
        EXPECT_TRUE(has(slurp(run.snapshots + "/dialogs.txt"), c.said)) << c.id;
    }
}

// The main window at its default size shows the longest message of its first status panel
// whole, and its first page's tab from the start.
TEST(ScriptedWalk, TheMainWindowShowsItsStatusAndFirstTabWhole) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = project(dir, "text\r\n");
    const auto start = runProgram(kExe, dir, {}, "", "start");
    ASSERT_EQ(start.exitCode, 0) << start.err;
    EXPECT_TRUE(has(slurp(start.snapshots + "/form1.txt"), "PageTab1: [x] Pg 1\n"));
    const auto run = runProgram(kExe, dir, {path},
                                "key F9\n"
                                "dialog press OK\n"
                                "dialog press ButCancel\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string form = slurp(run.snapshots + "/form1.txt");
    EXPECT_TRUE(has(form, "title: Quendel v0.6.1 - " + path)) << form;
    EXPECT_TRUE(has(form, "statusPanel0:  Finished writing files")) << form;
    EXPECT_FALSE(std::filesystem::exists(run.snapshots + "/clipped.txt"))
        << slurp(run.snapshots + "/clipped.txt");
}

// What a script reaches: F1 in the Keyword Editor, the Bitmap Information List's last tool
// button at the list's designed width, and a Windows face chosen in the font chooser.
TEST(ScriptedWalk, KeysButtonsAndFacesAScriptReaches) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    writeBitmap(dir + "/pic.bmp");
    const std::string path = project(dir, "\\{bmc pic.bmp\\}\r\n");
    writeConfig(dir, "quendelhelp.ini", "[form6]\r\nCBoxCreateEventLog=1\r\n");
    const auto run = runProgram(kExe, dir, {path},
                                "menu Tools/Keyword Editor...\n"
                                "key F1\n"
                                "dialog press ButCancel\n"
                                "menu File/Bitmap Information List...\n"
                                "dialog select lview=0\n"
                                "click tbCopyPath\n"
                                "key ESC\n"
                                "menu Options/Program Options...\n"
                                "dialog select pagec=&Editor and files; press ButBrowseEditorFont\n"
                                "dialog font=Arial,9; press OK\n"
                                "dialog press ButOK\n"
                                "menu File/Exit\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string log = slurp(configPath(dir, "eventLog.txt"));
    EXPECT_TRUE(has(log, "Help call HELP_CONTEXT 12")) << log;
    EXPECT_TRUE(has(slurp(run.snapshots + "/form21.txt"), " Bitmap path copied..."));
    const std::string ini = slurp(configPath(dir, "quendelhelp.ini"));
    EXPECT_EQ(iniValue(ini, "editorFontName"), "Arial") << ini;
    EXPECT_EQ(iniValue(ini, "editorFontSize"), "9") << ini;
}

// A bitmap is found whatever the letter case of its name in the page, as the help compiler
// finds it.
TEST(ScriptedWalk, BitmapNamesAreLookedUpLetterCaseIgnored) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    writeBitmap(dir + "/eight.bmp");
    const std::string path = project(dir, "\\{bmc EIGHT.bmp\\}\r\n\\{bml nine.BMP\\}\r\n");
    const auto run = runProgram(kExe, dir, {path},
                                "menu File/Bitmap Information List...\n"
                                "key ESC\n"
                                "menu File/Check If Bitmaps Exist...\n",
                                "snaps", {{"LC_ALL", "C"}});
    ASSERT_EQ(run.exitCode, 0) << run.err << slurp(run.snapshots + "/dialogs.txt");
    const std::string list = slurp(run.snapshots + "/form21.txt");
    EXPECT_TRUE(has(list, "EIGHT.bmp | 0 | Yes | 16,777,216")) << list;
    EXPECT_TRUE(has(list, "nine.BMP | 0 | -No- | 0")) << list;
    const std::string report = slurp(run.snapshots + "/form13.txt");
    EXPECT_TRUE(has(report, "---OK---  EIGHT.bmp")) << report;
    EXPECT_TRUE(has(report, " MISSING  nine.BMP")) << report;
}
