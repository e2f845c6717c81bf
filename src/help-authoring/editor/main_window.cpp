// quendelhelp's main window: menu table, toolbars, one editor tab per page, status bar.
#include "help-authoring/editor/main_window.hpp"
#include "help-authoring/editor/page_editor.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/button_pictures.hpp"
#include "help-authoring/windows/column_menu.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/editor/page_tabs.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/markup_highlight.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/project_reports.hpp"
#include "help-authoring/project/text_commands.hpp"
#include "help-authoring/windows/find_dialogs.hpp"
#include "help-authoring/windows/header_editor.hpp"
#include "help-authoring/windows/hit_list_panel.hpp"
#include "help-authoring/windows/insert_box_dialog.hpp"
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_organizer_window.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/text_guard.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgetscript/hint_pause.hpp"

#include "platform/widgetscript/script_driver.hpp"
#include <algorithm>
#include <limits>

namespace korvid::quendel {

// The hit list reaches the page editors through these hooks.
void MainWindow::connectHitList() {
    hitList_.selectedText = [this] {
        QPlainTextEdit* e = activeMemo();
        return e ? selectedCrLf(e->textCursor()) : std::string();
    };
    hitList_.activatePage = [this](int i) {
        if (i >= 0 && i < pageC_->count()) pageC_->setCurrentIndex(i);
    };
    // Start and length count in the model's text, not in the editor's positions. Both ends are
    // converted on their own, because a length can differ between the two countings. pageMemo
    // makes the page's controls if it has none yet; false tells the hit list that there is no such
    // page.
    hitList_.selectInPage = [this](int i, int start, int length) {
        QPlainTextEdit* e = pageMemo(i);
        if (!e) return false;
        selectRange(e, editorPosition(e, start), editorPosition(e, start + length));
        e->ensureCursorVisible();
        return true;
    };
    // Override cursors form a stack in Qt, so each call with true needs one with false after it,
    // or the wait cursor stays.
    hitList_.busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // During the interface lock the page control and its editors are disabled; the focus is then
    // left where it is.
    hitList_.focusEditor = [this] {
        if (QPlainTextEdit* e = activeMemo(); e && e->isEnabled()) e->setFocus();
    };
}

MainWindow::MainWindow(ProgramState& st, const WindowPlace& place, const ViewOptions& view)
    : st_(st), view_(view) {
    setObjectName("form1");
    setWindowTitle(toQ(programTitle));
    setMinimumSize(450, 400);
    // The editor hooks are in place before the first sheet is made, which happens in
    // rebuildFromModel at the end of this constructor.
    editors_.keyDown = [this](QPlainTextEdit* e, QKeyEvent* k) { return editorKeyDown(e, k); };
    editors_.mouseUp = [this](QPlainTextEdit* e, QMouseEvent* m) { return editorMouseUp(e, m); };
    editors_.doubleClick = [this] { editorDoubleClick(); };
    if (st_.screenWidth == 640) setFont(QFont("Arial Narrow", 8));
    auto* central = new QWidget(this);
    central->setObjectName("Panel1");
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    buildSnippetBar(central);
    lay->addWidget(snippetBar_);
    pageC_ = new PageControl(central);
    pageC_->setObjectName("PageC");
    pageTabs_ = new PageTabs(pageC_, central);
    lay->addWidget(pageTabs_);
    lay->addWidget(pageC_->tabBar());
    lay->addWidget(makeHitListPanel(hitList_, pageC_, central));
    connectHitList();
    // buildToolbars puts this panel beside the left toolbar, so it has to be set before that call.
    panel1_ = central;
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("statusPanel%1").arg(i));
        if (i == 0)
            statusBar()->addWidget(panels_[i], 1);
        else
            statusBar()->addPermanentWidget(panels_[i]);
    }
    panels_[2]->setText("0");
    // The status bar's own face, Tahoma (drawn by its stand-in), but on a 640-pixel screen,
    // where it takes the window's narrow font.
    if (st_.screenWidth != 640) statusBar()->setFont(QFont("Tahoma", 8));
    // Panel widths as the texts that fit them (the rest of the bar goes to panel 0).
    const QFontMetrics fm(statusBar()->font());
    panels_[1]->setMinimumWidth(fm.horizontalAdvance("MMQDX_contents0039MM"));
    panels_[2]->setMinimumWidth(fm.horizontalAdvance("MM8M000M"));
    panels_[3]->setMinimumWidth(fm.horizontalAdvance("MMModifiedMMMM"));
    for (int i = 1; i < 4; ++i) panels_[i]->setAlignment(Qt::AlignCenter);
    // A message longer than the panel's width goes on in a second line rather than be cut
    // (" Finished writing files ... but don't close Quendel while the help compiler is working!"
    // at the default width).
    panels_[0]->setWordWrap(true);
    statusBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(statusBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { statusPopup()->popup(statusBar()->mapToGlobal(at)); });
    // The toolbars come before the menus: buildMenus ends by filling the three panels with
    // buttons, places the second row by the title edit's right edge and moves the compression box
    // made here.
    buildToolbars();
    buildMenus();
    // The stored view options: each item is set to the opposite and toggled once.
    const ViewOptions stored = view_;
    const bool flags[5] = {stored.hideVerticalToolbar, stored.hideTopToolbar,
                           stored.hideSnippetButtons, stored.singleLineTabs,
                           stored.removeCtrlAltShortcuts};
    static const char* items[5] = {"&Hide Vertical Toolbar", "Hide &Top Toolbar",
                                   "Hide Snippet &Buttons", "&Only One Row Of Tabs",
                                   "&Remove Ctrl+Alt Shortcuts"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = findAction(items[i]);
        a->setCheckable(true);
        // setChecked emits no triggered signal, so the menu's handler does not run and toggleView
        // is called by hand. It reads the mark and applies it: a stored hideTopToolbar of true
        // gives a checked item and a hidden top panel.
        a->setChecked(flags[i]);
        toggleView(i);
    }
    connect(pageC_, &QStackedWidget::currentChanged, this, [this](int i) { pageChanged(i); });
    setGeometry(place.left, place.top, place.width, place.height);
    if (place.maximized) setWindowState(Qt::WindowMaximized);

    st_.ui.status = [this](int panel, const std::string& text) {
        if (panel >= 0 && panel < 4) panels_[panel]->setText(messageQ(text));
    };
    st_.ui.processMessages = [] { QApplication::processEvents(); };
    st_.ui.lockUserInterface = [this] { setInterfaceEnabled(false); };
    // A disabled editor loses the keyboard focus, so unlocking gives it back to the active page.
    // Without pages, or in a batch build, there is no editor to take it.
    st_.ui.unlockUserInterface = [this] {
        setInterfaceEnabled(true);
        if (!st_.project.pages.empty() && !st_.batchMode())
            if (QPlainTextEdit* e = activeMemo()) e->setFocus();
    };
    st_.ui.focusHelpFileTitle = [this] { editHelpFileTitle_->setFocus(); };
    st_.ui.pagesChanged = [this] { rebuildFromModel(); };
    st_.ui.pullEditors = [this] { pullEditors(); };
    st_.ui.caption = [this](const std::string& c) { setWindowTitle(messageQ(c)); };
    // The list is made from the model, so the active page and caret are copied there first.
    st_.ui.showLinksToActivePage = [this] {
        pullEditors();
        hitList_.listLinksToPage(false);
    };
    st_.ui.hideHitList = [this] {
        if (hitList_.shown) hitList_.hide();
    };
    st_.ui.openHeaderEditor = [this] { tools_.headerEditorCommand(); };
    st_.ui.clearHeaderEditorMark = [this] {
        if (HeaderEditor* h = tools_.madeHeaderEditor()) h->changed = 0;
    };
    st_.ui.askRenumberTopicIds = [this] { askTopicIdQuestion(*this, st_); };
    // Nobody answers a window in batch mode.
    if (!st_.batchMode()) {
        st_.ui.showProgramOptionsEditorPage = [this] {
            showProgramOptionsOn(OptionsTab::EditorAndFiles);
        };
        st_.ui.showProjectOptionsFrontPage = [this] { tools_.projectOptionsCommand(true); };
    }
    jumper_.build();
    // The window's own keys, before its controls.
    const struct {
        QKeyCombination key;
    } keys[] = {{Qt::Key_Escape},
                {Qt::AltModifier | Qt::Key_End},
                {Qt::ShiftModifier | Qt::ControlModifier | Qt::Key_L},
                {Qt::AltModifier | Qt::Key_F1},
                {Qt::ShiftModifier | Qt::Key_F12}};
    for (const auto& k : keys) {
        auto* sc = new QShortcut(QKeySequence(k.key), this);
        // Copied out of the loop's element and captured by value, since the shortcut fires long
        // after the loop has ended. The key is then replayed as a key press, so that mainKeyDown
        // handles these keys in one place.
        const QKeyCombination combo = k.key;
        connect(sc, &QShortcut::activated, this, [this, combo] {
            QKeyEvent e(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
            mainKeyDown(&e);
        });
    }
    // Qt asks the filter installed last first: events pass the text guard, then the screen keeper,
    // then this window.
    qApp->installEventFilter(this);
    qApp->installEventFilter(new ScreenKeeper(this));
    textGuard_ = new TextGuard(this, [this](const std::string& report) {
        st_.message(report, " Quendel", MsgIcon::Warning);
    });
    qApp->installEventFilter(textGuard_);
    st_.ui.unencodableTexts = [this] { return unencodableTexts(); };
    // The options window is made when first needed; its hint pause holds from the start.
    applyHintPause(st_.programOptions.hintPause);
    widgetscript::setHintShowTime(6000);
    updateSnippetButtons();
    // Comes last because it needs the title edit, the colour buttons and the Go To Page menu to
    // exist already.
    rebuildFromModel();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    placeLogo();
    jumper_.fitEditor();
}

