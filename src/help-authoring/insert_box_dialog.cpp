// The Insert Box window and the Tools menu command that opens it.
#include "help-authoring/insert_box_dialog.hpp"

#include "help-authoring/help_text.hpp"
#include "help-authoring/link_dialogs_windows.hpp"
#include "help-authoring/main_window.hpp"
#include "help-authoring/topic_renumbering.hpp"
#include "help-authoring/window_text.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace korvid::quendel {

namespace {

// The three tables are indexed alike by button: 0 left, 1 centre, 2 right. The captions are more
// than labels, since buttonClick compares them to tell which use the window has at the moment.
const char* const kBoxTags[3] = {"<boxl>", "<boxc>", "<boxr>"};
const char* const kBoxCaptions[3] = {"&Left", "&Center", "&Right"};
const std::string kBoxEnd = "</box>";

} // namespace

// With "abc" selected, button 0 gives "<boxl>abc</box>" and leaves the caret behind it. With
// nothing selected the text is "<boxl></box>" and caretBack is 6, which puts the caret between the
// tags. A button outside 0 to 2 gives an untouched BoxWrap.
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

InsertBoxDialog::InsertBoxDialog(MainWindow* w, ProgramState& st) : QDialog(w), w_(w), st_(st) {
    setObjectName("form10");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    st_.event("Form10 - 'Insert Box' window is being created");
    QFont f = font();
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
        buttons_[i]->setAutoDefault(false);
        // The buttons are 61 wide at a pitch of 64, so they start at 10, 74 and 138; the last ends
        // at 199, and the fixed width of 209 leaves the same margin of 10 as on the left.
        buttons_[i]->setGeometry(10 + 64 * i, 10 + 23, 61, 25);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { buttonClick(i); });
    }
    setFixedSize(10 + 128 + 61 + 10, 10 + 23 + 25 + 10);
    // The height and width used for centring are those just fixed, so this has to follow
    // setFixedSize. On a screen 768 high the default top is (768 - 68) / 2 = 350.
    const int top = int(st_.ini.readInteger("form10", "top", (st_.screenHeight - height()) / 2));
    const int left = int(st_.ini.readInteger("form10", "left", (st_.screenWidth - width()) / 2));
    move(left, top);
    setBoxUse();
}

InsertBoxDialog::~InsertBoxDialog() { st_.event("Destroying Form10 - 'Insert Box' window"); }

void InsertBoxDialog::setCaptions(const char* caption, const char* label, const char* b0,
                                  const char* b1, const char* b2) {
    setWindowTitle(caption);
    label_->setText(label);
    buttons_[0]->setText(b0);
    buttons_[1]->setText(b1);
    buttons_[2]->setText(b2);
}

void InsertBoxDialog::setBoxUse() {
    setCaptions(" Insert Box", "Select horizontal alignment", "&Left", "&Center", "&Right");
}

// Turns the same window into the yes/no question. None of these captions equals a box caption,
// which is what makes buttonClick take its other branch.
void InsertBoxDialog::setTopicIdUse() {
    setCaptions(" Topic IDs", "Change topic ID numbers?", "&Yes", "&No", "&Help");
}

void InsertBoxDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Centred over the button row, whatever the frame adds.
    label_->move((width() - label_->width()) / 2, label_->y());
}

// With testFirst a missing file is reported and nothing is opened; without it the path goes
// straight to the opener. The Help button asks for the test, F1 does not.
void InsertBoxDialog::showHelpFile(bool testFirst) {
    const std::string path = joinPath(st_.programFolder, "quendelman.hlp");
    if (testFirst && !fileExists(path)) {
        st_.message("Can't find the help file:" + lineBreak + path, " Help file missing",
                    MsgIcon::Warning);
        return;
    }
    // The desktop's viewer takes no topic number (28 here); the file opens at its start.
    std::string error;
    if (st_.ui.openDocument) st_.ui.openDocument(path, error);
}

// Serves both uses of the window. Box captions wrap the selection of the current page; otherwise
// button 0 renumbers the topic ids, button 1 closes without a change and button 2 shows help and
// leaves the question open. Without pages a click does nothing.
void InsertBoxDialog::buttonClick(int i) {
    if (!w_ || st_.project.pages.empty() || w_->pageControl()->count() == 0) return;
    if (isBoxCaption(i, fromQ(buttons_[i]->text()))) {
        QPlainTextEdit* e = w_->pageMemo(std::max(0, w_->pageControl()->currentIndex()));
        if (!e) return;
        QTextCursor c = e->textCursor();
        const BoxWrap b = wrapInBox(i, selectedCrLf(c));
        replaceSelection(c, b.text);
        // caretBack counts the characters of the closing tag, which holds no line break, so it can
        // be subtracted from an editor position directly.
        c.setPosition(c.position() - b.caretBack);
        e->setTextCursor(c);
        done(QDialog::Accepted);
        return;
    }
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

// Finds the window by its object name among the main window's direct children and makes it when
// there is none, so both commands share one dialog that the main window owns.
InsertBoxDialog* insertBoxDialog(MainWindow& w, ProgramState& st) {
    for (auto* c : w.findChildren<InsertBoxDialog*>("form10", Qt::FindDirectChildrenOnly)) return c;
    return new InsertBoxDialog(&w, st);
}

void insertBoxCommand(MainWindow& w, ProgramState& st) {
    if (st.project.pages.empty() || w.pageControl()->count() == 0) return;
    InsertBoxDialog* d = insertBoxDialog(w, st);
    // Set at each opening, because the shared window may still carry the captions of the topic id
    // question.
    d->setBoxUse();
    linkDialogRunner()(*d);
}

void askTopicIdQuestion(MainWindow& w, ProgramState& st) {
    InsertBoxDialog* d = insertBoxDialog(w, st);
    d->setTopicIdUse();
    linkDialogRunner()(*d);
}

} // namespace korvid::quendel
