// Prompt sets of the meshing commands and their shared remembered answers.
#include "prompt_session.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

// The run script feeds the prompts in order, so one extra or missing entry shifts every later
// answer. "key ENTER" takes the offered value, "line x" answers x, and a trailing ";" also takes
// the offered values of the remaining fields. What MCR was told must then turn up as defaults of
// MCR2 and of a later MCR.
TEST_F(PromptSession, CurveMeshingAnswersComeBackInTheOtherCommands) {
    std::vector<int32_t> previews;
    prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
    // The first MCR uses five entries for fields 1 to 5, and the ";" after 4 settles the rest.
    // MCR2 is typed with three items, so its single answer goes to field 4.
    run("key ENTER\nline 12\nline 2.5\nline 3\nline 4;\n" // MCR
        "line 2;\n"                                       // MCR2 field 4
        "key ENTER\n",                                    // MCR with six items: field 7
        [&] {
            typed("MCR");
            EXPECT_EQ(diap(5, "MCR"), 0);
            EXPECT_EQ(ItemInt(2), 12);
            typed("MCR2 5,6,12");
            EXPECT_EQ(diap(5, "MCR2"), 0);
            EXPECT_EQ(ItemInt(4), 2);
            EXPECT_EQ(ItemInt(5), 1) << "the kept group from before the answer";
            EXPECT_EQ(ItemInt(6), 4) << "MCR's RC group for the pipes";
            EXPECT_EQ(ItemInt(7), 4);
            typed("MCR 1,12,2.5,3,4,0");
            EXPECT_EQ(diap(5, "MCR"), 0);
            typed("MCR4 7;");
            EXPECT_EQ(diap(7, "MCR4"), 0);
            EXPECT_EQ(ItemInt(2), 8);
            EXPECT_EQ(ItemInt(3), 2);
            typed("MCR;");
            EXPECT_EQ(diap(5, "MCR"), 0);
            EXPECT_EQ(ItemReal(3), 2.5f);
            EXPECT_EQ(ItemInt(4), 3);
            // Items 3 and 4 return as 2.5 and 3, but item 5 was given as 4 both at the prompt and
            // on the typed line and still goes back to 0.
            EXPECT_EQ(ItemInt(5), 0) << "MCR itself always offers 0";
        });
    // Five commands give five previews: a line closed by ";", such as MCR4 7;, draws its preview
    // too although it asks nothing.
    EXPECT_EQ(previews, (std::vector<int32_t>{2, 2, 2, 2, 2}));
    EXPECT_TRUE(console->has(" Nx [   1] >")) << "the kept division count starts at 0";
    EXPECT_TRUE(console->has(" Mesh pair of curves by HEAT-Exchanger elements (pairs of PIPE "
                             "elements\n as well as 4-nodal conectivity elements will be "
                             "created).\n Mprop group-pipe1"));
    EXPECT_TRUE(console->has(" CR step [   1] >"));
}

// MRG asks in VOSKAM's item order and keeps the element form, smoothing, attractivity and
// control; MCT keeps only its element node count, whatever the line holds beyond its fields.
TEST_F(PromptSession, ElementNodeCountOfRegionMeshes) {
    std::vector<std::string> pictures;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("", [&] {
        typed("MRG;");
        EXPECT_EQ(diap(1, "MRG"), 0);
        // Entry k - 1 is the default of field k. These are the start values, so this MRG; has to
        // come before the typed MRG line, which changes what is remembered.
        const std::vector<float> offered{1, 12, 12, 3, 0, 50, 0, 2.0f, 1.0f};
        for (int32_t k = 1; k <= 9; ++k) EXPECT_EQ(ItemReal(k), offered[size_t(k - 1)]) << k;
        // All nine items are typed, so nothing is asked and the script can stay empty. Of these,
        // items 4, 6, 8 and 9 return in the next MRG, while the 8 by 9 grid falls back to 12.
        typed("MRG 1,8,9,6,0,40,0,1.5,1.05");
        EXPECT_EQ(diap(1, "MRG"), 0);
        typed("MRG;");
        EXPECT_EQ(diap(1, "MRG"), 0);
        EXPECT_EQ(ItemInt(2), 12) << "the grid is not kept";
        EXPECT_EQ(ItemInt(4), 6);
        EXPECT_EQ(ItemInt(6), 40);
        EXPECT_EQ(ItemReal(8), 1.5f);
        EXPECT_EQ(ItemReal(9), 1.05f);
        core::NPT = 9;
        typed("MPT 1,9,1,3;");
        EXPECT_EQ(diap(1, "MPT"), 0);
        // The 7 in item 6 and the zeros in items 8 and 9 stand where MRG has its smoothing,
        // attractivity and control. If MCT stored them, the next MRG; would offer them instead of
        // 40, 1.5 and 1.05.
        typed("MCT 1,30,30,6,0,7,0,0,0;");
        EXPECT_EQ(diap(1, "MCT"), 0);
        EXPECT_EQ(ItemInt(4), 6) << "MPT does not keep its answer";
        typed("MRG;");
        EXPECT_EQ(diap(1, "MRG"), 0);
        EXPECT_EQ(ItemInt(6), 40) << "MCT has no smoothing to keep";
        EXPECT_EQ(ItemReal(8), 1.5f);
        EXPECT_EQ(ItemReal(9), 1.05f);
        typed("MND;");
        EXPECT_EQ(diap(1, "MND"), 0);
        EXPECT_EQ(ItemInt(2), 0) << "no nodes";
        typed("MVL;");
        EXPECT_EQ(diap(3, "MVL"), 0);
        // Item 1 takes the key handed to diap, here 3.
        EXPECT_EQ(ItemInt(1), 3);
        EXPECT_EQ(ItemInt(8), 8);
    });
    // Four MRG prompts and one MCT prompt show their pictures, in that order. MPT, MND and MVL add
    // none.
    EXPECT_EQ(pictures, (std::vector<std::string>{"$MRG.BMP", "$MRG.BMP", "$MRG.BMP", "$MCT.BMP",
                                                  "$MRG.BMP"}));
}

