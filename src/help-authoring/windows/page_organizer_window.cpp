// The Page Organizer window over the contents list logic.
#include "help-authoring/windows/page_organizer_window.hpp"

#include "help-authoring/project/page_organizer.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/widgetscript/script_driver.hpp"

namespace korvid::quendel {

namespace {

// Shows the project's contents list in a modal dialog where its entries are inserted, deleted,
// moved, indented, sorted and edited. The list widget is only a view of a PageOrganizer: before a
// change the dialog copies the selection and current row into that object, lets it do the work,
// then rebuilds all rows from its items. OK and going to a page are decided there too, and either
// may refuse and leave the window open. The two roles here carry an item's kind and level from
// fill to the drawer.
constexpr int kKindRole = Qt::UserRole, kLevelRole = Qt::UserRole + 1;

// Draws an item as its kind's icon indented 20 pixels per level, then its display string.
class ItemDrawer : public QStyledItemDelegate {
  public:
    ItemDrawer(int itemHeight, QObject* parent) : QStyledItemDelegate(parent), h_(itemHeight) {}
    // Paints the whole row itself and never calls the base class, so nothing of the style's own
    // item drawing appears, such as a focus frame.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& ix) const override {
        const bool sel = opt.state & QStyle::State_Selected;
        p->fillRect(opt.rect, sel ? opt.palette.highlight() : opt.palette.base());
        const int kind = ix.data(kKindRole).toInt(), level = ix.data(kLevelRole).toInt();
        // Indexed by the item's kind, 0 to 2; another kind is drawn with the first icon instead of
        // reading past the array.
        const QStyle::StandardPixmap icons[3] = {QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon,
                                                 QStyle::SP_DirIcon};
        // At level 2 the icon starts 3 + 40 = 43 pixels from the left edge and the text 20
        // further, at 63.
        const int x = opt.rect.left() + 3 + 20 * level;
        QApplication::style()
            ->standardIcon(icons[kind >= 0 && kind <= 2 ? kind : 0])
            .paint(p, QRect(x, opt.rect.top() + 1, 16, 16));
        p->setPen(sel ? opt.palette.highlightedText().color() : opt.palette.text().color());
        const QString text = ix.data(Qt::DisplayRole).toString();
        const int th = opt.fontMetrics.height();
        // drawText takes the baseline, not the top: in a row of 17 with a font height of 15 and
        // ascent of 12, it lies 1 + 12 = 13 below the row's top.
        p->drawText(x + 16 + 4,
                    opt.rect.top() + (opt.rect.height() - th) / 2 + opt.fontMetrics.ascent(), text);
    }
    // The same size for every row, whatever its text or level.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(200, h_);
    }

  private:
    int h_;
};

