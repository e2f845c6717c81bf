// Prompt sets of node generation, groups, constants, exchangers, pumps and ducts.
#include "prompt_session.hpp"

#include "core/catalogue.hpp"
#include "executor/geometric_model.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

// ND builds no fields: with an empty script diap still returns 0 and only tells the index after
// the last node, 120 + 1 = 121. The 5 typed on the line does not change that.
TEST_F(PromptSession, NodesByMouseOnlyTellTheNextIndex) {
    run("", [&] {
        core::ND = 120;
        typed("ND 5");
        EXPECT_EQ(diap(1, "ND"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 0);
    });
    // Compared as a whole, so any additional output fails, which the has checks of the other tests
    // would let through.
    EXPECT_EQ(console->text(), " Define new nodes starting from index    121\n");
}

// The kind offered for a new group comes from core::ProposedKind. A value past the last kind is
// brought back to it and stored, so 25 ends as 19, whose name is CYLINDER.
TEST_F(PromptSession, GroupPromptsOfferTheClampedCurrentKind) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // The two ENTER keys accept the group and the kind. ESC then leaves at the first parameter
    // field of the kind, which has been reached by then and so has asked for its own picture.
    run("key ENTER\nkey ENTER\nkey ESC\n", [&] {
        core::SETCOM();
        core::NEG = 2;
        core::ProposedKind = 13;
        typed("EGROUP");
        EXPECT_EQ(diap(3, "EGROUP"), -1);
        // Group 3 is the number passed to diap and lies one past NEG, so there is no stored kind
        // to offer. The accepted kind can be read both ways, as the number 13 and as the name
        // FLOW2D.
        EXPECT_EQ(ItemInt(1), 3);
        EXPECT_EQ(ItemInt(2), 13);
        EXPECT_EQ(item(2), "FLOW2D");
        // One value below the range and one above it. The 25 comes last, so the checks after the
        // loop see its result. The line types kind 1, yet the default of field 2 remains the
        // proposed kind.
        for (int32_t kind : {0, 25}) {
            core::ProposedKind = kind;
            typed("MPROP 1,1,1;");
            EXPECT_EQ(diap(1, "MPROP"), 0);
        }
        EXPECT_EQ(core::ProposedKind(), 19) << "stored back into the model";
        EXPECT_EQ(prompt_table().default_text(2), "CYLINDER");
    });
    EXPECT_TRUE(
        console->has(" Specify ALGORITHMS for an element group (E-name, Static/Transient,...)\n"
                     " Egroup no. [   3] >"));
    EXPECT_TRUE(console->has(" Element name or index [FLOW2D] > "));
    EXPECT_EQ(pictures, (std::vector<std::string>{"$EGname.BMP", "$EGtrans.BMP"}))
        << "the kind's first parameter field follows the kind";
}

TEST_F(PromptSession, TypedGroupAndKindBuildTheKindsFields) {
    run("key ENTER\n", [&] {
        core::SETCOM();
        const int32_t kind = 13;
        // Word j holds 100 + j, so the value of a field tells which word filled it: a field for
        // word 7 has to read 107.
        for (int32_t j = 1; j <= 20; ++j) core::EGTAB(8, j) = 100 + j;
        // Items 3 and 4 are typed and the semicolon closes the line, so the fields from 5 on take
        // their defaults.
        typed("EGROUP 12,13,0,2;");
        EXPECT_EQ(diap(1, "EGROUP"), 0);
        const PromptTable& t = prompt_table();
        // Field f belongs to entry f - 1 of LEGK, starting with the kind in field 2, so NEGK
        // entries need NEGK + 1 fields. Field 5 of kind 13, for example, shows word LEGK(13, 4).
        EXPECT_EQ(t.fieldCount, core::NEGK(kind) + 1);
        for (int32_t f = 5; f <= t.fieldCount; ++f) {
            const int32_t j = core::LEGK(kind, f - 1);
            SCOPED_TRACE(f);
            EXPECT_EQ(t.label_text(f), std::string(cmdline::trim_right(core::eg_caption(j))));
            EXPECT_EQ(ItemInt(f), 100 + j) << "E-group 8 for the group 12";
            EXPECT_EQ(t.fields[size_t(f)].pictureCode, 0);
        }
        EXPECT_EQ(ItemInt(3), 0) << "the typed items are not touched";

        // Group 15 supplies the words when group 20 is typed. Clearing it makes the stored DD 0,
        // so the 0.001 checked below can only come from the lower limit.
        for (int32_t j = 1; j <= 30; ++j) core::RCTAB(15, j) = 0.0f;
        typed("RCONST 20,1;");
        EXPECT_EQ(diap(1, "RCONST"), 0);
        // The reference t follows the table, which now holds the RCONST fields. Group and kind
        // take fields 1 and 2, so field f belongs to entry f - 2 of LRCK and the count is NRCK +
        // 2.
        EXPECT_EQ(t.fieldCount, core::NRCK(1) + 2);
        for (int32_t f = 3; f <= t.fieldCount; ++f)
            if (core::LRCK(1, f - 2) == 2) {
                EXPECT_EQ(ItemReal(f), 0.001f) << "DD at least 1 mm";
            }
        typed("RCONST 2,99;");
        EXPECT_EQ(diap(1, "RCONST"), 0);
        EXPECT_EQ(t.fieldCount, core::NRCK(19) + 2) << "a kind past the tables: the last kind";
    });
}

