// The main window's commands that open the other windows: text colours, project options, the
// Header Editor, snippets, the log window, previews, bitmap reports and the Help menu.
#include "help-authoring/editor/window_tools.hpp"
#include "help-authoring/editor/page_editors.hpp"
#include "help-authoring/editor/page_jumper.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/windows/menu_commands.hpp"

#include "help-authoring/build/bitmap_reports.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/build/occurrence_lists.hpp"
#include "help-authoring/build/preview.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/snippet_files.hpp"
#include "help-authoring/project/snippets.hpp"
#include "help-authoring/project/text_commands.hpp"
#include "help-authoring/windows/bitmap_windows.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/insert_box_dialog.hpp"
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/log_window.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/progress_window.hpp"
#include "help-authoring/windows/project_options_window.hpp"
#include "help-authoring/windows/snippets_window.hpp"
#include "help-authoring/windows/text_colour_window.hpp"
#include "help-authoring/windows/window_sizer.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>

namespace korvid::quendel {

namespace {

const char* const kHomePage = "https://korvid.example/quendel";
const char* const kAuthorMail = "quendel@korvid.example";

} // namespace

// Made on the first call and handed out from form18_ afterwards. destroyWindows sets the pointer
// back to null, so a later call makes a new window instead of returning a deleted one. The other
// windows kept in a form pointer here follow the same pattern.
ProgressWindow* WindowTools::progressWindow() {
    if (!form18_) form18_ = new ProgressWindow(st_, w_.hostWindow());
    return form18_;
}

void WindowTools::createWindows(const std::function<void()>& pageOrganizerStart) {
    // The entries are QPointers: one whose window has been destroyed elsewhere reads as null, and
    // destroyWindows can still pass it to delete.
    auto keep = [this](QWidget* w) { created_.emplace_back(w); };
    keep(insertBoxDialog(w_, st_));
    keep(progressWindow());
    keep(projectOptionsWindow());
    keep(insertImageDialog(w_, st_));
    keep(textColourWindow());
    keep(editors_.programOptionsWindow());
    st_.event("Form19 - Page Organizer is being created");
    // Remembers how many windows stand before the Page Organizer, which gets no entry of its own.
    // Six are kept by now, so organizerAt_ is 6, the index that the window sizer takes next.
    organizerAt_ = created_.size();
    pageOrganizerStart();
    keep(editors_.programOptionsWindow()->windowSizerWindow());
    for (int form : {8, 4, 12}) keep(linkDialog(w_, st_, form));
    keep(logWindow());
    keep(linkDialog(w_, st_, 14));
    keep(keywordEditor(w_, st_));
    keep(headerEditor());
    for (int form : {11, 16}) keep(linkDialog(w_, st_, form));
    keep(snippetsWindow());
}

// Tears the windows down in the reverse of createWindows and then clears the pointers to them. The
// find dialogs are held by WindowCommands, so its forgetFindDialogs has to be called as well, or
// its pointers would dangle.
void WindowTools::destroyWindows() {
    // Those made later, when first wanted (About, the bitmap windows, find and replace), go
    // first.
    for (QDialog* d : w_.hostWindow()->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        bool kept = false;
        // A dialog on the kept list is left for the second loop, so that its destruction comes in
        // the fixed order and not in the order of the child list.
        for (const auto& c : created_) kept = kept || c.data() == d;
        if (!kept) delete d;
    }
    // The index is tested before it is lowered, so the unsigned counter runs from size - 1 down to
    // 0 without wrapping, and an empty list runs no step at all.
    for (size_t i = created_.size(); i-- > 0;) {
        delete created_[i].data();
        // With organizerAt_ at 6 the line is logged after entry 6 (the window sizer) and before
        // entry 5 (the program options), the mirror image of its place at creation.
        if (i == organizerAt_) st_.event("Destroying Form19 - Page Organizer");
    }
    created_.clear();
    form2_ = nullptr;
    form5_ = nullptr;
    // The program options window was deleted above but is reached through editors_, so the pointer
    // kept there is dropped along with the ones held here.
    editors_.forgetWindow();
    form13_ = nullptr;
    form17_ = nullptr;
    form18_ = nullptr;
    form20_ = nullptr;
}

TextColourWindow* WindowTools::textColourWindow() {
    if (!form5_) form5_ = new TextColourWindow(st_, w_.hostWindow());
    return form5_;
}

// Copies the project's sixteen colours and their comments to the toolbar boxes. Colours are
// numbered from 1 in the hints and from 0 in the arrays; a box that has not been built yet is null
// and is skipped.
void WindowTools::updateColourButtons() {
    for (int n = 1; n <= 16; ++n) {
        ColourBox* b = colourButtons[n - 1];
        if (!b) continue;
        b->setColour(st_.project.colours.colour[n - 1]);
        b->setToolTip(toQ(colourButtonHint(n, st_.project.colours.comment[n - 1])));
    }
}

// Runs the colour window on a copy of the project's colours. The project takes the result after OK
// and not before, so a cancelled dialog needs no undo in the project, just in the window itself.
void WindowTools::textColourCommand() {
    st_.event("Opening Text color configuration window");
    TextColourWindow* w = textColourWindow();
    w->saved = st_.project.colours;
    w->setColours(st_.project.colours);
    w->changed = 0;
    if (linkDialogRunner()(*w) == QDialog::Accepted) {
        st_.event("Closed Text color configuration window - by clicking OK button");
        st_.project.colours = w->colours();
        updateColourButtons();
        // The mark was cleared before the window opened, so pressing OK without touching a colour
        // does not make the project modified.
        if (w->changed == 1) {
            st_.event("Changes was made in the Text color configuration window - project is "
                      "modified");
            st_.setModified(true);
        }
    } else {
        st_.event("Closed Text color configuration window - without clicking OK button");
        // The window object is kept and used again, so its controls are put back to the colours it
        // was opened with.
        w->setColours(w->saved);
    }
}

ProjectOptionsWindow* WindowTools::projectOptionsWindow() {
    if (!form2_) form2_ = new ProjectOptionsWindow(st_, w_.hostWindow());
    return form2_;
}

// Opens the options with their controls freshly prepared, on the third tab (index 2) when the
// front page is asked for. The page jumper is closed first.
void WindowTools::projectOptionsCommand(bool frontPageTab) {
    jumper_.close();
    ProjectOptionsWindow* w = projectOptionsWindow();
    w->prepare();
    if (frontPageTab) w->pages()->setCurrentIndex(2);
    linkDialogRunner()(*w);
    // Cancel took the options and the modified state back itself.
    st_.status(3, st_.project.projectModified ? "Modified" : "");
}

HeaderEditor* WindowTools::headerEditor() {
    if (!form17_) form17_ = new HeaderEditor(st_, w_.hostWindow());
    return form17_;
}

// Fills the grid from the pages and, when asked, shows it. The editors are pulled first so that
// the model holds the current page and selection, which rebuildFromModel restores after OK. Does
// nothing without pages.
void WindowTools::loadHeaderEditor(bool open) {
    if (st_.project.pages.empty()) return;
    w_.pullEditors();
    HeaderEditor* h = headerEditor();
    h->load();
    if (!open) return;
    st_.event("Now opening Header Editor");
    jumper_.close();
    if (linkDialogRunner()(*h) == QDialog::Accepted) w_.rebuildFromModel();
}

// The Go To Page menu is refreshed whether or not the dialog was accepted, after pending events
// have been handled.
void WindowTools::headerEditorCommand() {
    st_.event("Header Editor is being opened - First load data");
    loadHeaderEditor(true);
    st_.processMessages();
    w_.updateGoToPageMenu();
}

void WindowTools::updateSnippetButtons() {
    for (int n = 1; n <= 6; ++n)
        if (snippetButtons[n - 1]) {
            const std::string& c = st_.snippets.captions[n - 1];
            snippetButtons[n - 1]->setText(
                QString("&%1: %2").arg(n).arg(c.empty() ? QString("Snippets") : toQ(c)));
        }
}

// Builds a new menu from the button's snippets at each call, so changes to the lists need no menu
// update. Button numbers run from 1, the lists from 0. The menu deletes itself when it closes.
void WindowTools::showSnippetMenu(int button) {
    if (st_.project.pages.empty()) return;
    st_.event("Creating and showing snippet menu for button #" + std::to_string(button));
    const auto& list = st_.snippets.lists[button - 1];
    if (list.empty()) return;
    auto* menu = new QMenu(w_.hostWindow());
    menu->setObjectName("mnuSnippets");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (size_t i = 0; i < list.size(); ++i) {
        addMenuCommand(menu, toQ(list[i].snippetName), w_.hostWindow(), [this, button, i] {
            // The action holds an index and not the snippet, so the pages and the list are checked
            // again when it runs: either may have changed since the menu was built.
            if (st_.project.pages.empty()) return;
            const auto& l = st_.snippets.lists[button - 1];
            if (i >= l.size()) return;
            st_.event("Inserting snippet #" + std::to_string(i) + " from button #" +
                      std::to_string(button));
            insertSnippet(l[i].startText, l[i].endText);
        });
    }
    QPushButton* b = snippetButtons[button - 1];
    QPoint at =
        b ? b->mapToGlobal(QPoint(0, b->height())) : w_.hostWindow()->mapToGlobal(QPoint(0, 0));
    // The last button's menu lines up with the button's right edge instead of its left. A
    // 160-pixel menu under a 100-pixel button starts at 100 - 160 = -60, that is 60 pixels left of
    // the button.
    if (b && button == 6)
        at = b->mapToGlobal(QPoint(b->width() - menu->sizeHint().width(), b->height()));
    menu->popup(at);
}

// Puts the start and end texts around the selection, or at the caret when nothing is selected, and
// remembers both for repeatSnippet. The menu, the repeat command and their callers all come
// through here, which keeps the remembered pair current.
void WindowTools::insertSnippet(const std::string& start, const std::string& end) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    QTextCursor c = e->textCursor();
    const SnippetInsertion ins = snippetInsertion(selectedCrLf(c), start, end);
    replaceSelection(c, ins.text);
    // caretBack decides whether the caret moves back in front of the end text. The distance itself
    // is measured on the end text as the editor holds it, because its line breaks may take a
    // different number of positions there.
    if (ins.caretBack > 0) c.setPosition(c.position() - int(editorText(end).size()));
    e->setTextCursor(c);
    e->setFocus();
    lastSnippetStart_ = start;
    lastSnippetEnd_ = end;
    if (QAction* a = w_.findAction("Repeat &Snippet")) a->setEnabled(true);
}

