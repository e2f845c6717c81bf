// quendelhelp's main window: menu table, toolbars, one editor tab per page, status bar.
#include "help-authoring/main_window.hpp"
#include "help-authoring/button_pictures.hpp"
#include "help-authoring/column_menu.hpp"
#include "help-authoring/dialog_widgets.hpp"
#include "help-authoring/page_editor.hpp"
#include "help-authoring/window_text.hpp"

#include "help-authoring/find_dialogs.hpp"
#include "help-authoring/header_editor.hpp"
#include "help-authoring/help_build.hpp"
#include "help-authoring/help_file_utilities.hpp"
#include "help-authoring/help_text.hpp"
#include "help-authoring/insert_box_dialog.hpp"
#include "help-authoring/insert_image_dialog.hpp"
#include "help-authoring/keyword_editor.hpp"
#include "help-authoring/link_dialogs_windows.hpp"
#include "help-authoring/markup_highlight.hpp"
#include "help-authoring/page_organizer_window.hpp"
#include "help-authoring/page_tabs.hpp"
#include "help-authoring/program_options_window.hpp"
#include "help-authoring/project_commands.hpp"
#include "help-authoring/project_model.hpp"
#include "help-authoring/project_reports.hpp"
#include "help-authoring/text_commands.hpp"
#include "help-authoring/text_guard.hpp"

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
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QSyntaxHighlighter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgetscript/hint_pause.hpp"

#include "platform/widgetscript/script_driver.hpp"
#include <algorithm>
#include <limits>

namespace korvid::quendel {

namespace {

// Colours a page editor's text with the markup highlighting lists, and marks the addresses
// that the URL highlighting finds.
class MarkupHighlighter : public QSyntaxHighlighter {
  public:
    // The document becomes the highlighter's parent and deletes it. The lists and options are held
    // by reference, so they must outlive the editor; a change to them shows when a block is next
    // highlighted.
    MarkupHighlighter(PageEditor* editor, const HighlightLists& lists, const ProgramOptions& o)
        : QSyntaxHighlighter(editor->document()), editor_(editor), lists_(lists), options_(o) {}

  protected:
    void highlightBlock(const QString& text) override {
        // The block state carries what is still open from one line to the next, and Qt highlights
        // the following block again when the stored state differs from before. The first line
        // starts from Qt's default of -1.
        int open = previousBlockState();
        const std::string line = fromQ(text);
        const bool keywords = editor_->keywordColouring, spans = editor_->spanColouring;
        if (keywords || spans)
            for (const HighlightRun& r : highlightRuns(line, lists_, open, keywords, spans)) {
                const HighlightStyle& s = lists_.styles[size_t(r.style)];
                QTextCharFormat f;
                f.setForeground(QColor(colourName(s.font)));
                // The window colour means no background of its own: the format is left without one
                // and the editor's background shows through.
                if (s.back != kWindowColour) f.setBackground(QColor(colourName(s.back)));
                setFormat(int(r.start), int(r.length), f);
            }
        // Runs after the markup pass, and setFormat replaces what was set earlier, so an address
        // inside coloured text ends up in the URL colours.
        if (options_.highlightURLs)
            for (const HighlightRun& r : urlRuns(line)) {
                QTextCharFormat f;
                f.setForeground(QColor(colourName(options_.httpFont)));
                if (options_.httpBack != kWindowColour)
                    f.setBackground(QColor(colourName(options_.httpBack)));
                setFormat(int(r.start), int(r.length), f);
            }
        setCurrentBlockState(open);
    }

  private:
    PageEditor* editor_;
    const HighlightLists& lists_;
    const ProgramOptions& options_;
};

// Mouse on a text colour button: the release (button and keys) and the hover.
class ColourButtonEvents : public QObject {
  public:
    ColourButtonEvents(QObject* parent, std::function<void()> hovered)
        : QObject(parent), hovered_(std::move(hovered)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) hovered_();
        return false;
    }

  private:
    std::function<void()> hovered_;
};

// Keys and mouse buttons of a page editor go to the main window's editor handlers.
class EditorKeys : public QObject {
  public:
    EditorKeys(QPlainTextEdit* editor, MainWindow* w) : QObject(editor), editor_(editor), w_(w) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The type is tested first, which makes the cast valid. A true result from editorKeyDown
        // stops the key here, so the editor never sees it; on false the editor handles it as
        // usual.
        return e->type() == QEvent::KeyPress &&
               w_->editorKeyDown(editor_, static_cast<QKeyEvent*>(e));
    }

  private:
    QPlainTextEdit* editor_;
    MainWindow* w_;
};

class EditorMouse : public QObject {
  public:
    EditorMouse(QPlainTextEdit* editor, MainWindow* w) : QObject(editor), editor_(editor), w_(w) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // Deferred to the next turn of the event loop, so the editor has done its own
            // double-click work, such as selecting the word, before the window's handler looks at
            // it. With the window as context the call is dropped if the window is gone.
            QTimer::singleShot(0, w_, [w = w_] { w->editorDoubleClick(); });
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease)
            return w_->editorMouseUp(editor_, static_cast<QMouseEvent*>(e));
        return false;
    }

  private:
    QPlainTextEdit* editor_;
    MainWindow* w_;
};

} // namespace

namespace {

// Ctrl must be up as well as Alt down, so AltGr, which Windows reports as Ctrl+Alt, does not
// count, and neither does a Ctrl+Alt shortcut.
bool altWithoutCtrl() {
    const auto m = widgetscript::keyboardModifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
}

} // namespace

// The hit list reaches the page editors through these hooks.
void MainWindow::connectHitList() {
    hitList_.selectedText = [this] {
        QPlainTextEdit* e = activeMemo();
        return e ? selectedCrLf(e->textCursor()) : std::string();
    };
    hitList_.activatePage = [this](int i) {
        if (i >= 0 && i < pageC_->count()) pageC_->setCurrentIndex(i);
    };
    hitList_.selectInPage = [this](int i, int start, int length) {
        QPlainTextEdit* e = pageMemo(i);
        if (!e) return false;
        // Start and end are converted one by one, and not the start plus a length, because stored
        // offsets and editor positions need not count line breaks alike. False tells the hit list
        // that the page has no editor.
        selectRange(e, editorPosition(e, start), editorPosition(e, start + length));
        e->ensureCursorVisible();
        return true;
    };
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays.
    hitList_.busy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hitList_.focusEditor = [this] {
        if (QPlainTextEdit* e = activeMemo(); e && e->isEnabled()) e->setFocus();
    };
}

