// Prompt sets of the delete commands, the graph window and the 3D projection.
#include "prompt_session.hpp"

#include "shell/loop_services.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

// The default of the second field is the current count, even when that is 0: with NE = 0 the range
// offered is 1 to 0, and it is stored like that.
TEST_F(PromptSession, DeleteRangesOfferOneToTheCount) {
    std::vector<int32_t> picked_from;
    // The pick routine gets the field's present value in n and answers through the same reference.
    // F1 is pressed at the second question of the second EDEL, so 9 goes in and the 4 put there
    // becomes item 2.
    prompter_services().EIDENT = [&](int32_t& n, int32_t&) {
        picked_from.push_back(n);
        n = 4;
    };
    run("key ENTER\nkey ENTER\nkey ENTER\nkey F1\nkey ENTER\n", [&] {
        core::NE = 0;
        typed("EDEL");
        EXPECT_EQ(diap(1, "EDEL"), 0);
        EXPECT_EQ(ItemInt(1), 1);
        EXPECT_EQ(ItemInt(2), 0);
        core::NE = 9;
        typed("EDEL");
        EXPECT_EQ(diap(1, "EDEL"), 0);
        EXPECT_EQ(ItemInt(2), 4);
        core::ND = 7;
        // Both items are typed, so NDEL uses no key of the script; its warning is written all the
        // same.
        typed("NDEL 2,3");
        EXPECT_EQ(diap(1, "NDEL"), 0);
        EXPECT_EQ(ItemInt(2), 3);
    });
    EXPECT_EQ(picked_from, std::vector<int32_t>{9});
    EXPECT_TRUE(console->has(" [F1-mouse] First element to delete [   1] >"));
    EXPECT_TRUE(console->has(" [F1-mouse] ...up to element [   0] >"));
    EXPECT_TRUE(
        console->has(" Deleting nodes. Elements associated with these nodes will be erased too.\n"))
        << "written even when nothing is asked";
    EXPECT_FALSE(console->has("First node"));
}

TEST_F(PromptSession, SurfacesAreTypedOnlyAndPointsWarn) {
    run("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n", [&] {
        core::NSF = 3;
        typed("SFDEL");
        EXPECT_EQ(diap(1, "SFDEL"), 0);
        EXPECT_EQ(ItemInt(2), 3);
        typed("PTDEL");
        EXPECT_EQ(diap(1, "PTDEL"), 0);
    });
    EXPECT_TRUE(console->has(" First surface to delete [   1] >"));
    // The check above would also match a line with the mouse mark in front, as it looks for a part
    // of the text. Only this one shows that the mark is missing.
    EXPECT_FALSE(console->has("[F1-mouse] First surface"));
    EXPECT_TRUE(console->has(" Deleting points. Curves and surfaces associated with these points "
                             "will be erased too!\n"));
    EXPECT_TRUE(console->has(" [F1-mouse] ...up to the point [   0] >"));
}

TEST_F(PromptSession, WindowThroughTheShellsHook) {
    // Puts the prompter behind the shell's hook, so the call below goes the way of the main loop
    // instead of calling DIAP directly.
    install_prompter();
    run("key ENTER\n", [&] {
        typed("WINDOW");
        // Starts at a value other than the expected 0, so a hook that does nothing fails the test.
        int32_t status = -1;
        shell::loop_services().DIAP(21, "WINDOW", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(item(1), "   21");
    });
    // TearDown resets the prompter's services but not the loop's, so the test takes its hook out
    // itself.
    shell::reset_loop_services();
    EXPECT_TRUE(console->has(" Window for graphs (20,21,40) [  21] >"));
}

// Four VIEW commands take four answers each: the projection, then three angles or three eye
// coordinates. The 30 and 45 of the first come back as defaults in the third, while the eye point
// 5, 6, 7 of the second does not return in the fourth, which offers 100 again.
TEST_F(PromptSession, ViewRotationAnglesAreRememberedEyePointsAreNot) {
    run("line 0\nline 30\nline 45\nline 0\n" // rotation: remembered
        "line 1\nline 5\nline 6\nline 7\n"   // axonometry: eye point 5, 6, 7
        "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "line 3\nkey ENTER\nkey ENTER\nkey ENTER\n",
        [&] {
            typed("VIEW");
            EXPECT_EQ(diap(0, "VIEW"), 0);
            // The projection offered follows VIEWMODE, so the second VIEW shows 1 as its default
            // and the third, after the change below, 0.
            core::VIEWMODE = 1;
            typed("VIEW");
            EXPECT_EQ(diap(0, "VIEW"), 0);
            EXPECT_EQ(ItemReal(4), 7.0f);
            core::VIEWMODE = 0;
            typed("VIEW");
            EXPECT_EQ(diap(0, "VIEW"), 0);
            EXPECT_EQ(ItemReal(2), 30.0f);
            EXPECT_EQ(ItemReal(3), 45.0f);
            typed("VIEW");
            EXPECT_EQ(diap(0, "VIEW"), 0);
            EXPECT_EQ(ItemReal(2), 100.0f) << "projection 3 gives the eye point too";
        });
    EXPECT_TRUE(console->has(" Projection: 0-rotation,1-axonometry [   1] >"));
    EXPECT_TRUE(console->has(" X-eye [ 100] >"));
    EXPECT_TRUE(console->has(" Rotation Y (deg) [  45] >"));
    EXPECT_TRUE(console->has(" Select projection method for 3D graphics.\n Option 0 - rotation of "
                             "coord.system. What you see is X-Y plane in rotated coord.system\n "
                             "Option 1 - axonometry. Observers eye coordinates are specified.\n"));
}