void WindowTools::repeatSnippet() {
    if (st_.project.pages.empty()) return;
    st_.event("Last used snippet repeated...");
    insertSnippet(lastSnippetStart_, lastSnippetEnd_);
}

// Stores the selection as a new snippet with an empty end text under the given button (1 to 6) and
// saves the snippets at once. Nothing is stored without a selection, without an input hook, after
// Cancel, or for a name of blanks.
void WindowTools::addSnippetFromSelection(int button) {
    QPlainTextEdit* e = w_.activeMemo();
    if (!e) return;
    const std::string sel = selectedCrLf(e->textCursor());
    if (sel.empty()) return;
    std::string name = "Name";
    if (!st_.ui.inputText ||
        !st_.ui.inputText(" New Snippet", "Enter a name for the snippet:", name) ||
        trim(name).empty())
        return;
    st_.snippets.lists[button - 1].push_back({name, sel, ""});
    saveSnippetsToFile(st_);
}

SnippetsWindow* WindowTools::snippetsWindow() {
    if (!form20_) form20_ = new SnippetsWindow(st_, w_.hostWindow());
    return form20_;
}

// Lets the window edit the live snippet store, with a copy taken first. OK saves the store to
// file; Cancel copies the lists back and reads the captions back from the buttons, which still
// show the old ones because updateSnippetButtons runs on the OK path alone.
void WindowTools::openConfigSnippetsWindow(int button) {
    st_.event("Snippets Configuration window is being opened - First make copy of all snippets to "
              "enable cancelling of changes");
    SnippetsWindow* w = snippetsWindow();
    w->applyEditorSettings();
    SnippetStore copies = st_.snippets;
    st_.event("Now creating snippets list in Snippets Configuration window (button number " +
              std::to_string(button) + ")");
    w->visSnippets(button);
    w->lboxEnter();
    w->updateButtons();
    if (linkDialogRunner()(*w) == QDialog::Accepted) {
        st_.event("Closed Snippets Configuration window by clicking the OK button");
        // An emptied caption becomes the default text, the same one updateSnippetButtons shows for
        // an empty caption.
        for (auto& c : st_.snippets.captions)
            if (c.empty()) c = "Snippets";
        updateSnippetButtons();
        saveSnippetsToFile(st_);
    } else {
        st_.event("Closed Snippets Configuration window - any changes was cancelled");
        for (int n = 0; n < 6; ++n) {
            st_.snippets.lists[n] = copies.lists[n];
            // The caption comes back from the button, less its "&n: ".
            if (snippetButtons[n])
                st_.snippets.captions[n] = fromQ(snippetButtons[n]->text().mid(4));
        }
    }
}

