// The main window around its page editors: editor keys and buttons, the program options they
// show, the window's own keys, the Page Jumper and the places of the windows at shut-down.
#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/editor/page_editor.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/snippets_window.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/widgetscript/script_driver.hpp"

namespace korvid::quendel {

namespace {

// Climbs from w through its parents and returns the nearest QPlainTextEdit, w itself included. The
// result is null when w is null or no such editor encloses it, so callers may pass focusWidget()
// unchecked.
QPlainTextEdit* pageEditorOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e;
    return nullptr;
}

} // namespace

// Returns true when the key has been dealt with here and false when it is left to the caller. The
// tests run in order and the first match wins.
bool MainWindow::editorKeyDown(QPlainTextEdit* e, QKeyEvent* k) {
    const auto mods = k->modifiers();
    const int key = k->key();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier, pad = mods & Qt::KeypadModifier;
    // Qt usually reports Shift+Tab as Key_Backtab, so both key codes are accepted and either sign
    // of Shift means backwards.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && ctrl) {
        const int n = pageC_->count();
        // Leaves before the modulo below, which would divide by zero with no pages; the key still
        // counts as handled.
        if (n == 0) return true;
        const bool back = shift || key == Qt::Key_Backtab;
        // Going back adds n - 1 instead of subtracting 1, because % on a negative number gives a
        // negative result in C++. With 3 pages, back from index 0 gives (0 + 2) % 3 = 2, and
        // forward from 2 gives 3 % 3 = 0.
        pageC_->setCurrentIndex((pageC_->currentIndex() + (back ? n - 1 : 1)) % n);
        return true;
    }
    if (ctrl && !shift && key == Qt::Key_0) {
        commands_.addSelectionToKeywords();
        return true;
    }
    // Keypad digits are excluded, which leaves Alt with the keypad free for typing character codes
    // on Windows. Digit key codes are consecutive, so Alt+3 passes 3; the menus are numbered from
    // 1.
    if (alt && !ctrl && !pad && key >= Qt::Key_1 && key <= Qt::Key_6) {
        tools_.showSnippetMenu(key - Qt::Key_0);
        return true;
    }
    // Counts from 0, unlike the snippet menus: keypad 1 passes 0 and keypad 8 passes 7, exactly
    // the range insertBullet() can index.
    if (pad && ctrl && !shift && key >= Qt::Key_1 && key <= Qt::Key_8) {
        insertBullet(key - Qt::Key_1);
        return true;
    }
    if (key == Qt::Key_F10) {
        popupMenuAtCaret(e);
        return true;
    }
    return false;
}

bool MainWindow::editorMouseUp(QPlainTextEdit* e, QMouseEvent* m) {
    if (m->button() != Qt::RightButton) return false;
    if (m->modifiers() & Qt::AltModifier) {
        togglePageJumper();
        return true;
    }
    editorPopup(e)->popup(e->viewport()->mapToGlobal(m->position().toPoint() + QPoint(10, 10)));
    return true;
}

// Swaps the two ends of the selection. If a double click selected 5 to 9 with the caret at 9,
// position() is 9 and anchor() is 5, and they are passed on in that order.
void MainWindow::editorDoubleClick() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) return;
    // The clicked word stays selected, the caret at its start.
    selectRange(e, c.position(), c.anchor());
}

void MainWindow::popupMenuAtCaret(QPlainTextEdit* e) {
    editorPopup(e)->popup(e->viewport()->mapToGlobal(e->cursorRect().center()));
}

// i indexes the table without a check, so it must be 0 to 7. A new bullet needs both a table entry
// and a wider key range in editorKeyDown().
void MainWindow::insertBullet(int i) {
    static const char* bullets[8] = {"<onestep.bmp>", "<bullet.bmp>",  "<document.bmp>",
                                     "<chiclet.bmp>", "<open.bmp>",    "<closed.bmp>",
                                     "<cshelp.bmp>",  "<shortcut.bmp>"};
    if (QPlainTextEdit* e = activeMemo()) {
        QTextCursor c = e->textCursor();
        replaceSelection(c, bullets[i]);
        // textCursor() hands out a copy, so it is set back for the editor to take over its
        // position and selection.
        e->setTextCursor(c);
        e->setFocus();
    }
}

void MainWindow::markEndOfHeader() {
    closePageJumper();
    if (QPlainTextEdit* e = activeMemo()) {
        QTextCursor c = e->textCursor();
        replaceSelection(c, "<--endofheader-->");
        e->setTextCursor(c);
    }
}

