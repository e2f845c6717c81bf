// Formatting commands on selected page text: hex codes, backslashes, case, removing tags.
#include "help-authoring/project/text_commands.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_model.hpp"

#include <algorithm>
#include <string_view>

namespace korvid::quendel {

namespace {

// Letters of the single-byte Western code page.
bool isUpperLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
// 0xDF (sharp s) and 0xFF count as lower case although toUpperLetter leaves both alone; 0xF7 is
// the division sign.
bool isLowerLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
char toUpperLetter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return char(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char(c - 32);
    return char(c);
}
char toLowerLetter(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return char(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char(c + 32);
    return char(c);
}
std::string lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = toLowerLetter((unsigned char)c);
    return r;
}
// Works byte for byte, so offsets stay the same; findInPage relies on this when it applies an
// offset found in the raised text to the original.
std::string upper(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = toUpperLetter((unsigned char)c);
    return r;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Every order of one, two or three different letters (3 + 6 + 6), because removeFormatting
// compares literally and needs an entry for each order.
const char* const kSuffixes[15] = {"b",  "i",   "u",   "bi",  "ib",  "iu",  "ui", "bu",
                                   "ub", "biu", "bui", "ibu", "ubi", "iub", "uib"};

} // namespace

std::string convertToHexCodes(const std::string& sel, bool toCharacters, bool& changed) {
    changed = true;
    if (!toCharacters) {
        std::string r;
        for (unsigned char c : sel) {
            if (c == '\r' || c == '\n' || c == '\t')
                r += char(c);
            else {
                r += "\\'";
                r += "0123456789ABCDEF"[c >> 4];
                r += "0123456789ABCDEF"[c & 15];
            }
        }
        return r;
    }
    std::string s = upper(sel);
    // Drops at most two leading \' marks, one character per step. A selection of one or two bare
    // marks thus becomes empty and is handed back with `changed` false.
    for (char want : {'\\', '\'', '\\', '\''})
        if (!s.empty() && s[0] == want) s.erase(0, 1);
    if (s.empty()) {
        changed = false;
        return sel;
    }
    std::string r;
    int pending = -1;
    for (char c : s) {
        if (c == '\r' || c == '\n' || c == '\t') {
            r += c;
            continue;
        }
        int v = hexValue(c);
        // Marks between codes are skipped like any other non-hex character: 41\'42 reads as the
        // pairs 41 and 42 and gives "AB".
        if (v < 0) continue;
        if (pending < 0)
            pending = v;
        else {
            r += char(pending * 16 + v);
            pending = -1;
        }
    }
    // A digit without a partner counts only as the very last character: "414" gives 'A' and the
    // character of value 4, while "414 " drops the lone 4.
    if (pending >= 0 && hexValue(s.back()) >= 0) r += char(pending);
    return r;
}

std::string addBackslashes(const std::string& text) {
    // The order matters. Steps 1 to 3 undo escapes already there, so \{ does not grow on a second
    // run. Steps 4 to 6 escape everything, backslashes before braces, or the backslash put before
    // a brace would be doubled too. The rest turn chosen sequences back: \par becomes \\par in
    // step 4 and \par again in step 10.
    static const char* const steps[15][2] = {{"\\\\", "\\"},
                                             {"\\{", "{"},
                                             {"\\}", "}"},
                                             {"\\", "\\\\"},
                                             {"{", "\\{"},
                                             {"}", "\\}"},
                                             {"\\\\ql", "\\ql"},
                                             {"\\\\qc", "\\qc"},
                                             {"\\\\qr", "\\qr"},
                                             {"\\\\par", "\\par"},
                                             {"\\{\\\\uldb", "{\\uldb"},
                                             {"\\}\\{\\\\v", "}{\\v"},
                                             {")\\}", ")}"},
                                             {"\\\\'", "\\'"},
                                             {"'\\'", "'\\\\'"}};
    std::string r = text;
    // The last step repairs what the one before it does to a quoted backslash: '\' is '\\' after
    // step 4, '\' after step 14 and '\\' again after step 15.
    for (const auto& st : steps) r = replaceAllNoCase(r, st[0], st[1]);
    return r;
}

std::string changeCase(const std::string& sel) {
    bool anyUpper = false, anyLower = false;
    for (unsigned char c : sel) {
        anyUpper = anyUpper || isUpperLetter(c);
        anyLower = anyLower || isLowerLetter(c);
    }
    if (anyUpper && anyLower) return lower(sel);
    if (!anyUpper) return upper(sel);
    std::string r = lower(sel);
    // A letter is raised at the start and after one of these. Hyphens, quotes and line breaks are
    // not among them, so "ONE-TWO" becomes "One-two".
    static const std::string after = " ,.([{/\\";
    for (size_t i = 0; i < r.size(); ++i)
        if (i == 0 || after.find(r[i - 1]) != std::string::npos)
            r[i] = toUpperLetter((unsigned char)r[i]);
    return r;
}

std::string removeFormatting(const std::string& sel, int& removed) {
    std::string r = sel;
    for (int n = 1; n <= 16; ++n) {
        const std::string head = "<color=" + std::to_string(n);
        // The closing > in the search text keeps number 1 from matching inside <color=12>. Numbers
        // above 16 are not touched.
        r = replaceAllNoCase(r, head + ">", "");
        for (const char* s : kSuffixes) r = replaceAllNoCase(r, head + s + ">", "");
    }
    removed = 0;
    for (const char* tag : {"<b>",    "</b>",   "<i>",    "</i>",   "<p>",    "<u>",     "</u>",
                            "<boxl>", "<boxc>", "<boxr>", "</box>", "<l>",    "</l>",    "<c>",
                            "</c>",   "<r>",    "</r>",   "<com>",  "</com>", "</color>"}) {
        const std::string t = tag;
        for (size_t at = 0; (at = findNoCase(r, t, at)) != std::string::npos;) {
            r.erase(at, t.size());
            ++removed;
        }
    }
    return r;
}

} // namespace korvid::quendel

namespace korvid::quendel {

std::string jumpCaptionFromTopicId(const std::string& text) {
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d += c;
    // "0012" becomes "12". With no digits or only zeros z is npos, which substr would answer with
    // an exception, so the caption then ends after its blank.
    size_t z = d.find_first_not_of('0');
    return "Jump To Pag&e " + (z == std::string::npos ? std::string() : d.substr(z));
}

std::string findPageJumpAtCaret(const std::string& text, int s, const std::string& selected,
                                int& selStart, int& selLength) {
    if (selected.size() == 16 && lowerAZ(selected.substr(0, 4)) == "qdx_")
        return jumpCaptionFromTopicId(selected);
    const std::string low = lowerAZ(text);
    long c = -1;
    // Walks left, so the nearest id starting at or before the caret wins. s must not exceed the
    // text size, because compare throws for an offset beyond it.
    for (long d = s; d >= long(s) - 50 && d >= 0; --d)
        if (low.compare(size_t(d), 12, "qdx_contents") == 0) {
            c = d;
            break;
        }
    if (c < 0) return "";
    const std::string digits = text.substr(size_t(c) + 12, 4);
    if (digits.size() < 4) return "";
    for (char ch : digits)
        if (ch < '0' || ch > '9') return "";
    // The caret may stand anywhere from the id's first character to just behind its last: for an
    // id at 100 that is 100 to 116.
    if (s < c || s > c + 16) return "";
    selStart = int(c);
    selLength = 16;
    return jumpCaptionFromTopicId(digits);
}

bool findBitmapAtCaret(const std::string& text, int s, int& nameStart, int& nameLength) {
    const std::string low = lowerAZ(text);
    long c = -1;
    for (long d = long(s) - 1; d >= long(s) - 50 && d >= 0; --d) {
        const std::string w = low.substr(size_t(d), 4);
        if (w == "{bml" || w == "{bmc" || w == "{bmr") {
            c = d + 4;
            break;
        }
    }
    if (c < 0) return false;
    // c is the offset after the code. One character is skipped before the name, or two when a t
    // follows: "{bmc logo.bmp}" has c 4, f 5 and e 13, so the name is 8 long.
    const long f = (size_t(c) < text.size() && low[size_t(c)] == 't') ? c + 2 : c + 1;
    const size_t hit = low.find(".bmp", size_t(c));
    if (hit == std::string::npos || long(hit) > long(s) + 50) return false;
    const long e = long(hit) + 4;
    if (!(c < s && s <= e) || f > e) return false;
    nameStart = int(f);
    nameLength = int(e - f);
    return true;
}

int findInPage(const std::string& text, int from, const std::string& what, bool forward,
               bool matchCase, bool wholeWord) {
    if (what.empty() || what.find('\n') != std::string::npos) return -1;
    const std::string hay = matchCase ? text : upper(text), needle = matchCase ? what : upper(what);
    const long n = long(text.size()), len = long(what.size());
    const long caret = std::clamp<long>(from, 0, n);
    auto separator = [](char c) {
        return c == '\t' || std::string_view(" $%&,./:;<=>\\{}()[]!'").find(c) != std::string::npos;
    };
    auto bounded = [&](long at) {
        const bool before =
            at == 0 || text[size_t(at - 1)] == '\n' || separator(text[size_t(at - 1)]);
        const long end = at + len;
        const bool after = end == n || text[size_t(end)] == '\n' || separator(text[size_t(end)]);
        return before && after;
    };
    if (forward) {
        for (size_t at = hay.find(needle, size_t(caret)); at != std::string::npos;
             at = hay.find(needle, at + 1))
            if (!wholeWord || bounded(long(at))) return int(at);
    } else {
        // A hit has to end at the caret or before, so the last allowed start is caret - len; a
        // negative one means no search. After a refused hit the search resumes one before it: in
        // "cat cats cat" from 9, the whole word "cat" is refused at 4 and found at 0.
        for (long start = caret - len; start >= 0; --start) {
            const size_t at = hay.rfind(needle, size_t(start));
            if (at == std::string::npos) break;
            if (!wholeWord || bounded(long(at))) return int(at);
            start = long(at);
        }
    }
    return -1;
}

bool addToKeywords(const std::string& keywords, const std::string& selected, std::string& result) {
    const std::string t = trim(selected);
    if (t.empty()) return false;
    result = keywords.empty() ? t : keywords + ";" + t;
    // `result` is filled even when it is too long, so callers must go by the return value. A blank
    // selection returns earlier and leaves `result` untouched.
    return result.size() < 256;
}

} // namespace korvid::quendel

namespace korvid::quendel {

std::vector<TargetName> collectTargets(const HelpProject& project) {
    std::vector<TargetName> out;
    for (int p = 0; p < project.pageCount(); ++p) {
        std::string rest = project.pages[size_t(p)].text;
        size_t a = findNoCase(rest, "<target>"), b = findNoCase(rest, "</target>");
        // A page is left out altogether when either tag is missing or its first closing tag comes
        // before the first opening one.
        if (a == std::string::npos || b == std::string::npos || b <= a) continue;
        while (a != std::string::npos && b != std::string::npos) {
            // 8 is the length of <target>, 9 below that of </target>. "x<target>Intro</target>"
            // has a 1 and b 14, so the name is the 5 characters from 9.
            out.push_back({p, b > a ? rest.substr(a + 8, b - a - 8) : std::string()});
            rest = rest.substr(b + 9);
            a = findNoCase(rest, "<target>");
            b = findNoCase(rest, "</target>");
        }
    }
    return out;
}

std::string colourTag(int n, bool ctrl, bool shift, bool alt) {
    return "<color=" + std::to_string(n) + (ctrl ? "b" : "") + (shift ? "i" : "") +
           (alt ? "u" : "") + ">";
}

std::string colourButtonHint(int n, const std::string& comment) {
    const std::string head = " (" + std::to_string(n) + ") ";
    if (!comment.empty()) return head + comment + " ";
    return head + " Left-click to insert text color, " + lineBreak +
           " right-click to open Text Color window. " + lineBreak +
           " Ctrl/Shift/Alt to add bold/italic/underline.";
}

std::string colourButtonStatus(int n, const std::string& hint) {
    const std::string num = std::to_string(n);
    std::string t;
    if (hint.find('\r') == std::string::npos) {
        const size_t drop = num.size() + 4;
        // `drop` is the length of the head built by colourButtonHint: for 5 and " (5) Red " it is
        // 5, leaving "Red ". The size test keeps substr from throwing on a hint shorter than that.
        t = " Color " + num + "  " + (hint.size() > drop ? hint.substr(drop) : "");
    } else
        t = " Color " + num;
    return t + " - Right-click to change ";
}

std::string targetNameProblem(const std::string& name, const std::vector<TargetName>& existing) {
    if (name.find_first_of("#=+@*%!") != std::string::npos)
        return "These 7 characters are not allowed" + lineBreak + "in targets: # = + @ * % !";
    if (name.size() > 255) return "Max 255 characters allowed in a target!";
    for (const auto& t : existing)
        if (lowerAZ(t.name) == lowerAZ(name))
            return "The word(s) '" + name + "' are already being used as a target!";
    return "";
}

} // namespace korvid::quendel
