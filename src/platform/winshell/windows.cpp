// Child windows by unit number: open, close, configure, active and focused window, palette.
#include "platform/memory/large_pages.hpp"
#include "platform/winshell/shell_state.hpp"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>

namespace korvid::winshell {

namespace detail {

State& state() {
    static State s;
    return s;
}

Window* window(int unit) {
    if (unit < 1 || unit > kMaxUnit) return nullptr;
    return state().win[unit].get();
}

Window* active_window() { return window(state().active); }

QImage zone_image(int w, int h) {
    struct Zone {
        void* p;
        size_t bytes;
    };
    const qsizetype line = qsizetype(w) * 4;
    // A raster smaller than a large page is plain memory: a zone would make the whole large
    // page resident for it.
    if (size_t(line) * size_t(h) < memory::kLargePage) return QImage(w, h, QImage::Format_RGB32);
    auto* zone = new Zone{nullptr, size_t(line) * size_t(h)};
    zone->p = memory::acquire_zone(zone->bytes);
    if (!zone->p) {
        delete zone;
        return QImage(w, h, QImage::Format_RGB32);
    }
    const auto release = [](void* info) {
        auto* z = static_cast<Zone*>(info);
        memory::release_zone(z->p, z->bytes);
        delete z;
    };
    return QImage(static_cast<uchar*>(zone->p), w, h, line, QImage::Format_RGB32, release, zone);
}

void make_raster(Window& w) {
    if (w.painter) w.painter->end();
    w.painter.reset();
    if (w.held_painter) w.held_painter->end();
    w.held_painter.reset();
    w.held_lines.clear();
    w.held_far.clear();
    w.held_runs.clear();
    w.raster = QImage(); // its zone serves the next raster where the sizes allow
    w.size = QSize(std::max(1, w.cfg.pixel_width), std::max(1, w.cfg.pixel_height));
    w.blank = w.bk.rgb;
    w.viewport = QRect(QPoint(0, 0), w.size);
    w.gtext.clear();
    w.text_scrolled = false;
    w.pic.clear(to_qrgb(w.blank));
    w.world_set = false;
    w.pos = {0, 0};
    w.trow = w.tcol = 0;
    w.pen_dirty = true;
}

// A window that is never drawn on costs no pixels: many are opened at start-up and given their
// size at once, and a short batch draws on few of them, if any.
void paint_raster(Window& w) {
    if (w.held_painter) draw_held_lines(w);
    if (!w.raster.isNull()) return;
    w.raster = zone_image(w.size.width(), w.size.height());
    w.raster.fill(to_qrgb(w.blank));
    w.painter = std::make_unique<QPainter>(&w.raster);
    w.painter->setRenderHint(QPainter::Antialiasing, false);
    w.painter->setRenderHint(QPainter::TextAntialiasing, false);
    w.painter->setClipRect(w.viewport);
    w.pen_dirty = true;
}

void apply_text_font(Window& w) {
    // The cells a configuration names are the cells: the face is looked up when text is first
    // drawn (settle_text). Loading fonts costs more than a short batch that never draws any.
    w.font_ready = false;
    if (w.cfg.font_height > 0 && w.cfg.font_width > 0) {
        w.cell_h = w.cfg.font_height;
        w.cell_w = w.cfg.font_width;
    } else {
        load_text_font(w);
    }
}

void load_text_font(Window& w) {
    w.font_ready = true;
    w.text_font =
        make_font(w.cfg.face, w.cfg.font_height, w.cfg.font_width, w.cfg.bold, w.cfg.italic, false);
    QFontMetrics fm(w.text_font);
    w.cell_h = w.cfg.font_height > 0 ? w.cfg.font_height : std::max(1, fm.height());
    w.cell_w = w.cfg.font_width > 0 ? w.cfg.font_width : std::max(1, fm.averageCharWidth());
    // Centre the glyphs vertically in the cell when the measured font differs from it by a pixel.
    w.ascent = std::min(w.cell_h - 1, fm.ascent() + (w.cell_h - fm.height()) / 2);
    // Text is drawn a run at a time. A fixed-pitch face keeps to the cells: its advance is made
    // the cell width. A proportional face is set with its own advances, as a person reads it;
    // held to the cells, its narrow letters would stand apart from the next.
    w.fixed_cells = QFontInfo(w.text_font).fixedPitch();
    if (w.fixed_cells) {
        const qreal advance = QFontMetricsF(w.text_font).horizontalAdvance(QLatin1Char('M'));
        if (advance != w.cell_w)
            w.text_font.setLetterSpacing(QFont::AbsoluteSpacing, w.cell_w - advance);
    }
}

} // namespace detail

using namespace detail;

namespace {

const Rgb kPalette[16] = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};

constexpr int kMaxPixels = 8192;

WindowConfig default_config() {
    WindowConfig c;
    c.pixel_width = 640;
    c.pixel_height = 480;
    c.face = "Courier New";
    c.font_height = 16;
    c.font_width = 8;
    c.text_cols = 80;
    c.text_rows = 30;
    return c;
}

// Corrects a requested configuration to values the layer accepts; true when nothing changed.
bool correct(WindowConfig& c, const WindowConfig& current) {
    bool ok = true;
    auto fix = [&ok](int& v, int lo, int hi, int fallback) {
        if (v < lo || v > hi) {
            v = v < lo ? fallback : hi;
            ok = false;
        }
    };
    fix(c.pixel_width, 1, kMaxPixels, current.pixel_width);
    fix(c.pixel_height, 1, kMaxPixels, current.pixel_height);
    fix(c.font_height, 1, 400, current.font_height);
    fix(c.font_width, 0, 400, 0);
    if (c.face.empty()) {
        c.face = current.face;
        ok = false;
    }
    return ok;
}

} // namespace

