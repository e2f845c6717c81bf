// The Header Editor and the page constant names.
#include "help-authoring/windows/header_editor.hpp"

#include "help-authoring/project/help_text.hpp"
#include "help-authoring/project/program_help.hpp"
#include "help-authoring/project/project_reports.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/text_guard.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace korvid::quendel {

namespace {

// Edits the headers and constant names of all pages in a grid with one row for each page. load()
// fills the grid from the project, the buttons work on the grid's cells, and only okClicked()
// writes them back. The free functions turn headers into names and make equal names differ. Two
// shared fields matter throughout: loading_ silences the cellChanged handler while code fills
// cells, and changed records that something was edited.
bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Constant names take letters, digits and "_" only; header cells take anything.
class CellEditors : public QStyledItemDelegate {
  public:
    // `keys` sees the cell editor's keys first; true when it used the key up.
    CellEditors(QObject* parent, std::function<bool(QKeyEvent*)> keys)
        : QStyledItemDelegate(parent), keys_(std::move(keys)) {}
    // Column 3 holds the constant names. The validator belongs to the cell editor and goes with
    // it.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && i.column() == 3)
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9_]*"), e));
        return w;
    }

  protected:
    // While a cell is being edited the keys reach its editor, not the grid, so the grid's own
    // event filter does not see them. This hook gives Ctrl+Tab and Escape the same meaning in both
    // places.
    bool eventFilter(QObject* editor, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && keys_(static_cast<QKeyEvent*>(e))) return true;
        return QStyledItemDelegate::eventFilter(editor, e);
    }

  private:
    std::function<bool(QKeyEvent*)> keys_;
};

} // namespace

// Separators become spaces, each letter after a space is raised, and then all but ASCII letters
// and digits goes. "set-up (main) page" becomes "set up main) page", then "Set Up Main) Page",
// then "SetUpMainPage".
std::string headerToConstantName(const std::string& header) {
    std::string s;
    for (char c : header)
        if (c != '(' && c != '[') s += c;
    for (char& c : s)
        if (c == '-' || c == '#' || c == '.' || c == ',' || c == '/') c = ' ';
    // A single character is left in its own case.
    if (s.size() > 1) {
        auto up = [](char& c) {
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        };
        up(s[0]);
        for (size_t i = 1; i < s.size(); ++i)
            if (s[i - 1] == ' ') up(s[i]);
    }
    std::string out;
    // Bytes outside ASCII, such as those of accented letters, are dropped too.
    for (char c : s)
        if (isAsciiAlnum(c)) out += c;
    return out;
}

// An empty header gives an empty name, which the callers take as "leave the cell alone". `row` is
// counted from 1.
std::string suggestConstantName(const std::string& header, int maxLength, int row) {
    if (header.empty()) return "";
    std::string s = headerToConstantName(header);
    if (int(s.size()) > maxLength)
        for (int p = int(s.size()); p >= 6; --p) {
            if (s[size_t(p - 1)] >= 'A' && s[size_t(p - 1)] <= 'Z') {
                s.resize(size_t(p - 1));
                if (int(s.size()) < maxLength + 5) break;
            }
        }
    // A header of signs only, such as "?" in row 3, leaves nothing, and the name becomes
    // "SomePage3".
    if (s.size() < 2) s = "SomePage" + std::to_string(row);
    return s;
}

// Counts the repeats, not the groups: three equal names give 2. Empty names are skipped, and case
// matters.
int countDuplicates(const std::vector<std::string>& names) {
    std::vector<std::string> seen;
    int dups = 0;
    for (const auto& n : names) {
        if (n.empty()) continue;
        bool found = false;
        for (const auto& s : seen) found = found || s == n;
        if (found) ++dups;
        seen.push_back(n);
    }
    return dups;
}

