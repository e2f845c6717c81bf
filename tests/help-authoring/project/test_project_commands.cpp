// Project commands, page commands, the settings file and the shut-down.
#include "helpauth_fixture.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_settings.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_file.hpp"

#include <deque>

using namespace korvid::quendel;
using helpauth_test::slurp;
using helpauth_test::spit;

namespace {

// Calls the menu commands directly on a ProgramState whose user interface is scripted. Messages
// are answered from the answers queue, the file choosers return chosenName, and asked and caption
// keep what the user would have seen. Each test has its own temporary folder, which serves as the
// program folder and holds the settings file and the projects. Results are checked in the state
// and in the files on disk.
struct CommandTest : ::testing::Test {
    std::string dir = helpauth_test::makeTempFolder();
    ProgramState st;
    std::deque<MsgAnswer> answers; // the answers the user gives, in order
    std::vector<std::string> asked;
    std::string chosenName, caption;
    void SetUp() override {
        st.programFolder = dir;
        st.commandLine = dir + "/quendelhelp";
        // Exit is refused while this is false.
        st.allWindowsCreated = true;
        st.ini = IniFile(dir + "/quendelhelp.ini");
        st.ui.message = [this](const std::string& t, const std::string&, MsgIcon, MsgButtons b) {
            asked.push_back(t);
            // Without a scripted answer a question is cancelled, so an unexpected one stops the
            // command instead of letting it go on by chance; plain notices get Ok.
            if (answers.empty()) return b == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
            MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
        st.ui.chooseSaveName = [this](const std::string&) { return chosenName; };
        st.ui.chooseOpenName = [this]() { return chosenName; };
        st.ui.caption = [this](const std::string& c) { caption = c; };
    }
    std::string path(const char* n = "demo.qdz") const { return dir + "/" + n; }
};

} // namespace

TEST_F(CommandTest, SaveAsAsksBeforeReplacingAndSaveDoesNot) {
    st.project.pages[0].text = "hello";
    st.setModified(true);
    chosenName = path();
    // A file already at the chosen path is what brings up the question. The answer No must leave
    // the file, the save name and the modified flag as they were.
    spit(path(), "old");
    answers = {MsgAnswer::No};
    mnuFileSaveAsClick(st);
    EXPECT_EQ(slurp(path()), "old");
    EXPECT_TRUE(st.project.saveName.empty());
    EXPECT_TRUE(st.project.projectModified);
    answers = {MsgAnswer::Yes};
    mnuFileSaveAsClick(st);
    EXPECT_EQ(asked.back(), "Overwrite existing file?");
    EXPECT_TRUE(startsWith(slurp(path()), "##v##00.4.50\r\n"));
    EXPECT_TRUE(fileExists(dir + "/contents.dat"));
    EXPECT_EQ(st.project.saveName, path());
    EXPECT_FALSE(st.project.projectModified);
    EXPECT_EQ(st.recentProjects.front(), path());
    EXPECT_EQ(caption, "Quendel v0.6.1 - " + path());
    // A plain save reuses saveName, so the number of questions must stay the same although the
    // file exists.
    const size_t questions = asked.size();
    st.project.pages[0].text = "changed";
    mnuFileSaveClick(st);
    EXPECT_EQ(asked.size(), questions);
    EXPECT_NE(slurp(path()).find("changed"), std::string::npos);
}

TEST_F(CommandTest, OpenRefusesUnknownVersionsAndMissingFiles) {
    st.project.pages[0].text = "keep";
    // The version is refused before the open project is replaced, so the page text "keep"
    // survives. The version that a save writes is 00.4.50.
    spit(path("old.qdz"), "##v##00.2.00\r\n");
    chosenName = path("old.qdz");
    mnuFileOpenClick(st);
    EXPECT_EQ(asked.back(), "Can't read this file version (latest project), sorry.\r\n"
                            "Request older version of QDX from author.\r\n"
                            "State file version (check 1st line in the QDZ file)!");
    EXPECT_EQ(st.project.pages[0].text, "keep");
    chosenName = path("none.qdz");
    mnuFileOpenClick(st);
    EXPECT_EQ(asked.back(), "Can't find:\r\n" + path("none.qdz"));
}

TEST_F(CommandTest, OpenReadsTheProjectAndItsContentsList) {
    HelpProject p;
    p.createPage();
    p.pages[1].header = "Second";
    p.helpFileTitle = "T";
    std::string err;
    ASSERT_TRUE(writeProjectFile(p, path(), err));
    chosenName = path();
    // The set flag brings up the save question for the project being replaced; No discards its
    // changes and lets the open go on.
    st.setModified(true);
    answers = {MsgAnswer::No}; // do not save the changed project
    mnuFileOpenClick(st);
    EXPECT_EQ(st.project.pageCount(), 2);
    EXPECT_EQ(st.project.helpFileTitle, "T");
    EXPECT_FALSE(st.project.projectModified);
    ASSERT_EQ(st.project.organizer.size(), 2u); // no contents.dat: built from the pages
    EXPECT_EQ(st.project.organizer[1].text, "Second");
}

TEST_F(CommandTest, NewProjectAndExitQuestions) {
    st.project.createPage();
    // The copy-to folder is expected to outlive the project, while the pages, the list and the
    // modified flag start afresh.
    st.project.copyToPath = "/x";
    st.setModified(true);
    answers = {MsgAnswer::Cancel};
    mnuFileNewProjectClick(st);
    EXPECT_EQ(st.project.pageCount(), 2);
    answers = {MsgAnswer::No};
    mnuFileNewProjectClick(st);
    EXPECT_EQ(st.project.pageCount(), 1);
    EXPECT_EQ(st.project.copyToPath, "/x");
    EXPECT_FALSE(st.project.projectModified);
    EXPECT_EQ(st.project.organizer.size(), 1u);

    // The project is unmodified here, so the refusal comes from the windows flag and not from a
    // save question.
    st.allWindowsCreated = false;
    EXPECT_FALSE(mnuFileExitClick(st));
    st.allWindowsCreated = true;
    st.setModified(true);
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(mnuFileExitClick(st));
    answers = {MsgAnswer::No};
    EXPECT_TRUE(mnuFileExitClick(st));
    EXPECT_FALSE(st.project.projectModified);
}

TEST_F(CommandTest, DeletePageAsksAboutLinks) {
    HelpProject& p = st.project;
    p.createPage();
    p.createPage();
    p.addExistingPages(st.eventList);
    // The first page links to the page about to be deleted, 0002, and to the one after it. Cancel
    // and Yes both keep the page; No deletes it.
    p.pages[0].text = "<jump=QDX_contents0002>x</jump> <jump=QDX_contents0003>y</jump>";
    p.activePage = 1;
    answers = {MsgAnswer::Cancel};
    SButDeletePageClick(st, false);
    EXPECT_EQ(p.pageCount(), 3);
    answers = {MsgAnswer::Yes};
    SButDeletePageClick(st, false);
    EXPECT_EQ(p.pageCount(), 3);
    answers = {MsgAnswer::No};
    SButDeletePageClick(st, false);
    ASSERT_EQ(p.pageCount(), 2);
    // The third page has moved up to second place, so its link goes from 0003 to 0002. The other
    // link keeps its number.
    EXPECT_EQ(p.pages[0].text, "<jump=QDX_contents0002>x</jump> <jump=QDX_contents0002>y</jump>");
    EXPECT_EQ(p.organizer.size(), 2u);
    EXPECT_TRUE(p.projectModified);
    // Deleting every page closes the project without a question.
    p.saveName = p.openName = path();
    // The queue is empty, so a question would be answered Cancel and the page would stay; passing
    // true skips it.
    SButDeletePageClick(st, true);
    SButDeletePageClick(st, true);
    EXPECT_EQ(p.pageCount(), 0);
    EXPECT_TRUE(p.saveName.empty());
    EXPECT_FALSE(p.projectModified);
    EXPECT_EQ(caption, "Quendel v0.6.1");
}

TEST_F(CommandTest, MakePopupPageTwiceReturnsToNormal) {
    // The command updates the list item as well as the page, so the list has to exist first.
    st.project.addExistingPages(st.eventList);
    mnuFormatMakePopupPageClick(st);
    EXPECT_TRUE(st.project.pages[0].popup);
    EXPECT_EQ(st.project.organizer[0].kind, 1);
    mnuFormatMakePopupPageClick(st);
    EXPECT_FALSE(st.project.pages[0].popup);
    EXPECT_TRUE(st.project.projectModified);
}

TEST_F(CommandTest, SettingsReadAtStartAndWrittenAtClose) {
    // Section and key names differ in case from those read back below, and the left and width
    // values are missing so that their defaults show. In the recent list File2 repeats File1 in
    // another case and is dropped, and File5 is not taken because File4 is missing.
    spit(dir + "/quendelhelp.ini",
         "[FORM1]\r\nTop=33\r\nmaximized=1\r\nCBoxCompression=3\r\n[mru]\r\n"
         "File1=/a.qdz\r\nFile2=/A.QDZ\r\nFile3=/b.qdz\r\nFile5=/c.qdz\r\n");
    WindowPlace place;
    ViewOptions view;
    loadStartupSettings(st, place, view);
    EXPECT_EQ(place.top, 33);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.width, 620);
    EXPECT_TRUE(place.maximized);
    EXPECT_EQ(st.compressionIndex, 3);
    EXPECT_EQ(st.recentProjects, (std::vector<std::string>{"/a.qdz", "/b.qdz"}));

