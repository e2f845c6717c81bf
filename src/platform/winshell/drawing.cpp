// Graphics on the active window: viewport and world window, colours, lines, areas, fills, pixels.
#include "platform/winshell/flood_fill.hpp"
#include "platform/winshell/shell_state.hpp"

#include <QPolygon>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvid::winshell {

using namespace detail;

namespace {

// Coordinates beyond this many pixels are clipped in floating point before they reach the
// rasteriser, so that far-away world points neither overflow nor bend the lines drawn.
constexpr double kSafe = 16000.0;
constexpr double kMargin = 64.0;

int round_px(double v) {
    if (!(v == v)) return 0; // NaN
    v = std::clamp(v, -1e9, 1e9) + 0.5;
    const int i = int(v); // toward zero: one less below zero where v is not whole
    return i > v ? i - 1 : i;
}

// World point -> viewport pixel, unrounded.
void to_px(const Window& w, double x, double y, double& px, double& py) {
    if (!w.world_set) {
        px = x;
        py = y;
        return;
    }
    const double vw = w.viewport.width() - 1, vh = w.viewport.height() - 1;
    px = (w.wx2 != w.wx1) ? (x - w.wx1) * vw / (w.wx2 - w.wx1) : 0.0;
    if (w.wy2 == w.wy1)
        py = 0.0;
    else
        py = w.y_up ? (w.wy2 - y) * vh / (w.wy2 - w.wy1) : (y - w.wy1) * vh / (w.wy2 - w.wy1);
}

} // namespace

PointD detail::world_point(const Window& w, int x, int y) {
    if (!w.world_set) return {double(x), double(y)};
    const double vw = w.viewport.width() - 1, vh = w.viewport.height() - 1;
    PointD p;
    p.x = vw > 0 ? w.wx1 + x * (w.wx2 - w.wx1) / vw : w.wx1;
    if (vh <= 0)
        p.y = w.y_up ? w.wy2 : w.wy1;
    else
        p.y = w.y_up ? w.wy2 - y * (w.wy2 - w.wy1) / vh : w.wy1 + y * (w.wy2 - w.wy1) / vh;
    return p;
}

// Qt dash pattern for a 16-bit line style, read from bit 15 down, started at its first set bit.
QPen detail::style_pen(QColor c, uint16_t mask) {
    QPen pen(c);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    if (mask == 0xFFFF) return pen;
    int first = 0;
    while (!(mask & (0x8000 >> first))) ++first;
    QList<qreal> pattern;
    bool on = true;
    int run = 0;
    for (int k = 0; k < 16; ++k) {
        bool bit = mask & (0x8000 >> ((first + k) % 16));
        if (bit != on) {
            pattern << run;
            run = 0;
            on = bit;
        }
        ++run;
    }
    pattern << run;
    if (pattern.size() % 2) pattern << 0;
    pen.setDashPattern(pattern);
    return pen;
}

namespace {

void use_line_pen(Window& w) {
    if (w.pen_dirty || w.paint_mode != 1) {
        w.painter->setPen(style_pen(QColor(to_qrgb(w.fg.rgb)), w.style));
        w.painter->setBrush(Qt::NoBrush);
        w.paint_mode = 1;
        w.pen_dirty = false;
    }
}

void use_fill(Window& w) {
    if (w.pen_dirty || w.paint_mode != 2) {
        QColor c(to_qrgb(w.fg.rgb));
        QPen pen(c);
        pen.setWidth(1);
        pen.setCosmetic(true);
        w.painter->setPen(pen);
        w.painter->setBrush(c);
        w.paint_mode = 2;
        w.pen_dirty = false;
    }
}

// Liang-Barsky clip of a segment to a rectangle; false when nothing is left.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double lo_x, double lo_y,
                  double hi_x, double hi_y) {
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 > t1) return false;
    const double ax = x1, ay = y1;
    x1 = ax + t0 * dx;
    y1 = ay + t0 * dy;
    x2 = ax + t1 * dx;
    y2 = ay + t1 * dy;
    return true;
}