// Changes the earlier name of an equal pair and leaves the later one. Returns whether any name was
// changed.
bool fixDuplicates(std::vector<std::string>& names, const std::vector<std::string>& headers) {
    bool anyChange = false;
    const size_t n = names.size();
    bool restart = true;
    // One name or none has no pair to compare.
    while (restart && n >= 2) {
        restart = false;
        const std::vector<std::string> snap = names;
        for (size_t a = 0; a + 1 < n && !restart; ++a)
            for (size_t c = a + 1; c < n && !restart; ++c) {
                if (names[a].empty() || snap[c].empty() || names[a] != snap[c]) continue;
                // The full name made from the page's header supplies further letters. A missing
                // header gives an empty one, so the row number is used instead.
                const std::string d = headerToConstantName(a < headers.size() ? headers[a] : "");
                const size_t L = names[a].size();
                anyChange = true;
                if (d.size() <= L)
                    names[a] += std::to_string(a + 1);
                else {
                    // One more letter of the header: "Page" from "Page options" becomes "PageO".
                    // The longer name may now equal another one, so the search starts again from
                    // the first row.
                    names[a] += d[L];
                    restart = true;
                }
            }
    }
    return anyChange;
}

// Builds the widgets, then restores size, place and settings from the "form17" section. The order
// counts: values are set before the handlers that mark a change are connected.
HeaderEditor::HeaderEditor(ProgramState& st, QWidget* parent) : QDialog(parent), st_(st) {
    setObjectName("form17");
    setWindowTitle(" Header Editor");
    st_.event("Form17 - Header Editor is being created");
    setMinimumSize(554, 378);
    auto panel = [this](const char* name) {
        auto* w = new QWidget(this);
        w->setObjectName(name);
        return w;
    };
    QWidget* panelTop = panel("PanelTop");
    auto* top = new QHBoxLayout(panelTop);
    top->setContentsMargins(0, 0, 0, 0);
    auto* maxLabel = new QLabel("Max length of page constant names:", this);
    maxLabel->setObjectName("Label1");
    top->addWidget(maxLabel);
    maxLength_ = new QSpinBox(this);
    maxLength_->setObjectName("SpinEditMaxLength");
    maxLength_->setRange(5, 99);
    maxLength_->installEventFilter(this);
    top->addWidget(maxLength_);
    auto* prefixLabel = new QLabel("Prefix:", this);
    prefixLabel->setObjectName("LabelPrefix");
    top->addWidget(prefixLabel);
    prefix_ = new QLineEdit(this);
    prefix_->setObjectName("EditPrefix");
    top->addWidget(prefix_);
    auto* write = new QPushButton("&Write", this);
    write->setObjectName("ButWritePageConstants");
    write->setToolTip(" Write page constant name to file ");
    auto* copy = new QPushButton("Co&py", this);
    copy->setObjectName("ButCopyPageConstantName");
    copy->setToolTip(" Copy page constant name to clipboard ");
    top->addWidget(write);
    top->addWidget(copy);
    top->addStretch();
    sGrid_ = new QTableWidget(0, 4, this);
    sGrid_->setObjectName("sGrid");
    sGrid_->setHorizontalHeaderLabels(
        {"Page #", "Page header", "Contents header", "Page constant name"});
    sGrid_->verticalHeader()->hide();
    // Cell editors share gridKey() with the grid, which is also watched by eventFilter().
    sGrid_->setItemDelegate(new CellEditors(sGrid_, [this](QKeyEvent* k) { return gridKey(k); }));
    sGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sGrid_->setContextMenuPolicy(Qt::PreventContextMenu);
    sGrid_->installEventFilter(this);
    connect(sGrid_, &QTableWidget::cellChanged, this, [this](int, int c) {
        // Cells filled by code are not edits, and column 0 is only the page number.
        if (loading_ || c < 1) return;
        changed = 1;
        static const char* what[4] = {"", "Page header", "Contents header", "Page constant name"};
        st_.event(std::string("(Header Editor) ") + what[c] + " edited - or just selected");
    });
    QWidget* panelRight = panel("PanelRight");
    auto* right = new QVBoxLayout(panelRight);
    right->setContentsMargins(0, 0, 0, 0);
    auto button = [this, right](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(name);
        if (hint) b->setToolTip(QString::fromLatin1(hint));
        right->addWidget(b);
        return b;
    };
    auto* suggest = button("butSuggestPageConstantName", "&Suggest",
                           " Suggest constant names for the selected page ");
    auto* all = button("butSuggestConstantNamesForAll", "Suggest &all",
                       " Suggest constant names for the ALL pages ");
    auto* dups = button("butCheckForDuplicates", "&Duplicates?", " Check for duplicates ");
    auto* fix = button("butFixDuplicates", "&Fix dubs", " Try to fix duplicates ");
    language_ = new QComboBox(this);
    language_->setObjectName("ComboBoxProgLanguage");
    language_->addItems({"Delphi", "C++", "C", "Visual Basic"});
    language_->setToolTip(" Select programming language ");
    right->addWidget(language_);
    right->addStretch();
    auto* cancel = button("ButCancel", "&Cancel", " Discard changes and close ");
    auto* ok = button("ButOK", "&OK", " Close (Esc) ");
    ok->setDefault(true);
    ok->setMinimumSize(80, 44);
    auto* help = button("ButHelp", "&Help", nullptr);
    auto* body = new QHBoxLayout;
    QWidget* panelLeft = panel("PanelLeft");
    auto* leftCol = new QVBoxLayout(panelLeft);
    leftCol->setContentsMargins(0, 0, 0, 0);
    leftCol->addWidget(sGrid_, 1);
    // A panel with a caption: a label serves.
    auto* note = new QLabel("   An asterix (*) after a page number indicates a popup page.", this);
    note->setObjectName("PanelBottom");
    leftCol->addWidget(note);
    body->addWidget(panelLeft, 1);
    body->addWidget(panelRight);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(panelTop);
    lay->addLayout(body, 1);
    connect(write, &QPushButton::clicked, this, [this] { writeConstants(); });
    connect(copy, &QPushButton::clicked, this, [this] { copyConstants(); });
    connect(suggest, &QPushButton::clicked, this, [this] { suggestOne(); });
    connect(all, &QPushButton::clicked, this, [this] { suggestAll(); });
    connect(dups, &QPushButton::clicked, this, [this] { checkDuplicates(); });
    connect(fix, &QPushButton::clicked, this, [this] { fixDups(); });
    connect(ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        st_.event("Header Editor being closed by clicking the Cancel button");
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { openProgramHelp(st_, 35, false); });
    const IniFile& ini = st_.ini;
    // A stored size below the minimum is raised to it. The size comes before the place, because
    // the default place is centred from width() and height().
    resize(std::max(554, int(ini.readInteger("form17", "width", 500))),
           std::max(378, int(ini.readInteger("form17", "height", 315))));
    placeOnScreen(this, st_,
                  int(ini.readInteger("form17", "left", (st_.screenWidth - width()) / 2)),
                  int(ini.readInteger("form17", "top", (st_.screenHeight - height()) / 2)));
    maxLength_->setValue(int(ini.readInteger("form17", "SpinEditMaxLength", 14)));
    prefix_->setText(toQ(ini.readString("form17", "EditPrefix", "")));
    // The index is held to -1 (nothing selected) up to 3, the last of the four languages.
    language_->setCurrentIndex(
        int(std::clamp<long long>(ini.readInteger("form17", "ComboBoxProgLanguage", 0), -1, 3)));
    // Connected only after the stored values are in, so restoring them does not count as a change.
    connect(maxLength_, &QSpinBox::valueChanged, this, [this] { changed = 1; });
    connect(prefix_, &QLineEdit::textChanged, this, [this] { changed = 1; });
    connect(language_, &QComboBox::currentIndexChanged, this, [this] { changed = 1; });
    changed = 0;
    // A missing or unreadable fraction keeps the one already in fractions_, and none is taken
    // below a tenth.
    for (int i = 0; i < 3; ++i) {
        double f = 0;
        const std::string v = ini.readString("form17", "ColWidths%" + std::to_string(i + 1), "");
        try {
            f = v.empty() ? fractions_[i] : std::stod(v);
        } catch (...) {
            f = fractions_[i];
        }
        fractions_[i] = std::max(0.1, f);
    }
    layoutColumns();
}