    // Closing is refused while a save is under way; the same call succeeds once the flag is
    // cleared.
    st.savingInProgress = true;
    EXPECT_FALSE(formClose(st, place, view, ""));
    st.savingInProgress = false;
    st.project.saveName = path();
    // Compiled files are listed without an extension. Closing deletes the .hpj and .rtf of that
    // name and leaves the .cnt.
    st.compiledProjectFiles = {dir + "/demo"};
    spit(dir + "/demo.hpj", "x");
    spit(dir + "/demo.rtf", "x");
    spit(dir + "/demo.cnt", "x");
    place.maximized = false;
    place.top = 7;
    EXPECT_TRUE(formClose(st, place, view, dir));
    // Read from disk through a second IniFile, so values held just in st.ini cannot pass. File3
    // was in the file at the start and must be gone, because the recent list now has two entries
    // and no stale key may remain.
    IniFile back(dir + "/quendelhelp.ini");
    EXPECT_EQ(back.readInteger("form1", "top", 0), 7);
    EXPECT_EQ(back.readString("form1", "latestProject", ""), path());
    EXPECT_EQ(back.readString("form1", "latestDir", ""), dir);
    EXPECT_EQ(back.readString("mru", "File2", ""), "/b.qdz");
    EXPECT_FALSE(back.hasKey("mru", "File3"));
    EXPECT_FALSE(fileExists(dir + "/demo.hpj"));
    EXPECT_FALSE(fileExists(dir + "/demo.rtf"));
    EXPECT_TRUE(fileExists(dir + "/demo.cnt"));
}