TEST_F(PromptSession, SurfaceMeshingLeavesItsFieldsToTheSurface) {
    std::vector<int32_t> previews;
    prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
    run("key ENTER\n", [&] {
        // The value is put in the table before the command. With no surface defined, MSF 3
        // installs no fields of its own, so ENTER accepts this 7.
        prompt_table().field(2).value = 7.0f;
        typed("MSF 3");
        EXPECT_EQ(diap(3, "MSF"), 0);
        EXPECT_EQ(ItemInt(2), 7) << "no surface: the value left";
        typed("MSF 3,4");
        EXPECT_EQ(diap(3, "MSF"), 0);
    });
    // MSF 3 has field 2 left to ask and draws once. MSF 3,4 has both items, so it neither asks nor
    // draws.
    EXPECT_EQ(previews, std::vector<int32_t>{3});
    EXPECT_TRUE(console->has(" Mesh selected surface (triagles or quadrilaterals)\n  [   7] >"));
}

TEST_F(PromptSession, SurfaceMeshFieldsSuitTheSurface) {
    std::vector<int32_t> previews;
    prompter_services().PLDSF = [&](int32_t s) { previews.push_back(s); };
    // The four MSF commands use the script as follows: surface 2 with defaults, surface 1 with
    // defaults, surface 1 left by ESC in field 2, and surface 3 with defaults.
    run("line 2;\nline 1;\nline 1\nkey ESC\nline 3;\n", [&] {
        // Surface 1: quadrilateral on keypoints 1-4; surface 2: triangle; surface 3: no kind.
        core::NSF = 3;
        core::NSFP(1) = 4;
        core::NSFP(2) = 3;
        for (int32_t k = 1; k <= 4; ++k) core::ISF(k, 1) = k;
        // Curve 2 is stored as 3-2 against side 2, which runs 2-3. Curve 3 is stored as 3-4, while
        // the X direction on that side runs 4-3. A grading ratio has to be inverted when its curve
        // runs the other way, or the mesh would be graded towards the wrong end.
        const int32_t ends[3][2] = {{1, 2}, {3, 2}, {3, 4}}; // sides 1, 2 (reversed), 3 (reversed)
        const int32_t divisions[3] = {10, 5, 12};
        const float ratios[3] = {2.0f, 3.0f, 4.0f};
        core::NCR = 3;
        for (int32_t c = 1; c <= 3; ++c) {
            core::NCRP(c) = 2;
            core::ICR(1, c) = ends[c - 1][0];
            core::ICR(2, c) = ends[c - 1][1];
            core::NCRDIV(c) = divisions[c - 1];
            core::CRGRAD(c) = ratios[c - 1];
        }
        typed("MSF");
        EXPECT_EQ(diap(1, "MSF"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 5) << "a triangle";
        EXPECT_EQ(ItemInt(2), 1);
        EXPECT_EQ(ItemInt(4), 4);

        typed("MSF");
        EXPECT_EQ(diap(1, "MSF"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 7);
        // Curves 1 and 3 lie on opposite sides and both give the X divisions, 10 and 12, and the
        // later one wins. Its ratio 4 becomes 1/4 = 0.25 because it is reversed, and curve 2's
        // ratio 3 becomes 1/3 in the same way.
        EXPECT_EQ(ItemInt(2), 12) << "side 3 overrides side 1";
        EXPECT_EQ(ItemInt(3), 5);
        EXPECT_FLOAT_EQ(ItemReal(4), 0.25f);
        EXPECT_FLOAT_EQ(ItemReal(5), 1.0f / 3.0f);
        EXPECT_EQ(remembered().SurfaceElementNodes, 4);

        // With no divisions on curve 3, the X values fall back to curve 1: 10 divisions and ratio
        // 2, not inverted. They are set as soon as the surface is answered, so the ESC in field 2
        // comes too late to prevent it.
        core::NCRDIV(3) = 0;
        typed("MSF");
        EXPECT_EQ(diap(1, "MSF"), -1);
        EXPECT_EQ(prompt_table().DivisionsX, 10) << "set even though the prompt was left";
        EXPECT_FLOAT_EQ(remembered().GradingRatioX, 2.0f);

        prompt_table().field(2).value = 9.0f;
        typed("MSF");
        EXPECT_EQ(diap(1, "MSF"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 2) << "a surface of no kind installs nothing";
        EXPECT_EQ(prompt_table().MeshSurfaceKind, 0);
    });
    // PLDSF receives the surface number answered in field 1, also for the prompt that was then
    // left by ESC.
    EXPECT_EQ(previews, (std::vector<int32_t>{2, 1, 1, 3}));
    EXPECT_TRUE(console->has(" Nx [  10] >"));
}
