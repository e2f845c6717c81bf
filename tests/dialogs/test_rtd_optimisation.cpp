// The optimisation parameter dialog: what it shows of the tables, what OK stores back, what
// Cancel leaves, and the fields whose values do not fit.
#include "test_rtd_fixture.hpp"

#include "rtd/compartment_model.hpp"
#include "rtd/mop.hpp"

#include <gtest/gtest.h>

using namespace rtd_test;
namespace rtd = korvid::rtd;

namespace {

constexpr int kWordA = 41, kWordB = 42, kWordC = 43; // user scalars A, B, C

// Three entries: a real bound to A, an integer bound to B, a real bound to C with equal limits
// and no relaxation factor; two column pairs; the stimulus model with 20 iterations.
void table() {
    core::clear_area();
    rtd::NP = 3;
    core::ParamText.set("Mean residence time", 1);
    core::ParamName.set("TMEAN", 1);
    rtd::PTYPE(1) = 1;
    rtd::PLOC(1) = kWordA;
    core::setr(kWordA, 1.23456f);
    rtd::PMIN(1) = 0.0123456f;
    rtd::PMAX(1) = 100.0f;
    rtd::RELAX(1) = 0.5f;
    rtd::REGR(1) = 2;
    rtd::PTYPE(2) = 2;
    rtd::PLOC(2) = kWordB;
    core::seti(kWordB, 7);
    rtd::PMIN(2) = 1.0f;
    rtd::PMAX(2) = 50.0f;
    rtd::RELAX(2) = 1.0f;
    rtd::PTYPE(3) = 1;
    rtd::PLOC(3) = kWordC;
    core::setr(kWordC, 2.0f);
    rtd::PMIN(3) = 5.0f;
    rtd::PMAX(3) = 5.0f;
    rtd::RELAX(3) = 0.0f;
    rtd::KCOMP = 2;
    rtd::IROW1 = 1;
    rtd::IROW2 = 100;
    rtd::NCOMP = 2;
    const int32_t pairs[] = {2, 3, 4, 5, 3, 6, 7, 8, 9};
    for (int k = 0; k < 9; ++k) rtd::ICOMP(k + 1) = pairs[k];
    core::ItemInt(1) = 1;
    core::ItemInt(2) = 20;
    for (int c = 1; c <= 10; ++c) core::MOP(1, c) = float(c);
}

int32_t run(std::string_view script, Shown* shown = nullptr, const std::vector<int>& ids = {}) {
    int32_t status = 99;
    Shown s = run_with(script, 123, ids, [&] { dlg::DPARAM(status); });
    if (shown) *shown = s;
    return status;
}

} // namespace

TEST(RtdOptimisationDialog, TemplateIsSound) {
    dlg::register_rtd_dialogs();
    for (int id : {107, 109, 112, 120, 123, 165}) {
        const auto t = rd::dialog_template(id);
        ASSERT_TRUE(t) << id;
        const auto faults = rd::check_template(*t);
        EXPECT_TRUE(faults.empty()) << id << ": " << (faults.empty() ? "" : faults[0]);
    }
}

TEST(RtdOptimisationDialog, ShowsTheTablesAndOkStoresWhatIsShown) {
    table();
    Shown s;
    EXPECT_EQ(run("dialog enter", &s,
                  {1576, 1577, 1578, 1579, 1580, 1581, 1582, 1583, 1591, 1592, 1593, 2063, 2049,
                   2050, 2051, 2052, 2053, 1690, 1691, 1692, 1597, 1598, 2046, 2062, 2058}),
              0);
    EXPECT_EQ(s.at(1576), "Mean residence time");
    EXPECT_EQ(s.at(1577), "TMEAN");
    EXPECT_EQ(s.at(1578), " 0.1235E+01");
    EXPECT_EQ(s.at(1579), " 0.123E-01");
    EXPECT_EQ(s.at(1580), " 0.100E+03");
    EXPECT_EQ(s.at(1581), " 0.500");
    EXPECT_EQ(s.at(1582), " 2");
    EXPECT_EQ(s.at(1583), "    7"); // integer entry, right-aligned in 5
    EXPECT_EQ(s.at(1591), " 0.000E+00");
    EXPECT_EQ(s.at(1592), " 0.100E+01");
    EXPECT_EQ(s.at(1593), " 1.000");
    EXPECT_EQ(s.at(2063), "RTD model: STIMULUS response.");
    EXPECT_EQ(s.at(2049), "Model1"); // column 2
    EXPECT_EQ(s.at(2050), "Data2");  // column 3: pair 2's label written after pair 1's
    EXPECT_EQ(s.at(2051), "Weight1");
    EXPECT_EQ(s.at(2052), "Model2");
    EXPECT_EQ(s.at(2053), "Weight2");
    EXPECT_FALSE(s.enabled.at(1690));
    EXPECT_FALSE(s.enabled.at(1691));
    EXPECT_FALSE(s.enabled.at(1692));
    EXPECT_EQ(s.at(1597), " 2");
    EXPECT_EQ(s.at(1598), "      1");
    EXPECT_EQ(s.at(2046), " 20");
    EXPECT_EQ(s.at(2062), "  2");
    EXPECT_EQ(s.at(2058).substr(0, 24), "   0.100E+01   0.200E+01");

    // Reals come back rounded to the digits shown.
    EXPECT_FLOAT_EQ(core::getr(kWordA), 1.235f);
    EXPECT_FLOAT_EQ(rtd::PMIN(1), 0.0123f);
    EXPECT_EQ(core::geti(kWordB), 7);
    EXPECT_EQ(rtd::PMIN(3), 0.0f);
    EXPECT_EQ(rtd::PMAX(3), 1.0f);
    EXPECT_EQ(rtd::RELAX(3), 1.0f);
    EXPECT_EQ(rtd::NCOMP(), 2);
    EXPECT_EQ(rtd::ICOMP(7), 7); // pair 3 not taken back
}

