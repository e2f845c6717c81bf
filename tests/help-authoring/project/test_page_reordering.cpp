// Page reordering: pages follow the contents list and every topic-id link keeps its target.
#include "helpauth_fixture.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/page_organizer.hpp"
#include "help-authoring/project/page_reordering.hpp"
#include "help-authoring/project/program_state.hpp"

#include <algorithm>

using namespace korvid::quendel;

namespace {

// The header of the page that stood at position k - 1 when the pages were made.
std::string hdr(int k) {
    std::string s = "h";
    s += std::to_string(k);
    return s;
}

// Runs movePages on small projects whose pages can be told apart: makePages heads them h1, h2 and
// so on and links them to one another, order rearranges the contents list, and after the move the
// headers and link texts show where pages and targets ended up. Pauses, progress and pagesChanged
// calls are just recorded. pageMovePause lives outside the state, so it is saved and put back
// around each test.
struct ReorderTest : ::testing::Test {
    ProgramState st;
    std::vector<int> pauses;
    std::vector<std::string> progress; // caption|label|value
    int rebuilds = 0;
    std::function<void(ProgramState&, int)> savedPause;

    void SetUp() override {
        savedPause = pageMovePause;
        pageMovePause = [this](ProgramState&, int ms) { pauses.push_back(ms); };
        st.ui.progress = [this](const std::string& c, const std::string& l, int v, int) {
            progress.push_back(c + "|" + l + "|" + std::to_string(v));
        };
        st.ui.pagesChanged = [this] { ++rebuilds; };
    }
    // The replacement captures this fixture, so leaving it in place would let later code call into
    // a destroyed object.
    void TearDown() override { pageMovePause = savedPause; }

    // n pages headed "h1".."hn"; each text names itself and links to every page in turn.
    void makePages(int n) {
        st.project = HelpProject();
        for (int i = 1; i < n; ++i) st.project.createPage();
        for (int i = 0; i < n; ++i) {
            Page& pg = st.project.pages[size_t(i)];
            pg.header = hdr(i + 1);
            pg.text = pg.header + ":";
            for (int k = 0; k < n; ++k) pg.text += " <jump=" + topicId(k) + ">";
        }
        st.project.addExistingPages(st.eventList);
        // Cleared so that a flag found set afterwards comes from the move and not from building
        // the pages.
        st.project.projectModified = false;
    }
    // The list in the order of the given opening positions.
    void order(const std::vector<int>& from) {
        // Items are copied into a second list because the old one is still being read. With {2, 0,
        // 1} the item at 2 comes first and keeps its pageIndex of 2, which says which page belongs
        // there.
        std::vector<OrganizerItem> items;
        for (int i : from) items.push_back(st.project.organizer[size_t(i)]);
        st.project.organizer = items;
    }
    std::vector<std::string> headers() const {
        std::vector<std::string> h;
        for (const auto& p : st.project.pages) h.push_back(p.header);
        return h;
    }
    int positionOf(const std::string& header) const {
        auto h = headers();
        return int(std::find(h.begin(), h.end(), header) - h.begin());
    }
    bool hasEvent(const std::string& e) const {
        return std::find(st.eventList.begin(), st.eventList.end(), e) != st.eventList.end();
    }
};

using V = std::vector<std::string>;

// from[i] is the opening position of the page wanted at place i.
struct Permutation {
    const char* name;
    std::vector<int> from;
};

} // namespace

