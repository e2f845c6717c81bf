// The program entry and the GUI thread's side: frame, child-window widgets, repaints, menu bar.
#include "platform/winshell/shell_state.hpp"

#include "platform/memory/memory_room.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

namespace korvid::winshell {

using namespace detail;

namespace {

struct ProgramStop {
    int code;
};

constexpr int kRepaintIntervalMs = 30; // batches the repaints of a window drawn continuously

class Canvas;

struct Gui {
    QMainWindow* frame = nullptr;
    QMdiArea* mdi = nullptr;
    std::map<uint64_t, std::pair<QMdiSubWindow*, Canvas*>> subs; // GUI thread only
    std::atomic<bool> running{false};
    // The frame and the child windows' widgets exist. A run nobody watches has none until
    // something looks (wake): the program's changes are then not mirrored, only kept.
    std::atomic<bool> awake{false};
    std::atomic<bool> maximized{false}; // the program asked for the frame maximised
    std::atomic<bool> menu_posted{false};
    // The menus changed since the menu bar was made, on a frame no screen shows: it is made
    // again when something looks at it (a test's pick or view of a menu, a dialog).
    std::atomic<bool> menu_stale{false};
    // A screen could show the windows (not the offscreen or minimal platform of batch runs).
    std::atomic<bool> seen{false};
    std::atomic<int> screen_width{0}, screen_height{0}; // of the screen seen, at the run's start
    std::atomic<int> generation{0};
    std::thread::id program_id;
    // Test hooks, set before run().
    std::optional<std::string> test_script;
    bool test_interactive = false;
};

Gui& gui() {
    static Gui g;
    return g;
}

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

// Shows a window's raster, drawn from under the lock: the frame keeps its own picture of it, so
// a copy of every raster would only double the memory a window costs. The size and the cursor
// are taken at most every kRepaintIntervalMs.
class Canvas final : public QWidget {
  public:
    explicit Canvas(std::shared_ptr<Window> w) : w_(std::move(w)) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
        refresh();
    }

    void schedule() {
        if (timer_.isActive()) return;
        qint64 wait = since_.isValid() ? kRepaintIntervalMs - since_.elapsed() : 0;
        if (wait <= 0)
            refresh();
        else
            timer_.start(int(wait));
    }

