// The main window over the page model: menu table, tabs, editing, page commands, batch mode.
#include "helpauth_fixture.hpp"
#include "qt_app.hpp"

#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/editor/startup.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_file.hpp"
#include "help-authoring/windows/bitmap_windows.hpp"
#include "help-authoring/windows/column_menu.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/find_dialogs.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/program_options_window.hpp"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include <map>

using namespace korvid::quendel;
using helpauth_test::slurp;

namespace {

using helpauth_test::app;

// Shared setup for the window tests: a two-page project in st and a MainWindow built over it. The
// window works on st itself, so a test can change one side and look for the effect on the other.
// st is declared before w because the window must not outlive the state it refers to.
struct WindowTest : ::testing::Test {
    ProgramState st;
    std::unique_ptr<MainWindow> w;
    void SetUp() override {
        // Qt needs its application object before any widget is made, so this comes first, ahead of
        // the window built below.
        app();
        // Windows the commands open are cancelled unless a test answers them.
        linkDialogRunner() = [](QDialog&) { return 0; };
        // A fresh project already holds one page; this adds the second. Page 1 gets only a header
        // and page 2 only a text and the popup mark, so a test can tell the two apart after a
        // delete or a switch.
        st.project.createPage();
        st.project.pages[0].header = "Intro";
        st.project.pages[1].text = "a\r\nb";
        st.project.pages[1].popup = true;
        // The window builds its tabs from the model as it stands here, so the pages are filled
        // first. Pages added to the model later need rebuildFromModel() before they show.
        w = std::make_unique<MainWindow>(st, WindowPlace{}, ViewOptions{});
        st.allWindowsCreated = true;
    }
    void TearDown() override {
        // The window goes while the test's own dialog runner is still installed and st is still
        // alive.
        w.reset();
        // The runner is one object for the whole test program, not part of the fixture. Left on
        // the cancelling version, it would also answer the dialogs of tests that run after this
        // one.
        linkDialogRunner() = [](QDialog& d) { return d.exec(); };
    }
};

} // namespace

// The menus that the program's documents part with separator lines ("-" here), item by item;
// the other menus have none. A separator never starts or ends a menu or follows another.
TEST_F(WindowTest, MenusStandInTheirDocumentedGroups) {
    const std::map<QString, QStringList> documented = {
        {"&File",
         {"&Open...",
          "&Make Help File (Compile)",
          "&Run Project Help File",
          "&Copy Project Help File To...",
          "&New Project",
          "Save &As...",
          "&Save",
          "-",
          "Show Log &File...",
          "Show Topic &IDs etc...",
          "Show Topic I&Ds etc. (sorted)...",
          "Sho&w Project Stats...",
          "-",
          "Show Unused &Bitmaps...",
          "Check If Bitmaps &Exist...",
          "Bitmap Information &List...",
          "Check &Topic IDs...",
          "Show &Unused Popup Pages...",
          "-",
          "E&xit"}},
        {"&Edit",
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "-", "N&ew Page", "&Delete Page", "-",
          "&Selected Lines To Pages"}},
        {"Fo&rmat",
         {"&Bold",
          "&Italic",
          "&Underline",
          "Comm&ent",
          "&Text Color...",
          "-",
          "Align &Left",
          "Align &Center",
          "Align &Right",
          "-",
          "C&onvert To Hex Codes",
          "Mark End Of &Header",
          "&Add Backslashes",
          "&Non-breaking Space",
          "&Paragraph Code",
          "Change Ca&se",
          "-",
          "Remove &Formatting",
          "-",
          "&Make Popup Page"}},
        {"&Help",
         {"How To Get Starte&d, Step-By-Step", "Important &Functions, Read This Too!",
          "&Keyboard Shortcuts", "-", "&Help", "Help &Contents", "Help &Index",
          "&Search Help Index...", "Hex &Values", "-", "&What's New?", "-", "&Go To Home Page",
          "&E-mail Author", "-", "&About Quendel..."}},
    };
    for (QAction* m : w->menuBar()->actions()) {
        // These two are filled from the state, with recent projects and with one item a page, so
        // they have no fixed list to compare with.
        if (m->text() == "Recent &Projects" || m->text() == "&Go To Page") continue;
        SCOPED_TRACE(m->text().toStdString());
        QStringList items;
        for (QAction* a : m->menu()->actions()) items << (a->isSeparator() ? "-" : a->text());
        const auto it = documented.find(m->text());
        if (it != documented.end()) EXPECT_EQ(items, it->second);
        // Stops here on an empty menu, since front() and back() below need at least one item.
        ASSERT_FALSE(items.isEmpty());
        EXPECT_NE(items.front(), "-");
        EXPECT_NE(items.back(), "-");
        // Joining with "|" turns two neighbouring separators into "-|-", so one search finds a
        // doubled separator anywhere in the menu.
        EXPECT_FALSE(items.join("|").contains("-|-"));
        // A menu missing from the table, such as &Search or &Tools, must hold no separator at all.
        if (it == documented.end()) EXPECT_FALSE(items.contains("-"));
    }
}

