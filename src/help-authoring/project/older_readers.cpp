// Readers of the older, positional project-file versions 0.3.70 to 0.4.40.
#include "help-authoring/project/older_readers.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/topic_renumbering.hpp"

#include <cstdio>
#include <stdexcept>

namespace korvid::quendel {

namespace {

struct Version {
    OlderVersion v;
    const char* line;
};
const Version kVersions[] = {
    {OlderVersion::v0370, "##v##00.3.70"}, {OlderVersion::v0380, "##v##00.3.80"},
    {OlderVersion::v0400, "##v##00.4.00"}, {OlderVersion::v0420, "##v##00.4.20"},
    {OlderVersion::v0430, "##v##00.4.30"}, {OlderVersion::v0440, "##v##00.4.40"},
};

// Empty lines stand in for the lines after the end of a file; a page text gets at most this many,
// so a huge count in a cut file cannot exhaust memory.
constexpr long long kMaxPaddingLines = kMaxPageCharacters / 2;

struct LineReader {
    std::vector<std::string> lines;
    size_t at = 0;
    bool pastEnd() const { return at >= lines.size(); }
    std::string next() { return at < lines.size() ? lines[at++] : (++at, std::string()); }
    long long number() {
        const std::string l = next();
        long long n;
        if (!parseWholeNumber(l, n))
            throw std::runtime_error("'" + l + "' is not a valid integer value");
        return n;
    }
    // Colour and list-position lines: an empty line leaves the value as it was. The value is
    // held to the range of the setting `key` names.
    void optionalNumber(int32_t& value, const char* key, std::vector<std::string>& clamped) {
        const std::string l = next();
        if (l.empty()) return;
        long long n;
        if (!parseWholeNumber(l, n))
            throw std::runtime_error("'" + l + "' is not a valid integer value");
        value = settingInRange(key, n, clamped);
    }
    bool flag() { return next() == "1"; }
};

} // namespace

bool olderVersionOf(const std::string& versionLine, OlderVersion& v) {
    for (const Version& k : kVersions)
        if (versionLine == k.line) {
            v = k.v;
            return true;
        }
    return false;
}

ReadOutcome readOlderProjectText(HelpProject& p, OlderVersion v, const std::string& bytes,
                                 const IniFile& ini, std::vector<std::string>& events,
                                 const std::string& path,
                                 const std::function<void(int, int)>& progress) {
    const bool logo = v >= OlderVersion::v0380, kind = v >= OlderVersion::v0400,
               front = v >= OlderVersion::v0430, about = v == OlderVersion::v0440;
    const bool logged = v == OlderVersion::v0440;
    ReadOutcome res;
    // The open project shrinks to one new page.
    p.pages.resize(1);
    p.pages[0] = Page();
    p.activePage = 0;
    p.selStart = p.selLength = p.topLine = 0;
    if (logged) events.push_back("Opening file (" + path + "). File version is 0.4.4");
    p.options.loadMyDefaults(ini);
    p.colours.loadMyDefaults(ini);
    try {
        LineReader r;
        // As the current version's reading, these files' reading ends at a Ctrl+Z.
        r.lines = splitLines(bytes.substr(0, bytes.find(kEndOfFileChar)));
        r.next(); // the version line, matched by the caller
        p.helpFileTitle = r.next().substr(0, kMaxHelpFileTitle);
        ProjectOptions& o = p.options;
        std::vector<std::string>& notes = res.clamped;
        r.optionalNumber(o.foreHeadline, "form2.STextForeHeadline.Color", notes);
        r.optionalNumber(o.foreText, "form2.STextForeText.Color", notes);
        r.optionalNumber(o.backHeadline, "form2.STextBackHeadline.Color", notes);
        r.optionalNumber(o.backText, "form2.STextBackText.Color", notes);
        o.headlineFont = " " + r.next();
        o.textFont = " " + r.next();
        o.bold = r.flag();
        r.optionalNumber(o.languageId, "form2.CBoxLanguageID.ItemIndex", notes);
        r.optionalNumber(o.charSet, "form2.CBoxCharSet.ItemIndex", notes);
        o.contents = r.next();
        if (front) {
            o.frontpageName = r.next();
            o.dontMakeFrontpage = r.flag();
        }
        if (logo) o.logoPath = r.next();
        if (front) o.frontpageButtonCaption = r.next();
        if (logo) {
            o.hAlignment =
                settingInRange("form2.RGroupHorizontalAlignment.ItemIndex", r.number(), notes);
            o.vAlignment =
                settingInRange("form2.RGroupVerticalAlignment.ItemIndex", r.number(), notes);
        }
        if (front) {
            o.blankLineBeforeEachHeading = r.flag();
            o.makeFrontPageButton = r.flag();
        }
        // The About choice (the file's or the user's default) is held to the popup pages' list
        // once the pages are known.
        long long aboutTag = o.popupPagesForAboutMenuTag;
        if (about) {
            o.addAboutMenu = r.flag();
            o.aboutMenuCaption = r.next();
            aboutTag = r.number();
        }
        const long long n = r.number();
        if (logged) events.push_back("Number of pages in file is " + std::to_string(n + 1));
        const bool showProgress = front && n > 30 && progress;
        for (long long i = 0; i <= n; ++i) {
            // Records read past the end of the file are empty, and so is the count of the first
            // text block after them: the reading would end there, so it ends here.
            if (r.pastEnd()) throw std::runtime_error("'' is not a valid integer value");
            if (showProgress) progress(int(i), int(n));
            if (i > 0) p.createPage();
            Page& pg = p.pages[size_t(i)];
            if (kind) pg.popup = r.number() == 0;
            pg.header = r.next().substr(0, kMaxHeader);
            if (front) pg.constantName = r.next();
            pg.keywords = r.next().substr(0, kMaxKeywords);
        }
        o.popupPagesForAboutMenuTag = aboutChoiceInRange(aboutTag, p, notes);
        if (showProgress) progress(-1, int(n));
        for (long long i = 0; i <= n; ++i) {
            const long long m = r.number();
            std::string text;
            long long padding = 0;
            for (long long j = 0; j <= m; ++j) {
                if (r.pastEnd() && ++padding > kMaxPaddingLines) break;
                text += r.next() + lineBreak;
            }
            p.pages[size_t(i)].text = text;
        }
        if (const std::string cut = unreadAfterEnd(bytes); !cut.empty())
            throw std::runtime_error(cut);
        res.statusText = " Ready...";
        if (logged) events.push_back("Finished opening file (" + path + ")");
    } catch (const std::exception& e) {
        res.ok = false;
        res.error = e.what();
        // A Ctrl+Z ended the lines early: that is the cause of what the reading then met.
        if (const std::string cut = unreadAfterEnd(bytes); !cut.empty()) res.error = cut;
    }
    p.projectModified = false;
    return res;
}

ReadOutcome openOlderProjectFile(ProgramState& st, const std::string& path,
                                 const std::string& versionLine) {
    OlderVersion v;
    if (!olderVersionOf(versionLine, v)) {
        ReadOutcome r;
        r.ok = false;
        r.error = "Can't read this file version";
        return r;
    }
    const bool busy = v >= OlderVersion::v0420;
    if (busy) st.status(0, " Loading file...");
    std::string bytes;
    ReadOutcome r;
    if (!readWholeFile(path, bytes)) {
        r.ok = false;
        r.error = "Cannot open file " + path;
        return r;
    }
    if (busy) {
        st.status(2, "");
        st.status(3, "");
    }
    bool shown = false;
    auto progress = [&](int i, int n) {
        if (st.batchMode() || !st.ui.progress) return;
        shown = true;
        if (i < 0)
            st.ui.progress(" Preparing page contents ...", "Loading page number", n, n);
        else
            st.ui.progress(" Loading file - " + std::to_string(n + 1) + " pages",
                           "Loading page number", i, n);
    };
    r = readOlderProjectText(st.project, v, bytes, st.ini, st.eventList, path, progress);
    if (shown) st.ui.progress("", "", 0, 0);
    return r;
}

ReadOutcome openOldFile0370(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.3.70");
}
ReadOutcome openOldFile0380(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.3.80");
}
ReadOutcome openOldFile0400(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.4.00");
}
ReadOutcome openOldFile0420(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.4.20");
}
ReadOutcome openOldFile0430(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.4.30");
}
ReadOutcome openOldFile0440(ProgramState& st, const std::string& path) {
    return openOlderProjectFile(st, path, "##v##00.4.40");
}

void askRenumberTopicIds(ProgramState& st) {
    // In batch mode nobody is there to answer: the question takes the answer of a window closed
    // unanswered (No, the ids stay as they are), and the log and standard error say so.
    if (st.batchMode()) {
        const std::string note = " Topic IDs: \"Change topic ID numbers?\" was not asked in batch "
                                 "mode; answered No: the topic ids stay as the file has them.";
        st.event(note);
        std::fprintf(stderr, "%s\n", note.c_str());
        return;
    }
    // The window asks with its Yes, No and Help buttons; without one the answer is No.
    if (st.ui.askRenumberTopicIds) st.ui.askRenumberTopicIds();
}

} // namespace korvid::quendel
