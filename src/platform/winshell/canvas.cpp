// The child windows' canvases: a window's raster on the screen, and its keys and clicks as the
// program reads them.
#include "platform/winshell/canvas.hpp"

#include "platform/winshell/gui.hpp"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace korvid::winshell {

using namespace detail;

namespace {

constexpr int kRepaintIntervalMs = 30; // batches the repaints of a window drawn continuously

// The raw key bytes of a key event: characters as themselves, control keys as their control
// character, function and cursor keys as 0 and their scan code.
std::string key_event_bytes(int key, const QString& text) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10)
        return std::string{'\0', char(59 + key - Qt::Key_F1)};
    static const std::map<int, std::string> special = {{Qt::Key_Return, "\r"},
                                                       {Qt::Key_Enter, "\r"},
                                                       {Qt::Key_Escape, "\x1b"},
                                                       {Qt::Key_Backspace, "\b"},
                                                       {Qt::Key_Tab, "\t"},
                                                       {Qt::Key_F11, {'\0', char(133)}},
                                                       {Qt::Key_F12, {'\0', char(134)}},
                                                       {Qt::Key_Up, {'\0', 72}},
                                                       {Qt::Key_Down, {'\0', 80}},
                                                       {Qt::Key_Left, {'\0', 75}},
                                                       {Qt::Key_Right, {'\0', 77}},
                                                       {Qt::Key_Home, {'\0', 71}},
                                                       {Qt::Key_End, {'\0', 79}},
                                                       {Qt::Key_PageUp, {'\0', 73}},
                                                       {Qt::Key_PageDown, {'\0', 81}},
                                                       {Qt::Key_Insert, {'\0', 82}},
                                                       {Qt::Key_Delete, {'\0', 83}}};
    auto it = special.find(key);
    if (it != special.end()) return it->second;
    std::string out;
    for (QChar c : text)
        if (c.unicode() < 256) out += char(c.unicode());
    return out;
}

int keystate_of(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    int k = 0;
    if (buttons & Qt::LeftButton) k |= 1;
    if (buttons & Qt::RightButton) k |= 2;
    if (mods & Qt::ShiftModifier) k |= 4;
    if (mods & Qt::ControlModifier) k |= 8;
    if (buttons & Qt::MiddleButton) k |= 16;
    return k;
}

} // namespace

namespace detail {

Canvas::Canvas(std::shared_ptr<Window> w) : w_(std::move(w)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    refresh();
}

void Canvas::schedule() {
    if (timer_.isActive()) return;
    qint64 wait = since_.isValid() ? kRepaintIntervalMs - since_.elapsed() : 0;
    if (wait <= 0)
        refresh();
    else
        timer_.start(int(wait));
}

void Canvas::refresh() {
    QSize shown;
    double least = 0;
    QRect row;
    {
        std::lock_guard lk(state().mu);
        w_->repaint_posted.store(false);
        shown = w_->size;
        // A picture is drawn again for the window's size; a window of text keeps its raster,
        // text in cells of the font's own size, which scrolls in a smaller window rather than
        // be scaled (its rows would run into each other).
        // A page of text (in the window's cells or drawn as graphics text: a listing, a list of
        // lines) is laid out for the window's pixels too.
        const bool cells = w_->text_scrolled || !w_->pic.drawn();
        picture_ = !cells && (w_->pic.broken() ? w_->world_set : w_->world_set || !w_->pic.empty());
        least = w_->pic.broken() ? 0.0 : w_->pic.least_scale();
        w_->shown = fitting() ? size() : QSize();
        cursor_ = w_->cursor ? QRect(w_->tcol * w_->cell_w, w_->trow * w_->cell_h, 2, w_->cell_h)
                             : QRect();
        row = QRect(w_->tcol * w_->cell_w, w_->trow * w_->cell_h, w_->cell_w, w_->cell_h);
        // Only what writes text has a text row to keep in view.
        if (w_->log.size() == 0) row = QRect();
    }
    since_.start();
    picture_size_ = shown;
    if (!fitting() && size() != shown) setFixedSize(shown);
    if (fitting()) {
        // Smaller than its texts need, the picture is drawn at their size and scrolls.
        const QSize least_size(int(std::ceil(shown.width() * least - 1e-9)),
                               int(std::ceil(shown.height() * least - 1e-9)));
        const QSize at_least = least_size.expandedTo(QSize(1, 1));
        if (minimumSize() != at_least) setMinimumSize(at_least);
    }
    const bool moved = row != text_row_;
    text_row_ = row;
    if (moved) keep_text_row_in_view(false);
    update();
}

void Canvas::take_room() {
    if (!fit_ || fitting()) return;
    auto* scroll =
        parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
    if (!scroll) return;
    const QSize port = scroll->viewport()->size();
    {
        std::lock_guard lk(state().mu);
        Window& w = *w_;
        const QSize to(std::max(w.size.width(), port.width() / w.cell_w * w.cell_w),
                       std::max(w.size.height(), port.height() / w.cell_h * w.cell_h));
        if (to == w.size) return;
        settle_text(w);
        if (w.raster.isNull() || !w.painter) return;
        // The new cells in the colour of the newest row's start, where the text goes on.
        const QRgb fill = w.raster.pixel(0, w.raster.height() - 1);
        QImage bigger = zone_image(to.width(), to.height());
        bigger.fill(fill);
        {
            QPainter p(&bigger);
            p.drawImage(0, 0, w.raster);
        }
        const bool whole = w.viewport == QRect(QPoint(0, 0), w.size);
        w.painter->end();
        w.raster = std::move(bigger);
        w.size = to;
        if (whole) w.viewport = QRect(QPoint(0, 0), to);
        w.painter = std::make_unique<QPainter>(&w.raster);
        w.painter->setRenderHint(QPainter::Antialiasing, false);
        w.painter->setRenderHint(QPainter::TextAntialiasing, false);
        w.painter->setClipRect(w.viewport);
        w.pen_dirty = true;
        w.pic.break_off(); // the raster stands for the page from now on
    }
    refresh();
    keep_text_row_in_view(true);
}

void Canvas::keep_text_row_in_view(bool force) {
    if (fitting() || text_row_.isNull()) return;
    auto* scroll =
        parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
    if (!scroll) return;
    const QSize port = scroll->viewport()->size();
    if (!force && port.height() >= height() && port.width() >= width()) return;
    // The whole row, its bottom edge included, and the start of the line.
    const int half = (text_row_.height() + 1) / 2;
    scroll->ensureVisible(text_row_.x(), text_row_.y() + half, 0, half + 1);
    if (text_row_.x() < port.width()) scroll->horizontalScrollBar()->setValue(0);
}

void Canvas::set_fit(bool on) {
    if (fit_ == on) return;
    fit_ = on;
    refresh();
}

void Canvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (fitting()) {
        {
            std::lock_guard lk(state().mu);
            settle_text(*w_);
            // Drawn again from what the picture is made of, for these pixels, when it or
            // the size changed since.
            const uint64_t v = w_->pic.version();
            if (w_->pic.broken() || drawn_.size() != size() || drawn_version_ != v) {
                drawn_ = picture_for(*w_, size(), &drawn_k_);
                drawn_version_ = v;
                const QSize pic = picture_size_.expandedTo(QSize(1, 1));
                drawn_off_ = QPointF(std::floor((drawn_.width() - pic.width() * drawn_k_) / 2),
                                     std::floor((drawn_.height() - pic.height() * drawn_k_) / 2));
            }
            w_->shown = size();
        }
        p.drawImage(e->rect().topLeft(), drawn_, e->rect());
        return;
    }
    {
        std::lock_guard lk(state().mu);
        settle_text(*w_);
        p.drawImage(e->rect().topLeft(), w_->raster, e->rect());
    }
    if (!cursor_.isNull()) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(cursor_, Qt::white);
    }
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    const QPoint p = to_picture(e->position());
    push_click(unit(), p.x(), p.y(), keystate_of(e->buttons() | e->button(), e->modifiers()));
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = to_picture(e->position());
    if (input_wants_moves())
        push_move(unit(), p.x(), p.y(), keystate_of(e->buttons(), e->modifiers()));
}

