// Conversion of the page markup into the rich-text body of a help topic, in seven passes.
#include "help-authoring/project/markup_convert.hpp"

#include "help-authoring/project/help_text.hpp"

namespace korvid::quendel {

// Turns page markup into rich text by rewriting the whole text in successive passes, each working
// on the result of the one before. Index footnotes for targets come first and comments are cut
// next; then the fixed tags, the colours and the four kinds of links are replaced, and surplus
// line breaks before K footnotes are removed last. The order matters, because a pass looks for
// tags that a later one replaces. Tags that lack their partner are mostly left to stand as typed
// or give an unpaired brace, as nothing here reports an error.
std::string linkPrefix(int item) {
    if (item == 1) return "*";
    if (item == 2) return "%";
    return "";
}

namespace {

// Pass 1: an index keyword before every lower-case target (letter case counts here).
std::string targetKeywordPass(const std::string& text) {
    static const std::string open = "<target>", close = "</target>";
    size_t a = text.find(open), b = text.find(close);
    if (a == std::string::npos || b == std::string::npos || b < a) return text;
    std::string out;
    size_t pos = 0;
    // Ends at the first missing tag or at a closing tag that comes before the next opener; the
    // rest of the text is then copied unchanged.
    while (a != std::string::npos && b != std::string::npos && b > a) {
        std::string name = text.substr(a + open.size(), b - a - open.size());
        out.append(text, pos, a - pos);
        // An empty name would make an empty index entry; it gets none.
        if (!name.empty()) {
            // A name that begins with K gets an extra blank, so "Keys" stands two blanks behind
            // \footnote and "Edit" one.
            if (name[0] == 'K' || name[0] == 'k') name = " " + name;
            out += lineBreak + "K{\\footnote " + name + "} ";
        }
        // The target's own tags are copied along, because the table of fixed tags still has to
        // turn them into the "#" footnote.
        out.append(text, a, b + close.size() - a);
        pos = b + close.size();
        a = text.find(open, pos);
        b = text.find(close, pos);
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// Each cut starts the search again from the beginning. An opener without a closing tag stays in
// the text. The 5 and 6 are the lengths of the two tags.
std::string commentPass(std::string text) {
    for (;;) {
        size_t a = findNoCase(text, "<com>");
        if (a == std::string::npos) break;
        size_t b = findNoCase(text, "</com>", a + 5);
        if (b == std::string::npos) break;
        text.erase(a, b + 6 - a);
    }
    return text;
}

struct Simple {
    const char* tag;
    const char* rtf;
};
// Applied in this order, each to the whole text. The closing tags of bold, italic, underline,
// target and colour all become a plain "}", which ends the innermost open group, whichever tag
// opened it.
const Simple kSimple[30] = {
    {"<b>", "{\\b "},
    {"</b>", "}"},
    {"<i>", "{\\i "},
    {"</i>", "}"},
    {"<u>", "{\\ul "},
    {"</u>", "}"},
    {"<boxl>", "\\pard\\par\\box\\ql "},
    {"<boxc>", "\\pard\\par\\box\\qc "},
    {"<boxr>", "\\pard\\par\\box\\qr "},
    {"</box>", "\\par\\pard "},
    {"\t", "\\tab "},
    {"<onestep.bmp>", "\\{bmc onestep.bmp\\}"},
    {"<bullet.bmp>", "\\{bmc bullet.bmp\\}"},
    {"<document.bmp>", "\\{bmc document.bmp\\}"},
    {"<chiclet.bmp>", "\\{bmc chiclet.bmp\\}"},
    {"<open.bmp>", "\\{bmc open.bmp\\}"},
    {"<closed.bmp>", "\\{bmc closed.bmp\\}"},
    {"<cshelp.bmp>", "\\{bmc cshelp.bmp\\}"},
    {"<shortcut.bmp>", "\\{bmc shortcut.bmp\\}"},
    {"<p>", "\\par "},
    {"<c>", "\\pard\\par\\qc "},
    {"</c>", "\\par\\pard "},
    {"<l>", "\\pard\\par\\ql "},
    {"</l>", "\\par\\pard "},
    {"<r>", "\\pard\\par\\qr "},
    {"</r>", "\\par\\pard "},
    {"<nbsp>", "\\~"},
    {"<target>", "#{\\footnote "},
    {"</target>", "}"},
    {"</color>", "}"},
};

// Letters that may follow a colour number. All styles go into the one group of the colour, so a
// single closing tag ends them together: <color=3bi> becomes {\cf6\b\i with a blank behind.
const char* kSuffixes[15][2] = {
    {"b", "\\b "},          {"i", "\\i "},          {"u", "\\ul "},         {"bi", "\\b\\i "},
    {"ib", "\\i\\b "},      {"iu", "\\i\\ul "},     {"ui", "\\ul\\i "},     {"bu", "\\b\\ul "},
    {"ub", "\\ul\\b "},     {"biu", "\\b\\i\\ul "}, {"bui", "\\b\\ul\\i "}, {"ibu", "\\i\\b\\ul "},
    {"ubi", "\\ul\\b\\i "}, {"iub", "\\i\\ul\\b "}, {"uib", "\\ul\\i\\b "},
};

struct LinkKind {
    const char* open;
    const char* close;
    size_t skip; // where the scan goes on when the opener has no ">"
};

// Rewrites the links of one kind; `which` is the index in MakeFormat's list and selects the form
// of the result. The argument ends at the first ">" behind the opener, and the hotspot at the
// first closing tag after that. An opener that lacks either is stepped over and stays as typed.
std::string linkPass(std::string text, const LinkKind& k, int which, const std::string& prefix) {
    const std::string open = k.open, close = k.close;
    size_t scan = 0;
    for (;;) {
        size_t o = findNoCase(text, open, scan);
        if (o == std::string::npos) break;
        size_t gt = text.find('>', o + open.size());
        if (gt == std::string::npos) {
            scan = o + k.skip;
            continue;
        }
        size_t c = findNoCase(text, close, gt + 1);
        if (c == std::string::npos) {
            scan = gt + 1;
            continue;
        }
        const std::string arg = text.substr(o + open.size(), gt - o - open.size());
        const std::string hot = text.substr(gt + 1, c - gt - 1);
        std::string r;
        switch (which) {
        case 0:
            r = "{\\uldb " + hot + "}{\\v " + prefix + arg + "}";
            break;
        case 1:
            r = "{\\ul " + hot + "}{\\v " + prefix + arg + "}";
            break;
        case 2:
            r = "{\\uldb " + hot + "}{\\v " + prefix + "!KLink(" + arg + ",,main)}";
            // Takes the line breaks out of the whole result, the hotspot's as well as those in the
            // keyword list.
            for (size_t p; (p = r.find("\r\n")) != std::string::npos;) r.erase(p, 2);
            break;
        default:
            r = "{\\uldb " + hot + "}{\\v " + prefix + "!ALink(" + arg + ", 1)}";
            break;
        }
        text.replace(o, c + close.size() - o, r);
        // Goes on behind the inserted text, so the result is not searched again.
        scan = o + r.size();
    }
    return text;
}

} // namespace

std::string MakeFormat(const std::string& input, bool targetKeywords, const std::string& prefix) {
    std::string text = targetKeywords ? targetKeywordPass(input) : input;
    // Comments go before tags are replaced, so markup inside them has no effect; this also removes
    // the index footnotes that the first pass put there.
    text = commentPass(text);
    // Has to be asked before the table runs, as that turns the closing tag into "}". Without any
    // closing tag the colour openers stay as typed, since each would open a group that nothing
    // ends.
    const bool anyColourClose = findNoCase(text, "</color>") != std::string::npos;
    for (const Simple& s : kSimple) text = replaceAllNoCase(text, s.tag, s.rtf);
    if (anyColourClose) {
        for (int n = 1; n <= 16; ++n) {
            const std::string head = "<color=" + std::to_string(n);
            const std::string cf = "{\\cf" + std::to_string(n + 3);
            // The ">" belongs to the searched text; without it <color=1 would also match the start
            // of <color=12>.
            text = replaceAllNoCase(text, head + ">", cf + " ");
            for (const auto& s : kSuffixes)
                text = replaceAllNoCase(text, head + s[0] + ">", cf + s[1]);
        }
    }
    static const LinkKind kinds[4] = {{"<jump=", "</jump>", 4},
                                      {"<pop=", "</pop>", 4},
                                      {"<klink=", "</klink>", 6},
                                      {"<alink=", "</alink>", 6}};
    // The position in `kinds` is the case number in linkPass, so the two orders must match.
    for (int w = 0; w < 4; ++w) text = linkPass(text, kinds[w], w, prefix);
    // An empty line before a K footnote goes, whoever made it.
    const std::string key = "\r\n\r\nk{\\footnote";
    // Lower-casing keeps the length, so positions found in `low` are valid in `text`, from which
    // the output is copied with its case intact.
    std::string low = lowerAZ(text);
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t hit = low.find(key, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += "\r\n";
        // Skips both line breaks, one of which has just been written; the footnote itself is
        // copied with the next piece. A target at the start of a line needs this, as
        // targetKeywordPass adds a break to the one already there.
        pos = hit + 4;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace korvid::quendel
