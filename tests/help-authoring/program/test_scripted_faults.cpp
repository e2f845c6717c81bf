// Faults of quendelhelp met on the user's road, each run in the real program with a script.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"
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

// Sets up a folder of its own for each test, with the project or settings file that the fault
// needs, then runs the real program on it with a script. The results are read from outside the
// program: the exit code, the error output, the snapshots of windows and dialogs, and the files
// left on disk. Tests that run the program more than once give each run its own snapshot folder,
// so that no run is judged by the pictures of another.
const std::string kExe = QUENDELHELP_EXE;

// A saved project of `pages` pages whose texts carry markup the editor colours.
std::string writeProject(const std::string& dir, int pages, HelpProject* out = nullptr) {
    HelpProject p;
    p.helpFileTitle = "Demo";
    // A new project already has one page, hence the start at 1: for three pages createPage() runs
    // twice, for one page not at all.
    for (int i = 1; i < pages; ++i) p.createPage();
    for (int i = 0; i < pages; ++i) {
        // Headers count from 1 while the index counts from 0, so pages[0] becomes "Page 1", the
        // title looked for after opening.
        p.pages[size_t(i)].header = "Page " + std::to_string(i + 1);
        p.pages[size_t(i)].text = "<b>bold</b> and <com>a comment</com> on page " +
                                  std::to_string(i + 1) + "\r\nsee http://example.org\r\n";
    }
    const std::string path = saveProject(dir, "demo.qdz", p);
    if (out) {
        *out = p;
        // The caller's copy goes through addExistingPages() so that text computed from it, such as
        // contentsDatText(), matches the saved project. The events it gathers are not needed and
        // are dropped.
        std::vector<std::string> events;
        out->addExistingPages(events); // as saved
    }
    return path;
}

} // namespace

TEST(ScriptedFaults, AProjectJustOpenedIsNotModified) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = writeProject(dir, 3);
    // The roads that open a project: the command line, File > Open and Recent Projects.
    writeConfig(dir, "quendelhelp.ini", "[mru]\r\nFile1=" + path + "\r\n");
    struct Road {
        std::vector<std::string> args;
        std::string script;
    };
    // The first road passes the path as an argument and needs no script; the others start without
    // a project and open it from the menu. The recent item's caption is its number and the path,
    // which is why the settings file above must name the same path as File1.
    const Road roads[] = {{{path}, ""},
                          {{}, "menu File/Open...\ndialog file=" + path + "; press Open\n"},
                          {{}, "menu Recent Projects/1 " + path + "\n"}};
    int n = 0;
    for (const Road& r : roads) {
        const auto run = runProgram(kExe, dir, r.args, r.script, "snaps" + std::to_string(++n));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string form = slurp(run.snapshots + "/form1.txt");
        // The title shows that the project was really loaded. Without this check a program that
        // opened nothing would pass the next one, having nothing to mark as modified.
        EXPECT_TRUE(has(form, "EditPageTitle1: Page 1")) << n << form;
        EXPECT_FALSE(has(form, "Modified")) << n;
    }
}

TEST(ScriptedFaults, InsertImageShowsTheNumberOfColours) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = writeProject(dir, 1);
    struct Case {
        QImage::Format format;
        const char* colours;
    };
    // RGB888 is saved with 24 bits a pixel, and 2 to the power of 24 is 16,777,216; Indexed8 has 8
    // bits, which makes 256.
    const Case cases[] = {{QImage::Format_RGB888, "Number of colors: 16,777,216"},
                          {QImage::Format_Indexed8, "Number of colors: 256"}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string bmp = dir + "/pic" + std::to_string(++n) + ".bmp";
        QImage img(8, 4, c.format);
        // A new Indexed8 image has an empty colour table, so its 256 entries are made before it is
        // filled and saved.
        if (c.format == QImage::Format_Indexed8) img.setColorCount(256);
        img.fill(0);
        ASSERT_TRUE(img.save(QString::fromStdString(bmp), "BMP"));
        const auto run = runProgram(kExe, dir, {path},
                                    "menu Tools/Insert Image...\n"
                                    "dialog file=" +
                                        bmp +
                                        "; press Open\n"
                                        "dialog press Cancel\n",
                                    "snaps" + std::to_string(n), {{"LC_ALL", "C"}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
        EXPECT_TRUE(has(dialogs, c.colours)) << dialogs;
    }
}

TEST(ScriptedFaults, DefaultTextColoursBringTheirComments) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    // The colour and its comment are stored as a pair under the same number, 3. The button must
    // bring both, and the check below looks for the comment.
    writeConfig(dir, "quendelhelp.ini",
                "[form5MyDefaults]\r\ncolor3=255\r\nsTextComment3=links\r\n");
    const auto run = runProgram(kExe, dir, {},
                                "menu Format/Text Color...\n"
                                "dialog press ButLoadDefaultColors\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(slurp(run.snapshots + "/form5.txt"), "sTextComment3: links"));
}

// A full disk, as a limit on the size of the files the program writes: the old contents.dat
// and the old backups stay whole, and the failure is reported.
TEST(ScriptedFaults, AFailedWriteLeavesTheOldFilesAndSaysSo) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p;
    // Forty pages make the project file and contents.dat long enough to run into the size limit
    // set below.
    const std::string path = writeProject(dir, 40, &p);
    const std::string oldContents = contentsDatText(p);
    spit(dir + "/contents.dat", oldContents);
    std::filesystem::create_directories(dir + "/backup_of_qdz");
    // The old backup is a short text unlike any project, so a backup replaced or cut short shows
    // at once in the comparison.
    spit(dir + "/backup_of_qdz/demo.qdz", "old backup");
    // The limit of 2 blocks is 1024 bytes at 512 a block. Files above 2048 bytes exceed it even
    // under a shell that counts blocks of 1024. With smaller files the writes could succeed and
    // the test would check no failure.
    ASSERT_GT(slurp(path).size(), 2048u);
    ASSERT_GT(oldContents.size(), 2048u);
    // dash counts the limit in blocks of 512 bytes; the program ignores the signal of the
    // limit and sees the write fail, as on a full disk.
    const std::string shell = "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"";
    // After "-c" and the shell text, the next argument becomes $0 and the rest "$@", so exec
    // starts kExe with the project's path. Both the limit and the ignored signal outlast exec and
    // so hold for the program.
    const auto run = runProgram("/bin/sh", dir, {"-c", shell, kExe, path},
                                "menu Edit/New Page\nmenu File/Save\n", "snaps");
    // A failed write must not end the program: it still exits with 0, and the failure is looked
    // for in error.log.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(slurp(dir + "/contents.dat"), oldContents);
    EXPECT_EQ(slurp(dir + "/backup_of_qdz/demo.qdz"), "old backup");
    const std::string log = slurp(dir + "/cfg/quendelhelp/error.log");
    EXPECT_TRUE(has(log, "Backup copies could not be made:")) << log;
    EXPECT_TRUE(has(log, "Cannot write file " + dir + "/contents.dat")) << log;
    // No temporary file is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_FALSE(has(e.path().filename().string(), ".dat.")) << e.path();
}