TEST(RtdOptimisationDialog, CancelKeepsAllButTheMendedLimits) {
    table();
    EXPECT_EQ(run("dialog 1578=9; 1582=5; 2046=50; 1597=1; esc"), -1);
    EXPECT_FLOAT_EQ(core::getr(kWordA), 1.23456f);
    EXPECT_EQ(rtd::REGR(1), 2);
    EXPECT_EQ(core::ItemInt(2), 20);
    EXPECT_EQ(rtd::KCOMP(), 2);
    EXPECT_EQ(rtd::PMIN(3), 0.0f); // the opening's adjustments stay
    EXPECT_EQ(rtd::PMAX(3), 1.0f);
    EXPECT_EQ(rtd::RELAX(3), 1.0f);
    EXPECT_EQ(run(""), -1); // no answer: cancelled
}

TEST(RtdOptimisationDialog, OkTakesEditedFieldsWithoutChecks) {
    table();
    EXPECT_EQ(run("dialog 1578=; 1583=12.7; 1582=3; 1584=9; 1585=2; 2062=3; 2046=50; "
                  "1598=0; 1599=-4; 1600=10; 1601=x; press 1"),
              0);
    EXPECT_EQ(core::getr(kWordA), 0.0f); // a cleared real
    EXPECT_EQ(core::geti(kWordB), 12);   // an integer stops at the dot
    EXPECT_EQ(rtd::REGR(1), 3);
    EXPECT_EQ(rtd::PMIN(2), 9.0f); // above the maximum: stored as typed
    EXPECT_EQ(rtd::PMAX(2), 2.0f);
    EXPECT_EQ(rtd::NCOMP(), 3);
    EXPECT_EQ(rtd::ICOMP(1), 10);
    EXPECT_EQ(rtd::ICOMP(2), 0);
    EXPECT_EQ(rtd::ICOMP(7), 7); // pair 3 keeps its stored columns
    EXPECT_EQ(core::ItemInt(2), 50);
    EXPECT_EQ(rtd::IROW1(), 0);
    EXPECT_EQ(rtd::IROW2(), -4);
}

TEST(RtdOptimisationDialog, RowsBeyondFifteenAndAnEmptyTable) {
    table();
    rtd::NP = 20;
    for (int i = 4; i <= 20; ++i) {
        rtd::PTYPE(i) = 1;
        rtd::PLOC(i) = kWordC;
        rtd::PMIN(i) = 3.0f;
        rtd::PMAX(i) = 3.0f;
    }
    EXPECT_EQ(run("dialog 1673=4; enter"), 0); // row 15's value
    EXPECT_EQ(core::getr(kWordC), 4.0f);
    EXPECT_EQ(rtd::PMAX(15), 1.0f);
    EXPECT_EQ(rtd::PMIN(16), 3.0f);
    EXPECT_EQ(rtd::PMAX(20), 3.0f);

    table();
    rtd::NP = 0;
    EXPECT_EQ(run("dialog 1597=5; enter"), 0);
    EXPECT_EQ(rtd::KCOMP(), 5);
    EXPECT_EQ(core::getr(kWordA), 1.23456f);
}

TEST(RtdOptimisationDialog, ModelTextByKind) {
    table();
    core::ItemInt(1) = 5;
    Shown s;
    run("dialog esc", &s, {2063});
    EXPECT_EQ(s.at(2063), "Model defined as a batch-file [] opened on a unit= 5");
    core::ItemInt(1) = 0;
    run("dialog esc", &s, {2063});
    EXPECT_EQ(s.at(2063), "RTD model: IMPULSE response.");
}

// A value too wide for its field shows asterisks; OK without touching it keeps the value, where
// reading the asterisks back would have stored 0.
TEST(RtdOptimisationDialog, UntouchedOverflowKeepsItsValue) {
    table();
    core::seti(kWordB, 123456);
    core::ItemInt(2) = 5000;
    rtd::REGR(2) = 100;
    Shown s;
    EXPECT_EQ(run("dialog enter", &s, {1583, 2046, 1587}), 0);
    EXPECT_EQ(s.at(1583), "*****");
    EXPECT_EQ(s.at(2046), "***");
    EXPECT_EQ(core::geti(kWordB), 123456);
    EXPECT_EQ(core::ItemInt(2), 5000);
    EXPECT_EQ(rtd::REGR(2), 100);
    EXPECT_EQ(run("dialog 1583=*****1; enter"), 0); // typed over: read as typed
    EXPECT_EQ(core::geti(kWordB), 0);
}
