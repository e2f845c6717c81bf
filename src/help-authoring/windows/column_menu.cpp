// A pop-up menu whose items stand in columns.
#include "help-authoring/windows/column_menu.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace korvid::quendel {

namespace {
// Lays out, paints and drives a menu in columns in place of QMenu's own item placing. Painting,
// hit testing, sizing and keys all go through layout(), which works the item places out afresh
// from the current actions at each call, so nothing is cached. The highlighted item is kept in
// hover_ as an index into that list, with -1 for none. Mouse and keys both move hover_, and a
// release or Enter ends in choose().
const char* const kStartsColumn = "startsColumn";
} // namespace

void ColumnMenu::startColumn(QAction* a, bool on) { a->setProperty(kStartsColumn, on); }

// Items are placed downwards from the top margin. A column's width is known only after its last
// item, so closeColumn() widens the rectangles afterwards.
std::vector<ColumnMenu::Item> ColumnMenu::layout() const {
    std::vector<Item> items;
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int hMargin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vMargin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    int x = frame + hMargin, y = frame + vMargin, column = 0, columnWidth = 0;
    size_t columnStart = 0;
    auto closeColumn = [&] {
        for (size_t i = columnStart; i < items.size(); ++i) items[i].rect.setWidth(columnWidth);
        x += columnWidth;
    };
    for (QAction* a : actions()) {
        // A hidden action is skipped together with its mark, so the items after it stay in the
        // current column.
        if (!a->isVisible()) continue;
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, a);
        const QSize text(fontMetrics().horizontalAdvance(opt.text) + 8, fontMetrics().height());
        const QSize size = style()->sizeFromContents(QStyle::CT_MenuItem, &opt, text, this);
        // A mark on the first visible item opens nothing, otherwise column 0 would be empty.
        if (!items.empty() && a->property(kStartsColumn).toBool()) {
            closeColumn();
            columnStart = items.size();
            columnWidth = 0;
            y = frame + vMargin;
            ++column;
        }
        items.push_back({a, QRect(QPoint(x, y), size), column});
        columnWidth = std::max(columnWidth, size.width());
        y += size.height();
    }
    // The last column has no marked item after it to close it.
    closeColumn();
    return items;
}

int ColumnMenu::columnCount() {
    const auto items = layout();
    // Column numbers only rise along the list, so the last item has the highest.
    return items.empty() ? 0 : items.back().column + 1;
}

QRect ColumnMenu::itemRect(const QAction* a) {
    for (const Item& it : layout())
        if (it.action == a) return it.rect;
    return {};
}

QSize ColumnMenu::sizeHint() const {
    const int frame = style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this);
    const int hMargin = style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, this);
    const int vMargin = style()->pixelMetric(QStyle::PM_MenuVMargin, nullptr, this);
    int right = 0, bottom = 0;
    for (const Item& it : layout()) {
        // QRect::right() is left + width - 1: an item at x 10, 50 wide, gives 59, and the 1 makes
        // it 60. The left and top margins are already in the rectangles.
        right = std::max(right, it.rect.right() + 1);
        bottom = std::max(bottom, it.rect.bottom() + 1);
    }
    return QSize(right + frame + hMargin, bottom + frame + vMargin);
}

int ColumnMenu::itemAt(const QPoint& p) const {
    const auto items = layout();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].rect.contains(p)) return int(i);
    return -1;
}

void ColumnMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionMenuItem panel;
    panel.initFrom(this);
    panel.state = QStyle::State_None;
    panel.checkType = QStyleOptionMenuItem::NotCheckable;
    panel.maxIconWidth = 0;
    panel.reservedShortcutWidth = 0;
    panel.rect = rect();
    style()->drawPrimitive(QStyle::PE_PanelMenu, &panel, &p, this);
    const auto items = layout();
    for (size_t i = 0; i < items.size(); ++i) {
        QStyleOptionMenuItem opt;
        initStyleOption(&opt, items[i].action);
        opt.rect = items[i].rect;
        // The highlight follows hover_ alone, so a selected state set by initStyleOption() is
        // cleared on the other items, and a disabled item shows none.
        if (int(i) == hover_ && items[i].action->isEnabled())
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        style()->drawControl(QStyle::CE_MenuItem, &opt, &p, this);
    }
}

void ColumnMenu::mouseMoveEvent(QMouseEvent* e) {
    const int i = itemAt(e->position().toPoint());
    // Repaints only when the pointer has reached another item or left them all.
    if (i != hover_) {
        hover_ = i;
        update();
    }
}

void ColumnMenu::mousePressEvent(QMouseEvent* e) {
    // A press outside closes the menu, as any menu does.
    if (!rect().contains(e->position().toPoint())) QMenu::mousePressEvent(e);
}

void ColumnMenu::mouseReleaseEvent(QMouseEvent* e) {
    const int i = itemAt(e->position().toPoint());
    if (i >= 0) choose(i);
}

void ColumnMenu::choose(int i) {
    const auto items = layout();
    // Also takes the -1 of "no item", as when Enter is pressed before anything is highlighted.
    if (i < 0 || i >= int(items.size()) || !items[size_t(i)].action->isEnabled()) return;
    QAction* a = items[size_t(i)].action;
    // The menu is gone before the action runs, so a dialog it opens does not come up under the
    // menu.
    hide();
    a->activate(QAction::Trigger);
}

void ColumnMenu::keyPressEvent(QKeyEvent* e) {
    const auto items = layout();
    const int n = int(items.size());
    if (n == 0) return QMenu::keyPressEvent(e);
    int i = hover_ < 0 ? -1 : hover_;
    // With tops at 5, 25 and 45 in the target column and the current item at 25, the second is
    // taken; from 65 no top is reached and the last one stays.
    auto sameRowIn = [&](int column) {
        // The item of that column at the height of the current one, else its last.
        int best = -1;
        for (int k = 0; k < n; ++k)
            if (items[size_t(k)].column == column) {
                best = k;
                if (i >= 0 && items[size_t(k)].rect.top() >= items[size_t(i)].rect.top()) break;
            }
        return best;
    };
    switch (e->key()) {
    case Qt::Key_Down:
        // From -1 this gives 0, the first item; from the last, n - 1, it wraps to 0.
        i = (i + 1) % n;
        break;
    case Qt::Key_Up:
        i = i <= 0 ? n - 1 : i - 1;
        break;
    case Qt::Key_Right:
        if (i >= 0 && items[size_t(i)].column < items.back().column)
            i = sameRowIn(items[size_t(i)].column + 1);
        else
            return QMenu::keyPressEvent(e); // on to the next menu of the bar
        break;
    case Qt::Key_Left:
        if (i >= 0 && items[size_t(i)].column > 0)
            i = sameRowIn(items[size_t(i)].column - 1);
        else
            return QMenu::keyPressEvent(e);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return choose(i);
    default:
        return QMenu::keyPressEvent(e);
    }
    hover_ = i;
    // The menu's own idea of its active item follows (what tools and tests that ask the menu
    // which item is active see).
    if (i >= 0 && i < n) setActiveAction(items[size_t(i)].action);
    update();
}

bool ColumnMenu::event(QEvent* e) {
    // The menu's own item places are not this layout's: its hover and tips stay out.
    if (e->type() == QEvent::ToolTip || e->type() == QEvent::HoverMove) return true;
    // Each opening starts without a highlight, so Down takes the first item.
    if (e->type() == QEvent::Show) hover_ = -1;
    return QMenu::event(e);
}

} // namespace korvid::quendel
