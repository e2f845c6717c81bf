// The hit list's searches and commands, windowless; the main window draws the state.
#include "help-authoring/build/occurrence_lists.hpp"

#include "help-authoring/project/help_text.hpp"

#include <algorithm>
#include <memory>

namespace korvid::quendel {

// Searches the page texts, ignoring the case of A to Z, and keeps the results as rows a window can
// draw. findHits supplies the positions for word and link searches, the topic id check scans by
// itself, and makeRow builds the rows for both. Except for links to a page, a search runs between
// beginWork and endWork, then shows its hits or puts the former heading back. goToSelected follows
// a row to its page. The heading is also state: refresh reads the kind of list from its wording,
// then takes the search text from words or the page from tag.
std::vector<int> findHits(const std::string& text, const std::string& what) {
    std::vector<int> hits;
    if (what.empty()) return hits;
    size_t at = 0;
    while ((at = findNoCase(text, what, at)) != std::string::npos) {
        hits.push_back(int(at));
        // Resumes behind the hit, so "aa" in "aaaa" gives 0 and 2 but not 1.
        at += what.size();
    }
    return hits;
}

int lineAtPosition(const std::string& text, int pos) {
    int line = 1;
    const size_t end = std::min(text.size(), size_t(std::max(pos, 0)));
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            ++line;
    }
    return line;
}

namespace {

// i must be a valid page index. start and length are what goToSelected selects later, while caret
// decides just the line. A given line counter replaces lineAtPosition.
HitRow makeRow(const HelpProject& p, int i, int start, int length, int caret, bool rawCaption,
               const LineCounter& line) {
    const Page& pg = p.pages[size_t(i)];
    HitRow r;
    r.caption = pg.header.empty() && !rawCaption ? "Page " + std::to_string(i + 1) : pg.header;
    r.page = i + 1;
    r.line = line ? line(i, pg.text, caret) : lineAtPosition(pg.text, caret);
    r.start = start;
    r.length = length;
    return r;
}

} // namespace

std::vector<HitRow> occurrenceRows(const HelpProject& p, const std::string& what, bool rawCaption,
                                   const LineCounter& line) {
    std::vector<HitRow> rows;
    for (int i = 0; i < p.pageCount(); ++i)
        for (int s : findHits(p.pages[size_t(i)].text, what))
            rows.push_back(
                makeRow(p, i, s, int(what.size()), s + int(what.size()), rawCaption, line));
    return rows;
}

// Cuts a 16-character id at each hit of the key (12 characters and 4 digits) and lists it unless
// it is the front page's id or passes isTopicId. The test uses the current page count, so an id
// can become suspicious after pages are removed.
std::vector<HitRow> suspiciousTopicIdRows(const HelpProject& p, const LineCounter& line) {
    static const std::string key = "qdx_contents";
    const std::string front = key + std::to_string(p.options.frontpageIdNumber);
    std::vector<HitRow> rows;
    for (int i = 0; i < p.pageCount(); ++i) {
        const std::string& t = p.pages[size_t(i)].text;
        size_t at = 0;
        while ((at = findNoCase(t, key, at)) != std::string::npos) {
            // The id is the stretch of up to 16 characters ending at caret. With the key at 20 in
            // a long text, caret is 36 and from is 20. If the text ends at 34, caret is 34 and
            // from is 18, so the row starts two characters before the key.
            const size_t caret = std::min(t.size(), at + key.size() + 4);
            const size_t from = caret >= 16 ? caret - 16 : 0;
            // The key is found in either case but compared exactly with front, hence the lower
            // case.
            const std::string id = lowerAZ(t.substr(from, caret - from));
            if (id != front && !isTopicId(id, p.pageCount()))
                rows.push_back(
                    makeRow(p, i, int(from), int(caret - from), int(caret), false, line));
            // The key was found whole, so caret is at least 12 characters past at and the loop
            // advances.
            at = caret;
        }
    }
    return rows;
}

std::string occurrencesHeading(int n, const std::string& text) {
    return " " + std::to_string(n) + " occurrences of '" + text + "' found:";
}
std::string linksToPageHeading(int pageIndex) {
    return " Links to Page " + std::to_string(pageIndex + 1) + " / QDX_contents" +
           topicNumber(pageIndex) + " found:";
}
std::string linksToTargetHeading(int n, const std::string& target) {
    return " " + std::to_string(n) + " links to '" + target + "' target found:";
}
std::string suspiciousHeading(int n) {
    return " " + std::to_string(n) + " suspicious topic IDs found:";
}

// Depends on the wording of the heading functions above, so a change there must be matched here. "
// 3 links to 'intro' target found:" gives LinksToTarget. A heading without a known phrase, such as
// the initial one, counts as LinksToPage.
ListKind listKindOf(const std::string& h) {
    if (h.find("suspicious topic IDs found") != std::string::npos) return ListKind::TopicIds;
    if (h.find("occurrences") != std::string::npos) return ListKind::Occurrences;
    if (h.find("target found") != std::string::npos) return ListKind::LinksToTarget;
    return ListKind::LinksToPage;
}