QString colourName(int32_t c) {
    if (c < 0) c = (c & 0xFF) == 8 ? 0 : 16777215; // system window text, else window colour
    // The low byte is red and the third byte blue, so the bytes are written in the opposite order
    // to the number: 255 gives "#ff0000" and 16711680 (FF0000 in hex) gives "#0000ff".
    return QString("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QChar('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
}

// Builds the controls, connects the program state's hooks to them and ends by filling the tabs
// from the project. The order matters: the menus use controls made by the toolbars, and the first
// rebuildFromModel needs the menus, the tabs and the highlighting lists to be there.
MainWindow::MainWindow(ProgramState& st, const WindowPlace& place, const ViewOptions& view)
    : st_(st), view_(view) {
    setObjectName("form1");
    setWindowTitle(toQ(programTitle));
    setMinimumSize(450, 400);
    editorFont_ = QFont(toQ(st_.programOptions.editorFontName), st_.programOptions.editorFontSize);
    editorFontColour_ = st_.programOptions.editorFontColor;
    editorBackground_ = st_.programOptions.editorBackground;
    // Read before any page is made, since makePageWidget gives each editor a reference to these
    // lists and copies their enabled flag.
    highlight_ = setMarkupHighlighting(st_.ini);
    if (st_.screenWidth == 640) setFont(QFont("Arial Narrow", 8));
    auto* central = new QWidget(this);
    central->setObjectName("Panel1");
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    buildSnippetBar(central);
    lay->addWidget(snippetBar_);
    pageC_ = new QTabWidget(central);
    pageC_->setObjectName("PageC");
    pageTabs_ = new PageTabs(pageC_, central);
    lay->addWidget(pageTabs_);
    lay->addWidget(makeHitListPanel(hitList_, pageC_, central));
    connectHitList();
    panel1_ = central;
    // Panel 0 takes the free width at the left. The other three are permanent widgets, which Qt
    // keeps at the right and does not cover with temporary messages.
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
    // In this order because buildMenus ends with buildButtonBars, which places its buttons on the
    // panels made here and measures from the title's edit field.
    buildToolbars();
    buildMenus();
    // The stored view options: each item is set to the opposite and toggled once.
    const ViewOptions stored = view_;
    const bool flags[5] = {stored.hideVerticalToolbar, stored.hideTopToolbar,
                           stored.hideSnippetButtons, stored.singleLineTabs,
                           stored.removeCtrlAltShortcuts};
    // The order is that of the numbers toggleView takes in the menu rows, 0 to 4. The captions
    // must match those rows to the letter, ampersands included, as the result of findAction is
    // used without a null check.
    static const char* items[5] = {"&Hide Vertical Toolbar", "Hide &Top Toolbar",
                                   "Hide Snippet &Buttons", "&Only One Row Of Tabs",
                                   "&Remove Ctrl+Alt Shortcuts"};
    for (int i = 0; i < 5; ++i) {
        QAction* a = findAction(items[i]);
        a->setCheckable(true);
        a->setChecked(flags[i]);
        toggleView(i);
    }
    pageC_->tabBar()->setExpanding(false);
    connect(pageC_, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
    setGeometry(place.left, place.top, place.width, place.height);
    if (place.maximized) setWindowState(Qt::WindowMaximized);

    // These hooks let the project code reach the window without knowing it. Each that captures
    // this window is usable just as long as the window lives. A panel number outside 0 to 3 is
    // ignored.
    st_.ui.status = [this](int panel, const std::string& text) {
        if (panel >= 0 && panel < 4) panels_[panel]->setText(messageQ(text));
    };
    st_.ui.processMessages = [] { QApplication::processEvents(); };
    st_.ui.lockUserInterface = [this] { setInterfaceEnabled(false); };
    st_.ui.unlockUserInterface = [this] {
        setInterfaceEnabled(true);
        // The lock disabled the editor and so took its focus away; it is given back here unless
        // there is no page or the program runs in batch mode.
        if (!st_.project.pages.empty() && !st_.batchMode())
            if (QPlainTextEdit* e = activeMemo()) e->setFocus();
    };
    st_.ui.focusHelpFileTitle = [this] { editHelpFileTitle_->setFocus(); };
    st_.ui.pagesChanged = [this] { rebuildFromModel(); };
    st_.ui.pullEditors = [this] { pullEditors(); };
    st_.ui.caption = [this](const std::string& c) { setWindowTitle(messageQ(c)); };
    // The active page and selection are stored first, so that the list is made for the page now on
    // show.
    st_.ui.showLinksToActivePage = [this] {
        pullEditors();
        hitList_.listLinksToPage(false);
    };
    st_.ui.hideHitList = [this] {
        if (hitList_.shown) hitList_.hide();
    };
    st_.ui.openHeaderEditor = [this] { headerEditorCommand(); };
    // The header editor is made when first needed, so there may be no mark to clear yet.
    st_.ui.clearHeaderEditorMark = [this] {
        if (form17_) form17_->changed = 0;
    };
    st_.ui.askRenumberTopicIds = [this] { askTopicIdQuestion(*this, st_); };
    // Nobody answers a window in batch mode.
    if (!st_.batchMode()) {
        st_.ui.showProgramOptionsEditorPage = [this] {
            showProgramOptionsOn(OptionsTab::EditorAndFiles);
        };
        st_.ui.showProjectOptionsFrontPage = [this] { projectOptionsCommand(true); };
    }
    buildPageJumper();
    // The window's own keys, before its controls.
    const struct {
        QKeyCombination key;
    } keys[] = {{Qt::Key_Escape},
                {Qt::AltModifier | Qt::Key_End},
                {Qt::ShiftModifier | Qt::ControlModifier | Qt::Key_L},
                {Qt::AltModifier | Qt::Key_F1},
                {Qt::ShiftModifier | Qt::Key_F12}};
    // Each shortcut is turned back into a key event and passed to mainKeyDown, so these keys work
    // wherever the focus is in the window and share one handler.
    for (const auto& k : keys) {
        auto* sc = new QShortcut(QKeySequence(k.key), this);
        const QKeyCombination combo = k.key;
        connect(sc, &QShortcut::activated, this, [this, combo] {
            QKeyEvent e(QEvent::KeyPress, combo.key(), combo.keyboardModifiers());
            mainKeyDown(&e);
        });
    }
    // These filters see the events of the whole application. Qt calls the filter installed last
    // first, so the text guard comes before the screen keeper, and the window's own filter is the
    // last of the three.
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
    // The page model is the source for all tabs, so this fills the window the same way at start as
    // after a project is opened.
    rebuildFromModel();
}

void MainWindow::buildSnippetBar(QWidget* parent) {
    snippetBar_ = new QWidget(parent);
    snippetBar_->setObjectName("PanelSnippetButtons");
    // One row of six where they fit whole, else as many rows as they need.
    auto* h = new FlowLayout(snippetBar_, true);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);
    for (int n = 1; n <= 6; ++n) {
        auto* b = new QPushButton(QString("&%1: Snippets").arg(n), snippetBar_);
        b->setObjectName(QString("ButSnippets%1").arg(n));
        b->setToolTip(" Left-click for menu,\r\n righ-click to configure. ");
        // Without focus on a click the caret and selection stay active in the editor, which is
        // where the chosen snippet goes.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, n] { showSnippetMenu(n); });
        // The clicked signal stands for the left button. The window's own event filter is
        // installed to see the button's other mouse events, such as the right click that the hint
        // speaks of.
        b->installEventFilter(this);
        h->addWidget(b);
        snippetButtons_[n - 1] = b;
    }
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    placeLogo();
    if (lboxPJ_ && !st_.project.pages.empty())
        if (QPlainTextEdit* m = activeMemo())
            lboxPJ_->resize(lboxPJ_->width(), m->height() < 40 ? 50 : m->height());
}

void MainWindow::placeLogo() {
    // The logo keeps to the right edge and goes when it would come near the Compile button.
    if (!logo_ || !compileButton_ || !panelTop_) return;
    logo_->move(panelTop_->width() - logo_->width() - 4, 4);
    logo_->setVisible(logo_->x() > compileButton_->x() + 40);
}

// Makes the three panels, arranges them around the page area and puts the whole in the window.
// Just the title field and the compression box are filled in here; buildButtonBars adds the
// buttons later, when the menu items they trigger exist.
void MainWindow::buildToolbars() {
    // The toolbars are plain panels whose buttons stand at fixed places: what does not fit the
    // window's width is cut off at its edge. A right click on a panel's background changes the
    // page; it opens no menu.
    auto panel = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        w->setContextMenuPolicy(Qt::PreventContextMenu);
        return w;
    };
    panelTop_ = panel("PanelTop");
    panelTop_->setFixedHeight(41);
    panelSub_ = panel("PanelSubToolbar");
    panelSub_->setFixedHeight(35);
    panelLeft_ = panel("PanelLeft");
    panelLeft_->setFixedWidth(67);
    auto* outer = new QWidget(this);
    auto* v = new QVBoxLayout(outer);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(panelTop_);
    v->addWidget(panelSub_);
    auto* h = new QHBoxLayout;
    h->setSpacing(0);
    h->addWidget(panelLeft_);
    h->addWidget(panel1_, 1);
    v->addLayout(h, 1);
    setCentralWidget(outer);
    QWidget* sub = panelSub_;
    auto* label = new QLabel("T&itle:", sub);
    label->setObjectName("LabelHelpFileTitle");
    editHelpFileTitle_ = new QLineEdit(sub);
    editHelpFileTitle_->setObjectName("EditHelpFileTitle");
    editHelpFileTitle_->setMaxLength(kMaxHelpFileTitle);
    editHelpFileTitle_->setToolTip(
        " Title of the help file (not the file name) \n Shortcut: Alt+I ");
    label->setBuddy(editHelpFileTitle_);
    label->adjustSize();
    label->move(4, (35 - label->height()) / 2);
    // Qt's right() is the last pixel inside the rectangle, so + 1 reaches its outer edge and + 2
    // is the real gap.
    editHelpFileTitle_->setGeometry(label->geometry().right() + 1 + 2, 6,
                                    st_.screenWidth == 640 ? 140 : 200, 23);
    connect(editHelpFileTitle_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // rebuildFromModel sets this field too, and Qt reports that as a change. Without the test,
        // opening a project would mark it as modified at once.
        if (rebuilding_) return;
        st_.project.setHelpFileTitle(fromQ(t));
        st_.setModified(true);
    });
    cboxCompression_ = new QComboBox(sub);
    cboxCompression_->setObjectName("CBoxCompression");
    cboxCompression_->addItems({"0", "1*", "2", "4", "8*", "16", "32"});
    cboxCompression_->setToolTip(" Compression level (0 is no compression, 1 is best compression) "
                                 "\n Shortcut: Shift+Ctrl+L ");
    // Set before the signal is connected, so the start value does not run the handler. An index
    // outside 0 to 6 leaves the box at its first entry.
    if (st_.compressionIndex >= 0 && st_.compressionIndex < 7)
        cboxCompression_->setCurrentIndex(st_.compressionIndex);
    connect(cboxCompression_, &QComboBox::currentIndexChanged, this, [this](int i) {
        st_.compressionIndex = i;
        // The box is the master and the menu follows. setChecked does not emit triggered, so the
        // menu item does not call back into the box. The items are null until buildMenus has made
        // them.
        if (i >= 0 && i < 7 && compressionItems_[i]) compressionItems_[i]->setChecked(true);
    });
}