// Walks the window's own menu table and compares every captioned row with the action built from
// it, so a new row is covered without a change here.
TEST_F(WindowTest, MenuTableReachesTheBuiltCommands) {
    QStringList menus;
    for (QAction* m : w->menuBar()->actions()) menus << m->text();
    EXPECT_EQ(menus, (QStringList{"&File", "Recent &Projects", "&Edit", "Fo&rmat", "&Search",
                                  "&Go To Page", "&Tools", "&Options", "&Help"}));
    for (const MenuRow& r : w->menuTable()) {
        // Both fields are pointers, and a null in either skips the row. An item that merely has no
        // key needs an empty string as its shortcut to be checked here; an empty string gives an
        // empty QKeySequence, which equals that of an action without one.
        if (!r.caption || !r.shortcut) continue; // the Go To Page menu and the bullet submenu
        QAction* a = w->findAction(r.caption);
        ASSERT_NE(a, nullptr) << r.caption;
        // Every item reaches a command; Repeat Snippet waits for a first snippet, and Mark End
        // Of Header is hidden.
        EXPECT_TRUE(bool(r.run)) << r.caption;
        const QString c = r.caption;
        // Compares for equality rather than only looking for enabled items, so the test also fails
        // if one of the two exceptions is enabled at the start.
        EXPECT_EQ(a->isEnabled(), c != "Repeat &Snippet" && c != "Mark End Of &Header")
            << c.toStdString();
        EXPECT_EQ(a->isVisible(), c != "Mark End Of &Header") << c.toStdString();
        EXPECT_EQ(a->shortcut(), QKeySequence(r.shortcut)) << r.caption;
    }
    // The loop above can only check rows that are in the table. These captions are spelled out so
    // that the main commands are looked up whatever the table holds.
    for (const char* c : {"&Open...", "&Make Help File (Compile)", "&Save", "Save &As...",
                          "&New Project", "N&ew Page", "&Delete Page", "&Make Popup Page"})
        EXPECT_TRUE(w->findAction(c)->isEnabled()) << c;
}

TEST_F(WindowTest, TabsShowThePagesAndEditsReachTheModel) {
    auto* tabs = w->pageControl();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Pg 1");
    EXPECT_EQ(w->pageTitle(0)->text(), "Intro");
    // The length limits sit on the edit fields themselves, so longer typing is cut off before it
    // reaches the model.
    EXPECT_EQ(w->pageTitle(0)->maxLength(), 127);
    EXPECT_EQ(w->pageKeywords(0)->maxLength(), 255);
    // The model keeps CR LF line ends while the editor holds a single LF, so the window converts
    // in both directions.
    EXPECT_EQ(w->pageMemo(1)->toPlainText(), "a\nb");
    // Filling the editors while the window is built also changes their text; that must not count
    // as an edit by the user.
    EXPECT_FALSE(st.project.projectModified);

    tabs->setCurrentIndex(1);
    // Tab indexes and the model count from 0, the event list and the captions from 1: index 1 is
    // logged as page #2.
    EXPECT_EQ(st.eventList.back(), "Browsing - showing page #2");
    w->pageMemo(1)->setPlainText("x\ny");
    EXPECT_EQ(st.project.pages[1].text, "x\r\ny");
    EXPECT_TRUE(st.project.projectModified);
    EXPECT_EQ(w->statusPanel(3)->text(), "Modified");
    // The count is of the model's text, not the editor's: "x\r\ny" is 4 characters, where the
    // editor holds 3.
    EXPECT_EQ(w->statusPanel(2)->text().toStdString(), "4");
    EXPECT_EQ(w->statusPanel(1)->text().toStdString(), "QDX_contents0002");
    w->pageKeywords(0)->setText("k1;k2");
    EXPECT_EQ(st.project.pages[0].keywords, "k1;k2");

    // The selection is kept as an offset into the CR LF text.
    QTextCursor c = w->pageMemo(1)->textCursor();
    // Position 3 is set first and becomes the anchor; moving to 2 with KeepAnchor leaves the caret
    // before it, so "y" is selected backwards.
    c.setPosition(3);
    c.setPosition(2, QTextCursor::KeepAnchor);
    w->pageMemo(1)->setTextCursor(c);
    // Brings the editors' state, the selection included, into the model. The checks below read the
    // model, so they have to come after it.
    w->pullEditors();
    EXPECT_EQ(st.project.activePage, 1);
    // One line break lies before the selection and adds one to each offset: the anchor 3 becomes 4
    // and the caret 2 becomes 3. selStart is the anchor and selLength is caret minus anchor, 3 - 4
    // = -1, so the sign keeps the direction.
    EXPECT_EQ(st.project.selStart, 4);
    EXPECT_EQ(st.project.selLength, -1);
}

TEST_F(WindowTest, PageCommandsFromTheMenu) {
    w->findAction("N&ew Page")->trigger();
    // The new page comes in as the third tab and is made current, which the popup command below
    // relies on: it acts on the current page.
    EXPECT_EQ(w->pageControl()->count(), 3);
    EXPECT_EQ(w->pageControl()->currentIndex(), 2);
    EXPECT_EQ(w->statusPanel(3)->text(), "Modified");
    w->findAction("&Make Popup Page")->trigger();
    EXPECT_TRUE(st.project.pages[2].popup);
    w->pageControl()->setCurrentIndex(0);
    w->findAction("&Delete Page")->trigger();
    EXPECT_EQ(w->pageControl()->count(), 2);
    // With the first page gone the second moves up to index 0. It never had a header, so the title
    // is empty, and its text shows that the right page was removed.
    EXPECT_EQ(w->pageTitle(0)->text(), "");
    EXPECT_EQ(w->pageMemo(0)->toPlainText(), "a\nb");
    w->helpFileTitleEdit()->setText("Title");
    EXPECT_EQ(st.project.helpFileTitle, "Title");
}

