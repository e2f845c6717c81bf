// The main window around its page editors: editor keys and buttons, the program options they
// show, the window's own keys, the Page Jumper and the places of the windows at shut-down.
#include "help-authoring/main_window.hpp"

#include "help-authoring/dialog_widgets.hpp"
#include "help-authoring/header_editor.hpp"
#include "help-authoring/help_text.hpp"
#include "help-authoring/keyword_editor.hpp"
#include "help-authoring/link_dialogs_windows.hpp"
#include "help-authoring/page_editor.hpp"
#include "help-authoring/program_options_window.hpp"
#include "help-authoring/project_commands.hpp"
#include "help-authoring/snippets_window.hpp"
#include "help-authoring/window_text.hpp"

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

// The Page Jumper's rows: alternating colours with a band of the first colour at the left,
// the current row in the selection colours.
class JumperDrawer : public QStyledItemDelegate {
  public:
    JumperDrawer(const ProgramOptions& o, QObject* parent) : QStyledItemDelegate(parent), o_(o) {}
    // Owner drawing applies while dontColorPageJumper is off; with it on, the row is painted in
    // the standard style. In the coloured case the current row leaves its left 4 pixels unfilled,
    // so the list background set in applyPageJumperLook shows there.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        if (o_.dontColorPageJumper) return QStyledItemDelegate::paint(p, opt, i);
        const QRect r = opt.rect;
        const QString text = i.data().toString();
        if (opt.state & QStyle::State_Selected) {
            p->fillRect(r.adjusted(4, 0, 0, 0), opt.palette.highlight());
            p->setPen(opt.palette.highlightedText().color());
        } else {
            p->fillRect(QRect(r.left(), r.top(), 4, r.height()), winColour(o_.pageJumperColor1));
            // Rows count from 0: rows 0, 2, 4 take the second colour and rows 1, 3, 5 the first.
            // As the band is in the first colour too, it stands out on the even rows and merges
            // into the odd ones.
            p->fillRect(r.adjusted(4, 0, 0, 0),
                        winColour(i.row() % 2 == 0 ? o_.pageJumperColor2 : o_.pageJumperColor1));
            p->setPen(winColour(o_.pageJumperFontColor));
        }
        p->drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // The height is fixed at 13 pixels whatever the list's font, in the standard look as well as
    // the coloured one.
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        return {QStyledItemDelegate::sizeHint(opt, i).width(), 13};
    }

  private:
    // A reference, not a copy: changed options show at the next repaint without a new delegate,
    // and the options object must outlive the list.
    const ProgramOptions& o_;
};

// Walks from w itself up through its parents, so a widget inside an editor counts as that editor.
// A null w gives null.
QPlainTextEdit* pageEditorOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e;
    return nullptr;
}

} // namespace

// Font and colours come from the window's own members, the rest straight from the program options.
// Callers therefore copy the new font and colours into the members before calling this for each
// editor.
void MainWindow::applyEditorSettings(QPlainTextEdit* e) {
    const ProgramOptions& o = st_.programOptions;
    e->setFont(editorFont_);
    e->setStyleSheet(QString("QPlainTextEdit { background: %1; color: %2; }")
                         .arg(colourName(editorBackground_), colourName(editorFontColour_)));
    // The stop is measured in pixels: a tab length of 4 with a space 7 pixels wide gives 28. A
    // negative length counts as 0.
    e->setTabStopDistance(QFontMetricsF(editorFont_).horizontalAdvance(' ') *
                          double(std::max(0, o.tabLength)));
    e->setAcceptDrops(o.enableDragAndDrop);
    // Margin and end mark exist on PageEditor alone; another kind of editor keeps just the
    // settings above. A default QColor is an invalid colour, passed when the mark is switched off.
    if (auto* pe = dynamic_cast<PageEditor*>(e)) {
        pe->setLeftMargin(o.leftMargin);
        pe->setEndMark(o.showEndOfPage ? QColor(0, 0, 255) : QColor());
    }
}