void MainWindow::buildMenus() {
    ProgramState& st = st_;
    auto compile = [&st] { SButCompileClick(st); };
    // One row per item: menu, caption, shortcut and command. Rows of one menu must stand together,
    // since a new menu starts whenever the name changes. A null caption makes the menu without an
    // item, and a null shortcut marks a submenu, while an empty shortcut means an ordinary item
    // without a key.
    rows_ = {
        {"&File", "&Open...", "Ctrl+O", [&st] { mnuFileOpenClick(st); }},
        {"&File", "&Make Help File (Compile)", "F9", compile},
        {"&File", "&Run Project Help File", "Ctrl+H",
         [&st] { mnuFileRunProjectHelpFileClick(st); }},
        {"&File", "&Copy Project Help File To...", "Alt+M",
         [&st] { mnuFileCopyProjectHelpFileToClick(st); }},
        {"&File", "&New Project", "", [&st] { mnuFileNewProjectClick(st); }},
        {"&File", "Save &As...", "", [&st] { mnuFileSaveAsClick(st); }},
        {"&File", "&Save", "F2", [&st] { mnuFileSaveClick(st); }},
        {"&File", "Show Log &File...", "Ctrl+Alt+F", [this] { showLogFile(); }},
        {"&File", "Show Topic &IDs etc...", "Ctrl+Alt+I", [this] { showTopicIds(false); }},
        {"&File", "Show Topic I&Ds etc. (sorted)...", "Ctrl+Alt+J", [this] { showTopicIds(true); }},
        {"&File", "Sho&w Project Stats...", "Ctrl+Alt+W", [this] { showProjectStats(); }},
        {"&File", "Show Unused &Bitmaps...", "Ctrl+Alt+B", [this] { bitmapReport(true); }},
        {"&File", "Check If Bitmaps &Exist...", "Ctrl+Alt+E", [this] { bitmapReport(false); }},
        {"&File", "Bitmap Information &List...", "Ctrl+Alt+L", [this] { bitmapInformationList(); }},
        {"&File", "Check &Topic IDs...", "Ctrl+Alt+D",
         [this] {
             // Stores the active page and selection in the model first, as the hit list commands
             // work from there. The search commands below do the same.
             pullEditors();
             hitList_.checkTopicIdsCommand();
         }},
        {"&File", "Show &Unused Popup Pages...", "Ctrl+Alt+U", [this] { showUnusedPopupPages(); }},
        {"&File", "E&xit", "Alt+X", [this] { close(); }},
        {"Recent &Projects", "&Remove Obsolete Files", "",
         [this] {
             st_.removeObsoleteRecentProjects();
             updateRecentMenu();
         }},
        {"&Edit", "&Undo", "Ctrl+Z", [this] { undoRedo(false); }},
        {"&Edit", "&Redo", "Shift+Ctrl+Z", [this] { undoRedo(true); }},
        {"&Edit", "Cu&t", "Ctrl+X", [this] { clipboardCommand(0); }},
        {"&Edit", "&Copy", "Ctrl+C", [this] { clipboardCommand(1); }},
        {"&Edit", "&Paste", "Ctrl+V", [this] { clipboardCommand(2); }},
        {"&Edit", "N&ew Page", "Ctrl+N",
         [this] {
             SButNewPageClick(st_);
             // What is typed next goes into the new page.
             if (QPlainTextEdit* e = activeMemo()) e->setFocus();
         }},
        {"&Edit", "&Delete Page", "", [this] { deletePageCommand(); }},
        {"&Edit", "&Selected Lines To Pages", "Ctrl+P", [this] { selectedLinesToPages(); }},
        {"Fo&rmat", "&Bold", "Ctrl+B", [this] { wrapSelection("<b>", "</b>"); }},
        {"Fo&rmat", "&Italic", "Ctrl+I", [this] { wrapSelection("<i>", "</i>"); }},
        {"Fo&rmat", "&Underline", "Ctrl+U", [this] { wrapSelection("<u>", "</u>"); }},
        {"Fo&rmat", "Comm&ent", "Ctrl+M", [this] { commentSelection(); }},
        {"Fo&rmat", "&Text Color...", "Ctrl+Alt+C", [this] { textColourCommand(); }},
        {"Fo&rmat", "Align &Left", "Alt+Left", [this] { wrapSelection("<l>", "</l>"); }},
        {"Fo&rmat", "Align &Center", "Alt+Up", [this] { wrapSelection("<c>", "</c>"); }},
        {"Fo&rmat", "Align &Right", "Alt+Right", [this] { wrapSelection("<r>", "</r>"); }},
        {"Fo&rmat", "C&onvert To Hex Codes", "F12",
         [this] { hexCodes(widgetscript::keyboardModifiers() & Qt::ShiftModifier); }},
        {"Fo&rmat", "Mark End Of &Header", "Ctrl+E", [this] { markEndOfHeader(); }},
        {"Fo&rmat", "&Add Backslashes", "",
         [this] {
             closePageJumper();
             addBackslashesToPage();
         }},
        {"Fo&rmat", "&Non-breaking Space", "Ctrl+Space", [this] { insertCode("<nbsp>"); }},
        {"Fo&rmat", "&Paragraph Code", "Shift+Ctrl+Return", [this] { insertCode("<p>"); }},
        {"Fo&rmat", "Change Ca&se", "Shift+F3", [this] { changeCaseOfSelection(); }},
        {"Fo&rmat", "Remove &Formatting", "Ctrl+Alt+R", [this] { removeFormattingCmd(); }},
        {"Fo&rmat", "&Make Popup Page", "Ctrl+Alt+P", [&st] { mnuFormatMakePopupPageClick(st); }},
        {"&Search", "&Find...", "Ctrl+F", [this] { openFind(false); }},
        {"&Search", "Find &Next", "F3", [this] { findNextCmd(); }},
        {"&Search", "&Replace...", "Ctrl+R", [this] { openFind(true); }},
        {"&Search", "List &Occurrences Of...", "Ctrl+L",
         [this] {
             pullEditors();
             hitList_.occurrencesCommand(altWithoutCtrl());
         }},
        {"&Search", "Show &Links To This Page", "Ctrl+D",
         [this] {
             pullEditors();
             hitList_.linksToPageCommand(altWithoutCtrl());
         }},
        {"&Search", "Show Links To This &Target...", "Ctrl+E",
         [this] {
             pullEditors();
             hitList_.linksToTargetCommand(altWithoutCtrl());
         }},
        {"&Search", "Set Bookmark &Here", "Shift+Ctrl+H", [this] { setBookmark(); }},
        {"&Search", "&Go To Bookmark", "Shift+Ctrl+G", [this] { goToBookmark(); }},
        {"&Go To Page", nullptr, nullptr, nullptr},
        {"&Tools", "Pre&view Page", "F4", [this] { previewPage(); }},
        {"&Tools", "Preview &Front Page", "F8", [this] { previewFrontPage(); }},
        {"&Tools", "Repeat &Snippet", "Shift+Ctrl+E", [this] { repeatSnippet(); }},
        {"&Tools", "&Make ALink", "Ctrl+A", [this] { makeALink(); }},
        {"&Tools", "Make &KLink...", "Ctrl+K", [this] { makeKLinkCommand(*this, st_); }},
        {"&Tools", "Insert &Popup Link...", "Shift+Ctrl+P",
         [this] {
             // With Alt held the command turns the page into a popup page (or back).
             if (widgetscript::keyboardModifiers() & Qt::AltModifier)
                 mnuFormatMakePopupPageClick(st_);
             else
                 insertPopupLinkCommand(*this, st_);
         }},
        {"&Tools", "Insert T&arget...", "Ctrl+T", [this] { insertTarget(); }},
        {"&Tools", "Insert Jump To A &Target...", "Shift+Ctrl+T",
         [this] { insertJumpToTargetCommand(*this, st_); }},
        {"&Tools", "Insert &Jump To Another Page...", "Shift+Ctrl+J",
         [this] { insertJumpToPageCommand(*this, st_); }},
        {"&Tools", "Insert &URL Link (web or E-mail address)...", "Shift+Ctrl+U",
         [this] { insertMacroCommand(*this, st_, true); }},
        {"&Tools", "Insert Ima&ge...", "Shift+Ctrl+M", [this] { insertImageCommand(*this, st_); }},
        {"&Tools", "Insert Bu&llet", nullptr, nullptr},
        {"&Tools", "Insert &Box...", "Shift+Ctrl+B", [this] { insertBoxCommand(*this, st_); }},
        {"&Tools", "Insert E&xecute Macro...", "Shift+Ctrl+X",
         [this] { insertMacroCommand(*this, st_, false); }},
        {"&Tools", "&Keyword Editor...", "Shift+Ctrl+K", [this] { openKeywordEditor(*this, st_); }},
        {"&Tools", "Page &Organizer...", "F5", [this] { showPageOrganizer(st_, this); }},
        {"&Tools", "&Header Editor...", "Shift+Ctrl+I", [this] { headerEditorCommand(); }},
        {"&Tools", "Write Page Constant &Names To File", "", [this] { pageConstants(true); }},
        {"&Tools", "&Copy Page Constant Name To Clipboard", "Shift+Ctrl+C",
         [this] { pageConstants(false); }},
        {"&Options", "&Project Options...", "F6", [this] { projectOptionsCommand(); }},
        {"&Options", "Progr&am Options...", "F7", [this] { programOptionsCommand(); }},
        {"&Options", "Configure &Snippets...", "",
         [this] {
             closePageJumper();
             openConfigSnippetsWindow(1);
         }},
        {"&Options", "Compression &Level", nullptr, nullptr},
        {"&Options", "&Hide Vertical Toolbar", "", [this] { toggleView(0); }},
        {"&Options", "Hide &Top Toolbar", "", [this] { toggleView(1); }},
        {"&Options", "Hide Snippet &Buttons", "", [this] { toggleView(2); }},
        {"&Options", "&Only One Row Of Tabs", "", [this] { toggleView(3); }},
        {"&Options", "&Remove Ctrl+Alt Shortcuts", "", [this] { toggleView(4); }},
        {"&Options", "Associate .qdz &With Quendel", "", [this] { associateQdz(); }},
        {"&Help", "How To Get Starte&d, Step-By-Step", "", [this] { openOwnHelp(5); }},
        {"&Help", "Important &Functions, Read This Too!", "", [this] { openOwnHelp(6); }},
        {"&Help", "&Keyboard Shortcuts", "Alt+K", [this] { openOwnHelp(47); }},
        {"&Help", "&Help", "F1", [this] { contextHelp(); }},
        {"&Help", "Help &Contents", "", [this] { callProgramHelp(st_, HelpCommand::Finder, 0); }},
        {"&Help", "Help &Index", "",
         [this] {
             callProgramHelp(st_, HelpCommand::Tab, -2);
             callProgramHelp(st_, HelpCommand::Context, 9999);
         }},
        {"&Help", "&Search Help Index...", "", [this] { searchHelpIndex(); }},
        {"&Help", "Hex &Values", "", [this] { openOwnHelp(56); }},
        {"&Help", "&What's New?", "", [this] { openOwnHelp(53); }},
        {"&Help", "&Go To Home Page", "", [this] { openWebPage(); }},
        {"&Help", "&E-mail Author", "", [this] { emailAuthor(); }},
        {"&Help", "&About Quendel...", "", [this] { showAbout(); }},
    };
    QMenu* menu = nullptr;
    QString current;
    for (const MenuRow& r : rows_) {
        // Reached once per menu, at its first row. This is also where menus that need refreshing
        // get their handler for the moment of opening.
        if (current != r.menu) {
            current = r.menu;
            if (current == "&Go To Page") {
                // A long project's pages stand in columns.
                menu = new ColumnMenu(r.menu, this);
                menuBar()->addMenu(menu);
                goToPageMenu_ = menu;
            } else
                menu = menuBar()->addMenu(r.menu);
            if (current == "Recent &Projects") recentMenu_ = menu;
            if (current == "&Edit")
                connect(menu, &QMenu::aboutToShow, this, [this] { editMenuOpens(); });
            if (current == "&Search")
                connect(menu, &QMenu::aboutToShow, this, [this] { searchMenuOpens(); });
            if (current == "Fo&rmat")
                connect(menu, &QMenu::aboutToShow, this, [this] {
                    if (st_.project.pages.empty()) return;
                    const int a = std::max(0, pageC_->currentIndex());
                    // The item's caption changes with the page, so it can be found under either
                    // text; findAction has a special case for this pair.
                    findAction("&Make Popup Page")
                        ->setText(st_.project.pages[size_t(a)].popup ? "&Make Normal Page"
                                                                     : "&Make Popup Page");
                    QPlainTextEdit* e = pageMemo(a);
                    // Both commands work on selected text, so they are greyed when the page has no
                    // editor or no selection.
                    const bool sel = e && e->textCursor().hasSelection();
                    findAction("C&onvert To Hex Codes")->setEnabled(sel);
                    findAction("Change Ca&se")->setEnabled(sel);
                });
            if (current == "&File")
                connect(menu, &QMenu::aboutToShow, this, [this] {
                    const bool pages = !st_.project.pages.empty();
                    for (const char* c : {"&Make Help File (Compile)", "Save &As...", "&Save"})
                        findAction(c)->setEnabled(pages);
                });
        }
        if (!r.caption) continue;
        // Two rows have a caption and a null shortcut. The compression row is recognised by its
        // caption, and the other one falls through to the bullet submenu. A third submenu would
        // need a test of its own.
        if (!r.shortcut && QString(r.caption) == "Compression &Level") {
            QMenu* sub = menu->addMenu(r.caption);
            auto* group = new QActionGroup(sub);
            const char* levels[7] = {"Level &0",  "Level &1*", "Level &2", "Level &4",
                                     "Level &8*", "Level 1&6", "Level &32"};
            for (int i = 0; i < 7; ++i) {
                QAction* a = sub->addAction(levels[i]);
                a->setCheckable(true);
                a->setActionGroup(group);
                a->setChecked(i == st_.compressionIndex);
                compressionItems_[i] = a;
                // The choice goes through the combo box, whose handler stores the index and ticks
                // the item. Stored value, box and menu are thus changed along one path, whichever
                // control the user takes.
                connect(a, &QAction::triggered, this,
                        [this, i] { cboxCompression_->setCurrentIndex(i); });
            }
            continue;
        }
        if (!r.shortcut) { // the bullet submenu
            QMenu* sub = menu->addMenu(r.caption);
            static const char* items[8][2] = {
                {"&Onestep", "<onestep.bmp>"},   {"&Bullet", "<bullet.bmp>"},
                {"&Document", "<document.bmp>"}, {"&Chiclet", "<chiclet.bmp>"},
                {"Op&en", "<open.bmp>"},         {"C&losed", "<closed.bmp>"},
                {"Cs&help", "<cshelp.bmp>"},     {"&Shortcut", "<shortcut.bmp>"}};
            for (int i = 0; i < 8; ++i) {
                QAction* b = sub->addAction(items[i][0]);
                // The eight bullets take Ctrl+1 to Ctrl+8 in the order of the table.
                b->setShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)));
                const std::string tag = items[i][1];
                connect(b, &QAction::triggered, this, [this, tag] {
                    if (QPlainTextEdit* e = activeMemo()) {
                        // Inserting through the text cursor replaces a selection if there is one,
                        // and can be undone as one step.
                        e->textCursor().insertText(toQ(tag));
                        e->setFocus();
                    }
                });
            }
            continue;
        }
        QAction* a = menu->addAction(r.caption);
        if (r.shortcut && *r.shortcut) a->setShortcut(QKeySequence(r.shortcut));
        if (r.run) {
            // The action gets its own copy of the command, so it does not depend on the table row
            // staying where it is.
            auto run = r.run;
            connect(a, &QAction::triggered, this, [run] { run(); });
        } else
            a->setEnabled(false);
        // findAction searches this list. The submenus and their items are not put in it, so they
        // cannot be found by caption.
        actions_.push_back(a);
    }
    // Comes after all rows, so that each menu item a toolbar button refers to exists before the
    // button can be clicked.
    buildButtonBars();
    // Hidden items are also disabled in Qt, and with that their shortcut. This leaves Ctrl+E,
    // which two rows carry, to Show Links To This Target.
    if (QAction* mark = findAction("Mark End Of &Header")) mark->setVisible(false);
    // There is nothing to repeat at the start; the first snippet inserted enables the item.
    if (QAction* repeat = findAction("Repeat &Snippet")) repeat->setEnabled(false);
    updateRecentMenu();
}

