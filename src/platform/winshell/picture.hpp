// What a window's picture is made of, kept beside its raster, and its drawing at any size.
//
// The raster holds the picture at the pixels its program laid it out for. A window the user
// sizes otherwise (enlarged, maximised, tiled) shows the picture drawn again from this list for
// its own pixels: every coordinate at one scale, every line one pixel wide, text at its font's
// own size, the colour fills of shaded triangles worked out again for each pixel. What depends
// on pixels is replayed on the pixels of the new drawing: a flood fill runs again there from its
// seed (kept inside the area it filled on the raster), a saved pixel rectangle is taken from
// the new drawing and put back there. Snapshots and printouts are drawn from the same list.
#pragma once

#include "platform/winshell/winshell.hpp"

#include <QFont>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace korvid::winshell::detail {

class Picture {
  public:
    enum class Kind : uint8_t {
        Polyline, // points: a line through them
        Segments, // points: pairs, a line each (solid lines drawn one after another)
        Polygon,  // points: filled (fill) or outlined
        Box,      // rect: filled or outlined rectangle, pixels x1..x2 inclusive
        Ellipse,  // rect: inside the box
        Pixels,   // dots: single pixels
        Text,     // texts
        Image,    // images, at rect's corner, rect the size it covered
        Fill,     // flood fill: points[0] the seed, rect the area it filled on the raster
        Shade,    // shades: a triangle coloured pixel by pixel by its interpolated value
        Save,     // rect saved under id
        Restore,  // the rectangle saved under id put back with its top-left at rect's corner
    };
    struct Op {
        Kind kind;
        bool fill = false;
        uint8_t action = 0; // PutAction of a Restore
        uint16_t style = 0xFFFF;
        QRgb colour = 0;
        QRgb boundary = 0; // of a Fill
        QRect clip;        // the viewport it was drawn in, window pixels
        QRect rect;
        uint32_t at = 0, n = 0; // range of points / dots / index of a text, image, shade
        uint64_t id = 0;
    };
    struct Text {
        QString text;
        QFont font;
        QPointF at; // upper-left corner, window pixels
        int width = 0, height = 0;
        bool gives_way = false; // left out where, drawn smaller, it would cross another text
    };
    struct Dot {
        int x, y;
        QRgb colour;
    };
    struct Shade {
        QPointF p[3]; // window pixels, unrounded (pixel centres at whole numbers)
        float v[3];
        float vmin, vmax;
        int ic1, ic2;
        uint32_t (*colour_of)(int32_t code); // an Rgb
    };
    // A rectangle (window pixels) that must show at least so many pixels for what is drawn in
    // it to be read.
    struct Need {
        QRectF area;
        double width, height;
    };

    bool empty() const { return ops_.empty(); }
    // Something besides texts and boxes was drawn (lines, shades, fills, images): a picture
    // rather than a page of text.
    bool drawn() const { return drawn_; }
    // Something was drawn that the list cannot draw again (text scrolled, too much drawn
    // without a clear): the raster stands for the picture, scaled where it must be.
    bool broken() const { return broken_; }
    uint64_t version() const { return version_; }
    QRgb background() const { return background_; }

    // Everything forgotten; the picture starts in this colour.
    void clear(QRgb background);
    // What was drawn wholly inside the area is forgotten (the area is painted over next).
    void forget_inside(const QRect& area);
    void break_off();

    void polyline(const QPointF* pts, int n, QRgb colour, uint16_t style, const QRect& clip);
    void polygon(const QPointF* pts, int n, bool fill, QRgb colour, uint16_t style,
                 const QRect& clip);
    void box(const QRect& r, bool fill, bool ellipse, QRgb colour, uint16_t style,
             const QRect& clip);
    void pixel(int x, int y, QRgb colour, const QRect& clip);
    void text(const QString& s, const QFont& font, QPointF at, int width, int height, QRgb colour,
              const QRect& clip, bool gives_way = false);
    void image(const QImage& img, QPoint at, const QRect& clip);
    void fill(QPoint seed, QRgb boundary, QRgb colour, const QRect& filled, const QRect& clip);
    void shade(const Shade& s, const QRect& clip);
    void save(uint64_t id, const QRect& r);
    void restore(uint64_t id, QPoint at, int action, const QRect& clip);
    void need(const QRectF& area, double width, double height);
    // While muted, pixels are drawn on the raster only (the shade that stands for them is kept).
    void mute(bool on) { muted_ = on; }
    bool muted() const { return muted_; }

    // The least scale at which its needs are met and no two texts that stand apart on the
    // raster overlap; 0 where nothing asks.
    double least_scale() const;

    // Draws the picture at scale k (window pixel p goes to k * p + offset), texts at
    // text_scale times their own size, on an image the painter p paints (the replay reads and
    // writes its pixels for fills and saved rectangles).
    // Around the picture of `picture` pixels the target is the margin colour.
    void draw(QImage& target, double k, QPointF offset, double text_scale, QSize picture,
              QRgb margin) const;

  private:
    void added();
    Op& push(Kind kind, QRgb colour, uint16_t style, const QRect& clip);

    std::vector<Op> ops_;
    std::vector<QPointF> points_;
    std::vector<Dot> dots_;
    std::vector<Text> texts_;
    std::vector<QImage> images_;
    std::vector<Shade> shades_;
    std::vector<Need> needs_;
    QRgb background_ = 0xff000000u;
    size_t weight_ = 0;
    bool broken_ = false;
    bool muted_ = false;
    bool drawn_ = false;
    uint64_t version_ = 1;
};

// The pen of a line in a colour and a 16-bit line style (bit 15 first).
QPen style_pen(QColor c, uint16_t mask);

} // namespace korvid::winshell::detail
