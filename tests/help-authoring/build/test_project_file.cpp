// Project file: layout of the writer, reader round trips, keyed lookup, read failures,
// contents.dat.
#include "helpauth_fixture.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/older_readers.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/project_file.hpp"

#include <algorithm>
#include <cctype>

using namespace korvid::quendel;
using helpauth_test::slurp;
using helpauth_test::spit;

namespace {

struct ProjectFileTest : ::testing::Test {
    std::string dir = helpauth_test::makeTempFolder();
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
    EXPECT_NE(written.find("form2.STextForeText.Color=0\r\n"), std::string::npos);
    HelpProject q;
    ReadOutcome r = readProjectFile(q, path(), ini, ev);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(q.pageCount(), 3);
    EXPECT_EQ(q.helpFileTitle, "My Help");
    EXPECT_EQ(q.pages[0].header, "a=b header");
    EXPECT_EQ(q.pages[0].keywords, "one;two");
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
    text.erase(at, 31);
    ReadOutcome r;
    HelpProject q = readBack(text, &r);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(q.helpFileTitle, "T");
    EXPECT_TRUE(q.options.noForeColor);
    EXPECT_EQ(q.options.languageId, 3);
    EXPECT_EQ(q.options.contents, "Contents"); // after the failure: the defaults
    EXPECT_EQ(q.pageCount(), 1);
    EXPECT_FALSE(q.projectModified);
}

TEST_F(ProjectFileTest, BadNumbersAndShortFilesFail) {
    HelpProject p;
    std::string text = projectFileText(p);
    std::string bad = text;
    bad.replace(bad.find("NumOfPages=0"), 12, "NumOfPages=x");
    ReadOutcome r;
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

// A project whose pages the file does not give whole, as its page count says them, is not read
// whole: the reading says where, and the project is marked as not read whole (Save goes to
// Save As, a batch compiles nothing).
TEST_F(ProjectFileTest, DamagedPageTextsAreNotReadWhole) {
    HelpProject p;
    for (int k = 0; k < 3; ++k) p.createPage();
    p.pages[0].text = "a\r\nb";
    p.pages[2].text = "c";
    const std::string text = projectFileText(p);
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text, said;
    } cases[] = {
        {"cut before page 2", text.substr(0, text.find(pageMarkerLine(1))),
         "The marker of page 2 (" + pageMarkerLine(1) + ") is not in the file: NumOfPages 3 gives "
         "4 pages"},
        {"cut with a Ctrl+Z", text.substr(0, text.find(pageMarkerLine(1))) + "\x1a" + "junk",
         "Ctrl+Z"},
        {"a marker damaged", edited(pageMarkerLine(2), "----- QDX ---- page 2 --- "),
         "looks like a damaged marker"},
        {"a page more than the count", edited("NumOfPages=3", "NumOfPages=2"), "gives 3 pages"},
        {"no second separator", edited(kSecondSeparator, "-- damaged --"),
         "without the line that ends the page settings"},
        {"no first marker", edited(pageMarkerLine(0), "page 0"),
         "is not the marker of the first page"},
    };
    for (const auto& c : cases) {
        ReadOutcome r;
        readBack(c.text, &r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.said), std::string::npos) << c.what << ": " << r.error;
    }
    // A marker-like line of other spacing inside a page is text, the file being whole.
    p.pages[1].text = "----- QDX ---- page 2 --- ";
    ReadOutcome r;
    HelpProject q = readBack(projectFileText(p), &r);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(q.pages[1].text, "----- QDX ---- page 2 --- \r\n");
}

TEST_F(ProjectFileTest, MissingColoursComeFromTheSettingsFile) {
    ini.writeInteger("form5MyDefaults", "color2", 4242);
    HelpProject p;
    std::string text = projectFileText(p);
    text.replace(text.find("form5.sTextColor2=9743070\r\n"), 27, "form5.sTextColor2=\r\n");
    HelpProject q = readBack(text);
    EXPECT_EQ(q.colours.colour[1], 4242);
    EXPECT_EQ(q.colours.colour[0], 0);
}