LogWindow* WindowTools::logWindow() {
    if (!form13_) form13_ = new LogWindow(st_, w_.hostWindow());
    return form13_;
}

// Shows a text in the first page's editor font, or in the editors' general font when there are no
// pages. A given face replaces the family and leaves the size as it is. The text is kept for
// lastLogText.
void WindowTools::showLogText(const std::string& caption, const std::string& text,
                              const std::string& fontFace) {
    LogWindow* w = logWindow();
    QFont f = w_.pageMemo(0) ? w_.pageMemo(0)->font() : editors_.font();
    if (!fontFace.empty()) f.setFamily(toQ(fontFace));
    w->setText(caption, text, f);
    lastLogText_ = text;
    showModal(*w);
}

// The hook, when set, takes the place of the modal run, so a test can look at the dialog without
// anyone closing it.
void WindowTools::showModal(QDialog& d) {
    if (logShown_)
        logShown_(d);
    else
        linkDialogRunner()(d);
}

void WindowTools::previewPage() {
    jumper_.close();
    // The qualification is needed: the plain name would find this member and not the free function
    // that takes the state.
    quendel::previewPage(st_);
}

void WindowTools::previewFrontPage() {
    st_.event("Preview of front page requested");
    quendel::previewFrontPage(st_);
    // The event list is written out once it holds more than 300 lines, which keeps it from growing
    // without bound.
    if (st_.eventList.size() > 300) st_.writeEventLog();
}

