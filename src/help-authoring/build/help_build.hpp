// The help build: contents file, front page, topic file, help compiler project, compiler start.
#pragma once

#include "help-authoring/build/compiler_files.hpp"
#include "help-authoring/project/program_state.hpp"

#include <string>
#include <vector>

namespace korvid::quendel {

// Names of the build's files for project file P.
struct BuildNames {
    std::string base; // P without its extension, folder included (B)
    std::string name; // file name of P without folder and extension (N)
};
BuildNames buildNames(const std::string& projectFile);
// A path (the system's UTF-8) as the compiler's files hold it: in the code page of the rest of
// their text. Throws std::runtime_error, naming the path, when the code page cannot hold it.
std::string compilerPathText(const std::string& path);
// The names of a build as the compiler's files hold them (the same check).
BuildNames compilerNames(const BuildNames& n);

std::string colorToRtf(int32_t colour);
std::string textColorsToRtf(const TextColours& c);
std::string fontCharsetNumber(int charSetIndex);
std::string charsetLine(int charSetIndex);
std::string lcidLine(int languageIndex);
std::string levelTabs(int level);
// The entries of the project options' language and character-set lists, by position.
std::vector<std::string> languageItems();
std::vector<std::string> charsetItems();

// Pieces of the topic file that the previews write too: the font table, the first line of the
// colour table, and a page's body (start line, converted lines, end of the topic).
std::string fontTableLine(const ProjectOptions& o);
std::string colourTableStart(const ProjectOptions& o);
std::string pageBodyText(ProgramState& st, const std::string& text, int pageNumber, bool preview);

// The front page topic as one text.
std::string makeFrontPage(ProgramState& st);
// The text of the contents file <base>.cnt; `base` in the code page (compilerNames).
std::string cntFileText(const HelpProject& p, const std::string& base);
// The topic file and the help compiler project as written for a whole-project build (the
// names in the code page, compilerNames).
std::string topicFileText(ProgramState& st);
std::string hpjFileText(ProgramState& st, const BuildNames& n, bool batch);
// The lines of a help compiler project that the build and the previews share: title, language,
// character set and the help window.
HelpProjectLines helpProjectCommon(ProgramState& st);
// x, y, w, h of the help window, scaled to a 1024-wide screen.
std::string windowDefinition(ProgramState& st);

// The event line of a build or preview that goes on without the compiler.
inline const std::string kCompilerMissing =
    "Compiler not found - the files for the compiler are written, the compiler is not started.";
// Checks the compiler's three files; reports the missing ones as the build does.
bool compilerFilesExist(ProgramState& st);
std::string compilerFolder(const ProgramState& st);
// The files of one build. Each is written whole beside its place first; only when every one
// has been written are they all put in place, so the set an earlier build left is replaced
// whole or stays as it was, never a new file beside old ones.
class OutputSet {
  public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    // Removes what was written and not put in place.
    ~OutputSet();
    // Throws std::runtime_error ("Cannot write file <path>: <reason>") when it cannot be written.
    void add(const std::string& path, const std::string& bytes);
    // Puts the files in place; throws as add does.
    void commit();

  private:
    std::vector<std::pair<std::string, std::string>> staged_; // place, written file
};

// Writes <base>.cnt beside the project into `set` (nothing without pages or contents items).
// False when it could not, after the report.
bool writeCntFile(ProgramState& st, OutputSet& set);
// Checks 4 to 6, writes the topic file and the help compiler project into `set`, puts the set
// in place, starts the compiler when `startCompiler` is set. Returns false when a check
// stopped it or writing failed; then no file of the set was put in place.
bool writeCompilerFiles(ProgramState& st, bool startCompiler, OutputSet& set);
// Make Help File (F9).
void SButCompileClick(ProgramState& st);

} // namespace korvid::quendel