// The selector defaults differ by command: RCHEV offers the groups after NEG and NRC, RCPUMP the
// active groups, and RCESTU the number passed to diap as an element. The fields behind the
// selectors are filled by a dependent step.
TEST_F(PromptSession, ExchangerAndPumpPromptsLeaveTheirFieldsToTheSteps) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("", [&] {
        core::NEG = 7;
        core::NRC = 14;
        typed("RCHEV 3,4,5;");
        EXPECT_EQ(diap(50, "RCHEV"), 0);
        typed("RCHEV;");
        // Set before diap, which is where the fields are filled. Word 3 of E-group 8 is expected
        // in field 3 and word 8 of RC group 15 in field 12.
        core::EGTAB(8, 3) = 2;
        core::RCTAB(15, 8) = 0.125f;
        EXPECT_EQ(diap(50, "RCHEV"), 0);
        // These are 7 + 1 and 14 + 1. The 50 passed to diap has no part in them.
        EXPECT_EQ(ItemInt(1), 8);
        EXPECT_EQ(ItemInt(2), 15);
        EXPECT_EQ(prompt_table().firstDependentField, 3);
        EXPECT_EQ(prompt_table().fieldCount, 12) << "the chevron set of groups 8 and 15";
        EXPECT_EQ(ItemInt(3), 2);
        EXPECT_EQ(ItemReal(12), 0.125f);
        // With both active groups at 0, RCPUMP has to offer 1 for each, the lowest group number.
        executor::IEGACT = 0;
        executor::IRCACT = 0;
        typed("RCPUMP;");
        EXPECT_EQ(diap(1, "RCPUMP"), 0);
        EXPECT_EQ(ItemInt(1), 1);
        EXPECT_EQ(ItemInt(2), 1);
        typed("RCESTU;");
        EXPECT_EQ(diap(40, "RCESTU"), 0);
        EXPECT_EQ(ItemInt(1), 40);
        EXPECT_EQ(prompt_table().fieldCount, 3);
        EXPECT_EQ(prompt_table().field(1).pickKind, int32_t(PickElement));
        typed("RCROSS 1,2,3");
        EXPECT_EQ(diap(1, "RCROSS"), 0);
    });
    // Five commands give four names, as RCROSS asks for no picture.
    EXPECT_EQ(pictures, (std::vector<std::string>{"$CHEVRON.BMP", "$CHEVRON.BMP", "$PUMP.BMP",
                                                  "$STUBE.BMP"}));
    EXPECT_TRUE(console->has(" Selection RC and EG parameters of a pump from SIGMA catalogue. "
                             "Kind of pump:\n 0-any, 1-milk, 2-water treatment,3-feeding, 4-water, "
                             "5-food SPB, 6-screw pump\n All specifications in basic SI units.\n"));
    EXPECT_TRUE(console->has(" Remark: calculated parameter AREA can be negative-the sign of AREA "
                             "is used for resolving\n ambiguity between B x A and A x B.\n"));
}

