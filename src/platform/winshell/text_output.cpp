// Text on a window's surface: cells, colours, scrolling and the log of every line written.
#include "platform/winshell/shell_state.hpp"

#include <QFontMetrics>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace korvid::winshell {

using namespace detail;

namespace {

// The text log and the cursor move at once; the pixels follow in settle_text. A console that
// takes thousands of lines between two frames then scrolls its picture once per frame, not once
// per line, and draws only the lines still in view.

// Writes a run of characters into the log at a row and column; text drawn in the background
// colour is invisible and counts as blanks.
void log_run(Window& w, int row, int col, std::string_view run) {
    w.log.put(size_t(row), size_t(col), run, w.text.rgb == w.bk.rgb);
}

// Forgets the runs not yet drawn that are out of view, and their characters.
void drop_hidden_runs(Window& w) {
    std::erase_if(w.pending, [&](const Window::TextRun& r) { return r.row < w.log_top; });
    size_t kept = 0;
    for (Window::TextRun& r : w.pending) {
        std::memmove(w.pending_chars.data() + kept, w.pending_chars.data() + r.at, r.len);
        r.at = kept;
        kept += r.len;
    }
    w.pending_chars.resize(kept);
}

void scroll_up(Window& w, long n = 1) {
    if (n <= 0) return;
    // The fills as n scrolls one at a time leave them: while there are more than twice keep, all
    // but the newest keep go. Fills and runs that can no longer be seen go, so that a long run
    // of output between two frames keeps only a window's worth.
    const size_t keep = size_t(w.text_rows()) + 1;
    std::vector<Rgb>& fills = w.scroll_fills;
    w.log_top += int(n);
    for (; n > 0 && fills.size() >= 2 * keep; --n) { // only after the window was made smaller
        fills.push_back(w.bk.rgb);
        fills.erase(fills.begin(), fills.end() - long(keep));
    }
    const size_t all = fills.size() + size_t(n);
    const size_t left = all <= 2 * keep ? all : keep + (all - (2 * keep + 1)) % (keep + 1);
    if (left <= size_t(n)) {
        fills.assign(left, w.bk.rgb);
    } else {
        fills.erase(fills.begin(), fills.end() - long(left - size_t(n)));
        fills.insert(fills.end(), size_t(n), w.bk.rgb);
    }
    if (w.pending.size() > 4 * keep + 64) drop_hidden_runs(w);
}

void new_line(Window& w) {
    w.tcol = 0;
    ++w.trow;
    if (w.trow >= w.text_rows()) {
        scroll_up(w);
        w.trow = w.text_rows() - 1;
    }
    w.log.extend(size_t(w.log_top + w.trow) + 1);
}

void push_run(Window& w, int row, int col, std::string_view run) {
    w.pending.push_back({row, col, w.pending_chars.size(), run.size(), w.text.rgb, w.bk.rgb});
    w.pending_chars.append(run);
}

// hidden_below: a row above this log row is out of view before anything can draw it (the text
// being written scrolls it away), so that it goes into the log alone.
void record_run(Window& w, int col, std::string_view run, int hidden_below) {
    if (run.empty()) return;
    const int row = w.log_top + w.trow;
    log_run(w, row, col, run);
    if (row >= hidden_below) push_run(w, row, col, run);
}

// The log row that will be the top row of the window at the least once text with so many line
// ends has been written from the text position at a row and log row top: each line end moves
// down a row, and from the last row scrolls (a folded row moves further still).
int top_after(const Window& w, int top, int row, long ends) {
    // A row below the last one (the window was made smaller) scrolls at its first line end.
    const long scrolls = std::min(ends, std::max(0L, long(row) + ends - long(w.text_rows() - 1)));
    return int(long(top) + scrolls);
}

long line_ends(std::string_view text) {
    long ends = 0;
    for (const char* p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr; ++p)
        ++ends;
    return ends;
}

// Where the text position is at the start of the log's last row, empty, in view, and text is
// drawn visibly: the lines from text[at] that each fit in a row go into the log at once, from
// the log row first on, and the position moves below them. A console that takes the echoes of
// many lines in one write takes them here. The position in text after them.
size_t take_whole_lines(Window& w, std::string_view text, size_t at, int& first, int& lines) {
    const int rows = w.text_rows();
    first = w.log_top + w.trow;
    lines = 0;
    if (w.tcol != 0 || w.trow >= rows || w.text.rgb == w.bk.rgb ||
        size_t(first) + 1 != w.log.size() || !w.log[size_t(first)].empty())
        return at;
    const size_t taken = w.log.take_lines(text.substr(at), size_t(w.text_cols()));
    lines = int(w.log.size()) - 1 - first;
    const int scrolls = std::max(0, w.trow + lines - (rows - 1));
    w.trow += lines - scrolls;
    scroll_up(w, scrolls);
    return at + taken;
}

// The runs of lines taken at once that are still to be drawn.
void hold_whole_lines(Window& w, int first, int lines, int hidden_below) {
    for (int r = std::max(first, hidden_below); r < first + lines; ++r)
        if (const std::string_view run = w.log[size_t(r)]; !run.empty()) push_run(w, r, 0, run);
}

// Writes text at the text position. A row that is full goes on in the next one; with words, a
// record is folded at its last blank on the row where there is one, so that no word is cut.
void put_text(Window& w, std::string_view text, bool words = false) {
    // Where no carriage return is, the characters up to the next line end that fit in the row
    // are passed at once, and whole lines that fit in rows of their own all at once.
    const bool returns = std::memchr(text.data(), '\r', text.size()) != nullptr;
    const int top = w.log_top, row = w.trow;
    int first = 0, lines = 0;
    size_t from = returns ? 0 : take_whole_lines(w, text, 0, first, lines); // start of the run
    const int hidden_below = top_after(w, top, row, lines + line_ends(text.substr(from)));
    hold_whole_lines(w, first, lines, hidden_below);
    int run_col = w.tcol;
    auto flush = [&](size_t to) {
        record_run(w, run_col, text.substr(from, to - from), hidden_below);
    };
    for (size_t i = from; i < text.size(); ++i) {
        if (!returns) {
            const void* nl = std::memchr(text.data() + i, '\n', text.size() - i);
            const size_t end = nl ? size_t(static_cast<const char*>(nl) - text.data()) : text.size();
            if (long(w.tcol) + long(end - i) <= long(w.text_cols())) {
                w.tcol += int(end - i);
                i = end;
                if (i == text.size()) break;
            }
        }
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            flush(i);
            if (c == '\n') {
                new_line(w);
                from = i + 1;
                if (!returns) {
                    from = take_whole_lines(w, text, from, first, lines);
                    hold_whole_lines(w, first, lines, hidden_below);
                }
                i = from - 1;
            } else {
                w.tcol = 0;
                from = i + 1;
            }
            run_col = w.tcol;
            continue;
        }
        if (w.tcol >= w.text_cols()) {
            if (!w.wrap) {
                flush(i);
                from = i + 1; // dropped
                run_col = w.tcol;
                continue;
            }
            if (words && c == ' ') { // the blank ends the row
                flush(i);
                new_line(w);
                from = i + 1;
                run_col = 0;
                continue;
            }
            const size_t blank =
                words && i > from ? text.rfind(' ', i - 1) : std::string_view::npos;
            if (blank != std::string_view::npos && blank >= from && blank + 1 < i) {
                flush(blank + 1);
                new_line(w);
                from = blank + 1;
                run_col = 0;
                w.tcol = int(i - from);
            } else {
                flush(i);
                from = i;
                new_line(w);
                run_col = w.tcol;
            }
        }
        ++w.tcol;
    }
    flush(text.size());
    request_repaint(w);
}