    void refresh() {
        QSize shown;
        double least = 0;
        {
            std::lock_guard lk(state().mu);
            w_->repaint_posted.store(false);
            shown = w_->size;
            picture_ = w_->world_set || (!w_->pic.empty() && !w_->pic.broken());
            least = w_->pic.broken() ? 0.0 : w_->pic.least_scale();
            w_->shown = fitting() ? size() : QSize();
            cursor_ = w_->cursor
                          ? QRect(w_->tcol * w_->cell_w, w_->trow * w_->cell_h, 2, w_->cell_h)
                          : QRect();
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
        update();
    }

    int unit() const { return w_->unit; }

    // The user has sized the window (enlarged, maximised, tiled): a picture then fills it at one
    // scale, with no scroll bars; the program's own layout of the window ends that.
    void set_fit(bool on) {
        if (fit_ == on) return;
        fit_ = on;
        refresh();
    }
    bool fitting() const { return fit_ && picture_; }
    QSize picture_size() const { return picture_size_; }

  protected:
    void paintEvent(QPaintEvent* e) override {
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
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = to_picture(e->position());
        push_click(unit(), p.x(), p.y(), keystate_of(e->buttons() | e->button(), e->modifiers()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint p = to_picture(e->position());
        if (input_wants_moves())
            push_move(unit(), p.x(), p.y(), keystate_of(e->buttons(), e->modifiers()));
    }
    void keyPressEvent(QKeyEvent* e) override {
        std::string b = key_event_bytes(e->key(), e->text());
        if (!b.empty()) push_key_bytes(b);
    }

  private:
    // A point of the widget as a pixel of the picture.
    QPoint to_picture(QPointF at) const {
        if (!fitting() || !(drawn_k_ > 0)) return at.toPoint();
        return QPointF((at.x() - drawn_off_.x()) / drawn_k_, (at.y() - drawn_off_.y()) / drawn_k_)
            .toPoint();
    }

    std::shared_ptr<Window> w_;
    QImage drawn_; // the picture as last drawn for the widget's size
    uint64_t drawn_version_ = 0;
    double drawn_k_ = 0;
    QPointF drawn_off_;
    bool fit_ = false, picture_ = false;
    QSize picture_size_;
    QRect cursor_;
    QTimer timer_;
    QElapsedTimer since_;
};

// Set while the layer lays a child window out as the program asks (GUI thread).
bool laying_out = false;

void fit_canvas(QMdiSubWindow* sub, Canvas* canvas, bool on);

// Child windows belong to the program: the user cannot close them.
class SubWindow final : public QMdiSubWindow {
  public:
    Canvas* canvas = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        if (!laying_out && canvas && e->oldSize().isValid() && e->oldSize() != e->size())
            fit_canvas(this, canvas, true);
    }
};

// The frame's work area. Made smaller than the windows laid out in it (by the user, or by a
// screen smaller than the layout), it moves each window that reaches out of it back in as far
// as the window's size allows, its title bar first: no window, the console least of all, is
// left where nobody can reach it. Scroll bars show what still lies out of view; a window keeps
// its size (the program's layout of its picture and cells).
class WorkArea final : public QMdiArea {
  public:
    WorkArea() {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    void keep_in_view() {
        for (QMdiSubWindow* sub : subWindowList()) keep_in_view(sub);
    }
    void keep_in_view(QMdiSubWindow* sub) {
        const QSize area = viewport()->size();
        if (area.width() < 40 || area.height() < 40 || !isVisible()) return;
        if (sub->isMaximized() || sub->isMinimized()) return;
        const QRect g = sub->geometry();
        if (QRect(QPoint(0, 0), area).contains(g)) return;
        const int x = std::max(0, std::min(g.x(), area.width() - g.width())),
                  y = std::max(0, std::min(g.y(), area.height() - g.height()));
        if (x != g.x() || y != g.y()) sub->move(x, y);
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QMdiArea::resizeEvent(e);
        const QSize was = e->oldSize();
        if (was.isValid() && (e->size().width() < was.width() || e->size().height() < was.height()))
            keep_in_view();
    }
};

class Frame final : public QMainWindow {
  protected:
    void closeEvent(QCloseEvent* e) override {
        input_closing(); // every wait ends; the program sees its input exhausted and ends
        set_output_paused(false);
        const int gen = gui().generation.load();
        QTimer::singleShot(10000, [gen] {
            if (gui().running && gui().generation.load() == gen) {
                std::fprintf(stderr, "The program did not end after its window was closed.\n");
                std::_Exit(1);
            }
        });
        e->accept();
    }
};

std::pair<QMdiSubWindow*, Canvas*> find_sub(uint64_t serial) {
    auto it = gui().subs.find(serial);
    return it == gui().subs.end() ? std::pair<QMdiSubWindow*, Canvas*>{nullptr, nullptr}
                                  : it->second;
}

// How much of a picture a window shows along one axis: the whole picture, unless the set-up's
// text cells keep far less of it in view. The set-ups give a window's picture and its cells in
// view as fractions of one screen, in whole cells of the screen's text: the cells then miss the
// picture by a cell's rounding, by the width of a font narrower than the screen's cells (a
// seven-pixel cell where the screen counts eight) or by a row count kept on a taller screen,
// never meant as a cut. A set-up that means to show a part keeps a sixth of it in view or less
// (a message window on a picture of the whole screen, a search window six screens high).
int shown_extent(int cells, int cell, int picture) {
    const bool whole = cells + cell > picture || 4 * int64_t(cells) >= 3 * int64_t(picture);
    return whole ? picture : std::max(1, cells);
}

QScrollArea* scroll_of(QMdiSubWindow* sub) { return qobject_cast<QScrollArea*>(sub->widget()); }

// Room a scroll area takes beside its viewport for a scroll bar that shows.
int scroll_bar_room(QScrollArea* scroll) {
    const QStyle* st = scroll->style();
    int room = st->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    if (st->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, scroll))
        room += st->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, scroll);
    return room;
}

// Sizes the frame of a child window so that its viewport is the part of the picture it shows,
// with the title bar, the border and any scroll bar around it rather than over it.
void apply_geometry(QMdiSubWindow* sub, Canvas* canvas, const Window& w) {
    QString title;
    QPoint at;
    QSize picture, shown;
    {
        std::lock_guard lk(state().mu);
        title = QString::fromLatin1(w.title.c_str());
        at = QPoint(w.col * w.cell_w, w.row * w.cell_h);
        picture = w.size;
        shown = QSize(shown_extent(w.cols * w.cell_w, w.cell_w, picture.width()),
                      shown_extent(w.rows * w.cell_h, w.cell_h, picture.height()));
    }
    laying_out = true;
    fit_canvas(sub, canvas, false);
    canvas->refresh();
    sub->setWindowTitle(title);
    QSize area = shown;
    if (QScrollArea* scroll = scroll_of(sub)) {
        const int bar = scroll_bar_room(scroll);
        if (shown.width() < picture.width()) area.rheight() += bar;
        if (shown.height() < picture.height()) area.rwidth() += bar;
        const QMargins f = scroll->contentsMargins();
        area += QSize(f.left() + f.right(), f.top() + f.bottom());
    }
    const QMargins m = sub->contentsMargins();
    if (sub->isMaximized()) sub->showNormal();
    sub->move(at);
    sub->resize(area + QSize(m.left() + m.right(), m.top() + m.bottom()));
    laying_out = false;
    // A layout made for a larger screen than the frame has: the window comes into view.
    if (auto* work = dynamic_cast<WorkArea*>(gui().mdi)) work->keep_in_view(sub);
}

void fit_canvas(QMdiSubWindow* sub, Canvas* canvas, bool on) {
    QScrollArea* scroll = scroll_of(sub);
    if (!scroll) return;
    // A text window keeps its cells, and a picture is never drawn smaller than its texts
    // need: scroll bars show what the window cannot.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    canvas->set_fit(on);
    if (canvas->fitting() && !scroll->widgetResizable()) {
        canvas->setMinimumSize(1, 1);
        canvas->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        scroll->setWidgetResizable(true);
    } else if (!canvas->fitting() && scroll->widgetResizable()) {
        scroll->setWidgetResizable(false);
        canvas->setMinimumSize(0, 0);
        canvas->setFixedSize(canvas->picture_size());
    }
    canvas->refresh(); // the least size of a fitted picture
}

// The open windows in the order they were opened, with their units.
std::vector<std::pair<int, QMdiSubWindow*>> open_windows() {
    std::vector<std::pair<int, QMdiSubWindow*>> out;
    if (!gui().mdi) return out;
    for (QMdiSubWindow* sub : gui().mdi->subWindowList(QMdiArea::CreationOrder))
        for (const auto& [serial, entry] : gui().subs)
            if (entry.first == sub) {
                std::lock_guard lk(state().mu);
                for (int unit = 1; unit <= kMaxUnit; ++unit)
                    if (state().win[unit] && state().win[unit]->serial == serial)
                        out.emplace_back(unit, sub);
            }
    return out;
}

// The window list of the Window menu, made afresh each time the menu opens: one item a window,
// numbered, with its title.
void fill_window_list(QMenu* menu, QAction* marker) {
    const QList<QAction*> all = menu->actions();
    for (qsizetype i = all.indexOf(marker) + 1; i < all.size(); ++i) {
        if (!all[i]->property("korvid_window").isValid()) break;
        menu->removeAction(all[i]);
        all[i]->deleteLater();
    }
    QAction* before = nullptr;
    const QList<QAction*> rest = menu->actions();
    const qsizetype at = rest.indexOf(marker) + 1;
    if (at < rest.size()) before = rest[at];
    int n = 0;
    for (const auto& entry : open_windows()) {
        QMdiSubWindow* sub = entry.second; // named apart: a lambda below takes it
        const int unit = entry.first;
        const QString title = sub->windowTitle().trimmed();
        auto* a = new QAction(QString("&%1 %2").arg(++n).arg(
                                  title.isEmpty() ? QString("window %1").arg(unit) : title),
                              menu);
        a->setProperty("korvid_window", unit);
        a->setCheckable(true);
        a->setChecked(gui().mdi->activeSubWindow() == sub);
        QObject::connect(a, &QAction::triggered, [sub] {
            if (!gui().mdi || !gui().mdi->subWindowList().contains(sub)) return;
            sub->showNormal();
            gui().mdi->setActiveSubWindow(sub);
        });
        menu->insertAction(before, a);
    }
}

void rebuild_menu_bar() {
    gui().menu_posted.store(false);
    gui().menu_stale.store(false);
    if (!gui().frame) return;
    QMenuBar* mb = gui().frame->menuBar();
    mb->clear();
    const bool paused = output_paused();
    for (const MenuView& m : menu_snapshot()) {
        QMenu* menu = mb->addMenu(QString::fromLatin1(m.text.c_str()));
        menu->setEnabled(m.enabled);
        for (const MenuItemView& i : m.items) {
            if (i.text.empty()) {
                menu->addSeparator();
                continue;
            }
            if (i.action == int(ShellAction::WindowList)) {
                QAction* marker = menu->addSeparator();
                QObject::connect(menu, &QMenu::aboutToShow,
                                 [menu, marker] { fill_window_list(menu, marker); });
                continue;
            }
            QAction* a = menu->addAction(QString::fromLatin1(i.text.c_str()));
            bool enabled = i.enabled;
            if (i.action == int(ShellAction::Pause)) enabled = enabled && !paused;
            if (i.action == int(ShellAction::Resume)) enabled = enabled && paused;
            a->setEnabled(enabled);
            a->setCheckable(i.checked);
            a->setChecked(i.checked);
            const uint64_t id = i.id;
            if (i.action >= 0)
                QObject::connect(a, &QAction::triggered,
                                 [action = ShellAction(i.action)] { gui_shell_action(action); });
            else
                QObject::connect(a, &QAction::triggered, [id] { push_pick(id); });
        }
    }
}

void bring_menus_up_to_date() {
    if (gui().menu_stale.load()) rebuild_menu_bar();
}

// The unit of the window in front, or 0.
int front_unit() {
    if (!gui().mdi) return 0;
    QMdiSubWindow* front = gui().mdi->activeSubWindow();
    for (const auto& [unit, sub] : open_windows())
        if (sub == front) return unit;
    return 0;
}

// Notices the platform prints on every run, about itself and not about the program: without a
// window manager (the offscreen platform) and without a per-user runtime folder. Everything else
// Qt says goes on to standard error as before.
bool platform_notice(const QString& text) {
    static const char* const kNotices[] = {
        "This plugin does not support propagateSizeHints()",
        "QStandardPaths: XDG_RUNTIME_DIR not set",
        "QStandardPaths: wrong permissions on runtime directory",
        "QStandardPaths: runtime directory",
    };
    for (const char* n : kNotices)
        if (text.startsWith(QLatin1String(n))) return true;
    return false;
}

QtMessageHandler g_next_handler = nullptr;

void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg && type != QtCriticalMsg && platform_notice(text)) return;
    if (g_next_handler) {
        g_next_handler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        std::fflush(stderr);
    }
}

