// The help compiler project's one writer and the compiler's start.
#include "help-authoring/build/compiler_files.hpp"

#include "help-authoring/project/help_text.hpp"

#include <stdexcept>

namespace korvid::quendel {

// Turns settings and prepared lines into what the help compiler takes in: numbers, the text of its
// project file and its command line. Callers fill a HelpProjectLines and helpProjectText fixes the
// order of the sections around it. startHelpCompiler then joins the folder, the program name and
// the switches for the chosen road. Bad numbers are raised as exceptions, while a failed start is
// reported and returned as false.
long long wholeSetting(const std::string& text) {
    long long v;
    if (!parseWholeNumber(text, v))
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    return v;
}

// RTF font sizes count half points, so a caption of "12" gives 24. A caption that is no whole
// number throws.
int halfPoints(const std::string& caption) { return int(2 * wholeSetting(caption)); }

std::string helpProjectText(const HelpProjectLines& l) {
    std::string r;
    auto line = [&](const std::string& s) { r += s + lineBreak; };
    auto lines = [&](const std::vector<std::string>& v) {
        for (const std::string& s : v) line(s);
    };
    line("[OPTIONS]");
    lines(l.openingOptions);
    line("TITLE=" + l.title);
    line("COMPRESS=" + l.compress);
    // An empty language or character set leaves its line out, whereas COMPRESS= is written even
    // with nothing after it.
    if (!l.lcid.empty()) line(l.lcid);
    if (!l.charset.empty()) line(l.charset);
    line("OLDKEYPHRASE=NO");
    line("CONTENTS=" + l.contentsTopic);
    line("COPYRIGHT=Written with Quendel, the help-authoring program of KORVID");
    lines(l.closingOptions);
    line("");
    line("[FILES]");
    line(l.topicFile);
    line("");
    line("[CONFIG]");
    line("BrowseButtons()");
    lines(l.config);
    line("");
    line("[WINDOWS]");
    line(l.mainWindow);
    line("");
    line("[MAP]");
    lines(l.map);
    return r;
}

std::string compilerParameters(CompilerRoad road, const std::string& target) {
    switch (road) {
    case CompilerRoad::Build:
        return "/C /E /R /M " + target;
    case CompilerRoad::BatchBuild:
        return "/C /E /M " + target;
    case CompilerRoad::Preview:
        // Preview leaves the switch for the return below, which also gives the function a result
        // for any other value.
        break;
    }
    return "/C /E /M /R " + target;
}

bool startHelpCompiler(ProgramState& st, const std::string& folder, CompilerRoad road,
                       const std::string& target, const std::string& eventLine) {
    st.event(eventLine);
    // This text serves when no start function is set; otherwise the call gets it as the place for
    // its own reason.
    std::string err = "The help compiler could not be started.";
    // The program name is appended directly, so the folder must already end in its separator.
    if (st.ui.startProgram &&
        st.ui.startProgram(folder + "hcw.exe", compilerParameters(road, target), folder, err))
        return true;
    st.event("Error starting help compiler: " + err);
    st.message(err, " Error", MsgIcon::Warning);
    return false;
}

} // namespace korvid::quendel
