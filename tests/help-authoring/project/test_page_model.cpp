// Page model: topic-id renumbering on delete, Go To Page entries, lines to pages, contents items.
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_model.hpp"

#include <gtest/gtest.h>

using namespace korvid::quendel;

namespace {

HelpProject projectWith(const std::vector<std::string>& texts) {
    HelpProject p;
    // A new project starts with a page of its own. It is removed so that page i holds exactly
    // texts[i].
    p.pages.clear();
    for (const auto& t : texts) {
        Page pg;
        pg.text = t;
        p.pages.push_back(pg);
    }
    return p;
}

} // namespace

TEST(PageModel, TopicIds) {
    // Takes a page index from 0 and writes the number from 1, filled up to four digits. Larger
    // numbers simply grow: index 9999 gives 10000.
    EXPECT_EQ(topicId(0), "QDX_contents0001");
    EXPECT_EQ(topicNumber(41), "0042");
    EXPECT_EQ(topicNumber(9999), "10000");
}

TEST(PageModel, DeletingAMiddlePageRenumbersLaterIds) {
    const std::string links =
        "a QDX_contents0002 b QDX_contents0003 c qdx_contents0004 d QDX_contents0001";
    HelpProject p = projectWith({links, "two", "x QDX_contents0004", links});
    p.activePage = 1;
    // Index 1 is QDX_contents0002, so ids above it drop by one: 0003 becomes 0002 and 0004 becomes
    // 0003, while 0001 stays. The lower-case id is found as well and comes back in the standard
    // spelling.
    p.deletePage(1);
    ASSERT_EQ(p.pageCount(), 3);
    // The link to the deleted page stays and now leads to the page that followed it.
    const std::string expect =
        "a QDX_contents0002 b QDX_contents0002 c QDX_contents0003 d QDX_contents0001";
    EXPECT_EQ(p.pages[0].text, expect);
    EXPECT_EQ(p.pages[1].text, "x QDX_contents0003");
    EXPECT_EQ(p.pages[2].text, expect);
    EXPECT_TRUE(p.projectModified);
}

TEST(PageModel, DeletingTheLastPageLeavesTextsAndTheOnlyPageClearsTheProject) {
    HelpProject p = projectWith({"QDX_contents0005", "b", "c", "d", "e"});
    p.activePage = 4;
    p.deletePage(4);
    // No page follows the deleted one, so no id needs to change, and the link to the page that is
    // gone stays as typed.
    EXPECT_EQ(p.pages[0].text, "QDX_contents0005");
    EXPECT_EQ(p.activePage, 3);
    HelpProject one = projectWith({"x"});
    // Set beforehand so that the check below shows the flag being cleared, not just never set.
    one.projectModified = true;
    one.deletePage(0);
    // Deleting the only page leaves no pages at all, so callers must be able to handle a count of
    // 0.
    EXPECT_EQ(one.pageCount(), 0);
    EXPECT_FALSE(one.projectModified);
    EXPECT_TRUE(one.goToPageEntries().empty());
}

TEST(PageModel, GoToPageEntriesCutHeadersAndBreakColumns) {
    // For a project of the given size, cut is how many header characters the menu shows and
    // perColumn how many entries stand in one menu column.
    struct Row {
        int pages;
        size_t cut;
        int perColumn;
    };
    // Longer projects get shorter captions. The change from 31 to 32 pages shows the first step:
    // 60 characters fall to 45 and columns go from 35 entries to 25.
    for (Row r : {Row{31, 60, 35}, Row{32, 45, 25}, Row{52, 30, 35}, Row{102, 25, 40}}) {
        HelpProject p = projectWith(std::vector<std::string>(size_t(r.pages), ""));
        for (auto& pg : p.pages) pg.header = std::string(80, 'h');
        auto e = p.goToPageEntries();
        ASSERT_EQ(int(e.size()), r.pages);
        EXPECT_EQ(e[0].menuCaption, "1: " + std::string(r.cut, 'h')) << r.pages;
        // Only the menu caption is cut. The jumper entry keeps all 80 characters.
        EXPECT_EQ(e[0].jumperEntry, " 1: " + std::string(80, 'h'));
        // Entry 0 also counts as the start of a column. With 52 pages and 35 per column the flag
        // is set at 0 and 35.
        for (int i = 0; i < r.pages; ++i) EXPECT_EQ(e[size_t(i)].newColumn, i % r.perColumn == 0);
    }
    HelpProject p = projectWith({"", ""});
    p.pages[1].popup = true;
    p.pages[1].header = "Note";
    auto e = p.goToPageEntries();
    EXPECT_EQ(e[0].menuCaption, "1: [-- No header yet --]");
    // In the jumper a normal page has a space where a popup page has "#", so the numbers line up.
    EXPECT_EQ(e[0].jumperEntry, " 1: [-- No header yet --]");
    EXPECT_EQ(e[1].menuCaption, "# 2: Note");
    EXPECT_EQ(e[1].jumperEntry, "#2: Note");
}

