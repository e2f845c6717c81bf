// The help project file (.qdz) of every version the help editor reads: any text read as the
// open command reads it, then written back and turned into the help compiler's input, which
// computes with the numbers the file gave.
#include "harness.hpp"

#include "help-authoring/help_build.hpp"
#include "help-authoring/ini_file.hpp"
#include "help-authoring/older_readers.hpp"
#include "help-authoring/preview.hpp"
#include "help-authoring/program_state.hpp"
#include "help-authoring/project_file.hpp"

#include <exception>

using namespace korvid::quendel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvid::fuzz::fresh_start();
    const std::string bytes(korvid::fuzz::text(data, size));
    korvid::fuzz::put("help.qdz", bytes);
    ProgramState st;
    st.ini = IniFile("quendelhelp.ini");
    std::string first;
    const FileVersion v = projectFileVersion("help.qdz", &first);
    if (v == FileVersion::Current) {
        readProjectFile(st.project, "help.qdz", st.ini, st.eventList);
    } else {
        OlderVersion older;
        if (!olderVersionOf(first, older)) return 0;
        readOlderProjectText(st.project, older, bytes, st.ini, st.eventList, "help.qdz");
    }
    st.project.saveName = st.project.openName = "help.qdz";
    (void)projectFileText(st.project);
    (void)contentsDatText(st.project);
    // A font size that is no number stops the build with an error, as in the program.
    try {
        (void)topicFileText(st);
        (void)hpjFileText(st, buildNames("help.qdz"), true);
        (void)previewPageRtf(st, 0);
        (void)previewFrontPageRtf(st);
        (void)previewHpj(st, "tmp/", true);
    } catch (const std::exception&) {
    }
    return 0;
}
