// The main window's commands: editing, formatting, inserting, searching, reports, options.
#include "help-authoring/editor/window_commands.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/editor/window_tools.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/menu_commands.hpp"
#include "help-authoring/windows/page_control.hpp"
#include "help-authoring/windows/window_text.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/build/occurrence_lists.hpp"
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
    // The label covers the whole 397 by 183 frame, so the mouse lands on it and not on the bare
    // dialog. For that reason the label gets both the event filter, which closes on a left click,
    // and the custom context menu, which opens on a right click.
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
            // popup() returns at once while the menu is still open, so the menu cannot live on the
            // stack; it deletes itself when it closes.
            m->setAttribute(Qt::WA_DeleteOnClose);
            addMenuCommand(m, "Copy &E-mail Address", this, [this] {
                QApplication::clipboard()->setText("quendel@korvid.example");
                st_.status(0, " Copied E-mail addess");
            });
            addMenuCommand(m, "Copy Home Page &Address", this, [this] {
                QApplication::clipboard()->setText("https://korvid.example/quendel");
                st_.status(0, " Copied home page addess");
            });
            addMenuCommand(m, "E&xit", QKeySequence(Qt::Key_Escape), this, [this] { accept(); });
            m->popup(label->mapToGlobal(at));
        });
    }

  protected:
    // Sees the label's events before the label does. Only the left button closes the window, since
    // the right one has to stay free for the menu. Returning false lets the label go on handling
    // the event as usual.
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

// Works on the edit box that has the focus, else on the active page's editor. Without an active
// editor it does nothing, even when an edit box has the focus.
void WindowCommands::undoRedo(bool redo) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    // The host window's own focus widget is asked for, as it still names the child that had the
    // focus while a menu is open.
    QWidget* f = w_.hostWindow()->focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(f)) {
        // An edit box has one undo step, and undoing again takes the undo back: Undo and Redo
        // are the same command there.
        if (line->isRedoAvailable())
            line->redo();
        else
            line->undo();
        // The box has taken the command; going on would undo a step in the page as well.
        return;
    }
    // Undo and redo move the caret and can scroll the editor to it, so the scroll position is read
    // before and put back after.
    const int top = e->verticalScrollBar()->value();
    if (redo)
        e->redo();
    else
        e->undo();
    e->verticalScrollBar()->setValue(top);
}

// Handles the three clipboard commands: 1 copies, 2 pastes and any other value cuts. An edit box
// with the focus is served first, otherwise the active page's editor. The commands that change
// text mark the project as modified; copying returns before that.
void WindowCommands::clipboardCommand(int which) {
    // Events still waiting are handled first, since they may change the focus or the pages read
    // below.
    st_.processMessages();
    if (st_.project.pages.empty()) return;
    QWidget* f = w_.hostWindow()->focusWidget();
    auto* line = qobject_cast<QLineEdit*>(f);
    // Left null when an edit box has the focus, so that at most one of line and e is set and the
    // tests below cannot act on both.
    QPlainTextEdit* e = line ? nullptr : w_.activeMemo();
    if (which == 2) {
        // An empty text also covers a clipboard that holds only something else, such as a picture.
        // In that case, and when pasteAllowed refuses the text, the project is not marked as
        // modified.
        if (QApplication::clipboard()->text().isEmpty()) return;
        if (!w_.pasteAllowed(QApplication::clipboard()->text())) return;
        if (line)
            line->paste();
        else if (e && (f == e || !f || qobject_cast<QPlainTextEdit*>(f)))
            e->paste();
        st_.setModified(true);
        return;
    }
    // False when there is neither a box nor an editor, so past the next line whichever of the two
    // is used exists. It also keeps a cut of nothing from marking the project as modified.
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

// Sets the state of the edit commands from the focus, the selection and the clipboard at the
// moment the menu opens. It has to run at each opening, because nothing here follows those changes
// in between.
void WindowCommands::editMenuOpens() {
    QWidget* f = w_.hostWindow()->focusWidget();
    auto* line = qobject_cast<QLineEdit*>(f);
    QPlainTextEdit* e = w_.activeMemo();
    // The editor counts only while it has the focus itself; with the focus on some other widget
    // that is no edit box, the text commands are greyed.
    const bool editor = e && f == e;
    const bool clip = !QApplication::clipboard()->text().isEmpty();
    w_.findAction("&Paste")->setEnabled((line || editor) && clip);
    // An edit box has one undo step that an undo takes back: it can undo as long as it has
    // either, and Redo (the same undo again) takes that state.
    const bool boxCanUndo = line && (line->isUndoAvailable() || line->isRedoAvailable());
    w_.findAction("&Undo")->setEnabled(line ? boxCanUndo
                                            : editor && e->document()->isUndoAvailable());
    w_.findAction("&Redo")->setEnabled(line ? boxCanUndo
                                            : editor && e->document()->isRedoAvailable());
    const bool sel = line ? line->hasSelectedText() : editor && e->textCursor().hasSelection();
    w_.findAction("Cu&t")->setEnabled(sel);
    w_.findAction("&Copy")->setEnabled(sel);
    // The command is looked up by its caption, and this method changes that caption: after a run
    // with the tab "12" it reads "&Delete 12". The exact lookup then finds nothing, and the search
    // by prefix takes over.
    QAction* del = w_.findAction("&Delete Page");
    if (!del)
        for (QAction* a : w_.menuActions())
            if (a->text().startsWith("&Delete ")) del = a;
    if (st_.project.pages.empty()) {
        del->setEnabled(false);
        del->setText("&Delete Page");
    } else {
        del->setEnabled(true);
        // currentIndex() is -1 while no tab is current; the first tab's caption stands in then.
        del->setText("&Delete " +
                     w_.pageControl()->tabText(std::max(0, w_.pageControl()->currentIndex())));
    }
}

// Adds the selected text to the keywords of the current page. The joined list comes back in result
// and reaches the edit box only when addToKeywords accepts it, so a refusal leaves the keywords as
// they were.
void WindowCommands::addSelectionToKeywords() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    const std::string sel = selectedCrLf(e->textCursor());
    QLineEdit* kw = w_.pageKeywords(std::max(0, w_.pageControl()->currentIndex()));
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
    if (widgetscript::keyboardModifiers() & Qt::ShiftModifier) openKeywordEditor(w_, st_);
}