HeaderEditor::~HeaderEditor() { st_.event("Destroying Form17 - Header Editor"); }

std::string HeaderEditor::prefix() const { return fromQ(prefix_->text()); }
int HeaderEditor::language() const { return language_->currentIndex(); }

// Row r stands for page r + 1; okClicked() relies on that order when it writes back. A project
// without pages leaves the grid as it is.
void HeaderEditor::load() {
    const HelpProject& p = st_.project;
    if (p.pages.empty()) return;
    loading_ = true;
    sGrid_->setRowCount(p.pageCount());
    for (int i = 0; i < p.pageCount(); ++i) {
        const Page& pg = p.pages[size_t(i)];
        st_.event("Getting data for Header Editor from page #" + std::to_string(i + 1));
        // The star marks a popup page. The number cell is made read-only.
        auto* number = new QTableWidgetItem(QString::number(i + 1) + (pg.popup ? "*" : ""));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        sGrid_->setItem(i, 0, number);
        sGrid_->setItem(i, 1, new QTableWidgetItem(toQ(pg.header)));
        sGrid_->setItem(i, 2, new QTableWidgetItem(toQ(pg.contentHeader)));
        sGrid_->setItem(i, 3, new QTableWidgetItem(toQ(pg.constantName)));
    }
    // Until here the cellChanged handler ignores the cells being filled; otherwise loading would
    // count as an edit.
    loading_ = false;
}

