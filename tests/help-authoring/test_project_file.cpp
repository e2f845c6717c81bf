// Project file: layout of the writer, reader round trips, keyed lookup, read failures,
// contents.dat.
#include "helpauth_fixture.hpp"

#include "help-authoring/help_text.hpp"
#include "help-authoring/ini_file.hpp"
#include "help-authoring/project_file.hpp"

using namespace korvid::quendel;
using helpauth_test::slurp;
using helpauth_test::spit;

namespace {

// Checks the project file and contents.dat by writing them to a temporary folder and reading them
// back. A project file holds a version line, keyed settings, keyed lines for each page and then
// the page texts, each after a marker line. Many tests take the text of a fresh project, damage
// one spot and pass it to readBack, which saves it and reads it into a new project. That project
// is returned even when the read fails, so a test can see how far the reader came.
struct ProjectFileTest : ::testing::Test {
    std::string dir = helpauth_test::makeTempFolder();
    // Built from dir, so it must stay declared after it.
    IniFile ini{dir + "/quendelhelp.ini"};
    std::vector<std::string> ev;
    std::string path() const { return dir + "/demo.qdz"; }
    HelpProject readBack(const std::string& text, ReadOutcome* out = nullptr) {
        spit(path(), text);
        HelpProject q;
        ReadOutcome r = readProjectFile(q, path(), ini, ev);
        if (out) *out = r;
        return q;
    }
};

} // namespace

TEST_F(ProjectFileTest, OneEmptyPageLayout) {
    HelpProject p;
    const std::string text = projectFileText(p);
    std::vector<std::string> lines = splitLines(text);
    // Version line, 68 settings, separator, five lines for the page, separator and marker: 77
    // lines, the last at index 76. The line break at the end adds no further entry.
    ASSERT_EQ(lines.size(), 1u + 68 + 1 + 5 + 1 + 1);
    EXPECT_EQ(lines[0], "##v##00.4.50");
    EXPECT_EQ(lines[1], "pagenumber=0");
    EXPECT_EQ(lines[68], "NumOfPages=0");
    EXPECT_EQ(lines[69], kFirstSeparator);
    EXPECT_EQ(lines[70], "pageC.pages[0].ImageIndex=-1");
    EXPECT_EQ(lines[74], "pageKeywords(0).Text=");
    EXPECT_EQ(lines[75], kSecondSeparator);
    EXPECT_EQ(lines[76], "----- QDX ---- page 0 ---- ");
    EXPECT_TRUE(endsWith(text, "----- QDX ---- page 0 ---- \r\n"));
    HelpProject q = readBack(text);
    ASSERT_EQ(q.pageCount(), 1);
    EXPECT_EQ(q.pages[0].text, "\r\n"); // one empty line
    EXPECT_FALSE(q.projectModified);
}

TEST_F(ProjectFileTest, RoundTripKeepsEverything) {
    HelpProject p;
    p.createPage();
    p.createPage();
    p.helpFileTitle = "My Help";
    p.pages[0].header = "a=b header";
    p.pages[0].keywords = "one;two";
    p.pages[0].text =
        "line 1\r\n<b>x</b>\r\n----- QDX ---- page 2 ---- \r\n----- QDX ---- page 1 ----";
    p.pages[1].popup = true;
    p.pages[1].constantName = "PG_TWO";
    p.pages[1].contentHeader = "Two";
    p.pages[2].text = "last\r\npage";
    p.options.headlineFont = " Arial";
    p.options.foreText = -2147483640;
    p.options.frontpageIdNumber = 25;
    p.colours.colour[3] = 123;
    p.colours.comment[15] = "grey";
    p.copyToPath = "/some/where";
    p.activePage = 2;
    p.selStart = 3;
    p.selLength = -2;
    std::string err;
    ASSERT_TRUE(writeProjectFile(p, path(), err)) << err;
    const std::string written = slurp(path());
    EXPECT_NE(written.find("form2.STextHeadlineFont.Caption=Arial\r\n"), std::string::npos);
    // The negative colour is stored as 0, so 0 is also what comes back below.
    EXPECT_NE(written.find("form2.STextForeText.Color=0\r\n"), std::string::npos);
    HelpProject q;
    ReadOutcome r = readProjectFile(q, path(), ini, ev);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(q.pageCount(), 3);
    EXPECT_EQ(q.helpFileTitle, "My Help");
    EXPECT_EQ(q.pages[0].header, "a=b header");
    EXPECT_EQ(q.pages[0].keywords, "one;two");
    // The writer ends the text's last line with CR LF, and the reader keeps it as part of the
    // text.
    EXPECT_EQ(q.pages[0].text, p.pages[0].text + "\r\n");
    EXPECT_TRUE(q.pages[1].popup);
    EXPECT_EQ(q.pages[1].constantName, "PG_TWO");
    EXPECT_EQ(q.pages[1].contentHeader, "Two");
    EXPECT_EQ(q.pages[1].text, ""); // an empty page that is not the last reads back empty
    EXPECT_EQ(q.pages[2].text, "last\r\npage\r\n");
    EXPECT_EQ(q.options.headlineFont, "Arial");
    EXPECT_EQ(q.options.foreText, 0);
    EXPECT_EQ(q.options.frontpageIdNumber, 25);
    EXPECT_EQ(q.colours.colour[3], 123);
    EXPECT_EQ(q.colours.comment[15], "grey");
    EXPECT_EQ(q.copyToPath, "/some/where");
    EXPECT_EQ(q.activePage, 2);
    EXPECT_EQ(q.selLength, -2);
    // What was read writes back the same (the text lines already ended with CR LF).
    EXPECT_EQ(projectFileText(q), written);
}

