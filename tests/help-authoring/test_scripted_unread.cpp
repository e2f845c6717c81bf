// A project file the program could not read whole is never what Save writes over: the scripted
// sessions open such files the ways a user does and compare every file byte for byte after.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/help_text.hpp"
#include "help-authoring/project_file.hpp"

using helpauth_test::app;
using helpauth_test::has;
using helpauth_test::runProgram;
using helpauth_test::saveProject;
using helpauth_test::slurp;
using helpauth_test::spit;
using namespace korvid::quendel;

namespace {

const std::string kExe = QUENDELHELP_EXE;

// A saved project of six pages with text, its contents.dat beside it; the project's path.
std::string sixPages(const std::string& dir) {
    HelpProject p;
    p.helpFileTitle = "Demo";
    for (int i = 1; i < 6; ++i) p.createPage();
    for (int i = 0; i < 6; ++i) {
        p.pages[size_t(i)].header = "Page " + std::to_string(i + 1);
        p.pages[size_t(i)].text = "Text of page " + std::to_string(i + 1) + "\r\nmore\r\n";
    }
    const std::string path = saveProject(dir, "demo.qdz", p);
    std::vector<std::string> events;
    p.addExistingPages(events);
    spit(dir + "/contents.dat", contentsDatText(p));
    return path;
}

std::string replaced(std::string text, const std::string& what, const std::string& by) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), by);
}

// A version 0.3.80 file of two pages whose logo alignment line (line 14) is empty.
std::string oldFileWithEmptyLine() {
    return joinCrLf(
        {"##v##00.3.80", "Old help", "16777215", "0",          "12845056", "16777215",
         "Tahoma",       "Arial",    "1",        "0",          "0",        "Contents",
         "logo.bmp",     "",         "0",        "1",          "One",      "one",
         "Two",          "two",      "0",        "first page", "0",        "second page"});
}

} // namespace

// Save (F2) after a read that failed goes to Save As; nobody answers it here, so nothing is
// written: the project file and contents.dat stay byte for byte as they were.
TEST(ScriptedUnread, SaveAfterAFailedReadWritesNothing) {
    app();
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> file; // the file opened, its path
        const char* script;
        bool keepsName; // the window still names the file (its reading began)
    };
    const Case cases[] = {
        {"damaged line",
         [](const std::string& dir) {
             const std::string path = sixPages(dir);
             spit(path, replaced(slurp(path), "form2.RGroupVerticalAlignment.ItemIndex=0",
                                 "form2.RGroupVerticalAlignment.ItemIndex=x"));
             return path;
         },
         "dialog press OK\nclick PlusMemo1\nline typed\nkey F2\n", true},
        {"older version, empty line",
         [](const std::string& dir) {
             spit(dir + "/old.qdz", oldFileWithEmptyLine());
             return dir + "/old.qdz";
         },
         "dialog press OK\nkey F2\nmenu File/Save\n", true},
        {"version no reader knows",
         [](const std::string& dir) {
             spit(dir + "/new.qdz", "##v##00.6.00\r\nanything\r\n");
             return dir + "/new.qdz";
         },
         "dialog press OK\nclick PlusMemo1\nline typed\nkey F2\n", false},
    };
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = c.file(dir);
        const std::string before = slurp(path), contents = slurp(dir + "/contents.dat");
        const auto run = runProgram(kExe, dir, {path}, c.script, "snaps");
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
        EXPECT_EQ(slurp(path), before) << c.name;
        EXPECT_EQ(slurp(dir + "/contents.dat"), contents) << c.name;
        // The Save As dialog came up instead.
        EXPECT_TRUE(std::filesystem::exists(run.snapshots + "/SaveD.txt")) << c.name;
        EXPECT_EQ(has(slurp(run.snapshots + "/form1.txt"), " - " + path), c.keepsName) << c.name;
    }
}

// Saving over the damaged file on purpose (Save As, Yes to "Overwrite existing file?") first
// keeps a copy of it and of contents.dat, read back before the save goes on; when no copy can
// be made, nothing is written.
TEST(ScriptedUnread, SavingOverTheFileKeepsACheckedCopyFirst) {
    app();
    for (const bool copyPossible : {true, false}) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = sixPages(dir);
        const std::string damaged =
            replaced(slurp(path), "form2.CBoxCharSet.ItemIndex=0", "form2.CBoxCharSet.ItemIndex=");
        spit(path, damaged);
        const std::string contents = slurp(dir + "/contents.dat");
        // A file where the backup folder should be: no copy can be made.
        if (!copyPossible) spit(dir + "/backup_of_qdz", "not a folder");
        const auto run = runProgram(kExe, dir, {path},
                                    "dialog press OK\n"
                                    "key F2\n"
                                    "dialog file=" +
                                        path +
                                        "; press Save\n"
                                        "dialog press Yes\n"
                                        "dialog press OK\n",
                                    "snaps");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
        if (copyPossible) {
            EXPECT_EQ(slurp(dir + "/backup_of_qdz/demo.qdz.unread"), damaged);
            EXPECT_EQ(slurp(dir + "/backup_of_qdz/contents.dat.unread"), contents);
            EXPECT_NE(slurp(path), damaged);
            EXPECT_TRUE(has(slurp(path), "NumOfPages=0\r\n"));
        } else {
            EXPECT_EQ(slurp(path), damaged);
            EXPECT_EQ(slurp(dir + "/contents.dat"), contents);
            EXPECT_TRUE(has(dialogs, "Nothing has been saved.")) << dialogs;
        }
    }
}
