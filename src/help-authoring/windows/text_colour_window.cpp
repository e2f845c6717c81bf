// The text colour window: colours picked with the colour chooser, comments in an input box,
// the user's defaults in section [form5MyDefaults].
#include "help-authoring/windows/text_colour_window.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/widgetscript/script_driver.hpp"

namespace korvid::quendel {

namespace {

// A comment field: a click edits it.
class CommentField : public QLabel {
  public:
    // `click` is kept and run when the left button is released; an empty function makes the field
    // display only.
    CommentField(int n, QWidget* parent, std::function<void()> click)
        : QLabel(parent), click_(std::move(click)) {
        setObjectName(QString("sTextComment%1").arg(n));
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setFixedSize(201, 17);
        // A label does not paint its own background unless asked, so without this the white set in
        // the palette below would not show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

  protected:
    // The pressed look: no border while a mouse button is held on the field.
    void mousePressEvent(QMouseEvent*) override {
        setFrameShape(QFrame::NoFrame);
        // Paints at once rather than at the next pass of the event loop, so that even a short
        // press is seen.
        repaint();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Sets shape and shadow together, undoing the NoFrame of the press for whichever button
        // was released.
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        repaint();
        // Only the left button edits. The call comes last because it may open an input box, and
        // the border has to be back before that.
        if (e->button() == Qt::LeftButton && click_) click_();
    }

  private:
    std::function<void()> click_;
};

} // namespace

// Builds sixteen rows of number, swatch and comment field, then the buttons, and only then fills
// the rows: setColours writes to every swatch and field, so all of them must exist by that time.
// The widgets are children of the window, which deletes them.
TextColourWindow::TextColourWindow(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("form5");
    setWindowTitle(" Text color configuration");
    st_.event("Form5 - 'Text color configuration' window is being created");
    // A fixed window: its controls stand at fixed places in a client area of 365 by 418.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont f("MS Sans Serif");
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(365, 418);
    auto* heading = new QLabel("Comments:", this);
    heading->move(61, 8);
    for (int n = 1; n <= 16; ++n) {
        // Rows are 24 pixels apart. Row 16 is shifted by 360, so its swatch runs from 385 to 405
        // and still fits in the height of 418.
        const int dy = 24 * (n - 1);
        auto* number = new QLabel(QString::number(n), this);
        number->adjustSize();
        // One-digit numbers start 5 pixels further right, which brings them roughly over the last
        // digit of 10 to 16.
        number->move(n < 10 ? 11 : 6, 28 + dy);
        swatches_[n - 1] =
            new ColourBox(QString("sTextColor%1").arg(n).toLatin1().constData(), this, nullptr);
        swatches_[n - 1]->setFixedSize(24, 20);
        swatches_[n - 1]->move(27, 25 + dy);
        swatches_[n - 1]->setPressedLook(true);
        // `n` is captured by value because the loop variable is gone when the click comes. It
        // counts from 1, as pickColour and editComment expect.
        swatches_[n - 1]->clicked = [this, n] { pickColour(n); };
        comments_[n - 1] = new CommentField(n, this, [this, n] { editComment(n); });
        comments_[n - 1]->move(59, 27 + dy);
    }
    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        if (hint) b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    auto* ok = button("ButOK", "&OK", " Close and keep changes ");
    ok->setDefault(true);
    auto* cancel = button("ButCancel", "&Cancel",
                          " Undo all changes and close window. \r\n Shift + click to keep window "
                          "open. ");
    auto* setDefault = button("ButSetAsDefaultColors", "Set As &Default",
                              " Use these colors in all new projects ");
    auto* load = button("ButLoadDefaultColors", "&Load Default", " Load default colors ");
    auto* help = button("ButHelp", "&Help", " Help (F1) ");
    // OK stores nothing in the project here. The entries stay readable through colours(), and
    // `changed` tells whether anything was touched.
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    connect(setDefault, &QPushButton::clicked, this, [this] { setAsDefault(); });
    connect(load, &QPushButton::clicked, this, [this] { loadDefaults(); });
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 14, true); });
    ok->setGeometry(272, 28, 84, 47);
    int y = 83;
    // The four lower buttons get the tops 83, 115, 147 and 179; the last one ends at 204, above
    // the note at 216.
    for (QPushButton* b : {cancel, setDefault, load, help}) {
        b->setGeometry(272, y, 84, 25);
        y += 32;
    }
    auto* note = new QLabel("Click a color or a comment to change it.", this);
    note->setWordWrap(true);
    note->setFixedWidth(84);
    note->adjustSize();
    note->move(275, 216);
    custom_.load(st_.ini, "form5Customcolors");
    setColours(st_.project.colours);
    placeOnScreen(this, st_, int(st_.ini.readInteger("form5", "left", 50)),
                  int(st_.ini.readInteger("form5", "top", 50)));
}

