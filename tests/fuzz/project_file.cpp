// The help project file (.qdz) of every version the help editor reads: any text read as the
// open command reads it, then written back and turned into the help compiler's input, which
// computes with the numbers the file gave.
//
// An input that begins with the line "#numbers" gives numbers instead, one a line: they take
// the places of the numbers of a project of four pages (pages 2 and 4 popup pages, the About
// item on), in the order the file holds them, and the file goes the way of `quendelhelp /c`:
// opened in batch mode and, when read whole, built into the help compiler's files. Those files
// must name topic ids of four digits or more, and the About item an existing popup page or
// none.
#include "harness.hpp"

#include "help-authoring/build/help_build.hpp"
#include "help-authoring/build/preview.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/ini_file.hpp"
#include "help-authoring/project/older_readers.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/project_commands.hpp"
#include "help-authoring/project/project_file.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace korvid::quendel;

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "project-file: %s\n", what.c_str());
    std::abort();
}

// The project the numbers go into, as the program writes it.
const std::string& numbersTemplate() {
    static const std::string text = [] {
        HelpProject p;
        p.helpFileTitle = "Numbers";
        for (int i = 0; i < 3; ++i) p.createPage();
        p.pages[1].popup = p.pages[3].popup = true;
        p.pages[0].text = "see <jump=QDX_contents0002>two</jump>\r\n";
        p.options.addAboutMenu = true;
        p.options.popupPagesForAboutMenuTag = 1;
        std::vector<std::string> events;
        p.addExistingPages(events);
        return projectFileText(p);
    }();
    return text;
}

// The template with its numbers (every key=value whose value is a whole number, but the check
// boxes) replaced in order by the input's lines, as far as they go.
std::string withNumbers(std::string_view input) {
    std::vector<std::string> numbers;
    for (std::string_view l : korvid::fuzz::lines(input)) numbers.emplace_back(l);
    numbers.erase(numbers.begin()); // the "#numbers" line
    std::string out;
    size_t next = 0;
    for (const std::string& l : splitLines(numbersTemplate())) {
        const size_t eq = l.find('=');
        long long n;
        if (eq != std::string::npos && next < numbers.size() &&
            !endsWith(l.substr(0, eq), ".Checked") && parseWholeNumber(l.substr(eq + 1), n))
            out += l.substr(0, eq + 1) + numbers[next++] + lineBreak;
        else
            out += l + lineBreak;
    }
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The road of "quendelhelp /c help.qdz" (the path made whole, as the program makes it), and
// what its files must hold.
void batchRun() {
    const std::string folder = std::filesystem::current_path().string();
    ProgramState st;
    st.ini = IniFile("quendelhelp.ini");
    st.commandLine = "quendelhelp /c " + folder + "/help.qdz";
    if (!openProjectFile(st, folder + "/help.qdz") || !st.project.unreadFile.empty()) return;
    try {
        SButCompileClick(st);
    } catch (const std::exception&) {
        return; // a font size that is no number stops the build with its error
    }
    const std::string built =
        slurp(folder + "/help.hpj") + slurp(folder + "/help.cnt") + slurp(folder + "/help.rtf");
    for (size_t id = built.find("QDX_contents"); id != std::string::npos;
         id = built.find("QDX_contents", id + 1)) {
        size_t digits = 0;
        while (id + 12 + digits < built.size() &&
               std::isdigit(static_cast<unsigned char>(built[id + 12 + digits])))
            ++digits;
        if (digits < 4) fail("a topic id without its four digits: " + built.substr(id, 24));
    }
    const size_t about = built.find("PopupID(QDX_contents");
    if (about == std::string::npos) return;
    const long long page = std::atoll(built.c_str() + about + 20) - 1;
    if (page != -1 && (page >= st.project.pageCount() || !st.project.pages[size_t(page)].popup))
        fail("the About item names no popup page: " + built.substr(about, 32));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvid::fuzz::fresh_start();
    const std::string_view input = korvid::fuzz::text(data, size);
    if (input.substr(0, 8) == "#numbers") {
        korvid::fuzz::put("help.qdz", withNumbers(input));
        batchRun();
        return 0;
    }
    const std::string bytes(input);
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
