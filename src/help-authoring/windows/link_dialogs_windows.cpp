// The link dialogs: Make KLink, Execute macro / URL link, popup link, page jump, target jump.
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/button_pictures.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace korvid::quendel {

// Returns a reference to one shared function, so a caller can assign another runner and every link
// dialog command then uses it. The default runs the dialog modally and returns its result.
std::function<int(QDialog&)>& linkDialogRunner() {
    static std::function<int(QDialog&)> run = [](QDialog& d) { return d.exec(); };
    return run;
}

// Replaceable in the same way as the runner. The function takes the folder to start in and returns
// the chosen path, or an empty string when the user cancels, which browseForImage takes as "do
// nothing".
std::function<std::string(const std::string&)>& chooseBitmapFile() {
    static std::function<std::string(const std::string&)> choose = [](const std::string& start) {
        QFileDialog d(QApplication::activeWindow(), "Open bitmap", pathQ(start),
                      "Bitmaps (*.bmp);;All files (*.*)");
        d.setObjectName("OpenP");
        d.setFileMode(QFileDialog::ExistingFile);
        d.setOptions(QFileDialog::DontUseNativeDialog);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? fromPathQ(d.selectedFiles().first())
                   : std::string();
    };
    return choose;
}

namespace {

const std::string kNotAllowedImage = "Only .bmp image files can be used!";

QString fromStd(const std::string& s) { return toQ(s); }

} // namespace

// ---- list dialogs ----

LinkListDialog::LinkListDialog(PageHost* w, ProgramState& st, const std::string& section,
                               const QStringList& headers, bool sortable)
    : QDialog(w->hostWindow()), w_(w), st_(st), section_(section), sortable_(sortable) {
    // The section name serves twice: as the key for this dialog's settings and as the object name
    // by which the menu commands find the dialog again.
    setObjectName(fromStd(section));
    lview_ = new QTreeWidget(this);
    lview_->setObjectName("lview");
    lview_->setRootIsDecorated(false);
    lview_->setColumnCount(3);
    lview_->setHeaderLabels(headers);
    // Each column at least as wide as its heading.
    for (int i = 0; i < lview_->columnCount(); ++i)
        lview_->header()->resizeSection(
            i, std::max(lview_->header()->sectionSize(i), lview_->header()->sectionSizeHint(i)));
    lview_->setSelectionMode(QAbstractItemView::SingleSelection);
    lview_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lview_->setAllColumnsShowFocus(true);
    // Sorting is done on rows_ by columnClick and not by the tree widget itself, so that a row
    // number in the list and an index into rows_ stay the same thing.
    if (sortable_) {
        lview_->header()->setSectionsClickable(true);
        connect(lview_->header(), &QHeaderView::sectionClicked, this,
                [this](int c) { columnClick(c); });
        sortState.column = int(st_.ini.readInteger(section_, "lviewLastSortedColumn", 0));
        sortState.ascending = st_.ini.readBool(section_, "lviewAscending", true);
    }
    // The minimum set below wins over a smaller stored size: the defaults 488 by 292 become 520 by
    // 390. Derived constructors may call resize again with their own defaults.
    resize(int(st_.ini.readInteger(section_, "width", 488)),
           int(st_.ini.readInteger(section_, "height", 292)));
    setMinimumSize(520, 390);
}

// The parent must already have a QGridLayout, so the derived constructors create their grid before
// calling this. The row takes grid rows 0 and 1, and the callers place their own widgets from row
// 2 on.
void LinkListDialog::makeHotspotRow(QWidget* parent, const QString& label, bool browse) {
    auto* lay = qobject_cast<QGridLayout*>(parent->layout());
    auto* l = new QLabel(label, parent);
    l->setObjectName("Label6");
    hotspot_ = new QLineEdit(parent);
    l->setBuddy(hotspot_);
    lay->addWidget(l, 0, 0);
    lay->addWidget(hotspot_, 1, 0);
    if (browse) {
        auto* b = new QPushButton("...", parent);
        b->setObjectName("ButBrowseForImage");
        b->setToolTip(" Browse for image ");
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // Push buttons in a dialog are auto-default, so without this Enter could open the file
        // dialog while this button has the focus.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this] { browseForImage(); });
        lay->addWidget(b, 1, 1);
    }
}

// The same callback serves the OK button and, if wanted, a double click in the list. KLinkDialog
// passes false because a double click there adds a keyword. The layout is returned without a
// parent, and the caller must add it to its grid.
QVBoxLayout* LinkListDialog::makeButtonColumn(const std::function<void()>& ok, bool doubleClickIsOk,
                                              QPushButton** okButton) {
    auto* buttons = new QVBoxLayout;
    auto* okB = new QPushButton("&OK", this);
    okB->setObjectName("ButOK");
    okB->setDefault(true);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("ButCancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("ButHelp");
    // This order matters to MacroDialog, which inserts its example button at position 2, between
    // Cancel and Help.
    for (QPushButton* b : {okB, cancel, help}) buttons->addWidget(b);
    connect(okB, &QPushButton::clicked, this, ok);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(help, &QPushButton::clicked, this, [this] { helpKey(); });
    if (doubleClickIsOk) connect(lview_, &QTreeWidget::itemDoubleClicked, this, ok);
    if (okButton) *okButton = okB;
    return buttons;
}

// Replaces the rows and rebuilds the list from them, one item for each row in the same order. The
// other methods depend on this, as they use the list's row number as an index into rows_. Clearing
// the list also drops the selection.
void LinkListDialog::setRows(std::vector<ListRow> rows) {
    rows_ = std::move(rows);
    lview_->clear();
    for (const ListRow& r : rows_)
        lview_->addTopLevelItem(
            new QTreeWidgetItem(QStringList{toQ(r.caption), toQ(r.col2), toQ(r.col3)}));
}

// Returns an index that is valid for rows_, or -1 when nothing is selected; callers must test for
// -1 before indexing.
int LinkListDialog::selectedRow() const {
    const auto sel = lview_->selectedItems();
    return sel.isEmpty() ? -1 : lview_->indexOfTopLevelItem(sel.first());
}

// An index outside the list gives a null item and changes nothing, so callers need no range check.
void LinkListDialog::selectRow(int i) {
    QTreeWidgetItem* it = lview_->topLevelItem(i);
    if (!it) return;
    lview_->setCurrentItem(it);
    it->setSelected(true);
    lview_->scrollToItem(it);
}

void LinkListDialog::preselect(const std::string& text) {
    const int r = rowMatchingText(rows_, text);
    if (r >= 0) selectRow(r);
}

// Sorts rows_, rebuilds the list and selects the same row again at its new place. The selection
// has to be read first, because setRows clears it.
void LinkListDialog::columnClick(int column) {
    if (rows_.empty()) return;
    const int sel = selectedRow();
    std::vector<int> order;
    sortState.click(rows_, column, &order);
    std::vector<ListRow> keep = rows_;
    setRows(std::move(keep));
    // Each entry of order holds the old index of the row now at that place. If row 2 was selected
    // and order is 2, 0, 1, the match is at i = 0 and row 0 is selected.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == sel) selectRow(int(i));
}

// Sorts by the remembered column through the same path as a header click. That click turns the
// direction round, so it is turned beforehand: a stored ascending becomes descending here and
// ascending again in the click. An empty list returns before the first turn, or the remembered
// direction would be left reversed.
void LinkListDialog::restoreSort() {
    if (rows_.empty()) return;
    sortState.ascending = !sortState.ascending;
    columnClick(sortState.column);
}

void LinkListDialog::setVisible(bool visible) {
    // The place of the last run of the program, taken at the first showing.
    if (visible && !placed_) {
        // Set once for each dialog object, so later showings keep the place where the user left
        // the window during this run.
        placed_ = true;
        restorePlace(this, st_, section_, false);
    }
    QDialog::setVisible(visible);
}

void LinkListDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Keeps the row chosen by preselect; only when there is none is the first row taken, so that
    // OK has a row to work with.
    if (!rows_.empty() && selectedRow() < 0) selectRow(0);
    // With a hotspot text already filled in, the next step is choosing a row, so the list gets the
    // focus; otherwise the user starts in the text box.
    if (hotspot_ && !hotspot_->text().isEmpty())
        lview_->setFocus();
    else if (hotspot_)
        hotspot_->setFocus();
}

// The derived constructors fill destroyedLine_, so the base can log the right window name. The
// program state is used here and must outlive the dialog.
LinkListDialog::~LinkListDialog() {
    if (!destroyedLine_.empty()) st_.event(destroyedLine_);
}

// Both accept() and reject() end here, so the sort order is stored after Cancel as well as after
// OK.
void LinkListDialog::done(int r) {
    if (sortable_) {
        // Into the settings file at once: the next start sorts as this close left the list,
        // however this run ends.
        st_.ini.writeInteger(section_, "lviewLastSortedColumn", sortState.column);
        st_.ini.writeBool(section_, "lviewAscending", sortState.ascending);
        // Without a settings path the values stay in memory and no file is written.
        if (!st_.ini.path().empty())
            st_.saveIni("procedure TForm14.FormClose(Sender: TObject; var Action: TCloseAction);");
    }
    QDialog::done(r);
}

// The key is still passed on after F1 or F3, so that QDialog can handle Escape and Enter.
void LinkListDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) helpKey();
    if (e->key() == Qt::Key_F3) f3();
    QDialog::keyPressEvent(e);
}

