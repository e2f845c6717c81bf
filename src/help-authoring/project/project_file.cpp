// The project file (.qdz, version 0.4.5) and the contents list file contents.dat.
#include "help-authoring/project/project_file.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"

#include <climits>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace korvid::quendel {

// Turns a HelpProject into the text of its two files and back: the project file, and the contents
// list that belongs to the Page Organizer. projectFileText lays the project out as a version line,
// key=value settings, a separator, five settings a page, a second separator, and then each page's
// text behind its marker line. readProjectFile takes the same sections in that order, so keys,
// separators and markers must stay alike on both sides. Failures inside the reader travel as
// exceptions and leave as a ReadOutcome, while out-of-range numbers are corrected and noted. The
// contents list stores organizer items by page index, so it is loaded against pages that are
// already there.
std::string pageMarkerLine(int n) { return "----- QDX ---- page " + std::to_string(n) + " ---- "; }

namespace {

// Lines of a project file: a line ends at CR, an LF right behind it is skipped, Ctrl+Z ends it.
std::vector<std::string> projectLines(const std::string& bytes) {
    // An LF without a CR before it does not end a line; it stays in the line as an ordinary
    // character. "a", CR, LF, "b" gives the two lines "a" and "b".
    std::vector<std::string> lines;
    std::string cur;
    // Tells an unfinished last line from the end of the input: text after the last CR still counts
    // as a line, but a file ending in CR LF gets no extra empty one.
    bool any = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == kEndOfFileChar) break;
        if (c == '\r') {
            lines.push_back(cur);
            cur.clear();
            any = false;
            // The bounds check comes first, so a CR as the very last byte does not read past the
            // end.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) lines.push_back(cur);
    return lines;
}

// Ends the reading from any depth, including the KeyedLines look-ups. readProjectFile catches it
// as std::exception and puts its text into ReadOutcome::error, so the message is what the
// user-facing result carries.
struct ReadFail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A block of "key=value" lines looked up by key, case ignored, first match wins. The keys are
// kept in a table by their folded spelling: a project's page block has five keys a page, and a
// look-up that walked the block would make reading quadratic in the pages.
struct KeyedLines {
    // Every added line in file order, also those without '=' such as the separator that closes a
    // block. The reader counts these entries to work out how many pages the block describes.
    std::vector<std::string> lines;
    std::unordered_map<std::string, size_t> where; // folded key -> the first line that has it
    void add(std::string line) {
        const size_t eq = line.find('=');
        // Must run before the push_back, because lines.size() is then the index the line is about
        // to get. try_emplace leaves an existing entry alone, which is what makes the first of two
        // equal keys win.
        if (eq != std::string::npos) where.try_emplace(lowerAZ(line.substr(0, eq)), lines.size());
        lines.push_back(std::move(line));
    }
    // False means the key is missing; a key with nothing after its '=' gives true and an empty
    // value. number and optionalNumber treat these two cases differently.
    bool get(const std::string& key, std::string& value) const {
        const auto it = where.find(lowerAZ(key));
        if (it == where.end()) return false;
        const std::string& l = lines[it->second];
        // Splits at the first '=', so a value may hold further ones: "copyToPath=a=b" gives "a=b".
        value = l.substr(l.find('=') + 1);
        return true;
    }
    // An empty value counts as missing and gives the default too. A constant-name prefix saved as
    // empty therefore reads back as "pageConstants_", the default its caller passes.
    std::string text(const std::string& key, const std::string& def = "") const {
        std::string v;
        return get(key, v) && !v.empty() ? v : def;
    }
    long long number(const std::string& key) const { // missing or not whole: read fails
        std::string v;
        // Set by parseWholeNumber before it is returned: the || stops at a missing key, and both
        // ways of failing throw.
        long long n;
        if (!get(key, v) || !parseWholeNumber(v, n))
            throw ReadFail("'" + v + "' is not a valid integer value (" + key + ")");
        return n;
    }
    // Empty or missing gives the default; present and not whole fails.
    bool optionalNumber(const std::string& key, long long& n) const {
        std::string v;
        // n is left untouched on this path, so callers may use it only after a true result.
        if (!get(key, v) || v.empty()) return false;
        if (!parseWholeNumber(v, n))
            throw ReadFail("'" + v + "' is not a valid integer value (" + key + ")");
        return true;
    }
    // Only the exact text "1" is true; a missing key, an empty value or any other text is false
    // and raises no error.
    bool flag(const std::string& key) const { return text(key) == "1"; }
    // Hands back the number as the file spells it instead of formatting it anew, since the font
    // sizes are kept as text. The parse only checks that it is whole.
    std::string sizeText(const std::string& key, const std::string& def) const {
        long long n;
        std::string v;
        if (!optionalNumber(key, n)) return def;
        get(key, v);
        return v;
    }
};

// The ranges of the numbers the readers take; every other number must fit 32 bits.
struct SettingRange {
    // Compared without regard to case by settingInRange, so the spelling must match the key the
    // reader passes, apart from case.
    const char* key;
    long long lo, hi;
};
constexpr long long kIntMin = INT32_MIN, kIntMax = INT32_MAX;
// Both bounds are inclusive. Keys without an entry, such as the colours, get the full 32-bit
// range. The lower bound of sellength is one above the smallest 32-bit value, so its negation
// still fits.
const SettingRange kRanges[] = {
    {"pagenumber", 0, kIntMax},
    {"linenumber", 0, kIntMax},
    {"sellength", -kIntMax, kIntMax},
    {"topline", 0, kIntMax},
    // RTF sizes in half points go up to 3276.
    {"form2.sTextFontSizeForHeadline.Caption", 1, 1638},
    {"form2.sTextFontSizeForText.Caption", 1, 1638},
    {"form2.CBoxLanguageID.ItemIndex", -1, 67},
    {"form2.CBoxCharSet.ItemIndex", -1, 19},
    {"form2.RGroupHorizontalAlignment.ItemIndex", -1, 2},
    {"form2.RGroupVerticalAlignment.ItemIndex", -1, 1},
    {"form2.SpinEditFrontpageIDnumber.Value", 1, 9999},
};

const char* flag(bool b) { return b ? "1" : "0"; }
// Negative colours are written as 0, so the value read back can differ from the one in memory.
std::string swatch(int32_t c) { return std::to_string(c < 0 ? 0 : c); }

// Builds a page's key from its zero-based index: front "pageTitle(", 3 and ").Text" give
// "pageTitle(3).Text". Writer and reader both use it, which keeps their page keys the same.
std::string pageKey(const char* front, int i, const char* end) {
    return front + std::to_string(i) + end;
}

// Counts bytes, not characters; text of exactly n bytes is kept whole.
std::string cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

} // namespace

