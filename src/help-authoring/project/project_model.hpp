// The help project in memory: pages with their parts, project options, text colours, contents
// items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvid::quendel {

class IniFile;

inline constexpr int kMaxHeader = 127;
inline constexpr int kMaxKeywords = 255;
inline constexpr int kMaxHelpFileTitle = 127;
inline constexpr int kMaxPageCharacters = 16383;

// The options of the project options window, held as the values its controls show.
struct ProjectOptions {
    int32_t foreHeadline = 16777215, foreText = 0, backHeadline = 12845056, backText = 16777215;
    std::string headlineFont = "Arial", textFont = "Arial";
    std::string headlineSize = "12", textSize = "9";
    bool bold = true, noForeColor = false;
    int32_t languageId = 0, charSet = 0;
    std::string contents = "Contents", frontpageName = "Front page with index";
    bool dontMakeFrontpage = true;
    std::string logoPath;
    std::string frontpageButtonCaption = "Front page";
    int32_t hAlignment = 0, vAlignment = 0;
    bool blankLineBeforeEachHeading = true, makeFrontPageButton = false;
    int32_t frontpageIdNumber = 9999;
    bool addAboutMenu = false;
    std::string aboutMenuCaption = "&About this help file...";
    int32_t popupPagesForAboutMenuTag = -1;
    std::string constantNameFilePrefix = "pageConstants_", constantNameFileExt = "txt";
    bool dontMakeHeadersKeywords = false, dontMakeTargetsKeywords = false;

    // The user's defaults of section form2MyDefaults, built-in fallbacks when absent.
    void loadMyDefaults(const IniFile& ini);
    // The 29 options from or into a section (form2MyDefaults, form2TempValues).
    void loadValues(const IniFile& ini, const std::string& section);
    void saveValues(IniFile& ini, const std::string& section) const;
    // Reset: the built-in defaults, but the language and character set are kept.
    void reset();
};

// The sixteen text colours (Windows colour values, red in the low byte) and their comments.
struct TextColours {
    int32_t colour[16];
    std::string comment[16];
    TextColours();
    static int32_t builtInDefault(int n); // n = 1..16
    // Colours and comments from section form5MyDefaults (color1.., sTextComment1..).
    void loadMyDefaults(const IniFile& ini);
};

// A page's identity for the life of the program: it follows the page when pages move or are
// deleted before it (what the bookmark refers to).
inline uint64_t nextPageUid() {
    static uint64_t n = 0;
    return ++n;
}

struct Page {
    uint64_t uid = nextPageUid();
    bool popup = false; // tab image 0; a normal page has -1
    std::string header, keywords, constantName, contentHeader;
    std::string text; // page markup, lines joined by CR LF
};

// One item of the Page Organizer's contents list.
struct OrganizerItem {
    std::string text;
    int32_t pageIndex = -1;
    int32_t kind = 0; // 0 page, 1 popup page, 2 heading
    int32_t level = 0;
};

struct GoToPageEntry {
    std::string menuCaption; // Go To Page menu item
    std::string jumperEntry; // Page Jumper list entry
    bool newColumn = false;  // the item starts a new menu column
};

class HelpProject {
  public:
    std::vector<Page> pages;
    std::vector<OrganizerItem> organizer;
    std::string helpFileTitle;
    ProjectOptions options;
    TextColours colours;
    std::string copyToPath;
    int32_t activePage = 0;
    int32_t selStart = 0, selLength = 0, topLine = 0;
    bool projectModified = false;
    std::string saveName; // where Save writes; empty for a never-saved project
    std::string openName; // what Save As proposes; where contents.dat is read
    // A project file whose reading ended early: it holds what the editor lacks, so Save does
    // not write over it and Save As keeps a checked copy of it first.
    std::string unreadFile;

    HelpProject() { pages.emplace_back(); }
    int pageCount() const { return int(pages.size()); }
    void setHelpFileTitle(const std::string& t); // cut to 127 characters, marks modified

    // Appends an empty page; returns its index.
    int createPage();
    // Deletes page d and renumbers the topic ids of the later pages in every page text.
    void deletePage(int d);
    // Whether any page text holds the topic id of page i (case ignored).
    bool anyLinkTo(int i) const;
    void togglePopup(int a);

    // The Page Organizer list, kept in step with the pages.
    void addPageItem(std::vector<std::string>& events);
    void sletSide(int i, std::vector<std::string>& events);
    void setItemKind(int i, bool popup, std::vector<std::string>& events);
    void addExistingPages(std::vector<std::string>& events);

    std::vector<GoToPageEntry> goToPageEntries() const;
    // Pages whose text exceeds the page limit, as " These pages are too long: ..." or empty.
    std::string tooLongPages() const;
    // Character count as the editor counts it (line breaks as CR LF).
    static int characterCount(const std::string& text) { return int(text.size()); }
};

// Selected Lines To Pages on a selected text: adds a page per kept line (headers set) and
// returns the text that replaces the selection; `kept` receives the kept lines.
std::string selectedLinesToPages(HelpProject& project, const std::string& selected,
                                 std::vector<std::string>& kept);

// Formats a count with the thousands separator ("###,##0").
std::string formatThousands(long long n);

} // namespace korvid::quendel
