// Prompt sets of user functions and tables, function values, contours, curve meshing and
// integrals.
#include "prompt_session.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

TEST_F(PromptSession, FunctionIndexIsSharedAndPicturesFollowTheFields) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    // FUNDEF completes with 5 and 2*XX, then is cancelled after 6. Index 5 therefore stays
    // remembered and both integral commands offer it.
    run("line 5\nline 2*XX\nline 6\nkey ESC\nkey ENTER\nkey ENTER\n", [&] {
        typed("FUNDEF");
        EXPECT_EQ(diap(1, "FUNDEF"), 0);
        EXPECT_EQ(item(2), "2*XX");
        typed("FUNDEF");
        EXPECT_EQ(diap(1, "FUNDEF"), -1);
        core::NE = 250;
        typed("INTEL 3;");
        EXPECT_EQ(diap(1, "INTEL"), 0);
        EXPECT_EQ(ItemInt(2), 5) << "the index of the completed prompt, not of the cancelled one";
        EXPECT_EQ(ItemInt(4), 250);
        typed("INTGSF");
        EXPECT_EQ(diap(1, "INTGSF"), 0);
        EXPECT_EQ(ItemInt(2), 5);
        EXPECT_EQ(remembered().FunctionIndex, 5) << "integrals do not change it";
    });
    // Two pictures per FUNDEF call, one for each field shown, including the cancelled call; the
    // integral prompts add none.
    EXPECT_EQ(pictures,
              (std::vector<std::string>{"$IFUN.BMP", "$FUNDEF.BMP", "$IFUN.BMP", "$FUNDEF.BMP"}));
    EXPECT_TRUE(console->has(" Index of Function (-10:50) [   5] >"));
    EXPECT_TRUE(console->has(" Integrate selected function on a surface. Resultwill be in the "
                             "variable INTEGRAL.\n"));
}

TEST_F(PromptSession, TablePointsFollowTheirCount) {
    struct Case {
        const char* points;
        int32_t count;
    };
    // Three fixed fields are followed by two per point: 3 points give 3 + 2 * 3 = 9 fields. One
    // point is treated as 2, giving 7; 12 is cut to 8, giving 19; and 0 also gives the full 19.
    const Case cases[] = {{"3", 9}, {"1", 7}, {"12", 19}, {"0", 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        std::string script = "key ENTER\nkey ENTER\nline " + std::string(c.points) + "\n";
        // Fields from 4 on get ten times their number, so field 9 holds 90 and a shifted value
        // would show.
        for (int i = 4; i <= c.count; ++i) script += "line " + std::to_string(i * 10) + "\n";
        // The previous case left its table remembered; without this reset its values would be
        // offered in place of the 0 and 8 checked below.
        prompter::testing::reset_prompter_state();
        run(script, [&] {
            typed("CURDEF");
            EXPECT_EQ(diap(1, "CURDEF"), 0);
            EXPECT_EQ(prompt_table().fieldCount, c.count);
            EXPECT_EQ(item(3), c.points) << "passed on as typed";
            EXPECT_EQ(ItemReal(c.count), float(c.count * 10));
        });
        EXPECT_TRUE(console->has(" 0-time,1-x,2-y,3-z,4-temp,5-ux [   0] >"));
        EXPECT_TRUE(console->has(" No of points (max 8) [   8] >"));
    }
    // The completed table is offered next time, all 19 values whatever the count.
    EXPECT_EQ(remembered().CurveDefinitionValues[3], 0.0f);
    // The last case fills all 19 fields, the last one with 190.
    EXPECT_EQ(remembered().CurveDefinitionValues[19], 190.0f);
}

TEST_F(PromptSession, VariableNameAndCurveMeshing) {
    run("key ENTER\nkey ENTER\n", [&] {
        typed("FUNVAL");
        EXPECT_EQ(diap(0, "FUNVAL"), 0);
        EXPECT_EQ(item(1), "A");
        EXPECT_EQ(ItemInt(2), 1);
        typed("CRN;");
        EXPECT_EQ(diap(4, "CRN"), 0);
        EXPECT_EQ(ItemInt(1), 4);
        EXPECT_EQ(ItemInt(2), 5);
        EXPECT_EQ(ItemInt(3), 1);
        // The table still holds the last set after diap returns, so the pick kind can be read
        // here.
        EXPECT_EQ(prompt_table().field(1).pickKind, int32_t(PickCurve));
    });
    EXPECT_TRUE(console->has(" Variable [A] > "));
    EXPECT_TRUE(console->has(" Predefine parameters for meshing on a curve\n"));
}