// The group answered in field 1 decides which kind field 2 offers, and the kind answered there
// decides the fields that follow. EGROUP, RCONST and MPROP each find the kind or the fields in
// their own way.
TEST_F(PromptSession, GroupTableFieldsFollowTheGroupAndItsKind) {
    run("line 2\nkey ENTER\nline 7;\n"      // EGROUP 2: kind of the group proposed
        "line 3\nkey ENTER\nline 0.5;\n"    // RCONST 3: kind of its first element
        "line 1\nline FLOW2D\nline 1000;\n" // MPROP 1, FLOW2D
        "line 6\nkey ENTER\n",              // MPROP 6: no such group
        [&] {
            core::SETCOM();
            core::NEG = 2;
            // Differs from the kind stored in group 2, so a prompt that offered the proposed kind
            // for an existing group would give 1 and not 11.
            core::ProposedKind = 1;
            core::EGTAB(2, 1) = 11; // HEXC
            core::EGTAB(2, 2) = 1;
            typed("EGROUP");
            EXPECT_EQ(diap(3, "EGROUP"), 0);
            EXPECT_EQ(ItemInt(2), 11);
            EXPECT_EQ(item(2), "HEXC");
            // The complete field set of kind 11 is built, although the semicolon after the 7 ends
            // the questions at field 3.
            EXPECT_EQ(prompt_table().fieldCount, core::NEGK(11) + 1);
            EXPECT_EQ(ItemInt(3), 7);

            core::NE = 3;
            // All three elements use RC group 3. The search for its kind has to pass over element
            // 1, whose E-group 5 exceeds NEG = 2, and stop at element 2, whose E-group 2 is of
            // kind 11.
            for (int32_t e = 1; e <= 3; ++e) {
                core::IEGE(e) = e == 1 ? 5 : 2; // element 1's E-group is past NEG
                core::IRCE(e) = 3;
            }
            core::RCTAB(3, 2) = 0.0f;
            typed("RCONST");
            EXPECT_EQ(diap(4, "RCONST"), 0);
            EXPECT_EQ(item(2), "HEXC") << "element 2 is the first with a group in use";
            EXPECT_EQ(prompt_table().fieldCount, core::NRCK(11) + 2);

            typed("MPROP");
            EXPECT_EQ(diap(1, "MPROP"), 0);
            // The answer FLOW2D was turned into kind 13, so the tables of that kind give the
            // fields.
            const int32_t M = core::NMPK(13);
            // Each property takes two fields, its value at 2 * j + 1 and its function at 2 * j +
            // 2. Property 1 therefore has fields 3 and 4, and M properties end at field 2 * M + 2.
            EXPECT_EQ(prompt_table().fieldCount, 2 * M + 2);
            for (int32_t j = 1; j <= M; ++j) {
                const int32_t p = core::LMPK(13, j);
                const std::string caption(cmdline::trim_right(core::mp_caption(p)));
                EXPECT_EQ(prompt_table().label_text(2 * j + 1), caption);
                EXPECT_EQ(prompt_table().label_text(2 * j + 2), caption + "_function");
            }
            EXPECT_EQ(ItemReal(3), 1000.0f);

            typed("MPROP");
            // A group that does not exist is reported by a text and ends the prompt with 0, not
            // with the -1 that ESC gives.
            EXPECT_EQ(diap(1, "MPROP"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 3) << "ended at field 3, which is not asked";
        });
    EXPECT_TRUE(console->has(" Element name or index [HEXC] > "));
    EXPECT_TRUE(console->has(" Error material properties group\n"));
    EXPECT_FALSE(console->has("Error material properties group\n  ["));
}

TEST_F(PromptSession, PumpDuctAndExchangerFieldsOfferTheGroupsWords) {
    run("line 2\nline 12\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n" // RCPUMP 2, 12
        "line 9\nline 3\n"                                              // RCPUMP 9: ends
        "line 4\nkey ENTER\n"                                           // RCEPUM past NE
        "line 1\nkey ENTER\nkey ENTER\n"                                // RCROSS 1
        "line 2\nkey ENTER\nkey ENTER\n"                                // RCROSS 2
        "line 3\nkey ENTER\nkey ENTER\n",                               // RCHEX 3
        [&] {
            // The pump fields draw on both groups: word 4 of E-group 2 fills field 3, and words 2,
            // 3 and 1 of RC group 12, in that order, fill fields 4, 5 and 6.
            core::EGTAB(2, 4) = 5;
            core::RCTAB(12, 2) = 0.1f;
            core::RCTAB(12, 3) = 0.02f;
            core::RCTAB(12, 1) = 30.0f;
            typed("RCPUMP");
            EXPECT_EQ(diap(1, "RCPUMP"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 6);
            EXPECT_EQ(ItemInt(3), 5);
            EXPECT_EQ(ItemReal(4), 0.1f);
            EXPECT_EQ(ItemReal(6), 30.0f);
            typed("RCPUMP");
            EXPECT_EQ(diap(1, "RCPUMP"), 0) << "a group out of range ends the prompt";
            EXPECT_EQ(prompt_table().fieldCount, 3);

            // The script answers element 4, one past NE, so there are no groups to read and the
            // fields after the second are not built.
            core::NE = 3;
            typed("RCEPUM");
            EXPECT_EQ(diap(1, "RCEPUM"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 2);

            // RCROSS gets the sides back from DD = 2AB / (A + B) and AREA = AB. The sum of the
            // sides is 2 * 0.25 / 0.5 = 1 and their product is 0.25, so both are 0.5.
            core::RCTAB(1, 2) = 0.5f;
            core::RCTAB(1, 6) = 0.25f;
            core::RCTAB(2, 2) = 0.5f;
            // The size of AREA is the product of the sides and its sign tells their order. The sum
            // is 2 * 0.5 / 0.5 = 2, so the sides are 1 + 0.7071 and 1 - 0.7071, and the minus puts
            // the longer one first.
            core::RCTAB(2, 6) = -0.5f;
            typed("RCROSS");
            EXPECT_EQ(diap(1, "RCROSS"), 0);
            EXPECT_NEAR(ItemReal(2), 0.5f, 1e-6f);
            EXPECT_NEAR(ItemReal(3), 0.5f, 1e-6f);
            typed("RCROSS");
            EXPECT_EQ(diap(1, "RCROSS"), 0);
            EXPECT_NEAR(ItemReal(2), 1.7071f, 1e-4f) << "a negative area: A is the longer side";
            EXPECT_NEAR(ItemReal(3), 0.2929f, 1e-4f);

            // RCHEX takes word 6 for field 2 and word 4 for field 3.
            core::RCTAB(3, 6) = 0.75f;
            core::RCTAB(3, 4) = 250.0f;
            typed("RCHEX");
            EXPECT_EQ(diap(1, "RCHEX"), 0);
            EXPECT_EQ(ItemReal(2), 0.75f);
            EXPECT_EQ(ItemReal(3), 250.0f);
        });
    EXPECT_TRUE(console->has(" Rewriting parameters of EGROUP  2 and RCONST12\n"
                             " Pump 0-any,1-milk,2-waterworks,... [   5] >"));
    EXPECT_FALSE(console->has("EGROUP  9"));
    EXPECT_TRUE(console->has(" Rewriting parameters of RCONST  1\n A-width [ 0.500E+00] >"));
}

// RCSTUB and RCSTH offer the words of the same two groups through different field sets. Accepting
// every default shows which stored values are changed on the way and which pass as they are.
TEST_F(PromptSession, ShellAndTubeFieldsAndTheirLimits) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    std::string script = "line 2\nline 12\n";
    // Fields 1 and 2 are the groups answered just before, so RCSTUB needs 19 more keys for its 21
    // fields and RCSTH needs 21 more for its 23. A change in either field set has to be matched
    // here, or the later answers reach the wrong fields.
    for (int f = 3; f <= 21; ++f) script += "key ENTER\n"; // RCSTUB: every default
    script += "line 2\nline 12\n";
    for (int f = 3; f <= 23; ++f) script += "key ENTER\n"; // RCSTH: every default
    script += "line 9\nline 3\n";                          // RCSTH, E-group 9: ends
    run(script, [&] {
        core::EGTAB(2, 2) = 0; // passes: limited to 1 when shown
        core::EGTAB(2, 7) = 7; // baffles
        core::RCTAB(12, 5) = 0.0f;
        typed("RCSTUB");
        EXPECT_EQ(diap(9, "RCSTUB"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 21);
        EXPECT_EQ(ItemInt(5), 1) << "the limit of code 9 on the shown default";
        EXPECT_EQ(ItemInt(7), 7);
        EXPECT_EQ(ItemReal(18), 60.0f) << "layout angle 0 shown as 60";
        typed("RCSTH");
        EXPECT_EQ(diap(9, "RCSTH"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 23);
        // The 7 is the value put into EGTAB(2, 7). RCSTUB shows it in field 7 and RCSTH in field
        // 5, so the two commands cannot share field numbers.
        EXPECT_EQ(ItemInt(5), 7) << "no segmental limit on the helical baffles";
        EXPECT_EQ(ItemInt(6), 0);
        typed("RCSTH");
        EXPECT_EQ(diap(9, "RCSTH"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 3);
    });
    EXPECT_TRUE(console->has(" Rewriting parameters of EGROUP  2 and RCONST12\n"
                             " Stream shell (material prop) [   0] >"));
    EXPECT_TRUE(console->has(" No.of passes in tube section [ 0.100E+01] >"))
        << "a limited default is shown in the exponent form";
    EXPECT_TRUE(console->has(" Lead of helix angle (0-45)[deg] [   0] >"));
    EXPECT_FALSE(console->has("EGROUP  9"));
    // Segmental: 6 STUBE (picture of the definition), then fields 5..21; helical: 5..19.
    const std::vector<std::string> segmental = {"$STUBE.BMP", "$STPASS.BMP", "$STUBE.BMP",
                                                "$STUBANG.BMP", "$STUBE.BMP"};
    // Each picture has to be asked for at some time during the run; its place in the sequence and
    // the number of requests are not checked.
    for (const std::string& p : segmental)
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), p), pictures.end()) << p;
}

// These commands select an element and read the groups through IEGE and IRCE: element 2 leads to
// E-group 3 and RC group 4. The prompt ends early for an element past NE and for one without
// groups.
TEST_F(PromptSession, ExistingExchangersTakeTheElementsGroups) {
    // One answer for each of the four calls. The semicolon accepts the remaining defaults, so no
    // further keys are needed.
    run("line 2;\nline 3;\nline 2;\nline 1;\n", [&] {
        core::NE = 2;
        core::IEGE(2) = 3;
        core::IRCE(2) = 4;
        // One stored word is followed through both field sets: RCESTU shows it in field 8 and
        // RCESTH in field 9.
        core::RCTAB(4, 2) = 0.02f;
        typed("RCESTU");
        EXPECT_EQ(diap(2, "RCESTU"), 0);
        // As many fields as RCSTUB, although an element is selected here, so both can use the same
        // field numbers. RCESTH below has 22, one fewer than the 23 of RCSTH.
        EXPECT_EQ(prompt_table().fieldCount, 21);
        EXPECT_EQ(ItemReal(8), 0.02f) << "the segmental fields at RCSTUB's numbers";
        EXPECT_EQ(prompt_table().field(20).pictureCode, 0);
        typed("RCESTH");
        EXPECT_EQ(diap(2, "RCESTH"), 0) << "element 3 is past NE";
        EXPECT_EQ(prompt_table().fieldCount, 3);
        typed("RCESTH");
        EXPECT_EQ(diap(2, "RCESTH"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 22);
        EXPECT_EQ(prompt_table().label_text(5), "No.of passes in tube section");
        EXPECT_EQ(prompt_table().label_text(17), "Lead of helix angel (0-45)[deg]");
        EXPECT_EQ(ItemReal(9), 0.02f) << "the tube outer diameter one field lower";
        typed("RCEHEV");
        EXPECT_EQ(diap(2, "RCEHEV"), 0) << "element 1 has no groups: the prompt ends";
        EXPECT_EQ(prompt_table().fieldCount, 2);
    });
    EXPECT_TRUE(console->has(" Rewriting parameters of EGROUP  3 and RCONST 4\n"));
}

// The group typed on the line is the one whose sides are offered, recorded and so stored: the
// field's own default (the last group, NRC) must not fill the fields. So for every command
// whose selector field is typed.
TEST_F(PromptSession, ATypedGroupIsTheOneWhoseWordsAreOffered) {
    run("key ENTER\nkey ENTER\n"  // RCROSS 1
        "key ENTER\nkey ENTER\n", // RCHEX 2
        [&] {
            core::RCTAB(1, 2) = 0.5f; // DD and AREA of group 1: a square of side 0.5
            core::RCTAB(1, 6) = 0.25f;
            // Group 4 is also the number passed to diap. Its values differ from those of groups 1
            // and 2, so a prompt that filled the fields from the default would offer a side of 0.2
            // for RCROSS, and 0.04 and 9 for RCHEX.
            core::RCTAB(4, 2) = 0.2f; // group 4: a square of side 0.2
            core::RCTAB(4, 6) = 0.04f;
            core::RCTAB(2, 6) = 0.75f;
            core::RCTAB(2, 4) = 250.0f;
            core::RCTAB(4, 4) = 9.0f;
            typed("RCROSS 1");
            EXPECT_EQ(diap(4, "RCROSS"), 0);
            EXPECT_EQ(ItemInt(1), 1);
            EXPECT_NEAR(ItemReal(2), 0.5f, 1e-6f);
            EXPECT_NEAR(ItemReal(3), 0.5f, 1e-6f);
            typed("RCHEX 2");
            EXPECT_EQ(diap(4, "RCHEX"), 0);
            EXPECT_EQ(ItemInt(1), 2);
            EXPECT_EQ(ItemReal(2), 0.75f);
            EXPECT_EQ(ItemReal(3), 250.0f);
        });
    EXPECT_TRUE(console->has(" Rewriting parameters of RCONST  1\n"));
    EXPECT_FALSE(console->has("RCONST  4"));
}

// Every item typed on the line is used: the groups it names are the ones whose words are
// offered for the fields it leaves out, whether it stops before the selector, at it or past
// it; a line that gives every item asks nothing and says nothing of a rewrite.
TEST_F(PromptSession, TypedItemsChooseTheGroupsWhoseWordsAreOffered) {
    // One typed line with the keys for what it leaves out. A correct prompt uses up the keys
    // exactly at its last open field, and items may list just some of the fields.
    struct Case {
        const char* line;
        const char* keys;
        std::vector<std::pair<int32_t, float>> items; // item, value after the prompt
        const char* said;                             // on the console ("" none)
    };
    // E-group 2 and RC group 12 hold a pump; the active groups 1 and 1 hold other words.
    // Group 4 is a 0.2 by 0.2 duct as RCROSS stores it, group 2 one of 0.05 by 0.4.
    const float side = 0.2f, a = 0.05f, b = 0.4f;
    // RCPUMP 2,12 leaves four fields open, and RCPUMP 2,12,3 leaves three and keeps the typed 3
    // where the group holds 5. RCEPUM names element 1, which leads to groups 2 and 12; its single
    // selector moves the pump words one field down, so the nozzle diameter is item 3 and not item
    // 4.
    const Case cases[] = {
        {"RCPUMP 2,12",
         "key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n",
         {{1, 2}, {2, 12}, {3, 5}, {4, 0.1f}, {5, 0.02f}, {6, 30}},
         " Rewriting parameters of EGROUP  2 and RCONST12\n Pump 0-any,1-milk,2-waterworks,... [   "
         "5] >"},
        {"RCPUMP 2",
         "line 12\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n",
         {{1, 2}, {2, 12}, {3, 5}, {4, 0.1f}, {6, 30}},
         " Rewriting parameters of EGROUP  2 and RCONST12\n"},
        {"RCPUMP 2,12,3",
         "key ENTER\nkey ENTER\nkey ENTER\n",
         {{3, 3}, {4, 0.1f}, {5, 0.02f}, {6, 30}},
         " Rewriting parameters of EGROUP  2 and RCONST12\n Nozzle diameter [m] [ 0.100E+00] >"},
        {"RCPUMP 2,12,3,0.2,0.01,4", "", {{3, 3}, {4, 0.2f}, {5, 0.01f}, {6, 4}}, ""},
        {"RCROSS 4",
         "key ENTER\nkey ENTER\n",
         {{2, side}, {3, side}},
         " Rewriting parameters of RCONST  4\n A-width [ 0.200E+00] >"},
        {"RCROSS 2,0.1",
         "key ENTER\n",
         {{2, 0.1f}, {3, b}},
         " Rewriting parameters of RCONST  2\n B-height [ 0.400E+00] >"},
        {"RCROSS 4,0.3,0.1", "", {{2, 0.3f}, {3, 0.1f}}, ""},
        {"RCHEX 3,0.5",
         "key ENTER\n",
         {{2, 0.5f}, {3, 250}},
         " Heat transfer coefficient [ 250] >"},
        {"RCEPUM 1,4",
         "key ENTER\nkey ENTER\nkey ENTER\n",
         {{2, 4}, {3, 0.1f}, {4, 0.02f}, {5, 30}},
         " Rewriting parameters of EGROUP  2 and RCONST12\n Nozzle diameter [m] [ 0.100E+00] >"},
        {"RCHEV 2,12,1", "line ;\n", {{3, 1}, {4, 5}}, " Stream 2 (material prop) [   5] >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.keys, [&] {
            // Groups 1 and 1 are decoys. Their 7, 90 and 0.9 differ from the words of groups 2 and
            // 12, so fields filled from the wrong group show up in the item values.
            core::EGTAB(1, 4) = 7;
            core::EGTAB(2, 4) = 5;
            core::RCTAB(1, 1) = 90.0f;
            core::RCTAB(1, 2) = 0.9f;
            core::RCTAB(1, 3) = 0.9f;
            core::RCTAB(12, 1) = 30.0f;
            core::RCTAB(12, 2) = 0.1f;
            core::RCTAB(12, 3) = 0.02f;
            // Stores a duct as DD = 2AB / (A + B) and AREA = AB, which RCROSS has to turn back
            // into sides. For 0.05 by 0.4 these are about 0.0889 and 0.02; the positive AREA makes
            // A the shorter side, so B is offered as 0.4.
            core::RCTAB(4, 2) = 2.0f * side * side / (side + side);
            core::RCTAB(4, 6) = side * side;
            core::RCTAB(2, 2) = 2.0f * a * b / (a + b);
            core::RCTAB(2, 6) = a * b;
            core::RCTAB(3, 4) = 250.0f;
            core::NE = 1;
            core::IEGE(1) = 2;
            core::IRCE(1) = 12;
            typed(c.line);
            // The command name is the part of the line before the first blank.
            EXPECT_EQ(
                diap(1, std::string_view(c.line).substr(0, std::string_view(c.line).find(' '))), 0);
            // Compared with a tolerance, because the sides are worked out again from rounded
            // values.
            for (const auto& [k, v] : c.items) EXPECT_NEAR(ItemReal(k), v, 1e-6f) << "item " << k;
        });
        if (*c.said)
            EXPECT_TRUE(console->has(c.said)) << console->text();
        else
            EXPECT_FALSE(console->has("Rewriting")) << console->text();
        EXPECT_FALSE(console->has("RCONST 1\n")) << "the active group's words offered";
    }
}

// A step that fills its fields from the groups a typed line names fills as many fields as it
// declares, also for a line that typed past its first dependent field.
TEST_F(PromptSession, StepsFillTheFieldsTheyDeclare) {
    int32_t checked = 0;
    // Goes through the table of steps itself, so a step added there is tested without a change
    // here. Steps with filledUpTo 0 declare no such fields and are passed over.
    for (const DependentSet& d : built_dependent_steps()) {
        if (d.filledUpTo == 0) continue;
        SCOPED_TRACE(std::string(d.name));
        run("", [&] {
            // Element 1 exists and belongs to groups 1 and 1, so the number 1 is a valid answer
            // whether a selector asks for an element or a group.
            core::NE = 1;
            core::IEGE(1) = 1;
            core::IRCE(1) = 1;
            typed(std::string(d.name) + " 1;");
            EXPECT_EQ(diap(1, d.name), 0);
            // Read before the second call, which builds the table anew. The first call is made
            // just to learn this number.
            const int32_t selector_line = prompt_table().firstDependentField;
            // Types one item more than the selectors need. With the first dependent field at 3, as
            // for RCHEV, the line is the name followed by 1,1,1 and a semicolon, so the step
            // starts with one of its own fields already given.
            std::string line(d.name);
            for (int32_t k = 1; k <= selector_line; ++k)
                line += (k == 1 ? " " : ",") + std::string("1");
            typed(line + ";");
            EXPECT_EQ(diap(1, d.name), 0);
            EXPECT_EQ(prompt_table().fieldCount, d.filledUpTo);
        });
        ++checked;
    }
    // Without this the test would pass even if no step declared any fields.
    EXPECT_GT(checked, 0);
}