// The tag counts popup pages only, not all pages. With three popup pages, -1 to 2 are accepted,
// and 3 gives -1 and a note. All pages must have their popup mark before this is called.
int32_t aboutChoiceInRange(long long tag, const HelpProject& p, std::vector<std::string>& clamped) {
    int popups = 0;
    for (const Page& pg : p.pages) popups += pg.popup ? 1 : 0;
    if (tag >= -1 && tag < popups) return int32_t(tag);
    clamped.push_back("form2.CBoxPopupPagesForAboutMenu.Tag=" + std::to_string(tag) +
                      " names no popup page (the project has " + std::to_string(popups) +
                      "): -1 (none chosen) is taken");
    return -1;
}

// Positions in the message count from 1. For "ab", Ctrl+Z, "cd" the mark is found at index 2,
// reported as byte 3, and 5 - 2 - 1 = 2 bytes are said to be unread. A file merely padded with
// Ctrl+Z at its end gives an empty result.
std::string unreadAfterEnd(const std::string& bytes) {
    const size_t end = bytes.find(kEndOfFileChar);
    if (end == std::string::npos ||
        bytes.find_first_not_of(kEndOfFileChar, end) == std::string::npos)
        return "";
    return "The file holds the character Ctrl+Z (byte 26) at byte " + std::to_string(end + 1) +
           ", where the reading of a project file ends: the " +
           std::to_string(bytes.size() - end - 1) + " bytes after it were not read";
}

// The value comes in as 64 bits so that one too large for 32 bits can still be compared before the
// cast. Example: form2.CBoxCharSet.ItemIndex=25 lies outside -1 to 19, so 19 is returned and one
// note is added.
int32_t settingInRange(const std::string& key, long long value, std::vector<std::string>& clamped) {
    long long lo = kIntMin, hi = kIntMax;
    for (const SettingRange& r : kRanges)
        if (equalsNoCase(key, r.key)) {
            lo = r.lo;
            hi = r.hi;
        }
    if (value >= lo && value <= hi) return int32_t(value);
    // Only values outside the range get here, so anything not below lo is above hi.
    const long long taken = value < lo ? lo : hi;
    clamped.push_back(key + "=" + std::to_string(value) + " is out of range (" +
                      std::to_string(lo) + " to " + std::to_string(hi) +
                      "): " + std::to_string(taken) + " is taken");
    return int32_t(taken);
}

