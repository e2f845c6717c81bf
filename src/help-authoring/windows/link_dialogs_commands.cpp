// The Tools menu commands that fill the link dialogs from the pages and open them.
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace korvid::quendel {

namespace {

// The dialog of this kind owned by the main window, made on first use.
template <class D, class... A> D* dialogOf(PageHost& w, const QString& name, A&&... args) {
    // The search rests on the object name, which the LinkListDialog constructor sets to its
    // section, so the name given here must equal that section or each call would make another
    // dialog. A dialog found this way keeps its widgets' state, and the further arguments are used
    // only when a new one is made.
    for (D* d : w.hostWindow()->findChildren<D*>(name, Qt::FindDirectChildrenOnly)) return d;
    return new D(&w, std::forward<A>(args)...);
}

// With no current tab currentIndex() is -1, which is raised to 0 before the memo is asked for.
QPlainTextEdit* activeEditor(PageHost& w) {
    return w.pageMemo(std::max(0, w.pageControl()->currentIndex()));
}

std::string selectionOf(PageHost& w) {
    QPlainTextEdit* e = activeEditor(w);
    return e ? selectedCrLf(e->textCursor()) : std::string();
}

// Both sides are checked because the commands read the project's pages as well as the memo behind
// the current tab.
bool hasPages(PageHost& w, const ProgramState& st) {
    return !st.project.pages.empty() && w.pageControl()->count() > 0;
}

void run(LinkListDialog* d) { linkDialogRunner()(*d); }

} // namespace

// Gives the dialog for a form number without filling its rows or showing it; an unknown number
// gives null.
QDialog* linkDialog(PageHost& w, ProgramState& st, int form) {
    switch (form) {
    case 4:
        return dialogOf<KLinkDialog>(w, "form4", st);
    case 8:
        return dialogOf<MacroDialog>(w, kExecuteMacroForm.section, st, kExecuteMacroForm);
    case 12:
        return dialogOf<MacroDialog>(w, kUrlLinkForm.section, st, kUrlLinkForm);
    case 11:
        return dialogOf<PageLinkDialog>(w, "form11", st, PageLinkKind::Popup);
    case 14:
        return dialogOf<PageLinkDialog>(w, "form14", st, PageLinkKind::Jump);
    case 16:
        return dialogOf<PageLinkDialog>(w, "form16", st, PageLinkKind::Target);
    default:
        return nullptr;
    }
}

void makeKLinkCommand(PageHost& w, ProgramState& st) {
    if (!hasPages(w, st)) return;
    st.processMessages();
    // The wait cursor covers only the gathering and sorting of rows. It is taken off before run(),
    // which by default does not return until the dialog closes.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* d = dialogOf<KLinkDialog>(w, "form4", st);
    std::vector<ListRow> rows = targetListRows(st.project);
    const std::string sel = selectionOf(w);
    // An empty selection leaves the hotspot box alone; KLinkDialog::done has already cleared it at
    // the last close.
    if (!sel.empty()) d->hotspotEdit()->setText(toQ(sel));
    for (ListRow& r : keywordListRows(st.project)) rows.push_back(std::move(r));
    d->setRows(std::move(rows));
    // Preselecting comes after setRows, which drops any selection, and before restoreSort, which
    // carries the selected row to its new place.
    d->preselect(sel);
    d->restoreSort();
    QApplication::restoreOverrideCursor();
    run(d);
}

namespace {

// Popup link (popup pages) or page jump (normal pages, remembered sort).
void openPageList(PageHost& w, ProgramState& st, bool popup) {
    if (!hasPages(w, st)) return;
    auto* d = dialogOf<PageLinkDialog>(w, popup ? "form11" : "form14", st,
                                       popup ? PageLinkKind::Popup : PageLinkKind::Jump);
    const std::string sel = selectionOf(w);
    d->hotspotEdit()->setText(toQ(sel));
    d->setRows(pageListRows(st.project, popup));
    d->preselect(sel);
    // The popup list is built as not sortable, so it has no remembered order to restore.
    if (!popup) d->restoreSort();
    run(d);
}

} // namespace

void insertPopupLinkCommand(PageHost& w, ProgramState& st) { openPageList(w, st, true); }

void insertJumpToPageCommand(PageHost& w, ProgramState& st) { openPageList(w, st, false); }

void insertJumpToTargetCommand(PageHost& w, ProgramState& st) {
    if (!hasPages(w, st)) return;
    auto* d = dialogOf<PageLinkDialog>(w, "form16", st, PageLinkKind::Target);
    d->setRows(targetListRows(st.project));
    const std::string sel = selectionOf(w);
    d->hotspotEdit()->setText(toQ(sel));
    // The rows are set before this test, so a project without targets gets the message and the
    // dialog is never run.
    if (d->rows().empty()) {
        st.message("You must insert a target before you can insert" + lineBreak +
                       "a jump to a target!",
                   " Quendel", MsgIcon::Information);
        return;
    }
    d->preselect(sel);
    d->restoreSort();
    run(d);
}

void insertMacroCommand(PageHost& w, ProgramState& st, bool url) {
    if (!hasPages(w, st)) return;
    const MacroForm& form = url ? kUrlLinkForm : kExecuteMacroForm;
    auto* d = dialogOf<MacroDialog>(w, form.section, st, form);
    const std::string sel = selectionOf(w);
    d->hotspotEdit()->setText(toQ(sel));
    d->targetEdit()->clear();
    // The URL form has no arguments box, so its pointer is null here.
    if (d->argumentsEdit()) d->argumentsEdit()->clear();
    // Both macro forms list popup pages, since the chosen page is the one shown when the link or
    // file fails.
    d->setRows(pageListRows(st.project, true));
    d->preselect(sel);
    run(d);
}

} // namespace korvid::quendel
