// Texts and lists of the link dialogs: klink, macro, popup and jump tags, rows, sort, F3.
#include "help-authoring/project/link_dialogs.hpp"

#include "help-authoring/project/project_model.hpp"

#include <gtest/gtest.h>

using namespace korvid::quendel;

namespace {

// Pulls out the second column in row order, so one comparison with a vector checks the content,
// order and number of rows at once.
std::vector<std::string> col2(const std::vector<ListRow>& rows) {
    std::vector<std::string> v;
    for (const ListRow& r : rows) v.push_back(r.col2);
    return v;
}

// Derives three columns from one number and keeps the given order: 10 gives "Pg 10", "h10" and
// "t10". A row can thus be recognised by whichever column a test looks at after sorting or
// searching.
std::vector<ListRow> numbered(std::initializer_list<int> pages) {
    std::vector<ListRow> rows;
    for (int p : pages)
        rows.push_back({std::to_string(p).insert(0, "Pg "), std::to_string(p).insert(0, "h"),
                        std::to_string(p).insert(0, "t")});
    return rows;
}

} // namespace

TEST(KLinkTag, QuotesListsWithACommaAndSumsTheActionTypes) {
    // The comma inside one keyword puts quotes round the whole joined list, not round that keyword
    // alone. With no flag set the action type is 0.
    EXPECT_EQ(klinkTag({"a,b", "c"}, klinkActionType(false, false, false), "Go"),
              "<klink=\"a,b;c\",0>Go</klink>");
    // Without a comma the list stays unquoted. All three flags add up to 7, and the leading space
    // of the caption is kept.
    EXPECT_EQ(klinkTag({"a", "c"}, klinkActionType(true, true, true), " Go"),
              "<klink=a;c,7> Go</klink>");
    EXPECT_EQ(klinkActionType(false, true, false), 2);
    EXPECT_FALSE(hasVisibleText("   \t"));
    EXPECT_TRUE(hasVisibleText(" x"));
}

TEST(LinkLists, PageTargetAndKeywordRows) {
    HelpProject p;
    // A new project already has one page, so three more make four and pages[3] is valid below.
    for (int i = 0; i < 3; ++i) p.createPage();
    p.pages[0].popup = true;
    p.pages[0].header = "Pop";
    p.pages[0].keywords = "never";
    p.pages[0].text = "<target>InPopup</target>";
    p.pages[2].header = "Files";
    p.pages[2].keywords = "open;save;;close;";
    // The doubled closer is deliberate: it yields an empty target between "a" and "b". The
    // upper-case tag shows that case does not matter for finding targets.
    p.pages[3].text = "x<TARGET>Setup</TARGET> <target>a</target></target><target>b</target>";
    const auto popups = pageListRows(p, true);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].caption, "Pg 1");
    EXPECT_EQ(popups[0].col3, "QDX_contents0001");
    const auto normal = pageListRows(p, false);
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_EQ(normal[0].col2, "[No header]");
    EXPECT_EQ(normal[1].col2, "Files");

    const auto targets = targetListRows(p);
    // Unlike the keyword list, this one includes popup pages, so "InPopup" from page 1 comes
    // first.
    EXPECT_EQ(col2(targets), (std::vector<std::string>{"InPopup", "Setup", "a", "", "b"}));
    EXPECT_EQ(targets[1].caption, "Pg 4");

    // Normal pages only: header row then the keywords as typed, each with the page header.
    const auto kw = keywordListRows(p);
    // Pages 2 and 4 have neither header nor keywords and give one empty row apiece. On page 3 the
    // ";;" gives an empty keyword row, while the ";" at the end adds nothing. "never" is absent
    // because page 1 is a popup.
    EXPECT_EQ(col2(kw), (std::vector<std::string>{"", "Files", "open", "save", "", "close", ""}));
    EXPECT_EQ(kw[2].caption, "Pg 3");
    EXPECT_EQ(kw[5].col3, "Files");
}

TEST(LinkLists, RowMatchingTextPrefersEqualThenContainedThenColumnThree) {
    const std::vector<ListRow> rows = {{"Pg 1", "Saving files", "QDX_contents0001"},
                                       {"Pg 2", "Save", "QDX_contents0002"},
                                       {"Pg 3", "Other", "QDX_contents0003"}};
    // "SAVE" passes over row 0, since "Saving files" does not contain it, and equals row 1 when
    // case is ignored. "ving" is only contained in row 0, and "0003" is found only in column
    // three. Empty text selects nothing.
    struct Case {
        const char* text;
        int row;
    } cases[] = {{"SAVE", 1}, {"ving", 0}, {"0003", 2}, {"", -1}, {"nothing", -1}};
    for (const Case& c : cases) EXPECT_EQ(rowMatchingText(rows, c.text), c.row) << c.text;
    EXPECT_EQ(rowMatchingText({rows[1]}, "Save"), -1); // one row: the dialog selects it itself
}