FileVersion projectFileVersion(const std::string& path, std::string* line) {
    std::string bytes;
    // Cleared before the file is read, so a caller never sees text left from an earlier call when
    // the reading fails.
    if (line) line->clear();
    if (!readWholeFile(path, bytes)) return FileVersion::Unknown;
    // Only the first 256 bytes are split, as the version line is short; a longer first line
    // reaches the caller cut off there.
    auto lines = projectLines(bytes.substr(0, 256));
    std::string first = lines.empty() ? "" : lines[0];
    if (line) *line = first;
    if (first == kVersionLine) return FileVersion::Current;
    // Listed one by one, with no ordering of version numbers: a version line not named here is
    // Unknown, even if its number lies between two that are.
    for (const char* v : {"##v##00.3.70", "##v##00.3.80", "##v##00.4.00", "##v##00.4.20",
                          "##v##00.4.30", "##v##00.4.40"})
        if (first == v) return FileVersion::Older;
    return FileVersion::Unknown;
}

// Works on memory only and checks nothing; writeProjectFile does the checks. The settings may be
// read in any order because they are looked up by key, but the separators and the page texts are
// read by position.
std::string projectFileText(const HelpProject& p) {
    const ProjectOptions& o = p.options;
    std::string out;
    auto line = [&](const std::string& s) { out += s + lineBreak; };
    auto kv = [&](const std::string& k, const std::string& v) { line(k + "=" + v); };
    line(kVersionLine);
    kv("pagenumber", std::to_string(p.activePage));
    kv("linenumber", std::to_string(p.selStart));
    kv("sellength", std::to_string(p.selLength));
    kv("topline", std::to_string(p.topLine));
    kv("EditHelpFileTitle.Text", p.helpFileTitle);
    kv("form2.STextForeHeadline.Color", swatch(o.foreHeadline));
    kv("form2.STextForeText.Color", swatch(o.foreText));
    kv("form2.STextBackHeadline.Color", swatch(o.backHeadline));
    kv("form2.STextBackText.Color", swatch(o.backText));
    kv("form2.STextHeadlineFont.Caption", trim(o.headlineFont));
    kv("form2.STextTextFont.Caption", trim(o.textFont));
    kv("form2.sTextFontSizeForHeadline.Caption", o.headlineSize);
    kv("form2.sTextFontSizeForText.Caption", o.textSize);
    kv("form2.CBoxBold.Checked", flag(o.bold));
    kv("form2.CBoxNoForeColor.Checked", flag(o.noForeColor));
    kv("form2.CBoxLanguageID.ItemIndex", std::to_string(o.languageId));
    kv("form2.CBoxCharSet.ItemIndex", std::to_string(o.charSet));
    kv("form2.EditContents.Text", o.contents);
    kv("form2.EditFrontpageName.Text", o.frontpageName);
    kv("form2.CBoxDontMakeFrontpage.Checked", flag(o.dontMakeFrontpage));
    kv("form2.EditLogoPath.Text", o.logoPath);
    kv("form2.EditFrontpageButtonCaption.Text", o.frontpageButtonCaption);
    kv("form2.RGroupHorizontalAlignment.ItemIndex", std::to_string(o.hAlignment));
    kv("form2.RGroupVerticalAlignment.ItemIndex", std::to_string(o.vAlignment));
    kv("form2.CBoxBlankLineBeforeEachHeading.Checked", flag(o.blankLineBeforeEachHeading));
    kv("form2.CBoxMakeFrontPageButton.Checked", flag(o.makeFrontPageButton));
    kv("form2.SpinEditFrontpageIDnumber.Value", std::to_string(o.frontpageIdNumber));
    kv("form2.CBoxAddAboutMenu.Checked", flag(o.addAboutMenu));
    kv("form2.EditAboutMenuCaption.Text", o.aboutMenuCaption);
    kv("form2.CBoxPopupPagesForAboutMenu.Tag", std::to_string(o.popupPagesForAboutMenuTag));
    kv("form2.EditConstantNameFilePrefix.Text", o.constantNameFilePrefix);
    kv("form2.EditConstantNameFileExt.Text", o.constantNameFileExt);
    kv("form2.CBoxDontMakeHeadersKeywords.Checked", flag(o.dontMakeHeadersKeywords));
    kv("form2.CBoxDontMakeTargetsKeywords.Checked", flag(o.dontMakeTargetsKeywords));
    kv("copyToPath", p.copyToPath);
    // Keys count from 1 to 16 while the arrays count from 0, hence n - 1.
    for (int n = 1; n <= 16; ++n)
        kv("form5.sTextColor" + std::to_string(n), std::to_string(p.colours.colour[n - 1]));
    for (int n = 1; n <= 16; ++n)
        kv("form5.sTextComment" + std::to_string(n), p.colours.comment[n - 1]);
    // Holds the index of the last page, not the count: three pages give NumOfPages=2. The reader
    // adds the one back.
    kv("NumOfPages", std::to_string(p.pageCount() - 1));
    line(kFirstSeparator);
    // Exactly five lines a page. readProjectFile divides the block's length by five to find a page
    // count that is too low, so a sixth setting here needs the same change there.
    for (int i = 0; i < p.pageCount(); ++i) {
        const Page& pg = p.pages[i];
        // The popup mark is stored as an image index: 0 for a popup page, -1 for a normal one. The
        // reader takes 0 as popup and any other number as normal.
        kv(pageKey("pageC.pages[", i, "].ImageIndex"), pg.popup ? "0" : "-1");
        kv(pageKey("pageTitle(", i, ").Text"), pg.header);
        kv(pageKey("getPageConstantLabel(", i, ").Caption"), pg.constantName);
        kv(pageKey("getPageContentHeaderLabel(", i, ").Caption"), pg.contentHeader);
        kv(pageKey("pageKeywords(", i, ").Text"), pg.keywords);
    }
    line(kSecondSeparator);
    for (int i = 0; i < p.pageCount(); ++i) {
        // Markers carry the zero-based index, so the text of the first page stands behind "page
        // 0".
        line(pageMarkerLine(i));
        for (const auto& l : splitLines(p.pages[i].text)) line(l);
    }
    return out;
}