// Resizes can arrive while the constructor still runs, hence the test for parts not made yet. With
// the compile button at x = 409 and a logo 32 wide, a panel of 485 pixels puts the logo at 449 and
// hides it; at 486 it stands at 450 and shows.
void MainWindow::placeLogo() {
    // The logo keeps to the right edge and goes when it would come near the Compile button.
    if (!logo_ || !compileButton_ || !panelTop_) return;
    logo_->move(panelTop_->width() - logo_->width() - 4, 4);
    logo_->setVisible(logo_->x() > compileButton_->x() + 40);
}

// Captions are compared whole, ampersands included, and the first match wins. The popup page item
// changes its text with the page shown, so either of its two captions finds it. Items of the
// compression and bullet submenus are not in actions_ and give null, as does an unknown caption.
QAction* MainWindow::findAction(const QString& caption) const {
    for (QAction* a : actions_)
        if (a->text() == caption) return a;
    if (caption == "&Make Popup Page" || caption == "&Make Normal Page")
        for (QAction* a : actions_)
            if (a->text() == "&Make Normal Page" || a->text() == "&Make Popup Page") return a;
    return nullptr;
}

// Menus are locked at the top level, so the items keep their own enabled state and an item greyed
// before the lock is still grey after it.
void MainWindow::setInterfaceEnabled(bool on) {
    pageC_->setEnabled(on);
    for (QWidget* t : {panelTop_, panelSub_, panelLeft_}) t->setEnabled(on);
    for (QAction* m : menuBar()->actions()) m->setEnabled(on);
}

