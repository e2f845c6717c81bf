// The Insert Box window and the Tools menu command that opens it.
#include "help-authoring/windows/insert_box_dialog.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/topic_renumbering.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace korvid::quendel {

namespace {

// Runs one small window for two uses: wrapping the page's selection in a box tag, and asking
// whether to renumber topic ids. No mode field exists; the opener sets the captions, and
// buttonClick compares the clicked button's caption with the table here to tell the uses apart.
// The window is made once per host window and reused, so its use has to be set before each
// showing. Tags and captions are both indexed by button number, so their order must agree.
const char* const kBoxTags[3] = {"<boxl>", "<boxc>", "<boxr>"};
const char* const kBoxCaptions[3] = {"&Left", "&Center", "&Right"};
const std::string kBoxEnd = "</box>";

} // namespace

// A button outside 0 to 2 gives an empty text and no step back. With nothing selected, caretBack
// is 6, the length of the end tag, which puts the caret between the two tags; with a selection it
// is 0.
BoxWrap wrapInBox(int button, const std::string& selected) {
    BoxWrap r;
    if (button < 0 || button > 2) return r;
    r.text = kBoxTags[button] + selected + kBoxEnd;
    r.caretBack = selected.empty() ? int(kBoxEnd.size()) : 0;
    return r;
}

bool isBoxCaption(int button, const std::string& caption) {
    return button >= 0 && button <= 2 && caption == kBoxCaptions[button];
}

InsertBoxDialog::InsertBoxDialog(PageHost* w, ProgramState& st)
    : QDialog(w->hostWindow()), w_(w), st_(st) {
    setObjectName("form10");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    st_.event("Form10 - 'Insert Box' window is being created");
    // The window's design font, drawn with its installed stand-in.
    QFont f("MS Sans Serif");
    f.setPixelSize(12);
    setFont(f);
    label_ = new QLabel(this);
    label_->setObjectName("Label1");
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(40 + 10, 10, 126, 13);
    const char* names[3] = {"butLeft", "butCenter", "butRight"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setObjectName(names[i]);
        // Enter would otherwise press one of the buttons unasked.
        buttons_[i]->setAutoDefault(false);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { buttonClick(i); });
    }
    // This comes before the position is worked out, because setting the captions also fixes the
    // window size that the centred defaults use.
    setBoxUse();
    laidOut(this);
    const int top = int(st_.ini.readInteger("form10", "top", (st_.screenHeight - height()) / 2));
    const int left = int(st_.ini.readInteger("form10", "left", (st_.screenWidth - width()) / 2));
    placeOnScreen(this, st_, left, top);
}

InsertBoxDialog::~InsertBoxDialog() { st_.event("Destroying Form10 - 'Insert Box' window"); }

void InsertBoxDialog::setCaptions(const char* caption, const char* label, const char* b0,
                                  const char* b1, const char* b2) {
    setWindowTitle(caption);
    label_->setText(label);
    buttons_[0]->setText(b0);
    buttons_[1]->setText(b1);
    buttons_[2]->setText(b2);
    // The places are those of the window's design, widened where this system's font needs
    // more room than the design's for the captions.
    int w = 61;
    for (QPushButton* b : buttons_) w = std::max(w, b->sizeHint().width());
    for (int i = 0; i < 3; ++i) buttons_[i]->setGeometry(10 + (w + 3) * i, 10 + 23, w, 25);
    // Three buttons and two gaps of 3 pixels. At the smallest width, 61, the buttons start at 10,
    // 74 and 138, the row is 189 wide and the window at least 209.
    const int row = 3 * w + 6;
    const QFontMetrics fm(label_->font());
    label_->resize(std::max(126, fm.horizontalAdvance(label_->text()) + 4),
                   std::max(13, fm.height()));
    setFixedSize(std::max(10 + row + 10, label_->width() + 20), 10 + 23 + 25 + 10);
    label_->move((width() - label_->width()) / 2, label_->y());
}

// These captions must equal kBoxCaptions to the character, ampersand included. A differing one
// would send the click to the topic-id branch of buttonClick, where the first button renumbers.
void InsertBoxDialog::setBoxUse() {
    setCaptions(" Insert Box", "Select horizontal alignment", "&Left", "&Center", "&Right");
}

void InsertBoxDialog::setTopicIdUse() {
    setCaptions(" Topic IDs", "Change topic ID numbers?", "&Yes", "&No", "&Help");
}

void InsertBoxDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Centred over the button row, whatever the frame adds.
    label_->move((width() - label_->width()) / 2, label_->y());
}

void InsertBoxDialog::showHelpFile(bool testFirst) { openProgramHelp(st_, 28, testFirst); }

void InsertBoxDialog::buttonClick(int i) {
    // Without a page the click does nothing and the window stays open, in either use.
    if (!w_ || st_.project.pages.empty() || w_->pageControl()->count() == 0) return;
    if (isBoxCaption(i, fromQ(buttons_[i]->text()))) {
        QPlainTextEdit* e = w_->pageMemo(std::max(0, w_->pageControl()->currentIndex()));
        if (!e) return;
        QTextCursor c = e->textCursor();
        const BoxWrap b = wrapInBox(i, selectedCrLf(c));
        replaceSelection(c, b.text);
        // The step back counts from the end of the inserted text, where the cursor has to stand
        // after the replacement.
        c.setPosition(c.position() - b.caretBack);
        // textCursor() hands out a copy, so the moved caret must be set back into the editor.
        e->setTextCursor(c);
        done(QDialog::Accepted);
        return;
    }
    // Topic-id use. Yes and No both close with Accepted, so the dialog's result does not tell them
    // apart; the renumbering is done here. Help leaves the question open.
    if (i == 0) {
        renumberTopicIds(st_);
        done(QDialog::Accepted);
    } else if (i == 1) {
        done(QDialog::Accepted);
    } else {
        showHelpFile(true);
    }
}

void InsertBoxDialog::keyPressEvent(QKeyEvent* e) {
    // Esc ends the question as answered; nothing changes.
    if (e->key() == Qt::Key_Escape) {
        done(QDialog::Accepted);
        return;
    }
    if (e->key() == Qt::Key_F1) {
        showHelpFile(false);
        return;
    }
    QDialog::keyPressEvent(e);
}

// The window is found by the object name the constructor gives it, so the two names must stay
// equal or each call would make another. The host window owns it as its parent.
InsertBoxDialog* insertBoxDialog(PageHost& w, ProgramState& st) {
    for (auto* c :
         w.hostWindow()->findChildren<InsertBoxDialog*>("form10", Qt::FindDirectChildrenOnly))
        return c;
    return new InsertBoxDialog(&w, st);
}

void insertBoxCommand(PageHost& w, ProgramState& st) {
    if (st.project.pages.empty() || w.pageControl()->count() == 0) return;
    InsertBoxDialog* d = insertBoxDialog(w, st);
    // Set at each opening, since the reused window may still carry the topic-id captions.
    d->setBoxUse();
    linkDialogRunner()(*d);
}

void askTopicIdQuestion(PageHost& w, ProgramState& st) {
    InsertBoxDialog* d = insertBoxDialog(w, st);
    d->setTopicIdUse();
    linkDialogRunner()(*d);
}

} // namespace korvid::quendel