namespace {

// Where a project holds a Ctrl+Z, which would end the file's reading there; empty when nowhere.
std::string endOfFilePlace(const HelpProject& project) {
    auto holds = [](const std::string& s) { return s.find(kEndOfFileChar) != std::string::npos; };
    for (int i = 0; i < project.pageCount(); ++i) {
        const Page& pg = project.pages[size_t(i)];
        for (const std::string* s :
             {&pg.header, &pg.keywords, &pg.constantName, &pg.contentHeader, &pg.text})
            if (holds(*s)) return "page " + std::to_string(i + 1);
    }
    return "the project's settings";
}

} // namespace

namespace {

// Why the marker of page i + 2 (index i + 1) is not found after line `first` (0-based index):
// the text of page i + 1 runs to the end of the file. A line that looks like a marker is named.
std::string missingMarker(const std::vector<std::string>& lines, size_t first, int i,
                          int numOfPages) {
    // i is a zero-based index. With i = 0 the message speaks of page 2, whose marker line reads
    // "page 1".
    std::string said = "The marker of page " + std::to_string(i + 2) + " (" +
                       pageMarkerLine(i + 1) + ") is not in the file: NumOfPages " +
                       std::to_string(numOfPages) + " gives " + std::to_string(numOfPages + 1) +
                       " pages, and the text of page " + std::to_string(i + 1) +
                       " runs to the end of the file (line " + std::to_string(lines.size()) + ")";
    // Looks only from the start of the page's own text, so markers already matched are not
    // reported as damaged. The search is loose on purpose of the message: dashes in front, "QDX"
    // and "page" somewhere in the line.
    for (size_t k = first; k < lines.size(); ++k)
        if (startsWith(lines[k], "-----") && lines[k].find("QDX") != std::string::npos &&
            lines[k].find("page") != std::string::npos) {
            said += "; line " + std::to_string(k + 1) + " (" + lines[k] + ") looks like a damaged "
                    "marker";
            break;
        }
    return said + ": the file is cut or damaged.";
}

} // namespace

// Both refusals come before writeWholeFile, so a project turned down here leaves the file on disk
// as it was. In each case error tells the user what to remove.
bool writeProjectFile(const HelpProject& project, const std::string& path, std::string& error) {
    // A text line equal to the next page's marker would end the page when the file is read
    // and shift every later text: such a project is not written.
    for (int i = 0; i + 1 < project.pageCount(); ++i)
        for (const auto& l : splitLines(project.pages[size_t(i)].text))
            if (l == pageMarkerLine(i + 1)) {
                error = "Page " + std::to_string(i + 1) + " holds the line '" + l +
                        "', which the project file uses to mark the start of page " +
                        std::to_string(i + 2) + ". Change that line and save again.";
                return false;
            }
    const std::string text = projectFileText(project);
    // Searches the finished text, so every field that gets written is covered without being listed
    // here. The place is worked out only for the message.
    if (text.find(kEndOfFileChar) != std::string::npos) {
        error = "The project holds the character Ctrl+Z (byte 26) in " + endOfFilePlace(project) +
                ". The reading of a project file ends at that character, so the project is not "
                "saved: remove it and save again.";
        return false;
    }
    return writeWholeFile(path, text, error);
}

