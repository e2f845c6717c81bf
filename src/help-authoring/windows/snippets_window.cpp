// The Snippets Configuration window: every edit reaches the snippet store at once; the opener
// keeps a copy to undo a Cancel.
#include "help-authoring/windows/snippets_window.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/button_pictures.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvid::quendel {

namespace {

// A text with every lone CR and lone LF made CR LF.
std::string crlfText(const std::string& t) {
    // Works with one character of lookahead. "a\r\n\nb" has one full pair and one lone LF and
    // becomes "a\r\n\r\nb".
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            out += "\r\n";
            // Skips the LF of the pair just written; without this the next round would take it for
            // a lone LF and add a second break.
            ++i;
        } else if (t[i] == '\r' || t[i] == '\n')
            out += "\r\n";
        else
            out += t[i];
    }
    return out;
}

// A list item: the snippet picture 3 pixels in and 1 down, the name 7 pixels after it, every
// item as high as a line of the list's font but at least 18 pixels.
class SnippetItems : public QStyledItemDelegate {
  public:
    // The row height is measured once, here, so the list must have its final font before the
    // delegate is made. A font 14 pixels high gives rows of 18, one of 22 gives rows of 22.
    SnippetItems(QListWidget* list)
        : QStyledItemDelegate(list), picture_(snippetItemPicture()),
          height_(std::max(18, QFontMetrics(list->font()).height())) {}

    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // Widens the base class's hint by what paint() puts before the name, so that the list
        // reckons with the full width of a row.
        return QSize(QStyledItemDelegate::sizeHint(o, i).width() + picture_.width() + 7, height_);
    }

    // Draws the whole row itself without calling the base class, so background, picture and text
    // must all be handled here, and the selected state must be respected in both the fill and the
    // pen.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const bool selected = o.state & QStyle::State_Selected;
        const QPalette& pal = o.palette;
        p->fillRect(o.rect, selected ? pal.highlight() : pal.base());
        p->drawPixmap(o.rect.left() + 3, o.rect.top() + 1, picture_);
        p->setFont(o.font);
        p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        const int textHeight = QFontMetrics(o.font).height();
        // drawText at a point takes the baseline, hence the ascent. In a row of 18 with text 14
        // high, the text box starts (18 - 14) / 2 = 2 pixels below the top of the row.
        p->drawText(
            QPoint(o.rect.left() + picture_.width() + 7,
                   o.rect.top() + (height_ - textHeight) / 2 + QFontMetrics(o.font).ascent()),
            i.data(Qt::DisplayRole).toString());
    }

  private:
    QPixmap picture_;
    int height_;
};

} // namespace

