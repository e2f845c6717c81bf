// The Window Sizer: the user shows with a window where the finished help window is to appear.
#include "help-authoring/windows/window_sizer.hpp"

#include "help-authoring/windows/dialog_widgets.hpp"

#include "help-authoring/project/help_text.hpp"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace korvid::quendel {

// Places start 20 pixels from the left or top edge, or at the middle of the screen, and end 40
// short of the right or bottom edge. On 1000 by 800, Topleft spans 20 to 480 across and
// Bottomright starts at 500, 400 with 460 by 360, ending at 960, 760. Halves are rounded down for
// odd sizes.
HelpWindowPlace quickSizePlace(QuickSize b, int32_t w, int32_t h) {
    const int32_t w2 = w / 2, h2 = h / 2;
    switch (b) {
    case QuickSize::Topleft:
        return {20, 20, w2 - 40, h2 - 40};
    case QuickSize::Bottomleft:
        return {20, h2, w2 - 40, h2 - 40};
    case QuickSize::Topright:
        return {w2, 20, w2 - 40, h2 - 40};
    case QuickSize::Bottomright:
        return {w2, h2, w2 - 40, h2 - 40};
    case QuickSize::Left:
        // A full-height place loses 60 pixels: 20 above and 40 below, so it ends level with
        // Bottomleft.
        return {20, 20, w2 - 40, h - 60};
    case QuickSize::Right:
        return {w2, 20, w2 - 40, h - 60};
    case QuickSize::Top:
        return {20, 20, w - 40, h2 - 40};
    case QuickSize::Bottom:
        return {20, h2, w - 40, h2 - 40};
    }
    // Reached only by a value that is none of the enumerators; the place is then all zeros.
    return {};
}

// A small picture of the screen with the button's placement filled in.
static QIcon placementIcon(QuickSize b) {
    QPixmap pm(40, 30);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 39, 29);
    // Uses the same rule as the real sizing on a model screen of 400 by 300, then divides by 10 to
    // fit the 40 by 30 picture. Topleft gives 20, 20, 160, 110 and is drawn as 2, 2, 16, 11.
    const HelpWindowPlace r = quickSizePlace(b, 400, 300);
    p.fillRect(r.left / 10, r.top / 10, r.width / 10, r.height / 10, QColor(0, 0, 128));
    return QIcon(pm);
}

TForm7::TForm7(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st) {
    st_.event("Form7 - 'Window Sizer' is being created");
    // The name is the section its place is kept in at shut-down.
    setObjectName("form7");
    setWindowTitle("Window Sizer");
    resize(469, 380);
    // Comes after the default size, so that resize() cannot overwrite a restored place.
    restorePlace(this, st_, "form7", true);
    // The same 150 is the lower limit in setPlace and butWindowSizerClick; change them together.
    setMinimumSize(150, 150);
    QFont f("MS Sans Serif");
    f.setPixelSize(12);
    setFont(f);
    auto* label = new QLabel(
        "Position and size this window as you want the help window to be. Then click OK.", this);
    label->setObjectName("Label1");
    QFont lf("Arial");
    lf.setPixelSize(14);
    lf.setBold(true);
    label->setFont(lf);
    label->setWordWrap(true);
    label->setGeometry(20, 20, 240, 48);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("ButCancel");
    cancel->setGeometry(44, 92, 75, 25);
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("ButOK");
    ok->setGeometry(128, 92, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* group = new QGroupBox(" &Quick sizing ", this);
    group->setObjectName("GroupBox1");
    group->setGeometry(20, 140, 269, 137);
    // Must stay in the order of QuickSize: the index is cast to the enumerator for icon and click,
    // and quickButton looks buttons up by it.
    static const char* names[8] = {"BitBTopleft",     "BitBBottomleft", "BitBTopright",
                                   "BitBBottomright", "BitBLeft",       "BitBRight",
                                   "BitBTop",         "BitBBottom"};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(group);
        b->setObjectName(names[i]);
        // Two rows of four: button 5 (i = 5) stands in the second column of the second row, at 76,
        // 76.
        b->setGeometry(16 + 60 * (i % 4), i < 4 ? 24 : 76, 53, 44);
        b->setIcon(placementIcon(QuickSize(i)));
        b->setIconSize(QSize(40, 30));
        // Push buttons in a dialog are auto-default, so one with the focus would otherwise take
        // Enter away from OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { quickSize(QuickSize(i)); });
        buttons_[i] = b;
    }
    const QScreen* s = QGuiApplication::primaryScreen();
    // The program state's screen size stands in when Qt reports no primary screen.
    const QRect g = s ? s->geometry() : QRect(0, 0, st.screenWidth, st.screenHeight);
    screenW = g.width();
    screenH = g.height();
    setBackgroundColour(st.project.options.backText);
}

TForm7::~TForm7() { st_.event("Destroying Form7 - 'Window Sizer' window"); }

void TForm7::setBackgroundColour(int32_t c) {
    // Stored colours are 0x00BBGGRR.
    QPalette pal = palette();
    // Red is in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    pal.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TForm7::setPlace(const HelpWindowPlace& p) {
    move(p.left, p.top);
    resize(std::max(p.width, 150), std::max(p.height, 150));
}

// x() and y() include the window frame while width() and height() leave it out, just as move() and
// resize() do, so a place read here can be given back to setPlace.
HelpWindowPlace TForm7::place() const { return {x(), y(), width(), height()}; }

void TForm7::quickSize(QuickSize b) { setPlace(quickSizePlace(b, screenW, screenH)); }

void TForm7::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        // F1 is consumed even when no help function is set.
        if (showHelp) showHelp(40);
        return;
    }
    QDialog::keyPressEvent(e);
}

// `v` is written only on success. The number is parsed in 64 bits and checked before narrowing, so
// 3000000000 is reported as an error instead of wrapping to a negative value.
static bool readField(ProgramState& st, const std::string& text, int32_t& v) {
    long long n = 0;
    if (!parseWholeNumber(trim(text), n) || n < INT32_MIN || n > INT32_MAX) {
        st.globalErrorHandler("'" + text + "' is not a valid integer value");
        return false;
    }
    v = int32_t(n);
    return true;
}

// The four strings are both input and output. They change only after OK, so Cancel or a bad field
// leaves them exactly as typed.
void butWindowSizerClick(ProgramState& st, TForm7& sizer, std::string& left, std::string& top,
                         std::string& width, std::string& height,
                         const std::function<int(QDialog&)>& run) {
    sizer.setBackgroundColour(st.project.options.backText);
    HelpWindowPlace p;
    // Reading stops at the first bad field, so the user gets one report, and the sizer has not
    // been moved yet.
    if (!readField(st, left, p.left) || !readField(st, top, p.top) ||
        !readField(st, width, p.width) || !readField(st, height, p.height))
        return;
    // Out-of-range fields are raised to the limits without a report: a left of -30 opens at 0 and
    // a width of 100 at 150.
    sizer.setPlace(
        {std::max(p.left, 0), std::max(p.top, 0), std::max(p.width, 150), std::max(p.height, 150)});
    const int result = run ? run(sizer) : sizer.exec();
    if (result != QDialog::Accepted) return;
    const HelpWindowPlace r = sizer.place();
    // The user may have dragged the window partly off the screen; a left of -12 is written back as
    // "0".
    left = std::to_string(std::max(r.left, 0));
    top = std::to_string(std::max(r.top, 0));
    width = std::to_string(std::max(r.width, 150));
    height = std::to_string(std::max(r.height, 150));
}

} // namespace korvid::quendel
