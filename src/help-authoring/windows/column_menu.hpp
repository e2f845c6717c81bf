// A pop-up menu whose items stand in columns: an item marked as starting a column begins a new
// one, as the Go To Page menu of a long project needs.
#pragma once

#include <QMenu>
#include <QRect>

#include <vector>

namespace korvid::quendel {

class ColumnMenu : public QMenu {
  public:
    using QMenu::QMenu;
    // Marks `a` as the first item of a new column.
    static void startColumn(QAction* a, bool on);
    int columnCount();
    // Where item `a` stands; empty when it is not shown.
    QRect itemRect(const QAction* a);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

  private:
    struct Item {
        QAction* action;
        QRect rect;
        int column;
    };
    // The items and their places, laid out from the actions as they are now.
    std::vector<Item> layout() const;
    int itemAt(const QPoint& p) const;
    void choose(int i);

    int hover_ = -1;
};

} // namespace korvid::quendel