// Builds the widgets from the top down but loads no snippets; visSnippets() does that once a
// button is chosen. Buttons are numbered 1 to 6 throughout, while tb_, captions and lists are
// indexed from 0, which is why current_ - 1 and n - 1 recur.
SnippetsWindow::SnippetsWindow(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("form20");
    setWindowTitle(" Snippets Configuration");
    st_.event("Form20 - 'Snippets Configuration' is being created");
    setMinimumSize(550, 404);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    for (int n = 1; n <= 6; ++n) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString("tb%1").arg(n));
        b->setText(QString("Btn #&%1").arg(n));
        b->setToolTip(QString(" Snippet button number %1 ").arg(n));
        b->setCheckable(true);
        // A click toggles a checkable button, so a click on the one already down would release it.
        // chooseButton() sets the state of all six again, which leaves just the chosen one down.
        connect(b, &QToolButton::clicked, this, [this, n] { chooseButton(n); });
        bar->addWidget(b);
        bar->addSeparator();
        tb_[n - 1] = b;
    }
    auto* split = new QSplitter(this);
    split->setObjectName("Splitter1");
    auto* left = new QWidget(split);
    left->setObjectName("PanelLeft");
    auto* lv = new QVBoxLayout(left);
    // The caption and the speed buttons stand in a panel of their own above the list.
    auto* captionPanel = new QWidget(left);
    captionPanel->setObjectName("PanelLeftForovenMedEditBox");
    auto* hv = new QVBoxLayout(captionPanel);
    hv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(captionPanel);
    hv->addWidget(new QLabel("Button caption (max 20 chars):", captionPanel));
    caption_ = new QLineEdit(captionPanel);
    caption_->setObjectName("EditButtonText");
    limitTyping(caption_, 20);
    caption_->setFont(QFont("Arial", 9));
    // Runs for setText() too, not just for typing. visSnippets() therefore changes current_ before
    // it sets the field, or the new button's caption would be stored under the old one.
    connect(caption_, &QLineEdit::textChanged, this,
            [this](const QString& t) { st_.snippets.captions[current_ - 1] = fromQ(t); });
    hv->addWidget(caption_);
    auto* row = new QHBoxLayout;
    // Makes one speed button and appends it to the row, so the order of the calls below is the
    // order on screen. The name serves both as object name and as the key of the picture.
    auto speed = [&](const char* name, const char* hint, void (SnippetsWindow::*f)()) {
        auto* b = new QToolButton(captionPanel);
        b->setObjectName(name);
        b->setIcon(buttonPicture(name));
        b->setFixedSize(28, 24);
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, f);
        row->addWidget(b);
        return b;
    };
    add_ = speed("SButAddSnippet", " Add new snippet (Insert/+) ", &SnippetsWindow::addClicked);
    copy_ = speed("SButCopy", " Copy snippet ", &SnippetsWindow::copyClicked);
    paste_ = speed("SButPaste", " Paste snippet ", &SnippetsWindow::pasteClicked);
    rename_ =
        speed("SButRenameSnippet", " Rename snippet (Enter) ", &SnippetsWindow::renameClicked);
    up_ = speed("SButMoveUp", " Move up (Ctrl+Up) ", &SnippetsWindow::moveUp);
    down_ = speed("SButMoveDown", " Move down (Ctrl+Down) ", &SnippetsWindow::moveDown);
    row->addStretch();
    delete_ =
        speed("SButDelete", " Delete selected snippet (Delete) ", &SnippetsWindow::deleteClicked);
    // The copied snippet and its flag are kept in the program state and not in this window, so
    // paste can be available from the start.
    paste_->setEnabled(st_.snippets.copiedOnce);
    hv->addLayout(row);
    lbox_ = new QListWidget(left);
    lbox_->setObjectName("lbox");
    QFont arial("Arial");
    arial.setPixelSize(12);
    lbox_->setFont(arial);
    // Must follow setFont() above, because the delegate takes its row height from the list's font
    // as it is constructed.
    lbox_->setItemDelegate(new SnippetItems(lbox_));
    // Two filters are needed: key presses arrive at the list itself, mouse presses at its
    // viewport. eventFilter() tells them apart by the object.
    lbox_->installEventFilter(this);
    lbox_->viewport()->installEventFilter(this);
    lbox_->setContextMenuPolicy(Qt::CustomContextMenu);
    // selected() wants a row that is both current and selected, and the two can change one after
    // the other. With this handler and the next one, showSelected() also runs after the later of
    // the two changes. Both stay quiet while filling_ is set, as list and store may then be out of
    // step.
    connect(lbox_, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) showSelected();
    });
    // The memos edit the selected snippet: with none selected they take nothing.
    connect(lbox_, &QListWidget::itemSelectionChanged, this, [this] {
        if (filling_ || lbox_->count() == 0) return;
        if (selected() < 0) {
            memo1_->setEnabled(false);
            memo2_->setEnabled(false);
        } else
            showSelected();
    });
    connect(lbox_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(lbox_->mapToGlobal(at)); });
    lv->addWidget(lbox_, 1);
    right_ = new QWidget(split);
    right_->setObjectName("PanelRight");
    right_->setMinimumWidth(250);
    auto* rv = new QVBoxLayout(right_);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel("Start text:", right_));
    head->addStretch();
    head->addWidget(new QLabel("Insert Tab with Ctrl+Tab", right_));
    rv->addLayout(head);
    memo1_ = new QPlainTextEdit(right_);
    memo1_->setObjectName("memo1");
    memo2_ = new QPlainTextEdit(right_);
    memo2_->setObjectName("memo2");
    for (QPlainTextEdit* m : {memo1_, memo2_}) {
        m->setTabChangesFocus(true);
        m->installEventFilter(this); // Ctrl+Tab
    }
    // Writes each edit straight into the store. The filling_ test keeps a clear() made by the code
    // from being stored as if the user had emptied the snippet; a clear() outside such a bracket
    // would wipe the selected snippet's text.
    connect(memo1_, &QPlainTextEdit::textChanged, this, [this] {
        const int i = selected();
        if (filling_ || i < 0) return;
        list(current_)[size_t(i)].startText = pageText(memo1_->toPlainText());
    });
    connect(memo2_, &QPlainTextEdit::textChanged, this, [this] {
        const int i = selected();
        if (filling_ || i < 0) return;
        list(current_)[size_t(i)].endText = pageText(memo2_->toPlainText());
    });
    rv->addWidget(memo1_, 2);
    rv->addWidget(new QLabel("End text:", right_));
    rv->addWidget(memo2_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* help = new QPushButton("&Help", right_);
    help->setObjectName("ButHelp");
    auto* cancel = new QPushButton("&Cancel", right_);
    cancel->setObjectName("ButCancel");
    auto* ok = new QPushButton("&OK", right_);
    ok->setObjectName("ButOK");
    ok->setAutoDefault(false);
    for (QPushButton* b : {help, cancel, ok}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 41, true); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    rv->addLayout(buttons);
    // Gives the left pane the stretch, so extra width goes to the list when the window grows and
    // the memos keep theirs.
    split->setStretchFactor(0, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    // The line under the tool bar.
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    lay->addWidget(bevel);
    lay->addWidget(split, 1);
    menu_ = new QMenu(this);
    menu_->setObjectName("mnuLBox");
    moveMenu_ = menu_->addMenu("&Move To");
    copyMenu_ = menu_->addMenu("&Copy To");
    for (int n = 1; n <= 6; ++n) {
        QAction* m = moveMenu_->addAction(QString("Button &%1").arg(n));
        m->setObjectName(QString("mnuLBoxMoveToButton%1").arg(n));
        connect(m, &QAction::triggered, this, [this, n] { moveTo(n); });
        QAction* c = copyMenu_->addAction(QString("Button &%1").arg(n));
        c->setObjectName(QString("mnuLBoxCopyToButton%1").arg(n));
        connect(c, &QAction::triggered, this, [this, n] { copyTo(n); });
    }
    // Captions can be edited at any time, so the entries are renamed at each opening. Entry n
    // stands for button n + 1.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        const auto moves = moveMenu_->actions(), copies = copyMenu_->actions();
        for (int n = 0; n < 6; ++n) {
            moves[n]->setText(toQ(st_.snippets.captions[n]));
            copies[n]->setText(toQ(st_.snippets.captions[n]));
        }
        const bool any = lbox_->count() > 0 && selected() >= 0;
        moveMenu_->menuAction()->setEnabled(any);
        copyMenu_->menuAction()->setEnabled(any);
        if (!any) return;
        // Moving to the button already shown is ruled out here, while copying to it stays possible
        // and makes a duplicate at the end of the list.
        for (int n = 0; n < 6; ++n) moves[n]->setEnabled(n != current_ - 1);
    });
    // The fallbacks lie below the minimum, so with no stored size the window opens at 550 by 404.
    resize(std::max(550, int(st_.ini.readInteger("form20", "width", 500))),
           std::max(404, int(st_.ini.readInteger("form20", "height", 366))));
    placeOnScreen(this, st_, int(st_.ini.readInteger("form20", "left", 10)),
                  int(st_.ini.readInteger("form20", "top", 10)));
    const int rw = int(st_.ini.readInteger("form20", "PanelRightWidth", 320));
    // The stored width is that of the right pane and the left one gets the rest. At a width of 550
    // and the fallback of 320 that is 230 and 320. With 400 stored, the left would get 150 and is
    // raised to 230; QSplitter then shares out the real width in proportion.
    split->setSizes({std::max(230, width() - rw), std::max(250, rw)});
    applyEditorSettings();
    // The start-up's event list ends here.
    st_.event(std::string(80, '~'));
    std::string banner = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~ Quendel has finished loading ";
    // Fills the line up to 80 characters like its neighbours. The subtraction is unsigned, so the
    // text before it must not grow beyond 80 characters or the count would wrap to a huge number.
    banner += std::string(80 - banner.size(), '~');
    st_.event(banner);
    st_.event(std::string(80, '~'));
}

