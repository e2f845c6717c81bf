// The Page Jumper: a list of the pages laid over the active page's editor.
#include "help-authoring/editor/page_jumper.hpp"
#include "help-authoring/windows/page_control.hpp"

#include "help-authoring/build/occurrence_lists.hpp"
#include "help-authoring/editor/window_port.hpp"
#include "help-authoring/windows/dialog_widgets.hpp"
#include "help-authoring/windows/window_text.hpp"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>

namespace korvid::quendel {

namespace {

// The Page Jumper's rows: alternating colours with a band of the first colour at the left,
// the current row in the selection colours.
class JumperDrawer : public QStyledItemDelegate {
  public:
    // The options are kept by reference and read at each painting, so new colours need only a
    // repaint.
    JumperDrawer(const ProgramOptions& o, QObject* parent) : QStyledItemDelegate(parent), o_(o) {}
    // Even rows take colour 2 and odd rows colour 1, the colour of the band. Row 0 therefore shows
    // a 4 pixel band beside its text, while row 1 is one colour throughout. In a selected row the
    // highlight starts after those 4 pixels, and the list's background stays visible at the left.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        if (o_.dontColorPageJumper) return QStyledItemDelegate::paint(p, opt, i);
        const QRect r = opt.rect;
        const QString text = i.data().toString();
        if (opt.state & QStyle::State_Selected) {
            p->fillRect(r.adjusted(4, 0, 0, 0), opt.palette.highlight());
            p->setPen(opt.palette.highlightedText().color());
        } else {
            p->fillRect(QRect(r.left(), r.top(), 4, r.height()), winColour(o_.pageJumperColor1));
            p->fillRect(r.adjusted(4, 0, 0, 0),
                        winColour(i.row() % 2 == 0 ? o_.pageJumperColor2 : o_.pageJumperColor1));
            p->setPen(winColour(o_.pageJumperFontColor));
        }
        p->drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Each row is 13 pixels high whatever the font; only the width comes from the standard
    // delegate.
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& i) const override {
        return {QStyledItemDelegate::sizeHint(opt, i).width(), 13};
    }

  private:
    const ProgramOptions& o_;
};

} // namespace

void PageJumper::build() {
    QWidget* window = w_.hostWindow();
    list_ = new QListWidget(window);
    list_->setObjectName("lboxPJ");
    list_->setFrameShape(QFrame::NoFrame);
    list_->setItemDelegate(new JumperDrawer(st_.programOptions, list_));
    list_->resize(401, 91);
    // The options read at start give it its colours from the start.
    applyLook();
    list_->hide();
    // Its keys and clicks come to the main window's filter, which hands them back here.
    list_->installEventFilter(window);
    list_->viewport()->installEventFilter(window);
}

// The list must exist already. The style sheet colours the area that no row covers, and the update
// makes the delegate paint the rows with the present options.
void PageJumper::applyLook() {
    const ProgramOptions& o = st_.programOptions;
    list_->setStyleSheet(
        o.dontColorPageJumper
            ? QString()
            : QString("QListWidget { background: %1; }").arg(colourName(o.pageJumperColor2)));
    list_->viewport()->update();
}

bool PageJumper::isVisible() const { return list_ && list_->isVisible(); }

// Shows the list over the current sheet, or closes it when it is already shown. Without pages, a
// sheet or an active editor nothing opens.
void PageJumper::toggle() {
    if (st_.project.pages.empty()) return;
    st_.event("Page Jumper invoked");
    if (list_->isVisible()) return close();
    PageControl* pages = w_.pageControl();
    QWidget* sheet = pages->currentWidget();
    QPlainTextEdit* e = w_.activeMemo();
    if (!sheet || !e) return;
    // As a child of the sheet the list takes its position in the sheet's coordinates, the same
    // ones as e->y(). Changing the parent hides a widget, so show() has to follow.
    list_->setParent(sheet);
    const int widths[3] = {300, 400, 500};
    const int w = st_.programOptions.pageJumperWidth;
    // The option is an index: 0, 1 and 2 give 300, 400 and 500 pixels, and any other value keeps
    // the present width.
    const int width = w >= 0 && w <= 2 ? widths[w] : list_->width();
    const int height = e->height() < 40 ? 50 : e->height();
    list_->setGeometry(st_.screenWidth == 640 ? 20 : 150, e->y() + 2, width, height);
    list_->setCurrentRow(pages->currentIndex());
    list_->show();
    list_->raise();
    list_->setFocus();
}

