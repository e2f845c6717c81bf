// Whole sessions of the real quendelhelp, headless and scripted as a user would work: a project
// made, set up through the options windows, previewed, saved, opened again and converted.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"

#include <QApplication>

#include <unistd.h>

using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::slurp;

namespace {

using helpauth_test::app;

// Each test makes a temporary folder, runs the program in it with runProgram, and judges the run
// by its exit code, its standard error and what it leaves on disk: projects, settings under
// cfg/quendelhelp, and snapshots of windows and dialogs. The three runs of the first test share
// one folder and depend on their order, since the second opens the project the first saved and the
// third converts it. The other tests run the program once, in a folder of their own.
const std::string kExe = QUENDELHELP_EXE;

} // namespace

TEST(ScriptedSession, MakesSetsUpPreviewsSavesReopensAndConverts) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string project = dir + "/demo.qdz";
    // The order of the steps matters. Snippet "Bold" must exist before alt+1 offers it, and page 2
    // before the jump to it can be chosen. The keys before each insertion select what it wraps: UP
    // and shift+END take the line "Important", while END and ctrl+shift+LEFT take only the last
    // word of "See details". The constants are named after Save As, so a second save is needed to
    // bring them into the project file.
    const std::string script =
        "# the help file's title and the first page\n"
        "click EditHelpFileTitle\n"
        "line Demo help\n"
        "click EditPageTitle1\n"
        "line Welcome\n"
        "click EditKeywords1\n"
        "line intro;demo\n"
        "click PlusMemo1\n"
        "line Welcome to the demo.\n"
        "line See details\n"
        "# a second page\n"
        "menu Edit/New Page\n"
        "click EditPageTitle2\n"
        "line Details\n"
        "# a snippet on button 1, used on page 2\n"
        "menu Options/Configure Snippets...\n"
        "dialog EditButtonText=Format; press SButAddSnippet\n"
        "dialog text=Bold; press OK\n"
        "dialog memo1=<b>; memo2=</b>; press ButOK\n"
        "click PlusMemo2\n"
        "line Important\n"
        "key UP\n"
        "key shift+END\n"
        "key alt+1\n"
        "menu popup/Bold\n"
        "# a jump on page 1 to page 2\n"
        "menu Go To Page/1: Welcome\n"
        "key ctrl+END\n"
        "key UP\n"
        "key END\n"
        "key ctrl+shift+LEFT\n"
        "menu Tools/Insert Jump To Another Page...\n"
        "dialog select lview=Pg 2; press OK\n"
        "# the options through their windows\n"
        "menu Options/Project Options...\n"
        "dialog select pagec=Front &Page; check CBoxDontMakeFrontpage=0; "
        "SpinEditFrontpageIDnumber=500; select pagec=Misc &1; EditContents=Index; press ButOK\n"
        "menu Options/Program Options...\n"
        "dialog select pagec=Help &window; EditLeft=10; select RGroupLinkColor=1; press ButOK\n"
        "# saved, then page constants named and written\n"
        "menu File/Save As...\n"
        "dialog file=" +
        project +
        "; press Save\n"
        "menu Tools/Header Editor...\n"
        "dialog press butSuggestConstantNamesForAll; press ButOK\n"
        "menu File/Save\n"
        "menu Tools/Write Page Constant Names To File\n"
        "dialog press OK\n"
        "# a preview of page 1: the compiler is missing here\n"
        "menu Tools/Preview Page\n"
        "dialog press OK\n"
        "dialog press ButCancel\n";
    const auto run1 = runProgram(kExe, dir, {}, script, "snaps1");
    ASSERT_EQ(run1.exitCode, 0) << run1.err;
    // A separate check from the exit code, so that a script step reported as skipped fails here
    // and not as a puzzling difference in the files below.
    EXPECT_FALSE(has(run1.err, "skipped")) << run1.err;

    // Kept for the whole test: the second run must leave the file equal to this text.
    const std::string qdz = slurp(project);
    // The file counts pages from 0 and the topic ids from 1, so the jump to pageTitle(1) reads
    // QDX_contents0002.
    for (const char* want :
         {"EditHelpFileTitle.Text=Demo help", "pageTitle(0).Text=Welcome",
          "pageTitle(1).Text=Details", "pageKeywords(0).Text=intro;demo",
          "See <jump=QDX_contents0002>details</jump>\r\n", "<b>Important</b>",
          "getPageConstantLabel(0).Caption=Welcome", "getPageConstantLabel(1).Caption=Details",
          "form2.SpinEditFrontpageIDnumber.Value=500", "form2.CBoxDontMakeFrontpage.Checked=0",
          "form2.EditContents.Text=Index"})
        EXPECT_TRUE(has(qdz, want)) << want << "\n" << qdz;
    const std::string constants = slurp(dir + "/pageConstants_demo.txt");
    // FrontPage is expected as 9999, not as the 500 entered in the options; the 500 is looked for
    // in the help files further down.
    EXPECT_TRUE(has(constants, "const \r\n  FrontPage = 9999;\r\n")) << constants;
    EXPECT_TRUE(has(constants, "  Welcome      = 1;\r\n")) << constants;
    // The script has no Exit, and a run that ends with its script writes no closing settings (see
    // the next test), so these values must come from OK in the Program Options.
    const std::string ini = slurp(dir + "/cfg/quendelhelp/quendelhelp.ini");
    EXPECT_TRUE(has(ini, "EditLeft=10\r\n")) << ini;
    EXPECT_TRUE(has(ini, "RGroupLinkColor=1\r\n")) << ini;
    // Compared whole, so an extra line or another line ending fails too.
    EXPECT_EQ(slurp(dir + "/cfg/quendelhelp/snippets/snippets.1"),
              "##v##00.5.20\r\nFormat\r\n0\r\n##snippet0####################\r\nBold\r\n"
              "##0start##\r\n<b>\r\n##0end##\r\n</b>\r\n");
    // The preview of page 1 as the front page's topic, in the user's own temporary folder;
    // its link is written with the prefix of the link colour chosen.
    const std::string temp = dir + "/tmp/quendelhelp-" + std::to_string(::getuid()) + "/";
    const std::string rtf = slurp(temp + "temp.rtf");
    // The front page number 500 becomes the four-digit id 0500, and the page title is put before
    // the typed keywords in the K footnote.
    EXPECT_TRUE(has(rtf, "#{\\footnote QDX_contents0500}\r\n${\\footnote Welcome}\r\n"
                         "K{\\footnote Welcome;intro;demo}\r\n"))
        << rtf;
    EXPECT_TRUE(has(rtf, "{\\v *QDX_contents0002}")) << rtf;
    const std::string hpj = slurp(temp + "temp.hpj");
    EXPECT_TRUE(has(hpj, "CONTENTS=QDX_contents0500\r\n")) << hpj;
    EXPECT_TRUE(has(hpj, "[MAP]\r\nQDX_contents0500 500\r\n")) << hpj;
    const std::string dialogs = slurp(run1.snapshots + "/dialogs.txt");
    EXPECT_TRUE(has(dialogs, "Page constant names written to file:")) << dialogs;
    EXPECT_TRUE(has(dialogs, "Compiler not found - these files are missing:")) << dialogs;

    // Opened again: nothing is modified, so Exit asks nothing and the settings are written.
    const auto run2 = runProgram(kExe, dir, {project}, "menu File/Exit\n", "snaps2");
    ASSERT_EQ(run2.exitCode, 0) << run2.err;
    EXPECT_FALSE(has(slurp(run2.snapshots + "/dialogs.txt"), "Save changes?"));
    EXPECT_FALSE(has(slurp(run2.snapshots + "/form1.txt"), "Modified"));
    // The two checks above would also hold for empty snapshots; this one shows that the window was
    // recorded with the project loaded.
    EXPECT_TRUE(has(slurp(run2.snapshots + "/form1.txt"), "PlusMemo1: Welcome to the demo."));
    EXPECT_TRUE(
        has(slurp(dir + "/cfg/quendelhelp/quendelhelp.ini"), "latestProject=" + project + "\r\n"));
    // Opening and leaving must not rewrite the project differently, not even by a byte.
    EXPECT_EQ(slurp(project), qdz);

    // Converted in batch mode.
    const auto run3 = runProgram(kExe, dir, {"/c", project}, "", "snaps3");
    EXPECT_EQ(run3.exitCode, 0) << run3.err;
    EXPECT_TRUE(has(slurp(dir + "/demo.hpj"), "CONTENTS=QDX_contents0500\r\n"));
    EXPECT_TRUE(has(slurp(dir + "/demo.rtf"), "{\\v *QDX_contents0002}"));
    // In the contents file page 1 has its own id 0001, unlike in the preview, where it stood in as
    // the front page with 0500.
    EXPECT_TRUE(has(slurp(dir + "/demo.cnt"), "1 Welcome=QDX_contents0001@demo.hlp"));
}

