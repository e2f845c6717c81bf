// The Bitmap Information List and the bitmap viewer.
#include "help-authoring/windows/bitmap_windows.hpp"

#include "help-authoring/build/bitmap_reports.hpp"
#include "help-authoring/build/help_file_utilities.hpp"
#include "help-authoring/build/occurrence_lists.hpp"
#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/program_state.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/insert_image_dialog.hpp"
#include "help-authoring/windows/link_dialogs_windows.hpp"
#include "help-authoring/windows/page_host.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvid::quendel {

namespace {

// Reads just the digits, so a thousands separator does no harm: "1,234" gives 1234, and text
// without digits gives 0.
uint64_t digitsOf(const QString& s) {
    uint64_t v = 0;
    for (QChar c : s)
        if (c.isDigit()) v = v * 10 + uint64_t(c.digitValue());
    return v;
}

} // namespace

int compareBitmapItems(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column,
                       bool ascending) {
    int r = 0;
    // Names and the Exists texts compare without regard to letter case; the size and colour
    // columns below compare as numbers, so 90 comes before 1,234. Any other column leaves r at 0.
    if (column == 0 || column == 2) {
        r = QString::compare(a.text(column), b.text(column), Qt::CaseInsensitive);
        r = r < 0 ? -1 : r > 0 ? 1 : 0;
    } else if (column == 1 || column == 3) {
        const uint64_t x = digitsOf(a.text(column)), y = digitsOf(b.text(column));
        r = x > y ? 1 : x < y ? -1 : 0;
    }
    // Equal rows give 0 in both directions, which lets the stable sort in columnClick keep their
    // order.
    return ascending ? r : -r;
}

BitmapViewer::BitmapViewer(ProgramState& st, QWidget* parent, Opener from)
    : QDialog(parent), openedFrom(from), st_(st) {
    setObjectName("form22");
    setWindowTitle("Show bitmap");
    // An accepted close deletes the viewer, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    st_.event("Form22 - 'Show Bitmap' is being created");
    auto* scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    image_ = new QLabel;
    image_->setObjectName("Image1");
    // The scroll area takes ownership of the label, which was made without a parent.
    scroll->setWidget(image_);
    auto* bar = new QStatusBar(this);
    bar->showMessage(" Hit Esc to close. Right-click to toggle window size.");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll, 1);
    lay->addWidget(bar);
    resize(400, 227);
    // A mouse press goes to the widget under the pointer, so the filter sits on each of these for
    // the right-click toggle to work all over the window.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(image_),
                       static_cast<QWidget*>(bar), scroll->viewport()})
        w->installEventFilter(this);
}

BitmapViewer::~BitmapViewer() { st_.event("Destroying Form22 - 'Show Bitmap' window"); }

bool BitmapViewer::load(const std::string& path) {
    QImage img(pathQ(path));
    // On failure the label has not been touched yet, so an earlier picture stays in it.
    if (img.isNull()) {
        st_.currentRoutine = "TForm22.load";
        st_.globalErrorHandler("Cannot load the picture " + path);
        return false;
    }
    image_->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget by default, so the label has to take the
    // picture's size itself; a picture larger than the window then gets scroll bars.
    image_->resize(img.size());
    return true;
}

namespace {

// A place the viewer kept in a section; false when none was kept.
bool keptPlace(const IniFile& ini, const std::string& section, QRect& r) {
    const int t = int(ini.readInteger(section, "top", 0)),
              l = int(ini.readInteger(section, "left", 0)),
              h = int(ini.readInteger(section, "height", 0)),
              w = int(ini.readInteger(section, "width", 0));
    r = QRect(l, t, w, h);
    // One value other than 0 is enough. A place with all four at 0 counts as not kept, the same as
    // missing entries.
    return t || l || h || w;
}

} // namespace

void BitmapViewer::restoreListPosition(const QWidget* list) {
    QRect r;
    if (keptPlace(st_.ini, "form22", r)) return setGeometry(r);
    if (!list) return;
    // Takes the space to the right of the list: one 560 wide at x 0 on a screen of 1920 gives left
    // 564 and width 1354. With no kept place and no list the geometry stays as it is.
    setGeometry(list->x() + list->width() + 4, list->y(), st_.screenWidth - list->width() - 6,
                list->height());
}

