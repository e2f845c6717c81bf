// The page and front-page previews.
#include "help-authoring/build/preview.hpp"

#include "help-authoring/build/compiler_files.hpp"
#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/project/help_text.hpp"

#include <stdexcept>

namespace korvid::quendel {

namespace {

// Writes a small help project, temp.rtf and temp.hpj, into the temporary folder and starts the
// help compiler on it, for either one page or the front page. The previewed topic carries the
// front page's id, which the project file names as its contents topic, so both previews share
// previewHpj. A failed write becomes an exception here, which the two preview commands catch and
// pass to the error handler. The folder text must end in a separator, since file names are
// appended directly.
void writeFile(const std::string& path, const std::string& text) {
    std::string error;
    if (!writeWholeFile(path, text, error)) throw std::runtime_error(error);
}

bool startCompiler(ProgramState& st, const std::string& T, const char* eventLine) {
    st.processMessages();
    return startHelpCompiler(st, compilerFolder(st), CompilerRoad::Preview, T + "temp.hlp",
                             eventLine);
}

} // namespace

// a is a page index that must exist; n is the number shown to the user. The footnotes must follow
// the page break, as the help compiler assigns them to the topic they stand in.
std::string previewPageRtf(ProgramState& st, int a) {
    const HelpProject& p = st.project;
    const ProjectOptions& o = p.options;
    const Page& pg = p.pages[size_t(a)];
    const int n = a + 1;
    // RTF font sizes count half points, so 12 points are written as 24.
    const std::string HS = std::to_string(halfPoints(o.headlineSize));
    const std::string TS = std::to_string(halfPoints(o.textSize));
    // topicNumber takes an index counted from 0, hence the 1 taken off the id number.
    const std::string F4 = topicNumber(o.frontpageIdNumber - 1);
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    line("{\\rtf1\\ansi\\deff0");
    line(fontTableLine(o));
    line(colourTableStart(o));
    line(textColorsToRtf(p.colours) + "}");
    line("\\line\\page");
    st.event("Readying page #" + std::to_string(n) + " for page preview compiling");
    std::string k = escapeHighChars(pg.keywords);
    // Each optional part brings its own semicolon, so empty ones leave no gap: header "Intro",
    // content header "Start" and keywords "a;b" join to "Intro;Start;a;b".
    if (!k.empty()) k = ";" + k;
    std::string h = escapeHighChars(pg.header);
    // A blank header would leave the topic without title and keyword; page 3 becomes "Pg 3".
    if (trim(h).empty()) h = "Pg " + std::to_string(n);
    std::string c = escapeHighChars(pg.contentHeader);
    if (!c.empty()) c = ";" + c;
    // The page takes the front page's id instead of its own, so it is the contents topic of the
    // preview.
    line("#{\\footnote QDX_contents" + F4 + "}");
    if (!pg.popup) line("${\\footnote " + h + "}");
    // The help compiler needs a space before a first keyword that starts with K. Added after the
    // title footnote, so the title stays as it was.
    if (!h.empty() && (h[0] == 'K' || h[0] == 'k')) h = " " + h;
    line("K{\\footnote " + h + c + k + "}");
    line("+{\\footnote auto}");
    if (!pg.popup)
        line("\\keepn" + std::string(o.bold ? "\\b" : "") + "\\cf1\\cb3\\fs" + HS + "\\f0 " + h +
             "\\fs" + TS + (o.bold ? "\\b0" : "") + "\\par\\pard\\plain");
    r += pageBodyText(st, pg.text, n, true);
    line("");
    line("}");
    return r;
}

std::string previewFrontPageRtf(ProgramState& st) {
    const ProjectOptions& o = st.project.options;
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    line("{\\rtf1\\ansi\\deff0");
    line(fontTableLine(o));
    // Colours are addressed by position from 0: text, headline, text background, headline
    // background. Reordering them would recolour the page.
    line("{\\colortbl " + colorToRtf(o.foreText) + ";" + colorToRtf(o.foreHeadline) + ";" +
         colorToRtf(o.backText) + ";" + colorToRtf(o.backHeadline) + ";}");
    line("\\line\\page");
    line(makeFrontPage(st));
    line("");
    line("}");
    return r;
}

// Starts from the common project lines and replaces what a preview needs different. The log and
// topic file lie in T.
std::string previewHpj(ProgramState& st, const std::string& T, bool frontPage) {
    const ProjectOptions& o = st.project.options;
    const std::string F4 = topicNumber(o.frontpageIdNumber - 1);
    const std::string file = st.project.saveName;
    // Paths in the code page of the rest of the file, as the compiler reads it.
    const std::string bitmaps =
        file.empty() ? std::string() : addTrailingBackslash(compilerPathText(folderOf(file)));
    const std::string folder = compilerPathText(T);
    HelpProjectLines l = helpProjectCommon(st);
    l.openingOptions = {"BMROOT=" + bitmaps, "ERRORLOG=" + folder + "temp.log"};
    l.compress = "0";
    l.contentsTopic = "QDX_contents" + F4;
    l.closingOptions = {"IGNORE=HC3025"};
    l.topicFile = folder + "temp.rtf";
    // The button jumps within temp.hlp, the file the preview compiles to, so it is added just for
    // the front page and when the options ask for it.
    if (frontPage && !o.dontMakeFrontpage && o.makeFrontPageButton)
        l.config.push_back("CreateButton(btn_frontpage, Front Page, JumpId(temp.hlp, QDX_contents" +
                           F4 + "))");
    l.map.push_back("QDX_contents" + F4 + " " + std::to_string(o.frontpageIdNumber));
    return helpProjectText(l);
}

void previewPage(ProgramState& st) {
    st.pullEditors();
    HelpProject& p = st.project;
    if (p.pages.empty()) return;
    const int a = p.activePage;
    st.event("Preview of a page #" + std::to_string(a + 1) + " requested");
    if (p.saveName.empty()) {
        st.message("Please save your work first!", " Work not saved", MsgIcon::Warning);
        return;
    }
    // A missing compiler does not stop the preview: both files are still written and the status
    // line says so.
    const bool compiler = compilerFilesExist(st);
    if (!compiler) st.event(kCompilerMissing);
    st.status(0, " Preparing page for compiling...");
    st.processMessages();
    // Every way out from here must unlock again: the catch block does it before reporting the
    // error, the normal path after the try.
    st.lockUserInterface();
    bool ok = true;
    try {
        st.lastCompileWasFull = false;
        const std::string T = tempFolder(st);
        st.tempFolderPath = T;
        // Built before a file is recorded or written, so a failure here leaves neither behind.
        const std::string rtf = previewPageRtf(st, a);
        // Recorded before the first write, so the name is listed even if writing fails halfway.
        st.compiledProjectFiles.push_back(T + "temp");
        st.event("Creating file: " + T + "temp.rtf");
        writeFile(T + "temp.rtf", rtf);
        st.event("Creating file: " + T + "temp.hpj");
        writeFile(T + "temp.hpj", previewHpj(st, T, false));
        if (compiler) startCompiler(st, T, "Starting help compiler");
    } catch (const std::exception& e) {
        ok = false;
        st.unlockUserInterface();
        st.status(0, "");
        st.currentRoutine = "procedure TForm1.mnuToolsPreviewPageClick(Sender: TObject);";
        st.globalErrorHandler(e.what());
    }
    if (!ok) return;
    st.unlockUserInterface();
    st.status(0, compiler ? ""
                          : " Finished writing files for the help compiler (compiler not found).");
    if (compiler) st.event("Compiling started - QDX's job finished");
    if (st.eventList.size() > 300) st.writeEventLog();
}

// Needs no saved project and does not lock the interface, unlike previewPage. It uses the same
// file names in the temporary folder.
void previewFrontPage(ProgramState& st) {
    st.pullEditors();
    if (st.project.pages.empty()) return;
    try {
        st.lastCompileWasFull = false;
        const std::string T = tempFolder(st);
        st.tempFolderPath = T;
        st.compiledProjectFiles.push_back(T + "temp");
        st.event("Creating file: " + T + "temp.rtf");
        writeFile(T + "temp.rtf", previewFrontPageRtf(st));
        st.event("Creating file: " + T + "temp.hpj");
        writeFile(T + "temp.hpj", previewHpj(st, T, true));
        // Checked after writing, so the project files exist even when the compiler is missing.
        if (!compilerFilesExist(st)) {
            st.event(kCompilerMissing);
            return;
        }
        startCompiler(st, T, "Now starting the help compiler");
        st.event("Compiling started - QDX's job finished");
    } catch (const std::exception& e) {
        st.currentRoutine = "procedure TForm1.previewFrontPage;";
        st.globalErrorHandler(e.what());
    }
}

} // namespace korvid::quendel
