// The places of the windows, menus and texts on the screen, kept in a file for the tests on a
// real display (KORVID_PLACES).
#include "platform/winshell/places_report.hpp"

#include "platform/winshell/canvas.hpp"
#include "platform/winshell/gui.hpp"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace korvid::winshell {

using namespace detail;

namespace {

// Builds a plain-text snapshot of the shell's visible widgets and rewrites a file whenever that
// text changes. A timer on the GUI thread calls report(), which walks the top-level widgets and
// lets add_menu and add_subs append lines to one shared list. Widget-local rectangles go through
// on_screen first, so all the places share screen coordinates. The last snapshot is kept between
// ticks and compared as a whole.
QString rect_text(const QRect& r) {
    return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Only the corner is mapped and the size is kept: a 50 x 20 rectangle at (10, 5) in a widget whose
// origin is at (100, 200) becomes 110 205 50 20.
QRect on_screen(const QWidget* w, const QRect& r) {
    return QRect(w->mapToGlobal(r.topLeft()), r.size());
}

// What follows the bar on a line: a text of one line.
QString plain(QString s) {
    // A line break inside a title would otherwise start a false line in the report.
    s.replace('\n', ' ');
    s.replace('\r', ' ');
    return s;
}

QString name_of(const QObject* o) {
    const QString n = o->objectName();
    // The dash holds the field's place, so an unnamed widget doesn't shift the space-separated
    // fields after it.
    return n.isEmpty() ? QString("-") : n;
}

const char* role_name(TextRole r) {
    switch (r) {
    case TextRole::Label:
        return "label";
    case TextRole::Caption:
        return "caption";
    case TextRole::Plain:
        break;
    }
    return "plain";
}

void add_menu(QStringList& out, const QMenu* m) {
    // A shown menu is a window of its own, so its geometry is in screen pixels already; the item
    // rectangles below are the menu's own and need on_screen.
    out << QString("menu %1 %2 | %3")
               .arg(rect_text(m->geometry()), name_of(m), plain(m->title()));
    for (QAction* a : m->actions()) {
        if (!a->isVisible()) continue;
        const QRect g = m->actionGeometry(a);
        if (g.isEmpty()) continue;
        const char* kind = a->isSeparator() ? "s" : a->menu() ? "m" : "a";
        // Free text goes in with the last arg call: arg fills the lowest marker left, so a "%1"
        // inside a text put in earlier would be taken for one.
        out << QString("item %1 %2 %3 %4 | %5")
                   .arg(rect_text(on_screen(m, g)))
                   .arg(a->isEnabled() ? 1 : 0)
                   .arg(m->activeAction() == a ? 1 : 0)
                   .arg(kind, plain(a->text()));
    }
}

void add_subs(QStringList& out, QMdiArea* mdi) {
    // The area is null when the main window's central widget is of another class.
    if (!mdi || !mdi->isVisible()) return;
    out << QString("area %1").arg(rect_text(on_screen(mdi->viewport(), mdi->viewport()->rect())));
    for (QMdiSubWindow* sub : mdi->subWindowList(QMdiArea::StackingOrder)) {
        if (!sub->isVisible()) continue;
        Canvas* canvas = nullptr;
        // A child window without an entry keeps a null canvas; its line then repeats the viewport
        // as the canvas rectangle and gives 0 for unit, picture state and cell height.
        for (const auto& [serial, entry] : gui().subs)
            if (entry.first == sub) canvas = entry.second;
        const auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
        const QWidget* port = scroll ? scroll->viewport() : sub->widget();
        const QRect view = port ? on_screen(port, port->rect()) : QRect();
        const QRect drawn = canvas ? on_screen(canvas, canvas->rect()) : view;
        const QColor blank = port ? port->palette().color(port->backgroundRole()) : QColor();
        out << QString("sub %1 %2 %3 %4 %5 %6 %7 %8 | %9")
                   .arg(rect_text(on_screen(sub, sub->rect())), rect_text(view), rect_text(drawn))
                   .arg(blank.rgb() & 0xffffff, 6, 16, QChar('0'))
                   .arg(mdi->activeSubWindow() == sub ? 1 : 0)
                   .arg(canvas ? canvas->unit() : 0)
                   .arg(canvas && canvas->is_picture() ? (canvas->fitting() ? 2 : 1) : 0)
                   .arg(canvas ? canvas->cell_height() : 0)
                   .arg(plain(sub->windowTitle()));
        if (!canvas || !canvas->fitting()) continue;
        for (const auto& [box, role] : canvas->drawn_texts())
            if (!box.isEmpty())
                out << QString("text %1 %2 %3")
                       .arg(canvas->unit())
                       .arg(rect_text(on_screen(canvas, box)), role_name(role));
    }
}

QString report() {
    QStringList out;
    if (gui().running) {
        const char* wait = "none";
        uint64_t prompts = 0;
        // The call also fills prompts, which the wait line below reads.
        switch (input_wait(&prompts)) {
        case InputWait::Prompt:
            wait = "prompt";
            break;
        case InputWait::Key:
            wait = "key";
            break;
        case InputWait::Mouse:
            wait = "mouse";
            break;
        case InputWait::None:
            break;
        }
        out << QString("wait %1 %2").arg(wait).arg(prompts);
    }
    if (const QWidget* f = QApplication::focusWidget())
        out << QString("focus %1 %2").arg(f->metaObject()->className(), name_of(f));
    const QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (const auto* m = qobject_cast<const QMenu*>(top)) {
            // Menus on show are top-level widgets too; without the continue they would get a top
            // line as well.
            add_menu(out, m);
            continue;
        }
        out << QString("top %1 %2 %3 %4 %5 | %6")
                   .arg(rect_text(top->geometry()))
                   .arg(top->isActiveWindow() ? 1 : 0)
                   .arg(top == modal ? 1 : 0)
                   .arg(top->metaObject()->className(), name_of(top), plain(top->windowTitle()));
        if (auto* main = qobject_cast<QMainWindow*>(top)) {
            // menuWidget is asked first because menuBar() creates a bar where there is none, and a
            // report must not change the window.
            if (QMenuBar* bar = main->menuWidget() ? main->menuBar() : nullptr)
                for (QAction* a : bar->actions()) {
                    const QRect g = bar->actionGeometry(a);
                    if (!a->isVisible() || g.isEmpty()) continue;
                    out << QString("bar %1 %2 | %3")
                               .arg(rect_text(on_screen(bar, g)))
                               .arg(a->isEnabled() ? 1 : 0)
                               .arg(plain(a->text()));
                }
            add_subs(out, qobject_cast<QMdiArea*>(main->centralWidget()));
        }
    }
    // Even an empty list gives one line end, which differs from the empty initial snapshot, so the
    // first tick goes on to write.
    return out.join('\n') + '\n';
}

} // namespace

void report_places_when_asked() {
    static bool started = false;
    const QString path = qEnvironmentVariable("KORVID_PLACES");
    // started is set only past this test, so a call made before the application exists can be
    // repeated later, while a second successful one adds no second timer.
    if (started || path.isEmpty() || !qApp) return;
    started = true;
    auto* timer = new QTimer(qApp);
    // Shared, because the lambda's own captures are const and the text must outlive each tick.
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, qApp, [path, last] {
        const QString now = report();
        if (now == *last) return;
        *last = now;
        // The part file lies beside the target, so the rename stays within one file system.
        const QString part = path + ".part";
        QFile f(part);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        f.write(now.toUtf8());
        f.close();
        // Put in place at once: a reader sees the old places or the new, never part of them.
        (void)std::rename(part.toLocal8Bit().constData(), path.toLocal8Bit().constData());
    });
    timer->start(100);
}

} // namespace korvid::winshell
