// Help build: topic file, help compiler project, contents file, front page, checks and the
// compiler.
#include "helpauth_fixture.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/preview.hpp"
#include "help-authoring/project/help_text.hpp"

#include <cstdlib>
#include <sys/stat.h>

using namespace korvid::quendel;
using helpauth_test::slurp;
using helpauth_test::spit;

namespace {

struct Seen {
    std::string text, caption;
};

// Gives each test its own folder and a state that is ready to build. The callbacks capture this
// and write into boxes, started and startedWith, so a test that replaces st must call SetUp again
// to get them back. The counter and the boxes are not reset by SetUp.
struct BuildTest : ::testing::Test {
    std::string dir = helpauth_test::makeTempFolder();
    ProgramState st;
    std::vector<Seen> boxes;
    int started = 0;
    std::string startedWith;
    void SetUp() override {
        st.programFolder = dir;
        st.commandLine = dir + "/quendelhelp";
        st.project.saveName = st.project.openName = dir + "/demo.qdz";
        st.project.helpFileTitle = "My Help";
        st.ui.message = [this](const std::string& t, const std::string& c, MsgIcon, MsgButtons) {
            boxes.push_back({t, c});
            return MsgAnswer::Ok;
        };
        // Launches nothing: it counts the call, joins program and parameters with one blank, and
        // returns true, which the build takes as a successful start.
        st.ui.startProgram = [this](const std::string& prog, const std::string& params,
                                    const std::string&, std::string&) {
            ++started;
            startedWith = prog + " " + params;
            return true;
        };
    }
    // Empty files are enough, because the build looks only for their presence before it calls
    // startProgram, and that callback is replaced here.
    void fakeCompiler() {
        for (const char* f : {"hwdll.dll", "hcrtf.exe", "hcw.exe"}) spit(dir + "/" + f, "");
    }
    std::vector<std::string> rtfLines() { return splitLines(slurp(dir + "/demo.rtf")); }
};

// Finds the first line equal to s as a whole, not merely containing it, and gives npos when there
// is none. Tests use the result as an anchor and check the following lines by offset.
size_t indexOf(const std::vector<std::string>& v, const std::string& s) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == s) return i;
    return std::string::npos;
}

} // namespace

// The compiler's switches on each road: the whole build opens the compiler's window except in
// batch mode; a preview names the help file to make, which the compiler then opens.
TEST_F(BuildTest, EachRoadStartsTheCompilerWithItsSwitches) {
    fakeCompiler();
    SButCompileClick(st);
    EXPECT_EQ(startedWith, dir + "/hcw.exe /C /E /R /M " + dir + "/demo.hpj");
    // The /c on the program's own command line is what turns on batch mode; the expected compiler
    // switches then lose /R.
    st.commandLine = dir + "/quendelhelp /c " + dir + "/demo.qdz";
    SButCompileClick(st);
    EXPECT_EQ(startedWith, dir + "/hcw.exe /C /E /M " + dir + "/demo.hpj");
    // Batch mode has to be off again, since the previews below are expected with /R.
    st.commandLine = dir + "/quendelhelp";
    // The previews' files go to the system's temporary folder: this test's own.
    const char* tmp = std::getenv("TMPDIR");
    // The value is copied because a later setenv may invalidate the text getenv pointed to. After
    // that tmp serves only to tell whether the variable was set at all.
    const std::string before = tmp ? tmp : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    // Both previews share one signature, so a single loop covers them. startedWith is cleared
    // first, so a preview that started nothing could not pass on the command left by the step
    // before.
    for (auto preview : {&previewPage, &previewFrontPage}) {
        startedWith.clear();
        preview(st);
        ASSERT_FALSE(st.tempFolderPath.empty());
        // The folder path must already end in a separator, as the file name is appended directly.
        EXPECT_EQ(startedWith, dir + "/hcw.exe /C /E /M /R " + st.tempFolderPath + "temp.hlp");
    }
    // The environment belongs to the whole process, so later tests would otherwise get this test's
    // folder as their temporary one.
    if (tmp)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    // Two whole builds and two previews, one compiler start each.
    EXPECT_EQ(started, 4);
}