SnippetsWindow::~SnippetsWindow() {
    st_.event("Destroying Form20 - 'Snippets Configuration' window");
}

int SnippetsWindow::panelRightWidth() const { return right_->width(); }

// Reads the settings afresh at each call and replaces the former font and style sheet, so it can
// be called again after a change. Both memos must exist by then, which is why the constructor
// calls it late.
void SnippetsWindow::applyEditorSettings() {
    const IniFile& ini = st_.ini;
    const QFont f(toQ(ini.readString("form6", "editorFontName", "MS Sans Serif")),
                  int(ini.readInteger("form6", "editorFontSize", 8)));
    const QString css =
        QString("QPlainTextEdit { background: %1; color: %2; }")
            .arg(winColour(
                     int32_t(ini.readInteger("form6", "STextEditorBackgroundColor", -2147483643)))
                     .name(),
                 winColour(int32_t(ini.readInteger("form6", "editorFontColor", -2147483640)))
                     .name());
    for (QPlainTextEdit* m : {memo1_, memo2_}) {
        m->setFont(f);
        m->setStyleSheet(css);
    }
}

// Returns the index of the snippet being edited, or -1. The row must lie within the store as well
// as the list, because callers use the result directly as an index into list(current_). A row that
// is current but not selected counts as none.
int SnippetsWindow::selected() const {
    const int i = lbox_->currentRow();
    return i >= 0 && i < int(st_.snippets.lists[current_ - 1].size()) && lbox_->currentItem() &&
                   lbox_->currentItem()->isSelected()
               ? i
               : -1;
}