// Made at first use and then kept, with the main window as its parent and so its owner. The
// callbacks look up font and colour when they are called, not when the window is made.
ProgramOptionsWindow* MainWindow::programOptionsWindow() {
    if (!form6_) {
        form6_ = new ProgramOptionsWindow(st_, this);
        form6_->activeEditorFont = [this] {
            QPlainTextEdit* e = activeMemo();
            // With no page open there is no memo to ask, so the font meant for the next editors is
            // given.
            return e ? e->font() : editorFont_;
        };
        form6_->activeEditorColour = [this] { return editorFontColour_; };
    }
    return form6_;
}

// Rereads the options from the ini, fills the window from them, runs it, and on OK passes the
// result to the open editors. The reread options and the event log switch are already in the
// program state when the window opens, so Cancel does not take them back.
void MainWindow::programOptionsCommand() {
    closePageJumper();
    ProgramOptionsWindow* w = programOptionsWindow();
    ProgramOptions o = st_.programOptions;
    o.reloadForMenu(st_.ini);
    st_.programOptions = o;
    st_.eventLogEnabled = o.createEventLog;
    w->setControls(o);
    st_.event("Displaying form6 - Program Options window.");
    if (linkDialogRunner()(*w) != QDialog::Accepted) return;
    // OK has stored the options; the page editors take them now.
    editorFont_ = QFont(toQ(o.editorFontName), o.editorFontSize);
    // Read again from the state, because o is the copy taken before the window ran and lacks what
    // OK stored.
    const ProgramOptions& n = st_.programOptions;
    editorFont_ = QFont(toQ(n.editorFontName), n.editorFontSize);
    editorFontColour_ = n.editorFontColor;
    editorBackground_ = n.editorBackground;
    highlight_ = setMarkupHighlighting(st_.ini);
    for (int i = 0; i < pageC_->count(); ++i)
        if (QPlainTextEdit* e = pageMemo(i)) {
            // Needs the font and colour members set above, since it reads those and not the
            // options.
            applyEditorSettings(e);
            // The new lists with keyword colouring on; start-stop colouring stays as it was.
            if (auto* pe = dynamic_cast<PageEditor*>(e)) pe->keywordColouring = true;
            // A highlighter reformats text when the text changes; new lists alone change nothing
            // on screen, so each document is run through again.
            if (auto* h = e->document()->findChild<QSyntaxHighlighter*>()) h->rehighlight();
        }
    applyPageJumperLook();
}

void MainWindow::applyPageJumperLook() {
    // Owner-drawn on the second colour, or a standard list.
    const ProgramOptions& o = st_.programOptions;
    // The style sheet colours the area below the last row, which the delegate does not paint. An
    // empty sheet gives the standard list back.
    lboxPJ_->setStyleSheet(
        o.dontColorPageJumper
            ? QString()
            : QString("QListWidget { background: %1; }").arg(colourName(o.pageJumperColor2)));
    // The row colours are read during painting, so a repaint is needed for rows already on screen.
    lboxPJ_->viewport()->update();
}

// Runs the same window opened on a given tab, without rereading the ini or refilling the controls.
// After OK the editors take font, colours and their other settings; the highlighting lists and the
// Page Jumper's look are not touched here. Returns true for OK.
bool MainWindow::showProgramOptionsOn(OptionsTab tab) {
    ProgramOptionsWindow* w = programOptionsWindow();
    w->showTab(tab);
    const bool ok = linkDialogRunner()(*w) == QDialog::Accepted;
    if (ok) {
        const ProgramOptions& n = st_.programOptions;
        editorFont_ = QFont(toQ(n.editorFontName), n.editorFontSize);
        editorFontColour_ = n.editorFontColor;
        editorBackground_ = n.editorBackground;
        for (int i = 0; i < pageC_->count(); ++i)
            if (QPlainTextEdit* e = pageMemo(i)) applyEditorSettings(e);
    }
    return ok;
}