bool far_away(double v) { return !(std::fabs(v) <= kSafe); }

// A side with an end far outside the window, clipped to it in floating point: the clipped ends
// are not pixel points, rounding them would shift the line. False when nothing of it is left.
bool far_side(const Window& w, double x1, double y1, double x2, double y2, QLineF& line) {
    if (!clip_segment(x1, y1, x2, y2, -kMargin, -kMargin, w.viewport.width() + kMargin,
                      w.viewport.height() + kMargin))
        return false;
    const int ox = w.viewport.left(), oy = w.viewport.top();
    line = QLineF(ox + x1, oy + y1, ox + x2, oy + y2);
    return true;
}

// Keeps a line through viewport pixels (unrounded) in the picture's list, in window pixels; a
// side with an end far out goes clipped, as it is drawn.
void record_line(Window& w, const PointD* px, int n) {
    if (w.style == 0 || n < 1) return;
    static thread_local std::vector<QPointF> pts;
    pts.clear();
    const QPointF o = w.viewport.topLeft();
    const QRgb colour = to_qrgb(w.fg.rgb);
    const auto flush = [&] {
        if (pts.size() > 1) w.pic.polyline(pts.data(), int(pts.size()), colour, w.style, w.viewport);
        pts.clear();
    };
    for (int i = 0; i < n; ++i) {
        const bool far = far_away(px[i].x) || far_away(px[i].y);
        if (i > 0 && (far || far_away(px[i - 1].x) || far_away(px[i - 1].y))) {
            flush();
            QLineF line;
            if (far_side(w, px[i - 1].x, px[i - 1].y, px[i].x, px[i].y, line)) {
                const QPointF side[2] = {line.p1(), line.p2()};
                w.pic.polyline(side, 2, colour, w.style, w.viewport);
            }
        }
        if (!far) pts.push_back(o + QPointF(round_px(px[i].x), round_px(px[i].y)));
    }
    flush();
}

// A segment between viewport pixels (unrounded).
void segment(Window& w, double x1, double y1, double x2, double y2) {
    if (w.style == 0) return;
    const int ox = w.viewport.left(), oy = w.viewport.top();
    if (far_away(x1) || far_away(y1) || far_away(x2) || far_away(y2)) {
        QLineF line;
        if (!far_side(w, x1, y1, x2, y2, line)) return;
        use_line_pen(w);
        w.painter->drawLine(line);
        return;
    }
    use_line_pen(w);
    w.painter->drawLine(QPoint(ox + round_px(x1), oy + round_px(y1)),
                        QPoint(ox + round_px(x2), oy + round_px(y2)));
}

// Sutherland-Hodgman clip of a polygon to the viewport widened by a margin.
std::vector<PointD> clip_polygon(std::vector<PointD> poly, double w, double h) {
    const double lo[2] = {-kMargin, -kMargin}, hi[2] = {w + kMargin, h + kMargin};
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        const int axis = edge / 2;
        const bool upper = edge % 2;
        auto inside = [&](const PointD& p) {
            double v = axis ? p.y : p.x;
            return upper ? v <= hi[axis] : v >= lo[axis];
        };
        auto cross = [&](const PointD& a, const PointD& b) {
            double bound = upper ? hi[axis] : lo[axis];
            double av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
            double t = (bound - av) / (bv - av);
            return PointD{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        std::vector<PointD> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const PointD& cur = poly[i];
            const PointD& prev = poly[(i + poly.size() - 1) % poly.size()];
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cross(prev, cur));
            }
        }
        poly.swap(out);
    }
    return poly;
}