TEST_F(ProjectFileTest, KeysInAnyCaseFirstWinsOrderFree) {
    HelpProject p;
    std::string text = projectFileText(p);
    auto at = text.find("EditHelpFileTitle.Text=");
    // 23 is the length of the key with its "=". What followed it stays behind as a line of its
    // own, so the keys after it move down and can only be found by name.
    text.replace(
        at, 23, "EDITHELPFILETITLE.TEXT=First\r\nEditHelpFileTitle.Text=Second\r\nextra.key=1\r\n");
    HelpProject q = readBack(text);
    EXPECT_EQ(q.helpFileTitle, "First");
}

TEST_F(ProjectFileTest, MissingCharSetEndsTheReadKeepingEarlierValues) {
    HelpProject p;
    p.helpFileTitle = "T";
    p.options.noForeColor = true;
    p.options.languageId = 3;
    p.options.contents = "Inhalt";
    p.createPage();
    std::string text = projectFileText(p);
    auto at = text.find("form2.CBoxCharSet.ItemIndex=0\r\n");
    // 31 characters are the whole line with its CR LF.
    text.erase(at, 31);
    ReadOutcome r;
    HelpProject q = readBack(text, &r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(q.helpFileTitle, "T");
    EXPECT_TRUE(q.options.noForeColor);
    EXPECT_EQ(q.options.languageId, 3);
    EXPECT_EQ(q.options.contents, "Contents"); // after the failure: the defaults
    // The file describes two pages, but the read stops before it creates the second.
    EXPECT_EQ(q.pageCount(), 1);
    EXPECT_FALSE(q.projectModified);
}

TEST_F(ProjectFileTest, BadNumbersAndShortFilesFail) {
    HelpProject p;
    std::string text = projectFileText(p);
    std::string bad = text;
    bad.replace(bad.find("NumOfPages=0"), 12, "NumOfPages=x");
    ReadOutcome r;
    // A page count that is no number fails the read, just as a file cut off among the settings
    // does below.
    readBack(bad, &r);
    EXPECT_FALSE(r.ok);
    readBack(text.substr(0, text.find("form2.STextBackText")), &r);
    EXPECT_FALSE(r.ok);
    // A missing image-index line ends the read; the page it belongs to exists already.
    p.createPage();
    bad = projectFileText(p);
    bad.replace(bad.find("pageC.pages[1].ImageIndex=-1\r\n"), 30, "");
    HelpProject q = readBack(bad, &r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(q.pageCount(), 2);
}

TEST_F(ProjectFileTest, FewerTextsThanPagesAndCtrlZ) {
    HelpProject p;
    p.createPage();
    p.createPage();
    p.pages[0].text = "a\r\nb";
    std::string text = projectFileText(p);
    // The settings still announce three pages, but the texts stop after the first one.
    text = text.substr(0, text.find(pageMarkerLine(1)));
    // Ctrl+Z ends the text, so "junk" reaches no page.
    HelpProject q = readBack(text + "\x1a" + "junk");
    EXPECT_EQ(q.pages[0].text, "a\r\nb\r\n");
    // A page whose text is missing gets one empty line, unlike an empty page in the middle of a
    // complete file, which reads back as "".
    EXPECT_EQ(q.pages[1].text, "\r\n");
    EXPECT_EQ(q.pages[2].text, "\r\n");
}

TEST_F(ProjectFileTest, MissingColoursComeFromTheSettingsFile) {
    // Must be written before the read, which looks here when a colour has no value. The keys count
    // from 1, so color2 fills colour[1].
    ini.writeInteger("form5MyDefaults", "color2", 4242);
    HelpProject p;
    std::string text = projectFileText(p);
    text.replace(text.find("form5.sTextColor2=9743070\r\n"), 27, "form5.sTextColor2=\r\n");
    HelpProject q = readBack(text);
    EXPECT_EQ(q.colours.colour[1], 4242);
    // The first colour has a value in its line, so the settings file is not needed for it.
    EXPECT_EQ(q.colours.colour[0], 0);
}

TEST_F(ProjectFileTest, VersionDispatch) {
    spit(path(), "##v##00.4.50\r\nrest");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Current);
    spit(path(), "##v##00.4.40\r\n");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Older);
    // The version mark is compared with its case, so a capital V makes the version unknown rather
    // than current.
    spit(path(), "##V##00.4.50\r\n");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Unknown);
}

