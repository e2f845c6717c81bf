// A project file the program could not read whole is never what Save writes over: the scripted
// sessions open such files the ways a user does and compare every file byte for byte after.
#include "qt_app.hpp"
#include "scripted_run.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_file.hpp"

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
        // Cut in half: the page count gives six pages, the file holds three.
        {"cut in half",
         [](const std::string& dir) {
             const std::string path = sixPages(dir);
             const std::string text = slurp(path);
             spit(path, text.substr(0, text.find(pageMarkerLine(3))));
             return path;
         },
         "dialog press OK\nclick PlusMemo1\nline typed\nkey F2\n", true},
        // A page marker damaged would make two pages one.
        {"a damaged page marker",
         [](const std::string& dir) {
             const std::string path = sixPages(dir);
             spit(path, replaced(slurp(path), pageMarkerLine(4), "----- QDX --- page 4 ---- "));
             return path;
         },
         "dialog press OK\nclick PlusMemo1\nline typed\nkey F2\n", true},
        // The reading ends at a Ctrl+Z: what follows it (pages 3 to 6) was never read.
        {"Ctrl+Z inside a page",
         [](const std::string& dir) {
             const std::string path = sixPages(dir);
             spit(path, replaced(slurp(path), "Text of page 3", "Text of\x1apage 3"));
             return path;
         },
         "dialog press OK\nclick PlusMemo1\nline typed\nkey F2\n", true},
    };
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        const std::string path = c.file(dir);
        // The backup an earlier opening made is not replaced by what was not read whole.
        std::filesystem::create_directories(dir + "/backup_of_qdz");
        const std::string backup =
            dir + "/backup_of_qdz/" + std::filesystem::path(path).filename().string();
        spit(backup, "the project as an earlier opening read it");
        const std::string before = slurp(path), contents = slurp(dir + "/contents.dat");
        const auto run = runProgram(kExe, dir, {path}, c.script, "snaps");
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
        EXPECT_EQ(slurp(path), before) << c.name;
        EXPECT_EQ(slurp(dir + "/contents.dat"), contents) << c.name;
        EXPECT_EQ(slurp(backup), "the project as an earlier opening read it") << c.name;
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

// A read that stopped on an error does not say it finished: not in the event log, not in the
// status bar (a version 0.4.40 file left " Loading file..." there).
TEST(ScriptedUnread, AReadThatStoppedSaysSoAndNotThatItFinished) {
    app();
    struct Case {
        const char* name;
        std::string file;
    };
    const std::string older0440 =
        joinCrLf({"##v##00.4.40", "Old help", "16777215", "0", "12845056", "16777215", "Tahoma",
                  "Arial", "1", "0", "0", "Contents", "Front page", "0", "logo.bmp", "Front", "x"});
    const Case cases[] = {{"0.4.40", older0440}, {"0.4.50", ""}};
    for (const Case& c : cases) {
        const std::string dir = helpauth_test::makeTempFolder();
        std::string path = dir + "/old.qdz";
        if (c.file.empty()) {
            path = sixPages(dir);
            spit(path, replaced(slurp(path), "form2.RGroupHorizontalAlignment.ItemIndex=0",
                                "form2.RGroupHorizontalAlignment.ItemIndex=left"));
        } else
            spit(path, c.file);
        writeConfig(dir, "quendelhelp.ini", "[form6]\r\nCBoxCreateEventLog=1\r\n");
        const auto run =
            runProgram(kExe, dir, {path}, "dialog press OK\nmenu File/Exit\n", "snaps");
        ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
        const std::string log = slurp(configPath(dir, "eventLog.txt"));
        EXPECT_TRUE(has(log, "Opening file")) << c.name << log;
        EXPECT_FALSE(has(log, "Finished opening file")) << c.name << log;
        const std::string form = slurp(run.snapshots + "/form1.txt");
        EXPECT_FALSE(has(form, "Loading file")) << c.name << form;
        EXPECT_TRUE(has(form, "statusPanel0:  Not read whole (Save goes to Save As):"))
            << c.name << form;
    }
}