// A polygon given in viewport pixels (unrounded).
void draw_polygon(Window& w, bool fill, std::vector<PointD> pts) {
    if (pts.empty()) return;
    bool far = false;
    for (const PointD& p : pts) far = far || far_away(p.x) || far_away(p.y);
    if (far) pts = clip_polygon(std::move(pts), w.viewport.width(), w.viewport.height());
    if (pts.empty()) return;
    QPolygon poly(qsizetype(pts.size()));
    const int ox = w.viewport.left(), oy = w.viewport.top();
    for (size_t i = 0; i < pts.size(); ++i)
        poly.setPoint(int(i), ox + round_px(pts[i].x), oy + round_px(pts[i].y));
    {
        QPolygonF kept(poly);
        w.pic.polygon(kept.constData(), int(kept.size()), fill, to_qrgb(w.fg.rgb), w.style,
                      w.viewport);
    }
    if (fill) {
        use_fill(w);
        w.painter->drawPolygon(poly, Qt::OddEvenFill);
    } else if (w.style != 0) {
        use_line_pen(w);
        w.painter->drawPolygon(poly);
    }
}

QRect box(int x1, int y1, int x2, int y2) {
    auto c = [](int v) { return std::clamp(v, -1000000, 1000000); };
    return QRect(QPoint(c(std::min(x1, x2)), c(std::min(y1, y2))),
                 QPoint(c(std::max(x1, x2)), c(std::max(y1, y2))));
}

void draw_box(Window& w, bool fill, bool ellipse, QRect r) {
    r.translate(w.viewport.topLeft());
    // A box filled over the whole of what was drawn inside it hides that for good.
    // (Only a large one is looked for: a scheme draws thousands of small ones.)
    if (fill && !ellipse) {
        const QRect hidden = r.intersected(w.viewport);
        if (2 * int64_t(hidden.width()) * hidden.height() >=
            int64_t(w.viewport.width()) * w.viewport.height())
            w.pic.forget_inside(hidden);
        w.pic.forget_needs_inside(r.intersected(w.viewport), w.viewport);
    }
    w.pic.box(r, fill, ellipse, to_qrgb(w.fg.rgb), w.style, w.viewport);
    if (fill) {
        use_fill(w);
        if (ellipse)
            w.painter->drawEllipse(r.adjusted(0, 0, -1, -1));
        else
            w.painter->fillRect(r, QColor(to_qrgb(w.fg.rgb)));
        // A text drawn there before is painted over (the label bands of a new set of axes).
        if (!ellipse) forget_graphic_text(w, r.intersected(w.viewport));
    } else if (w.style != 0) {
        use_line_pen(w);
        QRect outline = r.adjusted(0, 0, -1, -1); // the outline of QRect(x, y, w, h) spans w + 1
        if (ellipse)
            w.painter->drawEllipse(outline);
        else
            w.painter->drawRect(outline);
    }
}

} // namespace

// What only sets the state drawing starts from leaves the raster (and the text not yet drawn
// on it) alone: a raster is made when it is first drawn on.
void set_viewport(int x1, int y1, int x2, int y2) {
    with_active_text([&](Window& w) {
        w.viewport = box(x1, y1, x2, y2);
        if (w.painter) w.painter->setClipRect(w.viewport);
        w.world_set = false;
        w.pos = {0, 0};
    });
}

void set_world_window(bool y_up, double x1, double y1, double x2, double y2) {
    with_active_text([&](Window& w) {
        w.world_set = true;
        w.y_up = y_up;
        w.wx1 = x1;
        w.wy1 = y1;
        w.wx2 = x2;
        w.wy2 = y2;
    });
}

Point view_coord_w(double x, double y) {
    Point r;
    with_active_text([&](Window& w) {
        double px, py;
        to_px(w, x, y, px, py);
        r = {round_px(px), round_px(py)};
    });
    return r;
}

Point view_coord(int x, int y) {
    Point r{x, y};
    with_active_text([&](Window& w) { r = {x - w.viewport.left(), y - w.viewport.top()}; });
    return r;
}

PointD window_coord(int x, int y) {
    PointD r{double(x), double(y)};
    with_active_text([&](Window& w) { r = world_point(w, x, y); });
    return r;
}

int set_color(int index) {
    int prev = -1;
    with_active_text([&](Window& w) {
        prev = w.fg.index;
        w.fg = Colour::of_index(index);
        w.pen_dirty = true;
    });
    return prev;
}

