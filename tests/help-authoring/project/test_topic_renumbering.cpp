// Topic ids of the older form turned into the current one across all pages.
#include "helpauth_fixture.hpp"

#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/topic_renumbering.hpp"

using namespace korvid::quendel;

// Checks that topic ids with one to three digits, which count pages from 0, become four-digit ids
// counting from 1. The first test covers single texts; the second runs the command over a whole
// project and watches the modified flag and the message. Ids that already have four or more digits
// stay as they are, so a second run finds nothing to do.
TEST(TopicRenumbering, OneText) {
    const std::pair<const char*, const char*> cases[] = {
        {"QDX_contents0", "QDX_contents0001"},
        {"x QDX_contents12 y", "x QDX_contents0013 y"},
        {"qdx_Contents7", "qdx_Contents0008"},
        {"QDX_contents007", "QDX_contents0008"},
        {"QDX_contents999", "QDX_contents1000"},
        {"QDX_contents150", "QDX_contents0151"},
        {"aQDX_contents3.", "aQDX_contents0004."},
        {"QDX_contents1QDX_contents2", "QDX_contents0002QDX_contents0003"},
        {"QDX_contents0012", "QDX_contents0012"},
        {"QDX_contents12345", "QDX_contents12345"},
        {"QDX_contentsX", "QDX_contentsX"},
        {"QDX_contents", "QDX_contents"},
    };
    for (const auto& [before, after] : cases) {
        bool changed;
        EXPECT_EQ(renumberOldTopicIds(before, changed), after) << before;
        // The flag starts unset, so the call has to set it for unchanged texts as well.
        EXPECT_EQ(changed, std::string(before) != after) << before;
    }
}

TEST(TopicRenumbering, AllPagesAndNoChangeMessage) {
    ProgramState st;
    std::vector<std::string> shown;
    st.ui.message = [&](const std::string& text, const std::string& caption, MsgIcon icon,
                        MsgButtons) {
        shown.push_back(caption + "|" + text);
        EXPECT_EQ(icon, MsgIcon::Information);
        return MsgAnswer::Ok;
    };
    st.project.createPage();
    st.project.pages[0].text = "QDX_contents0001 only new ids";
    st.project.pages[1].text = "jump QDX_contents0\r\n";
    EXPECT_TRUE(renumberTopicIds(st));
    EXPECT_EQ(st.project.pages[1].text, "jump QDX_contents0001\r\n");
    EXPECT_EQ(st.project.pages[0].text, "QDX_contents0001 only new ids");
    EXPECT_TRUE(st.project.projectModified);
    // A successful run shows no message; only a run without changes does.
    EXPECT_TRUE(shown.empty());

    // Cleared because the first run set it; otherwise the second run's effect on it could not be
    // seen.
    st.project.projectModified = false;
    EXPECT_FALSE(renumberTopicIds(st)); // nothing of the older form is left
    EXPECT_FALSE(st.project.projectModified);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "No changes|No topic IDs had to be changed.");
}