// Puts the text in place of the selection in the active page's memo, or at the cursor if nothing
// is selected. The okClicked methods call this just before accept().
void LinkListDialog::insertIntoPage(const std::string& text) {
    if (!w_) return;
    QPlainTextEdit* e = w_->pageMemo(std::max(0, w_->pageControl()->currentIndex()));
    if (!e) return;
    QTextCursor c = e->textCursor();
    replaceSelection(c, text);
    // textCursor() returns a copy, so the editor's own cursor moves to the new position only when
    // the copy is handed back.
    e->setTextCursor(c);
}

void LinkListDialog::openHelp(int context) { openProgramHelp(st_, context, true); }

// Returns true when a box holds characters that cannot be encoded, after telling the user about
// the first such box. Callers then return at once, which leaves the dialog open with its text.
// Null boxes are skipped, so MacroDialog can pass its arguments box even on the form that has
// none.
bool LinkListDialog::refuseUnencodable(std::initializer_list<const QLineEdit*> boxes) {
    for (const QLineEdit* b : boxes)
        if (const QString bad = b ? unencodable(b->text()) : QString(); !bad.isEmpty()) {
            st_.message(unencodableReport(bad) + lineBreak + "Change the text and try again.",
                        " Quendel", MsgIcon::Warning);
            return true;
        }
    return false;
}

