// Project commands: new, open, recent projects, save, save as, exit, and the page commands.
#include "help-authoring/project/project_commands.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/older_readers.hpp"
#include "help-authoring/project/project_file.hpp"

#include <filesystem>

namespace korvid::quendel {

namespace {

// Runs the project and page commands on one shared ProgramState. Both open commands end in
// openProjectFile, which reads the file, sets the project's names and then rebuilds the organizer
// from contents.dat; both save commands end in saveProject, which writes contents.dat and then the
// project file. The project's saveName, openName, unreadFile and modified mark link the commands:
// they decide whether a save may go straight to the file, has to ask for a name, or must first
// copy files aside. Commands that may discard the project call pullEditors before they test the
// modified mark.
const std::string kVersionText = "Request older version of QDX from author." + lineBreak +
                                 "State file version (check 1st line in the QDZ file)!";

// Takes the folder from openName, so that name has to be set before the call. The flag is cleared
// first, so a faulty contents.dat in one project does not mark the next. A faulty file is reported
// but does not stop the opening.
void loadOrganizer(ProgramState& st) {
    HelpProject& p = st.project;
    st.contentsDatFaulty = false;
    if (loadContentsDat(p, folderOf(p.openName), st.eventList) == ContentsLoad::Faulty) {
        st.contentsDatFaulty = true;
        st.currentRoutine = "TForm19.loadData;";
        st.globalErrorHandler("The contents.dat file is faulty.");
        st.message("The contents.dat file was faulty!" + lineBreak +
                       "All headers in the Page Organizer (F5) has been skipped." + lineBreak +
                       "Reenter the headers and save your project to create a" + lineBreak +
                       "new contents.dat file.",
                   " Error", MsgIcon::Warning);
    }
}

// Identical spellings match without touching the disk; otherwise the file system decides, so two
// spellings of one path also match. With ec, equivalent gives false instead of throwing, so a path
// that does not exist matches only its own spelling.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// A copy of `from` in the backup folder beside it, under the first name of "<name>.unread",
// "<name>.unread2" ... that is free or already holds the same bytes. It counts only once it
// has been read back equal to the original.
bool keepCheckedCopy(const std::string& from, std::string& kept, std::string& error) {
    std::string bytes;
    if (!readWholeFile(from, bytes)) {
        error = "Cannot read file " + from;
        return false;
    }
    const std::string folder = joinPath(folderOf(from), "backup_of_qdz");
    std::error_code ec;
    // The result is not looked at here; the write and the read-back below decide whether the copy
    // counts.
    std::filesystem::create_directories(folder, ec);
    // For demo.qdz, n = 1 tries demo.qdz.unread and n = 2 tries demo.qdz.unread2. A file that is
    // there with other bytes, or that cannot be read, is passed over and not overwritten. A file
    // with the same bytes ends the search, so repeated saves do not pile up equal copies. On both
    // ways out `kept` holds the name for the caller's event line.
    for (int n = 1;; ++n) {
        kept = joinPath(folder, fileNameOf(from) + ".unread" + (n > 1 ? std::to_string(n) : ""));
        std::string there;
        if (!fileExists(kept)) break;
        if (readWholeFile(kept, there) && there == bytes) return true;
    }
    std::string back;
    if (!writeWholeFile(kept, bytes, error)) return false;
    if (!readWholeFile(kept, back) || back != bytes) {
        error = "The copy " + kept + " does not match " + from;
        return false;
    }
    return true;
}

// Before a save writes over the file that was not read whole, or over the contents.dat beside
// it, each is copied aside; false (nothing may be written) when a copy cannot be made.
bool keepUnreadFiles(ProgramState& st, const std::string& target) {
    const std::string& unread = st.project.unreadFile;
    // Nothing needs a copy when the project was read whole, or when the file that was not is no
    // longer on disk.
    if (unread.empty() || !fileExists(unread)) return true;
    std::vector<std::string> sources;
    // Saving under another name leaves the unread file as it is, so it is copied only when it is
    // itself the target.
    if (fileExists(target) && sameFile(target, unread)) sources.push_back(unread);
    const std::string contents = joinPath(folderOf(target), "contents.dat");
    // saveProject writes contents.dat into the target's folder, so the folder decides here and not
    // the file name. With a.qdz unread and a save as b.qdz beside it, contents.dat is copied and
    // a.qdz is not.
    if (fileExists(contents) && sameFile(folderOf(target), folderOf(unread)))
        sources.push_back(contents);
    // One failed copy stops the whole save; copies already made stay in the backup folder.
    for (const std::string& from : sources) {
        std::string kept, error;
        if (!keepCheckedCopy(from, kept, error)) {
            st.currentRoutine = "TForm1.save(sti)";
            st.globalErrorHandler(unread + " was not read whole when it was opened, and no copy " +
                                  "of " + from + " could be made before saving over it:" +
                                  lineBreak + error + lineBreak + "Nothing has been saved.");
            st.status(0, " Not saved: " + error);
            return false;
        }
        st.event("Kept a copy of " + from + " as " + kept + " (the project file was not read " +
                 "whole)");
    }
    return true;
}

} // namespace

bool saveProject(ProgramState& st, const std::string& fileName, bool overwriteWithoutAsking) {
    // The question comes only for a file that exists and a caller that did not waive it. No and
    // Cancel both end the save.
    if (fileExists(fileName) && !overwriteWithoutAsking &&
        st.message("Overwrite existing file?", " Warning", MsgIcon::Warning,
                   MsgButtons::YesNoCancel) != MsgAnswer::Yes)
        return false;
    // Refused before anything is written, so that contents.dat does not change either.
    if (readOnlyFile(fileName)) {
        st.currentRoutine = "TForm1.save(sti)";
        st.globalErrorHandler(fileName + " is read-only." + lineBreak +
                              "The project has not been saved.");
        st.status(0, " Not saved: " + fileName + " is read-only");
        return false;
    }
    if (!keepUnreadFiles(st, fileName)) return false;
    // Has to come before the check below and the writing, since both work on the texts as they
    // stand after it.
    st.pullEditors();
    // A character the file's code page cannot hold would be saved as "?": said, not saved.
    if (const std::string bad = st.ui.unencodableTexts ? st.ui.unencodableTexts() : "";
        !bad.empty()) {
        st.message("The project was not saved:" + bad, " Quendel", MsgIcon::Warning);
        return false;
    }
    st.event("Saving help project (" + fileName + ")");
    st.savingInProgress = true;
    st.lockUserInterface();
    st.setCaption(fileName);
    std::string error;
    // contents.dat is written first, and when that fails `ok` keeps the project file from being
    // touched. `error` then holds the message of the step that failed.
    bool ok = saveContentsDat(st.project, folderOf(fileName), st.eventList, error);
    if (ok && st.ui.clearHeaderEditorMark) st.ui.clearHeaderEditorMark();
    ok = ok && writeProjectFile(st.project, fileName, error);
    if (!ok) {
        st.savingInProgress = false;
        st.currentRoutine = "TForm1.save(sti)";
        st.globalErrorHandler(error);
        st.status(0, " " + error);
        return false;
    }
    // Reached only after both files were written, so a failed save leaves the project marked as
    // modified.
    st.setModified(false);
    // The file now holds the project as it is in memory, so later saves need no copies or detour.
    // After a save under another name the mark stays, and the original is still protected if it is
    // chosen as a target later.
    if (!st.project.unreadFile.empty() && sameFile(fileName, st.project.unreadFile))
        st.project.unreadFile.clear();
    st.addRecentProject(fileName);
    st.unlockUserInterface();
    st.savingInProgress = false;
    st.event("Finished saving help project (" + fileName + ")");
    return true;
}

// True means that the version was known, not that the file was read whole: a failed reading also
// returns true, with the path left in unreadFile. For an unknown version it returns before the
// state is changed and shows no message, so the callers test the version themselves first.
bool openProjectFile(ProgramState& st, const std::string& path) {
    std::string first;
    FileVersion v = projectFileVersion(path, &first);
    if (v == FileVersion::Unknown) return false;
    // loadOrganizer further down finds contents.dat through openName.
    st.project.saveName = st.project.openName = path;
    st.lockUserInterface();
    st.setCaption(path);
    // Projects of 32 pages or more show their loading in the progress window.
    bool shown = false;
    // numOfPages is one less than the number of pages: 30 stands for 31 pages and shows nothing,
    // 31 gives the caption "32 pages". A negative i marks the preparing step, which passes
    // numOfPages as the position too, so it counts as complete.
    auto progress = [&](int i, int numOfPages) {
        if (st.batchMode() || numOfPages <= 30 || !st.ui.progress) return;
        shown = true;
        const std::string caption =
            " Loading " + fileNameOf(path) + " - " + std::to_string(numOfPages + 1) + " pages";
        if (i < 0)
            st.ui.progress(" Preparing page contents ...", "Loading page number", numOfPages,
                           numOfPages);
        else
            st.ui.progress(caption, "Loading page number", i, numOfPages);
    };
    ReadOutcome r = v == FileVersion::Current
                        ? readProjectFile(st.project, path, st.ini, st.eventList, progress)
                        : openOlderProjectFile(st, path, first);
    // `shown` becomes true only after the hook was found to be set, so it needs no second test
    // here.
    if (shown) st.ui.progress("", "", 0, 0);
    // Set or cleared on each opening. Save uses it to go to Save As, and saveProject to copy the
    // file aside before writing over it.
    st.project.unreadFile = r.ok ? "" : path;
    if (!r.ok) {
        st.currentRoutine = "procedure TForm1.aabn00460(sti: String); - 2";
        st.globalErrorHandler(r.error);
        st.status(0, " Not read whole (Save goes to Save As): " + r.error);
    } else
        st.status(0, r.statusText);
    // Independent of r.ok: a file read whole can also have had values changed.
    if (!r.clamped.empty()) {
        std::string lines;
        for (const std::string& l : r.clamped) lines += lineBreak + l;
        st.currentRoutine = "procedure TForm1.aabn00460(sti: String); - 2";
        st.globalErrorHandler("Values out of range in " + path + " were changed:" + lines);
    }
    // The project starts out unmodified even when values were changed above. The renumbering
    // question comes afterwards, so a modified mark set there is not wiped out here.
    st.setModified(false);
    if (r.ok && first == "##v##00.4.00") askRenumberTopicIds(st);
    // The copies show the file as it was read: made after a whole reading only, by the readers
    // of older versions in every mode (after the renumbering question), by the current one
    // outside batch mode.
    if (r.ok && (v == FileVersion::Older || !st.batchMode())) st.makeBackupCopies(path);
    if (st.eventList.size() > 300) st.writeEventLog();
    st.event("Old Page Organizer items are being deleted");
    // Emptied before loadOrganizer, so the list from contents.dat is not added to older items.
    st.project.organizer.clear();
    st.event("New Page Organizer items are being loaded");
    loadOrganizer(st);
    st.pagesChanged();
    st.unlockUserInterface();
    st.showPageCharacters();
    return true;
}

// With no pages or no changes the answer is No without a question, so a caller that only tests for
// Cancel simply goes on.
MsgAnswer askSaveChanges(ProgramState& st) {
    if (st.project.pages.empty() || !st.project.projectModified) return MsgAnswer::No;
    MsgAnswer a =
        st.message("The project has been changed." + lineBreak + "Do you want to save your work?",
                   " Save changes?", MsgIcon::Question, MsgButtons::YesNoCancel);
    if (a == MsgAnswer::Yes) mnuFileSaveClick(st);
    // An answer other than Yes or No, such as one from a dialog that was closed, counts as Cancel
    // and stops the caller.
    return a == MsgAnswer::Yes  ? MsgAnswer::Yes
           : a == MsgAnswer::No ? MsgAnswer::No
                                : MsgAnswer::Cancel;
}

void mnuFileOpenClick(ProgramState& st) {
    st.pullEditors();
    if (askSaveChanges(st) == MsgAnswer::Cancel) return;
    st.event("User clicked Open... in File menu");
    const std::string path = st.ui.chooseOpenName ? st.ui.chooseOpenName() : "";
    if (path.empty()) return;
    st.status(0, "");
    // The pages in memory stay, but without names: the next Save finds saveName empty and goes to
    // Save As.
    if (!fileExists(path)) {
        st.message("Can't find:" + lineBreak + path, " File missing", MsgIcon::Warning);
        st.project.saveName.clear();
        st.project.openName.clear();
        return;
    }
    st.addRecentProject(path);
    // Tested here because openProjectFile would only return false, and the user would see no
    // reason. The path is already in the recent list by then.
    if (projectFileVersion(path) == FileVersion::Unknown) {
        st.message("Can't read this file version (latest project), sorry." + lineBreak +
                       kVersionText,
                   " Error", MsgIcon::Warning);
        return;
    }
    openProjectFile(st, path);
}

void openRecentProject(ProgramState& st, const std::string& path) {
    st.event("User clicked an item in Recent Projects menu");
    st.pullEditors();
    if (askSaveChanges(st) == MsgAnswer::Cancel) return;
    if (!fileExists(path)) {
        st.message("Can't find " + path, " File missing", MsgIcon::Warning);
        // Erasing makes the iterator invalid, so the loop has to end right after it; only the
        // first matching entry is removed.
        for (auto it = st.recentProjects.begin(); it != st.recentProjects.end(); ++it)
            if (*it == path) {
                st.recentProjects.erase(it);
                break;
            }
        if (st.ui.recentProjectsChanged) st.ui.recentProjectsChanged();
        return;
    }
    st.addRecentProject(path);
    if (projectFileVersion(path) == FileVersion::Unknown) {
        st.message("Can't read this file version, sorry." + lineBreak + kVersionText, " Error",
                   MsgIcon::Warning);
        return;
    }
    openProjectFile(st, path);
}

void mnuFileSaveClick(ProgramState& st) {
    HelpProject& p = st.project;
    if (p.pages.empty()) return;
    // Writing straight back would replace the original with a project that may lack part of it.
    // The user can still choose the same name in Save As, and then keepUnreadFiles makes the
    // copies first.
    if (!p.unreadFile.empty() && !p.saveName.empty() && sameFile(p.saveName, p.unreadFile)) {
        st.event("The project file was not read whole when it was opened: Save goes to Save As");
        mnuFileSaveAsClick(st);
        return;
    }
    // The project's own file is replaced without a question. With no name, or with a file that has
    // since been moved or deleted, the user chooses a name instead.
    if (!st.project.saveName.empty() && fileExists(st.project.saveName))
        saveProject(st, st.project.saveName, true);
    else
        mnuFileSaveAsClick(st);
}

void mnuFileSaveAsClick(ProgramState& st) {
    if (st.project.pages.empty() || !st.ui.chooseSaveName) return;
    const std::string chosen = st.ui.chooseSaveName(st.project.openName);
    if (chosen.empty()) return;
    // The names change only after a successful save, so a refused or failed one leaves the project
    // tied to its former file.
    if (!saveProject(st, chosen, false)) return;
    st.project.saveName = st.project.openName = chosen;
}

void mnuFileNewProjectClick(ProgramState& st) {
    HelpProject& p = st.project;
    st.pullEditors();
    st.event("Creating new project");
    if (!p.pages.empty() && p.projectModified) {
        MsgAnswer a = st.message("The project has been changed." + lineBreak +
                                     "Do you want to save your work?",
                                 " Save changes?", MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Cancel) {
            st.event("Cancelled creation of new project when asked to save 'old' project");
            return;
        }
        if (a == MsgAnswer::Yes) mnuFileSaveClick(st);
    }
    // Only writes event lines, counting down from the last page; the pages themselves go when the
    // project is replaced below.
    for (int i = p.pageCount(); i >= 1; --i)
        st.event("Deleting old pages - page #" + std::to_string(i));
    // The folder for help file copies is carried over into the new project, as the assignment
    // below replaces the whole object.
    const std::string copyTo = p.copyToPath;
    const std::string openFolder = folderOf(p.openName);
    p = HelpProject();
    p.copyToPath = copyTo;
    (void)openFolder;
    st.setCaption("");
    st.event("New page");
    p.addPageItem(st.eventList);
    // The user's defaults have to be loaded after the replacement, which would otherwise wipe them
    // out.
    p.options.loadMyDefaults(st.ini);
    p.colours.loadMyDefaults(st.ini);
    st.setModified(false);
    st.pagesChanged();
    st.showPageCharacters();
}

namespace {

// The project's help file: the project file name less its extension, and ".hlp".
std::string projectHelpFile(const ProgramState& st) {
    // saveName goes before openName. With neither, the result is empty, which both callers treat
    // as having no help file.
    const std::string name =
        !st.project.saveName.empty() ? st.project.saveName : st.project.openName;
    return name.empty() ? "" : withoutExtension(name) + ".hlp";
}

} // namespace

void mnuFileRunProjectHelpFileClick(ProgramState& st) {
    const std::string hlp = projectHelpFile(st);
    if (hlp.empty() || !fileExists(hlp)) {
        st.message("No help file to run." + lineBreak + "Compile a project (hit F9) and try again.",
                   " Quendel", MsgIcon::Information);
        return;
    }
    // Shown when there is no hook to open the file, or when the hook fails without setting a text
    // of its own.
    std::string error = "No program is registered for this file.";
    if (!st.ui.openDocument || !st.ui.openDocument(hlp, error))
        st.message("An error happened:" + lineBreak + error, " Error", MsgIcon::Warning);
}

void mnuFileCopyProjectHelpFileToClick(ProgramState& st) {
    namespace fs = std::filesystem;
    const std::string hlp = projectHelpFile(st);
    if (hlp.empty() || !fileExists(hlp)) {
        st.message("No help file to copy." + lineBreak +
                       "Compile a project (hit F9) and try again.",
                   " Quendel", MsgIcon::Information);
        return;
    }
    HelpProject& p = st.project;
    // The first time, the help file's own folder is proposed; after that, the folder chosen last.
    if (p.copyToPath.empty()) p.copyToPath = folderOf(hlp);
    const std::string chosen = st.ui.chooseFolder ? st.ui.chooseFolder(p.copyToPath) : "";
    if (chosen.empty()) return;
    // Remembered before the copying, so the choice is proposed again even when the copy fails.
    p.copyToPath = chosen;
    std::error_code ec;
    if (!fs::is_directory(chosen, ec)) return;
    const std::string target = joinPath(chosen, fileNameOf(hlp));
    if (!fs::copy_file(hlp, target, fs::copy_options::overwrite_existing, ec)) {
        st.message("An error happened:" + lineBreak + ec.message(), " Error", MsgIcon::Warning);
        return;
    }
    // Swaps the extension and keeps the rest: demo.hlp becomes demo.cnt, with at + 4 stepping over
    // the four characters of ".hlp".
    auto cnt = [](const std::string& s) {
        size_t at = findNoCase(s, ".hlp");
        return at == std::string::npos ? s : s.substr(0, at) + ".cnt" + s.substr(at + 4);
    };
    fs::copy_file(cnt(hlp), cnt(target), fs::copy_options::overwrite_existing, ec); // not reported
}

// True only when the caller should put `replacement` in place of the selection. Without pages it
// starts a new project, but still returns false because there is no text to work on yet.
bool mnuEditSelectedLinesToPagesClick(ProgramState& st, bool pageHasText,
                                      const std::string* selected, std::string& replacement) {
    HelpProject& p = st.project;
    if (p.pages.empty()) {
        st.event("User selected 'Lines To Pages'; no pages available; creating new project. Then "
                 "aborting.");
        mnuFileNewProjectClick(st);
        st.message("   You must write and select some lines first!   ", " Quendel",
                   MsgIcon::Information);
        return false;
    }
    if (!pageHasText) {
        st.event("User selected 'Lines To Pages'; but no text available. Aborted.");
        st.message("   You must write and select some lines first!   ", " Quendel",
                   MsgIcon::Information);
        return false;
    }
    if (!selected) {
        st.event("User selected 'Lines To Pages'; but no lines selected" + lineBreak +
                 "   though text is available. Aborted.");
        st.message("   You must select some lines first!   ", " Quendel", MsgIcon::Information);
        return false;
    }
    st.event("User selected 'Lines To Pages'; one or more lines selected;" + lineBreak +
             "   now making new pages according to selected lines.");
    // Taken before the call below, so that pages from this index on are the new ones. With 3 pages
    // and 2 added, the loop runs over 3 and 4, logs them as #4 and #5, and gives each an organizer
    // item.
    const int before = p.pageCount();
    // Has to be read before selectedLinesToPages works on the project. A first page without a
    // header marks the project as modified even when no line is kept.
    const bool frontPage = p.pages[0].header.empty();
    std::vector<std::string> kept;
    replacement = selectedLinesToPages(p, *selected, kept);
    if (frontPage) st.setModified(true);
    for (int i = before; i < p.pageCount(); ++i) {
        st.event("New page is being added");
        st.event("New page");
        OrganizerItem it;
        it.text = "[No header]";
        it.pageIndex = i;
        p.organizer.push_back(it);
        st.event("Adding page in Page Organizer (page #" + std::to_string(i + 1) + ")");
        st.message("PageTitle(x).Text: " + p.pages[size_t(i)].header, " Quendel",
                   MsgIcon::Information);
    }
    if (kept.empty()) return false;
    st.setModified(true);
    return true;
}

// False keeps the main window open: either the windows are not all created yet, or the user
// cancelled the question.
bool mnuFileExitClick(ProgramState& st) {
    if (!st.allWindowsCreated) {
        st.event("User attempted to close Quendel before it was fully loaded");
        st.status(0, " Can't exit until all windows have been created. Wait a few seconds and then "
                     "try again...");
        return false;
    }
    st.event("User selected Exit item in File menu");
    st.pullEditors();
    if (st.project.projectModified) {
        MsgAnswer a = st.message("The project has been changed." + lineBreak +
                                     "Do you want to save your work?",
                                 " Save changes?", MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a == MsgAnswer::Cancel) {
            st.event("User cancelled Exit when asked to save modified project");
            return false;
        }
        if (a == MsgAnswer::Yes) {
            st.event("Saving help project");
            mnuFileSaveClick(st);
        } else
            st.event("User selected not to save modified project");
        // Cleared after No as well, so a later test of the mark finds nothing unsaved.
        st.setModified(false);
    }
    return true;
}

void SButNewPageClick(ProgramState& st) {
    st.pullEditors();
    st.event("New page is being added");
    st.event("New page");
    HelpProject& p = st.project;
    // The editors were pulled above while the old page was still the active one.
    p.activePage = p.createPage();
    st.setModified(true);
    st.pagesChanged();
    st.showPageCharacters();
    p.addPageItem(st.eventList);
}

void SButDeletePageClick(ProgramState& st, bool dontAskAboutLinks) {
    HelpProject& p = st.project;
    st.pullEditors();
    if (p.pages.empty()) {
        st.status(1, "");
        st.status(2, "");
        // A project that came from a file keeps its modified mark here.
        if (p.openName.empty()) st.setModified(false);
        st.pagesChanged();
        return;
    }
    if (st.ui.hideHitList) st.ui.hideHitList();
    const int d = p.activePage;
    st.event("Page #" + std::to_string(d + 1) + " is being deleted");
    if (!dontAskAboutLinks && !st.programOptions.dontTellAboutLinks) {
        bool linked = false;
        // Links are found by searching the page texts for the topic ID of the page, ignoring case,
        // and the search ends at the first hit.
        for (int i = 0; i < p.pageCount() && !linked; ++i)
            linked = findNoCase(p.pages[size_t(i)].text, topicId(d)) != std::string::npos;
        if (linked) {
            MsgAnswer a = st.message(
                "There are links on other pages to the" + lineBreak +
                    "one you are about to delete!" + lineBreak + "Do you want to see those links?",
                " Show links to this page?", MsgIcon::Information, MsgButtons::YesNoCancel);
            if (a == MsgAnswer::Cancel) {
                st.event("User cancelled deletion");
                return;
            }
            // Only No goes on to the deletion. Yes shows the links and ends the command with the
            // page still there, so Delete has to be chosen again afterwards.
            if (a == MsgAnswer::Yes) {
                st.event("Showing links to the page being deleted");
                if (st.ui.showLinksToActivePage) st.ui.showLinksToActivePage();
                return;
            }
        }
    }
    st.setModified(true);
    // Has to be worked out before the page is gone, while pageCount still includes it. With 5
    // pages, deleting index 2 moves indexes 3 and 4 down by one, so their topic IDs change;
    // deleting index 4 moves nothing.
    const bool renumber = d != p.pageCount() - 1;
    if (renumber) {
        st.lockUserInterface();
        for (int i = 0; i < p.pageCount(); ++i)
            st.event("Updating topic IDs on page #" + std::to_string(i + 1));
    }
    st.event("Physically deleting page #" + std::to_string(d + 1));
    p.deletePage(d);
    if (renumber) st.unlockUserInterface();
    // Gets the index the page had before it was deleted.
    p.sletSide(d, st.eventList);
    // With the last page gone the project also lets go of its file: the names are cleared and
    // nothing counts as unsaved, so neither New nor Exit asks about saving.
    if (p.pages.empty()) {
        p.saveName.clear();
        p.openName.clear();
        st.setCaption("");
        st.status(1, "");
        st.status(2, "");
        st.setModified(false);
        st.pagesChanged();
        return;
    }
    // Shows the page that moved into the gap, or the new last page when there is none. With 5
    // pages, deleting index 1 leaves 1 active, and deleting index 4 leaves 3 active.
    p.activePage = d < p.pageCount() ? d : p.pageCount() - 1;
    st.pagesChanged();
    st.showPageCharacters();
}

void mnuFormatMakePopupPageClick(ProgramState& st) {
    HelpProject& p = st.project;
    if (p.pages.empty()) return;
    const int a = p.activePage;
    p.togglePopup(a);
    // Read after the toggle, so the event line and the organizer item both get the new state.
    const bool popup = p.pages[size_t(a)].popup;
    st.event("Page #" + std::to_string(a + 1) +
             (popup ? " made a popup page" : " made a normal page"));
    p.setItemKind(a, popup, st.eventList);
    st.setModified(true);
    st.pagesChanged();
}

} // namespace korvid::quendel