// The name serves twice, as the key of the button's picture and as the object name under which
// findChild finds it. The button takes no focus, so a click leaves the selection in the editor
// alone.
QToolButton* MainWindow::toolButton(QWidget* panel, const char* name, const QString& hint,
                                    std::function<void()> run) {
    auto* b = new QToolButton(panel);
    b->setObjectName(name);
    b->setIcon(buttonPicture(name));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    return b;
}

void MainWindow::buildButtonBars() {
    // Makes a click behave like the menu item with this caption. The item is looked up at the
    // click, so a disabled or missing item makes the button do nothing. The caption must match the
    // menu row exactly.
    auto act = [this](const char* caption) {
        return [this, caption] {
            if (QAction* a = findAction(caption); a && a->isEnabled()) a->trigger();
        };
    };
    // Top toolbar: one row from the left, a gap between the groups.
    QWidget* top = panelTop_;
    int x = 4;
    // Sets a button at the running position and moves it on by the width of 25. Open stands at 4
    // and Save As at 29; after four buttons x is 104, and the gap of 6 puts Cut at 110.
    auto place = [&x](QToolButton* b, int gapBefore = 0) {
        x += gapBefore;
        b->setGeometry(x, 8, 25, 25);
        x += 25;
        return b;
    };
    place(toolButton(top, "SButOpen", " Open (Ctrl+O) ", act("&Open...")));
    place(toolButton(top, "SButSaveAs", " Save As ", act("Save &As...")));
    place(toolButton(top, "SButSave", " Save (F2) ", act("&Save")));
    place(toolButton(top, "SButNewProject", " New Project ", act("&New Project")));
    place(toolButton(top, "SButCut", " Cut (Ctrl+X) ", [this] { clipboardCommand(0); }), 6);
    place(toolButton(top, "SButCopy", " Copy (Ctrl+C) ", [this] { clipboardCommand(1); }));
    place(toolButton(top, "SButPaste", " Paste (Ctrl+V) ", [this] { clipboardCommand(2); }));
    place(toolButton(top, "SButNewPage", " New page (Ctrl+N) ", act("N&ew Page")), 6);
    place(toolButton(top, "SButDeletePage", " Delete page ", [this] { deletePageCommand(); }));
    // The bookmark pair shares one place: Go To above, Set below.
    bookmarkGoto_ = toolButton(top, "SButBookmarkGoto", " Go to bookmark (Ctrl+Shift+G) ",
                               [this] { goToBookmark(); });
    bookmarkGoto_->setIconSize(QSize(16, 10));
    // The two halves fill the space of one button: 12 pixels from 8 to 20 and 13 from 20 to 33,
    // the same lower edge as its neighbours. For that x is advanced once for the pair, by hand.
    bookmarkGoto_->setGeometry(x, 8, 25, 12);
    bookmarkGoto_->setEnabled(false);
    QToolButton* set = toolButton(top, "SButBookmarkSet", " Set bookmark here (Ctrl+Shift+H) ",
                                  [this] { setBookmark(); });
    set->setIconSize(QSize(16, 10));
    set->setGeometry(x, 20, 25, 13);
    x += 25;
    place(toolButton(top, "SButContentsOrganizer", " Page Organizer (F5) ",
                     act("Page &Organizer...")),
          6);
    place(toolButton(top, "SButHeaderEditor", " Header Editor (Shift+Ctrl+I) ",
                     [this] { headerEditorCommand(); }));
    place(toolButton(top, "SButProjectOptions", " Project options (F6) ",
                     [this] { projectOptionsCommand(); }));
    place(toolButton(top, "SButPreviewFrontPage", " Preview front page (F8) ",
                     [this] { previewFrontPage(); }),
          6);
    place(toolButton(top, "SButPreviewPage", " Preview page (F4) ", [this] { previewPage(); }));
    compileButton_ = place(
        toolButton(top, "SButCompile", " Make help file (F9) ", act("&Make Help File (Compile)")),
        6);
    logo_ = new QLabel(top);
    logo_->setObjectName("ImageLogo");
    logo_->setPixmap(logoPicture());
    logo_->setFixedSize(32, 32);

    // Second toolbar: from the title's edit on, each button at the right edge of the one before
    // (Execute Macro one pixel further).
    QWidget* sub = panelSub_;
    // The row starts 2 pixels beyond the title field, so its place follows from the label's width
    // and from the screen-dependent width of that field.
    x = editHelpFileTitle_->geometry().right() + 1 + 2;
    auto next = [&x](QToolButton* b, int gapBefore = 0) {
        x += gapBefore;
        b->setGeometry(x, 5, 25, 25);
        x += 25;
    };
    next(toolButton(sub, "SButAlignLeft", " Align selected text ",
                    [this] { formatPopup(findChild<QToolButton*>("SButAlignLeft"), true); }));
    next(toolButton(sub, "SButBold", " Format selected text ",
                    [this] { formatPopup(findChild<QToolButton*>("SButBold"), false); }));
    next(toolButton(sub, "SButRunCompiledHelpFile", " Run project help file (Ctrl+H) ",
                    act("&Run Project Help File")));
    next(toolButton(sub, "SButShowLinksToThisPage", " Show links to this page (Ctrl+D) ",
                    act("Show &Links To This Page")));
    next(toolButton(sub, "SButShowLinksToThisTarget", " Show links to this target (Ctrl+E) ",
                    act("Show Links To This &Target...")));
    next(toolButton(sub, "SButListOccurrencesOf", " List occurrences of (Ctrl+L) ",
                    act("List &Occurrences Of...")));
    next(toolButton(sub, "SButInsertPicture", " Insert image (Shift+Ctrl+M) ",
                    act("Insert Ima&ge...")));
    // The menu item's road, so that Alt held at the click makes the page a popup page there too.
    next(toolButton(sub, "SButInsertPopupLink", " Insert popup link (Shift+Ctrl+P) ",
                    act("Insert &Popup Link...")));
    next(toolButton(sub, "SButInsertJump", " Insert jump to another page (Shift+Ctrl+J) ",
                    act("Insert &Jump To Another Page...")));
    next(toolButton(sub, "SButInsertJumpToATarget", " Insert jump to a target (Shift+Ctrl+T) ",
                    act("Insert Jump To A &Target...")));
    next(toolButton(sub, "SButInsertURLlink", " Insert URL link (Shift+Ctrl+U) ",
                    act("Insert &URL Link (web or E-mail address)...")));
    next(toolButton(sub, "SButInsertBox", " Insert box (Shift+Ctrl+B) ", act("Insert &Box...")));
    next(toolButton(sub, "SButExecuteMacro", " Insert execute macro (Shift+Ctrl+X) ",
                    act("Insert E&xecute Macro...")),
         1);
    next(toolButton(sub, "SButMakeKLink", " Insert KLink (Ctrl+K) ", act("Make &KLink...")));

    // Vertical toolbar: the compression level, a column of buttons, and beside it the column
    // of text colour boxes.
    QWidget* left = panelLeft_;
    // The box was made on the second toolbar by buildToolbars and moves to its final place here.
    cboxCompression_->setParent(left);
    cboxCompression_->setGeometry(2, 3, 63, 22);
    int y = 31;
    auto below = [&y](QToolButton* b) {
        b->setGeometry(3, y, 34, 25);
        y += 25;
    };
    // First and last page share one place in the column: two buttons of 17 pixels, from 3 to 20
    // and from 20 to 37, as wide together as the 34-pixel buttons below. The position is then
    // moved on by hand, once for both.
    toolButton(left, "SButGotoFirstPage", " Go to first page ", [this] {
        gotoEndPage(false);
    })->setGeometry(3, y, 17, 25);
    toolButton(left, "SButGotoLastPage", " Go to last page ", [this] {
        gotoEndPage(true);
    })->setGeometry(20, y, 17, 25);
    y += 25;
    below(toolButton(left, "SButUndo", " Undo (Ctrl+Z) ", [this] { undoRedo(false); }));
    below(toolButton(left, "SButRedo", " Redo (Shift+Ctrl+Z) ", [this] { undoRedo(true); }));
    below(toolButton(left, "SButFind", " Find (Ctrl+F) ", [this] { openFind(false); }));
    below(toolButton(left, "SButFindNext", " Find next (F3) ", [this] { findNextCmd(); }));
    below(toolButton(left, "SButReplace", " Replace (Ctrl+R) ", [this] { openFind(true); }));
    below(toolButton(left, "SButComment", " Insert comment (Ctrl+M) ", [this] {
        closePageJumper();
        commentSelection();
    }));
    below(toolButton(left, "SButInsertTarget", " Insert target (Ctrl+T) ",
                     [this] { insertTarget(); }));
    below(toolButton(left, "SButAddBackslashes", " Add backslashes to braces and backslashes ",
                     [this] {
                         closePageJumper();
                         addBackslashesToPage();
                     }));
    below(toolButton(left, "SButListBitmaps", " Bitmap information list (Ctrl+Alt+L) ",
                     [this] { bitmapInformationList(); }));
    QToolButton* mark = toolButton(left, "SButMarkEndOfHeader", " Mark end of header (Ctrl+E) ",
                                   [this] { markEndOfHeader(); });
    // Placed as the last of the column and then hidden like its menu item, so it leaves no hole
    // between the visible buttons.
    below(mark);
    mark->hide();
    const bool narrow = st_.screenWidth == 640;
    for (int n = 1; n <= 16; ++n) {
        auto* b =
            new ColourBox(QString("sTextColor%1").arg(n).toLatin1().constData(), left, nullptr);
        b->setPressedLook(true);
        b->setMinimumSize(0, 0);
        // The boxes stand at a pitch of 19 pixels, or 17 on a 640-pixel screen. The sixteenth thus
        // starts at 31 + 19 * 15 = 316, or at 31 + 17 * 15 = 286 on the narrow screen.
        b->setGeometry(40, narrow ? 31 + 17 * (n - 1) : 31 + 19 * (n - 1), 21, narrow ? 15 : 17);
        b->released = [this, n](Qt::MouseButton button, Qt::KeyboardModifiers mods) {
            closePageJumper();
            // The left button inserts the colour tag, with the held keys passed on as they may
            // change what is inserted; the right button opens the colour configuration.
            if (button == Qt::LeftButton) insertColourTag(n, mods);
            if (button == Qt::RightButton) textColourCommand();
        };
        // The filter belongs to the box and is deleted with it. The status text is made from the
        // hint at the time of the hover, so it follows what updateColourButtons last set.
        b->installEventFilter(new ColourButtonEvents(
            b, [this, n, b] { st_.status(0, colourButtonStatus(n, fromQ(b->toolTip()))); }));
        colourButtons_[n - 1] = b;
    }
}

