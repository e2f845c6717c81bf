// The Keyword Editor: a page's keywords one a line, written back as a sorted semicolon list.
#include "help-authoring/windows/keyword_editor.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvid::quendel {

namespace {

// A sorted list that ignores duplicates, case of A to Z ignored (the first one added stays).
void addSortedUnique(std::vector<std::string>& list, const std::string& s) {
    // Both sides are folded with lowerAZ, so the binary search needs a list built by this same
    // function. With "Alpha" and "beta" held, adding "ALPHA" lands on "Alpha", compares equal and
    // is dropped, while "Apple" goes in between the two.
    const std::string key = lowerAZ(s);
    auto at =
        std::lower_bound(list.begin(), list.end(), key,
                         [](const std::string& a, const std::string& k) { return lowerAZ(a) < k; });
    if (at != list.end() && lowerAZ(*at) == key) return;
    list.insert(at, s);
}

} // namespace

// Walks the field once and cuts at each semicolon except one in the last position, which stays in
// the last piece: "a;b;" gives "a" and "b;". Empty pieces between two semicolons are kept, pieces
// are not trimmed, and an empty field gives an empty vector.
std::vector<std::string> splitKeywordField(const std::string& field) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool last = i + 1 == field.size();
        if (field[i] == ';' && !last) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += field[i];
        if (last) out.push_back(cur);
    }
    return out;
}

// Turns the stored semicolon field into memo text, one keyword a line, each ending in a line
// break: "b;a;B" gives "a", then "b", since "B" repeats "b". Keywords are not trimmed here; that
// happens in keywordsFromMemo on the way back.
std::string keywordEditorText(const std::string& field) {
    if (field.find_first_not_of(' ') == std::string::npos) return field; // empty or blanks

    std::vector<std::string> list;
    for (const std::string& k : splitKeywordField(field)) addSortedUnique(list, k);
    std::string text;
    for (const std::string& k : list) text += k + "\n";
    return text;
}