void BitmapViewer::restorePosition() {
    QRect r;
    if (keptPlace(st_.ini, "form22a", r)) return setGeometry(r);
    // Without a kept place the viewer gets half the screen width, centred, a sixth of the way
    // down. The height is half of what the present height leaves: 1920 by 1080 with a height of
    // 227 gives left 480, top 180, width 960 and height 426.
    const int width = st_.screenWidth / 2;
    const int left = (st_.screenWidth - width) / 2;
    const int top = st_.screenHeight / 6;
    const int height = (st_.screenHeight - this->height()) / 2;
    setGeometry(left, top, width, height);
}

void BitmapViewer::toggleSize() {
    if (isMaximized()) {
        showNormal();
        // A place written to the ini wins over the one the window had before it was maximized.
        if (openedFrom == FromList)
            restoreListPosition(listWindow);
        else
            restorePosition();
    } else
        showMaximized();
}

void BitmapViewer::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        showNormal();
        restoreListPosition(listWindow);
        if (listWindow && listWindow->isVisible()) listWindow->activateWindow();
        return;
    case Qt::Key_Escape:
        // Goes through close() so that closeEvent can store the place.
        close();
        return;
    case Qt::Key_F1:
        // F1 ends here: the event stays accepted and does not go on to the parent.
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool BitmapViewer::eventFilter(QObject* o, QEvent* e) {
    // The type is tested before the cast, because only then is e known to be a mouse event.
    // Returning true keeps the press from the widget it was meant for.
    if (e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        toggleSize();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void BitmapViewer::closeEvent(QCloseEvent* e) {
    // Hidden before QDialog::closeEvent runs, since that rejects a dialog still visible and would
    // replace the Accepted result set below.
    hide();
    // A maximized viewer stores nothing, so the last normal place survives. The section depends on
    // the opener and must match the one restoreListPosition or restorePosition reads.
    if (!isMaximized()) {
        const std::string s = openedFrom == FromList ? "form22" : "form22a";
        st_.ini.writeBool(s, "maximized", false);
        st_.ini.writeInteger(s, "top", geometry().y());
        st_.ini.writeInteger(s, "left", geometry().x());
        st_.ini.writeInteger(s, "height", height());
        st_.ini.writeInteger(s, "width", width());
    }
    setResult(QDialog::Accepted);
    QDialog::closeEvent(e);
}

BitmapList::BitmapList(ProgramState& st, PageHost* w) : QDialog(w->hostWindow()), st_(st), w_(w) {
    setObjectName("form21");
    setWindowTitle("Bitmap Information List");
    st_.event("Form21 - 'Bitmap Information List' is being created");
    // The tool bar in two rows of four, so that every button shows at the designed width.
    auto* bar = new QWidget(this);
    bar->setObjectName("ToolBar1");
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    QToolBar* row = nullptr;
    int inRow = 0;
    auto* menu = new QMenu(this);
    menu->setObjectName("popup");
    struct Action {
        const char* name;
        const char* button;
        const char* hint;
        const char* item;
        const char* key;
        void (BitmapList::*run)();
    };
    const Action actions[] = {
        {"tbHelp", "Help", " Explain this stuff (F1) ", nullptr, "F1", nullptr},
        {"tbShow", "Show", " Show selected bitmap (F3, Enter, Space, Double-click) ", "&Show", "F3",
         &BitmapList::show_},
        {"tbEdit", "Edit", " Open selected bitmap in your bitmap editor (F4) ", "&Edit", "F4",
         &BitmapList::edit},
        {"tbRefresh", "Refresh", " Refresh bitmap list (F5) ", "&Refresh", "F5", nullptr},
        {"tbFindInEditor", "Find in editor",
         " List all occurrences of selected bitmap in editor (F6)  ", "&Find In Editor", "F6",
         &BitmapList::findInEditor},
        {"tbInsertInEditor", "Insert in editor",
         " Insert bitmap code in the editor's present page (F7) ", "Insert In E&ditor...", "F7",
         &BitmapList::insertInEditor},
        {"tbCopyName", "Copy name", " Copy file name of selected bitmap (F8) ", "&Copy Name", "F8",
         &BitmapList::copyName},
        {"tbCopyPath", "Copy path", " Copy full file path of selected bitmap (F9) ", "Copy P&ath",
         "F9", &BitmapList::copyPath}};
    for (const Action& a : actions) {
        // `a` is captured by value because the array ends with the constructor while the handlers
        // live on. Help and Refresh have a null `run`, so they are caught by name first and work
        // without a selected row.
        auto run = [this, a] {
            if (QString(a.name) == "tbHelp") return openProgramHelp(st_, 9, false);
            if (QString(a.name) == "tbRefresh") {
                st_.event("Refreshing bitmap list");
                status_->setText(" Refreshing bitmap list...");
                return listBitmaps();
            }
            // The row actions need a selected row.
            if (!lview_->currentItem()) return;
            (this->*a.run)();
        };
        if (!row || inRow == 4) {
            row = new QToolBar(bar);
            rows->addWidget(row);
            inRow = 0;
        }
        ++inRow;
        QAction* t = row->addAction(a.button);
        t->setToolTip(a.hint);
        if (QWidget* b = row->widgetForAction(t)) b->setObjectName(a.name);
        connect(t, &QAction::triggered, this, run);
        // The shortcut sits on an action of its own, and the button and menu actions carry none:
        // Qt treats one key on several active actions as ambiguous and triggers neither.
        QAction* key = new QAction(this);
        key->setShortcut(QKeySequence(a.key));
        connect(key, &QAction::triggered, this, run);
        addAction(key);
        if (a.item) {
            QAction* m = menu->addAction(a.item);
            connect(m, &QAction::triggered, this, run);
        }
    }
    menu->addSeparator();
    QAction* exit = menu->addAction("E&xit");
    exit->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(exit, &QAction::triggered, this, [this] { exitClicked(); });
    // Added to the dialog as well, so that Escape works while the menu is closed.
    addAction(exit);
    path_ = new QLabel(this);
    path_->setObjectName("STextHelpProjectPath");
    path_->setToolTip(" Help project folder ");
    lview_ = new QTreeWidget(this);
    lview_->setObjectName("lview");
    lview_->setRootIsDecorated(false);
    lview_->setHeaderLabels({"File name", "Size (kb)", "Exists", "Colors"});
    lview_->setContextMenuPolicy(Qt::CustomContextMenu);
    lview_->installEventFilter(this);
    connect(lview_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(lview_->viewport()->mapToGlobal(at)); });
    connect(lview_->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { columnClick(c); });
    connect(lview_, &QTreeWidget::itemDoubleClicked, this, [this] { show_(); });
    status_ = new QLabel(this);
    status_->setObjectName("statusText");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bar);
    lay->addWidget(path_);
    lay->addWidget(lview_, 1);
    lay->addWidget(status_);
    const IniFile& ini = st_.ini;
    resize(int(ini.readInteger("form21", "width", 560)),
           int(ini.readInteger("form21", "height", 400)));
    placeOnScreen(this, st_, int(ini.readInteger("form21", "left", 50)),
                  int(ini.readInteger("form21", "top", 50)));
    if (ini.readBool("form21", "maximized", false)) setWindowState(Qt::WindowMaximized);
    const int widths[4] = {300, 100, 50, 70};
    for (int c = 0; c < 4; ++c)
        lview_->setColumnWidth(
            c, int(ini.readInteger("form21", "col" + std::to_string(c) + "width", widths[c])));
    sortColumn_ = int(ini.readInteger("form21", "lviewLastSortedColumn", 0));
    ascending_ = ini.readBool("form21", "lviewAscending", true);
    QPalette p = lview_->palette();
    lview_->setFont(
        QFont(toQ(st_.programOptions.editorFontName), st_.programOptions.editorFontSize));
    lview_->setPalette(p);
    st_.processMessages();
    // Comes last because it fills path_, lview_ and status_ and sorts by the column and direction
    // read above.
    listBitmaps();
}