// Builds the editor's context menu for what lies under the caret and returns it without showing
// it; it deletes itself on closing. Building it has side effects: it sets bitmapUnderCaret_ and
// may select the bitmap name or the jump found at the caret. With no pages the menu comes back
// empty.
QMenu* WindowCommands::editorPopup(QPlainTextEdit* e) {
    auto* m = new QMenu(w_.hostWindow());
    m->setObjectName("mnuRichPopup");
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (st_.project.pages.empty()) return m;
    const std::string text = pageText(e->toPlainText());
    QTextCursor c = e->textCursor();
    // Offsets into the project text count a line break as two characters, while the editor counts
    // one. With "ab" on the first line, the start of the second is position 3 in the editor and
    // offset 4 in the text. crlfOffset goes one way and editorPosition the other, and mixing the
    // two shifts a selection by one for every line above it.
    const int s = crlfOffset(e, c.selectionStart());
    // What lies under the caret: a bitmap reference first, else a topic id.
    bitmapUnderCaret_.clear();
    int nameStart = 0, nameLength = 0;
    std::string jump;
    if (findBitmapAtCaret(text, s, nameStart, nameLength)) {
        bitmapUnderCaret_ = text.substr(size_t(nameStart), size_t(nameLength));
        selectRange(e, editorPosition(e, nameStart), editorPosition(e, nameStart + nameLength));
    } else {
        // Starts as an empty range at the caret; only a jump found with a length above 0 changes
        // the selection.
        int start = s, len = 0;
        jump = findPageJumpAtCaret(text, s, selectedCrLf(c), start, len);
        if (!jump.empty() && len > 0)
            selectRange(e, editorPosition(e, start), editorPosition(e, start + len));
    }
    // Read from the editor again, since c is a copy made before the selection may have been set
    // above. A bitmap name or jump just selected therefore also brings up the commands that need a
    // selection.
    const bool sel = e->textCursor().hasSelection();
    // The jump text is captured by value, because the command runs after this function has
    // returned.
    if (!jump.empty())
        addMenuCommand(m, toQ(jump), w_.hostWindow(), [this, jump] { jumpToPage(jump); });
    if (!bitmapUnderCaret_.empty()) {
        addMenuCommand(m, toQ("Show Bitm&ap: " + bitmapUnderCaret_), w_.hostWindow(),
                       [this] { showBitmapUnderCaret(false); });
        addMenuCommand(m, toQ("&Edit Bitmap: " + bitmapUnderCaret_), w_.hostWindow(),
                       [this] { showBitmapUnderCaret(true); });
    }
    if (sel)
        addMenuCommand(m, "A&dd To Keywords ", w_.hostWindow(),
                       [this] { addSelectionToKeywords(); });
    if (tools_.hasLastSnippet())
        addMenuCommand(m, "&Repeat Snippet", w_.hostWindow(), [this] { tools_.repeatSnippet(); });
    if (sel) {
        QMenu* add = m->addMenu("Add Sni&ppet To This Button...");
        // Buttons are numbered from 1 for the user and from 0 in the array. A button that does not
        // exist gets a made-up caption, for n = 3 "&3: Snippets".
        for (int n = 1; n <= 6; ++n) {
            const QString caption = tools_.snippetButtons[n - 1]
                                        ? tools_.snippetButtons[n - 1]->text()
                                        : QString("&%1: Snippets").arg(n);
            addMenuCommand(add, caption, w_.hostWindow(),
                           [this, n] { tools_.addSnippetFromSelection(n); });
        }
        addMenuCommand(m, "&Convert To Hex Codes", w_.hostWindow(), [this] { hexCodes(false); });
        m->addSeparator();
    }
    addMenuCommand(m, "&Bold", w_.hostWindow(), [this] { wrapSelection("<b>", "</b>"); });
    addMenuCommand(m, "&Italic", w_.hostWindow(), [this] { wrapSelection("<i>", "</i>"); });
    addMenuCommand(m, "&Underline", w_.hostWindow(), [this] { wrapSelection("<u>", "</u>"); });
    addMenuCommand(m, "Remove &Formatting", w_.hostWindow(), [this] { removeFormattingCmd(); });
    m->addSeparator();
    addMenuCommand(m, "&Save", w_.hostWindow(), [this] { mnuFileSaveClick(st_); });
    m->addSeparator();
    addMenuCommand(m, "Insert &Target...", w_.hostWindow(), [this] { insertTarget(); });
    // The index is valid here: a project without pages has returned above, and -1 for no current
    // tab becomes 0.
    const bool popup =
        st_.project.pages[size_t(std::max(0, w_.pageControl()->currentIndex()))].popup;
    addMenuCommand(m, popup ? "&Make Normal Page" : "&Make Popup Page", w_.hostWindow(),
                   [this] { mnuFormatMakePopupPageClick(st_); });
    addMenuCommand(m, "Show &Links To This Page", w_.hostWindow(), [this] {
        w_.pullEditors();
        w_.hitList().linksToPageCommand(false);
    });
    if (sel)
        addMenuCommand(m, "Sho&w Links To This Target", w_.hostWindow(), [this] {
            w_.pullEditors();
            w_.hitList().linksToTargetCommand(false);
        });
    m->addSeparator();
    QAction* set =
        addMenuCommand(m, "Set Bookmark &Here", w_.hostWindow(), [this] { setBookmark(); });
    // setBookmark works on the active editor, so the command is offered only while the editor this
    // menu belongs to has the focus.
    set->setEnabled(w_.hostWindow()->focusWidget() == e);
    // The bookmark is kept as a page's uid, not its index, so it follows the page when pages are
    // moved. A uid of 0 means no bookmark and must match no page. The caption counts from 1: index
    // 4 is shown as page 5.
    int bookmarked = -1;
    for (int i = 0; i < st_.project.pageCount(); ++i)
        if (bookmarkUid_ && st_.project.pages[size_t(i)].uid == bookmarkUid_) bookmarked = i;
    QAction* go =
        addMenuCommand(m,
                       bookmarked >= 0 ? QString("&Go To Bookmark (page %1)").arg(bookmarked + 1)
                                       : QString("&Go To Bookmark"),
                       w_.hostWindow(), [this] { goToBookmark(); });
    go->setEnabled(bookmarked >= 0);
    m->addSeparator();
    addMenuCommand(m, "E&xit", w_.hostWindow(), [this] { w_.hostWindow()->close(); });
    return m;
}