// A line break ends a line and does not open a new one, so text ending in a break gives no extra
// empty line: "a\n" is one line. Empty lines in the middle are kept, as "a\n\nb" gives three.
std::vector<std::string> memoLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    size_t from = 0;
    while (true) {
        const size_t nl = text.find('\n', from);
        if (nl == std::string::npos) {
            if (from < text.size()) lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

// Length the list would have with one semicolon between lines, worked out from the raw text
// without building the list. For "ab\ncd\n": 6 characters less 2 breaks, plus 2 lines, less 1
// gives 5, the length of "ab;cd". Blanks and duplicates count too, though keywordsFromMemo drops
// them later.
int keywordListLength(const std::string& memoText) {
    const size_t breaks = size_t(std::count(memoText.begin(), memoText.end(), '\n'));
    const size_t lines = breaks + (!memoText.empty() && memoText.back() != '\n' ? 1 : 0);
    // Without the zero case, empty text would come out as -1.
    return lines == 0 ? 0 : int(memoText.size() - breaks + lines - 1);
}

std::string cutKeywordText(std::string memoText) {
    // One cut may not be enough, because a break at the end takes up a character but is not
    // counted. With one character too many plus a final break, the first pass removes the break,
    // the count stays the same, and the second pass removes the character. Every pass erases from
    // the end, so the loop finishes.
    for (int count = keywordListLength(memoText); count > kKeywordListLimit;
         count = keywordListLength(memoText))
        memoText.erase(memoText.size() -
                       std::min(memoText.size(), size_t(count - kKeywordListLimit)));
    return memoText;
}

// The reverse of keywordEditorText: trims each line, drops blank ones, sorts, removes duplicates
// without regard to case, and joins with semicolons. Lines " b ", "", "A" and "B" give "A;b". No
// semicolon is put at the end, which splitKeywordField would take as part of the last keyword.
std::string keywordsFromMemo(const std::string& memoText) {
    std::vector<std::string> list;
    for (const std::string& l : memoLines(memoText)) {
        const std::string t = trim(l);
        if (!t.empty()) addSortedUnique(list, t);
    }
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += list[i];
    }
    return out;
}

// Field and word are folded once, before splitting, so the comparison ignores the case of A to Z.
// The word is looked for inside one keyword at a time and so cannot match across a semicolon. In
// "Hotdog;cat", "dog" is found as a part but not as a whole line.
bool pageHasKeyword(const std::string& field, const std::string& word, bool wholeLines) {
    const std::string w = lowerAZ(word);
    for (const std::string& k : splitKeywordField(lowerAZ(field)))
        if (wholeLines ? k == w : k.find(w) != std::string::npos) return true;
    return false;
}

// ---- the window ----

KeywordEditor::KeywordEditor(PageHost* w, ProgramState& st)
    : QDialog(w->hostWindow()), w_(w), st_(st) {
    st_.event("Form15 - Keyword Editor is being created");
    // keywordEditor() finds an existing window by this object name; if the two differ, each call
    // would make another window.
    setObjectName("form15");
    setWindowTitle(" Keyword editor");
    setMinimumSize(460, 340);
    auto* grid = new QGridLayout(this);
    // The panels: the search rows on top, the buttons at the right, the count at the bottom.
    auto panel = [this](const char* name) {
        // Inside the lambda this w is the new panel and hides the PageHost pointer of the
        // constructor.
        auto* w = new QWidget(this);
        w->setObjectName(name);
        return w;
    };
    QWidget* panelTop = panel("PanelTop");
    auto* topRows = new QVBoxLayout(panelTop);
    topRows->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* l1 = new QLabel("Se&arch:", this);
    l1->setObjectName("Label1");
    search_ = new QLineEdit(this);
    search_->setObjectName("EditSearchWord");
    l1->setBuddy(search_);
    sPrev_ = new QToolButton(this);
    sPrev_->setObjectName("SButPrev");
    sPrev_->setArrowType(Qt::LeftArrow);
    sPrev_->setToolTip(" Search the previous pages (Alt+Left arrow) ");
    sNext_ = new QToolButton(this);
    sNext_->setObjectName("SButNext");
    sNext_->setArrowType(Qt::RightArrow);
    sNext_->setToolTip(" Search the next pages (Alt+Right arrow) ");
    for (QWidget* x : {static_cast<QWidget*>(l1), static_cast<QWidget*>(search_),
                       static_cast<QWidget*>(sPrev_), static_cast<QWidget*>(sNext_)})
        top->addWidget(x);
    topRows->addLayout(top);
    auto* row2 = new QHBoxLayout;
    nothing_ = new QLabel("NOTHING FOUND", this);
    nothing_->setObjectName("LabelNothingFound");
    nothing_->setStyleSheet("color: black; background: yellow;");
    nothing_->setAlignment(Qt::AlignCenter);
    nothing_->hide();
    whole_ = new QCheckBox("Find &whole lines only", this);
    whole_->setObjectName("CBoxFindWholeLinesOnly");
    whole_->setToolTip(" Check this if the search word(s) should be found as a whole line only ");
    row2->addWidget(nothing_);
    row2->addWidget(whole_);
    row2->addStretch();
    topRows->addLayout(row2);
    auto* bevel = new QFrame(panelTop);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    topRows->addWidget(bevel);
    grid->addWidget(panelTop, 0, 0, 1, 2);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo");
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(memo_, 2, 0);
    QWidget* panelRight = panel("PanelRight");
    auto* right = new QVBoxLayout(panelRight);
    right->setContentsMargins(0, 0, 0, 0);
    struct B {
        const char *name, *caption, *hint;
    };
    // The first column is the object name that button() looks up, so a renamed entry must be
    // changed in every button() call as well. A null hint leaves the button without a tool tip.
    const B specs[] = {{"ButOK", "&OK", nullptr},
                       {"ButCancel", "&Cancel", nullptr},
                       {"ButHelp", "&Help", nullptr},
                       {"butJumpToFirstPage", "< 1&st", " Jump to the first page "},
                       {"butJumpToLastPage", "&Last >", " Jump to the last page "},
                       {"butPrevPage", "<<  &Prev. page", " Previous page's keywords (PageUp) "},
                       {"butNextPage", "&Next page  >>", " Next page's keywords (PageDown) "}};
    for (const B& b : specs) {
        auto* p = new QPushButton(b.caption, this);
        p->setObjectName(b.name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // search box would then click one of them.
        p->setAutoDefault(false);
        if (b.hint) p->setToolTip(b.hint);
        right->addWidget(p);
    }
    right->addStretch();
    grid->addWidget(panelRight, 2, 1);
    QWidget* panelBund = panel("PanelBund");
    auto* bottom = new QHBoxLayout(panelBund);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto* txt = new QLabel("Number of characters (max 255):", this);
    txt->setObjectName("LabelTxt");
    count_ = new QLabel("0", this);
    count_->setObjectName("LabelNumOfChars");
    count_->setToolTip(" Number of characters (max 255) ");
    QFont f = count_->font();
    f.setBold(true);
    count_->setFont(f);
    bottom->addWidget(txt);
    bottom->addWidget(count_);
    bottom->addStretch();
    grid->addWidget(panelBund, 3, 0, 1, 2);
    // Qt holds the size to the minimum set above, so with nothing stored the default 389 by 283
    // opens as 460 by 340.
    resize(int(st_.ini.readInteger("form15", "width", 389)),
           int(st_.ini.readInteger("form15", "height", 283)));
    restorePlace(this, st_, "form15", false);

    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { memoChanged(); });
    connect(button("ButOK"), &QPushButton::clicked, this, [this] { ok(); });
    connect(button("ButCancel"), &QPushButton::clicked, this, [this] { cancel(); });
    // Opened without testing that the file exists, as the window has always done.
    connect(button("ButHelp"), &QPushButton::clicked, this,
            [this] { openProgramHelp(st_, 12, false); });
    connect(button("butPrevPage"), &QPushButton::clicked, this, [this] { stepPage(-1); });
    connect(button("butNextPage"), &QPushButton::clicked, this, [this] { stepPage(1); });
    connect(button("butJumpToFirstPage"), &QPushButton::clicked, this,
            [this] { jumpToEnd(false); });
    connect(button("butJumpToLastPage"), &QPushButton::clicked, this, [this] { jumpToEnd(true); });
    connect(sPrev_, &QToolButton::clicked, this, [this] { searchPages(false); });
    connect(sNext_, &QToolButton::clicked, this, [this] { searchPages(true); });
    // Two filters are needed: key presses arrive at the memo itself, but mouse events arrive at
    // its viewport.
    memo_->installEventFilter(this);
    memo_->viewport()->installEventFilter(this);
}

KeywordEditor::~KeywordEditor() { st_.event("Destroying Form15 - Keyword Editor"); }

// Gives null when no push button has that name, and the callers use the result unchecked, so the
// names must match the table in the constructor.
QPushButton* KeywordEditor::button(const char* name) const { return findChild<QPushButton*>(name); }

// A tab widget without pages reports -1, which becomes 0 here. A result of 0 is therefore no proof
// that a page exists.
int KeywordEditor::activePage() const { return std::max(0, w_->pageControl()->currentIndex()); }
int KeywordEditor::pageCount() const { return w_->pageControl()->count(); }

// Runs on changes made by code as well as on typing, so loadKeywords has to clear modified_ after
// it fills the memo.
void KeywordEditor::memoChanged() {
    modified_ = true;
    if (cutting_) return;
    const std::string text = fromQ(memo_->toPlainText());
    if (keywordListLength(text) > kKeywordListLimit) {
        // setPlainText sends textChanged again and re-enters this method; the flag makes that
        // inner call return early, and the outer one goes on to update the count.
        cutting_ = true;
        memo_->setPlainText(toQ(cutKeywordText(text)));
        cutting_ = false;
        // setPlainText leaves the cursor at the start, so it is put back at the end, where the
        // text was cut.
        memo_->moveCursor(QTextCursor::End);
        st_.processMessages();
        memo_->ensureCursorVisible();
    }
    // The memo is read again because the cut may have made `text` out of date.
    count_->setText(QString::number(keywordListLength(fromQ(memo_->toPlainText()))));
}

// Replaces the memo's content without saving what was there, so callers that leave a page call
// returnKeywordsToPage first. A page without a keywords box loads as an empty list.
void KeywordEditor::loadKeywords(int page) {
    QLineEdit* kw = w_->pageKeywords(page);
    const std::string field = kw ? fromQ(kw->text()) : std::string();
    if (QPlainTextEdit* first = w_->pageMemo(0)) memo_->setFont(first->font());
    memo_->setPlainText(toQ(keywordEditorText(field)));
    // Must follow setPlainText, whose change signal has just set the flag.
    modified_ = false;
    st_.showPageCharacters();
}

// Writes to the page that is active at the time of the call, so it must run before the current
// index changes; afterwards the list would land on the wrong page. The box is left alone when the
// text is already equal, which spares a needless change signal.
void KeywordEditor::returnKeywordsToPage() {
    const std::string list = keywordsFromMemo(fromQ(memo_->toPlainText()));
    QLineEdit* kw = w_->pageKeywords(activePage());
    if (kw && fromQ(kw->text()) != list) kw->setText(toQ(list));
}

// Page indexes start at 0: of three pages, page 0 allows next alone, page 1 both ways and page 2
// previous alone. The arrow buttons follow the push buttons, since both lead to earlier or later
// pages.
void KeywordEditor::setButtonsFor(int page) {
    const bool prev = page > 0, next = page < pageCount() - 1;
    button("butPrevPage")->setEnabled(prev);
    sPrev_->setEnabled(prev);
    button("butNextPage")->setEnabled(next);
    sNext_->setEnabled(next);
}

// Does not save the old page's list; the caller does that first. The switch comes before the load
// because a page not shown yet has no keywords box to read.
void KeywordEditor::goToPage(int page) {
    w_->pageControl()->setCurrentIndex(page);
    setWindowTitle(" Keyword editor (Page " + QString::number(page + 1) + ")");
    loadKeywords(page);
}

void KeywordEditor::stepPage(int delta) {
    const int page = activePage() + delta;
    if (page < 0 || page >= pageCount()) return;
    QPushButton* b = button(delta < 0 ? "butPrevPage" : "butNextPage");
    // Stays disabled during the step, so another click on it does nothing until setButtonsFor
    // decides its state for the new page.
    b->setEnabled(false);
    // An untouched list is not written back, so a field holding "b;a" keeps its order when the
    // user merely browses past it.
    if (modified_) returnKeywordsToPage();
    st_.event("(Keyword Editor) Browsing to page #" + std::to_string(page + 1));
    goToPage(page);
    st_.processMessages();
    setButtonsFor(page);
}

void KeywordEditor::jumpToEnd(bool last) {
    st_.event(last ? "(Keyword Editor) Jumping to the last page"
                   : "(Keyword Editor) Jumping to the first page");
    returnKeywordsToPage();
    // With no pages the last index would be -1, hence the lower bound of 0.
    goToPage(last ? std::max(0, pageCount() - 1) : 0);
    const bool any = pageCount() >= 1;
    sNext_->setEnabled(!last && any);
    sPrev_->setEnabled(last && any);
    button("butNextPage")->setEnabled(sNext_->isEnabled());
    button("butPrevPage")->setEnabled(sPrev_->isEnabled());
}

// Looks through the pages before or after the active one and stops at the first match, without
// wrapping round. With five pages and index 2 active, forward tries 3 and 4, backward 1 and 0. If
// none matches, the page and any edits in the memo stay as they are.
void KeywordEditor::searchPages(bool forward) {
    const std::string word = fromQ(search_->text());
    if (word.empty()) return;
    const int a = activePage();
    if (forward ? a >= pageCount() - 1 : a == 0) {
        st_.message(forward ? "This is the keywords of the last page!"
                            : "This is the keywords of the first page!",
                    " Quendel", MsgIcon::Information);
        return;
    }
    st_.event(forward ? "(Keyword Editor) Searching 'next pages' for keyword"
                      : "(Keyword Editor) Searching previous pages for keyword");
    // The loop is bounded by the tab count but reads project.pages, so the model needs an entry
    // for every tab.
    for (int i = forward ? a + 1 : a - 1; forward ? i < pageCount() : i >= 0;
         i += forward ? 1 : -1) {
        // The model holds every page's keywords; a page not shown yet has no keywords box.
        if (!pageHasKeyword(st_.project.pages[size_t(i)].keywords, word, whole_->isChecked()))
            continue;
        // Saved before the index changes, while the old page is still the active one.
        returnKeywordsToPage();
        w_->pageControl()->setCurrentIndex(i);
        st_.processMessages();
        loadKeywords(i);
        st_.processMessages();
        // Comes after loadKeywords, since refilling the memo would clear the selection.
        selectWordInMemo();
        setButtonsFor(i);
        setWindowTitle(" Keyword editor (Page " + QString::number(i + 1) + ")");
        return;
    }
    showNothingFound();
}

void KeywordEditor::selectWordInMemo() {
    const QString word = search_->text();
    const QString text = memo_->toPlainText();
    if (whole_->isChecked()) {
        int pos = 0;
        for (const QString& line : text.split('\n')) {
            if (line == word) {
                selectRange(memo_, pos, pos + int(line.size()));
                return;
            }
            // The extra 1 is the line break that split() removed: in "ab\ncd" the second line
            // starts at 0 + 2 + 1 = 3.
            pos += int(line.size()) + 1;
        }
        return;
    }
    const size_t at = findNoCase(fromQ(text), fromQ(word));
    if (at != std::string::npos) selectRange(memo_, int(at), int(at + size_t(word.size())));
}

// F3 searches the memo alone and never changes page. The starting point is the present selection
// or cursor, not a remembered position.
void KeywordEditor::findNextInMemo() {
    const QString word = search_->text();
    if (word.isEmpty()) return;
    const QTextCursor c = memo_->textCursor();
    const QStringList lines = memo_->toPlainText().split('\n');
    if (whole_->isChecked()) {
        int line = memo_->document()->findBlock(c.selectionStart()).blockNumber();
        if (line >= int(memoLines(fromQ(memo_->toPlainText())).size()) - 1) line = 0;
        int pos = 0;
        for (int i = 0; i < int(lines.size()); ++i) {
            if (i > line && lines[i] == word) {
                selectRange(memo_, pos, pos + int(lines[i].size()));
                return;
            }
            pos += int(lines[i].size()) + 1;
        }
    } else {
        // Starting from the end of the selection passes over the match selected by the previous
        // press.
        const size_t at =
            findNoCase(fromQ(memo_->toPlainText()), fromQ(word), size_t(c.selectionEnd()));
        if (at != std::string::npos) {
            selectRange(memo_, int(at), int(at + size_t(word.size())));
            return;
        }
    }
    // With whole lines off, the next F3 then searches from the top of the memo.
    memo_->moveCursor(QTextCursor::Start);
    showNothingFound();
}

void KeywordEditor::showNothingFound() {
    nothing_->show();
    // Naming the label as context drops the pending call if the label is destroyed within the half
    // second.
    QTimer::singleShot(500, nothing_, [l = nothing_] { l->hide(); });
}

void KeywordEditor::ok() {
    st_.event("Keyword Editor is being closed by clicking OK - keywords are being returned to "
              "the page");
    returnKeywordsToPage();
    memo_->setFocus();
    accept();
    st_.event("Keyword Editor has been closed");
}

// Drops the list now in the memo. Lists already written back while moving between pages are not
// undone.
void KeywordEditor::cancel() {
    memo_->setFocus();
    reject();
    st_.event("Keyword Editor was closed by clicking Cancel");
}

// Sets the page number at every showing, because openKeywordEditor loads the list without touching
// the title.
void KeywordEditor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    setWindowTitle(" Keyword editor (Page " + QString::number(activePage() + 1) + ")");
}