TEST_F(WindowTest, SelectedLinesToPagesReplacesTheSelection) {
    // Answers Ok to whatever the command asks, so no message box can hold up the test.
    st.ui.message = [](const std::string&, const std::string&, MsgIcon, MsgButtons) {
        return MsgAnswer::Ok;
    };
    w->pageControl()->setCurrentIndex(1);
    QPlainTextEdit* e = w->pageMemo(1);
    // The blank line and the spaces around the names are there on purpose: the blank line must
    // make no page, and the spaces must be trimmed from the headers yet stay in the text.
    e->setPlainText("see:\n  Intro  \n\n  Setup  \nend");
    QTextCursor c = e->textCursor();
    c.setPosition(5);
    // Position 5 is just after "see:" and its line break. "end" starts at 26, so the selection
    // stops at 25, before the line break that ends the Setup line. The first and last lines stay
    // outside it and must come through unchanged.
    c.setPosition(int(e->toPlainText().indexOf("end")) - 1, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    w->findAction("&Selected Lines To Pages")->trigger();
    // Two pages from the fixture plus one for each non-blank line, Intro and Setup. The assertion
    // also guards the indexes 2 and 3 used below.
    ASSERT_EQ(w->pageControl()->count(), 4);
    EXPECT_EQ(st.project.pages[2].header, "Intro");
    EXPECT_EQ(st.project.pages[3].header, "Setup");
    // Each name becomes a jump to the page just made for it, pages 3 and 4, with the line's spaces
    // left outside the tag and the blank line kept.
    EXPECT_EQ(st.project.pages[1].text, "see:\r\n  <jump=QDX_contents0003>Intro</jump>  \r\n\r\n  "
                                        "<jump=QDX_contents0004>Setup</jump>  \r\nend");
    EXPECT_EQ(w->pageTitle(3)->text(), "Setup");
}

TEST_F(WindowTest, EditorKeysAndEditingEvents) {
    QPlainTextEdit* e = w->pageMemo(0);
    // The events go straight to the editor with sendEvent, which needs no focus and returns only
    // when they are handled. Ctrl+Tab must change the page here and not type a tab into the text.
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(e, &next);
    EXPECT_EQ(w->pageControl()->currentIndex(), 1);
    // Qt reports Tab with Shift held as Key_Backtab, so going back arrives as a different key. It
    // is sent to the second page's editor, which is the current one by now.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(w->pageMemo(1), &back);
    EXPECT_EQ(w->pageControl()->currentIndex(), 0);
    // The keypad modifier marks the 2 as coming from the number pad; with Ctrl it inserts a bullet
    // picture's tag at the caret.
    QKeyEvent bullet(QEvent::KeyPress, Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier);
    QApplication::sendEvent(e, &bullet);
    EXPECT_EQ(st.project.pages[0].text, "<bullet.bmp>");
    EXPECT_EQ(st.lastEditedPage, 0);
    size_t edits = 0;
    e->insertPlainText("x");
    // Each comparison adds 0 or 1. The bullet above already logged the first edit of page 1, so
    // the typed "x" must leave the count at one.
    for (const auto& l : st.eventList) edits += l == "Editing page 1";
    EXPECT_EQ(edits, 1u); // editing the same page again adds no event
}

TEST_F(WindowTest, FormattingCommandsOnTheSelection) {
    QPlainTextEdit* e = w->pageMemo(0);
    e->setPlainText("one two");
    QTextCursor c = e->textCursor();
    c.setPosition(7);
    c.setPosition(4, QTextCursor::KeepAnchor); // "two", selected backwards
    e->setTextCursor(c);
    w->findAction("&Bold")->trigger();
    // The tags go around the selection, and the selection stays on the word alone. "<b>" moves
    // "two" from 4 to 7, so the backward selection now has its caret at 7 and its anchor at 10.
    EXPECT_EQ(e->toPlainText(), "one <b>two</b>");
    EXPECT_EQ(e->textCursor().selectedText(), "two");
    EXPECT_EQ(e->textCursor().position(), 7); // still running backwards
    c = e->textCursor();
    c.clearSelection();
    c.setPosition(0);
    e->setTextCursor(c);
    // With nothing selected the command inserts an empty pair of tags and puts the caret between
    // them, at 3, right after "<c>". The paragraph code that follows depends on that place.
    w->findAction("Align &Center")->trigger();
    EXPECT_EQ(e->toPlainText(), "<c></c>one <b>two</b>");
    EXPECT_EQ(e->textCursor().position(), 3);
    w->findAction("&Paragraph Code")->trigger();
    EXPECT_EQ(e->toPlainText(), "<c><p></c>one <b>two</b>");
    st.ui.message = [](const std::string&, const std::string&, MsgIcon, MsgButtons) {
        return MsgAnswer::Ok;
    };
    e->textCursor().clearSelection();
    w->findAction("Remove &Formatting")->trigger();
    EXPECT_EQ(e->toPlainText(), "one two");
    // Opening and closing tags count one by one: <c>, <p>, </c>, <b> and </b> make five.
    EXPECT_EQ(w->statusPanel(0)->text().toStdString(), " Removed 5 formatting codes.");
    e->undo();
    EXPECT_EQ(e->toPlainText(), "<c><p></c>one <b>two</b>"); // one undo step
    // The mark is set in the model behind the window's back, so the menu item still has its old
    // caption until the menu is about to open.
    st.project.pages[0].popup = true;
    QMenu* format = qobject_cast<QMenu*>(w->findAction("&Bold")->associatedObjects().first());
    // Stands in for opening the menu: the signal is where the window brings the items up to date,
    // and emitting it needs no popup on the screen.
    emit format->aboutToShow();
    EXPECT_TRUE(w->findAction("&Make Normal Page") != nullptr);
    // The same action answers to both captions: a lookup by the original one still finds it after
    // its text has changed, so tests and callers can hold on to the table's caption.
    EXPECT_EQ(w->findAction("&Make Popup Page")->text(), "&Make Normal Page");
}

TEST_F(WindowTest, EditorPopupJumpsAndAddsKeywords) {
    QPlainTextEdit* e = w->pageMemo(0);
    e->setPlainText("go <jump=QDX_contents0002>there</jump>");
    QTextCursor c = e->textCursor();
    // Position 12 falls inside the ID, which runs from 9 to 25. Building the popup widens the
    // caret to the whole ID, and both the jump and the keyword command work from that selection.
    c.setPosition(12);
    e->setTextCursor(c);
    QMenu* m = w->editorPopup(e);
    ASSERT_FALSE(m->actions().isEmpty());
    EXPECT_EQ(m->actions().first()->text(), "Jump To Pag&e 2");
    EXPECT_EQ(e->textCursor().selectedText(), "QDX_contents0002");
    QAction* add = nullptr;
    // The caption ends in a space, and the comparison is exact, so the space has to stay in the
    // string.
    for (QAction* a : m->actions())
        if (a->text() == "A&dd To Keywords ") add = a;
    ASSERT_NE(add, nullptr);
    // A popup's command runs once the menu is closed and gone: the commands that run the event
    // loop (these two pause and repaint) never find their menu deleted under them.
    QPointer<QMenu> menu(m);
    // Triggering only queues the command. The check right below sees the keywords still unchanged;
    // the work happens at processEvents() further down.
    add->trigger();
    EXPECT_NE(st.project.pages[0].keywords, "QDX_contents0002") << "ran inside the menu's event";
    m->actions().first()->trigger();
    m->close(); // deleted on closing, as the click that picked the item leaves it
    // Deferred deletions are not carried out by a plain processEvents() call made outside an event
    // loop, so they are sent by hand. This removes the menu while both commands are still waiting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    // Now the two commands run in the order they were triggered: the ID is added to page 1's
    // keywords, then the window jumps to page 2.
    QApplication::processEvents();
    EXPECT_EQ(st.project.pages[0].keywords, "QDX_contents0002");
    EXPECT_EQ(w->pageControl()->currentIndex(), 1);
    EXPECT_EQ(w->statusPanel(0)->text().toStdString(), " Jumped from page 1 to page 2");
}

TEST_F(WindowTest, InsertCommands) {
    QPlainTextEdit* e = w->pageMemo(0);
    e->setPlainText("word");
    e->selectAll();
    // The selected word serves twice, as the link's keyword and as the text shown.
    w->findAction("&Make ALink")->trigger();
    EXPECT_EQ(e->toPlainText(), "<alink=word>word</alink>");
    std::string asked;
    // Keeps the latest message in asked, so each refusal below can be read straight after its
    // command.
    st.ui.message = [&](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
        asked = t;
        return MsgAnswer::Ok;
    };
    std::string typed = "Kiwi";
    // Plays the input box: it hands back the current value of typed, and true stands for OK.
    // Changing typed between the triggers is how the test enters another word.
    st.ui.inputText = [&](const std::string&, const std::string&, std::string& v) {
        v = typed;
        return true;
    };
    w->findAction("Insert T&arget...")->trigger();
    EXPECT_EQ(e->toPlainText(), "<alink=word>word</alink><target>Kiwi</target>");
    // Differs from the target already in the text only in its capital letter, and is refused all
    // the same, so targets are compared without regard to case.
    typed = "kiwi";
    w->findAction("Insert T&arget...")->trigger();
    EXPECT_EQ(asked, "The word(s) 'kiwi' are already being used as a target!");
    // The "=" is among the characters that the tag syntax keeps out of target names, so this is
    // refused for its spelling and not as a duplicate.
    typed = "a=b";
    w->findAction("Insert T&arget...")->trigger();
    EXPECT_EQ(asked, "These 7 characters are not allowed\r\nin targets: # = + @ * % !");
    // The submenu's row in the menu table is not one with both a caption and a shortcut, so its
    // action is found by walking the menu bar to &Tools.
    QAction* bullets = nullptr;
    for (QAction* m : w->menuBar()->actions())
        if (m->text() == "&Tools")
            for (QAction* a : m->menu()->actions())
                if (a->text() == "Insert Bu&llet") bullets = a;
    ASSERT_NE(bullets, nullptr);
    // Checked with an assertion because the eighth entry is used by index below.
    ASSERT_EQ(bullets->menu()->actions().size(), 8);
    EXPECT_EQ(bullets->menu()->actions()[7]->shortcut(), QKeySequence("Ctrl+8"));
    bullets->menu()->actions()[7]->trigger();
    EXPECT_TRUE(st.project.pages[0].text.find("<shortcut.bmp>") != std::string::npos);
}

TEST_F(WindowTest, ColourButtonsInsertTags) {
    QPlainTextEdit* e = w->pageMemo(0);
    e->setPlainText("word");
    e->selectAll();
    QWidget* b3 = w->colourButton(3);
    // Only the release is sent, since the button acts on it. Ctrl held at that moment adds the "b"
    // after the colour number 3.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                   Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(b3, &up);
    EXPECT_EQ(e->toPlainText(), "<color=3b>word</color>");
    // The word stays selected inside its new tags, so another command can follow on the same text.
    EXPECT_EQ(e->textCursor().selectedText(), "word");
    EXPECT_EQ(b3->toolTip().toStdString().substr(0, 5), " (3) ");
    // The caller owns this menu. It is deleted before the waiting events are processed, so the
    // copy command must not depend on its menu still being there.
    QMenu* m = w->statusPopup();
    m->actions().first()->trigger();
    delete m;
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), w->statusPanel(1)->text());
}

