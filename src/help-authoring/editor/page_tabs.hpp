// The pages' tabs in as many rows as they need (the page control's own bar keeps one row).
#pragma once

#include "help-authoring/windows/page_control.hpp"
#include <QLayout>

class QScrollArea;

#include <QWidget>

#include <vector>

class QToolButton;

namespace korvid::quendel {

// Lays its items out left to right, starting a new row when one is full. With even rows the
// items share the rows in equal numbers and fill each row's width, in as few rows as let every
// item have its natural width.
class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(QWidget* parent, bool evenRows = false) : QLayout(parent), even_(evenRows) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~FlowLayout() override;
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        place(r, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;

  private:
    int place(const QRect& r, bool apply) const;
    int placeEven(const QRect& r, bool apply) const;
    std::vector<QLayoutItem*> items_;
    bool even_;
};

// The tabs in rows. A project of a few hundred pages has a button per tab; a larger one has its
// captions drawn in rows by one widget, a few rows high with a scroll bar: ten thousand
// buttons would take the window many seconds to lay out at every change.
class PageTabs : public QWidget {
  public:
    PageTabs(PageControl* tabs, QWidget* parent);
    // One button per tab, with the tab's caption; the current one pressed.
    void rebuild();
    static constexpr int kMostButtons = 400;

  private:
    PageControl* tabs_;
    QWidget* buttons_;
    FlowLayout* flow_;
    QScrollArea* scroll_;
    class TabRows* rows_;
};

} // namespace korvid::quendel
