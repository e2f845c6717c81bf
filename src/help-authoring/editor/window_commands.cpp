// The main window's commands: editing, formatting, inserting, searching, reports, options.
#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/editor/page_tabs.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/window_text.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/project_reports.hpp"
#include "help-authoring/project/text_commands.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/find_dialogs.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/text_guard.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSyntaxHighlighter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgetscript/script_driver.hpp"

#include <algorithm>
#include <limits>

namespace korvid::quendel {

namespace {

// The About window: the program's title on a plain panel; a click or Esc closes it, a right
// click opens its menu.
class AboutWindow : public QDialog {
  public:
    AboutWindow(QWidget* parent, ProgramState& st)
        : QDialog(parent, Qt::FramelessWindowHint), st_(st) {
        setObjectName("form9");
        setFixedSize(397, 183);
        auto* label = new QLabel(this);
        label->setObjectName("ImageLogo");
        label->setAlignment(Qt::AlignCenter);
        label->setText(QString::fromLatin1(programTitle.c_str()) +
                       "\n\nHelp-authoring program of the KORVID package");
        label->setGeometry(0, 0, 397, 183);
        label->setStyleSheet("QLabel { background: #000080; color: white; font-size: 12pt; }");
        label->setToolTip(" Right-click for menu ");
        label->installEventFilter(this);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](const QPoint& at) {
            auto* m = new QMenu(this);
            m->setObjectName("mnuPopup");
            m->setAttribute(Qt::WA_DeleteOnClose);
            m->addAction("Copy &E-mail Address", this, [this] {
                QApplication::clipboard()->setText("quendel@korvid.example");
                st_.status(0, " Copied E-mail addess");
            });
            m->addAction("Copy Home Page &Address", this, [this] {
                QApplication::clipboard()->setText("https://korvid.example/quendel");
                st_.status(0, " Copied home page addess");
            });
            m->addAction("E&xit", QKeySequence(Qt::Key_Escape), this, [this] { accept(); });
            m->popup(label->mapToGlobal(at));
        });
    }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            accept();
        return false;
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) accept();
    }

  private:
    ProgramState& st_;
};

} // namespace

void MainWindow::undoRedo(bool redo) {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QWidget* f = focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(f)) {
        // An edit box has one undo step, and undoing again takes the undo back: Undo and Redo
        // are the same command there.
        if (line->isRedoAvailable())
            line->redo();
        else
            line->undo();
        return;
    }
    const int top = e->verticalScrollBar()->value();
    if (redo)
        e->redo();
    else
        e->undo();
    e->verticalScrollBar()->setValue(top);
}

void MainWindow::clipboardCommand(int which) {
    st_.processMessages();
    if (st_.project.pages.empty()) return;
    QWidget* f = focusWidget();
    auto* line = qobject_cast<QLineEdit*>(f);
    QPlainTextEdit* e = line ? nullptr : activeMemo();
    if (which == 2) {
        if (QApplication::clipboard()->text().isEmpty()) return;
        if (!textGuard_->pasteAllowed(QApplication::clipboard()->text())) return;
        if (line)
            line->paste();
        else if (e && (f == e || !f || qobject_cast<QPlainTextEdit*>(f)))
            e->paste();
        st_.setModified(true);
        return;
    }
    const bool sel = line ? line->hasSelectedText() : (e && e->textCursor().hasSelection());
    if (!sel) return;
    if (which == 1) {
        if (line)
            line->copy();
        else
            e->copy();
        return;
    }
    if (line)
        line->cut();
    else
        e->cut();
    st_.setModified(true);
}