void PageJumper::close() {
    QWidget* window = w_.hostWindow();
    // Nothing is left to do only when the list is hidden and also back on the main window. After
    // escape() it is hidden but still on a sheet, and then the rest must run.
    if (!list_ || (!list_->isVisible() && list_->parentWidget() == window)) return;
    st_.event("Page Jumper revoked");
    list_->hide();
    // A widget is deleted with its parent, so the list goes back to the main window and cannot be
    // lost with a page's sheet.
    list_->setParent(window);
    list_->hide();
    const int i = list_->currentRow();
    PageControl* pages = w_.pageControl();
    // The editor gets the focus only when the list's row is the page on show.
    if (!st_.project.pages.empty() && i >= 0 && i < pages->count() && i == pages->currentIndex())
        if (QPlainTextEdit* e = w_.pageMemo(i)) e->setFocus();
}

bool PageJumper::escape() {
    if (!list_ || !list_->isVisible()) return false;
    list_->hide();
    if (QPlainTextEdit* e = w_.activeMemo()) e->setFocus();
    return true;
}

// The left button, or a key passed on as one, goes to the current row's page; other buttons just
// close the list. The page turns before close(), which hands over the focus only when row and page
// agree.
void PageJumper::choose(bool leftButton) {
    if (st_.project.pages.empty()) return;
    PageControl* pages = w_.pageControl();
    if (leftButton) {
        const int i = list_->currentRow();
        st_.event("Page Jumper used to go to page #" + std::to_string(i + 1));
        if (i >= 0 && i < pages->count()) pages->setCurrentIndex(i);
        st_.processMessages();
        st_.showPageCharacters();
    }
    st_.processMessages();
    close();
    w_.markPageInGoToMenu(pages->currentIndex());
}

void PageJumper::refill() {
    if (!list_) return;
    list_->clear();
    for (const auto& entry : st_.project.goToPageEntries()) list_->addItem(toQ(entry.jumperEntry));
    // The active row is set only when the list has at least one row for each page.
    if (st_.project.activePage >= 0 && list_->count() >= st_.project.pageCount())
        list_->setCurrentRow(st_.project.activePage);
}

// Uses the same rule as toggle(): an editor lower than 40 pixels gives a height of 50. The width
// is kept.
void PageJumper::fitEditor() {
    if (list_ && !st_.project.pages.empty())
        if (QPlainTextEdit* m = w_.activeMemo())
            list_->resize(list_->width(), m->height() < 40 ? 50 : m->height());
}

bool PageJumper::filter(QObject* o, QEvent* e) {
    if (!list_) return false;
    if (o == list_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                k->key() == Qt::Key_Space) {
                choose(true);
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                // Esc is used up in either case; when the jumper itself was not shown, it hides
                // the hit list instead.
                if (!escape() && w_.hitList().shown) w_.hitList().hide();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && list_->isVisible()) {
            // The check waits until pending events are done, because the focus may have come back
            // to the list by then. The event itself is not used up, so the list still handles its
            // loss of focus.
            QTimer::singleShot(0, w_.hostWindow(), [this] {
                if (!list_->hasFocus()) close();
            });
        }
    } else if (o == list_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        // The press before this release has already made the clicked row current, and that row is
        // what choose() reads.
        choose(static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton);
        return true;
    }
    return false;
}

} // namespace korvid::quendel
