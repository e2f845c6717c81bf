// The Page Organizer: the contents list editor (headings, levels, order) without its window.
#include "help-authoring/project/page_organizer.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/page_reordering.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"

#include <algorithm>

namespace korvid::quendel {

namespace {
// A heading needs both marks, kind 2 and page index -1. The loops in open() go by the kind alone.
bool isHeading(const OrganizerItem& it) { return it.kind == 2 && it.pageIndex == -1; }
std::string n2s(long long n) { return std::to_string(n); }
} // namespace

// The selection gets one flag per item at once, so handlers that index `selected` by item position
// have a matching vector even before open(). The qualified name is needed because the member
// `movePages` hides the free function of the same name.
PageOrganizer::PageOrganizer(ProgramState& st) : st_(st) {
    selected.assign(items().size(), false);
    movePages = &quendel::movePages;
}

// Hands out the project's own list, not a copy: each edit changes the project at once, and Cancel
// has to put the old items back from `huskItems`.
std::vector<OrganizerItem>& PageOrganizer::items() { return st_.project.organizer; }

void PageOrganizer::event(const std::string& line) { st_.event(line); }

// Page indexes count from 0 but are shown from 1: a page item with index 0 and text "Intro" reads
// "Pg 1 Intro". Other kinds show their text alone.
std::string PageOrganizer::displayString(const OrganizerItem& it) {
    if (it.kind == 0 || it.kind == 1) return "Pg " + n2s(it.pageIndex + 1) + " " + it.text;
    return it.text;
}

int PageOrganizer::selectedCount() const {
    return int(std::count(selected.begin(), selected.end(), true));
}

// Items and selection flags must change together, or the flags after `at` would belong to the
// wrong items. `at` may equal the list's size, which appends. The new item starts unselected and
// `focused` is left to the caller.
void PageOrganizer::insertItem(int at, const OrganizerItem& item) {
    items().insert(items().begin() + at, item);
    selected.insert(selected.begin() + at, false);
}

// The counterpart of insertItem; `focused` may point past the end afterwards, so callers must
// bring it back into range.
void PageOrganizer::eraseItem(int at) {
    items().erase(items().begin() + at);
    selected.erase(selected.begin() + at);
}

void PageOrganizer::swapItems(int a, int b) {
    std::swap(items()[size_t(a)], items()[size_t(b)]);
    // The flag travels with its item, so a moved item stays selected. The elements of a
    // vector<bool> are proxies, not bools, hence its own swap function.
    selected.swap(selected[size_t(a)], selected[size_t(b)]);
}

void PageOrganizer::open(bool selectActivePage) {
    HelpProject& p = st_.project;
    pagesToMove = false;
    event("Page Organizer - step 3");
    event("Page Organizer - step 4");
    event("Page Organizer - step 5");
    if (int(items().size()) < p.pageCount()) {
        // The list has lost track of the pages: it is rebuilt from them, and that is said, as
        // its headings and levels are gone.
        const std::string why = "Number of items in Page Organizer less than number of pages in "
                                "editor.";
        event("Page Organizer - step 6");
        event("Page Organizer cleared because: " + why);
        st_.currentRoutine = "procedure TForm1.mnuToolsPageOrganizerClick(Sender: TObject); [0]";
        st_.globalErrorHandler(why);
        p.addExistingPages(st_.eventList);
    }
    event("Page Organizer - step 7");
    // Must come after the possible rebuild, which can change the list's length.
    selected.assign(items().size(), false);
    for (size_t k = 0; k < items().size(); ++k) {
        OrganizerItem& it = items()[k];
        event("Page Organizer - item # " + n2s(long(k)) + " - step 8A Items.object found");
        event("Page Organizer - item # " + n2s(long(k)) + " - step 8B Items.object accessed");
        if (it.kind == 2) {
            event("Page Organizer - item # " + n2s(long(k)) + " - step 8D This is a heading");
            continue;
        }
        event("Page Organizer - item # " + n2s(long(k)) + " - step 8C This is a page");
        // Headers may have been edited in the pages since the list was last shown, so the page's
        // text wins. An item whose index fits no page keeps the text it has.
        if (it.pageIndex >= 0 && it.pageIndex < p.pageCount())
            it.text = p.pages[size_t(it.pageIndex)].header;
    }
    event("Page Organizer - step 9");
    // Taken after the rebuild and the header refresh, so Cancel returns to the list as the user
    // first saw it, not to the one from before open().
    huskItems = items();
    // The focus can be left from an earlier, longer list; -1 means that no item has it.
    if (focused >= int(items().size())) focused = -1;
    if (selectActivePage)
        for (size_t i = 0; i < items().size(); ++i)
            if (items()[i].kind != 2 && items()[i].pageIndex == p.activePage) {
                focused = int(i);
                selected[i] = true;
                break;
            }
    modifiedAtOpening = p.projectModified;
    event("Page Organizer - step 10");
}

// Relies on open() having brought `focused` below the list's size. Items that are already selected
// stay so.
void PageOrganizer::show() {
    if (items().empty()) return;
    if (focused < 0) focused = 0;
    selected[size_t(focused)] = true;
}

// Up and down follow the focused item, not the selection. With three items and the focus on 0, up
// is off and down is on; with a single focused item both are off, and an empty list turns all four
// off.
OrganizerButtons PageOrganizer::updateButtons() const {
    OrganizerButtons b;
    const int n = int(st_.project.organizer.size());
    if (n == 0) return b;
    b.up = focused != 0;
    b.down = focused != n - 1;
    b.right = b.left = true;
    return b;
}

void PageOrganizer::editHeader() {
    if (focused < 0 || focused >= int(items().size())) return;
    OrganizerItem& it = items()[size_t(focused)];
    event("(Page Organizer) Header #" + n2s(it.pageIndex + 1) + " edited");
    std::string answer = it.text;
    if (st_.ui.inputText && !st_.ui.inputText(" Edit header", "Enter new header:", answer))
        answer = it.text; // cancel gives the default back
    // An empty answer changes nothing. The page's header is cut to kMaxHeader, while the item
    // keeps the whole answer until open() copies the header back.
    if (!answer.empty()) {
        const bool page = it.kind == 0 || it.kind == 1;
        if (page && it.pageIndex >= 0 && it.pageIndex < st_.project.pageCount()) {
            st_.project.pages[size_t(it.pageIndex)].header = answer.substr(0, kMaxHeader);
            st_.pagesChanged();
        }
        it.text = answer;
        st_.project.projectModified = true;
    }
    selected[size_t(focused)] = true;
}

void PageOrganizer::insertHeading() {
    if (items().empty()) return;
    const std::string shown = focused >= 0 && focused < int(items().size())
                                  ? displayString(items()[size_t(focused)])
                                  : "";
    event("(Page Organizer) Adding a heading above item #" + n2s(focused + 1) + " (" + shown + ")");
    st_.project.projectModified = true;
    if (focused < 0 || focused >= int(items().size())) focused = 0;
    OrganizerItem h;
    h.text = "New Heading";
    h.pageIndex = -1;
    h.kind = 2;
    h.level = 0;
    // With a selection the heading takes the focused place and pushes that item down: with the
    // focus on 2, the heading lands at 2 and the old item at 3, losing its selection to the
    // heading. Without a selection the heading goes to the end of the list and the focus index
    // stays.
    if (selectedCount() > 0) {
        insertItem(focused, h);
        selected[size_t(focused) + 1] = false;
        selected[size_t(focused)] = true;
    } else {
        selected[size_t(focused)] = false;
        insertItem(int(items().size()), h);
        selected.back() = true;
    }
}

void PageOrganizer::deleteHeadings() {
    st_.project.projectModified = true;
    if (focused < 0 || focused >= int(items().size())) return;
    event("Starting deletion of items in Page Organizer - " + n2s(selectedCount()) +
          " items selected");
    bool refused = false;
    // Runs from the end so that an erased item does not shift the positions still to be visited,
    // and the logged numbers are those from before the deletion.
    for (int i = int(items().size()) - 1; i >= 0; --i) {
        if (!selected[size_t(i)]) continue;
        if (isHeading(items()[size_t(i)])) {
            eraseItem(i);
            event("(Page Organizer) Deleting heading (item #" + n2s(i + 1) + ")");
        } else if (!refused) {
            // One message covers all selected pages; they stay in the list and stay selected.
            refused = true;
            event("(Page Organizer) Attempted to delete non-heading");
            st_.message("    Only headings can be deleted.    ", "", MsgIcon::Information);
        }
    }
    // The focus keeps its position, now held by a following item, or drops to the new last one. An
    // emptied list gives -1, and then nothing is selected.
    if (focused >= int(items().size())) focused = int(items().size()) - 1;
    if (focused >= 0) selected[size_t(focused)] = true;
    event("Finished deletion of items in Page Organizer");
}

// Only the indentation changes, not the order, so `pagesToMove` is left alone.
void PageOrganizer::moveRight() {
    if (focused < 0) return;
    st_.project.projectModified = true;
    for (size_t i = 0; i < items().size(); ++i)
        if (selected[i]) ++items()[i].level;
    event("Moved " + n2s(selectedCount()) + " items to the right");
}

void PageOrganizer::moveLeft() {
    if (focused < 0) return;
    st_.project.projectModified = true;
    // The move is all or nothing: one selected item at level 0 stops it for the others, which
    // keeps their relative indentation. Selected levels 1 and 2 become 0 and 1, but 0 and 1 stay
    // as they are.
    for (size_t i = 0; i < items().size(); ++i)
        if (selected[i] && items()[i].level == 0) {
            event(n2s(selectedCount()) +
                  " items attempted moved to the left, but was at the left edge already");
            return;
        }
    for (size_t i = 0; i < items().size(); ++i)
        if (selected[i]) --items()[i].level;
    event("Moved " + n2s(selectedCount()) + " items to the left");
}

// A selected first item blocks the whole move, so a selected block never closes up against the top
// edge.
void PageOrganizer::moveUp() {
    if (items().empty() || selected[0] || focused < 0) return;
    pagesToMove = true;
    // Going from the top down, the item above a selected one is always unselected by the time of
    // the swap, so neighbours move as a block: with 2 and 3 selected, 2 goes to 1, then 3 to 2.
    // The other direction would swap the two with each other and tear the block apart.
    for (int i = 1; i < int(items().size()); ++i)
        if (selected[size_t(i)]) swapItems(i, i - 1);
    focused = std::max(0, focused - 1);
    event("Moved " + n2s(selectedCount()) + " items up");
    st_.processMessages();
}

void PageOrganizer::moveDown() {
    if (items().empty() || selected.back()) return;
    pagesToMove = true;
    const int last = int(items().size()) - 1;
    // The mirror of moveUp: it runs from the bottom so that the place below each selected item is
    // free of selected ones.
    for (int i = last - 1; i >= 0; --i)
        if (selected[size_t(i)]) swapItems(i, i + 1);
    focused = std::min(last, focused + 1);
    event("Moved " + n2s(selectedCount()) + " items down");
    st_.processMessages();
}

// Sorts the selected pages among the places they already hold; unselected items and headings do
// not move. If places 1, 2 and 3 hold "pear", a heading and "apple", the result is "apple", the
// heading, "pear".
void PageOrganizer::sortAlpha() {
    if (items().empty() || selectedCount() == 0) return;
    event("Clicked Sort button in Page Organizer - " + n2s(selectedCount()) +
          " items are selected");
    std::vector<size_t> places;
    std::vector<std::pair<std::string, OrganizerItem>> keyed;
    for (size_t i = 0; i < items().size(); ++i) {
        if (!selected[i]) continue;
        const OrganizerItem& it = items()[i];
        if (isHeading(it)) {
            selected[i] = false;
            continue;
        }
        places.push_back(i);
        // Page index, kind and level follow the text to settle equal headers. They compare as
        // text, so of two equal headers index 10 comes before index 9.
        keyed.push_back({lowerAZ(it.text + "###" + n2s(it.pageIndex) + "###" + n2s(it.kind) +
                                 "###" + n2s(it.level)),
                         it});
    }
    if (keyed.empty()) return;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // `places` is in ascending order, so the k-th smallest key goes to the k-th place. Whole items
    // are written back, so each page takes its level along.
    for (size_t k = 0; k < places.size(); ++k) items()[places[k]] = keyed[k].second;
    pagesToMove = true;
    event("Finished sorting items in Page Organizer");
}

void PageOrganizer::previewButton() {
    event("Clicking 'Preview Front Page' in Page Organizer");
    if (previewFrontPage) previewFrontPage(st_);
}

void PageOrganizer::help() { openProgramHelp(st_, 34, true); }

// The reordering handlers change only the list; the pages themselves follow here. `pagesToMove`
// has to mark the project as modified first, so that the status panel shows it, and is cleared at
// the end so that a later call does not move the pages again.
void PageOrganizer::keepChanges(const char* moving, const char* notMoving) {
    if (pagesToMove) st_.project.projectModified = true;
    if (st_.project.projectModified) st_.status(3, "Modified");
    if (pagesToMove) {
        event(moving);
        if (movePages) movePages(st_);
        event("Finished moving pages");
    } else {
        event(notMoving);
    }
    pagesToMove = false;
}

bool PageOrganizer::ok() {
    keepChanges("Clicked OK button in Page Organizer - pages will now be moved",
                "Clicked OK button in Page Organizer - no pages to move");
    return true;
}

bool PageOrganizer::goToPage() {
    if (focused < 0 || focused >= int(items().size()) || isHeading(items()[size_t(focused)]))
        return false;
    keepChanges("Double-clicked item in Page Organizer - pages will now be moved before jumping "
                "to the clicked page",
                "Double-clicked item in Page Organizer - no pages to move");
    st_.processMessages();
    // Read only after keepChanges(), as moving the pages into the list's order can give the item
    // another page index.
    const int page = items()[size_t(focused)].pageIndex;
    if (page >= 0 && page < st_.project.pageCount()) {
        st_.project.activePage = page;
        st_.pagesChanged();
        st_.showPageCharacters();
    }
    return true;
}

bool PageOrganizer::cancel(bool shift) {
    event(shift ? "Shift + Clicked Cancel button in Page Organizer - changes will now be "
                  "cancelled without closing the window"
                : "Clicked Cancel button in Page Organizer - changes will now be cancelled and "
                  "window closed");
    cancelChanges();
    event("Finished cancelling changes in Page Organzier");
    return !shift;
}

// Brings the list to its old length first, through insertItem and eraseItem so that the selection
// flags keep pace, then overwrites every item from the copy. With 5 items at opening and 2
// headings added at the top, the last 2 of 7 are dropped and all 5 places rewritten, so it does
// not matter where the additions were. Flags stay with their positions, not with the items.
void PageOrganizer::cancelChanges() {
    const size_t h = huskItems.size();
    while (items().size() > h) {
        eraseItem(int(items().size()) - 1);
        event("(Cancelling changes in PO) Removing added item");
    }
    while (items().size() < h) {
        // The current size is also the index of the next item to take from the copy.
        insertItem(int(items().size()), huskItems[items().size()]);
        event("(Cancelling changes in PO) Recreating deleted item");
    }
    event("(Cancelling changes in PO) Checking headers, page numbers, indentation");
    for (size_t i = 0; i < h; ++i) items()[i] = huskItems[i];
    // An empty list leaves the focus at -1.
    if (focused >= int(items().size())) focused = int(items().size()) - 1;
    pagesToMove = false;
    st_.project.projectModified = modifiedAtOpening;
    // The panel's "Modified" is cleared only if the project was unmodified at opening; earlier
    // changes still count.
    if (!modifiedAtOpening) st_.status(3, "");
}

} // namespace korvid::quendel