void MainWindow::editMenuOpens() {
    QWidget* f = focusWidget();
    auto* line = qobject_cast<QLineEdit*>(f);
    QPlainTextEdit* e = activeMemo();
    const bool editor = e && f == e;
    const bool clip = !QApplication::clipboard()->text().isEmpty();
    findAction("&Paste")->setEnabled((line || editor) && clip);
    // An edit box has one undo step that an undo takes back: it can undo as long as it has
    // either, and Redo (the same undo again) takes that state.
    const bool boxCanUndo = line && (line->isUndoAvailable() || line->isRedoAvailable());
    findAction("&Undo")->setEnabled(line ? boxCanUndo : editor && e->document()->isUndoAvailable());
    findAction("&Redo")->setEnabled(line ? boxCanUndo : editor && e->document()->isRedoAvailable());
    const bool sel = line ? line->hasSelectedText() : editor && e->textCursor().hasSelection();
    findAction("Cu&t")->setEnabled(sel);
    findAction("&Copy")->setEnabled(sel);
    QAction* del = findAction("&Delete Page");
    if (!del)
        for (QAction* a : actions_)
            if (a->text().startsWith("&Delete ")) del = a;
    if (st_.project.pages.empty()) {
        del->setEnabled(false);
        del->setText("&Delete Page");
    } else {
        del->setEnabled(true);
        del->setText("&Delete " + pageC_->tabText(std::max(0, pageC_->currentIndex())));
    }
}

void MainWindow::addSelectionToKeywords() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    const std::string sel = selectedCrLf(e->textCursor());
    QLineEdit* kw = pageKeywords(std::max(0, pageC_->currentIndex()));
    std::string result;
    if (trim(sel).empty() || !kw) return;
    if (!addToKeywords(fromQ(kw->text()), sel, result)) {
        st_.message("There's not enough room in this page's keyword list!" + lineBreak +
                        "The maximum allowed number of characters is 255 per page.",
                    " Quendel", MsgIcon::Information);
        return;
    }
    kw->setText(toQ(result));
    st_.pause(50);
    // With Shift held the Keyword Editor opens on the page.
    if (widgetscript::keyboardModifiers() & Qt::ShiftModifier) openKeywordEditor(*this, st_);
}

QMenu* MainWindow::editorPopup(QPlainTextEdit* e) {
    auto* m = new QMenu(this);
    m->setObjectName("mnuRichPopup");
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (st_.project.pages.empty()) return m;
    const std::string text = pageText(e->toPlainText());
    QTextCursor c = e->textCursor();
    const int s = crlfOffset(e, c.selectionStart());
    // What lies under the caret: a bitmap reference first, else a topic id.
    bitmapUnderCaret_.clear();
    int nameStart = 0, nameLength = 0;
    std::string jump;
    if (findBitmapAtCaret(text, s, nameStart, nameLength)) {
        bitmapUnderCaret_ = text.substr(size_t(nameStart), size_t(nameLength));
        selectRange(e, editorPosition(e, nameStart), editorPosition(e, nameStart + nameLength));
    } else {
        int start = s, len = 0;
        jump = findPageJumpAtCaret(text, s, selectedCrLf(c), start, len);
        if (!jump.empty() && len > 0)
            selectRange(e, editorPosition(e, start), editorPosition(e, start + len));
    }
    const bool sel = e->textCursor().hasSelection();
    if (!jump.empty()) m->addAction(toQ(jump), this, [this, jump] { jumpToPage(jump); });
    if (!bitmapUnderCaret_.empty()) {
        m->addAction(toQ("Show Bitm&ap: " + bitmapUnderCaret_), this,
                     [this] { showBitmapUnderCaret(false); });
        m->addAction(toQ("&Edit Bitmap: " + bitmapUnderCaret_), this,
                     [this] { showBitmapUnderCaret(true); });
    }
    if (sel) m->addAction("A&dd To Keywords ", this, [this] { addSelectionToKeywords(); });
    if (!lastSnippetStart_.empty())
        m->addAction("&Repeat Snippet", this, [this] { repeatSnippet(); });
    if (sel) {
        QMenu* add = m->addMenu("Add Sni&ppet To This Button...");
        for (int n = 1; n <= 6; ++n) {
            const QString caption = snippetButtons_[n - 1] ? snippetButtons_[n - 1]->text()
                                                           : QString("&%1: Snippets").arg(n);
            add->addAction(caption, this, [this, n] { addSnippetFromSelection(n); });
        }
        m->addAction("&Convert To Hex Codes", this, [this] { hexCodes(false); });
        m->addSeparator();
    }
    m->addAction("&Bold", this, [this] { wrapSelection("<b>", "</b>"); });
    m->addAction("&Italic", this, [this] { wrapSelection("<i>", "</i>"); });
    m->addAction("&Underline", this, [this] { wrapSelection("<u>", "</u>"); });
    m->addAction("Remove &Formatting", this, [this] { removeFormattingCmd(); });
    m->addSeparator();
    m->addAction("&Save", this, [this] { mnuFileSaveClick(st_); });
    m->addSeparator();
    m->addAction("Insert &Target...", this, [this] { insertTarget(); });
    const bool popup = st_.project.pages[size_t(std::max(0, pageC_->currentIndex()))].popup;
    m->addAction(popup ? "&Make Normal Page" : "&Make Popup Page", this,
                 [this] { mnuFormatMakePopupPageClick(st_); });
    m->addAction("Show &Links To This Page", this, [this] {
        pullEditors();
        hitList_.linksToPageCommand(false);
    });
    if (sel)
        m->addAction("Sho&w Links To This Target", this, [this] {
            pullEditors();
            hitList_.linksToTargetCommand(false);
        });
    m->addSeparator();
    QAction* set = m->addAction("Set Bookmark &Here", this, [this] { setBookmark(); });
    set->setEnabled(focusWidget() == e);
    int bookmarked = -1;
    for (int i = 0; i < st_.project.pageCount(); ++i)
        if (bookmarkUid_ && st_.project.pages[size_t(i)].uid == bookmarkUid_) bookmarked = i;
    QAction* go =
        m->addAction(bookmarked >= 0 ? QString("&Go To Bookmark (page %1)").arg(bookmarked + 1)
                                     : QString("&Go To Bookmark"),
                     this, [this] { goToBookmark(); });
    go->setEnabled(bookmarked >= 0);
    m->addSeparator();
    m->addAction("E&xit", this, [this] { close(); });
    return m;
}

