// The widget that shows a child window's raster and takes its keys and clicks (GUI thread).
#pragma once

#include "platform/winshell/shell_state.hpp"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace korvid::winshell::detail {

// Shows a window's raster, drawn from under the lock: the frame keeps its own picture of it, so
// a copy of every raster would only double the memory a window costs. The size and the cursor
// are taken at most every kRepaintIntervalMs.
class Canvas final : public QWidget {
  public:
    explicit Canvas(std::shared_ptr<Window> w);

    void schedule();
    void refresh();

    int unit() const { return w_->unit; }

    // The user has sized the window (enlarged, maximised, tiled): a picture then fills it at one
    // scale, with no scroll bars; the program's own layout of the window ends that.
    void set_fit(bool on);
    bool fitting() const { return fit_ && picture_; }
    // A text window smaller than its cells scrolls so that the row the text goes on next (the
    // prompt's) shows whole; at once where forced (a new size), else when that row moved.
    void keep_text_row_in_view(bool force);
    // A text window the user made larger than its cells takes the room: its cells reach the
    // window's edges in whole cells, the text kept where it is (GUI thread).
    void take_room();
    QSize picture_size() const { return picture_size_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // A point of the widget as a pixel of the picture.
    QPoint to_picture(QPointF at) const;

    std::shared_ptr<Window> w_;
    QImage drawn_; // the picture as last drawn for the widget's size
    uint64_t drawn_version_ = 0;
    double drawn_k_ = 0;
    QPointF drawn_off_;
    bool fit_ = false, picture_ = false;
    QSize picture_size_;
    QRect cursor_;
    QRect text_row_; // the row the text goes on next, widget pixels
    QTimer timer_;
    QElapsedTimer since_;
};

} // namespace korvid::winshell::detail
