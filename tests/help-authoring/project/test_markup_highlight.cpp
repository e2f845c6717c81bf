// Markup highlighting: the lists built from the options, and the runs they colour.
#include "helpauth_fixture.hpp"

#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/markup_highlight.hpp"

using namespace korvid::quendel;

namespace {

// Each run as its text and group number, for compact comparisons.
std::vector<std::pair<std::string, int>> runs(const std::string& text, const HighlightLists& L,
                                              int& open) {
    std::vector<std::pair<std::string, int>> out;
    // highlightRuns reads and updates open, so the caller must pass the same variable for
    // consecutive lines of one text.
    for (const auto& r : highlightRuns(text, L, open))
        out.push_back({text.substr(r.start, r.length), r.style});
    return out;
}

} // namespace

TEST(MarkupHighlight, GroupsAndRuns) {
    IniFile ini;
    HighlightLists L = setMarkupHighlighting(ini);
    ASSERT_TRUE(L.enabled);
    ASSERT_EQ(L.styles.size(), 5u); // formatting, image, comment, target, links
    EXPECT_EQ(L.styles[0].font, 0xFF0000);
    EXPECT_EQ(L.styles[4].back, 0xC6EBC6);
    // -1 means that no span is open from an earlier line.
    int open = -1;
    using R = std::vector<std::pair<std::string, int>>;
    // Only the tags are coloured, not the text between them. A jump tag belongs to the formatting
    // group 0 here, not to the links group 4.
    EXPECT_EQ(runs("a <B>x</b> <jump=QDX_contents0002>go</jump>", L, open),
              (R{{"<B>", 0}, {"</b>", 0}, {"<jump=QDX_contents0002>", 0}, {"</jump>", 0}}));
    // A bitmap reference splits into three runs: the escaped braces are formatting, and the part
    // between them belongs to the image group.
    EXPECT_EQ(runs("\\{bmc pic.bmp\\} <target>t</target> \\pard", L, open), (R{{"\\{", 0},
                                                                               {"bmc pic.bmp", 1},
                                                                               {"\\}", 0},
                                                                               {"<target>", 3},
                                                                               {"</target>", 3},
                                                                               {"\\pard", 0}}));
    EXPECT_EQ(runs("<klink=a;b>k</klink>", L, open), (R{{"<klink=a;b>", 4}, {"</klink>", 4}}));
    // A comment runs on over the line end and closes on the next line.
    EXPECT_EQ(runs("x <com>one", L, open), (R{{"<com>one", 2}}));
    // The unclosed comment leaves the index of its span in open, which is the fifth from the end
    // of the list.
    EXPECT_EQ(open, int(L.spans.size()) - 5);
    // Since open still points at the comment, "two" is coloured from the first character. After
    // the closer, normal matching goes on and finds <i>.
    EXPECT_EQ(runs("two</com> <i>", L, open), (R{{"two</com>", 2}, {"<i>", 0}}));
    EXPECT_EQ(open, -1);
}

TEST(MarkupHighlight, OptionsSwitchGroupsOff) {
    IniFile ini;
    // This option works in reverse: true switches the braces off. The key spellings are part of
    // the stored settings and must be kept as they stand.
    ini.writeBool("form6", "CBoxDontHighligtBraces", true);
    ini.writeBool("form6", "CBoxHighligtComments", false);
    ini.writeInteger("form6", "STextTargetsFontColor", 255);
    HighlightLists L = setMarkupHighlighting(ini);
    int open = -1;
    EXPECT_TRUE(highlightRuns("\\{ <com>x</com>", L, open).empty());
    // Without the comment group the later groups move up, so targets are now style 2 instead of 3.
    // A style number is a position in the list built, not a fixed id.
    ASSERT_EQ(L.styles.size(), 4u);
    EXPECT_EQ(L.styles[2].font, 255);
    // Switching off the formatting group turns off highlighting altogether, although image, target
    // and link groups were not switched off.
    ini.writeBool("form6", "CBoxHighlightFormattingCode", false);
    EXPECT_FALSE(setMarkupHighlighting(ini).enabled);
}
