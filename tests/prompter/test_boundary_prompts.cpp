// Prompt sets of DOF values and loads, inlets, walls, initial conditions, element means and the
// cartesian boxing.
#include "prompt_session.hpp"

#include "core/catalogue.hpp"
#include "prompter/model_words.hpp"

using namespace korvid;
using namespace korvid::prompter;
using namespace korvid::prompter::test;
using core::ItemInt;
using core::ItemReal;

// The DOF kind and the values pass from one command to the next through what the prompter keeps,
// so the four calls must stay in this order. The script holds six answers for NFCR (curve, kind,
// status, three values) and four for NF; the last two commands get no keys.
TEST_F(PromptSession, DofKindAndValuesPassBetweenTheNodalCommands) {
    std::vector<std::string> pictures;
    // The hook refers to a local vector, so it must not be called once the test body has ended;
    // TearDown resets the services.
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    run("line 2\nline UX\nkey ENTER\nline 10\nline 20\nline 15\n" // NFCR
        "line 4\nkey ENTER\nkey ENTER\nkey ENTER\n",              // NF
        [&] {
            core::SETCOM();
            typed("NFCR");
            EXPECT_EQ(diap(1, "NFCR"), 0);
            EXPECT_EQ(ItemInt(2), 2);
            EXPECT_EQ(item(2), "UX");
            typed("NF");
            EXPECT_EQ(diap(1, "NF"), 0);
            EXPECT_EQ(item(2), "UX");
            EXPECT_EQ(ItemReal(4), 10.0f);
            // Seven items are typed, and the semicolon leaves the rest to their defaults. Items 1
            // to 3 are surface, kind and status, so P1 stands in item 4 and P5 in item 8, the
            // first one not typed. No earlier command gave a P5, hence the 0.
            typed("NFSF 1,1,1,1,1,1,1;");
            EXPECT_EQ(diap(1, "NFSF"), 0);
            EXPECT_EQ(ItemReal(8), 0.0f) << "P5 from before";
            typed("NFCR 1,1,-1,1,2,3");
            EXPECT_EQ(diap(1, "NFCR"), 0);
        });
    // The later NFSF and NFCR add no picture: their items came with the command line.
    EXPECT_EQ(pictures, (std::vector<std::string>{"$NFCR.BMP", "$NF.BMP"}));
    EXPECT_TRUE(
        console->has(" Specify DOF or LOAD in nodes on a curve\n [F1-mouse] CR index [   1] >"));
    EXPECT_TRUE(console->has(" DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.. [TEMP] > "));
    EXPECT_TRUE(console->has(" status (<0-Boundary Condition,>0-load) [  -1] >"));
    EXPECT_TRUE(console->has(" Specify DOF or LOAD in a node\n [F1-mouse] ND index [   1] >"));
    EXPECT_TRUE(console->has(" DOF:Temp,Ux,..,Rx,..,Vx,..,Pres,Ps,Psx,.. [UX] > "));
    EXPECT_TRUE(console->has(" Value [  10] >"));
}