ReadOutcome readProjectFile(HelpProject& p, const std::string& path, const IniFile& ini,
                            std::vector<std::string>& events,
                            const std::function<void(int, int)>& progress) {
    ReadOutcome res;
    // Phase 1: close the open project, keeping the first page's popup mark and names.
    if (p.pages.empty()) p.pages.emplace_back();
    p.pages.resize(1);
    p.pages[0].text.clear();
    p.pages[0].header.clear();
    p.pages[0].keywords.clear();
    // Position, titles, options and colours are all reset before the file is opened. If the
    // reading then fails early, the project holds defaults and not a mix with the one open before.
    p.activePage = 0;
    p.selStart = p.selLength = p.topLine = 0;
    events.push_back("Opening file (" + path + "). File version is 0.4.5");
    // Loaded first as a base; the settings in the file then replace these values one after
    // another.
    p.options.loadMyDefaults(ini);
    p.colours.loadMyDefaults(ini);
    p.copyToPath.clear();
    p.helpFileTitle.clear();

    // Phase 2: reading.
    std::string bytes;
    try {
        if (!readWholeFile(path, bytes)) throw ReadFail("Cannot open file " + path);
        const std::vector<std::string> lines = projectLines(bytes);
        // The version line is not compared here; projectFileVersion is the function that judges
        // it.
        size_t at = 1; // line 1 is passed over
        KeyedLines settings;
        bool separated = false;
        while (at < lines.size() && !separated) {
            settings.add(lines[at++]);
            // Compares the stored copy, since the line was moved into the block by add. The
            // separator thus becomes the block's last entry; it has no '=' and so no key.
            separated = settings.lines.back() == kFirstSeparator;
        }
        // A file without its separators is cut or damaged: the pages it would give are not
        // the project's.
        if (!separated)
            throw ReadFail("The file ends after line " + std::to_string(lines.size()) +
                           " without the line that ends the project settings (" +
                           kFirstSeparator + "): it is cut or damaged.");
        ProjectOptions& o = p.options;
        // A number the file holds, held to its range.
        auto number = [&](const std::string& key) {
            // For keys that must be present: a missing or non-numeric value ends the reading,
            // while one outside its range is corrected and the reading goes on.
            return settingInRange(key, settings.number(key), res.clamped);
        };
        auto size = [&](const std::string& key, const std::string& def) {
            long long n;
            if (!settings.optionalNumber(key, n)) return def;
            std::vector<std::string>& notes = res.clamped;
            // A longer list after settingInRange is the sign that the value was changed. A
            // headline size of 2000 gives "1638" with a note; 14 is returned in the file's own
            // spelling.
            const size_t before = notes.size();
            const int32_t v = settingInRange(key, n, notes);
            return notes.size() == before ? settings.sizeText(key, def) : std::to_string(v);
        };
        // The writer spells this key with ".Text"; the look-up folds case, so both name the same
        // line.
        p.helpFileTitle = cut(settings.text("EditHelpFileTitle.text"), kMaxHelpFileTitle);
        o.foreHeadline = number("form2.STextForeHeadline.Color");
        o.foreText = number("form2.STextForeText.Color");
        o.backHeadline = number("form2.STextBackHeadline.Color");
        o.backText = number("form2.STextBackText.Color");
        o.headlineFont = settings.text("form2.STextHeadlineFont.Caption");
        o.textFont = settings.text("form2.STextTextFont.Caption");
        o.headlineSize = size("form2.sTextFontSizeForHeadline.Caption", "12");
        o.textSize = size("form2.sTextFontSizeForText.Caption", "9");
        o.bold = settings.flag("form2.CBoxBold.Checked");
        o.noForeColor = settings.flag("form2.CBoxNoForeColor.Checked");
        o.languageId = number("form2.CBoxLanguageID.ItemIndex");
        o.charSet = number("form2.CBoxCharSet.ItemIndex");
        o.contents = settings.text("form2.EditContents.Text");
        o.frontpageName = settings.text("form2.EditFrontpageName.Text");
        o.dontMakeFrontpage = settings.flag("form2.CBoxDontMakeFrontpage.Checked");
        o.logoPath = settings.text("form2.EditLogoPath.Text");
        o.frontpageButtonCaption = settings.text("form2.EditFrontpageButtonCaption.Text");
        o.hAlignment = number("form2.RGroupHorizontalAlignment.ItemIndex");
        o.vAlignment = number("form2.RGroupVerticalAlignment.ItemIndex");
        o.blankLineBeforeEachHeading =
            settings.flag("form2.CBoxBlankLineBeforeEachHeading.Checked");
        o.makeFrontPageButton = settings.flag("form2.CBoxMakeFrontPageButton.Checked");
        o.frontpageIdNumber = number("form2.SpinEditFrontpageIDnumber.Value");
        o.addAboutMenu = settings.flag("form2.CBoxAddAboutMenu.Checked");
        o.aboutMenuCaption = settings.text("form2.EditAboutMenuCaption.Text");
        // Held to the popup pages' list once the pages are known.
        const long long aboutTag = settings.number("form2.CBoxPopupPagesForAboutMenu.Tag");
        // Stays at -1 if the reading fails before the pages are complete, so no choice is kept
        // that was never compared with them.
        o.popupPagesForAboutMenuTag = -1;
        o.constantNameFilePrefix =
            settings.text("form2.EditConstantNameFilePrefix.Text", "pageConstants_");
        o.constantNameFileExt = settings.text("form2.EditConstantNameFileExt.Text", "txt");
        o.dontMakeHeadersKeywords = settings.flag("form2.CBoxDontMakeHeadersKeywords.Checked");
        o.dontMakeTargetsKeywords = settings.flag("form2.CBoxDontMakeTargetsKeywords.Checked");
        for (int n = 1; n <= 16; ++n) {
            long long c;
            const std::string key = "form5.sTextColor" + std::to_string(n);
            // A missing colour falls back to the user's own default from the ini file, and to the
            // built-in one behind that. One that is present but not a number still ends the
            // reading.
            if (settings.optionalNumber(key, c))
                p.colours.colour[n - 1] = settingInRange(key, c, res.clamped);
            else
                p.colours.colour[n - 1] =
                    int32_t(ini.readInteger("form5MyDefaults", "color" + std::to_string(n),
                                            TextColours::builtInDefault(n)));
        }
        for (int n = 1; n <= 16; ++n)
            p.colours.comment[n - 1] = settings.text("form5.sTextComment" + std::to_string(n));
        p.copyToPath = settings.text("copyToPath");
        long long v;
        auto position = [&](const char* key, int32_t& to) {
            // Leaves the target alone when the setting is missing or empty, so it keeps the 0
            // given in phase 1.
            if (settings.optionalNumber(key, v)) to = settingInRange(key, v, res.clamped);
        };
        position("pagenumber", p.activePage);
        position("linenumber", p.selStart);
        position("sellength", p.selLength);
        position("topline", p.topLine);
        const long long numOfPages = settings.number("NumOfPages");
        // The upper limit keeps the later casts to int and the + 1 from overflowing, and stops a
        // damaged count from creating pages without end.
        if (numOfPages < 0 || numOfPages > 1000000) throw ReadFail("NumOfPages out of range");

        KeyedLines pageSettings;
        separated = false;
        while (at < lines.size() && !separated) {
            pageSettings.add(lines[at++]);
            // The separator is stored with the settings, so two pages give 11 entries, and (11 -
            // 1) / 5 = 2 pages. The check below takes that 1 off for this reason.
            separated = pageSettings.lines.back() == kSecondSeparator;
        }
        if (!separated)
            throw ReadFail("The file ends after line " + std::to_string(lines.size()) +
                           " without the line that ends the page settings (" + kSecondSeparator +
                           "): it is cut or damaged.");
        // Five settings a page: more are pages the count leaves out.
        if (const size_t given = (pageSettings.lines.size() - 1) / 5;
            given > size_t(numOfPages) + 1)
            throw ReadFail("NumOfPages " + std::to_string(numOfPages) + " gives " +
                           std::to_string(numOfPages + 1) + " pages, and the page settings are " +
                           "those of " + std::to_string(given) + " pages: the file is damaged.");
        events.push_back("Number of pages in file is " + std::to_string(numOfPages + 1));
        for (int i = 0; i <= int(numOfPages); ++i) {
            // Called before the page is created, so a callback must not expect page i to exist
            // yet.
            if (progress) progress(i, int(numOfPages));
            // Page 0 is already there from phase 1. The reference to the page is taken only after
            // createPage, because growing the container may move its elements.
            if (i > 0) p.createPage();
            Page& pg = p.pages[size_t(i)];
            // The one page setting that must be present and whole; the four texts are simply empty
            // when missing.
            pg.popup = pageSettings.number(pageKey("pageC.pages[", i, "].ImageIndex")) == 0;
            pg.header = cut(pageSettings.text(pageKey("pageTitle(", i, ").Text")), kMaxHeader);
            pg.contentHeader =
                pageSettings.text(pageKey("getPageContentHeaderLabel(", i, ").Caption"));
            pg.constantName = pageSettings.text(pageKey("getPageConstantLabel(", i, ").Caption"));
            pg.keywords =
                cut(pageSettings.text(pageKey("pageKeywords(", i, ").Text")), kMaxKeywords);
        }
        // Has to follow the loop above, because it counts the popup marks of all pages.
        o.popupPagesForAboutMenuTag = aboutChoiceInRange(aboutTag, p, res.clamped);
        // Page texts: as a line reader at the end of the file gives an empty line, a page
        // reached only after the end receives one empty line.
        auto readLine = [&](std::string& l) {
            if (at < lines.size())
                l = lines[at++];
            else
                l.clear();
        };
        if (progress) progress(-1, int(numOfPages));
        std::string l;
        // Consumed here so that the loop below starts at the first text line of page 0. Each later
        // marker is consumed as the line that ends the page before it.
        readLine(l); // marker of page 0
        if (l != pageMarkerLine(0))
            throw ReadFail("Line " + std::to_string(at) + " is not the marker of the first page (" +
                           pageMarkerLine(0) + "): the file is damaged.");
        for (int i = 0; i <= int(numOfPages); ++i) {
            const std::string next = pageMarkerLine(i + 1);
            // Remembered for missingMarker, which searches this page's lines for a damaged marker
            // once the loop has run to the end.
            const size_t first = at;
            std::string text;
            // Reads at least one line, then stops at the next page's marker or at the end of the
            // input. The marker itself is not added to the text. The last page normally ends by
            // running out of lines, the others must end on a marker.
            do {
                readLine(l);
                if (l != next) text += l + lineBreak;
            } while (l != next && at < lines.size());
            // Every page's marker is in the file, and none beyond the count: a file cut short,
            // or a marker damaged, would give one page the text of many and the rest none.
            if (i < int(numOfPages) && l != next)
                throw ReadFail(missingMarker(lines, first, i, int(numOfPages)));
            if (i == int(numOfPages) && l == next)
                throw ReadFail("Line " + std::to_string(at) + " is the marker of page " +
                               std::to_string(i + 2) + ", and NumOfPages " +
                               std::to_string(numOfPages) + " gives " +
                               std::to_string(numOfPages + 1) + " pages: the file is damaged.");
            // Assigned only after the checks, so a page whose end could not be found keeps no
            // text.
            p.pages[size_t(i)].text = text;
        }
        // What follows a Ctrl+Z was never read: the file is not the project as read, and that
        // is the cause of whatever else the reading met.
        if (const std::string cut = unreadAfterEnd(bytes); !cut.empty()) throw ReadFail(cut);
        res.statusText = " Ready...";
        // Pages that are too long do not fail the reading; they are only named in the status text.
        const std::string tooLong = p.tooLongPages();
        if (!tooLong.empty()) res.statusText += " -- " + tooLong;
    } catch (const std::exception& e) {
        res.ok = false;
        res.error = e.what();
        // A Ctrl+Z in the middle makes the lines seem to end early, which shows up as a missing
        // separator or marker. Its message therefore replaces the one caught.
        if (const std::string cut = unreadAfterEnd(bytes); !cut.empty()) res.error = cut;
    }
    // Phase 3: finishing.
    if (p.activePage < 0 || p.activePage >= p.pageCount()) {
        p.activePage = 0;
        p.selStart = p.selLength = p.topLine = 0;
    }
    // A read that stopped on an error did not finish: the log says so, not that it finished.
    const std::string fin = (res.ok ? "~~~~~~~ Finished opening file (" + path + ") ~~~~~~~"
                                    : "~~~~~~~ Stopped opening file (" + path +
                                          ") on an error: not read whole ~~~~~~~");
    // The frame lines are as long as the message, so the message must be built first.
    events.push_back(std::string(fin.size(), '~'));
    events.push_back(fin);
    events.push_back(std::string(fin.size(), '~'));
    // Set last, because the project now mirrors what was read and not what a user changed.
    p.projectModified = false;
    return res;
}

