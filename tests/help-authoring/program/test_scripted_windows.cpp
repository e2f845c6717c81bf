// The windows of quendelhelp driven as a user drives them, in the real program.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/project_file.hpp"

#include <QApplication>
#include <QImage>

using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using helpauth_test::spit;
using helpauth_test::writeConfig;
using namespace korvid::quendel;

namespace {

using helpauth_test::app;

const std::string kExe = QUENDELHELP_EXE;

// A new HelpProject already holds one page, so two createPage calls give the three that the header
// loop indexes. Page 2 is the popup page. The texts stay empty, so a test can tell what its script
// typed.
HelpProject threePages() {
    HelpProject p;
    p.helpFileTitle = "Windows";
    p.createPage();
    p.createPage();
    const char* headers[3] = {"Alpha", "Beta", "Gamma"};
    for (int i = 0; i < 3; ++i) p.pages[size_t(i)].header = headers[i];
    p.pages[1].popup = true;
    return p;
}

} // namespace

// The dialog is opened twice. The first round changes fields and cancels. In the second, 3 is
// refused because the project has three pages, and the dialog stays open for 4, which is stored as
// the default. Then Reset runs and 77 is entered and accepted with OK. The defaults and the
// project must therefore end up with different front page numbers.
TEST(ScriptedWindows, ProjectOptionsCancelResetDefaultsAndTheFrontPageCheck) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = saveProject(dir, "win.qdz", threePages());
    const auto run =
        runProgram(kExe, dir, {path},
                   // Cancel takes every edit back and leaves the project unmodified.
                   "menu Options/Project Options...\n"
                   "dialog select pagec=Misc &1; EditContents=Changed; select pagec=&Language; "
                   "select CBoxLanguageID=3; press ButCancel\n"
                   // A front page number not above the number of pages is refused.
                   "menu Options/Project Options...\n"
                   "dialog select pagec=Front &Page; SpinEditFrontpageIDnumber=3; press ButOK\n"
                   "dialog press OK\n"
                   "dialog SpinEditFrontpageIDnumber=4; select pagec=Misc &1; "
                   "select CBoxPopupPagesForAboutMenu=0; press ButSetAsDefault; press ButReset; "
                   "select pagec=Front &Page; SpinEditFrontpageIDnumber=77; press ButOK\n"
                   "menu File/Save\n",
                   "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The exit code is not relied on alone: a script step reported as skipped fails the test too,
    // since the checks below would then describe a session that did not take place.
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    EXPECT_TRUE(has(dialogs, "title:  Front page number too low")) << dialogs;
    const std::string qdz = slurp(path);
    // Reset kept the language; the About choice of the list came back with Reset as -1.
    EXPECT_TRUE(has(qdz, "form2.EditContents.Text=Contents\r\n")) << qdz;
    // 77 was typed after the defaults were stored and after Reset, so it reaches the project file
    // but not the ini file.
    EXPECT_TRUE(has(qdz, "form2.SpinEditFrontpageIDnumber.Value=77\r\n")) << qdz;
    // Index 3 was chosen in the first round, which was cancelled; 0 here shows that the choice was
    // dropped.
    EXPECT_TRUE(has(qdz, "form2.CBoxLanguageID.ItemIndex=0\r\n")) << qdz;
    const std::string ini = slurp(dir + "/cfg/quendelhelp/quendelhelp.ini");
    // Section name and first key are matched as one string, so this also fixes which key opens the
    // section.
    EXPECT_TRUE(has(ini, "[form2MyDefaults]\r\nSTextForeHeadline=16777215\r\n")) << ini;
    // 4 was in the field when ButSetAsDefault was pressed.
    EXPECT_TRUE(has(ini, "SpinEditFrontpageIDnumber=4\r\n")) << ini;
    EXPECT_TRUE(has(ini, "CBoxPopupPagesForAboutMenuTag=0\r\n")) << ini;
}

// The order of the steps carries the test: "links" is entered and taken back, the default colours
// are stored, and only then is "notes" entered and accepted. The project gets "notes", while the
// stored defaults have an empty second comment.
TEST(ScriptedWindows, TextColoursShiftCancelKeepsTheWindowAndOkMarksModified) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = saveProject(dir, "win.qdz", threePages());
    const auto run = runProgram(kExe, dir, {path},
                                "menu Format/Text Color...\n"
                                "click sTextComment2\n"
                                "dialog text=links; press OK\n"
                                "click ButCancel shift\n"
                                "dialog press ButSetAsDefaultColors\n"
                                "click sTextComment5\n"
                                "dialog text=notes; press OK\n"
                                "dialog press ButOK\n"
                                "menu File/Save\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string qdz = slurp(path);
    // Shift+Cancel took "links" back and kept the window open for "notes".
    EXPECT_TRUE(has(qdz, "form5.sTextComment2=\r\n")) << qdz;
    EXPECT_TRUE(has(qdz, "form5.sTextComment5=notes\r\n")) << qdz;
    const std::string ini = slurp(dir + "/cfg/quendelhelp/quendelhelp.ini");
    // The four keys are matched as one run, so their order counts as well as their values. The
    // empty sTextComment2 shows that "links" was gone before the defaults were stored.
    EXPECT_TRUE(has(ini, "color1=0\r\nsTextComment1=\r\ncolor2=9743070\r\nsTextComment2=\r\n"))
        << ini;
}