// Needs a saved project, since the image is copied into the folder of the project file and the
// hotspot refers to it by file name alone.
void LinkListDialog::browseForImage() {
    const std::string project = st_.project.saveName;
    if (project.empty()) {
        st_.message("Please save your project before inserting images. ",
                    " Project must be saved first", MsgIcon::Warning);
        return;
    }
    // The start folder is that of the last bitmap chosen; failing that, of the file the project
    // was opened from; failing that, of the file it was saved to.
    std::string start = folderOf(lastBitmap_);
    if (lastBitmap_.empty()) start = folderOf(st_.project.openName);
    if (lastBitmap_.empty() && st_.project.openName.empty()) start = folderOf(project);
    const std::string file = chooseBitmapFile()(start);
    if (file.empty()) return;
    // Remembered before the extension is checked, so even after a refused file the next browse
    // starts in the same folder.
    lastBitmap_ = file;
    // The file dialog also offers all files, so the extension must be checked here. It is lowered
    // first, so that PICTURE.BMP passes.
    if (lowerAZ(extensionOf(file)) != ".bmp") {
        st_.message(kNotAllowedImage, " Quendel", MsgIcon::Information);
        return;
    }
    const std::string name = fileNameOf(file);
    hotspot_->setText(pathQ(bitmapHotspot(name)));
    // Both folders get a trailing backslash, so that the comparison does not depend on how each
    // path was written. An image already in the project folder needs no copy.
    const std::string from = addTrailingBackslash(folderOf(file));
    const std::string to = addTrailingBackslash(folderOf(project));
    if (from == to) return;
    std::error_code ec;
    // A file of the same name in the project folder is replaced without asking. The error code
    // form does not throw on a failed copy, and the message below then shows the system's reason
    // instead of the success text.
    std::filesystem::copy_file(file, joinPath(folderOf(project), name),
                               std::filesystem::copy_options::overwrite_existing, ec);
    st_.message(ec ? ec.message() : name + " copied to project folder.", " Quendel",
                MsgIcon::Information);
}

// ---- Make KLink ----