BitmapList::~BitmapList() {
    st_.event("Destroying Form21 - 'Bitmap information list' window");
    // Closing the viewer lets its closeEvent store the place before it is destroyed as a child of
    // the list.
    if (form22_) form22_->close();
}

void BitmapList::listBitmaps() {
    st_.event("Bitmap information list - reading qdz file");
    lview_->clear();
    st_.processMessages();
    // The names come from the saved file, so page changes not yet saved do not show. The list has
    // been cleared by now, and each early return below leaves it empty.
    const std::string file = st_.project.saveName;
    if (!fileExists(file)) {
        st_.message("No project file found. Open (or save) a project and try again.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    std::string text;
    if (!readWholeFile(file, text)) {
        st_.event("Project file not found.");
        st_.message("Project file not found.", " Quendel", MsgIcon::Information);
        return;
    }
    const std::string folder = addTrailingBackslash(folderOf(file));
    path_->setText(pathQ(" " + folder));
    std::vector<std::string> names = scanBitmapNames(text, true);
    if (!st_.project.options.logoPath.empty()) addSortedName(names, st_.project.options.logoPath);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return trim(n).empty(); }),
                names.end());
    if (names.empty()) {
        st_.event("No bitmaps names found in the project file.");
        st_.message("No bitmaps names found in the project file.", " Quendel",
                    MsgIcon::Information);
        return;
    }
    st_.event("Checking and listing all bitmaps files...");
    int missing = 0;
    long long total = 0;
    for (const std::string& name : names) {
        // The folder is the system's, the name a project text.
        const std::string path = pathNoCase(folder, utf8FromText(trim(name)));
        QStringList row{toQ(trim(name))};
        if (fileExists(path)) {
            // The size counts toward the total even when the picture cannot be read; such a file
            // is listed as "Error" and not counted as missing.
            const std::string size = fileSizeInKb(path);
            total += digitsToInt(size);
            QImage img(pathQ(path));
            if (img.isNull())
                row << toQ(size) << "Error"
                    << "0";
            else
                row << toQ(size) << "Yes" << toQ(ColorDepth(st_, &img, path));
        } else {
            ++missing;
            row << "0"
                << "-No-"
                << "0";
        }
        auto* it = new QTreeWidgetItem(row);
        it->setTextAlignment(1, Qt::AlignRight);
        it->setTextAlignment(2, Qt::AlignCenter);
        it->setTextAlignment(3, Qt::AlignRight);
        lview_->addTopLevelItem(it);
    }
    // columnClick turns the direction round when given the current column, so it is turned here
    // first: true becomes false and then true again, and a refresh keeps the order.
    ascending_ = !ascending_;
    columnClick(sortColumn_);
    std::string s = " Found " + std::to_string(lview_->topLevelItemCount()) +
                    " bitmaps (accumulated size: " +
                    groupThousands(uint64_t(total), localeThousandsSeparator()) + " kb)";
    if (missing == 1) s += ". NOTE: 1 bitmap not found!";
    if (missing > 1) s += ". NOTE: " + std::to_string(missing) + " bitmaps not found!";
    status_->setText(messageQ(s));
    st_.event("Finished checking and listing bitmap files.");
}

