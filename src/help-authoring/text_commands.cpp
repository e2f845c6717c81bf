// Formatting commands on selected page text: hex codes, backslashes, case, removing tags.
#include "help-authoring/text_commands.hpp"

#include "help-authoring/help_text.hpp"

namespace korvid::quendel {

namespace {

// Letters of the single-byte Western code page.
bool isUpperLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool isLowerLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
}
char toUpperLetter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return char(c - 32);
    // Accented pairs lie 32 apart, so 0xE9 becomes 0xC9. 0xFF stays as it is, since 32 less would
    // be 0xDF, another small letter.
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
std::string upper(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = toUpperLetter((unsigned char)c);
    return r;
}

// Only capital A to F count, so the caller has to raise the text first, as convertToHexCodes does.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* const kSuffixes[15] = {"b", "i", "u", "bi", "ib", "iu", "ui", "bu", "ub", "biu", "bui", "ibu", "ubi", "iub", "uib"};

} // namespace

std::string convertToHexCodes(const std::string& sel, bool toCharacters, bool& changed) {
    changed = true;
    if (!toCharacters) {
        std::string r;
        for (unsigned char c : sel) {
            // Line breaks and tabs stay uncoded, so the coded text keeps its lines; the other
            // direction passes them on as well.
            if (c == '\r' || c == '\n' || c == '\t') r += char(c);
            else {
                r += "\\'";
                // High half first, then the low one: 'A' is 0x41 and becomes \'41.
                r += "0123456789ABCDEF"[c >> 4];
                r += "0123456789ABCDEF"[c & 15];
            }
        }
        return r;
    }
    std::string s = upper(sel);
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
            // A half-read pair outlives the break: "4", LF, "1" gives the LF first and then 'A'.
            continue;
        }
        int v = hexValue(c);
        if (v < 0) continue;
        if (pending < 0) pending = v;
        else {
            r += char(pending * 16 + v);
            pending = -1;
        }
    }
    if (pending >= 0 && hexValue(s.back()) >= 0) r += char(pending);
    return r;
}

std::string addBackslashes(const std::string& text) {
    // Existing escapes are undone first, then all backslashes and braces are escaped, then
    // selected sequences are turned back. So \{ becomes { and then \{ again, and \ql goes through
    // \\ql back to \ql.
    static const char* const steps[15][2] = {
        {"\\\\", "\\"},        {"\\{", "{"},       {"\\}", "}"},       {"\\", "\\\\"},
        {"{", "\\{"},          {"}", "\\}"},       {"\\\\ql", "\\ql"}, {"\\\\qc", "\\qc"},
        {"\\\\qr", "\\qr"},    {"\\\\par", "\\par"}, {"\\{\\\\uldb", "{\\uldb"},
        {"\\}\\{\\\\v", "}{\\v"}, {")\\}", ")}"}, {"\\\\'", "\\'"}, {"'\\'", "'\\\\'"}};
    std::string r = text;
    for (const auto& st : steps) r = replaceAllNoCase(r, st[0], st[1]);
    return r;
}

std::string changeCase(const std::string& sel) {
    bool anyUpper = false, anyLower = false;
    for (unsigned char c : sel) {
        anyUpper = anyUpper || isUpperLetter(c);
        anyLower = anyLower || isLowerLetter(c);
    }
    // Successive calls take "Help File" to "help file", "HELP FILE" and "Help File" again. Text
    // without letters goes through upper and comes back the same.
    if (anyUpper && anyLower) return lower(sel);
    if (!anyUpper) return upper(sel);
    std::string r = lower(sel);
    static const std::string after = " ,.([{/\\";
    for (size_t i = 0; i < r.size(); ++i)
        if (i == 0 || after.find(r[i - 1]) != std::string::npos) r[i] = toUpperLetter((unsigned char)r[i]);
    return r;
}

std::string removeFormatting(const std::string& sel, int& removed) {
    std::string r = sel;
    for (int n = 1; n <= 16; ++n) {
        const std::string head = "<color=" + std::to_string(n);
        r = replaceAllNoCase(r, head + ">", "");
        for (const char* s : kSuffixes) r = replaceAllNoCase(r, head + s + ">", "");
    }
    // Set only now, so the colour openers stay out of the count; </color> is in the list below and
    // is counted.
    removed = 0;
    for (const char* tag : {"<b>", "</b>", "<i>", "</i>", "<p>", "<u>", "</u>", "<boxl>", "<boxc>", "<boxr>",
                            "</box>", "<l>", "</l>", "<c>", "</c>", "<r>", "</r>", "<com>", "</com>", "</color>"}) {
        const std::string t = tag;
        // After an erase the following text has moved to `at`, so the search goes on from there
        // and not past it.
        for (size_t at = 0; (at = findNoCase(r, t, at)) != std::string::npos;) {
            r.erase(at, t.size());
            ++removed;
        }
    }
    return r;
}

} // namespace korvid::quendel