KLinkDialog::KLinkDialog(PageHost* w, ProgramState& st)
    : LinkListDialog(w, st, "form4", {"Page", "Keywords and targets", "Page header"}, true) {
    st_.event("Form4 - 'Make KLink' window is being created");
    destroyedLine_ = "Destroying Form4 - 'Make KLink' window";
    setWindowTitle(" Make KLink");
    // These defaults replace those of the base. The minimum width set next is larger, so the
    // default of 570 by 390 ends as 609 by 390.
    resize(int(st_.ini.readInteger("form4", "width", 570)),
           int(st_.ini.readInteger("form4", "height", 390)));
    setMinimumSize(609, 360);
    auto* grid = new QGridLayout(this);
    makeHotspotRow(this, "&Hotspot text or image:", true);
    hotspot_->setObjectName("EditHotspot");
    auto* actions = new QLabel("Action types (optional):", this);
    actions->setObjectName("Label3");
    grid->addWidget(actions, 2, 0);
    const char* captions[3] = {"&Go directly to topic if only one found (1)",
                               "&Also show help file title (2)",
                               "&Return value (one/more matches) (3)"};
    const char* names[3] = {"CBoxGoDirectlyIfOnlyOne", "CBoxAlsoShowHelpFileTitle",
                            "CBoxReturnValue"};
    // The order of the boxes must match the arguments of klinkActionType in okClicked, which reads
    // them by index.
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new QCheckBox(captions[i], this);
        boxes_[i]->setObjectName(names[i]);
        grid->addWidget(boxes_[i], 3 + i, 0);
    }
    // This is only the starting choice. Closing the dialog does not reset the boxes, so later
    // openings show what the user last ticked.
    boxes_[0]->setChecked(true);
    // A double click is not tied to OK here; it is connected to addSelected below.
    auto* buttons = makeButtonColumn([this] { okClicked(); }, false, &ok_);
    add_ = new QPushButton("A&dd", this);
    add_->setObjectName("butAdd");
    add_->setToolTip(" Add keyword (Space) ");
    auto* remove = new QPushButton("Re&move", this);
    remove->setObjectName("butRemove");
    remove->setToolTip(" Remove selected keyword (Delete) ");
    for (QPushButton* b : {add_, remove}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 7, 1);
    auto* klinkLabel = new QLabel("K&Link list:", this);
    klinkLabel->setObjectName("Label2");
    lbox_ = new QListWidget(this);
    lbox_->setObjectName("lbox");
    klinkLabel->setBuddy(lbox_);
    auto* explain = new QLabel("Double-click a &keyword (or press Space) to add it to the KLink "
                               "list, or click the Add button. Or use the popup menu.",
                               this);
    explain->setObjectName("LabelExplain");
    explain->setWordWrap(true);
    explain->setBuddy(lview_);
    grid->addWidget(explain, 6, 0, 1, 2);
    grid->addWidget(lview_, 7, 0, 1, 2);
    grid->addWidget(klinkLabel, 6, 2);
    grid->addWidget(lbox_, 7, 2);
    connect(add_, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(lview_, &QTreeWidget::itemDoubleClicked, this, [this] { addSelected(); });
    lview_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lview_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        m.addAction("&Add Selected Keyword", this, [this] { addSelected(); });
        m.addAction("A&dd All Keywords Containing...", this, [this] { addKeywordsContaining(); });
        // The signal gives the position inside the list's viewport, so it is mapped from there to
        // the screen.
        m.exec(lview_->viewport()->mapToGlobal(p));
    });
    // The lists would otherwise receive Space and Delete themselves; the filter lets eventFilter
    // act on them first.
    lview_->installEventFilter(this);
    lbox_->installEventFilter(this);
    st_.event("Form4 - 'Make KLink' window has been created");
}

// Handles Space in the page list as Add and Delete in the KLink list as Remove. Returning true
// keeps the key from the list's own handling, while focus events are only watched and then passed
// on.
bool KLinkDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == lview_ && key == Qt::Key_Space) {
            addSelected();
            return true;
        }
        if (o == lbox_ && key == Qt::Key_Delete) {
            removeSelected();
            return true;
        }
    }
    // A list that gains the focus with nothing selected gets its first row selected, so Space or
    // Delete has a row to act on at once.
    if (e->type() == QEvent::FocusIn) {
        if (o == lview_ && !rows_.empty() && selectedRow() < 0) selectRow(0);
        if (o == lbox_ && lbox_->count() > 0 && lbox_->selectedItems().isEmpty())
            lbox_->setCurrentRow(0);
    }
    return QDialog::eventFilter(o, e);
}

// Adds the second column of the selected row, which holds a keyword or a target name. Double
// click, Space, the Add button, the menu and addKeywordsContaining all come through here, so this
// is where duplicates are kept out.
void KLinkDialog::addSelected() {
    const int r = selectedRow();
    if (r < 0) return;
    const std::string k = rows_[size_t(r)].col2;
    // Case is ignored: with "Printer" in the list, adding "printer" only moves the selection to
    // the existing entry.
    for (int i = 0; i < lbox_->count(); ++i)
        if (equalsNoCase(fromQ(lbox_->item(i)->text()), k)) {
            lbox_->setCurrentRow(i);
            return;
        }
    lbox_->addItem(toQ(k));
    lbox_->setCurrentRow(lbox_->count() - 1);
}

void KLinkDialog::removeSelected() {
    const int r = lbox_->currentRow();
    if (lbox_->count() == 0 || r < 0 || lbox_->selectedItems().isEmpty()) return;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete lbox_->takeItem(r);
    // The selection stays at the same place, or moves to the new last entry: removing index 2 of
    // three leaves two entries, and min(2, 1) selects index 1.
    if (lbox_->count() > 0)
        lbox_->setCurrentRow(std::min(r, lbox_->count() - 1));
    else
        lbox_->setCurrentRow(-1);
    // The Remove button takes the focus when clicked; giving it back lets the user go on with the
    // Delete key.
    lbox_->setFocus();
}