// The numbers a project file gives are held to their ranges: the smallest integer as the front
// page's context number (which the build took one from) becomes 1, and the change is said.
TEST(ScriptedUnread, NumbersOutsideTheirRangesAreHeldAndSaid) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = sixPages(dir);
    std::string text = slurp(path);
    text = replaced(text, "form2.SpinEditFrontpageIDnumber.Value=9999",
                    "form2.SpinEditFrontpageIDnumber.Value=-2147483648");
    text = replaced(text, "form2.CBoxCharSet.ItemIndex=0", "form2.CBoxCharSet.ItemIndex=20");
    text = replaced(text, "linenumber=0", "linenumber=2147483647");
    text = replaced(text, "sellength=0", "sellength=2147483647");
    spit(path, text);
    const auto run = runProgram(kExe, dir, {path},
                                "dialog press OK\n"
                                "menu Options/Project Options...\n"
                                "dialog select pagec=Front &Page\n"
                                "dialog press ButCancel\n"
                                "key F2\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    EXPECT_TRUE(has(dialogs, "Values out of range in " + path + " were changed:")) << dialogs;
    EXPECT_TRUE(has(dialogs, "form2.SpinEditFrontpageIDnumber.Value=-2147483648 is out of range "
                             "(1 to 9999): 1 is taken"))
        << dialogs;
    EXPECT_TRUE(has(dialogs, "form2.CBoxCharSet.ItemIndex=20 is out of range (-1 to 19): 19 is "
                             "taken"))
        << dialogs;
    EXPECT_TRUE(has(slurp(run.snapshots + "/form2.txt"), "SpinEditFrontpageIDnumber: 1\n"));
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "form2.SpinEditFrontpageIDnumber.Value=1\r\n")) << saved;
    EXPECT_TRUE(has(saved, "form2.CBoxCharSet.ItemIndex=19\r\n")) << saved;
    // The pages were read whole.
    EXPECT_TRUE(has(saved, "NumOfPages=5\r\n")) << saved;
    EXPECT_TRUE(has(saved, "Text of page 6")) << saved;
}

// A project file whose mode gives no write permission is not replaced by Save (the save writes
// a new file and renames it over the old one, which the folder's permission alone would allow):
// the error handler says so, and the file, its mode and contents.dat stay as they were.
TEST(ScriptedUnread, SaveOverAReadOnlyProjectFileIsRefused) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = sixPages(dir);
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = slurp(path), contents = slurp(dir + "/contents.dat");
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "line typed\n"
                                "key F2\n"
                                "dialog press OK\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(slurp(dir + "/contents.dat"), contents);
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    EXPECT_TRUE(has(dialogs, path + " is read-only.")) << dialogs;
    const std::string form = slurp(run.snapshots + "/form1.txt");
    EXPECT_TRUE(has(form, "statusPanel0:  Not saved: " + path + " is read-only")) << form;
    EXPECT_TRUE(has(form, "statusPanel3: Modified")) << form;
}

// A Ctrl+Z cannot come into a page: a key that carries it as its text, as Ctrl+Z does on X, puts
// nothing into the page (a text box inserts no control character), so nothing is refused or
// said; the rest of the line is typed and saved.
TEST(ScriptedUnread, ACtrlZTypedIntoAPageNeverComesIntoIt) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = sixPages(dir);
    const auto run = runProgram(kExe, dir, {path},
                                "click PlusMemo1\n"
                                "key ctrl+END\n"
                                "line x\x1ay\n"
                                "key F2\n",
                                "snaps");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dialogs = slurp(run.snapshots + "/dialogs.txt");
    EXPECT_FALSE(has(dialogs, "It was not typed.")) << dialogs;
    const std::string saved = slurp(path);
    EXPECT_TRUE(has(saved, "xy\r\n")) << saved;
    EXPECT_FALSE(has(saved, "\x1a")) << saved;
}