uint64_t serial_of(int unit) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    return w ? w->serial : 0;
}

// The widgets of a child window (GUI thread); a window that has them already is laid out again.
void add_sub(const std::shared_ptr<Window>& w) {
    if (!gui().mdi) return;
    if (auto [sub, canvas] = find_sub(w->serial); sub) {
        apply_geometry(sub, canvas, *w);
        return;
    }
    auto* canvas = new Canvas(w);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame); // the sub-window's border frames the picture
    scroll->setMinimumSize(1, 1);           // a window of one text row is as small as that
    scroll->setWidget(canvas);
    scroll->setWidgetResizable(false);
    auto* sub = new SubWindow;
    sub->canvas = canvas;
    sub->setWidget(scroll);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    gui().mdi->addSubWindow(sub);
    gui().subs[w->serial] = {sub, canvas};
    apply_geometry(sub, canvas, *w);
    sub->show();
}

void maximise(QMainWindow* frame);

// Makes the frame, its menu bar and the widgets of the windows open now, in the order they
// were opened, with the focused one in front (GUI thread; once a run). Where nobody watches, a
// run goes without them until something looks: they cost more than a short batch itself, and
// its pictures are the windows' rasters, which do not depend on them. The program's changes are
// mirrored from the moment awake is set; what it did before is read from its state after.
void wake() {
    if (!gui().running || gui().awake.exchange(true)) return;
    auto* frame = new Frame;
    frame->setWindowTitle(output_paused() ? "KORVID (paused)" : "KORVID");
    gui().mdi = new WorkArea;
    frame->setCentralWidget(gui().mdi);
    frame->resize(1280, 1000);
    // Never larger than the screen it is seen on: a frame reaching past the screen's edge hides
    // the windows laid out there (the console of a 1280 x 1024 layout on an 800 x 600 screen).
    if (QScreen* screen = frame->screen(); screen && gui().seen)
        frame->resize(frame->size().boundedTo(screen->availableGeometry().size()));
    // A frame no screen shows is laid out but never painted: what reads a window's picture
    // reads its raster, and a dialog, a window of its own, still paints itself.
    if (!gui().seen) frame->setUpdatesEnabled(false);
    gui().frame = frame;
    rebuild_menu_bar();
    frame->show();
    std::vector<std::shared_ptr<Window>> open;
    uint64_t focus = 0;
    {
        std::lock_guard lk(state().mu);
        for (const std::shared_ptr<Window>& w : state().win)
            if (w) open.push_back(w);
        if (const Window* f = window(state().focus)) focus = f->serial;
    }
    std::sort(open.begin(), open.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    for (const std::shared_ptr<Window>& w : open) add_sub(w);
    if (auto [sub, canvas] = find_sub(focus); sub) {
        gui().mdi->setActiveSubWindow(sub);
        canvas->setFocus();
    }
    if (gui().maximized) maximise(frame);
}

// Maximises the frame. Without a window manager a maximise request does nothing: the frame
// takes the screen's room itself.
void maximise(QMainWindow* frame) {
    if (QScreen* screen = frame->screen(); screen && gui().seen)
        frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
}

// Runs fn on the GUI thread and waits for it, after waking the GUI: fn looks at the widgets.
void look_on_gui(const std::function<void()>& fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const auto both = [&fn] {
        wake();
        bring_menus_up_to_date();
        fn();
    };
    if (QThread::currentThread() == app->thread())
        both();
    else
        QMetaObject::invokeMethod(app, both, Qt::BlockingQueuedConnection);
}

} // namespace