// Tries the configured editor and, while there is none that exists, sends the user to the Program
// Options and tries again. The loop ends when an editor was tried, even if it failed to start, or
// when the options window returns false.
void WindowTools::openInBitmapEditor(const std::string& path) {
    for (;;) {
        const std::string editor = st_.programOptions.bitmapEditorPath;
        if (!editor.empty() && fileExists(editor)) {
            st_.event("Form1 - opening " + path + " in graphics editor (" + editor + ").");
            if (!QProcess::startDetached(pathQ(editor), {pathQ(path)}, pathQ(folderOf(editor)))) {
                st_.event("Form1 - error while loading " + path + " in form22.");
                st_.message("The bitmap editor could not be started.  ", " Error",
                            MsgIcon::Information);
            }
            return;
        }
        st_.event("Form1 - Trying to open " + path +
                  " in bitmap editor, but no bitmap editor path was found. Displays Program "
                  "Options window.");
        st_.message("No valid bitmap editor path was found." + lineBreak + lineBreak +
                        "Now the Program Options window will be desplayed," + lineBreak +
                        "so you can select a bitmap editor.",
                    " Quendel", MsgIcon::Information);
        if (!editors_.showProgramOptionsOn(OptionsTab::Apps)) return;
        st_.processMessages();
    }
}

// Shows one bitmap in a viewer of its own. A file that cannot be loaded opens no window: the
// viewer is deleted again before it was ever shown.
void WindowTools::showBitmapFile(const std::string& path) {
    st_.event("Form1 - loading " + path + " in form22.");
    auto* v = new BitmapViewer(st_, w_.hostWindow(), BitmapViewer::FromEditor);
    v->restorePosition();
    v->setWindowTitle(pathQ(path));
    if (!v->load(path)) {
        delete v;
        return;
    }
    linkDialogRunner()(*v);
}

