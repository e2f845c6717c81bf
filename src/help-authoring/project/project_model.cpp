// The help project in memory: pages, topic-id renumbering, contents items, Go To Page entries.
#include "help-authoring/project/project_model.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"

namespace korvid::quendel {

// Holds the project's state and the operations on it: options and text colours with their ini
// defaults, the pages, and the Page Organizer's list of items. A page is known by its index, and
// its topic id comes from that index, so deleting a page renames the ids in the other pages'
// texts. The organizer points to pages by index too but is not updated by the page operations;
// addPageItem, sletSide and setItemKind are the matching steps after createPage, deletePage and
// togglePopup. Lines the user selected can also be turned into pages, with jumps to them put into
// the text.
void ProjectOptions::loadMyDefaults(const IniFile& ini) { loadValues(ini, "form2MyDefaults"); }

// The key names must stay equal to those in saveValues, which writes the same settings to a
// section. They differ from the keys of the project file, so neither list can stand in for the
// other.
void ProjectOptions::loadValues(const IniFile& ini, const std::string& s) {
    auto i = [&](const char* key, long long def) { return int32_t(ini.readInteger(s, key, def)); };
    auto b = [&](const char* key, bool def) { return ini.readBool(s, key, def); };
    auto t = [&](const char* key, const char* def) { return ini.readString(s, key, def); };
    foreHeadline = i("STextForeHeadline", 16777215);
    foreText = i("STextForeText", 0);
    backHeadline = i("STextBackHeadline", 12845056);
    backText = i("STextBackText", 14876671);
    headlineFont = trim(t("STextHeadline", "Arial"));
    textFont = trim(t("STextText", "Arial"));
    headlineSize = t("sTextFontSizeForHeadline", "12");
    textSize = t("sTextFontSizeForText", "9");
    bold = b("CBoxBold", true);
    noForeColor = b("CBoxNoForeColor", false);
    languageId = i("CBoxLanguageID", 0);
    charSet = i("CBoxCharSet", 0);
    contents = t("EditContents", "Contents");
    frontpageName = t("EditFrontpageName", "Front page with index");
    dontMakeFrontpage = b("CBoxDontMakeFrontpage", true);
    logoPath = t("EditLogoPath", "");
    frontpageButtonCaption = t("EditFrontpageButtonCaption", "Front page");
    hAlignment = i("RGroupHorizontalAlignment", 0);
    vAlignment = i("RGroupVerticalAlignment", 0);
    blankLineBeforeEachHeading = b("CBoxBlankLineBeforeEachHeading", true);
    makeFrontPageButton = b("CBoxMakeFrontPageButton", false);
    frontpageIdNumber = i("SpinEditFrontpageIDnumber", 9999);
    addAboutMenu = b("CBoxAddAboutMenu", false);
    aboutMenuCaption = t("EditAboutMenuCaption", "&About this help file...");
    popupPagesForAboutMenuTag = i("CBoxPopupPagesForAboutMenuTag", -1);
    constantNameFilePrefix = t("EditConstantNameFilePrefix", "pageConstants_");
    constantNameFileExt = t("EditConstantNameFileExt", "txt");
    dontMakeHeadersKeywords = b("CBoxDontMakeHeadersKeywords", false);
    dontMakeTargetsKeywords = b("CBoxDontMakeTargetsKeywords", false);
}

// Font names are trimmed here and again in loadValues, so blanks around them do not survive a
// save.
void ProjectOptions::saveValues(IniFile& ini, const std::string& s) const {
    auto i = [&](const char* key, long long v) { ini.writeInteger(s, key, v); };
    auto b = [&](const char* key, bool v) { ini.writeBool(s, key, v); };
    auto t = [&](const char* key, const std::string& v) { ini.writeString(s, key, v); };
    i("STextForeHeadline", foreHeadline);
    i("STextForeText", foreText);
    i("STextBackHeadline", backHeadline);
    i("STextBackText", backText);
    t("STextHeadline", trim(headlineFont));
    t("STextText", trim(textFont));
    t("sTextFontSizeForHeadline", headlineSize);
    t("sTextFontSizeForText", textSize);
    b("CBoxBold", bold);
    b("CBoxNoForeColor", noForeColor);
    i("CBoxLanguageID", languageId);
    i("CBoxCharSet", charSet);
    t("EditContents", contents);
    t("EditFrontpageName", frontpageName);
    b("CBoxDontMakeFrontpage", dontMakeFrontpage);
    t("EditLogoPath", logoPath);
    t("EditFrontpageButtonCaption", frontpageButtonCaption);
    i("RGroupHorizontalAlignment", hAlignment);
    i("RGroupVerticalAlignment", vAlignment);
    b("CBoxBlankLineBeforeEachHeading", blankLineBeforeEachHeading);
    b("CBoxMakeFrontPageButton", makeFrontPageButton);
    i("SpinEditFrontpageIDnumber", frontpageIdNumber);
    b("CBoxAddAboutMenu", addAboutMenu);
    t("EditAboutMenuCaption", aboutMenuCaption);
    i("CBoxPopupPagesForAboutMenuTag", popupPagesForAboutMenuTag);
    t("EditConstantNameFilePrefix", constantNameFilePrefix);
    t("EditConstantNameFileExt", constantNameFileExt);
    b("CBoxDontMakeHeadersKeywords", dontMakeHeadersKeywords);
    b("CBoxDontMakeTargetsKeywords", dontMakeTargetsKeywords);
}

void ProjectOptions::reset() {
    // The built-in defaults; the language and the character set stay as they are.
    ProjectOptions d;
    // Differs from the 14876671 that loadValues falls back on, so a reset and a load from an empty
    // section give different text backgrounds.
    d.backText = 16777215;
    // Copied into d before d replaces the whole object; otherwise these two would be lost in the
    // assignment.
    d.languageId = languageId;
    d.charSet = charSet;
    *this = d;
}

// n counts from 1, as in the setting names: 4 gives d[3], which is 255. Anything outside 1 to 16
// gives 0 instead of reading past the table.
int32_t TextColours::builtInDefault(int n) {
    static const int32_t d[16] = {0,        9743070,  12386403, 255,      8421376, 8650752,
                                  33280,    32896,    13026246, 16711680, 65280,   8651007,
                                  16777215, 16757429, 9764863,  8421504};
    return (n >= 1 && n <= 16) ? d[n - 1] : 0;
}

TextColours::TextColours() {
    for (int n = 1; n <= 16; ++n) colour[n - 1] = builtInDefault(n);
}

// readProjectFile looks up single colours under the same section and "color" keys, so a change of
// names here must be made there too.
void TextColours::loadMyDefaults(const IniFile& ini) {
    for (int n = 1; n <= 16; ++n) {
        colour[n - 1] = int32_t(
            ini.readInteger("form5MyDefaults", "color" + std::to_string(n), builtInDefault(n)));
        comment[n - 1] = ini.readString("form5MyDefaults", "sTextComment" + std::to_string(n), "");
    }
}

void HelpProject::setHelpFileTitle(const std::string& t) {
    // The limit counts bytes, and readProjectFile cuts the title to the same length.
    helpFileTitle = t.size() > size_t(kMaxHelpFileTitle) ? t.substr(0, kMaxHelpFileTitle) : t;
    projectModified = true;
}

// Returns the new page's index. It neither marks the project as modified nor adds an organizer
// item; that is left to the caller.
int HelpProject::createPage() {
    pages.emplace_back();
    return pageCount() - 1;
}

// Looks for the topic id anywhere in the texts, not just inside a jump tag, and includes page i's
// own text. Ask before deletePage, as indexes shift afterwards.
bool HelpProject::anyLinkTo(int i) const {
    const std::string id = topicId(i);
    for (const auto& p : pages)
        if (findNoCase(p.text, id) != std::string::npos) return true;
    return false;
}

// With four pages and d = 1, the ids of pages 2 and 3 become those of 1 and 2 in all texts, and
// then the page is erased. Deleting the last page moves no other page, so the renaming is skipped.
void HelpProject::deletePage(int d) {
    if (d < 0 || d >= pageCount()) return;
    const int count = pageCount();
    if (d != count - 1) {
        // Two rounds through a temporary id, so that no id is renamed twice.
        for (auto& p : pages) {
            for (int j = d + 1; j < count; ++j)
                p.text =
                    replaceAllNoCase(p.text, topicId(j), "QDX_temp_contents" + topicNumber(j - 1));
        }
        // Starts only after the first round is through all pages. "QDX_temp_contents" does not
        // contain "QDX_contents", so the first round cannot match its own results.
        for (auto& p : pages)
            p.text = replaceAllNoCase(p.text, "QDX_temp_contents", "QDX_contents");
    }
    pages.erase(pages.begin() + d);
    // With the last page gone there is nothing left to save, so the flag is cleared.
    projectModified = !pages.empty();
    // An empty project gives -1 here, which the next line turns into 0.
    if (activePage >= pageCount()) activePage = pageCount() - 1;
    if (activePage < 0) activePage = 0;
}

void HelpProject::togglePopup(int a) {
    if (a < 0 || a >= pageCount()) return;
    pages[a].popup = !pages[a].popup;
    projectModified = true;
}

// Always points at the last page, so it belongs right after createPage. The placeholder text is
// only for the list; contentsDatText writes the page's real header.
void HelpProject::addPageItem(std::vector<std::string>& events) {
    OrganizerItem it;
    it.text = "[No header]";
    it.pageIndex = pageCount() - 1;
    organizer.push_back(it);
    events.push_back("Adding page in Page Organizer (page #" + std::to_string(pageCount()) + ")");
}

// Changes the organizer only. Pass the index that the page had when it was deleted: with i = 2,
// the item of page 2 goes and those of pages 3 and 4 then point to 2 and 3.
void HelpProject::sletSide(int i, std::vector<std::string>& events) {
    events.push_back("Deleting page in Page Organizer (page #" + std::to_string(i + 1) + ")");
    for (auto it = organizer.begin(); it != organizer.end(); ++it)
        if (it->pageIndex == i) {
            organizer.erase(it);
            // The erase makes the iterator invalid, so the loop must end here; only the first item
            // of the page is removed.
            break;
        }
    for (auto& it : organizer)
        if (it.pageIndex > i) --it.pageIndex;
}

// Changes the first item that points to the page; when there is none, nothing is changed or
// logged.
void HelpProject::setItemKind(int i, bool popup, std::vector<std::string>& events) {
    for (auto& it : organizer)
        if (it.pageIndex == i) {
            it.kind = popup ? 1 : 0;
            events.push_back("(Page Organizer) Page #" + std::to_string(i + 1) +
                             (popup ? " made a popup page" : " made a normal page"));
            return;
        }
}

// Replaces the whole list with one item a page in page order, so header items and levels arranged
// before are lost.
void HelpProject::addExistingPages(std::vector<std::string>& events) {
    organizer.clear();
    if (pages.empty()) return;
    events.push_back("(Page Organizer) No contents.dat file found - now adding existing pages");
    for (int i = 0; i < pageCount(); ++i) {
        OrganizerItem it;
        it.text = pages[i].header.empty() ? "[No header]" : pages[i].header;
        it.pageIndex = i;
        it.kind = pages[i].popup ? 1 : 0;
        organizer.push_back(it);
    }
    events.push_back("(Page Organizer) Finished adding existing pages");
}

// More pages mean shorter captions. r is the number of entries in a column: 31 pages fit into one
// column of 35, while 40 pages use r = 25 and start columns at indexes 0 and 25.
std::vector<GoToPageEntry> HelpProject::goToPageEntries() const {
    std::vector<GoToPageEntry> out;
    const int n = pageCount();
    if (n == 0) return out;
    int h, r;
    if (n <= 31)
        h = 60, r = 35;
    else if (n <= 51)
        h = 45, r = 25;
    else if (n <= 101)
        h = 30, r = 35;
    else
        h = 25, r = 40;
    for (int i = 0; i < n; ++i) {
        const Page& p = pages[i];
        const std::string num = std::to_string(i + 1);
        GoToPageEntry e;
        // Only the menu caption is shortened; the jumper entry carries the full header.
        std::string head = p.header.substr(0, size_t(h));
        if (head.empty()) head = "[-- No header yet --]";
        e.menuCaption = (p.popup ? "# " : "") + num + ": " + head;
        e.jumperEntry = (p.popup ? "#" : " ") + num + ": " +
                        (p.header.empty() ? "[-- No header yet --]" : p.header);
        e.newColumn = i % r == 0;
        out.push_back(e);
    }
    return out;
}

// Page numbers count from 1, and a page of exactly kMaxPageCharacters is not too long. An empty
// result means that no page is over the limit.
std::string HelpProject::tooLongPages() const {
    std::string nums;
    for (int i = 0; i < pageCount(); ++i)
        if (characterCount(pages[i].text) > kMaxPageCharacters)
            nums += (nums.empty() ? "" : ", ") + std::to_string(i + 1);
    if (nums.empty()) return "";
    return " These pages are too long: " + nums + " (click menu File/Show Project Stats...)";
}

static bool wordBoundary(const std::string& s, size_t pos) {
    static const std::string seps = "\t $%&,./:;<=>";
    // The end of the text counts as a boundary. Callers must handle position 0 themselves before
    // passing pos - 1.
    if (pos >= s.size()) return true;
    char c = s[pos];
    return c == '\r' || c == '\n' || seps.find(c) != std::string::npos;
}

// Makes one page from each non-blank line and returns the selection with those lines turned into
// jumps. Without such a line the selection comes back unchanged.
std::string selectedLinesToPages(HelpProject& project, const std::string& selected,
                                 std::vector<std::string>& kept) {
    kept.clear();
    if (!project.pages.empty() && project.pages[0].header.empty())
        project.pages[0].header = "Front Page";
    for (const auto& line : splitLines(selected)) {
        std::string t = trim(line);
        if (!t.empty()) kept.push_back(t);
    }
    if (kept.empty()) return selected;
    // The index of the first new page, taken before any is created; line k of kept belongs to page
    // c + k.
    const int c = project.pageCount();
    for (const auto& line : kept) {
        int i = project.createPage();
        // Only the header is cut; the jump below shows the whole line.
        project.pages[i].header = line.substr(0, kMaxHeader);
        project.activePage = i;
    }
    project.projectModified = true;
    std::string t = selected;
    // Each search starts behind the jump inserted last. Two equal lines are thus linked to their
    // own pages in turn, and text inside a finished jump is not matched again.
    size_t caret = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        const std::string jump =
            "<jump=QDX_contents" + topicNumber(c + int(k)) + ">" + kept[k] + "</jump>";
        size_t pos = caret;
        for (;;) {
            pos = findNoCase(t, kept[k], pos);
            if (pos == std::string::npos) break;
            bool before = pos == 0 || wordBoundary(t, pos - 1);
            if (before && wordBoundary(t, pos + kept[k].size())) break;
            // A hit inside a longer word is passed over by one position, so "Car" is not linked
            // within "Carpet".
            ++pos;
        }
        // The page has been made already and stays; it just gets no jump, and the next search
        // starts from the same caret.
        if (pos == std::string::npos) continue;
        t.replace(pos, kept[k].size(), jump);
        caret = pos + jump.size();
    }
    return t;
}

// Builds the result from the last digit forward: 1234567 gives "1,234,567". The test i > 0 keeps
// 123456 from starting with a comma, and the minus sign is added after grouping.
std::string formatThousands(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    int cnt = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++cnt % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return n < 0 ? "-" + out : out;
}

} // namespace korvid::quendel