// Follows four pages through the topic file: a full one, one with a header only, an empty one and
// a popup page. A new project already holds page 1 at index 0, so the first createPage makes index
// 1.
TEST_F(BuildTest, PageTopicsAndLineEnds) {
    HelpProject& p = st.project;
    p.pages[0].header = "Intro";
    p.pages[0].keywords = "alpha;beta";
    // Each line of this text meets a different line-end case: followed by \par, followed by plain
    // text, ending in \par itself, beginning with \sbasedon, and last on the page.
    p.pages[0].text = "first\r\n\\par second\r\nthird\\par\r\n\\sbasedon x\r\nlast";
    p.createPage();
    p.pages[1].header = "kiwi";
    p.createPage(); // empty header and text
    p.createPage();
    p.pages[3].popup = true;
    p.pages[3].header = "Note \xDC";
    fakeCompiler();
    SButCompileClick(st);
    auto L = rtfLines();
    ASSERT_GT(L.size(), 10u);
    EXPECT_EQ(L[0], "{\\rtf1\\ansi\\deff0");
    EXPECT_EQ(L[3], "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Arial;}}");
    EXPECT_EQ(
        L[6],
        "{\\colortbl \\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green255\\blue255;"
        "\\red0\\green0\\blue196;");
    // Anchor for page 1. The offsets below depend on every topic line being present in this order,
    // so an added or dropped line shifts all later checks.
    size_t a = indexOf(L, "@{\\footnote -------------------- Page 1: --------------------}");
    ASSERT_NE(a, std::string::npos);
    EXPECT_EQ(L[a + 1], "#{\\footnote QDX_contents0001}");
    EXPECT_EQ(L[a + 2], "${\\footnote Intro}");
    // The header is itself the first keyword, and the page's own keywords follow after a
    // semicolon.
    EXPECT_EQ(L[a + 3], "K{\\footnote Intro;alpha;beta}");
    EXPECT_EQ(L[a + 4], "+{\\footnote auto}");
    EXPECT_EQ(L[a + 5], "\\keepn\\cb3\\cf1\\b\\fs24\\f0 Intro\\fs18\\b0\\cb2\\par\\pard\\plain");
    EXPECT_EQ(L[a + 6], "\\line\\cf0\\cb2\\fs18\\f1");
    EXPECT_EQ(L[a + 7], "first");              // next line begins with \par
    EXPECT_EQ(L[a + 8], "\\par second\\line"); // plain text follows
    EXPECT_EQ(L[a + 9], "third\\par");
    // No \line is added here although plain text follows.
    EXPECT_EQ(L[a + 10], "\\sbasedon x");
    EXPECT_EQ(L[a + 11], "last\\line");
    EXPECT_EQ(L[a + 12], "\\plain\\par\\page");
    EXPECT_EQ(L[a + 13], "");
    size_t b = indexOf(L, "@{\\footnote -------------------- Page 2: --------------------}");
    // This header gains an extra blank in front, in the title and the keyword footnote alike,
    // while "Intro" above does not.
    EXPECT_EQ(L[b + 2], "${\\footnote  kiwi}");
    // The semicolon after the header stays even when the page has no keywords.
    EXPECT_EQ(L[b + 3], "K{\\footnote  kiwi;}");
    size_t c = indexOf(L, "@{\\footnote -------------------- Page 3: --------------------}");
    // A page without a header is titled from its number: index 2 gives "Pg 3".
    EXPECT_EQ(L[c + 2], "${\\footnote Pg 3}");
    // Empty page text still yields one paragraph, so the topic has a body.
    EXPECT_EQ(L[c + 7], "    \\par");
    EXPECT_EQ(L[c + 8], "\\plain\\par\\page");
    size_t d = indexOf(L, "@{\\footnote -------------------- Page 4 (popup page): -------}");
    ASSERT_NE(d, std::string::npos);
    // The byte 0xDC leaves as the RTF escape \'DC, which keeps the topic file plain ASCII at this
    // place.
    EXPECT_EQ(L[d + 2], "${\\footnote Note \\'DC}");
    EXPECT_EQ(L[d + 3], "\\line\\cf0\\cb2\\fs18\\f1"); // no K, + or headline on a popup page
    EXPECT_EQ(L[L.size() - 1], "}");
    EXPECT_EQ(L[L.size() - 2], "");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(startedWith, dir + "/hcw.exe /C /E /R /M " + dir + "/demo.hpj");
    EXPECT_EQ(st.eventList.back(), "Compiling started - QDX's job finished");
    // The project is remembered as its path without a file type.
    EXPECT_EQ(st.compiledProjectFiles, std::vector<std::string>{dir + "/demo"});
}

