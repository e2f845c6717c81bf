// Formatting commands on selected page text: hex codes, backslashes, case, removing tags.
#pragma once

#include <string>
#include <vector>

namespace korvid::quendel {

// Convert To Hex Codes: characters to \'XX codes, or (toCharacters) codes back to characters.
// `changed` is false when the codes-to-characters direction finds nothing to convert.
std::string convertToHexCodes(const std::string& sel, bool toCharacters, bool& changed);
// Add Backslashes: escapes backslashes and braces, keeping the codes the editor writes.
std::string addBackslashes(const std::string& text);
// Change Case: mixed to lower, lower to upper, upper to title case.
std::string changeCase(const std::string& sel);
// Remove Formatting: drops colour openers (uncounted) and the 20 style tags (counted).
std::string removeFormatting(const std::string& sel, int& removed);

} // namespace korvid::quendel

namespace korvid::quendel {

// "Jump To Pag&e " and the digits of a topic id without leading zeros.
std::string jumpCaptionFromTopicId(const std::string& text);
// A topic id around the caret (selection start s, signed length n) of a page text: on success
// `selStart`/`selLength` select the 16 characters of the id and the caption is returned;
// otherwise an empty text. `selected` is the selected text.
std::string findPageJumpAtCaret(const std::string& text, int s, const std::string& selected,
                                int& selStart, int& selLength);
// A bitmap reference ("{bml", "{bmc", "{bmr") around the caret: the file name's range.
bool findBitmapAtCaret(const std::string& text, int s, int& nameStart, int& nameLength);
// The page editor's find: `what` in `text` (lines separated by LF) from the caret `from` to
// the end (forward) or to the beginning (backward), never across a line break and never
// wrapping round. Without `matchCase` both are compared in upper case; with `wholeWord` a hit
// counts only where its neighbours are a line's start or end or the editor's word separators
// (tab, blank and $ % & , . / : ; < = > \ { } ( ) [ ] ! '). A forward hit starts at `from` or
// later, a backward one ends at `from` or earlier. The hit's start, or -1 (also for an empty
// `what`).
int findInPage(const std::string& text, int from, const std::string& what, bool forward,
               bool matchCase, bool wholeWord);
// Add To Keywords: the new keyword text, or false when it would exceed 255 characters.
bool addToKeywords(const std::string& keywords, const std::string& selected, std::string& result);

} // namespace korvid::quendel

namespace korvid::quendel {

class HelpProject;

struct TargetName {
    int page;         // page index
    std::string name; // as written
};
// The targets of every page in page order, by the scan of the insert commands.
std::vector<TargetName> collectTargets(const HelpProject& project);
// The colour tag of text colour button N with the style letters of the held keys.
std::string colourTag(int n, bool ctrl, bool shift, bool alt);
// The hint of colour button N: its comment, or the standard hint without one.
std::string colourButtonHint(int n, const std::string& comment);
// Status text while the mouse is over colour button N with hint h.
std::string colourButtonStatus(int n, const std::string& hint);
// Insert Target's checks on a name: the refusal message, or empty when the name may be used.
std::string targetNameProblem(const std::string& name, const std::vector<TargetName>& existing);

} // namespace korvid::quendel