int color() {
    int c = 0;
    with_active_text([&](Window& w) { c = w.fg.nearest_index(); });
    return c;
}

Rgb set_color_rgb(Rgb c) {
    Rgb prev = 0;
    with_active_text([&](Window& w) {
        prev = w.fg.rgb;
        w.fg = Colour::of_rgb(c);
        w.pen_dirty = true;
    });
    return prev;
}

Rgb color_rgb() {
    Rgb c = 0;
    with_active_text([&](Window& w) { c = w.fg.rgb; });
    return c;
}

void set_line_style(uint16_t mask) {
    with_active_text([&](Window& w) {
        w.style = mask;
        w.pen_dirty = true;
    });
}

namespace {
// A line from the position to pixel (px, py), which becomes the position.
void line_from_position(Window& w, double px, double py);
} // namespace

void move_to(int x, int y) {
    with_active_text([&](Window& w) { w.pos = {double(x), double(y)}; });
}

void line_to(int x, int y) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) line_from_position(*w, x, y);
}

void move_to_w(double x, double y) {
    with_active_text([&](Window& w) {
        double px, py;
        to_px(w, x, y, px, py);
        w.pos = {px, py};
    });
}

void line_to_w(double x, double y) {
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) {
        double px, py;
        to_px(*w, x, y, px, py);
        line_from_position(*w, px, py);
    }
}

