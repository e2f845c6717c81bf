// Older project-file versions: layouts per version, defaults kept, failures, and opening through
// the File Open path (backup copy, renumbering question).
#include "helpauth_fixture.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/older_readers.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/topic_renumbering.hpp"

#include <filesystem>

using namespace korvid::quendel;
using helpauth_test::spit;

namespace {

// Takes a file as a list of lines, so tests can change a single line by its index before joining.
std::string crlf(const std::vector<std::string>& lines) { return joinCrLf(lines); }

// Settings lines 2..12 shared by all versions.
std::vector<std::string> commonSettings(const std::string& version) {
    // The position of a line decides its meaning: element 0 is the version, 1 the title, 3 the
    // text colour, 4 the headline background, 6 and 7 the fonts, 8 bold and 11 the contents
    // caption. Tests that replace one element or append more settings rely on this order.
    return {version,  "Sample help", "16777215", "0", "12845056", "16777215",
            "Tahoma", "Arial",       "1",        "0", "0",        "Contents"};
}

struct OlderReaderTest : ::testing::Test {
    // Must stay above ini: members are initialised in the order they are declared, and ini builds
    // its path from dir.
    std::string dir = helpauth_test::makeTempFolder();
    IniFile ini{dir + "/quendelhelp.ini"};
    // Event lines pile up over all reads of one test, because read() does not clear them.
    std::vector<std::string> ev;
    // Also kept between reads, so what an earlier read left behind can be seen by the next. Tests
    // that loop over cases assign a new project first.
    HelpProject p;
    ReadOutcome read(OlderVersion v, const std::vector<std::string>& lines,
                     const std::function<void(int, int)>& progress = {}) {
        // The text is handed over directly and no project file is needed. The path serves as the
        // name that appears in the event lines.
        return readOlderProjectText(p, v, crlf(lines), ini, ev, "/x/demo.qdz", progress);
    }
};

} // namespace

TEST_F(OlderReaderTest, Version0370Example) {
    // The previous project's first page was a popup page with names: it becomes a new page.
    p.pages[0].popup = true;
    p.pages[0].constantName = "OLD";
    p.pages[0].contentHeader = "old";
    p.createPage();
    // Values the old file cannot supply are set beforehand, so the checks at the end show that
    // reading puts defaults back instead of leaving the previous project's settings.
    p.options.logoPath = "previous.bmp";
    p.colours.colour[3] = 42;
    auto lines = commonSettings("##v##00.3.70");
    // After the settings comes the highest page index, not the page count: "0" means one page. The
    // text block counts the same way, so "1" announces two lines, and whatever follows is ignored.
    for (const char* l : {"0", "Welcome", "start;intro", "1", "First line of text",
                          "Second line of text", "ignored after the last block"})
        lines.push_back(l);
    ReadOutcome r = read(OlderVersion::v0370, lines);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.helpFileTitle, "Sample help");
    // Font names get a leading space when read, so "Tahoma" is held as " Tahoma".
    EXPECT_EQ(p.options.headlineFont, " Tahoma");
    EXPECT_EQ(p.options.textFont, " Arial");
    EXPECT_TRUE(p.options.bold);
    EXPECT_EQ(p.options.backHeadline, 12845056);
    EXPECT_EQ(p.options.contents, "Contents");
    const Page& pg = p.pages[0];
    EXPECT_FALSE(pg.popup);
    EXPECT_EQ(pg.constantName, "");
    EXPECT_EQ(pg.contentHeader, "");
    EXPECT_EQ(pg.header, "Welcome");
    EXPECT_EQ(pg.keywords, "start;intro");
    // Each line read ends with a line break, the last one too.
    EXPECT_EQ(pg.text, "First line of text\r\nSecond line of text\r\n");
    // What the version lacks keeps the user's defaults.
    ProjectOptions defaults;
    // Loading from the same ini as the reader makes the expected values follow the user's defaults
    // and not fixed numbers.
    defaults.loadMyDefaults(ini);
    EXPECT_EQ(p.options.logoPath, defaults.logoPath);
    EXPECT_EQ(p.options.addAboutMenu, defaults.addAboutMenu);
    EXPECT_EQ(p.options.frontpageName, defaults.frontpageName);
    // The array counts from 0 and builtInDefault from 1, so both sides mean the fourth colour.
    EXPECT_EQ(p.colours.colour[3], TextColours::builtInDefault(4));
    EXPECT_FALSE(p.projectModified);
    EXPECT_TRUE(ev.empty()); // only 0.4.40 writes event lines
}