// Draws a run on a visible row, one draw for the run, opaque: the background of the whole run
// first (as wide as its cells, or as its text where that is wider), so that no glyph reaching
// into the next cell is cut by that cell's background.
void draw_run(Window& w, QPainter& p, int row, const Window::TextRun& r) {
    const QString s = QString::fromLatin1(w.pending_chars.data() + r.at, qsizetype(r.len));
    const int x = r.col * w.cell_w, y = row * w.cell_h;
    int width = int(r.len) * w.cell_w;
    if (!w.fixed_cells) width = std::max(width, QFontMetrics(w.text_font).horizontalAdvance(s));
    p.fillRect(x, y, width, w.cell_h, QColor(to_qrgb(r.bk)));
    p.setPen(QColor(to_qrgb(r.fg)));
    p.drawText(QPoint(x, y + w.ascent), s);
    // Only a window that shows a picture keeps its text for drawing it at other sizes: a text
    // window keeps its cells.
    if (w.world_set || !w.pic.empty()) {
        const QRect cells(x, y, width, w.cell_h);
        w.pic.forget_inside(cells);
        w.pic.box(cells, true, false, to_qrgb(r.bk), 0xFFFF, w.raster.rect());
        w.pic.text(s, w.text_font, QPointF(x, y), width, w.cell_h, to_qrgb(r.fg), w.raster.rect());
    }
}