namespace {

// Lines of one call of the painter: a polyline's sides go to it in runs of this many.
constexpr int kLinesADraw = 32;
// Held lines beyond this many are drawn: what a picture keeps for later stays bounded.
constexpr size_t kMostHeldLines = size_t(1) << 18;

// The sides of a polyline as the painter is given them: runs of at most kLinesADraw solid
// sides between rounded pixels (lines), every other side alone (side, between viewport pixels
// unrounded). A mesh is drawn as tens of thousands of short polylines: the sides of one go to
// the painter in one call, which sets up its stroker once. Only a solid line is gathered so: a
// dash pattern would run on from one side to the next. Leaves the position at the last point.
template <class Lines, class Side>
void polyline_sides(Window& w, const PointD* pts, int n, Lines lines, Side side) {
    union Run { // left unset: only the lines put in are read
        QLine at[kLinesADraw];
        Run() {}
    } buffer;
    QLine* run = buffer.at;
    int count = 0;
    const auto flush = [&] {
        if (count > 0) lines(run, count);
        count = 0;
    };
    const int ox = w.viewport.left(), oy = w.viewport.top();
    const bool solid = w.style == 0xFFFF;
    // A point near the window, as segment draws it: its rounded pixel. Each is rounded once,
    // for the side that ends there and the one that starts there.
    QPoint at;
    const auto near = [&](double px, double py) {
        if (!solid || far_away(px) || far_away(py)) return false;
        at = QPoint(ox + round_px(px), oy + round_px(py));
        return true;
    };
    double px, py;
    to_px(w, pts[0].x, pts[0].y, px, py);
    w.pos = {px, py};
    bool from_near = near(px, py);
    QPoint from = at;
    for (int i = 1; i < n; ++i) {
        to_px(w, pts[i].x, pts[i].y, px, py);
        const bool to_near = near(px, py);
        if (from_near && to_near) {
            run[count++] = QLine(from, at);
            if (count == kLinesADraw) flush();
        } else {
            flush();
            side(w.pos.x, w.pos.y, px, py);
        }
        w.pos = {px, py};
        from_near = to_near;
        from = at;
    }
    flush();
}

// Whether `lines` more solid lines can be held (Window::held_lines) where the picture is made
// and has no text waiting to be drawn before them: drawn later they are the lines drawn now.
// Lines held before a clear of the window go with it first: these come after it.
bool may_hold(Window& w, size_t lines) {
    if (w.style != 0xFFFF || w.raster.isNull() || !w.pending.empty() ||
        w.log_top != w.settled_top || w.held_lines.size() + lines > kMostHeldLines)
        return false;
    if (w.held_painter && w.blank != kHeldBlank) draw_held_lines(w);
    return true;
}

// A side with an end far out, held as segment would draw it.
void hold_far_side(Window& w, QRgb colour, double x1, double y1, double x2, double y2) {
    QLineF line;
    if (!far_side(w, x1, y1, x2, y2, line)) return;
    w.held_far.push_back(line);
    w.held_runs.push_back({colour, w.viewport, 1, true});
}

// The painter waits with the held lines until something needs the picture (paint_raster).
void start_holding(Window& w) {
    if (w.held_painter) return;
    w.held_painter = std::move(w.painter);
    w.held_blank = w.blank;
    w.blank = kHeldBlank;
}

// Holds a solid polyline's sides; false when the polyline must be drawn now.
bool hold_polyline(Window& w, const PointD* pts, int n) {
    if (n < 2 || !may_hold(w, size_t(n))) return false;
    const QRgb colour = to_qrgb(w.fg.rgb);
    polyline_sides(
        w, pts, n,
        [&](const QLine* lines, int count) {
            w.held_lines.insert(w.held_lines.end(), lines, lines + count);
            w.held_runs.push_back({colour, w.viewport, count, false});
        },
        // Only a side with an end far out comes here: the line is solid.
        [&](double x1, double y1, double x2, double y2) {
            hold_far_side(w, colour, x1, y1, x2, y2);
        });
    start_holding(w);
    request_repaint(w);
    return true;
}

void line_from_position(Window& w, double px, double py) {
    const double x1 = w.pos.x, y1 = w.pos.y;
    w.pos = {px, py};
    if (w.style != 0 && !far_away(x1) && !far_away(y1) && !far_away(px) && !far_away(py)) {
        const QPointF o = w.viewport.topLeft();
        const QPointF ends[2] = {o + QPointF(round_px(x1), round_px(y1)),
                                 o + QPointF(round_px(px), round_px(py))};
        w.pic.polyline(ends, 2, to_qrgb(w.fg.rgb), w.style, w.viewport);
    } else {
        const PointD ends[2] = {{x1, y1}, {px, py}};
        record_line(w, ends, 2);
    }
    if (!may_hold(w, 1)) {
        settle_text(w);
        segment(w, x1, y1, px, py);
    } else if (far_away(x1) || far_away(y1) || far_away(px) || far_away(py)) {
        hold_far_side(w, to_qrgb(w.fg.rgb), x1, y1, px, py);
        start_holding(w);
    } else {
        const int ox = w.viewport.left(), oy = w.viewport.top();
        w.held_lines.emplace_back(QPoint(ox + round_px(x1), oy + round_px(y1)),
                                  QPoint(ox + round_px(px), oy + round_px(py)));
        w.held_runs.push_back({to_qrgb(w.fg.rgb), w.viewport, 1, false});
        start_holding(w);
    }
    request_repaint(w);
}

} // namespace

