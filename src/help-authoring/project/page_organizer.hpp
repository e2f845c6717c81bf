// The Page Organizer: the contents list editor (headings, levels, order) without its window.
#pragma once

#include "help-authoring/project/project_model.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

struct ProgramState;

struct OrganizerButtons {
    bool up = false, down = false, right = false, left = false;
};

// One opening of the dialog over the project's contents list (st.project.organizer). The
// window shows `items()` with `displayString`, mirrors `selected` and `focused`, and calls the
// handlers; a handler answering true closes the dialog with result OK.
class PageOrganizer {
  public:
    explicit PageOrganizer(ProgramState& st);

    std::vector<bool> selected; // parallel to the items
    int focused = -1;
    bool pagesToMove = false;
    bool modifiedAtOpening = false;
    std::vector<OrganizerItem> huskItems; // the items as they were at opening

    // Provided elsewhere: moves the pages into the list's order and renumbers their topic ids.
    std::function<void(ProgramState&)> movePages;
    // Provided elsewhere: the front page preview.
    std::function<void(ProgramState&)> previewFrontPage;

    std::vector<OrganizerItem>& items();
    static std::string displayString(const OrganizerItem& item);
    int selectedCount() const;

    // The main window's command up to showing: refreshes the list from the pages and keeps a
    // copy for Cancel; selects the active page's item when `selectActivePage`.
    void open(bool selectActivePage);
    // The list is shown: the focused item (the first when none) becomes selected.
    void show();
    OrganizerButtons updateButtons() const;

    void editHeader();
    void insertHeading();
    void deleteHeadings();
    void moveRight();
    void moveLeft();
    void moveUp();
    void moveDown();
    void sortAlpha();
    void previewButton();
    void help();
    bool ok();
    bool goToPage();
    // Cancel or Esc; with Shift the dialog stays open (false).
    bool cancel(bool shift);
    // Restores the list and the modified flag of the opening.
    void cancelChanges();

  private:
    ProgramState& st_;
    void event(const std::string& line);
    void insertItem(int at, const OrganizerItem& item);
    void eraseItem(int at);
    void swapItems(int a, int b);
    void keepChanges(const char* moving, const char* notMoving);
};

} // namespace korvid::quendel