// Switches to a button from 1 to 6 and refills the list from the store. The first row is made
// current while filling_ is set, so the memos stay empty; the caller must load them afterwards, as
// chooseButton() does through lboxEnter() and copyTo() through showSelected().
void SnippetsWindow::visSnippets(int button) {
    st_.event("Loading snippets for button " + std::to_string(button));
    // Set before anything else changes, since the caption handler and list(current_) already have
    // to mean the new button.
    current_ = button;
    filling_ = true;
    lbox_->clear();
    memo1_->clear();
    memo2_->clear();
    for (int n = 0; n < 6; ++n) tb_[n]->setChecked(n == button - 1);
    // A button that no snippet file named is "Snippets", as its button says.
    const std::string& caption = st_.snippets.captions[button - 1];
    caption_->setText(caption.empty() ? QString("Snippets") : toQ(caption));
    for (const TSnippet& s : list(button)) lbox_->addItem(toQ(s.snippetName));
    if (lbox_->count() > 0) lbox_->setCurrentRow(0);
    filling_ = false;
    memo1_->setEnabled(lbox_->count() > 0);
    memo2_->setEnabled(lbox_->count() > 0);
}

void SnippetsWindow::lboxEnter() {
    if (lbox_->count() == 0) return;
    if (selected() < 0) lbox_->setCurrentRow(0);
    // Called directly because setCurrentRow() sends no signal when the row is already current and
    // selected, as it is after visSnippets().
    showSelected();
}

void SnippetsWindow::showSelected() {
    const int i = selected();
    if (lbox_->count() == 0 || i < 0) return;
    const TSnippet& s = list(current_)[size_t(i)];
    // Shown texts hold CR LF breaks from now on: the memo's change stores what it shows.
    const QString start = editorText(crlfText(s.startText)), end = editorText(crlfText(s.endText));
    // Sets a memo only when its text differs. This spares the cursor and the undo history of a
    // snippet that is already shown, which setPlainText() would reset.
    if (memo1_->toPlainText() != start) memo1_->setPlainText(start);
    if (memo2_->toPlainText() != end) memo2_->setPlainText(end);
    memo1_->setEnabled(true);
    memo2_->setEnabled(true);
    updateButtons();
}

// With three snippets and the last one selected (n = 3, i = 2), up is on and down is off. With a
// single snippet both are off.
void SnippetsWindow::updateButtons() {
    const int n = lbox_->count(), i = selected();
    for (QToolButton* b : {copy_, delete_, rename_}) b->setEnabled(n > 0);
    up_->setEnabled(n >= 2 && i > 0);
    down_->setEnabled(n >= 2 && i != n - 1);
    add_->setEnabled(true);
    paste_->setEnabled(st_.snippets.copiedOnce);
}

// An empty name means that the user is asked; a given name, as from pasteClicked(), is taken as it
// is. Returns false with nothing changed if no input function is set, the question is cancelled or
// the answer is empty. The index should be the row count before the call, so that list row and
// store entry match.
bool SnippetsWindow::addSnippet(std::string name, int index) {
    if (name.empty()) {
        if (!st_.ui.inputText || !st_.ui.inputText(" New snippet", "Enter a name:", name) ||
            name.empty())
            return false;
        name = name.substr(0, 255);
        st_.event("User added new snippet to button number " + std::to_string(current_));
    }
    // The new row becomes current before its store entry exists, so the handlers are held off
    // until both are there and the memos are cleared.
    filling_ = true;
    lbox_->addItem(toQ(name));
    lbox_->setCurrentRow(lbox_->count() - 1);
    st_.processMessages();
    auto& l = list(current_);
    // Grows the store as needed: with 3 snippets and index 3 it becomes 4 long, and the new entry
    // starts with empty texts.
    if (int(l.size()) <= index) l.resize(size_t(index) + 1);
    l[size_t(index)].snippetName = name;
    memo1_->clear();
    memo2_->clear();
    filling_ = false;
    memo1_->setEnabled(true);
    memo2_->setEnabled(true);
    return true;
}