namespace {

// The lines of one stretch of held runs: one colour, one clip, solid, so the pixels they leave
// are the union of theirs, whatever their order. A mesh gives each side shared by two elements
// twice, and the sides of a row of elements one after another along a grid line: a line met
// again (either way round) is drawn once, and horizontal or vertical lines that overlap go as
// one. Only lines wholly inside the clip are so joined: the rasteriser draws a line the same
// either way round, and a line it need not clip is drawn as the pixels it covers. Leaves in
// out the lines to draw.
void union_lines(const QLine* lines, size_t n, QRect clip, std::vector<QLine>& out) {
    out.clear();
    static thread_local std::vector<QLine> rows, cols;
    static thread_local std::vector<uint64_t> seen; // open addressing; 0 is empty
    rows.clear();
    cols.clear();
    size_t cap = 64;
    while (cap < 2 * n) cap *= 2;
    seen.assign(cap, 0);
    const int left = clip.left() + 1, right = clip.right() - 1, top = clip.top() + 1,
              bottom = clip.bottom() - 1;
    const auto inside = [&](QPoint p) {
        return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    };
    for (size_t i = 0; i < n; ++i) {
        QLine l = lines[i];
        if (!inside(l.p1()) || !inside(l.p2()) || l.p1() == l.p2()) {
            out.push_back(l);
            continue;
        }
        if (l.y1() == l.y2()) {
            if (l.x1() > l.x2()) l = QLine(l.p2(), l.p1());
            rows.push_back(l);
            continue;
        }
        if (l.x1() == l.x2()) {
            if (l.y1() > l.y2()) l = QLine(l.p2(), l.p1());
            cols.push_back(l);
            continue;
        }
        if (l.y1() > l.y2() || (l.y1() == l.y2() && l.x1() > l.x2())) l = QLine(l.p2(), l.p1());
        // Inside the raster every coordinate fits 16 bits: a key of 64 bits, not 0 for a line
        // that is neither horizontal nor vertical.
        const auto u = [](int v) { return uint64_t(uint16_t(v)); };
        const uint64_t key = u(l.x1()) << 48 | u(l.y1()) << 32 | u(l.x2()) << 16 | u(l.y2());
        size_t h = size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & (cap - 1);
        while (seen[h] != 0 && seen[h] != key) h = (h + 1) & (cap - 1);
        if (seen[h] == key) continue;
        seen[h] = key;
        out.push_back(l);
    }
    // Overlapping pieces of one grid line: the pixels of their span. Each grid line is a row of
    // bits, one for each step from a pixel to the next, set where a piece covers that step;
    // each run of set bits is a line.
    // The rows of bits cover the span of the pieces alone: a scheme of a few short lines in a
    // large window must not clear a row for every pixel of the window.
    static thread_local std::vector<uint64_t> steps;
    const auto join = [&out](const std::vector<QLine>& v, auto along, auto across, auto make) {
        if (v.empty()) return;
        int first = across(v.front()), last = first, lo = along(v.front().p1()), hi = lo;
        for (const QLine& l : v) {
            first = std::min(first, across(l));
            last = std::max(last, across(l));
            lo = std::min(lo, along(l.p1()));
            hi = std::max(hi, along(l.p2()));
        }
        const size_t words = size_t(hi - lo) / 64 + 1; // the last step stays clear
        const int count = last - first + 1;
        steps.assign(words * size_t(count), 0);
        for (const QLine& l : v) {
            uint64_t* row = steps.data() + size_t(across(l) - first) * words;
            for (int x = along(l.p1()) - lo, end = along(l.p2()) - lo; x < end; ++x)
                row[x >> 6] |= uint64_t(1) << (x & 63);
        }
        for (int c = 0; c < count; ++c) {
            const uint64_t* row = steps.data() + size_t(c) * words;
            int start = -1;
            for (size_t k = 0; k < words; ++k) {
                const uint64_t bits = row[k];
                for (int bit = 0; bit < 64;) {
                    const uint64_t rest = (start < 0 ? bits : ~bits) >> bit;
                    if (rest == 0) break;
                    bit += std::countr_zero(rest);
                    const int at = int(k) * 64 + bit;
                    if (start < 0) {
                        start = at;
                    } else {
                        out.push_back(make(c + first, start + lo, at + lo));
                        start = -1;
                    }
                }
            }
        }
    };
    join(
        rows, [](QPoint p) { return p.x(); }, [](const QLine& l) { return l.y1(); },
        [](int y, int a, int b) { return QLine(a, y, b, y); });
    join(
        cols, [](QPoint p) { return p.y(); }, [](const QLine& l) { return l.x1(); },
        [](int x, int a, int b) { return QLine(x, a, x, b); });
}

} // namespace