// Asks for a word and adds each row whose keyword contains it. Nothing happens if the prompt is
// cancelled or no prompt function is set.
void KLinkDialog::addKeywordsContaining() {
    std::string word;
    if (!st_.ui.inputText || !st_.ui.inputText(" Add Keywords Containing...", "Enter word:", word))
        return;
    // Adding changes only the KLink list and not rows_, so the row numbers found at the start
    // still fit throughout the loop. Each row is selected first because addSelected works from the
    // selection.
    for (int r : rowsWithKeywordContaining(rows_, word)) {
        selectRow(r);
        addSelected();
        st_.processMessages();
    }
}

// Checks run in order: encodable text, a hotspot with visible text, at least one keyword. Each
// failure shows a message and returns with the dialog still open.
void KLinkDialog::okClicked() {
    if (refuseUnencodable({hotspot_})) return;
    if (!hasVisibleText(fromQ(hotspot_->text()))) {
        st_.message("     Please enter a hotspot text!     ", " Quendel", MsgIcon::Information);
        // The box may hold blanks that look like nothing, so it is emptied before the user types
        // again.
        hotspot_->clear();
        hotspot_->setFocus();
        return;
    }
    if (lbox_->count() == 0) {
        st_.message(" Please add one or more keywords to the list!  ", " Quendel",
                    MsgIcon::Information);
        add_->setFocus();
        return;
    }
    std::vector<std::string> keywords;
    // The keywords go into the tag in the order of the list box, which is the order in which they
    // were added.
    for (int i = 0; i < lbox_->count(); ++i) keywords.push_back(fromQ(lbox_->item(i)->text()));
    const int t =
        klinkActionType(boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked());
    // The tag must be built and inserted before accept(), because done() empties both the hotspot
    // box and the keyword list.
    insertIntoPage(klinkTag(keywords, t, fromQ(hotspot_->text())));
    accept();
}

// The dialog object is kept and used again, so its input is cleared at each close, by OK or
// Cancel, and the next opening starts empty. The base then stores the sort order.
void KLinkDialog::done(int r) {
    hotspot_->clear();
    lbox_->clear();
    LinkListDialog::done(r);
}

// ---- Execute macro / URL link ----

const MacroForm kExecuteMacroForm{
    .section = "form8",
    .title = " Insert Execute macro",
    .width = 520,
    .height = 390,
    .creating = "Form8 - 'Insert Execute macro' window is being created",
    .created = nullptr,
    .destroying = "Destroying Form8 - 'Insert Execute macro' window",
    .shortcut = "Insert shortcut bitmap:",
    .target_label = "&File (required):",
    .target_name = "EditProgramFilename",
    .target_missing = "File name is required!",
    .arguments = true,
    .list_head = "Select a popup page to show if file execution fails:",
    .add_http = false,
    .example_hotspot = "Run Calculator",
    .example_target = "calc.exe",
    .help = 26};

// This form has no arguments box, so args_ stays null, and it adds the http button. The default
// height of 379 is below the base minimum, so the window starts 390 high.
const MacroForm kUrlLinkForm{
    .section = "form12",
    .title = " Insert URL link (web or E-mail address)",
    .width = 532,
    .height = 379,
    .creating = "Form12 - 'Insert URL link (web or E-mail address)' window is being created",
    .created = "Form12 - 'Insert URL link (web or E-mail address)' window has been created",
    .destroying = "Destroying Form12 - 'Insert URL link (web or E-mail address)' window",
    .shortcut = "&Insert shortcut bitmap:",
    .target_label = "&URL (required):",
    .target_name = "EditURL",
    .target_missing = "URL is required!",
    .arguments = false,
    .list_head = "Select a popup page to show if link fails:",
    .add_http = true,
    .example_hotspot = "Visit the example web site",
    .example_target = "http://www.example.com",
    .help = 25};