// Compares the whole caption, ampersands included, and returns the first match or null. Renaming a
// menu row therefore also means changing the callers that ask for it.
QAction* MainWindow::findAction(const QString& caption) const {
    for (QAction* a : actions_)
        if (a->text() == caption) return a;
    // The Format menu swaps this item's text with the kind of page, so a request for one of the
    // two captions also accepts the other.
    if (caption == "&Make Popup Page" || caption == "&Make Normal Page")
        for (QAction* a : actions_)
            if (a->text() == "&Make Normal Page" || a->text() == "&Make Popup Page") return a;
    return nullptr;
}

// Locks or frees the pages, the toolbars and the top menus together. The status bar is left out,
// so progress messages still look normal while the rest is locked.
void MainWindow::setInterfaceEnabled(bool on) {
    pageC_->setEnabled(on);
    for (QWidget* t : {panelTop_, panelSub_, panelLeft_}) t->setEnabled(on);
    for (QAction* m : menuBar()->actions()) m->setEnabled(on);
}

QPlainTextEdit* MainWindow::activeMemo() const {
    // The tab control gives -1 while it has no current tab, which is taken as the first page. The
    // result can still be null if that tab has no widget yet, so callers check it.
    return st_.project.pages.empty() ? nullptr : pageMemo(std::max(0, pageC_->currentIndex()));
}