// --- the list's commands ---

void HitList::beginWork(const std::string& workingHeading, std::string& oldHeading) {
    if (!shown) st_.status(0, " Searching ...");
    if (busy) busy(true);
    // The caller puts this heading back when nothing is found, so a later refresh repeats the kind
    // of search it names.
    oldHeading = heading;
    heading = " Clearing old list...";
    notify();
    st_.processMessages();
    rows.clear();
    // Reset together with rows, since an old index could point at an unrelated row of the new
    // list.
    selected = -1;
    heading = workingHeading;
    notify();
    st_.processMessages();
    st_.processMessages();
}

// Counterpart of beginWork, called once the rows are filled and before a result message, so the
// busy state is off while the user reads it.
void HitList::endWork() {
    if (busy) busy(false);
    st_.status(0, "");
}

// stepB raises a low panel to 125 but leaves a higher one alone. stepD selects the first row and
// jumps to its page, which changes the active page.
void HitList::showHits(bool stepB, bool stepD) {
    shown = true; // A
    if (stepB && panelHeight < 125) panelHeight = 125;
    notify();
    if (stepD && !rows.empty()) {
        selected = 0;
        goToSelected();
    }
}

// Offers the last text of this session, or the stored one when there is none. Without an input
// hook or on cancel it returns false and stores nothing, though value then already holds the
// offered text.
bool HitList::askText(const std::string& caption, const std::string& prompt, const std::string& key,
                      const std::string& last, std::string& value) {
    value = last.empty() ? st_.ini.readString("form1", key, "") : last;
    if (!st_.ui.inputText || !st_.ui.inputText(caption, prompt, value)) return false;
    st_.ini.writeString("form1", key, value);
    return true;
}

