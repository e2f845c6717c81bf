// The Page Organizer window: buttons reach the list logic, OK keeps and the close box undoes.
#include "helpauth_fixture.hpp"

#include "help-authoring/windows/page_organizer_window.hpp"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace korvid::quendel;

namespace {

void ensureApp() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test_helpauthoring";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // never destroyed, like the other window tests' application
}

// Clicks the buttons with these captions in the modal dialog once it is shown.
void clickLater(std::vector<QString> captions) {
    QTimer::singleShot(0, [captions] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        for (const QString& c : captions) {
            if (c == "close") {
                d->close();
                continue;
            }
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == c) b->click();
        }
    });
}

} // namespace

TEST(PageOrganizerWindow, OkKeepsHeadingCloseBoxUndoes) {
    ensureApp();
    ProgramState st;
    st.project.createPage();
    clickLater({"H&eading", "&Right", "&OK"});
    EXPECT_TRUE(showPageOrganizer(st, nullptr));
    ASSERT_EQ(st.project.organizer.size(), 3u);
    EXPECT_EQ(st.project.organizer[0].text, "New Heading"); // above the focused first page
    EXPECT_EQ(st.project.organizer[0].level, 1);
    EXPECT_EQ(st.lastStatus[3], "Modified");

    st.setModified(false);
    clickLater({"&Right", "close"});
    showPageOrganizer(st, nullptr);
    EXPECT_EQ(st.project.organizer[0].level, 1);
    EXPECT_FALSE(st.project.projectModified);
}

// Ctrl+Up while a button has the focus moves the selected page up as in the list; after OK the
// status bar names the topic id of the active page's new place.
TEST(PageOrganizerWindow, CtrlUpOnAButtonMovesAndTheStatusBarFollows) {
    ensureApp();
    ProgramState st;
    for (int i = 0; i < 2; ++i) st.project.createPage();
    for (int i = 0; i < 3; ++i) st.project.pages[size_t(i)].header = "P" + std::to_string(i + 1);
    st.project.activePage = 2;
    st.showPageCharacters();
    ASSERT_EQ(st.lastStatus[1], "QDX_contents0003");
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        auto* list = d->findChild<QListWidget*>("lbox");
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(2);
        auto* up = d->findChild<QPushButton*>("BitButMoveUp");
        up->setFocus();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
        QApplication::sendEvent(up, &key);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "&OK") b->click();
    });
    EXPECT_TRUE(showPageOrganizer(st, nullptr));
    EXPECT_EQ(st.project.pages[1].header, "P3");
    EXPECT_EQ(st.project.activePage, 1);
    EXPECT_EQ(st.lastStatus[1], "QDX_contents0002");
}