// Builds one tab from page i of the model: header, keywords and editor, each with a handler that
// writes its changes straight back into the page. The numbers in the object names are those at
// building, so rebuildFromModel makes all tabs new and the numbers stay in step with the pages.
QWidget* MainWindow::makePageWidget(int i) {
    const Page& pg = st_.project.pages[size_t(i)];
    const int n = i + 1;
    auto* sheet = new QWidget;
    sheet->setObjectName(QString("TabSheet%1").arg(n));
    auto* v = new QVBoxLayout(sheet);
    v->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(sheet);
    panel->setObjectName(QString("PanelTitle%1").arg(n));
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(5, 4, 15, 4);
    auto* lh = new QLabel("Hea&der:", panel);
    lh->setObjectName("Label1");
    lh->setCursor(Qt::PointingHandCursor);
    lh->setToolTip(" Left-click to open Header Editor (Shift+Ctrl+I) ");
    // A label has no click signal, so the window's event filter takes the mouse events for the two
    // labels.
    lh->installEventFilter(this);
    auto* header = new QLineEdit(panel);
    header->setObjectName(QString("EditPageTitle%1").arg(n));
    header->setMaxLength(kMaxHeader);
    // 189 pixels as designed when the window has room; narrower, it gives way rather than lie
    // over the keywords' label.
    header->setMinimumWidth(80);
    header->setMaximumWidth(189);
    header->setToolTip(" Header for this page \n Shortcut: Alt+D ");
    header->setText(toQ(pg.header));
    lh->setBuddy(header);
    auto* lk = new QLabel("Key&words:", panel);
    lk->setObjectName("LabelKeywords");
    lk->setCursor(Qt::PointingHandCursor);
    lk->setToolTip(" Left-click to open keyword editor (Shift+Ctrl+K) \r\n Right-click to display "
                   "Page Jumper (Alt+End). ");
    lk->installEventFilter(this);
    auto* keywords = new QLineEdit(panel);
    keywords->setObjectName(QString("EditKeywords%1").arg(n));
    keywords->setMaxLength(kMaxKeywords);
    keywords->setMinimumWidth(100);
    keywords->setToolTip(" Search words/sentences separated by semicolons (;) \n Shortcut: Alt+W ");
    keywords->setText(toQ(pg.keywords));
    lk->setBuddy(keywords);
    h->addWidget(lh);
    h->addWidget(header, 1);
    h->addWidget(lk);
    h->addWidget(keywords, 1);
    v->addWidget(panel);
    auto* memo = new PageEditor(sheet);
    memo->setObjectName(QString("PlusMemo%1").arg(n));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A new page colours with both lists exactly when "Formatting codes" is ticked.
    memo->keywordColouring = memo->spanColouring = highlight_.enabled;
    // Coloured as the text arrives, so that no late re-colouring follows the page's loading.
    new MarkupHighlighter(memo, highlight_, st_.programOptions);
    memo->setPlainText(editorText(pg.text));
    applyEditorSettings(memo);
    memo->installEventFilter(new EditorKeys(memo, this));
    // A text edit receives its keys itself but its mouse events on the viewport, so the two
    // filters are installed on different objects. Each has the editor as parent and goes with it.
    memo->viewport()->installEventFilter(new EditorMouse(memo, this));
    // Keeps Qt's standard edit menu away, so the right button is left to the window's own handling
    // through editorMouseUp.
    memo->setContextMenuPolicy(Qt::PreventContextMenu);
    v->addWidget(memo, 1);
    connect(header, &QLineEdit::textChanged, this, [this, sheet, header](const QString& t) {
        if (rebuilding_) return;
        // The page is found through its sheet at each change and not through the number it was
        // built with, as the sheet may stand elsewhere by then. A sheet that is no longer in the
        // tab control gives -1 and is ignored.
        int i = pageC_->indexOf(sheet);
        if (i < 0) return;
        st_.project.pages[size_t(i)].header = fromQ(t);
        st_.setModified(true);
        // The hint shows the header in full, which helps when the field is too narrow for it.
        header->setToolTip(" " + t + " \n Shortcut: Alt+D ");
        updateGoToPageMenu();
    });
    connect(keywords, &QLineEdit::textChanged, this, [this, sheet](const QString& t) {
        if (rebuilding_) return;
        int i = pageC_->indexOf(sheet);
        if (i < 0) return;
        st_.project.pages[size_t(i)].keywords = fromQ(t);
        st_.setModified(true);
    });
    connect(memo, &QPlainTextEdit::textChanged, this, [this, sheet, memo] {
        if (rebuilding_) return;
        int i = pageC_->indexOf(sheet);
        if (i < 0) return;
        // The highlighter re-colours the text later and the editor reports that as a change
        // too: only a change of the text itself is an edit.
        std::string text = pageText(memo->toPlainText());
        if (text == st_.project.pages[size_t(i)].text) return;
        // The model is thus up to date after each edit, which is why pullEditors has to fetch no
        // text.
        st_.project.pages[size_t(i)].text = std::move(text);
        st_.setModified(true);
        st_.showPageCharacters();
        // Logs the first edit after a change of page and not each keystroke. Edits on page 3 give
        // one line, and another follows only after a different page was edited in between.
        if (st_.allWindowsCreated && pageC_->currentIndex() != st_.lastEditedPage) {
            st_.lastEditedPage = pageC_->currentIndex();
            st_.event("Editing page " + std::to_string(st_.lastEditedPage + 1));
            if (st_.eventList.size() > 300) st_.writeEventLog();
        }
    });
    return sheet;
}

