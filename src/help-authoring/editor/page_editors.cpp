// The pages' editors: their sheets, their look and the Program Options command.
#include "help-authoring/editor/page_editors.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/editor/page_editor.hpp"
#include "help-authoring/editor/page_jumper.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/program_options_window.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSyntaxHighlighter>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace korvid::quendel {

namespace {

// Colours a page editor's text with the markup highlighting lists, and marks the addresses
// that the URL highlighting finds.
class MarkupHighlighter : public QSyntaxHighlighter {
  public:
    // The document becomes the highlighter's parent and so its owner. The lists and options are
    // kept by reference, so they must outlive the editor, and new values assigned to the same
    // objects count from the next highlighting on.
    MarkupHighlighter(PageEditor* editor, const HighlightLists& lists, const ProgramOptions& o)
        : QSyntaxHighlighter(editor->document()), editor_(editor), lists_(lists), options_(o) {}

  protected:
    // Two passes over one line: first the runs of the markup lists, then the addresses. setFormat
    // replaces the format of the characters it covers, so where the two overlap the address
    // colours win.
    void highlightBlock(const QString& text) override {
        // Qt gives -1 here for the first block and for a block whose predecessor has no state yet.
        int open = previousBlockState();
        const std::string line = fromQ(text);
        const bool keywords = editor_->keywordColouring, spans = editor_->spanColouring;
        if (keywords || spans)
            for (const HighlightRun& r : highlightRuns(line, lists_, open, keywords, spans)) {
                // The run's style is used as an index without a check, so each run must name an
                // entry of lists_.styles.
                const HighlightStyle& s = lists_.styles[size_t(r.style)];
                QTextCharFormat f;
                f.setForeground(QColor(colourName(s.font)));
                // The window colour as a background sets none at all, so the editor's own
                // background shows through.
                if (s.back != kWindowColour) f.setBackground(QColor(colourName(s.back)));
                setFormat(int(r.start), int(r.length), f);
            }
        if (options_.highlightURLs)
            for (const HighlightRun& r : urlRuns(line)) {
                QTextCharFormat f;
                f.setForeground(QColor(colourName(options_.httpFont)));
                if (options_.httpBack != kWindowColour)
                    f.setBackground(QColor(colourName(options_.httpBack)));
                setFormat(int(r.start), int(r.length), f);
            }
        // When the stored state differs from the one the block had before, Qt goes on to highlight
        // the next block too. That is how a change in one line recolours the lines after it. With
        // both list colourings off, the state of the previous block is passed on unchanged.
        setCurrentBlockState(open);
    }

  private:
    PageEditor* editor_;
    const HighlightLists& lists_;
    const ProgramOptions& options_;
};

// Keys and mouse buttons of a page editor go to the editors' handlers.
class EditorKeys : public QObject {
  public:
    // The editor is the parent, so the filter is deleted with it.
    EditorKeys(QPlainTextEdit* editor, PageEditors* editors)
        : QObject(editor), editor_(editor), editors_(editors) {}

  protected:
    // True keeps the key from the editor, so keyDown decides whether it is also typed. keyDown
    // must be set before the first key press, because calling an empty std::function throws.
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::KeyPress &&
               editors_->keyDown(editor_, static_cast<QKeyEvent*>(e));
    }

  private:
    QPlainTextEdit* editor_;
    PageEditors* editors_;
};

// Installed on the editor's viewport, not on the editor itself, because a scrolling text widget
// gets its mouse events there. Releases are offered to mouseUp, double clicks to doubleClick, and
// the rest passes through.
class EditorMouse : public QObject {
  public:
    EditorMouse(QPlainTextEdit* editor, PageEditors* editors, QObject* window)
        : QObject(editor), editor_(editor), editors_(editors), window_(window) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The zero timer runs the handler only after the editor has dealt with the double
            // click itself, so the handler finds the word already selected. With window_ as
            // context the call is dropped if the window is destroyed first.
            QTimer::singleShot(0, window_, [editors = editors_] { editors->doubleClick(); });
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease)
            return editors_->mouseUp(editor_, static_cast<QMouseEvent*>(e));
        return false;
    }

  private:
    QPlainTextEdit* editor_;
    PageEditors* editors_;
    QObject* window_;
};

} // namespace

// The options and the ini are read here, so the program state must hold both before this object is
// made.
PageEditors::PageEditors(WindowPort& w, ProgramState& st, PageJumper& jumper)
    : w_(w), st_(st), jumper_(jumper) {
    takeOptions();
    highlight_ = setMarkupHighlighting(st_.ini);
}

// Copies only the font and the two colours. applySettings takes these from the copies but reads
// margin, tab length, drag and drop and end mark straight from the options, so call this first
// whenever the options have changed.
void PageEditors::takeOptions() {
    const ProgramOptions& o = st_.programOptions;
    font_ = QFont(toQ(o.editorFontName), o.editorFontSize);
    fontColour_ = o.editorFontColor;
    background_ = o.editorBackground;
}

