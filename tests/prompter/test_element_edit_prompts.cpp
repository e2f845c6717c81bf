// Prompt sets of single elements, regrouping, node merging and attaching nodes to curves.
#include "prompt_session.hpp"

#include "core/catalogue.hpp"
#include "executor/geometric_model.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

namespace {

// The arguments stand in the order in which the E header prints them: EGROUP, RC, MPROP.
void active_groups(int32_t eg, int32_t rc, int32_t mp) {
    executor::IEGACT = eg;
    executor::IRCACT = rc;
    executor::IMPACT = mp;
}

} // namespace

// The first answer of E is the number of nodes, and one field follows for each: 4 gives 5 fields,
// 2 gives 3, 20 gives 21. Node i stands in item i + 1 and is offered as i up to the eighth node,
// so item 5 holds 4 and item 9 holds 8.
TEST_F(PromptSession, ElementHintsAndNodeFields) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("line 4\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n"
        "line 2\nkey ENTER\nkey ENTER\n"
        "line 20;\n",
        [&] {
            core::SETCOM();
            // The header offers the number after the last element, 120 + 1 = 121.
            core::NE = 120;
            core::AnalysisKind = 1;
            active_groups(1, 1, 1);
            // Gives group 1 an element type, which the header names as HEXC. Groups 0 and 12, used
            // further down, get no such line, and the three commands show one picture in all.
            core::EGTAB(1, 1) = 11;
            typed("E");
            EXPECT_EQ(diap(4, "E"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 5);
            EXPECT_EQ(ItemInt(5), 4);
            active_groups(0, 1, 1);
            typed("E");
            EXPECT_EQ(diap(4, "E"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 3);
            active_groups(12, 1, 1);
            // Field 21 is the twentieth node, for which E sets no default, so this value must come
            // through to the item.
            prompt_table().field(21).value = 77.0f;
            typed("E");
            EXPECT_EQ(diap(4, "E"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 21);
            EXPECT_EQ(ItemInt(9), 8);
            EXPECT_EQ(ItemInt(21), 77) << "past the eighth node: the value left";
        });
    EXPECT_EQ(pictures, std::vector<std::string>{"$ELEHEX.BMP"});
    EXPECT_TRUE(console->has(" Define new element number [   121],from existing nodes.\n"
                             " Parameters EGROUP= 1 RC= 1 MPROP= 1. Analysis type= 1.\n"
                             " Egroup corresponds to the element type:HEXC    \n"));
    EXPECT_TRUE(console->has(" Parameters EGROUP= 0 RC= 1 MPROP= 1. Analysis type= 1.\n Number"));
    EXPECT_TRUE(console->has(" Parameters EGROUP=12 RC= 1 MPROP= 1. Analysis type= 1.\n Number"))
        << "a group past the table names no kind";
    EXPECT_TRUE(console->has(" [F1-mouse]  4. node index [   4] >"));
}

TEST_F(PromptSession, RegroupingOffersTheActiveGroups) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // The script is empty: semicolons or typed items have to answer everything.
    run("", [&] {
        active_groups(3, 5, 2);
        typed("ERMSF;");
        EXPECT_EQ(diap(0, "ERMSF"), 0);
        EXPECT_EQ(ItemInt(2), 3);
        EXPECT_EQ(ItemInt(3), 5);
        EXPECT_EQ(ItemInt(4), 2);
        typed("ERMOD 0,1,1,3,5,2");
        EXPECT_EQ(diap(0, "ERMOD"), 0);
        // The prompt table still describes the last command after diap returns, so its pick kinds
        // must be read before the next command is given.
        EXPECT_EQ(prompt_table().field(2).pickKind, int32_t(PickKeypoint));
        typed("ERMEL;");
        EXPECT_EQ(diap(0, "ERMEL"), 0);
        EXPECT_EQ(prompt_table().field(1).pickKind, int32_t(PickElement));
        typed("NMERGS;");
        EXPECT_EQ(diap(1, "NMERGS"), 0);
        EXPECT_EQ(ItemReal(5), -1000000.0f);
        EXPECT_EQ(ItemReal(6), 1000000.0f);
        // The item keeps the number as text too, and one this large takes the exponent form.
        EXPECT_EQ(item(6), " 0.100E+07");
    });
    // ERMOD shows its picture although all six items were typed; the other commands show none.
    EXPECT_EQ(pictures, std::vector<std::string>{"$ERMOD.BMP"});
}

// The distance starts at 0.001 and the 0.05 answered first becomes the next default. ESC at the
// second question of the second ATTACH gives status -1 and leaves the remembered 0.05 as it was.
TEST_F(PromptSession, AttachKeepsItsDistance) {
    run("key ENTER\nline 0.05\nkey ENTER\nkey ESC\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(3, "ATTACH"), 0);
        EXPECT_FLOAT_EQ(ItemReal(2), 0.05f);
        typed("ATTACH");
        EXPECT_EQ(diap(3, "ATTACH"), -1);
        EXPECT_FLOAT_EQ(remembered().AttachMaxDistance, 0.05f);
    });
    EXPECT_TRUE(console->has(" maximum distance [ 0.100E-02] >"));
    EXPECT_TRUE(console->has(" maximum distance [ 0.500E-01] >"));
}