// A cell without an item gives an empty string, so the result has one entry for each row and its
// indexes match the rows.
std::vector<std::string> HeaderEditor::column(int c) const {
    std::vector<std::string> v;
    for (int r = 0; r < sGrid_->rowCount(); ++r)
        v.push_back(sGrid_->item(r, c) ? fromQ(sGrid_->item(r, c)->text()) : std::string());
    return v;
}

// The names as they stand in the grid are put into a copy of the project, so the block shows edits
// not yet confirmed while the project itself stays untouched.
std::string HeaderEditor::constantsBlock() const {
    HelpProject copy = st_.project;
    const auto names = column(3);
    for (size_t i = 0; i < names.size() && i < copy.pages.size(); ++i)
        copy.pages[i].constantName = names[i];
    return pageConstantsBlock(copy, language(), prefix());
}

// The output file's name is derived from the project's, so an unsaved project is turned away.
// Returns true only when the file was written; a failure is also shown in the status line.
bool HeaderEditor::writeConstants() {
    const std::string project = st_.project.saveName;
    if (project.empty()) {
        st_.message("Please save your project first!", " Quendel", MsgIcon::Information);
        return false;
    }
    const std::string out = pageConstantsFile(st_.project, project);
    st_.event("Writing page constant names from Header Editor to file");
    st_.event("Creating file: " + out);
    std::string error;
    if (!writeWholeFile(out, constantsBlock() + lineBreak, error)) {
        st_.currentRoutine = "procedure TForm17.ButWritePageConstantsClick(Sender: TObject);";
        st_.globalErrorHandler(error);
        st_.status(0, " " + error);
        return false;
    }
    st_.message("Page constant names written to file:" + lineBreak + out, " Quendel",
                MsgIcon::Information);
    return true;
}

// Puts the same block on the clipboard that writeConstants() puts in the file, under the same
// condition of a saved project.
bool HeaderEditor::copyConstants() {
    if (st_.project.saveName.empty()) {
        st_.message("Please save your project first!", " Quendel", MsgIcon::Information);
        return false;
    }
    st_.event("Putting page constant names from Header Editor on the clipboard");
    QApplication::clipboard()->setText(toQ(constantsBlock()));
    st_.message("Page constant names copied to clipboard.", " Quendel", MsgIcon::Information);
    return true;
}

// Works on the header as it stands in the grid, not in the project.
void HeaderEditor::suggestOne() {
    const int r = sGrid_->currentRow();
    if (r < 0) return;
    const std::string name = suggestConstantName(
        sGrid_->item(r, 1) ? fromQ(sGrid_->item(r, 1)->text()) : "", maxLength_->value(), r + 1);
    // The handler is silenced while the cell is replaced, which is why `changed` is set by hand
    // below.
    loading_ = true;
    if (!name.empty()) sGrid_->setItem(r, 3, new QTableWidgetItem(toQ(name)));
    loading_ = false;
    // Steps to the next row, so that repeated clicks work down the pages; on the last row it
    // stays.
    sGrid_->setCurrentCell(std::min(r + 1, sGrid_->rowCount() - 1), 3);
    changed = 1;
}

// Replaces the names of all pages that have a header; a page without one keeps its name. The
// current cell is set back afterwards.
void HeaderEditor::suggestAll() {
    if (sGrid_->rowCount() == 0) return;
    const int current = sGrid_->currentRow();
    loading_ = true;
    for (int r = 0; r < sGrid_->rowCount(); ++r) {
        const std::string name =
            suggestConstantName(sGrid_->item(r, 1) ? fromQ(sGrid_->item(r, 1)->text()) : "",
                                maxLength_->value(), r + 1);
        if (!name.empty()) sGrid_->setItem(r, 3, new QTableWidgetItem(toQ(name)));
    }
    loading_ = false;
    if (current >= 0) sGrid_->setCurrentCell(current, sGrid_->currentColumn());
    if (isVisible()) sGrid_->setFocus();
    changed = 1;
}