// A first start opens 620 x 440, and every text colour button stands whole in it: where the
// panel is lower than the wide column takes, the buttons close up. A size the settings file gives
// is kept as it is, and a taller window spreads them again.
TEST_F(WindowTest, TheFirstWindowShowsEveryTextColourButton) {
    for (const int height : {440, 700}) {
        SCOPED_TRACE(height);
        WindowPlace place;
        // Marks the height as one from the settings file. The 440 run leaves it unset, which makes
        // that window a first start.
        place.sized = height != 440;
        place.height = height;
        MainWindow m(st, place, ViewOptions{});
        m.show();
        // The layout places the buttons while events are processed; reading their positions before
        // this would give places not yet settled.
        QApplication::processEvents();
        EXPECT_EQ(m.size(), QSize(620, height));
        QWidget* b1 = m.colourButton(1);
        QWidget* b16 = m.colourButton(16);
        // The button's own coordinates are relative to its panel, so it is mapped to the window
        // before it is compared with the central area.
        const QRect inWindow(b16->mapTo(&m, QPoint(0, 0)), b16->size());
        EXPECT_TRUE(QRect(m.centralWidget()->mapTo(&m, QPoint(0, 0)), m.centralWidget()->size())
                        .contains(inWindow))
            << inWindow.bottom() << " in a window " << m.height() << " high";
        // A child is clipped by its parent, so lying inside the central area is not enough: the
        // button must also fit in the panel that holds it.
        EXPECT_TRUE(QRect(QPoint(0, 0), b16->parentWidget()->size()).contains(b16->geometry()));
        // Sixteen buttons have 15 steps between them: 15 x 17 = 255 pixels in the low window and
        // 15 x 19 = 285 in the tall one.
        EXPECT_EQ(b16->y() - b1->y(), 15 * (height == 440 ? 17 : 19));
    }
}

