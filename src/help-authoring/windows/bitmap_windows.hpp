// The Bitmap Information List and the bitmap viewer.
#pragma once

#include "help-authoring/project/program_state.hpp"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>

class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvid::quendel {

class PageHost;

// How two rows of the list compare in a column: names and the Exists texts ignoring case, the
// sizes and colour counts by the numbers their digits make.
int compareBitmapItems(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column,
                       bool ascending);

class BitmapViewer : public QDialog {
  public:
    enum Opener { FromList, FromEditor };
    BitmapViewer(ProgramState& st, QWidget* parent, Opener from);
    ~BitmapViewer() override;
    bool load(const std::string& path);
    void restoreListPosition(const QWidget* list);
    void restorePosition();
    Opener openedFrom;
    QPointer<QWidget> listWindow;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void toggleSize();
    ProgramState& st_;
    QLabel* image_ = nullptr;
};

// The modal result Abort, beside the dialog's Rejected (0) and Accepted (1).
constexpr int kModalAbort = 3;

// The list of the project's bitmaps. However it is closed, it ends with Accepted.
class BitmapList : public QDialog {
  public:
    BitmapList(ProgramState& st, PageHost* w);
    ~BitmapList() override;
    void listBitmaps();
    void columnClick(int column);
    QTreeWidget* list() const { return lview_; }
    QLabel* statusText() const { return status_; }
    BitmapViewer* viewer() const { return form22_; }

    void show_();
    void edit();
    void findInEditor();
    void insertInEditor();
    void copyName();
    void copyPath();
    void exitClicked();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::string selectedName() const;
    ProgramState& st_;
    PageHost* w_;
    QLabel* path_ = nullptr;
    QTreeWidget* lview_ = nullptr;
    QLabel* status_ = nullptr;
    QPointer<BitmapViewer> form22_;
    int sortColumn_ = 0;
    bool ascending_ = true;
};

} // namespace korvid::quendel
