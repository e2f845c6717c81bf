// Pieces the dialogs of quendelhelp share.
#include "help-authoring/windows/dialog_widgets.hpp"

#include "help-authoring/project/help_text.hpp"

#include "help-authoring/windows/window_text.hpp"

#include <QColorDialog>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QValidator>
#include <QWindow>

#include "platform/widgetscript/font_dialog.hpp"

#include <algorithm>
#include <cstdio>

namespace korvid::quendel {

QColor winColour(int32_t c) {
    if (c < 0) {
        // The system colours the program uses: window, window text, button face.
        switch (c & 0xFF) {
        case 8:
            return QColor(0, 0, 0);
        case 15:
            return QColor(240, 240, 240);
        default:
            return QColor(255, 255, 255);
        }
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t winValue(const QColor& c) { return int32_t(c.red() | c.green() << 8 | c.blue() << 16); }

QString colourName(int32_t c) {
    if (c < 0) c = (c & 0xFF) == 8 ? 0 : 16777215; // system window text, else window colour
    return QString("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QChar('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QChar('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QChar('0'));
}

ColourBox::ColourBox(const char* name, QWidget* parent, const char* hint) : QLabel(parent) {
    setObjectName(name);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setMinimumSize(24, 17);
    if (hint) setToolTip(QString::fromLatin1(hint));
    setColour(0);
}

void ColourBox::setColour(int32_t c) {
    colour_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, winColour(c));
    setPalette(p);
}

void ColourBox::restoreBorder() {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    repaint();
}

void ColourBox::mousePressEvent(QMouseEvent* e) {
    if (pressedLook_) {
        setFrameShape(QFrame::NoFrame);
        repaint();
    }
    if (pressed) pressed(e->button());
    QLabel::mousePressEvent(e);
}

void ColourBox::mouseReleaseEvent(QMouseEvent* e) {
    if (pressedLook_) restoreBorder();
    if (released) released(e->button(), e->modifiers());
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
        clicked();
    QLabel::mouseReleaseEvent(e);
}

void CustomColours::load(const IniFile& ini, const std::string& section) {
    lines = ini.sectionLines(section);
}

void CustomColours::save(IniFile& ini, const std::string& section) const {
    for (const auto& [key, value] : lines) ini.writeString(section, key, value.substr(0, 99));
}

bool chooseColour(QWidget* parent, CustomColours& custom, int32_t& colour) {
    for (int i = 0; i < 16; ++i) {
        const std::string key = std::string("Color") + char('A' + i);
        QColor c(255, 255, 255);
        for (const auto& [k, v] : custom.lines)
            if (equalsNoCase(k, key)) {
                unsigned long value = 0;
                if (std::sscanf(v.c_str(), "%lx", &value) == 1 && value <= 0xFFFFFF)
                    c = winColour(int32_t(value));
            }
        QColorDialog::setCustomColor(i, c);
    }
    QColorDialog d(winColour(colour), parent);
    d.setObjectName("ColorD");
    d.setOptions(QColorDialog::DontUseNativeDialog);
    if (d.exec() != QDialog::Accepted) return false;
    colour = winValue(d.selectedColor());
    custom.lines.clear();
    for (int i = 0; i < 16; ++i) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%06x", unsigned(winValue(QColorDialog::customColor(i))));
        custom.lines.emplace_back(std::string("Color") + char('A' + i), hex);
    }
    return true;
}

namespace {

class TypingLimit : public QValidator {
  public:
    TypingLimit(QLineEdit* box, int maxLength) : QValidator(box), box_(box), max_(maxLength) {
        last_ = box->text();
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { last_ = t; });
    }
    State validate(QString& input, int& pos) const override {
        // The program's own text (set, not edited: the box counts no change) is kept whole.
        if (!box_->isModified()) return Acceptable;
        // A text already longer than the limit (the program's) may stay that long.
        const qsizetype limit = std::max<qsizetype>(max_, last_.size());
        if (input.size() <= limit) return Acceptable;
        // The new piece is what lies between the part kept before it and the part after it.
        qsizetype head = 0;
        while (head < last_.size() && head < input.size() && last_[head] == input[head]) ++head;
        qsizetype tail = 0;
        while (tail < last_.size() - head && tail < input.size() - head &&
               last_[last_.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        const qsizetype room = std::max<qsizetype>(0, limit - head - tail);
        const QString piece = input.mid(head, input.size() - head - tail).left(room);
        input = input.left(head) + piece + input.right(tail);
        pos = int(head + piece.size());
        return Acceptable;
    }

  private:
    QLineEdit* box_;
    int max_;
    QString last_;
};

} // namespace

void limitTyping(QLineEdit* box, int maxLength) {
    box->setMaxLength(32767);
    box->setValidator(new TypingLimit(box, maxLength));
}

void laidOut(QWidget* w) {
    // A window not yet sized takes its layout's size when first shown: that size, now.
    if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
}

void placeOnScreen(QWidget* w, const ProgramState& st, int left, int top) {
    // A place that would put the window (partly) off the screen, stored on another screen or
    // saved from a bad place, is pulled back; a window larger than the screen keeps its top
    // left corner on it.
    const int sw = std::max(1, st.screenWidth), sh = std::max(1, st.screenHeight);
    laidOut(w); // its size is the one it is shown at
    // The frame counts too, where the platform has told its size.
    (void)w->winId();
    const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    const int fw = w->width() + m.left() + m.right(), fh = w->height() + m.top() + m.bottom();
    left = std::max(0, std::min(left, sw - fw));
    top = std::max(0, std::min(top, sh - fh));
    // The inside's corner, as storePlace writes it: a move places the frame on one platform and
    // the inside on another before a window manager has framed the window, and a place read
    // back as the one kind and written as the other walks by the frame's size every session.
    w->setGeometry(left, top, w->width(), w->height());
}

bool ScreenKeeper::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QDialog*>(o);
    if (e->type() != QEvent::Show || !w || !w->isWindow()) return false;
    const QRect screen = w->screen() ? w->screen()->geometry() : QRect();
    const QRect f = w->frameGeometry();
    if (screen.isEmpty() || screen.contains(f)) return false;
    const int x = std::max(screen.left(), std::min(f.left(), screen.right() + 1 - f.width()));
    const int y = std::max(screen.top(), std::min(f.top(), screen.bottom() + 1 - f.height()));
    w->move(x, y);
    return false;
}

void restorePlace(QWidget* w, const ProgramState& st, const std::string& section, bool size) {
    if (size) {
        const int width = int(st.ini.readInteger(section, "width", w->width()));
        const int height = int(st.ini.readInteger(section, "height", w->height()));
        w->resize(width, height);
    }
    laidOut(w);
    const int top = int(st.ini.readInteger(section, "top", (st.screenHeight - w->height()) / 2));
    const int left = int(st.ini.readInteger(section, "left", (st.screenWidth - w->width()) / 2));
    placeOnScreen(w, st, left, top);
}

void storePlace(const QWidget* w, IniFile& ini, const std::string& section, bool size) {
    // The place of the window's inside, where placeOnScreen puts it back.
    ini.writeInteger(section, "top", w->geometry().y());
    ini.writeInteger(section, "left", w->geometry().x());
    if (size) {
        ini.writeInteger(section, "width", w->width());
        ini.writeInteger(section, "height", w->height());
    }
}

QString chooserFace(ProgramState& st, const QString& face) {
    const QString shown = widgetscript::installedFace(face);
    if (!shown.isEmpty() || face.trimmed().isEmpty()) return shown.isEmpty() ? face : shown;
    const std::string name = fromQ(face.trimmed());
    st.message("The font \"" + name + "\" is not installed here, and no installed font has its " +
                   "character widths: the font chooser shows another one." + lineBreak +
                   "Cancel keeps \"" + name + "\".",
               " Font not installed", MsgIcon::Information);
    return face;
}

} // namespace korvid::quendel