TEST(PageModel, SelectedLinesToPages) {
    HelpProject p = projectWith({"", "", ""});
    std::vector<std::string> kept;
    const std::string sel = "  Intro  \r\n\r\n  Setup  ";
    std::string r = selectedLinesToPages(p, sel, kept);
    ASSERT_EQ(kept, (std::vector<std::string>{"Intro", "Setup"}));
    EXPECT_EQ(p.pages[0].header, "Front Page");
    // The blank line makes no page. The two others are added after the existing three and so get
    // ids 0004 and 0005.
    ASSERT_EQ(p.pageCount(), 5);
    EXPECT_EQ(p.pages[3].header, "Intro");
    EXPECT_EQ(p.pages[4].header, "Setup");
    // Headers are trimmed, but the spaces stay outside the tags, so the layout of the selection is
    // unchanged.
    EXPECT_EQ(
        r,
        "  <jump=QDX_contents0004>Intro</jump>  \r\n\r\n  <jump=QDX_contents0005>Setup</jump>  ");
    HelpProject blank = projectWith({""});
    // Without visible text the selection comes back as it was and no page is added, yet the first
    // page still gets its "Front Page" header.
    EXPECT_EQ(selectedLinesToPages(blank, "  \r\n ", kept), "  \r\n ");
    EXPECT_EQ(blank.pageCount(), 1);
    EXPECT_EQ(blank.pages[0].header, "Front Page");
}

TEST(PageModel, ContentsItemsFollowPages) {
    HelpProject p = projectWith({"", "", ""});
    std::vector<std::string> ev;
    // The contents items must exist before their kind can be set, so the list is filled from the
    // pages first.
    p.addExistingPages(ev);
    p.togglePopup(1);
    p.setItemKind(1, true, ev);
    EXPECT_EQ(p.organizer[1].kind, 1);
    p.togglePopup(1);
    EXPECT_FALSE(p.pages[1].popup);
    // Removes the page together with its contents item. The remaining items pointed to pages 1 and
    // 2 and must move down to 0 and 1.
    p.sletSide(0, ev);
    ASSERT_EQ(p.organizer.size(), 2u);
    EXPECT_EQ(p.organizer[0].pageIndex, 0);
    EXPECT_EQ(p.organizer[1].pageIndex, 1);
    // The event line counts pages from 1, so index 0 is reported as #1.
    EXPECT_EQ(ev.back(), "Deleting page in Page Organizer (page #1)");
}

TEST(PageModel, HelpFileTitleCutAndLongPages) {
    HelpProject p;
    p.setHelpFileTitle(std::string(130, 't'));
    EXPECT_EQ(p.helpFileTitle.size(), 127u);
    // A length of exactly 16384 already counts as too long. Page 2 stays empty to show that only
    // the long pages are listed, numbered from 1.
    p.pages[0].text = std::string(16384, 'x');
    p.createPage();
    p.createPage();
    p.pages[2].text = std::string(16384, 'x');
    EXPECT_EQ(p.tooLongPages(),
              " These pages are too long: 1, 3 (click menu File/Show Project Stats...)");
    EXPECT_EQ(formatThousands(16384), "16,384");
    EXPECT_EQ(formatThousands(0), "0");
}