TEST(LinkLists, SortByPageNumberAndRememberedDirection) {
    // The numbers tell numeric order from text order: as text "Pg 10" would come before "Pg 2" and
    // "Pg 9".
    auto rows = numbered({10, 9, 2});
    ListSort s;
    // Starting on column 1 makes the first click on column 0 a change of column, which keeps the
    // ascending direction.
    s.column = 1;
    s.ascending = true;
    s.click(rows, 0);
    EXPECT_EQ(col2(rows), (std::vector<std::string>{"h2", "h9", "h10"}));
    s.click(rows, 0); // the same column again reverses
    EXPECT_FALSE(s.ascending);
    EXPECT_EQ(col2(rows), (std::vector<std::string>{"h10", "h9", "h2"}));
    s.click(rows, 2); // another column keeps the direction
    EXPECT_EQ(s.column, 2);
    // Column three sorts as text, so descending order is t9, t2, t10 and not 10, 9, 2.
    EXPECT_EQ(col2(rows), (std::vector<std::string>{"h9", "h2", "h10"}));
    std::vector<ListRow> none;
    // Column 2 is already the sorted one, so with rows present this click would turn the direction
    // back to ascending.
    s.click(none, 2);
    EXPECT_FALSE(s.ascending); // an empty list leaves the state alone
    EXPECT_EQ(pageNumberOf("Pg 12"), 12);
    EXPECT_EQ(pageNumberOf("none"), 0);
    // A number too large for int gives 0, the same result as text without a number.
    EXPECT_EQ(pageNumberOf("99999999999999"), 0);
}

TEST(LinkLists, FindNextSearchesAfterTheSelectionOrFromTheTop) {
    auto rows = numbered({1, 2, 3, 4, 5});
    for (auto& r : rows) r.col2 = "Intro";
    rows[0].col2 = "Introduction";
    // The search starts at row index 2, just after the selection, and that row equals the text
    // when case is ignored.
    EXPECT_EQ(findNextRow(rows, 1, "intro"), 2);  // rows 3 to 5
    // Row 0 only contains the text ("Introduction"), so the equal header in row 1 wins although it
    // comes later.
    EXPECT_EQ(findNextRow(rows, 3, "intro"), 1);  // next-to-last: from the top, equal first
    EXPECT_EQ(findNextRow(rows, -1, "intro"), 1); // no selection does not fail
    EXPECT_EQ(findNextRow(rows, 1, ""), -1);
    // A list of one row gives -1 even though its header matches.
    EXPECT_EQ(findNextRow(numbered({1}), 0, "h1"), -1);
    EXPECT_EQ(findNextRow(rows, 0, "t4"), 3); // column three when no header matches
}

TEST(LinkLists, AddAllKeywordsContainingTakesOneRowPerHeaderRun) {
    const std::vector<ListRow> rows = {{"Pg 1", "Save", "A"},    {"Pg 1", "save as", "A"},
                                       {"Pg 2", "autosave", ""}, {"Pg 3", "SAVE all", "B"},
                                       {"Pg 3", "other", "B"},   {"Pg 1", "unsaved", "A"}};
    // Row 1 matches but follows row 0 with the same column three, so it is left out. Row 2 matches
    // but its column three is empty. Row 5 is taken although "A" was used before, because the "B"
    // rows ended that run.
    EXPECT_EQ(rowsWithKeywordContaining(rows, "SAVE"), (std::vector<int>{0, 3, 5}));
    EXPECT_TRUE(rowsWithKeywordContaining(rows, "").empty());
}

TEST(MacroText, ExecFileHotspotCode) {
    // Display state index 0 is written as 9. The empty parameter field still keeps its comma, so
    // the later macro arguments stay in position.
    EXPECT_EQ(execFileText("Run Calculator", "calc.exe", "", 0, "QDX_contents0003", 0, false),
              "{\\uldb Run Calculator}{\\v !ExecFile(calc.exe,,9,QDX_contents0003)}");
    // Option 2 puts "%" before the macro, and the last argument puts the shortcut bitmap in front
    // of the hotspot.
    EXPECT_EQ(execFileText("Run Calculator", "calc.exe", "", 0, "QDX_contents0003", 2, true),
              "\\{bmc shortcut.bmp\\} {\\uldb Run Calculator}{\\v %!ExecFile(calc.exe,,9,"
              "QDX_contents0003)}");
    // Braces and backslashes are escaped in caption, program and parameters alike. Index -1 and an
    // empty topic id leave their fields blank.
    EXPECT_EQ(execFileText("a{b}", "c\\d", "-x {y}", -1, "", 1, false),
              "{\\uldb a\\{b\\}}{\\v *!ExecFile(c\\\\d,-x \\{y\\},,)}");
    // The position in this array is the display state index, and the text is what goes into the
    // macro. An index past the end, such as 6, gives an empty string.
    const char* numbers[] = {"9", "5", "3", "2", "0", "6"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(displayStateNumber(i), numbers[i]);
    EXPECT_EQ(displayStateNumber(6), "");
}

TEST(PageLinks, TagsAndTargetNameChecks) {
    EXPECT_EQ(popupLinkTag("", "See"), "<pop=>See</pop>");
    EXPECT_EQ(jumpTag("QDX_contents0003", " Intro "), "<jump=QDX_contents0003> Intro </jump>");
    EXPECT_EQ(bitmapHotspot("Logo.BMP"), "\\{bmc Logo.BMP\\}");
    // 255 characters is the longest name accepted. An empty result means there is no problem,
    // otherwise the result is the message text.
    EXPECT_EQ(editedTargetProblem(std::string(255, 'x')), "");
    EXPECT_EQ(editedTargetProblem(std::string(256, 'x')),
              "Max 255 characters allowed in a target!");
    EXPECT_EQ(editedTargetProblem("A#B"),
              "These 7 characters are not allowed\r\nin targets: # = + @ * % !");
}