void HitList::occurrencesCommand(bool altOnly) {
    if (st_.project.pageCount() == 0) return;
    if (altOnly) {
        hidePanel();
        return;
    }
    const std::string sel = selectedText ? selectedText() : std::string();
    // A selection of one or two bytes needs a Yes first. An empty one passes, as listOccurrences
    // then prompts for the text.
    if ((sel.size() == 1 || sel.size() == 2) &&
        st_.message("Search for '" + sel + "'?", programTitle, MsgIcon::Question,
                    MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return;
    st_.event("'List occurrences of' activated");
    listOccurrences(false);
}

// The text comes from the last search on a repeat, otherwise from the selection, otherwise from
// the prompt. Hits select the first row on a repeat as well, so a refresh also moves the editor.
void HitList::listOccurrences(bool repeatLast) {
    if (st_.project.pageCount() == 0) return;
    std::string text;
    if (repeatLast) {
        text = words.lastOccurrenceText;
    } else {
        text = selectedText ? selectedText() : std::string();
        if (text.empty() && !askText(" List occurrences of...", "Enter search word or string:",
                                     "listoccof", words.lastOccurrenceText, text))
            return;
    }
    // Stored before the search, so a text without hits is still offered at the next prompt.
    words.lastOccurrenceText = text;
    std::string old;
    beginWork(" Searching for '" + text + "'...", old);
    rows = occurrenceRows(st_.project, text, false, lineCounter);
    endWork();
    if (!rows.empty()) {
        heading = occurrencesHeading(int(rows.size()), text);
        showHits(true, true);
    } else {
        heading = old;
        notify();
        st_.message("            Nothing found.            ", programTitle, MsgIcon::Information);
    }
}

void HitList::linksToPageCommand(bool altOnly) {
    if (st_.project.pageCount() == 0) return;
    st_.event("'Show links to this page' activated");
    listLinksToPage(false, altOnly);
    // With altOnly the rows of the earlier list are still there, so without this test hiding the
    // panel would jump to an old hit.
    if (!altOnly && !rows.empty()) {
        selected = 0;
        goToSelected();
    }
}

// Returns true just for onlyCheck with a link found; a listing returns false even with hits. Both
// ways replace rows, heading and tag, so a check also discards the list shown before.
bool HitList::listLinksToPage(bool onlyCheck, bool altOnly) {
    if (altOnly) {
        hidePanel();
        return false;
    }
    const HelpProject& p = st_.project;
    if (p.pageCount() == 0) return false;
    const int a = std::clamp(p.activePage, 0, p.pageCount() - 1);
    const std::string id = "QDX_contents" + topicNumber(a);
    rows.clear();
    selected = -1;
    heading = linksToPageHeading(a);
    // refresh uses this index to find the page again after the active page has changed.
    tag = a;
    if (onlyCheck) {
        notify();
        for (const Page& pg : p.pages)
            if (findNoCase(pg.text, id) != std::string::npos) return true;
        return false;
    }
    rows = occurrenceRows(p, id, true, lineCounter);
    if (!rows.empty()) {
        if (panelHeight < 125) panelHeight = 125;
        shown = true;
        notify();
    } else {
        notify();
        st_.message("No links to this page found.", programTitle, MsgIcon::Information);
    }
    return false;
}

void HitList::linksToTargetCommand(bool altOnly) {
    if (st_.project.pageCount() == 0) return;
    if (altOnly) {
        hidePanel();
        return;
    }
    st_.event("'Show links to this target' activated");
    listLinksToTarget(false);
}

void HitList::listLinksToTarget(bool repeatLast) {
    if (st_.project.pageCount() == 0) return;
    std::string search, name;
    if (repeatLast) {
        search = words.lastTargetSearch;
        name = words.lastTargetName;
    } else {
        name = selectedText ? selectedText() : std::string();
        if (name.empty() && !askText(" Show links to...", "Enter target string:",
                                     "listlinktothispg", words.lastTargetName, name))
            return;
        words.lastTargetName = name;
        // The closing bracket keeps "intro" from matching "<jump=intro2>". The finished search
        // text is stored beside the name, and a repeat reuses both.
        search = "<jump=" + name + ">";
    }
    words.lastTargetSearch = search;
    std::string old;
    beginWork(" Searching for links to '" + name + "' target ...", old);
    rows = occurrenceRows(st_.project, search, false, lineCounter);
    endWork();
    if (!rows.empty()) {
        heading = linksToTargetHeading(int(rows.size()), name);
        // A refresh keeps the panel height and jumps nowhere; beginWork has left no row selected.
        showHits(!repeatLast, !repeatLast);
    } else {
        heading = old;
        notify();
        st_.message("No links to '" + name + "' target found.", programTitle, MsgIcon::Information);
    }
}

void HitList::checkTopicIds() {
    if (st_.project.pageCount() == 0) return;
    std::string old;
    beginWork(" Checking topic IDs...", old);
    rows = suspiciousTopicIdRows(st_.project, lineCounter);
    endWork();
    if (!rows.empty()) {
        heading = suspiciousHeading(int(rows.size()));
        showHits(true, true);
    } else {
        heading = old;
        notify();
        st_.message("   No suspicious topic IDs found.   ", programTitle, MsgIcon::Information);
    }
}

void HitList::refresh() {
    HelpProject& p = st_.project;
    if (p.pageCount() == 0) return;
    switch (listKindOf(heading)) {
    case ListKind::TopicIds:
        st_.processMessages();
        st_.event("Check Topic IDs refreshed");
        checkTopicIds();
        return;
    case ListKind::Occurrences:
        st_.processMessages();
        st_.event("'List occurrences of' refreshed");
        listOccurrences(true);
        return;
    case ListKind::LinksToTarget:
        st_.processMessages();
        st_.event("'Links to this target' refreshed");
        listLinksToTarget(true);
        return;
    case ListKind::LinksToPage:
        break;
    }
    // Pages may have been removed since the list was made: with tag 4 and four pages left, the
    // message names Pg 5 and the old rows stay.
    if (tag >= p.pageCount()) {
        st_.message("Pg " + std::to_string(tag + 1) + " doesn't exist any more.", programTitle,
                    MsgIcon::Information);
        return;
    }
    // listLinksToPage works on the active page and clears the selection. The listed page is
    // therefore made active for the call, then the user's page and, if still in range, the row
    // number are put back.
    const int oldActive = p.activePage, oldRow = selected;
    p.activePage = tag;
    if (activatePage) activatePage(tag);
    st_.processMessages();
    st_.event("'Links to this page' refreshed");
    listLinksToPage(false);
    p.activePage = oldActive;
    if (activatePage) activatePage(oldActive);
    if (oldRow >= 0 && oldRow < int(rows.size())) selected = oldRow;
    notify();
}

void HitList::hidePanel() {
    shown = false;
    notify();
}

// Unlike hidePanel this also empties the list, after the panel is gone and the focus is back in
// the editor. A second call does nothing.
void HitList::hide() {
    if (!shown) return;
    shown = false;
    notify();
    st_.processMessages();
    if (focusEditor) focusEditor();
    rows.clear();
    selected = -1;
    notify();
    st_.event("List at bottom edge closed");
}

void HitList::goToSelected() {
    if (selected < 0 || selected >= int(rows.size())) return;
    // A copy, because the hooks and processMessages below may run code that replaces rows.
    const HitRow r = rows[size_t(selected)];
    HelpProject& p = st_.project;
    // Rows keep the page numbers of the time of the search, so a page removed since then is caught
    // here before it is used as an index.
    if (r.page < 1 || r.page > p.pageCount()) {
        st_.currentRoutine = "TForm1.lviewDblClick";
        st_.globalErrorHandler("Page " + std::to_string(r.page) + " doesn't exist.");
        st_.status(0, " Error! Repeat the search for links to" + heading);
        return;
    }
    p.activePage = r.page - 1;
    if (activatePage) activatePage(r.page - 1);
    st_.processMessages();
    st_.showPageCharacters();
    // A missing hook counts as a failed selection and gives the same message.
    if (!selectInPage || !selectInPage(r.page - 1, r.start, r.length))
        st_.message("Can't find document!", programTitle, MsgIcon::Warning);
}

void HitList::splitMoved(int height) {
    panelHeight = std::max(height, 25);
    notify();
}

} // namespace korvid::quendel