TEST_F(OlderReaderTest, EveryVersionLayout) {
    struct Case {
        OlderVersion v;
        const char* line;
        std::vector<std::string> extra;  // settings after line 12, before n
        std::vector<std::string> record; // one page record of page 1
        // kind says that a page record starts with a page kind line, and constName that it has a
        // constant name between header and keywords.
        bool kind, constName;
    };
    const std::vector<Case> cases = {
        {OlderVersion::v0370, "##v##00.3.70", {}, {"H", "K"}, false, false},
        {OlderVersion::v0380, "##v##00.3.80", {"logo.bmp", "2", "1"}, {"H", "K"}, false, false},
        {OlderVersion::v0400, "##v##00.4.00", {"logo.bmp", "2", "1"}, {"0", "H", "K"}, true, false},
        {OlderVersion::v0420, "##v##00.4.20", {"logo.bmp", "2", "1"}, {"0", "H", "K"}, true, false},
        {OlderVersion::v0430,
         "##v##00.4.30",
         {"Front", "1", "logo.bmp", "Btn", "2", "1", "0", "1"},
         {"0", "H", "CONST_H", "K"},
         true,
         true},
        {OlderVersion::v0440,
         "##v##00.4.40",
         // The About choice names the project's one popup page (entry 0 of that list).
         {"Front", "1", "logo.bmp", "Btn", "2", "1", "0", "1", "1", "&About", "0"},
         {"0", "H", "CONST_H", "K"},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Pages and options from the previous version must go, or a setting the current layout
        // fails to read could pass with the old value.
        p = HelpProject();
        auto lines = commonSettings(c.line);
        lines.insert(lines.end(), c.extra.begin(), c.extra.end());
        lines.push_back("1"); // two pages
        // "-1" marks a normal page, while the "0" in the records of page 1 marks a popup page.
        if (c.kind) lines.push_back("-1");
        lines.push_back("h0");
        if (c.constName) lines.push_back("c0");
        lines.push_back("k0");
        lines.insert(lines.end(), c.record.begin(), c.record.end());
        // Text blocks follow after the records of all pages: "-1" means no lines for page 0, and
        // "0" means one line for page 1.
        for (const char* l : {"-1", "0", "only line"}) lines.push_back(l);
        ReadOutcome r = read(c.v, lines);
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(p.pageCount(), 2);
        EXPECT_EQ(p.pages[1].header, "H");
        EXPECT_EQ(p.pages[1].keywords, "K");
        // Versions without a kind line cannot hold popup pages, so the flag is expected to equal
        // kind.
        EXPECT_EQ(p.pages[1].popup, c.kind);
        EXPECT_FALSE(p.pages[0].popup);
        EXPECT_EQ(p.pages[1].constantName, c.constName ? "CONST_H" : "");
        EXPECT_EQ(p.pages[0].text, ""); // m = -1
        EXPECT_EQ(p.pages[1].text, "only line\r\n");
        // The logo path and its two alignments are in all layouts here except 0.3.70, the only one
        // with no extra settings.
        if (!c.extra.empty()) {
            EXPECT_EQ(p.options.logoPath, "logo.bmp");
            EXPECT_EQ(p.options.hAlignment, 2);
            EXPECT_EQ(p.options.vAlignment, 1);
        }
        if (c.constName) {
            EXPECT_EQ(p.options.frontpageName, "Front");
            EXPECT_TRUE(p.options.dontMakeFrontpage);
            EXPECT_EQ(p.options.frontpageButtonCaption, "Btn");
            EXPECT_FALSE(p.options.blankLineBeforeEachHeading);
            EXPECT_TRUE(p.options.makeFrontPageButton);
        }
        if (c.v == OlderVersion::v0440) {
            EXPECT_TRUE(p.options.addAboutMenu);
            EXPECT_EQ(p.options.aboutMenuCaption, "&About");
            // The stored number is a place in the list of popup pages, not a page index: entry 0
            // is page index 1 here. As that entry exists, nothing had to be clamped.
            EXPECT_EQ(p.options.popupPagesForAboutMenuTag, 0);
            EXPECT_TRUE(r.clamped.empty());
            // The list was not cleared between cases, so exactly three lines also show that the
            // versions read before this one wrote none.
            ASSERT_EQ(ev.size(), 3u);
            EXPECT_EQ(ev[0], "Opening file (/x/demo.qdz). File version is 0.4.4");
            EXPECT_EQ(ev[1], "Number of pages in file is 2");
            EXPECT_EQ(ev[2], "Finished opening file (/x/demo.qdz)");
        }
    }
}

TEST_F(OlderReaderTest, LineFormsAndCounts) {
    // Empty colour and list lines keep the defaults; "yes" clears a flag; n = -1 reads nothing.
    std::vector<std::string> lines = {"##v##00.3.70", "T",         "",    "255", "",  "",
                                      "Arial",        "Arial",     "yes", "",    "2", "Contents",
                                      "-1",           "never read"};
    // "yes" is not taken as true and does not raise an error either, whereas a word in a colour
    // line makes the whole read fail.
    ReadOutcome r = read(OlderVersion::v0370, lines);
    ASSERT_TRUE(r.ok) << r.error;
    ProjectOptions d;
    d.loadMyDefaults(ini);
    EXPECT_EQ(p.options.foreHeadline, d.foreHeadline);
    EXPECT_EQ(p.options.foreText, 255);
    EXPECT_FALSE(p.options.bold);
    EXPECT_EQ(p.options.languageId, d.languageId);
    EXPECT_EQ(p.options.charSet, 2);
    // A highest index of -1 still leaves one blank page, not an empty project.
    ASSERT_EQ(p.pageCount(), 1);
    EXPECT_EQ(p.pages[0].text, "");
    EXPECT_EQ(p.pages[0].header, "");
}

TEST_F(OlderReaderTest, ConversionErrors) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        OlderVersion v;
        const char* error;
        int pages; // pages that survive
    };
    auto base80 = commonSettings("##v##00.3.80");
    auto emptyPlace = base80;
    // The empty line stands for the horizontal logo place. Unlike an empty colour or list line it
    // has no default to fall back on, so the read fails.
    emptyPlace.insert(emptyPlace.end(), {"logo.bmp", "", "0", "0"});
    auto badColour = commonSettings("##v##00.3.70");
    // Element 3 is a colour line. It may be empty, but text that is not a number is an error.
    badColour[3] = "white";
    auto cutRecords = commonSettings("##v##00.3.70");
    // Missing header and keyword lines read as empty text, which is valid. The error comes from
    // the text block count after the records, where an empty line is no integer.
    cutRecords.insert(cutRecords.end(), {"2", "H0", "K0"}); // three pages announced, one present
    auto hugeCount = commonSettings("##v##00.3.70");
    // A count of two billion must end in the same error as the short file and leave one page.
    hugeCount.insert(hugeCount.end(), {"2000000000", "H0", "K0"});
    auto badKind = commonSettings("##v##00.4.00");
    badKind.insert(badKind.end(), {"logo", "0", "0", "0", "popup", "H", "K", "0", "x"});
    const std::vector<Case> cases = {
        {"empty logo place", emptyPlace, OlderVersion::v0380, "'' is not a valid integer value", 1},
        {"colour word", badColour, OlderVersion::v0370, "'white' is not a valid integer value", 1},
        {"cut in records", cutRecords, OlderVersion::v0370, "'' is not a valid integer value", 1},
        {"huge count", hugeCount, OlderVersion::v0370, "'' is not a valid integer value", 1},
        {"page kind word", badKind, OlderVersion::v0400, "'popup' is not a valid integer value", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a new project gives the one page that must remain after the failed read.
        p = HelpProject();
        ReadOutcome r = read(c.v, c.lines);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(p.pageCount(), c.pages);
        EXPECT_FALSE(p.projectModified);
    }
}