void detail::draw_held_lines(Window& w) {
    w.painter = std::move(w.held_painter);
    QPainter& p = *w.painter;
    if (w.blank != kHeldBlank) {
        // The whole window was cleared after the lines, as clear_screen clears a painted one.
        p.setClipping(false);
        p.fillRect(w.raster.rect(), QColor(to_qrgb(w.blank)));
    } else {
        static thread_local std::vector<QLine> drawn;
        const QLine* lines = w.held_lines.data();
        const QLineF* far = w.held_far.data();
        const auto& runs = w.held_runs;
        for (size_t i = 0; i < runs.size();) {
            const Window::LineRun& r = runs[i];
            p.setClipRect(r.clip);
            p.setPen(style_pen(QColor(r.colour), 0xFFFF));
            p.setBrush(Qt::NoBrush);
            if (r.far) {
                p.drawLine(*far++);
                ++i;
                continue;
            }
            size_t count = size_t(r.count), j = i + 1;
            for (; j < runs.size() && !runs[j].far && runs[j].colour == r.colour &&
                   runs[j].clip == r.clip;
                 ++j)
                count += size_t(runs[j].count);
            if (j - i == 1 || w.raster.width() > 0xFFFF || w.raster.height() > 0xFFFF) {
                p.drawLines(lines, int(count));
            } else {
                union_lines(lines, count, r.clip & w.raster.rect(), drawn);
                p.drawLines(drawn.data(), int(drawn.size()));
            }
            lines += count;
            i = j;
        }
    }
    p.setClipRect(w.viewport);
    w.blank = w.held_blank;
    w.pen_dirty = true;
    w.held_lines.clear();
    w.held_far.clear();
    w.held_runs.clear();
}

namespace {

void draw_polyline(Window& w, const PointD* pts, int n) {
    if (n < 1) return;
    if (n > 1 && w.style != 0) {
        static thread_local std::vector<PointD> px;
        px.resize(size_t(n));
        for (int i = 0; i < n; ++i) to_px(w, pts[i].x, pts[i].y, px[size_t(i)].x, px[size_t(i)].y);
        record_line(w, px.data(), n);
    }
    if (hold_polyline(w, pts, n)) return;
    settle_text(w);
    polyline_sides(
        w, pts, n,
        [&](const QLine* lines, int count) {
            use_line_pen(w);
            w.painter->drawLines(lines, count);
        },
        [&](double x1, double y1, double x2, double y2) { segment(w, x1, y1, x2, y2); });
    if (n > 1) request_repaint(w);
}

} // namespace

void polyline_w(const PointD* pts, int n) {
    if (n < 1) return;
    std::lock_guard lk(state().mu);
    if (Window* w = active_window()) draw_polyline(*w, pts, n);
}

int polyline_in_w(const PointD* pts, int n, int index) {
    std::lock_guard lk(state().mu);
    Window* w = active_window();
    if (!w) return state().active;
    const int saved = w->fg.nearest_index();
    w->fg = Colour::of_index(index);
    w->pen_dirty = true;
    draw_polyline(*w, pts, n);
    w->fg = Colour::of_index(saved);
    w->pen_dirty = true;
    return state().active;
}

Point position() {
    Point r;
    with_active_text([&](Window& w) { r = {round_px(w.pos.x), round_px(w.pos.y)}; });
    return r;
}

namespace {

void pixel_box(bool fill, bool ellipse, int x1, int y1, int x2, int y2) {
    with_active([&](Window& w) {
        draw_box(w, fill, ellipse, box(x1, y1, x2, y2));
        request_repaint(w);
    });
}

void world_box(bool fill, bool ellipse, double x1, double y1, double x2, double y2) {
    with_active([&](Window& w) {
        double a, b, c, d;
        to_px(w, x1, y1, a, b);
        to_px(w, x2, y2, c, d);
        draw_box(w, fill, ellipse, box(round_px(a), round_px(b), round_px(c), round_px(d)));
        request_repaint(w);
    });
}

} // namespace

void rectangle(bool fill, int x1, int y1, int x2, int y2) {
    pixel_box(fill, false, x1, y1, x2, y2);
}

void rectangle_w(bool fill, double x1, double y1, double x2, double y2) {
    world_box(fill, false, x1, y1, x2, y2);
}