namespace detail {

bool gui_running() { return gui().running.load(); }
bool gui_awake() { return gui().awake.load(); }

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

void gui_window_opened(const std::shared_ptr<Window>& w) {
    if (!gui_awake()) return;
    post_to_gui([w] { add_sub(w); });
}

void gui_window_closed(uint64_t serial) {
    if (!gui_awake()) return;
    post_to_gui([serial] {
        auto [sub, canvas] = find_sub(serial);
        if (!sub) return;
        gui().subs.erase(serial);
        if (gui().mdi) gui().mdi->removeSubWindow(sub);
        sub->deleteLater();
    });
}

void gui_window_changed(const std::shared_ptr<Window>& w) {
    if (!gui_awake()) return;
    post_to_gui([w] {
        auto [sub, canvas] = find_sub(w->serial);
        if (sub) apply_geometry(sub, canvas, *w);
    });
}

void gui_focus(uint64_t serial) {
    if (!gui_awake()) return;
    post_to_gui([serial] {
        auto [sub, canvas] = find_sub(serial);
        if (!sub || !gui().mdi) return;
        gui().mdi->setActiveSubWindow(sub);
        sub->raise(); // the window the keys go to is in front, also when it was active already
        canvas->setFocus();
    });
}

void gui_maximize() {
    // Kept before the look at the frame, so that a frame made meanwhile is maximised as well.
    gui().maximized = true;
    if (!gui_awake()) return;
    post_to_gui([] {
        if (gui().frame) maximise(gui().frame);
    });
}

void gui_shell_action(ShellAction action) {
    QMdiArea* mdi = gui().mdi;
    switch (action) {
    case ShellAction::Copy: {
        int unit = front_unit();
        if (unit == 0) {
            std::lock_guard lk(state().mu);
            unit = state().active;
        }
        std::string text;
        QImage picture;
        {
            std::lock_guard lk(state().mu);
            if (Window* w = window(unit)) {
                settle_text(*w);
                picture = w->raster.copy();
                for (std::string line : w->log) {
                    line.erase(line.find_last_not_of(' ') + 1);
                    text += line + '\n';
                }
                // The row below the last line written, where the next would go, is no line.
                while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
                    text.pop_back();
            }
        }
        if (picture.isNull()) return;
        auto* data = new QMimeData;
        data->setImageData(picture);
        if (!text.empty()) data->setText(QString::fromLatin1(text.c_str()));
        QGuiApplication::clipboard()->setMimeData(data);
        break;
    }
    case ShellAction::Paste: {
        std::string keys;
        for (QChar c : QGuiApplication::clipboard()->text()) {
            if (c == QLatin1Char('\r')) continue;
            if (c == QLatin1Char('\n'))
                keys += '\r';
            else if (c.unicode() >= 32 && c.unicode() < 256)
                keys += char(c.unicode());
        }
        if (!keys.empty()) push_key_bytes(keys);
        break;
    }
    case ShellAction::Pause:
    case ShellAction::Resume:
        set_output_paused(action == ShellAction::Pause);
        if (gui().frame)
            gui().frame->setWindowTitle(action == ShellAction::Pause ? "KORVID (paused)"
                                                                     : "KORVID");
        // The items are made again once the pick that called this is done with its menu.
        post_to_gui(rebuild_menu_bar);
        break;
    case ShellAction::Cascade:
        if (mdi) mdi->cascadeSubWindows();
        break;
    case ShellAction::Tile:
        if (mdi) mdi->tileSubWindows();
        break;
    case ShellAction::WindowList:
        break;
    }
}

void gui_menu_changed() {
    if (!gui_awake()) return;
    if (!gui().seen) {
        gui().menu_stale = true;
        return;
    }
    if (gui().menu_posted.exchange(true)) return;
    post_to_gui(rebuild_menu_bar);
}

void gui_reset() {
    gui().awake = false;
    gui().menu_stale = false;
    gui().maximized = false;
    gui().subs.clear();
    delete gui().frame;
    gui().frame = nullptr;
    gui().mdi = nullptr;
}

} // namespace detail

