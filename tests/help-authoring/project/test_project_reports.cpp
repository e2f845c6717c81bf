// Project reports: project stats, topic ids (plain and sorted), unused popup pages.
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_reports.hpp"

#include <gtest/gtest.h>

using namespace korvid::quendel;

namespace {

// Checks the text reports built from a help project: page statistics, topic id lists, unused popup
// pages and page constant blocks. The statistics and topic id tests share one eleven-page sample,
// and the popup test extends a copy of it. Reports are split into lines and compared by index, so
// a line added to a report's head shifts the later expectations. Page indexes start at 0 in the
// model but at 1 in the reports.
HelpProject sample() {
    HelpProject p;
    for (int i = 0; i < 10; ++i) p.createPage();
    p.helpFileTitle = "T";
    p.pages[0].header = "beta";
    p.pages[1].header = "Alpha";
    p.pages[1].popup = true;
    p.pages[1].constantName = "PG_ALPHA";
    p.pages[2].contentHeader = "Contents name";
    // One character over the 16,383 limit, so this page alone gets the '#' sign.
    p.pages[3].text = std::string(16384, 'x');
    return p;
}

} // namespace

TEST(ProjectReports, ProjectStats) {
    const auto lines = splitLines(projectStatsReport(sample(), "/h/demo.qdz", "NOW"));
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "PROJECT STATS");
    EXPECT_EQ(lines[3], "Project file   : /h/demo.qdz");
    EXPECT_EQ(lines[5], "Number of pages: 11 (pages in help project)");
    EXPECT_EQ(lines[6],
              "A '#' sign indicates a page that is too long. Max length is 16,383 chars!");
    EXPECT_EQ(lines[8], std::string(59, '-'));
    EXPECT_EQ(lines[9], "Pg  1       Length:       0   beta");
    EXPECT_EQ(lines[10], "Pg  2 Popup Length:       0   Alpha");
    EXPECT_EQ(lines[11], "Pg  3       Length:       0   Contents name");
    // Page rows start at index 9, so the eleven pages fill 9 to 19 and the total follows the blank
    // line at 20.
    EXPECT_EQ(lines[12], "Pg  4       Length:  16,384 # [No title]");
    EXPECT_EQ(lines[20], "");
    EXPECT_EQ(lines[21], "Total number of chars: 16,384");
    EXPECT_EQ(lines.back(), "------------------------- END -----------------------------");
    HelpProject one;
    EXPECT_EQ(projectStatsReport(one, "", ""), "");
}

TEST(ProjectReports, TopicIds) {
    const auto lines = splitLines(topicIdsReport(sample(), "/h/demo.qdz", "NOW", "PFX_", false));
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[7], "Pop  Context  Topic IDs         Page headers");
    EXPECT_EQ(lines[8], "up    ID #                      [Page constant names]");
    EXPECT_EQ(lines[10], "       1      QDX_contents0001  beta");
    // Each page takes three lines: id, constant name, blank. Page 2 therefore starts at index 13,
    // and a page without a constant name shows the prefix alone.
    EXPECT_EQ(lines[11], std::string(32, ' ') + "[PFX_]");
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], " X     2      QDX_contents0002  Alpha");
    EXPECT_EQ(lines[14], std::string(32, ' ') + "[PFX_PG_ALPHA]");
    EXPECT_EQ(lines[11].find('['), lines[10].find("beta"));
    const auto sorted = splitLines(topicIdsReport(sample(), "", "", "", true));
    EXPECT_EQ(sorted[7], "Pop  Context  Topic IDs         Page headers (sorted)");
    // "[-- No header yet --]" sorts first, index 10 before index 2; then Alpha, beta.
    EXPECT_EQ(sorted[10], "      11      QDX_contents0011  [-- No header yet --]");
    // Page 3 has only a contents header. The statistics fall back on it, but this list treats the
    // page as having no header.
    EXPECT_EQ(sorted[13], "       3      QDX_contents0003  [-- No header yet --]");
}

TEST(ProjectReports, UnusedPopupPages) {
    HelpProject p = sample();
    p.createPage();
    p.pages[11].popup = true;
    p.pages[5].popup = true;
    p.pages[0].text = "<pop=qdx_contents0012>x</pop>";
    p.pages[1].text = "<pop=QDX_contents0006>in a popup page: not counted</pop>";
    bool any;
    // Pages 2, 6 and 12 are popups. Page 12 is used through the lower-case id on page 1, while the
    // link to page 6 stands in a popup page and does not count.
    EXPECT_EQ(unusedPopupPages(p, any), "Pg 2\r\nPg 6\r\n");
    EXPECT_TRUE(any);
    p.options.popupPagesForAboutMenuTag = 0; // the About page counts as used
    EXPECT_EQ(unusedPopupPages(p, any), "Pg 6\r\n");
    HelpProject none;
    EXPECT_EQ(unusedPopupPages(none, any), "");
    EXPECT_FALSE(any);
}

TEST(ProjectReports, PageConstantBlocks) {
    HelpProject p;
    p.createPage();
    p.createPage();
    p.createPage();
    p.pages[0].constantName = "Introduction";
    p.pages[1].constantName = "Glossary";
    p.pages[1].popup = true;
    p.pages[3].constantName = "PageSetupAdvanced";
    p.options.dontMakeFrontpage = false;
    const auto d = splitLines(pageConstantsBlock(p, 0, " hlp_ "));
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0], "const ");
    // The prefix is trimmed first. 14 characters of indent and name, 22 blanks and 4 for the value
    // make 40.
    EXPECT_EQ(d[3], "  hlp_Glossary" + std::string(22, ' ') + "= 2;"); // 21 blanks put before "="
    EXPECT_EQ(d[3].size(), 40u);
    EXPECT_EQ(d[4], "  // No constant name entered for page 3");
    const auto c = splitLines(pageConstantsBlock(p, 2, "hlp_"));
    EXPECT_EQ(c[0].substr(0, 27), "  #define hlp_FRONTPAGE    ");
    EXPECT_TRUE(c[1].find("  #define hlp_INTRODUCTION") == 0);
    // The row for the page without a name is padded to the same length too.
    for (const auto& l : c) EXPECT_EQ(l.size(), c[3].size());
    p.options.dontMakeFrontpage = true;
    const auto vb = splitLines(pageConstantsBlock(p, 3, ""));
    EXPECT_EQ(vb[0], "  Global Const Introduction" + std::string(9, ' ') + "= 1");
    EXPECT_EQ(vb[2], "  ' No constant name entered for page 3");
    EXPECT_EQ(pageConstantsBlock(p, 4, ""), "");
    EXPECT_EQ(pageConstantsFile(p, "/h/demo.qdz"), "/h/pageConstants_demo.txt");
    p.options.constantNameFileExt = ".pcn";
    p.options.constantNameFilePrefix = "  ";
    // A prefix of blanks counts as none, so the usual name start stays.
    EXPECT_EQ(pageConstantsFile(p, "/h/demo.qdz"), "/h/pageConstants_demo.pcn");
}