void Canvas::keyPressEvent(QKeyEvent* e) { push_key_event(*e); }

void push_key_event(const QKeyEvent& e) {
    std::string b = key_event_bytes(e.key(), e.text());
    if (!b.empty()) push_key_bytes(b);
}

QPoint Canvas::to_picture(QPointF at) const {
    if (!fitting() || !(drawn_k_ > 0)) return at.toPoint();
    return QPointF((at.x() - drawn_off_.x()) / drawn_k_, (at.y() - drawn_off_.y()) / drawn_k_)
        .toPoint();
}

void request_repaint(Window& w) {
    // A picture nobody can see is not painted as it is drawn: what reads it (a snapshot, a
    // grab of the widget, a copy) brings it up to date itself. Most drawing finds a repaint
    // already requested: a plain load avoids the exchange then.
    if (w.repaint_posted.load(std::memory_order_relaxed) || !gui().seen.load() ||
        !gui().awake.load() || w.repaint_posted.exchange(true))
        return;
    post_to_gui([serial = w.serial] {
        if (Canvas* c = find_sub(serial).second) c->schedule();
    });
}

} // namespace detail

namespace testing {

void post_key_event(int unit, int qt_key, int qt_modifiers, std::string_view text) {
    const uint64_t serial = serial_of(unit);
    post_to_gui([serial, qt_key, qt_modifiers,
                 t = QString::fromLatin1(text.data(), qsizetype(text.size()))] {
        wake();
        if (Canvas* c = find_sub(serial).second) {
            QKeyEvent ev(QEvent::KeyPress, qt_key, Qt::KeyboardModifiers(qt_modifiers), t);
            QCoreApplication::sendEvent(c, &ev);
        }
    });
}

void post_click(int unit, int x, int y, int keystate) {
    const uint64_t serial = serial_of(unit);
    post_to_gui([serial, x, y, keystate] {
        wake();
        Canvas* c = find_sub(serial).second;
        if (!c) return;
        const Qt::MouseButton button = (keystate & 2) ? Qt::RightButton : Qt::LeftButton;
        Qt::KeyboardModifiers mods;
        if (keystate & 4) mods |= Qt::ShiftModifier;
        if (keystate & 8) mods |= Qt::ControlModifier;
        const QPointF p(x, y);
        QMouseEvent ev(QEvent::MouseButtonPress, p, c->mapToGlobal(p), button, button, mods);
        QCoreApplication::sendEvent(c, &ev);
    });
}

} // namespace testing

} // namespace korvid::winshell