// Fewer than two names cannot repeat, and then no message appears. The count is also kept silent
// while the dialog is not shown.
void HeaderEditor::checkDuplicates() {
    std::vector<std::string> names;
    for (const auto& n : column(3))
        if (!n.empty()) names.push_back(n);
    if (names.size() < 2) return;
    const int dups = countDuplicates(names);
    if (!isVisible()) return;
    st_.message(dups == 0 ? "       There are no duplicates.       "
                          : "       There are " + std::to_string(dups) + " duplicates.       ",
                " Quendel", MsgIcon::Information);
}

void HeaderEditor::fixDups() {
    std::vector<std::string> names = column(3);
    // Column 1, the page headers, supplies the letters that tell equal names apart.
    if (fixDuplicates(names, column(1))) {
        loading_ = true;
        for (int r = 0; r < int(names.size()); ++r)
            sGrid_->setItem(r, 3, new QTableWidgetItem(toQ(names[size_t(r)])));
        loading_ = false;
        changed = 1;
    }
    // Reports what is left, whether or not anything was changed.
    checkDuplicates();
}

// The only place where the grid reaches the project. Settings are also written only here, so
// leaving by Cancel or Escape keeps the stored ones.
void HeaderEditor::okClicked() {
    st_.event("Header Editor being closed by clicking the OK button");
    if (changed == 1) {
        st_.setModified(true);
        changed = 0;
    }
    st_.event("Data from Header Editor is now being transferred to the editor pages");
    HelpProject& p = st_.project;
    const auto headers = column(1), contents = column(2), names = column(3);
    // Stops at the shorter of grid and project, so neither is read past its end.
    for (int r = 0; r < sGrid_->rowCount() && r < p.pageCount(); ++r) {
        st_.event("Data transferred to page #" + std::to_string(r + 1));
        Page& pg = p.pages[size_t(r)];
        // Cut before the comparison, so that a header equal to the page's up to the limit is not
        // taken for a change.
        const std::string h = headers[size_t(r)].substr(0, size_t(kMaxHeader));
        // An emptied header cell does not clear the page's header, whereas the two fields below
        // take an empty text.
        if (!headers[size_t(r)].empty() && h != pg.header) {
            pg.header = h;
            st_.setModified(true);
        }
        pg.contentHeader = trim(contents[size_t(r)]);
        pg.constantName = trim(names[size_t(r)]);
    }
    st_.ini.writeInteger("form17", "SpinEditMaxLength", maxLength_->value());
    st_.ini.writeString("form17", "EditPrefix", prefix());
    st_.ini.writeInteger("form17", "ComboBoxProgLanguage", language());
    st_.saveIni("TForm17.ButOKClick");
    st_.event("Now closing the Header Editor");
    accept();
}

// Shares out the grid's width less the page number column and room for two scroll bars. Before the
// viewport has a width, 400 stands in.
void HeaderEditor::layoutColumns() {
    const int w0 = fontMetrics().horizontalAdvance("Page###");
    const int avail =
        sGrid_->viewport()->width() > 0
            ? sGrid_->width() - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) - w0
            : 400;
    sGrid_->setColumnWidth(0, w0);
    // The fractions, but no column narrower than its heading: what one needs more is taken
    // from the others in their proportion.
    int width[3], need[3], spare = 0;
    double rest = 0;
    for (int i = 0; i < 3; ++i) {
        width[i] = int(std::lround(avail * fractions_[i]));
        need[i] = sGrid_->horizontalHeader()->sectionSizeHint(i + 1);
        if (width[i] < need[i])
            spare -= need[i] - width[i];
        else
            rest += width[i] - need[i];
    }
    // Widths 200, 100, 100 with needs 80, 120, 90 lack 20 and have 120 + 10 = 130 over. Each wide
    // column gives 20/130 of its surplus: 18 and 2. The result is 182, 120, 98, again 400. The
    // factor stops at 1.0, so no column falls below its heading, even if the sum then exceeds the
    // space.
    for (int i = 0; i < 3; ++i) {
        if (width[i] < need[i])
            width[i] = need[i];
        else if (spare < 0 && rest > 0)
            width[i] -= int(std::lround((width[i] - need[i]) * std::min(1.0, -spare / rest)));
        sGrid_->setColumnWidth(i + 1, width[i]);
    }
}

