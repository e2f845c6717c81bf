// The Page Jumper: a list of the pages laid over the active page's editor, to go to another page
// from the keyboard.
#pragma once

#include "help-authoring/project/program_state.hpp"

class QEvent;
class QListWidget;
class QObject;

namespace korvid::quendel {

class WindowPort;

class PageJumper {
  public:
    PageJumper(WindowPort& w, ProgramState& st) : w_(w), st_(st) {}

    // Makes the list (hidden) on the main window; until then the jumper does nothing.
    void build();
    // The list's colours from the program options: owner-drawn, or a standard list.
    void applyLook();
    void toggle();
    void close();
    bool isVisible() const;
    // Esc: hides the list and gives the editor the focus; false when the list was not shown.
    bool escape();
    // The list's rows again from the pages, the active page's row current.
    void refill();
    // The list keeps the active editor's height when the window's size changes.
    void fitEditor();
    // The list's own keys, focus and clicks; true when the event was used up.
    bool filter(QObject* o, QEvent* e);
    QListWidget* list() const { return list_; }

  private:
    void choose(bool leftButton);

    WindowPort& w_;
    ProgramState& st_;
    QListWidget* list_ = nullptr;
};

} // namespace korvid::quendel