// Without tabs the current index is -1; it is raised to 0, and pageMemo then finds no sheet and
// gives null.
QPlainTextEdit* MainWindow::activeMemo() const {
    return st_.project.pages.empty() ? nullptr : pageMemo(std::max(0, pageC_->currentIndex()));
}

void MainWindow::rebuildFromModel() {
    // While this is set, pageChanged does not store the active page and the title's edit handler
    // does not mark the project modified, so filling the widgets from the model does not count as
    // editing.
    rebuilding_ = true;
    HelpProject& p = st_.project;
    while (pageC_->count() > 0) {
        QWidget* w = pageC_->widget(pageC_->count() - 1);
        pageC_->removeTab(pageC_->count() - 1);
        delete w;
    }
    // A batch build shows no page: its pages get no tab and no editor (laying them out cost
    // more than the build and grew with the square of the pages); everything the build reads
    // is in the model.
    const int sheets = pagesLaidOut() ? p.pageCount() : 0;
    // Hidden while the tabs are added: a shown page control lays all its tabs out again at
    // each one added.
    const bool shown = !pageC_->isHidden();
    if (shown && sheets > 1) pageC_->hide();
    const QIcon popupIcon(popupTabMarker());
    pageC_->setAdding(true);
    for (int i = 0; i < sheets; ++i) {
        QWidget* w = editors_.makeSheet(i);
        pageC_->addTab(w, QString("Pg %1").arg(i + 1));
        if (p.pages[size_t(i)].popup) pageC_->setTabIcon(i, popupIcon);
    }
    pageC_->setAdding(false);
    if (shown) pageC_->show();
    if (pageTabs_) pageTabs_->rebuild();
    if (editHelpFileTitle_) editHelpFileTitle_->setText(toQ(p.helpFileTitle));
    tools_.updateColourButtons();
    if (sheets > 0) {
        // No change signal comes when this page is already the current one, so the sheet is filled
        // explicitly as well; a sheet that has its controls is left alone.
        pageC_->setCurrentIndex(p.activePage);
        fillSheet(p.activePage);
        if (QPlainTextEdit* e = pageMemo(p.activePage)) {
            QTextCursor c = e->textCursor();
            // The selection's start is its anchor and the length is signed, so the direction
            // survives. Anchor 20 and length -8 put the caret at 12, with the text between
            // selected backwards.
            const int start = editorPosition(e, p.selStart);
            c.setPosition(start);
            // Added in 64 bits, as start plus length could overflow an int, then clamped so that
            // the conversion back to int below loses nothing.
            const long long end = std::clamp<long long>((long long)p.selStart + p.selLength, 0,
                                                        std::numeric_limits<int32_t>::max());
            c.setPosition(editorPosition(e, int(end)), QTextCursor::KeepAnchor);
            e->setTextCursor(c);
            // Set after the cursor, because moving the cursor may scroll the editor to the caret.
            // The scroll bar of a QPlainTextEdit counts lines, not pixels.
            e->verticalScrollBar()->setValue(p.topLine);
        }
    }
    const std::string file = p.saveName.empty() ? p.openName : p.saveName;
    setWindowTitle(messageQ(file.empty() ? programTitle : programTitle + " - " + file));
    rebuilding_ = false;
    updateGoToPageMenu();
}