void MainWindow::mainKeyDown(QKeyEvent* k) {
    const auto mods = k->modifiers();
    switch (k->key()) {
    case Qt::Key_Escape:
        // The Page Jumper gets Escape first; the hit list is hidden only if escape() returns
        // false, so one press never does both.
        if (!jumper_.escape() && hitList_.shown) hitList_.hide();
        break;
    case Qt::Key_End:
        if (mods & Qt::AltModifier) togglePageJumper();
        break;
    case Qt::Key_L:
        if ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) &&
            !view_.hideVerticalToolbar) {
            if (cboxCompression_->hasFocus()) {
                if (QPlainTextEdit* e = activeMemo()) e->setFocus();
            } else
                cboxCompression_->setFocus();
        }
        break;
    case Qt::Key_F1:
        // Alt+F1 moves the focus to and fro: from outside a text editor to the active one, and
        // from inside one to the "lview" widget. If that widget is absent or hidden, the focus
        // stays put.
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ShiftModifier | Qt::ControlModifier)) &&
            !st_.project.pages.empty()) {
            QPlainTextEdit* e = activeMemo();
            if (!pageEditorOf(focusWidget())) {
                if (e) e->setFocus();
            } else if (QWidget* list = findChild<QWidget*>("lview"); list && list->isVisible())
                list->setFocus();
        }
        break;
    case Qt::Key_F12:
        if (mods & Qt::ShiftModifier) commands_.hexCodes(true);
        break;
    default:
        break;
    }
}

void MainWindow::deletePageCommand() {
    closePageJumper();
    SButDeletePageClick(st_, false);
    commands_.dropBookmarkOfDeletedPage();
}

// Returning true stops the event from reaching its widget. The two resize cases deliberately fall
// through, so the panels still get their own resize handling.
bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == panelTop_ && e->type() == QEvent::Resize) placeLogo();
    if (o == panelLeft_ && e->type() == QEvent::Resize) layColourButtons();
    if (e->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        if (b == Qt::RightButton)
            for (int n = 1; n <= 6; ++n)
                if (o == tools_.snippetButtons[n - 1]) {
                    // Buttons are numbered from 1 but stored from 0, so snippetButtons[0] opens
                    // number 1, the same numbering Alt+1 to Alt+6 use.
                    tools_.openConfigSnippetsWindow(n);
                    return true;
                }
        // The labels of a page's title panel.
        if (o->objectName() == "Label1" && b == Qt::LeftButton) {
            tools_.headerEditorCommand();
            return true;
        }
        // Every button's release on this label is consumed, but only the left one acts; the right
        // button does its work on the press, further down.
        if (o->objectName() == "LabelKeywords") {
            if (b == Qt::LeftButton) {
                if (st_.project.pages.empty()) {
                    st_.event("Tried to open Keyword Editor but no pages in editor");
                    return true;
                }
                pullEditors();
                openKeywordEditor(*this, st_);
            }
            return true;
        }
    }
    // A press on the background of the two top toolbars goes to the next page (right button)
    // or the previous one (left or middle), round from one end to the other.
    if (e->type() == QEvent::MouseButtonPress &&
        (o->objectName() == "PanelTop" || o->objectName() == "PanelSubToolbar")) {
        const int n = pageC_->count();
        if (n > 0) {
            const bool forward = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
            // The same wrap-around as in editorKeyDown(): with 4 pages, a left press on index 0
            // gives (0 + 3) % 4 = 3, and a right press on 3 gives 0.
            const int i = (pageC_->currentIndex() + (forward ? 1 : n - 1)) % n;
            showPageQuietly(i);
            // The active page is recorded by hand after the quiet page change and before
            // showPageCharacters() is called.
            st_.project.activePage = i;
            st_.showPageCharacters();
        }
        // The press still reaches the toolbar, but it skips jumper_.filter() and the base class
        // filter.
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress && o->objectName() == "LabelKeywords" &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        togglePageJumper();
        return true;
    }
    if (jumper_.filter(o, e)) return true;
    return QMainWindow::eventFilter(o, e);
}

// Only windows that exist as descendants of this one are found, so a window never opened writes
// nothing here. isWindow() passes over embedded widgets that share a name.
void MainWindow::storeWindowPlaces() {
    struct Place {
        const char* name;
        bool size;
    };
    static const Place places[] = {
        {"form2", false}, {"form3", true},  {"form4", true},  {"form5", false}, {"form6", false},
        {"form7", true},  {"form8", true},  {"form10", true}, {"form11", true}, {"form12", true},
        {"form13", true}, {"form14", true}, {"form15", true}, {"form16", true}, {"form17", true},
        {"form19", true}, {"form20", true}};
    for (const Place& p : places)
        for (QWidget* w : findChildren<QWidget*>(p.name))
            if (w->isWindow()) storePlace(w, st_.ini, p.name, p.size);
    // Both getters may return null, in which case the stored column and panel widths are left
    // untouched.
    if (HeaderEditor* h = tools_.madeHeaderEditor()) h->storeColumns(st_.ini);
    if (SnippetsWindow* s = tools_.madeSnippetsWindow())
        st_.ini.writeInteger("form20", "PanelRightWidth", s->panelRightWidth());
}

} // namespace korvid::quendel