void SnippetsWindow::addClicked() {
    if (!addSnippet("", lbox_->count())) return;
    lbox_->setCurrentRow(lbox_->count() - 1);
    lbox_->setFocus();
    // Needed above all for the first snippet of an empty list: the row was added with filling_
    // set, so showSelected() has not switched on copy, rename and delete.
    updateButtons();
}

// The question starts from the present name. Store and list item change together, and just when
// the answer is accepted and not empty.
void SnippetsWindow::renameClicked() {
    const int i = selected();
    if (lbox_->count() == 0 || i < 0) return;
    std::string name = list(current_)[size_t(i)].snippetName;
    if (!st_.ui.inputText || !st_.ui.inputText(" Rename snippet", "Enter new name:", name) ||
        name.empty())
        return;
    name = name.substr(0, 255);
    lbox_->item(i)->setText(toQ(name));
    list(current_)[size_t(i)].snippetName = name;
    st_.event("User edited name of snippet number " + std::to_string(i + 1) +
              " from button number " + std::to_string(current_));
}

void SnippetsWindow::deleteClicked() {
    const int i = selected();
    if (i < 0) return;
    st_.event("User deletes snippet number " + std::to_string(i + 1) + " from button number " +
              std::to_string(current_));
    // The store goes first and the list follows with filling_ set. In between, row numbers and
    // store indices differ by one, and a handler running then could show or change the wrong
    // snippet.
    deleteSnippet(st_.snippets, current_, i);
    filling_ = true;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete lbox_->takeItem(i);
    filling_ = false;
    lbox_->setFocus();
    st_.processMessages();
    // The call that counts when the last snippet is gone, as the branch below returns before
    // showSelected() could update the buttons.
    updateButtons();
    if (lbox_->count() == 0) {
        filling_ = true;
        memo1_->clear();
        memo2_->clear();
        filling_ = false;
        memo1_->setEnabled(false);
        memo2_->setEnabled(false);
        return;
    }
    // The next snippet moves up into the same row. After deleting row 2 of 0 to 2, two rows remain
    // and min(2, 1) selects row 1.
    lbox_->setCurrentRow(std::min(i, lbox_->count() - 1));
    lbox_->currentItem()->setSelected(true);
    // The row may have become current while filling_ was set; no signal would then follow, and the
    // memos would still show the deleted snippet.
    showSelected();
}

void SnippetsWindow::moveUp() {
    const int i = selected();
    if (i <= 0) return;
    st_.event("Snippet number " + std::to_string(i + 1) + " from button number " +
              std::to_string(current_) + " is moved up");
    moveSnippetUp(st_.snippets, current_, i);
    // Taking the item out makes another row current for a moment. With filling_ set the memos are
    // left alone, and they rightly go on showing the moved snippet.
    filling_ = true;
    QListWidgetItem* it = lbox_->takeItem(i);
    lbox_->insertItem(i - 1, it);
    lbox_->setCurrentRow(i - 1);
    filling_ = false;
    st_.processMessages();
}

void SnippetsWindow::moveDown() {
    const int i = selected();
    if (i < 0 || i + 1 >= lbox_->count()) return;
    st_.event("Snippet number " + std::to_string(i + 1) + " from button number " +
              std::to_string(current_) + " is moved down");
    moveSnippetDown(st_.snippets, current_, i);
    filling_ = true;
    QListWidgetItem* it = lbox_->takeItem(i);
    // The index counts after the removal: row 1 of three is taken out, two remain, and inserting
    // at 2 puts it last.
    lbox_->insertItem(i + 1, it);
    lbox_->setCurrentRow(i + 1);
    filling_ = false;
    st_.processMessages();
}

void SnippetsWindow::copyClicked() {
    const int i = selected();
    if (i < 0) return;
    st_.event("User copying snippet number " + std::to_string(i + 1) + " from button number " +
              std::to_string(current_));
    // Stores a copy by value, so later edits to the snippet or its deletion do not touch what will
    // be pasted.
    st_.snippets.copied = list(current_)[size_t(i)];
    st_.snippets.copiedOnce = true;
    paste_->setEnabled(true);
}

