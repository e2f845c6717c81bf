// Prompt sets of surfaces and volumes.
#include "prompt_session.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;

TEST_F(PromptSession, SurfaceAndVolumeDefinitions) {
    struct Case {
        const char* line; // typed, ended by ';' so that nothing is asked
        const char* set;
        int32_t preview;  // DRAWE mode, 0 none
        // The point sets show neither preview nor hint when the typed items fill them, while
        // SFEXTR prints its hint even then.
        const char* hint; // "" none
        std::vector<int32_t> values;
        std::vector<int32_t> picks;
    };
    // diap gets 6 as its first argument, which is the default of item 1; points default to 1, 2, 3
    // and so on, SFEXTR's other items to 0. In the SF8PT row eight of nine items are typed, so the
    // ninth keeps its default 8. SF3PT has four items and leaves the fifth typed number unused.
    const Case cases[] = {
        {"SF4PT;",
         "SF4PT",
         1,
         " Define Surface by 4 corner points\n",
         {6, 1, 2, 3, 4},
         {0, 2, 2, 2, 2}},
        {"SF4PT 1,2,3,4,5;", "SF4PT", 0, "", {1, 2, 3, 4, 5}, {0, 2, 2, 2, 2}},
        {"SF3PT 1,2,3,4,5;", "SF3PT", 0, "", {1, 2, 3, 4}, {0, 2, 2, 2}},
        {"SF8PT 1,2,3,4,5,6,7,7;",
         "SF8PT",
         1,
         " Define curved surface by 8 points\n",
         {1, 2, 3, 4, 5, 6, 7, 7, 8},
         {0, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"SF6PT;",
         "SF6PT",
         1,
         " Define triangular Surface by 3 vertices and 3 mid-points \n",
         {6, 1, 2, 3, 4, 5, 6},
         {0, 2, 2, 2, 2, 2, 2}},
        {"VL8PT;",
         "VL8PT",
         1,
         " Define volume by 8 corner points\n",
         {6, 1, 2, 3, 4, 5, 6, 7, 8},
         {0, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"SFCR;",
         "SFCR",
         2,
         " Define new surface by selecting 2 existing sides (all 4 curves must exist)\n",
         {6, 1, 2},
         {0, 3, 3}},
        {"SFEXTR 1,2,3,4,5;",
         "SFEXTR",
         0,
         " Volume created by a surface extrusion\n",
         {1, 2, 3, 4, 5},
         {0, 0, 0, 0, 0}},
        {"SFEXTR;",
         "SFEXTR",
         0,
         " Volume created by a surface extrusion\n",
         {6, 0, 0, 0, 0},
         {0, 0, 0, 0, 0}},
        {"VLSF;", "VLSF", 0, " Volume created from two opposite surfaces\n", {6, 1, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<int32_t> previews;
        // Installed again for each case, because the lambda holds a reference to that case's own
        // vector.
        prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
        run("", [&] {
            core::NSF = 0;
            typed(c.line);
            EXPECT_EQ(diap(6, c.set), 0);
            const PromptTable& t = prompt_table();
            // Stops before values and picks are indexed by the table's count; picks has no check
            // of its own and must be as long as values.
            ASSERT_EQ(t.fieldCount, int32_t(c.values.size()));
            for (int32_t k = 1; k <= t.fieldCount; ++k) {
                EXPECT_EQ(ItemInt(k), c.values[size_t(k - 1)]) << k;
                EXPECT_EQ(t.fields[size_t(k)].pickKind, c.picks[size_t(k - 1)]) << k;
            }
        });
        EXPECT_EQ(previews, c.preview ? std::vector<int32_t>{c.preview} : std::vector<int32_t>{});
        // The whole console text is compared, so a prompt asked by mistake would fail the case
        // too.
        EXPECT_EQ(console->text(), c.hint);
    }
}

TEST_F(PromptSession, SurfaceAskingStartsAfterTheTypedItems) {
    // The typed 3 and 7 fill the surface number and PT1, which leaves PT2 to PT4 for the three
    // Enters; the last accepts 4 as item 5.
    run("key ENTER\nkey ENTER\nkey ENTER\n", [&] {
        typed("SF4PT 3,7");
        EXPECT_EQ(diap(3, "SF4PT"), 0);
        EXPECT_EQ(ItemInt(2), 7);
        EXPECT_EQ(ItemInt(5), 4);
    });
    EXPECT_TRUE(console->has(" Define Surface by 4 corner points\n [F1-mouse] PT2 [   2] >"));
    EXPECT_FALSE(console->has("PT1 ["));
}