// Pause and Resume of the State menu: the program thread waits before its next text until
// the output is resumed. It never waits for a script (nobody could resume it) nor once no input
// can come.
struct Pause {
    std::mutex mu;
    std::condition_variable cv;
    std::atomic<bool> on{false};
};

Pause& pause_state() {
    static Pause p;
    return p;
}

void wait_while_paused() {
    Pause& p = pause_state();
    if (!p.on.load(std::memory_order_relaxed) || !on_program_thread() || input_scripted()) return;
    before_wait();
    std::unique_lock lk(p.mu);
    p.cv.wait(lk, [&] { return !p.on.load() || input_exhausted(); });
}

} // namespace

bool output_paused() { return pause_state().on.load(); }

namespace detail {

void set_output_paused(bool on) {
    Pause& p = pause_state();
    {
        std::lock_guard lk(p.mu);
        p.on = on;
    }
    p.cv.notify_all();
}

void settle_text(Window& w) {
    paint_raster(w);
    const int scrolls = w.log_top - w.settled_top;
    if (scrolls <= 0 && w.pending.empty()) return;
    QImage& img = w.raster;
    if (scrolls > 0) {
        w.text_scrolled = true;
        // A picture whose text scrolls is its raster from then on.
        if (!w.pic.broken() && !w.pic.empty()) w.pic.break_off();
        // The scrolls since the last settle in one move; each brought in a row of its own
        // background at the bottom, the newest lowest.
        const int h = img.height(), step = std::min(w.cell_h, h);
        const int shift = int(std::min<long>(long(scrolls) * step, h));
        const size_t bpl = size_t(img.bytesPerLine());
        uchar* bits = img.bits();
        if (h > shift) std::memmove(bits, bits + bpl * size_t(shift), bpl * size_t(h - shift));
        for (int k = 0; k < scrolls && h - k * step > 0; ++k) {
            const size_t fill = w.scroll_fills.size() - 1 - size_t(k);
            const QRgb bk = to_qrgb(w.scroll_fills[fill]);
            for (int y = std::max(0, h - (k + 1) * step); y < h - k * step; ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                std::fill(line, line + img.width(), bk);
            }
        }
    }
    if (!w.pending.empty()) {
        if (!w.font_ready) load_text_font(w);
        QPainter& p = *w.painter;
        p.setClipping(false);
        p.setFont(w.text_font);
        for (const Window::TextRun& r : w.pending)
            if (r.row >= w.log_top) draw_run(w, p, r.row - w.log_top, r);
        p.setClipRect(w.viewport);
        w.pen_dirty = true;
    }
    w.pending.clear();
    w.pending_chars.clear();
    w.scroll_fills.clear();
    w.settled_top = w.log_top;
}

void record_graphic_text(Window& w, int x, int y, std::string_view text) {
    // A picture drawn over and over without a clear (an animation) keeps a bounded record.
    constexpr size_t kMostTexts = 100000;
    const auto at = w.gtext.find({y, x});
    if (at != w.gtext.end())
        at->second = std::string(text);
    else if (w.gtext.size() < kMostTexts)
        w.gtext.emplace(std::pair{y, x}, std::string(text));
}

void forget_graphic_text(Window& w, const QRect& area) {
    std::erase_if(w.gtext,
                  [&](const auto& t) { return area.contains(t.first.second, t.first.first); });
}

void drop_text(Window& w) {
    w.pending.clear();
    w.pending_chars.clear();
    w.scroll_fills.clear();
    w.log.clear();
    w.log_top = w.settled_top = 0;
}

} // namespace detail