// Returns true for a key it has dealt with and false for one left to the editor.
bool MainWindow::editorKeyDown(QPlainTextEdit* e, QKeyEvent* k) {
    const auto mods = k->modifiers();
    const int key = k->key();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier, pad = mods & Qt::KeypadModifier;
    // Qt reports Shift+Tab as Key_Backtab, so both key codes are accepted and either sign of Shift
    // means backwards.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && ctrl) {
        const int n = pageC_->count();
        if (n == 0) return true;
        const bool back = shift || key == Qt::Key_Backtab;
        // Going back adds n - 1 instead of subtracting 1, which keeps the sum from going negative:
        // with 3 tabs, back from tab 0 is (0 + 2) % 3 = 2.
        pageC_->setCurrentIndex((pageC_->currentIndex() + (back ? n - 1 : 1)) % n);
        return true;
    }
    if (ctrl && !shift && key == Qt::Key_0) {
        addSelectionToKeywords();
        return true;
    }
    // Keypad digits are left out because on Windows Alt with the keypad enters characters by their
    // code.
    if (alt && !ctrl && !pad && key >= Qt::Key_1 && key <= Qt::Key_6) {
        showSnippetMenu(key - Qt::Key_0);
        return true;
    }
    // Keypad 1 to 8 become 0 to 7, the range of insertBullet's table.
    if (pad && ctrl && !shift && key >= Qt::Key_1 && key <= Qt::Key_8) {
        insertBullet(key - Qt::Key_1);
        return true;
    }
    // No modifier is tested, so F10 opens the menu with Shift, Ctrl or Alt held as well.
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
    // The mouse position is relative to the viewport, not the editor's frame, hence the mapping
    // through the viewport. The menu opens 10 pixels right of and below the pointer.
    editorPopup(e)->popup(e->viewport()->mapToGlobal(m->position().toPoint() + QPoint(10, 10)));
    return true;
}

// A double click leaves the anchor at the start of the word and the caret at its end. Passing the
// two in reverse turns the selection round: a word from 10 to 15 is selected again as 15 to 10.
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

// One list serves all pages: opening moves it into the current page's sheet, and closePageJumper
// hands it back to the window. A second call while it is visible closes it.
void MainWindow::togglePageJumper() {
    if (st_.project.pages.empty()) return;
    st_.event("Page Jumper invoked");
    if (lboxPJ_->isVisible()) return closePageJumper();
    QWidget* sheet = pageC_->currentWidget();
    QPlainTextEdit* e = activeMemo();
    if (!sheet || !e) return;
    // Changing the parent hides a widget and makes its coordinates relative to the new parent, so
    // the geometry and show() must come after this.
    lboxPJ_->setParent(sheet);
    const int widths[3] = {300, 400, 500};
    const int w = st_.programOptions.pageJumperWidth;
    // Settings 0, 1 and 2 mean 300, 400 and 500 pixels; any other value keeps the list's present
    // width.
    const int width = w >= 0 && w <= 2 ? widths[w] : lboxPJ_->width();
    const int height = e->height() < 40 ? 50 : e->height();
    lboxPJ_->setGeometry(st_.screenWidth == 640 ? 20 : 150, e->y() + 2, width, height);
    // Row i stands for tab i, which the choosing and closing code relies on too.
    lboxPJ_->setCurrentRow(pageC_->currentIndex());
    lboxPJ_->show();
    lboxPJ_->raise();
    // The list needs the focus for its keys to reach eventFilter, and for the later loss of focus
    // to close it.
    lboxPJ_->setFocus();
}

void MainWindow::closePageJumper() {
    // Nothing to do before the list is built, or when it is hidden and already back with the
    // window. A list hidden by Escape still belongs to a page's sheet and passes this test, so it
    // is fetched back here.
    if (!lboxPJ_ || (!lboxPJ_->isVisible() && lboxPJ_->parentWidget() == this)) return;
    st_.event("Page Jumper revoked");
    lboxPJ_->hide();
    // Qt deletes children with their parent, so a list left in the sheet would go when that page's
    // widget is deleted.
    lboxPJ_->setParent(this);
    lboxPJ_->hide();
    const int i = lboxPJ_->currentRow();
    // The editor gets the focus when the marked row is the current tab. If the user moved to
    // another row and then left the list, the focus is not moved.
    if (!st_.project.pages.empty() && i >= 0 && i < pageC_->count() && i == pageC_->currentIndex())
        if (QPlainTextEdit* e = pageMemo(i)) e->setFocus();
}

