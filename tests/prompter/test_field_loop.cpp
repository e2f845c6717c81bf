// The field entry loop through scripted keys: prompt lines and colours, defaults, semicolons,
// Esc, refused answers, text fields, mouse picks, dependent-field steps and menu commands.
#include "prompt_session.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

namespace {

// ATTACH-like set of five numeric fields; field 2 is a node pick and remembered on completion.
DefinitionEnd five_fields(int32_t ikey) {
    PromptTable& t = prompt_table();
    t.fieldCount = 5;
    t.define(1, "First", float(ikey));
    // Read anew each time the definition runs, so a value stored by a completed prompt is the
    // default of the next one: 0.001 at first, then 0.5 once that has been answered.
    t.define(2, "maximum distance", remembered().AttachMaxDistance);
    t.define(3, "Third", 3.0f);
    t.define(4, "Fourth", 4.0f);
    t.define(5, "Fifth", 5.0f);
    t.field(2).pickKind = PickNode;
    return DefinitionEnd::Prompt;
}

DefinitionEnd window_field(int32_t ikey) {
    PromptTable& t = prompt_table();
    t.fieldCount = 1;
    t.define(1, "Window for graphs (20,21,40)", float(ikey));
    return DefinitionEnd::Prompt;
}

// A name-or-number field and a free-text field.
DefinitionEnd text_fields(int32_t) {
    PromptTable& t = prompt_table();
    t.fieldCount = 2;
    t.define(1, "DOF", 1.0f);
    // The text default set next is what the prompt shows and what Enter puts in the item, while
    // the 1.0 from define stays the number behind it.
    t.field(1).nameOrNumber = true;
    t.set_default_text(1, "TEMP");
    t.define(2, "File name", 0.0f);
    t.field(2).freeText = true;
    t.set_default_text(2, "TEST.NOD");
    return DefinitionEnd::Prompt;
}

} // namespace

TEST_F(PromptSession, EnterTakesTheDefaultInItsIntegerFormAndColours) {
    prompter::testing::override_prompt_set("WINDOW", window_field, nullptr);
    run("key ENTER\n", [&] {
        typed("WINDOW");
        EXPECT_EQ(diap(21, "WINDOW"), 0);
        EXPECT_EQ(core::ItemText.view(1).substr(0, 6), "   21 ");
        EXPECT_EQ(item(1), "   21");
        EXPECT_EQ(ItemReal(1), 21.0f);
        EXPECT_EQ(ItemInt(1), 21);
    });
    ASSERT_GE(console->writes.size(), 1u);
    EXPECT_EQ(console->writes[0].text, " Window for graphs (20,21,40) [  21] >");
    EXPECT_EQ(console->writes[0].colour, 11);
    EXPECT_FALSE(console->writes[0].ended);
}

// The prompt and the stored item change to exponent form at different sizes. 1000 is shown as
// 0.100E+04 but stored as an integer, whereas 30523 takes the exponent form in both places.
TEST_F(PromptSession, LargeAndFractionalDefaultsAreOfferedInExponentForm) {
    prompter::testing::override_prompt_set("WINDOW", window_field, nullptr);
    run("key ENTER\nkey ENTER\n", [&] {
        typed("WINDOW");
        EXPECT_EQ(diap(1000, "WINDOW"), 0);
        EXPECT_EQ(item(1), " 1000") << "stored in the integer form below 10000";
        // Planted straight in the table, since the next definition sets only the count and the
        // label. It therefore survives into the second prompt as the default.
        prompt_table().field(1).value = 30523.0f;
        typed("WINDOW");
        DefinitionEnd (*keep)(int32_t) = [](int32_t) {
            prompt_table().fieldCount = 1;
            prompt_table().set_label(1, "Window for graphs (20,21,40)");
            return DefinitionEnd::Prompt;
        };
        prompter::testing::override_prompt_set("WINDOW", keep, nullptr);
        EXPECT_EQ(diap(0, "WINDOW"), 0);
        // The text has room for three digits, yet the numbers below remain exactly 30523, so they
        // come from the field's value and not from reading this text back.
        EXPECT_EQ(item(1), " 0.305E+05");
        EXPECT_EQ(ItemReal(1), 30523.0f);
        EXPECT_EQ(ItemInt(1), 30523);
    });
    EXPECT_TRUE(console->has(" Window for graphs (20,21,40) [ 0.100E+04] >"));
    EXPECT_TRUE(console->has(" Window for graphs (20,21,40) [ 0.305E+05] >"));
}