TEST_F(ProjectFileTest, VersionDispatch) {
    spit(path(), "##v##00.4.50\r\nrest");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Current);
    spit(path(), "##v##00.4.40\r\n");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Older);
    spit(path(), "##V##00.4.50\r\n");
    EXPECT_EQ(projectFileVersion(path()), FileVersion::Unknown);
}

TEST_F(ProjectFileTest, ContentsDatWriteAndRead) {
    HelpProject p;
    p.pages[0].header = "Start";
    p.organizer = {{"Basics", -1, 2, 0}, {"[No header]", 0, 0, 1}};
    std::string err;
    ASSERT_TRUE(saveContentsDat(p, dir, ev, err));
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
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(slurp(path()), before);
}

TEST_F(ProjectFileTest, ALineThatReadsAsTheNextMarkerIsNotWritten) {
    HelpProject p;
    p.createPage();
    std::string err;
    ASSERT_TRUE(writeProjectFile(p, path(), err));
    const std::string before = slurp(path());
    p.pages[0].text = "text\r\n" + pageMarkerLine(1) + "\r\nmore";
    EXPECT_FALSE(writeProjectFile(p, path(), err));
    EXPECT_NE(err.find("Page 1 holds the line"), std::string::npos);
    EXPECT_EQ(slurp(path()), before);
    p.pages[0].text =
        pageMarkerLine(0) + "\r\n" + pageMarkerLine(2); // other markers are plain text
    EXPECT_TRUE(writeProjectFile(p, path(), err));
}

// Every byte a page's header or text may hold (line breaks are the file's own) reads back as
// it was written, or the file counts as not read whole: only Ctrl+Z, where a project file's
// reading ends, is not read back, and the writer refuses a project holding it. A Ctrl+Z at the
// very end of a file (as older editors ended files) ends nothing that was to be read.
TEST_F(ProjectFileTest, EveryByteReadsBackOrTheFileIsNotReadWhole) {
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        const std::string c(1, char(b));
        HelpProject p;
        p.createPage();
        p.pages[0].header = "h" + c;
        p.pages[0].text = "a" + c + "b\r\n";
        p.pages[1].text = "second\r\n";
        ReadOutcome r;
        // As a file another program wrote holds it.
        const std::string text = projectFileText(p);
        HelpProject q = readBack(text, &r);
        const std::string written = slurp(path());
        if (b == 0x1A) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.error.find("Ctrl+Z (byte 26)"), std::string::npos) << r.error;
        } else {
            EXPECT_TRUE(r.ok) << b << r.error;
            EXPECT_EQ(q.pages[0].header, p.pages[0].header) << b;
            EXPECT_EQ(q.pages[0].text, p.pages[0].text) << b;
            EXPECT_EQ(q.pages[1].text, "second\r\n") << b;
        }
        // As the program saves it.
        std::string err;
        const bool saved = writeProjectFile(p, path(), err);
        EXPECT_EQ(saved, b != 0x1A) << b << err;
        if (!saved) {
            EXPECT_NE(err.find("Ctrl+Z (byte 26) in page 1"), std::string::npos) << err;
            EXPECT_EQ(slurp(path()), written);
        } else
            EXPECT_EQ(slurp(path()), text) << b;
    }
    HelpProject p;
    ReadOutcome r;
    readBack(projectFileText(p) + "\x1a\x1a", &r);
    EXPECT_TRUE(r.ok) << r.error;
}

// The same for the older versions' positional layout.
TEST_F(ProjectFileTest, EveryByteInAnOlderVersionReadsBackOrTheFileIsNotReadWhole) {
    for (int b = 0; b < 256; ++b) {
        if (b == '\r' || b == '\n') continue;
        const std::string c(1, char(b));
        const std::string file = joinCrLf(
            {"##v##00.3.70", "T", "0",     "0", "0",  "0",  "Arial", "Arial",       "1", "0",  "0",
             "Contents",     "1", "h" + c, "k", "H2", "k2", "0",     "a" + c + "b", "0", "end"});
        HelpProject q;
        const ReadOutcome r = readOlderProjectText(q, OlderVersion::v0370, file, ini, ev, path());
        EXPECT_EQ(r.ok, b != 0x1A) << b << r.error;
        if (b == 0x1A) continue;
        EXPECT_EQ(q.pages[0].header, "h" + c) << b;
        EXPECT_EQ(q.pages[0].text, "a" + c + "b\r\n") << b;
        EXPECT_EQ(q.pages[1].text, "end\r\n") << b;
    }
}

