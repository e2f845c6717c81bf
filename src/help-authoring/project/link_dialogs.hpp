// Link, jump, target and keyword-link texts and the page lists of the link dialogs, free of
// widgets.
#pragma once

#include <string>
#include <vector>

namespace korvid::quendel {

class HelpProject;

// One row of a dialog's list view: caption and two sub-items.
struct ListRow {
    std::string caption, col2, col3;
};

// Popup pages (popup) or normal pages in page order: tab caption, header or "[No header]", topic
// id.
std::vector<ListRow> pageListRows(const HelpProject& project, bool popup);
// One row per target of every page: "Pg n", target name, page header as typed.
std::vector<ListRow> targetListRows(const HelpProject& project);
// Header row then one row per keyword of every normal page: "Pg n", header or keyword, header.
std::vector<ListRow> keywordListRows(const HelpProject& project);
// Keywords as typed between semicolons; a final ";" only ends the last one; empty field: none.
std::vector<std::string> splitKeywordsAsTyped(const std::string& field);

// The row that best matches a text (column 2 equal, column 2 containing, column 3 containing;
// case of A to Z ignored); -1 for an empty text, fewer than two rows or no match.
int rowMatchingText(const std::vector<ListRow>& rows, const std::string& text);
// F3 of the page and target jump dialogs: the row to select after `selected` (-1 none), or -1
// when the selection stays.
int findNextRow(const std::vector<ListRow>& rows, int selected, const std::string& hotspot);

// The number formed by the digits of a text; 0 without digits (or past the integer range).
int pageNumberOf(const std::string& text);
// The remembered sort of a list: a click on the current column flips the direction.
struct ListSort {
    int column = 0;
    bool ascending = true;
    // Sorts `rows` for a click on `column` (an empty list is left alone, state unchanged);
    // `order` receives the old index of each new row.
    void click(std::vector<ListRow>& rows, int column, std::vector<int>* order = nullptr);
};

// Whether a text holds more than blanks and control characters.
bool hasVisibleText(const std::string& s);

// Make KLink: action type from the three boxes, and the tag.
int klinkActionType(bool goDirectly, bool showTitle, bool returnValue);
std::string klinkTag(const std::vector<std::string>& keywords, int actionType,
                     const std::string& hotspot);
// Rows taken by Add All Keywords Containing, in list order (one per run of rows of a page header).
std::vector<int> rowsWithKeywordContaining(const std::vector<ListRow>& rows,
                                           const std::string& word);

// Execute macro / URL link: the number of a display state item (0..5), or empty for none.
std::string displayStateNumber(int item);
const std::vector<std::string>& displayStateItems();
// The hotspot code with the ExecFile macro; linkColour is the options' link colour item.
std::string execFileText(const std::string& hotspot, const std::string& file,
                         const std::string& arguments, int displayItem, const std::string& topicId,
                         int linkColour, bool shortcutBitmap);

// "<pop=" / "<jump=" tags.
std::string popupLinkTag(const std::string& topicId, const std::string& hotspot);
std::string jumpTag(const std::string& to, const std::string& hotspot);

// Edit Target: the refusal for a new name, or empty.
std::string editedTargetProblem(const std::string& name);

// Bitmap hotspot code for a picture file.
std::string bitmapHotspot(const std::string& fileName);

} // namespace korvid::quendel
