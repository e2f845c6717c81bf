// Prompt sets of the Z plane, keypoints and curves.
#include "prompt_session.hpp"

#include "executor/geometric_model.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

TEST_F(PromptSession, PointHintCarriesTheZPlaneWhileTheNumberIsMissing) {
    run("key ENTER\nkey ENTER\n", [&] {
        // This value shows up in two formats: as 0.25E+01 in the mouse hint of PT and as 0.250E+01
        // in the prompt of ZDEF.
        executor::ZPTDEF = 2.5f;
        typed("ZDEF");
        EXPECT_EQ(diap(1, "ZDEF"), 0);
        EXPECT_EQ(ItemReal(1), 2.5f);
        typed("PT");
        EXPECT_EQ(diap(8, "PT"), 0);
        // The offered number is the key handed to diap.
        EXPECT_EQ(ItemInt(1), 8);
        typed("PT 8,1");
        EXPECT_EQ(diap(8, "PT"), 0);
        typed("PT 8,1,2");
        EXPECT_EQ(diap(8, "PT"), 0);
    });
    const std::string line =
        " Define points using mouse (L-click create PT, R-click quit) at plane Z= 0.25E+01\n";
    const std::string text = console->text();
    ASSERT_NE(text.find(line), std::string::npos);
    // The two checks together count the hint. Different first and last positions mean at least two
    // copies, and a search started just past the first copy that lands on the last one means
    // exactly two.
    EXPECT_NE(text.find(line), text.rfind(line)) << "one or two items: still written";
    EXPECT_EQ(text.find(line, text.find(line) + 1), text.rfind(line)) << "three: not";
    EXPECT_TRUE(console->has(" Z-coordinate for following definitions [ 0.250E+01] >"));
}

TEST_F(PromptSession, PointCoordinatesAreKeptAcrossPrompts) {
    // The first PTXYZ uses four answers. PTXYZ 9 already has its number, so three ENTERs accept
    // the kept 1.5, 2 and 3. The ESC leaves the last prompt.
    run("line 7\nline 1.5\nline 2\nline 3\nkey ENTER\nkey ENTER\nkey ENTER\nkey ESC\n", [&] {
        typed("PTXYZ");
        EXPECT_EQ(diap(1, "PTXYZ"), 0);
        typed("PTXYZ 9");
        EXPECT_EQ(diap(1, "PTXYZ"), 0);
        EXPECT_EQ(ItemReal(2), 1.5f);
        EXPECT_EQ(ItemReal(4), 3.0f);
        typed("PTXYZ");
        EXPECT_EQ(diap(1, "PTXYZ"), -1);
        // A cancelled prompt leaves the remembered coordinates as they were.
        EXPECT_EQ(remembered().PointX, 1.5f);
    });
    EXPECT_TRUE(console->has(" X [   0] >"));
    EXPECT_TRUE(console->has(" Y [   2] >"));
}

TEST_F(PromptSession, CurvePromptsDrawTheirPreviewOnlyWhenAsking) {
    std::vector<int32_t> previews;
    std::vector<std::string> pictures;
    prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // Two ENTERs answer PTCR2 and the third answers field 4 of CR3PT. PTCR2 1,2 and CRSPOL 1,1,0
    // find no entry left, so they must get by without asking.
    run("key ENTER\nkey ENTER\nkey ENTER\n", [&] {
        typed("PTCR2");
        EXPECT_EQ(diap(1, "PTCR2"), 0);
        EXPECT_EQ(ItemInt(1), -1) << "no curves: -1 and 0";
        EXPECT_EQ(ItemInt(2), 0);
        typed("PTCR2 1,2");
        EXPECT_EQ(diap(1, "PTCR2"), 0);
        typed("CR3PT 5,1,2");
        EXPECT_EQ(diap(5, "CR3PT"), 0);
        EXPECT_EQ(ItemInt(4), 3);
        typed("CRSPOL 1,1,0");
        EXPECT_EQ(diap(1, "CRSPOL"), 0);
    });
    // PTCR2 draws with mode 2 and CR3PT with mode 1. The complete line PTCR2 1,2 adds no preview,
    // whereas CRSPOL shows its picture although it asks nothing.
    EXPECT_EQ(previews, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(pictures, std::vector<std::string>{"$CRSPOL.BMP"});
    const std::string text = console->text();
    // Equal first and last positions mean that the heading was not written again for PTCR2 1,2.
    EXPECT_EQ(text.find(" Points as intersections of two curves.\n"),
              text.rfind(" Points as intersections of two curves.\n"));
    EXPECT_TRUE(console->has(" [F1-mouse] First curve [  -1] >"));
    EXPECT_TRUE(
        console->has(" Define quadratic CuRve from 3 points\n [F1-mouse] PT3(mid) [   3] >"));
    EXPECT_TRUE(console->has(" Define points and curves using mouse (L-click create PT and CR, "
                             "R-click quit)\n It is possible to define quadratic curves "
                             "specifying mid-point by Ctrl+[L-click].\n"));
}

TEST_F(PromptSession, CircleAndArcDefaults) {
    run("", [&] {
        core::NPT = 0;
        typed("CIRCLE;");
        EXPECT_EQ(diap(4, "CIRCLE"), 0);
        EXPECT_EQ(ItemInt(4), 4);
        EXPECT_EQ(ItemInt(5), 0);
        typed("ARC;");
        EXPECT_EQ(diap(4, "ARC"), 0);
        EXPECT_EQ(ItemInt(4), 30);
        EXPECT_EQ(ItemInt(5), 1);
        typed("CRNPT;");
        EXPECT_EQ(diap(4, "CRNPT"), 0);
        EXPECT_EQ(ItemInt(3), 0);
        // Field 1 cannot be answered by a mouse pick, while field 3 takes a keypoint.
        EXPECT_EQ(prompt_table().field(1).pickKind, 0);
        EXPECT_EQ(prompt_table().field(3).pickKind, int32_t(PickKeypoint));
    });
}
