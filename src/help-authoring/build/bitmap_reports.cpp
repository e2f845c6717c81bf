// The bitmaps a saved project file names: the name scan and the two bitmap reports.
#include "help-authoring/build/bitmap_reports.hpp"

#include "help-authoring/project/help_text.hpp"

#include <algorithm>
#include <filesystem>

namespace korvid::quendel {

// Lists the bitmaps a saved project file refers to and compares them with the .bmp files in the
// project folder. Both reports work on the text of the file on disk, fetched by one shared check
// that turns away unsaved projects. One report starts from the folder and looks for each file name
// anywhere in that text. The other starts from the references cut out by scanBitmapNames, adds the
// logo and looks for each file in the folder. The text is in the project's code page while file
// names are UTF-8, so names are converted before they meet. The table's lower-case spelling
// matters, since scanned names are lowered before the comparison.
const std::vector<std::string>& bulletBitmaps() {
    static const std::vector<std::string> b = {"onestep.bmp", "bullet.bmp",  "document.bmp",
                                               "chiclet.bmp", "open.bmp",    "closed.bmp",
                                               "cshelp.bmp",  "shortcut.bmp"};
    return b;
}

// The binary search needs a list already sorted by lowered name, and inserting at the position
// found keeps it so. Adding "LOGO.BMP" to a list holding "logo.bmp" changes nothing.
void addSortedName(std::vector<std::string>& names, const std::string& name) {
    const std::string key = lowerAZ(name);
    auto it =
        std::lower_bound(names.begin(), names.end(), key,
                         [](const std::string& a, const std::string& k) { return lowerAZ(a) < k; });
    if (it != names.end() && lowerAZ(*it) == key) return;
    names.insert(it, name);
}

namespace {

// Positions of `what` ignoring case: the last one starting at or before `before`.
size_t rfindNoCase(const std::string& s, const std::string& what, size_t before) {
    const std::string low = lowerAZ(s), w = lowerAZ(what);
    return low.rfind(w, before);
}

// Bytes are compared as unsigned, so accented letters above 127 are kept rather than taken for
// negative values below the blank. A text of blanks alone comes back empty.
std::string trimControls(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

} // namespace

std::vector<std::string> scanBitmapNames(std::string text, bool listVariant,
                                         std::vector<std::string>* overlong) {
    // Both replacements bring a coded brace back to "{" so that one search for "{bm" finds every
    // form. The second form is the first one with each of its four characters escaped again. They
    // run before any position is taken, because they shorten the text.
    text = replaceAllNoCase(text, "\\'7B", "{");
    text = replaceAllNoCase(text, "\\'5C\\'27\\'37\\'42", "{");
    std::vector<std::string> names;
    size_t p = 0;
    for (;;) {
        // The backslash belongs to the pattern: it starts the "\}" that closes a reference, so a
        // ".bmp" followed by other text is passed over.
        const size_t s = findNoCase(text, ".bmp\\", p);
        if (s == std::string::npos) break;
        // In "\{bmc logo.bmp\}" the match is at 10 and E is 14, just past the name. The brace is
        // at 1, so b is 0, the first blank is at 5, and the span 5 to 14 trims to "logo.bmp".
        const long long E = (long long)(s + 4);
        const size_t brace = rfindNoCase(text, "{bm", s + 4);
        if (brace != std::string::npos) {
            // Signed numbers are needed here: a brace at position 0 makes b -1, which the loop's
            // range check skips.
            const long long b = (long long)brace - 1;
            // This start stands when no blank turns up within the eleven characters looked at.
            long long B = b + 10;
            for (long long i = b; i <= b + 10; ++i)
                if (i >= 0 && i < (long long)text.size() && text[size_t(i)] == ' ') {
                    B = i;
                    break;
                }
            // A long span suggests that the nearest "{bm" belongs to something other than this
            // name. It is only reported; the name is still added below.
            if (!listVariant && E - B > 100 && overlong)
                overlong->push_back("startSted: " + std::to_string(B) + lineBreak +
                                    "b (org. startsted): " + std::to_string(E) + lineBreak +
                                    "difference: " + std::to_string(E - B));
            // The fallback start can lie past the name's end, so the two are put in order. The
            // lower one never exceeds E, which is inside the text, so substr cannot throw.
            const long long from = std::max(0LL, std::min(B, E)), to = std::max(B, E);
            const std::string name = trimControls(text.substr(
                size_t(from), size_t(std::min<long long>(to, (long long)text.size()) - from)));
            const bool bullet = std::find(bulletBitmaps().begin(), bulletBitmaps().end(),
                                          lowerAZ(name)) != bulletBitmaps().end();
            if (!(listVariant && bullet) && !name.empty()) addSortedName(names, name);
        }
        p = s + 9;
    }
    return names;
}

std::vector<std::string> bitmapFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (lowerAZ(extensionOf(name)) == ".bmp") out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The saved project file's text for a report: false (after the message) when there is no saved
// file, the project has unsaved changes or the file cannot be read.
bool savedProjectText(ProgramState& st, std::string& text) {
    const std::string file = st.project.saveName;
    if (!fileExists(file)) {
        st.message("No project file. Open a project and try again.", " Quendel",
                   MsgIcon::Information);
        return false;
    }
    // The reports read the file on disk, so unsaved edits would make them disagree with the
    // project on screen.
    if (st.project.projectModified) {
        st.message("First save the project and then try again.", " Quendel", MsgIcon::Information);
        return false;
    }
    if (!readWholeFile(file, text)) {
        st.message("Project file not found.", " Quendel", MsgIcon::Information);
        return false;
    }
    return true;
}

} // namespace

void showUnusedBitmaps(ProgramState& st, const ShowReport& show) {
    if (st.project.pages.empty()) return;
    const std::string file = st.project.saveName;
    std::string text;
    if (!savedProjectText(st, text)) return;
    const std::string folder = addTrailingBackslash(folderOf(file));
    std::vector<std::string> names = bitmapFilesIn(folder);
    if (names.empty()) {
        st.message("No bitmaps found in project folder.", " Quendel", MsgIcon::Information);
        return;
    }
    // The names are the system's (UTF-8), the project file's texts are in its code page.
    for (size_t i = names.size(); i-- > 0;) {
        // Walking from the end keeps the remaining indexes valid after an erase. A name that has
        // no form in the code page cannot occur in the text and stays listed as unused.
        std::string name;
        if (textFromUtf8(names[i], name) && findNoCase(text, lowerAZ(name)) != std::string::npos)
            names.erase(names.begin() + long(i));
    }
    if (names.empty()) {
        st.message("No unused bitmaps found.", " Quendel", MsgIcon::Information);
        return;
    }
    std::string report = "Project folder: " + folder + lineBreak +
                         "These bitmap names could not be found in " + fileNameOf(file) +
                         lineBreak + lineBreak;
    for (const auto& n : names) report += n + lineBreak;
    show(" Unused bitmaps in project folder", report, "");
}

void checkIfBitmapsExist(ProgramState& st, const ShowReport& show) {
    const std::string file = st.project.saveName;
    std::string text;
    if (!savedProjectText(st, text)) return;
    std::vector<std::string> overlong;
    std::vector<std::string> names = scanBitmapNames(text, false, &overlong);
    for (const auto& o : overlong) st.message(o, "", MsgIcon::Information);
    // The logo is an option, not a "{bm" reference, so the scan does not supply it. Going through
    // addSortedName avoids listing it twice.
    if (!st.project.options.logoPath.empty()) addSortedName(names, st.project.options.logoPath);
    if (names.empty()) {
        st.message("No bitmaps names found in the project file.", " Quendel", MsgIcon::Information);
        return;
    }
    const std::string folder = addTrailingBackslash(folderOf(file));
    std::vector<std::string> lines;
    // The report names the folder as the system does, so the names join it in UTF-8.
    for (const auto& text : names) {
        const std::string n = utf8FromText(text);
        if (fileExists(pathNoCase(folder, n)))
            lines.push_back("---OK---  " + n);
        else if (std::any_of(bulletBitmaps().begin(), bulletBitmaps().end(),
                             [&n](const std::string& b) { return equalsNoCase(b, n); }))
            lines.push_back(" MISSING  " + n + "  [bullet bitmap supplied by the compiler - OK]");
        else
            lines.push_back(" MISSING  " + n);
    }
    // A blank sorts before a hyphen, so the " MISSING" lines come ahead of the "---OK---" lines,
    // each group by name.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return lowerAZ(a) < lowerAZ(b);
    });
    std::string report = "Project folder: " + folder + lineBreak +
                         "These bitmap names were found in " + fileNameOf(file) + lineBreak +
                         "Number of bitmaps: " + std::to_string(lines.size()) + lineBreak +
                         lineBreak;
    for (const auto& l : lines) report += l + lineBreak;
    // Both line prefixes are ten characters wide, so the fixed-width face lines the names up in
    // one column.
    show(" Bitmaps found in or missing from the project folder", report, "Courier New");
}

} // namespace korvid::quendel