std::optional<WindowView> window_view(int unit) {
    const uint64_t serial = serial_of(unit);
    if (serial == 0 || !gui_running()) return std::nullopt;
    std::optional<WindowView> view;
    const auto look = [&] {
        // The layouts the last changes asked for (scroll bars shown or hidden) are done first.
        QCoreApplication::sendPostedEvents();
        auto [sub, canvas] = find_sub(serial);
        QScrollArea* scroll = sub ? scroll_of(sub) : nullptr;
        if (!scroll) return;
        WindowView v;
        v.picture_width = canvas->fitting() ? canvas->picture_size().width() : canvas->width();
        v.picture_height = canvas->fitting() ? canvas->picture_size().height() : canvas->height();
        const QSize port = scroll->viewport()->size();
        // A picture fitted to its window shows whole.
        v.shown_width = canvas->fitting() ? v.picture_width : std::min(port.width(), v.picture_width);
        v.shown_height =
            canvas->fitting() ? v.picture_height : std::min(port.height(), v.picture_height);
        v.h_scroll = scroll->horizontalScrollBar()->isVisibleTo(scroll);
        v.v_scroll = scroll->verticalScrollBar()->isVisibleTo(scroll);
        const QRect g = sub->geometry();
        v.x = g.x(), v.y = g.y(), v.width = g.width(), v.height = g.height();
        v.in_front = gui().mdi && gui().mdi->activeSubWindow() == sub;
        view = v;
    };
    // Behind the window's own changes, which are queued to the GUI thread before this.
    look_on_gui(look);
    return view;
}