std::string MainWindow::unencodableTexts() const {
    std::string report;
    auto check = [&report](const QString& text, const std::string& where) {
        if (const QString bad = unencodable(text); !bad.isEmpty())
            report += lineBreak + where + ": " + unencodableReport(bad);
    };
    check(editHelpFileTitle_->text(), "The help file title");
    // Sheets without controls must be skipped before pageTitle and the others are called, since
    // these would build the controls of each page just to check them.
    for (int i = 0; i < pageC_->count(); ++i) {
        // A sheet not made yet shows the model's texts, read from a file that held them.
        if (!PageEditors::filled(pageC_->widget(i))) continue;
        const std::string page = "Page " + std::to_string(i + 1);
        if (QLineEdit* t = pageTitle(i)) check(t->text(), page + ", header");
        if (QLineEdit* k = pageKeywords(i)) check(k->text(), page + ", keywords");
        if (QPlainTextEdit* e = pageMemo(i)) check(e->toPlainText(), page + ", text");
    }
    return report;
}

// The counterpart of the restoring half of rebuildFromModel: anchor, signed length and first
// visible line go into the model in the form that method reads. The page's text is not copied
// here. In a batch build there are no widgets, so the model is left as it is.
void MainWindow::pullEditors() {
    HelpProject& p = st_.project;
    if (p.pages.empty() || !pagesLaidOut()) return;
    p.activePage = std::max(0, pageC_->currentIndex());
    if (QPlainTextEdit* e = pageMemo(p.activePage)) {
        const QTextCursor c = e->textCursor();
        p.selStart = crlfOffset(e, c.anchor());
        p.selLength = crlfOffset(e, c.position()) - p.selStart;
        p.topLine = e->cursorForPosition(QPoint(0, 0)).blockNumber();
    }
}

