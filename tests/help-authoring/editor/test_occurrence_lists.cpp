// Tests of the hit list: occurrence, link and topic-id searches and the list's commands.
#include "help-authoring/build/occurrence_lists.hpp"
#include "link_dialogs_test_app.hpp"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace korvid::quendel;

namespace {

// The list works on st, and two callbacks stand in for the window. Message boxes are answered Yes
// and their text is kept. Each jump to a hit is recorded as page and start, its length dropped. A
// test that needs another answer replaces st.ui.message after SetUp.
struct HitListTest : ::testing::Test {
    ProgramState st;
    // Must stay declared after st: members are built in declaration order and the list is given
    // st.
    HitList list{st};
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> selections; // page, start

    void SetUp() override {
        st.ui.message = [this](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
            messages.push_back(t);
            return MsgAnswer::Yes;
        };
        list.selectInPage = [this](int page, int start, int) {
            selections.emplace_back(page, start);
            return true;
        };
    }
    // Replaces the project's pages, the one a new project starts with included. It leaves
    // activePage alone, so a test that needs another active page sets it afterwards.
    void pages(std::vector<std::string> texts) {
        st.project.pages.clear();
        for (auto& t : texts) {
            st.project.pages.emplace_back();
            st.project.pages.back().text = t;
        }
    }
};

} // namespace

TEST(OccurrenceSearch, HitsDoNotOverlapAndIgnoreCase) {
    // The search goes on after the end of a hit, so position 1, which overlaps the hit at 0, is
    // not reported.
    EXPECT_EQ(findHits("aaaa", "aa"), (std::vector<int>{0, 2}));
    // The first id takes 16 characters and " and " five, which puts the second at 21.
    EXPECT_EQ(findHits("QDX_contents0003 and qdx_CONTENTS0003", "qdx_contents0003"),
              (std::vector<int>{0, 21}));
    EXPECT_TRUE(findHits("abc", "").empty()); // an empty search must end
    EXPECT_EQ(lineAtPosition("ab\r\ncd\ref\ngh", 11), 4);
}

TEST(OccurrenceSearch, RowsCarryPageLineStartLengthAndCaption) {
    HelpProject p;
    p.pages[0].text = "x\r\nfoo";
    p.pages.emplace_back();
    p.pages[1].header = "Second";
    p.pages[1].text = "FOO foo";
    const auto rows = occurrenceRows(p, "foo");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "Page 1");
    // A row's page and line count from 1 but its start from 0: x, CR and LF take 0 to 2, so foo
    // starts at 3. The callback selectInPage, by contrast, gets a page index from 0.
    EXPECT_EQ(rows[0].page, 1);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].start, 3);
    EXPECT_EQ(rows[0].length, 3);
    EXPECT_EQ(rows[2].caption, "Second");
    EXPECT_EQ(rows[2].start, 4);
    EXPECT_EQ(occurrenceRows(p, "foo", true)[0].caption, ""); // link-to-page rows keep it empty
}

TEST(OccurrenceSearch, SuspiciousTopicIds) {
    HelpProject p;
    p.pages.resize(9);
    p.options.frontpageIdNumber = 9999;
    // The ids start at 0, 17, 34, 51 and 68. With nine pages 0009 is valid, and 9999 is the front
    // page's number, so neither is listed; 0012, 0000 and the short last one are.
    p.pages[0].text = "QDX_contents0012 QDX_contents0009 qdx_contents9999 QDX_contents0000 "
                      "QDX_contents12";
    const auto rows = suspiciousTopicIdRows(p);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].start, 0);
    EXPECT_EQ(rows[0].length, 16);
    EXPECT_EQ(rows[1].start, 51); // page 0 names no page
    const int end = int(p.pages[0].text.size());
    // The short id has 14 characters and starts at 68 of 82. The row still gets the full length of
    // 16, so its start moves back to 66 to keep the selection inside the text.
    EXPECT_EQ(rows[2].start, end - 16); // at the very end: 16 characters left of the end
    EXPECT_EQ(rows[2].length, 16);
    // The second argument is the highest page number accepted, itself included; case does not
    // matter, but the four places must be digits.
    EXPECT_TRUE(isTopicId("qdx_contents0009", 9));
    EXPECT_FALSE(isTopicId("qdx_contents0010", 9));
    EXPECT_FALSE(isTopicId("qdx_contents00a1", 9));
}

