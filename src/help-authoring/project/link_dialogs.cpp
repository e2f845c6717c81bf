// Link, jump, target and keyword-link texts and the page lists of the link dialogs.
#include "help-authoring/project/link_dialogs.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_model.hpp"
#include "help-authoring/project/text_commands.hpp"

#include <algorithm>
#include <climits>
#include <numeric>

namespace korvid::quendel {

namespace {

// Builds the rows that the link dialogs list, finds and sorts rows in them, and composes the
// markup or rich text that a chosen link inserts. The row builders turn the project's pages,
// targets and keywords into captions and two text columns, and the searches and the sort then work
// on those rows alone. The caption carries the one-based page number, which the sort reads back as
// a number. Apart from the remembered sort, the functions keep no state between calls. The tags
// made here have the form that the page conversion later looks for.
std::string pageCaption(int i) { return "Pg " + std::to_string(i + 1); }

// Only `hay` is lowered here; a needle with a capital A to Z would never be found.
bool contains(const std::string& hay, const std::string& lowerNeedle) {
    return lowerAZ(hay).find(lowerNeedle) != std::string::npos;
}

int compareNoCase(const std::string& a, const std::string& b) {
    const std::string x = lowerAZ(a), y = lowerAZ(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

std::vector<ListRow> pageListRows(const HelpProject& project, bool popup) {
    std::vector<ListRow> rows;
    // Popup and normal pages share one numbering, so the captions of one kind may have gaps: with
    // a popup as second page, the normal pages are "Pg 1" and "Pg 3".
    for (int i = 0; i < project.pageCount(); ++i) {
        const Page& p = project.pages[size_t(i)];
        if (p.popup != popup) continue;
        rows.push_back({pageCaption(i), p.header.empty() ? "[No header]" : p.header, topicId(i)});
    }
    return rows;
}

std::vector<ListRow> targetListRows(const HelpProject& project) {
    std::vector<ListRow> rows;
    for (const TargetName& t : collectTargets(project))
        rows.push_back({pageCaption(t.page), t.name, project.pages[size_t(t.page)].header});
    return rows;
}

// Empty pieces between semicolons are kept and blanks are not trimmed: ";a;;b;" gives "", "a", ""
// and "b". After the last semicolon `from` equals the size, which ends the loop without a further
// piece.
std::vector<std::string> splitKeywordsAsTyped(const std::string& field) {
    std::vector<std::string> out;
    if (field.empty()) return out;
    size_t from = 0;
    while (from < field.size()) {
        const size_t semi = field.find(';', from);
        if (semi == std::string::npos) {
            out.push_back(field.substr(from));
            break;
        }
        out.push_back(field.substr(from, semi - from));
        from = semi + 1;
    }
    return out;
}

std::vector<ListRow> keywordListRows(const HelpProject& project) {
    std::vector<ListRow> rows;
    for (int i = 0; i < project.pageCount(); ++i) {
        const Page& p = project.pages[size_t(i)];
        if (p.popup) continue;
        // The header stands in both columns, so that a header row is found and taken like a
        // keyword. It is added even when the header is empty.
        rows.push_back({pageCaption(i), p.header, p.header});
        for (const std::string& k : splitKeywordsAsTyped(p.keywords))
            rows.push_back({pageCaption(i), k, p.header});
    }
    return rows;
}

int rowMatchingText(const std::vector<ListRow>& rows, const std::string& text) {
    if (text.empty() || rows.size() < 2) return -1;
    const std::string t = lowerAZ(text);
    // Each test runs over the whole list before the weaker one begins, so an equal text far down
    // wins over a row further up that merely contains it.
    for (size_t i = 0; i < rows.size(); ++i)
        if (lowerAZ(rows[i].col2) == t) return int(i);
    for (size_t i = 0; i < rows.size(); ++i)
        if (contains(rows[i].col2, t)) return int(i);
    for (size_t i = 0; i < rows.size(); ++i)
        if (contains(rows[i].col3, t)) return int(i);
    return -1;
}

int findNextRow(const std::vector<ListRow>& rows, int selected, const std::string& hotspot) {
    const std::string text = lowerAZ(hotspot);
    const int start = std::max(0, selected + 1), last = int(rows.size()) - 1;
    if (start >= last) return rowMatchingText(rows, hotspot);
    if (text.empty() || last <= 0) return -1;
    // The same three tests in the same order of strength, limited to the rows below the selection.
    for (int i = start; i <= last; ++i)
        if (lowerAZ(rows[size_t(i)].col2) == text) return i;
    for (int i = start; i <= last; ++i)
        if (contains(rows[size_t(i)].col2, text)) return i;
    for (int i = start; i <= last; ++i)
        if (contains(rows[size_t(i)].col3, text)) return i;
    // Nothing below matches, so the search goes round to the top; it may come back to the selected
    // row itself.
    return rowMatchingText(rows, hotspot);
}

// Characters other than digits are skipped wherever they stand, so "Pg 12" gives 1, then 12. The
// range is checked after each digit, which keeps the long long from overflowing however long the
// text is.
int pageNumberOf(const std::string& text) {
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        if (n > INT_MAX) return 0; // the conversion of an over-long number fails
    }
    return int(n);
}

void ListSort::click(std::vector<ListRow>& rows, int col, std::vector<int>* order) {
    if (rows.empty()) return;
    // A stored column outside 0..2 (an edited settings file) sorts by page.
    if (col < 0 || col > 2) col = 0;
    // The state changes before the sort, because the comparison below reads `ascending`. A click
    // on another column keeps the current direction.
    if (col == column)
        ascending = !ascending;
    else
        column = col;
    // Sorts indexes instead of rows, so that the caller can learn where each row came from: with
    // `order` {2, 0, 1} the new first row was row 2.
    std::vector<int> idx(rows.size());
    std::iota(idx.begin(), idx.end(), 0);
    auto cmp = [&](int a, int b) {
        const ListRow& x = rows[size_t(a)];
        const ListRow& y = rows[size_t(b)];
        int r = 0;
        if (col == 0) {
            // Compared as numbers, since as text "Pg 10" would come before "Pg 2".
            const int p = pageNumberOf(x.caption), q = pageNumberOf(y.caption);
            r = p < q ? -1 : (q < p ? 1 : 0);
        } else {
            r = col == 1 ? compareNoCase(x.col2, y.col2) : compareNoCase(x.col3, y.col3);
        }
        // Descending tests r > 0 and does not negate the ascending result: equal rows must compare
        // false both ways, as the sort requires, and so keep their order in either direction.
        return ascending ? r < 0 : r > 0;
    };
    std::stable_sort(idx.begin(), idx.end(), cmp);
    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    for (int i : idx) sorted.push_back(rows[size_t(i)]);
    rows.swap(sorted);
    if (order) *order = idx;
}

bool hasVisibleText(const std::string& s) { return !trim(s).empty(); }

// One bit for each box, so the sums stay distinct: going directly (1) and returning the value (4)
// give 5.
int klinkActionType(bool goDirectly, bool showTitle, bool returnValue) {
    return (goDirectly ? 1 : 0) + (showTitle ? 2 : 0) + (returnValue ? 4 : 0);
}

std::string klinkTag(const std::vector<std::string>& keywords, int actionType,
                     const std::string& hotspot) {
    std::string list;
    bool comma = false;
    for (size_t i = 0; i < keywords.size(); ++i) {
        if (i) list += ';';
        list += keywords[i];
        comma = comma || keywords[i].find(',') != std::string::npos;
    }
    // A comma also separates the list from the action type, so a list with one is quoted as a
    // whole: "a" and "b,c" with type 1 give "a;b,c" in quotes, then ,1.
    if (comma) list = "\"" + list + "\"";
    return "<klink=" + list + "," + std::to_string(actionType) + ">" + hotspot + "</klink>";
}

std::vector<int> rowsWithKeywordContaining(const std::vector<ListRow>& rows,
                                           const std::string& word) {
    std::vector<int> out;
    const std::string w = lowerAZ(word);
    // An empty word is contained in every text and would take rows from all pages with a header.
    if (w.empty()) return out;
    std::string lastHeader;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows of pages without a header are never taken.
        if (!contains(rows[i].col2, w) || rows[i].col3.empty() || rows[i].col3 == lastHeader)
            continue;
        out.push_back(int(i));
        // Remembers just the last header taken, so a header can be taken again once a row of
        // another header has been taken in between.
        lastHeader = rows[i].col3;
    }
    return out;
}

const std::vector<std::string>& displayStateItems() {
    static const std::vector<std::string> items = {"Restore the window if minimized or maximized",
                                                   "Activate the window and display it",
                                                   "Maximize window",
                                                   "Minimize window but keep it activated",
                                                   "Hide the window",
                                                   "Minimize the window and activate another"};
    return items;
}

// Runs parallel to displayStateItems, so both lists must change together: item 2, "Maximize
// window", gives "3".
std::string displayStateNumber(int item) {
    static const char* const numbers[] = {"9", "5", "3", "2", "0", "6"};
    return item >= 0 && item < 6 ? numbers[item] : "";
}

std::string execFileText(const std::string& hotspot, const std::string& file,
                         const std::string& arguments, int displayItem, const std::string& topicId,
                         int linkColour, bool shortcutBitmap) {
    // The same mapping as linkPrefix in the page conversion; the two must agree, or links made
    // here would look different from converted ones.
    const std::string prefix = linkColour == 1 ? "*" : (linkColour == 2 ? "%" : "");
    // File and arguments are escaped because the macro stands inside rich text: C:\a.exe is
    // written as C:\\a.exe.
    const std::string macro = "ExecFile(" + escapeRtfChars(file) + "," + escapeRtfChars(arguments) +
                              "," + displayStateNumber(displayItem) + "," + topicId + ")";
    std::string text = "{\\uldb " + escapeRtfChars(hotspot) + "}{\\v " + prefix + "!" + macro + "}";
    // The bitmap goes in front of the underlined group, so it is not part of the hotspot.
    if (shortcutBitmap) text = "\\{bmc shortcut.bmp\\} " + text;
    return text;
}

std::string popupLinkTag(const std::string& topicId, const std::string& hotspot) {
    return "<pop=" + topicId + ">" + hotspot + "</pop>";
}

// The conversion ends the destination at the first ">", so `to` must not contain one.
std::string jumpTag(const std::string& to, const std::string& hotspot) {
    return "<jump=" + to + ">" + hotspot + "</jump>";
}

// The forbidden characters are reported before the length; exactly 255 bytes still pass.
std::string editedTargetProblem(const std::string& name) {
    if (name.find_first_of("#=+@*%!") != std::string::npos)
        return "These 7 characters are not allowed" + lineBreak + "in targets: # = + @ * % !";
    if (name.size() > 255) return "Max 255 characters allowed in a target!";
    return "";
}

std::string bitmapHotspot(const std::string& fileName) { return "\\{bmc " + fileName + "\\}"; }

} // namespace korvid::quendel
