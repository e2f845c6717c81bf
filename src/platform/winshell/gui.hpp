// The GUI thread's side of the shell, shared by its files: what the frame holds, and the calls by
// which the entry, the child windows' widgets, the menu bar and the shell's actions reach each
// other. Everything here is for the GUI thread unless its comment says otherwise.
#pragma once

#include "platform/winshell/shell_state.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class QMainWindow;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;

namespace korvid::winshell::detail {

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

// Any thread.
Gui& gui();

// Runs fn on the GUI thread and waits for it, after waking the GUI: fn looks at the widgets.
// Any thread.
void look_on_gui(const std::function<void()>& fn);

// The widgets of the child window with this serial, or nulls.
std::pair<QMdiSubWindow*, Canvas*> find_sub(uint64_t serial);

// The serial of the window on a unit, or 0. Any thread.
uint64_t serial_of(int unit);

// The open windows in the order they were opened, with their units.
std::vector<std::pair<int, QMdiSubWindow*>> open_windows();

// Makes the frame and the widgets of the windows open now (once a run).
void wake();

// The window the program gives the keys to (its focus) takes the keyboard again, in front: after
// a window command of the menus (tile, cascade, the window list), whose menu and window moves
// leave the keys elsewhere. GUI thread.
void focus_program_window();
// A key event as the program reads it, from whichever widget of the frame it reached.
void push_key_event(const QKeyEvent& e);
// Lays the windows out overlapping from the top-left corner of the work area, each a title
// bar's height below and right of the one before, all of one size that reaches the far corner.
void cascade_windows();

void rebuild_menu_bar();
void bring_menus_up_to_date();

} // namespace korvid::winshell::detail