TEST_F(PromptSession, TypedAnswersKeepTheirTextAndTheNextPromptShowsTheLastAnswers) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    run("line 2*3\nline 0.5\nkey ENTER\nline 7\nline -2.5\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        EXPECT_EQ(item(1), "2*3");
        EXPECT_EQ(ItemReal(1), 6.0f);
        EXPECT_EQ(ItemInt(1), 6);
        EXPECT_EQ(item(3), "    3");
        // Adding one half and rounding down gives -2 for -2.5; rounding away from zero would give
        // -3.
        EXPECT_EQ(ItemInt(5), -2) << "halves go up";
        EXPECT_EQ(prompt_table().field(1).value, 6.0f) << "the field holds the answer";
        EXPECT_EQ(remembered().AttachMaxDistance, 0.5f);
    });
    EXPECT_TRUE(console->has(" [F1-mouse] maximum distance [ 0.100E-02] >"));
}

TEST_F(PromptSession, TypedItemsAreSkippedAndASemicolonTakesEveryDefault) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    run("line 9\nkey ENTER\nkey ENTER\n", [&] {
        typed("ATTACH 11,0.25");
        EXPECT_EQ(diap(1, "ATTACH"), 0) << "the loop starts at field 3";
        EXPECT_EQ(item(1), "11");
        EXPECT_EQ(ItemInt(3), 9);
        EXPECT_EQ(remembered().AttachMaxDistance, 0.25f) << "typed items are remembered too";

        console->writes.clear();
        // Only field 1 is typed. Field 2 falls back to the 0.25 remembered from the call before,
        // not to the initial 0.001.
        typed("ATTACH 12;");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        EXPECT_TRUE(console->writes.empty()) << "nothing is asked";
        EXPECT_EQ(item(2), " 0.250E+00");
        EXPECT_EQ(item(5), "    5");
        EXPECT_EQ(ItemInt(4), 4);
    });
}

TEST_F(PromptSession, AnAnswerWithASemicolonEndsTheQuestions) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    run("line 4\nline 5;\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        EXPECT_EQ(ItemReal(2), 5.0f);
        EXPECT_EQ(item(3), "    3");
        EXPECT_EQ(item(5), "    5");
    });
    // Counting colour 11 gives one per asked field, because the [F1-mouse] hint of field 2 is a
    // separate write in colour 12.
    int prompts = 0;
    for (const Written& w : console->writes)
        if (w.colour == 11) ++prompts;
    EXPECT_EQ(prompts, 2);
}

TEST_F(PromptSession, EscCancelsAndKeepsTheRememberedDefaults) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    // Esc comes at field 3, after two accepted answers. Those stay in the items, but the
    // remembered distance is written only when the prompt completes, so 0.7 does not reach it and
    // 0.001 remains.
    run("line 8\nline 0.7\nkey ESC\n", [&] {
        core::ItemText.set("old", 3);
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), -1);
        EXPECT_EQ(ItemInt(1), 8);
        EXPECT_EQ(ItemReal(2), 0.7f);
        EXPECT_EQ(remembered().AttachMaxDistance, 0.001f);
    });
}

TEST_F(PromptSession, RefusedAnswersAreAskedAgainUnlessASemicolonFollows) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    // The first bad name is refused at field 1, which is asked again and gets 6. The second goes
    // to field 2, where its semicolon ends the asking, so the default 0.001 is used instead of a
    // new question.
    run("line NOSUCHNAME\nline 6\nline NOSUCHNAME;\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        EXPECT_EQ(ItemInt(1), 6);
        EXPECT_EQ(item(2), " 0.100E-02") << "the default, value and text";
        EXPECT_EQ(ItemReal(2), 0.001f);
    });
    const std::string text = console->text();
    // Equal first and last positions mean at most one message. They would also be equal with none
    // at all, as both searches then return npos, so the check after this one is needed too.
    EXPECT_EQ(text.find("  Error parameter, repeat...\n"),
              text.rfind("  Error parameter, repeat...\n"))
        << "one message: the answer with a semicolon is not reported";
    EXPECT_NE(text.find("  Error parameter, repeat..."), std::string::npos);
}