// The kind of list is read back from the heading's text, so a change to a heading's wording must
// keep listKindOf in step.
TEST(OccurrenceSearch, HeadingsDecideWhatRefreshRepeats) {
    EXPECT_EQ(occurrencesHeading(3, "ab"), " 3 occurrences of 'ab' found:");
    // The argument is a page index from 0, while the heading shows the page number: 2 gives Page 3
    // and 0003.
    EXPECT_EQ(linksToPageHeading(2), " Links to Page 3 / QDX_contents0003 found:");
    EXPECT_EQ(linksToTargetHeading(1, "t"), " 1 links to 't' target found:");
    EXPECT_EQ(suspiciousHeading(2), " 2 suspicious topic IDs found:");
    EXPECT_EQ(listKindOf(suspiciousHeading(2)), ListKind::TopicIds);
    // The searched text itself holds the words of the target heading, and must not turn an
    // occurrence list into a target list.
    EXPECT_EQ(listKindOf(occurrencesHeading(1, "target found")), ListKind::Occurrences);
    EXPECT_EQ(listKindOf(linksToTargetHeading(1, "x")), ListKind::LinksToTarget);
    EXPECT_EQ(listKindOf(linksToPageHeading(0)), ListKind::LinksToPage);
}

TEST_F(HitListTest, LinksToPageListsTheActivePageItselfAndOnlyCheckStopsEarly) {
    pages({"none", "", "QDX_contents0003 and qdx_CONTENTS0003"});
    st.project.activePage = 2;
    // With true the call just answers whether a link exists and leaves the rows empty.
    EXPECT_TRUE(list.listLinksToPage(true));
    EXPECT_TRUE(list.rows.empty());
    list.linksToPageCommand(false);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[1].start, 21);
    EXPECT_EQ(list.rows[1].length, 16);
    EXPECT_EQ(list.tag, 2);
    EXPECT_TRUE(list.shown);
    EXPECT_EQ(list.panelHeight, 125);
    // The command goes on to the first row: page index 2, start 0.
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{2, 0}}));
    st.project.activePage = 0;
    EXPECT_FALSE(list.listLinksToPage(true));
    list.listLinksToPage(false);
    EXPECT_EQ(messages.back(), "No links to this page found.");
    EXPECT_EQ(list.heading, " Links to Page 1 / QDX_contents0001 found:"); // heading stays
}

TEST_F(HitListTest, AltOnlyHidesAndGoesToNoRow) {
    pages({"QDX_contents0001"});
    list.linksToPageCommand(false);
    // Drops the jump made by the first command, so that an empty list below proves the second made
    // none.
    selections.clear();
    list.linksToPageCommand(true);
    EXPECT_FALSE(list.shown);
    EXPECT_TRUE(selections.empty());
}

TEST_F(HitListTest, OccurrencesAskConfirmAndRefreshRepeatsTheSameText) {
    pages({"ab abc", "xabx"});
    std::string selection = "ab";
    list.selectedText = [&] { return selection; };
    // Answers No in place of the fixture's Yes, so the two-character search stops at the question.
    st.ui.message = [this](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
        messages.push_back(t);
        return MsgAnswer::No;
    };
    list.occurrencesCommand(false);
    EXPECT_EQ(messages, (std::vector<std::string>{"Search for 'ab'?"}));
    EXPECT_TRUE(list.rows.empty());
    selection = "abc"; // three characters run at once
    list.occurrencesCommand(false);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(list.heading, " 1 occurrences of 'abc' found:");
    // "x" stands twice in the second page, so a refresh that read the selection again would give
    // two rows; one row shows that the remembered "abc" was searched.
    selection = "x";
    list.refresh();
    EXPECT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.words.lastOccurrenceText, "abc");
}

