// The remembered-defaults step: which items of which command become the next defaults.
#include "core/model_area.hpp"
#include "prompter/prompt_sets.hpp"
#include "prompter/prompt_table.hpp"
#include "prompter/remembered_defaults.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace korvid;
using namespace korvid::prompter;
using core::ItemInt;
using core::ItemReal;

namespace {

// Both the shared model area and the prompter state are global, so they are reset before each
// test. Without that, values stored by one test would appear as start values in the next.
struct Remembered : ::testing::Test {
    void SetUp() override {
        core::clear_area();
        prompter::testing::reset_prompter_state();
    }
    // Items 1..n with integer and real values i * 10 + 1, i + 0.25.
    static void items(int32_t n) {
        // The pattern shows which item a stored value came from and how it was read: item 3 holds
        // 31 as an integer and 3.25 as a real, so 31 and 3.25 cannot be confused.
        for (int32_t i = 1; i <= n; ++i) {
            ItemInt(i) = i * 10 + 1;
            ItemReal(i) = float(i) + 0.25f;
        }
    }
};

} // namespace

TEST_F(Remembered, SharedValuesPassFromOneCommandToAnother) {
    RememberedDefaults& m = remembered();
    items(12);
    ItemInt(1) = 5;
    store_remembered_defaults("GMOD");
    EXPECT_EQ(m.ModelKindOrUnit, 5);
    EXPECT_EQ(m.GmodParameterIndex, 21);
    EXPECT_EQ(m.GmodParameterMin, 3.25f);
    EXPECT_EQ(m.PredictionColumn, 61);
    ItemInt(1) = 7;
    ItemInt(2) = 7;
    ItemReal(4) = 2.5f;
    // The name is padded with blanks here and must still find the row of NF.
    store_remembered_defaults("NF  ");
    EXPECT_EQ(m.CurrentDof, 7);
    EXPECT_EQ(prompt_table().LoadP[1], 2.5f);
    store_remembered_defaults("PTXYZ");
    // The point takes the real values of items 2 to 4. Item 4 was overwritten above, so PointZ is
    // 2.5 and not 4.25.
    EXPECT_EQ(m.PointX, 2.25f);
    EXPECT_EQ(m.PointZ, 2.5f);
    store_remembered_defaults("nf");
    store_remembered_defaults("MPROP");
    EXPECT_EQ(m.CurrentDof, 7) << "case is kept; commands without a row store nothing";
}

TEST_F(Remembered, ConditionalRows) {
    RememberedDefaults& m = remembered();
    items(12);
    ItemInt(1) = 1;
    store_remembered_defaults("VIEW");
    EXPECT_EQ(m.ViewRotationX, 0.0f) << "axonometry is not remembered";
    ItemInt(1) = 0;
    store_remembered_defaults("VIEW");
    EXPECT_EQ(m.ViewRotationZ, 4.25f);

    store_remembered_defaults("MSF");
    EXPECT_EQ(prompt_table().DivisionsX, 0) << "no surface kind seen yet";
    // The surface kind decides which item means what. Under kind 8 the ratio is item 4 (4.25) and
    // the node count item 6 (61); under kind 6 they are item 3 (3.25) and item 4 (41).
    prompt_table().MeshSurfaceKind = 8;
    store_remembered_defaults("MSF");
    EXPECT_EQ(prompt_table().DivisionsX, 21);
    EXPECT_EQ(m.GradingRatioX, 4.25f);
    EXPECT_EQ(m.SurfaceElementNodes, 61);
    prompt_table().MeshSurfaceKind = 6;
    store_remembered_defaults("MSF");
    EXPECT_EQ(m.GradingRatioX, 3.25f);
    EXPECT_EQ(m.SurfaceElementNodes, 41);

    ItemInt(1) = 2;
    store_remembered_defaults("TCFFT");
    EXPECT_EQ(m.TcfftOperation, 2);
    EXPECT_EQ(m.ColumnX, 21);
    EXPECT_EQ(m.ColumnE, 31);
    EXPECT_EQ(m.ColumnY, 41);
    // Operation 4 has a different layout from operation 2: item 3 is still E, but item 4 is now
    // the smoothing, read as the real 4.25. ColumnY therefore keeps the 41 stored by operation 2.
    ItemInt(1) = 4;
    ItemInt(3) = 9;
    store_remembered_defaults("TCFFT");
    EXPECT_EQ(m.ColumnE, 9);
    EXPECT_EQ(m.TcfftSmoothing, 4.25f);
    EXPECT_EQ(m.ColumnY, 41);
    EXPECT_EQ(m.TcfftAssumedMixers, 1);
}

TEST_F(Remembered, WholeArraysAndTheModelTimeStep) {
    RememberedDefaults& m = remembered();
    items(19);
    store_remembered_defaults("CURDEF");
    // Item 1 is stored twice: as the integer 11 for the function index and as the real 1.25 in the
    // first array entry.
    EXPECT_EQ(m.FunctionIndex, 11);
    EXPECT_EQ(m.CurveDefinitionValues[1], 1.25f);
    EXPECT_EQ(m.CurveDefinitionValues[19], 19.25f);
    store_remembered_defaults("FOAM");
    // FOAM writes its first item straight into the model's time step, not into the remembered
    // values. The porosity matches no item, so it keeps its start value.
    EXPECT_EQ(core::DT(), 1.25f);
    EXPECT_EQ(m.FoamTimeMax, 11.25f);
    EXPECT_EQ(m.FoamFinalPorosity, 0.7f);
    store_remembered_defaults("EPIPER");
    EXPECT_EQ(prompt_table().TubeTwist, 2.25f);
    // Items 9 to 13 fill parameters 1 to 5, so item i goes to entry i - 8.
    EXPECT_EQ(m.TubeMaterialParameter[1], 9.25f);
    EXPECT_EQ(m.TubeMaterialParameter[5], 13.25f);
}

TEST_F(Remembered, StartValues) {
    const RememberedDefaults& m = remembered();
    EXPECT_EQ(m.ModelKindOrUnit, 7);
    EXPECT_EQ(m.SourceCurve, 2);
    EXPECT_EQ(m.TargetCurve, 3);
    EXPECT_EQ(m.CurveDefinitionValues[1], -1.0f);
    EXPECT_EQ(m.CurveDefinitionValues[3], 8.0f);
    EXPECT_EQ(m.CurveDefinitionValues[4], 0.0f);
    EXPECT_EQ(m.TubeMaterialParameter[1], 30523.0f);
    EXPECT_EQ(m.TubeMaterialParameter[5], -0.3172f);
}

TEST_F(Remembered, EveryRememberingCommandIsAPromptSet) {
    std::set<std::string_view> seen;
    for (std::string_view n : remembering_commands()) {
        SCOPED_TRACE(std::string(n));
        // TFL is remembered although no prompt set of that name exists.
        if (n != "TFL") {
            EXPECT_GE(find_prompt_set(n), 0);
        }
        seen.insert(n);
    }
    // The set drops repeated names, so this counts distinct commands, TFL included.
    EXPECT_EQ(seen.size(), 60u);
}