TEST_F(PromptSession, TextFieldsShowTheirTextDefault) {
    prompter::testing::override_prompt_set("FILE", text_fields, nullptr);
    run("key ENTER\nkey ENTER\nline UX\nline my-file.txt\n", [&] {
        typed("FILE");
        EXPECT_EQ(diap(1, "FILE"), 0);
        EXPECT_EQ(item(1), "TEMP");
        EXPECT_EQ(ItemReal(1), 1.0f);
        EXPECT_EQ(item(2), "TEST.NOD");
        typed("FILE");
        EXPECT_EQ(diap(1, "FILE"), 0);
        EXPECT_EQ(item(1), "UX");
        EXPECT_EQ(ItemInt(1), 2);
        EXPECT_EQ(item(2).substr(2), "-file.txt") << "a free text that is no expression stays";
        EXPECT_EQ(ItemReal(2), 0.0f) << "with the field's value";
    });
    EXPECT_TRUE(console->has(" DOF [TEMP] > "));
    EXPECT_TRUE(console->has(" File name [TEST.NOD] > "));
}

TEST_F(PromptSession, FunctionKeyOnAPickFieldPicksAndAsksAgain) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    std::vector<int32_t> offered;
    // Stands in for the node pick: n comes in with a start value, which is recorded, and goes out
    // as node 17; state 1 reports a pick.
    prompter_services().NIDENT = [&](int32_t& n, int32_t& state) {
        offered.push_back(n);
        n = 17;
        state = 1;
    };
    // Keys 1 and 2 leave 12 half typed in field 2 when F1 arrives. The pick makes 17 the new
    // default and the field is asked again, so Enter takes 17. The 5 with its semicolon then
    // answers field 3 and ends the asking.
    run("line 1\nkey 1\nkey 2\nkey F1\nkey ENTER\nline 5;\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        EXPECT_EQ(ItemInt(2), 17) << "the typed 12 is dropped";
        EXPECT_EQ(item(2), "   17");
    });
    EXPECT_EQ(offered, std::vector<int32_t>{0});
    EXPECT_TRUE(console->has(" Use mouse to pick the entity (new default value)...\n"));
    EXPECT_TRUE(console->has(" [F1-mouse] maximum distance [  17] >"));
    bool hint_red = false;
    for (const Written& w : console->writes) hint_red |= w.text == " [F1-mouse]" && w.colour == 12;
    EXPECT_TRUE(hint_red);
}

TEST_F(PromptSession, TimeCurvePicksGiveTheColumnOrTheRow) {
    DefinitionEnd (*curves)(int32_t) = [](int32_t) {
        PromptTable& t = prompt_table();
        t.fieldCount = 2;
        t.define(1, "Select source curve (=2,3,...)", 2.0f);
        // Both kinds call the same TIDENT service, which gives row and column together; the kind
        // of the field decides which one becomes its default.
        t.field(1).pickKind = PickTimeCurveColumn;
        t.define(2, "Row", 1.0f);
        t.field(2).pickKind = PickTimeCurveRow;
        return DefinitionEnd::Prompt;
    };
    prompter::testing::override_prompt_set("TAIL", curves, nullptr);
    prompter_services().TIDENT = [](int32_t& row, int32_t& column, int32_t& state) {
        row = 40;
        column = 5;
        state = 1;
    };
    // F8 and the up arrow start a pick just as F1 does, so each field is picked with one key and
    // accepted with Enter.
    run("key F8\nkey ENTER\nkey UP\nkey ENTER\n", [&] {
        core::NTC = 50;
        typed("TAIL");
        EXPECT_EQ(diap(-1, "TAIL"), 0);
        EXPECT_EQ(ItemInt(1), 5);
        EXPECT_EQ(ItemInt(2), 40);
    });
}

TEST_F(PromptSession, FunctionKeyOnAFieldWithoutPickActsAsEnter) {
    prompter::testing::override_prompt_set("WINDOW", window_field, nullptr);
    // No Enter follows: the function key itself has to submit the typed 40, in place of the
    // default 21.
    run("key 4\nkey 0\nkey F1\n", [&] {
        typed("WINDOW");
        EXPECT_EQ(diap(21, "WINDOW"), 0);
        EXPECT_EQ(ItemInt(1), 40);
    });
}

TEST_F(PromptSession, ObservationMatrixGuardRefusesWithoutRows) {
    prompter::testing::override_prompt_set("TAIL", window_field, nullptr);
    run("", [&] {
        typed("TAIL");
        // With no rows the call ends before any field is asked, so no prompt is printed. The
        // second call is let through and fails for another reason, an empty script. Both return
        // -1, which is why the console text has to tell them apart.
        core::NTC = 0;
        EXPECT_EQ(diap(-1, "TAIL"), -1);
        core::NTC = 3;
        EXPECT_EQ(diap(-1, "TAIL"), -1) << "the definition runs: Esc, as no key can come";
    });
    EXPECT_EQ(console->text(), " Window for graphs (20,21,40) [  -1] >")
        << "only the second call reaches its field";
}