TEST_F(OlderReaderTest, CutInsideLastTextBlockPadsWithEmptyLines) {
    auto lines = commonSettings("##v##00.3.70");
    lines.insert(lines.end(), {"0", "H", "K", "3", "a", "b"});
    ASSERT_TRUE(read(OlderVersion::v0370, lines).ok);
    // "3" announces four lines but only two are present, so two empty lines are added to reach the
    // announced number.
    EXPECT_EQ(p.pages[0].text, "a\r\nb\r\n\r\n\r\n");
    // A huge count is padded only up to the page limit.
    lines.back() = "b";
    // The list ends with count, "a" and "b", so the third element from the end is the line count.
    lines[lines.size() - 3] = "2000000000";
    ASSERT_TRUE(read(OlderVersion::v0370, lines).ok);
    // The margin of 10 allows the padding to pass the limit slightly before it stops.
    EXPECT_LE(p.pages[0].text.size(), size_t(kMaxPageCharacters) + 10);
}

TEST_F(OlderReaderTest, ProgressOnlyFrom32Pages) {
    // Both sides of the limit are tried: 31 pages must report nothing, 32 must report progress.
    for (int pages : {31, 32}) {
        SCOPED_TRACE(pages);
        auto lines = commonSettings("##v##00.4.40");
        // These are the eleven extra settings of 0.4.40. The closing "-1" chooses no About page,
        // which suits a project without popup pages.
        lines.insert(lines.end(), {"F", "0", "", "B", "0", "0", "1", "0", "0", "", "-1"});
        lines.push_back(std::to_string(pages - 1));
        for (int i = 0; i < pages; ++i) lines.insert(lines.end(), {"-1", "H", "C", "K"});
        for (int i = 0; i < pages; ++i) lines.push_back("-1");
        std::vector<std::pair<int, int>> calls;
        ASSERT_TRUE(read(OlderVersion::v0440, lines, [&](int i, int n) {
                        calls.push_back({i, n});
                    }).ok);
        EXPECT_EQ(p.pageCount(), pages);
        if (pages == 31) {
            EXPECT_TRUE(calls.empty());
        } else {
            // 32 pages give 32 calls and then a closing one with -1 as its page. The second number
            // is the highest page index, 31, not the number of pages.
            ASSERT_EQ(calls.size(), 33u);
            EXPECT_EQ(calls[31], std::make_pair(31, 31));
            EXPECT_EQ(calls[32], std::make_pair(-1, 31));
        }
    }
}

