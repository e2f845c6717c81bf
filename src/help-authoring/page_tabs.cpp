// The pages' tabs in as many rows as they need.
#include "help-authoring/page_tabs.hpp"

#include <QTabWidget>
#include <QToolButton>

namespace korvid::quendel {

// Shows one checkable button per page of a QTabWidget, wrapped over rows by a flow layout. The
// layout owns its items and frees them here, while takeAt hands an item over to its caller.
// rebuild makes the buttons from the tabs as they stand and must run again when tabs are added,
// removed or renamed; between rebuilds, button clicks and currentChanged carry the selection both
// ways.
FlowLayout::~FlowLayout() {
    for (QLayoutItem* i : items_) delete i;
}

QLayoutItem* FlowLayout::itemAt(int i) const {
    return i >= 0 && i < count() ? items_[size_t(i)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int i) {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* it = items_[size_t(i)];
    items_.erase(items_.begin() + i);
    return it;
}

QSize FlowLayout::minimumSize() const {
    QSize s;
    for (QLayoutItem* i : items_) s = s.expandedTo(i->minimumSize());
    return s;
}

// With 100 pixels and items 40 wide, the third would end at 120 and starts a new row. An item
// wider than the row stays at its start, because rowHeight is still 0 there. The result is the
// height used.
int FlowLayout::place(const QRect& r, bool apply) const {
    int x = r.x(), y = r.y(), rowHeight = 0;
    for (QLayoutItem* i : items_) {
        const QSize s = i->sizeHint();
        if (x + s.width() > r.right() + 1 && rowHeight > 0) {
            x = r.x();
            y += rowHeight;
            rowHeight = 0;
        }
        if (apply) i->setGeometry(QRect(QPoint(x, y), s));
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight - r.y();
}

PageTabs::PageTabs(QTabWidget* tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), flow_(new FlowLayout(this)) {
    setObjectName("PageTabs");
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        const auto buttons = findChildren<QToolButton*>();
        for (int b = 0; b < buttons.size(); ++b) buttons[b]->setChecked(b == i);
    });
}

void PageTabs::rebuild() {
    // An item does not own its widget, so both are deleted, the widget first because the item
    // leads to it. Old buttons left alive would shift the positions that the currentChanged
    // handler compares with tab indexes.
    while (QLayoutItem* i = flow_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString("PageTab%1").arg(i + 1));
        b->setText(tabs_->tabText(i));
        b->setCheckable(true);
        b->setChecked(i == tabs_->currentIndex());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] {
            tabs_->setCurrentIndex(i);
            // Clicking the button of the current page unchecks it and changes no index, so
            // currentChanged stays silent; this loop checks it again.
            for (QToolButton* o : findChildren<QToolButton*>()) o->setChecked(o == sender());
        });
        flow_->addWidget(b);
    }
    updateGeometry();
}

} // namespace korvid::quendel
