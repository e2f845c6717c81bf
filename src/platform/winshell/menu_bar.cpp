// The menu bar the frame shows, made on the GUI thread from the program's menus, with the Window
// menu's list of the open windows.
#include "platform/winshell/gui.hpp"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace korvid::winshell {

using namespace detail;

namespace {

// The window list of the Window menu, made afresh each time the menu opens: one item a window,
// numbered, with its title.
void fill_window_list(QMenu* menu, QAction* marker) {
    // This copy of the action list keeps its indexes while items are taken out of the menu below,
    // so the loop can go on counting through it.
    const QList<QAction*> all = menu->actions();
    for (qsizetype i = all.indexOf(marker) + 1; i < all.size(); ++i) {
        // The windows' items stand in one run right after the marker and carry the property; the
        // first action without it belongs to the program's own menu and ends the clearing.
        if (!all[i]->property("korvid_window").isValid()) break;
        menu->removeAction(all[i]);
        all[i]->deleteLater();
    }
    QAction* before = nullptr;
    const QList<QAction*> rest = menu->actions();
    const qsizetype at = rest.indexOf(marker) + 1;
    // When the marker is last, before stays null and insertAction appends; otherwise the new items
    // go in ahead of the program's item that follows the list.
    if (at < rest.size()) before = rest[at];
    int n = 0;
    for (const auto& entry : open_windows()) {
        QMdiSubWindow* sub = entry.second; // named apart: a lambda below takes it
        const int unit = entry.first;
        const QString title = sub->windowTitle().trimmed();
        // The third window with unit 7 and a blank title becomes "&3 window 7", with 3 as its
        // access key.
        auto* a = new QAction(QString("&%1 %2").arg(++n).arg(
                                  title.isEmpty() ? QString("window %1").arg(unit) : title),
                              menu);
        a->setProperty("korvid_window", unit);
        a->setCheckable(true);
        a->setChecked(gui().mdi->activeSubWindow() == sub);
        QObject::connect(a, &QAction::triggered, [sub] {
            // The window may be gone by the time the item is picked; the pointer is only compared
            // with the list until it is known to be there.
            if (!gui().mdi || !gui().mdi->subWindowList().contains(sub)) return;
            sub->showNormal();
            gui().mdi->setActiveSubWindow(sub);
            // The keys stay the program's, the window picked in front of the others.
            const auto front = [sub] {
                focus_program_window();
                if (gui().mdi && gui().mdi->subWindowList().contains(sub)) sub->raise();
            };
            front();
            post_to_gui(front);
        });
        menu->insertAction(before, a);
    }
}

} // namespace

namespace detail {

void rebuild_menu_bar() {
    // Both flags are cleared before the snapshot is taken: a change that comes during the rebuild
    // then posts another one. Cleared at the end, they would swallow a change the snapshot had
    // missed.
    gui().menu_posted.store(false);
    gui().menu_stale.store(false);
    if (!gui().frame) return;
    QMenuBar* mb = gui().frame->menuBar();
    mb->clear();
    // Read once for the whole bar, so that of Pause and Resume at most one is enabled.
    const bool paused = output_paused();
    for (const MenuView& m : menu_snapshot()) {
        QMenu* menu = mb->addMenu(QString::fromLatin1(m.text.c_str()));
        menu->setEnabled(m.enabled);
        for (const MenuItemView& i : m.items) {
            if (i.text.empty()) {
                menu->addSeparator();
                continue;
            }
            // The item's own text is not shown; a separator takes its place and marks where
            // fill_window_list puts the windows.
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
            // Only a checked item is checkable, so clicking an unchecked one sets no mark by
            // itself; the mark appears when a rebuild finds checked set.
            a->setCheckable(i.checked);
            a->setChecked(i.checked);
            // Copied because i refers into the snapshot, which is gone after the loop, while the
            // connection lives on.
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

// Changes are gathered: while a rebuild is posted and has not begun, further ones post nothing, so
// ten quick changes can cost one rebuild. Before the window has been seen, the bar is only marked
// stale, for bring_menus_up_to_date to rebuild later.
void gui_menu_changed() {
    if (!gui_awake()) return;
    if (!gui().seen) {
        gui().menu_stale = true;
        return;
    }
    if (gui().menu_posted.exchange(true)) return;
    post_to_gui(rebuild_menu_bar);
}

} // namespace detail

namespace testing {

// Positions count from 1 over the actions shown, separators and listed windows included: after one
// item and the window list's marker at 2, the first window is 3.
void trigger_menu(int menu, int item) {
    post_to_gui([menu, item] {
        wake();
        bring_menus_up_to_date();
        if (!gui().frame) return;
        const auto tops = gui().frame->menuBar()->actions();
        if (menu < 1 || menu > tops.size() || !tops[menu - 1]->menu()) return;
        // The menu is not really opened here, so the signal is sent by hand to fill the window
        // list before positions are counted.
        emit tops[menu - 1]->menu()->aboutToShow();
        const auto items = tops[menu - 1]->menu()->actions();
        if (item >= 1 && item <= items.size()) items[item - 1]->trigger();
    });
}

// A separator gives an empty string, and a missing frame or menu an empty list. The lambda writes
// to out by reference, so look_on_gui must not return before it has run.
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

} // namespace testing

} // namespace korvid::winshell