// Compares the complete project file, so the order of sections and keys counts as well as their
// values. Three pages exist and only the second is a popup page.
TEST_F(BuildTest, HelpProjectFile) {
    HelpProject& p = st.project;
    p.createPage();
    p.createPage();
    p.pages[1].popup = true;
    p.options.dontMakeFrontpage = false;
    p.options.makeFrontPageButton = true;
    p.options.addAboutMenu = true;
    // Tag 0 comes out as PopupID(QDX_contents0002): it selects the first popup page, not the page
    // at index 0.
    p.options.popupPagesForAboutMenuTag = 0;
    // The list index is translated to a character set number, here 15 to 204. The same number must
    // appear in the topic file's font table, which is checked at the end.
    p.options.charSet = 15;
    p.options.languageId = 1;
    st.compressionIndex = 4;
    fakeCompiler();
    SButCompileClick(st);
    const std::string B = dir + "/demo";
    EXPECT_EQ(
        slurp(B + ".hpj"),
        "[OPTIONS]\r\nCNT=demo.cnt\r\nERRORLOG=" + B +
            ".log\r\nNOTES=yes\r\nREPORT=yes\r\n"
            "TITLE=My Help\r\nCOMPRESS=8\r\nLCID=0x0409 0x0 0x0 ; American \r\nCHARSET=204\r\n"
            "OLDKEYPHRASE=NO\r\nCONTENTS=QDX_contents9999\r\n"
            "COPYRIGHT=Written with Quendel, the help-authoring program of KORVID\r\n\r\n"
            "[FILES]\r\n" +
            B +
            ".rtf\r\n\r\n[CONFIG]\r\nBrowseButtons()\r\n"
            "CreateButton(btn_frontpage, Front page, JumpId(demo.hlp, QDX_contents9999))\r\n"
            "AppendItem(mnu_help, My_About, &About this help file..., "
            "PopupID(QDX_contents0002))\r\n\r\n"
            "[WINDOWS]\r\nmain=\"My Help\",(40,53,600,587),52228,(r16777215),(r12845056),f2\r\n\r\n"
            "[MAP]\r\nQDX_contents9999 9999\r\nQDX_contents0001 1\r\nQDX_contents0002 2\r\n"
            "QDX_contents0003 3\r\n");
    const auto rtf = slurp(B + ".rtf");
    EXPECT_NE(rtf.find("\\fcharset204 Arial"), std::string::npos);
    // With dontMakeFrontpage off, the front page topic is written too. Its id 9999 is the one that
    // CONTENTS, the button and the map refer to.
    EXPECT_NE(rtf.find("#{\\footnote QDX_contents9999}"), std::string::npos);
}

