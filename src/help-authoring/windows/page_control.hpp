// The page control: one page (a sheet) per page of the project, in the pages' order, with a
// caption each, and a one-row tab bar of those captions that the window may show. The pages are
// a stack: a project of thousands of pages is added in the time of its pages, where a tab bar
// lays all its tabs out again at each one added; the bar is filled only while it is shown.
#pragma once

#include <QIcon>
#include <QStackedWidget>
#include <QString>

#include <vector>

class QTabBar;

namespace korvid::quendel {

class PageControl : public QStackedWidget {
  public:
    explicit PageControl(QWidget* parent);
    ~PageControl() override;

    int addTab(QWidget* sheet, const QString& caption);
    // Takes the page's sheet out (the caller deletes it).
    void removeTab(int i);
    QString tabText(int i) const;
    QIcon tabIcon(int i) const;
    void setTabIcon(int i, const QIcon& icon);

    // The one-row bar: placed by the window, shown or hidden by it through showBar.
    QTabBar* tabBar() const { return bar_; }
    void showBar(bool on);
    void setUsesScrollButtons(bool on);
    // Around the adding of many pages: the bar is filled once, at the end.
    void setAdding(bool on);

  private:
    void fillBar();

    struct Tab {
        QString caption;
        QIcon icon;
    };
    std::vector<Tab> tabs_;
    QTabBar* bar_;
    bool barShown_ = false, adding_ = false, syncing_ = false;
};

} // namespace korvid::quendel
