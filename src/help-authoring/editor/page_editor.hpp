// A page's editor: the text box with the left margin, tab length and end-of-text mark of the
// program options.
#pragma once

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace korvid::quendel {

class PageEditor : public QPlainTextEdit {
  public:
    explicit PageEditor(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    // Whether the editor colours with its keyword list and with its start-stop list; each is
    // switched on or off by who sets the lists.
    bool keywordColouring = false, spanColouring = false;
    void setLeftMargin(int pixels) { setViewportMargins(pixels, 0, 0, 0); }
    // The end-of-text mark: a thin line under the last line, in `colour` (invisible when it is
    // the editor's background).
    void setEndMark(const QColor& colour) {
        endMark_ = colour;
        viewport()->update();
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPlainTextEdit::paintEvent(e);
        if (!endMark_.isValid()) return;
        const QTextBlock last = document()->lastBlock();
        const qreal y = blockBoundingGeometry(last).translated(contentOffset()).bottom();
        QPainter p(viewport());
        p.setPen(endMark_);
        p.drawLine(QPointF(0, y), QPointF(viewport()->width(), y));
    }

  private:
    QColor endMark_;
};

} // namespace korvid::quendel