// Window positions are written in 1024ths of the screen rather than in pixels. At a width of 1280,
// a left edge of 40 becomes 40 * 1024 / 1280 = 32 and a width of 600 becomes 480; a height of 1024
// leaves 40 and 440 as they are.
TEST_F(BuildTest, WindowDefinitionAndCompression) {
    st.screenWidth = 1280;
    st.screenHeight = 1024;
    st.project.helpFileTitle = "";
    EXPECT_EQ(windowDefinition(st),
              "main=\"Help file title here\",(32,40,480,440),52228,(r16777215),(r12845056),f2");
    // Out-of-range settings are raised to a minimum: left -5 becomes 0 and width 50 becomes 100.
    // The screen width is set to 1024 below so that one pixel is one unit and the limits show
    // directly.
    st.programOptions.left = "-5";
    st.programOptions.width = "50";
    // Together the two flags change 52228 to 52229 and f2 to f1 in the definition.
    st.programOptions.maximizeHelpWindow = true;
    st.programOptions.onTop = true;
    st.screenWidth = 1024;
    EXPECT_EQ(windowDefinition(st),
              "main=\"Help file title here\",(0,40,100,440),52229,(r16777215),(r12845056),f1");
    BuildNames n = buildNames("/h/demo.qdz");
    st.compressionIndex = 4;
    EXPECT_NE(hpjFileText(st, n, false).find("COMPRESS=8\r\n"), std::string::npos);
    // Index 0 gives COMPRESS=0 when the last argument is false; with true, as in the next check,
    // the same index still gives 8.
    st.compressionIndex = 0;
    EXPECT_NE(hpjFileText(st, n, false).find("COMPRESS=0\r\n"), std::string::npos);
    EXPECT_NE(hpjFileText(st, n, true).find("COMPRESS=8\r\n"), std::string::npos);
    // Only the last file type is removed, so a name that contains .qdz itself stays intact.
    EXPECT_EQ(buildNames("/h/help.qdz.qdz").name, "help.qdz");
}

// An organizer entry holds text, page index (-1 for a heading), kind and level, and level 0 is
// written as 1. The popup page's entry produces no line, and "Finish" shows that a content header
// takes precedence over the page header "End".
TEST_F(BuildTest, ContentsFileExample) {
    HelpProject& p = st.project;
    p.helpFileTitle = "My Help";
    for (int i = 0; i < 2; ++i) p.createPage();
    p.pages[0].header = "Start";
    p.pages[1].popup = true;
    p.pages[2].header = "End";
    p.pages[2].contentHeader = "Finish";
    p.options.dontMakeFrontpage = false;
    p.organizer = {{"Basics", -1, 2, 0}, {"", 0, 0, 1}, {"", 1, 1, 0}, {"", 2, 0, 0}};
    EXPECT_EQ(cntFileText(p, "demo"),
              ":Base demo.hlp\r\n:Title My Help\r\n"
              ":Index dummy=dummy.hlp ;(This is necessary when using KLinks - because of a bug in "
              "the help\r\n"
              ":Link dummy.hlp        ; compiler. Without this only the first keyword would be "
              "looked up!)\r\n"
              "1 Front page with index=QDX_contents9999@demo.hlp\r\n1 Basics\r\n"
              "2 Start=QDX_contents0001@demo.hlp\r\n1 Finish=QDX_contents0003@demo.hlp\r\n");
}

