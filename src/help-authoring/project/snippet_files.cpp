// The snippet files in the program's own folder.
#include "help-authoring/project/snippet_files.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/project/snippets.hpp"

#include <cstdio>
#include <filesystem>

namespace korvid::quendel {

// Moves the six snippet lists between the program state and the files snippets.1 to snippets.6 in
// one folder. Loading and saving both go through this path, and the file format itself is left to
// the snippet text functions. File numbers run from 1 while the arrays start at 0, hence the n -
// 1. Trouble with one file is reported through the state and the loop goes on to the next.
std::string snippetFolder(const ProgramState& st) { return joinPath(st.ownFolder(), "snippets"); }

void loadSnippets(ProgramState& st) {
    st.event("Looking for snippet files");
    const std::string folder = snippetFolder(st);
    std::error_code ec;
    // The error code overload reports a missing or unreadable folder as false instead of throwing;
    // captions and lists then stay as they were.
    if (!std::filesystem::is_directory(folder, ec)) return;
    for (int n = 1; n <= 6; ++n) {
        // The default caption stands for a button without a file; reading a file with the right
        // version replaces it.
        st.snippets.captions[n - 1] = "Snippets";
        const std::string path = joinPath(folder, "snippets." + std::to_string(n));
        if (!fileExists(path)) continue;
        st.event(" Reading snippet file: " + path);
        std::string text, error;
        bool wrongVersion = false;
        if (!readWholeFile(path, text)) continue;
        // Reading appends to the list, so the lists must be empty beforehand or their snippets
        // would appear twice.
        if (!readSnippetText(st.snippets, n, text, error, wrongVersion)) {
            if (wrongVersion)
                st.message("Snippet file has wrong version:" + lineBreak + path + lineBreak +
                               "File skipped!",
                           " Wrong file version", MsgIcon::Warning);
            else {
                st.currentRoutine =
                    "procedure readThisSnippetFile(filSti: String; buttonNr: Integer); "
                    "(UnitSnippets)";
                st.globalErrorHandler(error);
            }
        }
    }
}

bool saveSnippetsToFile(ProgramState& st) {
    st.event("Saving snippets to file...");
    const std::string folder = snippetFolder(st);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) &&
        !std::filesystem::create_directories(folder, ec)) {
        st.message(" Creation of snippet folder failed:" + lineBreak + folder + lineBreak +
                       "Snippets weren't saved!",
                   "Couldn't create snippets folder", MsgIcon::Warning);
        return false;
    }
    bool ok = true;
    for (int n = 1; n <= 6; ++n) {
        const std::string path = joinPath(folder, "snippets." + std::to_string(n));
        if (st.snippets.lists[n - 1].empty()) {
            // Without this, the old file would bring the deleted snippets back at the next load.
            // The button's caption lives in the same file and goes with it.
            std::remove(path.c_str());
            continue;
        }
        st.event(" Saving file: " + path);
        std::string error;
        if (!writeWholeFile(path, snippetFileText(st.snippets, n), error)) {
            // A failed write is remembered for the result, but the remaining lists are still
            // written.
            ok = false;
            st.currentRoutine = "procedure saveSnippetsToFile; (UnitSnippets)";
            st.globalErrorHandler(error);
        }
    }
    return ok;
}

} // namespace korvid::quendel