// The kind is held between 1 and 30: 0 is raised to 1, which has the name TEMP, 40 is lowered to
// 30, and 27 passes as it is.
TEST_F(PromptSession, DofKindIsBroughtIntoTheNamedRange) {
    struct Case {
        int32_t kept;
        const char* shown;
        int32_t stored;
    };
    const Case cases[] = {{0, "TEMP", 1}, {40, "d30", 30}, {27, "d27", 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        run("", [&] {
            core::SETCOM();
            // SetUp works once per test and run does not reset the remembered values, so each pass
            // sets the kind itself.
            remembered().CurrentDof = c.kept;
            typed("BOXTES;");
            EXPECT_EQ(diap(1, "BOXTES"), 0);
            EXPECT_EQ(ItemInt(4), c.kept) << "BOXTES offers it unchanged";
            // Set again so that NFCT starts from the raw number, whatever BOXTES has left there.
            remembered().CurrentDof = c.kept;
            typed("NFCT;");
            EXPECT_EQ(diap(1, "NFCT"), 0);
            EXPECT_EQ(item(2), c.shown);
            EXPECT_EQ(remembered().CurrentDof, c.stored) << "NFCT keeps only its clamp";
        });
    }
}

TEST_F(PromptSession, InletWallInitialConditionsAndBoxing) {
    std::vector<std::string> pictures;
    std::vector<int32_t> previews;
    prompter_services().DIAGRA = [&](std::string_view n) { pictures.emplace_back(n); };
    prompter_services().DRAWE = [&](int32_t mode) { previews.push_back(mode); };
    run("key ENTER\nkey ENTER\nkey ENTER\nkey ENTER\n", [&] {
        core::SETCOM();
        // The INLET text shows this value in exponent form, 1.5 as 0.150E+01.
        PSWALL = 1.5f;
        typed("INLET");
        EXPECT_EQ(diap(3, "INLET"), 0);
        EXPECT_EQ(ItemReal(3), 1.0f);
        typed("WALL 3,-1");
        EXPECT_EQ(diap(3, "WALL"), 0);
        remembered().FunctionIndex = 7;
        typed("INITIA;");
        EXPECT_EQ(diap(1, "INITIA"), 0);
        EXPECT_EQ(ItemInt(2), 7);
        typed("MOFE 1,2");
        EXPECT_EQ(diap(1, "MOFE"), 0);
        BOXRATIO = 0.3f;
        typed("BOX;");
        EXPECT_EQ(diap(1, "BOX"), 0);
        EXPECT_FLOAT_EQ(ItemReal(1), 0.3f);
        typed("BOXTES 1,2,3,1,2");
        EXPECT_EQ(diap(1, "BOXTES"), 0);
    });
    EXPECT_EQ(pictures, (std::vector<std::string>{"$INLET.BMP", "$BOX.BMP"}));
    // Six commands run, but DRAWE is called just once, with mode 2.
    EXPECT_EQ(previews, std::vector<int32_t>{2});
    EXPECT_TRUE(console->has(" Specify velocity profile (VX,VY,PS,PSX,PSY,OMG) at inlet nodes.\n"
                             " Laminar or uniform velocity profile. Stream function begins at "
                             "PSWALL= 0.150E+01\n"));
    EXPECT_FALSE(console->has("Stream function is system variable"));
    EXPECT_TRUE(console->has(" Assignment of initial conditions using specified function.\n"));
    EXPECT_TRUE(console->has(" selected column of EPAR (matrix of element parameters)\n"));
    EXPECT_TRUE(console->has(" Testing $BRAXEL.BIN. Range X( 0.00000E+00 0.00000E+00)  Y( "
                             "0.00000E+00 0.00000E+00)\n"));
}

// The index answered first decides how many fields remain: index, kind and status, then one value
// per point. NSFP(1) = 4 gives 3 + 4 = 7 fields and NSFP(2) = 8 gives 11; NCRP(1) = 2 gives 5 and
// NCRP(2) = 3 gives 6.
TEST_F(PromptSession, SurfacesAndCurvesDropTheValuesTheyCannotHave) {
    std::vector<int32_t> surfaces, curves;
    prompter_services().PLDSF = [&](int32_t s) { surfaces.push_back(s); };
    prompter_services().PLDCR = [&](int32_t c) { curves.push_back(c); };
    // The semicolon after each index ends the questions of that command, so six lines serve six
    // commands.
    run("line 1;\nline 2;\nline 1;\nline 2;\nline 400;\nline 3;\n", [&] {
        core::SETCOM();
        core::NSFP(1) = 4;
        core::NSFP(2) = 8;
        core::NCRP(1) = 2;
        core::NCRP(2) = 3;
        for (int32_t s : {1, 2}) {
            typed("NFSF");
            EXPECT_EQ(diap(1, "NFSF"), 0);
            EXPECT_EQ(prompt_table().fieldCount, s == 1 ? 7 : 11);
        }
        // The test sets no point count for curve 400, and its field list is not shortened: all
        // three values stay, 3 + 3 = 6.
        for (int32_t c : {1, 2, 400}) {
            typed("NFCR");
            EXPECT_EQ(diap(1, "NFCR"), 0);
            EXPECT_EQ(prompt_table().fieldCount, c == 1 ? 5 : 6) << c;
        }
        typed("MCR");
        EXPECT_EQ(diap(1, "MCR"), 0);
        EXPECT_EQ(prompt_table().fieldCount, 7);
    });
    // Each hook gets the index just answered, once per command; MCR goes through PLDCR like NFCR,
    // which adds the 3.
    EXPECT_EQ(surfaces, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(curves, (std::vector<int32_t>{1, 2, 400, 3}));
}