// Writes five lines an item: a title line, the text, the page index, the kind and the level.
// loadContentsDat reads them back in this order.
std::string contentsDatText(const HelpProject& p) {
    std::string out;
    auto line = [&](const std::string& s) { out += s + lineBreak; };
    line(kVersionLine);
    // The index of the last item, like NumOfPages: an empty list writes -1, which the loader
    // answers with Empty.
    line(std::to_string(int(p.organizer.size()) - 1));
    for (size_t i = 0; i < p.organizer.size(); ++i) {
        const OrganizerItem& it = p.organizer[i];
        const std::string n = std::to_string(i);
        if (it.kind == 2)
            line("----------------- " + n + " - Header ---------------");
        else
            line("----------------- " + n + " - Page -----------------");
        std::string text = it.text;
        // For page items the page's present header is written and not the text held in the item,
        // so a header edited since then is stored correctly. Headers of kind 2, and items whose
        // index names no page, keep their own text.
        if (it.kind != 2 && it.pageIndex >= 0 && it.pageIndex < p.pageCount())
            text = p.pages[size_t(it.pageIndex)].header;
        line(text);
        line(std::to_string(it.pageIndex));
        line(std::to_string(it.kind));
        line(std::to_string(it.level));
    }
    return out;
}

bool saveContentsDat(const HelpProject& p, const std::string& folder,
                     std::vector<std::string>& events, std::string& error) {
    const std::string path = joinPath(folder, "contents.dat");
    // Logged before the writing, so the entry appears even when the write fails; the result and
    // error tell that.
    events.push_back("(Page Organzier) Saving contents.dat file (" + path + ")");
    return writeWholeFile(path, contentsDatText(p), error);
}