// Enter and Space count as the left button and switch the page; another button just closes the
// list. With no current row, i is -1 and the tab stays as it is.
void MainWindow::pageJumperChoose(bool leftButton) {
    if (st_.project.pages.empty()) return;
    if (leftButton) {
        const int i = lboxPJ_->currentRow();
        st_.event("Page Jumper used to go to page #" + std::to_string(i + 1));
        if (i >= 0 && i < pageC_->count()) pageC_->setCurrentIndex(i);
        st_.processMessages();
        st_.showPageCharacters();
    }
    st_.processMessages();
    // Closing comes after the switch, so the marked row equals the current tab and closePageJumper
    // puts the focus in the new page's editor.
    closePageJumper();
    const auto acts = goToPageMenu_->actions();
    // The menu entries are taken to be in tab order; the bounds test covers a menu with fewer
    // entries than tabs.
    if (pageC_->currentIndex() >= 0 && pageC_->currentIndex() < acts.size())
        acts[pageC_->currentIndex()]->setChecked(true);
}

// i must be 0 to 7, as it indexes the table directly.
void MainWindow::insertBullet(int i) {
    static const char* bullets[8] = {"<onestep.bmp>", "<bullet.bmp>",  "<document.bmp>",
                                     "<chiclet.bmp>", "<open.bmp>",    "<closed.bmp>",
                                     "<cshelp.bmp>",  "<shortcut.bmp>"};
    if (QPlainTextEdit* e = activeMemo()) {
        QTextCursor c = e->textCursor();
        replaceSelection(c, bullets[i]);
        // textCursor() returns a copy, so the editor's own caret follows the change when the copy
        // is set back.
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
        // One Escape closes one thing: the Page Jumper first, and the hit list on the next press.
        // The list is hidden here without leaving its sheet; the next closePageJumper moves it
        // back.
        if (lboxPJ_->isVisible()) {
            lboxPJ_->hide();
            if (QPlainTextEdit* e = activeMemo()) e->setFocus();
        } else if (hitList_.shown)
            hitList_.hide();
        break;
    case Qt::Key_End:
        if (mods & Qt::AltModifier) togglePageJumper();
        break;
    case Qt::Key_L:
        if ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) &&
            !view_.hideVerticalToolbar) {
            // The same keys go both ways: from the compression box to the active editor, and from
            // anywhere else to the box.
            if (cboxCompression_->hasFocus()) {
                if (QPlainTextEdit* e = activeMemo()) e->setFocus();
            } else
                cboxCompression_->setFocus();
        }
        break;
    case Qt::Key_F1:
        if ((mods & Qt::AltModifier) && !(mods & (Qt::ShiftModifier | Qt::ControlModifier)) &&
            !st_.project.pages.empty()) {
            QPlainTextEdit* e = activeMemo();
            // From outside an editor, or with no focus at all, the focus goes to the active
            // editor. From inside one it goes to the widget named lview, if that is visible.
            if (!pageEditorOf(focusWidget())) {
                if (e) e->setFocus();
            } else if (QWidget* list = findChild<QWidget*>("lview"); list && list->isVisible())
                list->setFocus();
        }
        break;
    case Qt::Key_F12:
        if (mods & Qt::ShiftModifier) hexCodes(true);
        break;
    default:
        break;
    }
}

void MainWindow::buildPageJumper() {
    lboxPJ_ = new QListWidget(this);
    lboxPJ_->setObjectName("lboxPJ");
    lboxPJ_->setFrameShape(QFrame::NoFrame);
    // The delegate holds a reference to the options in the program state, so changed options do
    // not need a new one.
    lboxPJ_->setItemDelegate(new JumperDrawer(st_.programOptions, lboxPJ_));
    lboxPJ_->resize(401, 91);
    // The options read at start give it its colours from the start.
    applyPageJumperLook();
    lboxPJ_->hide();
    lboxPJ_->installEventFilter(this);
    // Both filters are needed: keys and focus changes arrive at the list itself, mouse buttons at
    // its viewport.
    lboxPJ_->viewport()->installEventFilter(this);
}