// A page's controls asked for are made then, when its sheet has none yet.
QWidget* MainWindow::madeSheet(int i) const {
    // Filling on demand is hidden from callers: the getters stay const although the first request
    // for a page creates its controls. An index out of range fills nothing and gives null.
    const_cast<MainWindow*>(this)->fillSheet(i);
    return pageC_->widget(i);
}

QPlainTextEdit* MainWindow::pageMemo(int i) const {
    QWidget* w = madeSheet(i);
    return w ? w->findChild<QPlainTextEdit*>() : nullptr;
}

QLineEdit* MainWindow::pageTitle(int i) const {
    QWidget* w = madeSheet(i);
    if (!w) return nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->objectName().contains("EditPageTitle")) return e;
    return nullptr;
}

QLineEdit* MainWindow::pageKeywords(int i) const {
    QWidget* w = madeSheet(i);
    if (!w) return nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->objectName().contains("EditKeywords")) return e;
    return nullptr;
}

void MainWindow::fillSheet(int i) {
    QWidget* sheet = pageC_->widget(i);
    if (!sheet || PageEditors::filled(sheet)) return;
    // Its boxes and editor take the page's texts: no edit of the page.
    const bool was = rebuilding_;
    rebuilding_ = true;
    editors_.fillSheet(sheet, i);
    rebuilding_ = was;
}

// The sheet is filled even during a rebuild, so a page that becomes current has its controls.
// After that, changes made by the program and the index -1 of an empty page control are ignored.
void MainWindow::pageChanged(int index) {
    fillSheet(index);
    if (rebuilding_ || index < 0) return;
    st_.project.activePage = index;
    if (st_.allWindowsCreated) {
        if (QPlainTextEdit* e = pageMemo(index)) e->setFocus();
        st_.showPageCharacters();
        markPageInGoToMenu(index);
        st_.event("Browsing - showing page #" + std::to_string(index + 1));
        if (st_.eventList.size() > 300) st_.writeEventLog();
    }
}

// A real page change already runs pageChanged, but no signal comes when the wanted page is
// current, so the menu mark and the character count are refreshed here too. In the event list, the
// line for page 1 stands before the browsing line, that for the last page after it.
void MainWindow::gotoEndPage(bool lastPage) {
    if (st_.project.pages.empty()) return;
    if (!lastPage) st_.event("Go to page 1");
    pageC_->setCurrentIndex(lastPage ? pageC_->count() - 1 : 0);
    if (lastPage) st_.event("Go to last page");
    markPageInGoToMenu(pageC_->currentIndex());
    st_.showPageCharacters();
}

// Action i of the menu stands for page i. The actions share an exclusive group, so checking one
// unchecks the page marked before, and setChecked does not trigger the jump.
void MainWindow::markPageInGoToMenu(int i) {
    const auto acts = goToPageMenu_->actions();
    if (i >= 0 && i < acts.size()) acts[i]->setChecked(true);
}

// The model's activePage is not changed by this switch; pullEditors brings it in line. The flag is
// false afterwards, so this must not be called in the middle of a rebuild.
void MainWindow::showPageQuietly(int i) {
    rebuilding_ = true; // a direct switch: the page change is not handled as the user's
    pageC_->setCurrentIndex(i);
    rebuilding_ = false;
}