class OrganizerDialog : public QDialog {
  public:
    // Builds the controls first and fills them last: fill ends in updateButtons, which uses the
    // list and the four move buttons, so these must exist by then.
    OrganizerDialog(PageOrganizer& po, ProgramState& st, QWidget* parent)
        : QDialog(parent), po_(po), st_(st) {
        setWindowTitle(" Page Organizer");
        setMinimumSize(400, 482);
        auto* top = new QLabel(" Press Enter to edit a heading. Press Space (or double-click) "
                               "to go to the selected page.");
        top->setWordWrap(true);       // wider than the window's smallest width
        top->setObjectName("Panel1"); // a panel with a caption: a label serves
        lbox_ = new QListWidget;
        lbox_->setObjectName("lbox");
        lbox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lbox_->installEventFilter(this);
        // The icon is 16 pixels high and starts 1 below the row's top, so 17 is the least height
        // that holds it; a taller font makes the rows taller.
        lbox_->setItemDelegate(new ItemDrawer(std::max(17, lbox_->fontMetrics().height()), lbox_));
        const IniFile& ini = st.ini;
        const int w = int(ini.readInteger("form19", "width", 600));
        const int h = int(ini.readInteger("form19", "height", 464));
        // Stored sizes below the minimum are raised: the default of 600 by 464 opens as 600 by
        // 482.
        resize(std::max(400, w), std::max(482, h));
        placeOnScreen(this, st, int(ini.readInteger("form19", "left", (st.screenWidth - w) / 2)),
                      int(ini.readInteger("form19", "top", (st.screenHeight - h) / 2)));
        auto* panelRight = new QWidget;
        panelRight->setObjectName("PanelRight");
        auto* right = new QVBoxLayout(panelRight);
        right->setContentsMargins(0, 0, 0, 0);
        // Makes a button, connects it and adds it to the column, so the order of the calls is the
        // order on screen. Each button gets the event filter too, without which Ctrl+arrow would
        // not work while it has the focus.
        auto button = [&](const char* name, const char* caption, const char* hint,
                          void (OrganizerDialog::*f)()) {
            auto* b = new QPushButton(QString::fromLatin1(caption));
            b->setObjectName(name);
            if (hint) b->setToolTip(QString::fromLatin1(hint));
            connect(b, &QPushButton::clicked, this, f);
            b->installEventFilter(this);
            right->addWidget(b);
            return b;
        };
        button("BitButInsertHeading", "H&eading",
               " Insert new heading ABOVE selected page (Insert) ",
               &OrganizerDialog::insertHeading);
        button("BitButDeleteHeading", "&Delete", " Delete selected heading (Delete) ",
               &OrganizerDialog::deleteHeadings);
        right_ = button("BitButRight", "&Right", " Move right (Ctrl+Right) ",
                        &OrganizerDialog::moveRight);
        left_ =
            button("BitButLeft", "&Left", " Move left (Ctrl+Left) ", &OrganizerDialog::moveLeft);
        up_ = button("BitButMoveUp", "&Up", " Move up (Ctrl+Up) ", &OrganizerDialog::moveUp);
        down_ = button("BitButMoveDown", "Dow&n", " Move down (Ctrl+Down) ",
                       &OrganizerDialog::moveDown);
        button("BitButSortAlpha", "&Sort", " Sort selected pages alphabetically ",
               &OrganizerDialog::sort);
        button("BitButPreviewFrontpage", "Pre-\nview", " Preview front page (F8) ",
               &OrganizerDialog::preview);
        right->addStretch();
        button("ButCancel", "&Cancel",
               " Undo all changes and close window. \r\n Shift + click to keep window open. ",
               &OrganizerDialog::cancelClicked);
        button("ButOK", "&OK", " Keep all changes and close window ", &OrganizerDialog::okClicked);
        button("ButHelp", "&Help", nullptr, &OrganizerDialog::help);
        auto* body = new QHBoxLayout;
        body->addWidget(lbox_, 1);
        body->addWidget(panelRight);
        auto* all = new QVBoxLayout(this);
        all->addWidget(top);
        all->addLayout(body, 1);
        // A QShortcut made on the dialog works in the whole window, whichever control has the
        // focus, so these keys need no place in eventFilter.
        auto key = [&](QKeySequence k, void (OrganizerDialog::*f)()) {
            connect(new QShortcut(k, this), &QShortcut::activated, this, f);
        };
        key(QKeySequence(Qt::Key_Insert), &OrganizerDialog::insertHeading);
        key(QKeySequence(Qt::Key_Delete), &OrganizerDialog::deleteHeadings);
        key(QKeySequence(Qt::Key_F1), &OrganizerDialog::help);
        key(QKeySequence(Qt::Key_F8), &OrganizerDialog::previewKey);
        connect(lbox_, &QListWidget::itemDoubleClicked, this, [this] { goToPage(); });
        // While fill rebuilds the rows this signal must do nothing: updateButtons pulls, and would
        // overwrite the organizer's selection with that of a half-filled list.
        connect(lbox_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!filling_) updateButtons();
        });
        po_.show();
        fill();
    }

  protected:
    // The list's keys; the window sees keys before its controls, so the moves by Ctrl+arrow work
    // also while a button has the focus (a button would take the arrows to move the focus).
    bool eventFilter(QObject* o, QEvent* e) override {
        // With an empty list the keys go on to the normal handling, so no command here runs
        // without items.
        if (e->type() == QEvent::KeyPress && !po_.items().empty()) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool ctrl = k->modifiers() & Qt::ControlModifier;
            // Enter is consumed here; passed on, it could reach QDialog and click its default
            // button.
            if (o == lbox_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
                return act(&PageOrganizer::editHeader);
            if (o == lbox_ && k->key() == Qt::Key_Space) return goToPage(), true;
            if (ctrl && k->key() == Qt::Key_Right) return act(&PageOrganizer::moveRight);
            if (ctrl && k->key() == Qt::Key_Left) return act(&PageOrganizer::moveLeft);
            if (ctrl && k->key() == Qt::Key_Up) return act(&PageOrganizer::moveUp);
            if (ctrl && k->key() == Qt::Key_Down) return act(&PageOrganizer::moveDown);
        }
        return QDialog::eventFilter(o, e);
    }
    void reject() override { cancelClicked(); } // Esc is the Cancel button
    // The list takes the keys from the start, whichever button the layout put first.
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        lbox_->setFocus();
    }

  private:
    // Copies the view's state into the organizer. The flags are sized by the items, not by the
    // rows, so there is one for each item even if the two counts differ; focused becomes -1 when
    // no row is current.
    void pull() {
        po_.selected.assign(po_.items().size(), false);
        for (int i = 0; i < lbox_->count() && i < int(po_.selected.size()); ++i)
            po_.selected[size_t(i)] = lbox_->item(i)->isSelected();
        po_.focused = lbox_->currentRow();
    }
    // The way back from pull: makes the rows anew from the items, then restores the current row
    // and the selection from the organizer, since clear drops both.
    void fill() {
        filling_ = true;
        lbox_->clear();
        const auto& items = po_.items();
        for (size_t i = 0; i < items.size(); ++i) {
            auto* it = new QListWidgetItem(toQ(PageOrganizer::displayString(items[i])), lbox_);
            it->setData(kKindRole, items[i].kind);
            it->setData(kLevelRole, items[i].level);
        }
        // NoUpdate moves the current row without selecting it; the selection comes from the flags
        // alone, set below.
        if (po_.focused >= 0 && po_.focused < lbox_->count())
            lbox_->setCurrentRow(po_.focused, QItemSelectionModel::NoUpdate);
        // The flags may be fewer than the items after a change; rows without a flag stay
        // unselected.
        for (size_t i = 0; i < items.size() && i < po_.selected.size(); ++i)
            lbox_->item(int(i))->setSelected(po_.selected[i]);
        filling_ = false;
        updateButtons();
    }
    // Pulls first, because which moves are allowed depends on the selection of this moment.
    void updateButtons() {
        pull();
        const OrganizerButtons b = po_.updateButtons();
        up_->setEnabled(b.up);
        down_->setEnabled(b.down);
        right_->setEnabled(b.right);
        left_->setEnabled(b.left);
    }
    // The one path for a change: pull, run, fill. It returns true so that eventFilter can pass the
    // result on as "key handled".
    bool act(void (PageOrganizer::*f)()) {
        pull();
        (po_.*f)();
        fill();
        return true;
    }
    void insertHeading() { act(&PageOrganizer::insertHeading); }
    void deleteHeadings() { act(&PageOrganizer::deleteHeadings); }
    void moveRight() { act(&PageOrganizer::moveRight); }
    void moveLeft() { act(&PageOrganizer::moveLeft); }
    void moveUp() { act(&PageOrganizer::moveUp); }
    void moveDown() { act(&PageOrganizer::moveDown); }
    void sort() { act(&PageOrganizer::sortAlpha); }
    void preview() { po_.previewButton(); }
    // F8 calls the preview hook directly, when one is set, while the button goes through
    // previewButton.
    void previewKey() {
        if (po_.previewFrontPage) po_.previewFrontPage(st_);
    }
    void help() { po_.help(); }
    // When ok refuses, the window stays open with its list as it was.
    void okClicked() {
        pull();
        if (po_.ok()) {
            closedByOk = true;
            accept();
        }
    }
    // Going to a page ends the dialog like OK, so the changes made so far are kept.
    void goToPage() {
        pull();
        if (po_.goToPage()) {
            closedByOk = true;
            accept();
        }
    }

  public:
    // Tells OK from Cancel after exec. The dialog's result cannot, because cancelClicked also ends
    // with accept.
    bool closedByOk = false;

  private:
    // Also reached by Esc and by the close box, since QDialog turns both into reject. When cancel
    // returns false the window stays, and the list is rebuilt from the items as they are then.
    void cancelClicked() {
        pull();
        const bool shift = widgetscript::keyboardModifiers() & Qt::ShiftModifier;
        if (po_.cancel(shift))
            accept(); // the changes are undone already; the opener must not undo again
        else
            fill();
    }

    PageOrganizer& po_;
    ProgramState& st_;
    QListWidget* lbox_ = nullptr;
    QPushButton *right_ = nullptr, *left_ = nullptr, *up_ = nullptr, *down_ = nullptr;
    bool filling_ = false;
};

} // namespace

