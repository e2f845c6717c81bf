// Page Organizer: headings, levels, moving, sorting, OK/Cancel and going to a page.
#include "helpauth_fixture.hpp"

#include "help-authoring/project/page_organizer.hpp"
#include "help-authoring/project/program_state.hpp"

using namespace korvid::quendel;

namespace {

// Drives a PageOrganizer through its public fields and commands, with no window. openWith builds
// the project, its contents list and the opened dialog; select writes the selection and focus
// straight into it; a command runs; shown reads the list back. Message boxes are recorded and
// answered Ok, and the page mover is replaced by a counter, so ok() shows whether pages would be
// moved, not how. openWith has to run first, because po is null until then.
struct OrganizerTest : ::testing::Test {
    ProgramState st;
    std::vector<std::string> messages;
    int moved = 0;
    void SetUp() override {
        st.ui.message = [this](const std::string& text, const std::string&, MsgIcon, MsgButtons) {
            messages.push_back(text);
            return MsgAnswer::Ok;
        };
    }
    // Pages with the given headers, the list rebuilt from them, and the dialog opened.
    PageOrganizer& openWith(const std::vector<std::string>& headers) {
        // A new project already has one page, so the loop starts at 1: three headers need two
        // createPage calls.
        st.project = HelpProject();
        for (size_t i = 1; i < headers.size(); ++i) st.project.createPage();
        for (size_t i = 0; i < headers.size(); ++i) st.project.pages[i].header = headers[i];
        st.project.addExistingPages(st.eventList);
        // Replacing po destroys the dialog of an earlier call, so a reference returned by that
        // call must not be used again.
        po = std::make_unique<PageOrganizer>(st);
        po->movePages = [this](ProgramState&) { ++moved; };
        po->open(false);
        return *po;
    }
    // The flags are cleared but not resized, and indexes are not checked, so the dialog must be
    // open and the indexes must lie within the list.
    void select(std::initializer_list<int> which, int focus) {
        std::fill(po->selected.begin(), po->selected.end(), false);
        for (int i : which) po->selected[size_t(i)] = true;
        po->focused = focus;
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const auto& it : po->items()) out.push_back(PageOrganizer::displayString(it));
        return out;
    }
    bool hasEvent(const std::string& e) const {
        return std::find(st.eventList.begin(), st.eventList.end(), e) != st.eventList.end();
    }
    std::unique_ptr<PageOrganizer> po;
};

using V = std::vector<std::string>;

} // namespace

TEST_F(OrganizerTest, OpenRefreshesFromPagesAndShowSelectsFocus) {
    auto& o = openWith({"a", "", "c"});
    // Page numbers are shown from 1, and an empty header leaves a trailing space.
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 2 ", "Pg 3 c"}));
    EXPECT_EQ(o.huskItems.size(), 3u);
    o.show();
    EXPECT_EQ(o.focused, 0);
    EXPECT_TRUE(o.selected[0]);
    // activePage counts from 0; open(true) is expected to focus that item, where show() above
    // started from the first.
    st.project.activePage = 2;
    o.open(true);
    EXPECT_EQ(o.focused, 2);
    EXPECT_TRUE(o.selected[2]);
}