void MainWindow::insertColourTag(int n, Qt::KeyboardModifiers mods) {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    const std::string tag =
        colourTag(n, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) {
        const int anchor = c.anchor(), pos = c.position();
        replaceSelection(c, tag + selectedCrLf(c) + "</color>");
        selectRange(e, anchor + int(tag.size()), pos + int(tag.size()));
    } else {
        c.insertText(toQ(tag + "</color>"));
        c.setPosition(c.position() - 8);
        e->setTextCursor(c);
    }
}

void MainWindow::updateColourButtons() {
    for (int n = 1; n <= 16; ++n) {
        ColourBox* b = colourButtons_[n - 1];
        if (!b) continue;
        b->setColour(st_.project.colours.colour[n - 1]);
        b->setToolTip(toQ(colourButtonHint(n, st_.project.colours.comment[n - 1])));
    }
}

void MainWindow::toggleView(int which) {
    static const char* items[5] = {"&Hide Vertical Toolbar", "Hide &Top Toolbar",
                                   "Hide Snippet &Buttons", "&Only One Row Of Tabs",
                                   "&Remove Ctrl+Alt Shortcuts"};
    // The item's check mark has been toggled already (checkable actions toggle on trigger).
    const bool on = findAction(items[which])->isChecked();
    switch (which) {
    case 0:
        view_.hideVerticalToolbar = on;
        if (panelLeft_) panelLeft_->setVisible(!on);
        break;
    case 1:
        view_.hideTopToolbar = on;
        if (panelTop_) panelTop_->setVisible(!on);
        break;
    case 2:
        view_.hideSnippetButtons = on;
        if (snippetBar_) snippetBar_->setVisible(!on);
        break;
    case 3:
        view_.singleLineTabs = on;
        // One row: the page control's own bar; else the tabs wrap into rows of their own.
        pageC_->setUsesScrollButtons(on);
        pageC_->tabBar()->setVisible(on);
        if (pageTabs_) pageTabs_->setVisible(!on);
        break;
    default:
        view_.removeCtrlAltShortcuts = on;
        if (on) {
            for (QAction* act : findChildren<QAction*>())
                if (act->shortcut().toString().contains("Ctrl+Alt"))
                    act->setShortcut(QKeySequence());
        } else if (st_.allWindowsCreated)
            st_.message("The shortcut will be back after a   " + lineBreak + "restart of Quendel.",
                        " Restart required", MsgIcon::Question);
        break;
    }
}

