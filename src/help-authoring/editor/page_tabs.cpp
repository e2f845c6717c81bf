// The pages' tabs in as many rows as they need.
#include "help-authoring/editor/page_tabs.hpp"

#include <QHash>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <type_traits>

#include <algorithm>

namespace korvid::quendel {

// Deletes the layout items only. The widgets they stand for belong to their parent widget.
FlowLayout::~FlowLayout() {
    for (QLayoutItem* i : items_) delete i;
}

// Qt walks a layout until it gets a null item, so an index out of range must give null.
QLayoutItem* FlowLayout::itemAt(int i) const {
    return i >= 0 && i < count() ? items_[size_t(i)] : nullptr;
}

// The caller becomes the owner of the item. Later items move down by one, so taking index 0 until
// null comes back empties the layout, as rebuild() does.
QLayoutItem* FlowLayout::takeAt(int i) {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* it = items_[size_t(i)];
    items_.erase(items_.begin() + i);
    return it;
}

// Room for the largest single item plus the margins, since the layout can go down to one item in a
// row.
QSize FlowLayout::minimumSize() const {
    QSize s;
    for (QLayoutItem* i : items_) s = s.expandedTo(even_ ? i->sizeHint() : i->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Gives all items one size in evenly filled rows. Five items at most 60 wide, with gap 4 in an
// area of 300: five need 316, four need 252, so perRow is 4 and rows is 2. Columns then becomes 3,
// giving rows of 3 and 2 instead of 4 and 1, each item (300 - 8) / 3 = 97 wide. Without `apply` it
// only measures.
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
    // Stops at one per row even when the widest item does not fit the area.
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

// Returns the height needed for the width of `r`, and moves the items only when `apply` is set, so
// measuring and placing cannot disagree.
int FlowLayout::place(const QRect& r, bool apply) const {
    if (even_) return placeEven(r, apply);
    int x = r.x(), y = r.y(), rowHeight = 0;
    for (QLayoutItem* i : items_) {
        const QSize s = i->sizeHint();
        // QRect::right() is the last pixel inside, hence the + 1: in a width of 100, items of 40
        // and 60 share a row. The test of rowHeight keeps an item wider than the area from leaving
        // an empty row above it.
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

// The captions of many tabs in rows, from the left, a new row where one is full; the current
// tab drawn pressed. A click picks the tab under it.
class TabRows : public QWidget {
  public:
    explicit TabRows(PageControl* tabs, QWidget* parent) : QWidget(parent), tabs_(tabs) {
        setObjectName("PageTabRows");
        QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
        p.setHeightForWidth(true);
        setSizePolicy(p);
    }
    // Stores the cell widths that all later layout uses, so it must run again after a change of
    // tabs, captions, icons or font. Equal captions are measured once. A caption 40 pixels wide
    // makes a cell of 52, or 72 with an icon.
    void refill() {
        widths_.clear();
        const QFontMetrics fm(font());
        QHash<QString, int> seen;
        for (int i = 0; i < tabs_->count(); ++i) {
            const QString c = tabs_->tabText(i);
            auto it = seen.constFind(c);
            if (it == seen.constEnd()) it = seen.insert(c, fm.horizontalAdvance(c));
            widths_.push_back(*it + 2 * kPad + (tabs_->tabIcon(i).isNull() ? 0 : kIcon + 4));
        }
        updateGeometry();
        update();
    }
    int rowHeight() const { return fontMetrics().height() + 8; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return place(w, nullptr); }
    QSize sizeHint() const override { return QSize(200, heightForWidth(width())); }
    QSize minimumSizeHint() const override { return QSize(50, rowHeight()); }
    // The cell of tab i at the present width.
    QRect cell(int i) const {
        // Stays a null rectangle when there is no tab i, which the caller can test. The walk ends
        // as soon as cell i has been reached.
        QRect r;
        place(width(), [&](int k, const QRect& c) {
            if (k == i) r = c;
            return k < i;
        });
        return r;
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const int current = tabs_->currentIndex();
        place(width(), [&](int k, const QRect& c) {
            // Cells come row by row from the top, so the first one below the area to paint ends
            // the walk. Cells above it are only skipped.
            if (c.top() > e->rect().bottom()) return false;
            if (!c.intersects(e->rect())) return true;
            if (k == current) {
                p.fillRect(c.adjusted(1, 1, -1, -1), palette().color(QPalette::Button).darker(112));
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(c.adjusted(1, 1, -2, -2));
            }
            QRect t = c.adjusted(kPad, 0, -kPad, 0);
            const QIcon icon = tabs_->tabIcon(k);
            if (!icon.isNull()) {
                icon.paint(&p, QRect(t.left(), c.center().y() - kIcon / 2, kIcon, kIcon));
                t.setLeft(t.left() + kIcon + 4);
            }
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(t, Qt::AlignVCenter | Qt::AlignLeft, tabs_->tabText(k));
            return true;
        });
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = e->position().toPoint();
        int hit = -1;
        place(width(), [&](int k, const QRect& c) {
            if (c.contains(at)) hit = k;
            // Ends at the hit or at the first row below the point. A click in the free space after
            // a row's last cell leaves hit at -1 and picks nothing.
            return hit < 0 && c.top() <= at.y();
        });
        if (hit >= 0) tabs_->setCurrentIndex(hit);
    }
    void changeEvent(QEvent* e) override {
        // The stored widths were measured with the old font.
        if (e->type() == QEvent::FontChange) refill();
        QWidget::changeEvent(e);
    }

  private:
    static constexpr int kPad = 6, kIcon = 16;
    // Lays the cells out for a width, handing each to `each` until it returns false; the
    // height of all rows.
    template <class F> int place(int width, F each) const {
        // With widths 60, 50 and 120 in a width of 100, each cell gets its own row and the result
        // is 3 * h. The x > 0 test lets the 120 stand at the start of a row though it is too wide.
        // A walk that the callback ends early returns the height only down to the row it reached.
        const int h = rowHeight();
        int x = 0, y = 0;
        for (size_t k = 0; k < widths_.size(); ++k) {
            const int w = widths_[k];
            if (x > 0 && x + w > width) x = 0, y += h;
            // Passing nullptr for `each` removes the call at compile time, which leaves pure
            // measuring.
            if constexpr (!std::is_same_v<F, std::nullptr_t>)
                if (!each(int(k), QRect(x, y, w, h))) return y + h;
            x += w;
        }
        return widths_.empty() ? 0 : y + h;
    }
    PageControl* tabs_;
    std::vector<int> widths_;
};

// Holds two views of the same tabs, a flow of buttons and scrollable rows, and rebuild() chooses
// between them. rows_ starts without a parent because setWidget hands it to the scroll area.
PageTabs::PageTabs(PageControl* tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), buttons_(new QWidget(this)), flow_(new FlowLayout(buttons_)),
      scroll_(new QScrollArea(this)), rows_(new TabRows(tabs, nullptr)) {
    setObjectName("PageTabs");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(buttons_);
    v->addWidget(scroll_);
    scroll_->setWidget(rows_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->hide();
    connect(tabs_, &QStackedWidget::currentChanged, this, [this](int i) {
        const auto buttons = buttons_->findChildren<QToolButton*>();
        // The buttons are children in the order rebuild() made them, so position b is tab b.
        for (int b = 0; b < buttons.size(); ++b) buttons[b]->setChecked(b == i);
        // isHidden() reports only an explicit hide, so the rows also follow the current tab while
        // the window itself is not yet on screen.
        if (!scroll_->isHidden()) {
            rows_->update();
            const QRect c = rows_->cell(i);
            if (!c.isNull())
                scroll_->ensureVisible(c.center().x(), c.center().y(), 0, c.height() / 2);
        }
    });
}

// Must run after tabs are added, removed, moved or renamed, because the buttons and the stored
// widths are copies of the tabs' state.
void PageTabs::rebuild() {
    while (QLayoutItem* i = flow_->takeAt(0)) {
        // The widget has to go first, since it can be reached only through its item.
        delete i->widget();
        delete i;
    }
    const bool many = tabs_->count() > kMostButtons;
    buttons_->setVisible(!many);
    scroll_->setVisible(many);
    // Lifts the limit that an earlier run with many tabs may have left.
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (many) {
        // Comes first because the heights below are computed from the widths it stores.
        rows_->refill();
        // Four rows in view, the rest a scroll away.
        scroll_->setFixedHeight(
            std::min(4 * rows_->rowHeight(), rows_->heightForWidth(std::max(200, width()))));
        // setFixedHeight has set both limits; this line and the next widen them again, so the
        // layout may give the area from one row up to four.
        scroll_->setMaximumHeight(4 * rows_->rowHeight());
        scroll_->setMinimumHeight(rows_->rowHeight());
        // No taller than its rows: the room left goes to the page's editor.
        setMaximumHeight(scroll_->maximumHeight());
        updateGeometry();
        return;
    }
    for (int i = 0; i < tabs_->count(); ++i) {
        auto* b = new QToolButton(buttons_);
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
            // A click toggles a checkable button, so clicking the current tab would leave it
            // unchecked, and currentChanged does not fire when the index stays the same. Setting
            // every button again keeps exactly the clicked one pressed.
            for (QToolButton* o : buttons_->findChildren<QToolButton*>())
                o->setChecked(o == sender());
        });
        flow_->addWidget(b);
    }
    updateGeometry();
}

} // namespace korvid::quendel
