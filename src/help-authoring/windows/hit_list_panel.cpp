// The hit list's panel at the bottom of the main window: heading, close button, rows and the
// Hide/Refresh pop-up.
#include "help-authoring/windows/hit_list_panel.hpp"

#include "help-authoring/windows/window_text.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvid::quendel {

namespace {

// Draws a HitList in the lower pane of a splitter and turns the user's gestures into calls on that
// list. The list holds the state: its changed hook rebuilds heading, rows, current row, visibility
// and height from the list's fields. Keys, clicks, the pop-up and the splitter handle go the other
// way, storing the selected row or calling hide, refresh, goToSelected and splitMoved. The widgets
// keep references to the list and the hook keeps pointers to the widgets, so the list must outlive
// the panel and the hook must not run after the widgets are gone.
class HitView : public QTreeWidget {
  public:
    HitView(HitList& l, QWidget* parent) : QTreeWidget(parent), list_(l) {}

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        const auto mods = e->modifiers();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
            // With no current row the index is invalid and row() gives -1, so goToSelected can
            // meet a selection of -1.
            list_.selected = currentIndex().row();
            list_.goToSelected();
        } else if (e->key() == Qt::Key_Escape) {
            list_.hide();
        } else if (e->key() == Qt::Key_F1 && (mods & Qt::AltModifier) &&
                   !(mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
            // The hook may be unset, hence the test; the key is used up either way.
            if (list_.focusEditor) list_.focusEditor();
        } else {
            QTreeWidget::keyPressEvent(e);
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QTreeWidget::resizeEvent(e);
        // Columns: 60 % and 10 % each of the width less two scroll-bar widths.
        const int w = viewport()->width() - 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // One share of 60 % and four of 10 % fill the width: a viewport of 534 with 17-pixel
        // scroll bars leaves w = 500, so 300 and four times 50.
        setColumnWidth(0, w * 60 / 100);
        for (int c = 1; c < 5; ++c) setColumnWidth(c, w / 10);
    }

  private:
    HitList& list_;
};

// A subclass because QLabel has no double-click signal to connect to.
class HeadingLabel : public QLabel {
  public:
    HeadingLabel(HitList& l, QWidget* parent) : QLabel(parent), list_(l) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { list_.hide(); }

  private:
    HitList& list_;
};

} // namespace

QWidget* makeHitListPanel(HitList& list, QWidget* top, QWidget* parent) {
    auto* split = new QSplitter(Qt::Vertical, parent);
    split->setObjectName("split");
    split->setHandleWidth(13);
    // Dragging cannot shrink a pane to nothing, so the panel disappears through setVisible in the
    // changed hook and not through the handle.
    split->setChildrenCollapsible(false);
    split->addWidget(top);
    auto* panel = new QWidget(split);
    split->addWidget(panel);
    // Extra window height goes to the top widget, and the panel keeps the height the list asks
    // for.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    panel->setMinimumHeight(25);
    panel->setObjectName("PanelBottom");
    auto* lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* heading = new HeadingLabel(list, panel);
    heading->setObjectName("PanelLookingFor");
    heading->setFixedHeight(22);
    heading->setToolTip(" Double-click to hide list ");
    auto* hl = new QHBoxLayout(heading);
    hl->setContentsMargins(0, 2, 2, 2);
    hl->addStretch();
    auto* close = new QToolButton(heading);
    close->setObjectName("SButCloseList");
    close->setText("Close");
    close->setAutoRaise(true);
    close->setFixedSize(57, 18);
    close->setToolTip(" Hide list ");
    hl->addWidget(close);
    hl->addStretch();
    lay->addWidget(heading);
    auto* view = new HitView(list, panel);
    view->setObjectName("lview");
    view->setRootIsDecorated(false);
    view->setHeaderLabels({"Page Header", "Page", "Line", "Start", "Length"});
    view->setColumnWidth(0, 200);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows must stay in the order of list.rows, because a view row number is used directly as
    // list.selected.
    view->setSortingEnabled(false);
    lay->addWidget(view);

    auto* popup = new QMenu(panel);
    QAction* hideA = popup->addAction("Hi&de List");
    QAction* refreshA = popup->addAction("&Refresh");
    // Heading and rows share one pop-up. Each connection captures its own widget, since the
    // requested point is in that widget's coordinates.
    for (QWidget* w : {static_cast<QWidget*>(heading), static_cast<QWidget*>(view)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(w, &QWidget::customContextMenuRequested, panel,
                         [popup, w](const QPoint& at) { popup->popup(w->mapToGlobal(at)); });
    }
    QObject::connect(hideA, &QAction::triggered, panel, [&list] { list.hide(); });
    QObject::connect(refreshA, &QAction::triggered, panel, [&list] { list.refresh(); });
    QObject::connect(close, &QToolButton::clicked, panel, [&list] { list.hide(); });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, panel, [&list, view] {
        list.selected = view->currentIndex().row();
        list.goToSelected();
    });

    QObject::connect(split, &QSplitter::splitterMoved, panel,
                     [&list, split] { list.splitMoved(split->sizes().value(1)); });

    // The user's row choice is the list's; refilling the rows must not overwrite it.
    auto filling = std::make_shared<bool>(false);
    // The flag is shared by pointer because this handler and the changed hook both live on after
    // the function returns. Without it, clearing the rows could store -1 in list.selected before
    // the hook reads it to restore the row.
    QObject::connect(view, &QTreeWidget::currentItemChanged, panel, [&list, view, filling] {
        if (!*filling) list.selected = view->currentIndex().row();
    });

    list.changed = [&list, split, panel, heading, view, filling] {
        heading->setText(toQ(list.heading));
        *filling = true;
        view->clear();
        for (const HitRow& r : list.rows)
            view->addTopLevelItem(new QTreeWidgetItem(
                QStringList{toQ(r.caption), QString::number(r.page), QString::number(r.line),
                            QString::number(r.start), QString::number(r.length)}));
        // A selection outside the rows, such as -1 or one left from a longer list, leaves no row
        // current and is not corrected here.
        if (list.selected >= 0 && list.selected < view->topLevelItemCount())
            view->setCurrentItem(view->topLevelItem(list.selected));
        *filling = false;
        panel->setVisible(list.shown);
        if (list.shown) {
            const QList<int> sizes = split->sizes();
            const int whole = sizes.value(0) + sizes.value(1);
            // The panel gets its height at the top widget's cost: sizes 400 and 100 with
            // panelHeight 150 become 350 and 150. A splitter no higher than panelHeight, as before
            // its first layout, is left as it is.
            if (sizes.value(1) != list.panelHeight && whole > list.panelHeight)
                split->setSizes({whole - list.panelHeight, list.panelHeight});
        }
    };
    list.changed();
    return split;
}

} // namespace korvid::quendel