// Puts a colour tag pair around the selection, or an empty pair at the caret. The modifier keys
// are handed to colourTag, which makes the opening tag from them and n.
void WindowCommands::insertColourTag(int n, Qt::KeyboardModifiers mods) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    const std::string tag =
        colourTag(n, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) {
        // Taken before the text is replaced. Both ends then move by the length of the opening tag,
        // so the same words stay selected inside the tags, in the same direction: with a tag of 8
        // characters, anchor 10 and caret 15 become 18 and 23. A further tag can then be put
        // around the same words.
        const int anchor = c.anchor(), pos = c.position();
        replaceSelection(c, tag + selectedCrLf(c) + "</color>");
        selectRange(e, anchor + int(tag.size()), pos + int(tag.size()));
    } else {
        c.insertText(toQ(tag + "</color>"));
        // After the insertion the caret stands behind the closing tag. Its 8 characters are
        // stepped back over, so that typing goes between the tags; the number must follow any
        // change to "</color>".
        c.setPosition(c.position() - 8);
        e->setTextCursor(c);
    }
}

void WindowCommands::pageConstants(bool toFile) {
    // The Header Editor's table, filled from the pages, with its prefix and language.
    tools_.loadHeaderEditor(false);
    HeaderEditor* h = tools_.headerEditor();
    h->changed = 0;
    if (toFile)
        h->writeConstants();
    else
        h->copyConstants();
}