void post_to_gui(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void run_on_gui(const std::function<void()>& fn) {
    before_wait();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !gui_running()) {
        fn();
        return;
    }
    // A dialog is looked at, and so is what it sits on.
    look_on_gui(fn);
}

bool screen_pixels(int& width, int& height) {
    if (!gui().seen.load() || gui().screen_width.load() <= 0) return false;
    width = gui().screen_width.load();
    height = gui().screen_height.load();
    return true;
}

bool on_program_thread() { return std::this_thread::get_id() == gui().program_id; }

bool display_seen() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

[[noreturn]] void stop_program(int code) {
    if (on_program_thread()) throw ProgramStop{code};
    std::exit(code);
}

void beep(int, int) {
    post_to_gui([] { QApplication::beep(); });
}

// Qt hands the parts of a large image conversion or fill to its thread pool and waits for them:
// a pool thread that cannot be started (a limit of memory) leaves its part undone and the
// program waiting for good. The pool's threads are started once, here, and kept; the pool never
// starts another, so its work always has the threads that did start. False when none could.
namespace {
bool keep_pool_threads() {
    static const bool kept = [] {
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(-1);
        pool->setStackSize(512 * 1024);
        const int want = std::clamp(pool->maxThreadCount(), 1, 8);
        // Each waits until all have started, so each has a thread of its own.
        static QSemaphore started, go;
        for (int i = 0; i < want; ++i)
            pool->start([] {
                started.release();
                go.acquire();
            });
        int have = want;
        if (!started.tryAcquire(want, 2000)) have = started.available();
        go.release(want);
        pool->setMaxThreadCount(std::max(have, 1));
        return have > 0;
    }();
    return kept;
}
} // namespace

