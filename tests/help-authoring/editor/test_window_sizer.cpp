// Tests of the Window Sizer and its opener.
#include "help-authoring/windows/window_sizer.hpp"

#include "helpauth_fixture.hpp"
#include "link_dialogs_test_app.hpp"

#include <QKeyEvent>
#include <QPushButton>

using namespace korvid::quendel;

namespace {

// The four strings play the edit fields that the opener reads and, on OK, writes back. The fresh
// program folder receives error.log, so a test can read what was reported.
struct SizerTest : ::testing::Test {
    ProgramState st;
    std::string left = "40", top = "40", width = "600", height = "440";
    void SetUp() override {
        linkdlg_test::ensureApp();
        st.commandLine = "quendelhelp /c x"; // errors are logged, not shown
        st.programFolder = helpauth_test::makeTempFolder();
    }
};

} // namespace

// The margins can be worked out from the table: at 1024 by 768 a half starts at 512 or 384 and is
// 40 smaller than that, 472 by 344. Full width is 1024 - 40 = 984, full height 768 - 60 = 708. An
// odd width is halved downwards: 1365 gives 682, and 642 wide.
TEST(WindowSizerPlaces, QuickSizingTable) {
    struct Case {
        QuickSize b;
        int32_t w, h, left, top, width, height;
    } cases[] = {
        {QuickSize::Topleft, 1024, 768, 20, 20, 472, 344},
        {QuickSize::Bottomleft, 1024, 768, 20, 384, 472, 344},
        {QuickSize::Topright, 1024, 768, 512, 20, 472, 344},
        {QuickSize::Bottomright, 1024, 768, 512, 384, 472, 344},
        {QuickSize::Left, 1024, 768, 20, 20, 472, 708},
        {QuickSize::Right, 1024, 768, 512, 20, 472, 708},
        {QuickSize::Top, 1024, 768, 20, 20, 984, 344},
        {QuickSize::Bottom, 1024, 768, 20, 384, 984, 344},
        {QuickSize::Topright, 1365, 768, 682, 20, 642, 344},
    };
    for (const Case& c : cases) {
        const HelpWindowPlace p = quickSizePlace(c.b, c.w, c.h);
        EXPECT_EQ(p.left, c.left) << int(c.b);
        EXPECT_EQ(p.top, c.top) << int(c.b);
        EXPECT_EQ(p.width, c.width) << int(c.b);
        EXPECT_EQ(p.height, c.height) << int(c.b);
    }
}

TEST_F(SizerTest, OkWritesThePlaceBackCancelKeepsTheFields) {
    {
        // The inner block ends the sizer's life before the event list is checked, as its
        // destruction writes the last entry.
        TForm7 sizer(st);
        // A fixed screen size makes quick sizing give the table's numbers whatever display the
        // test runs on.
        sizer.screenW = 1024;
        sizer.screenH = 768;
        // Opened clamped: 150 at least, 0 at most negative.
        width = "100";
        left = "-5";
        // The lambda takes the place of running the dialog: it sees the window already placed, and
        // its return value decides whether the fields are written.
        butWindowSizerClick(st, sizer, left, top, width, height, [](QDialog& d) {
            const HelpWindowPlace p = static_cast<TForm7&>(d).place();
            EXPECT_EQ(p.left, 0);
            EXPECT_EQ(p.width, 150);
            return int(QDialog::Accepted);
        });
        // OK writes back the clamped values, so "-5" and "100" are replaced although nobody moved
        // the window.
        EXPECT_EQ(left, "0");
        EXPECT_EQ(width, "150");
        EXPECT_EQ(top, "40");
        EXPECT_EQ(height, "440");

        // A quick-sizing click moves the window, OK takes it.
        butWindowSizerClick(st, sizer, left, top, width, height, [&](QDialog&) {
            sizer.quickButton(QuickSize::Bottomright)->click();
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(left + " " + top + " " + width + " " + height, "512 384 472 344");

        // Quick sizing followed by Cancel leaves the fields alone.
        butWindowSizerClick(st, sizer, left, top, width, height, [&](QDialog&) {
            // Top would give 20 20 984 344; after Cancel the fields must still hold the earlier
            // place.
            sizer.quickSize(QuickSize::Top);
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(left + " " + top + " " + width + " " + height, "512 384 472 344");

        // A window moved off the top left edge gives 0 there.
        butWindowSizerClick(st, sizer, left, top, width, height, [&](QDialog&) {
            sizer.move(-30, -12);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(left + " " + top, "0 0");

        int context = 0;
        sizer.showHelp = [&](int c) { context = c; };
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the context can be checked at once.
        QApplication::sendEvent(&sizer, &f1);
        EXPECT_EQ(context, 40);
    }
    ASSERT_GE(st.eventList.size(), 2u);
    EXPECT_EQ(st.eventList.front(), "Form7 - 'Window Sizer' is being created");
    EXPECT_EQ(st.eventList.back(), "Destroying Form7 - 'Window Sizer' window");
}

TEST_F(SizerTest, FieldThatIsNoNumberIsReportedAndNothingShown) {
    TForm7 sizer(st);
    // The letter o makes the text no number. The opener must stop before it runs the dialog, and
    // leave the four fields as typed, the faulty one included.
    top = "4o";
    bool shown = false;
    butWindowSizerClick(st, sizer, left, top, width, height, [&](QDialog&) {
        shown = true;
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(shown);
    EXPECT_EQ(left + " " + top + " " + width + " " + height, "40 4o 600 440");
    EXPECT_NE(helpauth_test::slurp(st.programFolder + "/error.log")
                  .find("Last error: '4o' is not a valid integer value\r\n"),
              std::string::npos);
}
