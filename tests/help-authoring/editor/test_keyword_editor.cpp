// The Keyword Editor: splitting, sorting, the 255-character limit, page steps and searches.
#include "link_dialogs_test_app.hpp"

#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace korvid::quendel;

// Tests how a page's keyword field, separated by semicolons, becomes lines in the editor's memo
// and goes back again. The conversions, the length count and the cut are checked as plain
// functions first. The fixture then opens the editor from the menu on a chosen page and drives it
// through a replaced runner. Its steps move the main window's tab along, so the tests compare the
// stored keywords with the current tab after each move.
TEST(KeywordField, SplitSortAndWriteBack) {
    // A semicolon separates only when something follows it: "a;b;" keeps the last one in "b;",
    // while "a;;b" yields an empty part in the middle. An empty field has no parts.
    struct Case {
        const char* field;
        std::vector<std::string> parts;
    } cases[] = {{"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {"a;b;", {"a", "b;"}}, {"", {}}};
    for (const Case& c : cases) EXPECT_EQ(splitKeywordField(c.field), c.parts) << c.field;
    // Sorting and the removal of duplicates ignore case, and the first spelling stays: "A" comes
    // before "a" in the field, so "a" is dropped.
    EXPECT_EQ(keywordEditorText("b;A;a;c"), "A\nb\nc\n");
    EXPECT_EQ(keywordEditorText("   "), "   ");
    EXPECT_EQ(keywordsFromMemo("A\nb\nc\n"), "A;b;c");
    // Lines are trimmed and blank ones dropped before sorting, but the space inside "x y" is kept.
    EXPECT_EQ(keywordsFromMemo("  x y \n\n\t\nB\nb\n"), "B;x y");
    EXPECT_EQ(keywordsFromMemo(""), "");
    // With true the whole keyword must match, with false a part is enough; case is ignored both
    // ways.
    EXPECT_TRUE(pageHasKeyword("Open;Help", "help", true));
    EXPECT_FALSE(pageHasKeyword("Open;Helpers", "help", true));
    EXPECT_TRUE(pageHasKeyword("Open;Helpers", "HELP", false));
}

TEST(KeywordField, CountAndCutAtTheLimit) {
    EXPECT_EQ(keywordListLength(""), 0);
    // Counts the length as a field: "ab;cd" is 5, without the final line break. A blank line in
    // between costs one more separator, hence 6 below.
    EXPECT_EQ(keywordListLength("ab\ncd\n"), 5);
    EXPECT_EQ(keywordListLength("ab\n\ncd"), 6);
    const std::string lines = std::string(200, 'a') + "\n" + std::string(99, 'b') + "\n";
    const std::string cut = cutKeywordText(lines);
    EXPECT_EQ(keywordListLength(cut), 255);
    // 200 + 1 + 54 = 255, so the second line loses 45 of its 99 characters.
    EXPECT_EQ(cut, std::string(200, 'a') + "\n" + std::string(54, 'b'));
}

namespace {

struct KeywordWindow : linkdlg_test::LinkWindowTest {
    KeywordEditor* ed = nullptr;
    void SetUp() override {
        LinkWindowTest::SetUp();
        // Makes five pages with the one already there, so index 4 is the last page. Index 3 keeps
        // no keywords.
        for (int i = 0; i < 4; ++i) st.project.createPage();
        st.project.pages[0].keywords = "b;A;a;c";
        st.project.pages[1].keywords = "z;y";
        st.project.pages[2].keywords = "keep";
        st.project.pages[4].keywords = "Open;Help";
        open();
    }
    // Opens the editor on `page` and lets `drive` work it.
    void run(int page, std::function<void()> drive) {
        // The tab is set before the menu row is triggered because the editor starts on the current
        // page.
        w->pageControl()->setCurrentIndex(page);
        linkDialogRunner() = [&](QDialog& d) {
            ed = dynamic_cast<KeywordEditor*>(&d);
            EXPECT_NE(ed, nullptr);
            if (ed) drive();
            return d.result();
        };
        w->findAction("&Keyword Editor...")->trigger();
    }
    const std::string& kw(int page) const { return st.project.pages[size_t(page)].keywords; }
};

} // namespace

TEST_F(KeywordWindow, OkStoresTheSortedListAndCancelKeepsEarlierSteps) {
    run(0, [&] {
        EXPECT_EQ(ed->memo()->toPlainText(), "A\nb\nc\n");
        EXPECT_EQ(ed->countLabel()->text(), "5");
        EXPECT_FALSE(ed->button("butPrevPage")->isEnabled());
        ed->ok();
    });
    EXPECT_EQ(kw(0), "A;b;c");
    run(1, [&] {
        ed->stepPage(-1); // unchanged memo: the field is not touched
        EXPECT_EQ(kw(1), "z;y");
        // A changed memo is written to its page by the next step or jump, here to page 0 and then
        // to page 1. Cancel at the end drops just the text of the page still showing.
        ed->memo()->setPlainText("new\n");
        ed->stepPage(1);
        EXPECT_EQ(kw(0), "new");
        ed->memo()->setPlainText("q\n");
        ed->jumpToEnd(true);
        EXPECT_EQ(kw(1), "q");
        EXPECT_EQ(ed->windowTitle(), " Keyword editor (Page 5)");
        EXPECT_FALSE(ed->searchButton(true)->isEnabled());
        ed->memo()->setPlainText("dropped\n");
        ed->cancel();
    });
    EXPECT_EQ(kw(4), "Open;Help");
    EXPECT_EQ(w->pageControl()->currentIndex(), 4);
}

TEST_F(KeywordWindow, TypingStopsAtTheLimitAndCancelKeepsTheField) {
    // 150 + 1 + 104 = 255, exactly the limit.
    const std::string full = std::string(150, 'x') + ";" + std::string(104, 'y');
    w->pageKeywords(2)->setText(QString::fromStdString(full));
    run(2, [&] {
        EXPECT_EQ(ed->countLabel()->text(), "255");
        ed->memo()->moveCursor(QTextCursor::End);
        ed->memo()->insertPlainText("more");
        EXPECT_EQ(ed->countLabel()->text(), "255");
        ed->memo()->setPlainText("other\n");
        ed->cancel();
    });
    EXPECT_EQ(kw(2), full);
    // OK at the limit stores the same field, as the typed "zz" was cut off and the x keyword
    // already sorts before the y keyword.
    run(2, [&] {
        ed->memo()->moveCursor(QTextCursor::End);
        ed->memo()->insertPlainText("zz");
        ed->ok();
    });
    EXPECT_EQ(kw(2), full);
}

TEST_F(KeywordWindow, SearchesOtherPagesAndTheMemo) {
    run(0, [&] {
        ed->searchWord()->setText("help");
        ed->searchPages(true);
        EXPECT_EQ(w->pageControl()->currentIndex(), 4);
        EXPECT_EQ(ed->memo()->textCursor().selectedText(), "Help");
        // Whole lines: found on the page, but the line is selected only in its own case.
        ed->wholeLinesBox()->setChecked(true);
        ed->searchPages(true);
        EXPECT_EQ(messages.back(), "This is the keywords of the last page!");
        ed->searchWord()->setText("Help");
        // The second "Help" starts at offset 7: four letters and a break, then "x" and a break.
        ed->memo()->setPlainText("Help\nx\nHelp\n");
        selectRange(ed->memo(), 7, 7); // on the last line: F3 starts from the top
        ed->findNextInMemo();
        EXPECT_EQ(ed->memo()->textCursor().selectionStart(), 7);
        ed->findNextInMemo();
        EXPECT_EQ(ed->memo()->textCursor().selectionStart(), 7);
        ed->searchWord()->setText("zzz");
        ed->wholeLinesBox()->setChecked(false);
        ed->findNextInMemo();
        // The runner here doesn't show the dialog, so isVisible() would be false; isVisibleTo()
        // asks whether the label would show along with the editor.
        EXPECT_TRUE(ed->nothingFoundLabel()->isVisibleTo(ed));
        EXPECT_EQ(ed->memo()->textCursor().position(), 0);
        ed->cancel();
    });
}

TEST_F(KeywordWindow, KeysStepSearchAndDoubleClickFillsTheSearchBox) {
    run(0, [&] {
        auto key = [&](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QKeyEvent e(QEvent::KeyPress, k, m);
            QApplication::sendEvent(ed->memo(), &e);
        };
        key(Qt::Key_PageDown);
        EXPECT_EQ(w->pageControl()->currentIndex(), 1);
        EXPECT_EQ(kw(0), "b;A;a;c"); // unchanged memo: nothing written back
        ed->searchWord()->setText("open");
        key(Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(w->pageControl()->currentIndex(), 4);
        EXPECT_EQ(kw(1), "y;z"); // a successful search writes back first
        // The memo holds "Help\nOpen\n", where "Open" takes offsets 5 to 8, so 6 is inside the
        // word expected in the search box.
        selectRange(ed->memo(), 6, 6);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        // A text edit gets its mouse events through the viewport, so the double click is sent
        // there.
        QApplication::sendEvent(ed->memo()->viewport(), &dbl);
        EXPECT_EQ(ed->searchWord()->text(), "Open");
        key(Qt::Key_PageUp);
        EXPECT_EQ(w->pageControl()->currentIndex(), 3);
        ed->cancel();
    });
}
