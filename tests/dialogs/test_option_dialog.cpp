// The option dialog driven by scripted answers: fields shown in their formats, stored and
// recorded on OK, nothing on Cancel.
#include "dialog_fixture.hpp"

using namespace dialog_test;

namespace {

void small_settings() {
    for (const dlg::OptionSetting& s : dlg::kOptionSettings)
        if (s.real)
            core::setr(s.word, 0.0f);
        else
            core::seti(s.word, 1);
    core::setr(252, 9.81f);       // GX
    core::setr(257, 1.2345E-06f); // PIVOT
    core::seti(206, 1);           // UPW, which the dialog leaves alone
}

} // namespace

TEST_F(PanelTest, OptionOkWithoutEditingStoresAsShownAndRecordsOneLine) {
    small_settings();
    const Shown s = run(
        "dialog press 1\n", dlg::kOptionDialog, [] { dlg::DOPTION(0); }, {1000, 1013, 1002, 1}, {},
        png("dialog-101"));
    EXPECT_EQ(s.text_of(1000), "   9.810");
    EXPECT_EQ(s.text_of(1013), " 0.123E-05");
    EXPECT_EQ(s.text_of(1002), "    1");
    EXPECT_EQ(s.text_of(1), "OK record");
    EXPECT_FLOAT_EQ(core::getr(257), 1.23E-06f); // rounded to its display format
    EXPECT_FLOAT_EQ(core::getr(252), 9.81f);
    EXPECT_EQ(core::geti(206), 1);
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "OPTION 9.810,0,0,1,0,1,1,1,0.123E-05,0,0.0,0,0.0,0,1,1,1,0.0,0.0,1,1,1,1,"
                        "1,1,1,1");
    EXPECT_EQ(core::Keyword.trimmed(), "OPTION");
    EXPECT_EQ(core::ItemCount(), 27);
}

TEST_F(PanelTest, OptionCancelChangesNothing) {
    small_settings();
    run("dialog 1000=5; 1052=3; esc\n", dlg::kOptionDialog, [] { dlg::DOPTION(0); }, {});
    EXPECT_FLOAT_EQ(core::getr(252), 9.81f);
    EXPECT_EQ(core::geti(216), 1);
    EXPECT_TRUE(session().empty());
}

TEST_F(PanelTest, OptionBlankAndExpressionBoxes) {
    small_settings();
    run("dialog 1000=\"\"; 1001=1/2; 1052=abc; press 1\n", dlg::kOptionDialog,
        [] { dlg::DOPTION(0); }, {});
    EXPECT_FLOAT_EQ(core::getr(252), 0.0f); // blank: 0
    EXPECT_FLOAT_EQ(core::getr(253), 1.0f); // the number the text begins with
    EXPECT_EQ(core::geti(216), 0);          // not a number: 0
    const auto lines = session();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 14), "OPTION ,1/2,0,");
    EXPECT_EQ(lines[0].substr(lines[0].size() - 5), "1,abc");
}

TEST_F(PanelTest, OptionValueBeyondItsFormatSurvivesAnUneditedOk) {
    small_settings();
    core::setr(258, 12345.5f); // RELFAKT: too wide for F8.3
    core::seti(208, 123456);   // elimination threshold: too wide for I5
    const Shown s =
        run("dialog press 1\n", dlg::kOptionDialog, [] { dlg::DOPTION(0); }, {1011, 1010});
    EXPECT_EQ(s.text_of(1011), " 0.123E+05");
    EXPECT_EQ(s.text_of(1010), "     123456");
    EXPECT_FLOAT_EQ(core::getr(258), 12300.0f);
    EXPECT_EQ(core::geti(208), 123456);
}

TEST_F(PanelTest, OptionItemThatWouldSplitOnReplayIsRefusedWhole) {
    small_settings();
    run("dialog 1000=1,5; press 1\n", dlg::kOptionDialog, [] { dlg::DOPTION(0); }, {});
    EXPECT_FLOAT_EQ(core::getr(252), 9.81f);
    EXPECT_TRUE(session().empty());
    // A comma inside parentheses stays one item and is recorded.
    run("dialog 1000=max(1,5); press 1\n", dlg::kOptionDialog, [] { dlg::DOPTION(0); }, {});
    ASSERT_EQ(session().size(), 1u);
}