// Throws all tabs away and makes them again from the project, then restores page, selection and
// scroll position. What the user last selected survives if pullEditors stored it before the call;
// otherwise the older stored place comes back.
void MainWindow::rebuildFromModel() {
    // While this is set, the field handlers and pageChanged return at once, so filling the
    // controls neither marks the project as modified nor changes its active page.
    rebuilding_ = true;
    HelpProject& p = st_.project;
    while (pageC_->count() > 0) {
        QWidget* w = pageC_->widget(pageC_->count() - 1);
        // removeTab takes the sheet out but does not delete it, so it is deleted by hand. Working
        // from the last tab leaves the indexes of the others unchanged.
        pageC_->removeTab(pageC_->count() - 1);
        delete w;
    }
    for (int i = 0; i < p.pageCount(); ++i) {
        QWidget* w = makePageWidget(i);
        pageC_->addTab(w, QString("Pg %1").arg(i + 1));
        if (p.pages[size_t(i)].popup) pageC_->setTabIcon(i, QIcon(popupTabMarker()));
    }
    // The tab row shown to the user is a separate control, so it is brought in line once the pages
    // are complete.
    if (pageTabs_) pageTabs_->rebuild();
    if (editHelpFileTitle_) editHelpFileTitle_->setText(toQ(p.helpFileTitle));
    updateColourButtons();
    if (p.pageCount() > 0) {
        pageC_->setCurrentIndex(p.activePage);
        if (QPlainTextEdit* e = pageMemo(p.activePage)) {
            QTextCursor c = e->textCursor();
            const int start = editorPosition(e, p.selStart);
            c.setPosition(start);
            // Added as 64-bit numbers, since two large stored values could overflow an int:
            // 2000000000 + 2000000000 is cut to 2147483647 here. The length may be negative, and a
            // sum below zero becomes 0.
            const long long end = std::clamp<long long>((long long)p.selStart + p.selLength, 0,
                                                        std::numeric_limits<int32_t>::max());
            // The anchor was set to the start above and the caret goes to the other end, which
            // restores a selection made backwards in its own direction.
            c.setPosition(editorPosition(e, int(end)), QTextCursor::KeepAnchor);
            e->setTextCursor(c);
            e->verticalScrollBar()->setValue(p.topLine);
        }
    }
    // The name the project was last saved under goes before the one it was opened from. With
    // neither, the title is the bare program name.
    const std::string file = p.saveName.empty() ? p.openName : p.saveName;
    setWindowTitle(messageQ(file.empty() ? programTitle : programTitle + " - " + file));
    rebuilding_ = false;
    // Called after the flag is cleared, as the menu is built from the model and touches none of
    // the guarded fields.
    updateGoToPageMenu();
}

// Reads the controls and not the model, so it sees the characters as typed, before their
// conversion for the project. Each offending field adds one line with its place; an empty result
// means that everything can be stored.
std::string MainWindow::unencodableTexts() const {
    std::string report;
    auto check = [&report](const QString& text, const std::string& where) {
        if (const QString bad = unencodable(text); !bad.isEmpty())
            report += lineBreak + where + ": " + unencodableReport(bad);
    };
    check(editHelpFileTitle_->text(), "The help file title");
    for (int i = 0; i < pageC_->count(); ++i) {
        const std::string page = "Page " + std::to_string(i + 1);
        if (QLineEdit* t = pageTitle(i)) check(t->text(), page + ", header");
        if (QLineEdit* k = pageKeywords(i)) check(k->text(), page + ", keywords");
        if (QPlainTextEdit* e = pageMemo(i)) check(e->toPlainText(), page + ", text");
    }
    return report;
}