void set_text_color(int index) {
    with_active_text([&](Window& w) { w.text = Colour::of_index(index); });
}

void set_text_color_rgb(Rgb c) {
    with_active_text([&](Window& w) { w.text = Colour::of_rgb(c); });
}

int text_color() {
    int c = 0;
    with_active_text([&](Window& w) { c = w.text.nearest_index(); });
    return c;
}

void set_bk_color(int index) {
    with_active_text([&](Window& w) { w.bk = Colour::of_index(index); });
}

void set_bk_color_rgb(Rgb c) {
    with_active_text([&](Window& w) { w.bk = Colour::of_rgb(c); });
}

int bk_color() {
    int c = 0;
    with_active_text([&](Window& w) { c = w.bk.nearest_index(); });
    return c;
}

void clear_screen(ClearArea area) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return;
    const QColor bk(to_qrgb(w->bk.rgb));
    if (area == ClearArea::Viewport) {
        settle_text(*w);
        w->painter->fillRect(w->viewport, bk);
        forget_graphic_text(*w, w->viewport);
        w->pic.forget_inside(w->viewport);
        w->pic.box(w->viewport, true, false, to_qrgb(w->bk.rgb), 0xFFFF, w->viewport);
    } else {
        // Nothing of the text not yet drawn would stay in view.
        drop_text(*w);
        w->text_scrolled = false;
        w->gtext.clear();
        w->pic.clear(to_qrgb(w->bk.rgb));
        if (w->painter) {
            w->painter->setClipping(false);
            w->painter->fillRect(w->raster.rect(), bk);
            w->painter->setClipRect(w->viewport);
        } else {
            w->blank = w->bk.rgb; // a picture not made yet is made in this colour
        }
        w->trow = w->tcol = 0;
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

std::string text_row(int row) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w || row < 1) return {};
    const size_t at = size_t(w->log_top) + size_t(row - 1);
    return at < w->log.size() ? std::string(w->log[at]) : std::string();
}

void out_text(std::string_view text) {
    wait_while_paused();
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) put_text(*w, text);
}

void write_text(int unit, std::string_view text, bool advance) {
    wait_while_paused();
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return;
    put_text(*w, text, true);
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

std::vector<std::string> window_graphic_text(int unit) {
    std::vector<std::string> out;
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return out;
    int y = 0;
    std::string line;
    const auto end_line = [&] {
        if (!line.empty()) out.push_back(std::move(line));
        line.clear();
    };
    for (const auto& [at, text] : w->gtext) {
        if (at.first != y) end_line();
        y = at.first;
        const size_t end = text.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        if (!line.empty()) line += ' ';
        line.append(text, 0, end + 1);
    }
    end_line();
    return out;
}

std::vector<std::string> window_text(int unit) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return {};
    std::vector<std::string> out;
    out.reserve(w->log.size());
    for (size_t r = 0; r < w->log.size(); ++r) {
        const std::string_view row = w->log[r];
        out.emplace_back(row.substr(0, row.find_last_not_of(' ') + 1));
    }
    return out;
}

} // namespace korvid::winshell