TEST_F(HitListTest, InputBoxPresetFromSettingsAndNothingFoundRestoresHeading) {
    pages({"text"});
    // The last text searched for is kept under this key: it fills the input box, and the new entry
    // replaces it even when nothing is found.
    st.ini.writeString("form1", "listoccof", "prev");
    std::string shownPreset;
    st.ui.inputText = [&](const std::string&, const std::string&, std::string& v) {
        shownPreset = v;
        v = "zz";
        return true;
    };
    list.listOccurrences(false);
    EXPECT_EQ(shownPreset, "prev");
    EXPECT_EQ(st.ini.readString("form1", "listoccof", ""), "zz");
    EXPECT_EQ(list.heading, " Looking for ...");
    EXPECT_EQ(messages.back(), "            Nothing found.            ");
    st.ui.inputText = [](const std::string&, const std::string&, std::string&) { return false; };
    list.heading = "kept";
    list.listLinksToTarget(false);
    EXPECT_EQ(list.heading, "kept"); // cancel touches nothing
}

TEST_F(HitListTest, TargetLinksAndRefreshOfAGonePage) {
    // The search text includes the closing bracket, so t12 is no hit for t1, while the upper-case
    // JUMP is one.
    pages({"<JUMP=t1>x<jump=t1>", "<jump=t12>"});
    list.selectedText = [] { return std::string("t1"); };
    list.linksToTargetCommand(false);
    EXPECT_EQ(list.heading, " 2 links to 't1' target found:");
    EXPECT_EQ(list.words.lastTargetSearch, "<jump=t1>");
    st.project.activePage = 1;
    list.listLinksToPage(false);
    // The list was made for page index 1, which is now gone. Refresh goes by that page and not by
    // the active one, and names it by its number, 2.
    st.project.pages.pop_back();
    st.project.activePage = 0;
    list.refresh();
    EXPECT_EQ(messages.back(), "Pg 2 doesn't exist any more.");
}

TEST_F(HitListTest, HideKeepsHeadingAndSplitterKeepsMinimum) {
    pages({"QDX_contents0001"});
    // The only id names page 1, which exists, so the check finds nothing.
    list.checkTopicIds();
    EXPECT_EQ(messages.back(), "   No suspicious topic IDs found.   ");
    list.linksToPageCommand(false);
    const std::string h = list.heading;
    list.hide();
    EXPECT_FALSE(list.shown);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(list.heading, h);
    EXPECT_EQ(st.eventList.back(), "List at bottom edge closed");
    // The splitter position 0 is raised to the minimum height of 25.
    list.splitMoved(0);
    EXPECT_EQ(list.panelHeight, 25);
}

TEST(HitListWindow, MenuRowFillsThePanelAndGoesToTheFirstHit) {
    // Qt needs the application object before the first widget is made.
    linkdlg_test::ensureApp();
    ProgramState st;
    st.project.createPage();
    st.project.pages[0].text = "one\r\ntwo";
    st.project.pages[1].text = "x\r\ny TWO";
    MainWindow w(st, WindowPlace{}, ViewOptions{});
    auto* panel = w.findChild<QWidget*>("PanelBottom");
    ASSERT_NE(panel, nullptr);
    // isHidden tells of the panel's own state; isVisible would also depend on the window around it
    // being shown.
    EXPECT_TRUE(panel->isHidden());
    st.ui.inputText = [](const std::string&, const std::string&, std::string& v) {
        v = "two";
        return true;
    };
    w.findAction("List &Occurrences Of...")->trigger();
    auto* view = w.findChild<QTreeWidget*>("lview");
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(w.findChild<QLabel*>("PanelLookingFor")->text(), " 2 occurrences of 'two' found:");
    EXPECT_EQ(view->topLevelItem(1)->text(3), "5"); // CR LF counts two characters
    // The first hit is selected in its page's editor: "two" after the line break.
    EXPECT_EQ(w.pageControl()->currentIndex(), 0);
    EXPECT_EQ(w.pageMemo(0)->textCursor().selectedText(), "two");
    // Row 1 lies in the second page, so going to it has to change the tab as well as select the
    // text.
    w.hitList().selected = 1;
    w.hitList().goToSelected();
    EXPECT_EQ(w.pageControl()->currentIndex(), 1);
    EXPECT_EQ(w.pageMemo(1)->textCursor().selectedText(), "TWO");
}