TEST(ScriptedFaults, TheLatestProjectIsOfferedByNameAndNotAddedToRecentProjects) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = writeProject(dir, 2);
    const std::string old = dir + "/old.qdz";
    spit(old, "##v##00.2.00\r\n");
    for (const std::string& latest : {path, old}) {
        // Written anew for each round, so the second run does not start from settings the first
        // one left behind.
        writeConfig(dir, "quendelhelp.ini",
                    "[form6]\r\nCBoxLoadLatestProjectAtStartup=1\r\n[form1]\r\nlatestProject=" +
                        latest + "\r\n");
        const auto run = runProgram(kExe, dir, {}, "dialog press Yes\nmenu File/Exit\n",
                                    "snaps" + fileNameOf(latest));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
        EXPECT_TRUE(
            has(dialogs, "Load latest project:          \n  \"" + fileNameOf(latest) + "\"?"))
            << dialogs;
        const std::string ini = slurp(dir + "/cfg/quendelhelp/quendelhelp.ini");
        // Read after File/Exit, when the program has ended. A File1 entry here would mean that the
        // project had been put into the recent list.
        EXPECT_FALSE(has(ini, "File1=")) << ini;
        // A version no reader knows is said, not passed over.
        EXPECT_EQ(has(dialogs, "Can't read this file version"), latest == old) << dialogs;
    }
}

TEST(ScriptedFaults, DeletingALinkedPageCanListItsLinksAndTheBookmarkGoesWithItsPage) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p;
    for (int i = 0; i < 2; ++i) p.createPage();
    p.pages[0].header = "One";
    // The link leads to the third page. Page Two has no link to it, so its deletion in the script
    // needs no answer, while deleting Three brings up the question.
    p.pages[0].text = "see <jump=QDX_contents0003>three</jump>\r\n";
    p.pages[1].header = "Two";
    p.pages[2].header = "Three";
    std::string err;
    const std::string path = dir + "/links.qdz";
    ASSERT_TRUE(writeProjectFile(p, path, err));
    const auto run = runProgram(kExe, dir, {path},
                                // A bookmark on page 2, which is then deleted.
                                "menu Go To Page/2: Two\n"
                                "click PlusMemo2\n"
                                "menu Search/Set Bookmark Here\n"
                                "menu Edit/Delete Pg 2\n"
                                "menu Search/Go To Bookmark\n"
                                // Page 3 (now 2) has links: Yes lists them, nothing is deleted.
                                "menu Go To Page/2: Three\n"
                                "menu Edit/Delete Pg 2\n"
                                "dialog press Yes\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, "line 5: the menu item is greyed")) << run.err;
    const std::string form = slurp(run.snapshots + "/form1.txt");
    // Two tabs remain of three: Two is gone, and answering Yes for Three listed its links without
    // deleting it.
    EXPECT_TRUE(has(form, "PageTab1: [ ] Pg 1\nPageTab2: [x] Pg 2\n")) << form;
    // With Two gone the third page has become page 2, and its name has moved from QDX_contents0003
    // to QDX_contents0002.
    EXPECT_TRUE(has(form, "PanelLookingFor:  Links to Page 2 / QDX_contents0002 found:")) << form;
    // The last two numbers locate the link's target in the text of page One: "see <jump=" is 10
    // characters long, so the name starts at offset 10, and QDX_contents0002 has 16 characters.
    EXPECT_TRUE(has(form, "lview:   One | 1 | 1 | 10 | 16\n")) << form;
}