// A batch run, which nobody watches, lays no page out: a long line (laid out again for every
// row it wraps into) and a long project (a tab and an editor a page) would cost it more than the
// build. The page stays whole in the model, the build's source. Interactively the editor wraps.
TEST(BatchEditors, ABatchRunLaysOutNoPageAndAWindowWrapsLongLines) {
    app();
    for (const bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "batch" : "interactive");
        ProgramState st;
        // The "/c" on the command line is what makes this a batch run, so it is set before the
        // window is built and decides whether to make editors.
        st.commandLine = batch ? "quendelhelp /c /x/p.qdz" : "quendelhelp";
        // A single line without a break or a space. Even the shorter one is far too wide for a
        // window of 640 pixels, so it has to wrap.
        const std::string text(batch ? 200000 : 5000, 'a');
        st.project.pages[0].text = text;
        st.project.createPage();
        MainWindow m(st, WindowPlace{}, ViewOptions{});
        m.resize(640, 480);
        m.show();
        QApplication::processEvents();
        // With no editors there is nothing to bring back, and the call must then leave the model's
        // text alone and not empty it.
        m.pullEditors();
        EXPECT_EQ(st.project.pages[0].text, text);
        if (batch) {
            EXPECT_EQ(m.pageControl()->count(), 0);
            EXPECT_EQ(m.pageMemo(0), nullptr);
            continue;
        }
        ASSERT_EQ(m.pageControl()->count(), 2);
        QPlainTextEdit* e = m.pageMemo(0);
        ASSERT_NE(e, nullptr);
        // A plain text editor lays out its blocks only when needed. Asking for the block's
        // rectangle forces the layout, so that the line count read below is a real one.
        const QTextBlock b = e->document()->firstBlock();
        (void)e->document()->documentLayout()->blockBoundingRect(b);
        ASSERT_NE(b.layout(), nullptr);
        EXPECT_GT(b.layout()->lineCount(), 1);
    }
}

TEST_F(WindowTest, ReportsInTheLogWindow) {
    std::string caption;
    // The window hands its log dialog to this function, so the test can read the caption without a
    // dialog waiting to be closed.
    w->setLogShown([&](QDialog& d) { caption = d.windowTitle().toStdString(); });
    w->findAction("Sho&w Project Stats...")->trigger();
    EXPECT_EQ(caption, " Project Stats");
    EXPECT_NE(w->lastLogText().find("PROJECT STATS"), std::string::npos);
    std::string asked;
    st.ui.message = [&](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
        asked = t;
        return MsgAnswer::Ok;
    };
    // The fixture's project was never opened from a file or saved to one, so this report ends in a
    // message and not in the log window.
    w->findAction("Show Topic &IDs etc...")->trigger();
    EXPECT_EQ(asked, "No project file. Open a project and try again.");
}

TEST_F(WindowTest, FindReplaceAndBookmarks) {
    std::string asked;
    st.ui.message = [&](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
        asked = t;
        return MsgAnswer::Ok;
    };
    QPlainTextEdit* e = w->pageMemo(0);
    e->setPlainText("cat dog cat Cat");
    w->findAction("&Replace...")->trigger();
    // The argument picks the dialog: true for the one that replaces, false for the one that only
    // finds.
    FindDialog* r = w->findDialog(true);
    r->findText()->setText("cat");
    r->replaceText()->setText("cow");
    // With the case matched, the last word "Cat" must stay, which leaves two replacements out of
    // three look-alikes.
    r->matchCase()->setChecked(true);
    r->replaceAllButton()->click();
    EXPECT_EQ(e->toPlainText(), "cow dog cow Cat");
    EXPECT_EQ(asked, "2 occurences of 'cat' replaced with 'cow'");
    w->findAction("&Find...")->trigger();
    FindDialog* f = w->findDialog(false);
    f->findText()->setText("dog");
    f->findNextButton()->click();
    EXPECT_EQ(e->textCursor().selectedText(), "dog");
    // The caret stands at 7, behind the only "dog". The search runs on to the end and does not
    // start again from the top, so it reports nothing found and leaves the selection as it was.
    w->findAction("Find &Next")->trigger();
    EXPECT_EQ(asked, "'dog' wasn't found.");
    w->findAction("Set Bookmark &Here")->trigger();
    // A forward find leaves the caret at the hit's end: the bookmark is the caret's place.
    EXPECT_EQ(w->statusPanel(0)->text().toStdString(), " Bookmarked page 1 at character # 8");
    // Moves to the other page first, so that the jump back to the bookmark has to change the page
    // as well as show the place.
    w->pageControl()->setCurrentIndex(1);
    w->findAction("&Go To Bookmark")->trigger();
    EXPECT_EQ(w->pageControl()->currentIndex(), 0);
    EXPECT_EQ(w->pageMemo(0)->textCursor().selectedText(), "dog");
}

