// The logic behind the configuration windows and tools: snippet files, page constant names, the
// bitmap scan, the program and project options in the settings file, URL marking and previews.
#include "helpauth_fixture.hpp"
#include "qt_app.hpp"

#include "help-authoring/build/bitmap_reports.hpp"
#include "help-authoring/build/preview.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/snippets.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/log_window.hpp"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>

using namespace korvid::quendel;

namespace {

using helpauth_test::app;

} // namespace

TEST(SnippetFiles, WriteAndReadBack) {
    struct Case {
        TSnippet in, out;
    };
    const Case cases[] = {
        // A start text ending in a line break keeps it: the empty line before the marker.
        {{"Two lines", "a\r\nb\r\n", "</x>"}, {"Two lines", "a\r\nb\r\n", "</x>"}},
        // An end text of blanks and breaks is not written and reads back empty.
        {{"Blank end", "<b>", "  \r\n "}, {"Blank end", "<b>", ""}},
        // An empty name reads back as "No Name"; a text of several lines keeps them.
        {{"", "x", "y\r\nz"}, {"No Name", "x", "y\r\nz"}},
    };
    SnippetStore s;
    s.captions[2] = "Tags";
    for (const Case& c : cases) s.lists[2].push_back(c.in);
    const std::string text = snippetFileText(s, 3);
    EXPECT_EQ(text.rfind("##v##00.5.20\r\nTags\r\n2\r\n##snippet0####################\r\n", 0), 0u);
    SnippetStore back;
    std::string error;
    bool wrong = false;
    ASSERT_TRUE(readSnippetText(back, 3, text, error, wrong)) << error;
    EXPECT_EQ(back.captions[2], "Tags");
    ASSERT_EQ(back.lists[2].size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.lists[2][i].snippetName, cases[i].out.snippetName) << i;
        EXPECT_EQ(back.lists[2][i].startText, cases[i].out.startText) << i;
        EXPECT_EQ(back.lists[2][i].endText, cases[i].out.endText) << i;
    }
    // A file with an empty count line keeps its caption and gives no snippet; another version
    // is refused and changes nothing.
    SnippetStore other;
    ASSERT_TRUE(readSnippetText(other, 1, "##v##00.5.20\r\nCaption\r\n\r\n", error, wrong));
    EXPECT_EQ(other.captions[0], "Caption");
    EXPECT_TRUE(other.lists[0].empty());
    EXPECT_FALSE(readSnippetText(other, 2, "##v##00.5.10\r\nX\r\n0\r\n", error, wrong));
    EXPECT_TRUE(wrong);
    EXPECT_TRUE(other.captions[1].empty());
}

TEST(SnippetInsertion, AroundTheSelectionOrAroundTheCaret) {
    EXPECT_EQ(snippetInsertion("x", "<b>", "</b>").text, "<b>x</b>");
    EXPECT_EQ(snippetInsertion("x", "<b>", "</b>").caretBack, 0);
    EXPECT_EQ(snippetInsertion("", "<b>", "</b>").text, "<b></b>");
    EXPECT_EQ(snippetInsertion("", "<b>", "</b>").caretBack, 4);
}