void MainWindow::selectedLinesToPages() {
    pullEditors();
    QPlainTextEdit* e = st_.project.pages.empty() ? nullptr : pageMemo(st_.project.activePage);
    QTextCursor c = e ? e->textCursor() : QTextCursor();
    const bool hasText = e && !e->toPlainText().isEmpty();
    std::string selected;
    // Qt separates the lines of a selected text with U+2029; they become newlines before the
    // conversion.
    if (c.hasSelection()) selected = pageText(c.selectedText().replace(QChar(0x2029), '\n'));
    std::string replacement;
    const int source = st_.project.activePage;
    if (!mnuEditSelectedLinesToPagesClick(st_, hasText, c.hasSelection() ? &selected : nullptr,
                                          replacement)) {
        rebuildFromModel();
        return;
    }
    // The selection of the page the command started on takes the jumps.
    Page& pg = st_.project.pages[size_t(source)];
    // The text is spliced while the editor still lives, as rebuildFromModel deletes it along with
    // its sheet. With the text abcdef, a selection from 2 to 4 and the replacement X, the page
    // becomes abXef.
    const std::string before = pageText(e->toPlainText());
    const int a = crlfOffset(e, c.selectionStart()), b = crlfOffset(e, c.selectionEnd());
    pg.text = before.substr(0, size_t(a)) + replacement + before.substr(size_t(b));
    rebuildFromModel();
    st_.processMessages();
    // The new pages are named in the Header Editor.
    tools_.headerEditorCommand();
}

void MainWindow::updateGoToPageMenu() {
    st_.event("Updating 'Go To Page' menu");
    goToPageMenu_->clear();
    if (!pagesLaidOut()) return;
    jumper_.refill();
    auto* group = new QActionGroup(goToPageMenu_);
    const auto entries = st_.project.goToPageEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* a = goToPageMenu_->addAction(toQ(entries[i].menuCaption));
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setData(int(i));
        ColumnMenu::startColumn(a, entries[i].newColumn);
        connect(a, &QAction::triggered, this, [this, i] {
            pageC_->setCurrentIndex(int(i));
            if (QPlainTextEdit* e = pageMemo(int(i))) e->setFocus();
            st_.showPageCharacters();
        });
        if (int(i) == st_.project.activePage) a->setChecked(true);
    }
}

void MainWindow::updateRecentMenu() {
    if (!recentMenu_) return;
    const auto acts = recentMenu_->actions();
    // The first item, which removes obsolete files, stays. The loop runs over a copy of the action
    // list, so taking items out of the menu does not shift the indices.
    for (int i = 1; i < acts.size(); ++i) {
        recentMenu_->removeAction(acts[i]);
        // It may be the item being clicked.
        acts[i]->deleteLater();
    }
    if (st_.recentProjects.empty()) return;
    recentMenu_->addSeparator();
    for (size_t i = 0; i < st_.recentProjects.size(); ++i) {
        const std::string path = st_.recentProjects[i];
        // The number doubles as the access key. The path is put in last, so a percent sign with a
        // digit in it is not taken for a placeholder.
        QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(pathQ(path)));
        a->setStatusTip(QString("Opens %1").arg(pathQ(path)));
        connect(a, &QAction::triggered, this, [this, path] {
            openRecentProject(st_, path);
            updateRecentMenu();
        });
    }
}

void MainWindow::destroyWindows() {
    tools_.destroyWindows();
    commands_.forgetFindDialogs();
}

bool MainWindow::pasteAllowed(const QString& text) { return textGuard_->pasteAllowed(text); }

// Caret, window places and find texts are gathered before formClose decides. When it refuses, the
// event is ignored, the window stays open and closeAccepted_ keeps its value.
void MainWindow::closeEvent(QCloseEvent* e) {
    pullEditors();
    WindowPlace place;
    place.top = geometry().top();
    place.left = geometry().left();
    place.width = geometry().width();
    place.height = geometry().height();
    place.maximized = isMaximized();
    place.minimized = isMinimized();
    const std::string temp = st_.tempFolderPath.empty() ? tempFolder(st_) : st_.tempFolderPath;
    storeWindowPlaces();
    commands_.storeFindTexts();
    if (!formClose(st_, place, view_, temp)) {
        e->ignore();
        return;
    }
    closeAccepted_ = true;
    e->accept();
}

} // namespace korvid::quendel