TEST(ScriptedSession, WithoutAScriptAndDisplayTheProgramEndsAndSavesItsWindow) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const auto run = runProgram(kExe, dir, {}, "", "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(run.snapshots + "/form1.png"));
    EXPECT_TRUE(has(slurp(run.snapshots + "/form1.txt"), "title: Quendel v0.6.1"));
    // The script ran out: the program wrote none of its closing settings.
    EXPECT_FALSE(std::filesystem::exists(dir + "/cfg/quendelhelp/quendelhelp.ini"));
}

// Save As with a name typed without an extension saves under the project's extension (and so
// the Open dialog's filter shows it); a name with an extension keeps it.
TEST(ScriptedSession, SaveAsGivesANameWithoutExtensionTheProjects) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    korvid::quendel::HelpProject p;
    // A new HelpProject already has its first page, so none is created here.
    p.pages[0].text = "Text\r\n";
    const std::string project = helpauth_test::saveProject(dir, "start.qdz", p);
    std::string script;
    // One run saves three times in a row, and the names typed without a folder are expected to
    // land in the test's folder.
    for (const char* typed : {"alpha", "beta.qdz", "gamma.txt"})
        script += std::string("menu File/Save As...\ndialog file=") + typed + "; press Save\n";
    const auto run = runProgram(kExe, dir, {project}, script, "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    namespace fs = std::filesystem;
    for (const char* saved : {"alpha.qdz", "beta.qdz", "gamma.txt"})
        EXPECT_TRUE(fs::exists(dir + "/" + saved)) << saved;
    // These names would appear if the extension were never added (alpha) or added to every name
    // (beta.qdz.qdz, gamma.txt.qdz).
    for (const char* unsaved : {"alpha", "beta.qdz.qdz", "gamma.txt.qdz"})
        EXPECT_FALSE(fs::exists(dir + "/" + unsaved)) << unsaved;
    EXPECT_TRUE(has(slurp(run.snapshots + "/dialogs.txt"), " Save QDZ file"))
        << slurp(run.snapshots + "/dialogs.txt");
}