TEST(PageConstantNames, FromHeaders) {
    struct Case {
        const char* header;
        int max;
        const char* name;
    };
    const Case cases[] = {
        {"Page-setup (advanced) dialog", 14, "PageSetupAdvanced"},
        {"The quick brown fox jumps over the lazy dog", 14, "TheQuickBrownFox"},
        {"3.2 Saving files, folders/drives", 14, "32SavingFiles"},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", 14, "ABCDEFGHIJKLMNOPQR"},
        {"?", 14, "SomePage4"},
        {"(a)", 14, "SomePage4"},
        {"ABCDEfghij", 5, "ABCDEfghij"},
        {"Abcde Fghij", 5, "Abcde"},
        {"", 14, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suggestConstantName(c.header, c.max, 4), c.name) << c.header;
    EXPECT_EQ(headerToConstantName("Page-setup (advanced) dialog"), "PageSetupAdvancedDialog");
}

TEST(PageConstantNames, DuplicatesCountedAndFixed) {
    EXPECT_EQ(countDuplicates({"Intro", "Intro", "Intro", "intro", ""}), 2);
    std::vector<std::string> names = {"Intro", "Intro", "Intro"};
    EXPECT_TRUE(fixDuplicates(names, {"Intro", "Intro", "Intro"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Intro1", "Intro2", "Intro"}));
    names = {"TheQuickBrown", "TheQuickBrown"};
    EXPECT_TRUE(fixDuplicates(names, {"The quick brown fox", "The quick brown dog"}));
    EXPECT_EQ(names, (std::vector<std::string>{"TheQuickBrownF", "TheQuickBrown"}));
    names = {"A", "B"};
    EXPECT_FALSE(fixDuplicates(names, {"a", "b"}));
}

TEST(BitmapScan, ReferencesOfTheMarkup) {
    const std::string text =
        "\\par\\qc\\{bmc pic one.bmp\\}\\par\\ql and \\{bmlt logo.bmp\\}\r\n"
        "\\{BMR SHOUT.BMP\\} \\\\'7Bbmc hex.bmp\\} \\{bmc Pic One.bmp\\} <bullet.bmp> "
        "\\{bmc bullet.bmp\\} \\{bmc other.gif\\}";
    EXPECT_EQ(scanBitmapNames(text, false),
              (std::vector<std::string>{"bullet.bmp", "hex.bmp", "logo.bmp", "pic one.bmp",
                                        "SHOUT.BMP"}));
    // The list leaves the bullet bitmaps out.
    EXPECT_EQ(scanBitmapNames(text, true),
              (std::vector<std::string>{"hex.bmp", "logo.bmp", "pic one.bmp", "SHOUT.BMP"}));
    std::vector<std::string> overlong;
    scanBitmapNames("\\{bmc a" + std::string(120, 'x') + ".bmp\\}", false, &overlong);
    ASSERT_EQ(overlong.size(), 1u);
    EXPECT_EQ(overlong[0].rfind("startSted: ", 0), 0u);
}

TEST(ProgramOptionsFile, DefaultsOrderAndRanges) {
    const std::string dir = helpauth_test::makeTempFolder();
    IniFile ini(dir + "/q.ini");
    ProgramOptions o;
    o.load(ini);
    EXPECT_TRUE(o.highlightURLs);
    EXPECT_EQ(o.tabLength, 4);
    EXPECT_EQ(o.kaLinksBack, 13036486);
    o.save(ini);
    ASSERT_TRUE(ini.save());
    const auto lines = splitLines(helpauth_test::slurp(dir + "/q.ini"));
    ASSERT_GE(lines.size(), 51u); // the section and 50 keys
    EXPECT_EQ(lines[0], "[form6]");
    EXPECT_EQ(lines[1], "CBoxHighlightFormattingCode=1");
    EXPECT_EQ(lines[30], "CBoxDelete_rft=1");
    EXPECT_EQ(lines[50], "editBitmapEditorPath=");
    ini.writeInteger("form6", "RGroupHintPause", 7);
    ini.writeInteger("form6", "RGroupLinkColor", -3);
    ini.writeInteger("form6", "SpinEditLeftMargin", 35);
    o.load(ini);
    EXPECT_EQ(o.hintPause, 2);
    EXPECT_EQ(o.linkColour, -1);
    EXPECT_EQ(o.leftMargin, 20);
    // The Options menu's reload: tab length 8 when the key is missing, the link colour kept.
    IniFile empty(dir + "/none.ini");
    o.linkColour = 2;
    o.reloadForMenu(empty);
    EXPECT_EQ(o.tabLength, 8);
    EXPECT_EQ(o.linkColour, 2);
}

TEST(ProjectOptionsFile, SectionsResetAndDefaults) {
    const std::string dir = helpauth_test::makeTempFolder();
    IniFile ini(dir + "/q.ini");
    ProjectOptions o;
    o.loadMyDefaults(ini);
    EXPECT_EQ(o.backText, 14876671); // the light yellow of a first start
    o.backHeadline = -2147483633;    // a system colour stays negative in the settings file
    o.headlineFont = " Times New Roman";
    o.languageId = 5;
    o.popupPagesForAboutMenuTag = 2;
    o.saveValues(ini, "form2TempValues");
    EXPECT_EQ(ini.readString("form2TempValues", "STextHeadline", ""), "Times New Roman");
    ProjectOptions back;
    back.loadValues(ini, "form2TempValues");
    EXPECT_EQ(back.backHeadline, -2147483633);
    EXPECT_EQ(back.popupPagesForAboutMenuTag, 2);
    back.charSet = 3;
    back.reset();
    EXPECT_EQ(back.backText, 16777215);
    EXPECT_EQ(back.headlineFont, "Arial");
    EXPECT_EQ(back.popupPagesForAboutMenuTag, -1);
    EXPECT_EQ(back.languageId, 5);
    EXPECT_EQ(back.charSet, 3);
}

TEST(UrlMarking, AddressesInALine) {
    struct Case {
        const char* line;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"see http://example.org/a.html, then", {"http://example.org/a.html"}},
        {"<jump=x>www.example.org</jump>", {"www.example.org"}},
        {"mail me: carl@example.org.", {"carl@example.org"}},
        {"an @ alone and a.b", {}},
        {"ftp://a.b file:c:\\x", {"ftp://a.b", "file:c:\\x"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const HighlightRun& r : urlRuns(c.line))
            got.push_back(std::string(c.line).substr(r.start, r.length));
        EXPECT_EQ(got, c.urls) << c.line;
    }
}

TEST(Preview, ThePageAsTheFrontPageTopic) {
    ProgramState st;
    HelpProject& p = st.project;
    p.createPage();
    p.createPage();
    p.pages[2].header = "Setup";
    p.pages[2].contentHeader = "Intro";
    p.pages[2].keywords = "alpha;beta";
    p.pages[1].header = "kids";
    p.pages[1].popup = true;
    p.pages[0].header = " ";
    p.options.frontpageIdNumber = 25;
    const std::string setup = previewPageRtf(st, 2);
    EXPECT_NE(setup.find("\\line\\page\r\n#{\\footnote QDX_contents0025}\r\n${\\footnote Setup}\r\n"
                         "K{\\footnote Setup;Intro;alpha;beta}\r\n+{\\footnote auto}\r\n"
                         "\\keepn\\b\\cf1\\cb3\\fs24\\f0 Setup\\fs18\\b0\\par\\pard\\plain\r\n"),
              std::string::npos)
        << setup;
    // An empty page: four blanks and a line break, then the end of the topic.
    EXPECT_NE(setup.find("\\line\\cf0\\cb2\\fs18\\f1\r\n    \\line\r\n\\plain\\par\\page\r\n"),
              std::string::npos)
        << setup;
    // A popup page: no "$" footnote and no headline; a header beginning with k gets a blank
    // in the keyword footnote only.
    const std::string kids = previewPageRtf(st, 1);
    EXPECT_NE(kids.find("#{\\footnote QDX_contents0025}\r\nK{\\footnote  kids}\r\n"),
              std::string::npos)
        << kids;
    EXPECT_EQ(kids.find("${\\footnote"), std::string::npos);
    EXPECT_EQ(kids.find("\\keepn"), std::string::npos);
    EXPECT_NE(previewPageRtf(st, 0).find("${\\footnote Pg 1}"), std::string::npos);
    p.options.bold = false;
    EXPECT_NE(
        previewPageRtf(st, 2).find("\\keepn\\cf1\\cb3\\fs24\\f0 Setup\\fs18\\par\\pard\\plain"),
        std::string::npos);
    // The project file never saved: BMROOT= stays empty; the button of the front page only
    // with a front page.
    p.options.dontMakeFrontpage = false;
    p.options.makeFrontPageButton = true;
    const std::string hpj = previewHpj(st, "/t/", true);
    EXPECT_NE(hpj.find("[OPTIONS]\r\nBMROOT=\r\nERRORLOG=/t/temp.log\r\n"), std::string::npos)
        << hpj;
    EXPECT_NE(hpj.find("COMPRESS=0\r\n"), std::string::npos);
    EXPECT_NE(hpj.find("IGNORE=HC3025\r\n\r\n[FILES]\r\n/t/temp.rtf\r\n"), std::string::npos);
    EXPECT_NE(
        hpj.find("CreateButton(btn_frontpage, Front Page, JumpId(temp.hlp, QDX_contents0025))"),
        std::string::npos);
    EXPECT_NE(hpj.find("[MAP]\r\nQDX_contents0025 25\r\n"), std::string::npos);
    p.options.dontMakeFrontpage = true;
    EXPECT_EQ(previewHpj(st, "/t/", true).find("CreateButton"), std::string::npos);
}

TEST(LogPrint, PagesWithHeaderAndFooter) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    const QString pdf = QString::fromStdString(dir + "/log.pdf");
    QString text;
    for (int i = 0; i < 150; ++i) text += QString("Line %1 of the log\n").arg(i + 1);
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    // Letter paper less 1.5 inches of margins, lines 1.5 times the letter A apart: 150 lines
    // take more than one page and fewer than five.
    const int pages = printText(writer, text, QFont("Liberation Mono", 10), "QUENDEL // carl");
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 5);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count("/Type /Page\n") + 0, pages);
}