void MainWindow::deletePageCommand() {
    closePageJumper();
    SButDeletePageClick(st_, false);
    // The bookmark goes with its page.
    bool alive = false;
    // Looks for the bookmarked uid among the pages that remain, so the bookmark also survives when
    // its page was not removed. A uid of 0 means no bookmark and matches nothing.
    for (const Page& p : st_.project.pages)
        alive = alive || (bookmarkUid_ && p.uid == bookmarkUid_);
    if (!alive) {
        bookmarkUid_ = 0;
        if (bookmarkGoto_) bookmarkGoto_->setEnabled(false);
    }
}

// Shared filter for the toolbars, the title panel labels and the Page Jumper. Returning true ends
// the event here; whatever is not handled goes to the base class.
bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == panelTop_ && e->type() == QEvent::Resize) placeLogo();
    if (e->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        if (b == Qt::RightButton)
            for (int n = 1; n <= 6; ++n)
                if (o == snippetButtons_[n - 1]) {
                    openConfigSnippetsWindow(n);
                    return true;
                }
        // The labels of a page's title panel.
        if (o->objectName() == "Label1" && b == Qt::LeftButton) {
            headerEditorCommand();
            return true;
        }
        if (o->objectName() == "LabelKeywords") {
            if (b == Qt::LeftButton) {
                if (st_.project.pages.empty()) {
                    st_.event("Tried to open Keyword Editor but no pages in editor");
                    return true;
                }
                // Brings the text typed in the active page into the model before the Keyword
                // Editor opens on it.
                pullEditors();
                openKeywordEditor(*this, st_);
            }
            // Releases of the other buttons end here too; the right button has done its work on
            // the press, further down.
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
            // With 4 tabs, forward from tab 3 is (3 + 1) % 4 = 0 and back from tab 0 is (0 + 3) %
            // 4 = 3.
            const int i = (pageC_->currentIndex() + (forward ? 1 : n - 1)) % n;
            rebuilding_ = true; // a direct switch: the page change is not handled as the user's
            pageC_->setCurrentIndex(i);
            rebuilding_ = false;
            // As the page change is not handled in the usual way, the model's active page and the
            // character display are brought up to date here.
            st_.project.activePage = i;
            st_.showPageCharacters();
        }
        // The press is not used up, so the panel still receives it.
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress && o->objectName() == "LabelKeywords" &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        togglePageJumper();
        return true;
    }
    // Events can arrive before buildPageJumper has run; the cases above do not touch the list
    // directly, those below do.
    if (!lboxPJ_) return QMainWindow::eventFilter(o, e);
    if (o == lboxPJ_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                k->key() == Qt::Key_Space) {
                pageJumperChoose(true);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                mainKeyDown(k);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && lboxPJ_->isVisible()) {
            // The focus change is still under way at this point. The zero timer checks after it
            // has finished, and the list stays open if it has the focus again by then.
            QTimer::singleShot(0, this, [this] {
                if (!lboxPJ_->hasFocus()) closePageJumper();
            });
        }
    } else if (o == lboxPJ_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // Handled on release, because the press before it has already set the current row that
        // pageJumperChoose reads.
        pageJumperChoose(static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void MainWindow::storeWindowPlaces() {
    struct Place {
        const char* name;
        bool size;
    };
    // The names are the object names of the windows. The flag is handed to storePlace and tells
    // whether the size is stored along with the position.
    static const Place places[] = {
        {"form2", false}, {"form3", true},  {"form4", true},  {"form5", false}, {"form6", false},
        {"form7", true},  {"form8", true},  {"form10", true}, {"form11", true}, {"form12", true},
        {"form13", true}, {"form14", true}, {"form15", true}, {"form16", true}, {"form17", true},
        {"form19", true}, {"form20", true}};
    for (const Place& p : places)
        for (QWidget* w : findChildren<QWidget*>(p.name))
            if (w->isWindow()) storePlace(w, st_.ini, p.name, p.size);
    // Column and panel widths are extra to the places; the pointers are null while these windows
    // have not been made.
    if (form17_) form17_->storeColumns(st_.ini);
    if (form20_) st_.ini.writeInteger("form20", "PanelRightWidth", form20_->panelRightWidth());
}

} // namespace korvid::quendel
