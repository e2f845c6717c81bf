// What a user sees and a script reaches in quendelhelp's windows: controls by the names their
// windows give them, the focus after a new page, captions as shown, and the fonts a project of
// another system names.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/project_file.hpp"

using helpauth_test::app;
using helpauth_test::configPath;
using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using namespace korvid::quendel;

namespace {

const std::string kExe = QUENDELHELP_EXE;

std::string twoPages(const std::string& dir, const std::string& headlineFont = "Arial",
                     const std::string& textFont = "Arial") {
    HelpProject p;
    p.helpFileTitle = "Reach";
    p.createPage();
    p.pages[0].header = "One";
    p.pages[0].keywords = "alpha";
    p.pages[0].text = "Text one\r\n";
    p.pages[1].header = "Two";
    p.options.headlineFont = headlineFont;
    p.options.textFont = textFont;
    return saveProject(dir, "reach.qdz", p);
}

} // namespace

// The link dialogs' buttons, the KLink list's Add and Remove, the Window Sizer's buttons (its
// place then kept at exit), and the find and replace boxes, pressed and filled by name.
TEST(ScriptedReach, ControlsAreReachedByTheirNames) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = twoPages(dir);
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key ctrl+END\n"
                                "menu Tools/Make KLink...\n"
                                "dialog EditHotspot=see; select lview=alpha; press butAdd\n"
                                "dialog press butRemove; select lview=alpha; press butAdd\n"
                                "dialog press ButOK\n"
                                "menu Tools/Insert Jump To Another Page...\n"
                                "dialog press ButCancel\n"
                                "menu Search/Replace...\n"
                                "dialog FindText=Text; ReplaceText=Words; press Replace &All\n"
                                "dialog press OK\n"
                                "key ESC\n"
                                "menu Options/Program Options...\n"
                                "dialog select pagec=Help &window; press butWindowSizer\n"
                                "dialog press ButOK\n"
                                "dialog press ButOK\n"
                                "key F2\n"
                                "menu File/Exit\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "Words one\r\n<klink=alpha,1>see</klink>")) << saved;
    const IniFile ini(configPath(dir, "quendelhelp.ini"));
    EXPECT_TRUE(ini.hasKey("form7", "top") && ini.hasKey("form7", "width"));
}

// After New Page the new page's editor has the focus: what is typed next is its text.
TEST(ScriptedReach, ANewPageTakesTheKeysTypedNext) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = twoPages(dir);
    const auto run =
        runProgram(kExe, dir, {path}, "key ctrl+N\nline typed at once\nkey F2\n", "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "----- QDX ---- page 2 ---- \r\ntyped at once\r\n")) << saved;
}

// A caption shows "&" where the text means one: the About menu's hint in the Project Options.
TEST(ScriptedReach, AnAmpersandIsShownAsOne) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const auto run = runProgram(kExe, dir, {twoPages(dir)},
                                "menu Options/Project Options...\n"
                                "dialog select pagec=Misc &1\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string form = slurp(run.snapshots + "/form2.txt");
    EXPECT_TRUE(has(form, ": Put an ampersand (&) before one of the letters")) << form;
}

// Font names of another system: the chooser shows the installed face of the same widths and
// a kept choice keeps the name; a face without one is said, and Cancel keeps it.
TEST(ScriptedReach, FontsOfAnotherSystemKeepTheirNames) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = twoPages(dir, "Courier New", "Comic Sans MS");
    const auto run = runProgram(kExe, dir, {path},
                                "menu Options/Project Options...\n"
                                "dialog press ButBrowseFont1\n"
                                "dialog press OK\n"
                                "dialog press ButBrowseFont2\n"
                                "dialog press OK\n"
                                "dialog press Cancel\n"
                                "dialog press ButOK\n"
                                "key F2\n"
                                "menu Options/Program Options...\n"
                                "dialog select pagec=&Editor and files; press ButBrowseEditorFont\n"
                                "dialog press OK\n"
                                "dialog press ButOK\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(has(run.err, "skipped")) << run.err;
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    EXPECT_TRUE(has(dialogs, ": Liberation Mono\n")) << dialogs;
    EXPECT_TRUE(has(dialogs, "The font \"Comic Sans MS\" is not installed here")) << dialogs;
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "form2.STextHeadlineFont.Caption=Courier New\r\n")) << saved;
    EXPECT_TRUE(has(saved, "form2.STextTextFont.Caption=Comic Sans MS\r\n")) << saved;
    EXPECT_TRUE(has(slurp(configPath(dir, "quendelhelp.ini")), "editorFontName=MS Sans Serif\r\n"));
}