void WindowCommands::openOwnHelp(int context) {
    // Without the program's help file the help commands show nothing.
    openProgramHelp(st_, context, false);
}

void WindowCommands::showAbout() {
    st_.event("Form9 - About window is being created");
    {
        // The inner block ends the window's life before the event below reports it. The window is
        // placed by halving the spare room: a page control 997 wide puts the 397 wide window 300
        // from its left edge.
        AboutWindow about(w_.hostWindow(), st_);
        // Centred over the page control.
        const QPoint c = w_.pageControl()->mapToGlobal(
            QPoint((w_.pageControl()->width() - about.width()) / 2,
                   (w_.pageControl()->height() - about.height()) / 2));
        about.move(c);
        tools_.showModal(about);
    }
    st_.event("Form9 - About window is being destroyed");
}

// The selected text serves both as the link's target and as its visible text: "Index" becomes
// <alink=Index>Index</alink>.
void WindowCommands::makeALink() {
    QPlainTextEdit* e = w_.activeMemo();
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

// Takes the target's name from the selection, or asks for one when nothing usable is selected,
// then puts the tagged name in place of the selection or at the caret. Nothing in the page changes
// until the name has passed the check.
void WindowCommands::insertTarget() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    const auto existing = collectTargets(st_.project);
    QTextCursor c = e->textCursor();
    std::string name = selectedCrLf(c);
    // A name cannot run over several lines. The selection is dropped along with the name,
    // otherwise the tag written at the end would replace the selected lines.
    if (name.find(lineBreak) != std::string::npos) {
        name.clear();
        c.clearSelection();
        e->setTextCursor(c);
    }
    // Reached with an empty name only. A missing inputText hook ends the command, as does an
    // answer of false, which covers Cancel.
    if (name.empty() && (!st_.ui.inputText ||
                         !st_.ui.inputText(" Enter one or more words",
                                           "Don't use these 7 characters: # = + @ * % !", name)))
        return;
    // Selected and typed names go through the same check, against the targets already in the
    // project. An empty result means the name can be used.
    const std::string problem = targetNameProblem(name, existing);
    if (!problem.empty()) {
        st_.message(problem, " Quendel", MsgIcon::Information);
        return;
    }
    c = e->textCursor();
    replaceSelection(c, "<target>" + name + "</target>");
    e->setTextCursor(c);
}

void WindowCommands::showLog(const std::string& caption, const std::string& text) {
    tools_.showLogText(caption, text);
}