TEST_F(WindowTest, ViewOptionsAndCompressionLevel) {
    ViewOptions stored;
    stored.hideTopToolbar = true;
    stored.removeCtrlAltShortcuts = true;
    // A second window over the same state, because the view options are taken in when a window is
    // built and the fixture's window had the defaults.
    MainWindow v(st, WindowPlace{}, stored);
    // isVisible() is false for every child of a window that is not shown, so the toolbar checks
    // below mean something only after this.
    v.show();
    EXPECT_TRUE(v.findAction("Hide &Top Toolbar")->isChecked());
    EXPECT_FALSE(v.findChild<QWidget*>("PanelTop")->isVisible());
    EXPECT_TRUE(v.findChild<QWidget*>("PanelSubToolbar")->isVisible());
    EXPECT_TRUE(
        v.findAction("Sho&w Project Stats...")->shortcut().isEmpty()); // Ctrl+Alt+W stripped
    // Only the Ctrl+Alt keys are taken away; a plain Ctrl key has to survive the option.
    EXPECT_EQ(v.findAction("&Bold")->shortcut(), QKeySequence("Ctrl+B"));
    // The action is a switch and starts ticked, so one trigger clears it, shows the toolbar and
    // updates the options that the window gives back.
    v.findAction("Hide &Top Toolbar")->trigger();
    EXPECT_TRUE(v.findChild<QWidget*>("PanelTop")->isVisible());
    EXPECT_FALSE(v.viewOptions().hideTopToolbar);
    auto* box = v.findChild<QComboBox*>("CBoxCompression");
    box->setCurrentIndex(4);
    EXPECT_EQ(st.compressionIndex, 4);
    v.setAttribute(Qt::WA_DontShowOnScreen);
}

TEST_F(WindowTest, HelpMenuAndAbout) {
    std::string asked, caption;
    // Points at a folder that does not exist, so the program's help file cannot be found there.
    st.programFolder = "/nonexistent";
    st.ui.message = [&](const std::string& t, const std::string& c, MsgIcon, MsgButtons) {
        asked = t;
        caption = c;
        return MsgAnswer::Ok;
    };
    // Without the program's help file the Help menu shows nothing.
    w->findAction("&Keyboard Shortcuts")->trigger();
    w->findAction("&Help")->trigger();
    EXPECT_EQ(asked, "");
    // Guards the look at the last two events: the &Help command logs the opening first and the
    // help call after it.
    ASSERT_GE(st.eventList.size(), 2u);
    EXPECT_EQ(st.eventList[st.eventList.size() - 2], "Help file is opened");
    EXPECT_EQ(st.eventList.back(), "Help call HELP_CONTENTS 9999 (no help file)");
    std::string shown;
    w->setLogShown([&](QDialog& d) { shown = d.objectName().toStdString(); });
    w->findAction("&About Quendel...")->trigger();
    EXPECT_EQ(shown, "form9");
    // The About window is already gone when the command returns; its farewell line is the last
    // event.
    EXPECT_EQ(st.eventList.back(), "Form9 - About window is being destroyed");
}

TEST_F(WindowTest, FileMenuNeedsPages) {
    // Finds the File menu through an item it holds: an action lists the widgets it was added to,
    // and the first of them is the menu.
    QMenu* file = w->findAction("&Save")->associatedObjects().isEmpty()
                      ? nullptr
                      : qobject_cast<QMenu*>(w->findAction("&Save")->associatedObjects().first());
    ASSERT_NE(file, nullptr);
    // Empties the model without telling the window. The items are switched off only when the menu
    // is about to open, so the signal below has to follow.
    st.project.pages.clear();
    emit file->aboutToShow();
    EXPECT_FALSE(w->findAction("&Save")->isEnabled());
    EXPECT_FALSE(w->findAction("&Make Help File (Compile)")->isEnabled());
}

TEST(StartupProject, PathsHoldingSlashCAreNoBatchSwitch) {
    app();
    ProgramState st;
    st.programPath = "/opt/q/quendelhelp";
    // The path itself contains "/c" at the start of a folder name. Looking for those two letters
    // anywhere in the line would take this for a batch run.
    st.commandLine = st.programPath + " /home/carl/missing.qdz";
    chooseStartupProject(st, {"/home/carl/missing.qdz"});
    EXPECT_FALSE(st.batchProjectGiven);
    EXPECT_EQ(st.project.organizer.size(), 1u);
    ProgramState b;
    b.programPath = "/opt/q/quendelhelp";
    // Here "/c" stands as an argument of its own. The path after it is kept even though the file
    // is missing, and the missing file is recorded separately, so the program can report it.
    b.commandLine = b.programPath + " /c /home/carl/missing.qdz";
    chooseStartupProject(b, {"/c", "/home/carl/missing.qdz"});
    EXPECT_TRUE(b.batchProjectGiven);
    EXPECT_FALSE(b.batchProjectExists);
    EXPECT_EQ(b.batchProjectPath, "/home/carl/missing.qdz");
}