// One class serves both macro forms: the form record supplies the texts, the sizes and which
// optional widgets exist. The list is not sortable, so no sort order is stored for it.
MacroDialog::MacroDialog(PageHost* w, ProgramState& st, const MacroForm& form)
    : LinkListDialog(w, st, form.section, {"Page", "Header", "Topic ID"}, false), form_(form) {
    st_.event(form.creating);
    destroyedLine_ = form.destroying;
    setWindowTitle(form.title);
    resize(int(st_.ini.readInteger(section_, "width", form.width)),
           int(st_.ini.readInteger(section_, "height", form.height)));
    auto* grid = new QGridLayout(this);
    makeHotspotRow(this, "&Hotspot text (required):", false);
    hotspot_->setObjectName("EditHotspotText");
    shortcut_ = new QCheckBox(form.shortcut, this);
    shortcut_->setObjectName("CBoxInsertShortcutBitmap");
    // The picture of the bitmap, just right of the box.
    auto* shortcutRow = new QHBoxLayout;
    // The nested layout gets no margins of its own, so the box lines up with the other widgets in
    // the column.
    shortcutRow->setContentsMargins(0, 0, 0, 0);
    shortcutRow->addWidget(shortcut_);
    auto* picture = new QLabel(this);
    picture->setObjectName("ImageShortcutBitmap");
    picture->setPixmap(shortcutBitmapPicture());
    picture->setFixedSize(14, 14);
    shortcutRow->addWidget(picture);
    shortcutRow->addStretch();
    grid->addLayout(shortcutRow, 2, 0);
    auto* targetLabel = new QLabel(form.target_label, this);
    targetLabel->setObjectName("Label1");
    target_ = new QLineEdit(this);
    target_->setObjectName(form.target_name);
    target_->setToolTip(" No path! ");
    targetLabel->setBuddy(target_);
    grid->addWidget(targetLabel, 3, 0);
    grid->addWidget(target_, 4, 0);
    // Counts the grid rows from here, since the arguments part is optional. With arguments the
    // display state starts at row 8 and the list is at row 11; without them these are rows 5 and
    // 8.
    int row = 5;
    if (form.arguments) {
        auto* l = new QLabel("&Arguments (*):", this);
        l->setObjectName("Label2");
        args_ = new QLineEdit(this);
        args_->setObjectName("EditArguments");
        l->setBuddy(args_);
        grid->addWidget(l, row++, 0);
        grid->addWidget(args_, row++, 0);
        auto* opt = new QLabel(" (*) = optional", this);
        opt->setObjectName("Label5");
        opt->setAlignment(Qt::AlignRight);
        grid->addWidget(opt, row++, 0);
    }
    auto* stateLabel = new QLabel("&Display state:", this);
    stateLabel->setObjectName("Label3");
    state_ = new QComboBox(this);
    state_->setObjectName("CBoxDisplayState");
    for (const std::string& s : displayStateItems()) state_->addItem(toQ(s));
    // Starts with no display state chosen, and okClicked passes that on as index -1 if the user
    // leaves it so.
    state_->setCurrentIndex(-1);
    stateLabel->setBuddy(state_);
    grid->addWidget(stateLabel, row++, 0);
    grid->addWidget(state_, row++, 0);
    auto* listHead = new QLabel(form.list_head, this);
    listHead->setObjectName("Label4");
    grid->addWidget(listHead, row++, 0);
    grid->addWidget(lview_, row, 0, 1, 2);
    auto* buttons = makeButtonColumn([this] { okClicked(); }, true);
    auto* example = new QPushButton("&Show example", this);
    example->setObjectName("ButShowExample");
    example->setToolTip(" Enter example text into text boxes ");
    // Position 2 puts the example button after OK and Cancel and before Help.
    buttons->insertWidget(2, example);
    if (form.add_http) {
        auto* http = new QPushButton("&Add http://", this);
        http->setObjectName("butAddHttp");
        http->setToolTip(" Add ' http// ' ");
        buttons->addWidget(http);
        connect(http, &QPushButton::clicked, this, [this] { addHttp(); });
    }
    buttons->addStretch();
    // At this point row is the list's row, so the span covers the rows above it: 11 rows, 0 to 10,
    // when there are arguments. The list can then use the full width below.
    grid->addLayout(buttons, 0, 1, row, 1);
    connect(example, &QPushButton::clicked, this, [this] { showExample(); });
    // The Execute macro form has no such line and holds a null pointer here.
    if (form.created) st_.event(form.created);
}

// Requires the hotspot text and the target, in that order, and puts the focus on the box that is
// missing. The arguments, the display state and the popup page may be left out.
void MacroDialog::okClicked() {
    if (refuseUnencodable({hotspot_, target_, args_})) return;
    if (hotspot_->text().isEmpty()) {
        st_.message("Hotspot text is required!", " Quendel", MsgIcon::Information);
        hotspot_->setFocus();
        return;
    }
    if (target_->text().isEmpty()) {
        st_.message(form_.target_missing, " Quendel", MsgIcon::Information);
        target_->setFocus();
        return;
    }
    const int r = selectedRow();
    // The third column holds the topic ID. With no row selected, for instance when the project has
    // no popup pages, the text is built with an empty topic.
    const std::string topic = r >= 0 ? rows_[size_t(r)].col3 : "";
    insertIntoPage(execFileText(fromQ(hotspot_->text()), fromQ(target_->text()),
                                args_ ? fromQ(args_->text()) : "", state_->currentIndex(), topic,
                                st_.programOptions.linkColour, shortcut_->isChecked()));
    accept();
}