// Every link that pointed at page "hk" still points at "hk", wherever it now stands.
TEST_F(ReorderTest, LinksKeepTheirTargetsUnderAnyPermutation) {
    const Permutation cases[] = {
        {"third to top", {2, 0, 1, 3, 4}},
        {"swap two", {0, 3, 2, 1, 4}},
        {"reverse", {4, 3, 2, 1, 0}},
        {"rotate", {1, 2, 3, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from new pages, since a move leaves the links and the list renumbered.
        makePages(5);
        order(c.from);
        movePages(st);
        for (size_t i = 0; i < c.from.size(); ++i) {
            EXPECT_EQ(st.project.pages[i].header, hdr(c.from[i] + 1));
            EXPECT_EQ(st.project.organizer[i].pageIndex, int(i));
        }
        for (const Page& pg : st.project.pages) {
            // Links stay in their written order and just their numbers change. For "third to top",
            // h1, h2 and h3 stand at 1, 2 and 0, so a text starts with links to 0002, 0003 and
            // 0001.
            std::string expected = pg.header + ":";
            for (int k = 0; k < 5; ++k)
                expected += " <jump=" + topicId(positionOf(hdr(k + 1))) + ">";
            EXPECT_EQ(pg.text, expected);
        }
        EXPECT_TRUE(st.project.projectModified);
        EXPECT_EQ(st.lastStatus[3], "Modified");
    }
}

TEST_F(ReorderTest, ThirdOfFiveToTopRenumbersOnlyTheMovedIds) {
    makePages(5);
    // The first and last ids form a chain: 0003 becomes 0001 and 0001 becomes 0002. Renumbering
    // one after the other over the same text could turn 0003 into 0002, so the result also shows
    // that no id is changed twice.
    st.project.pages[4].text = "QDX_contents0003 qdx_contents0004 Qdx_Contents0001 x";
    st.project.activePage = 2;
    order({2, 0, 1, 3, 4});
    movePages(st);
    EXPECT_EQ(headers(), (V{"h3", "h1", "h2", "h4", "h5"}));
    // A moved id in any letter case comes out in the standard case; ids of unmoved pages are
    // not touched at all.
    EXPECT_EQ(st.project.pages[4].text, "QDX_contents0001 qdx_contents0004 QDX_contents0002 x");
    EXPECT_TRUE(hasEvent("Physically moving page # 3 to new place as #1"));
    EXPECT_TRUE(hasEvent("Updating topic IDs on moved page #5"));
    EXPECT_EQ(st.project.activePage, 0); // the active page is followed to its new place
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(ReorderTest, UnchangedOrderMovesNothingButClearsTemporaryIds) {
    makePages(3);
    // A temporary id gets its standard form with the number kept, even 0007 in a project of three
    // pages. This rewrite alone is not expected to mark the project modified or to call
    // pagesChanged.
    st.project.pages[1].text = "see qdx_temp_contents0007 and QDX_contents0002";
    const std::vector<Page> before = st.project.pages;
    movePages(st);
    EXPECT_EQ(headers(), (V{"h1", "h2", "h3"}));
    EXPECT_EQ(st.project.pages[1].text, "see QDX_contents0007 and QDX_contents0002");
    EXPECT_EQ(st.project.pages[0].text, before[0].text);
    EXPECT_EQ(st.project.pages[2].text, before[2].text);
    EXPECT_FALSE(st.project.projectModified);
    EXPECT_EQ(rebuilds, 0);
    for (const auto& e : st.eventList) EXPECT_EQ(e.find("Physically moving"), std::string::npos);
}

TEST_F(ReorderTest, PopupPagesMoveAndHeadingsAreIgnored) {
    makePages(3);
    st.project.pages[2].popup = true;
    // The list is brought up to date again so that the item takes kind 1 from the popup flag.
    st.project.addExistingPages(st.eventList);
    OrganizerItem heading;
    heading.text = "Chapter";
    heading.kind = 2;
    auto& items = st.project.organizer;
    // The braces copy the items before the assignment begins, so items can be read and replaced in
    // one statement. Leaving out the headings, the page order is 2, 0, 1.
    items = {heading, items[2], heading, items[0], items[1]};
    movePages(st);
    EXPECT_EQ(headers(), (V{"h3", "h1", "h2"}));
    EXPECT_TRUE(st.project.pages[0].popup);
    EXPECT_FALSE(st.project.pages[1].popup);
    V kinds;
    for (const auto& it : items)
        kinds.push_back(std::to_string(it.kind) + ":" + std::to_string(it.pageIndex));
    EXPECT_EQ(kinds, (V{"2:-1", "1:0", "2:-1", "0:1", "0:2"}));
}

TEST_F(ReorderTest, ProgressWindowAndPausesOnlyFromTwelvePages) {
    makePages(11);
    order({10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    movePages(st);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(pauses.empty());

    makePages(12);
    order({11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    movePages(st);
    EXPECT_EQ(headers()[0], "h12");
    // progress was still empty after the eleven-page run, so these seven calls belong to the
    // twelve pages; the last one, with an empty caption, hides the window.
    EXPECT_EQ(progress,
              (V{" Please wait...|Checking pages...|0", " Step 1 of 4|Updating topic IDs...|1",
                 " Step 2 of 4|Updating pages...|2", " Step 3 of 4|Moving pages...|3",
                 " Step 4 of 4|Updating captions...|4", " Please wait...||6", "||0"}));
    EXPECT_EQ(pauses, (std::vector<int>{200, 200, 200, 200, 200, 50}));
}

// A damaged contents list (duplicate, out-of-range or missing page indexes) is repaired before
// anything moves, so no page is lost or doubled.
TEST_F(ReorderTest, MismatchedListIsRepairedWithoutLosingPages) {
    makePages(4);
    auto& items = st.project.organizer;
    OrganizerItem dup = items[0], stray = items[0];
    stray.pageIndex = 9;
    // The page indexes read 3, 0, 9, 1, 0. The repair drops 9 and the second 0 and puts the
    // missing 2 at the end, giving 3, 0, 1, 2.
    items = {items[3], dup, stray, items[1], items[0]}; // page 3 (index 2) missing
    movePages(st);
    EXPECT_EQ(headers(), (V{"h4", "h1", "h2", "h3"}));
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[size_t(i)].pageIndex, i);
    EXPECT_EQ(st.project.pages[1].text,
              "h1: <jump=QDX_contents0002> <jump=QDX_contents0003> <jump=QDX_contents0004> "
              "<jump=QDX_contents0001>");
}

TEST_F(ReorderTest, OrganizerOkMovesThePages) {
    makePages(3);
    // The mover is left as the dialog sets it up, so ok() runs the real reordering here.
    PageOrganizer po(st);
    po.open(false);
    std::fill(po.selected.begin(), po.selected.end(), false);
    po.selected[2] = true;
    po.focused = 2;
    po.moveUp();
    EXPECT_TRUE(po.ok());
    EXPECT_EQ(headers(), (V{"h1", "h3", "h2"}));
    EXPECT_TRUE(hasEvent("Finished moving pages"));
}