void MainWindow::pageConstants(bool toFile) {
    // The Header Editor's table, filled from the pages, with its prefix and language.
    loadHeaderEditor(false);
    HeaderEditor* h = headerEditor();
    h->changed = 0;
    if (toFile)
        h->writeConstants();
    else
        h->copyConstants();
}

void MainWindow::openOwnHelp(int context) {
    // Without the program's help file the help commands show nothing.
    openProgramHelp(st_, context, false);
}

void MainWindow::showAbout() {
    st_.event("Form9 - About window is being created");
    {
        AboutWindow about(this, st_);
        // Centred over the page control.
        const QPoint c = pageC_->mapToGlobal(
            QPoint((pageC_->width() - about.width()) / 2, (pageC_->height() - about.height()) / 2));
        about.move(c);
        if (logShown_)
            logShown_(about);
        else
            linkDialogRunner()(about);
    }
    st_.event("Form9 - About window is being destroyed");
}

void MainWindow::makeALink() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) {
        st_.message("You must select some text!", " Quendel", MsgIcon::Information);
        return;
    }
    const std::string sel = selectedCrLf(c);
    replaceSelection(c, "<alink=" + sel + ">" + sel + "</alink>");
    e->setTextCursor(c);
}

void MainWindow::insertTarget() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    const auto existing = collectTargets(st_.project);
    QTextCursor c = e->textCursor();
    std::string name = selectedCrLf(c);
    if (name.find(lineBreak) != std::string::npos) {
        name.clear();
        c.clearSelection();
        e->setTextCursor(c);
    }
    if (name.empty() && (!st_.ui.inputText ||
                         !st_.ui.inputText(" Enter one or more words",
                                           "Don't use these 7 characters: # = + @ * % !", name)))
        return;
    const std::string problem = targetNameProblem(name, existing);
    if (!problem.empty()) {
        st_.message(problem, " Quendel", MsgIcon::Information);
        return;
    }
    c = e->textCursor();
    replaceSelection(c, "<target>" + name + "</target>");
    e->setTextCursor(c);
}

void MainWindow::showLog(const std::string& caption, const std::string& text) {
    showLogText(caption, text);
}