int run(int argc, char** argv, std::function<int()> program_main) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static bool filtering = false;
    if (!std::exchange(filtering, true)) g_next_handler = qInstallMessageHandler(message_handler);
    static int qt_argc = 0;
    static std::vector<std::string> args;
    static std::vector<char*> qt_argv;
    if (!QApplication::instance()) {
        for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
        if (args.empty()) args.emplace_back("korvid");
        for (std::string& a : args) qt_argv.push_back(a.data());
        qt_argv.push_back(nullptr);
        qt_argc = int(args.size());
        new QApplication(qt_argc, qt_argv.data()); // lives for the rest of the process
    }
    QApplication* app = qApp;
    app->setQuitOnLastWindowClosed(false);

    // Input: the test's script, or KORVID_INPUT, or the user (unless there is no display).
    bool scripted = false;
    std::string script;
    if (gui().test_script) {
        scripted = true;
        script = *gui().test_script;
    } else if (const QByteArray path = qgetenv("KORVID_INPUT"); !path.isEmpty()) {
        scripted = true;
        std::ifstream f(path.toStdString(), std::ios::binary);
        if (!f) std::fprintf(stderr, "KORVID_INPUT: cannot read %s\n", path.constData());
        std::ostringstream text;
        text << f.rdbuf();
        script = text.str();
    }
    const bool headless = !display_seen();
    gui().seen = !headless;
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !headless) {
        gui().screen_width = screen->geometry().width();
        gui().screen_height = screen->geometry().height();
    }
    input_reset(scripted, script, gui().test_interactive || !headless);

    gui().running = true;
    // A run without a display, a script or a test's GUI events is a batch nobody watches: its
    // frame waits until something looks at it (window_view, a dialog, a test's event).
    if (!headless || scripted || gui().test_interactive) wake();

    const std::string snapshots = qEnvironmentVariable("KORVID_SNAPSHOTS").toStdString();
    if (!keep_pool_threads()) {
        const memory::Room room = memory::memory_room();
        std::fprintf(stderr,
                     " ERROR: kvd cannot start the threads it draws with; %s of memory to be had "
                     "(%s). Nothing ran.\n",
                     memory::megabytes(room.bytes).c_str(), room.bound.c_str());
        return 1;
    }
    int result = 0;
    std::atomic<bool> program_done{false};
    const int generation = gui().generation.load();
    std::thread program([&] {
        gui().program_id = std::this_thread::get_id();
        try {
            result = program_main();
        } catch (const ProgramStop& s) {
            result = s.code;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "%s\n", memory::out_of_memory_line("kvd").c_str());
            result = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The program ended on an error: %s\n", e.what());
            result = 1;
        }
        try {
            if (!snapshots.empty() && !save_snapshots(snapshots))
                std::fprintf(stderr, "KORVID_SNAPSHOTS: cannot save the windows into %s\n",
                             snapshots.c_str());
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "KORVID_SNAPSHOTS: no memory to save the windows\n");
        }
        program_done = true;
        // Only this run may end: a quit left queued would end the next run at its start. Where
        // no memory is left to queue it, the GUI's own look for the end quits.
        try {
            post_to_gui([generation] {
                if (gui().generation.load() == generation) QCoreApplication::quit();
            });
        } catch (const std::bad_alloc&) {
        }
    });
    // The queued quit can be consumed by a dialog's own event loop that is ending at the same
    // moment; the GUI then also looks for the program's end itself, so a run always returns.
    QTimer end_watch;
    QObject::connect(&end_watch, &QTimer::timeout, [&program_done] {
        if (program_done) QCoreApplication::quit();
    });
    end_watch.start(50);
    app->exec();
    end_watch.stop();
    program.join();

    gui().running = false;
    ++gui().generation;
    gui().program_id = std::thread::id();
    for (int unit = 1; unit <= kMaxUnit; ++unit) close_window(unit);
    menu_clear();
    gui_reset();
    {
        std::lock_guard lk(state().mu);
        state().gfont_set = false;
        state().gfont_made = false;
    }
    gui().test_script.reset();
    gui().test_interactive = false;
    return result;
}