void BitmapList::columnClick(int column) {
    // Returns before the sort state changes, so a click on the header of an empty list has no
    // later effect.
    if (lview_->topLevelItemCount() == 0) return;
    // A second click on the same column reverses the order; a new column takes over the present
    // direction.
    if (column == sortColumn_)
        ascending_ = !ascending_;
    else
        sortColumn_ = column;
    // takeTopLevelItem hands the items over without deleting them, so they belong to this list
    // until addTopLevelItems gives them back to the tree.
    QList<QTreeWidgetItem*> items;
    while (lview_->topLevelItemCount() > 0) items << lview_->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compareBitmapItems(*a, *b, sortColumn_, ascending_) < 0;
    });
    lview_->addTopLevelItems(items);
}

std::string BitmapList::selectedName() const {
    return lview_->currentItem() ? fromQ(lview_->currentItem()->text(0)) : std::string();
}

void BitmapList::show_() {
    // The folder is taken from the label, so it is the one the rows were read from; trimmed()
    // drops the blank listBitmaps puts in front.
    const std::string path =
        pathNoCase(fromPathQ(path_->text().trimmed()), utf8FromText(selectedName()));
    if (!fileExists(path)) {
        st_.message(path + " doesn't seem to exists!", " Quendel", MsgIcon::Information);
        return;
    }
    // Placed only when it is created, so a viewer the user has moved stays where it is for the
    // next bitmap.
    if (!form22_) {
        form22_ = new BitmapViewer(st_, this, BitmapViewer::FromList);
        form22_->listWindow = this;
        form22_->restoreListPosition(this);
    }
    st_.event("Form21 - Showing " + path + " in form22.");
    form22_->openedFrom = BitmapViewer::FromList;
    if (!form22_->load(path)) return;
    form22_->setWindowTitle(toQ(selectedName()));
    // Changing a window flag hides the window in Qt, so show() has to come after it.
    form22_->setWindowFlag(Qt::WindowStaysOnTopHint);
    form22_->show();
    form22_->raise();
}