std::string MainWindow::nowText() const {
    return fromQ(QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss"));
}

void MainWindow::showLogFile() {
    if (st_.project.pages.empty()) return;
    const std::string file = st_.project.saveName;
    if (file.empty()) {
        st_.message("There's no log file until you've opened/created and compiled a project.",
                    " Quendel", MsgIcon::Information);
        return;
    }
    const std::string log = withoutExtension(file) + ".log";
    std::string path, text, bytes;
    if (st_.lastCompileWasFull) {
        path = log;
        if (readWholeFile(path, bytes))
            text = lineBreak +
                   "-------- Log file from full help file compile: "
                   "--------------------------------------" +
                   lineBreak + lineBreak + joinCrLf(splitLines(bytes));
    } else {
        path =
            joinPath(st_.tempFolderPath.empty() ? tempFolder(st_) : st_.tempFolderPath, "temp.log");
        if (readWholeFile(path, bytes))
            text = lineBreak +
                   "-------- Log file from latest page preview "
                   "------------------------------------------" +
                   lineBreak +
                   "-------- Warnings (HC3025) concerning undefined jumps have been suppressed "
                   "----------" +
                   lineBreak + lineBreak + joinCrLf(splitLines(bytes)) + lineBreak;
    }
    if (!fileExists(path)) {
        st_.message("No log file found.", " Quendel", MsgIcon::Information);
        return;
    }
    showLog(" " + fileNameOf(log), text);
}

void MainWindow::showProjectStats() {
    pullEditors();
    if (st_.project.pageCount() < 2) return;
    showLog(" Project Stats", projectStatsReport(st_.project, st_.project.saveName, nowText()));
}

void MainWindow::showTopicIds(bool sorted) {
    if (st_.project.pages.empty()) return;
    if (!fileExists(st_.project.saveName)) {
        st_.message("No project file. Open a project and try again.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    const std::string prefix = st_.ini.readString("form17", "EditPrefix", "");
    showLog(sorted ? " Context ID numbers/Topic IDs/Page headers/Page constant names - sorted"
                   : " Context ID numbers/Topic IDs/Page headers/Page constant names",
            topicIdsReport(st_.project, st_.project.saveName, nowText(), prefix, sorted));
}

void MainWindow::showUnusedPopupPages() {
    if (st_.project.pages.empty()) return;
    if (!fileExists(st_.project.saveName)) {
        st_.message("No project file. Open a project and try again.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    bool any = false;
    const std::string list = unusedPopupPages(st_.project, any);
    if (!any)
        st_.message("No popup pages found.", " Quendel", MsgIcon::Information);
    else if (list.empty())
        st_.message("No unused popup pages found.", " Quendel", MsgIcon::Information);
    else
        showLog(" Unused popup pages",
                "These popup pages aren't used in this help file:" + lineBreak + lineBreak + list);
}

FindDialog* MainWindow::findDialog(bool replace) {
    FindDialog*& d = replace ? replaceD_ : findD_;
    if (!d) {
        d = new FindDialog(this, replace);
        d->setObjectName(replace ? "ReplaceD" : "FindD");
        // Stored texts are framed by "-"; a non-empty value loses its first and last character.
        auto unframe = [this](const char* section, const char* key) {
            const std::string v = st_.ini.readString(section, key, "");
            return toQ(v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string());
        };
        d->findText()->setText(unframe(replace ? "ReplaceD" : "FindD", "FindText"));
        if (replace) d->replaceText()->setText(unframe("ReplaceD", "ReplaceText"));
        connect(d->findNextButton(), &QPushButton::clicked, this,
                [this, replace] { dialogFindNext(replace); });
        if (replace) {
            connect(d->replaceButton(), &QPushButton::clicked, this, [this] { replaceOne(); });
            connect(d->replaceAllButton(), &QPushButton::clicked, this, [this] { replaceAll(); });
        }
    }
    return d;
}

bool MainWindow::findIn(QPlainTextEdit* e, FindDialog* d) {
    // The editor's own find, with its word separators: one project character per position.
    const QString what = d->findText()->text();
    const int at = findInPage(fromQ(e->toPlainText()), e->textCursor().position(), fromQ(what),
                              d->down(), d->matchCase()->isChecked(), d->wholeWord()->isChecked());
    if (at < 0) return false;
    // A forward hit leaves the caret at its end, a backward one at its start.
    const int end = at + int(what.size());
    if (d->down())
        selectRange(e, at, end);
    else
        selectRange(e, end, at);
    e->ensureCursorVisible();
    return true;
}

void MainWindow::openFind(bool replace) {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(replace);
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) d->findText()->setText(c.selectedText());
    c.setPosition(0);
    e->setTextCursor(c);
    // Near the middle of the screen, the replace dialog (the taller) higher.
    d->move(st_.screenWidth / 2 - 200, st_.screenHeight / 2 - (replace ? 150 : 100));
    d->show();
}

void MainWindow::dialogFindNext(bool replace) {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(replace);
    if (!findIn(e, d)) {
        st_.message("'" + fromQ(d->findText()->text()) + "' wasn't found.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    // The dialog moves up, out of the way, when the hit would lie under it.
    const int caretY = e->viewport()->mapToGlobal(e->cursorRect().topLeft()).y();
    if (!replace && caretY < d->y() + 135)
        d->move(d->x(), caretY - 140);
    else if (replace && caretY < d->y() + 175)
        d->move(d->x(), std::max(0, caretY - 180));
}

void MainWindow::findNextCmd() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(false);
    if (d->findText()->text().isEmpty()) {
        d->show();
        return;
    }
    if (!findIn(e, d))
        st_.message("'" + fromQ(d->findText()->text()) + "' wasn't found.", " Quendel",
                    MsgIcon::Information);
}

void MainWindow::replaceOne() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(true);
    QTextCursor c = e->textCursor();
    if (c.selectedText() != d->findText()->text()) return;
    c.insertText(d->replaceText()->text());
    e->setTextCursor(c);
    dialogFindNext(true);
}

void MainWindow::replaceAll() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(true);
    const std::string what = fromQ(d->findText()->text()), by = fromQ(d->replaceText()->text());
    st_.status(0, "Replacing '" + what + "' with '" + by + "'");
    st_.processMessages();
    int count = 0;
    while (findIn(e, d)) {
        QTextCursor c = e->textCursor();
        c.insertText(d->replaceText()->text());
        e->setTextCursor(c);
        ++count;
    }
    d->hide();
    st_.message(std::to_string(count) + " occurences of '" + what + "' replaced with '" + by + "'",
                " Quendel", MsgIcon::Information);
}

QAction* MainWindow::bookmarkAction() const {
    for (QAction* a : actions_)
        if (a->text().startsWith("&Go To Bookmark")) return a;
    return nullptr;
}

namespace {

// The index of the page with an identity, -1 when it is gone.
int pageOfUid(const HelpProject& p, uint64_t uid) {
    for (int i = 0; uid && i < p.pageCount(); ++i)
        if (p.pages[size_t(i)].uid == uid) return i;
    return -1;
}

} // namespace

void MainWindow::setBookmark() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    const int page = pageC_->currentIndex();
    bookmarkUid_ = st_.project.pages[size_t(page)].uid;
    const QTextCursor c = e->textCursor();
    bookmarkStart_ = crlfOffset(e, c.position());
    bookmarkLength_ = crlfOffset(e, c.anchor()) - bookmarkStart_;
    if (bookmarkGoto_) bookmarkGoto_->setEnabled(true);
    st_.status(0, " Bookmarked page " + std::to_string(page + 1) + " at character # " +
                      std::to_string(bookmarkStart_ + 1));
}

void MainWindow::goToBookmark() {
    const int page = pageOfUid(st_.project, bookmarkUid_);
    if (page < 0) {
        // The bookmarked page is gone (or there never was one).
        bookmarkUid_ = 0;
        bookmarkStart_ = bookmarkLength_ = 0;
        if (bookmarkGoto_) bookmarkGoto_->setEnabled(false);
        return;
    }
    showPageQuietly(page);
    st_.project.activePage = page;
    QPlainTextEdit* e = pageMemo(page);
    e->setFocus();
    const int len = int(pageText(e->toPlainText()).size());
    const int start = std::clamp(bookmarkStart_, 0, len);
    const int end = std::clamp(start + bookmarkLength_, 0, len);
    selectRange(e, editorPosition(e, end), editorPosition(e, start));
    e->ensureCursorVisible();
    // A caret without a selection flashes wide for a moment, so it is found.
    if (bookmarkLength_ < 2) {
        e->setCursorWidth(50);
        QTimer::singleShot(750, e, [e] { e->setCursorWidth(1); });
    }
    st_.showPageCharacters();
}

void MainWindow::searchMenuOpens() {
    QWidget* f = focusWidget();
    for (QAction* a : actions_)
        if (a->text() == "Set Bookmark &Here")
            a->setEnabled(qobject_cast<QPlainTextEdit*>(f) != nullptr);
    QAction* go = bookmarkAction();
    const int page = pageOfUid(st_.project, bookmarkUid_);
    if (!go) return;
    go->setEnabled(page >= 0);
    go->setText(page >= 0 ? QString("&Go To Bookmark (page %1)").arg(page + 1)
                          : QString("&Go To Bookmark"));
}

QMenu* MainWindow::statusPopup() {
    auto* m = new QMenu(this);
    m->setAttribute(Qt::WA_DeleteOnClose);
    const bool pages = !st_.project.pages.empty();
    QAction* id = m->addAction("Copy &Topic ID", this, [this] {
        if (!panels_[1]->text().isEmpty()) QApplication::clipboard()->setText(panels_[1]->text());
    });
    QAction* cn = m->addAction("Copy Page &Constant Name", this, [this] {
        if (st_.project.pages.empty()) return;
        const std::string& name =
            st_.project.pages[size_t(std::max(0, pageC_->currentIndex()))].constantName;
        if (!name.empty())
            QApplication::clipboard()->setText(toQ(name));
        else
            st_.message("This page has no constant name!" + lineBreak +
                            "Press Shift+Ctrl+I to open the Header Editor" + lineBreak +
                            "and enter a page constant name.",
                        " Quendel", MsgIcon::Information);
    });
    id->setEnabled(pages);
    cn->setEnabled(pages);
    return m;
}

void MainWindow::jumpToPage(const std::string& caption) {
    std::string d;
    for (char ch : caption)
        if (ch >= '0' && ch <= '9') d += ch;
    long long n;
    if (d.empty()) {
        st_.message("No page number found!", " Quendel", MsgIcon::Information);
        return;
    }
    // The number is a 32-bit integer: more digits than it holds cannot be read.
    if (!parseWholeNumber(d, n) || n > std::numeric_limits<int32_t>::max()) {
        st_.message("Couldn't decipher the page number...", " Quendel", MsgIcon::Information);
        return;
    }
    if (n < 1 || n > st_.project.pageCount()) {
        st_.message("Page number " + std::to_string(n) + " doesn't exist!", " Quendel",
                    MsgIcon::Information);
        return;
    }
    st_.status(0, " Jumped from page " + std::to_string(pageC_->currentIndex() + 1) + " to page " +
                      std::to_string(n));
    pageC_->setCurrentIndex(int(n - 1));
    st_.processMessages();
    st_.showPageCharacters();
}

void MainWindow::wrapSelection(const std::string& open, const std::string& close) {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) {
        const int anchor = c.anchor(), pos = c.position();
        const int shift = int(open.size());
        replaceSelection(c, open + selectedCrLf(c) + close);
        selectRange(e, anchor + shift, pos + shift);
    } else {
        c.insertText(toQ(open + close));
        c.setPosition(c.position() - int(close.size()));
        e->setTextCursor(c);
    }
    e->setFocus();
}

void MainWindow::commentSelection() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (c.hasSelection())
        replaceSelection(c, "<com>" + selectedCrLf(c) + "</com>");
    else {
        c.insertText("<com></com>");
        c.setPosition(c.position() - 6);
    }
    e->setTextCursor(c);
    e->setFocus();
}

