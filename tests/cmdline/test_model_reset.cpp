/*
 * Checks what INIT, ANASET, SET3D and AXICON leave in the shared model area. A test sets words by
 * hand, makes the call and reads words back through the same accessors. The order within a test
 * matters: in the test of the analysis kinds, later calls work on tables that earlier calls
 * filled. Drawing is observed through hooks put into view_services(), which count or record their
 * calls in static variables.
 */
#include "cmdline/model_reset.hpp"

#include "core/catalogue.hpp"
#include "core/element_groups.hpp"
#include "core/model_area.hpp"
#include "core/model_words_column_comparison.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace korvid::core;
using namespace korvid::cmdline;

namespace {

class ModelReset : public ::testing::Test {
  protected:
    // The area outlives a test, so words set by one would otherwise reach the next.
    void SetUp() override { clear_area(); }
    // A hook left in place would let a later test call this one's lambda.
    void TearDown() override { view_services() = ViewServices{}; }
};

TEST_F(ModelReset, ResetKeepsTheShellPartAndTheAnalysisKind) {
    ProblemName.set("PUMP1");
    Keyword.set("SOLVE");
    NEXTCMD = 2;
    BatchRunning = kTrue;
    // From here to ColumnHeader the words belong to the model and must be cleared; the four above
    // must survive. All get values unlike the cleared ones, so either result shows.
    NE = 5;
    XND(1) = 3.0f;
    LabelCount = 4;
    ItemInt(1) = 9;
    ColumnHeader.set("old", 3);
    AnalysisKind = 3;
    INIT();
    EXPECT_EQ(ProblemName.view(), "PUMP1   ");
    EXPECT_EQ(Keyword.view(), "SOLVE ");
    EXPECT_EQ(NEXTCMD(), 2);
    EXPECT_EQ(BatchRunning(), kTrue);
    EXPECT_EQ(NE(), 0);
    EXPECT_EQ(XND(1), 0.0f);
    EXPECT_EQ(LabelCount(), 0);
    EXPECT_EQ(ItemInt(1), 0);
    EXPECT_EQ(ColumnHeader.view(3), std::string(20, ' '));
    // The kind survives and shapes the new model.
    EXPECT_EQ(AnalysisKind(), 3);
    EXPECT_EQ(NJ(), 17);
    EXPECT_EQ(JPU(2), 13);
    EXPECT_EQ(EGTAB(1, kEgEname), 13);
    EXPECT_EQ(EGTAB(1, kEgType), 1);
    // Defaults.
    EXPECT_EQ(MenuMode(), 3);
    EXPECT_EQ(IALG(1), 1);
    EXPECT_EQ(IALG(7), 15);
    EXPECT_EQ(IALG(8), 200);
    EXPECT_EQ(IALG(16), 21);
    EXPECT_EQ(getr(257), 1.0e-12f);
    EXPECT_EQ(getr(261), 2.0e-4f);
    EXPECT_EQ(getr(271), 1.0e-5f);
    EXPECT_EQ(words::KCOMP(), 2);
    EXPECT_EQ(CURGRP(3), 1);
    EXPECT_EQ(CURGRP(4), 0);
    EXPECT_EQ(CURGRP(8), 1);
    // The last element's entry shows that the fill runs to the end of the table.
    EXPECT_EQ(IEGE(kMaxElements), 1);
    EXPECT_EQ(IMPE(1), 1);
    EXPECT_EQ(RCTAB(3, 5), 200.0f);
    EXPECT_EQ(RCTAB(4, 5), 0.0f);
    EXPECT_EQ(MPTAB(2, 3), 998.0f);
    EXPECT_EQ(MPTAB(1, 20), 2.4e6f);
    EXPECT_EQ(dof_name(1), "TEMP");
}

TEST_F(ModelReset, AnalysisKinds) {
    ANASET(2);
    // LPU holds (slot - 1) * kMaxNodes, so slot 18 gives 17 * kMaxNodes. Slot 1 gives 0, which is
    // why absence is marked by -1.
    EXPECT_EQ(LPU(24), 17 * kMaxNodes);
    EXPECT_EQ(LPU(4), -1);
    EXPECT_EQ(LPU(1), 0);
    EXPECT_EQ(ProposedKind(), 13);
    ANASET(7);
    // A kind of 7 is beyond the range and is taken as 4.
    EXPECT_EQ(AnalysisKind(), 4);
    EXPECT_EQ(NJ(), 1);
    EXPECT_EQ(LPU(21), 0);
    EXPECT_EQ(LPU(1), -1);
    EXPECT_EQ(ProposedKind(), 1);
    // 0 only recomputes LPU from the JPU already there; a count from a bad file stays in bounds.
    JPU(1) = 24;
    ANASET(0);
    EXPECT_EQ(AnalysisKind(), 0);
    EXPECT_EQ(NJ(), 1);
    EXPECT_EQ(LPU(24), 0);
    EXPECT_EQ(LPU(21), -1);
    // With a count of 999 the scan passes the one slot in use and meets entries left by ANASET(2);
    // 77 is no valid kind and is skipped.
    NJ = 999;
    JPU(2) = 77;
    ANASET(-1);
    EXPECT_EQ(LPU(24), 17 * kMaxNodes); // slot 18 of the table, HT of the earlier UVP
    EXPECT_EQ(LPU(8), 2 * kMaxNodes);   // VOLT in slot 3; slot 2 holds no kind
}

TEST_F(ModelReset, ViewWords) {
    static int redraws = 0;
    redraws = 0;
    view_services().fit_and_redraw = [] { ++redraws; };
    VIEWEYE(2) = 5.0f;
    VIEWANG(1) = 90.0f;
    VIEWANG(2) = 30.0f;
    SET3D();
    EXPECT_EQ(VIEWEYE(3), 1000.0f);
    EXPECT_EQ(EYEDIST(), 1000.0f);
    EXPECT_EQ(EYECZ(), 1.0f);
    EXPECT_EQ(EYECX(), 0.0f);
    // With angles a = 90, b = 30 and c = 0 from the cleared area, word 1 is cos a = 0 and word 5
    // is sin b = 0.5. The tolerance is for the rounding of cos 90.
    EXPECT_NEAR(VIEWCS(1), 0.0f, 1e-6f);
    EXPECT_NEAR(VIEWCS(5), 0.5f, 1e-6f);
    EXPECT_NEAR(VIEWPR(2), 1.0f, 1e-6f); // cos a sin b sin c + sin a cos c
    EXPECT_NEAR(VIEWPR(3), 0.0f, 1e-6f); // cos b cos a
    EXPECT_EQ(redraws, 1);
}

TEST_F(ModelReset, AxisIconStaysInsideTheRange) {
    auto plain = [](float x, float y, float, float& px, float& py, float& d) {
        px = x;
        py = y;
        d = 0.0f;
    };
    // A range of zero width still gets axes of length 0.15 * 0.001.
    AxisIcon z = axis_icon(0.0f, 0.0f, 0.0f, 0.0f, plain);
    EXPECT_FLOAT_EQ(z.x[1] - z.x[0], 0.00015f);
    EXPECT_FLOAT_EQ(z.y[3] - z.y[2], 0.00015f);
    // The icon ends at the upper bound of the range and extends back from it.
    EXPECT_EQ(z.x[1], 0.0f);
    // Drawn through the hooks: three letters and one path of six points in colour 13.
    static std::vector<float> xs;
    static int letters = 0, colour = 0;
    xs.clear();
    letters = 0;
    view_services().plot_range = [](int32_t view, float& a, float& b, float& c, float& d) {
        a = -10.0f, b = 10.0f, c = 5.0f, d = 15.0f;
        return view == 1;
    };
    view_services().rot = plain;
    view_services().text = [](float, float, std::string_view, int32_t) { ++letters; };
    view_services().polyline = [](int32_t n, const float* x, const float*, int32_t c) {
        xs.assign(x, x + n);
        colour = c;
    };
    AXICON();
    ASSERT_EQ(xs.size(), 6u);
    EXPECT_EQ(letters, 3);
    EXPECT_EQ(colour, 13);
    // The range is 20 wide, so an axis is 0.15 * 20 = 3 long.
    EXPECT_EQ(xs[1] - xs[0], 3.0f);
    AxisIcon icon = axis_icon(-10.0f, 10.0f, 5.0f, 15.0f, plain);
    for (int i = 0; i < 6; ++i) {
        EXPECT_GE(icon.y[i], 5.0f);
        EXPECT_LE(icon.y[i], 15.0f);
    }
}

} // namespace