// Call it after the project's pages are in place. FromPages and Faulty both leave a list built
// from the pages, Empty leaves none, and Loaded leaves the items of the file.
ContentsLoad loadContentsDat(HelpProject& p, const std::string& folder,
                             std::vector<std::string>& events) {
    p.organizer.clear();
    if (p.pages.empty()) return ContentsLoad::Empty;
    const std::string path = joinPath(folder, "contents.dat");
    events.push_back("Loading contents.dat file in Page Organizer (" + path + ")");
    std::string bytes;
    if (!fileExists(path) || !readWholeFile(path, bytes)) {
        p.addExistingPages(events);
        events.push_back(path + " didn't exist - showing pages only");
        return ContentsLoad::FromPages;
    }
    auto lines = projectLines(bytes);
    size_t at = 0;
    // Past the end it gives empty strings instead of failing, so an item cut off in the middle is
    // noticed when its empty number lines do not parse.
    auto next = [&]() -> std::string { return at < lines.size() ? lines[at++] : std::string(); };
    if (next() != kVersionLine) {
        p.addExistingPages(events);
        return ContentsLoad::FromPages;
    }
    std::string countLine = next();
    long long n;
    if (countLine.empty()) return ContentsLoad::Empty;
    auto faulty = [&]() {
        // Drops the items already taken, so a damaged file never leaves half a list in front of
        // the rebuilt one.
        p.organizer.clear();
        p.addExistingPages(events);
        return ContentsLoad::Faulty;
    };
    if (!parseWholeNumber(trim(countLine), n)) return faulty();
    if (n < 0) return ContentsLoad::Empty;
    // Inclusive, since n is the last index: 2 means three items. A count larger than the file is
    // caught by the check on the remaining lines, which also bounds the loop.
    for (long long i = 0; i <= n; ++i) {
        if (at >= lines.size()) return faulty();
        std::string text = next();
        // The title line is skipped only when it is there, and only once, so an item text that
        // starts with dashes survives behind its title line.
        if (startsWith(text, "-----------------")) text = next();
        long long idx, kind, level;
        // The || runs from left to right, which fixes the order of the three reads. The first line
        // that does not parse stops the rest.
        if (!parseWholeNumber(trim(next()), idx) || !parseWholeNumber(trim(next()), kind) ||
            !parseWholeNumber(trim(next()), level))
            return faulty();
        p.organizer.push_back({text, int32_t(idx), int32_t(kind), int32_t(level)});
    }
    events.push_back("Finished loading contents.dat file (" + path + ")");
    return ContentsLoad::Loaded;
}

} // namespace korvid::quendel