TEST_F(OrganizerTest, InsertHeading) {
    auto& o = openWith({"a", "b"});
    select({1}, 1);
    o.insertHeading();
    // The heading goes in above the selected item and takes over the selection, so b ends up
    // unselected at index 2.
    EXPECT_EQ(shown(), (V{"Pg 1 a", "New Heading", "Pg 2 b"}));
    EXPECT_EQ(o.selected, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(st.project.projectModified);
    // Nothing selected: appended at the end at level 0.
    select({}, 0);
    o.insertHeading();
    EXPECT_EQ(shown().back(), "New Heading");
    EXPECT_EQ(o.items().back().kind, 2);
    EXPECT_EQ(o.items().back().pageIndex, -1);
    EXPECT_TRUE(o.selected.back());
}

TEST_F(OrganizerTest, DeleteRemovesOnlyHeadingsAndWarnsOnce) {
    auto& o = openWith({"a", "b"});
    select({0}, 0);
    o.insertHeading();
    select({}, 0);
    o.insertHeading(); // list: H, a, b, H
    // Two pages are selected, yet one message is expected. The events carry positions from before
    // any removal, counted from 1: indexes 3 and 0 give #4 and #1, whereas live positions from the
    // top down would give #1 and #3.
    select({0, 1, 2, 3}, 3);
    o.deleteHeadings();
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 2 b"}));
    EXPECT_EQ(messages, (V{"    Only headings can be deleted.    "}));
    EXPECT_TRUE(hasEvent("(Page Organizer) Deleting heading (item #4)"));
    EXPECT_TRUE(hasEvent("(Page Organizer) Deleting heading (item #1)"));
}

TEST_F(OrganizerTest, LevelsRightAndLeft) {
    auto& o = openWith({"a", "b", "c"});
    select({1, 2}, 1);
    o.moveRight();
    o.moveRight();
    // Levels are now 0, 2, 2. One selected item at level 0 blocks the whole command, so item 1
    // stays at 2, while the modified flag is set all the same.
    select({0, 1}, 1);
    st.project.projectModified = false;
    o.moveLeft(); // item 0 is at the left edge: nothing changes
    EXPECT_EQ(o.items()[1].level, 2);
    EXPECT_TRUE(hasEvent("2 items attempted moved to the left, but was at the left edge already"));
    EXPECT_TRUE(st.project.projectModified);
    select({1, 2}, 1);
    o.moveLeft();
    EXPECT_EQ(o.items()[1].level, 1);
    EXPECT_EQ(o.items()[2].level, 1);
    EXPECT_FALSE(o.pagesToMove);
}

TEST_F(OrganizerTest, MoveUpAndDownAsBlock) {
    auto& o = openWith({"a", "b", "c", "d"});
    select({0, 2}, 2);
    o.moveUp(); // the first item is selected: nothing at all
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 2 b", "Pg 3 c", "Pg 4 d"}));
    EXPECT_FALSE(o.pagesToMove);
    // b and c go up together and a drops below them: a b c d becomes b c a d. The focus follows
    // its item from 2 to 1, and two steps down bring it to 3.
    select({1, 2}, 2);
    o.moveUp();
    EXPECT_EQ(shown(), (V{"Pg 2 b", "Pg 3 c", "Pg 1 a", "Pg 4 d"}));
    EXPECT_EQ(o.selected, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(o.focused, 1);
    EXPECT_TRUE(o.pagesToMove);
    o.moveDown();
    o.moveDown();
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 4 d", "Pg 2 b", "Pg 3 c"}));
    o.moveDown(); // the last item is selected
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 4 d", "Pg 2 b", "Pg 3 c"}));
    EXPECT_EQ(o.focused, 3);
    // The block now covers indexes 2 and 3, with room above it and none below.
    auto b = o.updateButtons();
    EXPECT_TRUE(b.up);
    EXPECT_FALSE(b.down);
}

TEST_F(OrganizerTest, SortSelectedPagesInTheirPlaces) {
    std::vector<std::string> headers(11, "x");
    headers[2] = "b";
    headers[5] = "A";
    headers[7] = "c";
    auto& o = openWith(headers);
    // Just the slots 2, 5 and 7 take part: b, A, c become A, b, c there, and the items between
    // them stay put.
    select({2, 5, 7}, 2);
    o.sortAlpha();
    EXPECT_EQ(o.items()[2].text, "A");
    EXPECT_EQ(o.items()[5].text, "b");
    EXPECT_EQ(o.items()[7].text, "c");
    EXPECT_EQ(o.items()[3].pageIndex, 3);
    EXPECT_TRUE(o.pagesToMove);
    // Equal texts: index 10 before 9, compared as text.
    select({9, 10}, 9);
    o.sortAlpha();
    EXPECT_EQ(o.items()[9].pageIndex, 10);
    EXPECT_EQ(o.items()[10].pageIndex, 9);
    EXPECT_TRUE(o.ok());
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(st.lastStatus[3], "Modified");
}

TEST_F(OrganizerTest, SortOfHeadingsOnlyChangesNothing) {
    auto& o = openWith({"a"});
    select({}, 0);
    o.insertHeading();
    select({1}, 1);
    o.sortAlpha();
    EXPECT_FALSE(o.selected[1]);
    EXPECT_FALSE(o.pagesToMove);
}

TEST_F(OrganizerTest, OkWithoutMovesAndCancelRestores) {
    auto& o = openWith({"a", "b"});
    select({1}, 1);
    o.moveRight();
    EXPECT_TRUE(o.ok());
    // A level changed but no page moved, so the mover is not called, though the project still
    // counts as modified.
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(st.lastStatus[3], "Modified");
    EXPECT_TRUE(hasEvent("Clicked OK button in Page Organizer - no pages to move"));

    // Cancel after an edit of a page item: the item returns, the page keeps its new header.
    st.setModified(false);
    // Opening again makes the present list, with b at level 1, the state that cancel returns to.
    o.open(false);
    o.focused = 0;
    st.ui.inputText = [](const std::string&, const std::string&, std::string& v) {
        v = "new";
        return true;
    };
    o.editHeader();
    EXPECT_EQ(PageOrganizer::displayString(o.items()[0]), "Pg 1 new");
    EXPECT_EQ(st.project.pages[0].header, "new");
    select({1}, 1);
    o.insertHeading();
    EXPECT_TRUE(o.cancel(false));
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 2 b"}));
    EXPECT_EQ(o.items()[1].level, 1);
    EXPECT_EQ(st.project.pages[0].header, "new");
    EXPECT_FALSE(st.project.projectModified);
    EXPECT_EQ(st.lastStatus[3], "");
}

TEST_F(OrganizerTest, ShiftCancelKeepsOpenAndLaterOkKeepsOrder) {
    auto& o = openWith({"a", "b"});
    select({1}, 1);
    o.moveUp();
    // cancel(true) restores the list but returns false, which keeps the dialog open. pagesToMove
    // must be dropped too, or the later ok() would call the mover.
    EXPECT_FALSE(o.cancel(true));
    EXPECT_EQ(shown(), (V{"Pg 1 a", "Pg 2 b"}));
    EXPECT_FALSE(o.pagesToMove);
    o.ok();
    EXPECT_EQ(moved, 0);
}

TEST_F(OrganizerTest, GoToPage) {
    auto& o = openWith({"a", "b"});
    select({}, 0);
    o.insertHeading(); // list: a, b, H
    select({2}, 2);
    EXPECT_FALSE(o.goToPage()); // a heading
    select({1}, 1);
    EXPECT_TRUE(o.goToPage());
    EXPECT_EQ(st.project.activePage, 1);
}

TEST_F(OrganizerTest, HelpFileMissing) {
    // A new empty folder makes sure the file is missing. openWith replaces st.project but leaves
    // this setting alone.
    st.programFolder = helpauth_test::makeTempFolder();
    auto& o = openWith({"a"});
    o.help();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't find the help file:\r\n" + st.programFolder + "/quendelman.hlp");
}
