// The program settings file quendelhelp.ini: start-up values and the shut-down that writes them.
#include "help-authoring/project/program_settings.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/project_commands.hpp"

#include <cstdio>

namespace korvid::quendel {

// Moves the settings between the ini file and the running program, once at start-up and once at
// the close of the main window. Start-up needs the folders and the command line in the state
// beforehand, since they decide where the file lies and whether this is a batch run. It fills the
// options, window place, view switches and recent list, giving a default for each value. The close
// writes the window place, view switches and recent list back through the same ini object, then
// removes build and preview files.
void loadStartupSettings(ProgramState& st, WindowPlace& place, ViewOptions& view) {
    st.ini = IniFile(joinPath(st.ownFolder(), "quendelhelp.ini"));
    const IniFile& ini = st.ini;
    st.programOptions.load(ini, st.batchMode());
    // Has to follow the load above, which sets createEventLog.
    st.eventLogEnabled = st.programOptions.createEventLog;
    place.top = int(ini.readInteger("form1", "top", 20));
    place.left = int(ini.readInteger("form1", "left", 40));
    place.width = int(ini.readInteger("form1", "width", 620));
    place.height = int(ini.readInteger("form1", "height", 440));
    place.maximized = ini.readBool("form1", "maximized", false);
    // One of the two keys is enough: a file with only a width counts as sized, and the height is
    // then the default 440.
    place.sized = ini.hasKey("form1", "width") || ini.hasKey("form1", "height");
    st.compressionIndex = int(ini.readInteger("form1", "CBoxCompression", 1));
    view.singleLineTabs = ini.readBool("form1", "mnuOptionsSingleLineTabs", false);
    view.hideVerticalToolbar = ini.readBool("form1", "mnuOptionsHideVerticalToolbar", false);
    view.hideTopToolbar = ini.readBool("form1", "mnuOptionsHideTopToolbar", false);
    view.hideSnippetButtons = ini.readBool("form1", "mnuOptionsHideSnippetButtons", false);
    view.removeCtrlAltShortcuts = ini.readBool("form1", "mnuOptionsRemoveCtrlAltShortcuts", false);
    st.recentProjects.clear();
    // Reading stops at the first empty number: with File1, File2 and File4 stored, File4 is not
    // reached. The writer therefore has to number without gaps.
    for (int i = 1; i <= 9; ++i) {
        std::string f = ini.readString("mru", "File" + std::to_string(i), "");
        if (f.empty()) break;
        bool dup = false;
        // Paths differing only in case count as one project; the earlier entry, nearer the front,
        // is kept.
        for (const auto& r : st.recentProjects) dup = dup || equalsNoCase(r, f);
        if (!dup) st.recentProjects.push_back(f);
    }
    st.project.options.loadMyDefaults(ini);
    st.project.colours.loadMyDefaults(ini);
}

// Both refusals come before the first setting is written or file deleted here, so after a false
// the program can go on with its settings and organizer list in place.
bool formClose(ProgramState& st, const WindowPlace& place, const ViewOptions& view,
               const std::string& tempFolder) {
    if (st.savingInProgress) return false;
    if (st.project.projectModified) {
        if (!mnuFileExitClick(st)) return false;
    }
    st.event("Terminating Quendel - saving program options");
    IniFile& ini = st.ini;
    ini.writeBool("form1", "maximized", place.maximized);
    // The bounds of a maximized or minimized window are not its normal ones. Leaving the keys
    // alone keeps the last normal place in the file for the next start.
    if (!place.maximized && !place.minimized) {
        ini.writeInteger("form1", "top", place.top);
        ini.writeInteger("form1", "left", place.left);
        ini.writeInteger("form1", "width", place.width);
        ini.writeInteger("form1", "height", place.height);
    }
    ini.writeInteger("form1", "CBoxCompression", st.compressionIndex);
    ini.writeBool("form1", "mnuOptionsSingleLineTabs", view.singleLineTabs);
    ini.writeBool("form1", "mnuOptionsHideVerticalToolbar", view.hideVerticalToolbar);
    ini.writeBool("form1", "mnuOptionsHideTopToolbar", view.hideTopToolbar);
    ini.writeBool("form1", "mnuOptionsHideSnippetButtons", view.hideSnippetButtons);
    ini.writeBool("form1", "mnuOptionsRemoveCtrlAltShortcuts", view.removeCtrlAltShortcuts);
    // The name last saved under wins over the name opened. With neither, both keys are written
    // empty, which replaces the values of an earlier run.
    const std::string latest =
        !st.project.saveName.empty() ? st.project.saveName : st.project.openName;
    ini.writeString("form1", "latestDir", latest.empty() ? "" : folderOf(latest));
    ini.writeString("form1", "latestProject", latest);
    // Without this a shorter list would leave old numbers behind: after five entries and now
    // three, File4 and File5 would follow on without a gap and be read back at the next start.
    ini.eraseSection("mru");
    for (size_t i = 0; i < st.recentProjects.size(); ++i)
        ini.writeString("mru", "File" + std::to_string(i + 1), st.recentProjects[i]);
    ini.save(); // a settings file that cannot be written is passed over silently
    // In batch mode the compiler may still be reading its input: it stays.
    if (!st.compiledProjectFiles.empty() && !st.batchMode()) {
        st.event("Terminating Quendel - deleting files (hpj/ph/rtf)");
        for (const auto& e : st.compiledProjectFiles) {
            // The entries are paths without extension. An empty one would turn into the bare name
            // ".hpj" in the current folder.
            if (e.empty()) continue;
            if (st.programOptions.deleteHpj) std::remove((e + ".hpj").c_str());
            if (st.programOptions.deletePh) std::remove((e + ".ph").c_str());
            if (st.programOptions.deleteRtf) std::remove((e + ".rtf").c_str());
        }
    }
    // The preview files go whatever the three delete options say, and in batch mode too. Results
    // are ignored, as some of the names may not exist.
    if (!tempFolder.empty()) {
        st.event("Terminating Quendel - deleting temporary files from page previews (if any)");
        for (const char* f :
             {"temp.hpj", "temp.ph", "temp.rtf", "temp.hlp", "temp.log", "temp.gid"})
            std::remove(joinPath(tempFolder, f).c_str());
    }
    st.project.organizer.clear();
    st.event("(Page Organizer) Deleting all data objects in the form");
    return true;
}

} // namespace korvid::quendel