// The sheet has no parent yet; whoever receives it must give it one. Object names count from 1, so
// page 0 gets TabSheet1.
QWidget* PageEditors::makeSheet(int i) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString("TabSheet%1").arg(i + 1));
    return sheet;
}

// The layout is the mark of a filled sheet: makeSheet sets none and fillSheet creates it before
// anything else.
bool PageEditors::filled(const QWidget* sheet) { return sheet && sheet->layout(); }

// Builds the controls from the model first and connects their change signals last, so that loading
// a page is not taken for an edit. A second call for the same sheet, or a page number outside the
// project, changes nothing.
void PageEditors::fillSheet(QWidget* sheet, int i) {
    if (filled(sheet) || i < 0 || i >= st_.project.pageCount()) return;
    QWidget* window = w_.hostWindow();
    const Page& pg = st_.project.pages[size_t(i)];
    const int n = i + 1;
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
    lh->installEventFilter(window);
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
    lk->installEventFilter(window);
    auto* keywords = new QLineEdit(panel);
    keywords->setObjectName(QString("EditKeywords%1").arg(n));
    keywords->setMaxLength(kMaxKeywords);
    keywords->setMinimumWidth(100);
    keywords->setToolTip(" Search words/sentences separated by semicolons (;) \n Shortcut: Alt+W ");
    keywords->setText(toQ(pg.keywords));
    lk->setBuddy(keywords);
    h->addWidget(lh);
    // Both boxes have stretch 1, but the header stops growing at its maximum width, so any further
    // room goes to the keywords.
    h->addWidget(header, 1);
    h->addWidget(lk);
    h->addWidget(keywords, 1);
    v->addWidget(panel);
    auto* memo = new PageEditor(sheet);
    memo->setObjectName(QString("PlusMemo%1").arg(n));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A new page colours with both lists exactly when "Formatting codes" is ticked.
    memo->keywordColouring = memo->spanColouring = highlight_.enabled;
    // After the Program Options' OK every editor colours keywords, those made since too.
    if (keywordColouringOn_) memo->keywordColouring = true;
    // Coloured as the text arrives, so that no late re-colouring follows the page's loading.
    new MarkupHighlighter(memo, highlight_, st_.programOptions);
    // Must stay ahead of the textChanged connection below, or showing the page would run the edit
    // handler.
    memo->setPlainText(editorText(pg.text));
    applySettings(memo);
    memo->installEventFilter(new EditorKeys(memo, this));
    memo->viewport()->installEventFilter(new EditorMouse(memo, this, window));
    // With this policy Qt shows no context menu and delivers the right button as ordinary mouse
    // events, so its release reaches mouseUp through EditorMouse.
    memo->setContextMenuPolicy(Qt::PreventContextMenu);
    v->addWidget(memo, 1);
    PageControl* pages = w_.pageControl();
    // The page number is looked up from the sheet at each change instead of being captured, so it
    // stays right when pages are inserted, moved or removed. It is -1 when the sheet is no longer
    // among the pages. Changes made while the window rebuilds its pages are not written back.
    QObject::connect(header, &QLineEdit::textChanged, window,
                     [this, pages, sheet, header](const QString& t) {
                         if (w_.rebuilding()) return;
                         int i = pages->indexOf(sheet);
                         if (i < 0) return;
                         st_.project.pages[size_t(i)].header = fromQ(t);
                         st_.setModified(true);
                         header->setToolTip(" " + t + " \n Shortcut: Alt+D ");
                         w_.updateGoToPageMenu();
                     });
    // Works as the header's handler does, but neither the tool tip nor the Go To menu is touched.
    QObject::connect(keywords, &QLineEdit::textChanged, window,
                     [this, pages, sheet](const QString& t) {
                         if (w_.rebuilding()) return;
                         int i = pages->indexOf(sheet);
                         if (i < 0) return;
                         st_.project.pages[size_t(i)].keywords = fromQ(t);
                         st_.setModified(true);
                     });
    QObject::connect(memo, &QPlainTextEdit::textChanged, window, [this, pages, sheet, memo] {
        if (w_.rebuilding()) return;
        int i = pages->indexOf(sheet);
        if (i < 0) return;
        // The highlighter re-colours the text later and the editor reports that as a change
        // too: only a change of the text itself is an edit.
        std::string text = pageText(memo->toPlainText());
        // The model still holds the text before the change, so equal texts mean that only formats
        // changed. Without this return, colouring alone would mark the project as modified.
        if (text == st_.project.pages[size_t(i)].text) return;
        st_.project.pages[size_t(i)].text = std::move(text);
        st_.setModified(true);
        st_.showPageCharacters();
        // Logs one entry for each run of edits on a page, not one for each keystroke: typing on
        // the page with index 2 logs "Editing page 3" once, and the next entry comes when an edit
        // is made on another page.
        if (st_.allWindowsCreated && pages->currentIndex() != st_.lastEditedPage) {
            st_.lastEditedPage = pages->currentIndex();
            st_.event("Editing page " + std::to_string(st_.lastEditedPage + 1));
            if (st_.eventList.size() > 300) st_.writeEventLog();
        }
    });
    // Filled while shown: its controls show at once, so that the editor can take the focus.
    if (sheet->isVisible())
        for (QWidget* c : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) c->show();
}