void MainWindow::insertCode(const std::string& code) {
    if (QPlainTextEdit* e = activeMemo()) e->textCursor().insertText(toQ(code));
}

void MainWindow::hexCodes(bool toCharacters) {
    QPlainTextEdit* e = activeMemo();
    if (!e || !e->textCursor().hasSelection()) return;
    QTextCursor c = e->textCursor();
    bool changed;
    const std::string r = convertToHexCodes(selectedCrLf(c), toCharacters, changed);
    if (!changed) return;
    const int start = replaceSelection(c, r);
    selectRange(e, start, start + int(editorText(r).size()));
    e->setFocus();
}

void MainWindow::addBackslashesToPage() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    const bool sel = c.hasSelection();
    const std::string text = sel ? selectedCrLf(c) : pageText(e->toPlainText());
    if (text.empty()) return;
    const int top = e->verticalScrollBar()->value();
    const std::string r = addBackslashes(text);
    if (r == text) return;
    if (!sel) c.select(QTextCursor::Document);
    replaceSelection(c, r);
    e->setTextCursor(c);
    e->setFocus();
    e->verticalScrollBar()->setValue(top);
}

void MainWindow::changeCaseOfSelection() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) {
        st_.message("Please select some text.", " Quendel", MsgIcon::Information);
        return;
    }
    const int anchor = c.anchor(), pos = c.position();
    replaceSelection(c, changeCase(selectedCrLf(c)));
    selectRange(e, anchor, pos);
}

void MainWindow::removeFormattingCmd() {
    QPlainTextEdit* e = activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    const int top = e->verticalScrollBar()->value();
    const int start = c.selectionStart();
    if (!c.hasSelection()) {
        if (st_.message("Remove formatting from entire page?", " Entire page?", MsgIcon::Question,
                        MsgButtons::OkCancel) != MsgAnswer::Ok)
            return;
        c.select(QTextCursor::Document);
    }
    int removed = 0;
    replaceSelection(c, removeFormatting(selectedCrLf(c), removed));
    c.setPosition(start);
    e->setTextCursor(c);
    e->verticalScrollBar()->setValue(top);
    st_.status(0, " Removed " + std::to_string(removed) + " formatting codes.");
}

} // namespace korvid::quendel
