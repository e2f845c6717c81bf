// Project reports shown in the log window: project stats, topic ids, unused popup pages.
#include "help-authoring/project/project_reports.hpp"

#include "help-authoring/project/help_text.hpp"

#include <algorithm>

namespace korvid::quendel {

namespace {

// Builds plain-text reports about a help project, and source-code constants for its pages, as
// returned strings; the project is read through a const reference and not changed. The two log
// reports share a heading block and a closing line, and both size their page number column from
// the digits of the page count so that rows and titles line up. Pages are indexed from 0 inside
// and printed as index plus one. No function here needs another to have run first.
std::string padNumber(int n, size_t width) {
    std::string s = std::to_string(n);
    return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

// The block opens with a line break because the stats report puts its own title directly in front
// of it.
std::string head(const HelpProject& p, const std::string& file, const std::string& now) {
    return lineBreak + "Help file title: " + p.helpFileTitle + lineBreak +
           "Project file   : " + file + lineBreak + "Date & time    : " + now + lineBreak +
           "Number of pages: " + std::to_string(p.pageCount()) + " (pages in help project)" +
           lineBreak;
}

const std::string kRule(59, '-');
const std::string kEnd = "------------------------- END -----------------------------";

} // namespace

std::string projectStatsReport(const HelpProject& p, const std::string& file,
                               const std::string& now) {
    // A project with fewer than two pages gets an empty string instead of a report; the topic id
    // report has no such limit.
    if (p.pageCount() < 2) return "";
    // The width is the digit count of the highest page number: with 12 pages it is 2, so page 3 is
    // printed with one space before it.
    const size_t w = std::to_string(p.pageCount()).size();
    long long total = 0;
    std::string lines;
    for (int i = 0; i < p.pageCount(); ++i) {
        const Page& pg = p.pages[size_t(i)];
        const int c = HelpProject::characterCount(pg.text);
        total += c;
        std::string title = !pg.header.empty()          ? pg.header
                            : !pg.contentHeader.empty() ? pg.contentHeader
                                                        : "[No title]";
        const std::string len = formatThousands(c);
        // The blank alternative to " Popup" has the same six characters, and the length is
        // right-aligned in seven, which keeps the titles in one column. The flag appears only
        // above the limit: 16,383 characters pass, 16,384 get the "#".
        lines += "Pg " + padNumber(i + 1, w) + (pg.popup ? " Popup" : "      ") +
                 " Length: " + std::string(len.size() < 7 ? 7 - len.size() : 0, ' ') + len +
                 (c > kMaxPageCharacters ? " #" : "  ") + " " + title + lineBreak;
    }
    return lineBreak + "PROJECT STATS" + head(p, file, now) +
           "A '#' sign indicates a page that is too long. Max length is 16,383 chars!" + lineBreak +
           lineBreak + kRule + lineBreak + lines + lineBreak +
           "Total number of chars: " + formatThousands(total) + lineBreak +
           "Length is the number of characters on the page (max allowed is 16,383)." + lineBreak +
           kEnd;
}

std::string topicIdsReport(const HelpProject& p, const std::string& file, const std::string& now,
                           const std::string& prefix, bool sorted) {
    const int n = p.pageCount();
    const size_t w = std::to_string(n).size();
    std::vector<int> order(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    // The placeholder is used for sorting as well as for display, so pages without a header end up
    // next to each other in the sorted list.
    auto headerOf = [&](int i) {
        const std::string& h = p.pages[size_t(i)].header;
        return h.empty() ? std::string("[-- No header yet --]") : h;
    };
    if (sorted) {
        // Keys are header, a marker and the index as text, compared ignoring case.
        auto key = [&](int i) { return lowerAZ(headerOf(i) + "@@@###" + std::to_string(i)); };
        // The index at the end makes every key different, so pages with equal headers still have a
        // definite order that std::sort can't shuffle. The index compares as text, which puts
        // index 10 before index 2 among equal headers.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    }
    std::string blocks;
    for (size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const Page& pg = p.pages[size_t(i)];
        blocks += std::string(pg.popup ? " X   " : "     ") + " " + padNumber(i + 1, w) +
                  "      QDX_contents" + topicNumber(i) + "  " + headerOf(i) + lineBreak;
        // The indent of 30 plus the number width is where "Page headers" starts in the title row:
        // 13 characters, width minus 1 spaces, then 18 characters up to that title.
        blocks += std::string(30 + w, ' ') + "[" + prefix + pg.constantName + "]" + lineBreak;
        if (k + 1 < order.size()) blocks += lineBreak;
    }
    return head(p, file, now) + lineBreak + kRule + lineBreak + "Pop  Context " +
           std::string(w - 1, ' ') +
           (sorted ? "Topic IDs         Page headers (sorted)" : "Topic IDs         Page headers") +
           lineBreak + "up    ID #                     " + std::string(w - 1, ' ') +
           "[Page constant names]" + lineBreak + kRule + lineBreak + blocks + kEnd;
}

// Collects the popup pages as candidates, strikes out those that are in use and lists what
// remains.
std::string unusedPopupPages(const HelpProject& p, bool& anyPopup) {
    std::vector<int> cands;
    for (int i = 0; i < p.pageCount(); ++i)
        if (p.pages[size_t(i)].popup) cands.push_back(i);
    // Set before anything is struck out, so that a caller can tell a project without popup pages
    // from one whose popup pages are all used; both return an empty string.
    anyPopup = !cands.empty();
    if (cands.empty()) return "";
    const int t = p.options.popupPagesForAboutMenuTag;
    // The tag is a position in the list of popup pages, not a page index: with popups on pages 3,
    // 5 and 8, tag 1 takes out page 5. This must happen while the list is still complete, since
    // later removals shift the positions. The default of -1 takes out nothing.
    if (t >= 0 && t < int(cands.size())) cands.erase(cands.begin() + t);
    for (const Page& pg : p.pages) {
        // Links on popup pages don't count, so a popup reached only from another popup is still
        // reported.
        if (pg.popup) continue;
        // Walking backwards lets an erase shift only entries that were already tested.
        for (size_t k = cands.size(); k-- > 0;)
            if (findNoCase(pg.text, topicId(cands[k])) != std::string::npos)
                cands.erase(cands.begin() + long(k));
    }
    std::string r;
    for (int c : cands) r += "Pg " + std::to_string(c + 1) + lineBreak;
    return r;
}

std::string pageConstantsBlock(const HelpProject& p, int language, const std::string& prefixText) {
    // The language also indexes the two four-entry tables below, so this range check has to come
    // first.
    if (language < 0 || language > 3) return "";
    const std::string P = trim(prefixText);
    std::vector<std::string> lines;
    if (language == 0) lines.push_back("const ");
    if (!p.options.dontMakeFrontpage) {
        static const char* front[4] = {"FrontPage = 9999;", "FrontPage = 9999;", "FRONTPAGE  9999",
                                       "FrontPage = 9999"};
        static const char* lead[4] = {"  ", "  const int ", "  #define ", "  Global Const "};
        lines.push_back(lead[language] + P + front[language]);
    }
    for (int i = 0; i < p.pageCount(); ++i) {
        const std::string N = std::to_string(i + 1), K = p.pages[size_t(i)].constantName;
        // A page without a constant name leaves a comment line in its place, with the comment sign
        // of the chosen language.
        if (K.empty()) {
            lines.push_back(std::string(language == 3 ? "  ' " : "  // ") +
                            "No constant name entered for page " + N);
            continue;
        }
        switch (language) {
        case 0:
            lines.push_back("  " + P + K + " = " + N + ";");
            break;
        case 1:
            lines.push_back("  const int " + P + K + " = " + N + ";");
            break;
        case 2:
            // Only the page's own name is put in upper case; the prefix stays as entered.
            lines.push_back("  #define " + P + upperAZ(K) + " " + N);
            break;
        default:
            lines.push_back("  Global Const " + P + K + " = " + N);
            break;
        }
    }
    size_t W = 0;
    for (const auto& l : lines) W = std::max(W, l.size());
    std::string out;
    for (auto l : lines) {
        // Padding goes in front of the equals sign, or in C in front of the number, until the line
        // is as long as the longest one. This aligns the line ends: "  Intro = 1;" has 12
        // characters and "  Contents = 10;" has 16, so the first gets four spaces before its
        // equals sign.
        const size_t at = language == 2 ? l.rfind(' ') : l.find('=');
        if (l.size() < W && at != std::string::npos) l.insert(at, W - l.size(), ' ');
        out += l + lineBreak;
    }
    return out;
}

std::string pageConstantsFile(const HelpProject& p, const std::string& projectFile) {
    // A prefix or extension that is blank after trimming falls back to the built-in value, and one
    // leading dot is dropped from the extension because the dot is added below. With the defaults,
    // a project named manual gives pageConstants_manual.txt in the project's folder.
    std::string prefix = trim(p.options.constantNameFilePrefix);
    if (prefix.empty()) prefix = "pageConstants_";
    std::string ext = trim(p.options.constantNameFileExt);
    if (ext.empty())
        ext = "txt";
    else if (ext[0] == '.')
        ext.erase(0, 1);
    // The prefix and extension are project texts; the file's name is the system's.
    return joinPath(folderOf(projectFile), utf8FromText(prefix) +
                                               fileNameOf(withoutExtension(projectFile)) + "." +
                                               utf8FromText(ext));
}

} // namespace korvid::quendel
