// Markup highlighting of the page editors: keyword and start-stop lists, and the coloured runs.
#include "help-authoring/project/markup_highlight.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"

#include <algorithm>

namespace korvid::quendel {

// Reads the highlighting options into lists of styles, keywords and start-stop spans, and cuts
// lines of text into coloured runs with them. Keywords and spans name their style by its index,
// and a run carries that index on. A span that does not end in its line is handed from one
// highlightRuns call to the next through openSpan, so the lines have to come in text order and
// with the same lists. Web and mail addresses are found separately, without the lists, and their
// runs have the style -1.
HighlightLists setMarkupHighlighting(const IniFile& ini) {
    const std::string s = "form6";
    HighlightLists L;
    L.enabled = ini.readBool(s, "CBoxHighlightFormattingCode", true);
    // Adds a colour pair and returns its index. Groups that are switched off add none, so an index
    // depends on the settings and holds for this one result.
    auto style = [&](const char* font, int32_t fontDef, const char* back, int32_t backDef) {
        L.styles.push_back({int32_t(ini.readInteger(s, font, fontDef)),
                            int32_t(ini.readInteger(s, back, backDef))});
        return int(L.styles.size()) - 1;
    };
    // The same setting as L.enabled, but it leaves out this group alone; the groups below are
    // filled by their own settings.
    if (ini.readBool(s, "CBoxHighlightFormattingCode", true)) {
        int g =
            style("STextFormatCodeFontColor", 0xFF0000, "STextFormatCodeBackColor", kWindowColour);
        // The first match in the list wins, so "\\pard" has to stand before "\\par"; otherwise its
        // last letter would stay uncoloured.
        for (const char* k : {"</pop>",
                              "</jump>",
                              "<b>",
                              "</b>",
                              "<i>",
                              "</i>",
                              "<u>",
                              "</u>",
                              "<p>",
                              "<l>",
                              "</l>",
                              "<c>",
                              "</c>",
                              "<r>",
                              "</r>",
                              "<nbsp>",
                              "<boxl>",
                              "<boxc>",
                              "<boxr>",
                              "</box>",
                              "<onestep.bmp>",
                              "<bullet.bmp>",
                              "<document.bmp>",
                              "<chiclet.bmp>",
                              "<open.bmp>",
                              "<closed.bmp>",
                              "<cshelp.bmp>",
                              "<shortcut.bmp>",
                              "</color>",
                              "<--endofheader-->",
                              "\\pard",
                              "\\par",
                              "\\qc",
                              "\\ql",
                              "\\qr"})
            L.keywords.push_back({k, g});
        if (!ini.readBool(s, "CBoxDontHighligtBraces", false)) {
            L.keywords.push_back({"\\{", g});
            L.keywords.push_back({"\\}", g});
        }
        for (const char* st : {"<pop=", "<jump=", "<color="}) L.spans.push_back({st, ">", g});
    }
    if (ini.readBool(s, "CBoxHighligtImageCode", true)) {
        int g = style("STextImageCodeFontColor", 0xFFFFFF, "STextImageCodeBackColor", 0x0000E6);
        // The run reaches from the command to the end of the next ".bmp", so the file name between
        // them is coloured too.
        for (const char* st : {"bmct", "bmlt", "bmrt", "bmc", "bml", "bmr"})
            L.spans.push_back({st, ".bmp", g});
    }
    if (ini.readBool(s, "CBoxHighligtComments", true)) {
        int g = style("STextCommentFontColor", kWindowTextColour, "STextCommentBackColor",
                      kWindowColour);
        L.spans.push_back({"<com>", "</com>", g});
    }
    if (ini.readBool(s, "CBoxHighligtTargets", true)) {
        int g = style("STextTargetsFontColor", 0xFFFFFF, "STextTargetsBackColor", 0xFF0000);
        // Start and stop enclose one tag, so the opening and the closing tag are coloured but the
        // target's name between them is not.
        L.spans.push_back({"<target", ">", g});
        L.spans.push_back({"</target", ">", g});
    }
    if (ini.readBool(s, "CBoxHighligtKALinks", true)) {
        int g = style("STextKALinksFontColor", 0x000000, "STextKALinksBackColor", 0xC6EBC6);
        L.keywords.push_back({"</klink>", g});
        L.keywords.push_back({"</alink>", g});
        L.spans.push_back({"<klink=", ">", g});
        L.spans.push_back({"<alink=", ">", g});
    }
    return L;
}

// `openSpan` holds the index of the span still open at the start of the text, or -1, and receives
// the one open at its end. The runs come out in text order and do not overlap.
std::vector<HighlightRun> highlightRuns(const std::string& text, const HighlightLists& lists,
                                        int& openSpan, bool keywords, bool spans) {
    std::vector<HighlightRun> runs;
    // With spans switched off an open one is forgotten, so it does not colour later lines once
    // they are on again.
    if (!spans) openSpan = -1;
    const std::string low = lowerAZ(text);
    size_t pos = 0;
    // The run begins at `pos`, but the stop is searched from `from`, behind the opener. Without a
    // stop the run takes the rest of the text and the span stays open; an empty line inside a span
    // gives a run of length 0.
    auto closeSpan = [&](size_t from, int span) {
        size_t stop = low.find(lowerAZ(lists.spans[size_t(span)].stop), from);
        if (stop == std::string::npos) {
            runs.push_back({pos, text.size() - pos, lists.spans[size_t(span)].style});
            openSpan = span;
            pos = text.size();
        } else {
            size_t end = stop + lists.spans[size_t(span)].stop.size();
            runs.push_back({pos, end - pos, lists.spans[size_t(span)].style});
            openSpan = -1;
            pos = end;
        }
    };
    // The index may come from lists that had more spans; one out of range counts as no open span.
    if (openSpan >= 0 && size_t(openSpan) < lists.spans.size())
        closeSpan(0, openSpan);
    else
        openSpan = -1;
    while (pos < text.size()) {
        bool matched = false;
        // Spans are tried before keywords, and the first in the list that fits wins. A comment
        // therefore swallows the tags inside it, as closeSpan moves `pos` past its end.
        for (size_t i = 0; spans && i < lists.spans.size() && !matched; ++i) {
            const std::string st = lowerAZ(lists.spans[i].start);
            // Near the end of the text fewer characters are left than the opener has; the
            // comparison then fails without reading past the end.
            if (low.compare(pos, st.size(), st) == 0) {
                closeSpan(pos + st.size(), int(i));
                matched = true;
            }
        }
        for (size_t i = 0; keywords && i < lists.keywords.size() && !matched; ++i) {
            const std::string k = lowerAZ(lists.keywords[i].text);
            if (low.compare(pos, k.size(), k) == 0) {
                runs.push_back({pos, k.size(), lists.keywords[i].style});
                pos += k.size();
                matched = true;
            }
        }
        if (!matched) ++pos;
    }
    return runs;
}

std::vector<HighlightRun> urlRuns(const std::string& line) {
    std::vector<HighlightRun> out;
    const std::string low = lowerAZ(line);
    auto stops = [](char c) {
        return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '(' ||
               c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
    };
    // Goes back from the "@" to the start of its word; a comma or semicolon ends the word here,
    // though it does not in the forward scan.
    auto wordStart = [&](size_t p) {
        while (p > 0 && !stops(line[p - 1]) && line[p - 1] != ',' && line[p - 1] != ';') --p;
        return p;
    };
    static const char* heads[] = {"http://", "https://", "ftp://",    "www.",   "mailto:",
                                  "news:",   "file:",    "gopher://", "telnet:"};
    size_t pos = 0;
    while (pos < line.size()) {
        size_t start = std::string::npos;
        for (const char* h : heads)
            if (low.compare(pos, std::string(h).size(), h) == 0 &&
                (pos == 0 || stops(line[pos - 1]) || line[pos - 1] == '=' || line[pos - 1] == ',' ||
                 line[pos - 1] == ';')) {
                start = pos;
                break;
            }
        // An e-mail address: a word with one "@" and a point after it.
        if (start == std::string::npos && line[pos] == '@' && pos > 0) {
            size_t end = pos + 1;
            while (end < line.size() && !stops(line[end])) ++end;
            if (line.find('.', pos) < end && end > pos + 1) start = wordStart(pos);
            // No word stands before the "@", so this is no address.
            if (start == pos) start = std::string::npos;
        }
        if (start == std::string::npos) {
            ++pos;
            continue;
        }
        // For a mail address `start` lies before the "@", so the scan for the end begins at `pos`
        // instead.
        size_t end = std::max(pos, start);
        while (end < line.size() && !stops(line[end])) ++end;
        // A sentence's full stop or comma after an address is not part of it.
        while (end > start &&
               (line[end - 1] == '.' || line[end - 1] == ',' || line[end - 1] == ';'))
            --end;
        // Keeps the runs in order and apart, as wordStart looks back without regard to the runs
        // already found.
        if (!out.empty() && start < out.back().start + out.back().length)
            start = out.back().start + out.back().length;
        if (end > start) out.push_back({start, end - start, -1});
        // Moves on by at least one character, so the loop ends however much was trimmed.
        pos = std::max(end, pos + 1);
    }
    return out;
}

} // namespace korvid::quendel