// Used for a new editor and again after the options change. The font and colours come from
// takeOptions' copies, so those must be up to date.
void PageEditors::applySettings(QPlainTextEdit* e) {
    const ProgramOptions& o = st_.programOptions;
    e->setFont(font_);
    e->setStyleSheet(QString("QPlainTextEdit { background: %1; color: %2; }")
                         .arg(colourName(background_), colourName(fontColour_)));
    // The option counts spaces and Qt wants pixels: a length of 4 with a space 7 pixels wide gives
    // 28. A negative length counts as 0.
    e->setTabStopDistance(QFontMetricsF(font_).horizontalAdvance(' ') *
                          double(std::max(0, o.tabLength)));
    e->setAcceptDrops(o.enableDragAndDrop);
    if (auto* pe = dynamic_cast<PageEditor*>(e)) {
        pe->setLeftMargin(o.leftMargin);
        // An invalid colour switches the mark off, since the editor's paintEvent then returns
        // before drawing the line.
        pe->setEndMark(o.showEndOfPage ? QColor(0, 0, 255) : QColor());
    }
}

// Made at the first call and kept for later ones; after forgetWindow the next call makes a new
// one. The two callbacks are evaluated when the window asks, so they give the font and colour of
// that moment, with font_ when no editor is active.
ProgramOptionsWindow* PageEditors::programOptionsWindow() {
    if (!form6_) {
        form6_ = new ProgramOptionsWindow(st_, w_.hostWindow());
        form6_->activeEditorFont = [this] {
            QPlainTextEdit* e = w_.activeMemo();
            return e ? e->font() : font_;
        };
        form6_->activeEditorColour = [this] { return fontColour_; };
    }
    return form6_;
}

// The options reloaded from the ini are stored before the window opens, so they stay in the
// program state even when it is cancelled. The editors change only after OK.
void PageEditors::programOptionsCommand() {
    jumper_.close();
    ProgramOptionsWindow* w = programOptionsWindow();
    ProgramOptions o = st_.programOptions;
    o.reloadForMenu(st_.ini);
    st_.programOptions = o;
    st_.eventLogEnabled = o.createEventLog;
    w->setControls(o);
    st_.event("Displaying form6 - Program Options window.");
    if (linkDialogRunner()(*w) != QDialog::Accepted) return;
    // OK has stored the options; the page editors take them now.
    takeOptions();
    // Assigned to the same member that every highlighter refers to, so existing editors get the
    // new lists without being told. It must come before rehighlight below.
    highlight_ = setMarkupHighlighting(st_.ini);
    PageControl* pages = w_.pageControl();
    // The sheets not made yet take the options when they are made.
    keywordColouringOn_ = true;
    for (int i = 0; i < pages->count(); ++i)
        if (QPlainTextEdit* e = filled(pages->widget(i)) ? w_.pageMemo(i) : nullptr) {
            applySettings(e);
            // The new lists with keyword colouring on; start-stop colouring stays as it was.
            if (auto* pe = dynamic_cast<PageEditor*>(e)) pe->keywordColouring = true;
            // New lists do not change the text, so nothing else would recolour it. The highlighter
            // is found here because it is a child of the document.
            if (auto* h = e->document()->findChild<QSyntaxHighlighter*>()) h->rehighlight();
        }
    jumper_.applyLook();
}

// After OK this renews only what applySettings covers, on the filled sheets. Unlike
// programOptionsCommand it does not load the highlighting lists again, recolour the text or
// restyle the Page Jumper.
bool PageEditors::showProgramOptionsOn(OptionsTab tab) {
    ProgramOptionsWindow* w = programOptionsWindow();
    w->showTab(tab);
    const bool ok = linkDialogRunner()(*w) == QDialog::Accepted;
    if (ok) {
        takeOptions();
        PageControl* pages = w_.pageControl();
        for (int i = 0; i < pages->count(); ++i)
            if (filled(pages->widget(i)))
                if (QPlainTextEdit* e = w_.pageMemo(i)) applySettings(e);
    }
    return ok;
}

} // namespace korvid::quendel