// The search for unused bitmaps runs even in a project without pages, while the check that bitmaps
// exist needs pages to look through.
void WindowTools::bitmapReport(bool unused) {
    w_.pullEditors();
    auto show = [this](const std::string& caption, const std::string& text,
                       const std::string& face) { showLogText(caption, text, face); };
    if (unused)
        showUnusedBitmaps(st_, show);
    else if (!st_.project.pages.empty())
        checkIfBitmapsExist(st_, show);
}

void WindowTools::bitmapInformationList() {
    jumper_.close();
    w_.pullEditors();
    // The state is remembered here because the project may be saved or changed while the list is
    // open; the hint is then cleared exactly when it was set.
    const bool note = st_.project.projectModified;
    if (note)
        st_.status(0, " Modified project file - not all bitmaps may be found! You should save your "
                      "project before using this feature...");
    int result = QDialog::Accepted;
    {
        // The inner scope destroys the list before the Program Options can open below.
        BitmapList list(st_, &w_);
        result = linkDialogRunner()(list);
    }
    if (note) st_.status(0, "");
    // A list that ends with Abort hands on to the Program Options, opened on "&Apps" as the
    // Options menu opens them.
    if (result == kModalAbort) {
        editors_.programOptionsWindow()->showTab(OptionsTab::Apps);
        editors_.programOptionsCommand();
    }
}

// Picks the help topic from the situation: the page jumper's own topic while it is visible, the
// selected text as a keyword when there is any, and the contents otherwise.
void WindowTools::contextHelp() {
    st_.event("Help file is opened");
    if (jumper_.isVisible()) return callProgramHelp(st_, HelpCommand::Context, 33);
    std::string word;
    if (QPlainTextEdit* e = w_.activeMemo()) word = selectedCrLf(e->textCursor());
    // The help file explains the topic ids under this keyword.
    if (word.find("QDX_contents") != std::string::npos) word = "QDX_contents";
    // The keyword is cut to its first 255 characters, so a large selection does not travel whole
    // into the help call.
    if (word.empty())
        callProgramHelp(st_, HelpCommand::Contents, 9999);
    else
        callProgramHelp(st_, HelpCommand::Key, 0, word.substr(0, 255));
}

// Offers the selected text as the search word, or the word of the last search when nothing is
// selected. The word is remembered after OK; Cancel leaves the old one in place.
void WindowTools::searchHelpIndex() {
    std::string word;
    if (QPlainTextEdit* e = w_.activeMemo()) word = selectedCrLf(e->textCursor());
    if (word.empty()) word = w_.hitList().words.helpIndexWord;
    if (!st_.ui.inputText || !st_.ui.inputText(" Search help index", "Enter search word:", word))
        return;
    w_.hitList().words.helpIndexWord = word;
    callProgramHelp(st_, HelpCommand::Key, 0, word.substr(0, 255));
}

void WindowTools::openWebPage() {
    if (!QDesktopServices::openUrl(QUrl(kHomePage)))
        st_.message("The web page could not be opened.", " Error", MsgIcon::Warning);
}

void WindowTools::emailAuthor() {
    if (!QDesktopServices::openUrl(
            QUrl(QString("mailto:%1?subject=%2").arg(kAuthorMail, toQ(programTitle)))))
        st_.message("No e-mail program could be started.", " Error", MsgIcon::Warning);
}

// The registration may throw. The error then goes to the global handler under the routine name set
// here, and the return keeps the success message from appearing.
void WindowTools::associateQdz() {
    try {
        registerFileType("qdz", st_.programPath, userFileTypeRegistry());
    } catch (const std::exception& e) {
        st_.currentRoutine = "TForm1.mnuOptionsAssQdzWithQuendelClick";
        st_.globalErrorHandler(e.what());
        return;
    }
    st_.message("Association of .qdz with Quendel has been" + lineBreak +
                    "registered with Windows. Now you can open a help file" + lineBreak +
                    "project by double-clicking the qdz file." + lineBreak +
                    "You only need to do this once.",
                " Association registered", MsgIcon::Information);
}

} // namespace korvid::quendel
