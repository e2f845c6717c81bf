// What the main window's commands and editor features are given of the window: beside what the
// dialogs get (the pages' controls), the active page's editor, the menu items by caption, the
// status bar's panels, the paste check and the window's redraw from the page model. The main window
// implements it; the commands never include it.
#pragma once

#include "help-authoring/windows/page_host.hpp"

#include <vector>

class QAction;
class QLabel;
class QString;

namespace korvid::quendel {

class WindowPort : public PageHost {
  public:
    // The editor of the active page; null while there are no pages.
    virtual QPlainTextEdit* activeMemo() const = 0;
    // The menu item with this caption (null when none has it), and every item of the menus.
    virtual QAction* findAction(const QString& caption) const = 0;
    virtual const std::vector<QAction*>& menuActions() const = 0;
    // Rebuilds the tabs, title and lists from the page model.
    virtual void rebuildFromModel() = 0;
    virtual void updateGoToPageMenu() = 0;
    // Makes page `i` active without taking it as the user's page change (no event line, no
    // focus moved).
    virtual void showPageQuietly(int i) = 0;
    // Ticks page `i` in the Go To Page menu.
    virtual void markPageInGoToMenu(int i) = 0;
    // True while the window rebuilds its controls from the model: their changes are not edits.
    virtual bool rebuilding() const = 0;
    // Panel `i` of the status bar (0 to 3).
    virtual QLabel* statusPanel(int i) const = 0;
    // False when a paste of `text` would bring characters the project file cannot hold (the
    // user has been told).
    virtual bool pasteAllowed(const QString& text) = 0;

  protected:
    ~WindowPort() = default;
};

} // namespace korvid::quendel