// Overwrites what was typed with the form's sample values, and takes the first display state and
// the first popup page. The arguments box is emptied where the form has one.
void MacroDialog::showExample() {
    shortcut_->setChecked(true);
    hotspot_->setText(form_.example_hotspot);
    target_->setText(form_.example_target);
    if (args_) args_->clear();
    state_->setCurrentIndex(0);
    if (!rows_.empty()) selectRow(0);
}

void MacroDialog::addHttp() {
    // The prefix goes in front of whatever is in the box, and a second click adds it again.
    target_->setText("http://" + target_->text());
    target_->setFocus();
    // Moves the cursor behind the text without selecting it, so that typing continues the address
    // and does not replace it.
    target_->end(false);
}

// ---- popup link, page jump, target jump ----

PageLinkDialog::PageLinkDialog(PageHost* w, ProgramState& st, PageLinkKind kind)
    : LinkListDialog(w, st,
                     kind == PageLinkKind::Popup  ? "form11"
                     : kind == PageLinkKind::Jump ? "form14"
                                                  : "form16",
                     kind == PageLinkKind::Target
                         ? QStringList{"Page", "Target name", "Page header"}
                         : QStringList{"Page", "Header", "Topic ID"},
                     kind != PageLinkKind::Popup),
      kind_(kind) {
    // These tables are indexed by the number of the kind, so their entries must stay in the order
    // of PageLinkKind: popup, jump, target. A new kind needs an entry in each of them.
    static const char* const created[] = {
        "Form11 - 'Insert popup link' window is being created",
        "Form14 - 'Insert jump to another page' window is being created",
        "Form16 - 'Insert jump to a target' window is being created"};
    static const char* const captions[] = {" Insert popup link", " Insert jump to another page",
                                           " Insert jump to a target "};
    static const char* const heads[] = {
        "Select a popup page to show:", "Select a page to show:", "Select a target:"};
    static const char* const destroyed[] = {
        "Destroying Form11 - 'Insert popup link' window",
        "Destroying Form14 - 'Insert jump to another page' window",
        "Destroying Form16 - 'Insert jump to a target' window"};
    const int k = int(kind);
    st_.event(created[k]);
    destroyedLine_ = destroyed[k];
    setWindowTitle(captions[k]);
    auto* grid = new QGridLayout(this);
    makeHotspotRow(this, "&Hotspot text or image:", true);
    hotspot_->setObjectName("EditHotspotText");
    // The popup kind has no hint lines, so its heading is in row 2 and its list in row 3; the
    // other kinds use rows 2 and 3 for the hints and have the list in row 5.
    int row = 2;
    if (kind != PageLinkKind::Popup) {
        auto* f3 = new QLabel(kind == PageLinkKind::Jump
                                  ? "Press F3 to find next header with hotspot text"
                                  : "Press F3 to find next target name with hotspot text",
                              this);
        f3->setObjectName("Label3");
        f3->setToolTip(" Only possible when the text box has one or more words ind it ");
        grid->addWidget(f3, row++, 0);
        auto* sortNote = new QLabel(kind == PageLinkKind::Jump
                                        ? "Click a header to sort the list."
                                        : "Click a header to sort the list. Right-click the list "
                                          "to open the popup menu.",
                                    this);
        sortNote->setObjectName("Label2");
        sortNote->setWordWrap(true); // the window may be narrower than the line
        grid->addWidget(sortNote, row++, 0);
    }
    auto* head = new QLabel(heads[k], this);
    head->setObjectName("Label1");
    grid->addWidget(head, row++, 0);
    grid->addWidget(lview_, row, 0, 1, 3);
    auto* buttons = makeButtonColumn([this] { okClicked(); }, true);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, row, 1);
    if (kind == PageLinkKind::Target) {
        // Only the target list gets a menu and an event filter, because going to a target and
        // editing it make sense only where the second column holds target names.
        lview_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lview_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            QMenu m(this);
            m.addAction("&Go To Selected Target\tSpace", this, [this] { goToSelectedTarget(); });
            m.addAction("&Edit Target...", this, [this] {
                 // The menu exists only while it is open, so this shows the key beside the entry;
                 // with the menu closed the key is handled in eventFilter.
                 editTarget();
             })->setShortcut(QKeySequence("Ctrl+Return"));
            m.exec(lview_->viewport()->mapToGlobal(p));
        });
        lview_->installEventFilter(this);
    }
}

void PageLinkDialog::helpKey() {
    openHelp(kind_ == PageLinkKind::Popup ? 21 : kind_ == PageLinkKind::Jump ? 24 : 23);
}

