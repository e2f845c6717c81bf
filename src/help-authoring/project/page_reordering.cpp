// Moves the pages into the order of the Page Organizer's list and renumbers their topic ids.
#include "help-authoring/project/page_reordering.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace korvid::quendel {

std::function<void(ProgramState&, int ms)> pageMovePause = [](ProgramState& st, int ms) {
    st.processMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    st.processMessages();
};

namespace {

const std::string kTempPrefix = "QDX_temp_contents";
const std::string kIdPrefix = "QDX_contents";

bool isPageItem(const OrganizerItem& it) { return it.kind != 2; }

// The progress window and its pauses, present only for a long job.
struct Progress {
    ProgramState& st;
    bool longJob;
    void step(const std::string& caption, const std::string& label, int value) {
        if (!longJob) return;
        if (st.ui.progress) st.ui.progress(caption, label, value, 6);
        st.processMessages();
        pageMovePause(st, 200);
    }
    // Runs whether the steps finished or broke off.
    void finish() {
        if (longJob) {
            if (st.ui.progress) st.ui.progress(" Please wait...", "", 6, 6);
            pageMovePause(st, 50);
        }
        st.processMessages();
        if (longJob) {
            if (st.ui.progress) st.ui.progress("", "", 0, 0);
            st.processMessages();
        }
    }
};

void renumberIds(ProgramState& st, const std::vector<std::pair<std::string, std::string>>& map) {
    auto& pages = st.project.pages;
    // The scratch editor of the original is simply a working copy of each text.
    for (size_t q = 0; q < pages.size(); ++q) {
        st.event("Updating topic IDs on moved page #" + std::to_string(q + 1));
        std::string text = pages[q].text;
        for (const auto& [oldId, tempId] : map)
            if (!oldId.empty()) text = replaceAllNoCase(text, oldId, tempId);
        pages[q].text = std::move(text);
    }
}

void runSteps(ProgramState& st, Progress& progress, bool& projectChanged) {
    HelpProject& project = st.project;
    auto& items = project.organizer;
    const int n = project.pageCount();

    // Checking.
    std::vector<std::pair<std::string, std::string>> map(static_cast<size_t>(n));
    int p = -1;
    for (const OrganizerItem& it : items) {
        if (!isPageItem(it)) continue;
        ++p;
        if (it.pageIndex != p) {
            map[size_t(p)] = {kIdPrefix + topicNumber(it.pageIndex), kTempPrefix + topicNumber(p)};
            projectChanged = true;
        }
    }

    progress.step(" Step 1 of 4", "Updating topic IDs...", 1);
    renumberIds(st, map);

    progress.step(" Step 2 of 4", "Updating pages...", 2);
    for (Page& page : project.pages)
        page.text = replaceAllNoCase(page.text, kTempPrefix, kIdPrefix);

    progress.step(" Step 3 of 4", "Moving pages...", 3);
    // Each sheet carries the position it had when the dialog opened, as its Tag did.
    std::vector<int> tags(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) tags[size_t(j)] = j;
    const int activeTag = project.activePage;
    p = -1;
    for (OrganizerItem& it : items) {
        if (!isPageItem(it)) continue;
        ++p;
        const int old = it.pageIndex;
        it.pageIndex = p;
        for (int j = 0; j < n; ++j) {
            if (tags[size_t(j)] != old || j == p) continue;
            st.event("Physically moving page # " + std::to_string(j + 1) + " to new place as #" +
                     std::to_string(p + 1));
            Page moved = std::move(project.pages[size_t(j)]);
            project.pages.erase(project.pages.begin() + j);
            project.pages.insert(project.pages.begin() + p, std::move(moved));
            tags.erase(tags.begin() + j);
            tags.insert(tags.begin() + p, old);
            projectChanged = true;
        }
    }
    // The page control keeps the same sheet active when sheets move.
    for (int j = 0; j < n; ++j)
        if (tags[size_t(j)] == activeTag) project.activePage = j;

    // Captions and names follow the positions when the window rebuilds its tabs.
    progress.step(" Step 4 of 4", "Updating captions...", 4);
}

} // namespace

bool repairPageItems(std::vector<OrganizerItem>& items, const HelpProject& project) {
    const int n = project.pageCount();
    std::vector<bool> seen(static_cast<size_t>(n), false);
    std::vector<OrganizerItem> kept;
    bool changed = false;
    for (const OrganizerItem& it : items) {
        if (isPageItem(it)) {
            if (it.pageIndex < 0 || it.pageIndex >= n || seen[size_t(it.pageIndex)]) {
                changed = true;
                continue;
            }
            seen[size_t(it.pageIndex)] = true;
        }
        kept.push_back(it);
    }
    for (int i = 0; i < n; ++i) {
        if (seen[size_t(i)]) continue;
        const Page& page = project.pages[size_t(i)];
        OrganizerItem it;
        it.text = page.header.empty() ? "[No header]" : page.header;
        it.pageIndex = i;
        it.kind = page.popup ? 1 : 0;
        kept.push_back(it);
        changed = true;
    }
    if (changed) items = std::move(kept);
    return changed;
}

void movePages(ProgramState& st) {
    HelpProject& project = st.project;
    const int n = project.pageCount();
    // A damaged contents.dat can give items that do not match the pages; moving by such a list
    // would lose or duplicate pages.
    if (repairPageItems(project.organizer, project))
        st.event("(Page Organizer) List did not match the pages - repaired before moving pages");

    Progress progress{st, n - 1 > 10};
    if (progress.longJob && st.ui.progress)
        st.ui.progress(" Please wait...", "Checking pages...", 0, 6);
    st.processMessages();
    if (progress.longJob) pageMovePause(st, 200);

    bool projectChanged = false;
    std::string error;
    try {
        runSteps(st, progress, projectChanged);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (projectChanged) {
        project.projectModified = true;
        st.status(3, "Modified");
        st.pagesChanged(); // rebuilds the tabs and the Go To Page menu
        // The active page may stand elsewhere now: the status bar names its new topic id.
        st.showPageCharacters();
    }
    progress.finish();
    if (!error.empty()) st.globalErrorHandler(error);
}

} // namespace korvid::quendel