// Every number of the project file, swept over the values around the integer limits: the file
// is read with each held to its range (and the change noted), or its reading stops on it; what
// is read is written back and read again without a further change, and what the build makes
// of it names topic ids of four digits or more, never a negative one, and for the About item an
// existing popup page or none (0000).
TEST_F(ProjectFileTest, EveryNumberOfTheFileSweptOverTheIntegerLimits) {
    HelpProject p;
    p.createPage();
    p.createPage();
    p.pages[1].popup = p.pages[2].popup = true;
    p.pages[0].text = "see <jump=QDX_contents0002>two</jump>\r\n";
    p.options.addAboutMenu = true;
    p.options.popupPagesForAboutMenuTag = 1;
    const std::string text = projectFileText(p);
    std::vector<std::string> keys;
    for (const std::string& l : splitLines(text)) {
        const size_t eq = l.find('=');
        long long n;
        if (eq != std::string::npos && !endsWith(l.substr(0, eq), ".Checked") &&
            parseWholeNumber(l.substr(eq + 1), n))
            keys.push_back(l.substr(0, eq));
    }
    // Positions, options, the 16 text colours, the count and the pages' kinds among them.
    for (const char* k :
         {"sellength", "form2.sTextFontSizeForText.Caption", "form2.CBoxPopupPagesForAboutMenu.Tag",
          "form5.sTextColor16", "NumOfPages", "pageC.pages[2].ImageIndex"})
        ASSERT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
    const char* values[] = {"-9223372036854775809",
                            "-9223372036854775808",
                            "-4294967296",
                            "-2147483649",
                            "-2147483648",
                            "-2",
                            "-1",
                            "0",
                            "1",
                            "2",
                            "3",
                            "9999",
                            "10000",
                            "2147483647",
                            "2147483648",
                            "4294967296",
                            "9223372036854775807",
                            "9223372036854775808"};
    for (const std::string& key : keys)
        for (const char* value : values) {
            const size_t at = text.find("\r\n" + key + "=") + 2;
            const size_t end = text.find("\r\n", at);
            const std::string changed = text.substr(0, at) + key + "=" + value + text.substr(end);
            ReadOutcome r;
            HelpProject q = readBack(changed, &r);
            const std::string what = key + "=" + value;
            if (!r.ok) continue; // the reading stopped on it, and said why
            // Written back, read again: nothing more to hold.
            ReadOutcome again;
            readBack(projectFileText(q), &again);
            EXPECT_TRUE(again.ok) << what << again.error;
            EXPECT_TRUE(again.clamped.empty()) << what << again.clamped.front();
            ProgramState st;
            readProjectFile(st.project, path(), ini, ev);
            std::string built = hpjFileText(st, buildNames(dir + "/demo.qdz"), true) +
                                cntFileText(st.project, "demo");
            try {
                built += topicFileText(st);
            } catch (const std::exception&) {
            }
            for (size_t id = built.find("QDX_contents"); id != std::string::npos;
                 id = built.find("QDX_contents", id + 1)) {
                size_t digits = 0;
                while (id + 12 + digits < built.size() &&
                       std::isdigit((unsigned char)built[id + 12 + digits]))
                    ++digits;
                EXPECT_GE(digits, 4u) << what << ": " << built.substr(id, 20);
            }
            const size_t about = built.find("PopupID(QDX_contents");
            if (about != std::string::npos) {
                const int page = std::stoi(built.substr(about + 20, 4)) - 1;
                EXPECT_TRUE(page == -1 ||
                            (page < st.project.pageCount() && st.project.pages[size_t(page)].popup))
                    << what << ": " << built.substr(about, 30);
            }
        }
}
