// The help build: contents file, front page, topic file, help compiler project, compiler start.
#include "help-authoring/build/help_build.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/markup_convert.hpp"
#include "help-authoring/project/project_commands.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace korvid::quendel {

namespace {

// Builds the help compiler's input from the project in memory: a contents file, an RTF topic file
// and a compiler project file. SButCompileClick drives it, checking title, save name and path
// first, then passing one OutputSet through writeCntFile and writeCompilerFiles. Files are staged
// in that set and put in place together by its commit, after which the compiler is started if it
// is there. The text functions share conventions that must change together, such as topic names
// made with topicNumber, font numbers and colour table positions. In this table the row number is
// the project's charSet, so rows must keep their places.
const char* const kCharsets[20][2] = {{"ANSI", ""},
                                      {"ARABIC Simplified", "178"},
                                      {"ARABIC Traditional", "179"},
                                      {"ARABIC User", "179"},
                                      {"Baltic", "186"},
                                      {"CHINESEBIG5", "136"},
                                      {"Default", "1"},
                                      {"EastEurope", "238"},
                                      {"GB2312", "134"},
                                      {"Greek", "161"},
                                      {"HANGEUL", "129"},
                                      {"Hebrew", "177"},
                                      {"MAC", "77"},
                                      {"OEM", "255"},
                                      {"PC437", "254"},
                                      {"Russian", "204"},
                                      {"SHIFTJIS", "128"},
                                      {"SYMBOL", "2"},
                                      {"Thai", "222"},
                                      {"Turkish", "162"}};

// A languageId of 1 to 67 means the row one below it, because 0 stands for the regional default.
// Inserting or moving a row changes what an existing languageId selects.
const char* const kLanguages[67][2] = {{"American", "0x0409"},
                                       {"Australian", "0x0C09"},
                                       {"Austrian", "0x0C07"},
                                       {"Basque", "0x042D"},
                                       {"Belgian", "0x080C"},
                                       {"British", "0x0809"},
                                       {"Bulgaria", "0x0402"},
                                       {"Canadian", "0x1009"},
                                       {"Croatian", "0x041A"},
                                       {"Czech", "0x0405"},
                                       {"Danish", "0x0406"},
                                       {"Dutch (Standard)", "0x0413"},
                                       {"Egypt", "0x0C01"},
                                       {"Finnish", "0x040B"},
                                       {"French (Standard)", "0x040C"},
                                       {"French Canadian", "0x0C0C"},
                                       {"German (Standard)", "0x0407"},
                                       {"Germany", "0x042E"},
                                       {"Greek", "0x0408"},
                                       {"Hungarian", "0x040E"},
                                       {"Icelandic", "0x040F"},
                                       {"Iraq", "0x0801"},
                                       {"Ireland", "0x1809"},
                                       {"Israel", "0x040D"},
                                       {"Italian (Standard)", "0x0410"},
                                       {"Jordan", "0x2C01"},
                                       {"Kuwait", "0x3401"},
                                       {"Latvia", "0x0426"},
                                       {"Lebanon", "0x3001"},
                                       {"Libya", "0x1001"},
                                       {"Liechtenstein", "0x1407"},
                                       {"Lithuania", "0x0427"},
                                       {"Luxembourg (French)", "0x140C"},
                                       {"Luxembourg (German)", "0x1007"},
                                       {"Macedonia", "0x042f"},
                                       {"Mexican", "0x080A"},
                                       {"Moldavia", "0x0818"},
                                       {"Moldavia", "0x0819"},
                                       {"Morocco", "0x1801"},
                                       {"New Zealand", "0x1409"},
                                       {"Norwegian (Bokm\xE5l)", "0x0414"},
                                       {"Norwegian (Nynorsk)", "0x0814"},
                                       {"Oman", "0x2001"},
                                       {"Polish", "0x0415"},
                                       {"Portuguese (Brazilian)", "0x0416"},
                                       {"Portuguese (Standard)", "0x0816"},
                                       {"Romania", "0x0418"},
                                       {"Russian", "0x0419"},
                                       {"Saudi Arabia", "0x0401"},
                                       {"Serbian", "0x081A"},
                                       {"Slovak", "0x041B"},
                                       {"Slovenia", "0x0424"},
                                       {"Spanish (Modern Sort)", "0x0C0A"},
                                       {"Spanish (Traditional Sort)", "0x040A"},
                                       {"Sutu", "0x0430"},
                                       {"Swedish", "0x041D"},
                                       {"Swiss (French)", "0x100C"},
                                       {"Swiss (German)", "0x0807"},
                                       {"Swiss (Italian)", "0x0810"},
                                       {"Syria", "0x2801"},
                                       {"Thailand", "0x041E"},
                                       {"Tsonga", "0x0431"},
                                       {"Turkish", "0x041f"},
                                       {"U.A.E.", "0x3801"},
                                       {"Ukraine", "0x0422"},
                                       {"Urdu", "0x0420"},
                                       {"Zulu", "0x0436"}};

// A path that cannot be examined counts as missing, and so does an ordinary file.
bool folderExists(const std::string& f) {
    struct stat st;
    return ::stat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string projectFileName(const ProgramState& st) { return st.project.saveName; }

} // namespace

// For "/work/help.qdz" the base is "/work/help" and the name is "help". The base places the output
// files; the name is what they call each other.
BuildNames buildNames(const std::string& p) {
    BuildNames n;
    n.base = withoutExtension(p);
    n.name = fileNameOf(n.base);
    return n;
}

// The message promises that no files were written, so this has to run before anything is
// committed.
std::string compilerPathText(const std::string& path) {
    std::string text;
    if (!textFromUtf8(path, text))
        throw std::runtime_error(
            "The path " + path +
            " holds a character that the Windows code page 1252 has no byte for. The help "
            "compiler reads its files in that code page and could not find this one: rename "
            "or move the project (no files were written).");
    return text;
}

// The result is for text inside the generated files only. File operations go on using the
// unconverted names, which are the ones the system knows.
BuildNames compilerNames(const BuildNames& n) {
    return {compilerPathText(n.base), compilerPathText(n.name)};
}

// The red part is the lowest byte: 255 gives \red255\green0\blue0 and 16711680 gives
// \red0\green0\blue255. Negative values are system colours: -2147483640 has the low byte 8 and
// becomes black, while any other low byte becomes white.
std::string colorToRtf(int32_t c) {
    // A system colour has no RGB value of its own here: the window colours stand in for it.
    if (c < 0) c = (c & 0xFF) == 8 ? 0 : 16777215;
    return "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
           "\\blue" + std::to_string((c >> 16) & 0xFF);
}

// These sixteen entries follow the four of colourTableStart, so text colour n has the number n + 4
// in the finished table.
std::string textColorsToRtf(const TextColours& c) {
    std::string r;
    for (int n = 0; n < 16; ++n) r += colorToRtf(c.colour[n]) + ";";
    return r;
}

// The font table needs a number even for the first row, whose table text is empty, so that row
// gives "0". Row 9 gives "161", and an index outside the table gives an empty text.
std::string fontCharsetNumber(int i) {
    if (i < 0 || i >= 20) return "";
    return i == 0 ? "0" : kCharsets[i][1];
}

// The first row and any index outside the table give an empty text, which makes helpProjectText
// drop the line. Row 9 gives "CHARSET=161".
std::string charsetLine(int i) {
    if (i <= 0 || i >= 20) return "";
    return std::string("CHARSET=") + kCharsets[i][1];
}

std::string lcidLine(int i) {
    if (i <= 0 || i > 67) return "";
    // An id of 1 gives "LCID=0x0409 0x0 0x0 ; American " with a closing blank. The name after the
    // semicolon is a comment in the project file.
    std::string l =
        std::string("LCID=") + kLanguages[i - 1][1] + " 0x0 0x0 ; " + kLanguages[i - 1][0];
    if (i == 1 || i == 2 || i == 32) l += " ";
    return l;
}

// The extra first item makes an item's position equal to the languageId that lcidLine expects.
std::vector<std::string> languageItems() {
    std::vector<std::string> items = {"Use default from Regional Settings"};
    for (const auto& l : kLanguages) items.push_back(std::string(l[0]) + " " + l[1]);
    return items;
}

// The items keep the table's order, so an item's position is the charSet number.
std::vector<std::string> charsetItems() {
    std::vector<std::string> items;
    for (const auto& c : kCharsets) items.push_back(c[0]);
    return items;
}

// Level 0 already gets one tab and level 2 gets three, so entries stand in from the left edge.
std::string levelTabs(int level) {
    std::string r;
    for (int i = 0; i <= level; ++i) r += "\\tab";
    return r;
}

// Returns the RTF of one whole topic: footnotes, headline, then the organizer's entries as a list
// of jumps, with the logo above or below the list. Font and colour numbers refer to the tables
// topicFileText writes earlier, so the result only makes sense inside that file. A headline or
// text size that is not a whole number throws.
std::string makeFrontPage(ProgramState& st) {
    const HelpProject& p = st.project;
    const ProjectOptions& o = p.options;
    const std::string prefix = linkPrefix(st.programOptions.linkColour);
    const std::string H = std::to_string(halfPoints(o.headlineSize));
    const std::string T = std::to_string(halfPoints(o.textSize));
    // The topic title and keyword fall back to "Contents", while the visible headline uses C2 and
    // stays empty when the option is empty.
    const std::string C = o.contents.empty() ? "Contents" : escapeHighChars(o.contents);
    const std::string C2 = escapeHighChars(o.contents);
    const std::string B = o.blankLineBeforeEachHeading ? "\\par\\ql" + lineBreak : "";
    // topicNumber is given zero-based page indexes elsewhere, so the context number is lowered by
    // one to match. The contents file and the compiler project form the same name in the same way.
    const std::string N = topicNumber(o.frontpageIdNumber - 1);
    const std::string F = o.noForeColor ? "" : "\\cf0";
    st.event("Getting data for front page from Page Organizer - " +
             std::to_string(p.organizer.size()) + " items");
    std::string logo;
    if (!o.logoPath.empty()) {
        // The braces are escaped so that RTF hands them on as text, which the help compiler reads
        // as a bitmap reference. The closing \ql sets the alignment back to left for what follows.
        const char* al = o.hAlignment == 1   ? "\\qc\\{bmc "
                         : o.hAlignment == 2 ? "\\qr\\{bmr "
                                             : "\\ql\\{bml ";
        logo = al + o.logoPath + "\\}\\par\\par\\ql";
    }
    std::string r =
        lineBreak +
        "@{\\footnote -------------------- Front page starts here --------------------}" +
        lineBreak;
    r += "\\fs" + T;
    // The footnote marks are the help compiler's own: # names the topic, $ gives its title, + its
    // browse sequence and K its keywords.
    r += lineBreak + "#{\\footnote QDX_contents" + N + "}";
    r += lineBreak + "${\\footnote " + C + "}";
    r += lineBreak + "+{\\footnote auto}";
    r += lineBreak + "K{\\footnote " + C + "}";
    // \keepn on the first paragraph makes the headline a region that does not scroll. The closing
    // \plain drops the character formatting, which is why colour, size and font are set again
    // below.
    if (o.bold)
        r += lineBreak + "\\keepn\\cb3\\cf1\\b\\fs" + H + "\\f0 " + C2 + "\\fs" + T +
             "\\b0\\cb2\\par\\pard\\par\\plain";
    else
        r += lineBreak + "\\keepn\\cf1\\cb3\\fs" + H + "\\f0 " + C2 + "\\fs" + T +
             "\\par\\pard\\par\\plain";
    r += lineBreak + F + "\\cb2\\fs" + T + "\\f1";
    // A vertical alignment of 0 puts the logo here and 1 puts it after the list; with any other
    // value it is left out.
    if (!logo.empty() && o.vAlignment == 0) r += lineBreak + logo;
    std::string list;
    bool listed = false;
    for (const auto& it : p.organizer) {
        // Entries of kind 1 are skipped, kind 2 is a heading without a jump, and the remaining
        // kinds are treated as pages.
        if (it.kind == 1) continue;
        if (it.kind == 2) {
            // The optional blank line goes before later headings only, so the list does not open
            // with a gap.
            if (!listed)
                list += levelTabs(it.level) + "{\\b " + escapeHighChars(it.text) + "} \\par\\ql";
            else
                list += B + levelTabs(it.level) + "{\\b " + escapeHighChars(it.text) + "}\\par\\ql";
        } else {
            std::string title;
            // An index outside the pages leaves the title empty, and the fallback below then names
            // the entry by number: index 4 becomes "Pg 5".
            if (it.pageIndex >= 0 && it.pageIndex < p.pageCount()) {
                const Page& pg = p.pages[size_t(it.pageIndex)];
                title = pg.contentHeader.empty() ? pg.header : pg.contentHeader;
            }
            title = escapeHighChars(title);
            if (trim(title).empty()) title = "Pg " + std::to_string(it.pageIndex + 1);
            // Double-underlined text followed directly by hidden text is how the help compiler
            // recognises a jump, the hidden part naming the target. Nothing may come between the
            // two groups.
            list += levelTabs(it.level) + "{\\f1\\uldb " + title + "}{\\v " + prefix +
                    " QDX_contents" + topicNumber(it.pageIndex) + "}\\par\\ql";
        }
        list += lineBreak;
        listed = true;
    }
    if (!logo.empty() && o.vAlignment == 1) list += "\\par\\par" + logo;
    // The page break ends the topic, as the help compiler separates topics by hard page breaks.
    r += lineBreak + list + "\\par\\page";
    st.event("Finished making front page");
    return r;
}

// The base must already be in the compiler's code page, since it is written into the text as it
// stands. Headings and titles go in without RTF escapes because a contents file is plain text.
std::string cntFileText(const HelpProject& p, const std::string& base) {
    const ProjectOptions& o = p.options;
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    line(":Base " + base + ".hlp");
    line(":Title " + p.helpFileTitle);
    line(":Index dummy=dummy.hlp ;(This is necessary when using KLinks - because of a bug in the "
         "help");
    line(":Link dummy.hlp        ; compiler. Without this only the first keyword would be looked "
         "up!)");
    // The front page comes first and at level 1. Its topic name must equal the # footnote written
    // by makeFrontPage.
    if (!o.dontMakeFrontpage)
        line("1 " +
             (o.frontpageName.empty() ? std::string("Front page with index") : o.frontpageName) +
             "=QDX_contents" + topicNumber(o.frontpageIdNumber - 1) + "@" + base + ".hlp");
    for (const auto& it : p.organizer) {
        if (it.kind == 1) continue;
        std::string entry;
        // A page entry has the form title=topic@file, while a heading is its text alone. Without
        // an equals sign the help viewer shows an entry as a book.
        if (it.kind == 0) {
            std::string head;
            if (it.pageIndex >= 0 && it.pageIndex < p.pageCount()) {
                const Page& pg = p.pages[size_t(it.pageIndex)];
                head = !pg.contentHeader.empty() ? pg.contentHeader : pg.header;
            }
            if (head.empty()) head = "[No header]";
            entry = head + "=QDX_contents" + topicNumber(it.pageIndex) + "@" + base + ".hlp";
        } else if (it.kind == 2)
            entry = it.text;
        // Organizer levels start at 0 and contents levels at 1, so a top-level page "Intro" begins
        // its line with "1 Intro=".
        line(std::to_string(it.level + 1) + " " + entry);
    }
    return r;
}

// Throws when one of the four window settings is not a whole number.
std::string windowDefinition(ProgramState& st) {
    const ProgramOptions& w = st.programOptions;
    // The limits apply in pixels, before scaling: a negative left or top becomes 0, and a width or
    // height below 100 becomes 100.
    long long x = std::max(0LL, wholeSetting(w.left)), y = std::max(0LL, wholeSetting(w.top));
    long long wd = std::max(100LL, wholeSetting(w.width)),
              ht = std::max(100LL, wholeSetting(w.height));
    // Help windows are placed on a grid of 1024 by 1024 whatever the screen size. A width of 960
    // on a screen 1920 wide becomes 512.
    auto scale = [](long long v, int s) {
        return (long long)std::nearbyint(1024.0 / s * double(v));
    };
    const std::string& title = st.project.helpFileTitle;
    return "main=\"" + (title.empty() ? std::string("Help file title here") : title) + "\",(" +
           std::to_string(scale(x, st.screenWidth)) + "," +
           std::to_string(scale(y, st.screenHeight)) + "," +
           std::to_string(scale(wd, st.screenWidth)) + "," +
           std::to_string(scale(ht, st.screenHeight)) + ")," +
           (w.maximizeHelpWindow ? "52229" : "52228") + ",(r" +
           std::to_string(st.project.options.backText) + "),(r" +
           std::to_string(st.project.options.backHeadline) + ")," + (w.onTop ? "f1" : "f2");
}

// The order is fixed by use: headlines are written with \f0 and page text with \f1. A blank font
// name falls back to Arial, and both fonts share one character set.
std::string fontTableLine(const ProjectOptions& o) {
    auto headFont = trim(o.headlineFont).empty() ? std::string("Arial") : trim(o.headlineFont);
    auto textFont = trim(o.textFont).empty() ? std::string("Arial") : trim(o.textFont);
    const std::string c = fontCharsetNumber(o.charSet);
    return "{\\fonttbl{\\f0\\fnil\\fcharset" + c + " " + headFont + ";}{\\f1\\fnil\\fcharset" + c +
           " " + textFont + ";}}";
}

// The group is left open on purpose, for the caller to add the text colours and the closing brace.
// The order gives \cf0 to text, \cf1 to headlines, \cb2 to the text background and \cb3 to the
// headline background.
std::string colourTableStart(const ProjectOptions& o) {
    return "{\\colortbl " + colorToRtf(o.foreText) + ";" + colorToRtf(o.foreHeadline) + ";" +
           colorToRtf(o.backText) + ";" + colorToRtf(o.backHeadline) + ";";
}

// Converts the markup first, then goes through the result line by line, adding a break where RTF
// would otherwise run two lines together. The result ends with the topic's page break, so bodies
// can be appended one after another. The page number is used only in the event line.
std::string pageBodyText(ProgramState& st, const std::string& text, int pageNumber, bool preview) {
    const ProjectOptions& o = st.project.options;
    const int TS = halfPoints(o.textSize);
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    st.event("(prepFilesForCompile.MakeFormat) Converting HTML-like tags to RTF code - page #" +
             std::to_string(pageNumber));
    const std::string body =
        MakeFormat(text, !o.dontMakeTargetsKeywords, linkPrefix(st.programOptions.linkColour));
    const std::string f = o.noForeColor ? "" : "\\cf0";
    // Colour, size and font are set here because the headline before it ends in \plain.
    const std::string start = f + "\\cb2\\fs" + std::to_string(TS) + "\\f1";
    line(st.programOptions.skipTopSpace ? start : "\\line" + start);
    std::vector<std::string> lines = splitLines(body);
    // An empty page still makes a paragraph: the build closes it, the preview breaks the line.
    if (lines.empty()) lines.push_back(preview ? "    " : "    \\par");
    for (size_t j = 0; j < lines.size(); ++j) {
        const std::string& src = lines[j];
        std::string L = escapeHighChars(src);
        const std::string next = j + 1 < lines.size() ? lines[j + 1] : "";
        // A line that already ends a paragraph, or stands before one that starts with a paragraph
        // mark, gets no \line, which would show as an extra empty line. The test on the next line
        // for \par also matches \pard. Keyword footnotes show nothing in the page, so they get no
        // break either.
        bool noBreak = endsWith(src, "\\par\\pard ") || endsWith(src, "\\par\\ql") ||
                       endsWith(src, "\\par") || startsWith(next, "\\pard\\par") ||
                       startsWith(next, "\\par") || startsWith(src, "K{\\footnote");
        // Table control words anywhere in a line suppress the break, since a \line there would
        // land inside the table's cells or between its rows.
        for (const char* w : {"\\cell", "\\row", "\\trowd", "\\intbl", "\\trleft", "\\sb"})
            if (src.find(w) != std::string::npos) noBreak = true;
        if (!noBreak) L += "\\line";
        // The last line also closes the topic. A body of "One" and "Two" gives "One\line", then
        // "Two\line" followed by the closing line with \page.
        if (j + 1 == lines.size()) L += lineBreak + "\\plain\\par\\page" + lineBreak;
        line(L);
    }
    return r;
}

// Writes the RTF header and both tables first, since everything after refers to their entries by
// number, then the front page if wanted, then the pages in project order. Nothing is written to
// disk here; the text goes back to the caller.
std::string topicFileText(ProgramState& st) {
    const HelpProject& p = st.project;
    const ProjectOptions& o = p.options;
    // Both sizes are read before any text is made, so a bad size throws at once.
    const int HS = halfPoints(o.headlineSize), TS = halfPoints(o.textSize);
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    line("{\\rtf1\\ansi\\deff0");
    line("");
    line("@{\\footnote -------------------- Font table follows --------------------}");
    line(fontTableLine(o));
    line("");
    line("@{\\footnote -------------------- Color table follows --------------------}");
    line(colourTableStart(o));
    // Completes the group colourTableStart opened. The brace must come after the last colour.
    line(textColorsToRtf(p.colours) + "}");
    if (o.dontMakeFrontpage)
        st.event("No front page to make");
    else {
        st.event("Making the front page");
        line(makeFrontPage(st));
    }
    for (int i = 0; i < p.pageCount(); ++i) {
        const Page& pg = p.pages[size_t(i)];
        const std::string n = std::to_string(i + 1);
        st.event("Making page #" + n);
        line("");
        if (pg.popup)
            line("@{\\footnote -------------------- Page " + n + " (popup page): -------}");
        else
            line("@{\\footnote -------------------- Page " + n + ": --------------------}");
        std::string h = escapeHighChars(pg.header);
        // A leading K would stand right behind the K of the keyword footnote, so a blank is put
        // before it. The same h also serves as topic title and visible headline, which therefore
        // carry the blank too.
        if (!h.empty() && (h[0] == 'K' || h[0] == 'k')) h = " " + h;
        // The topic title is never left blank: a third page without a header is called "Pg 3".
        if (trim(h).empty()) h = "Pg " + n;
        const std::string k = escapeHighChars(pg.keywords), ch = escapeHighChars(pg.contentHeader);
        line("#{\\footnote QDX_contents" + topicNumber(i) + "}");
        line("${\\footnote " + h + "}");
        // A popup page gets a topic name and title only. It has no keywords, no place in the
        // browse sequence and no headline region.
        if (!pg.popup) {
            auto lead = [](const std::string& s) {
                return !s.empty() && s[0] == 'K' ? " " + s : s;
            };
            std::string kl;
            // With header keywords switched off only the page's own keywords count. Otherwise the
            // contents header, or else the header, goes first: "Setup" with "install;start" gives
            // "Setup;install;start".
            if (o.dontMakeHeadersKeywords)
                kl = "K{\\footnote " + lead(k) + "}";
            else if (!ch.empty())
                kl = "K{\\footnote " + lead(ch) + ";" + k + "}";
            else
                kl = "K{\\footnote " + lead(h) + ";" + k + "}";
            // A footnote with nothing in it, or just one blank, is left out.
            if (kl != "K{\\footnote }" && kl != "K{\\footnote  }") line(kl);
            line("+{\\footnote auto}");
            // The headline takes colours 1 and 3 and the font \f0, and \keepn makes it the part
            // that does not scroll. The bold switch is opened and closed by the same option.
            line(std::string("\\keepn\\cb3\\cf1") + (o.bold ? "\\b" : "") + "\\fs" +
                 std::to_string(HS) + "\\f0 " + h + "\\fs" + std::to_string(TS) +
                 (o.bold ? "\\b0" : "") + "\\cb2\\par\\pard\\plain");
        }
        // Appended without line() because the body already ends in line breaks.
        r += pageBodyText(st, pg.text, i + 1, false);
    }
    line("");
    line("}");
    return r;
}

// Fills only the title, language, character set and window. The caller has to supply the options,
// contents topic, topic file and map before the result goes to helpProjectText.
HelpProjectLines helpProjectCommon(ProgramState& st) {
    const HelpProject& p = st.project;
    HelpProjectLines l;
    l.title = p.helpFileTitle.empty() ? std::string("Here should be some title") : p.helpFileTitle;
    l.lcid = lcidLine(p.options.languageId);
    l.charset = charsetLine(p.options.charSet);
    l.mainWindow = windowDefinition(st);
    return l;
}

// The names in n are written into the text, so they must already have passed compilerNames. The
// topic names formed here must match those in the topic file, or jumps and context numbers lead
// nowhere.
std::string hpjFileText(ProgramState& st, const BuildNames& n, bool batch) {
    const HelpProject& p = st.project;
    const ProjectOptions& o = p.options;
    const bool front = !o.dontMakeFrontpage;
    const std::string F4 = topicNumber(o.frontpageIdNumber - 1);
    static const char* levels[7] = {"0", "1", "2", "4", "8", "16", "32"};
    HelpProjectLines l = helpProjectCommon(st);
    l.openingOptions = {"CNT=" + n.name + ".cnt", "ERRORLOG=" + n.base + ".log", "NOTES=yes",
                        "REPORT=yes"};
    // The compression index picks from the seven levels, so index 3 gives "4". Batch mode ignores
    // it and uses "8", and an index outside the table leaves the value empty.
    const bool known = st.compressionIndex >= 0 && st.compressionIndex < 7;
    l.compress = batch ? "8" : known ? levels[st.compressionIndex] : "";
    // Without a front page the help file opens at the first page.
    l.contentsTopic = front ? "QDX_contents" + F4 : "QDX_contents0001";
    l.topicFile = n.base + ".rtf";
    if (front && o.makeFrontPageButton) {
        std::string cap =
            trim(o.frontpageButtonCaption).empty() ? "Front page" : o.frontpageButtonCaption;
        l.config.push_back("CreateButton(btn_frontpage, " + cap + ", JumpId(" + n.name +
                           ".hlp, QDX_contents" + F4 + "))");
    }
    int popups = 0;
    for (const auto& pg : p.pages) popups += pg.popup ? 1 : 0;
    if (o.addAboutMenu && popups > 0) {
        // The option counts popup pages from 0, not all pages, so it has to be turned into a page
        // index. With popups at pages 1 and 3 and a value of 1, the loop counts past page 1 and
        // stops at page 3.
        const int t = o.popupPagesForAboutMenuTag;
        int pIndex = t, count = 0;
        for (int i = 0; i < p.pageCount(); ++i)
            if (p.pages[size_t(i)].popup) {
                if (count == t) {
                    pIndex = i;
                    break;
                }
                ++count;
            }
        std::string cap = trim(o.aboutMenuCaption).empty() ? "&About this help file..."
                                                           : trim(o.aboutMenuCaption);
        l.config.push_back("AppendItem(mnu_help, My_About, " + cap + ", PopupID(QDX_contents" +
                           topicNumber(pIndex) + "))");
    }
    // The map ties each topic name to its context number. Pages take 1 up to the page count, and
    // writeCompilerFiles has already refused a front page number in that range, so no number
    // appears twice.
    if (front) l.map.push_back("QDX_contents" + F4 + " " + std::to_string(o.frontpageIdNumber));
    for (int i = 0; i < p.pageCount(); ++i)
        l.map.push_back("QDX_contents" + topicNumber(i) + " " + std::to_string(i + 1));
    return helpProjectText(l);
}

// An empty setting means the program's own folder. Callers append file names directly, which is
// why the separator is added here.
std::string compilerFolder(const ProgramState& st) {
    const std::string& path = st.programOptions.compilerPath;
    return addTrailingBackslash(path.empty() ? st.programFolder : path);
}

// Names every missing file in one message, and a false result does not stop the build:
// SButCompileClick goes on to write the input files.
bool compilerFilesExist(ProgramState& st) {
    const std::string folder = compilerFolder(st);
    std::string list;
    if (!fileExists(folder + "hwdll.dll")) list += "hwdll.dll" + lineBreak;
    if (!fileExists(folder + "hcrtf.exe")) list += "hcrtf.exe" + lineBreak;
    if (!fileExists(folder + "hcw.exe")) list = lineBreak + list + "hcw.exe";
    if (list.empty()) return true;
    st.event("Compiler not found.");
    st.message("Compiler not found - these files are missing:  " + lineBreak + list + lineBreak +
                   lineBreak + "Please add the compiler path in program options!  ",
               " Compiler files missing", MsgIcon::Warning);
    if (st.ui.showProgramOptionsEditorPage) st.ui.showProgramOptionsEditorPage();
    return false;
}

// Removes the staged files that never reached their place. commit takes each file off the list
// once renamed, so finished outputs are untouched, and an early return or an exception leaves no
// staged files behind.
OutputSet::~OutputSet() {
    for (const auto& [place, written] : staged_) ::unlink(written.c_str());
}

// Nothing appears at the final path yet. A file that cannot be staged throws, and those added
// before it stay listed for commit or the destructor.
void OutputSet::add(const std::string& path, const std::string& bytes) {
    std::string written, error;
    if (!stageWholeFile(path, bytes, written, error)) throw std::runtime_error(error);
    staged_.emplace_back(path, written);
}

void OutputSet::commit() {
    // Renames within one folder, after every file has been written whole and synced.
    while (!staged_.empty()) {
        // The pair is copied, not referenced, because the erase below removes the entry it came
        // from.
        const auto [place, written] = staged_.front();
        // The rename replaces an existing file in one step. If one fails, files renamed earlier
        // stay in place and the destructor removes the rest.
        if (::rename(written.c_str(), place.c_str()) != 0)
            throw std::runtime_error("Cannot write file " + place + ": " + std::strerror(errno));
        staged_.erase(staged_.begin());
    }
}

// Stages the contents file without placing it; that happens when writeCompilerFiles commits the
// set. A project without pages or organizer entries stages nothing and still returns true, so the
// build goes on.
bool writeCntFile(ProgramState& st, OutputSet& set) {
    HelpProject& p = st.project;
    if (p.pages.empty() || p.organizer.empty()) return true;
    st.event("(Page Organizer) Writing cnt file");
    // The name the project was opened under goes before the name it was saved under, here and for
    // the file name below.
    std::string folder = folderOf(p.openName.empty() ? p.saveName : p.openName);
    if (folder.empty()) {
        st.event("The project hasn't been saved yet. Aborting compilation.");
        st.message("Please save the project first!", " Project not saved", MsgIcon::Warning);
        return false;
    }
    folder = addTrailingBackslash(folder);
    if (!folderExists(folder)) {
        st.event("The project folder wasn't found. Aborting compilation.");
        st.message(folder + "doesn't exists!" + lineBreak + "Couldn't write cnt file.", " Error",
                   MsgIcon::Warning);
        return false;
    }
    const BuildNames n = buildNames(p.openName.empty() ? p.saveName : p.openName);
    try {
        // Named as the help compiler project's CNT= line and the help file name it: the file
        // name less its last extension (help.qdz.qdz gives help.qdz.cnt and help.qdz.hlp).
        set.add(folder + n.name + ".cnt", cntFileText(p, compilerPathText(n.name)));
    } catch (const std::exception& e) {
        st.currentRoutine = "TForm19.writeCntFile";
        st.globalErrorHandler(e.what());
        return false;
    }
    st.event("(Page Organizer) Finished writing cnt file");
    return true;
}

// Checks the project name and numbering, stages the topic and project files, commits the whole set
// including the contents file, and then starts the compiler if asked. Returning false before the
// commit leaves earlier outputs as they were.
bool writeCompilerFiles(ProgramState& st, bool startCompiler, OutputSet& set) {
    HelpProject& p = st.project;
    const std::string P = projectFileName(st);
    if (P.empty()) {
        st.event("The project hasn't been saved yet. Aborting compilation.");
        st.message("Please save the project first!", " Project not saved", MsgIcon::Warning);
        return false;
    }
    const std::string ext = extensionOf(P);
    if (ext.empty() || ext == ".") {
        st.event("The project hasn't been saved with a file type. Aborting compilation.");
        st.message("Please save your work with a file type ('filename.qdz')!", " No file type",
                   MsgIcon::Warning);
        return false;
    }
    // Pages use context numbers 1 up to their count, so with 20 pages the front page needs 21 or
    // more. The check applies even when no front page is made.
    if (p.options.frontpageIdNumber <= p.pageCount()) {
        st.event("The front page context number is conflicting with another page. Aborting "
                 "compilation.");
        st.message("The front page context number is conflicting with     " + lineBreak +
                       "one of the other pages. Use a higher front page" + lineBreak +
                       "context number (Project Options).",
                   " Front page number too low", MsgIcon::Warning);
        if (st.ui.showProjectOptionsFrontPage) st.ui.showProjectOptionsFrontPage();
        return false;
    }
    st.lastCompileWasFull = true;
    const bool batch = st.batchMode();
    st.status(0, " Preparing files for compiling...");
    st.processMessages();
    // Each way out from here has to unlock once: the catch block does it for a failure and the
    // line after the try for success.
    st.lockUserInterface();
    const BuildNames n = buildNames(P);
    bool ok = true;
    try {
        // Recorded before anything is written, so the clean-up at program end knows the base name
        // even when a later step fails.
        st.compiledProjectFiles.push_back(n.base);
        const BuildNames inText = compilerNames(n); // before any file is written
        st.event("Creating file: " + n.base + ".rtf");
        set.add(n.base + ".rtf", topicFileText(st));
        st.event("Creating file: " + n.base + ".hpj");
        // The file is placed under n but its contents use inText: the system needs the original
        // name, the compiler the one in its code page.
        set.add(n.base + ".hpj", hpjFileText(st, inText, batch));
        // All files must be in place before the compiler starts, because it reads them under their
        // final names.
        set.commit();
        st.buildOutputsWritten = true;
        st.processMessages();
        if (startCompiler) {
            if (startHelpCompiler(st, compilerFolder(st),
                                  batch ? CompilerRoad::BatchBuild : CompilerRoad::Build,
                                  n.base + ".hpj", "Starting help compiler"))
                st.status(0, " Finished writing files ... but don't close Quendel while the help "
                             "compiler is working!");
        }
    } catch (const std::exception& e) {
        ok = false;
        st.unlockUserInterface();
        st.currentRoutine = "TForm1.writeCompilerFiles";
        st.globalErrorHandler(e.what());
    }
    if (!ok) return false;
    st.unlockUserInterface();
    if (!startCompiler) {
        // The compiler never runs on these files: they are the build's only result, so the
        // clean-up at program end leaves them.
        st.compiledProjectFiles.pop_back();
        st.status(0, " Finished writing files for the help compiler (compiler not found).");
        return true;
    }
    st.event("Compiling started - QDX's job finished");
    return true;
}

// The order of steps matters: the editors are read into the project before it is checked, and each
// check ends the build before anything is staged.
void SButCompileClick(ProgramState& st) {
    // Cleared first so that a build stopped early does not leave the flag set from the one before.
    st.buildOutputsWritten = false;
    st.processMessages();
    st.pullEditors();
    HelpProject& p = st.project;
    if (p.pages.empty()) return;
    if (trim(p.helpFileTitle).empty()) {
        st.event("The project has no help file titel. Aborting compilation.");
        st.message("Please write a help file title.", " No help file title", MsgIcon::Warning);
        if (st.ui.focusHelpFileTitle) st.ui.focusHelpFileTitle();
        return;
    }
    // An unsaved project is taken to the save dialog and the build ends there; it has to be
    // started again afterwards.
    if (projectFileName(st).empty()) {
        st.event("The project hasn't been saved yet. Aborting compilation.");
        st.message("Please save the project first!", " Project not saved", MsgIcon::Warning);
        st.processMessages();
        mnuFileSaveAsClick(st);
        return;
    }
    // A project path the compiler's files cannot hold stops the build before any file.
    try {
        (void)compilerNames(buildNames(projectFileName(st)));
    } catch (const std::exception& e) {
        st.event("The project path cannot be written into the compiler's files. Aborting "
                 "compilation.");
        st.currentRoutine = "TForm1.SButCompileClick";
        st.globalErrorHandler(e.what());
        return;
    }
    const bool compiler = compilerFilesExist(st);
    // Without the compiler the build still writes its input files: the log says so.
    if (!compiler) st.event(kCompilerMissing);
    st.event("Preparing to compile help file");
    st.event("First write cnt file");
    // One set serves both writers, so the contents, topic and project files are placed by the same
    // commit. On any early return its destructor removes what was staged.
    OutputSet set;
    if (!writeCntFile(st, set)) {
        // The help file would be built without its contents, or beside an older one.
        st.event("The contents file was not written. Aborting compilation.");
        return;
    }
    st.event("Then begin writing files for the compiler");
    writeCompilerFiles(st, compiler, set);
    // A long event list is written out here, once it holds more than 300 entries.
    if (st.eventList.size() > 300) st.writeEventLog();
}

} // namespace korvid::quendel