// Level 0 entries get one tab and level 1 entries two. Headings are bold text; pages become links
// whose target id sits in hidden text behind the label, so page index 2 leads to QDX_contents0003.
// The page without a header appears as "Pg 2".
TEST_F(BuildTest, FrontPage) {
    HelpProject& p = st.project;
    p.createPage();
    p.createPage();
    p.pages[2].header = "Setup";
    p.options.logoPath = "logo.bmp";
    // Alignment 1 centres the logo: \qc stands before the picture and \ql returns to the left
    // after it.
    p.options.hAlignment = 1;
    p.organizer = {{"Intro", -1, 2, 0}, {"", 2, 0, 0}, {"Intro", -1, 2, 1}, {"", 1, 0, 0}};
    st.programOptions.linkColour = 2;
    const std::string f = makeFrontPage(st);
    EXPECT_EQ(
        f, "\r\n@{\\footnote -------------------- Front page starts here --------------------}\r\n"
           "\\fs18\r\n#{\\footnote QDX_contents9999}\r\n${\\footnote Contents}\r\n"
           "+{\\footnote auto}\r\nK{\\footnote Contents}\r\n"
           "\\keepn\\cb3\\cf1\\b\\fs24\\f0 Contents\\fs18\\b0\\cb2\\par\\pard\\par\\plain\r\n"
           "\\cf0\\cb2\\fs18\\f1\r\n\\qc\\{bmc logo.bmp\\}\\par\\par\\ql\r\n"
           "\\tab{\\b Intro} \\par\\ql\r\n"
           "\\tab{\\f1\\uldb Setup}{\\v % QDX_contents0003}\\par\\ql\r\n"
           "\\par\\ql\r\n\\tab\\tab{\\b Intro}\\par\\ql\r\n"
           "\\tab{\\f1\\uldb Pg 2}{\\v % QDX_contents0002}\\par\\ql\r\n\\par\\page");
    // With no entries, logo or contents title, the title footnote still falls back to "Contents"
    // while the visible headline stays empty, and the page closes right after its font line.
    p.organizer.clear();
    p.options.logoPath.clear();
    p.options.contents.clear();
    const std::string g = makeFrontPage(st);
    EXPECT_NE(g.find("${\\footnote Contents}"), std::string::npos);
    EXPECT_NE(g.find("\\f0 \\fs18"), std::string::npos);
    EXPECT_TRUE(endsWith(g, "\\f1\r\n\\par\\page"));
}

// Each row spoils one precondition of an otherwise buildable project and names the event and box
// caption that must result.
TEST_F(BuildTest, ChecksStopTheBuild) {
    struct Row {
        const char* name;
        std::function<void(ProgramState&)> setup;
        std::string event, caption;
    };
    // The texts are compared in full, including the leading blank of each caption. A name ending
    // in a bare dot, such as "help.", counts as having no file type.
    const std::vector<Row> rows = {
        {"blank title", [](ProgramState& s) { s.project.helpFileTitle = "  "; },
         "The project has no help file titel. Aborting compilation.", " No help file title"},
        {"never saved", [](ProgramState& s) { s.project.saveName.clear(); },
         "The project hasn't been saved yet. Aborting compilation.", " Project not saved"},
        {"no file type",
         [this](ProgramState& s) { s.project.saveName = s.project.openName = dir + "/help."; },
         "The project hasn't been saved with a file type. Aborting compilation.", " No file type"},
        {"front page number",
         [](ProgramState& s) {
             s.project.createPage();
             s.project.createPage();
             // The front page needs a number above every page's: with three pages, 3 collides with
             // the last one and 4 is the lowest that passes.
             s.project.options.frontpageIdNumber = 3;
         },
         "The front page context number is conflicting with another page. Aborting compilation.",
         " Front page number too low"},
    };
    fakeCompiler();
    for (const auto& r : rows) {
        SetUp();
        st = ProgramState();
        // The fresh state has lost the recording callbacks and project names, so they must be put
        // back before the row spoils it; otherwise settings from the previous row would remain.
        SetUp();
        boxes.clear();
        r.setup(st);
        SButCompileClick(st);
        ASSERT_FALSE(boxes.empty()) << r.name;
        EXPECT_EQ(boxes.back().caption, r.caption) << r.name;
        // The whole event list is searched, since the build may log other events around the
        // expected one.
        bool found = false;
        for (const auto& e : st.eventList) found = found || e == r.event;
        EXPECT_TRUE(found) << r.name;
        // The counter is not reset between rows, so zero here also covers the rows before.
        EXPECT_EQ(started, 0) << r.name;
    }
    // Number 4 with three pages passes.
    st = ProgramState();
    SetUp();
    st.project.createPage();
    st.project.createPage();
    st.project.options.frontpageIdNumber = 4;
    SButCompileClick(st);
    EXPECT_EQ(started, 1);
    // No pages: nothing at all.
    st = ProgramState();
    SetUp();
    st.project.pages.clear();
    SButCompileClick(st);
    EXPECT_TRUE(st.eventList.empty());
}