#ifdef QUENDELHELP_EXE
TEST(BatchMode, ConvertsAProjectAndReportsTheMissingCompiler) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    HelpProject p;
    p.helpFileTitle = "Batch";
    p.pages[0].header = "Start";
    p.pages[0].text = "<b>Hello</b>";
    std::string err;
    // The project has to be on disk before the program starts, since the separate process reads it
    // from there.
    ASSERT_TRUE(writeProjectFile(p, dir + "/demo.qdz", err));
    QProcess proc;
    // The program runs in the test's folder, and what it keeps per user stays in there too.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the program create its widgets on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(dir + "/home"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir + "/home/.config"));
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(QString::fromStdString(dir));
    proc.start(QUENDELHELP_EXE, {"/c", QString::fromStdString(dir + "/demo.qdz")});
    // Also fails if the program could not be started, or hangs for 30 seconds, for instance on a
    // box that waits for an answer.
    ASSERT_TRUE(proc.waitForFinished(30000));
    const QString errText = proc.readAllStandardError();
    // The exit code is still 0 although no compiler was found: the conversion itself worked, as
    // the three written files show.
    EXPECT_EQ(proc.exitCode(), 0) << errText.toStdString();
    EXPECT_TRUE(errText.contains("Compiler files missing")) << errText.toStdString();
    EXPECT_NE(slurp(dir + "/demo.rtf").find("{\\b Hello}\\line"), std::string::npos);
    EXPECT_NE(slurp(dir + "/demo.hpj").find("COMPRESS=8\r\n"), std::string::npos);
    // The page's header becomes the entry in the contents file, tied to the ID of page 1 and to
    // the help file's name, which follows the project's.
    EXPECT_NE(slurp(dir + "/demo.cnt").find("1 Start=QDX_contents0001@demo.hlp"),
              std::string::npos);

    // The same process object is used again. The first run's error output has been read out
    // already, so what is read next comes from this run.
    proc.start(QUENDELHELP_EXE, {"/c", QString::fromStdString(dir + "/missing.qdz")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.exitCode(), 1);
    EXPECT_TRUE(
        QString(proc.readAllStandardError()).contains("CLOSING DOWN, since path to .qdz file"));

    // A version no reader knows: recorded, and the build then stops at the missing title.
    helpauth_test::spit(dir + "/old.qdz", "##v##00.2.00\r\n");
    proc.start(QUENDELHELP_EXE, {"/c", QString::fromStdString(dir + "/old.qdz")});
    ASSERT_TRUE(proc.waitForFinished(30000));
    EXPECT_EQ(proc.exitCode(), 1);
    // In a batch run the message goes to the error output and the program ends with code 1, where
    // a window would wait for an answer.
    EXPECT_TRUE(QString(proc.readAllStandardError()).contains("Please write a help file title."));
}
#endif

TEST_F(WindowTest, ABitmapListEndingWithAbortOpensTheProgramOptionsOnApps) {
    st.ui.message = [](const std::string&, const std::string&, MsgIcon, MsgButtons) {
        return MsgAnswer::Ok;
    };
    // Both ways of closing the list are tried: the abort result must lead on to Program Options,
    // and an ordinary OK must not.
    for (const int listResult : {kModalAbort, int(QDialog::Accepted)}) {
        std::vector<std::string> shown;
        int tab = -1;
        // Takes the place of showing each dialog: it notes the name, reads the current tab while
        // the options window still exists, and returns a result at once. Only the bitmap list gets
        // the chosen result; any other dialog counts as cancelled.
        linkDialogRunner() = [&](QDialog& d) {
            shown.push_back(d.objectName().toStdString());
            if (auto* o = dynamic_cast<ProgramOptionsWindow*>(&d)) tab = o->pages()->currentIndex();
            return d.objectName() == "form21" ? listResult : 0;
        };
        w->findAction("Bitmap Information &List...")->trigger();
        if (listResult == kModalAbort) {
            // Opened as the Options menu opens it: reloaded, on "&Apps".
            EXPECT_EQ(shown, (std::vector<std::string>{"form21", "form6"}));
            EXPECT_EQ(tab, int(OptionsTab::Apps));
            EXPECT_EQ(st.eventList.back(), "Displaying form6 - Program Options window.");
        } else
            EXPECT_EQ(shown, std::vector<std::string>{"form21"});
    }
}

TEST_F(WindowTest, APopupPageIsMarkedByAPictureOnItsTab) {
    auto* tabs = w->pageControl();
    // The caption stays the plain page number for a popup page too, so code that reads the caption
    // need not strip a mark.
    EXPECT_EQ(tabs->tabText(1), "Pg 2");
    EXPECT_FALSE(tabs->tabIcon(1).isNull());
    EXPECT_TRUE(tabs->tabIcon(0).isNull());
    // The Edit menu names the page by its tab's caption.
    tabs->setCurrentIndex(1);
    // The pointer is fetched before the menu signal, which changes the item's caption to the one
    // checked below.
    QAction* del = w->findAction("&Delete Page");
    ASSERT_NE(del, nullptr);
    emit qobject_cast<QMenu*>(del->associatedObjects().first())->aboutToShow();
    EXPECT_EQ(del->text(), "&Delete Pg 2");
}

// A character that code page 1252 cannot hold, come into a page by a way no guard saw, is said
// when the project is saved, and the file stays as it was.
TEST_F(WindowTest, ASaveThatWouldTurnCharactersIntoQuestionMarksIsRefused) {
    const std::string dir = helpauth_test::makeTempFolder();
    const std::string path = dir + "/keep.qdz";
    // Known contents in the target file let the test see whether the refused save touched it.
    helpauth_test::spit(path, "the old file");
    st.project.saveName = st.project.openName = path;
    std::string said;
    // Adds the messages up and does not keep only the last, so the refusal is found even if
    // another message comes with it.
    st.ui.message = [&](const std::string& t, const std::string&, MsgIcon, MsgButtons) {
        said += t;
        return MsgAnswer::Ok;
    };
    // Setting the text directly goes past the handling of typed keys. The literal is split before
    // "d" because a hex escape takes in every hex digit that follows, and the letter would become
    // part of the escape.
    w->pageMemo(1)->setPlainText(QString::fromUtf8("\xc5\x81\xc3\xb3"
                                                   "d\xc5\xba"));
    // Called on the state alone, as the save works from the model, where the editor's text has
    // already arrived.
    mnuFileSaveClick(st);
    EXPECT_EQ(helpauth_test::slurp(path), "the old file");
    EXPECT_NE(said.find("The project was not saved:\r\nPage 2, text: A help project holds its "
                        "texts in the Windows code page 1252, which has no characters"),
              std::string::npos)
        << said;
}