TextColourWindow::~TextColourWindow() {
    st_.event("Destroying Form5 - 'Text color configuration' window");
}

// Leaves `changed` alone, since it serves the first filling and Cancel as well as loading the
// defaults; callers set the flag themselves.
void TextColourWindow::setColours(const TextColours& c) {
    for (int n = 0; n < 16; ++n) {
        swatches_[n]->setColour(c.colour[n]);
        comments_[n]->setText(toQ(c.comment[n]));
    }
}

// The widgets are the only store of the entries being edited, so the result is gathered from them.
// Each call builds a fresh copy.
TextColours TextColourWindow::colours() const {
    TextColours c;
    for (int n = 0; n < 16; ++n) {
        c.colour[n] = swatches_[n]->colour();
        c.comment[n] = fromQ(comments_[n]->text());
    }
    return c;
}

void TextColourWindow::pickColour(int n) {
    setWindowTitle(QString(" Text color configuration - color #%1").arg(n));
    st_.processMessages();
    int32_t c = swatches_[n - 1]->colour();
    // `c` goes in as the present colour and comes back as the chosen one. Confirming counts as a
    // change even if the colour is the same; otherwise swatch and flag stay as they were.
    if (chooseColour(this, custom_, c)) {
        swatches_[n - 1]->setColour(c);
        changed = 1;
    }
    setWindowTitle(" Text color configuration");
}

void TextColourWindow::editComment(int n) {
    st_.processMessages();
    std::string answer = fromQ(comments_[n - 1]->text());
    // With no input box installed, or when the user dismisses it, the comment is left as it is.
    if (!st_.ui.inputText || !st_.ui.inputText(" Edit comment", "Enter new comment:", answer))
        return;
    // The cut comes before the comparison, so typing more at the end of a comment that already has
    // 255 characters gives the same text again and does not count as a change.
    answer = answer.substr(0, 255);
    if (answer == fromQ(comments_[n - 1]->text())) return;
    comments_[n - 1]->setText(toQ(answer));
    changed = 1;
}

// Relies on the opener having filled `saved` before the showing, since all sixteen entries are
// overwritten from it. With Shift held the window stays open on the restored entries.
void TextColourWindow::cancelClicked() {
    changed = 0;
    setColours(saved);
    if (!(widgetscript::keyboardModifiers() & Qt::ShiftModifier)) reject();
}

// Replaces the entries in the window only; the project is not touched, and Cancel can still bring
// back `saved`.
void TextColourWindow::loadDefaults() {
    changed = 1;
    TextColours c;
    c.loadMyDefaults(st_.ini);
    setColours(c);
}

// Writes what the window shows now, whether or not it is later confirmed with OK; a later Cancel
// does not take the defaults back. The keys run from color1 and sTextComment1 to 16, and the ini
// file is saved once after all of them.
void TextColourWindow::setAsDefault() {
    const TextColours c = colours();
    for (int n = 1; n <= 16; ++n) {
        st_.ini.writeInteger("form5MyDefaults", "color" + std::to_string(n), c.colour[n - 1]);
        st_.ini.writeString("form5MyDefaults", "sTextComment" + std::to_string(n),
                            c.comment[n - 1]);
    }
    st_.saveIni("TForm5.ButSetAsDefaultClick");
}

void TextColourWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 14, true);
    // Plain Escape is caught here because QDialog would call reject() directly and skip putting
    // the saved entries back.
    if (e->key() == Qt::Key_Escape &&
        !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return cancelClicked();
    QDialog::keyPressEvent(e);
}

// accept() and reject() both end here, so the custom colours are kept after Cancel too. They are
// put into the ini object before saveIni, which would otherwise save without them.
void TextColourWindow::done(int r) {
    // The chooser's custom colours are kept at every close.
    custom_.save(st_.ini, "form5Customcolors");
    st_.saveIni("TForm5.FormClose");
    QDialog::done(r);
}

} // namespace korvid::quendel
