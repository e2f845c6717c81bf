// The pages' tabs in as many rows as they need.
#include "help-authoring/editor/page_tabs.hpp"

#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace korvid::quendel {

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
    for (QLayoutItem* i : items_) s = s.expandedTo(even_ ? i->sizeHint() : i->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int FlowLayout::placeEven(const QRect& r, bool apply) const {
    const int n = count(), gap = std::max(0, spacing());
    if (n == 0) return 0;
    const QMargins m = contentsMargins();
    const QRect area = r.marginsRemoved(m);
    int widest = 0, height = 0;
    for (QLayoutItem* i : items_) {
        widest = std::max(widest, i->sizeHint().width());
        height = std::max(height, i->sizeHint().height());
    }
    int perRow = n;
    while (perRow > 1 && perRow * widest + (perRow - 1) * gap > area.width()) --perRow;
    const int rows = (n + perRow - 1) / perRow;
    // An equal number in each row but the last; the rows as wide as the area.
    const int columns = (n + rows - 1) / rows;
    const int w = std::max(1, (area.width() - (columns - 1) * gap) / columns);
    for (int k = 0; apply && k < n; ++k)
        items_[size_t(k)]->setGeometry(QRect(area.x() + (k % columns) * (w + gap),
                                             area.y() + (k / columns) * (height + gap), w, height));
    return m.top() + rows * height + (rows - 1) * gap + m.bottom();
}

int FlowLayout::place(const QRect& r, bool apply) const {
    if (even_) return placeEven(r, apply);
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
    while (QLayoutItem* i = flow_->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString("PageTab%1").arg(i + 1));
        b->setText(tabs_->tabText(i));
        b->setIcon(tabs_->tabIcon(i));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setChecked(i == tabs_->currentIndex());
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] {
            tabs_->setCurrentIndex(i);
            for (QToolButton* o : findChildren<QToolButton*>()) o->setChecked(o == sender());
        });
        flow_->addWidget(b);
    }
    updateGeometry();
}

} // namespace korvid::quendel