void BitmapList::edit() {
    const std::string folder = folderOf(st_.project.saveName);
    // An empty folder ends the command without a message.
    if (folder.empty()) return;
    const std::string path = pathNoCase(addTrailingBackslash(folder), utf8FromText(selectedName()));
    if (fileExists(path)) {
        st_.event("Form21 - Trying to open " + path + " in graphics editor.");
        w_->openInBitmapEditor(path);
    } else
        st_.message(path + " doesn't seem to exists!", " Quendel", MsgIcon::Information);
}

void BitmapList::findInEditor() {
    hide();
    // The blank in front limits the hits to names that follow a blank, as in "{bmc logo.bmp}".
    const std::string word = " " + selectedName();
    w_->hitList().words.lastOccurrenceText = word;
    w_->hitList().heading = "x occurrences of '" + word + "' found:";
    w_->pullEditors();
    w_->hitList().refresh();
    done(QDialog::Accepted);
}

void BitmapList::insertInEditor() {
    const std::string folder = fromPathQ(path_->text().trimmed());
    // listBitmaps wrote the folder with its trailing backslash, so the name can be appended
    // directly.
    const std::string name = selectedName(), path = folder + utf8FromText(name);
    st_.event("Inserting " + path + " in editor (opening form3 - Insert Image).");
    // The viewer is set to stay on top and could cover the dialog opened next.
    if (form22_) form22_->close();
    hide();
    InsertImageDialog* d = insertImageDialog(*w_, st_);
    d->prepare(folderOf(path), path, st_.project.options.backText);
    st_.event("Closing form3 - Insert Image.");
    linkDialogRunner()(*d);
    st_.event("Closing form21 - Bitmap Information List.");
    done(QDialog::Accepted);
}

void BitmapList::copyName() {
    QApplication::clipboard()->setText(toQ(selectedName()));
    status_->setText(" Bitmap name copied...");
}

void BitmapList::copyPath() {
    QApplication::clipboard()->setText(path_->text().trimmed() + toQ(selectedName()));
    status_->setText(" Bitmap path copied...");
}

void BitmapList::exitClicked() {
    // Leaving takes two steps while the viewer is showing: the first closes the viewer, the next
    // ends the list.
    if (form22_ && form22_->isVisible())
        form22_->close();
    else
        done(QDialog::Accepted);
}

void BitmapList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return exitClicked();
    QDialog::keyPressEvent(e);
}

bool BitmapList::eventFilter(QObject* o, QEvent* e) {
    if (o == lview_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (form22_) form22_->showMaximized();
            return true;
        }
        if (k->key() == Qt::Key_Space) {
            // Space needs a current row; without one the key is still used up here and the tree
            // does not see it.
            if (lview_->currentItem()) show_();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void BitmapList::done(int r) {
    IniFile& ini = st_.ini;
    // When maximized only the flag is written, so the earlier normal size and place stay for the
    // next opening. Column widths and sort state are written either way, for the constructor to
    // read.
    if (isMaximized())
        ini.writeBool("form21", "maximized", true);
    else {
        ini.writeBool("form21", "maximized", false);
        ini.writeInteger("form21", "top", geometry().y());
        ini.writeInteger("form21", "left", geometry().x());
        ini.writeInteger("form21", "height", height());
        ini.writeInteger("form21", "width", width());
    }
    for (int c = 0; c < 4; ++c)
        ini.writeInteger("form21", "col" + std::to_string(c) + "width", lview_->columnWidth(c));
    ini.writeInteger("form21", "lviewwidth", lview_->width());
    ini.writeInteger("form21", "lviewLastSortedColumn", sortColumn_);
    ini.writeBool("form21", "lviewAscending", ascending_);
    // The result is Accepted whatever r says, so callers cannot tell from it how the list was
    // ended.
    QDialog::done(QDialog::Accepted);
    (void)r;
}

} // namespace korvid::quendel