void ellipse(bool fill, int x1, int y1, int x2, int y2) { pixel_box(fill, true, x1, y1, x2, y2); }

void ellipse_w(bool fill, double x1, double y1, double x2, double y2) {
    world_box(fill, true, x1, y1, x2, y2);
}

void polygon(bool fill, const Point* pts, int n) {
    if (n < 1) return;
    with_active([&](Window& w) {
        std::vector<PointD> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = {double(pts[i].x), double(pts[i].y)};
        draw_polygon(w, fill, std::move(v));
        request_repaint(w);
    });
}

void polygon_w(bool fill, const PointD* pts, int n) {
    if (n < 1) return;
    with_active([&](Window& w) {
        std::vector<PointD> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) to_px(w, pts[i].x, pts[i].y, v[size_t(i)].x, v[size_t(i)].y);
        draw_polygon(w, fill, std::move(v));
        request_repaint(w);
    });
}

bool flood_fill_w(double x, double y, int boundary_index) {
    bool ok = false;
    with_active([&](Window& w) {
        double px, py;
        to_px(w, x, y, px, py);
        ok = fill_region(w, round_px(px), round_px(py), to_qrgb(palette_rgb(boundary_index)));
    });
    return ok;
}

void set_pixel(int x, int y) {
    with_active([&](Window& w) {
        const QPoint p = w.viewport.topLeft() + QPoint(x, y);
        if (!w.viewport.contains(p) || !w.raster.rect().contains(p)) return;
        reinterpret_cast<QRgb*>(w.raster.scanLine(p.y()))[p.x()] = to_qrgb(w.fg.rgb);
        w.pic.pixel(p.x(), p.y(), to_qrgb(w.fg.rgb), w.viewport);
        request_repaint(w);
    });
}

void set_pixel_rgb(int x, int y, Rgb c) {
    with_active([&](Window& w) {
        const QPoint p = w.viewport.topLeft() + QPoint(x, y);
        if (!w.viewport.contains(p) || !w.raster.rect().contains(p)) return;
        reinterpret_cast<QRgb*>(w.raster.scanLine(p.y()))[p.x()] = to_qrgb(c);
        w.pic.pixel(p.x(), p.y(), to_qrgb(c), w.viewport);
        request_repaint(w);
    });
}

void begin_shade(const PointD corners[3], const float values[3], float vmin, float vmax, int ic1,
                 int ic2, uint32_t (*colour_of)(int32_t)) {
    with_active_text([&](Window& w) {
        Picture::Shade s;
        for (int i = 0; i < 3; ++i) {
            s.p[i] = QPointF(w.viewport.left() + corners[i].x, w.viewport.top() + corners[i].y);
            s.v[i] = values[i];
        }
        s.vmin = vmin;
        s.vmax = vmax;
        s.ic1 = ic1;
        s.ic2 = ic2;
        s.colour_of = colour_of;
        w.pic.shade(s, w.viewport);
        w.pic.mute(true);
    });
}

void end_shade() {
    std::lock_guard lk(state().mu);
    for (const auto& w : state().win)
        if (w) w->pic.mute(false);
}

void keep_readable(double x1, double y1, double x2, double y2, double min_width,
                   double min_height) {
    with_active_text([&](Window& w) {
        const QPointF o = w.viewport.topLeft();
        w.pic.need(QRectF(o + QPointF(std::min(x1, x2), std::min(y1, y2)),
                          o + QPointF(std::max(x1, x2), std::max(y1, y2))),
                   min_width, min_height);
    });
}

Rgb get_pixel_rgb(int x, int y) {
    Rgb c = 0;
    with_active([&](Window& w) {
        const QPoint p = w.viewport.topLeft() + QPoint(x, y);
        if (w.raster.rect().contains(p))
            c = from_qrgb(reinterpret_cast<const QRgb*>(w.raster.constScanLine(p.y()))[p.x()]);
    });
    return c;
}

} // namespace korvid::winshell