TEST(ScriptedWindows, SnippetsRepeatAndTheBarHides) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = saveProject(dir, "win.qdz", threePages());
    // The file defines one snippet, Italic, with the text before the caret between the start and
    // end marks and the text after it below. Its number, 2, is the one the script uses in alt+2.
    writeConfig(
        dir, "snippets/snippets.2",
        "##v##00.5.20\r\nTags\r\n0\r\n##snippet0####################\r\nItalic\r\n##0start##\r\n"
        "<i>\r\n##0end##\r\n</i>\r\n");
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key alt+2\n"
                                "key DOWN\n"
                                "key ENTER\n"
                                "line x\n"
                                "menu Tools/Repeat Snippet\n"
                                "menu Options/Hide Snippet Buttons\n"
                                "menu File/Save\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    // The first insertion leaves the caret between the tags: <i>|</i>. Typing the line x gives
    // <i>x, a line break, then |</i>. Repeating the snippet at that caret puts <i></i> in front of
    // the first closing tag.
    EXPECT_TRUE(has(slurp(path), "<i>x\r\n<i></i></i>\r\n")) << slurp(path);
    const std::string form = slurp(run.snapshots + "/form1.txt");
    EXPECT_FALSE(has(form, "ButSnippets2")) << form;
}

// One session covers three windows, and the page moves add up: from page 1 the jumper goes to page
// 2, and the right click on the toolbar to page 3.
TEST(ScriptedWindows, PageJumperLogWindowAndBitmapList) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p = threePages();
    // Two bitmaps are named but only pic.bmp is created below, so the list has one found and one
    // missing entry.
    p.pages[2].text = "\\par\\qc\\{bmc pic.bmp\\}\\par\\ql\r\n\\{bmc gone.bmp\\}\r\n";
    const std::string path = saveProject(dir, "win.qdz", p);
    // RGB888 has 24 bits a pixel, and 2 to the power of 24 is the 16,777,216 colours expected in
    // the list.
    QImage img(4, 4, QImage::Format_RGB888);
    img.fill(0);
    ASSERT_TRUE(img.save(QString::fromStdString(dir + "/pic.bmp"), "BMP"));
    const auto run = runProgram(
        kExe, dir, {path},
        // The Page Jumper: Alt+End opens it over the page, Down and Enter go to the next page.
        "click PlusMemo1\n"
        "key alt+END\n"
        "key DOWN\n"
        "key ENTER\n"
        // A right click on the toolbar's background goes on to the next page.
        "click PanelTop 2 2 right\n"
        // The project stats in the log window, printed (into a PDF here) and saved.
        "menu File/Show Project Stats...\n"
        "menu File/Print\n"
        "menu File/Save As...\n"
        "dialog file=" +
            dir +
            "/stats.txt; press Save\n"
            "key ESC\n"
            // The bitmaps the project names.
            "menu File/Bitmap Information List...\n"
            "key ESC\n",
        "snaps", {{"LC_ALL", "C"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string form = slurp(run.snapshots + "/form1.txt");
    EXPECT_TRUE(has(form, "PageTab2: [ ] [picture] Pg 2\nPageTab3: [x] Pg 3")) << form;
    EXPECT_TRUE(has(slurp(dir + "/stats.txt"), "PROJECT STATS")) << slurp(dir + "/stats.txt");
    // The size limit only tells a PDF with content from an empty one. If no file was written,
    // file_size throws, which also fails the test.
    EXPECT_TRUE(std::filesystem::file_size(dir + "/quendel_log.pdf") > 500);
    const std::string list = slurp(run.snapshots + "/form21.txt");
    // gone.bmp comes first although the page names pic.bmp first, so the list does not follow the
    // order in the text.
    EXPECT_TRUE(has(list, "lview:   gone.bmp | 0 | -No- | 0\n    pic.bmp | 0 | Yes | 16,777,216\n"))
        << list;
    // The count of 2 includes the missing bitmap. The 4 by 4 picture takes far less than a
    // kilobyte, hence 0 kb.
    EXPECT_TRUE(has(list, " Found 2 bitmaps (accumulated size: 0 kb). NOTE: 1 bitmap not found!"))
        << list;
}

TEST(ScriptedWindows, WindowPlacesAreKeptAtExitAndTakenBackAtTheNextStart) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = saveProject(dir, "win.qdz", threePages());
    // The numbers all differ, so a top taken for a left, or one window's place given to another,
    // would show up in the checks.
    writeConfig(dir, "quendelhelp.ini",
                "[form6]\r\ntop=31\r\nleft=42\r\n[form17]\r\ntop=53\r\nleft=64\r\nwidth=600\r\n"
                "height=400\r\n[form14]\r\ntop=75\r\nleft=86\r\n");
    const auto run = runProgram(kExe, dir, {path},
                                "menu Options/Program Options...\n"
                                "dialog press ButCancel\n"
                                "menu Tools/Header Editor...\n"
                                "dialog press ButCancel\n"
                                "menu Tools/Insert Jump To Another Page...\n"
                                "dialog press Cancel\n"
                                "menu File/Exit\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Read after the program has ended, so it holds what was written at exit. The default of 0 in
    // the reads below matches none of the expected values, so a lost key fails.
    const IniFile ini(dir + "/cfg/quendelhelp/quendelhelp.ini");
    // Taken back when the windows were made, written again at the end.
    EXPECT_EQ(ini.readInteger("form6", "top", 0), 31);
    EXPECT_EQ(ini.readInteger("form6", "left", 0), 42);
    EXPECT_EQ(ini.readInteger("form17", "left", 0), 64);
    EXPECT_EQ(ini.readInteger("form17", "width", 0), 600);
    // This key was not in the ini file the test wrote, so finding it proves that the program wrote
    // the section itself and did not just leave the old values standing.
    EXPECT_TRUE(ini.hasKey("form17", "ColWidths%1"));
    EXPECT_EQ(ini.readInteger("form14", "top", 0), 75);
    EXPECT_EQ(ini.readInteger("form14", "left", 0), 86);
    // The starting file gave form14 no width either, so this key too must come from the program.
    EXPECT_TRUE(ini.hasKey("form14", "width"));
}