std::string WindowCommands::nowText() const {
    return fromQ(QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss"));
}

// Shows the log of the latest compile. After a full compile that is the file beside the project,
// named like it with the ending .log; after a page preview it is temp.log in the temporary folder.
void WindowCommands::showLogFile() {
    if (st_.project.pages.empty()) return;
    const std::string file = st_.project.saveName;
    if (file.empty()) {
        st_.message("There's no log file until you've opened/created and compiled a project.",
                    " Quendel", MsgIcon::Information);
        return;
    }
    // Needed in both cases: the window's title carries this name even when the text comes from
    // temp.log.
    const std::string log = withoutExtension(file) + ".log";
    std::string path, text, bytes;
    if (st_.lastCompileWasFull) {
        path = log;
        // Splitting into lines and joining them again gives the text one kind of line end,
        // whatever the log was written with.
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

void WindowCommands::showProjectStats() {
    // The editors are pulled before the pages are counted and reported on, as the report is made
    // from the project and not from the editors.
    w_.pullEditors();
    if (st_.project.pageCount() < 2) return;
    showLog(" Project Stats", projectStatsReport(st_.project, st_.project.saveName, nowText()));
}

// The list is made from the project in memory, but the project must also exist as a file, whose
// name goes into the report. Both forms hold the same kinds of data; sorted picks the title and is
// passed on to the report.
void WindowCommands::showTopicIds(bool sorted) {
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

void WindowCommands::showUnusedPopupPages() {
    if (st_.project.pages.empty()) return;
    if (!fileExists(st_.project.saveName)) {
        st_.message("No project file. Open a project and try again.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    // Tells two kinds of empty list apart: no popup pages at all, and popup pages that are all in
    // use. Each has its own message.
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

// Returns the find or the replace dialog, made at its first use and then kept. Its texts are
// filled from the settings at that point only, so later calls keep what the user typed. The
// signals are connected there too; connecting them at each call would make one click run several
// searches.
FindDialog* WindowCommands::findDialog(bool replace) {
    // A reference to the member pointer, so that the assignment below stores the new dialog in the
    // member itself.
    FindDialog*& d = replace ? replaceD_ : findD_;
    if (!d) {
        d = new FindDialog(w_.hostWindow(), replace);
        d->setObjectName(replace ? "ReplaceD" : "FindD");
        // Stored texts are framed by "-"; a non-empty value loses its first and last character.
        auto unframe = [this](const char* section, const char* key) {
            // The stored value "-foo -" gives "foo " with its blank, and "--" gives an empty text.
            // A missing value, or one of a single character, also gives an empty text.
            // storeFindTexts writes the matching form.
            const std::string v = st_.ini.readString(section, key, "");
            return toQ(v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string());
        };
        d->findText()->setText(unframe(replace ? "ReplaceD" : "FindD", "FindText"));
        if (replace) d->replaceText()->setText(unframe("ReplaceD", "ReplaceText"));
        QObject::connect(d->findNextButton(), &QPushButton::clicked, w_.hostWindow(),
                         [this, replace] { dialogFindNext(replace); });
        if (replace) {
            QObject::connect(d->replaceButton(), &QPushButton::clicked, w_.hostWindow(),
                             [this] { replaceOne(); });
            QObject::connect(d->replaceAllButton(), &QPushButton::clicked, w_.hostWindow(),
                             [this] { replaceAll(); });
        }
    }
    return d;
}

// Searches from the caret in the dialog's direction and selects the hit. Returns false when there
// is none, leaving caret and selection alone, so the callers choose the message.
bool WindowCommands::findIn(QPlainTextEdit* e, FindDialog* d) {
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

// Opens the dialog beside the editor, which stays usable, and moves the caret to the page's start
// so that the first search covers the page from its top. On a screen of 1920 by 1080 the find
// dialog is placed at 760, 440 and the replace dialog at 760, 390.
void WindowCommands::openFind(bool replace) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(replace);
    QTextCursor c = e->textCursor();
    // Has to come before setPosition below, which drops the selection.
    if (c.hasSelection()) d->findText()->setText(c.selectedText());
    c.setPosition(0);
    e->setTextCursor(c);
    // Near the middle of the screen, the replace dialog (the taller) higher.
    d->move(st_.screenWidth / 2 - 200, st_.screenHeight / 2 - (replace ? 150 : 100));
    d->show();
}

void WindowCommands::dialogFindNext(bool replace) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(replace);
    if (!findIn(e, d)) {
        st_.message("'" + fromQ(d->findText()->text()) + "' wasn't found.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    // The dialog moves up, out of the way, when the hit would lie under it.
    const int caretY = e->viewport()->mapToGlobal(e->cursorRect().topLeft()).y();
    // All values are screen coordinates. With the find dialog at y 440, a hit at y 500 lies above
    // 440 + 135 = 575, so the dialog moves to 360. The replace dialog is taller and takes 175 and
    // 180 instead.
    if (!replace && caretY < d->y() + 135)
        d->move(d->x(), caretY - 140);
    else if (replace && caretY < d->y() + 175)
        d->move(d->x(), std::max(0, caretY - 180));
}

// Repeats the find dialog's search without showing the dialog. As findDialog fills a new dialog
// from the settings, this also works before the dialog has been opened in a session. With no text
// to look for, the dialog is shown instead.
void WindowCommands::findNextCmd() {
    QPlainTextEdit* e = w_.activeMemo();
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

void WindowCommands::replaceOne() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(true);
    QTextCursor c = e->textCursor();
    // Replaces only when the selection is the searched text, as a hit leaves it. Without this test
    // a click would overwrite whatever the user has selected.
    if (c.selectedText() != d->findText()->text()) return;
    c.insertText(d->replaceText()->text());
    e->setTextCursor(c);
    dialogFindNext(true);
}

void WindowCommands::replaceAll() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    FindDialog* d = findDialog(true);
    const std::string what = fromQ(d->findText()->text()), by = fromQ(d->replaceText()->text());
    st_.status(0, "Replacing '" + what + "' with '" + by + "'");
    st_.processMessages();
    int count = 0;
    // Each round replaces the hit that findIn has just selected, and the loop ends when no further
    // hit is found from the caret on. In a downward search the caret stands behind the inserted
    // text, so that text is not searched again: replacing "a" with "aa" comes to an end.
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

// Found by the beginning of its caption, as searchMenuOpens adds the page number to it. The result
// is null when no menu holds the command.
QAction* WindowCommands::bookmarkAction() const {
    for (QAction* a : w_.menuActions())
        if (a->text().startsWith("&Go To Bookmark")) return a;
    return nullptr;
}

namespace {

// The index of the page with an identity, -1 when it is gone.
int pageOfUid(const HelpProject& p, uint64_t uid) {
    // A uid of 0 stops the loop before its first round, so an unset bookmark gives -1 even if some
    // page had the uid 0.
    for (int i = 0; uid && i < p.pageCount(); ++i)
        if (p.pages[size_t(i)].uid == uid) return i;
    return -1;
}

} // namespace

// Remembers the page by its uid and the selection by offsets into the project text, so
// goToBookmark can find both again after pages have been moved.
void WindowCommands::setBookmark() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    const int page = w_.pageControl()->currentIndex();
    bookmarkUid_ = st_.project.pages[size_t(page)].uid;
    const QTextCursor c = e->textCursor();
    bookmarkStart_ = crlfOffset(e, c.position());
    // The length has a sign, as it is measured from the caret to the anchor. Text selected forward
    // from 10 to 15 gives start 15 and length -5, and one selected backward gives start 10 and
    // length 5. goToBookmark needs the sign to restore the direction.
    bookmarkLength_ = crlfOffset(e, c.anchor()) - bookmarkStart_;
    if (bookmarkGoto) bookmarkGoto->setEnabled(true);
    st_.status(0, " Bookmarked page " + std::to_string(page + 1) + " at character # " +
                      std::to_string(bookmarkStart_ + 1));
}

// Shows the bookmarked page and restores the caret and selection there. When the page is no longer
// in the project, the bookmark is cleared and its button disabled.
void WindowCommands::goToBookmark() {
    const int page = pageOfUid(st_.project, bookmarkUid_);
    if (page < 0) {
        // The bookmarked page is gone (or there never was one).
        bookmarkUid_ = 0;
        bookmarkStart_ = bookmarkLength_ = 0;
        if (bookmarkGoto) bookmarkGoto->setEnabled(false);
        return;
    }
    w_.showPageQuietly(page);
    st_.project.activePage = page;
    QPlainTextEdit* e = w_.pageMemo(page);
    e->setFocus();
    // The page may have become shorter since the bookmark was set, so both ends are held within
    // the present text. With start 15, length -5 and only 12 characters left, start becomes 12 and
    // end 7.
    const int len = int(pageText(e->toPlainText()).size());
    const int start = std::clamp(bookmarkStart_, 0, len);
    const int end = std::clamp(start + bookmarkLength_, 0, len);
    // The end goes in as the anchor and the start as the caret, the reverse of what the names
    // suggest, because setBookmark took the start from the caret.
    selectRange(e, editorPosition(e, end), editorPosition(e, start));
    e->ensureCursorVisible();
    // A caret without a selection flashes wide for a moment, so it is found.
    if (bookmarkLength_ < 2) {
        e->setCursorWidth(50);
        // The editor is the timer's context object, so the call is dropped if the editor is
        // deleted within the 750 milliseconds.
        QTimer::singleShot(750, e, [e] { e->setCursorWidth(1); });
    }
    st_.showPageCharacters();
}

// Brings both bookmark commands up to date when the menu opens. The page number in the caption is
// worked out anew each time, since moving or deleting pages changes it without touching the
// bookmark.
void WindowCommands::searchMenuOpens() {
    QWidget* f = w_.hostWindow()->focusWidget();
    for (QAction* a : w_.menuActions())
        if (a->text() == "Set Bookmark &Here")
            a->setEnabled(qobject_cast<QPlainTextEdit*>(f) != nullptr);
    QAction* go = bookmarkAction();
    const int page = pageOfUid(st_.project, bookmarkUid_);
    if (!go) return;
    go->setEnabled(page >= 0);
    go->setText(page >= 0 ? QString("&Go To Bookmark (page %1)").arg(page + 1)
                          : QString("&Go To Bookmark"));
}

// Builds the status bar's menu and returns it for the caller to show; it deletes itself on
// closing. The commands read the topic id and the constant name when they are chosen, not when the
// menu is built.
QMenu* WindowCommands::statusPopup() {
    auto* m = new QMenu(w_.hostWindow());
    m->setAttribute(Qt::WA_DeleteOnClose);
    const bool pages = !st_.project.pages.empty();
    QAction* id = addMenuCommand(m, "Copy &Topic ID", w_.hostWindow(), [this] {
        if (!w_.statusPanel(1)->text().isEmpty())
            QApplication::clipboard()->setText(w_.statusPanel(1)->text());
    });
    QAction* cn = addMenuCommand(m, "Copy Page &Constant Name", w_.hostWindow(), [this] {
        if (st_.project.pages.empty()) return;
        const std::string& name =
            st_.project.pages[size_t(std::max(0, w_.pageControl()->currentIndex()))].constantName;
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

// Goes to the page whose number stands in the caption. All digits are joined into one number
// wherever they stand, so "page 12" gives 12, but "3-4" would give 34: a caption must carry no
// other digits. A number that is missing, too large or not that of a page gets its own message,
// and the current page stays.
void WindowCommands::jumpToPage(const std::string& caption) {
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
    // Set before the page changes, since currentIndex() still gives the page being left. Numbers
    // shown to the user count from 1, the control's index from 0.
    st_.status(0, " Jumped from page " + std::to_string(w_.pageControl()->currentIndex() + 1) +
                      " to page " + std::to_string(n));
    w_.pageControl()->setCurrentIndex(int(n - 1));
    st_.processMessages();
    st_.showPageCharacters();
}

// Puts a pair of tags around the selection, or an empty pair at the caret with the caret between
// them. The focus returns to the editor at the end, so that typing can go on there.
void WindowCommands::wrapSelection(const std::string& open, const std::string& close) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (c.hasSelection()) {
        const int anchor = c.anchor(), pos = c.position();
        // Both ends move by the opening tag: with "<b>" a selection from 10 to 15 becomes 13 to
        // 18, the same words inside the tags. Applying bold and then italic therefore nests the
        // tags around the same text.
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

// Like wrapSelection for the comment tags, except that a commented text is not selected again
// afterwards.
void WindowCommands::commentSelection() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (c.hasSelection())
        replaceSelection(c, "<com>" + selectedCrLf(c) + "</com>");
    else {
        c.insertText("<com></com>");
        // Steps back over the 6 characters of "</com>", so that the caret stands between the tags.
        c.setPosition(c.position() - 6);
    }
    e->setTextCursor(c);
    e->setFocus();
}

void WindowCommands::insertCode(const std::string& code) {
    // textCursor() gives a copy, but the insertion goes into the document and the editor's own
    // caret moves along with it. A selection is replaced by the code.
    if (QPlainTextEdit* e = w_.activeMemo()) e->textCursor().insertText(toQ(code));
}

// Converts the selection to hex codes, or back to characters when toCharacters is set, and selects
// the result so that it can be converted again at once.
void WindowCommands::hexCodes(bool toCharacters) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e || !e->textCursor().hasSelection()) return;
    QTextCursor c = e->textCursor();
    bool changed;
    const std::string r = convertToHexCodes(selectedCrLf(c), toCharacters, changed);
    // Leaves before the document is touched, so a conversion without effect adds no undo step.
    if (!changed) return;
    const int start = replaceSelection(c, r);
    // The length is taken from the text as the editor holds it. The size of r would be too large
    // by one for each line break, which r counts as two characters.
    selectRange(e, start, start + int(editorText(r).size()));
    e->setFocus();
}

// Works on the selection, or on the whole page when there is none.
void WindowCommands::addBackslashesToPage() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    const bool sel = c.hasSelection();
    const std::string text = sel ? selectedCrLf(c) : pageText(e->toPlainText());
    if (text.empty()) return;
    const int top = e->verticalScrollBar()->value();
    const std::string r = addBackslashes(text);
    if (r == text) return;
    // The whole page is selected only once a change is certain; c is a copy, so the editor's own
    // caret has not moved before that.
    if (!sel) c.select(QTextCursor::Document);
    replaceSelection(c, r);
    e->setTextCursor(c);
    e->setFocus();
    // Comes last, because setting the cursor may scroll the view to the caret.
    e->verticalScrollBar()->setValue(top);
}

void WindowCommands::changeCaseOfSelection() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    if (!c.hasSelection()) {
        st_.message("Please select some text.", " Quendel", MsgIcon::Information);
        return;
    }
    // The old positions are used again after the replacement, which relies on changeCase keeping
    // the length of the text.
    const int anchor = c.anchor(), pos = c.position();
    replaceSelection(c, changeCase(selectedCrLf(c)));
    selectRange(e, anchor, pos);
}

void WindowCommands::removeFormattingCmd() {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    const int top = e->verticalScrollBar()->value();
    // Read before the whole page may be selected below, as that would make the start 0 and lose
    // the caret's place.
    const int start = c.selectionStart();
    // Without a selection the command would reach the entire page, so it asks first; any answer
    // but OK leaves the page untouched.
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

// Shows or edits the bitmap whose name editorPopup found under the caret. The name serves once: it
// is cleared before the bitmap is opened, and a call without a new popup does nothing.
void WindowCommands::showBitmapUnderCaret(bool edit) {
    if (bitmapUnderCaret_.empty()) return;
    // The folder of the save name comes first; the name the project was opened under is used only
    // when there is no save name.
    const std::string project =
        !st_.project.saveName.empty() ? st_.project.saveName : st_.project.openName;
    const std::string folder = folderOf(project);
    if (project.empty() || !QDir(pathQ(folder)).exists()) {
        st_.event("Form1 - trying to display selected bitmap, but qdz file wasn't found.");
        st_.message("Project folder not found." + lineBreak + "Please save the project.",
                    " Quendel", MsgIcon::Information);
        return;
    }
    const std::string path =
        pathNoCase(addTrailingBackslash(folder), utf8FromText(bitmapUnderCaret_));
    // Only after the path has been built from the name.
    bitmapUnderCaret_.clear();
    if (edit)
        w_.openInBitmapEditor(path);
    else
        tools_.showBitmapFile(path);
}

void WindowCommands::formatPopup(QToolButton* b, bool align) {
    auto* m = new QMenu(w_.hostWindow());
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (align) {
        m->setObjectName("textAlignPopup");
        addMenuCommand(m, "Align &Left", w_.hostWindow(), [this] { wrapSelection("<l>", "</l>"); });
        addMenuCommand(m, "Align &Center", w_.hostWindow(),
                       [this] { wrapSelection("<c>", "</c>"); });
        addMenuCommand(m, "Align &Right", w_.hostWindow(),
                       [this] { wrapSelection("<r>", "</r>"); });
    } else {
        m->setObjectName("textFormatPopup");
        addMenuCommand(m, "&Bold", w_.hostWindow(), [this] { wrapSelection("<b>", "</b>"); });
        addMenuCommand(m, "&Italic", w_.hostWindow(), [this] { wrapSelection("<i>", "</i>"); });
        addMenuCommand(m, "&Underline", w_.hostWindow(), [this] { wrapSelection("<u>", "</u>"); });
    }
    // Opens with its upper left corner at the button's lower left one. popup() does not wait for a
    // choice, so the menu is left to delete itself.
    m->popup(b->mapToGlobal(QPoint(0, b->height())));
}

// Writes what findDialog reads back. A dialog that was not made in this session is passed over, so
// its stored texts stay as they are and are not replaced by empty ones. An empty text is stored as
// "--".
void WindowCommands::storeFindTexts() {
    // Framed by "-", so that blanks at their ends survive.
    if (findD_)
        st_.ini.writeString("FindD", "FindText", "-" + fromQ(findD_->findText()->text()) + "-");
    if (replaceD_) {
        st_.ini.writeString("ReplaceD", "FindText",
                            "-" + fromQ(replaceD_->findText()->text()) + "-");
        st_.ini.writeString("ReplaceD", "ReplaceText",
                            "-" + fromQ(replaceD_->replaceText()->text()) + "-");
    }
}

// To be called after pages have been removed: it looks for the bookmarked uid among the pages that
// are left. The stored offsets can stay, since goToBookmark checks the page first and clears them
// when there is none.
void WindowCommands::dropBookmarkOfDeletedPage() {
    bool alive = false;
    for (const Page& p : st_.project.pages)
        alive = alive || (bookmarkUid_ && p.uid == bookmarkUid_);
    if (!alive) {
        bookmarkUid_ = 0;
        if (bookmarkGoto) bookmarkGoto->setEnabled(false);
    }
}

} // namespace korvid::quendel