// Acts on Space and on Ctrl with Return or Enter in the target list. A plain Return is passed on,
// so it can still reach the dialog's default button.
bool PageLinkDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == lview_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space) {
            goToSelectedTarget();
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & Qt::ControlModifier)) {
            editTarget();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// For a target a selected row is required, and its name stands in for a blank hotspot. For pages
// the row is demanded only when the hotspot is blank, as its header is then used as the text.
void PageLinkDialog::okClicked() {
    if (refuseUnencodable({hotspot_})) return;
    const int r = selectedRow();
    if (kind_ == PageLinkKind::Target) {
        if (r < 0) {
            st_.message("     Please select a target.     ", " Quendel", MsgIcon::Information);
            lview_->setFocus();
            return;
        }
        // The name is written into the box first, so the tag below reads its hotspot from one
        // place in both cases.
        if (!hasVisibleText(fromQ(hotspot_->text()))) hotspot_->setText(toQ(rows_[size_t(r)].col2));
        insertIntoPage(jumpTag(rows_[size_t(r)].col2, fromQ(hotspot_->text())));
        accept();
        return;
    }
    if (!hasVisibleText(fromQ(hotspot_->text()))) {
        if (r < 0) {
            lview_->setFocus();
            st_.message(kind_ == PageLinkKind::Popup ? "Select a popup page, please!"
                                                     : "Select a jump page, please!",
                        " Quendel", MsgIcon::Information);
            return;
        }
        hotspot_->setText(toQ(rows_[size_t(r)].col2));
    }
    const std::string id = r >= 0 ? rows_[size_t(r)].col3 : "";
    const std::string hot = fromQ(hotspot_->text());
    // Popup and jump links both name the page by its topic ID from the third column; only the tag
    // differs.
    insertIntoPage(kind_ == PageLinkKind::Popup ? popupLinkTag(id, hot) : jumpTag(id, hot));
    accept();
}

// Searches on from the selected row for the hotspot text. When nothing is found the selection
// stays where it is.
void PageLinkDialog::findNext() {
    const int r = findNextRow(rows_, selectedRow(), fromQ(hotspot_->text()));
    if (r >= 0) selectRow(r);
}

// Switches the main window to the selected target's page, selects the target tag in its memo and
// closes the dialog without inserting anything.
void PageLinkDialog::goToSelectedTarget() {
    const int r = selectedRow();
    if (r < 0 || !w_) return;
    // Captions count pages from 1 and tabs from 0, so page 3 is tab 2. A result outside the tabs
    // ends the method here.
    const int page = pageNumberOf(rows_[size_t(r)].caption) - 1;
    if (page < 0 || page >= w_->pageControl()->count()) return;
    w_->pageControl()->setCurrentIndex(page);
    st_.processMessages();
    if (QPlainTextEdit* e = w_->pageMemo(page)) {
        e->setFocus();
        // find() searches forward from the cursor, so a tag above the old cursor position would be
        // missed without this move. If there is no match, the cursor stays at the top.
        e->moveCursor(QTextCursor::Start);
        e->find(editorText("<target>" + rows_[size_t(r)].col2 + "</target>"));
        e->ensureCursorVisible();
    }
    reject();
}

// Renames a target in the list and in the text of its page. The links that jump to the target are
// not changed here.
void PageLinkDialog::editTarget() {
    const int r = selectedRow();
    if (r < 0 || !w_) return;
    const std::string old = rows_[size_t(r)].col2;
    const int page = pageNumberOf(rows_[size_t(r)].caption) - 1;
    if (page < 0) return;
    std::string answer = old;
    // Without an answer the old name is put back, whatever the prompt left in the variable.
    if (!st_.ui.inputText || !st_.ui.inputText(" Edit target", "Enter ny target:", answer))
        answer = old;
    const std::string name = trim(answer);
    if (name.empty()) return;
    // An empty result means the name is allowed; otherwise it is the message for the user, and
    // neither the list nor the page is changed.
    const std::string problem = editedTargetProblem(name);
    if (!problem.empty()) {
        st_.message(problem, " Quendel", MsgIcon::Information);
        return;
    }
    // The row and the list item are changed together, so that sorting, searching and inserting a
    // jump all use the new name; list column 1 shows col2.
    rows_[size_t(r)].col2 = name;
    lview_->topLevelItem(r)->setText(1, toQ(name));
    QPlainTextEdit* e = w_->pageMemo(page);
    if (!e) return;
    // Through the editor, so that the change is one undo step of that page.
    const QTextCursor found = e->document()->find(editorText("<target>" + old + "</target>"), 0);
    if (found.isNull()) {
        st_.message("Old target wasn't found!", " Quendel", MsgIcon::Information);
        return;
    }
    QTextCursor c = found;
    // The cursor returned by find() has the old tag selected, so inserting replaces it. Only the
    // first match in the page is changed.
    c.insertText(editorText("<target>" + name + "</target>"));
}

} // namespace korvid::quendel
