// Text on a window's surface: cells, colours, scrolling and the log of every line written.
#include "platform/winshell/shell_state.hpp"

#include <algorithm>
#include <cstring>

namespace korvid::winshell {

using namespace detail;

namespace {

// Records a character in the text log at the text position; text drawn in the background
// colour is invisible and counts as a blank.
void log_char(Window& w, char c) {
    size_t r = size_t(w.log_top + w.trow);
    if (w.log.size() <= r) w.log.resize(r + 1);
    std::string& line = w.log[r];
    if (line.size() <= size_t(w.tcol)) line.resize(size_t(w.tcol) + 1, ' ');
    line[size_t(w.tcol)] = (w.text.rgb == w.bk.rgb) ? ' ' : c;
}

void scroll_up(Window& w) {
    QImage& img = w.raster;
    const int h = img.height(), shift = std::min(w.cell_h, h);
    const size_t bpl = size_t(img.bytesPerLine());
    uchar* bits = img.bits();
    if (h > shift) std::memmove(bits, bits + bpl * size_t(shift), bpl * size_t(h - shift));
    const QRgb bk = to_qrgb(w.bk.rgb);
    for (int y = h - shift; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(line, line + img.width(), bk);
    }
    ++w.log_top;
}

void new_line(Window& w) {
    w.tcol = 0;
    ++w.trow;
    if (w.trow >= w.text_rows()) {
        scroll_up(w);
        w.trow = w.text_rows() - 1;
    }
    size_t r = size_t(w.log_top + w.trow);
    if (w.log.size() <= r) w.log.resize(r + 1);
}

// Draws a run of characters on one row: the background of the whole run first, so that no
// glyph reaching into the next cell is cut by that cell's background.
void draw_run(Window& w, int row, int col, const std::string& run) {
    if (run.empty()) return;
    QPainter& p = *w.painter;
    const int y = row * w.cell_h;
    p.fillRect(col * w.cell_w, y, int(run.size()) * w.cell_w, w.cell_h, QColor(to_qrgb(w.bk.rgb)));
    for (size_t i = 0; i < run.size(); ++i)
        if (run[i] != ' ')
            p.drawText(QPoint((col + int(i)) * w.cell_w, y + w.ascent),
                       QString(QChar(uchar(run[i]))));
}

void put_text(Window& w, std::string_view text) {
    QPainter& p = *w.painter;
    p.setClipping(false);
    p.setFont(w.text_font);
    p.setPen(QColor(to_qrgb(w.text.rgb)));
    std::string run;
    int run_col = w.tcol;
    auto flush = [&] {
        draw_run(w, w.trow, run_col, run);
        run.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            flush();
            if (c == '\n')
                new_line(w);
            else
                w.tcol = 0;
            run_col = w.tcol;
            continue;
        }
        if (w.tcol >= w.text_cols()) {
            if (!w.wrap) continue;
            flush();
            new_line(w);
            run_col = w.tcol;
        }
        run += c;
        log_char(w, c);
        ++w.tcol;
    }
    flush();
    p.setClipRect(w.viewport);
    w.pen_dirty = true;
    request_repaint(w);
}

} // namespace

void set_text_color(int index) {
    with_active([&](Window& w) { w.text = Colour::of_index(index); });
}

void set_text_color_rgb(Rgb c) {
    with_active([&](Window& w) { w.text = Colour::of_rgb(c); });
}

int text_color() {
    int c = 0;
    with_active([&](Window& w) { c = w.text.nearest_index(); });
    return c;
}

void set_bk_color(int index) {
    with_active([&](Window& w) { w.bk = Colour::of_index(index); });
}

void set_bk_color_rgb(Rgb c) {
    with_active([&](Window& w) { w.bk = Colour::of_rgb(c); });
}

int bk_color() {
    int c = 0;
    with_active([&](Window& w) { c = w.bk.nearest_index(); });
    return c;
}

void clear_screen(ClearArea area) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return;
    const QColor bk(to_qrgb(w->bk.rgb));
    if (area == ClearArea::Viewport) {
        w->painter->fillRect(w->viewport, bk);
    } else {
        w->painter->setClipping(false);
        w->painter->fillRect(w->raster.rect(), bk);
        w->painter->setClipRect(w->viewport);
        w->trow = w->tcol = 0;
        w->log.clear();
        w->log_top = 0;
    }
    request_repaint(*w);
}

void set_text_position(int row, int col) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return;
    w->trow = std::clamp(row - 1, 0, w->text_rows() - 1);
    w->tcol = std::clamp(col - 1, 0, w->text_cols() - 1);
}

void text_position(int& row, int& col) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    row = w ? w->trow + 1 : 1;
    col = w ? w->tcol + 1 : 1;
}

void text_cells(int& rows, int& cols) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    rows = w ? w->text_rows() : 1;
    cols = w ? w->text_cols() : 1;
}

long text_scrolled() {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    return w ? long(w->log_top) : 0;
}

void out_text(std::string_view text) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) put_text(*w, text);
}

void write_text(int unit, std::string_view text, bool advance) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return;
    put_text(*w, text);
    if (advance) {
        new_line(*w);
        request_repaint(*w);
    }
}

void set_wrap(bool on) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) w->wrap = on;
}

void set_text_cursor(int shape) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) w->cursor_shape = shape;
}

void show_cursor(bool on) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) {
        w->cursor = on;
        request_repaint(*w);
    }
}

std::vector<std::string> window_text(int unit) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return {};
    std::vector<std::string> out = w->log;
    for (std::string& s : out) s.erase(s.find_last_not_of(' ') + 1);
    return out;
}

} // namespace korvid::winshell