// Stores the active page, the selection and the top line in the model. Texts are not fetched, as
// each field's handler has already written them. Call it before a command that reads the selection
// or ends in rebuildFromModel.
void MainWindow::pullEditors() {
    HelpProject& p = st_.project;
    if (p.pages.empty()) return;
    p.activePage = std::max(0, pageC_->currentIndex());
    if (QPlainTextEdit* e = pageMemo(p.activePage)) {
        const QTextCursor c = e->textCursor();
        p.selStart = crlfOffset(e, c.anchor());
        // Measured from the anchor, so it is negative for a backward selection: anchor 20 and
        // caret 5 give start 20 and length -15, and rebuildFromModel gets back to 5 by adding the
        // two.
        p.selLength = crlfOffset(e, c.position()) - p.selStart;
        p.topLine = e->cursorForPosition(QPoint(0, 0)).blockNumber();
    }
}

// A sheet holds one plain text editor, so the first one found is the page's. An index without a
// tab gives null.
QPlainTextEdit* MainWindow::pageMemo(int i) const {
    QWidget* w = pageC_->widget(i);
    return w ? w->findChild<QPlainTextEdit*>() : nullptr;
}

QLineEdit* MainWindow::pageTitle(int i) const {
    QWidget* w = pageC_->widget(i);
    if (!w) return nullptr;
    // The object name ends in the page number, so it is searched for the fixed part; the sheet's
    // other line edit, for the keywords, has a different one.
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->objectName().contains("EditPageTitle")) return e;
    return nullptr;
}

QLineEdit* MainWindow::pageKeywords(int i) const {
    QWidget* w = pageC_->widget(i);
    if (!w) return nullptr;
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->objectName().contains("EditKeywords")) return e;
    return nullptr;
}

// Records the new page in the model. Focus, character count, menu tick and event line follow once
// all windows exist, so the page changes during the start stay out of the log.
void MainWindow::pageChanged(int index) {
    if (rebuilding_ || index < 0) return;
    st_.project.activePage = index;
    if (st_.allWindowsCreated) {
        if (QPlainTextEdit* e = pageMemo(index)) e->setFocus();
        st_.showPageCharacters();
        const auto acts = goToPageMenu_->actions();
        // Entry i of the menu belongs to page i. The bound is checked because a tab can be ahead
        // of the menu, which is rebuilt separately. The actions are in an exclusive group, so
        // ticking one clears the last.
        if (index < acts.size()) acts[index]->setChecked(true);
        st_.event("Browsing - showing page #" + std::to_string(index + 1));
        if (st_.eventList.size() > 300) st_.writeEventLog();
    }
}

void MainWindow::gotoEndPage(bool lastPage) {
    if (st_.project.pages.empty()) return;
    if (!lastPage) st_.event("Go to page 1");
    // Changing the index also runs pageChanged. On the end page already the control emits nothing,
    // so the tick and the character count below are set here in either case.
    pageC_->setCurrentIndex(lastPage ? pageC_->count() - 1 : 0);
    if (lastPage) st_.event("Go to last page");
    const auto acts = goToPageMenu_->actions();
    if (pageC_->currentIndex() < acts.size()) acts[pageC_->currentIndex()]->setChecked(true);
    st_.showPageCharacters();
}

// Lets the project command make pages from the selected lines, then puts the text it returns in
// the place of the selection on the starting page. The Header Editor opens last, on tabs that
// already show the new pages.
void MainWindow::selectedLinesToPages() {
    pullEditors();
    QPlainTextEdit* e = st_.project.pages.empty() ? nullptr : pageMemo(st_.project.activePage);
    QTextCursor c = e ? e->textCursor() : QTextCursor();
    const bool hasText = e && !e->toPlainText().isEmpty();
    std::string selected;
    // Qt separates the paragraphs of a selected text by the character U+2029, which is turned into
    // a line feed before the text is converted to the project's form.
    if (c.hasSelection()) selected = pageText(c.selectedText().replace(QChar(0x2029), '\n'));
    std::string replacement;
    // Noted before the command runs, since adding pages may move the active page away from the one
    // that holds the selection.
    const int source = st_.project.activePage;
    if (!mnuEditSelectedLinesToPagesClick(st_, hasText, c.hasSelection() ? &selected : nullptr,
                                          replacement)) {
        rebuildFromModel();
        return;
    }
    // The selection of the page the command started on takes the jumps.
    Page& pg = st_.project.pages[size_t(source)];
    const std::string before = pageText(e->toPlainText());
    const int a = crlfOffset(e, c.selectionStart()), b = crlfOffset(e, c.selectionEnd());
    // Both offsets count in the same form as the text they cut. In "abcdef" with "cd" selected, a
    // is 2 and b is 4, and the result is "ab", the replacement and "ef".
    pg.text = before.substr(0, size_t(a)) + replacement + before.substr(size_t(b));
    rebuildFromModel();
    st_.processMessages();
    // The new pages are named in the Header Editor.
    headerEditorCommand();
}

// Fills the menu and, once it exists, the page jumper's list anew from the model. Both are cleared
// first, so a call at any time leaves one entry per page and not a second set.
void MainWindow::updateGoToPageMenu() {
    st_.event("Updating 'Go To Page' menu");
    goToPageMenu_->clear();
    if (lboxPJ_) {
        lboxPJ_->clear();
        for (const auto& entry : st_.project.goToPageEntries())
            lboxPJ_->addItem(toQ(entry.jumperEntry));
        // The row is set when the list has at least one entry per page; with no pages this has
        // nothing to select.
        if (st_.project.activePage >= 0 && lboxPJ_->count() >= st_.project.pageCount())
            lboxPJ_->setCurrentRow(st_.project.activePage);
    }
    auto* group = new QActionGroup(goToPageMenu_);
    const auto entries = st_.project.goToPageEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* a = goToPageMenu_->addAction(toQ(entries[i].menuCaption));
        a->setCheckable(true);
        a->setActionGroup(group);
        a->setData(int(i));
        ColumnMenu::startColumn(a, entries[i].newColumn);
        connect(a, &QAction::triggered, this, [this, i] {
            // The focus is set separately because choosing the page already on show emits no
            // change, so pageChanged would not do it.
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
    // Starts at 1 to keep the fixed Remove Obsolete Files item. The separator and all recent files
    // behind it are removed and made again.
    for (int i = 1; i < acts.size(); ++i) {
        recentMenu_->removeAction(acts[i]);
        delete acts[i];
    }
    if (st_.recentProjects.empty()) return;
    recentMenu_->addSeparator();
    for (size_t i = 0; i < st_.recentProjects.size(); ++i) {
        // A copy, captured by value below: opening a project may reorder or shorten the list, so
        // neither an index nor a reference into it would still name the same file.
        const std::string path = st_.recentProjects[i];
        QAction* a = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(pathQ(path)));
        a->setStatusTip(QString("Opens %1").arg(pathQ(path)));
        connect(a, &QAction::triggered, this, [this, path] {
            openRecentProject(st_, path);
            updateRecentMenu();
        });
    }
}

// Saves the places and the find texts, then asks formClose whether the window may go. These are
// written before the question, so they are stored even if the close is refused.
void MainWindow::closeEvent(QCloseEvent* e) {
    pullEditors();
    WindowPlace place;
    // geometry() leaves the window frame out, which matches the setGeometry call that restores
    // these numbers at the next start.
    place.top = geometry().top();
    place.left = geometry().left();
    place.width = geometry().width();
    place.height = geometry().height();
    place.maximized = isMaximized();
    place.minimized = isMinimized();
    const std::string temp = st_.tempFolderPath.empty() ? tempFolder(st_) : st_.tempFolderPath;
    storeWindowPlaces();
    // The find texts are kept framed by "-", so that blanks at their ends survive.
    if (findD_)
        st_.ini.writeString("FindD", "FindText", "-" + fromQ(findD_->findText()->text()) + "-");
    if (replaceD_) {
        st_.ini.writeString("ReplaceD", "FindText",
                            "-" + fromQ(replaceD_->findText()->text()) + "-");
        st_.ini.writeString("ReplaceD", "ReplaceText",
                            "-" + fromQ(replaceD_->replaceText()->text()) + "-");
    }
    // False means that the window stays open: the event is ignored and closeAccepted_ keeps its
    // value.
    if (!formClose(st_, place, view_, temp)) {
        e->ignore();
        return;
    }
    closeAccepted_ = true;
    e->accept();
}

} // namespace korvid::quendel