// Stores widths as fractions of the available space, under the keys the constructor reads, so they
// suit a window of another size. Without any space the fractions in memory are stored.
void HeaderEditor::storeColumns(IniFile& ini) const {
    const int w0 = fontMetrics().horizontalAdvance("Page###");
    const int avail = sGrid_->width() - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) - w0;
    for (int i = 0; i < 3; ++i)
        ini.writeString(
            "form17", "ColWidths%" + std::to_string(i + 1),
            std::to_string(avail > 0 ? double(sGrid_->columnWidth(i + 1)) / avail : fractions_[i]));
}

void HeaderEditor::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layoutColumns();
}

// Takes the widths as they stand, including columns dragged by the user, into fractions_, from
// which layoutColumns() works at the next resize. The space is reckoned as it is there, so that
// the fractions fit.
void HeaderEditor::hideEvent(QHideEvent* e) {
    const int w0 = fontMetrics().horizontalAdvance("Page###");
    const int avail = sGrid_->width() - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) - w0;
    if (avail > 0)
        for (int i = 0; i < 3; ++i) fractions_[i] = double(sGrid_->columnWidth(i + 1)) / avail;
    QDialog::hideEvent(e);
}

void HeaderEditor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) return openProgramHelp(st_, 35, false);
    QDialog::keyPressEvent(e);
}

void HeaderEditor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The cell editor opens on the current cell, a header cell at the first opening.
    if (sGrid_->rowCount() == 0) return;
    // Opening the cell editor is not an edit, so `changed` is put back at the end.
    const int keep = changed;
    sGrid_->setFocus();
    // With no current cell both indexes are -1; this gives row 0 and column 1, as column 0 cannot
    // be edited.
    const int r = std::max(0, sGrid_->currentRow()), c = std::max(1, sGrid_->currentColumn());
    sGrid_->setCurrentCell(r, c);
    if (QTableWidgetItem* it = sGrid_->item(r, c)) sGrid_->editItem(it);
    changed = keep;
}

// Called for the grid and for an open cell editor; true means the key is used up. Ctrl+Tab goes to
// the length box, since plain Tab moves between cells. Escape closes the whole dialog, not just
// the cell editor.
bool HeaderEditor::gridKey(QKeyEvent* k) {
    if (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ControlModifier)) {
        maxLength_->setFocus();
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        sGrid_->setFocus();
        reject();
        return true;
    }
    return false;
}

// Watches the grid and the length box. Returning true keeps a key from the widget; all other
// events go on as usual.
bool HeaderEditor::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == sGrid_) {
        if (gridKey(k)) return true;
        // Column 0 holds the page numbers: nothing typed there is taken. A shortcut's key (Ctrl+C
        // carries U+0003 on X) is not typing.
        if (sGrid_->currentColumn() == 0 &&
            (k->key() == Qt::Key_Delete || !textTyped(sGrid_, k).isEmpty()) &&
            k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return true;
    }
    // Escape leaves the dialog from the length box just as it does from the grid.
    if (o == maxLength_ || o->parent() == maxLength_) {
        if (k->key() == Qt::Key_Escape) {
            sGrid_->setFocus();
            reject();
            return true;
        }
        const int v = k->key();
        // Letters pass as well, which lets shortcuts such as Ctrl+C and Ctrl+V through; the spin
        // box does its own checking of what is typed.
        const bool alnum = (v >= Qt::Key_0 && v <= Qt::Key_9) || (v >= Qt::Key_A && v <= Qt::Key_Z);
        // Arrows and the keys that move or delete pass, as the spin edit's own keys.
        const bool editing = v == Qt::Key_Up || v == Qt::Key_Down || v == Qt::Key_Left ||
                             v == Qt::Key_Right || v == Qt::Key_Backspace || v == Qt::Key_Delete ||
                             v == Qt::Key_Home || v == Qt::Key_End || v == Qt::Key_Tab ||
                             v == Qt::Key_Backtab;
        // Enter is among the keys stopped here, so pressing it in this box does not set off the
        // default OK button.
        if (!alnum && !editing) return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvid::quendel