TEST_F(CommandTest, ModifiedProjectTurnsCloseIntoExit) {
    WindowPlace place;
    ViewOptions view;
    st.setModified(true);
    // The answer decides whether formClose succeeds: Cancel keeps the program open, No closes it
    // without saving.
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(formClose(st, place, view, ""));
    answers = {MsgAnswer::No};
    EXPECT_TRUE(formClose(st, place, view, ""));
}

TEST_F(CommandTest, RunAndCopyTheProjectHelpFile) {
    std::string opened;
    st.ui.openDocument = [&](const std::string& p, std::string&) {
        opened = p;
        return true;
    };
    mnuFileRunProjectHelpFileClick(st);
    EXPECT_EQ(asked.back(), "No help file to run.\r\nCompile a project (hit F9) and try again.");
    // The help file name comes from the project name: demo.qdz gives demo.hlp in the same folder,
    // and demo.cnt goes along when copying.
    st.project.saveName = path();
    spit(dir + "/demo.hlp", "help");
    spit(dir + "/demo.cnt", "cnt");
    mnuFileRunProjectHelpFileClick(st);
    EXPECT_EQ(opened, dir + "/demo.hlp");

    const std::string target = helpauth_test::makeTempFolder();
    std::string startedAt;
    st.ui.chooseFolder = [&](const std::string& start) {
        startedAt = start;
        return target;
    };
    mnuFileCopyProjectHelpFileToClick(st);
    EXPECT_EQ(startedAt, dir); // the help file's folder when no copy-to folder is known
    EXPECT_EQ(slurp(target + "/demo.hlp"), "help");
    EXPECT_EQ(slurp(target + "/demo.cnt"), "cnt");
    EXPECT_EQ(st.project.copyToPath, target);
}

TEST_F(CommandTest, RecentProjectsKeepEightWithoutDuplicates) {
    // Ten adds leave p9 down to p2. /P3.QDZ matches /p3.qdz regardless of case, so the old entry
    // goes and the new one takes the front: P3, p9, p8, p7, p6, p5, p4, p2. The empty name is
    // ignored.
    for (int i = 0; i < 10; ++i) st.addRecentProject("/p" + std::to_string(i) + ".qdz");
    st.addRecentProject("/P3.QDZ");
    st.addRecentProject("");
    ASSERT_EQ(st.recentProjects.size(), 8u);
    EXPECT_EQ(st.recentProjects[0], "/P3.QDZ");
    EXPECT_EQ(st.recentProjects[1], "/p9.qdz");
    for (size_t i = 1; i < st.recentProjects.size(); ++i)
        EXPECT_NE(st.recentProjects[i], "/p3.qdz");
}

