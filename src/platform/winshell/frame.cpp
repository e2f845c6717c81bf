// The frame and the child windows' widgets: made when something looks, laid out as the program
// asks, kept in view, and the window views tests read.
#include "platform/winshell/canvas.hpp"
#include "platform/winshell/gui.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace korvid::winshell {

using namespace detail;

namespace {

// Set while the layer lays a child window out as the program asks (GUI thread).
bool laying_out = false;

void fit_canvas(QMdiSubWindow* sub, Canvas* canvas, bool on);

// Child windows belong to the program: the user cannot close them.
class SubWindow final : public QMdiSubWindow {
  public:
    Canvas* canvas = nullptr;
    QSize laid; // the size the program's layout gave it

  protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
    // Any size but the layout's is the user's (the title bar, a border, maximise, tile,
    // cascade), the first one too: a window laid out before it was shown gets its first resize
    // event only then, without a size before it.
    void resizeEvent(QResizeEvent* e) override {
        QMdiSubWindow::resizeEvent(e);
        if (!laying_out && canvas && e->size() != laid) fit_canvas(this, canvas, true);
        // Once the scroll area inside has taken the new size.
        if (canvas)
            QTimer::singleShot(0, canvas, [c = canvas] {
                c->take_room();
                c->keep_text_row_in_view(true);
            });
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
    // A key that reached the frame, none of the windows having taken it (the keyboard left on
    // the work area or a title bar by a move of the windows), is the program's all the same.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->modifiers() & Qt::AltModifier) {
            QMainWindow::keyPressEvent(e);
            return;
        }
        push_key_event(*e);
        focus_program_window();
    }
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
    if (auto* own = dynamic_cast<SubWindow*>(sub)) own->laid = sub->size();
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

// Maximises the frame. Without a window manager a maximise request does nothing: the frame
// takes the screen's room itself.
void maximise(QMainWindow* frame) {
    if (QScreen* screen = frame->screen(); screen && gui().seen)
        frame->setGeometry(screen->availableGeometry());
    frame->showMaximized();
}

} // namespace

namespace detail {

std::pair<QMdiSubWindow*, Canvas*> find_sub(uint64_t serial) {
    auto it = gui().subs.find(serial);
    return it == gui().subs.end() ? std::pair<QMdiSubWindow*, Canvas*>{nullptr, nullptr}
                                  : it->second;
}

uint64_t serial_of(int unit) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    return w ? w->serial : 0;
}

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

void focus_program_window() {
    uint64_t serial = 0;
    {
        std::lock_guard lk(state().mu);
        if (const Window* f = window(state().focus)) serial = f->serial;
    }
    auto [sub, canvas] = find_sub(serial);
    if (!sub || !gui().mdi) return;
    gui().mdi->setActiveSubWindow(sub);
    sub->raise();
    canvas->setFocus();
}

void cascade_windows() {
    QMdiArea* mdi = gui().mdi;
    if (!mdi) return;
    std::vector<QMdiSubWindow*> subs;
    for (const auto& entry : open_windows())
        if (entry.second->isVisible() && !entry.second->isMinimized()) subs.push_back(entry.second);
    if (subs.empty()) return;
    const QSize area = mdi->viewport()->size();
    const int n = int(subs.size());
    // A title bar's height apart, or closer where that would leave the windows less than half
    // the area.
    int step = std::max(8, subs.front()->contentsMargins().top());
    if (n > 1)
        step = std::min(step, std::max(2, std::min(area.width(), area.height()) / (2 * (n - 1))));
    const QSize size(std::max(area.width() / 2, area.width() - step * (n - 1)),
                     std::max(area.height() / 2, area.height() - step * (n - 1)));
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs[size_t(i)];
        if (sub->isMaximized()) sub->showNormal();
        sub->setGeometry(QRect(QPoint(i * step, i * step), size));
        sub->raise();
    }
}

void gui_maximize() {
    // Kept before the look at the frame, so that a frame made meanwhile is maximised as well.
    gui().maximized = true;
    if (!gui_awake()) return;
    post_to_gui([] {
        if (gui().frame) maximise(gui().frame);
    });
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
        v.shown_width =
            canvas->fitting() ? v.picture_width : std::min(port.width(), v.picture_width);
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

} // namespace korvid::winshell