namespace testing {

void set_script(std::string_view text) { gui().test_script = std::string(text); }

void set_interactive(bool on) { gui().test_interactive = on; }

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

void trigger_menu(int menu, int item) {
    post_to_gui([menu, item] {
        wake();
        bring_menus_up_to_date();
        if (!gui().frame) return;
        const auto tops = gui().frame->menuBar()->actions();
        if (menu < 1 || menu > tops.size() || !tops[menu - 1]->menu()) return;
        emit tops[menu - 1]->menu()->aboutToShow();
        const auto items = tops[menu - 1]->menu()->actions();
        if (item >= 1 && item <= items.size()) items[item - 1]->trigger();
    });
}

std::vector<std::string> shown_menu(int menu) {
    std::vector<std::string> out;
    look_on_gui([&] {
        if (!gui().frame) return;
        const auto tops = gui().frame->menuBar()->actions();
        if (menu < 1 || menu > tops.size() || !tops[menu - 1]->menu()) return;
        QMenu* m = tops[menu - 1]->menu();
        emit m->aboutToShow();
        for (QAction* a : m->actions())
            out.push_back(a->isSeparator() ? std::string() : a->text().toStdString());
    });
    return out;
}

void set_clipboard_text(std::string_view text) {
    const QString t = QString::fromLatin1(text.data(), qsizetype(text.size()));
    run_on_gui([&] { QGuiApplication::clipboard()->setText(t); });
}

std::string clipboard_text() {
    std::string out;
    run_on_gui([&] { out = QGuiApplication::clipboard()->text().toStdString(); });
    return out;
}

} // namespace testing

} // namespace korvid::winshell
