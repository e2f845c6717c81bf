// The hit list: searches of every page (occurrences, links to a page or target, odd topic ids)
// and the list state they fill, kept free of windows so the window only draws it.
#pragma once

#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/project/program_state.hpp"

#include <functional>
#include <string>
#include <vector>

namespace korvid::quendel {

// One row: caption (page header), page number (index + 1), line of the hit's end, 0-based
// start in the page text and length.
struct HitRow {
    std::string caption;
    int page = 0, line = 0, start = 0, length = 0;
};

// The window's record of the last searched words.
struct GlSearchWords {
    std::string lastOccurrenceText, lastTargetName, lastTargetSearch, helpIndexWord;
};

// Starts of the non-overlapping hits of `what` in `text`, case of A to Z ignored; none for an
// empty `what` (an empty search would never advance).
std::vector<int> findHits(const std::string& text, const std::string& what);
// Line (from 1) holding position `pos`, lines broken at CR LF, lone CR or lone LF.
int lineAtPosition(const std::string& text, int pos);
// Whether an id names an existing page is isTopicId of the help file utilities.

// The line of a hit end; the window may count wrapped lines instead.
using LineCounter = std::function<int(int pageIndex, const std::string& text, int pos)>;

// Rows of every hit of `what` in every page, page by page. `rawCaption` keeps an empty header
// empty (the link-to-page list); otherwise it becomes "Page " + number.
std::vector<HitRow> occurrenceRows(const HelpProject& p, const std::string& what,
                                   bool rawCaption = false, const LineCounter& line = {});
// Topic ids in the page texts that name no page (the front-page id excepted).
std::vector<HitRow> suspiciousTopicIdRows(const HelpProject& p, const LineCounter& line = {});

std::string occurrencesHeading(int n, const std::string& text);
std::string linksToPageHeading(int pageIndex);
std::string linksToTargetHeading(int n, const std::string& target);
std::string suspiciousHeading(int n);

enum class ListKind { TopicIds, Occurrences, LinksToTarget, LinksToPage };
// The kind of list a heading shows (what Refresh repeats).
ListKind listKindOf(const std::string& heading);

// The hit list's state and commands. The hooks reach the window; their defaults do nothing.
class HitList {
  public:
    explicit HitList(ProgramState& st) : st_(st) {}

    std::string heading = " Looking for ...";
    std::vector<HitRow> rows;
    int selected = -1;
    int tag = 0; // page whose links the link-to-page list shows
    bool shown = false;
    int panelHeight = 104;
    GlSearchWords words;

    // The active editor's selected text.
    std::function<std::string()> selectedText;
    // Selects start/length in the editor of a page; false when the page has no editor.
    std::function<bool(int pageIndex, int start, int length)> selectInPage;
    // Makes a page active directly.
    std::function<void(int pageIndex)> activatePage;
    // Focuses the active page's editor.
    std::function<void()> focusEditor;
    // The list's state changed: redraw it.
    std::function<void()> changed;
    LineCounter lineCounter;
    // The hourglass cursor on (true) and off while a search works.
    std::function<void(bool)> busy;

    // Menu commands; `altOnly` is Alt held without Ctrl, which only hides the list.
    void occurrencesCommand(bool altOnly);
    void linksToPageCommand(bool altOnly);
    void linksToTargetCommand(bool altOnly);
    void checkTopicIdsCommand() { checkTopicIds(); }

    void listOccurrences(bool repeatLast);
    bool listLinksToPage(bool onlyCheck, bool altOnly = false);
    void listLinksToTarget(bool repeatLast);
    void checkTopicIds();
    void refresh();
    void hide();
    void goToSelected();
    // Splitter moved to a new list height: never below 25 pixels.
    void splitMoved(int height);

  private:
    void beginWork(const std::string& workingHeading, std::string& oldHeading);
    void endWork();
    // Alt without Ctrl: only the panel goes; rows and events stay.
    void hidePanel();
    void showHits(bool stepB, bool stepD);
    void notify() {
        if (changed) changed();
    }
    bool askText(const std::string& caption, const std::string& prompt, const std::string& key,
                 const std::string& last, std::string& value);

    ProgramState& st_;
};

} // namespace korvid::quendel