TEST_F(ProjectFileTest, ContentsDatWriteAndRead) {
    HelpProject p;
    p.pages[0].header = "Start";
    // The fields are text, page index, kind and level. A heading has page index -1.
    p.organizer = {{"Basics", -1, 2, 0}, {"[No header]", 0, 0, 1}};
    std::string err;
    ASSERT_TRUE(saveContentsDat(p, dir, ev, err));
    // The second line is the index of the last item, so 1 stands for two items. The page item is
    // written with the page's present header, "Start", not with its stored text.
    EXPECT_EQ(slurp(dir + "/contents.dat"),
              "##v##00.4.50\r\n1\r\n----------------- 0 - Header "
              "---------------\r\nBasics\r\n-1\r\n2\r\n0\r\n"
              "----------------- 1 - Page -----------------\r\nStart\r\n0\r\n0\r\n1\r\n");
    HelpProject q;
    EXPECT_EQ(loadContentsDat(q, dir, ev), ContentsLoad::Loaded);
    ASSERT_EQ(q.organizer.size(), 2u);
    EXPECT_EQ(q.organizer[0].text, "Basics");
    EXPECT_EQ(q.organizer[1].level, 1);
    // Without separators the same items load; cut short it is faulty and built from the pages.
    spit(dir + "/contents.dat", "##v##00.4.50\r\n0\r\nBasics\r\n-1\r\n2\r\n0\r\n");
    EXPECT_EQ(loadContentsDat(q, dir, ev), ContentsLoad::Loaded);
    EXPECT_EQ(q.organizer[0].kind, 2);
    // Two items are announced but the first already breaks off, so the list is rebuilt with one
    // item for the single page.
    spit(dir + "/contents.dat", "##v##00.4.50\r\n1\r\nBasics\r\n-1\r\n");
    EXPECT_EQ(loadContentsDat(q, dir, ev), ContentsLoad::Faulty);
    EXPECT_EQ(q.organizer.size(), 1u);
    EXPECT_EQ(q.organizer[0].pageIndex, 0);
    spit(dir + "/contents.dat", "##v##00.4.40\r\n");
    EXPECT_EQ(loadContentsDat(q, dir, ev), ContentsLoad::FromPages);
}

TEST_F(ProjectFileTest, FailedWriteKeepsTheOldFile) {
    HelpProject p;
    std::string err;
    ASSERT_TRUE(writeProjectFile(p, path(), err));
    const std::string before = slurp(path());
    EXPECT_FALSE(writeProjectFile(p, dir + "/no/such/folder/x.qdz", err));
    // A failed write is reported through the return value and the error text.
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(slurp(path()), before);
}

TEST_F(ProjectFileTest, ALineThatReadsAsTheNextMarkerIsNotWritten) {
    HelpProject p;
    p.createPage();
    std::string err;
    ASSERT_TRUE(writeProjectFile(p, path(), err));
    const std::string before = slurp(path());
    // The reader would take this line as the start of page 1 and split the text there. The write
    // is refused before the old file is touched, and the message counts pages from 1.
    p.pages[0].text = "text\r\n" + pageMarkerLine(1) + "\r\nmore";
    EXPECT_FALSE(writeProjectFile(p, path(), err));
    EXPECT_NE(err.find("Page 1 holds the line"), std::string::npos);
    EXPECT_EQ(slurp(path()), before);
    p.pages[0].text =
        pageMarkerLine(0) + "\r\n" + pageMarkerLine(2); // other markers are plain text
    EXPECT_TRUE(writeProjectFile(p, path(), err));
}
