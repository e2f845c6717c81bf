// The page control's stack of sheets and its one-row tab bar.
#include "help-authoring/windows/page_control.hpp"

#include <QHash>
#include <QTabBar>

#include <algorithm>

namespace korvid::quendel {

namespace {

// A tab measured by its caption's width alone, the style's room around a caption taken once:
// laid out again at each tab added, the bar would otherwise have the style measure every tab
// as often as there are tabs.
class PageTabBar : public QTabBar {
  public:
    explicit PageTabBar(QWidget* parent) : QTabBar(parent) {}
    bool adding = false; // every tab one size while many are added; measured at the end

  protected:
    QSize tabSizeHint(int i) const override {
        if (adding) return QSize(1, 1);
        Room& r = room_[tabIcon(i).isNull() ? 0 : 1];
        if (!r.known || r.font != font()) {
            r.font = font();
            r.known = true;
            const QSize whole = QTabBar::tabSizeHint(i);
            r.extra = whole.width() - fontMetrics().horizontalAdvance(tabText(i));
            r.height = whole.height();
        }
        return QSize(r.extra + captionWidth(tabText(i)), r.height);
    }
    QSize minimumTabSizeHint(int i) const override { return tabSizeHint(i); }

  private:
    // A caption shaped once: shaping a text costs more than the rest of a tab's layout.
    int captionWidth(const QString& caption) const {
        if (widthsFont_ != font()) {
            widths_.clear();
            widthsFont_ = font();
        }
        auto it = widths_.constFind(caption);
        if (it == widths_.constEnd())
            it = widths_.insert(caption, fontMetrics().horizontalAdvance(caption));
        return *it;
    }
    struct Room {
        bool known = false;
        QFont font;
        int extra = 0, height = 0;
    };
    mutable Room room_[2];
    mutable QHash<QString, int> widths_;
    mutable QFont widthsFont_;
};

} // namespace

PageControl::PageControl(QWidget* parent) : QStackedWidget(parent), bar_(new PageTabBar(parent)) {
    bar_->setObjectName("PageCTabs");
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    bar_->hide();
    connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
        if (!syncing_ && i >= 0) setCurrentIndex(i);
    });
    connect(this, &QStackedWidget::currentChanged, bar_, [this](int i) {
        if (!barShown_ || bar_->count() != count()) return;
        syncing_ = true;
        bar_->setCurrentIndex(i);
        syncing_ = false;
    });
}

PageControl::~PageControl() = default;

int PageControl::addTab(QWidget* sheet, const QString& caption) {
    tabs_.push_back({caption, QIcon()});
    const int i = addWidget(sheet);
    if (barShown_ && !adding_) {
        syncing_ = true;
        bar_->addTab(caption);
        bar_->setCurrentIndex(currentIndex());
        syncing_ = false;
    }
    return i;
}

void PageControl::removeTab(int i) {
    if (i < 0 || i >= count()) return;
    tabs_.erase(tabs_.begin() + i);
    syncing_ = true;
    if (barShown_ && !adding_ && i < bar_->count()) bar_->removeTab(i);
    syncing_ = false;
    removeWidget(widget(i));
}

QString PageControl::tabText(int i) const {
    return i >= 0 && i < int(tabs_.size()) ? tabs_[size_t(i)].caption : QString();
}

QIcon PageControl::tabIcon(int i) const {
    return i >= 0 && i < int(tabs_.size()) ? tabs_[size_t(i)].icon : QIcon();
}

void PageControl::setTabIcon(int i, const QIcon& icon) {
    if (i < 0 || i >= int(tabs_.size())) return;
    tabs_[size_t(i)].icon = icon;
    if (barShown_ && !adding_ && i < bar_->count()) bar_->setTabIcon(i, icon);
}

void PageControl::showBar(bool on) {
    barShown_ = on;
    if (on) fillBar();
    bar_->setVisible(on);
}

void PageControl::setUsesScrollButtons(bool on) { bar_->setUsesScrollButtons(on); }

void PageControl::setAdding(bool on) {
    adding_ = on;
    if (!on && barShown_) fillBar();
}

void PageControl::fillBar() {
    auto* bar = static_cast<PageTabBar*>(bar_);
    syncing_ = true;
    const bool shown = !bar->isHidden();
    if (shown) bar->hide();
    bar->adding = true;
    while (bar->count() > 0) bar->removeTab(bar->count() - 1);
    for (const Tab& t : tabs_) bar->addTab(t.icon, t.caption);
    bar->adding = false;
    bar->setElideMode(bar->elideMode()); // the tabs measured, once
    bar->setCurrentIndex(currentIndex());
    if (shown) bar->show();
    syncing_ = false;
}

} // namespace korvid::quendel
