// The list a window's picture is made of, and its drawing at any scale.
#include "platform/winshell/picture.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>

namespace korvid::winshell::detail {

namespace {

// A picture drawn over and over without a clear (an animation, a chart fed for hours) would
// keep growing: beyond this many bytes the raster stands for it.
constexpr size_t kMostWeight = size_t(96) << 20;

} // namespace

void Picture::clear(QRgb background) {
    ops_.clear();
    points_.clear();
    dots_.clear();
    texts_.clear();
    images_.clear();
    shades_.clear();
    needs_.clear();
    ops_.shrink_to_fit();
    points_.shrink_to_fit();
    dots_.shrink_to_fit();
    background_ = background | 0xff000000u;
    weight_ = 0;
    drawn_ = false;
    broken_ = false;
    ++version_;
}

void Picture::break_off() {
    const QRgb bk = background_;
    const bool drawn = drawn_; // what the raster now stands for
    clear(bk);
    drawn_ = drawn;
    broken_ = true;
}

void Picture::forget_inside(const QRect& area) {
    if (broken_) return;
    // Saved rectangles stay: a put back of one comes after.
    const auto extent = [this](const Op& op) {
        switch (op.kind) {
        case Kind::Box:
        case Kind::Ellipse:
        case Kind::Image:
        case Kind::Fill:
            return op.clip.intersected(op.rect);
        case Kind::Text: {
            const Text& t = texts_[op.at];
            return op.clip.intersected(QRectF(t.at, QSizeF(t.width, t.height)).toAlignedRect());
        }
        default:
            return op.clip;
        }
    };
    std::erase_if(ops_, [&](const Op& op) {
        return op.kind != Kind::Save && op.kind != Kind::Restore && area.contains(extent(op));
    });
    std::erase_if(needs_, [&](const Need& n) { return QRectF(area).contains(n.area); });
    ++version_;
}

void Picture::added() {
    ++version_;
    if (weight_ > kMostWeight) break_off();
}

Picture::Op& Picture::push(Kind kind, QRgb colour, uint16_t style, const QRect& clip) {
    if (kind != Kind::Text && kind != Kind::Box && kind != Kind::Save && kind != Kind::Restore)
        drawn_ = true;
    Op op;
    op.kind = kind;
    op.colour = colour | 0xff000000u;
    op.style = style;
    op.clip = clip;
    ops_.push_back(op);
    weight_ += sizeof(Op);
    return ops_.back();
}

void Picture::polyline(const QPointF* pts, int n, QRgb colour, uint16_t style, const QRect& clip) {
    if (broken_ || n < 1 || style == 0) return;
    // Solid single lines in a row (a mesh drawn side by side) are one run: an op each would
    // cost more than the line.
    if (n == 2 && style == 0xFFFF) {
        const QRgb c = colour | 0xff000000u;
        if (ops_.empty() || ops_.back().kind != Kind::Segments || ops_.back().colour != c ||
            ops_.back().clip != clip) {
            Op& op = push(Kind::Segments, colour, style, clip);
            op.at = uint32_t(points_.size());
        }
        points_.insert(points_.end(), pts, pts + 2);
        ops_.back().n += 2;
        weight_ += 2 * sizeof(QPointF);
        added();
        return;
    }
    Op& op = push(Kind::Polyline, colour, style, clip);
    op.at = uint32_t(points_.size());
    op.n = uint32_t(n);
    points_.insert(points_.end(), pts, pts + n);
    weight_ += size_t(n) * sizeof(QPointF);
    added();
}

void Picture::polygon(const QPointF* pts, int n, bool fill, QRgb colour, uint16_t style,
                      const QRect& clip) {
    if (broken_ || n < 1 || (!fill && style == 0)) return;
    Op& op = push(Kind::Polygon, colour, style, clip);
    op.fill = fill;
    op.at = uint32_t(points_.size());
    op.n = uint32_t(n);
    points_.insert(points_.end(), pts, pts + n);
    weight_ += size_t(n) * sizeof(QPointF);
    added();
}

void Picture::box(const QRect& r, bool fill, bool ellipse, QRgb colour, uint16_t style,
                  const QRect& clip) {
    if (broken_ || (!fill && style == 0)) return;
    Op& op = push(ellipse ? Kind::Ellipse : Kind::Box, colour, style, clip);
    op.fill = fill;
    op.rect = r;
    added();
}

void Picture::pixel(int x, int y, QRgb colour, const QRect& clip) {
    if (broken_ || muted_) return;
    if (ops_.empty() || ops_.back().kind != Kind::Pixels || ops_.back().clip != clip) {
        Op& op = push(Kind::Pixels, 0, 0xFFFF, clip);
        op.at = uint32_t(dots_.size());
    }
    dots_.push_back({x, y, colour | 0xff000000u});
    ++ops_.back().n;
    weight_ += sizeof(Dot);
    added();
}

void Picture::text(const QString& s, const QFont& font, QPointF at, int width, int height,
                   QRgb colour, const QRect& clip, bool gives_way) {
    if (broken_ || s.isEmpty()) return;
    colour |= 0xff000000u;
    // A text written on from where the last one ended is one line with it (a label built of
    // pieces): drawn at another scale its pieces must stay together.
    if (!ops_.empty() && ops_.back().kind == Kind::Text && ops_.back().colour == colour &&
        ops_.back().clip == clip) {
        Text& last = texts_[ops_.back().at];
        if (last.font == font && last.at.y() == at.y() && last.gives_way == gives_way &&
            std::abs(last.at.x() + last.width - at.x()) < 0.5) {
            last.text += s;
            last.width += width;
            weight_ += size_t(s.size()) * 2;
            added();
            return;
        }
    }
    Op& op = push(Kind::Text, colour, 0xFFFF, clip);
    op.at = uint32_t(texts_.size());
    texts_.push_back({s, font, at, width, height, gives_way});
    weight_ += sizeof(Text) + size_t(s.size()) * 2;
    added();
}

void Picture::image(const QImage& img, QPoint at, const QRect& clip) {
    if (broken_ || img.isNull()) return;
    Op& op = push(Kind::Image, 0, 0xFFFF, clip);
    op.rect = QRect(at, img.size());
    op.at = uint32_t(images_.size());
    images_.push_back(img);
    weight_ += size_t(img.sizeInBytes());
    added();
}

void Picture::fill(QPoint seed, QRgb boundary, QRgb colour, const QRect& filled,
                   const QRect& clip) {
    if (broken_) return;
    Op& op = push(Kind::Fill, colour, 0xFFFF, clip);
    op.boundary = boundary | 0xff000000u;
    op.rect = filled;
    op.at = uint32_t(points_.size());
    op.n = 1;
    points_.emplace_back(seed);
    added();
}

void Picture::shade(const Shade& s, const QRect& clip) {
    if (broken_) return;
    Op& op = push(Kind::Shade, 0, 0xFFFF, clip);
    op.at = uint32_t(shades_.size());
    shades_.push_back(s);
    weight_ += sizeof(Shade);
    added();
}

void Picture::save(uint64_t id, const QRect& r) {
    if (broken_) return;
    Op& op = push(Kind::Save, 0, 0xFFFF, r);
    op.rect = r;
    op.id = id;
    added();
}

void Picture::restore(uint64_t id, QPoint at, int action, const QRect& clip) {
    if (broken_) return;
    Op& op = push(Kind::Restore, 0, 0xFFFF, clip);
    op.rect = QRect(at, QSize(1, 1));
    op.id = id;
    op.action = uint8_t(action);
    added();
}

void Picture::need(const QRectF& area, double width, double height) {
    if (broken_ || !(area.width() > 0) || !(area.height() > 0)) return;
    needs_.push_back({area, width, height});
    weight_ += sizeof(Need);
    added();
}

double Picture::least_scale() const {
    double k = 0;
    for (const Need& n : needs_)
        k = std::max({k, n.width / n.area.width(), n.height / n.area.height()});
    return k;
}

namespace {

// Where a picture's pixels land at scale k: the area of pixel x is x .. x + 1.
struct Mapping {
    double k;
    QPointF off;
    double x(double v) const { return k * v + off.x(); }
    double y(double v) const { return k * v + off.y(); }
    // The centre of a pixel (whole coordinates) to the centre of the pixel it lands in.
    QPointF centre(QPointF p) const { return {x(p.x() + 0.5) - 0.5, y(p.y() + 0.5) - 0.5}; }
    // The pixels of a rectangle of pixels: at least one.
    QRect area(const QRect& r) const {
        const int l = int(std::lround(x(r.left()))), t = int(std::lround(y(r.top())));
        const int rr = std::max(l, int(std::lround(x(r.right() + 1.0))) - 1);
        const int b = std::max(t, int(std::lround(y(r.bottom() + 1.0))) - 1);
        return QRect(QPoint(l, t), QPoint(rr, b));
    }
};

QPainter::CompositionMode mode_of(int action) {
    switch (PutAction(action)) {
    case PutAction::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case PutAction::And:
        return QPainter::RasterOp_SourceAndDestination;
    case PutAction::Or:
        return QPainter::RasterOp_SourceOrDestination;
    case PutAction::Copy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

// A 4-connected flood fill of an image inside an area, bounded by a colour.
void fill_image(QImage& img, QRect area, QPoint seed, QRgb boundary, QRgb paint) {
    area &= img.rect();
    if (!area.contains(seed)) return;
    const auto at = [&](int x, int y) -> QRgb& {
        return reinterpret_cast<QRgb*>(img.scanLine(y))[x];
    };
    const auto open = [&](int x, int y) {
        const QRgb c = at(x, y) | 0xff000000u;
        return c != boundary && c != paint;
    };
    if (!open(seed.x(), seed.y())) {
        // The seed on a boundary drawn one pixel thicker here than on the raster: a neighbour.
        bool found = false;
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            if (area.contains(seed + d) && open(seed.x() + d.x(), seed.y() + d.y())) {
                seed += d;
                found = true;
                break;
            }
        if (!found) return;
    }
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        const int y = s.y();
        if (!open(s.x(), y)) continue;
        int l = s.x(), r = s.x();
        while (l > area.left() && open(l - 1, y)) --l;
        while (r < area.right() && open(r + 1, y)) ++r;
        for (int x = l; x <= r; ++x) at(x, y) = paint;
        for (const int ny : {y - 1, y + 1}) {
            if (ny < area.top() || ny > area.bottom()) continue;
            bool in_run = false;
            for (int x = l; x <= r; ++x) {
                const bool o = open(x, ny);
                if (o && !in_run) stack.emplace_back(x, ny);
                in_run = o;
            }
        }
    }
}

// A triangle coloured pixel by pixel: each pixel whose centre lies in it (or within half a
// pixel of its edges, so that neighbours meet without a gap) takes the colour of the value
// interpolated there.
void shade_image(QImage& img, const Picture::Shade& s, const Mapping& m, QRect clip) {
    if (!(s.vmax > s.vmin)) return;
    QPointF t[3];
    for (int i = 0; i < 3; ++i) t[i] = m.centre(s.p[i]);
    const double area2 = (t[1].x() - t[0].x()) * (t[2].y() - t[0].y()) -
                         (t[2].x() - t[0].x()) * (t[1].y() - t[0].y());
    if (area2 == 0 || !std::isfinite(area2)) return;
    double eps[3];
    for (int i = 0; i < 3; ++i) {
        const QPointF a = t[(i + 1) % 3], b = t[(i + 2) % 3];
        const double edge = std::hypot(b.x() - a.x(), b.y() - a.y());
        eps[i] = edge > 0 ? 0.75 * edge / std::abs(area2) : 0; // half a pixel over the height
    }
    clip &= img.rect();
    const double lo_x = std::min({t[0].x(), t[1].x(), t[2].x()}) - 1,
                 hi_x = std::max({t[0].x(), t[1].x(), t[2].x()}) + 1,
                 lo_y = std::min({t[0].y(), t[1].y(), t[2].y()}) - 1,
                 hi_y = std::max({t[0].y(), t[1].y(), t[2].y()}) + 1;
    const int x1 = std::max(clip.left(), int(std::floor(std::max(lo_x, -1e6)))),
              x2 = std::min(clip.right(), int(std::ceil(std::min(hi_x, 1e6)))),
              y1 = std::max(clip.top(), int(std::floor(std::max(lo_y, -1e6)))),
              y2 = std::min(clip.bottom(), int(std::ceil(std::min(hi_y, 1e6))));
    const float vlo = std::min({s.v[0], s.v[1], s.v[2]}), vhi = std::max({s.v[0], s.v[1], s.v[2]});
    const float scale = float(s.ic2 - s.ic1) / (s.vmax - s.vmin);
    for (int y = y1; y <= y2; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = x1; x <= x2; ++x) {
            double l[3];
            for (int i = 0; i < 3; ++i) {
                const QPointF a = t[(i + 1) % 3], b = t[(i + 2) % 3];
                l[i] = ((b.x() - a.x()) * (y - a.y()) - (x - a.x()) * (b.y() - a.y())) / area2;
            }
            if (l[0] < -eps[0] || l[1] < -eps[1] || l[2] < -eps[2]) continue;
            const float v =
                std::clamp(float(l[0] * s.v[0] + l[1] * s.v[1] + l[2] * s.v[2]), vlo, vhi);
            const float c = (v - s.vmin) * scale + float(s.ic1);
            const int32_t code = std::isfinite(c) ? int32_t(std::clamp(c, -1e9f, 1e9f)) : s.ic1;
            const Rgb rgb = s.colour_of(code);
            row[x] = qRgb(int(rgb & 255), int((rgb >> 8) & 255), int((rgb >> 16) & 255));
        }
    }
}

QPointF text_place(const Picture::Text& t, const std::vector<Picture::Need>& needs_,
                   const QRect& clip, const Mapping& m, int width, int height) {
    // The area the text stands in: the one whose room it needs, else the viewport it was
    // drawn in. Where the free room of the area along an axis is at the text's own size, the
    // text takes the same part of the room at the new scale: at its left edge it stays at the
    // left edge, at the right it ends at the right, centred it stays centred - a label at a
    // window's border stays inside it, a label in a key's row stays in the row.
    const QRectF own(t.at, QSizeF(t.width, t.height));
    QRectF area = QRectF(clip.left(), clip.top(), clip.width(), clip.height());
    for (const Picture::Need& n : needs_)
        if (n.area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(own.topLeft())) {
            area = n.area;
            break;
        }
    // Drawn larger, a text keeps its gap, at the new scale, to the nearer edge of its area (a
    // title written at the left edge of its box stays there, a key's label under its row's
    // line stays under it), and one as far from both edges stays centred: the part of the room
    // it stood at would move a text that nearly fills its box to the middle. Drawn smaller, it
    // takes the same part of the room.
    const auto place = [](double v, double w1, double w2, double lo, double hi, double klo,
                          double khi, double plain) {
        const double room1 = hi - lo - w1, room2 = khi - klo - w2;
        // A text whose area is its own box (a scale label under its tick) stays centred on it.
        if (std::abs(room1) <= 0.5 && std::abs(v - lo) <= 0.5) return (klo + khi - w2) / 2;
        if (v < lo - 0.5 || v > hi + 0.5) return plain;
        const double before = std::max(0.0, v - lo), after = std::max(0.0, hi - w1 - v);
        // No room left for it: it keeps to the edge it is nearer (a scale label to its axis),
        // reaching out past the other.
        if (!(room1 > 0) || !(room2 > 0)) return before <= after ? klo : khi - w2;
        const double scale = (khi - klo) / (hi - lo);
        if (scale < 1) return klo + std::clamp((v - lo) / room1, 0.0, 1.0) * room2;
        if (std::abs(before - after) <= 1.0) return klo + room2 / 2;
        if (before < after) return klo + std::min(room2, before * scale);
        return klo + std::max(0.0, room2 - after * scale);
    };
    const double x = place(t.at.x(), t.width, width, area.left(), area.right(), m.x(area.left()),
                           m.x(area.right()), m.x(t.at.x()));
    const double y = place(t.at.y(), t.height, height, area.top(), area.bottom(), m.y(area.top()),
                           m.y(area.bottom()), m.y(t.at.y()));
    return {std::round(x), std::round(y)};
}

} // namespace

void Picture::draw(QImage& target, double k, QPointF offset, double text_scale, QSize picture,
                   QRgb margin) const {
    const Mapping m{k, offset};
    target.fill(margin | 0xff000000u);
    std::map<uint64_t, QImage> saved;
    QPainter p;
    const auto paint = [&]() -> QPainter& {
        if (!p.isActive()) {
            p.begin(&target);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
        }
        return p;
    };
    const auto pixels = [&] {
        if (p.isActive()) p.end();
    };
    {
        QPainter bg(&target);
        bg.fillRect(m.area(QRect(QPoint(0, 0), picture.expandedTo(QSize(1, 1)))),
                    QColor(background_));
    }
    const auto font_of = [text_scale](const Text& t) {
        QFont font = t.font;
        if (text_scale != 1.0) {
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * text_scale))));
            else
                font.setPointSizeF(std::max(1.0, font.pointSizeF() * text_scale));
        }
        return font;
    };
    // Drawn smaller than the raster, texts come closer while keeping their size: a label that
    // gives way is left out where its box would cross the box of another text (the others' first,
    // then the labels in the order drawn).
    std::vector<char> dropped(texts_.size(), 0);
    if (k < 1) {
        // A text drawn again at its place (axes drawn anew over the old) stands for the ones
        // before it, which what was painted since covers.
        // So does a text that a filled box painted over since (the bands of axes drawn anew).
        std::vector<char> again(texts_.size(), 0);
        {
            std::map<std::pair<std::pair<double, double>, QString>, uint32_t> last;
            std::vector<uint32_t> shown;
            for (const Op& op : ops_) {
                if (op.kind == Kind::Box && op.fill) {
                    const QRectF over = QRectF(op.rect.intersected(op.clip)).adjusted(-1, -1, 1, 1);
                    std::erase_if(shown, [&](uint32_t i) {
                        const Text& t = texts_[i];
                        const bool covered = over.contains(QRectF(t.at, QSizeF(t.width, t.height)));
                        if (covered) again[i] = 1;
                        return covered;
                    });
                }
                if (op.kind != Kind::Text) continue;
                const Text& t = texts_[op.at];
                shown.push_back(op.at);
                auto [it, fresh] = last.try_emplace({{t.at.x(), t.at.y()}, t.text}, op.at);
                if (!fresh) {
                    again[it->second] = 1;
                    it->second = op.at;
                }
            }
        }
        std::vector<QRectF> kept;
        for (const bool labels : {false, true})
            for (const Op& op : ops_) {
                if (op.kind != Kind::Text || texts_[op.at].gives_way != labels) continue;
                if (again[op.at]) continue;
                const Text& t = texts_[op.at];
                const QFontMetrics fm(font_of(t));
                const int w = fm.horizontalAdvance(t.text), h = fm.height();
                const QPointF at = text_place(t, needs_, op.clip, m, w, h);
                // The ink, less the line's spacing above and below.
                const QRectF box(at.x(), at.y() + 1, w, std::max(1, h - 2));
                if (labels && std::any_of(kept.begin(), kept.end(),
                                          [&](const QRectF& o) { return o.intersects(box); })) {
                    dropped[op.at] = 1;
                    continue;
                }
                kept.push_back(box);
            }
    }
    QPolygonF poly;
    for (const Op& op : ops_) {
        const QRect clip = m.area(op.clip);
        switch (op.kind) {
        case Kind::Segments: {
            static thread_local std::vector<QLineF> lines;
            lines.clear();
            for (uint32_t i = 0; i + 1 < op.n; i += 2)
                lines.emplace_back(m.centre(points_[op.at + i]), m.centre(points_[op.at + i + 1]));
            QPainter& q = paint();
            q.setClipRect(clip);
            q.setPen(style_pen(QColor(op.colour), 0xFFFF));
            q.setBrush(Qt::NoBrush);
            q.drawLines(lines.data(), int(lines.size()));
            break;
        }
        case Kind::Polyline:
        case Kind::Polygon: {
            poly.resize(qsizetype(op.n));
            for (uint32_t i = 0; i < op.n; ++i) poly[qsizetype(i)] = m.centre(points_[op.at + i]);
            QPainter& q = paint();
            q.setClipRect(clip);
            if (op.kind == Kind::Polyline) {
                q.setPen(style_pen(QColor(op.colour), op.style));
                q.setBrush(Qt::NoBrush);
                if (op.n == 1)
                    q.drawPoint(poly[0]);
                else
                    q.drawPolyline(poly);
            } else if (op.fill) {
                QPen pen(QColor(op.colour));
                pen.setWidth(1);
                pen.setCosmetic(true);
                q.setPen(pen);
                q.setBrush(QColor(op.colour));
                q.drawPolygon(poly, Qt::OddEvenFill);
            } else {
                q.setPen(style_pen(QColor(op.colour), op.style));
                q.setBrush(Qt::NoBrush);
                q.drawPolygon(poly);
            }
            break;
        }
        case Kind::Box:
        case Kind::Ellipse: {
            QPainter& q = paint();
            q.setClipRect(clip);
            const QRect r = m.area(op.rect);
            if (op.fill) {
                QPen pen(QColor(op.colour));
                pen.setCosmetic(true);
                q.setPen(pen);
                q.setBrush(QColor(op.colour));
                if (op.kind == Kind::Box)
                    q.fillRect(r, QColor(op.colour));
                else
                    q.drawEllipse(r.adjusted(0, 0, -1, -1));
            } else {
                q.setPen(style_pen(QColor(op.colour), op.style));
                q.setBrush(Qt::NoBrush);
                if (op.kind == Kind::Box) {
                    // The sides through the middle of the pixels they stand on, as lines are
                    // drawn: boxes that share a side on the raster (a key's rows) share one
                    // line at every scale, not two a pixel or two apart.
                    const QPointF a = m.centre(QPointF(op.rect.left(), op.rect.top())),
                                  b = m.centre(QPointF(op.rect.right(), op.rect.bottom()));
                    const int x1 = int(std::lround(a.x())), y1 = int(std::lround(a.y()));
                    const int x2 = std::max(x1, int(std::lround(b.x()))),
                              y2 = std::max(y1, int(std::lround(b.y())));
                    q.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
                } else
                    q.drawEllipse(r.adjusted(0, 0, -1, -1));
            }
            break;
        }
        case Kind::Pixels: {
            QPainter& q = paint();
            q.setClipRect(clip);
            for (uint32_t i = 0; i < op.n; ++i) {
                const Dot& d = dots_[op.at + i];
                q.fillRect(m.area(QRect(d.x, d.y, 1, 1)), QColor(d.colour));
            }
            break;
        }
        case Kind::Text: {
            if (dropped[op.at]) break;
            const Text& t = texts_[op.at];
            const QFont font = font_of(t);
            QPainter& q = paint();
            q.setClipRect(clip);
            q.setFont(font);
            q.setPen(QColor(op.colour));
            const QFontMetrics fm(font);
            const QPointF at =
                text_place(t, needs_, op.clip, m, fm.horizontalAdvance(t.text), fm.height());
            q.drawText(at + QPointF(0, fm.ascent()), t.text);
            break;
        }
        case Kind::Image: {
            QPainter& q = paint();
            q.setClipRect(clip);
            q.setRenderHint(QPainter::SmoothPixmapTransform, k != 1.0);
            q.drawImage(QRectF(m.area(op.rect)), images_[op.at]);
            break;
        }
        case Kind::Fill: {
            pixels();
            const QRect filled = m.area(op.rect).adjusted(-1, -1, 1, 1) & clip;
            fill_image(target, filled, m.centre(points_[op.at]).toPoint(), op.boundary, op.colour);
            break;
        }
        case Kind::Shade:
            pixels();
            shade_image(target, shades_[op.at], m, clip);
            break;
        case Kind::Save:
            pixels();
            saved[op.id] = target.copy(m.area(op.rect));
            break;
        case Kind::Restore: {
            const auto it = saved.find(op.id);
            if (it == saved.end()) break;
            QPainter& q = paint();
            q.setClipRect(clip);
            q.setCompositionMode(mode_of(op.action));
            q.drawImage(m.area(op.rect).topLeft(), it->second);
            q.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        }
    }
    pixels();
}

} // namespace korvid::winshell::detail