// Returns false at once for a project without pages, though the editors have been pulled by then.
// The pull comes first so that the organizer works on the text now in the editors, not on an older
// copy in the model.
bool showPageOrganizer(ProgramState& st, QWidget* parent) {
    st.pullEditors();
    if (st.project.pages.empty()) return false;
    st.event("Page Organizer is being opened");
    if (st.ui.hideHitList) st.ui.hideHitList();
    st.event("Page Organizer - step 1");
    st.event("Page Organizer - step 2");
    // Made before the dialog, which keeps a reference to it, and so destroyed after it.
    PageOrganizer po(st);
    po.open(st.programOptions.selectActivePage);
    OrganizerDialog d(po, st, parent);
    d.setObjectName("form19");
    d.exec();
    const bool ok = d.closedByOk;
    if (!ok) {
        st.event("Page Organizer closed without clicking OK button (Cancel button or X-button "
                 "in caption clicked)");
        st.event("Now cancelling changes made in Page Organizer");
    }
    // The dialog lives for this showing only: its place is kept now for the next one.
    st.ini.writeInteger("form19", "top", d.geometry().y());
    // These keys are the ones the dialog's constructor reads back.
    st.ini.writeInteger("form19", "left", d.geometry().x());
    st.ini.writeInteger("form19", "width", d.width());
    st.ini.writeInteger("form19", "height", d.height());
    if (!ok) {
        po.cancelChanges();
        st.event("Finished cancelling changes made in Page Organizer");
    }
    // Called after either ending, once the changes are kept or undone.
    st.pagesChanged();
    st.event("Page Organizer - step 11");
    st.writeEventLog();
    return ok;
}

} // namespace korvid::quendel