TEST_F(CommandTest, SelectedLinesToPagesRefusals) {
    std::string repl;
    const std::string sel = "x";
    // A selection is given here, so the refusal comes from the false flag. The next call passes
    // true with a null selection and gets the other message.
    EXPECT_FALSE(mnuEditSelectedLinesToPagesClick(st, false, &sel, repl));
    EXPECT_EQ(asked.back(), "   You must write and select some lines first!   ");
    EXPECT_FALSE(mnuEditSelectedLinesToPagesClick(st, true, nullptr, repl));
    EXPECT_EQ(asked.back(), "   You must select some lines first!   ");
    // With no pages left the call starts a new project and still returns false, so no lines are
    // turned into pages.
    st.project.pages.clear();
    EXPECT_FALSE(mnuEditSelectedLinesToPagesClick(st, true, &sel, repl));
    EXPECT_EQ(st.project.pageCount(), 1); // a new project was started
}

TEST_F(CommandTest, EventLogErrorLogAndBackups) {
    st.event("one");
    st.writeEventLog(); // logging off: discarded
    EXPECT_TRUE(st.eventList.empty());
    EXPECT_FALSE(fileExists(dir + "/eventLog.txt"));
    st.eventLogEnabled = true;
    st.event("two");
    st.writeEventLog();
    EXPECT_EQ(slurp(dir + "/eventLog.txt"),
              "two\r\n>>> Writing events to log file and clearing events list... <<<\r\n\r\n");

    st.commandLine = dir + "/quendelhelp /c x"; // batch mode: nothing is shown
    st.currentRoutine = "TForm1.save(sti)";
    st.globalErrorHandler("disk full");
    EXPECT_TRUE(asked.empty());
    const auto log = splitLines(slurp(dir + "/error.log"));
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], "------------------------");
    EXPECT_EQ(log[2], "App version: Quendel v0.6.1");
    EXPECT_EQ(log[4], "Last error: disk full");
    EXPECT_EQ(log[6], "Erroneous procedure: TForm1.save(sti)");
    EXPECT_TRUE(st.currentRoutine.empty());
    // The error handler writes the event log itself, as no writeEventLog call comes in between.
    EXPECT_NE(slurp(dir + "/eventLog.txt").find("* Erroneous procedure: TForm1.save(sti)\r\n"),
              std::string::npos);

    // The project sits in a folder of its own, which shows that backup_of_qdz is made beside the
    // project while the settings file is fetched from the program folder.
    const std::string proj = helpauth_test::makeTempFolder();
    spit(proj + "/p.qdz", "q");
    spit(proj + "/contents.dat", "c");
    spit(dir + "/quendelhelp.ini", "i");
    st.makeBackupCopies(proj + "/p.qdz");
    EXPECT_EQ(slurp(proj + "/backup_of_qdz/p.qdz"), "q");
    EXPECT_EQ(slurp(proj + "/backup_of_qdz/contents.dat"), "c");
    EXPECT_EQ(slurp(proj + "/backup_of_qdz/quendelhelp.ini"), "i");
}

TEST_F(CommandTest, ProgressWindowFromThirtyTwoPages) {
    // 31 and 32 lie on either side of the limit. At 32 there are 34 calls: indexes 0 to 31 for the
    // pages, 32 for the preparing step and 33 with an empty caption that hides the window.
    for (int pages : {31, 32}) {
        HelpProject p;
        while (p.pageCount() < pages) p.createPage();
        std::string err;
        ASSERT_TRUE(writeProjectFile(p, path(), err));
        std::vector<std::string> captions;
        st.ui.progress = [&](const std::string& c, const std::string&, int, int) {
            captions.push_back(c);
        };
        ASSERT_TRUE(openProjectFile(st, path()));
        EXPECT_EQ(st.project.pageCount(), pages);
        if (pages == 31)
            EXPECT_TRUE(captions.empty());
        else {
            ASSERT_EQ(captions.size(), 34u); // 32 pages, the preparing step, hidden
            EXPECT_EQ(captions[0], " Loading demo.qdz - 32 pages");
            EXPECT_EQ(captions[32], " Preparing page contents ...");
            EXPECT_EQ(captions[33], "");
        }
    }
}