// Missing compiler files prevent the start but not the writing of the topic and project files.
// Both name lists are checked: first with only hcw.exe present, then with only hcw.exe missing.
TEST_F(BuildTest, MissingCompilerIsReportedAndTheInputStillWritten) {
    spit(dir + "/hcw.exe", "");
    SButCompileClick(st);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, " Compiler files missing");
    EXPECT_EQ(
        boxes[0].text,
        "Compiler not found - these files are missing:  \r\nhwdll.dll\r\nhcrtf.exe\r\n\r\n\r\n"
        "Please add the compiler path in program options!  ");
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(slurp(dir + "/demo.rtf").empty());
    EXPECT_FALSE(slurp(dir + "/demo.hpj").empty());
    EXPECT_TRUE(st.compiledProjectFiles.empty()); // the clean-up at exit leaves them
    boxes.clear();
    // Reverses the situation, so that only hcw.exe is missing.
    std::remove((dir + "/hcw.exe").c_str());
    spit(dir + "/hwdll.dll", "");
    spit(dir + "/hcrtf.exe", "");
    // Called directly, without a build; it reports through the same message callback.
    compilerFilesExist(st);
    EXPECT_EQ(boxes[0].text,
              "Compiler not found - these files are missing:  \r\n\r\nhcw.exe\r\n\r\n"
              "Please add the compiler path in program options!  ");
}

TEST_F(BuildTest, FailedCompilerStartIsReported) {
    fakeCompiler();
    // Replaces the fixture's callback with one that fails. The reason travels back through the
    // last parameter and must appear unchanged in the box.
    st.ui.startProgram = [](const std::string&, const std::string&, const std::string&,
                            std::string& err) {
        err = "No such file";
        return false;
    };
    SButCompileClick(st);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "No such file");
    EXPECT_EQ(boxes.back().caption, " Error");
    // The error event has to be searched for, because the closing event is still logged after it.
    bool found = false;
    for (const auto& e : st.eventList)
        found = found || e == "Error starting help compiler: No such file";
    EXPECT_TRUE(found);
    EXPECT_EQ(st.eventList.back(), "Compiling started - QDX's job finished");
}

// Index 0 in the language and character set lists means no line in the project file, yet the font
// table still needs a number and gets "0". Index -1, nothing selected, gives an empty text.
TEST(BuildHelpers, CharsetLanguageAndEscapes) {
    EXPECT_EQ(lcidLine(0), "");
    EXPECT_EQ(lcidLine(1), "LCID=0x0409 0x0 0x0 ; American ");
    EXPECT_EQ(lcidLine(35), "LCID=0x042f 0x0 0x0 ; Macedonia");
    EXPECT_EQ(lcidLine(32), "LCID=0x0427 0x0 0x0 ; Lithuania ");
    EXPECT_EQ(charsetLine(0), "");
    EXPECT_EQ(fontCharsetNumber(0), "0");
    EXPECT_EQ(charsetLine(12), "CHARSET=77");
    EXPECT_EQ(fontCharsetNumber(-1), "");
    EXPECT_EQ(levelTabs(-1), "");
    // A level gives one tab more than its number, so only -1 gives none.
    EXPECT_EQ(levelTabs(1), "\\tab\\tab");
    // Braces and backslashes are RTF syntax, so each gets a backslash in front in order to show as
    // text.
    EXPECT_EQ(escapeRtfChars("a{b}\\c"), "a\\{b\\}\\\\c");
    EXPECT_EQ(escapeHighChars("\xE9"), "\\'E9");
}