TEST(OlderVersionLine, MatchedWholeWithCase) {
    OlderVersion v;
    EXPECT_TRUE(olderVersionOf("##v##00.4.00", v));
    EXPECT_EQ(v, OlderVersion::v0400);
    // Neither a different case nor a trailing space is tolerated, and a version outside the known
    // older ones is refused too.
    EXPECT_FALSE(olderVersionOf("##V##00.4.00", v));
    EXPECT_FALSE(olderVersionOf("##v##00.4.00 ", v));
    EXPECT_FALSE(olderVersionOf("##v##00.4.50", v));
}

TEST(OlderOpen, FileOpenReadsOlderFileAsksRenumberingAndBacksUp) {
    const std::string dir = helpauth_test::makeTempFolder();
    ProgramState st;
    // The backup folder is created below the program folder, so the temporary folder keeps the
    // test's files together.
    st.programFolder = dir;
    int asked = 0;
    // The question's window answers Yes; the backup copy is made after it.
    st.ui.askRenumberTopicIds = [&] {
        ++asked;
        EXPECT_FALSE(std::filesystem::exists(dir + "/backup_of_qdz/old.qdz"));
        renumberTopicIds(st);
    };
    auto lines = commonSettings("##v##00.4.00");
    // Three logo settings and "1" for two pages come first, then the normal page A and the popup
    // page B, then one line of text for each. The old link has the short form QDX_contents1.
    lines.insert(lines.end(), {"", "0", "0", "1", "-1", "A", "a", "0", "B", "b", "0",
                               "see QDX_contents1", "0", "plain"});
    const std::string path = dir + "/old.qdz";
    spit(path, crlf(lines));
    ASSERT_TRUE(openProjectFile(st, path));
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(st.project.pageCount(), 2);
    // The short number 1 becomes 0002: one higher and filled up to four digits, which is the id of
    // the second page.
    EXPECT_EQ(st.project.pages[0].text, "see QDX_contents0002\r\n");
    EXPECT_TRUE(st.project.projectModified); // the renumbering changed an id
    EXPECT_EQ(st.project.activePage, 0);
    // Opening also fills the contents list, with one item for each page of the file.
    EXPECT_EQ(st.project.organizer.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/backup_of_qdz/old.qdz"));

    // Another version asks nothing and leaves the project unchanged.
    lines[0] = "##v##00.4.20";
    // 0.4.20 has the same layout as 0.4.00, so changing the version line is enough to get a valid
    // file.
    spit(path, crlf(lines));
    ASSERT_TRUE(openProjectFile(st, path));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(st.project.projectModified);
    // Without the question the old short id stays as it was in the file.
    EXPECT_EQ(st.project.pages[0].text, "see QDX_contents1\r\n");
}
