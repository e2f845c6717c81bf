// The progress window of long jobs.
#include "help-authoring/windows/progress_window.hpp"

#include "help-authoring/windows/window_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace korvid::quendel {

namespace {

// Frame `n` of the turning tile: a square with a blue H, seen from the side as it turns.
QPixmap tileFrame(int n) {
    // The width follows the cosine of the angle, with 26 frames to a full turn: frame 0 is 28
    // pixels wide, frame 3 is 20, and frames 6 and 7, nearly edge-on, are 3. The lower bound of 2
    // keeps the square visible at any angle.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const double turn = double(n) / 26.0 * 6.283185307;
    const int w = std::max(2, int(28 * std::abs(std::cos(turn))));
    const QRect r((32 - w) / 2, 2, w, 28);
    p.fillRect(r, QColor(230, 230, 230));
    p.setPen(QColor(0, 0, 160));
    // drawRect with this pen covers one pixel more than the width and height it is given, so the
    // outline is shrunk by one to stay on the filled square.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Narrow frames carry no letter: frame 4 is 15 pixels wide and has it, frame 5 is 9 wide and
    // does not.
    if (w > 10) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(20);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, "H");
    }
    return pm;
}

} // namespace

ProgressWindow::ProgressWindow(ProgramState& st, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      st_(st) {
    setObjectName("form18");
    setWindowTitle(" Loading file...");
    st_.event("Form18 - Progress window is being created");
    auto* panel = new QWidget(this);
    panel->setObjectName("PanelText");
    panel->setFixedHeight(38);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(3, 3, 3, 3);
    animate_ = new QLabel(panel);
    animate_->setObjectName("Animate1");
    animate_->setFixedSize(32, 32);
    labelTxt_ = new QLabel("Loading page number ", panel);
    labelTxt_->setObjectName("LabelTxt");
    labelNummer_ = new QLabel("0", panel);
    labelNummer_->setObjectName("LabelNummer");
    h->addWidget(animate_);
    h->addWidget(labelTxt_);
    h->addSpacing(5);
    h->addWidget(labelNummer_);
    h->addStretch();
    pbar_ = new QProgressBar(this);
    pbar_->setObjectName("pbar");
    pbar_->setFixedHeight(14);
    pbar_->setTextVisible(false);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(3, 3, 3, 3);
    v->addWidget(panel);
    v->addWidget(pbar_);
    // The timer is only set up here; step starts it when the window appears and stops it when the
    // window is hidden.
    frames_ = new QTimer(this);
    frames_->setInterval(62); // 16 frames a second
    connect(frames_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % 26;
        animate_->setPixmap(tileFrame(frame_));
    });
    animate_->setPixmap(tileFrame(0));
    resize(267, 58);
}

ProgressWindow::~ProgressWindow() { st_.event("Destroying Form18 - Progress window"); }

void ProgressWindow::step(const std::string& caption, const std::string& text, int value, int max) {
    if (caption.empty()) {
        hide();
        frames_->stop();
        return;
    }
    setWindowTitle(messageQ(caption));
    labelTxt_->setText(messageQ(text));
    // The value counts from zero and the label from one, so value 0 reads as 1.
    labelNummer_->setText(QString::number(value + 1));
    // A range of 0 to 0 would turn the bar into Qt's busy indicator, so a max of zero or less
    // becomes 1.
    pbar_->setRange(0, std::max(1, max));
    pbar_->setValue(value);
    // The window is placed only when it goes from hidden to shown, so later steps leave it where
    // the user has moved it.
    if (!isVisible()) {
        if (parentWidget())
            move(parentWidget()->geometry().center() - QPoint(width() / 2, height() / 2));
        show();
        frames_->start();
    }
    st_.processMessages();
}

} // namespace korvid::quendel