// Cases that return keep the key from QDialog, while those that break pass it on. Escape goes
// through cancel() so that it does the same as the Cancel button, including the log entry.
void KeywordEditor::keyPressEvent(QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_PageUp:
        stepPage(-1);
        return;
    case Qt::Key_PageDown:
        stepPage(1);
        return;
    case Qt::Key_Left:
        if (alt) searchPages(false);
        break;
    case Qt::Key_Right:
        if (alt) searchPages(true);
        break;
    case Qt::Key_F1:
        button("ButHelp")->click();
        return;
    case Qt::Key_F3:
        findNextInMemo();
        return;
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

bool KeywordEditor::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o == memo_) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool alt = k->modifiers() & Qt::AltModifier;
        // The window sees these keys before the memo.
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown || k->key() == Qt::Key_F1 ||
            k->key() == Qt::Key_F3 || k->key() == Qt::Key_Escape ||
            (alt && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right))) {
            keyPressEvent(k);
            // Returning true keeps the key from the memo, which would otherwise scroll on PageUp
            // and PageDown as well.
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == memo_->viewport()) {
        // The first click of the pair has already placed the text cursor, so its block is the line
        // under the mouse. The whole line is selected and becomes the search word; returning true
        // prevents the usual selection of a single word.
        QTextCursor c = memo_->textCursor();
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        memo_->setTextCursor(c);
        search_->setText(c.selectedText());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Makes the window on first use and returns the same one afterwards. The host window is its parent
// and so owns it; callers must not delete it.
KeywordEditor* keywordEditor(PageHost& w, ProgramState& st) {
    KeywordEditor* d =
        w.hostWindow()->findChild<KeywordEditor*>("form15", Qt::FindDirectChildrenOnly);
    return d ? d : new KeywordEditor(&w, st);
}

void openKeywordEditor(PageHost& w, ProgramState& st) {
    // Both are tested because the editor uses both: the model for searching, the tabs for loading
    // and saving.
    if (st.project.pages.empty() || w.pageControl()->count() == 0) return;
    KeywordEditor* d = keywordEditor(w, st);
    const int page = std::max(0, w.pageControl()->currentIndex());
    st.event("Opening Keyword Editor - page # is " + std::to_string(page + 1));
    d->loadKeywords(page);
    st.event("Keywords loaded in Keyword Editor");
    // The same rule as in setButtonsFor, applied before the dialog is run so that it opens with
    // the right buttons enabled.
    const bool prev = page > 0, next = page < w.pageControl()->count() - 1;
    d->button("butPrevPage")->setEnabled(prev);
    d->searchButton(false)->setEnabled(prev);
    d->button("butNextPage")->setEnabled(next);
    d->searchButton(true)->setEnabled(next);
    linkDialogRunner()(*d);
}

} // namespace korvid::quendel