Rgb palette_rgb(int index) { return kPalette[((index % 16) + 16) % 16]; }

int nearest_palette_index(Rgb c) {
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 16; ++i) {
        Rgb p = kPalette[i];
        long dr = long(c & 255) - long(p & 255), dg = long((c >> 8) & 255) - long((p >> 8) & 255),
             db = long((c >> 16) & 255) - long((p >> 16) & 255);
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

bool open_window(int unit, std::string_view title) {
    if (unit < 1 || unit > kMaxUnit) return false;
    close_window(unit);
    auto w = std::make_shared<Window>();
    {
        std::lock_guard lk(state().mu);
        w->unit = unit;
        w->serial = state().next_serial++;
        w->title = std::string(title);
        w->cfg = default_config();
        apply_text_font(*w);
        make_raster(*w);
        state().win[unit] = w;
    }
    gui_window_opened(w);
    return true;
}

void close_window(int unit) {
    if (unit < 1 || unit > kMaxUnit) return;
    std::shared_ptr<Window> w;
    {
        std::lock_guard lk(state().mu);
        w = std::move(state().win[unit]);
        if (!w) return;
        if (state().active == unit) state().active = 0;
        if (state().focus == unit) state().focus = 0;
    }
    gui_window_closed(w->serial);
}

bool window_open(int unit) {
    std::lock_guard lk(state().mu);
    return window(unit) != nullptr;
}

void set_window_title(int unit, std::string_view title) {
    std::shared_ptr<Window> w;
    {
        std::lock_guard lk(state().mu);
        if (!window(unit)) return;
        w = state().win[unit];
        w->title = std::string(title);
    }
    gui_window_changed(w);
}

void set_window_geometry(int unit, int col, int row, int rows, int cols) {
    std::shared_ptr<Window> w;
    {
        std::lock_guard lk(state().mu);
        if (!window(unit)) return;
        w = state().win[unit];
        w->col = std::max(0, col);
        w->row = std::max(0, row);
        w->rows = std::max(1, rows);
        w->cols = std::max(1, cols);
    }
    gui_window_changed(w);
}

bool set_window_config(int unit, WindowConfig& cfg) {
    std::shared_ptr<Window> w;
    bool ok;
    {
        std::lock_guard lk(state().mu);
        if (!window(unit)) return false;
        w = state().win[unit];
        ok = correct(cfg, w->cfg);
        bool resize = cfg.pixel_width != w->size.width() || cfg.pixel_height != w->size.height();
        // The text written so far is drawn in the cells it was written in, or, on a new raster,
        // forgotten with the log.
        if (resize)
            drop_text(*w);
        else
            settle_text(*w);
        w->cfg = cfg;
        apply_text_font(*w);
        w->cfg.text_cols = cfg.text_cols = w->text_cols();
        w->cfg.text_rows = cfg.text_rows = w->text_rows();
        if (resize) make_raster(*w);
    }
    gui_window_changed(w);
    return ok;
}

bool get_window_config(int unit, WindowConfig& cfg) {
    std::lock_guard lk(state().mu);
    Window* w = window(unit);
    if (!w) return false;
    cfg = w->cfg;
    return true;
}

void set_active(int unit) {
    std::lock_guard lk(state().mu);
    if (window(unit)) state().active = unit;
}

int active() {
    std::lock_guard lk(state().mu);
    return state().active;
}

void set_focus(int unit) {
    uint64_t serial;
    {
        std::lock_guard lk(state().mu);
        Window* w = window(unit);
        if (!w) return;
        state().active = state().focus = unit;
        serial = w->serial;
    }
    gui_focus(serial);
}

int focus() {
    std::lock_guard lk(state().mu);
    return state().focus;
}

void maximize_frame() { gui_maximize(); }

} // namespace korvid::winshell
