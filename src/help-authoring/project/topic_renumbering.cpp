// Turns topic ids of the older form (QDX_contents + 1 to 3 digits, counted from 0) into the current
// one.
#include "help-authoring/project/topic_renumbering.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"

namespace korvid::quendel {

namespace {
const std::string kPrefix = "QDX_contents";
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::string renumberOldTopicIds(const std::string& text, bool& changed) {
    std::string t = text;
    changed = false;
    size_t p = 0;
    for (;;) {
        const size_t s = findNoCase(t, kPrefix, p);
        if (s == std::string::npos) break;
        const size_t e = s + kPrefix.size();
        size_t a = e;
        while (a < t.size() && isDigit(t[a])) ++a;
        // Four or more digits, or none, leave the id alone. With at most three, stoi sees 999 at
        // the highest and cannot overflow. Only the digits are replaced, so the prefix keeps its
        // own letter case.
        if (a > e && a - e <= 3) {
            t.replace(e, a - e, topicNumber(std::stoi(t.substr(e, a - e))));
            changed = true;
        }
        // Resuming one character past the hit's start is enough to move on, whatever length the
        // new number has.
        p = s + 1;
    }
    return t;
}

bool renumberTopicIds(ProgramState& st) {
    HelpProject& proj = st.project;
    // A project without pages returns silently; the message below is for pages that were searched
    // without a change.
    if (proj.pages.empty()) return false;
    st.pullEditors();
    bool any = false;
    for (Page& pg : proj.pages) {
        // Left unset here because renumberOldTopicIds writes it before its search begins.
        bool changed;
        std::string t = renumberOldTopicIds(pg.text, changed);
        if (changed) {
            pg.text = std::move(t);
            any = true;
        }
    }
    if (any) {
        st.setModified(true);
        st.pagesChanged();
    } else {
        st.message("No topic IDs had to be changed.", "No changes", MsgIcon::Information);
    }
    return any;
}

} // namespace korvid::quendel