void SnippetsWindow::pasteClicked() {
    if (!st_.snippets.copiedOnce) return;
    st_.event("User pasting snippet to button number " + std::to_string(current_));
    const TSnippet copy = st_.snippets.copied;
    addSnippet(copy.snippetName.empty() ? "No Name" : copy.snippetName, lbox_->count());
    st_.processMessages();
    // addSnippet() has made the entry with just a name; this fills in the texts. It must come
    // before showSelected(), which reads them from the store.
    list(current_).back() = copy;
    lbox_->setCurrentRow(lbox_->count() - 1);
    showSelected();
    updateButtons();
}

void SnippetsWindow::copyTo(int button) {
    const int i = selected();
    if (i < 0) return;
    st_.event("Snippet #" + std::to_string(i + 1) + " from button #" + std::to_string(current_) +
              " is being copied to button #" + std::to_string(button) + " (using popup menu)");
    const TSnippet copy = list(current_)[size_t(i)];
    list(button).push_back(copy);
    // For another button just its stored list grows and the screen stays as it is. For the button
    // shown, the list is rebuilt and the new copy at its end is selected.
    if (button == current_) {
        visSnippets(current_);
        lbox_->setCurrentRow(lbox_->count() - 1);
        showSelected();
    }
}

void SnippetsWindow::moveTo(int button) {
    const int i = selected();
    if (i < 0) return;
    st_.event("Snippet #" + std::to_string(i + 1) + " from button #" + std::to_string(current_) +
              " is being moved to button #" + std::to_string(button) + " (using popup menu)");
    // Copying comes first because deleteClicked() removes whatever is selected. A copy to another
    // button leaves the selection here alone, so the original goes. For the same button the
    // selection would pass to the new copy and that one would be deleted.
    copyTo(button);
    deleteClicked();
}

void SnippetsWindow::chooseButton(int button) {
    for (int n = 0; n < 6; ++n) tb_[n]->setChecked(n == button - 1);
    visSnippets(button);
    if (!list(button).empty()) {
        memo1_->setEnabled(true);
        memo2_->setEnabled(true);
        lbox_->setCurrentRow(0);
    }
    lboxEnter();
    // lboxEnter() returns at once for an empty list, so the buttons are brought up to date here
    // for that case.
    updateButtons();
}

void SnippetsWindow::keyPressEvent(QKeyEvent* e) {
    if ((e->modifiers() & Qt::AltModifier) && e->key() >= Qt::Key_1 && e->key() <= Qt::Key_6)
        return chooseButton(e->key() - Qt::Key_0);
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 41, true);
    if (e->key() == Qt::Key_Escape) return reject();
    // Enter does not close the window: OK is not its default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

bool SnippetsWindow::eventFilter(QObject* o, QEvent* e) {
    // Tab moves on; Ctrl+Tab is the way to put a tab into a snippet, as the window's label says.
    if ((o == memo1_ || o == memo2_) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ControlModifier)) {
            static_cast<QPlainTextEdit*>(o)->insertPlainText("\t");
            return true;
        }
    }
    // A click below the items keeps the selection, as the snippet shown stays the one edited.
    if (o == lbox_->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        !lbox_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint()))
        return true;
    // Returning true ends a key here, even if nothing is selected, so Enter and Ctrl+Up never
    // reach the list. Plain Up and Down go on to the list, which moves its own row.
    if (o == lbox_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        const bool any = lbox_->count() > 0 && selected() >= 0;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (any) renameClicked();
            return true;
        case Qt::Key_Up:
            if (ctrl) {
                if (any) moveUp();
                return true;
            }
            break;
        case Qt::Key_Down:
            if (ctrl) {
                if (any) moveDown();
                return true;
            }
            break;
        case Qt::Key_Insert:
        case Qt::Key_Plus:
            if (!ctrl && any) addClicked();
            return !ctrl;
        case Qt::Key_Delete:
            if (!ctrl && any) deleteClicked();
            return !ctrl;
        default:
            break;
        }
    }
    // Selects the item under the pointer, or the last one for a click below the items, so that the
    // popup menu acts on what was clicked. The press is not swallowed and goes on to the list.
    if (o == lbox_->viewport() && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && lbox_->count() > 0) {
        QListWidgetItem* it = lbox_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        lbox_->setCurrentRow(it ? lbox_->row(it) : lbox_->count() - 1);
        showSelected();
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvid::quendel