TEST_F(PromptSession, NamesMatchWithTrailingBlanksAndLabelsAreClearedOnEntry) {
    DefinitionEnd (*nd)(int32_t) = [](int32_t) {
        PromptTable& t = prompt_table();
        // Two fields are counted but only one label and no value is set, so what diap leaves in
        // the table from the previous set becomes visible.
        t.fieldCount = 2;
        t.set_label(1, "ND index");
        return DefinitionEnd::Prompt;
    };
    prompter::testing::override_prompt_set("ND", nd, nullptr);
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    run("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n", [&] {
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), 0);
        typed("ND");
        EXPECT_EQ(diap(1, "ND  "), 0);
        EXPECT_EQ(item(2), " 0.100E-02") << "a field without a default keeps the last value";
    });
    // The 1 and the 0.001 are values of ATTACH's first two fields. Its label and pick kind for
    // field 2 are gone, so values outlive a set while labels and hints do not.
    EXPECT_TRUE(console->has(" ND index [   1] >"));
    EXPECT_TRUE(console->has("  [ 0.100E-02] >")) << "a blank label, no pick hint";
    EXPECT_FALSE(console->has("[F1-mouse]  ["));
}

// Two extra commands that share a key: the first entry's prompts are asked, as the first
// entry's program is the one that runs (MYCOMMAND and MYCO2 asked MYCO2's and ran MYCOMMAND's).
TEST_F(PromptSession, ExtraCommandsOfTheSetupFileFirstEntryWins) {
    run("key ENTER\nkey ENTER\nkey ENTER\n", [&] {
        core::NEXTCMD = 2;
        // Both entries get the key MYC but different shapes: the first has two parameters with
        // defaults 11 and 12, the second has one with default 21. A mix-up would show in the
        // count, the labels and the values.
        for (int32_t c = 1; c <= 2; ++c) {
            core::EXTKEY.set("MYC", c);
            core::EXTITEMS(c) = 3 - c;
            for (int32_t j = 1; j <= 3 - c; ++j) {
                // Labels lie in one flat list with 46 places per command, so the first label of
                // entry 2 is at 1 + 46 = 47.
                core::EXTLABEL.set("Param " + std::to_string(c) + std::to_string(j),
                                   j + 46 * (c - 1));
                core::EXTDEF(j, c) = float(10 * c + j);
            }
        }
        typed("MYC");
        EXPECT_EQ(diap(1, "MYC"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 2);
        EXPECT_EQ(ItemInt(1), 11);
        EXPECT_EQ(ItemInt(2), 12);
        // A count beyond the table's 46 fields, as a model file might bring it, is kept inside.
        core::EXTITEMS(1) = 400;
        typed("MYC;");
        EXPECT_EQ(diap(1, "MYC"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 46);
    });
    EXPECT_TRUE(console->has(" Param 11 [  11] >"));
    EXPECT_TRUE(console->has(" Param 12 [  12] >"));
    EXPECT_FALSE(console->has("Param 21"));
}

TEST_F(PromptSession, CommandsWithoutADefinition) {
    run("key ENTER\n", [&] {
        prompt_table().fieldCount = 3;
        typed("PARDEL");
        EXPECT_EQ(diap(1, "PARDEL"), 0) << "no definition and no extra command: nothing asked";
        EXPECT_EQ(prompt_table().fieldCount, 0);
        // Overriding with two null pointers makes SOLVE a set with no definition, which is handled
        // unlike PARDEL: without typed items it prints a message and returns -1.
        prompter::testing::override_prompt_set("SOLVE", nullptr, nullptr);
        typed("SOLVE");
        EXPECT_EQ(diap(1, "SOLVE"), -1) << "a built-in set without a definition wants typed items";
        typed("SOLVE 3");
        EXPECT_EQ(diap(1, "SOLVE"), 0);
        prompter::testing::clear_overrides();
    });
    EXPECT_TRUE(console->has(" SOLVE: no prompter yet; give the parameters on the line\n"));
    EXPECT_FALSE(console->has("["));
}

TEST_F(PromptSession, ThePictureStepRunsOnlyForShownFields) {
    DefinitionEnd (*pictured)(int32_t) = [](int32_t) {
        PromptTable& t = prompt_table();
        t.fieldCount = 6;
        for (int32_t k = 1; k <= 6; ++k) t.define(k, "f" + std::to_string(k), 0.0f);
        t.field(4).pictureCode = 6;
        t.field(6).value = 20000.0f;
        t.field(6).pictureCode = 10;
        return DefinitionEnd::Prompt;
    };
    prompter::testing::override_prompt_set("RCSTUB", pictured, nullptr);
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // Items 1 to 3 come from the line, so field 4 is the first one shown. Its semicolon gives
    // fields 5 and 6 their defaults unseen, hence one picture and no limit for field 6.
    run("line 4;\n", [&] {
        typed("RCSTUB 1,2,3");
        EXPECT_EQ(diap(1, "RCSTUB"), 0);
        EXPECT_EQ(ItemReal(6), 20000.0f) << "a field taken without being shown is not limited";
    });
    EXPECT_EQ(pictures, std::vector<std::string>{"$STUBE.BMP"});
}

TEST_F(PromptSession, ADefaultChangedByItsLimitIsShownInExponentForm) {
    DefinitionEnd (*limited)(int32_t) = [](int32_t) {
        PromptTable& t = prompt_table();
        t.fieldCount = 9;
        t.define(8, "Tube outer diameter d2 [m]", 30.0f);
        t.define(9, "Tube thickness st [m]", 15.0f);
        t.field(9).pictureCode = 13;
        return DefinitionEnd::Prompt;
    };
    prompter::testing::override_prompt_set("RCSTUB", limited, nullptr);
    // The limit reads the diameter the line gives, not the field's default.
    run("key ENTER\nkey ENTER\n", [&] {
        // Eight typed items leave only field 9 to ask. 0.4 * 30 is 12, which replaces the default
        // 15.
        typed("RCSTUB 1,2,3,4,5,6,7,30");
        EXPECT_EQ(diap(1, "RCSTUB"), 0);
        EXPECT_EQ(ItemReal(9), 12.0f);
        EXPECT_EQ(item(9), "   12") << "stored in the integer form";
        typed("RCSTUB 1,2,3,4,5,6,7,8");
        EXPECT_EQ(diap(1, "RCSTUB"), 0);
        EXPECT_FLOAT_EQ(ItemReal(9), 3.2f) << "0.4 of the typed diameter 8";
    });
    EXPECT_TRUE(console->has(" Tube thickness st [m] [ 0.120E+02] >"));
    EXPECT_TRUE(console->has(" Tube thickness st [m] [ 0.320E+01] >"));
}

namespace {

// Selector in field 1; the step at field 2 records the selector it saw and, by the selector,
// redefines the fields (1), ends the asking (2), ends the call (3, status 0; 4, status -1), or
// cuts the field count below the current field (5).
std::vector<int32_t> g_selectors;

DefinitionEnd selector_set(int32_t) {
    PromptTable& t = prompt_table();
    t.fieldCount = 4;
    t.define(1, "Selector", 1.0f);
    for (int32_t k = 2; k <= 4; ++k) t.define(k, "Plain", float(k));
    return DefinitionEnd::Prompt;
}

// Runs once per call, when the loop arrives at field 2, and may change the table under the running
// loop. ISTAT is written only for selector 4; selector 3 leaves it alone, and the call then
// returns 0.
StepEnd selector_step(int32_t& ISTAT) {
    PromptTable& t = prompt_table();
    g_selectors.push_back(t.selectorValue);
    switch (t.selectorValue) {
    case 1:
        t.fieldCount = 3;
        t.define(2, "Chosen", 20.0f);
        return StepEnd::Continue;
    case 2:
        return StepEnd::EndAsking;
    case 3:
        return StepEnd::EndCall;
    case 4:
        ISTAT = -1;
        return StepEnd::EndCall;
    default:
        t.fieldCount = 1;
        return StepEnd::Continue;
    }
}

} // namespace

TEST_F(PromptSession, DependentFieldsFollowTheSelectorField) {
    prompter::testing::override_prompt_set("GMOD", selector_set, selector_step);
    g_selectors.clear();
    run("key ENTER\nkey ENTER\nkey ENTER\n" // selector 1: fields 2 and 3 of the new set
        "line 2\n"                          // selector 2: the asking ends, defaults stored
        "line 3\n"                          // 3: the call ends with status 0, nothing stored
        "line 4\n"                          // 4: the call ends with the step's -1
        "line 5\nkey ENTER\n",              // 5: field 2 is still asked once
        [&] {
            typed("GMOD");
            EXPECT_EQ(diap(1, "GMOD"), 0);
            EXPECT_EQ(prompt_table().fieldCount, 3);
            EXPECT_EQ(ItemInt(2), 20);
            EXPECT_EQ(remembered().GmodParameterIndex, 20);

            typed("GMOD");
            EXPECT_EQ(diap(1, "GMOD"), 0);
            EXPECT_EQ(remembered().ModelKindOrUnit, 2) << "an ended asking stores its defaults";

            // A marker value: if ending the call stored the answers, the 3 would overwrite the 7.
            remembered().ModelKindOrUnit = 7;
            typed("GMOD");
            EXPECT_EQ(diap(1, "GMOD"), 0);
            EXPECT_EQ(remembered().ModelKindOrUnit, 7);
            typed("GMOD");
            EXPECT_EQ(diap(1, "GMOD"), -1);
            typed("GMOD");
            EXPECT_EQ(diap(1, "GMOD"), 0);
            EXPECT_EQ(ItemInt(1), 5);
            EXPECT_EQ(ItemInt(2), 2);
        });
    EXPECT_EQ(g_selectors, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(console->has(" Chosen [  20] >"));
}

// A selector typed on the line chooses the dependent fields, not the field's default: the
// typed group's own words are the ones offered (RCROSS 1 offered the last group's).
TEST_F(PromptSession, DependentFieldsFollowTheTypedSelector) {
    prompter::testing::override_prompt_set("GMOD", selector_set, selector_step);
    g_selectors.clear();
    run("key ENTER\nkey ENTER\n", [&] {
        // The selector on the line means the loop starts at field 2, and the step there sees 2 and
        // not the default 1. Had it seen 1, the count would be 3.
        typed("GMOD 2");
        EXPECT_EQ(diap(1, "GMOD"), 0);
        EXPECT_EQ(ItemInt(1), 2) << "the typed selector stays on the line";
        EXPECT_EQ(prompt_table().fieldCount, 4) << "selector 2 ends the asking: no field 2 of 1";
        // All four items are given, so the loop does not stop at field 2 and the step adds nothing
        // to g_selectors.
        typed("GMOD 2,3,4,5");
        EXPECT_EQ(diap(1, "GMOD"), 0);
        // A semicolon skips the questions but not the step: it runs with the default selector 1,
        // and its 20 is stored instead of the plain 2.
        typed("GMOD;");
        EXPECT_EQ(diap(1, "GMOD"), 0);
        EXPECT_EQ(ItemInt(2), 20) << "the default selector 1 builds its field";
    });
    EXPECT_EQ(g_selectors, (std::vector<int32_t>{2, 1})) << "not run when the line passed it";
}

TEST_F(PromptSession, AMenuCommandDuringThePromptCancelsIt) {
    prompter::testing::override_prompt_set("ATTACH", five_fields, nullptr);
    prompter::testing::override_prompt_set("WINDOW", window_field, nullptr);
    int32_t inner = 99;
    // The 3 completes field 1, the key 4 begins an answer to field 2, and the menu entry then runs
    // within that wait. The line with 20 goes to the nested WINDOW prompt.
    run("line 3\nkey 4\nmenu Test/Run\nline 20\n", [&] {
        const int m = ws::menu_append("Test");
        ws::menu_append_item(m, "Run", [&](bool) {
            shell::shell_flags().MenuInterrupt = true;
            // The nested command needs empty items: with ATTACH's leftovers on the line, field 1
            // would count as typed and WINDOW would ask nothing.
            for (int32_t i = 1; i <= 46; ++i) core::ItemText.set("", i);
            core::ItemCount = 0;
            core::SemicolonPos = 0;
            DIAP(21, "WINDOW", inner);
            shell::shell_flags().MenuDone = true;
        });
        typed("ATTACH");
        EXPECT_EQ(diap(1, "ATTACH"), -1);
        EXPECT_EQ(remembered().AttachMaxDistance, 0.001f);
    });
    EXPECT_EQ(inner, 0);
    // A 3 here would mean that the cancelled ATTACH had put its own answer back over the nested
    // one.
    EXPECT_EQ(core::ItemInt(1), 20) << "the menu command's answer is what the items hold";
}