// The Go To Page menu of a long project stands in columns: 102 pages in columns of 40, walked
// with the arrow keys.
TEST_F(WindowTest, TheGoToPageMenuOfALongProjectStandsInColumns) {
    // Starts from the pages already there and fills up to 102. These go only into the model, so
    // the rebuild below is what gives them tabs and menu items.
    for (int i = st.project.pageCount(); i < 102; ++i) st.project.createPage();
    w->rebuildFromModel();
    QMenu* menu = nullptr;
    for (QAction* m : w->menuBar()->actions())
        if (m->text() == "&Go To Page") menu = m->menu();
    auto* columns = dynamic_cast<ColumnMenu*>(menu);
    ASSERT_NE(columns, nullptr);
    // 102 pages make two full columns of 40 and a third with the remaining 22.
    EXPECT_EQ(columns->columnCount(), 3);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 102);
    // Item 41 heads the second column, level with item 1 and right of it.
    const QRect first = columns->itemRect(items[0]), second = columns->itemRect(items[40]);
    EXPECT_EQ(second.top(), first.top());
    EXPECT_GT(second.left(), first.right());
    EXPECT_GT(columns->itemRect(items[39]).top(), first.top());
    // Leaves room for 40 rows and the menu's margins, but a single column of 102 rows would be far
    // too high to pass.
    EXPECT_LT(columns->sizeHint().height(), 45 * columns->itemRect(items[1]).height());
    // The arrow keys go down a column and across to the next at the same height, and the
    // menu's active item follows them.
    const auto press = [&](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &e);
    };
    // No item is active at first, so the first press picks item 1 and the second moves on to item
    // 2.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), items[1]);
    press(Qt::Key_Right);
    // One column to the right is 40 items further on: index 1 becomes 41.
    EXPECT_EQ(menu->activeAction(), items[41]);
}

namespace {

// Whether the first line of a page editor is coloured at `pos` (by the markup highlighting).
bool colouredAt(QPlainTextEdit* e, int pos) {
    // The highlighting lives in the layout's extra formats, not in the document's own character
    // formats, so a text cursor would not show it. A range covers start up to but not including
    // start + length, and only one that sets a text colour counts.
    for (const QTextLayout::FormatRange& r : e->document()->firstBlock().layout()->formats())
        if (pos >= r.start && pos < r.start + r.length &&
            r.format.hasProperty(QTextFormat::ForegroundBrush))
            return true;
    return false;
}

} // namespace

// A page editor colours with both lists exactly when "Formatting codes" is ticked as it is
// made; Program Options closed with OK switches its keyword colouring on and leaves its
// start-stop colouring as it was.
TEST(EditorColouring, ProgramOptionsOkSwitchesKeywordsOnAndLeavesSpans) {
    app();
    // Runs from both starting states, because "leaves it as it was" can be shown only by trying on
    // as well as off.
    for (const bool atStart : {false, true}) {
        const std::string dir = helpauth_test::makeTempFolder();
        helpauth_test::spit(dir + "/quendelhelp.ini",
                            std::string("[form6]\r\nCBoxHighlightFormattingCode=") +
                                (atStart ? "1" : "0") + "\r\n");
        ProgramState st;
        st.ini = IniFile(dir + "/quendelhelp.ini");
        st.configFolder = dir;
        // Loaded before the window is built, since the page editors are made in its constructor
        // and take their colouring from these options.
        st.programOptions.load(st.ini, false);
        st.project.pages[0].text = "<b>x</b> <jump=QDX_contents0001>y</jump> <com>z</com>";
        MainWindow w(st, WindowPlace{}, ViewOptions{});
        QPlainTextEdit* e = w.pageMemo(0);
        // Offsets into the text above: 0 is the start of "<b>", 9 the start of "<jump=", and 43
        // lies within "<com>", which begins at 41. The first stands for the keyword colouring, the
        // other two for the start-stop colouring.
        const int bold = 0, jump = 9, comment = 43;
        EXPECT_EQ(colouredAt(e, bold), atStart);
        EXPECT_EQ(colouredAt(e, jump), atStart);
        EXPECT_EQ(colouredAt(e, comment), atStart);
        // Answers the options window without showing it: ticks the box, clicks OK, which is
        // handled before click() returns, and passes on the result the dialog then holds.
        linkDialogRunner() = [](QDialog& d) {
            d.findChild<QCheckBox*>("CBoxHighlightFormattingCode")->setChecked(true);
            d.findChild<QPushButton*>("ButOK")->click();
            return d.result();
        };
        w.programOptionsCommand();
        // This test has no fixture to put the runner back, so it does so itself, or later tests
        // would get their dialogs answered this way.
        linkDialogRunner() = [](QDialog& d) { return d.exec(); };
        EXPECT_TRUE(colouredAt(e, bold)) << atStart;
        EXPECT_EQ(colouredAt(e, jump), atStart);
        EXPECT_EQ(colouredAt(e, comment), atStart);
    }
}

// The Page Jumper shows its second colour from the start, not only after Program Options.
TEST(PageJumper, ItsColoursFromTheStart) {
    app();
    const std::string dir = helpauth_test::makeTempFolder();
    helpauth_test::spit(dir + "/quendelhelp.ini", "[form6]\r\nSTextPageJumperColor2=255\r\n");
    ProgramState st;
    st.ini = IniFile(dir + "/quendelhelp.ini");
    // As with the editors, the options are loaded before the window is made, so the colour must
    // come from the start and not from a later change.
    st.programOptions.load(st.ini, false);
    MainWindow w(st, WindowPlace{}, ViewOptions{});
    w.show();
    st.allWindowsCreated = true;
    w.togglePageJumper();
    // Lets the jumper be laid out at its final size before its picture is taken.
    QApplication::processEvents();
    // grab() draws the widget into a picture, so the test reads the colours as painted and not a
    // setting. The stored 255 must come out as pure red, as the lowest byte of the number is the
    // red part.
    const QImage list = w.pageJumper()->grab().toImage();
    // Below the one page's row: the list's own background.
    EXPECT_EQ(list.pixelColor(list.width() / 2, list.height() - 3), QColor(255, 0, 0));
}
